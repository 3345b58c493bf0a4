#include "pictures.h"

#include "fonts.h"
#include "palette.h"
#include "pixelart.h"
#include "suitshapes.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

namespace assetgen {
namespace {

const QColor navyInk(22, 34, 86);
const QColor goldInk(226, 178, 60);
const QColor lightGoldInk(255, 228, 140);
const QColor darkGoldInk(150, 100, 24);

void smooth(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
}

// The maker's "Z": a bold zigzag with a bar through its waist, drawn as a
// path so it does not depend on a font's letter shape.
QPainterPath zolvaneMark(QPointF c, double s)
{
    QPainterPath z;
    z.moveTo(c.x() - 0.55 * s, c.y() - 0.62 * s);
    z.lineTo(c.x() + 0.58 * s, c.y() - 0.62 * s);
    z.lineTo(c.x() + 0.58 * s, c.y() - 0.38 * s);
    z.lineTo(c.x() - 0.18 * s, c.y() + 0.38 * s);
    z.lineTo(c.x() + 0.58 * s, c.y() + 0.38 * s);
    z.lineTo(c.x() + 0.58 * s, c.y() + 0.62 * s);
    z.lineTo(c.x() - 0.58 * s, c.y() + 0.62 * s);
    z.lineTo(c.x() - 0.58 * s, c.y() + 0.38 * s);
    z.lineTo(c.x() + 0.18 * s, c.y() - 0.38 * s);
    z.lineTo(c.x() - 0.55 * s, c.y() - 0.38 * s);
    z.closeSubpath();
    QPainterPath bar;
    bar.addRect(c.x() - 0.42 * s, c.y() - 0.07 * s, 0.84 * s, 0.14 * s);
    return z.united(bar);
}

// The maker's emblem: a navy disc in a gold ring, the white "Z" on it, and a
// four-pointed star over the Z's top right corner.
void paintEmblem(QPainter& p, QPointF c, double r)
{
    QRadialGradient ring(c - QPointF(r * 0.3, r * 0.3), r * 1.4);
    ring.setColorAt(0, lightGoldInk);
    ring.setColorAt(0.5, goldInk);
    ring.setColorAt(1, darkGoldInk);
    p.setPen(QPen(QColor(60, 40, 10), std::max(1.0, r * 0.04)));
    p.setBrush(ring);
    p.drawEllipse(c, r, r);
    QRadialGradient disc(c - QPointF(r * 0.25, r * 0.3), r);
    disc.setColorAt(0, QColor(52, 78, 170));
    disc.setColorAt(1, navyInk);
    p.setPen(Qt::NoPen);
    p.setBrush(disc);
    p.drawEllipse(c, r * 0.82, r * 0.82);
    p.setBrush(QColor(10, 16, 44, 120));
    p.drawPath(zolvaneMark(c + QPointF(r * 0.05, r * 0.05), r * 0.8));
    p.setBrush(Qt::white);
    p.drawPath(zolvaneMark(c, r * 0.8));
    QPainterPath star;
    const QPointF s = c + QPointF(r * 0.52, -r * 0.5);
    const double a = r * 0.2;
    const double b = r * 0.05;
    star.moveTo(s.x(), s.y() - a);
    star.lineTo(s.x() + b, s.y() - b);
    star.lineTo(s.x() + a, s.y());
    star.lineTo(s.x() + b, s.y() + b);
    star.lineTo(s.x(), s.y() + a);
    star.lineTo(s.x() - b, s.y() + b);
    star.lineTo(s.x() - a, s.y());
    star.lineTo(s.x() - b, s.y() - b);
    star.closeSubpath();
    p.setBrush(lightGoldInk);
    p.drawPath(star);
}

void drawText(QPainter& p, const QRectF& box, const QString& text, const QFont& font, const QColor& fill,
              const QColor& outline, double outlineWidth, const QPointF& shadow = {})
{
    QPainterPath path;
    const QFontMetricsF fm(font);
    const double w = fm.horizontalAdvance(text);
    const QPointF origin(box.center().x() - w / 2, box.center().y() + (fm.ascent() - fm.descent()) / 2);
    path.addText(origin, font, text);
    if (!shadow.isNull()) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 150));
        p.drawPath(path.translated(shadow));
    }
    if (outlineWidth > 0) {
        p.setPen(QPen(outline, outlineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(path);
}

// The black card outline and rounded corners of the card pictures, so the
// custom back lines up with the stock backs when the control masks it.
void cardOutline(QImage& img)
{
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (isCardOutline(x, y)) img.setPixel(x, y, qRgb(0, 0, 0));
}

// Two cards: a red back behind, and in front a white card with a large
// spade. `size` is the square's side in pixels. The small sizes (`crisp`)
// keep the cards upright and unsmoothed so every pixel is clean; the larger
// ones fan them.
void paintIcon(QPainter& p, double size, bool crisp)
{
    const double u = size / 32.0;
    const QColor red(200, 16, 24);
    const double tilt = crisp ? 0 : 1;
    auto card = [&](double angle, QPointF centre, const QColor& face, bool back) {
        p.save();
        p.translate(centre);
        p.rotate(angle * tilt);
        const QRectF r(-8.5 * u, -12.5 * u, 17 * u, 25 * u);
        const double round = crisp ? 0 : 2 * u;
        p.setPen(QPen(Qt::black, crisp ? 0 : std::max(1.0, u)));
        p.setBrush(face);
        p.drawRoundedRect(r, round, round);
        if (back) {
            p.setPen(QPen(Qt::white, crisp ? 0 : std::max(1.0, u)));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(r.adjusted(2.5 * u, 2.5 * u, -2.5 * u, -2.5 * u), round / 2, round / 2);
        }
        p.restore();
    };
    const QPointF backCentre = crisp ? QPointF(10.5 * u, 13.5 * u) : QPointF(12 * u, 15 * u);
    const QPointF frontCentre = crisp ? QPointF(20 * u, 18 * u) : QPointF(19.5 * u, 17 * u);
    card(-16, backCentre, red, true);
    card(12, frontCentre, Qt::white, false);
    p.save();
    p.translate(frontCentre + QPointF(0, 0.5 * u));
    p.rotate(12 * tilt);
    p.scale(12 * u, 13 * u);
    p.translate(-0.5, -0.5);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawPath(suitPath(Spades));
    p.restore();
}

// The larger icon's two cards and spade as an SVG document of its own
// 32 x 32 units: the same shapes, rotations and colours as paintIcon draws.
QByteArray iconSvgDocument()
{
    const auto n = [](double v) { return QString::number(v, 'g', 6); };
    auto pathData = [&](const QPainterPath& path) {
        QString d;
        for (int i = 0; i < path.elementCount(); ++i) {
            const QPainterPath::Element e = path.elementAt(i);
            if (e.isMoveTo()) {
                if (i > 0) d += QStringLiteral("Z ");
                d += QStringLiteral("M %1 %2 ").arg(n(e.x), n(e.y));
            } else if (e.isLineTo()) {
                d += QStringLiteral("L %1 %2 ").arg(n(e.x), n(e.y));
            } else if (e.isCurveTo()) {
                const QPainterPath::Element c2 = path.elementAt(i + 1);
                const QPainterPath::Element end = path.elementAt(i + 2);
                d += QStringLiteral("C %1 %2 %3 %4 %5 %6 ").arg(n(e.x), n(e.y), n(c2.x), n(c2.y), n(end.x), n(end.y));
                i += 2;
            }
        }
        return d + QStringLiteral("Z");
    };
    auto card = [&](double angle, QPointF centre, const QString& face, bool back) {
        QString g = QStringLiteral("  <g transform=\"translate(%1 %2) rotate(%3)\">\n")
                        .arg(n(centre.x()), n(centre.y()), n(angle));
        g += QStringLiteral("    <rect x=\"-8.5\" y=\"-12.5\" width=\"17\" height=\"25\" rx=\"2\" fill=\"%1\" "
                            "stroke=\"#000000\" stroke-width=\"1\"/>\n")
                 .arg(face);
        if (back)
            g += QStringLiteral("    <rect x=\"-6\" y=\"-10\" width=\"12\" height=\"20\" rx=\"1\" fill=\"none\" "
                                "stroke=\"#ffffff\" stroke-width=\"1\"/>\n");
        return g + QStringLiteral("  </g>\n");
    };
    const QPointF front(19.5, 17);
    QString svg = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" "
                                 "viewBox=\"0 0 32 32\">\n"
                                 "  <title>Vorbix!</title>\n");
    svg += card(-16, QPointF(12, 15), QStringLiteral("#c81018"), true);
    svg += card(12, front, QStringLiteral("#ffffff"), false);
    svg += QStringLiteral("  <path transform=\"translate(%1 %2) rotate(12) scale(12 13) translate(-0.5 -0.5)\" "
                          "fill=\"#000000\" d=\"%3\"/>\n")
               .arg(n(front.x()), n(front.y() + 0.5), pathData(suitPath(Spades)));
    svg += QStringLiteral("</svg>\n");
    return svg.toUtf8();
}

QImage iconImage(int size, bool crisp)
{
    QImage img(size, size, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    if (!crisp) smooth(p);
    paintIcon(p, size, crisp);
    return img;
}

// 256 colours: the sixteen standard ones, a 6 x 6 x 6 colour cube and a
// ramp of greys.
QList<QRgb> palette256()
{
    QList<QRgb> table(vgaPalette().begin(), vgaPalette().end());
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b) table.append(qRgb(r * 51, g * 51, b * 51));
    for (int i = 0; table.size() < 256; ++i) table.append(qRgb(8 + i * 10, 8 + i * 10, 8 + i * 10));
    return table;
}

QImage toIndexed(const QImage& img, const QList<QRgb>& table)
{
    QImage out(img.size(), QImage::Format_Indexed8);
    out.setColorTable(table);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb c = img.pixel(x, y);
            int best = 0;
            long bestD = -1;
            for (int i = 0; i < table.size(); ++i) {
                const long dr = qRed(c) - qRed(table[i]);
                const long dg = qGreen(c) - qGreen(table[i]);
                const long db = qBlue(c) - qBlue(table[i]);
                const long d = dr * dr + dg * dg + db * db;
                if (bestD < 0 || d < bestD) {
                    bestD = d;
                    best = i;
                }
            }
            out.setPixel(x, y, static_cast<uint>(best));
        }
    return out;
}

} // namespace

