/*
 * Tests pictures through their saved form: the four bytes "lt\0\0", a 32-bit little-endian length,
 * then the payload, which is a BMP file, an ICO file or a metafile. The helpers saved and loaded
 * carry a picture through IPersistStream over memory streams. This lets each test check
 * byte-for-byte round trips, scaled rendering, loading from files and PictureHolder's reference.
 * Damaged data must be rejected and leave the picture empty, identical stored bitmaps must share
 * one decoding, and hostile counts and lengths in stored data must never become large allocations,
 * watched through a replaced malloc.
 */
#include "platform/automation/archive.h"
#include "platform/automation/dispatch.h"
#include "platform/automation/picture.h"

#include "platform/com/comobject.h"
#include "platform/graphics/bmpcodec.h"
#include "platform/graphics/metafile/metafilerecorder.h"

#include "fuzz/hostilepictures.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QTemporaryDir>

#include <array>
#include <atomic>
#include <cstddef>
#include <cstring>
#include <functional>

using namespace platform;

namespace {

const QRgb redRgb = qRgb(255, 0, 0), greenRgb = qRgb(0, 255, 0), blueRgb = qRgb(0, 0, 255),
           whiteRgb = qRgb(255, 255, 255);

// A 2×2 bitmap: red, green on top; blue, white below.
Bitmap twoByTwo()
{
    Bitmap b(2, 2);
    b.setPixel(0, 0, redRgb);
    b.setPixel(1, 0, greenRgb);
    b.setPixel(0, 1, blueRgb);
    b.setPixel(1, 1, whiteRgb);
    return b;
}

QByteArray le32(std::uint32_t v)
{
    QByteArray out;
    // Little-endian, low byte first: le32(40) gives 28 00 00 00.
    for (int i = 0; i < 4; ++i) out.append(char(v >> (8 * i) & 0xFF));
    return out;
}

QByteArray saved(IPicture* picture)
{
    // Fails the test if the picture offers no IPersistStream.
    auto persist = ComPtr<IPicture>(picture).query<IPersistStream>();
    EXPECT_TRUE(persist);
    auto stream = createMemoryStream();
    EXPECT_EQ(persist->Save(stream.get(), true), S_OK);
    return streamBytes(stream.get());
}

// Loads stored bytes into a fresh picture, as a control's property exchange does.
ComPtr<IPicture> loaded(const QByteArray& bytes, HRESULT* hr = nullptr)
{
    auto picture = createEmptyPicture();
    auto stream = createMemoryStream(bytes);
    // The bytes go into a fresh empty picture, so whatever type it ends up with came from the
    // data.
    const HRESULT r = picture.query<IPersistStream>()->Load(stream.get());
    // When hr is given, the caller judges the result. Otherwise anything but S_OK fails the test.
    if (hr) {
        *hr = r;
    } else {
        EXPECT_EQ(r, S_OK);
    }
    return picture;
}

std::int16_t typeOf(IPicture* picture)
{
    // Starts as PICTYPE_UNINITIALIZED, so a get_Type that fails leaves that value.
    std::int16_t t = PICTYPE_UNINITIALIZED;
    picture->get_Type(&t);
    return t;
}

// The first pixel that differs, for a readable failure.
std::string firstDifference(const QImage& actual, const std::function<QRgb(int, int)>& expected)
{
    // Alpha is forced to 0xFF on both sides, so formats with and without alpha compare by colour
    // alone. Only actual's area is walked, and an empty string means every pixel matched.
    for (int y = 0; y < actual.height(); ++y)
        for (int x = 0; x < actual.width(); ++x)
            if ((actual.pixel(x, y) | 0xFF000000u) != (expected(x, y) | 0xFF000000u))
                return QStringLiteral("pixel (%1,%2) is %3, expected %4")
                    .arg(x)
                    .arg(y)
                    .arg(actual.pixel(x, y), 8, 16)
                    .arg(expected(x, y), 8, 16)
                    .toStdString();
    return {};
}

// A stream that claims to be huge but holds only its first bytes, to see that
// a length is never trusted into an allocation.
class ClaimingStream final : public ComObject<IStream> {
public:
    // Reads and seeks go to a memory stream that holds only head, while Size claims 2^40 bytes and
    // writes are refused.
    explicit ClaimingStream(QByteArray head) : inner_(createMemoryStream(std::move(head))) {}
    HRESULT Read(void* b, std::uint32_t n, std::uint32_t* r) override { return inner_->Read(b, n, r); }
    HRESULT Write(const void*, std::uint32_t, std::uint32_t*) override { return STG_E_MEDIUMFULL; }
    HRESULT Seek(std::uint64_t p) override { return inner_->Seek(p); }
    std::uint64_t Position() override { return inner_->Position(); }
    std::uint64_t Size() override { return std::uint64_t(1) << 40; }

private:
    ~ClaimingStream() override = default;
    ComPtr<IStream> inner_;
};

} // namespace

