#include "platform/graphics/blit.h"
#include "platform/graphics/maskedblit.h"

#include "pixelcheck.h"

#include <gtest/gtest.h>

#include <random>
#include <utility>

using namespace platform;
using graphicstest::pixelsMatch;

namespace {

constexpr QRgb untouchedRgb = 0xFF5A5A5A;
constexpr QRgb cornerRgb = 0xFF3A6EA5;

// Every bit pattern, not only black and white: the one-pass compositions must
// give the raster operations' result bit for bit, whatever the images hold.
Bitmap noise(int width, int height, unsigned seed)
{
    std::mt19937 random(seed);
    Bitmap bitmap(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) bitmap.setPixel(x, y, QRgb(random()));
    return bitmap;
}

// The raster operations one by one, as the card's composition runs them.
Bitmap maskAndInvertStepByStep(QSize size, const Bitmap& mask, const QRect& maskRect, const Bitmap& picture,
                               const QRect& pictureRect)
{
    Bitmap target(size.width(), size.height());
    Bitmap maskCopy = mask, pictureCopy = picture;
    Surface work, source;
    work.selectBitmap(&target);
    fillRect(work, target.rect(), Brush(cornerRgb));
    source.selectBitmap(&maskCopy);
    stretchBlt(work, 0, 0, size.width(), size.height(), &source, maskRect.x(), maskRect.y(), maskRect.width(),
               maskRect.height(), SRCAND);
    source.selectBitmap(&pictureCopy);
    stretchBlt(work, 0, 0, size.width(), size.height(), &source, pictureRect.x(), pictureRect.y(), pictureRect.width(),
               pictureRect.height(), SRCINVERT);
    return target;
}

Bitmap pictureMaskSelectStepByStep(QSize size, const Bitmap& mask, const QRect& maskRect, const Bitmap& picture,
                                   const QRect& pictureRect)
{
    Bitmap target(size.width(), size.height());
    Bitmap maskCopy = mask, pictureCopy = picture;
    Surface work, source;
    work.selectBitmap(&target);
    source.selectBitmap(&pictureCopy);
    stretchBlt(work, 0, 0, size.width(), size.height(), &source, pictureRect.x(), pictureRect.y(), pictureRect.width(),
               pictureRect.height(), SRCCOPY);
    source.selectBitmap(&maskCopy);
    stretchBlt(work, 0, 0, size.width(), size.height(), &source, maskRect.x(), maskRect.y(), maskRect.width(),
               maskRect.height(), DSna);
    work.selectBrush(Brush(cornerRgb));
    stretchBlt(work, 0, 0, size.width(), size.height(), &source, maskRect.x(), maskRect.y(), maskRect.width(),
               maskRect.height(), DPSao);
    return target;
}

} // namespace

// Mask and picture from different rectangles of different bitmaps, at the
// card's size, enlarged evenly and unevenly, shrunk, and stretched one way
// while shrunk the other.
TEST(MaskedBlit, OnePassGivesTheRasterOperationsResult_atEverySize)
{
    const Bitmap noisyMask = noise(72, 97, 1);
    // Black but for a few pixels of other values, as a card mask is.
    Bitmap cardMask(72, 97);
    for (const QPoint p : {QPoint(0, 0), QPoint(1, 0), QPoint(70, 94), QPoint(35, 50), QPoint(69, 94)})
        cardMask.setPixel(p.x(), p.y(), p.x() == 35 ? 0xFF0F00F0u : 0xFFFFFFFFu);
    const Bitmap sheet = noise(300, 300, 2);
    const Bitmap cellAlone = noise(71, 95, 6);
    const QRect maskRect(0, 0, 71, 95);
    const QRect cell(75, 100, 71, 95);
    const Bitmap customBack = noise(100, 50, 3);
    for (const QSize size : {QSize(71, 95), QSize(142, 190), QSize(213, 285), QSize(142, 95), QSize(74, 98),
                             QSize(40, 53), QSize(213, 40), QSize(1, 1), QSize(71, 1)}) {
        SCOPED_TRACE(::testing::Message() << size.width() << " x " << size.height());

        // Each with the mask alone and with its non-black pixels listed.
        for (const Bitmap* maskBitmap : {&noisyMask, static_cast<const Bitmap*>(&cardMask)}) {
            const Bitmap& mask = *maskBitmap;
            const MaskPixels keys(mask, maskRect);
            for (const MaskPixels* maskPixels : {static_cast<const MaskPixels*>(nullptr), &keys}) {
                SCOPED_TRACE(::testing::Message() << (maskBitmap == &cardMask ? "card mask" : "noisy mask")
                                                  << (maskPixels ? ", its pixels listed" : ""));
                // The cell inside a sheet, and a cell of its own (its rows back to back).
                for (const auto& [picture, region] : {std::pair(sheet, cell), std::pair(cellAlone, maskRect)}) {
                    Bitmap faces = Bitmap::forOverwrite(size.width(), size.height());
                    ASSERT_TRUE(composeMaskAndInvert(faces, cornerRgb, mask, maskRect, picture, region, maskPixels));
                    const Bitmap facesExpected = maskAndInvertStepByStep(size, mask, maskRect, picture, region);
                    EXPECT_TRUE(pixelsMatch(faces, [&](int x, int y) { return facesExpected.pixel(x, y); }));
                }

                Bitmap custom = Bitmap::forOverwrite(size.width(), size.height());
                ASSERT_TRUE(composePictureMaskSelect(custom, cornerRgb, mask, maskRect, customBack, customBack.rect(),
                                                     maskPixels));
                const Bitmap customExpected =
                    pictureMaskSelectStepByStep(size, mask, maskRect, customBack, customBack.rect());
                EXPECT_TRUE(pixelsMatch(custom, [&](int x, int y) { return customExpected.pixel(x, y); }));
            }
        }
    }
}

// A rectangle that reaches beyond its bitmap is left to the raster
// operations, which clip; the one-pass composition writes nothing then.
TEST(MaskedBlit, SourceRectangleBeyondItsBitmap_isRefused_andNothingIsWritten)
{
    const Bitmap mask = noise(71, 95, 4);
    const Bitmap sheet = noise(100, 100, 5);
    struct Case {
        const char* name;
        QRect maskRect, pictureRect;
    };
    for (const Case& c : {Case{"mask too small", QRect(0, 0, 72, 95), QRect(0, 0, 71, 95)},
                          Case{"picture off the sheet", QRect(0, 0, 71, 95), QRect(50, 10, 71, 95)},
                          Case{"negative origin", QRect(0, 0, 71, 95), QRect(-1, 0, 71, 95)},
                          Case{"empty mask region", QRect(0, 0, 0, 95), QRect(0, 0, 71, 95)}}) {
        SCOPED_TRACE(c.name);
        Bitmap target(71, 95);
        target.fill(untouchedRgb);
        EXPECT_FALSE(composeMaskAndInvert(target, cornerRgb, mask, c.maskRect, sheet, c.pictureRect));
        EXPECT_FALSE(composePictureMaskSelect(target, cornerRgb, mask, c.maskRect, sheet, c.pictureRect));
        EXPECT_TRUE(pixelsMatch(target, [](int, int) { return untouchedRgb; }));
    }
}
