#include "bmpwriter.h"

#include <QFile>

#include <cstdint>

namespace assetgen {
namespace {

constexpr std::int32_t pixelsPerMetre = 3780; // 96 dpi

void put16(QByteArray& out, std::uint16_t v)
{
    out.append(static_cast<char>(v & 0xff));
    out.append(static_cast<char>(v >> 8));
}

void put32(QByteArray& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) out.append(static_cast<char>((v >> (8 * i)) & 0xff));
}

int rowStride(int width, int bitsPerPixel)
{
    return ((width * bitsPerPixel + 31) / 32) * 4;
}

// BITMAPINFOHEADER; `storedHeight` is doubled inside icon files.
void putInfoHeader(QByteArray& out, int width, int storedHeight, int bitsPerPixel, int colours, std::uint32_t imageSize)
{
    put32(out, 40);
    put32(out, static_cast<std::uint32_t>(width));
    put32(out, static_cast<std::uint32_t>(storedHeight));
    put16(out, 1);
    put16(out, static_cast<std::uint16_t>(bitsPerPixel));
    put32(out, 0); // BI_RGB
    put32(out, imageSize);
    put32(out, pixelsPerMetre);
    put32(out, pixelsPerMetre);
    put32(out, static_cast<std::uint32_t>(colours));
    put32(out, 0);
}

void putColourTable(QByteArray& out, const QImage& indexed, int entries)
{
    const QList<QRgb> table = indexed.colorTable();
    for (int i = 0; i < entries; ++i) {
        const QRgb c = i < table.size() ? table[i] : qRgb(0, 0, 0);
        out.append(static_cast<char>(qBlue(c)));
        out.append(static_cast<char>(qGreen(c)));
        out.append(static_cast<char>(qRed(c)));
        out.append('\0');
    }
}

// Pixel rows, bottom-up, of an Indexed8 image packed at 4 or 8 bits.
QByteArray packIndexed(const QImage& indexed, int bitsPerPixel)
{
    const int stride = rowStride(indexed.width(), bitsPerPixel);
    QByteArray bits(stride * indexed.height(), '\0');
    for (int y = 0; y < indexed.height(); ++y) {
        const uchar* src = indexed.constScanLine(y);
        char* dst = bits.data() + (indexed.height() - 1 - y) * stride;
        for (int x = 0; x < indexed.width(); ++x) {
            if (bitsPerPixel == 8) dst[x] = static_cast<char>(src[x]);
            else if (x % 2 == 0) dst[x / 2] = static_cast<char>((src[x] & 0x0f) << 4);
            else dst[x / 2] = static_cast<char>(dst[x / 2] | (src[x] & 0x0f));
        }
    }
    return bits;
}

QByteArray encodeIndexed(const QImage& indexed, int bitsPerPixel)
{
    Q_ASSERT(indexed.format() == QImage::Format_Indexed8);
    const int colours = 1 << bitsPerPixel;
    const QByteArray bits = packIndexed(indexed, bitsPerPixel);
    const std::uint32_t offset = 14 + 40 + 4 * colours;
    QByteArray out;
    out.append("BM");
    put32(out, offset + static_cast<std::uint32_t>(bits.size()));
    put32(out, 0);
    put32(out, offset);
    putInfoHeader(out, indexed.width(), indexed.height(), bitsPerPixel, colours,
                  static_cast<std::uint32_t>(bits.size()));
    putColourTable(out, indexed, colours);
    out.append(bits);
    return out;
}

} // namespace

QByteArray encodeBmp4(const QImage& indexed)
{
    Q_ASSERT(indexed.colorCount() <= 16);
    return encodeIndexed(indexed, 4);
}

QByteArray encodeBmp24(const QImage& image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    const int stride = rowStride(rgb.width(), 24);
    QByteArray bits(stride * rgb.height(), '\0');
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* src = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        char* dst = bits.data() + (rgb.height() - 1 - y) * stride;
        for (int x = 0; x < rgb.width(); ++x) {
            dst[3 * x] = static_cast<char>(qBlue(src[x]));
            dst[3 * x + 1] = static_cast<char>(qGreen(src[x]));
            dst[3 * x + 2] = static_cast<char>(qRed(src[x]));
        }
    }
    const std::uint32_t offset = 14 + 40;
    QByteArray out;
    out.append("BM");
    put32(out, offset + static_cast<std::uint32_t>(bits.size()));
    put32(out, 0);
    put32(out, offset);
    putInfoHeader(out, rgb.width(), rgb.height(), 24, 0, static_cast<std::uint32_t>(bits.size()));
    out.append(bits);
    return out;
}

QByteArray encodeIco(const std::vector<IconImage>& images)
{
    // Each entry is a DIB without file header: info header with doubled
    // height, colour table, colour pixels, then the 1-bit AND mask where set
    // bits are transparent.
    std::vector<QByteArray> entries;
    for (const IconImage& icon : images) {
        const int w = icon.indexed.width();
        const int h = icon.indexed.height();
        const QImage alpha = icon.alpha.convertToFormat(QImage::Format_ARGB32);
        QImage colourPart = icon.indexed;
        const int maskStride = rowStride(w, 1);
        QByteArray mask(maskStride * h, '\0');
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                if (qAlpha(alpha.pixel(x, y)) < 128) {
                    colourPart.setPixel(x, y, 0);
                    mask[(h - 1 - y) * maskStride + x / 8] =
                        static_cast<char>(mask[(h - 1 - y) * maskStride + x / 8] | (0x80 >> (x % 8)));
                }
            }
        }
        const QByteArray bits = packIndexed(colourPart, icon.bitsPerPixel);
        QByteArray entry;
        putInfoHeader(entry, w, 2 * h, icon.bitsPerPixel, 0, static_cast<std::uint32_t>(bits.size() + mask.size()));
        putColourTable(entry, colourPart, 1 << icon.bitsPerPixel);
        entry.append(bits);
        entry.append(mask);
        entries.push_back(entry);
    }

    QByteArray out;
    put16(out, 0);
    put16(out, 1); // icon
    put16(out, static_cast<std::uint16_t>(images.size()));
    std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        const IconImage& icon = images[i];
        out.append(static_cast<char>(icon.indexed.width() & 0xff));
        out.append(static_cast<char>(icon.indexed.height() & 0xff));
        out.append(static_cast<char>(icon.bitsPerPixel == 4 ? 16 : 0));
        out.append('\0');
        put16(out, 1);
        put16(out, static_cast<std::uint16_t>(icon.bitsPerPixel));
        put32(out, static_cast<std::uint32_t>(entries[i].size()));
        put32(out, offset);
        offset += static_cast<std::uint32_t>(entries[i].size());
    }
    for (const QByteArray& entry : entries) out.append(entry);
    return out;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    return file.write(bytes) == bytes.size() && file.flush();
}

} // namespace assetgen
