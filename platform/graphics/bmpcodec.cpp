#include "platform/graphics/bmpcodec.h"

#include "platform/graphics/rasterop.h"

#include <QHash>
#include <QLoggingCategory>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace platform {

namespace {

// Why an image was rejected, for whoever debugs a damaged resource.
Q_LOGGING_CATEGORY(lcBmp, "platform.graphics", QtWarningMsg)

constexpr qsizetype fileHeaderSize = 14;
constexpr std::uint32_t infoHeaderSize = 40;

// Little-endian fields; callers check the offsets against the data first.
std::uint32_t readU32(QByteArrayView data, qsizetype at)
{
    const auto* p = reinterpret_cast<const unsigned char*>(data.data()) + at;
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}
std::uint16_t readU16(QByteArrayView data, qsizetype at)
{
    const auto* p = reinterpret_cast<const unsigned char*>(data.data()) + at;
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}
std::int32_t readI32(QByteArrayView data, qsizetype at)
{
    return static_cast<std::int32_t>(readU32(data, at));
}

void appendU16(QByteArray& out, std::uint32_t v)
{
    out.append(char(v & 0xFF));
    out.append(char(v >> 8 & 0xFF));
}
void appendU32(QByteArray& out, std::uint32_t v)
{
    appendU16(out, v & 0xFFFF);
    appendU16(out, v >> 16);
}

BmpError reject(BmpError error, const char* why)
{
    qCDebug(lcBmp) << "BMP rejected:" << bmpErrorText(error) << "-" << why;
    return error;
}

// Bytes per stored row: rows are padded to a multiple of four bytes.
qint64 rowStride(qint64 width, int bitsPerPixel)
{
    return (width * bitsPerPixel + 31) / 32 * 4;
}

// The header, colour table and row bytes of an image with the given geometry.
QByteArray writeBmp(const Bitmap& bitmap, int bitsPerPixel, std::span<const QRgb> palette, BmpLayout layout,
                    const auto& writeRow)
{
    const qint64 stride = rowStride(bitmap.width(), bitsPerPixel);
    const qint64 pixelBytes = stride * bitmap.height();
    const qint64 headerBytes =
        (layout == BmpLayout::File ? fileHeaderSize : 0) + infoHeaderSize + 4 * qint64(palette.size());

    QByteArray out;
    out.reserve(headerBytes + pixelBytes);
    if (layout == BmpLayout::File) {
        out.append("BM", 2);
        appendU32(out, std::uint32_t(headerBytes + pixelBytes));
        appendU32(out, 0); // two reserved words
        appendU32(out, std::uint32_t(headerBytes));
    }
    appendU32(out, infoHeaderSize);
    appendU32(out, std::uint32_t(bitmap.width()));
    appendU32(out, std::uint32_t(bitmap.height())); // positive: bottom-up
    appendU16(out, 1);                              // planes
    appendU16(out, std::uint32_t(bitsPerPixel));
    appendU32(out, 0); // uncompressed
    appendU32(out, std::uint32_t(pixelBytes));
    appendU32(out, 0); // horizontal resolution
    appendU32(out, 0); // vertical resolution
    const bool fullTable = palette.size() == (std::size_t(1) << bitsPerPixel);
    appendU32(out, fullTable ? 0 : std::uint32_t(palette.size())); // colours used
    appendU32(out, 0);                                             // colours important
    for (const QRgb c : palette) {
        out.append(char(qBlue(c)));
        out.append(char(qGreen(c)));
        out.append(char(qRed(c)));
        out.append(char(0));
    }
    QByteArray row(stride, '\0');
    for (int y = bitmap.height() - 1; y >= 0; --y) {
        row.fill('\0');
        if (!writeRow(bitmap.constScanLine(y), reinterpret_cast<unsigned char*>(row.data()))) return {};
        out.append(row);
    }
    return out;
}

// A rectangle of an image's rows: `in(y)` is the stored row of image row y,
// `out(y)` the output row for the rectangle's row y.
template <typename In, typename Out>
struct RowsOf {
    In in;
    qint64 left, width, top, height;
    Out out;
};
template <typename In, typename Out>
RowsOf(In, qint64, qint64, qint64, qint64, Out) -> RowsOf<In, Out>;

// `width` pixels of a palettized row, Bits per pixel with the leftmost in
// the high bits of each byte, from pixel `skip` of the byte at `in`, looked up
// in `table`, which every value of Bits bits indexes. A byte at a time, so
// that a row costs a few instructions a pixel: the card sheet's cells are
// decoded as cards first show them. Returns the largest index met when
// Checked (for a short colour table), else 0. Reads only the bytes that hold
// the row's pixels.
template <int Bits, bool Checked>
unsigned unpackPalettizedRow(const unsigned char* in, int skip, qint64 width, const QRgb* table, QRgb* out)
{
    constexpr int perByte = 8 / Bits;
    constexpr unsigned mask = (1u << Bits) - 1;
    unsigned seen = 0;
    const auto put = [&](unsigned byte, int k) {
        const unsigned index = (byte >> (8 - Bits * (k + 1))) & mask;
        if constexpr (Checked) seen = std::max(seen, index);
        *out++ = table[index];
    };
    if (skip > 0) {
        const unsigned byte = *in++;
        for (int k = skip; k < perByte && width > 0; ++k, --width) put(byte, k);
    }
    for (; width >= perByte; width -= perByte) {
        const unsigned byte = *in++;
        for (int k = 0; k < perByte; ++k) put(byte, k);
    }
    if (width > 0) {
        const unsigned byte = *in;
        for (int k = 0; k < width; ++k) put(byte, k);
    }
    return seen;
}

// The rows of a palettized image: Bits per pixel, the leftmost pixel in the
// high bits of each byte. False when a pixel indexes past the colour table.
template <int Bits, typename In, typename Out>
bool decodePalettized(const RowsOf<In, Out>& rows, const std::vector<QRgb>& palette)
{
    constexpr int perByte = 8 / Bits;
    // A full table is indexed by every value a pixel can hold; a short one
    // is padded, and a pixel in the padding rejects the image.
    std::array<QRgb, 1u << Bits> table{};
    std::copy(palette.begin(), palette.end(), table.begin());
    const unsigned limit = unsigned(palette.size());
    const bool full = limit == (1u << Bits);
    const int skip = int(rows.left % perByte);
    for (qint64 y = 0; y < rows.height; ++y) {
        const unsigned char* in = rows.in(rows.top + y) + rows.left / perByte;
        QRgb* out = rows.out(y);
        if (full) {
            unpackPalettizedRow<Bits, false>(in, skip, rows.width, table.data(), out);
        } else if (unpackPalettizedRow<Bits, true>(in, skip, rows.width, table.data(), out) >= limit) {
            return false;
        }
    }
    return true;
}

// `width` pixels of a row of 24 (Step 3) or 32 (Step 4) bits a pixel, stored
// blue, green, red (and a byte ignored). Where the machine is little-endian,
// each pixel is one four-byte read but the row's last, whose fourth byte may
// lie past the data.
template <int Step>
void unpackDirectRow(const unsigned char* in, qint64 width, QRgb* out)
{
    qint64 x = 0;
    if constexpr (std::endian::native == std::endian::little) {
        for (; x + 1 < width; ++x, in += Step) {
            std::uint32_t bgrx;
            std::memcpy(&bgrx, in, sizeof bgrx);
            out[x] = 0xFF000000u | (bgrx & 0x00FFFFFFu);
        }
    }
    for (; x < width; ++x, in += Step) out[x] = qRgb(in[2], in[1], in[0]);
}

} // namespace