// A picture of `size` at `scale` pixels to each of its pixels, and a painter
// on it that draws in the picture's own pixels.
QImage scaledCanvas(QSize size, int scale, QPainter& p)
{
    QImage img(size * scale, QImage::Format_RGB32);
    p.begin(&img);
    smooth(p);
    if (scale > 1) p.scale(scale, scale);
    return img;
}

QImage drawTitleLogo(int scale)
{
    QPainter p;
    QImage img = scaledCanvas(QSize(151, 69), scale, p);
    QLinearGradient bg(0, 0, 0, 69);
    bg.setColorAt(0, QColor(96, 8, 16));
    bg.setColorAt(1, QColor(28, 2, 6));
    p.fillRect(QRect(0, 0, 151, 69), bg);
    p.setPen(QPen(goldInk, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(2.5, 2.5, 146, 64));
    QFont font = liberationFont(FontFace::SerifBoldItalic, 38, true);
    QLinearGradient gold(0, 10, 0, 48);
    gold.setColorAt(0, lightGoldInk);
    gold.setColorAt(0.55, goldInk);
    gold.setColorAt(1, darkGoldInk);
    QPainterPath text;
    const QFontMetricsF fm(font);
    const QString name = QStringLiteral("Vorbix!");
    text.addText(QPointF((151 - fm.horizontalAdvance(name)) / 2 - 2, 40), font, name);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 160));
    p.drawPath(text.translated(2, 2));
    p.setPen(QPen(QColor(60, 30, 0), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(gold);
    p.drawPath(text);
    // The four suits under the name, in their card colours.
    const QColor suitColours[4] = {Qt::white, QColor(255, 70, 70), QColor(255, 70, 70), Qt::white};
    const int order[4] = {Spades, Hearts, Clubs, Diamonds};
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 4; ++i) {
        p.save();
        p.translate(46.5 + i * 16, 49);
        p.scale(10, 11);
        p.setBrush(suitColours[order[i]]);
        p.drawPath(suitPath(order[i]));
        p.restore();
    }
    p.end();
    return img;
}

