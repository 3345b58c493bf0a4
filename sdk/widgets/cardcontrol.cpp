/*
 * Turns a card's rank, suit, face and back into the words a screen reader reads, and turns a
 * QColor into the control's packed colour value. The text is built from fixed word tables indexed
 * by the card's numbers. The colour goes one byte per channel, red lowest.
 */
#include "cardcontrol.h"

#include <QColor>

namespace cardcontrol {

QString shownText(int rank, int suit, bool faceUp, int back, bool hasCustomPicture)
{
    static const char* const ranks[] = {"Ace",   "Two",  "Three", "Four", "Five",  "Six", "Seven",
                                        "Eight", "Nine", "Ten",   "Jack", "Queen", "King"};
    static const char* const suits[] = {"Clubs", "Diamonds", "Hearts", "Spades"};
    static const char* const backs[] = {"Red Checks", "Blue Checks", "Red Hatch", "Blue Hatch", "Robot",
                                        "Roses",      "Leaves 1",    "Leaves 2",  "Fish",       "Conch Shell",
                                        "Castle",     "Beach",       "Hand",      "Custom"};
    // The face text is used only for a face-up card whose rank is 1..13 and suit 0..3, e.g. rank
    // 12 and suit 2 give ranks[11] and suits[2], "Queen of Hearts"; a face-up card outside those
    // ranges reads as its back.
    if (faceUp && rank >= 1 && rank <= 13 && suit >= 0 && suit <= 3)
        return QStringLiteral("%1 of %2").arg(QLatin1String(ranks[rank - 1]), QLatin1String(suits[suit]));
    if (back == customBack && hasCustomPicture) return QStringLiteral("Card back, Custom");
    // Back 13 without a picture, and any back out of range, land here, so the lookup below only
    // sees backs 0..12.
    if (back < 0 || back >= customBack) return QStringLiteral("Card back, Plain blue");
    return QStringLiteral("Card back, ") + QLatin1String(backs[back]);
}

std::uint32_t oleColorOf(const QColor& color)
{
    if (!color.isValid()) return 0x8000000Fu;
    const QRgb rgb = color.rgb();
    // For example, opaque red (255, 0, 0) packs to 0x000000FF and blue (0, 0, 255) to 0x00FF0000.
    return std::uint32_t(qRed(rgb)) | std::uint32_t(qGreen(rgb)) << 8 | std::uint32_t(qBlue(rgb)) << 16;
}

} // namespace cardcontrol