const char* bmpErrorText(BmpError error)
{
    switch (error) {
    case BmpError::None: return "no error";
    case BmpError::Truncated: return "truncated";
    case BmpError::Malformed: return "malformed";
    case BmpError::Unsupported: return "unsupported";
    case BmpError::TooLarge: return "too large";
    }
    return "unknown";
}

namespace {

// Where the parts of a checked image lie, and how its rows are stored.
struct Layout {
    qint64 width = 0;
    qint64 height = 0;
    bool topDown = false;
    int bitsPerPixel = 0;
    std::vector<QRgb> palette;
    qint64 pixelsAt = 0;
    qint64 stride = 0;
};

BmpError parse(QByteArrayView data, Layout& layout)
{
    const qsizetype size = data.size();
    const bool fileHeader = size >= 2 && data[0] == 'B' && data[1] == 'M';
    const qsizetype info = fileHeader ? fileHeaderSize : 0;
    if (size < info + 4) return reject(BmpError::Truncated, "no info header");

    // The later header versions start with the same 40 bytes; their extra
    // fields (colour masks, colour space) do not matter for uncompressed data.
    const std::uint32_t infoSize = readU32(data, info);
    if (infoSize == 12) return reject(BmpError::Unsupported, "old-style core header");
    if (infoSize != 40 && infoSize != 52 && infoSize != 56 && infoSize != 108 && infoSize != 124)
        return reject(BmpError::Malformed, "unknown info header size");
    if (size < info + qsizetype(infoSize)) return reject(BmpError::Truncated, "info header cut short");

    const qint64 width = readI32(data, info + 4);
    const qint64 storedHeight = readI32(data, info + 8);
    const int planes = readU16(data, info + 12);
    const int bitsPerPixel = readU16(data, info + 14);
    const std::uint32_t compression = readU32(data, info + 16);
    const std::uint32_t coloursUsed = readU32(data, info + 32);

    if (planes != 1) return reject(BmpError::Malformed, "plane count is not 1");
    if (width <= 0 || storedHeight == 0) return reject(BmpError::Malformed, "empty or negative size");
    if (bitsPerPixel != 1 && bitsPerPixel != 4 && bitsPerPixel != 8 && bitsPerPixel != 24 && bitsPerPixel != 32)
        return reject(BmpError::Unsupported, "bit count");
    if (compression != 0) return reject(BmpError::Unsupported, "compressed");

    const bool topDown = storedHeight < 0;
    const qint64 height = topDown ? -storedHeight : storedHeight;
    if (width > Bitmap::maxDimension || height > Bitmap::maxDimension || width * height > Bitmap::maxPixels)
        return reject(BmpError::TooLarge, "dimensions beyond the limits");

    // Palettized images index a table of up to 2^bits entries (all of them when
    // the count is 0); direct-colour images may carry an optional table.
    const bool palettized = bitsPerPixel <= 8;
    const std::uint32_t tableLimit = palettized ? 1u << bitsPerPixel : 256;
    if (coloursUsed > tableLimit) return reject(BmpError::Malformed, "colour table too long");
    const std::uint32_t tableSize = coloursUsed != 0 ? coloursUsed : (palettized ? tableLimit : 0);
    const qint64 tableAt = info + infoSize;
    const qint64 tableEnd = tableAt + 4 * qint64(tableSize);
    if (size < tableEnd) return reject(BmpError::Truncated, "colour table cut short");

    qint64 pixelsAt = tableEnd;
    if (fileHeader) {
        pixelsAt = readU32(data, 10);
        if (pixelsAt < tableEnd) return reject(BmpError::Malformed, "pixel offset inside the headers");
    }
    const qint64 stride = rowStride(width, bitsPerPixel);
    if (pixelsAt > size || size - pixelsAt < stride * height) return reject(BmpError::Truncated, "pixels cut short");

    layout.palette.resize(tableSize);
    for (std::uint32_t i = 0; i < tableSize; ++i) {
        const auto* p = reinterpret_cast<const unsigned char*>(data.data()) + tableAt + 4 * qsizetype(i);
        layout.palette[i] = qRgb(p[2], p[1], p[0]);
    }
    layout.width = width;
    layout.height = height;
    layout.topDown = topDown;
    layout.bitsPerPixel = bitsPerPixel;
    layout.pixelsAt = pixelsAt;
    layout.stride = stride;
    return BmpError::None;
}

// Decodes `region` (within the image) of a checked image into `out`, a bitmap
// of the region's size.
BmpError decode(QByteArrayView data, const Layout& layout, const QRect& region, Bitmap& out)
{
    // Every pixel is written below before any is read.
    Bitmap bitmap = Bitmap::forOverwrite(region.width(), region.height());
    if (bitmap.isNull()) return reject(BmpError::TooLarge, "allocation failed");

    const auto* pixels = reinterpret_cast<const unsigned char*>(data.data()) + layout.pixelsAt;
    // Image row y is stored at row (topDown ? y : height - 1 - y).
    auto rowIn = [&](qint64 y) { return pixels + (layout.topDown ? y : layout.height - 1 - y) * layout.stride; };
    const RowsOf rows{rowIn,        region.left(),   region.width(),
                      region.top(), region.height(), [&](qint64 y) { return bitmap.scanLine(static_cast<int>(y)); }};
    bool inTable = true;
    switch (layout.bitsPerPixel) {
    case 1: inTable = decodePalettized<1>(rows, layout.palette); break;
    case 4: inTable = decodePalettized<4>(rows, layout.palette); break;
    case 8: inTable = decodePalettized<8>(rows, layout.palette); break;
    case 24:
        for (qint64 y = 0; y < rows.height; ++y)
            unpackDirectRow<3>(rows.in(rows.top + y) + rows.left * 3, rows.width, rows.out(y));
        break;
    default:
        for (qint64 y = 0; y < rows.height; ++y)
            unpackDirectRow<4>(rows.in(rows.top + y) + rows.left * 4, rows.width, rows.out(y));
    }
    if (!inTable) return reject(BmpError::Malformed, "pixel beyond the colour table");
    out = std::move(bitmap);
    return BmpError::None;
}

} // namespace

