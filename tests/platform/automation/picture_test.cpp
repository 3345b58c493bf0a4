#include "platform/automation/archive.h"
#include "platform/automation/dispatch.h"
#include "platform/automation/picture.h"

#include "platform/com/comobject.h"
#include "platform/graphics/bmpcodec.h"

#include <gtest/gtest.h>

#include <QDataStream>
#include <QFile>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPicture>
#include <QPixmap>
#include <QTemporaryDir>

#include <atomic>
#include <cstddef>
#include <cstring>
#include <functional>

using namespace platform;

namespace {

const QRgb kRed = qRgb(255, 0, 0), kGreen = qRgb(0, 255, 0), kBlue = qRgb(0, 0, 255), kWhite = qRgb(255, 255, 255);

// A 2×2 bitmap: red, green on top; blue, white below.
Bitmap twoByTwo()
{
    Bitmap b(2, 2);
    b.setPixel(0, 0, kRed);
    b.setPixel(1, 0, kGreen);
    b.setPixel(0, 1, kBlue);
    b.setPixel(1, 1, kWhite);
    return b;
}

QByteArray le32(std::uint32_t v)
{
    QByteArray out;
    for (int i = 0; i < 4; ++i) out.append(char(v >> (8 * i) & 0xFF));
    return out;
}

QByteArray saved(IPicture* picture)
{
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
    const HRESULT r = picture.query<IPersistStream>()->Load(stream.get());
    if (hr) {
        *hr = r;
    } else {
        EXPECT_EQ(r, S_OK);
    }
    return picture;
}

std::int16_t typeOf(IPicture* picture)
{
    std::int16_t t = PICTYPE_UNINITIALIZED;
    picture->get_Type(&t);
    return t;
}

// The first pixel that differs, for a readable failure.
std::string firstDifference(const QImage& actual, const std::function<QRgb(int, int)>& expected)
{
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
    const std::vector<QRgb> palette = {kRed, kGreen, kBlue, kWhite};
    const QByteArray bmp = savePalettizedBmp(twoByTwo(), 8, palette);
    ASSERT_FALSE(bmp.isEmpty());
    auto picture = createBitmapPicture(bmp);
    ASSERT_TRUE(picture);

    const QByteArray first = saved(picture.get());
    EXPECT_EQ(first, QByteArray("lt\0\0", 4) + le32(std::uint32_t(bmp.size())) + bmp);

    auto back = loaded(first);
    EXPECT_EQ(typeOf(back.get()), PICTYPE_BITMAP);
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
    EXPECT_EQ(w, 1879);
    EXPECT_EQ(h, 2514);

    // The same through the picture's dispatch properties.
    auto dispatch = picture.query<IDispatch>();
    ASSERT_TRUE(dispatch);
    Variant v;
    EXPECT_EQ(getProperty(dispatch.get(), QStringLiteral("Height"), v), S_OK);
    EXPECT_TRUE(v == Variant::fromI4(2514));
    EXPECT_EQ(getProperty(dispatch.get(), QStringLiteral("Type"), v), S_OK);
    EXPECT_TRUE(v == Variant::fromI2(PICTYPE_BITMAP));
}

TEST(Picture, EmptyIconAndMetafile_roundTripThroughTheirSavedForms)
{
    // Empty: the header with length 0.
    const QByteArray empty = saved(createEmptyPicture().get());
    EXPECT_EQ(empty, QByteArray("lt\0\0\0\0\0\0", 8));
    EXPECT_EQ(typeOf(loaded(empty).get()), PICTYPE_NONE);

    QImage iconImage(16, 16, QImage::Format_ARGB32);
    iconImage.fill(Qt::transparent);
    for (int i = 0; i < 16; ++i) iconImage.setPixel(i, i, qRgba(10, 20, 30, 255));
    auto icon = createIconPicture(iconImage);
    const QByteArray iconSaved = saved(icon.get());
    EXPECT_TRUE(iconSaved.startsWith(QByteArray("lt\0\0", 4)));
    auto iconBack = loaded(iconSaved);
    EXPECT_EQ(typeOf(iconBack.get()), PICTYPE_ICON);
    EXPECT_EQ(iconBack->Image(), iconImage);
    EXPECT_EQ(iconBack->BitmapHandle(), nullptr);
    EXPECT_EQ(saved(iconBack.get()), iconSaved);
    // The stored icon is an ordinary ICO file image that another reader understands.
    EXPECT_EQ(QImage::fromData(iconSaved.mid(8), "ICO").convertToFormat(QImage::Format_ARGB32), iconImage);

    QPicture drawing;
    {
        QPainter p(&drawing);
        p.fillRect(QRect(0, 0, 10, 10), QColor(kRed));
    }
    for (auto make : {&createMetafilePicture, &createEnhMetafilePicture}) {
        auto meta = make(drawing, QSize(10, 10));
        const QByteArray metaSaved = saved(meta.get());
        auto metaBack = loaded(metaSaved);
        EXPECT_EQ(typeOf(metaBack.get()), typeOf(meta.get()));
        EXPECT_EQ(saved(metaBack.get()), metaSaved);
        // Played scaled: the 10×10 drawing fills a 20×20 target.
        QImage target(20, 20, QImage::Format_RGB32);
        target.fill(kWhite);
        QPainter p(&target);
        EXPECT_EQ(metaBack->Render(p, target.rect()), S_OK);
        p.end();
        EXPECT_EQ(firstDifference(target, [](int, int) { return kRed; }), "");
    }
}

TEST(Picture, DamagedTruncatedOrOversizedData_failsAndLeavesThePictureEmpty)
{
    const QByteArray bmp = saveBmp(twoByTwo());
    const QByteArray good = QByteArray("lt\0\0", 4) + le32(std::uint32_t(bmp.size())) + bmp;
    QByteArray damagedBmp = good;
    damagedBmp[8 + 14] = 0x7F; // the info header's size field
    QByteArray damagedMeta;
    {
        QPicture drawing;
        QPainter p(&drawing);
        p.drawLine(0, 0, 5, 5);
        p.end();
        damagedMeta = saved(createMetafilePicture(drawing, QSize(5, 5)).get());
        damagedMeta[damagedMeta.size() - 1] = char(damagedMeta.back() ^ 0x55);
    }

    struct Case {
        const char* what;
        QByteArray data;
        HRESULT hr;
    };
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
        {"icon directory only", QByteArray("lt\0\0", 4) + le32(6) + QByteArray("\0\0\1\0\1\0", 6), CTL_E_INVALIDPICTURE},
        {"metafile with a bad checksum", damagedMeta, CTL_E_INVALIDPICTURE},
    };
    for (const auto& c : cases) {
        auto picture = createBitmapPicture(bmp);
        auto stream = createMemoryStream(c.data);
        EXPECT_EQ(picture.query<IPersistStream>()->Load(stream.get()), c.hr) << c.what;
        EXPECT_EQ(typeOf(picture.get()), PICTYPE_NONE) << c.what;
        EXPECT_EQ(picture->BitmapHandle(), nullptr) << c.what;
    }

