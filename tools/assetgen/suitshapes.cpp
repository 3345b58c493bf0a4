/*
 * Supplies the suit signs. Each suit is a vector outline in the unit square, rasterised into a
 * coverage mask by supersampling only the left half and mirroring it; masks then become Glyph rows
 * of ink and '.'. Sized glyphs keep their outline so that a denser card can rasterise it again,
 * and the tiny index signs are hand-drawn halves with the outline attached the same way. The index
 * and pip glyphs are function statics, built on the first call and returned by reference.
 */
#include "suitshapes.h"

#include <QPainter>

namespace assetgen {

Pal suitInk(int suit)
{
    return (suit == Diamonds || suit == Hearts) ? Pal::DarkRed : Pal::Black;
}

QPainterPath suitPath(int suit)
{
    QPainterPath p;
    switch (suit) {
    case Hearts:
        p.moveTo(0.5, 1.0);
        // The outline is traced from the bottom point up the left lobe, into the notch at (0.5,
        // 0.2), and down the right lobe back to the point.
        p.cubicTo(0.30, 0.78, 0.0, 0.55, 0.0, 0.29);
        p.cubicTo(0.0, 0.10, 0.12, 0.0, 0.27, 0.0);
        p.cubicTo(0.39, 0.0, 0.47, 0.08, 0.5, 0.2);
        p.cubicTo(0.53, 0.08, 0.61, 0.0, 0.73, 0.0);
        p.cubicTo(0.88, 0.0, 1.0, 0.10, 1.0, 0.29);
        p.cubicTo(1.0, 0.55, 0.70, 0.78, 0.5, 1.0);
        break;
    case Diamonds:
        p.moveTo(0.5, 0.0);
        p.cubicTo(0.62, 0.2, 0.8, 0.38, 1.0, 0.5);
        p.cubicTo(0.8, 0.62, 0.62, 0.8, 0.5, 1.0);
        p.cubicTo(0.38, 0.8, 0.2, 0.62, 0.0, 0.5);
        p.cubicTo(0.2, 0.38, 0.38, 0.2, 0.5, 0.0);
        break;
    case Spades:
        p.moveTo(0.5, 0.0);
        p.cubicTo(0.62, 0.16, 1.0, 0.36, 1.0, 0.58);
        p.cubicTo(1.0, 0.72, 0.89, 0.80, 0.77, 0.80);
        p.cubicTo(0.66, 0.80, 0.58, 0.75, 0.54, 0.68);
        p.cubicTo(0.56, 0.82, 0.62, 0.93, 0.74, 1.0);
        p.lineTo(0.26, 1.0);
        p.cubicTo(0.38, 0.93, 0.44, 0.82, 0.46, 0.68);
        p.cubicTo(0.42, 0.75, 0.34, 0.80, 0.23, 0.80);
        p.cubicTo(0.11, 0.80, 0.0, 0.72, 0.0, 0.58);
        p.cubicTo(0.0, 0.36, 0.38, 0.16, 0.5, 0.0);
        break;
    default: // Clubs
        // Winding fill makes the overlapping ellipses, rectangle and stem fill as one union; under
        // the default odd-even rule the overlaps would become holes.
        p.setFillRule(Qt::WindingFill);
        p.addEllipse(QPointF(0.5, 0.245), 0.235, 0.235);
        p.addEllipse(QPointF(0.235, 0.57), 0.235, 0.235);
        p.addEllipse(QPointF(0.765, 0.57), 0.235, 0.235);
        p.addRect(0.36, 0.35, 0.28, 0.3);
        QPainterPath stem;
        stem.moveTo(0.46, 0.5);
        stem.cubicTo(0.46, 0.78, 0.4, 0.92, 0.26, 1.0);
        stem.lineTo(0.74, 1.0);
        stem.cubicTo(0.6, 0.92, 0.54, 0.78, 0.54, 0.5);
        stem.closeSubpath();
        p.addPath(stem);
        break;
    }
    return p;
}

Mask rasteriseSymmetric(const QPainterPath& unitPath, int w, int h)
{
    // Each mask pixel is sampled as 8 by 8 antialiased subpixels, whose grey values are summed
    // below.
    constexpr int sub = 8;
    QImage cover(w * sub, h * sub, QImage::Format_Grayscale8);
    cover.fill(0);
    {
        QPainter p(&cover);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.scale(w * sub, h * sub);
        p.fillPath(unitPath, Qt::white);
    }
    Mask m;
    m.width = w;
    m.height = h;
    m.on.assign(static_cast<std::size_t>(w * h), false);
    // This covers the columns up to and including the middle one: w = 13 gives 7 (x = 6 mirrors
    // onto itself), and w = 11 gives 6.
    const int half = (w + 1) / 2;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < half; ++x) {
            int sum = 0;
            for (int sy = 0; sy < sub; ++sy) {
                const uchar* line = cover.constScanLine(y * sub + sy);
                for (int sx = 0; sx < sub; ++sx) sum += line[x * sub + sx];
            }
            // The threshold is half of full coverage: 255 * 64 / 2 = 8160 out of 16320.
            const bool on = sum >= 255 * sub * sub / 2;
            m.on[static_cast<std::size_t>(y * w + x)] = on;
            m.on[static_cast<std::size_t>(y * w + (w - 1 - x))] = on;
        }
    }
    return m;
}

