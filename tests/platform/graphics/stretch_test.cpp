/*
 * Checks bitBlt, stretchBlt and fillRect on Surfaces that each have a Bitmap selected, comparing
 * every destination pixel with a value the test computes on its own. Destinations are filled with
 * untouchedRgb beforehand, so any pixel a call should not write shows up. Source pixels from
 * coded() carry their own coordinates, so a wrong mapping shows which pixel was read. The stretch
 * reference covered() gives the block of source pixels each destination pixel stands for:
 * shrinking ANDs that block and enlarging repeats single pixels. Other cases cover clipping at
 * both bitmaps, overlapping copies within one bitmap, missing surfaces and empty sizes.
 */
#include "platform/graphics/blit.h"

#include "pixelcheck.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <random>
#include <vector>

using namespace platform;
using graphicstest::bitmapOf;
using graphicstest::pixelsMatch;

namespace {

// This is the fill for destinations, so a pixel that still holds it was never written.
constexpr QRgb untouchedRgb = 0xFF5A5A5A;
constexpr QRgb W = 0xFFFFFFFF;
constexpr QRgb K = 0xFF000000;
// These are distinct opaque colours for the small hand-written cases.
constexpr QRgb A = 0xFF102030, B = 0xFF405060, C = 0xFF708090, D = 0xFFA0B0C0;

// A pixel that tells where it came from.
QRgb coded(int x, int y)
{
    // Red encodes x and green encodes y, while blue stays 0x5A. For example, (2, 3) gives qRgb(33,
    // 49, 0x5A).
    return qRgb(16 * x + 1, 16 * y + 1, 0x5A);
}

Bitmap codedBitmap(int width, int height)
{
    Bitmap bitmap(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) bitmap.setPixel(x, y, coded(x, y));
    return bitmap;
}

Bitmap filled(int width, int height, QRgb color)
{
    Bitmap bitmap(width, height);
    bitmap.fill(color);
    return bitmap;
}

// The source pixels [begin, end) one destination pixel covers on an axis.
struct Range {
    int begin, end;
};
// Maps destination index i to a half-open range of source indices, using 64-bit products so that
// large lengths cannot overflow. Shrinking 3 to 2 with i = 1 gives lo = 3/2 = 1 and hi = 6/2 = 3,
// so source pixels 1 and 2. Enlarging 3 to 5 with i = 0 gives lo = 0 and 3/5 = 0, and the max
// widens this to [0, 1) so every destination pixel reads at least one source pixel.
Range covered(int i, int sourceLength, int destinationLength)
{
    const int lo = int(std::int64_t(i) * sourceLength / destinationLength);
    const int hi = std::max(lo + 1, int(std::int64_t(i + 1) * sourceLength / destinationLength));
    return {lo, hi};
}

} // namespace