    // A stream that claims far more than it holds: neither a length beyond the
    // cap nor one the stream cannot deliver is believed.
    for (std::uint32_t length : {std::uint32_t(65u << 20), std::uint32_t(1000)}) {
        auto picture = createEmptyPicture();
        auto stream = makeComObject<ClaimingStream>(QByteArray("lt\0\0", 4) + le32(length) + "BM");
        EXPECT_EQ(picture.query<IPersistStream>()->Load(stream.get()), ARCHIVE_E_READ) << length;
        EXPECT_EQ(typeOf(picture.get()), PICTYPE_NONE);
    }
}

TEST(Picture, Render_scalesA2x2BitmapInto4x4)
{
    auto picture = createBitmapPicture(twoByTwo().image());
    QImage target(6, 6, QImage::Format_RGB32);
    target.fill(qRgb(1, 2, 3));
    QPainter painter(&target);
    ASSERT_EQ(picture->Render(painter, QRect(1, 1, 4, 4)), S_OK);
    painter.end();

    const Bitmap source = twoByTwo();
    const auto expected = [&](int x, int y) {
        if (x < 1 || y < 1 || x > 4 || y > 4) return qRgb(1, 2, 3);
        return source.pixel((x - 1) / 2, (y - 1) / 2);
    };
    EXPECT_EQ(firstDifference(target, expected), "");

    // An empty picture draws nothing.
    QImage untouched(4, 4, QImage::Format_RGB32);
    untouched.fill(qRgb(1, 2, 3));
    QPainter p2(&untouched);
    EXPECT_EQ(createEmptyPicture()->Render(p2, untouched.rect()), S_OK);
    p2.end();
    EXPECT_EQ(firstDifference(untouched, [](int, int) { return qRgb(1, 2, 3); }), "");
}

