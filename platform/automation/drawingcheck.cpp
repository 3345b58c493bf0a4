/*
 * Checks a QPicture recording byte by byte before it is replayed, using a big-endian Reader whose
 * reads stop at a given end and mark it failed instead of overrunning. checkRecordedDrawing checks
 * the header, the checksum, the format number and the opening record. It then gives each record a
 * Reader of its own, bounded to the record's stated length, and passes it to record(), which hands
 * each field to a part reader: brush, pen, image, gradient, path, polygon, region or
 * finiteDoubles. A part reader answers a reason or an empty string, and the record must then fill
 * its length exactly. The first reason ends the check; an End record ends it with an empty string.
 */
#include "drawingcheck.h"

#include "platform/graphics/bitmap.h"

#include <QDataStream>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace platform {

namespace {

// The record codes of a QPicture recording that this check lets through.
enum Record : std::uint8_t {
    DrawEllipse = 7,       // QRectF
    DrawPolyline = 12,     // QPolygonF
    DrawPolygon = 13,      // QPolygonF, fill rule (1 byte)
    DrawPixmap = 17,       // QRectF, image, source QRectF
    DrawImage = 18,        // QRectF, image, source QRectF, flags (4 bytes)
    DrawTiledPixmap = 24,  // QRectF, image, offset QPointF
    DrawPath = 25,         // QPainterPath
    Begin = 30,            // the header's record
    End = 31,              // none
    SetBrushOrigin = 43,   // QPointF
    SetPen = 46,           // QPen
    SetBrush = 47,         // QBrush
    SetTransform = 55,     // QTransform, combine (1 byte)
    SetClipRegion = 61,    // QRegion, operation (1 byte)
    SetClipPath = 62,      // QPainterPath, operation (1 byte)
    SetRenderHints = 63,   // 4 bytes
    SetComposition = 64,   // 4 bytes
    SetClipEnabled = 65,   // 1 byte
    SetOpacity = 66,       // double
};

constexpr char kTag[4] = {'Q', 'P', 'I', 'C'};
constexpr qsizetype kChecksumStart = 6; // the checksum covers everything after itself
constexpr int kRegionRects = 10;         // QRegion's stored form: a list of rectangles
constexpr int kColorBytes = 11;          // colour model, alpha, red, green, blue, padding
constexpr int kTransformDoubles = 9;
// Brush style codes, as the byte a brush record starts with; the gradient styles are the codes
// from kLinearGradient through kConicalGradient, which brush() tests as a range.
constexpr std::uint8_t kTexturePattern = 24;
constexpr std::uint8_t kLinearGradient = 15;
constexpr std::uint8_t kConicalGradient = 17;
constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Big-endian reads (QDataStream's order) that never pass the end they were
// given; a read past it marks the reader failed and yields 0.
class Reader {
public:
    Reader(const unsigned char* data, qsizetype size) : p_(data), end_(size) {}

    bool ok() const { return ok_; }
    qsizetype pos() const { return pos_; }
    // Answers 0 once failed, so any count compared against left() after a failed read is refused.
    qsizetype left() const { return ok_ ? end_ - pos_ : 0; }
    const unsigned char* here() const { return p_ + pos_; }

    std::uint32_t u(int bytes)
    {
        // Assembles the bytes most significant first: 0x01 0x02 read with u(2) gives 0x0102, which
        // is 258.
        if (!take(bytes)) return 0;
        std::uint32_t v = 0;
        for (int i = 0; i < bytes; ++i) v = v << 8 | p_[pos_ - bytes + i];
        return v;
    }
    std::uint8_t u8() { return std::uint8_t(u(1)); }
    std::uint32_t u32() { return u(4); }
    std::int32_t i32() { return std::int32_t(u(4)); }
    double f64()
    {
        if (!take(8)) return 0;
        std::uint64_t bits = 0;
        for (int i = 0; i < 8; ++i) bits = bits << 8 | p_[pos_ - 8 + i];
        // Reinterprets the 64 assembled bits as a double without numeric conversion, so NaN and
        // infinity come through for finiteDoubles to catch.
        return std::bit_cast<double>(bits);
    }
    bool take(qint64 bytes)
    {
        // Refuses a negative count or one beyond what remains; the failure sticks, the position
        // stays where it was, and every later read yields 0.
        if (!ok_ || bytes < 0 || bytes > end_ - pos_) return ok_ = false;
        pos_ += qsizetype(bytes);
        return true;
    }
    void fail() { ok_ = false; }

private:
    const unsigned char* p_;
    qsizetype end_;
    qsizetype pos_ = 0;
    bool ok_ = true;
};

// Each part reader answers an empty string when the part is sound, else why not.

QString finiteDoubles(Reader& r, int count, const char* what)
{
    // A read past the end yields 0, which passes this test; such overruns are left to the caller's
    // check of ok() and the record's length.
    for (int i = 0; i < count; ++i)
        if (!std::isfinite(r.f64()) && r.ok()) return QStringLiteral("%1 holds a number that is not finite").arg(QLatin1String(what));
    return {};
}

QString image(Reader& r)
{
    // A leading 32-bit flag; zero means a null image, and nothing more is read for it.
    const std::int32_t present = r.i32();
    if (present == 0) return {}; // a null image
    // The PNG is walked chunk by chunk: a 32-bit length, a 4-byte type, the data, then a 4-byte
    // CRC that is skipped.
    if (r.left() < 8 || std::memcmp(r.here(), kPngSignature, 8) != 0) return QStringLiteral("an image is not a PNG");
    r.take(8);
    bool first = true;
    for (;;) {
        const std::uint32_t length = r.u32();
        char type[4] = {};
        if (r.left() >= 4) std::memcpy(type, r.here(), 4);
        r.take(4);
        // Four bytes are held back for the CRC, so a chunk's data and its CRC must both fit in
        // what remains; max(0, …) keeps the bound from going negative.
        if (!r.ok() || length > std::uint32_t(std::max<qsizetype>(0, r.left() - 4)))
            return QStringLiteral("an image's data runs past its record");
        if (first) {
            // The first chunk must be a 13-byte IHDR whose data begins with width and height; the
            // 5 header bytes after them are skipped.
            if (std::memcmp(type, "IHDR", 4) != 0 || length != 13) return QStringLiteral("an image has no PNG header");
            const std::uint32_t width = r.u32();
            const std::uint32_t height = r.u32();
            if (!Bitmap::sizeAllowed(width, height))
                return QStringLiteral("an image of %1 x %2 pixels is larger than a bitmap may be").arg(width).arg(height);
            r.take(length - 8);
            first = false;
        } else {
            r.take(length);
        }
        r.take(4); // CRC
        if (std::memcmp(type, "IEND", 4) == 0) break;
    }
    return r.ok() ? QString() : QStringLiteral("an image's data runs past its record");
}

QString gradient(Reader& r, std::uint8_t style)
{
    const std::int32_t type = r.i32();
    // The gradient's kind must match the brush: style kLinearGradient needs kind 0, the next style
    // 1, and kConicalGradient 2.
    if (type != style - kLinearGradient) return QStringLiteral("a gradient's kind does not match its brush");
    r.take(3 * 4); // spread, coordinate mode, interpolation mode
    const std::uint32_t stops = r.u32();
    // Each stop is one double and one colour, 8 + 11 = 19 bytes; the product is taken in 64 bits,
    // so a claim of four billion stops is refused before the loop runs.
    if (qint64(stops) * (8 + kColorBytes) > r.left()) return QStringLiteral("a gradient claims more stops than it holds");
    for (std::uint32_t i = 0; i < stops; ++i) {
        if (auto why = finiteDoubles(r, 1, "a gradient stop"); !why.isEmpty()) return why;
        r.take(kColorBytes);
    }
    // Linear: start and end point; radial: centre, focal point, radius and
    // focal radius; conical: centre and angle.
    const int tail = type == 0 ? 4 : type == 1 ? 6 : 3;
    return finiteDoubles(r, tail, "a gradient");
}

QString brush(Reader& r)
{
    // Texture brushes add an image and gradient brushes a gradient; styles below kLinearGradient
    // add nothing; other styles above kConicalGradient are refused. Every accepted style ends with
    // a 3 x 3 transform.
    const std::uint8_t style = r.u8();
    r.take(kColorBytes);
    if (style == kTexturePattern) {
        if (auto why = image(r); !why.isEmpty()) return why;
    } else if (style >= kLinearGradient && style <= kConicalGradient) {
        if (auto why = gradient(r, style); !why.isEmpty()) return why;
    } else if (style > kConicalGradient) {
        return QStringLiteral("a brush has an unknown style");
    }
    return finiteDoubles(r, kTransformDoubles, "a brush's transform");
}

QString pen(Reader& r)
{
    r.take(2 + 1); // style, cap and join; cosmetic
    if (auto why = finiteDoubles(r, 1, "a pen's width"); !why.isEmpty()) return why;
    if (auto why = brush(r); !why.isEmpty()) return why;
    if (auto why = finiteDoubles(r, 1, "a pen's miter limit"); !why.isEmpty()) return why;
    // Each dash is a double, 8 bytes. A record's length is a 32-bit value, so this check holds
    // dashes to about 537 million, and int(dashes) + 1 below cannot overflow.
    const std::uint32_t dashes = r.u32();
    if (qint64(dashes) * 8 > r.left()) return QStringLiteral("a pen claims %1 dashes, more than it holds").arg(dashes);
    if (auto why = finiteDoubles(r, int(dashes) + 1, "a pen's dash pattern"); !why.isEmpty()) return why;
    r.take(1); // whether the width is zero
    return {};
}

QString polygon(Reader& r)
{
    const std::uint32_t points = r.u32();
    // Each point is two doubles, 16 bytes; the points are skipped without being read.
    if (qint64(points) * 16 > r.left()) return QStringLiteral("a polygon claims %1 points, more than it holds").arg(points);
    r.take(qint64(points) * 16);
    return {};
}

QString path(Reader& r)
{
    const std::int32_t elements = r.i32();
    if (elements == 0) return {};
    // Each element takes 20 bytes, a 4-byte kind and two doubles, and the path ends with 8 more
    // bytes, so 100 elements need at least 2008.
    if (elements < 0 || qint64(elements) * 20 + 8 > r.left())
        return QStringLiteral("a path claims %1 elements, more than it holds").arg(elements);
    // QPainterPath's element kinds: move, line, curve, and the two control
    // points that follow every curve and nothing else.
    enum { Move = 0, Line = 1, Curve = 2, CurveData = 3 };
    int controlPointsDue = 0;
    for (std::int32_t i = 0; i < elements; ++i) {
        const std::int32_t kind = r.i32();
        // The first element must be a move, and a control point is accepted exactly when one is
        // due: a line, move or curve while a curve still awaits its points is refused, and so is a
        // control point when none is due.
        if (kind < Move || kind > CurveData || (i == 0 && kind != Move) || (controlPointsDue > 0) != (kind == CurveData))
            return QStringLiteral("a path's elements are out of order");
        // Move, Curve, CurveData, CurveData: the curve sets 2 due, the two control points bring it
        // to 1 and then 0, and the path may end there.
        controlPointsDue = kind == Curve ? 2 : std::max(0, controlPointsDue - 1);
        if (auto why = finiteDoubles(r, 2, "a path"); !why.isEmpty()) return why;
    }
    if (controlPointsDue > 0) return QStringLiteral("a path ends inside a curve");
    r.take(4 + 4); // start of the current subpath, fill rule
    return {};
}

QString region(Reader& r)
{
    const std::uint32_t bytes = r.u32();
    if (bytes == 0) return {};
    const std::int32_t kind = r.i32();
    const std::uint32_t rects = r.u32();
    // The stored byte count covers the kind and the rectangle count (8 bytes) plus 16 bytes per
    // rectangle, so 3 rectangles must state 56.
    if (kind != kRegionRects || qint64(rects) * 16 + 8 != qint64(bytes) || qint64(rects) * 16 > r.left())
        return QStringLiteral("a clip region is not a list of rectangles that fits its record");
    r.take(qint64(rects) * 16);
    return {};
}

// Reads one record's contents; the caller checks that they fill the record exactly.
QString record(std::uint8_t code, Reader& r)
{
    // Each case reads everything its record holds, trailing fill rules, combine modes and flags
    // included, so that the caller's length check catches a record with missing or extra bytes.
    switch (code) {
    case DrawEllipse: return finiteDoubles(r, 4, "an ellipse");
    case DrawPolyline: return polygon(r);
    case DrawPolygon: {
        auto why = polygon(r);
        r.take(1);
        return why;
    }
    case DrawPixmap:
    case DrawImage:
    case DrawTiledPixmap: {
        if (auto why = finiteDoubles(r, 4, "an image's place"); !why.isEmpty()) return why;
        if (auto why = image(r); !why.isEmpty()) return why;
        if (code == DrawTiledPixmap) return finiteDoubles(r, 2, "a tiling's offset");
        auto why = finiteDoubles(r, 4, "an image's source");
        if (code == DrawImage) r.take(4);
        return why;
    }
    case DrawPath: return path(r);
    case End: return {};
    case SetBrushOrigin: return finiteDoubles(r, 2, "a brush origin");
    case SetPen: return pen(r);
    case SetBrush: return brush(r);
    case SetTransform: {
        auto why = finiteDoubles(r, kTransformDoubles, "a transform");
        r.take(1);
        return why;
    }
    case SetClipRegion:
    case SetClipPath: {
        auto why = code == SetClipRegion ? region(r) : path(r);
        r.take(1);
        return why;
    }
    case SetRenderHints:
    case SetComposition: r.take(4); return {};
    case SetClipEnabled: r.take(1); return {};
    case SetOpacity: return finiteDoubles(r, 1, "an opacity");
    default: return QStringLiteral("records of kind %1 are not replayed here").arg(code);
    }
}

} // namespace

QString checkRecordedDrawing(QByteArrayView data)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
    Reader r(bytes, data.size());
    // The tag is followed by a 16-bit checksum and the major and minor format numbers, all
    // big-endian.
    if (data.size() < 4 || std::memcmp(bytes, kTag, 4) != 0) return QStringLiteral("not a recorded drawing");
    r.take(4);
    const std::uint32_t checksum = r.u(2);
    const std::uint32_t major = r.u(2);
    r.take(2); // minor
    if (!r.ok()) return QStringLiteral("the recording's header is cut short");
    // The major number is compared with QDataStream's version numbers, so only formats from Qt 6.0
    // up to this build's default pass.
    if (major < QDataStream::Qt_6_0 || major > QDataStream::Qt_DefaultCompiledVersion)
        return QStringLiteral("the recording's format %1 is not one this platform reads").arg(major);
    // This is checked before any record is parsed; qChecksum uses its default ISO 3309 standard
    // over all bytes after the checksum.
    if (qChecksum(data.sliced(kChecksumStart)) != checksum) return QStringLiteral("the recording's checksum does not match");

