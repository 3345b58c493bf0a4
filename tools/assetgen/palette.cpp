#include "palette.h"

namespace assetgen {

const std::array<QRgb, paletteSize>& vgaPalette()
{
    static const std::array<QRgb, paletteSize> table = {
        qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
        qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
        qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
        qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255),
    };
    return table;
}

QColor colour(Pal p)
{
    return QColor(vgaPalette()[static_cast<std::size_t>(p)]);
}

std::uint8_t nearestIndex(QRgb c)
{
    const auto& table = vgaPalette();
    int best = 0;
    long bestDistance = -1;
    for (int i = 0; i < paletteSize; ++i) {
        const long dr = qRed(c) - qRed(table[i]);
        const long dg = qGreen(c) - qGreen(table[i]);
        const long db = qBlue(c) - qBlue(table[i]);
        const long d = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return static_cast<std::uint8_t>(best);
}

QImage quantizeToPalette(const QImage& image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    QImage out(rgb.size(), QImage::Format_Indexed8);
    QList<QRgb> table(vgaPalette().begin(), vgaPalette().end());
    out.setColorTable(table);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* src = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        uchar* dst = out.scanLine(y);
        for (int x = 0; x < rgb.width(); ++x) dst[x] = nearestIndex(src[x]);
    }
    return out;
}

} // namespace assetgen
