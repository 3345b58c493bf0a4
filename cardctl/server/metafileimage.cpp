/*
 * Packs an image into the device-independent bitmap described in metafileimage.h. packDib writes
 * the 40-byte header and, for 8 bits, the colour table with the little-endian helpers, then emits
 * the rows from the bottom scanline up. Each 8-bit pixel becomes the index of its nearest palette
 * entry, cached per distinct colour.
 */
#include "metafileimage.h"

#include "platform/graphics/bitmap.h"
#include "platform/graphics/color.h"

#include <limits>
#include <unordered_map>

namespace metafileimage {

namespace {

void appendLe16(QByteArray& out, std::uint16_t v)
{
    out.append(char(v & 0xFF));
    out.append(char(v >> 8));
}

void appendLe32(QByteArray& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) out.append(char((v >> (8 * i)) & 0xFF));
}

// Squared RGB distance, so no square root is needed. Ties keep the earlier entry because the test
// is strict, and an exact match ends the search. For example, (250,0,0) against entries (255,0,0)
// and (204,0,0) gives 25 and 2116, so index 0 wins.
int nearestEntry(QRgb colour, std::span<const QRgb> palette)
{
    int best = 0;
    int bestDistance = std::numeric_limits<int>::max();
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const int dr = qRed(colour) - qRed(palette[i]);
        const int dg = qGreen(colour) - qGreen(palette[i]);
        const int db = qBlue(colour) - qBlue(palette[i]);
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = int(i);
            if (distance == 0) break;
        }
    }
    return best;
}

} // namespace

// For example, depth 16 gives 32, depth 4 gives 8, and 24 stays 24.
int dibBitsForDisplay(int depth)
{
    if (depth == 32 || depth == 24) return depth;
    if (depth <= 8) return 8;
    return 32;
}

std::vector<QRgb> standardPalette256()
{
    std::vector<QRgb> palette(platform::defaultPalette16.begin(), platform::defaultPalette16.end());
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b) palette.push_back(qRgb(r * 51, g * 51, b * 51));
    // The greys fill whatever space is left up to 256. With sixteen standard colours plus the
    // 216-entry cube, that is 24 greys, running from 8 to 238 in steps of 10.
    for (int i = 0; palette.size() < 256; ++i) palette.push_back(qRgb(8 + i * 10, 8 + i * 10, 8 + i * 10));
    return palette;
}

QByteArray packDib(const QImage& pixels, int bitsPerPixel, std::span<const QRgb> palette)
{
    if (pixels.isNull() || !platform::Bitmap::sizeAllowed(pixels.size())) return {};
    if (bitsPerPixel != 8 && bitsPerPixel != 24 && bitsPerPixel != 32) return {};
    if (bitsPerPixel == 8 && palette.size() != 256) return {};

    // After this conversion every scanline can be read as an array of QRgb, whatever the source
    // format was.
    const QImage rgb = pixels.convertToFormat(QImage::Format_RGB32);
    const int width = rgb.width();
    const int height = rgb.height();
    // For example, a width of 3 at 24 bits gives 9 bytes of pixels, padded to a 12-byte row.
    const int stride = rowStride(width, bitsPerPixel);

    QByteArray out;
    out.reserve(headerSize + (bitsPerPixel == 8 ? 1024 : 0) + stride * height);
    appendLe32(out, headerSize);
    appendLe32(out, std::uint32_t(width));
    appendLe32(out, std::uint32_t(height)); // positive: rows bottom-up
    appendLe16(out, 1);                     // planes
    appendLe16(out, std::uint16_t(bitsPerPixel));
    for (int i = 0; i < 6; ++i) appendLe32(out, 0); // compression, image size, resolutions, colours used/important

    if (bitsPerPixel == 8) {
        for (const QRgb entry : palette) {
            out.append(char(qBlue(entry)));
            out.append(char(qGreen(entry)));
            out.append(char(qRed(entry)));
            out.append('\0'); // the reserved byte is defined, not left as whatever memory held
        }
    }

    // Maps each distinct colour to its palette index, so the 256-entry search runs once per colour
    // rather than once per pixel.
    std::unordered_map<QRgb, int> indexOf;
    // Writing the last scanline first matches the positive height in the header, which declares
    // the rows bottom-up.
    for (int y = height - 1; y >= 0; --y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        const qsizetype rowStart = out.size();
        for (int x = 0; x < width; ++x) {
            const QRgb p = line[x];
            switch (bitsPerPixel) {
            case 8: {
                auto found = indexOf.find(p);
                if (found == indexOf.end()) found = indexOf.emplace(p, nearestEntry(p, palette)).first;
                out.append(char(found->second));
                break;
            }
            case 24:
                out.append(char(qBlue(p)));
                out.append(char(qGreen(p)));
                out.append(char(qRed(p)));
                break;
            default:
                out.append(char(qBlue(p)));
                out.append(char(qGreen(p)));
                out.append(char(qRed(p)));
                out.append('\0');
                break;
            }
        }
        while (out.size() - rowStart < stride) out.append('\0');
    }
    return out;
}

} // namespace metafileimage
