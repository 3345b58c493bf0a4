#include "pixelart.h"

#include "pixelscale.h"
#include "suitshapes.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace assetgen {

Glyph mirroredGlyph(std::vector<std::string> leftHalves)
{
    Glyph g;
    for (std::string& row : leftHalves) {
        std::string full = row;
        for (int i = static_cast<int>(row.size()) - 2; i >= 0; --i) full.push_back(row[static_cast<std::size_t>(i)]);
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
    constexpr int r = CardCanvas::canvasWidth - 1;
    constexpr int b = CardCanvas::canvasHeight - 1;
    if (x <= 0 || y <= 0 || x >= r || y >= b) return true;
    // The pixel diagonally inside each corner closes the rounded outline.
    return (x == 1 || x == r - 1) && (y == 1 || y == b - 1);
}

bool isCardOutlineAt(int x, int y, int scale, bool* outside)
{
    // Pixel centres against the rounded rectangle, in image pixels.
    const double n = scale;
    const double w = CardCanvas::canvasWidth * n;
    const double h = CardCanvas::canvasHeight * n;
    const double r = 3.5 * n;
    const double px = x + 0.5;
    const double py = y + 0.5;
    double inside; // how far the centre lies inside the edge
    if ((px < r || px > w - r) && (py < r || py > h - r)) {
        const double cx = px < r ? r : w - r;
        const double cy = py < r ? r : h - r;
        inside = r - std::hypot(px - cx, py - cy);
    } else {
        inside = std::min({px, py, w - px, h - py});
    }
    if (outside) *outside = inside < 0;
    return inside < n;
}

Glyph glyphAtScale(const Glyph& g, int scale)
{
    if (scale <= 1 || g.rows.empty()) return g;
    // Stamped many times over (pips, tiles): made once for each glyph and scale.
    static std::map<std::pair<std::vector<std::string>, int>, Glyph> made;
    const auto key = std::make_pair(g.rows, scale);
    if (const auto found = made.find(key); found != made.end()) return found->second;
    Glyph out;
    if (!g.shape.isEmpty())
        out = glyphFromMask(rasteriseSymmetric(g.shape, g.width() * scale, g.height() * scale), g.shapeInk);
    else out.rows = scalePixelArt(g.rows, scale);
    return made.emplace(key, out).first->second;
}

Pal palAt(const QImage& image, int x, int y)
{
    return static_cast<Pal>(nearestIndex(image.pixel(x, y)));
}

CardCanvas::CardCanvas(Pal ground, int scale)
    : scale_(std::max(1, scale)), image_(canvasWidth * scale_, canvasHeight * scale_, QImage::Format_RGB32)
{
    image_.fill(colour(ground));
}

void CardCanvas::set(int x, int y, Pal c)
{
    if (x < 0 || y < 0 || x >= canvasWidth || y >= canvasHeight) return;
    const QRgb rgb = colour(c).rgb();
    for (int dy = 0; dy < scale_; ++dy)
        for (int dx = 0; dx < scale_; ++dx) image_.setPixel(x * scale_ + dx, y * scale_ + dy, rgb);
}

void CardCanvas::setPixel(int x, int y, Pal c)
{
    if (x >= 0 && y >= 0 && x < image_.width() && y < image_.height()) image_.setPixel(x, y, colour(c).rgb());
}

Pal CardCanvas::pixelAt(int x, int y) const
{
    return palAt(image_, x, y);
}

Pal CardCanvas::at(int x, int y) const
{
    return palAt(image_, x * scale_, y * scale_);
}

void CardCanvas::fillRect(int x, int y, int w, int h, Pal c)
{
    for (int yy = y; yy < y + h; ++yy)
        for (int xx = x; xx < x + w; ++xx) set(xx, yy, c);
}

void CardCanvas::stamp(const Glyph& glyph, int x, int y, const Inks& inks, bool turned)
{
    const Glyph& g = scale_ == 1 ? glyph : glyphAtScale(glyph, scale_);
    const int left = x * scale_;
    const int top = y * scale_;
    for (int row = 0; row < g.height(); ++row) {
        const std::string& line = g.rows[static_cast<std::size_t>(row)];
        for (int col = 0; col < static_cast<int>(line.size()); ++col) {
            Pal c;
            if (!legendColour(line[static_cast<std::size_t>(col)], inks, c)) continue;
            const int px = left + col;
            const int py = top + row;
            if (turned) setPixel(image_.width() - 1 - px, image_.height() - 1 - py, c);
            else setPixel(px, py, c);
        }
    }
}

void CardCanvas::stampCentred(const Glyph& g, int cx, int cy, const Inks& inks, bool turned)
{
    stamp(g, cx - g.width() / 2, cy - g.height() / 2, inks, turned);
}

void CardCanvas::beginPaint(QPainter& p)
{
    p.begin(&image_);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    if (scale_ > 1) {
        // A one-pixel pen covers the card pixel to the right of and below
        // its line, as it does at scale 1: the line runs through the middle
        // of that pixel's block.
        p.scale(scale_, scale_);
        p.translate(0.5, 0.5);
    }
}

void CardCanvas::finishOutline()
{
    if (scale_ == 1) {
        for (int y = 0; y < canvasHeight; ++y)
            for (int x = 0; x < canvasWidth; ++x)
                if (isCardOutline(x, y)) set(x, y, Pal::Black);
        return;
    }
    for (int y = 0; y < image_.height(); ++y)
        for (int x = 0; x < image_.width(); ++x)
            if (isCardOutlineAt(x, y, scale_)) setPixel(x, y, Pal::Black);
}

} // namespace assetgen