TEST(Picture, BitmapSavedForm_isLtLengthAndTheBmpFile_andRoundTripsByteForByte)
{
    const std::vector<QRgb> palette = {redRgb, greenRgb, blueRgb, whiteRgb};
    // An 8-bit BMP with a four-colour table; saving it again must reproduce it unchanged.
    const QByteArray bmp = savePalettizedBmp(twoByTwo(), 8, palette);
    ASSERT_FALSE(bmp.isEmpty());
    auto picture = createBitmapPicture(bmp);
    ASSERT_TRUE(picture);

    const QByteArray first = saved(picture.get());
    // The exact layout is "lt", two zero bytes, the BMP's length as le32, then the BMP file
    // itself.
    EXPECT_EQ(first, QByteArray("lt\0\0", 4) + le32(std::uint32_t(bmp.size())) + bmp);

    auto back = loaded(first);
    EXPECT_EQ(typeOf(back.get()), PICTYPE_BITMAP);
    // The reloaded picture saves to the same bytes and keeps the palette as well as the pixels.
    EXPECT_EQ(saved(back.get()), first);
    ASSERT_NE(back->BitmapHandle(), nullptr);
    EXPECT_EQ(*back->BitmapHandle(), twoByTwo());
    QList<QRgb> pal;
    EXPECT_EQ(back->get_Palette(&pal), S_OK);
    EXPECT_EQ(pal, QList<QRgb>(palette.begin(), palette.end()));

    // A bitmap made from pixels saves as a BMP file that loads to the same pixels.
    auto fromImage = createBitmapPicture(twoByTwo().image());
    auto fromImageBack = loaded(saved(fromImage.get()));
    EXPECT_EQ(*fromImageBack->BitmapHandle(), twoByTwo());
}

TEST(Picture, SizeInHimetric_countsPixelsAt96PerInch)
{
    // 71 × 95 pixels, a card, is 1879 × 2514 HIMETRIC.
    auto picture = createBitmapPicture(QImage(71, 95, QImage::Format_RGB32));
    std::int32_t w = 0, h = 0;
    picture->get_Width(&w);
    picture->get_Height(&h);
    // HIMETRIC counts 2540 to the inch at 96 pixels to the inch. 71 × 2540 / 96 = 1878.54 and 95 ×
    // 2540 / 96 = 2513.54, which round to 1879 and 2514.
    EXPECT_EQ(w, 1879);
    EXPECT_EQ(h, 2514);

    // The same through the picture's dispatch properties.
    auto dispatch = picture.query<IDispatch>();
    ASSERT_TRUE(dispatch);
    Variant v;
    // Through dispatch, Height comes as 32 bits and Type as 16 bits.
    EXPECT_EQ(getProperty(dispatch.get(), QStringLiteral("Height"), v), S_OK);
    EXPECT_TRUE(v == Variant::fromI4(2514));
    EXPECT_EQ(getProperty(dispatch.get(), QStringLiteral("Type"), v), S_OK);
    EXPECT_TRUE(v == Variant::fromI2(PICTYPE_BITMAP));
}

TEST(Picture, EmptyIconAndMetafile_roundTripThroughTheirSavedForms)
{
    // Empty: the header with length 0.
    const QByteArray empty = saved(createEmptyPicture().get());
    // An empty picture saves only the header and a zero length, and loads back as PICTYPE_NONE.
    EXPECT_EQ(empty, QByteArray("lt\0\0\0\0\0\0", 8));
    EXPECT_EQ(typeOf(loaded(empty).get()), PICTYPE_NONE);

    QImage iconImage(16, 16, QImage::Format_ARGB32);
    iconImage.fill(Qt::transparent);
    // A diagonal of opaque pixels over transparent ones, so alpha must survive the ICO round trip.
    for (int i = 0; i < 16; ++i) iconImage.setPixel(i, i, qRgba(10, 20, 30, 255));
    auto icon = createIconPicture(iconImage);
    const QByteArray iconSaved = saved(icon.get());
    EXPECT_TRUE(iconSaved.startsWith(QByteArray("lt\0\0", 4)));
    auto iconBack = loaded(iconSaved);
    EXPECT_EQ(typeOf(iconBack.get()), PICTYPE_ICON);
    EXPECT_EQ(iconBack->Image(), iconImage);
    // An icon has no bitmap handle; its pixels come from Image().
    EXPECT_EQ(iconBack->BitmapHandle(), nullptr);
    EXPECT_EQ(saved(iconBack.get()), iconSaved);
    // The stored icon is an ordinary ICO file image that another reader understands.
    EXPECT_EQ(QImage::fromData(iconSaved.mid(8), "ICO").convertToFormat(QImage::Format_ARGB32), iconImage);

    const auto drawing =
        recordMetafile(QSize(10, 10), [](QPainter& p) { p.fillRect(QRect(0, 0, 10, 10), QColor(redRgb)); });
    ASSERT_TRUE(drawing);
    // Both metafile kinds are made from the same recording, and each must keep its type and its
    // bytes across a reload.
    for (auto make : {&createMetafilePicture, &createEnhMetafilePicture}) {
        auto meta = make(*drawing);
        ASSERT_TRUE(meta);
        const QByteArray metaSaved = saved(meta.get());
        auto metaBack = loaded(metaSaved);
        EXPECT_EQ(typeOf(metaBack.get()), typeOf(meta.get()));
        EXPECT_EQ(saved(metaBack.get()), metaSaved);
        // Played scaled: the 10×10 drawing fills a 20×20 target.
        QImage target(20, 20, QImage::Format_RGB32);
        // A white 20×20 target that must come out red in every pixel, so the 10×10 drawing is
        // stretched over all of it.
        target.fill(whiteRgb);
        QPainter p(&target);
        EXPECT_EQ(metaBack->Render(p, target.rect()), S_OK);
        p.end();
        EXPECT_EQ(firstDifference(target, [](int, int) { return redRgb; }), "");
    }
}

