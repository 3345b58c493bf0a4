/*
 * Enlarges character-grid pixel art by a whole factor, turning each source pixel into a
 * factor-by-factor block of the output. For factors 2 and 3 the block is chosen from the pixel's
 * 3x3 neighbourhood; for any other factor the pixel is copied plainly. Neighbours outside the art
 * are read through the clamping helper, so border pixels behave as if the edge repeated outwards.
 */
#include "pixelscale.h"

#include <algorithm>

namespace assetgen {

namespace {

// The pixel at (x, y), or the nearest one inside the art: the art's edge
// counts as continuing outwards, so nothing is rounded off at the border.
char at(const std::vector<std::string>& rows, int x, int y)
{
    // Needs at least one row, and the width is taken from the first row, so every row must be at
    // least that long.
    const int h = static_cast<int>(rows.size());
    const int w = static_cast<int>(rows.front().size());
    y = std::clamp(y, 0, h - 1);
    x = std::clamp(x, 0, w - 1);
    return rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
}

} // namespace

std::vector<std::string> scalePixelArt(const std::vector<std::string>& rows, int factor)
{
    // Empty art, or a factor below 1, comes back unchanged.
    if (rows.empty() || rows.front().empty() || factor < 1) return rows;
    const int h = static_cast<int>(rows.size());
    const int w = static_cast<int>(rows.front().size());
    // Every cell of the h*factor by w*factor grid is written below; the '.' fill is only a
    // starting value.
    std::vector<std::string> out(static_cast<std::size_t>(h * factor),
                                 std::string(static_cast<std::size_t>(w * factor), '.'));
    auto put = [&](int x, int y, int dx, int dy, char c) {
        out[static_cast<std::size_t>(y * factor + dy)][static_cast<std::size_t>(x * factor + dx)] = c;
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Neighbours:  a b c
            //              d e f
            //              g h i
            const char a = at(rows, x - 1, y - 1), b = at(rows, x, y - 1), c = at(rows, x + 1, y - 1);
            const char d = at(rows, x - 1, y), e = at(rows, x, y), f = at(rows, x + 1, y);
            const char g = at(rows, x - 1, y + 1), hh = at(rows, x, y + 1), i = at(rows, x + 1, y + 1);
            if (factor == 2) {
                // A corner takes a neighbour's character only when neither the vertical pair nor
                // the horizontal pair of neighbours agrees. For example, with d == b == 'X', e ==
                // '.' and neither f nor hh 'X', the top-left small pixel becomes 'X' and the other
                // three stay '.'.
                const bool edge = b != hh && d != f;
                put(x, y, 0, 0, edge && d == b ? d : e);
                put(x, y, 1, 0, edge && b == f ? f : e);
                put(x, y, 0, 1, edge && d == hh ? d : e);
                put(x, y, 1, 1, edge && hh == f ? f : e);
            } else if (factor == 3) {
                if (b != hh && d != f) {
                    put(x, y, 0, 0, d == b ? d : e);
                    // An edge cell takes the side neighbour only where a matching corner meets and
                    // the diagonal beyond that edge differs from e.
                    put(x, y, 1, 0, (d == b && e != c) || (b == f && e != a) ? b : e);
                    put(x, y, 2, 0, b == f ? f : e);
                    put(x, y, 0, 1, (d == b && e != g) || (d == hh && e != a) ? d : e);
                    put(x, y, 1, 1, e);
                    put(x, y, 2, 1, (b == f && e != i) || (hh == f && e != c) ? f : e);
                    put(x, y, 0, 2, d == hh ? d : e);
                    put(x, y, 1, 2, (d == hh && e != i) || (hh == f && e != g) ? hh : e);
                    put(x, y, 2, 2, hh == f ? f : e);
                } else {
                    for (int dy = 0; dy < 3; ++dy)
                        for (int dx = 0; dx < 3; ++dx) put(x, y, dx, dy, e);
                }
            } else {
                for (int dy = 0; dy < factor; ++dy)
                    for (int dx = 0; dx < factor; ++dx) put(x, y, dx, dy, e);
            }
        }
    return out;
}

} // namespace assetgen
