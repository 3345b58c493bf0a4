#include "cardbacks.h"

#include "artbook.h"
#include "pixelart.h"
#include "suitshapes.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

#include <cmath>

namespace assetgen {
namespace {

// Every back but the plain one is framed by a white margin two pixels wide
// inside the outline; its picture fills the rest, 65 x 89 from (3, 3).
constexpr int backLeft = 3;
constexpr int backTop = 3;
constexpr int backRight = 67;
constexpr int backBottom = 91;

void whiteMargin(CardCanvas& card)
{
    for (int y = 0; y < CardCanvas::canvasHeight; ++y)
        for (int x = 0; x < CardCanvas::canvasWidth; ++x)
            if (x < backLeft || y < backTop || x > backRight || y > backBottom) card.set(x, y, Pal::White);
}

void usePen(QPainter& p, Pal c)
{
    p.setPen(QPen(colour(c), 1));
}

void useBrush(QPainter& p, Pal c)
{
    p.setBrush(colour(c));
}

// Gingham: light and dark stripes crossing, where both meet the darkest.
void checks(CardCanvas& card, Pal dark, Pal mid)
{
    for (int y = backTop; y <= backBottom; ++y)
        for (int x = backLeft; x <= backRight; ++x) {
            const bool across = ((y - backTop) / 4) % 2 == 0;
            const bool down = ((x - backLeft) / 4) % 2 == 0;
            card.set(x, y, across && down ? dark : (across || down) ? mid : Pal::White);
        }
}

// A diagonal lattice of thin lines on white, with a dark diamond at every
// other crossing. Worked out for each pixel of the image, at the centre of
// its part of a card pixel, so that a denser card draws its diagonals in
// smaller steps; a line is one card pixel wide at every scale.
void lattice(CardCanvas& card, Pal line, Pal knot)
{
    const int n = card.scale();
    for (int py = backTop * n; py < (backBottom + 1) * n; ++py)
        for (int px = backLeft * n; px < (backRight + 1) * n; ++px) {
            // Card coordinates, whole at scale 1: in units of 1 / (2n).
            const int u2 = 2 * px + 1 - n + 2 * n * (800 - 35);
            const int v2 = 2 * py + 1 - n + 2 * n * (800 - 47);
            const int period = 16 * n;
            const int a2 = (u2 + v2) % period;
            const int b2 = (u2 - v2 + 1600 * 2 * n) % period;
            // Within half a card pixel of a line, measured along the axis.
            const auto onLine = [&](int t2) { return t2 < n || t2 >= period - n; };
            Pal c = Pal::White;
            if (onLine(a2) || onLine(b2)) c = line;
            const int cellA = (u2 + v2) / period;
            const int cellB = (u2 - v2 + 1600 * 2 * n) / period;
            const bool knotCell = (cellA + cellB) % 2 == 0;
            if (knotCell && std::abs(a2 - 8 * n) + std::abs(b2 - 8 * n) <= 4 * n) c = knot;
            card.setPixel(px, py, c);
        }
}

void robot(CardCanvas& card)
{
    card.fillRect(backLeft, backTop, backRight - backLeft + 1, backBottom - backTop + 1, Pal::Blue);
    // Faint circuit lines behind the robot.
    for (int y = backTop + 4; y <= backBottom; y += 10)
        for (int x = backLeft; x <= backRight; ++x) card.set(x, y, Pal::Navy);
    for (int x = backLeft + 6; x <= backRight; x += 12)
        for (int y = backTop; y <= backBottom; ++y) card.set(x, y, Pal::Navy);
    QPainter p;
    card.beginPaint(p);
    usePen(p, Pal::Black);
    // Antenna.
    p.drawLine(35, 12, 35, 19);
    useBrush(p, Pal::Yellow);
    p.drawEllipse(32, 8, 6, 6);
    // Head with ears.
    useBrush(p, Pal::Silver);
    p.drawRect(21, 25, 4, 8);
    p.drawRect(45, 25, 4, 8);
    useBrush(p, Pal::Red);
    p.drawRect(24, 19, 22, 18);
    // Eyes and grille mouth.
    useBrush(p, Pal::Yellow);
    p.drawRect(27, 23, 6, 6);
    p.drawRect(37, 23, 6, 6);
    card.fillRect(29, 25, 3, 3, Pal::Black);
    card.fillRect(39, 25, 3, 3, Pal::Black);
    useBrush(p, Pal::Silver);
    p.drawRect(28, 31, 14, 4);
    for (int x = 31; x <= 39; x += 3) p.drawLine(x, 31, x, 35);
    // Neck, body and control panel.
    useBrush(p, Pal::Grey);
    p.drawRect(32, 37, 6, 3);
    useBrush(p, Pal::Red);
    p.drawRect(20, 40, 30, 26);
    useBrush(p, Pal::Silver);
    p.drawRect(25, 44, 20, 12);
    card.fillRect(27, 46, 3, 3, Pal::Green);
    card.fillRect(32, 46, 3, 3, Pal::Yellow);
    card.fillRect(37, 46, 3, 3, Pal::Cyan);
    card.fillRect(42, 46, 2, 8, Pal::DarkRed);
    for (int x = 27; x <= 39; x += 2) card.set(x, 52, Pal::Black);
    useBrush(p, Pal::DarkRed);
    p.drawRect(25, 59, 20, 4);
    // Arms with claws.
    useBrush(p, Pal::Red);
    p.drawRect(13, 41, 6, 20);
    p.drawRect(51, 41, 6, 20);
    useBrush(p, Pal::Silver);
    p.drawRect(12, 62, 3, 5);
    p.drawRect(17, 62, 3, 5);
    p.drawRect(50, 62, 3, 5);
    p.drawRect(55, 62, 3, 5);
    // Legs and feet.
    useBrush(p, Pal::Red);
    p.drawRect(24, 67, 7, 13);
    p.drawRect(39, 67, 7, 13);
    useBrush(p, Pal::Silver);
    p.drawRect(21, 81, 12, 5);
    p.drawRect(37, 81, 12, 5);
    p.end();
    // Shading down the right side of the head and body.
    for (int y = 20; y <= 36; ++y) card.set(45, y, Pal::DarkRed);
    for (int y = 41; y <= 65; ++y) card.set(49, y, Pal::DarkRed);
}

// Tiles a glyph in staggered rows over the picture area.
void tile(CardCanvas& card, const Glyph& a, const Glyph* b, int stepX, int stepY, const Inks& inks)
{
    int row = 0;
    for (int y = backTop - 6; y <= backBottom; y += stepY, ++row) {
        int col = 0;
        for (int x = backLeft - 6 + (row % 2) * stepX / 2; x <= backRight; x += stepX, ++col) {
            const Glyph& g = (b && (row + col) % 2) ? *b : a;
            card.stamp(g, x, y, inks);
        }
    }
}

Glyph flipped(const Glyph& g)
{
    Glyph out = g;
    for (std::string& row : out.rows) row = std::string(row.rbegin(), row.rend());
    return out;
}

void roses(CardCanvas& card)
{
    card.fillRect(backLeft, backTop, backRight - backLeft + 1, backBottom - backTop + 1, Pal::DarkGreen);
    tile(card, artGlyph("rose"), nullptr, 16, 14, Inks{});
}

void leavesOnBlack(CardCanvas& card)
{
    card.fillRect(backLeft, backTop, backRight - backLeft + 1, backBottom - backTop + 1, Pal::Black);
    const Glyph& berries = artGlyph("berries");
    tile(card, artGlyph("leaf"), &berries, 16, 14, Inks{});
}

void leavesOnBlue(CardCanvas& card)
{
    card.fillRect(backLeft, backTop, backRight - backLeft + 1, backBottom - backTop + 1, Pal::Blue);
    const Glyph mirrored = flipped(artGlyph("leaf"));
    tile(card, artGlyph("leaf"), &mirrored, 16, 14, Inks{});
}

void fish(CardCanvas& card)
{
    card.fillRect(backLeft, backTop, backRight - backLeft + 1, backBottom - backTop + 1, Pal::Cyan);
    // Gentle waves of light in the water, one card pixel thick, followed
    // column by column of the image.
    const int n = card.scale();
    for (int band = 0; band < 6; ++band)
        for (int px = backLeft * n; px < (backRight + 1) * n; ++px) {
            const double x = (px + 0.5) / n - 0.5;
            const int top = (10 + band * 15) * n + static_cast<int>(std::lround(2 * std::sin(x / 5.0 + band) * n));
            for (int dy = 0; dy < n; ++dy) card.setPixel(px, top + dy, Pal::Teal);
        }
    // Weed on the sea floor.
    for (int stem = 0; stem < 8; ++stem) {
        const int x0 = 6 + stem * 8;
        const int height = 8 + (stem * 5) % 9;
        for (int i = 0; i < height; ++i) {
            const int x = x0 + ((i / 3) % 2);
            card.set(x, backBottom - i, stem % 2 ? Pal::Green : Pal::DarkGreen);
        }
    }
    const Glyph& f = artGlyph("fish");
    const Glyph back = flipped(f);
    card.stamp(f, 8, 14, Inks{});
    card.stamp(back, 40, 33, Inks{});
    card.stamp(f, 12, 52, Inks{});
    card.stamp(back, 44, 66, Inks{});
    // Bubbles rising from the fish.
    for (auto [x, y] : {std::pair{6, 12}, {4, 7}, {61, 31}, {63, 25}, {10, 50}, {8, 44}, {65, 63}})
        card.set(x, y, Pal::White);
    QPainter p;
    card.beginPaint(p);
    usePen(p, Pal::White);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(5, 2, 3, 3);
    p.drawEllipse(60, 20, 3, 3);
    p.drawEllipse(62, 56, 3, 3);
    p.end();
}

void conch(CardCanvas& card)
{
    // Sea above, sand below, the shell lying across both.
    card.fillRect(backLeft, backTop, backRight - backLeft + 1, backBottom - backTop + 1, Pal::Teal);
    for (int y = 66; y <= backBottom; ++y)
        for (int x = backLeft; x <= backRight; ++x)
            card.set(x, y, ((x * 7 + y * 13) % 23 == 0) ? Pal::Olive : Pal::Yellow);
    for (int x = backLeft; x <= backRight; ++x) card.set(x, 65 + ((x / 6) % 2), Pal::White);
    QPainter p;
    card.beginPaint(p);
    usePen(p, Pal::Black);
    // Spire: whorls narrowing to the tip, each with its ridge.
    const int whorls[][4] = {{23, 44, 24, 8}, {25, 38, 20, 7}, {27, 33, 16, 6},
                             {29, 28, 12, 5}, {31, 24, 8, 4},  {33, 21, 4, 3}};
    useBrush(p, Pal::Silver);
    for (const auto& w : whorls) p.drawEllipse(w[0], w[1], w[2], w[3]);
    // Body whorl with its knobs.
    useBrush(p, Pal::White);
    p.drawEllipse(17, 47, 36, 26);
    for (int x : {21, 29, 37, 45}) p.drawEllipse(x, 45, 4, 4);
    // Bands of colour across the body, one card pixel high, on the white of
    // the body but not on its outline.
    p.end();
    const int n = card.scale();
    for (int y = 50; y <= 70; y += 5)
        for (int py = y * n; py < (y + 1) * n; ++py)
            for (int px = 19 * n; px < 52 * n; ++px)
                if (card.pixelAt(px, py) == Pal::White && card.pixelAt(px, y * n - 1) != Pal::Black)
                    card.setPixel(px, py, Pal::Olive);
    card.beginPaint(p);
    usePen(p, Pal::Black);
    // The flared lip, pink inside.
    useBrush(p, Pal::White);
    QPolygon lip;
    lip << QPoint(42, 48) << QPoint(56, 44) << QPoint(62, 54) << QPoint(58, 68) << QPoint(46, 74) << QPoint(40, 66);
    p.drawPolygon(lip);
    useBrush(p, Pal::Magenta);
    QPolygon inside;
    inside << QPoint(44, 51) << QPoint(55, 48) << QPoint(59, 55) << QPoint(56, 65) << QPoint(47, 70) << QPoint(43, 64);
    p.drawPolygon(inside);
    usePen(p, Pal::Red);
    p.drawLine(47, 54, 52, 64);
    // Siphonal canal at the bottom.
    usePen(p, Pal::Black);
    useBrush(p, Pal::Silver);
    QPolygon canal;
    canal << QPoint(30, 71) << QPoint(38, 72) << QPoint(32, 82) << QPoint(29, 81);
    p.drawPolygon(canal);
    p.end();
}

void castle(CardCanvas& card)
{
    // Night sky, darker at the top, with stars and a moon.
    for (int y = backTop; y <= backBottom; ++y)
        for (int x = backLeft; x <= backRight; ++x) card.set(x, y, y < 33 ? Pal::Black : Pal::Navy);
    for (auto [x, y] : {std::pair{10, 8}, {25, 14}, {58, 40}, {8, 33}, {40, 6}, {16, 22}, {62, 9}, {33, 27}, {51, 28}})
        card.set(x, y, Pal::White);
    for (auto [x, y] : {std::pair{20, 6}, {6, 17}, {45, 22}}) card.set(x, y, Pal::Yellow);
    QPainter p;
    card.beginPaint(p);
    p.setPen(Qt::NoPen);
    useBrush(p, Pal::Yellow);
    p.drawEllipse(44, 8, 16, 16);
    useBrush(p, Pal::Black);
    p.drawEllipse(49, 6, 15, 15);
    // Hill and castle, black against the sky, outlined in grey.
    usePen(p, Pal::Grey);
    useBrush(p, Pal::Black);
    p.drawEllipse(-10, 78, 92, 30);
    QPolygon walls;
    walls << QPoint(12, 82) << QPoint(12, 58) << QPoint(10, 58) << QPoint(10, 52) << QPoint(22, 52) << QPoint(22, 58)
          << QPoint(20, 58) << QPoint(20, 64) << QPoint(28, 64) << QPoint(28, 44) << QPoint(26, 44) << QPoint(35, 32)
          << QPoint(44, 44) << QPoint(42, 44) << QPoint(42, 64) << QPoint(50, 64) << QPoint(50, 58) << QPoint(48, 58)
          << QPoint(48, 52) << QPoint(60, 52) << QPoint(60, 58) << QPoint(58, 58) << QPoint(58, 82);
    p.drawPolygon(walls);
    p.end();
    // Crenellations on the side towers and the wall.
    for (int x : {11, 15, 19, 49, 53, 57}) card.fillRect(x, 50, 2, 2, Pal::Black);
    for (int x = 21; x <= 49; x += 4) card.fillRect(x, 62, 2, 2, Pal::Black);
    card.set(35, 29, Pal::Red);
    card.set(35, 30, Pal::Grey);
    card.set(35, 31, Pal::Grey);
    // Lit windows and the gate.
    for (auto [x, y] : {std::pair{15, 60}, {54, 60}, {34, 46}, {34, 53}, {24, 70}, {45, 70}})
        card.fillRect(x, y, 2, 3, Pal::Yellow);
    card.fillRect(32, 72, 7, 10, Pal::DarkRed);
    card.fillRect(33, 71, 5, 1, Pal::DarkRed);
}

void beach(CardCanvas& card)
{
    for (int y = backTop; y <= backBottom; ++y)
        for (int x = backLeft; x <= backRight; ++x) {
            Pal c = Pal::Cyan;
            if (y >= 52) c = Pal::Blue;
            if (y >= 70 - (x / 9) % 2) c = Pal::Yellow;
            card.set(x, y, c);
        }
    // White crests on the sea, the wet edge of the sand and shells.
    for (int x = backLeft; x <= backRight; ++x) {
        if ((x / 3) % 4 == 0) card.set(x, 56 + (x / 12) % 3 * 4, Pal::White);
        card.set(x, 69 - (x / 9) % 2, Pal::White);
    }
    for (auto [x, y] : {std::pair{50, 82}, {60, 76}, {44, 88}}) card.set(x, y, Pal::Olive);
    QPainter p;
    card.beginPaint(p);
    // Sun and a cloud.
    usePen(p, Pal::Black);
    useBrush(p, Pal::Yellow);
    p.drawEllipse(48, 8, 12, 12);
    p.setPen(Qt::NoPen);
    useBrush(p, Pal::White);
    p.drawEllipse(8, 12, 12, 6);
    p.drawEllipse(14, 9, 12, 8);
    p.drawEllipse(22, 13, 10, 5);
    // Palm: a leaning trunk of ringed segments.
    usePen(p, Pal::Black);
    useBrush(p, Pal::Olive);
    for (int i = 0; i < 12; ++i) {
        const double t = i / 11.0;
        const int x = static_cast<int>(std::lround(14 + 16 * t + 8 * t * t));
        const int y = static_cast<int>(std::lround(86 - 56 * t));
        p.drawEllipse(x - 3, y - 3, 6, 5);
    }
    // Fronds: broad leaves arching up from the crown and drooping to their
    // tips, each a curved band that narrows to a point.
    const QPointF crown(38, 31);
    const QPointF fronds[][2] = {
        {{22, 14}, {9, 40}}, {{30, 10}, {16, 22}}, {{50, 8}, {62, 18}}, {{58, 16}, {65, 44}}, {{46, 26}, {50, 50}},
    };
    for (const auto& f : fronds) {
        QPainterPath leaf;
        const QPointF ctrl = f[0];
        const QPointF tip = f[1];
        leaf.moveTo(crown + QPointF(0, -2));
        leaf.quadTo(ctrl + QPointF(0, -3), tip);
        leaf.quadTo(ctrl + QPointF(0, 4), crown + QPointF(0, 2));
        leaf.closeSubpath();
        usePen(p, Pal::DarkGreen);
        useBrush(p, Pal::Green);
        p.drawPath(leaf);
        QPainterPath rib;
        rib.moveTo(crown);
        rib.quadTo(ctrl, tip);
        p.setBrush(Qt::NoBrush);
        p.drawPath(rib);
    }
    usePen(p, Pal::Black);
    useBrush(p, Pal::DarkRed);
    p.drawEllipse(34, 30, 4, 4);
    p.drawEllipse(39, 31, 4, 4);
    p.end();
}

void handOfCards(CardCanvas& card)
{
    card.fillRect(backLeft, backTop, backRight - backLeft + 1, backBottom - backTop + 1, Pal::DarkGreen);
    for (int y = backTop; y <= backBottom; ++y)
        for (int x = backLeft; x <= backRight; ++x)
            if ((x + 2 * y) % 7 == 0) card.set(x, y, Pal::Green);
    QPainter p;
    card.beginPaint(p);
    // A fan of four cards turning about a point low in the middle.
    const QPointF pivot(35, 70);
    const int angles[] = {-36, -12, 12, 36};
    const int suits[] = {Hearts, Spades, Diamonds, Clubs};
    for (int i = 0; i < 4; ++i) {
        p.save();
        p.translate(pivot);
        p.rotate(angles[i]);
        usePen(p, Pal::Black);
        useBrush(p, Pal::White);
        p.drawRect(-10, -50, 20, 30);
        p.setPen(Qt::NoPen);
        useBrush(p, suitInk(suits[i]) == Pal::Black ? Pal::Black : Pal::Red);
        p.translate(-5, -45);
        p.scale(10, 11);
        p.drawPath(suitPath(suits[i]));
        p.restore();
    }
    // The hand: fingers curled round the back, thumb pressing the front.
    usePen(p, Pal::Black);
    useBrush(p, Pal::White);
    p.drawEllipse(23, 58, 24, 20);
    for (int i = 0; i < 4; ++i) p.drawEllipse(22 + i * 6, 52, 7, 9);
    p.drawEllipse(16, 60, 13, 8);
    // Cuff and sleeve.
    useBrush(p, Pal::Red);
    p.drawRect(26, 76, 18, 16);
    useBrush(p, Pal::Yellow);
    p.drawRect(25, 75, 20, 4);
    p.end();
    for (int x = 30; x <= 40; x += 5) card.set(x, 66, Pal::Grey);
}

} // namespace

QImage drawBack(int back, int scale)
{
    CardCanvas card(Pal::White, scale);
    switch (back) {
    case 0: checks(card, Pal::DarkRed, Pal::Red); break;
    case 1: checks(card, Pal::Navy, Pal::Blue); break;
    case 2: lattice(card, Pal::Red, Pal::DarkRed); break;
    case 3: lattice(card, Pal::Blue, Pal::Navy); break;
    case 4: robot(card); break;
    case 5: roses(card); break;
    case 6: leavesOnBlack(card); break;
    case 7: leavesOnBlue(card); break;
    case 8: fish(card); break;
    case 9: conch(card); break;
    case 10: castle(card); break;
    case 11: beach(card); break;
    case 12: handOfCards(card); break;
    default:
        // The custom slot's stand-in: plain blue, a white frame one pixel in.
        card.fillRect(0, 0, CardCanvas::canvasWidth, CardCanvas::canvasHeight, Pal::Blue);
        for (int x = 2; x <= 68; ++x) {
            card.set(x, 2, Pal::White);
            card.set(x, 92, Pal::White);
        }
        for (int y = 2; y <= 92; ++y) {
            card.set(2, y, Pal::White);
            card.set(68, y, Pal::White);
        }
        card.finishOutline();
        return card.image();
    }
    whiteMargin(card);
    card.finishOutline();
    return card.image();
}

} // namespace assetgen
