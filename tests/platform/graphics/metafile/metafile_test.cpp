// Metafiles: what the recorder makes of a QPainter's drawing and how it draws
// back, the stored form field by field, damaged stored forms, the budgets
// over a whole metafile, and the player's bounds.

#include "platform/graphics/bmpcodec.h"
#include "platform/graphics/metafile/metafile.h"
#include "platform/graphics/metafile/metafilechecker.h"
#include "platform/graphics/metafile/metafilecodec.h"
#include "platform/graphics/metafile/metafileplayer.h"
#include "platform/graphics/metafile/metafilerecorder.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cstring>
#include <functional>

using namespace platform;
using namespace platform::metafile;

namespace {

const QRgb ground = qRgb(250, 240, 230);
const QSize testFrame(40, 30);

// The record kinds by their place in metafile::Record.
const char* const kindNames[] = {"SetPen",       "SetBrush",    "SetHints",  "Save",  "Restore",
                                 "SetTransform", "SetClipRect", "ClearClip", "Rects", "Lines",
                                 "Polyline",     "Polygon",     "Ellipse",   "Text",  "Image"};

std::vector<std::string> kindsOf(const Metafile& m)
{
    std::vector<std::string> kinds;
    for (const Record& r : m.records) kinds.emplace_back(kindNames[r.index()]);
    return kinds;
}

bool holds(const std::vector<std::string>& kinds, const std::string& kind)
{
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

QImage painted(const std::function<void(QPainter&)>& draw, QSize size = testFrame)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(ground);
    QPainter p(&image);
    draw(p);
    return image;
}

QImage played(const Metafile& m, QSize size = testFrame)
{
    return painted([&](QPainter& p) { playMetafile(p, m, QRectF(QPointF(0, 0), QSizeF(size))); }, size);
}

// The first pixel whose channels differ by more than `tolerance`, for a readable failure.
std::string firstDifference(const QImage& actual, const QImage& expected, int tolerance = 0)
{
    for (int y = 0; y < actual.height(); ++y)
        for (int x = 0; x < actual.width(); ++x) {
            const QRgb a = actual.pixel(x, y), e = expected.pixel(x, y);
            const int d = std::max({std::abs(qRed(a) - qRed(e)), std::abs(qGreen(a) - qGreen(e)),
                                    std::abs(qBlue(a) - qBlue(e)), std::abs(qAlpha(a) - qAlpha(e))});
            if (d > tolerance)
                return QStringLiteral("pixel (%1,%2) is %3, expected %4")
                    .arg(x)
                    .arg(y)
                    .arg(a, 8, 16)
                    .arg(e, 8, 16)
                    .toStdString();
        }
    return {};
}

QByteArray hex(const char* digits)
{
    return QByteArray::fromHex(digits);
}

QByteArray le32(std::uint32_t v)
{
    QByteArray out;
    for (int i = 0; i < 4; ++i) out.append(char(v >> (8 * i) & 0xFF));
    return out;
}

QByteArray le16(std::uint16_t v)
{
    return le32(v).left(2);
}

QByteArray leDouble(double v)
{
    std::uint64_t bits;
    std::memcpy(&bits, &v, 8);
    return le32(std::uint32_t(bits)) + le32(std::uint32_t(bits >> 32));
}

QByteArray header(std::uint32_t width, std::uint32_t height, std::uint32_t count)
{
    return QByteArray("QVMF") + le16(1) + le16(0) + le32(width) + le32(height) + le32(count);
}

QByteArray rec(std::uint16_t kind, const QByteArray& contents)
{
    return le16(kind) + le16(0) + le32(std::uint32_t(contents.size())) + contents;
}

} // namespace

