#include "cardmodel.h"

namespace cardmodel {

namespace {
constexpr std::int16_t pictureLeft(int column)
{
    return static_cast<std::int16_t>(column * cellWidth + 1);
}
constexpr std::int16_t pictureTop(int row)
{
    return static_cast<std::int16_t>(row * cellHeight + 1);
}
} // namespace

CardCell cardCell(std::int16_t suit, std::int16_t value, std::int16_t cardBack)
{
    if (value == _CardBack) {
        if (!isValidCardBack(cardBack)) return {pictureLeft(_Custom), pictureTop(backRow)};
        // 16-bit arithmetic, as the card's properties are 16-bit; every valid
        // input stays well inside its range.
        return {static_cast<std::int16_t>(cardBack * cellWidth + 1), static_cast<std::int16_t>(397)};
    }
    if (!isValidValue(value) || !isValidSuit(suit)) return {pictureLeft(jokerColumn), pictureTop(0)};
    return {static_cast<std::int16_t>((value - 1) * cellWidth + 1), static_cast<std::int16_t>(suit * cellHeight + 1)};
}

} // namespace cardmodel