TEST(Picture, DamagedTruncatedOrOversizedData_failsAndLeavesThePictureEmpty)
{
    const QByteArray bmp = saveBmp(twoByTwo());
    const QByteArray good = QByteArray("lt\0\0", 4) + le32(std::uint32_t(bmp.size())) + bmp;
    QByteArray damagedBmp = good;
    // Offset 8 skips the header and length, and 14 more skip the BMP file header, landing on the
    // first byte of the info header's size.
    damagedBmp[8 + 14] = 0x7F; // the info header's size field
    // A line's stored metafile, its record cut short by a byte (the lengths
    // made to agree with the cut).
    QByteArray cutMeta =
        saved(createMetafilePicture(*recordMetafile(QSize(5, 5), [](QPainter& p) { p.drawLine(0, 0, 5, 5); })).get());
    // Dropping the last byte cuts the final record. Rewriting the length at offset 4 as size minus
    // 8 keeps the outer length in step, so only the inner record is short.
    cutMeta.chop(1);
    cutMeta.replace(4, 4, le32(std::uint32_t(cutMeta.size() - 8)));

    struct Case {
        const char* what;
        QByteArray data;
        HRESULT hr;
    };
    // Broken framing fails as an archive read: missing or wrong magic, no length, too few bytes,
    // or a length of 0xFFFFFFFF. Data that reads but does not decode, including an unknown kind
    // such as the "GIF8" bytes, fails as CTL_E_INVALIDPICTURE.
    const Case cases[] = {
        {"nothing", {}, ARCHIVE_E_READ},
        {"half the magic", QByteArray("lt", 2), ARCHIVE_E_READ},
        {"wrong magic", QByteArray("LT\0\0", 4) + good.mid(4), ARCHIVE_E_READ},
        {"no length", QByteArray("lt\0\0\x10", 5), ARCHIVE_E_READ},
        {"length beyond the data", good.left(good.size() - 1), ARCHIVE_E_READ},
        {"length of 4 GiB", QByteArray("lt\0\0", 4) + le32(0xFFFFFFFFu) + bmp, ARCHIVE_E_READ},
        {"bitmap that does not decode", damagedBmp, CTL_E_INVALIDPICTURE},
        {"bitmap cut inside", QByteArray("lt\0\0", 4) + le32(40) + bmp.left(40), CTL_E_INVALIDPICTURE},
        {"unknown content", QByteArray("lt\0\0", 4) + le32(4) + "GIF8", CTL_E_INVALIDPICTURE},
        {"icon directory only", QByteArray("lt\0\0", 4) + le32(6) + QByteArray("\0\0\1\0\1\0", 6),
         CTL_E_INVALIDPICTURE},
        {"metafile whose last record is cut short", cutMeta, CTL_E_INVALIDPICTURE},
    };
    for (const auto& c : cases) {
        // Each case starts from a loaded bitmap, so finding PICTYPE_NONE and a null handle shows
        // that the failed load cleared what was there.
        auto picture = createBitmapPicture(bmp);
        auto stream = createMemoryStream(c.data);
        EXPECT_EQ(picture.query<IPersistStream>()->Load(stream.get()), c.hr) << c.what;
        EXPECT_EQ(typeOf(picture.get()), PICTYPE_NONE) << c.what;
        EXPECT_EQ(picture->BitmapHandle(), nullptr) << c.what;
    }

    // A stream that claims far more than it holds: neither a length beyond the
    // cap nor one the stream cannot deliver is believed.
    for (std::uint32_t length : {std::uint32_t(65u << 20), std::uint32_t(1000)}) {
        // 65 << 20 is 65 MiB, beyond the cap. 1000 is small, but only "BM" follows the header.
        // Both must fail as archive reads even though Size claims 2^40.
        auto picture = createEmptyPicture();
        auto stream = makeComObject<ClaimingStream>(QByteArray("lt\0\0", 4) + le32(length) + "BM");
        EXPECT_EQ(picture.query<IPersistStream>()->Load(stream.get()), ARCHIVE_E_READ) << length;
        EXPECT_EQ(typeOf(picture.get()), PICTYPE_NONE);
    }
}

