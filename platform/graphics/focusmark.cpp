/*
 * Draws the dotted focus rectangle by listing the frame's edge pixels once each, clockwise from
 * the top-left corner, keeping every other one and XOR-ing them with white.
 */
#include "focusmark.h"

#include <QPainter>

#include <vector>

namespace platform {

namespace {

// Every other pixel along the edge of `frame`, each once: marked by
// inverting, a pixel visited twice would be put back.
std::vector<QPoint> markedPoints(const QRect& frame)
{
    std::vector<QPoint> edge;
    if (frame.width() < 1 || frame.height() < 1) return edge;
    for (int x = frame.left(); x <= frame.right(); ++x) edge.emplace_back(x, frame.top());
    for (int y = frame.top() + 1; y <= frame.bottom(); ++y) edge.emplace_back(frame.right(), y);
    // A frame one pixel high has no separate bottom edge, so skipping it keeps each pixel listed
    // once.
    if (frame.height() > 1)
        for (int x = frame.right() - 1; x >= frame.left(); --x) edge.emplace_back(x, frame.bottom());
    if (frame.width() > 1)
        for (int y = frame.bottom() - 1; y > frame.top(); --y) edge.emplace_back(frame.left(), y);
    std::vector<QPoint> points;
    // Example: a 3x3 frame lists 8 edge pixels, and indices 0, 2, 4 and 6 are its four corners.
    for (std::size_t i = 0; i < edge.size(); i += 2) points.push_back(edge[i]);
    return points;
}

} // namespace

void drawFocusMark(QPainter& painter, const QRect& frame)
{
    const std::vector<QPoint> points = markedPoints(frame);
    if (points.empty()) return;
    painter.save();
    // A width-0 pen draws one-pixel points, and with antialiasing off each lands on a single whole
    // pixel.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.setPen(QPen(Qt::white, 0));
    painter.drawPoints(points.data(), int(points.size()));
    painter.restore();
}

} // namespace platform
