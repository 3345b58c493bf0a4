/*
 * Converts a metafile to and from a tagged, little-endian byte form. The writer puts out a header
 * with the tag, version, flags, frame size and record count. Each record follows with an 8-byte
 * header; its kind and length are patched in once its contents are written, and images are stored
 * as BMP files. The reader bounds every read with Reader and cuts each record's bytes into their
 * own Reader for readRecord. It then passes the record to MetafileChecker before reading the next,
 * so each image is measured against the pixels the earlier records left. The result is built in a
 * local Metafile and handed over only when everything succeeds.
 */
#include "platform/graphics/metafile/metafilecodec.h"

#include "platform/graphics/bmpcodec.h"
#include "platform/graphics/metafile/metafilechecker.h"

#include <array>
#include <bit>
#include <cstring>

namespace platform {

using namespace metafile;

namespace {

// The first four bytes of every stored metafile; isStoredMetafile tests only these.
constexpr char tag[4] = {'Q', 'V', 'M', 'F'};
// readMetafile refuses any other version number.
constexpr std::uint16_t formatVersion = 1;
// The only flag bit known; readMetafile refuses data with any other bit set.
constexpr std::uint16_t enhancedFlag = 0x0001;
// Kind (u16), a reserved u16 that must be zero, and the length (u32) of the contents that follow,
// not counting these 8 bytes.
constexpr qsizetype recordHeaderSize = 8;

// Record kinds in the stored form.
enum Kind : std::uint16_t {
    KindSetPen = 1,
    KindSetBrush = 2,
    KindSetHints = 3,
    KindSave = 4,
    KindRestore = 5,
    KindSetTransform = 6,
    KindSetClipRect = 7,
    KindClearClip = 8,
    // These numbers are written into the data, so changing one changes what already stored data
    // reads as.
    KindRects = 16,
    KindLines = 17,
    KindPolyline = 18,
    KindPolygon = 19,
    KindEllipse = 20,
    KindText = 21,
    KindImage = 22,
};

// Joins the lambdas in writeRecord into one visitor for std::visit, each handling one record type.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
// Deduction guide so Overloaded{...} takes its base types from the lambdas given.
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

// ---- Writing ----

class Writer {
public:
    // Every call appends to out, so the order of calls is the stored order that readRecord must
    // read back.
    void u8(std::uint8_t v) { out.append(char(v)); }
    void u16(std::uint16_t v) { little(v, 2); }
    void u32(std::uint32_t v) { little(v, 4); }
    // bit_cast keeps the double's exact bits, so Reader::f64 gets back the same value.
    void f64(double v) { little(std::bit_cast<std::uint64_t>(v), 8); }
    void rect(const QRectF& r)
    {
        f64(r.x());
        f64(r.y());
        f64(r.width());
        f64(r.height());
    }
    void point(const QPointF& p)
    {
        f64(p.x());
        f64(p.y());
    }
    // Writes the UTF-16 code units with no count; the caller must have written the count earlier.
    void units(const QString& s)
    {
        for (const QChar c : s) u16(c.unicode());
    }
    void bytes(const QByteArray& b)
    {
        // A u32 length prefix, then the bytes; readImage reads them back in this shape.
        u32(std::uint32_t(b.size()));
        out.append(b);
    }
    // Writes `v` in `n` bytes little-endian at `at`, over what is there.
    void patch(qsizetype at, std::uint64_t v, int n)
    {
        // Used by writeRecord to fill in a record header once the contents' size is known.
        for (int i = 0; i < n; ++i) out[at + i] = char(v >> (8 * i) & 0xFF);
    }