QImage drawCustomBack()
{
    QImage img(71, 95, QImage::Format_RGB32);
    QPainter p(&img);
    smooth(p);
    QLinearGradient bg(0, 0, 71, 95);
    bg.setColorAt(0, QColor(252, 248, 234));
    bg.setColorAt(1, QColor(236, 226, 200));
    p.fillRect(img.rect(), bg);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(navyInk, 1));
    p.drawRect(QRectF(3.5, 3.5, 63, 87));
    p.setPen(QPen(goldInk, 1));
    p.drawRect(QRectF(5.5, 5.5, 59, 83));
    // Small gold diamonds in the frame's corners.
    for (QPointF c : {QPointF(5.5, 5.5), QPointF(65.5, 5.5), QPointF(5.5, 89.5), QPointF(65.5, 89.5)}) {
        QPainterPath d;
        d.moveTo(c.x(), c.y() - 3);
        d.lineTo(c.x() + 3, c.y());
        d.lineTo(c.x(), c.y() + 3);
        d.lineTo(c.x() - 3, c.y());
        d.closeSubpath();
        p.setPen(QPen(navyInk, 0.8));
        p.setBrush(goldInk);
        p.drawPath(d);
    }
    paintEmblem(p, QPointF(35.5, 41.5), 21);
    drawText(p, QRectF(0, 68, 71, 12), QStringLiteral("ZOLVANE"), liberationFont(FontFace::SansBold, 10, true), navyInk,
             QColor(), 0);
    p.end();
    cardOutline(img);
    return img;
}