    // The opening record: its code, a length that does not count what
    // follows, the bounding rectangle and the number of records.
    if (r.u8() != Begin) return QStringLiteral("the recording does not begin with its opening record");
    // Skips the opening record's length byte and its bounding rectangle, four 32-bit values.
    r.take(1 + 4 * 4);
    const std::uint32_t records = r.u32();
    if (!r.ok()) return QStringLiteral("the recording's header is cut short");
    if (records > std::uint32_t(kMaxDrawingRecords))
        return QStringLiteral("the recording claims %1 records, more than %2").arg(records).arg(kMaxDrawingRecords);

    for (std::uint32_t n = 0; n < records; ++n) {
        const std::uint8_t code = r.u8();
        // A length byte of 255 is followed by a 32-bit length: 255 then 0x00000200 gives a record
        // of 512 bytes.
        std::uint32_t length = r.u8();
        if (length == 255) length = r.u32();
        if (!r.ok() || qint64(length) > r.left()) return QStringLiteral("record %1 runs past the recording").arg(n);
        // Because the contents get their own Reader bounded to the record, a part reader cannot
        // read into the next record.
        Reader contents(r.here(), length);
        const QString why = record(code, contents);
        if (!why.isEmpty()) return why;
        // A failed read or bytes left over both mean the stated length disagrees with what the
        // contents take.
        if (!contents.ok() || contents.left() != 0)
            return QStringLiteral("record %1 (code %2) is not the length its contents take").arg(n).arg(code);
        r.take(length);
        // An End record finishes the check at once, even when the header claimed more records;
        // bytes after it are not examined.
        if (code == End) return {};
    }
    return QStringLiteral("the recording has no end record");
}

} // namespace platform
