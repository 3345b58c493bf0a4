#pragma once
// Stored pictures built to hurt a host, kept as rows of the picture's
// bad-input table (tests/platform/automation/picture_test.cpp) and as
// regression inputs of the picture and metafile fuzz targets (seedgen
// hostile): the four metafiles in the earlier QPicture-based form that once
// hurt a host inside Qt's replay, rebuilt from their description, the same
// spirit in the current metafile form, and metafiles within every rule that
// once cost a host seconds to minutes to draw, where the budgets estimated
// what Qt would do instead of counting what it is given (costly(); the
// metafile benchmark draws them too). Each is a picture's whole stored form
// ("lt", length, content). Header-only: the tests, seedgen and the benchmark
// build it.

#include "platform/graphics/bitmap.h"
#include "platform/graphics/bmpcodec.h"
#include "platform/graphics/metafile/metafile.h"
#include "platform/graphics/metafile/metafilecodec.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace hostilepictures {

inline QByteArray le16(std::uint16_t v)
{
    return QByteArray(1, char(v & 0xFF)) + QByteArray(1, char(v >> 8));
}

inline QByteArray le32(std::uint32_t v)
{
    return le16(std::uint16_t(v)) + le16(std::uint16_t(v >> 16));
}

inline QByteArray be16(std::uint16_t v)
{
    return QByteArray(1, char(v >> 8)) + QByteArray(1, char(v & 0xFF));
}

inline QByteArray be32(std::uint32_t v)
{
    return be16(std::uint16_t(v >> 16)) + be16(std::uint16_t(v));
}

inline QByteArray beDouble(double v)
{
    std::uint64_t bits;
    std::memcpy(&bits, &v, 8);
    return be32(std::uint32_t(bits >> 32)) + be32(std::uint32_t(bits));
}

inline QByteArray leDouble(double v)
{
    std::uint64_t bits;
    std::memcpy(&bits, &v, 8);
    return le32(std::uint32_t(bits)) + le32(std::uint32_t(bits >> 32));
}