Mask eroded(const Mask& m, int by)
{
    Mask out = m;
    for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < m.width; ++x) {
            bool keep = m.at(x, y);
            // A pixel survives only if every pixel in the disc of radius `by` around it is on.
            // Because at() reads outside the mask as off, pixels near the mask's border are
            // cleared too, and by = 0 simply copies the mask.
            for (int dy = -by; keep && dy <= by; ++dy)
                for (int dx = -by; keep && dx <= by; ++dx)
                    if (dx * dx + dy * dy <= by * by && !m.at(x + dx, y + dy)) keep = false;
            out.on[static_cast<std::size_t>(y * m.width + x)] = keep;
        }
    return out;
}

Glyph glyphFromMask(const Mask& m, char ink)
{
    Glyph g;
    for (int y = 0; y < m.height; ++y) {
        std::string row;
        for (int x = 0; x < m.width; ++x) row.push_back(m.at(x, y) ? ink : '.');
        g.rows.push_back(row);
    }
    return g;
}

Glyph suitGlyph(int suit, int w, int h)
{
    // The outline is stored alongside the pixels so that glyphAtScale can rasterise it afresh at a
    // denser scale.
    Glyph g = glyphFromMask(rasteriseSymmetric(suitPath(suit), w, h));
    g.shape = suitPath(suit);
    return g;
}

namespace {

// A hand-drawn sign that a denser card draws from the suit's shape.
Glyph drawnSign(Glyph g, int suit)
{
    g.shape = suitPath(suit);
    return g;
}

} // namespace

const Glyph& indexSuitGlyph(int suit)
{
    // Drawn by hand: at seven pixels a rasterised curve loses its shape. At
    // twice that and more it keeps it, so denser cards rasterise the shape.
    // The glyphs are drawn row by row.
    // clang-format off
    static const Glyph clubs = drawnSign(mirroredGlyph({
        "..XX",
        ".XXX",
        ".XXX",
        "XXXX",
        "XXXX",
        "XX.X",
        "...X",
        "..XX",
    }), Clubs);
    // As with clubs, each half is four columns with the fourth being the middle, so every index
    // sign comes out seven pixels wide.
    static const Glyph diamonds = drawnSign(mirroredGlyph({
        "...X",
        "..XX",
        ".XXX",
        "XXXX",
        "XXXX",
        ".XXX",
        "..XX",
        "...X",
    }), Diamonds);
    static const Glyph hearts = drawnSign(mirroredGlyph({
        ".XX.",
        "XXXX",
        "XXXX",
        "XXXX",
        ".XXX",
        "..XX",
        "...X",
    }), Hearts);
    static const Glyph spades = drawnSign(mirroredGlyph({
        "...X",
        "..XX",
        ".XXX",
        "XXXX",
        "XXXX",
        "XX.X",
        "...X",
        "..XX",
    }), Spades);
    // clang-format on
    switch (suit) {
    case Diamonds: return diamonds;
    case Hearts: return hearts;
    case Spades: return spades;
    default: return clubs;
    }
}

const Glyph& pipGlyph(int suit)
{
    // The entries are ordered by Suit value so that the index below matches the enum.
    static const Glyph glyphs[4] = {
        suitGlyph(Clubs, 13, 14),
        suitGlyph(Diamonds, 11, 14),
        suitGlyph(Hearts, 13, 13),
        suitGlyph(Spades, 13, 14),
    };
    // Masking with 3 keeps any int in range; 5, for example, gives 1, which is diamonds.
    return glyphs[suit & 3];
}

} // namespace assetgen