    QByteArray out;

private:
    // Low byte first: writing 0x1234 in 2 bytes appends 0x34 then 0x12.
    void little(std::uint64_t v, int n)
    {
        char bytes[8];
        for (int i = 0; i < n; ++i) bytes[i] = char(v >> (8 * i) & 0xFF);
        out.append(bytes, n);
    }
};

// An image's colours as a 24-bit BMP, and for one that is not opaque its
// alpha as an 8-bit BMP of greys.
std::pair<QByteArray, QByteArray> imageFiles(const QImage& pixels)
{
    const int width = pixels.width();
    const int height = pixels.height();
    Bitmap colour = Bitmap::forOverwrite(width, height);
    // Only Format_ARGB32 gets an alpha file; an image in any other format is written with its
    // colours alone.
    const bool alpha = pixels.format() == QImage::Format_ARGB32;
    Bitmap greys = alpha ? Bitmap::forOverwrite(width, height) : Bitmap();
    for (int y = 0; y < height; ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        QRgb* c = colour.scanLine(y);
        QRgb* g = alpha ? greys.scanLine(y) : nullptr;
        for (int x = 0; x < width; ++x) {
            // The colour file is forced opaque because any alpha travels in the separate grey
            // file.
            c[x] = in[x] | 0xFF000000u;
            // Alpha is stored as an equal grey; readImage takes it back from the red channel.
            if (g) g[x] = qRgb(qAlpha(in[x]), qAlpha(in[x]), qAlpha(in[x]));
        }
    }
    QByteArray alphaFile;
    if (alpha) {
        std::array<QRgb, 256> palette;
        // Identity grey palette: index i is grey level i, so an 8-bit index equals the alpha
        // value.
        for (int i = 0; i < 256; ++i) palette[std::size_t(i)] = qRgb(i, i, i);
        alphaFile = savePalettizedBmp(greys, 8, palette);
    }
    // For an opaque image the alpha file is empty; it is written with length 0, which readImage
    // takes as having no alpha.
    return {saveBmp(colour), alphaFile};
}

void writeRecord(Writer& w, const Record& record)
{
    // The header first, its kind and length filled in once the contents are written.
    const qsizetype header = w.out.size();
    // Zero placeholder; bytes 2–3 stay zero, which is the reserved field readMetafile requires.
    w.out.append(recordHeaderSize, '\0');
    const Kind kind = std::visit(Overloaded{
                                     [&](const SetPen& r) {
                                         w.u32(r.pen.color);
                                         w.f64(r.pen.width);
                                         w.u8(std::uint8_t(r.pen.style));
                                         w.u8(std::uint8_t(r.pen.cap));
                                         w.u8(std::uint8_t(r.pen.join));
                                         // Stored as 0 or 1; readRecord refuses any other byte.
                                         w.u8(r.pen.cosmetic ? 1 : 0);
                                         w.f64(r.pen.miterLimit);
                                         return KindSetPen;
                                     },
                                     [&](const SetBrush& r) {
                                         w.u32(r.brush.color);
                                         w.u8(std::uint8_t(r.brush.style));
                                         return KindSetBrush;
                                     },
                                     [&](const SetHints& r) {
                                         w.u32(r.hints);
                                         return KindSetHints;
                                     },
                                     [&](const Save&) { return KindSave; },
                                     [&](const Restore&) { return KindRestore; },
                                     [&](const SetTransform& r) {
                                         w.f64(r.scaleX);
                                         w.f64(r.scaleY);
                                         w.f64(r.dx);
                                         w.f64(r.dy);
                                         return KindSetTransform;
                                     },
                                     [&](const SetClipRect& r) {
                                         w.rect(r.rect);
                                         return KindSetClipRect;
                                     },
                                     [&](const ClearClip&) { return KindClearClip; },
                                     [&](const Rects& r) {
                                         w.u32(std::uint32_t(r.rects.size()));
                                         for (const QRectF& rect : r.rects) w.rect(rect);
                                         return KindRects;
                                     },
                                     [&](const Lines& r) {
                                         w.u32(std::uint32_t(r.lines.size()));
                                         for (const QLineF& line : r.lines) {
                                             w.point(line.p1());
                                             w.point(line.p2());
                                         }
                                         return KindLines;
                                     },
                                     [&](const Polyline& r) {
                                         w.u32(std::uint32_t(r.points.size()));
                                         for (const QPointF& p : r.points) w.point(p);
                                         return KindPolyline;
                                     },
                                     [&](const Polygon& r) {
                                         // The rule byte comes before the count, so readRecord
                                         // reads it first and the count and points then fill the
                                         // rest.
                                         w.u8(std::uint8_t(r.rule));
                                         w.u32(std::uint32_t(r.points.size()));
                                         for (const QPointF& p : r.points) w.point(p);
                                         return KindPolygon;
                                     },
                                     [&](const Ellipse& r) {
                                         w.rect(r.rect);
                                         return KindEllipse;
                                     },
                                     [&](const Text& r) {
                                         w.point(r.origin);
                                         w.f64(r.font.size);
                                         w.u8(std::uint8_t(r.font.unit));
                                         w.u8(std::uint8_t(r.font.style));
                                         w.u16(r.font.weight);
                                         // Both lengths precede both strings, so the reader can
                                         // check they fill the record before reading either.
                                         w.u16(std::uint16_t(r.font.family.size()));
                                         w.u16(std::uint16_t(r.text.size()));
                                         w.units(r.font.family);
                                         w.units(r.text);
                                         return KindText;
                                     },
                                     [&](const Image& r) {
                                         w.rect(r.target);
                                         // Two length-prefixed BMP files: the colours, then the
                                         // alpha file, which may be empty.
                                         const auto [colour, alpha] = imageFiles(r.pixels);
                                         w.bytes(colour);
                                         w.bytes(alpha);
                                         return KindImage;
                                     },
                                 },
                                 record);
    // Kind in bytes 0–1; bytes 2–3 stay the zeroed reserved field.
    w.patch(header, kind, 2);
    // The length excludes the header: a SetBrush holds 4 + 1 = 5 bytes, so 5 is written and the
    // record takes 13.
    w.patch(header + 4, std::uint64_t(w.out.size() - header - recordHeaderSize), 4);
}

// ---- Reading ----

// Little-endian reads that never pass the end they were given; a read past
// it marks the reader failed and yields 0.
class Reader {
public:
    explicit Reader(QByteArrayView data) : data_(data) {}

