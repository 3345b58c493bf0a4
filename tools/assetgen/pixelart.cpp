#include "pixelart.h"

#include <algorithm>

namespace assetgen {

Glyph mirroredGlyph(std::vector<std::string> leftHalves)
{
    Glyph g;
    for (std::string& row : leftHalves) {
        std::string full = row;
        for (int i = static_cast<int>(row.size()) - 2; i >= 0; --i)
            full.push_back(row[static_cast<std::size_t>(i)]);
        g.rows.push_back(full);
    }
    return g;
}

namespace {

bool legendColour(char ch, const Inks& inks, Pal& out)
{
    switch (ch) {
    case 'k': out = Pal::Black; return true;
    case 'r': out = Pal::DarkRed; return true;
    case 'g': out = Pal::DarkGreen; return true;
    case 'o': out = Pal::Olive; return true;
    case 'n': out = Pal::Navy; return true;
    case 'p': out = Pal::Purple; return true;
    case 't': out = Pal::Teal; return true;
    case 's': out = Pal::Silver; return true;
    case 'd': out = Pal::Grey; return true;
    case 'R': out = Pal::Red; return true;
    case 'G': out = Pal::Green; return true;
    case 'Y': out = Pal::Yellow; return true;
    case 'B': out = Pal::Blue; return true;
    case 'M': out = Pal::Magenta; return true;
    case 'C': out = Pal::Cyan; return true;
    case 'w': out = Pal::White; return true;
    case 'X': out = inks.x; return true;
    case 'A': out = inks.a; return true;
    case 'b': out = inks.b; return true;
    case 'c': out = inks.c; return true;
    default: return false;
    }
}

} // namespace

bool isCardOutline(int x, int y)
{
    constexpr int r = CardCanvas::kWidth - 1;
    constexpr int b = CardCanvas::kHeight - 1;
    if (x <= 0 || y <= 0 || x >= r || y >= b)
        return true;
    // The pixel diagonally inside each corner closes the rounded outline.
    return (x == 1 || x == r - 1) && (y == 1 || y == b - 1);
}

Pal palAt(const QImage& image, int x, int y)
{
    return static_cast<Pal>(nearestIndex(image.pixel(x, y)));
}

CardCanvas::CardCanvas(Pal ground)
    : m_image(kWidth, kHeight, QImage::Format_RGB32)
{
    m_image.fill(colour(ground));
}

void CardCanvas::set(int x, int y, Pal c)
{
    if (x >= 0 && y >= 0 && x < kWidth && y < kHeight)
        m_image.setPixel(x, y, colour(c).rgb());
}

void CardCanvas::setBoth(int x, int y, Pal c)
{
    set(x, y, c);
    set(kWidth - 1 - x, kHeight - 1 - y, c);
}

Pal CardCanvas::at(int x, int y) const
{
    return palAt(m_image, x, y);
}

void CardCanvas::fillRect(int x, int y, int w, int h, Pal c)
{
    for (int yy = y; yy < y + h; ++yy)
        for (int xx = x; xx < x + w; ++xx)
            set(xx, yy, c);
}

void CardCanvas::stamp(const Glyph& g, int x, int y, const Inks& inks, bool turned)
{
    for (int row = 0; row < g.height(); ++row) {
        const std::string& line = g.rows[static_cast<std::size_t>(row)];
        for (int col = 0; col < static_cast<int>(line.size()); ++col) {
            Pal c;
            if (!legendColour(line[static_cast<std::size_t>(col)], inks, c))
                continue;
            const int px = x + col;
            const int py = y + row;
            if (turned)
                set(kWidth - 1 - px, kHeight - 1 - py, c);
            else
                set(px, py, c);
        }
    }
}

void CardCanvas::stampCentred(const Glyph& g, int cx, int cy, const Inks& inks, bool turned)
{
    stamp(g, cx - g.width() / 2, cy - g.height() / 2, inks, turned);
}

void CardCanvas::beginPaint(QPainter& p)
{
    p.begin(&m_image);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
}

void CardCanvas::mirrorTopToBottom()
{
    for (int y = 0; y < kHeight / 2; ++y)
        for (int x = 0; x < kWidth; ++x)
            m_image.setPixel(kWidth - 1 - x, kHeight - 1 - y, m_image.pixel(x, y));
}

void CardCanvas::finishOutline()
{
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (isCardOutline(x, y))
                set(x, y, Pal::Black);
}

} // namespace assetgen