// Controls restored from one stored form hold one decoded picture: the same
// stored bytes give pictures that share their pixels. Bytes that differ in
// any one byte from those are read and checked on their own, and what is
// kept is bounded.
TEST(Picture, IdenticalStoredBitmaps_shareOneDecoding_andAnyOtherBytesAreCheckedOnTheirOwn)
{
    // Wraps a BMP file in the stored form.
    const auto stored = [](const QByteArray& bmp) {
        return QByteArray("lt\0\0", 4) + le32(std::uint32_t(bmp.size())) + bmp;
    };
    // 3 by 2, 8 bits a pixel, three colours; rows of four bytes, bottom-up,
    // so the file's last four bytes are the top row (red, green, blue, padding).
    Bitmap pixels(3, 2);
    for (int x = 0; x < 3; ++x) {
        pixels.setPixel(x, 0, std::array{redRgb, greenRgb, blueRgb}[std::size_t(x)]);
        pixels.setPixel(x, 1, blueRgb);
    }
    const QByteArray bmp = savePalettizedBmp(pixels, 8, std::vector<QRgb>{redRgb, greenRgb, blueRgb});
    // A 14-byte file header, a 40-byte info header, 3 colours of 4 bytes, and 2 rows of three
    // one-byte pixels padded to 4 bytes: 74 bytes.
    ASSERT_EQ(bmp.size(), 14 + 40 + 12 + 8);
    const QByteArray good = stored(bmp);

    auto first = loaded(good);
    auto second = loaded(good);
    ASSERT_NE(first->BitmapHandle(), nullptr);
    ASSERT_NE(second->BitmapHandle(), nullptr);
    EXPECT_EQ(*second->BitmapHandle(), pixels);
    // The same first scan line address shows that the second picture shares the first one's
    // decoded pixels rather than decoding again.
    EXPECT_EQ(second->BitmapHandle()->constScanLine(0), first->BitmapHandle()->constScanLine(0));
    EXPECT_EQ(saved(second.get()), good);

    struct Case {
        const char* what;
        qsizetype at; // in the BMP file
        char byte;
        HRESULT hr;
        QRgb topLeft;
    };
    // Byte bmp.size() - 4 is the top row's first pixel. The value 2 picks blue from the table,
    // while 3 lies past its three entries.
    const Case cases[] = {
        {"one pixel another colour", bmp.size() - 4, 2, S_OK, blueRgb},
        {"a pixel beyond the colour table", bmp.size() - 4, 3, CTL_E_INVALIDPICTURE, 0},
        {"the info header's size damaged", 14, 0x7F, CTL_E_INVALIDPICTURE, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray other = bmp;
        other[c.at] = c.byte;
        HRESULT hr = E_FAIL;
        auto picture = loaded(stored(other), &hr);
        EXPECT_EQ(hr, c.hr);
        if (c.hr != S_OK) {
            EXPECT_EQ(picture->BitmapHandle(), nullptr);
            continue;
        }
        ASSERT_NE(picture->BitmapHandle(), nullptr);
        EXPECT_EQ(picture->BitmapHandle()->pixel(0, 0), c.topLeft);
        EXPECT_EQ(picture->BitmapHandle()->pixel(1, 0), greenRgb);
        // A changed byte gets its own decoding: the address differs even where the green pixel
        // matches.
        EXPECT_NE(picture->BitmapHandle()->constScanLine(0), first->BitmapHandle()->constScanLine(0));
    }

    // Twenty other pictures later the first is no longer kept, and a picture
    // of a megabyte's pixels is never kept; each loads on its own again.
    for (int i = 0; i < 20; ++i) {
        Bitmap filler(1, 1);
        filler.setPixel(0, 0, qRgb(i, 0, 0));
        loaded(stored(saveBmp(filler)));
    }
    // Twenty distinct one-pixel bitmaps have been loaded since, so this load of good decodes anew.
    auto third = loaded(good);
    EXPECT_EQ(*third->BitmapHandle(), pixels);
    EXPECT_NE(third->BitmapHandle()->constScanLine(0), first->BitmapHandle()->constScanLine(0));
    // 512 × 512 is 262,144 pixels, too many to keep, so two loads of the same bytes still give
    // separate pixels.
    Bitmap large(512, 512);
    large.setPixel(7, 7, greenRgb);
    const QByteArray largeStored = stored(saveBmp(large));
    auto large1 = loaded(largeStored);
    auto large2 = loaded(largeStored);
    EXPECT_EQ(large2->BitmapHandle()->pixel(7, 7), greenRgb);
    EXPECT_NE(large2->BitmapHandle()->constScanLine(0), large1->BitmapHandle()->constScanLine(0));
}

TEST(Picture, Render_scalesA2x2BitmapInto4x4)
{
    auto picture = createBitmapPicture(twoByTwo().image());
    QImage target(6, 6, QImage::Format_RGB32);
    target.fill(qRgb(1, 2, 3));
    QPainter painter(&target);
    // The 2×2 source fills the 4×4 rectangle at (1,1), and each source pixel covers a 2×2 block.
    ASSERT_EQ(picture->Render(painter, QRect(1, 1, 4, 4)), S_OK);
    painter.end();

    const Bitmap source = twoByTwo();
    // Traced: target (3,2) maps to source ((3-1)/2, (2-1)/2) = (1,0), which is green. Anything
    // outside 1..4 keeps the ground colour.
    const auto expected = [&](int x, int y) {
        if (x < 1 || y < 1 || x > 4 || y > 4) return qRgb(1, 2, 3);
        return source.pixel((x - 1) / 2, (y - 1) / 2);
    };
    EXPECT_EQ(firstDifference(target, expected), "");

    // An empty picture draws nothing.
    QImage untouched(4, 4, QImage::Format_RGB32);
    untouched.fill(qRgb(1, 2, 3));
    QPainter p2(&untouched);
    // Render on an empty picture still succeeds and leaves the target as it was.
    EXPECT_EQ(createEmptyPicture()->Render(p2, untouched.rect()), S_OK);
    p2.end();
    EXPECT_EQ(firstDifference(untouched, [](int, int) { return qRgb(1, 2, 3); }), "");
}

TEST(Picture, LoadPictureFile_readsBmpIcoAndPngByKind)
{
    QTemporaryDir dir;
    // Writes data under dir and returns its path; the file is closed when f goes out of scope.
    const auto write = [&](const char* name, const QByteArray& data) {
        const QString path = dir.filePath(QLatin1String(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
        return path;
    };
    const QByteArray bmp = saveBmp(twoByTwo());
    const QString bmpPath = write("two.bmp", bmp);
    const QString pngPath = dir.filePath(QStringLiteral("two.png"));
    ASSERT_TRUE(twoByTwo().image().save(pngPath, "PNG"));
    QImage iconImage(32, 32, QImage::Format_ARGB32);
    iconImage.fill(qRgba(0, 128, 255, 255));
    const QString icoPath = dir.filePath(QStringLiteral("one.ico"));
    ASSERT_TRUE(QImageWriter(icoPath, "ico").write(iconImage));
    // Named like a PNG but holding text, so the load must fail and give a reason.
    const QString junkPath = write("junk.png", "this is no picture");

    auto fromBmp = loadPictureFile(bmpPath);
    ASSERT_TRUE(fromBmp);
    EXPECT_EQ(typeOf(fromBmp.get()), PICTYPE_BITMAP);
    // A BMP file is kept as given: its saved payload equals the file's own bytes.
    EXPECT_EQ(saved(fromBmp.get()).mid(8), bmp); // the file's own bytes are what it saves

    auto fromPng = loadPictureFile(pngPath);
    ASSERT_TRUE(fromPng);
    EXPECT_EQ(typeOf(fromPng.get()), PICTYPE_BITMAP);
    // A PNG loads as a bitmap picture with the same pixels.
    EXPECT_EQ(*fromPng->BitmapHandle(), twoByTwo());

    auto fromIco = loadPictureFile(icoPath);
    ASSERT_TRUE(fromIco);
    EXPECT_EQ(typeOf(fromIco.get()), PICTYPE_ICON);
    EXPECT_EQ(fromIco->Image().size(), QSize(32, 32));
    EXPECT_EQ(fromIco->Image().pixel(5, 5), qRgba(0, 128, 255, 255));

    QString why;
    EXPECT_FALSE(loadPictureFile(junkPath, &why));
    EXPECT_FALSE(why.isEmpty());
    // A file that does not exist gives no picture either.
    EXPECT_FALSE(loadPictureFile(dir.filePath(QStringLiteral("missing.bmp"))));
}

TEST(PictureHolder, HoldsOneSharedReference)
{
    // A fresh holder reports PICTYPE_UNINITIALIZED until createEmpty gives it an empty picture.
    PictureHolder holder;
    EXPECT_EQ(holder.type(), PICTYPE_UNINITIALIZED);
    holder.createEmpty();
    EXPECT_EQ(holder.type(), PICTYPE_NONE);

    auto bitmap = createBitmapPicture(twoByTwo().image());
    holder.setPicture(bitmap.get());
    EXPECT_EQ(holder.picture(), bitmap.get());
    EXPECT_EQ(holder.type(), PICTYPE_BITMAP);
    // get() hands back a reference of its own, which outlasts the holder dropping the picture
    // below.
    ComPtr<IPicture> read = holder.get();
    EXPECT_EQ(read.get(), bitmap.get());

    // Setting null returns the holder to uninitialized.
    holder.setPicture(nullptr);
    EXPECT_EQ(holder.type(), PICTYPE_UNINITIALIZED);
    EXPECT_EQ(read.get(), bitmap.get()); // the reader's reference outlives the holder's
}

namespace {

// The picture drawn into an image of `size` over a ground of its own, so that
// what it leaves undrawn shows.
QImage rendered(IPicture* picture, QSize size)
{
    // Filled with a fixed ground first, so an area that one picture leaves undrawn matches only if
    // the other leaves it undrawn too.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(qRgb(250, 240, 230));
    QPainter p(&image);
    EXPECT_EQ(picture->Render(p, image.rect()), S_OK);
    return image;
}

} // namespace

TEST(Picture, EveryMetafileThePlatformWrites_reloadsAndDrawsTheSame_pixelForPixel)
{
    // Two small images for the image case: one opaque with a single odd pixel, and one translucent
    // with a fully transparent corner.
    QImage opaque(3, 2, QImage::Format_RGB32);
    opaque.fill(Qt::darkGreen);
    opaque.setPixel(2, 1, qRgb(200, 100, 50));
    QImage translucent(4, 4, QImage::Format_ARGB32);
    translucent.fill(qRgba(0, 0, 255, 128));
    translucent.setPixel(0, 0, qRgba(255, 0, 0, 0));
    QPainterPath curve;
    curve.moveTo(1, 1);
    curve.cubicTo(20, 0, 0, 20, 20, 20);
    QLinearGradient linear(0, 0, 20, 20);
    linear.setColorAt(0, Qt::red);
    linear.setColorAt(1, Qt::blue);
    QPen dashed(Qt::darkRed, 2, Qt::DashDotLine);

    const struct {
        const char* what;
        std::function<void(QPainter&)> draw;
    } cases[] = {
        {"nothing", [](QPainter&) {}},
        {"rectangles filled and framed",
         [](QPainter& p) {
             p.fillRect(1, 1, 10, 6, Qt::blue);
             p.setPen(QPen(Qt::red, 3, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin));
             p.setBrush(QColor(0, 255, 0, 100));
             p.drawRect(QRectF(4.5, 5.5, 12, 9));
         }},
        {"lines and a polyline",
         [](QPainter& p) {
             p.drawLine(0, 0, 23, 17);
             p.setPen(QPen(Qt::magenta, 0));
             p.drawPolyline(QPolygonF(QList<QPointF>{{1, 20}, {8, 3}, {15, 20}, {22, 3}}));
         }},
        {"polygons of each fill rule and an ellipse",
         [](QPainter& p) {
             const QPolygonF star(QList<QPointF>{{12, 0}, {19, 22}, {1, 8}, {23, 8}, {5, 22}});
             p.setBrush(Qt::yellow);
             p.drawPolygon(star, Qt::OddEvenFill);
             p.translate(2, 1);
             p.drawPolygon(star, Qt::WindingFill);
             p.drawConvexPolygon(QPolygonF(QList<QPointF>{{0, 0}, {6, 0}, {0, 6}}));
             p.setRenderHint(QPainter::Antialiasing);
             p.drawEllipse(QRectF(3, 3, 15.5, 11));
         }},
        {"text in fonts by pixels and by points, bold and italic",
         [](QPainter& p) {
             p.setPen(Qt::darkBlue);
             p.setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
             p.drawText(QPointF(1, 10), QStringLiteral("Qv 10"));
             QFont bold(QStringLiteral("DejaVu Serif"));
             bold.setPixelSize(11);
             bold.setWeight(QFont::Bold);
             bold.setItalic(true);
             p.setFont(bold);
             p.drawText(QRect(0, 10, 24, 14), Qt::AlignCenter, QStringLiteral("Ace"));
         }},
        {"images opaque, translucent and cut from a larger one",
         [&](QPainter& p) {
             p.drawImage(QRect(0, 0, 6, 4), opaque);
             p.drawImage(QPoint(8, 2), translucent);
             p.setRenderHint(QPainter::SmoothPixmapTransform);
             p.drawImage(QRectF(10, 10, 9, 9), opaque, QRectF(1, 0, 2, 2));
             p.drawPixmap(QRect(2, 14, 6, 6), QPixmap::fromImage(translucent));
         }},
        {"clip rectangles, translations and scales, saved and restored",
         [](QPainter& p) {
             p.setClipRect(2, 2, 14, 12);
             p.save();
             p.translate(3, 2);
             p.scale(2, 1.5);
             p.setClipRect(0, 0, 5, 5, Qt::IntersectClip);
             p.fillRect(-5, -5, 30, 30, Qt::cyan);
             p.restore();
             p.setPen(Qt::black);
             p.drawLine(0, 0, 24, 24);
             p.setClipping(false);
             p.drawLine(24, 0, 0, 24);
         }},
        {"what the records cannot say: a curve, a gradient, a dashed pen, points, a turn, a round clip and opacity",
         [&](QPainter& p) {
             // These calls use features the records cannot express directly, yet the reloaded
             // picture must still draw exactly what the original draws.
             p.drawPath(curve);
             p.fillRect(0, 18, 24, 6, QBrush(linear));
             p.setPen(dashed);
             p.drawLine(0, 12, 24, 12);
             p.drawPoints(QPolygonF(QList<QPointF>{{2, 2}, {4, 4}}));
             p.setOpacity(0.5);
             p.rotate(20);
             p.fillRect(6, 0, 8, 8, Qt::red);
             p.resetTransform();
             QPainterPath round;
             round.addEllipse(4, 4, 16, 16);
             p.setClipPath(round);
             p.setFont(QFont(QStringLiteral("DejaVu Sans"), 8));
             p.setPen(Qt::black);
             p.drawText(QPointF(2, 14), QStringLiteral("clip"));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each drawing is recorded at 24×24, made into both metafile kinds, saved and reloaded,
        // and must keep its type and bytes.
        const auto drawing = recordMetafile(QSize(24, 24), c.draw);
        ASSERT_TRUE(drawing);
        for (auto make : {&createMetafilePicture, &createEnhMetafilePicture}) {
            const auto picture = make(*drawing);
            ASSERT_TRUE(picture);
            const QByteArray stored = saved(picture.get());
            HRESULT hr = E_FAIL;
            const auto back = loaded(stored, &hr);
            ASSERT_EQ(hr, S_OK);
            EXPECT_EQ(typeOf(back.get()), typeOf(picture.get()));
            EXPECT_EQ(saved(back.get()), stored);
            // 37×50 is not a multiple of 24 in either direction, so scaled playback must match as
            // well as playback at the recorded size.
            for (const QSize size : {QSize(24, 24), QSize(37, 50)}) {
                const QImage before = rendered(picture.get(), size);
                const QImage after = rendered(back.get(), size);
                EXPECT_EQ(firstDifference(after, [&](int x, int y) { return before.pixel(x, y); }), "")
                    << size.width() << " x " << size.height();
                // The whole image is compared too, so a difference outside firstDifference's view
                // (such as alpha) still fails.
                EXPECT_EQ(after, before);
            }
        }
    }
}

TEST(Picture, HostileStoredMetafiles_inTheEarlierAndTheCurrentForm_areInvalidOrLoadWithinBudgets)
{
    // Each entry gives stored bytes, a description and whether they should load. Starting from a
    // bitmap shows that a rejected load empties the picture.
    for (const auto& c : hostilepictures::all()) {
        SCOPED_TRACE(c.description);
        auto picture = createBitmapPicture(saveBmp(twoByTwo()));
        auto stream = createMemoryStream(c.stored);
        EXPECT_EQ(picture.query<IPersistStream>()->Load(stream.get()), c.loads ? S_OK : CTL_E_INVALIDPICTURE);
        EXPECT_EQ(typeOf(picture.get()), c.loads ? PICTYPE_METAFILE : PICTYPE_NONE);
        if (c.loads) {
            // A load that succeeds must also render without giving a null image.
            EXPECT_FALSE(rendered(picture.get(), QSize(6, 6)).isNull());
        }
    }
}

namespace {
QStringList warnings;
// Keeps warnings only, while installed as Qt's message handler.
void keepWarnings(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtWarningMsg) warnings << message;
}
} // namespace

TEST(Picture, MetafileInTheEarlierQPictureForm_isInvalid_withAWarningThatSaysSo)
{
    using hostilepictures::qpictureForm;
    using hostilepictures::qpictureRecord;
    // A stored metafile in the earlier QPicture form holding one record. It must be refused, with
    // exactly one warning that names QPicture.
    const QByteArray line = qpictureForm(qpictureRecord(31, {}), 1);
    warnings.clear();
    // The previous handler is put back right after the load, so only the load's warnings are
    // counted.
    const QtMessageHandler previous = qInstallMessageHandler(keepWarnings);
    HRESULT hr = S_OK;
    const auto picture = loaded(line, &hr);
    qInstallMessageHandler(previous);
    EXPECT_EQ(hr, CTL_E_INVALIDPICTURE);
    EXPECT_EQ(typeOf(picture.get()), PICTYPE_NONE);
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].contains(QStringLiteral("QPicture"))) << warnings[0].toStdString();
}

TEST(Picture, IconFileClaimingMoreImagesThanItHolds_readsThoseItHolds_withoutAWarningPerClaim)
{
    // A 2 x 2 one-bit icon (so Qt's reader reads it) whose directory claims
    // 65,535 images. The four further entries that fit in the file are made of
    // the image's own bytes, and each points past the end of the file.
    const auto le16 = [](std::uint16_t v) { return le32(v).left(2); };
    // Sizes: the 6-byte directory and one 16-byte entry end at 22, which is the entry's offset.
    // The 40-byte header and 8 bytes each of palette, rows and mask make the 64 that the entry
    // names, and 22 + 64 = 86.
    const QByteArray file = le16(0) + le16(1) + le16(0xFFFF) + QByteArray("\x02\x02\x02\x00", 4) + le16(1) + le16(1)
        + le32(64) + le32(22) // the one real entry
        + le32(40) + le32(2) + le32(4) + le16(1) + le16(1) + le32(0) + le32(16) + le32(0) + le32(0x7FFFFFFF) + le32(0)
        + le32(0)                                      // the image's header
        + le32(0) + QByteArray("\xFF\xFF\xFF\x00", 4)  // black, white
        + le32(0x40) + le32(0x80)                      // its rows, bottom-up: white on one diagonal
        + le32(0) + QByteArray("\x00\xFF\xFF\xFF", 4); // its mask: opaque
    ASSERT_EQ(file.size(), 86);

    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepWarnings);
    QString why;
    // Reads the bytes as the named kind; why receives a reason if it fails.
    const ComPtr<IPicture> picture = loadPictureData(file, "ico", &why);
    qInstallMessageHandler(previous);
    ASSERT_TRUE(picture) << why.toStdString();
    EXPECT_EQ(typeOf(picture.get()), PICTYPE_ICON);
    const QImage image = picture->Image();
    ASSERT_EQ(image.size(), QSize(2, 2));
    // Row 0 holds white then black and row 1 ends in white: the diagonal that the rows set, made
    // fully opaque by the mask.
    EXPECT_EQ(image.pixel(0, 0), qRgba(255, 255, 255, 255));
    EXPECT_EQ(image.pixel(1, 0), qRgba(0, 0, 0, 255));
    EXPECT_EQ(image.pixel(1, 1), qRgba(255, 255, 255, 255));
    // Reading only the images the file holds must not log once for each of the 65,535 images
    // claimed.
    EXPECT_EQ(warnings.size(), 0) << warnings.value(0).toStdString();
}

// The largest single request that reaches malloc while `watching` is set:
// what a reader asks for is seen even when the allocator refuses it, or grants
// address space it never touches. A sanitizer's runtime owns malloc itself;
// there the fuzz targets' memory limit catches the same.
#if defined(__SANITIZE_ADDRESS__)
#define PICTURE_TEST_WATCHES_MALLOC 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer) || __has_feature(thread_sanitizer)
#define PICTURE_TEST_WATCHES_MALLOC 0
#endif
#endif
#ifndef PICTURE_TEST_WATCHES_MALLOC
// Set to 1 only where no sanitizer owns malloc; only then are the replacement malloc and the test
// below compiled.
#define PICTURE_TEST_WATCHES_MALLOC 1
#endif

#if PICTURE_TEST_WATCHES_MALLOC
namespace {
// Atomics because any thread may call malloc while the watch is on.
std::atomic<bool> watching{false};
std::atomic<std::size_t> largestRequest{0};
} // namespace

extern "C" void* __libc_malloc(std::size_t size);
// Replaces malloc for the whole test program and forwards each request to glibc's __libc_malloc,
// noting the largest size seen while watching is set.
extern "C" void* malloc(std::size_t size)
{
    if (watching.load(std::memory_order_relaxed) && size > largestRequest.load(std::memory_order_relaxed))
        largestRequest.store(size, std::memory_order_relaxed);
    return __libc_malloc(size);
}

TEST(Picture, HostileCounts_areRefusedWithoutAskingForTheMemoryTheyClaim)
{
    using hostilepictures::leDouble;
    using hostilepictures::metafileForm;
    using hostilepictures::metafileRecord;
    using hostilepictures::repeated;
    // Each claims far more than it holds: 64 GB of points, 256 MB of
    // records, an image of 4096 x 4096 in a few bytes.
    QByteArray bigBmp = saveBmp(Bitmap(2, 2));
    // In a BMP file, bytes 18 to 25 hold the width and height, after the 14-byte file header and
    // the info header's 4-byte size. Both are set to 4096 here, while the pixel data stays that of
    // 2 × 2.
    bigBmp.replace(18, 8, le32(4096) + le32(4096));
    // 0xFFFFFFF0 points at two doubles, 16 bytes, each would need nearly 64 GiB.
    const struct {
        const char* what;
        QByteArray data;
    } cases[] = {
        {"a polyline claiming 0xFFFFFFF0 points",
         metafileForm({6, 6}, 1, metafileRecord(18, le32(0xFFFFFFF0u) + leDouble(1) + leDouble(2)))},
        {"65,536 records claimed in 20 bytes", metafileForm({6, 6}, 65536, metafileRecord(4, {}))},
        {"an image claiming 4096 x 4096 pixels",
         metafileForm(
             {6, 6}, 1,
             metafileRecord(22, repeated(leDouble(1), 4) + le32(std::uint32_t(bigBmp.size())) + bigBmp + le32(0)))},
    };
    // Each case loads into an empty picture with the watch on only around Load, so largestRequest
    // is the largest single request the load made.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto picture = createEmptyPicture();
        auto stream = createMemoryStream(c.data);
        largestRequest = 0;
        watching = true;
        const HRESULT hr = picture.query<IPersistStream>()->Load(stream.get());
        watching = false;
        EXPECT_EQ(hr, CTL_E_INVALIDPICTURE);
        // The limit is 1 MiB (1 << 20), far below what any of the claims would need, and every
        // load must end as an invalid picture.
        EXPECT_LT(largestRequest.load(), std::size_t(1) << 20) << "bytes asked for at once while loading a few bytes";
    }
}
#endif