    bool ok() const { return ok_; }
    // Answers 0 once the reader has failed.
    qsizetype left() const { return ok_ ? data_.size() - pos_ : 0; }

    bool take(qsizetype n)
    {
        // Failure is sticky, so one ok() check after several reads covers them all; comparing with
        // size - pos_ avoids overflowing pos_ + n.
        if (!ok_ || n < 0 || n > data_.size() - pos_) return ok_ = false;
        pos_ += n;
        return true;
    }
    QByteArrayView bytes(qsizetype n)
    {
        const qsizetype at = pos_;
        if (!take(n)) return {};
        return data_.sliced(at, n);
    }
    std::uint64_t le(int n)
    {
        if (!take(n)) return 0;
        std::uint64_t v = 0;
        // Builds the value from the highest byte down: the bytes 0x34 0x12 read as u16 give
        // 0x1234.
        for (int i = n; i-- > 0;) v = v << 8 | std::uint8_t(data_[pos_ - n + i]);
        return v;
    }
    std::uint8_t u8() { return std::uint8_t(le(1)); }
    std::uint16_t u16() { return std::uint16_t(le(2)); }
    std::uint32_t u32() { return std::uint32_t(le(4)); }
    double f64() { return std::bit_cast<double>(le(8)); }
    QPointF point()
    {
        const double x = f64();
        // x is read into a local first because the order in which constructor arguments are
        // evaluated is unspecified.
        return QPointF(x, f64());
    }
    QRectF rect()
    {
        // As in point(): locals fix the order x, y, width, height.
        const double x = f64(), y = f64(), w = f64();
        return QRectF(x, y, w, f64());
    }
    QString units(qsizetype n)
    {
        // n code units take 2n bytes; a short record fails the reader and yields an empty string.
        const QByteArrayView raw = bytes(n * 2);
        if (!ok_) return {};
        QString s(n, Qt::Uninitialized);
        for (qsizetype i = 0; i < n; ++i)
            s[i] = QChar(char16_t(std::uint8_t(raw[2 * i]) | std::uint8_t(raw[2 * i + 1]) << 8));
        return s;
    }

private:
    QByteArrayView data_;
    qsizetype pos_ = 0;
    bool ok_ = true;
};

// Reads a count of items of `itemSize` bytes each, which must fill exactly
// what is left of the record.
bool countFills(Reader& r, std::uint32_t& count, qsizetype itemSize)
{
    count = r.u32();
    // A qint64 product cannot overflow for a u32 count: Rects with count 3 needs exactly 96 bytes
    // left.
    return r.ok() && qint64(count) * itemSize == qint64(r.left());
}

QString readImage(Reader& r, const MetafileChecker& checker, Image& out)
{
    out.target = r.rect();
    const std::uint32_t colourLength = r.u32();
    const QByteArrayView colourFile = r.bytes(colourLength);
    const std::uint32_t alphaLength = r.u32();
    const QByteArrayView alphaFile = r.bytes(alphaLength);
    // The two files must end the record exactly; bytes() has already failed the reader if a length
    // ran past it.
    if (!r.ok() || r.left() != 0) return QStringLiteral("an image's files do not fill its record");

    QSize size;
    // inspectBmp gives the size from the header alone, so the budget is checked before any pixels
    // are decoded.
    if (const BmpError e = inspectBmp(colourFile, size); e != BmpError::None)
        return QStringLiteral("an image's colours are no readable bitmap (%1)").arg(QLatin1String(bmpErrorText(e)));
    // The checker counts pixels only when it accepts the record, after this returns; with 1,000
    // pixels left, a 40 × 30 image (1,200) is refused undecoded.
    if (qint64(size.width()) * size.height() > checker.imagePixelsLeft())
        return QStringLiteral("images of more than %1 pixels").arg(maxImagePixels);
    QSize alphaSize;
    // An alpha length of 0 means opaque; otherwise the alpha bitmap must match the colour size.
    if (alphaLength > 0 && (inspectBmp(alphaFile, alphaSize) != BmpError::None || alphaSize != size))
        return QStringLiteral("an image's alpha is no readable bitmap of its size");

    BmpImage colour;
    if (const BmpError e = loadBmp(colourFile, colour); e != BmpError::None)
        return QStringLiteral("an image's colours are no readable bitmap (%1)").arg(QLatin1String(bmpErrorText(e)));
    if (alphaLength == 0) {
        out.pixels = colour.bitmap.image();
        return {};
    }
    BmpImage alpha;
    if (loadBmp(alphaFile, alpha) != BmpError::None)
        return QStringLiteral("an image's alpha is no readable bitmap of its size");
    QImage pixels(size, QImage::Format_ARGB32);
    if (pixels.isNull()) return QStringLiteral("no memory for an image");
    for (int y = 0; y < size.height(); ++y) {
        const QRgb* c = colour.bitmap.constScanLine(y);
        const QRgb* a = alpha.bitmap.constScanLine(y);
        auto* line = reinterpret_cast<QRgb*>(pixels.scanLine(y));
        // Keeps the colour's RGB and takes alpha from the grey's red channel.
        for (int x = 0; x < size.width(); ++x) line[x] = (c[x] & 0x00FFFFFFu) | std::uint32_t(qRed(a[x])) << 24;
    }
    out.pixels = std::move(pixels);
    return {};
}

// One record's contents (`r` holds exactly them) into `out`.
QString readRecord(std::uint16_t kind, Reader& r, const MetafileChecker& checker, Record& out)
{
    // The error for contents that do not match the record's length.
    const auto cut = [kind] {
        return QStringLiteral("a record of kind %1 is not the length its contents take").arg(kind);
    };
    switch (kind) {
    case KindSetPen: {
        Pen pen;
        pen.color = r.u32();
        pen.width = r.f64();
        // The raw byte is cast as it stands; readRecord does not range-check it.
        pen.style = PenStyle(r.u8());
        pen.cap = CapStyle(r.u8());
        pen.join = JoinStyle(r.u8());
        const std::uint8_t cosmetic = r.u8();
        pen.cosmetic = cosmetic == 1;
        pen.miterLimit = r.f64();
        // Read as a byte, not a bool, so that values above 1 are refused rather than taken as
        // true.
        if (cosmetic > 1) return QStringLiteral("a pen's cosmetic flag is neither 0 nor 1");
        out = SetPen{pen};
        break;
    }
    case KindSetBrush: {
        Brush brush;
        brush.color = r.u32();
        brush.style = BrushStyle(r.u8());
        out = SetBrush{brush};
        break;
    }
    // Fixed-size kinds rely on the final check after the switch to refuse a wrong length.
    case KindSetHints: out = SetHints{r.u32()}; break;
    case KindSave: out = Save{}; break;
    case KindRestore: out = Restore{}; break;
    case KindSetTransform: {
        SetTransform t;
        t.scaleX = r.f64();
        t.scaleY = r.f64();
        t.dx = r.f64();
        t.dy = r.f64();
        out = t;
        break;
    }
    case KindSetClipRect: out = SetClipRect{r.rect()}; break;
    case KindClearClip: out = ClearClip{}; break;
    case KindRects:
    case KindLines: {
        std::uint32_t count = 0;
        // Both items are 32 bytes: a rect is four doubles and a line is two points.
        if (!countFills(r, count, 32)) return cut();
        if (kind == KindRects) {
            Rects rects;
            rects.rects.reserve(count);
            for (std::uint32_t i = 0; i < count; ++i) rects.rects.push_back(r.rect());
            out = std::move(rects);
        } else {
            Lines lines;
            lines.lines.reserve(count);
            for (std::uint32_t i = 0; i < count; ++i) {
                // The first point goes into a local so it is read before the second.
                const QPointF a = r.point();
                lines.lines.emplace_back(a, r.point());
            }
            out = std::move(lines);
        }
        break;
    }
    case KindPolyline:
    case KindPolygon: {
        // A polyline has no rule byte; OddEven only fills the unused local.
        const FillRule rule = kind == KindPolygon ? FillRule(r.u8()) : FillRule::OddEven;
        std::uint32_t count = 0;
        // 16 bytes per point; for a polygon the rule byte is already consumed.
        if (!countFills(r, count, 16)) return cut();
        std::vector<QPointF> points;
        points.reserve(count);
        for (std::uint32_t i = 0; i < count; ++i) points.push_back(r.point());
        if (kind == KindPolygon) out = Polygon{rule, std::move(points)};
        else out = Polyline{std::move(points)};
        break;
    }
    case KindEllipse: out = Ellipse{r.rect()}; break;
    case KindText: {
        Text text;
        text.origin = r.point();
        text.font.size = r.f64();
        text.font.unit = SizeUnit(r.u8());
        text.font.style = FontStyle(r.u8());
        text.font.weight = r.u16();
        const std::uint16_t familyUnits = r.u16();
        const std::uint16_t textUnits = r.u16();
        // The u16 sum is promoted to int and cannot wrap: a family of 5 and a text of 10 need
        // exactly 30 bytes left.
        if (!r.ok() || qint64(familyUnits + textUnits) * 2 != qint64(r.left())) return cut();
        // Length limits are checked before either string is allocated.
        if (familyUnits > maxFamilyUnits || textUnits > maxRunUnits)
            return QStringLiteral("a text run or its family name is too long");
        text.font.family = r.units(familyUnits);
        text.text = r.units(textUnits);
        out = std::move(text);
        break;
    }
    case KindImage: {
        Image image;
        // The checker is passed only for its remaining image-pixel budget.
        if (const QString error = readImage(r, checker, image); !error.isEmpty()) return error;
        out = std::move(image);
        break;
    }
    // An unknown kind is refused, not skipped.
    default: return QStringLiteral("records of kind %1 are not known").arg(kind);
    }
    // Every case ends here, so a fixed-size record with bytes missing or left over is refused; a
    // SetBrush of length 6 leaves 1.
    if (!r.ok() || r.left() != 0) return cut();
    return {};
}

} // namespace

bool isStoredMetafile(QByteArrayView data)
{
    // Only the tag is tested; the rest is judged by readMetafile.
    return data.size() >= 4 && std::memcmp(data.data(), tag, 4) == 0;
}

QByteArray writeMetafile(const Metafile& metafile, bool enhanced)
{
    Writer w;
    w.out.append(tag, 4);
    w.u16(formatVersion);
    w.u16(enhanced ? enhancedFlag : 0);
    w.u32(std::uint32_t(metafile.frame.width()));
    w.u32(std::uint32_t(metafile.frame.height()));
    w.u32(std::uint32_t(metafile.records.size()));
    for (const Record& record : metafile.records) writeRecord(w, record);
    return w.out;
}

QString readMetafile(QByteArrayView data, Metafile& metafile, bool* enhanced)
{
    // Also guarantees the tag that take(4) skips.
    if (!isStoredMetafile(data)) return QStringLiteral("not a stored metafile");
    Reader r(data);
    r.take(4);
    const std::uint16_t version = r.u16();
    const std::uint16_t flags = r.u16();
    const std::uint32_t width = r.u32();
    const std::uint32_t height = r.u32();
    const std::uint32_t count = r.u32();
    // All five header fields are read first; the failure is sticky, so one check covers them.
    if (!r.ok()) return QStringLiteral("the header is cut short");
    if (version != formatVersion) return QStringLiteral("version %1 is not one this platform reads").arg(version);
    if (flags & ~enhancedFlag) return QStringLiteral("unknown flags 0x%1").arg(flags, 0, 16);
    // The frame must be a size a Bitmap may have.
    if (!Bitmap::sizeAllowed(width, height))
        return QStringLiteral("a frame of %1 x %2 pixels is no size a bitmap may have").arg(width).arg(height);
    if (count > std::uint32_t(maxRecords)) return QStringLiteral("%1 records, more than %2").arg(count).arg(maxRecords);
    // Every record takes at least its header, which bounds what is reserved.
    if (qint64(count) * recordHeaderSize > qint64(r.left()))
        return QStringLiteral("%1 records claimed, more than the data holds").arg(count);

    // Built apart from `metafile`, so on any error the caller's metafile stays as it was.
    Metafile read;
    read.frame = QSize(int(width), int(height));
    read.records.reserve(count);
    // The checker is held for the whole list, so its sums and state carry from record to record.
    MetafileChecker checker(read.frame);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint16_t kind = r.u16();
        const std::uint16_t reserved = r.u16();
        const std::uint32_t length = r.u32();
        // Both sides are compared as unsigned 64-bit values; a length longer than the data left is
        // refused before bytes() is called.
        if (!r.ok() || length > std::uint64_t(r.left()))
            return QStringLiteral("record %1 runs past the end of the data").arg(i);
        if (reserved != 0) return QStringLiteral("record %1 has a non-zero reserved field").arg(i);
        // The contents reader sees only this record's bytes, so readRecord cannot read into the
        // next record.
        Reader contents(r.bytes(length));
        Record record;
        if (const QString error = readRecord(kind, contents, checker, record); !error.isEmpty())
            return QStringLiteral("record %1: %2").arg(i).arg(error);
        QString error;
        // Checked before the next record is read; an accepted image lowers imagePixelsLeft for
        // later images.
        if (checker.add(record, &error) != MetafileChecker::Verdict::Accepted)
            return QStringLiteral("record %1: %2").arg(i).arg(error);
        read.records.push_back(std::move(record));
    }
    // Trailing bytes after the counted records are refused.
    if (r.left() != 0) return QStringLiteral("%1 bytes follow the last record").arg(r.left());
    metafile = std::move(read);
    // `enhanced` is written only on success, and only when it is given.
    if (enhanced) *enhanced = flags & enhancedFlag;
    return {};
}

} // namespace platform