inline QByteArray repeated(const QByteArray& piece, int times)
{
    QByteArray out;
    out.reserve(piece.size() * times);
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

// A picture's stored form around its content.
inline QByteArray storedPicture(const QByteArray& content)
{
    return QByteArray("lt\0\0", 4) + le32(std::uint32_t(content.size())) + content;
}

// A metafile in the earlier stored form: "QVWM", width and height, then a
// recording in Qt's QPicture layout (big-endian: "QPIC", a checksum of what
// follows the checksum, format 6.4, the opening record with its record count,
// then records of a code and a length byte, or 255 and a 4-byte length).
inline QByteArray qpictureForm(const QByteArray& records, std::uint32_t recordCount)
{
    QByteArray recording = QByteArray("QPIC") + be16(0) + be16(20) + be16(0);
    recording += QByteArray(1, char(30)) + QByteArray(1, char(20)) + be32(0) + be32(0) + be32(6) + be32(6)
        + be32(recordCount) + records;
    const quint16 sum = qChecksum(QByteArrayView(recording).sliced(6));
    recording.replace(4, 2, be16(sum));
    return storedPicture(QByteArray("QVWM") + le32(6) + le32(6) + recording);
}

inline QByteArray qpictureRecord(std::uint8_t code, const QByteArray& contents)
{
    if (contents.size() < 255) return QByteArray(1, char(code)) + QByteArray(1, char(contents.size())) + contents;
    return QByteArray(1, char(code)) + QByteArray(1, char(255)) + be32(std::uint32_t(contents.size())) + contents;
}

// A QPicture pen record that claims 0xFFFFFFF0 dash entries and holds two.
inline QByteArray qpictureHostilePen()
{
    QByteArray brush = QByteArray(1, char(1)) + QByteArray(11, '\x01');
    for (int i = 0; i < 9; ++i) brush += beDouble(i % 4 == 0 ? 1.0 : 0.0);
    return qpictureRecord(46,
                          be16(0x0110) + QByteArray(1, '\0') + beDouble(1) + brush + beDouble(2) + be32(0xFFFFFFF0u)
                              + beDouble(1) + beDouble(2) + QByteArray(1, '\0'));
}

// A metafile in the current stored form: "QVMF", version 1, no flags, the
// frame, the record count, then the records as given.
inline QByteArray metafileContent(QSize frame, std::uint32_t count, const QByteArray& records)
{
    return QByteArray("QVMF") + le16(1) + le16(0) + le32(std::uint32_t(frame.width()))
        + le32(std::uint32_t(frame.height())) + le32(count) + records;
}

inline QByteArray metafileForm(QSize frame, std::uint32_t count, const QByteArray& records)
{
    return storedPicture(metafileContent(frame, count, records));
}

inline QByteArray metafileRecord(std::uint16_t kind, const QByteArray& contents)
{
    return le16(kind) + le16(0) + le32(std::uint32_t(contents.size())) + contents;
}

// A metafile within every rule that costs a host dear wherever its budgets
// are estimated rather than counted on what QPainter is given.
struct CostlyMetafile {
    const char* file;
    const char* description;
    platform::Metafile metafile;
    bool loads; // within the budgets at its frame's size, or refused
};

inline std::vector<CostlyMetafile> costly()
{
    using namespace platform::metafile;
    const auto solid = [](QRgb color) { return SetBrush{Brush{color, BrushStyle::Solid}}; };
    const SetPen noPen{Pen{0, 1, PenStyle::None}};
    const auto pen = [](double width, CapStyle cap, JoinStyle join, double miterLimit = 2) {
        return SetPen{Pen{0xC00000FFu, width, PenStyle::Solid, cap, join, false, miterLimit}};
    };
    // `count` points on a circle of `radius` about `centre`, each `step`
    // radians round from the one before: a star whose edges cross each other.
    const auto star = [](QPointF centre, double radius, int count, double step) {
        std::vector<QPointF> points;
        for (int i = 0; i < count; ++i)
            points.emplace_back(centre.x() + radius * std::cos(i * step), centre.y() + radius * std::sin(i * step));
        return points;
    };
    const auto make = [](QSize frame, std::vector<Record> records) {
        platform::Metafile m;
        m.frame = frame;
        m.records = std::move(records);
        return m;
    };
    std::vector<CostlyMetafile> out;

    // A clip hides the cost: edges counted only inside frame and clip, while
    // the rasterizer walks every edge over the whole target. A 1 x 1 clip,
    // then a self-crossing antialiased star of 1,000 edges of 2,000 pixels,
    // once where no edge passes and once where they all cross.
    for (const QPointF clipAt : {QPointF(1000, 1000), QPointF(1024, 24)}) {
        out.push_back(
            {clipAt.x() == 1000 ? "clip-1x1-star.bin" : "clip-1x1-star-edge.bin",
             clipAt.x() == 1000 ? "a 1 x 1 clip inside a star of 1,000 crossing edges of 2,000 pixels"
                                : "a 1 x 1 clip where 1,000 crossing edges of 2,000 pixels pass",
             make(QSize(2048, 2048),
                  {SetHints{hintAntialiasing}, noPen, solid(0x8000FF00u), SetClipRect{QRectF(clipAt, QSizeF(1, 1))},
                   Polygon{FillRule::Winding, star(QPointF(1024, 1024), 1000, 1000, 2.6)}}),
             true});
    }
    // Edges just beside the frame, down all its rows: 100 of them, and
    // 4,000 a little further off.
    {
        std::vector<QPointF> beside, further;
        for (int i = 0; i < 100; ++i) beside.emplace_back(i % 2 ? -1.5 : -1, i % 2 ? 1024 : 0);
        for (int i = 0; i < 4000; ++i) further.emplace_back(i % 2 ? -9 : -8, i % 2 ? 1024 : 0);
        out.push_back(
            {"edges-beside-the-frame.bin", "100 edges of 1,024 pixels a pixel beside the frame",
             make(QSize(1024, 1024),
                  {SetHints{hintAntialiasing}, noPen, solid(0x80FF0000u), Polygon{FillRule::Winding, beside}}),
             true});
        out.push_back(
            {"edges-beyond-the-frame.bin", "4,000 edges of 1,024 pixels eight pixels beyond the frame",
             make(QSize(1024, 1024),
                  {SetHints{hintAntialiasing}, noPen, solid(0x80FF0000u), Polygon{FillRule::Winding, further}}),
             true});
        std::vector<QPointF> many;
        for (int i = 0; i < 600; ++i) many.emplace_back(i % 2 ? -1.5 : -1, i % 2 ? 1024 : 0);
        out.push_back({"edges-beside-the-frame-600.bin", "600 edges of 1,024 pixels a pixel beside the frame",
                       make(QSize(1024, 1024),
                            {SetHints{hintAntialiasing}, noPen, solid(0x80FF0000u), Polygon{FillRule::Winding, many}}),
                       false});
    }
    // A wide pen reaches further than a half width: zero-length lines under a
    // square cap 16,384 pixels wide, each painting the whole frame; miter
    // joins reaching ten widths from a path far above the frame; a fat
    // stroke whose middle runs outside the frame.
    {
        out.push_back({"zero-length-square-caps.bin", "30 lines of no length under a 16,384-pixel square cap",
                       make(QSize(1024, 1024),
                            {SetHints{hintAntialiasing}, pen(16384, CapStyle::Square, JoinStyle::Bevel),
                             Lines{std::vector<QLineF>(30, QLineF(512, 512, 512, 512))}}),
                       true});
        out.push_back({"zero-length-square-caps-2000.bin", "2,000 lines of no length under a 16,384-pixel square cap",
                       make(QSize(1024, 1024),
                            {pen(16384, CapStyle::Square, JoinStyle::Bevel),
                             Lines{std::vector<QLineF>(2000, QLineF(512, 512, 512, 512))}}),
                       false});
        std::vector<QPointF> zigzag;
        for (int i = 0; i < 200; ++i) zigzag.emplace_back(10 + i * 2.5, i % 2 ? -9000 : -2600);
        out.push_back(
            {"miter-spikes.bin", "miter joins ten widths long reaching from far above the frame",
             make(QSize(512, 512),
                  {SetHints{hintAntialiasing}, pen(500, CapStyle::Flat, JoinStyle::Miter, 10), Polyline{zigzag}}),
             true});
        std::vector<QPointF> fewer(zigzag.begin(), zigzag.begin() + 12);
        out.push_back(
            {"miter-spikes-12.bin", "eleven miter joins ten widths long from far above the frame",
             make(QSize(512, 512),
                  {SetHints{hintAntialiasing}, pen(500, CapStyle::Flat, JoinStyle::Miter, 10), Polyline{fewer}}),
             true});
        for (const double middle : {-600.0, -400.0}) {
            std::vector<QLineF> fat;
            for (int i = 0; i < 2000; ++i) fat.emplace_back(-100, middle - i * 0.01, 1124, middle - i * 0.01);
            out.push_back({middle == -600 ? "fat-strokes-beside.bin" : "fat-strokes-reaching-in.bin",
                           middle == -600 ? "2,000 strokes 1,000 pixels wide just beside the frame"
                                          : "2,000 strokes 1,000 pixels wide whose middles run above the frame",
                           make(QSize(1024, 1024),
                                {SetHints{hintAntialiasing}, pen(1000, CapStyle::Flat, JoinStyle::Bevel), Lines{fat}}),
                           middle == -600});
        }
    }
    // Text: glyph outlines count as edges; a font squeezed to 1/640 across
    // packs hundreds of glyphs 2,048 pixels tall into the frame, drawn as
    // outlines, and squeezed to 1/1024 drawn from the glyph cache.
    for (const double squeeze : {640.0, 1024.0}) {
        const QString text(4096, u'W');
        out.push_back(
            {squeeze == 640 ? "squeezed-font-outlines.bin" : "squeezed-font-cached.bin",
             squeeze == 640 ? "4,096 glyphs 2,048 pixels tall squeezed to 1/640 across, as outlines"
                            : "4,096 glyphs 2,048 pixels tall squeezed to 1/1024 across, from the cache",
             make(QSize(1024, 2048),
                  {SetHints{hintTextAntialiasing | hintAntialiasing}, SetTransform{1 / squeeze, 1, 0, 0},
                   Text{QPointF(0, 1900),
                        Font{QStringLiteral("DejaVu Sans"), 2048, SizeUnit::Pixels, 400, FontStyle::Normal}, text}}),
             squeeze != 640});
    }
    // A tiny frame drawn large: a star of 8,000 crossing edges inside a frame
    // of 1 x 1, which a host stretches onto its rectangle.
    out.push_back({"tiny-frame-star.bin", "a star of 8,000 crossing edges in a frame of 1 x 1",
                   make(QSize(1, 1),
                        {SetHints{hintAntialiasing}, noPen, solid(0x800000FFu),
                         Polygon{FillRule::Winding, star(QPointF(0.5, 0.5), 2.4, 8000, 2.6)}}),
                   true});
    // Found in review: polygons whose edges each drop a pixel across 256, so
    // that one row of each holds a cell in every pixel of its width, which
    // the rasterizer keeps in order (15 such rows over a frame 16,384 wide);
    // flat ellipses under a pen 1,000 wide, which the stroker offsets at
    // length whether or not they can be seen; and small images stretched
    // 1,365 times, which QPainter samples through a slow path.
    {
        std::vector<Record> rows{SetHints{hintAntialiasing}, noPen, solid(0x80FF0000u)};
        for (int shape = 0; shape < 15; ++shape) {
            std::vector<QPointF> points;
            for (int pass = 0; pass < 2; ++pass)
                for (int k = 0; k <= 63; ++k) {
                    const int i = pass % 2 ? 63 - k : k;
                    points.emplace_back(i * 256.0, 1 + shape + (i % 2 ? 0.996 : 0.004));
                }
            rows.push_back(Polygon{FillRule::Winding, points});
        }
        out.push_back({"cells-along-a-row.bin", "15 shapes each with a cell in every pixel of a row 16,384 wide",
                       make(QSize(16384, 1024), rows), false});
        std::vector<Record> flat{SetHints{hintAntialiasing}, pen(1000, CapStyle::Flat, JoinStyle::Miter)};
        while (flat.size() < 4096) flat.push_back(Ellipse{QRectF(-5000, -5000, 4000, 0.001)});
        out.push_back({"flat-ellipses-out-of-sight.bin", "4,094 flat ellipses under a pen 1,000 wide, out of sight",
                       make(QSize(64, 64), flat), true});
        std::vector<Record> crossing{SetHints{hintAntialiasing}, pen(1000, CapStyle::Flat, JoinStyle::Miter)};
        while (crossing.size() < 4096) crossing.push_back(Ellipse{QRectF(-4000, -499.5, 8001, 0.001)});
        out.push_back({"flat-ellipses-across.bin", "4,094 flat ellipses under a pen 1,000 wide, across the frame",
                       make(QSize(1, 1), crossing), false});
        std::vector<Record> stretched{SetHints{hintSmoothImages}};
        for (int i = 0; i < 8; ++i) {
            QImage pixels(3, 3, QImage::Format_ARGB32);
            pixels.fill(qRgba(10 * i, 100, 200, 120));
            stretched.push_back(Image{QRectF(0, 0, 4096, 4096), pixels});
        }
        out.push_back({"images-stretched-1365-times.bin", "8 images of 3 x 3 stretched over 4096 x 4096",
                       make(QSize(4096, 4096), stretched), false});
    }
    // Sums that once overflowed: a pen 2^14 wide under a scale of 2^16 is
    // 2^30 device pixels wide.
    out.push_back({"pen-wider-than-a-device.bin", "a pen 2^30 device pixels wide",
                   make(QSize(64, 64),
                        {SetTransform{65536, 65536, 0, 0}, pen(16384, CapStyle::Square, JoinStyle::Bevel),
                         Lines{std::vector<QLineF>(1000, QLineF(0, 0, 16, 16))}}),
                   false});
    return out;
}

struct Picture {
    const char* file;        // its seed's file name
    const char* description; // its row's name
    QByteArray stored;       // the picture's whole stored form
    bool loads;              // a metafile within the budgets, or CTL_E_INVALIDPICTURE
};

// The costly metafiles, each as a picture's stored form.
inline std::vector<Picture> costlyPictures()
{
    std::vector<Picture> out;
    for (const CostlyMetafile& c : costly())
        out.push_back({c.file, c.description, storedPicture(platform::writeMetafile(c.metafile)), c.loads});
    return out;
}

inline std::vector<Picture> all()
{
    // The earlier form: a QPicture recording, which Qt would replay.
    const QByteArray pen = qpictureHostilePen();
    // An image record whose PNG has a header of bit depth 3 and a private
    // chunk; the chunk's payload holds the hostile pen.
    const QByteArray png = QByteArray("\x89PNG\r\n\x1A\n", 8) + be32(13) + "IHDR" + be32(4) + be32(4)
        + QByteArray("\x03\x00\x00\x00\x00", 5) + be32(0) + be32(std::uint32_t(pen.size())) + "prVt" + pen + be32(0)
        + be32(0) + "IEND" + be32(0);
    QByteArray clipRects;
    for (int i = 0; i < 150000; ++i)
        clipRects += be32(std::uint32_t(i % 6)) + be32(std::uint32_t(i % 5)) + be32(1) + be32(1);

    // The same in the current form's spirit.
    const QByteArray save = metafileRecord(4, {});
    const QByteArray clip = metafileRecord(7, leDouble(1) + leDouble(1) + leDouble(4) + leDouble(4));
    const QByteArray line = metafileRecord(17, le32(1) + leDouble(0) + leDouble(0) + leDouble(6) + leDouble(6));
    // A BMP of 4 x 4 pixels whose pixels stop after its headers; a whole line
    // record follows inside the image's length.
    const QByteArray earlyEndingBmp = platform::saveBmp(platform::Bitmap(4, 4)).left(54) + line;
    const QByteArray image = metafileRecord(
        22, repeated(leDouble(2), 4) + le32(std::uint32_t(earlyEndingBmp.size())) + earlyEndingBmp + le32(0));
    const QSize frame(6, 6);

    std::vector<Picture> out{
        {"qpicture-end-then-saves.bin", "earlier form: End first, then 200,000 nested saves",
         qpictureForm(qpictureRecord(31, {}) + repeated(qpictureRecord(32, {}), 200000), 200002), false},
        {"qpicture-end-then-pen.bin", "earlier form: End first, then a pen claiming 0xFFFFFFF0 dashes",
         qpictureForm(qpictureRecord(31, {}) + pen, 2), false},
        {"qpicture-early-ending-png.bin", "earlier form: a PNG that stops early",
         qpictureForm(qpictureRecord(18, repeated(beDouble(0), 4) + be32(1) + png + repeated(beDouble(0), 4) + be32(0)),
                      1),
         false},
        {"qpicture-clip-region.bin", "earlier form: a clip region of 150,000 rectangles",
         qpictureForm(qpictureRecord(61,
                                     be32(std::uint32_t(8 + clipRects.size())) + be32(10) + be32(150000) + clipRects
                                         + QByteArray(1, '\x01')),
                      1),
         false},
        {"saves-past-the-count.bin", "a line, then 200,000 saves past the record count",
         metafileForm(frame, 1, line + repeated(save, 200000)), false},
        {"saves-200000.bin", "200,000 nested saves", metafileForm(frame, 200000, repeated(save, 200000)), false},
        {"saves-65.bin", "65 nested saves", metafileForm(frame, 65, repeated(save, 65)), false},
        {"saves-64.bin", "64 nested saves", metafileForm(frame, 64, repeated(save, 64)), true},
        {"polyline-claiming-points.bin", "a polyline claiming 0xFFFFFFF0 points",
         metafileForm(frame, 1, metafileRecord(18, le32(0xFFFFFFF0u) + leDouble(1) + leDouble(2))), false},
        {"record-claiming-4gb.bin", "a record claiming 4 GB",
         metafileForm(frame, 1, le16(18) + le16(0) + le32(0xFFFFFFF0u) + le32(1)), false},
        {"early-ending-bmp.bin", "an image whose BMP stops early", metafileForm(frame, 1, image), false},
        {"clips-150000.bin", "150,000 clip rectangles", metafileForm(frame, 150000, repeated(clip, 150000)), false},
        {"clips-65536.bin", "65,536 clip rectangles", metafileForm(frame, 65536, repeated(clip, 65536)), true},
    };
    for (Picture& picture : costlyPictures()) out.push_back(std::move(picture));
    return out;
}

} // namespace hostilepictures
