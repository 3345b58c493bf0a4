/*
 * Reads and writes icon file images made of 32-bit uncompressed bitmaps, using little-endian
 * helpers. decodeIcon checks the directory, and uses readEntry to accept only entries whose header
 * and pixels lie wholly inside the data. It keeps the largest of these and turns its bottom-up
 * BGRA rows into top-down ARGB32, applying the 1-bit mask only when every alpha byte is zero.
 * encodeIcon writes the reverse: a one-entry directory, a 40-byte info header, bottom-up pixels
 * and a mask built from alpha.
 */
#include "iconcodec.h"

#include <cstdint>

namespace platform {

namespace {

constexpr qsizetype dirHeader = 6;
constexpr qsizetype dirEntry = 16;
constexpr qsizetype infoHeader = 40;

// The caller must make sure the 4 or 2 bytes at `at` lie inside `d`; neither helper checks.
std::uint32_t u32(QByteArrayView d, qsizetype at)
{
    const auto* p = reinterpret_cast<const unsigned char*>(d.data()) + at;
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}
std::uint16_t u16(QByteArrayView d, qsizetype at)
{
    const auto* p = reinterpret_cast<const unsigned char*>(d.data()) + at;
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

void put16(QByteArray& out, std::uint32_t v)
{
    out.append(char(v & 0xFF));
    out.append(char(v >> 8 & 0xFF));
}
void put32(QByteArray& out, std::uint32_t v)
{
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// Mask rows are padded to whole 32-bit words: width 33 needs (33 + 31) / 32 * 4 = 8 bytes per row.
qint64 maskStride(qint64 width)
{
    return (width + 31) / 32 * 4;
}

struct Entry {
    qint64 width = 0;
    qint64 height = 0;
    qsizetype dib = 0; // offset of the info header
};

// An entry whose image is a 32-bit uncompressed bitmap lying wholly inside the data.
bool readEntry(QByteArrayView data, qsizetype at, Entry& e)
{
    // The size and offset are widened to 64 bits, so the sums and differences below cannot wrap.
    const qint64 bytes = u32(data, at + 8);
    const qint64 offset = u32(data, at + 12);
    // offset ≤ size is tested first so that size − offset is not negative; with bytes ≥ 40 the
    // whole info header lies inside the data.
    if (offset > data.size() || bytes > data.size() - offset || bytes < infoHeader) return false;
    if (u32(data, offset) != infoHeader) return false;
    const qint64 width = static_cast<std::int32_t>(u32(data, offset + 4));
    const qint64 doubleHeight = static_cast<std::int32_t>(u32(data, offset + 8));
    if (u16(data, offset + 12) != 1 || u16(data, offset + 14) != 32 || u32(data, offset + 16) != 0) return false;
    // The header's height counts the colour image and the mask together, so it must be even: a 32
    // x 32 icon states 64.
    if (width < 1 || width > maxIconSide || doubleHeight < 2 || doubleHeight % 2 != 0 || doubleHeight / 2 > maxIconSide)
        return false;
    const qint64 height = doubleHeight / 2;
    // Header, 4 bytes per pixel and the mask must all fit: 32 x 32 takes 40 + 4096 + 128 = 4264
    // bytes. Sides of at most 256 keep the product small.
    if (infoHeader + width * height * 4 + maskStride(width) * height > bytes) return false;
    e = {width, height, qsizetype(offset)};
    return true;
}

} // namespace

QImage decodeIcon(QByteArrayView data)
{
    if (data.size() < dirHeader) return {};
    const int type = u16(data, 2);
    const qsizetype count = u16(data, 4);
    // Reserved word 0, type 1 or 2, and at least one image; the size check after it covers every
    // directory entry, so the reads readEntry makes within an entry stay inside.
    if (u16(data, 0) != 0 || (type != 1 && type != 2) || count == 0) return {};
    if (data.size() < dirHeader + dirEntry * count) return {};

    Entry best;
    for (qsizetype i = 0; i < count; ++i) {
        Entry e;
        // Entries that fail readEntry are passed over; the most pixels win, and on a tie the
        // earlier entry stays.
        if (readEntry(data, dirHeader + dirEntry * i, e) && e.width * e.height > best.width * best.height) best = e;
    }
    if (best.width == 0) return {};

    const int w = int(best.width), h = int(best.height);
    QImage image(w, h, QImage::Format_ARGB32);
    if (image.isNull()) return {};
    const auto* pixels = reinterpret_cast<const unsigned char*>(data.data()) + best.dib + infoHeader;
    const unsigned char* mask = pixels + qsizetype(w) * h * 4;
    const qint64 stride = maskStride(w);
    bool anyAlpha = false;
    for (int y = 0; y < h; ++y) {
        // Stored rows run bottom-up, so output row 0 reads the last stored row.
        const unsigned char* in = pixels + qsizetype(h - 1 - y) * w * 4;
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            out[x] = qRgba(in[4 * x + 2], in[4 * x + 1], in[4 * x], in[4 * x + 3]);
            anyAlpha = anyAlpha || in[4 * x + 3] != 0;
        }
    }
    // Older 32-bit icons leave the alpha bytes 0 and cut their shape with the mask alone.
    if (!anyAlpha) {
        for (int y = 0; y < h; ++y) {
            const unsigned char* row = mask + (h - 1 - y) * stride;
            auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < w; ++x) {
                // A set bit, most significant bit first, marks a transparent pixel; every other
                // pixel is made fully opaque.
                const bool transparent = row[x / 8] & (0x80 >> (x % 8));
                out[x] = transparent ? qRgba(0, 0, 0, 0) : (out[x] | 0xFF000000u);
            }
        }
    }
    return image;
}

QByteArray encodeIcon(const QImage& source)
{
    if (source.isNull() || source.width() > maxIconSide || source.height() > maxIconSide) return {};
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    const int w = image.width(), h = image.height();
    const qint64 stride = maskStride(w);
    const qint64 imageBytes = infoHeader + qint64(w) * h * 4 + stride * h;

    QByteArray out;
    out.reserve(qsizetype(dirHeader + dirEntry + imageBytes));
    put16(out, 0);
    put16(out, 1); // an icon
    put16(out, 1); // one image
    // A side of 256 does not fit the entry's byte and is written as 0.
    out.append(char(w == 256 ? 0 : w));
    out.append(char(h == 256 ? 0 : h));
    out.append('\0'); // no colour table
    out.append('\0');
    put16(out, 1);  // planes
    put16(out, 32); // bits per pixel
    put32(out, std::uint32_t(imageBytes));
    // The image follows the header and the one entry, at offset 6 + 16 = 22.
    put32(out, std::uint32_t(dirHeader + dirEntry));

    put32(out, infoHeader);
    put32(out, std::uint32_t(w));
    put32(out, std::uint32_t(2 * h)); // colour image and mask, one above the other
    put16(out, 1);
    put16(out, 32);
    put32(out, 0); // uncompressed
    // The size of the pixels and the mask: for 16 x 16, 1024 + 64 = 1088 bytes.
    put32(out, std::uint32_t(imageBytes - infoHeader));
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);

    // Rows are written bottom-up in blue, green, red, alpha order, the layout decodeIcon reads
    // back.
    for (int y = h - 1; y >= 0; --y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            out.append(char(qBlue(row[x])));
            out.append(char(qGreen(row[x])));
            out.append(char(qRed(row[x])));
            out.append(char(qAlpha(row[x])));
        }
    }
    // The mask marks the fully transparent pixels, for readers that ignore alpha.
    for (int y = h - 1; y >= 0; --y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        QByteArray bits(stride, '\0');
        for (int x = 0; x < w; ++x)
            if (qAlpha(row[x]) == 0) bits[x / 8] = char(bits[x / 8] | (0x80 >> (x % 8)));
        out.append(bits);
    }
    return out;
}

} // namespace platform