TEST(StretchBlt, RepeatsPixelsWhenEnlarging_andAndsDroppedPixelsWhenShrinking)
{
    struct Case {
        const char* name;
        Bitmap source;
        QRect from; // source rectangle
        QSize to;   // destination size, drawn at (0, 0)
        std::vector<QRgb> expected;
    };
    const Bitmap abcd = bitmapOf(2, 2, {A, B, C, D});
    // Expected pixels are listed row by row. In "3 to 2" the second pixel covers source pixels 1
    // and 2 and gets 0xFF00FF AND 0x00FFFF = 0x0000FF. In the block case, the single black pixel
    // sits at (3, 2), inside the block of destination (1, 1), so only that pixel turns black.
    const std::vector<Case> cases = {
        {"2x up", abcd, QRect(0, 0, 2, 2), QSize(4, 4), {A, A, B, B, A, A, B, B, C, C, D, D, C, C, D, D}},
        {"3 to 5", bitmapOf(3, 1, {A, B, C}), QRect(0, 0, 3, 1), QSize(5, 1), {A, A, B, B, C}},
        {"row 4 to 2",
         bitmapOf(4, 1, {W, 0xFF0F0F0F, 0xFFF0F0F0, W}),
         QRect(0, 0, 4, 1),
         QSize(2, 1),
         {0xFF0F0F0F, 0xFFF0F0F0}},
        {"3 to 2",
         bitmapOf(3, 1, {0xFF123456, 0xFFFF00FF, 0xFF00FFFF}),
         QRect(0, 0, 3, 1),
         QSize(2, 1),
         {0xFF123456, 0xFF0000FF}},
        {"column 4 to 2",
         bitmapOf(1, 4, {0xFFFF00FF, 0xFF00FFFF, W, 0xFF123456}),
         QRect(0, 0, 1, 4),
         QSize(1, 2),
         {0xFF0000FF, 0xFF123456}},
        {"block 4x4 to 2x2, one black pixel",
         bitmapOf(4, 4, {W, W, W, W, W, W, W, W, W, W, W, K, W, W, W, W}),
         QRect(0, 0, 4, 4),
         QSize(2, 2),
         {W, W, W, K}},
        {"wider and flatter", abcd, QRect(0, 0, 2, 2), QSize(4, 1), {A & C, A & C, B & D, B & D}},
        {"source rect beyond the bitmap",
         abcd,
         QRect(-1, 0, 4, 2),
         QSize(8, 2),
         {untouchedRgb, untouchedRgb, A, A, B, B, untouchedRgb, untouchedRgb, untouchedRgb, untouchedRgb, C, C, D, D,
          untouchedRgb, untouchedRgb}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bitmap sourceBitmap = c.source;
        // The destination is exactly the stretch size, so any pixel still holding untouchedRgb was
        // not written. With the source rectangle starting at x = -1, each source column covers two
        // destination columns, and columns -1 and 2 fall outside the 2-pixel bitmap. Destination
        // columns 0, 1, 6 and 7 therefore stay untouched.
        Bitmap target = filled(c.to.width(), c.to.height(), untouchedRgb);
        Surface source, work;
        source.selectBitmap(&sourceBitmap);
        work.selectBitmap(&target);
        ASSERT_TRUE(stretchBlt(work, 0, 0, c.to.width(), c.to.height(), &source, c.from.x(), c.from.y(), c.from.width(),
                               c.from.height(), SRCCOPY));
        // The expected pixel for (x, y) sits at index y * width + x in the listed vector.
        EXPECT_TRUE(pixelsMatch(target, [&](int x, int y) { return c.expected[y * c.to.width() + x]; }));
    }
}

// The card is composed from two separate stretches of the same source rectangle,
// the mask out of a small image at (0, 0) and the picture out of a large sheet
// elsewhere; wherever the stretched mask is white the corner colour must show,
// and the picture everywhere else, at every size.
TEST(StretchBlt, MaskAndPictureStayAligned_inBothCompositions)
{
    struct Case {
        int sourceWidth, sourceHeight, width, height;
    };
    constexpr QRgb corner = 0xFF3A6EA5;
    constexpr int sheetX = 75, sheetY = 100;
    // The sizes are: equal, slightly larger, a wider source rectangle shrunk to 71, double, and
    // roughly half.
    for (const Case& c : {Case{71, 95, 71, 95}, Case{71, 95, 74, 98}, Case{75, 95, 71, 95}, Case{71, 95, 142, 190},
                          Case{71, 95, 40, 53}}) {
        // Mask: black, three white pixels at each corner of the source rectangle,
        // one spare column and two spare rows like the card mask has.
        Bitmap mask = filled(c.sourceWidth + 1, c.sourceHeight + 2, K);
        // r and b are the last column and row of the source rectangle. The mask's spare column and
        // rows lie outside it and stay black.
        const int r = c.sourceWidth - 1, b = c.sourceHeight - 1;
        for (const QPoint p :
             {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(r - 1, 0), QPoint(r, 0), QPoint(r, 1), QPoint(0, b - 1),
              QPoint(0, b), QPoint(1, b), QPoint(r, b - 1), QPoint(r - 1, b), QPoint(r, b)})
            mask.setPixel(p.x(), p.y(), W);
        // Sheet: colourful everywhere (so a stray read shows), black where the
        // mask is white.
        std::mt19937 random(7);
        Bitmap sheet(300, 300);
        for (int y = 0; y < sheet.height(); ++y)
            for (int x = 0; x < sheet.width(); ++x) sheet.setPixel(x, y, random() | 0x00808080u);
        for (int y = 0; y < c.sourceHeight; ++y)
            for (int x = 0; x < c.sourceWidth; ++x)
                if (mask.pixel(x, y) == W) sheet.setPixel(sheetX + x, sheetY + y, K);

        // This reference serves both compositions. A destination pixel takes the corner colour
        // only if every mask pixel in its block is white. Otherwise it takes the AND of the
        // matching sheet pixels, which is how a shrinking stretch combines them.
        const auto expected = [&](int x, int y) {
            const Range cols = covered(x, c.sourceWidth, c.width), rows = covered(y, c.sourceHeight, c.height);
            bool allWhite = true;
            QRgb picture = W;
            for (int sy = rows.begin; sy < rows.end; ++sy)
                for (int sx = cols.begin; sx < cols.end; ++sx) {
                    allWhite = allWhite && mask.pixel(sx, sy) == W;
                    picture &= sheet.pixel(sheetX + sx, sheetY + sy);
                }
            return allWhite ? corner : picture;
        };

        Surface source, work;
        source.selectBitmap(&mask);
        Bitmap faces(c.width, c.height);
        work.selectBitmap(&faces);
        {
            SCOPED_TRACE(::testing::Message()
                         << "faces " << c.sourceWidth << "x" << c.sourceHeight << " to " << c.width << "x" << c.height);
            fillRect(work, QRect(0, 0, c.width, c.height), Brush(corner));
            // SRCAND with the mask follows the corner fill. Since the mask holds only W and K, the
            // stretched mask is W only where its whole block is white. Those pixels keep the
            // corner colour and all others become 0.
            stretchBlt(work, 0, 0, c.width, c.height, &source, 0, 0, c.sourceWidth, c.sourceHeight, SRCAND);
            source.selectBitmap(&sheet);
            // SRCINVERT with the sheet: under an all-white block the sheet is black, so the XOR
            // leaves the corner colour. Elsewhere, 0 XOR picture gives the picture.
            stretchBlt(work, 0, 0, c.width, c.height, &source, sheetX, sheetY, c.sourceWidth, c.sourceHeight,
                       SRCINVERT);
            EXPECT_TRUE(pixelsMatch(faces, expected));
        }

        Bitmap customBack(c.width, c.height);
        // selectBitmap returns the bitmap it replaces, here the faces bitmap from the first
        // composition.
        EXPECT_EQ(work.selectBitmap(&customBack), &faces);
        {
            SCOPED_TRACE(::testing::Message() << "custom back " << c.sourceWidth << "x" << c.sourceHeight << " to "
                                              << c.width << "x" << c.height);
            // The picture is drawn first, then the mask cuts the corners out and
            // fills them with the brush.
            stretchBlt(work, 0, 0, c.width, c.height, &source, sheetX, sheetY, c.sourceWidth, c.sourceHeight, SRCCOPY);
            // The source still holds the sheet left from the first composition and is switched
            // back to the mask.
            EXPECT_EQ(source.selectBitmap(&mask), &sheet);
            // DSna (D AND NOT S) clears the destination where the stretched mask is white and
            // keeps the picture where it is black.
            stretchBlt(work, 0, 0, c.width, c.height, &source, 0, 0, c.sourceWidth, c.sourceHeight, DSna);
            const Brush previous = work.selectBrush(Brush(corner));
            // DPSao (D OR (P AND S)) puts the brush colour into the cleared pixels and leaves the
            // others alone, since P AND black is 0.
            stretchBlt(work, 0, 0, c.width, c.height, &source, 0, 0, c.sourceWidth, c.sourceHeight, DPSao);
            // selectBrush returns the brush it replaces, so restoring the previous brush hands
            // back the corner brush.
            EXPECT_EQ(work.selectBrush(previous), Brush(corner));
            EXPECT_TRUE(pixelsMatch(customBack, expected));
        }
    }
}

TEST(StretchBlt, MappingDoesNotDependOnClipping)
{
    struct Case {
        const char* name;
        int sourceWidth, sourceHeight, width, height;
    };
    for (const Case& c : {Case{"enlarge", 3, 3, 7, 8}, Case{"shrink", 7, 5, 3, 2}, Case{"odd", 71, 95, 74, 98}}) {
        SCOPED_TRACE(c.name);
        Bitmap sourceBitmap = codedBitmap(c.sourceWidth, c.sourceHeight);
        Surface source;
        source.selectBitmap(&sourceBitmap);

        // The whole stretch drawn into a large bitmap at (200, 200) ...
        Bitmap whole = filled(500, 500, untouchedRgb);
        Surface big;
        big.selectBitmap(&whole);
        stretchBlt(big, 200, 200, c.width, c.height, &source, 0, 0, c.sourceWidth, c.sourceHeight, SRCCOPY);

        // ... and drawn half off a small one at (-3, -2): what lands must be the
        // same pixels as in the whole one.
        Bitmap clipped = filled(c.width, c.height, untouchedRgb);
        Surface small;
        small.selectBitmap(&clipped);
        // The stretch starts at (-3, -2), so its first three columns and two rows fall outside the
        // small bitmap.
        stretchBlt(small, -3, -2, c.width, c.height, &source, 0, 0, c.sourceWidth, c.sourceHeight, SRCCOPY);
        // Small pixel (x, y) is offset (x + 3, y + 2) into the stretch, so it must equal whole
        // pixel (203 + x, 202 + y). Beyond the stretch's far edge it stays untouched.
        EXPECT_TRUE(pixelsMatch(clipped, [&](int x, int y) {
            return (x + 3 < c.width && y + 2 < c.height) ? whole.pixel(200 + x + 3, 200 + y + 2) : untouchedRgb;
        }));
    }
}

TEST(BitBlt, ClipsToBothBitmaps_andNeverTouchesAnythingElse)
{
    struct Case {
        int x, y, width, height, sourceX, sourceY;
    };
    const Bitmap sourceBitmap = codedBitmap(4, 4);
    for (const Case& c : {
             Case{1, 1, 2, 2, 1, 1},             // inside both
             Case{-2, -1, 4, 4, 0, 0},           // hangs off the destination's top left
             Case{4, 3, 9, 9, 0, 0},             // hangs off its bottom right
             Case{0, 0, 6, 5, -2, -1},           // source begins before its bitmap
             Case{0, 0, 6, 5, 2, 3},             // source runs past its bitmap
             Case{6, 0, 3, 3, 0, 0},             // entirely right of the destination
             Case{0, 0, 3, 3, 4, 0},             // entirely right of the source
             Case{0, 0, 0, 3, 0, 0},             // zero width
             Case{3, 3, -2, -2, 0, 0},           // negative sizes
             Case{INT_MAX - 1, 0, 10, 10, 0, 0}, // far right, size overflowing int
             Case{INT_MIN, INT_MIN, INT_MAX, INT_MAX, INT_MIN, INT_MIN},
             Case{-1, -1, INT_MAX, INT_MAX, INT_MIN + 5, -1},
         }) {
        SCOPED_TRACE(::testing::Message() << "block (" << c.x << ", " << c.y << ", " << c.width << ", " << c.height
                                          << ") from (" << c.sourceX << ", " << c.sourceY << ")");
        // Each case blits from a copy and then compares that copy with the original, so a blit
        // that wrote into its source fails.
        Bitmap sourceCopy = sourceBitmap;
        Bitmap target = filled(6, 5, untouchedRgb);
        Surface source, work;
        source.selectBitmap(&sourceCopy);
        work.selectBitmap(&target);
        // Every case must return true, including those that draw nothing or whose coordinates
        // overflow int.
        ASSERT_TRUE(bitBlt(work, c.x, c.y, c.width, c.height, &source, c.sourceX, c.sourceY, SRCCOPY));
        EXPECT_TRUE(pixelsMatch(target, [&](int x, int y) {
            // Offsets use 64-bit arithmetic so the INT_MIN and INT_MAX cases cannot overflow. A
            // negative width or height makes inBlock false everywhere, so nothing may be drawn.
            const std::int64_t dx = std::int64_t(x) - c.x, dy = std::int64_t(y) - c.y;
            const std::int64_t sx = dx + c.sourceX, sy = dy + c.sourceY;
            const bool inBlock = dx >= 0 && dy >= 0 && dx < c.width && dy < c.height;
            const bool inSource = sx >= 0 && sy >= 0 && sx < 4 && sy < 4;
            return inBlock && inSource ? coded(int(sx), int(sy)) : untouchedRgb;
        }));
        EXPECT_EQ(sourceCopy, sourceBitmap);
    }
}

TEST(BitBlt, WithinOneBitmap_readsTheSourceAsItWasBeforeTheCall)
{
    Bitmap row = bitmapOf(5, 1, {A, B, C, D, W});
    Surface surface;
    surface.selectBitmap(&row);
    // The destination starts one pixel right of the source and overlaps it. Reading the row as it
    // was before the call gives A, A, B, C, D. An in-place left-to-right copy would instead spread
    // A across the whole row.
    ASSERT_TRUE(bitBlt(surface, 1, 0, 4, 1, &surface, 0, 0, SRCCOPY));
    EXPECT_TRUE(pixelsMatch(row, [](int x, int) { return std::vector<QRgb>{A, A, B, C, D}[x]; }));
}

TEST(Blits, RefuseMissingSurfaces_butDrawNothingForEmptySizes)
{
    Bitmap sourceBitmap = bitmapOf(2, 1, {A, B});
    Bitmap target = filled(2, 1, untouchedRgb);
    Surface source, work, empty;
    source.selectBitmap(&sourceBitmap);
    work.selectBitmap(&target);

    // A Surface with no bitmap selected, on either side, or a null source for a code that reads
    // one, makes the call return false.
    EXPECT_FALSE(bitBlt(empty, 0, 0, 2, 1, &source, 0, 0, SRCCOPY));
    EXPECT_FALSE(fillRect(empty, QRect(0, 0, 1, 1), Brush(A)));
    EXPECT_FALSE(bitBlt(work, 0, 0, 2, 1, nullptr, 0, 0, SRCCOPY));
    EXPECT_FALSE(stretchBlt(work, 0, 0, 2, 1, &empty, 0, 0, 2, 1, SRCAND));
    // Zero or negative sizes on either side are not errors: the call returns true and draws
    // nothing, as the pixel check below confirms.
    EXPECT_TRUE(stretchBlt(work, 0, 0, 0, 1, &source, 0, 0, 2, 1, SRCCOPY));
    EXPECT_TRUE(stretchBlt(work, 0, 0, 2, 1, &source, 0, 0, -2, 1, SRCCOPY));
    EXPECT_TRUE(stretchBlt(work, 2, 0, -2, 1, &source, 0, 0, 2, 1, SRCCOPY));
    EXPECT_TRUE(pixelsMatch(target, [](int, int) { return untouchedRgb; }));

    // A code that reads no source needs none.
    work.selectBrush(Brush(0xFF00FF00));
    // PATINVERT reads no source, so a null source is accepted. Of the 5x5 block at (1, 0), only
    // pixel (1, 0) lies in the 2x1 target. There the green byte is XORed with the brush's 0xFF and
    // alpha stays opaque.
    EXPECT_TRUE(stretchBlt(work, 1, 0, 5, 5, nullptr, 0, 0, 0, 0, PATINVERT));
    EXPECT_TRUE(pixelsMatch(target, [](int x, int) { return x == 0 ? untouchedRgb : (untouchedRgb ^ 0x0000FF00u); }));
}

TEST(FillRect, PaintsOnlyTheRectangleInsideTheBitmap)
{
    struct Case {
        QRect rect;
        QRect painted;
    };
    // The rectangle (-2, 1, 4, 10) spans x from -2 to 1 and y from 1 to 10, so it clips to (0, 1,
    // 2, 3). The last rectangle runs from INT_MIN to INT_MAX across and from INT_MIN down to y =
    // 1, so it clips to the top two rows.
    for (const Case& c : {Case{QRect(1, 1, 2, 2), QRect(1, 1, 2, 2)}, Case{QRect(-2, 1, 4, 10), QRect(0, 1, 2, 3)},
                          Case{QRect(4, 0, 3, 3), QRect()}, Case{QRect(1, 1, 0, 2), QRect()},
                          Case{QRect(QPoint(INT_MIN, INT_MIN), QPoint(INT_MAX, 1)), QRect(0, 0, 4, 2)}}) {
        SCOPED_TRACE(::testing::Message() << "rect " << c.rect.x() << ", " << c.rect.y());
        Bitmap target = filled(4, 4, untouchedRgb);
        Surface work;
        work.selectBitmap(&target);
        // fillRect returns true even when the clipped rectangle is empty, as in the cases
        // expecting a null QRect.
        ASSERT_TRUE(fillRect(work, c.rect, Brush(A)));
        EXPECT_TRUE(pixelsMatch(target, [&](int x, int y) { return c.painted.contains(x, y) ? A : untouchedRgb; }));
    }
}