TEST(MetafileRecorder, WhatTheRecordsCover_isRecordedAsItIs_andDrawsAsPaintedDirectly)
{
    QImage opaque(3, 2, QImage::Format_RGB32);
    opaque.fill(Qt::darkGreen);
    opaque.setPixel(1, 1, qRgb(200, 100, 50));
    QImage translucent(4, 4, QImage::Format_ARGB32);
    translucent.fill(qRgba(0, 0, 255, 128));

    const struct {
        const char* what;
        std::function<void(QPainter&)> draw;
        const char* kind; // a record the drawing must be recorded as
        int tolerance;
    } cases[] = {
        {"a filled rectangle", [](QPainter& p) { p.fillRect(1, 1, 10, 6, Qt::blue); }, "Rects", 0},
        {"rectangles framed by a wide pen and a cosmetic one",
         [](QPainter& p) {
             p.setPen(QPen(Qt::red, 3, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
             p.setBrush(Qt::green);
             p.drawRect(4, 5, 12, 9);
             p.setPen(QPen(Qt::black, 0));
             p.drawRect(QRectF(20.5, 5.5, 12, 9));
         },
         "Rects", 0},
        {"lines",
         [](QPainter& p) {
             p.drawLine(0, 0, 39, 29);
             p.drawLine(QLineF(0.5, 29.5, 39.5, 0.5));
         },
         "Lines", 0},
        {"a polyline",
         [](QPainter& p) {
             p.setPen(QPen(Qt::magenta, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
             p.drawPolyline(QPolygonF(QList<QPointF>{{1, 20}, {8, 3}, {15, 20}, {22, 3}}));
         },
         "Polyline", 0},
        {"polygons",
         [](QPainter& p) {
             p.setBrush(Qt::yellow);
             p.drawPolygon(QPolygon(QList<QPoint>{{12, 0}, {19, 22}, {1, 8}, {23, 8}, {5, 22}}), Qt::WindingFill);
             p.drawConvexPolygon(QPolygonF(QList<QPointF>{{30, 2}, {38, 2}, {30, 10}}));
         },
         "Polygon", 0},
        {"ellipses, antialiased",
         [](QPainter& p) {
             p.setRenderHint(QPainter::Antialiasing);
             p.setBrush(QColor(0, 128, 0, 160));
             p.drawEllipse(QRectF(3, 3, 15.5, 11));
             p.drawEllipse(QRect(20, 3, 10, 10));
         },
         "Ellipse", 0},
        {"text by pixel size",
         [](QPainter& p) {
             QFont font(QStringLiteral("DejaVu Sans"));
             font.setPixelSize(12);
             p.setFont(font);
             p.setPen(Qt::darkBlue);
             p.drawText(QPointF(1, 12), QStringLiteral("Qv 10"));
         },
         "Text", 0},
        {"text by point size, bold and italic, laid out in a rectangle",
         [](QPainter& p) {
             QFont font(QStringLiteral("DejaVu Serif"), 8, QFont::Bold, true);
             p.setFont(font);
             p.drawText(QRect(0, 10, 40, 14), Qt::AlignCenter, QStringLiteral("Ace"));
         },
         "Text", 0},
        {"underlined text: the line is a record of its own",
         [](QPainter& p) {
             QFont font(QStringLiteral("DejaVu Sans"));
             font.setPixelSize(12);
             font.setUnderline(true);
             p.setFont(font);
             p.drawText(QPointF(1, 12), QStringLiteral("Qv"));
         },
         "Text", 0},
        {"images opaque and translucent, whole and cut",
         [&](QPainter& p) {
             p.drawImage(QRect(0, 0, 6, 4), opaque);
             p.drawImage(QPoint(8, 2), translucent);
             p.drawImage(QRectF(10, 10, 8, 8), opaque, QRectF(1, 0, 2, 2));
             p.drawPixmap(QRect(2, 14, 6, 6), QPixmap::fromImage(translucent));
         },
         "Image", 0},
        {"a clip rectangle narrowed under a translation and a scale",
         [](QPainter& p) {
             p.setClipRect(2, 2, 14, 12);
             p.translate(3, 2);
             p.scale(2, 1.5);
             p.setClipRect(0, 0, 5, 5, Qt::IntersectClip);
             p.fillRect(-5, -5, 30, 30, Qt::cyan);
         },
         "SetClipRect", 0},
        {"a cosmetic pen under a scale",
         [](QPainter& p) {
             p.scale(3, 2);
             QPen pen(Qt::black, 1);
             pen.setCosmetic(true);
             p.setPen(pen);
             p.drawLine(1, 1, 10, 12);
         },
         "SetTransform", 0},
        // Opacity goes into the colour's alpha: the blend rounds once more.
        {"half opacity",
         [](QPainter& p) {
             p.setOpacity(0.5);
             p.fillRect(1, 1, 10, 6, Qt::blue);
         },
         "Rects", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto m = recordMetafile(testFrame, c.draw);
        ASSERT_TRUE(m);
        const auto kinds = kindsOf(*m);
        EXPECT_TRUE(holds(kinds, c.kind));
        if (std::string(c.kind) != "Image") {
            EXPECT_FALSE(holds(kinds, "Image")) << "drawn on the spot";
        }
        EXPECT_EQ(firstDifference(played(*m), painted(c.draw), c.tolerance), "");
    }
}

TEST(MetafileRecorder, WhatTheRecordsCannotSay_isDrawnOnTheSpotAsAnImage_andDrawsAsPaintedDirectly)
{
    QPainterPath curve;
    curve.moveTo(1, 1);
    curve.cubicTo(20, 0, 0, 20, 20, 20);
    QLinearGradient gradient(0, 0, 40, 0);
    gradient.setColorAt(0, Qt::red);
    gradient.setColorAt(1, Qt::blue);
    const struct {
        const char* what;
        std::function<void(QPainter&)> draw;
    } cases[] = {
        {"a curve", [&](QPainter& p) { p.drawPath(curve); }},
        {"an arc and a rounded rectangle",
         [](QPainter& p) {
             p.drawArc(2, 2, 20, 20, 0, 16 * 200);
             p.drawRoundedRect(QRectF(20, 5, 15, 15), 4, 4);
         }},
        {"a gradient", [&](QPainter& p) { p.fillRect(0, 5, 40, 10, QBrush(gradient)); }},
        {"a dashed pen",
         [](QPainter& p) {
             p.setPen(QPen(Qt::darkRed, 2, Qt::DashDotLine));
             p.drawLine(0, 12, 39, 12);
         }},
        {"a turned rectangle",
         [](QPainter& p) {
             p.rotate(20);
             p.fillRect(6, 0, 8, 8, Qt::red);
         }},
        {"a round clip",
         [](QPainter& p) {
             QPainterPath round;
             round.addEllipse(4, 4, 16, 16);
             p.setClipPath(round);
             p.fillRect(0, 0, 40, 30, Qt::red);
         }},
        {"a clip of two rectangles",
         [](QPainter& p) {
             p.setClipRegion(QRegion(0, 0, 5, 5) + QRegion(10, 10, 5, 5));
             p.fillRect(0, 0, 40, 30, Qt::red);
         }},
        {"points",
         [](QPainter& p) {
             p.drawPoint(3, 3);
             p.drawPoints(QPolygonF(QList<QPointF>{{5, 5}, {7, 7}}));
         }},
        {"turned text",
         [](QPainter& p) {
             p.translate(5, 25);
             p.rotate(-30);
             p.setFont(QFont(QStringLiteral("DejaVu Sans"), 8));
             p.drawText(QPointF(0, 0), QStringLiteral("Vorbix"));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto m = recordMetafile(testFrame, c.draw);
        ASSERT_TRUE(m);
        EXPECT_TRUE(holds(kindsOf(*m), "Image"));
        EXPECT_EQ(firstDifference(played(*m), painted(c.draw)), "");
    }
}

TEST(MetafileRecorder, DrawingBeyondTheBudgets_givesNoMetafile)
{
    EXPECT_FALSE(recordMetafile(QSize(0, 10), [](QPainter&) {})) << "an empty frame";
    EXPECT_FALSE(recordMetafile(QSize(4097, 4096), [](QPainter&) {})) << "a frame no bitmap may have";
    EXPECT_FALSE(recordMetafile(QSize(10, 10), [](QPainter& p) {
        for (int i = 0; i < 70000; ++i) p.fillRect(i % 10, 0, 1, 1, QColor(i % 2 ? Qt::red : Qt::blue));
    })) << "70,000 rectangles of changing colour";

    // A drawing that is sound but costs more than is left is recorded as what
    // it draws: the 17th image of 1000 x 1000 pixels as one of 2 x 2.
    QImage tile(1000, 1000, QImage::Format_RGB32);
    tile.fill(Qt::red);
    const auto images = recordMetafile(QSize(10, 10), [&](QPainter& p) {
        for (int i = 0; i < 17; ++i) p.drawImage(QRect(i % 8, 0, 2, 2), tile);
    });
    ASSERT_TRUE(images);
    int large = 0;
    QSize last;
    for (const Record& r : images->records) {
        if (const auto* image = std::get_if<Image>(&r)) {
            large += image->pixels.size() == QSize(1000, 1000) ? 1 : 0;
            last = image->pixels.size();
        }
    }
    EXPECT_EQ(large, 16);
    EXPECT_EQ(last, QSize(2, 2));
}

namespace {

// One record of each kind, every field of its own value.
Metafile everyKind()
{
    Metafile m;
    m.frame = QSize(0x0102, 0x0304);
    m.records.push_back(SetPen{Pen{0x80112233u, 2.5, PenStyle::Solid, CapStyle::Round, JoinStyle::Miter, true, 3.0}});
    m.records.push_back(SetBrush{Brush{0x44556677u, BrushStyle::Solid}});
    m.records.push_back(SetHints{0x05});
    m.records.push_back(Save{});
    m.records.push_back(Restore{});
    m.records.push_back(SetTransform{1.5, -4.0, 0.5, 6.0});
    m.records.push_back(SetClipRect{QRectF(1, 2, 4, 5)});
    m.records.push_back(ClearClip{});
    m.records.push_back(Rects{{QRectF(1, 2, 3, 4)}});
    m.records.push_back(Lines{{QLineF(5, 6, 7, 8)}});
    m.records.push_back(Polyline{{QPointF(1, 2), QPointF(3, 4)}});
    m.records.push_back(Polygon{FillRule::Winding, {QPointF(5, 6), QPointF(7, 8), QPointF(9, 10)}});
    m.records.push_back(Ellipse{QRectF(2, 4, 6, 8)});
    m.records.push_back(Text{QPointF(1.5, 2.5),
                             Font{QStringLiteral("Ab"), 12, SizeUnit::Points, 700, FontStyle::Italic},
                             QStringLiteral("Qv\u00e9")});
    QImage pixels(2, 1, QImage::Format_ARGB32);
    pixels.setPixel(0, 0, qRgba(1, 2, 3, 4));
    pixels.setPixel(1, 0, qRgba(5, 6, 7, 255));
    m.records.push_back(Image{QRectF(1, 2, 3, 4), pixels});
    return m;
}

} // namespace

TEST(MetafileCodec, StoredForm_isTheListedLayout_fieldByField)
{
    QImage colours(2, 1, QImage::Format_RGB32);
    colours.setPixel(0, 0, qRgb(1, 2, 3));
    colours.setPixel(1, 0, qRgb(5, 6, 7));
    const QByteArray colourFile = saveBmp(Bitmap::fromImage(colours));
    ASSERT_EQ(colourFile.size(), 62);

    // Laid out by hand: one field a row, its bytes grouped as the layout lists them.
    // clang-format off
    const struct {
        const char* field;
        QByteArray bytes;
    } fields[] = {
        {"tag", "QVMF"},
        {"version", hex("0100")},
        {"flags", hex("0100")},
        {"frame width", hex("02010000")},
        {"frame height", hex("04030000")},
        {"record count", hex("0f000000")},
        {"pen: kind, reserved, length", hex("0100" "0000" "18000000")},
        {"pen: colour, width", hex("33221180" "0000000000000440")},
        {"pen: style, cap, join, cosmetic", hex("01" "02" "00" "01")},
        {"pen: miter limit", hex("0000000000000840")},
        {"brush", hex("0200" "0000" "05000000" "77665544" "01")},
        {"hints", hex("0300" "0000" "04000000" "05000000")},
        {"save", hex("0400" "0000" "00000000")},
        {"restore", hex("0500" "0000" "00000000")},
        {"transform: kind, length", hex("0600" "0000" "20000000")},
        {"transform: scale x, scale y, dx, dy",
         hex("000000000000f83f" "00000000000010c0" "000000000000e03f" "0000000000001840")},
        {"clip: kind, length", hex("0700" "0000" "20000000")},
        {"clip: x, y, width, height",
         hex("000000000000f03f" "0000000000000040" "0000000000001040" "0000000000001440")},
        {"clear clip", hex("0800" "0000" "00000000")},
        {"rectangles: kind, length, count", hex("1000" "0000" "24000000" "01000000")},
        {"rectangles: x, y, width, height",
         hex("000000000000f03f" "0000000000000040" "0000000000000840" "0000000000001040")},
        {"lines: kind, length, count", hex("1100" "0000" "24000000" "01000000")},
        {"lines: x1, y1, x2, y2",
         hex("0000000000001440" "0000000000001840" "0000000000001c40" "0000000000002040")},
        {"polyline: kind, length, count", hex("1200" "0000" "24000000" "02000000")},
        {"polyline: points",
         hex("000000000000f03f" "0000000000000040" "0000000000000840" "0000000000001040")},
        {"polygon: kind, length, rule, count", hex("1300" "0000" "35000000" "01" "03000000")},
        {"polygon: points",
         hex("0000000000001440" "0000000000001840" "0000000000001c40" "0000000000002040" "0000000000002240"
             "0000000000002440")},
        {"ellipse", hex("1400" "0000" "20000000" "0000000000000040" "0000000000001040" "0000000000001840"
                        "0000000000002040")},
        {"text: kind, length", hex("1500" "0000" "2a000000")},
        {"text: origin, size", hex("000000000000f83f" "0000000000000440" "0000000000002840")},
        {"text: unit, style, weight, family units, text units", hex("01" "01" "bc02" "0200" "0300")},
        {"text: family, text", hex("41006200" "51007600e900")},
        {"image: kind, length", hex("1600") + hex("0000") + le32(32 + 4 + 62 + 4 + 1082)},
        {"image: target", hex("000000000000f03f" "0000000000000040" "0000000000000840" "0000000000001040")},
        {"image: colours' length and file", le32(62) + colourFile},
        {"image: alpha's length", le32(1082)},
    };
    // clang-format on
    const QByteArray written = writeMetafile(everyKind(), true);
    qsizetype at = 0;
    for (const auto& f : fields) {
        EXPECT_EQ(written.mid(at, f.bytes.size()).toHex(' '), f.bytes.toHex(' ')) << f.field << " at offset " << at;
        at += f.bytes.size();
    }
    // The alpha plane: an 8-bit BMP of greys, alpha 4 and 255.
    BmpImage alpha;
    ASSERT_EQ(loadBmp(written.mid(at), alpha), BmpError::None);
    EXPECT_EQ(alpha.bitsPerPixel, 8);
    EXPECT_EQ(alpha.bitmap.pixel(0, 0), qRgb(4, 4, 4));
    EXPECT_EQ(alpha.bitmap.pixel(1, 0), qRgb(255, 255, 255));
    EXPECT_EQ(written.size(), at + 1082);

    // Read back, it gives the same records: written again, the same bytes.
    Metafile read;
    bool enhanced = false;
    ASSERT_EQ(readMetafile(written, read, &enhanced).toStdString(), "");
    EXPECT_TRUE(enhanced);
    EXPECT_EQ(read.frame, QSize(0x0102, 0x0304));
    EXPECT_EQ(writeMetafile(read, true).toHex(' '), written.toHex(' '));
    const auto& image = std::get<Image>(read.records.back());
    EXPECT_EQ(image.pixels.pixel(0, 0), qRgba(1, 2, 3, 4));
    EXPECT_EQ(image.pixels.pixel(1, 0), qRgba(5, 6, 7, 255));
}

TEST(MetafileCodec, DamagedTruncatedOrOversized_isRefused_withItsReason)
{
    const QByteArray pen = rec(1,
                               hex("000000ff"
                                   "000000000000f03f"
                                   "01010100"
                                   "0000000000000040"));
    const QByteArray line = rec(17, le32(1) + leDouble(0) + leDouble(0) + leDouble(5) + leDouble(5));
    const QByteArray image = saveBmp(Bitmap(2, 2));
    const QByteArray alpha = saveBmp(Bitmap(2, 3));
    const auto text = [](double size, std::uint8_t unit, std::uint16_t weight, std::uint8_t style, int familyUnits,
                         int textUnits) {
        return rec(21,
                   leDouble(1) + leDouble(9) + leDouble(size) + QByteArray(1, char(unit)) + QByteArray(1, char(style))
                       + le16(weight) + le16(std::uint16_t(familyUnits)) + le16(std::uint16_t(textUnits))
                       + QByteArray(2 * (familyUnits + textUnits), 'a'));
    };
    const struct {
        const char* what;
        QByteArray data;
        const char* reason;
    } cases[] = {
        {"nothing", {}, "not a stored metafile"},
        {"another tag", "QVWM" + header(6, 6, 0).mid(4), "not a stored metafile"},
        {"a header cut short", header(6, 6, 0).left(19), "cut short"},
        {"version 2", "QVMF" + le16(2) + header(6, 6, 0).mid(6), "version 2"},
        {"an unknown flag", "QVMF" + le16(1) + le16(2) + header(6, 6, 0).mid(8), "unknown flags"},
        {"a frame 0 wide", header(0, 6, 0), "no size a bitmap"},
        {"a frame of 4097 x 4096", header(4097, 4096, 0), "no size a bitmap"},
        {"65,537 records", header(6, 6, 65537), "more than 65536"},
        {"10 records claimed, none there", header(6, 6, 10), "more than the data holds"},
        {"a record running past the end", header(6, 6, 1) + pen.left(pen.size() - 1), "runs past the end"},
        {"a reserved field that is not 0", header(6, 6, 1) + le16(1) + le16(1) + pen.mid(4), "reserved"},
        {"an unknown kind", header(6, 6, 1) + rec(9, {}), "not known"},
        {"a pen a byte short", header(6, 6, 1) + rec(1, pen.mid(8).chopped(1)), "not the length"},
        {"a pen a byte long", header(6, 6, 1) + rec(1, pen.mid(8) + '\0'), "not the length"},
        {"a line list one line short", header(6, 6, 1) + rec(17, le32(2) + line.mid(12)), "not the length"},
        {"a polyline claiming 0xFFFFFFF0 points",
         header(6, 6, 1) + rec(18, le32(0xFFFFFFF0u) + leDouble(1) + leDouble(1)), "not the length"},
        {"a byte after the last record", header(6, 6, 1) + line + 'x', "follow the last record"},
        {"a pen's cosmetic flag of 2", header(6, 6, 1) + rec(1, pen.mid(8, 15) + '\2' + pen.mid(24)), "cosmetic"},
        {"a pen of unknown style", header(6, 6, 1) + rec(1, pen.mid(8, 12) + '\2' + pen.mid(21)), "unknown style"},
        {"a pen whose width is not a number", header(6, 6, 1) + rec(1, pen.mid(8, 4) + leDouble(qQNaN()) + pen.mid(20)),
         "width"},
        {"unknown hints", header(6, 6, 1) + rec(3, le32(0x08)), "hints"},
        {"a restore without a save", header(6, 6, 1) + rec(5, {}), "restore without a save"},
        {"a scale of 0", header(6, 6, 1) + rec(6, leDouble(0) + leDouble(1) + leDouble(0) + leDouble(0)), "scale"},
        {"an offset that is infinite",
         header(6, 6, 1) + rec(6, leDouble(1) + leDouble(1) + leDouble(qInf()) + leDouble(0)), "offset"},
        {"a point past 2^20",
         header(6, 6, 1) + rec(17, le32(1) + leDouble(0) + leDouble(0) + leDouble(1048577) + leDouble(0)),
         "out of range"},
        {"a point scaled past 2^20",
         header(6, 6, 2) + rec(6, leDouble(65536) + leDouble(1) + leDouble(0) + leDouble(0))
             + rec(17, le32(1) + leDouble(0) + leDouble(0) + leDouble(17) + leDouble(0)),
         "out of range"},
        {"a clip of negative width", header(6, 6, 1) + rec(7, leDouble(0) + leDouble(0) + leDouble(-1) + leDouble(1)),
         "clip"},
        {"a polygon of fill rule 3", header(6, 6, 1) + rec(19, QByteArray(1, '\3') + le32(0)), "fill rule"},
        {"text of size 0", header(6, 6, 1) + text(0, 0, 400, 0, 1, 1), "size"},
        {"text of 12.5 pixels", header(6, 6, 1) + text(12.5, 0, 400, 0, 1, 1), "size"},
        {"text of 2049 pixels", header(6, 6, 1) + text(2049, 0, 400, 0, 1, 1), "size"},
        {"text of weight 1001", header(6, 6, 1) + text(12, 0, 1001, 0, 1, 1), "weight"},
        {"text of style 3", header(6, 6, 1) + text(12, 0, 400, 3, 1, 1), "style"},
        {"a family of 129 units", header(6, 6, 1) + text(12, 0, 400, 0, 129, 1), "too long"},
        {"a run of 4097 units", header(6, 6, 1) + text(12, 0, 400, 0, 1, 4097), "too long"},
        {"an image that is no bitmap",
         header(6, 6, 1) + rec(22, leDouble(0) + leDouble(0) + leDouble(2) + leDouble(2) + le32(4) + "GIF8" + le32(0)),
         "no readable bitmap"},
        {"an image whose alpha is of another size",
         header(6, 6, 1)
             + rec(22,
                   leDouble(0) + leDouble(0) + leDouble(2) + leDouble(2) + le32(std::uint32_t(image.size())) + image
                       + le32(std::uint32_t(alpha.size())) + alpha),
         "alpha"},
        {"an image whose files do not fill its record",
         header(6, 6, 1)
             + rec(22,
                   leDouble(0) + leDouble(0) + leDouble(2) + leDouble(2) + le32(std::uint32_t(image.size())) + image
                       + le32(0) + 'x'),
         "do not fill"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Metafile m;
        m.frame = QSize(7, 7);
        const QString why = readMetafile(c.data, m);
        EXPECT_TRUE(why.contains(QLatin1String(c.reason))) << why.toStdString();
        EXPECT_EQ(m.frame, QSize(7, 7)) << "left as it was";
    }
}

TEST(MetafileChecker, EachBudget_acceptsItsLastUnit_andRefusesTheNext)
{
    using Verdict = MetafileChecker::Verdict;
    const auto text = [](const QString& family, int units) {
        return Text{QPointF(0, 5), Font{family, 1, SizeUnit::Pixels, 400, FontStyle::Normal}, QString(units, u'x')};
    };
    const struct {
        const char* budget;
        QSize frame;
        std::function<std::vector<Record>()> within; // all accepted
        Record next;                                 // over the budget
        Verdict verdict;
    } cases[] = {
        {"65,536 records", QSize(8, 8), [] { return std::vector<Record>(65536, SetHints{0}); }, SetHints{0},
         Verdict::OverBudget},
        {"262,144 points", QSize(8, 8), [] { return std::vector<Record>{Polyline{std::vector<QPointF>(262144)}}; },
         Polyline{{QPointF()}}, Verdict::OverBudget},
        {"16 M image pixels", QSize(8, 8),
         [] {
             const QImage half(4096, 2048, QImage::Format_RGB32);
             return std::vector<Record>{Image{QRectF(0, 0, 1, 1), half}, Image{QRectF(0, 0, 1, 1), half}};
         },
         Image{QRectF(0, 0, 1, 1), QImage(1, 1, QImage::Format_RGB32)}, Verdict::OverBudget},
        {"65,536 units of text", QSize(8, 8), [&] { return std::vector<Record>(16, text(QStringLiteral("A"), 4096)); },
         text(QStringLiteral("A"), 1), Verdict::OverBudget},
        {"8 font families", QSize(8, 8),
         [&] {
             std::vector<Record> r;
             for (const char* f : {"A", "B", "C", "D", "E", "F", "G", "H", "A"}) r.push_back(text(QLatin1String(f), 1));
             return r;
         },
         text(QStringLiteral("I"), 1), Verdict::OverBudget},
        {"64 fonts", QSize(8, 8),
         [&] {
             std::vector<Record> r;
             for (int i = 0; i < 65; ++i)
                 r.push_back(
                     Text{QPointF(0, 5), Font{{}, double(1 + i % 64), SizeUnit::Pixels, 400, FontStyle::Normal}, {}});
             return r;
         },
         Text{QPointF(0, 5), Font{{}, 1, SizeUnit::Pixels, 401, FontStyle::Normal}, {}}, Verdict::OverBudget},
        {"saves 64 deep", QSize(8, 8), [] { return std::vector<Record>(64, Save{}); }, Save{}, Verdict::OverBudget},
        // An image over the whole 4096 x 4096 frame covers 2^24 pixels: 8 fit
        // in 2^27.
        {"2^27 pixels covered", QSize(4096, 4096),
         [] {
             const QImage tile(64, 64, QImage::Format_RGB32);
             return std::vector<Record>(8, Image{QRectF(0, 0, 4096, 4096), tile});
         },
         Image{QRectF(0, 0, 1, 1), QImage(1, 1, QImage::Format_RGB32)}, Verdict::OverBudget},
        // A line one pixel wide across the frame is drawn for the 11 pixels
        // from one before the frame to two after it, as QPainter draws it.
        {"2^19 pixels of edges", QSize(8, 8),
         [] { return std::vector<Record>{Lines{std::vector<QLineF>(47662, QLineF(-100, 4, 100, 4))}}; },
         Lines{{QLineF(-100, 4, 100, 4)}}, Verdict::OverBudget},
        // 32 edges of 4096 pixels in one shape 4096 columns wide: 2^17 edges
        // times the 2^12 cells a row may hold is the budget.
        {"one shape of 2^17 pixels of edges, 4096 wide", QSize(4096, 4096),
         [] {
             std::vector<QPointF> zigzag;
             for (int i = 0; i < 32; ++i) zigzag.emplace_back(i % 2 ? 4095 : 0, i % 2 ? 91 : 1);
             return std::vector<Record>{SetPen{Pen{0, 1, PenStyle::None}},
                                        SetBrush{Brush{0xFF000000u, BrushStyle::Solid}},
                                        Polygon{FillRule::OddEven, zigzag}};
         },
         Polygon{FillRule::OddEven, {QPointF(0, 2), QPointF(1, 2), QPointF(0, 2), QPointF(1, 2)}}, Verdict::OverBudget},
        {"coordinates to 2^20", QSize(8, 8), [] { return std::vector<Record>{Lines{{QLineF(0, 0, 1048576, 0)}}}; },
         Lines{{QLineF(0, 0, 1048576.5, 0)}}, Verdict::Invalid},
        {"scales to 2^16", QSize(8, 8),
         [] {
             return std::vector<Record>{SetTransform{65536, 1.0 / 65536, 0, 0}};
         },
         SetTransform{65536.5, 1, 0, 0}, Verdict::Invalid},
        {"pens to 2^14 wide", QSize(8, 8),
         [] {
             return std::vector<Record>{SetPen{Pen{0, 16384}}};
         },
         SetPen{Pen{0, 16384.5}}, Verdict::Invalid},
        {"text to 2048 pixels in the device", QSize(8, 8),
         [] {
             return std::vector<Record>{SetTransform{2, 2, 0, 0},
                                        Text{QPointF(), Font{{}, 1024, SizeUnit::Pixels, 400, FontStyle::Normal}, {}}};
         },
         Text{QPointF(), Font{{}, 1025, SizeUnit::Pixels, 400, FontStyle::Normal}, {}}, Verdict::Invalid},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.budget);
        MetafileChecker checker(c.frame);
        const std::vector<Record> within = c.within();
        for (std::size_t i = 0; i < within.size(); ++i) {
            QString why;
            ASSERT_EQ(checker.add(within[i], &why), Verdict::Accepted) << "record " << i << ": " << why.toStdString();
        }
        EXPECT_EQ(checker.add(c.next), c.verdict);
    }
}

TEST(MetafilePlayer, DrawsOnlyInsideItsTarget_scaled_andLeavesThePainterAsItWas)
{
    Metafile m;
    m.frame = QSize(4, 2);
    m.records = {SetPen{Pen{0, 1, PenStyle::None}}, SetBrush{Brush{0xFFFF0000u, BrushStyle::Solid}},
                 Rects{{QRectF(-100, -100, 300, 300)}}, SetBrush{Brush{0xFF0000FFu, BrushStyle::Solid}},
                 Rects{{QRectF(2, 1, 2, 1)}}};
    QImage image(12, 8, QImage::Format_RGB32);
    image.fill(ground);
    QPainter p(&image);
    const QPen pen(Qt::green, 3);
    p.setPen(pen);
    p.setBrush(Qt::yellow);
    p.translate(1, 1);
    p.setClipRect(0, 0, 100, 100);
    playMetafile(p, m, QRectF(1, 1, 8, 4));
    EXPECT_EQ(p.pen(), pen);
    EXPECT_EQ(p.brush(), QBrush(Qt::yellow));
    EXPECT_EQ(p.transform(), QTransform::fromTranslate(1, 1));
    EXPECT_EQ(p.clipBoundingRect(), QRectF(0, 0, 100, 100));
    p.end();
    // The target is (2,2) to (10,6) in the image: red, its bottom-right quarter blue.
    const auto expected = [](int x, int y) -> QRgb {
        if (x < 2 || y < 2 || x >= 10 || y >= 6) return ground;
        return x >= 6 && y >= 4 ? qRgb(0, 0, 255) : qRgb(255, 0, 0);
    };
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ASSERT_EQ(image.pixel(x, y), expected(x, y)) << "pixel (" << x << "," << y << ")";
}