QImage drawMakerPicture(int scale)
{
    QPainter p;
    QImage img = scaledCanvas(QSize(156, 136), scale, p);
    QRadialGradient bg(QPointF(78, 50), 110);
    bg.setColorAt(0, QColor(255, 252, 240));
    bg.setColorAt(1, QColor(214, 204, 178));
    p.fillRect(QRect(0, 0, 156, 136), bg);
    // Faint rays behind the emblem.
    p.save();
    p.translate(78, 52);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(226, 178, 60, 40));
    for (int i = 0; i < 16; ++i) {
        QPainterPath ray;
        ray.moveTo(0, 0);
        ray.lineTo(120, -9);
        ray.lineTo(120, 9);
        ray.closeSubpath();
        p.drawPath(ray);
        p.rotate(22.5);
    }
    p.restore();
    paintEmblem(p, QPointF(78, 50), 38);
    drawText(p, QRectF(0, 92, 156, 28), QStringLiteral("Zolvane"), liberationFont(FontFace::SerifBoldItalic, 26, true),
             navyInk, QColor(255, 255, 255), 2.5);
    drawText(p, QRectF(0, 117, 156, 14), QStringLiteral("GAMES  \u2022  CONTROLS"),
             liberationFont(FontFace::SansBold, 9, true), darkGoldInk, QColor(), 0);
    p.end();
    return img;
}

QImage drawToolboxBitmap()
{
    // A blue card back behind a white card with a spade, on the toolbox's
    // button-face grey.
    static const Glyph art{{
        "ssssssssssssssss",
        "skkkkkkkksssssss",
        "skBnBnBnksssssss",
        "sknBnkkkkkkkkkss",
        "skBnBkwwwwwwwkss",
        "sknBnkwwwkwwwkss",
        "skBnBkwwkkkwwkss",
        "sknBnkwkkkkkwkss",
        "skBnBkwkkkkkwkss",
        "sknBnkwkwkwkwkss",
        "skBnBkwwwkwwwkss",
        "skkkkkwwkkkwwkss",
        "ssssskwwwwwwwkss",
        "ssssskwwwwwwwkss",
        "ssssskkkkkkkkkss",
    }};
    QImage full(16, 15, QImage::Format_RGB32);
    full.fill(colour(Pal::Silver));
    for (int y = 0; y < art.height(); ++y) {
        const std::string& row = art.rows[static_cast<std::size_t>(y)];
        for (int x = 0; x < static_cast<int>(row.size()) && x < 16; ++x) {
            Pal c = Pal::Silver;
            switch (row[static_cast<std::size_t>(x)]) {
            case 'k': c = Pal::Black; break;
            case 'B': c = Pal::Blue; break;
            case 'n': c = Pal::Navy; break;
            case 'w': c = Pal::White; break;
            default: break;
            }
            full.setPixel(x, y, colour(c).rgb());
        }
    }
    return quantizeToPalette(full);
}

std::vector<IconImage> drawIconFileImages()
{
    std::vector<IconImage> images;
    const QList<QRgb> vga(vgaPalette().begin(), vgaPalette().end());
    const QList<QRgb> wide = palette256();
    for (int size : {16, 32}) {
        const QImage crisp = iconImage(size, true);
        images.push_back({toIndexed(crisp, vga), 4, crisp});
    }
    for (int size : {16, 32}) {
        const QImage soft = iconImage(size, false);
        images.push_back({toIndexed(soft, wide), 8, soft});
    }
    return images;
}

QImage drawIconPng(int size)
{
    return iconImage(size, size < 32);
}

QByteArray drawIconSvg()
{
    return iconSvgDocument();
}

} // namespace assetgen
