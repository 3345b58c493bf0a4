#include "platform/graphics/blit.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace platform {

namespace {

// The destination pixels of one axis that are inside the destination bitmap and
// have at least one source pixel inside the source bitmap, with, for each, the
// range of source pixels it covers (clipped to the source bitmap). The kept
// pixels are one contiguous run: both ends of the source ranges only grow.
struct AxisMap {
    int first = 0; // first destination coordinate, in bitmap coordinates
    std::vector<int> begin;
    std::vector<int> end;

    int count() const { return static_cast<int>(begin.size()); }
    bool oneToOne() const
    {
        for (int i = 0; i < count(); ++i)
            if (end[i] - begin[i] != 1 || begin[i] - begin[0] != i) return false;
        return true;
    }
};

AxisMap mapAxis(int destinationStart, int destinationLength, int destinationLimit, int sourceStart, int sourceLength,
                int sourceLimit)
{
    AxisMap map;
    const std::int64_t from = std::max<std::int64_t>(0, -std::int64_t(destinationStart));
    const std::int64_t to =
        std::min<std::int64_t>(destinationLength, std::int64_t(destinationLimit) - destinationStart);
    for (std::int64_t i = from; i < to; ++i) {
        const std::int64_t lo = i * sourceLength / destinationLength;
        const std::int64_t hi = std::max(lo + 1, (i + 1) * sourceLength / destinationLength);
        const std::int64_t begin = std::max<std::int64_t>(0, sourceStart + lo);
        const std::int64_t end = std::min<std::int64_t>(sourceLimit, sourceStart + hi);
        if (begin >= end) {
            if (!map.begin.empty()) break;
            continue;
        }
        if (map.begin.empty()) map.first = static_cast<int>(destinationStart + i);
        map.begin.push_back(static_cast<int>(begin));
        map.end.push_back(static_cast<int>(end));
    }
    return map;
}

// Applies a code that ignores the source to the clipped destination rectangle.
void applyWithoutSource(Bitmap& target, const QRect& rect, RasterOp rop, QRgb pattern, RopEvaluation evaluation)
{
    const QRect clipped = rect.intersected(target.rect());
    if (clipped.isEmpty()) return;
    for (int y = clipped.top(); y <= clipped.bottom(); ++y)
        combineRow(rop, pattern, nullptr, target.scanLine(y) + clipped.left(), clipped.width(), evaluation);
}

// A QRect from x, y, width, height that may lie anywhere in int's range: the
// part beyond what a bitmap can reach is cut off first, so QRect's own
// arithmetic cannot overflow.
QRect safeRect(int x, int y, int width, int height)
{
    const auto clamp = [](std::int64_t v) {
        return static_cast<int>(std::clamp<std::int64_t>(v, -1, Bitmap::maxDimension + 1));
    };
    const int left = clamp(x), top = clamp(y);
    const int right = clamp(std::int64_t(x) + width), bottom = clamp(std::int64_t(y) + height);
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

} // namespace

bool fillRect(Surface& destination, const QRect& rect, Brush brush)
{
    Bitmap* target = destination.bitmap();
    if (!target || target->isNull()) return false;
    // Width and height from the corners in 64 bits: QRect's own width() can
    // overflow for rectangles spanning most of int's range.
    const std::int64_t width = std::int64_t(rect.right()) - rect.left() + 1;
    const std::int64_t height = std::int64_t(rect.bottom()) - rect.top() + 1;
    if (width <= 0 || height <= 0) return true;
    const QRect clipped(
        QPoint(std::max(rect.left(), 0), std::max(rect.top(), 0)),
        QPoint(std::min(rect.right(), target->width() - 1), std::min(rect.bottom(), target->height() - 1)));
    for (int y = clipped.top(); y <= clipped.bottom(); ++y)
        std::fill_n(target->scanLine(y) + clipped.left(), clipped.width(), brush.color());
    return true;
}

bool bitBlt(Surface& destination, int x, int y, int width, int height, const Surface* source, int sourceX, int sourceY,
            RasterOp rop, RopEvaluation evaluation)
{
    return stretchBlt(destination, x, y, width, height, source, sourceX, sourceY, width, height, rop, evaluation);
}

bool stretchBlt(Surface& destination, int x, int y, int width, int height, const Surface* source, int sourceX,
                int sourceY, int sourceWidth, int sourceHeight, RasterOp rop, RopEvaluation evaluation)
{
    Bitmap* target = destination.bitmap();
    if (!target || target->isNull()) return false;
    const QRgb pattern = destination.brush().color();

    if (!ropUsesSource(rop)) {
        if (width > 0 && height > 0)
            applyWithoutSource(*target, safeRect(x, y, width, height), rop, pattern, evaluation);
        return true;
    }

    if (!source || !source->bitmap() || source->bitmap()->isNull()) return false;
    if (width <= 0 || height <= 0 || sourceWidth <= 0 || sourceHeight <= 0) return true;

    // A shallow copy: when source and destination are one bitmap, the first write
    // below detaches the destination and this copy keeps the pixels as they were.
    const QImage pixels = source->bitmap()->image();
    const auto sourceRow = [&pixels](int row) { return reinterpret_cast<const QRgb*>(pixels.constScanLine(row)); };

    const AxisMap columns = mapAxis(x, width, target->width(), sourceX, sourceWidth, pixels.width());
    const AxisMap rows = mapAxis(y, height, target->height(), sourceY, sourceHeight, pixels.height());
    if (columns.count() == 0 || rows.count() == 0) return true;

    const bool directColumns = columns.oneToOne();
    const int spanBegin = columns.begin.front();
    const int spanWidth = columns.end.back() - spanBegin;
    std::vector<QRgb> combinedRows(static_cast<std::size_t>(spanWidth));
    std::vector<QRgb> sampled(static_cast<std::size_t>(columns.count()));

    for (int r = 0; r < rows.count(); ++r) {
        // The source row for this destination row: the one source row, or the
        // AND of all the rows it covers when shrinking.
        const QRgb* line = sourceRow(rows.begin[r]) + spanBegin;
        if (rows.end[r] - rows.begin[r] > 1) {
            std::copy(line, line + spanWidth, combinedRows.begin());
            for (int row = rows.begin[r] + 1; row < rows.end[r]; ++row) {
                const QRgb* more = sourceRow(row) + spanBegin;
                for (int i = 0; i < spanWidth; ++i) combinedRows[i] &= more[i];
            }
            line = combinedRows.data();
        }

        const QRgb* input = line;
        if (!directColumns) {
            for (int c = 0; c < columns.count(); ++c) {
                QRgb value = line[columns.begin[c] - spanBegin];
                for (int col = columns.begin[c] + 1; col < columns.end[c]; ++col) value &= line[col - spanBegin];
                sampled[c] = value;
            }
            input = sampled.data();
        }
        combineRow(rop, pattern, input, target->scanLine(rows.first + r) + columns.first, columns.count(), evaluation);
    }
    return true;
}

} // namespace platform
