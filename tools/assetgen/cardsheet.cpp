/*
 * Assembles every card picture into one sheet and builds the matching mask. buildCardSheet paints
 * faces, Joker and backs into an RGB image and maps it to the palette only at the end.
 * buildCardMask marks the cut-away corner pixels white at the same scale.
 */
#include "cardsheet.h"

#include "cardbacks.h"
#include "cardfaces.h"
#include "palette.h"
#include "pixelart.h"

#include <QPainter>

#include <array>
#include <utility>

namespace assetgen {

QImage buildCardSheet(int scale)
{
    QImage full(sheetWidth * scale, sheetHeight * scale, QImage::Format_RGB32);
    full.fill(Qt::black);
    QPainter p(&full);
    // Each card sits one scaled pixel in from its cell's corner: at scale 2, column 13 starts at x
    // = (13 * 74 + 1) * 2 = 1926.
    auto place = [&](int column, int row, const QImage& card) {
        p.drawImage((column * cellWidth + 1) * scale, (row * cellHeight + 1) * scale, card);
    };
    // Drawn once and reused in column 13 of all four suit rows.
    const QImage joker = drawJoker(scale);
    for (int suit = 0; suit < 4; ++suit) {
        for (int value = 1; value <= 13; ++value) place(value - 1, suit, drawFace(suit, value, scale));
        place(13, suit, joker);
    }
    for (int back = 0; back < backCount; ++back) place(back, 4, drawBack(back, scale));
    p.end();
    return quantizeToPalette(full);
}

QImage buildCardMask(int scale)
{
    QImage mask(maskWidth * scale, maskHeight * scale, QImage::Format_Indexed8);
    mask.setColorTable(QList<QRgb>(vgaPalette().begin(), vgaPalette().end()));
    mask.fill(static_cast<uint>(Pal::Black));
    // Denser masks follow isCardOutlineAt over the scaled card area. Any mask pixels beyond that
    // area stay black.
    if (scale > 1) {
        for (int y = 0; y < cardHeight * scale; ++y)
            for (int x = 0; x < cardWidth * scale; ++x) {
                bool outside = false;
                isCardOutlineAt(x, y, scale, &outside);
                if (outside) mask.setPixel(x, y, static_cast<uint>(Pal::White));
            }
        return mask;
    }
    constexpr int r = cardWidth - 1;
    constexpr int b = cardHeight - 1;
    static constexpr std::array<std::pair<int, int>, 12> transparent = {{
        {0, 0},
        {1, 0},
        {0, 1},
        {r - 1, 0},
        {r, 0},
        {r, 1},
        {0, b - 1},
        {0, b},
        {1, b},
        {r, b - 1},
        {r - 1, b},
        {r, b},
    }};
    for (const auto& [x, y] : transparent) mask.setPixel(x, y, static_cast<uint>(Pal::White));
    return mask;
}

} // namespace assetgen