TEST(Picture, LoadPictureFile_readsBmpIcoAndPngByKind)
{
    QTemporaryDir dir;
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
    const QString junkPath = write("junk.png", "this is no picture");

    auto fromBmp = loadPictureFile(bmpPath);
    ASSERT_TRUE(fromBmp);
    EXPECT_EQ(typeOf(fromBmp.get()), PICTYPE_BITMAP);
    EXPECT_EQ(saved(fromBmp.get()).mid(8), bmp); // the file's own bytes are what it saves

    auto fromPng = loadPictureFile(pngPath);
    ASSERT_TRUE(fromPng);
    EXPECT_EQ(typeOf(fromPng.get()), PICTYPE_BITMAP);
    EXPECT_EQ(*fromPng->BitmapHandle(), twoByTwo());

    auto fromIco = loadPictureFile(icoPath);
    ASSERT_TRUE(fromIco);
    EXPECT_EQ(typeOf(fromIco.get()), PICTYPE_ICON);
    EXPECT_EQ(fromIco->Image().size(), QSize(32, 32));
    EXPECT_EQ(fromIco->Image().pixel(5, 5), qRgba(0, 128, 255, 255));

    QString why;
    EXPECT_FALSE(loadPictureFile(junkPath, &why));
    EXPECT_FALSE(why.isEmpty());
    EXPECT_FALSE(loadPictureFile(dir.filePath(QStringLiteral("missing.bmp"))));
}

TEST(PictureHolder, HoldsOneSharedReference)
{
    PictureHolder holder;
    EXPECT_EQ(holder.type(), PICTYPE_UNINITIALIZED);
    holder.createEmpty();
    EXPECT_EQ(holder.type(), PICTYPE_NONE);

    auto bitmap = createBitmapPicture(twoByTwo().image());
    holder.setPicture(bitmap.get());
    EXPECT_EQ(holder.picture(), bitmap.get());
    EXPECT_EQ(holder.type(), PICTYPE_BITMAP);
    ComPtr<IPicture> read = holder.get();
    EXPECT_EQ(read.get(), bitmap.get());

    holder.setPicture(nullptr);
    EXPECT_EQ(holder.type(), PICTYPE_UNINITIALIZED);
    EXPECT_EQ(read.get(), bitmap.get()); // the reader's reference outlives the holder's
}

namespace {

// A drawing recorded by QPainter, as a metafile picture's stored form.
QByteArray storedMetafile(const std::function<void(QPainter&)>& draw, QSize size = QSize(10, 10))
{
    QPicture drawing;
    {
        QPainter p(&drawing);
        draw(p);
    }
    const auto picture = createMetafilePicture(drawing, size);
    EXPECT_TRUE(picture);
    return picture ? saved(picture.get()) : QByteArray();
}

// Where the recording starts in a metafile's stored form: "lt", length, "QVWM", width, height.
constexpr qsizetype kRecording = 8 + 12;

// A recording with the big-endian number at `offset` (from the recording's
// start) changed from `was` to `value`, its checksum made right again, so
// that only the changed number is hostile.
QByteArray patched(QByteArray stored, qsizetype offset, int bytes, std::uint32_t was, std::uint32_t value)
{
    char* at = stored.data() + kRecording + offset;
    std::uint32_t old = 0;
    for (int i = 0; i < bytes; ++i) old = old << 8 | std::uint8_t(at[i]);
    EXPECT_EQ(old, was) << "the recording's layout moved; the fixture patches the wrong bytes";
    for (int i = 0; i < bytes; ++i) at[i] = char(value >> (8 * (bytes - 1 - i)) & 0xFF);
    const quint16 sum = qChecksum(QByteArrayView(stored).sliced(kRecording + 6));
    stored[kRecording + 4] = char(sum >> 8);
    stored[kRecording + 5] = char(sum & 0xFF);
    return stored;
}

} // namespace