BmpError loadBmp(QByteArrayView data, BmpImage& image)
{
    Layout layout;
    if (const BmpError error = parse(data, layout); error != BmpError::None) return error;
    Bitmap bitmap;
    const QRect whole(0, 0, int(layout.width), int(layout.height));
    if (const BmpError error = decode(data, layout, whole, bitmap); error != BmpError::None) return error;
    image.bitmap = std::move(bitmap);
    image.bitsPerPixel = layout.bitsPerPixel;
    image.palette = std::move(layout.palette);
    return BmpError::None;
}

BmpError inspectBmp(QByteArrayView data, QSize& size)
{
    Layout layout;
    if (const BmpError error = parse(data, layout); error != BmpError::None) return error;
    size = QSize(int(layout.width), int(layout.height));
    return BmpError::None;
}

BmpError loadBmpRegion(QByteArrayView data, const QRect& region, Bitmap& bitmap)
{
    Layout layout;
    if (const BmpError error = parse(data, layout); error != BmpError::None) return error;
    if (region.isEmpty() || !QRect(0, 0, int(layout.width), int(layout.height)).contains(region))
        return reject(BmpError::Malformed, "region outside the image");
    return decode(data, layout, region, bitmap);
}

QByteArray saveBmp(const Bitmap& bitmap, BmpLayout layout)
{
    if (bitmap.isNull()) return {};
    const int width = bitmap.width();
    return writeBmp(bitmap, 24, {}, layout, [width](const QRgb* in, unsigned char* out) {
        for (int x = 0; x < width; ++x) {
            out[3 * x] = static_cast<unsigned char>(qBlue(in[x]));
            out[3 * x + 1] = static_cast<unsigned char>(qGreen(in[x]));
            out[3 * x + 2] = static_cast<unsigned char>(qRed(in[x]));
        }
        return true;
    });
}

QByteArray savePalettizedBmp(const Bitmap& bitmap, int bitsPerPixel, std::span<const QRgb> palette, BmpLayout layout)
{
    if (bitmap.isNull()) return {};
    if (bitsPerPixel != 1 && bitsPerPixel != 4 && bitsPerPixel != 8) return {};
    if (palette.empty() || palette.size() > (std::size_t(1) << bitsPerPixel)) return {};

    // Colours compare on their 24 colour bits; the first entry of a colour wins.
    QHash<QRgb, unsigned> indexOf;
    for (std::size_t i = palette.size(); i-- > 0;) indexOf.insert(palette[i] | opaqueAlpha, unsigned(i));

    const int width = bitmap.width();
    const int perByte = 8 / bitsPerPixel;
    return writeBmp(bitmap, bitsPerPixel, palette, layout, [&](const QRgb* in, unsigned char* out) {
        for (int x = 0; x < width; ++x) {
            const auto found = indexOf.constFind(in[x] | opaqueAlpha);
            if (found == indexOf.cend()) return false;
            const int shift = 8 - bitsPerPixel * (1 + x % perByte);
            out[x / perByte] = static_cast<unsigned char>(out[x / perByte] | found.value() << shift);
        }
        return true;
    });
}

} // namespace platform