TEST(Picture, MetafilesOfWhatQPainterRecords_loadBackAndDrawTheSame)
{
    QImage tile(3, 2, QImage::Format_RGB32);
    tile.fill(Qt::green);
    QPainterPath ellipse;
    ellipse.addEllipse(0, 0, 8, 8);
    QLinearGradient linear(0, 0, 5, 5);
    linear.setColorAt(0, Qt::red);
    linear.setColorAt(1, Qt::blue);
    QRadialGradient radial(4, 4, 3);
    radial.setColorAt(0, Qt::red);
    QConicalGradient conical(4, 4, 30);
    conical.setColorAt(0, Qt::blue);
    QPen dashed(Qt::red);
    dashed.setDashPattern({1, 2, 3, 4});

    const struct {
        const char* what;
        std::function<void(QPainter&)> draw;
    } cases[] = {
        {"nothing", [](QPainter&) {}},
        {"a filled rectangle", [](QPainter& p) { p.fillRect(0, 0, 10, 10, Qt::blue); }},
        {"lines, an ellipse and an arc",
         [](QPainter& p) {
             p.drawLine(0, 0, 9, 9);
             p.drawEllipse(1, 1, 7, 7);
             p.drawArc(0, 0, 9, 9, 0, 1000);
             p.drawPoint(2, 3);
         }},
        {"polygons", [](QPainter& p) { p.drawConvexPolygon(QPolygonF({{0, 0}, {9, 0}, {9, 9}})); p.drawPolyline(QPolygonF(QList<QPointF>{{0, 9}, {5, 5}})); }},
        {"a dashed pen and a gradient pen",
         [&](QPainter& p) {
             p.setPen(dashed);
             p.drawLine(0, 0, 9, 9);
             p.setPen(QPen(QBrush(linear), 2));
             p.drawLine(0, 9, 9, 0);
         }},
        {"gradient, pattern and texture brushes",
         [&](QPainter& p) {
             for (const QBrush& b : {QBrush(linear), QBrush(radial), QBrush(conical), QBrush(Qt::Dense4Pattern), QBrush(tile)}) {
                 p.setBrush(b);
                 p.drawRect(0, 0, 9, 9);
             }
             p.setBrushOrigin(3, 3);
         }},
        {"images, pixmaps and tiles",
         [&](QPainter& p) {
             p.drawImage(QRect(0, 0, 3, 2), tile);
             p.drawPixmap(QRect(3, 3, 3, 2), QPixmap::fromImage(tile));
             p.drawTiledPixmap(QRect(0, 5, 9, 4), QPixmap::fromImage(tile));
         }},
        {"transforms, clipping, hints, composition and opacity",
         [&](QPainter& p) {
             p.translate(1, 1);
             p.scale(2, 2);
             p.setClipRect(1, 1, 3, 3);
             p.setClipRegion(QRegion(0, 0, 2, 2) + QRegion(3, 3, 2, 2));
             p.setClipPath(ellipse);
             p.setClipping(false);
             p.setRenderHint(QPainter::Antialiasing);
             p.setCompositionMode(QPainter::CompositionMode_Source);
             p.setOpacity(0.5);
             p.save();
             p.drawPath(ellipse);
             p.restore();
             p.drawRect(0, 0, 2, 2);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray stored = storedMetafile(c.draw);
        HRESULT hr = E_FAIL;
        const auto back = loaded(stored, &hr);
        EXPECT_EQ(hr, S_OK);
        EXPECT_EQ(typeOf(back.get()), PICTYPE_METAFILE);
        EXPECT_EQ(saved(back.get()), stored);
    }
}

TEST(Picture, HostileMetafileRecordings_areRefusedBeforeAnyReplay_andLeaveThePictureEmpty)
{
    // Recordings of this Qt, each with one number made hostile; the offsets
    // count from the recording's start (its header and opening record take 32 bytes).
    const QByteArray dashedLine = storedMetafile([](QPainter& p) {
        QPen pen(Qt::red);
        pen.setDashPattern({1, 2, 3, 4});
        p.setPen(pen);
        p.drawLine(0, 0, 5, 5);
    });
    const QByteArray filledRect = storedMetafile([](QPainter& p) { p.fillRect(0, 0, 10, 10, Qt::blue); });
    const QByteArray line = storedMetafile([](QPainter& p) { p.drawLine(0, 0, 5, 5); });
    const QByteArray image = storedMetafile([](QPainter& p) {
        QImage tile(3, 2, QImage::Format_RGB32);
        tile.fill(Qt::green);
        p.drawImage(QRect(0, 0, 3, 2), tile);
    });
    const QByteArray gradient = storedMetafile([](QPainter& p) {
        QLinearGradient g(0, 0, 5, 5);
        g.setColorAt(0, Qt::red);
        g.setColorAt(1, Qt::blue);
        p.setBrush(g);
        p.drawRect(0, 0, 5, 5);
    });
    const QByteArray text = storedMetafile([](QPainter& p) { p.drawText(1, 8, QStringLiteral("hi")); });
    QByteArray huge = line;
    huge.replace(8 + 4, 8, le32(16384) + le32(16384));

    // Pen record at 32: style 2, cosmetic 1, width 8, brush 84, miter limit 8, then the dash count.
    constexpr qsizetype kDashCount = 32 + 2 + 2 + 1 + 8 + 84 + 8;
    // Pen (2 + 116) and brush (2 + 84) records, then the path: its element count, then elements of 20 bytes.
    constexpr qsizetype kPathCount = 32 + 118 + 86 + 2;
    const struct {
        const char* what;
        QByteArray data;
    } cases[] = {
        // Qt's replay asks for 32 GB before it reads the first dash.
        {"a pen claiming 4 billion dashes", patched(dashedLine, kDashCount, 4, 4, 0xFFFFFFF0u)},
        {"a path claiming 2 billion elements", patched(filledRect, kPathCount, 4, 5, 0x7FFFFFFFu)},
        {"a curve without its control points", patched(filledRect, kPathCount + 4 + 20, 4, 1, 2)},
        {"a polygon claiming 4 billion points", patched(line, 32 + 2, 4, 2, 0xFFFFFFFFu)},
        {"a gradient claiming 4 billion stops", patched(gradient, 32 + 2 + 1 + 11 + 16, 4, 2, 0xFFFFFFFFu)},
        {"an image 100000 pixels wide", patched(image, 32 + 2 + 32 + 4 + 16, 4, 3, 100000)},
        {"a record running past the recording", patched(line, 33, 1, 0x24, 0xFE)},
        {"a record shorter than its contents", patched(line, 33, 1, 0x24, 0x14)},
        {"a pen with a width that is not a number", patched(dashedLine, 32 + 2 + 3, 4, 0x3FF00000u, 0x7FF80000u)},
        {"an unknown record", patched(line, 32, 1, 12, 200)},
        {"text, whose font this platform does not replay", text},
        {"a format newer than this Qt", patched(line, 6, 2, QDataStream::Qt_DefaultCompiledVersion, 99)},
        {"a checksum that does not match", [&] { QByteArray d = line; d[kRecording + 5] = char(d[kRecording + 5] ^ 1); return d; }()},
        {"a metafile of 16384 x 16384 pixels", huge},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto picture = createBitmapPicture(saveBmp(twoByTwo()));
        auto stream = createMemoryStream(c.data);
        EXPECT_EQ(picture.query<IPersistStream>()->Load(stream.get()), CTL_E_INVALIDPICTURE);
        EXPECT_EQ(typeOf(picture.get()), PICTYPE_NONE);
    }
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
#define PICTURE_TEST_WATCHES_MALLOC 1
#endif

#if PICTURE_TEST_WATCHES_MALLOC
namespace {
std::atomic<bool> watching{false};
std::atomic<std::size_t> largestRequest{0};
} // namespace

extern "C" void* __libc_malloc(std::size_t size);
extern "C" void* malloc(std::size_t size)
{
    if (watching.load(std::memory_order_relaxed) && size > largestRequest.load(std::memory_order_relaxed))
        largestRequest.store(size, std::memory_order_relaxed);
    return __libc_malloc(size);
}

TEST(Picture, HostilePenRecord_isRefusedWithoutAskingForTheMemoryItClaims)
{
    // An 863-byte stored picture once had Qt's replay ask for 32 GB: its pen
    // record claimed four billion dashes. This one claims as many.
    const QByteArray stored = patched(storedMetafile([](QPainter& p) {
                                          QPen pen(Qt::red);
                                          pen.setDashPattern({1, 2, 3, 4});
                                          p.setPen(pen);
                                          p.drawLine(0, 0, 5, 5);
                                      }),
                                      32 + 2 + 2 + 1 + 8 + 84 + 8, 4, 4, 0xFFFFFFF0u);
    auto picture = createEmptyPicture();
    auto stream = createMemoryStream(stored);
    largestRequest = 0;
    watching = true;
    const HRESULT hr = picture.query<IPersistStream>()->Load(stream.get());
    watching = false;
    EXPECT_EQ(hr, CTL_E_INVALIDPICTURE);
    EXPECT_LT(largestRequest.load(), std::size_t(1) << 20) << "bytes asked for at once while loading 1 KB";
}
#endif
