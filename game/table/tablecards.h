#pragma once

#include "game/windows/cardclass.h"

#include <QString>

#include <array>

class QWidget;

namespace platform {
class ControlWidget;
} // namespace platform

namespace vorbix {

// Loads the card control's library, so that creating the cards later finds
// it loaded. A failure shows again, with its reason, when the cards are
// created.
void loadCardLibrary();

// The eight table cards, card controls created by class id and restored from
// the stored bytes that a real card control saved at build time. Their roles
// by number: 1 the player's card, 2 the dealer's; in a vorbix round 3 and 4
// the player's backs and 5 the player's vorbix card, 6 and 7 the dealer's
// backs and 8 the dealer's vorbix card. The game uses a card only through its
// Value, Suit and Visible.
class TableCards {
public:
    // Puts a card control in the place of each of the form's eight
    // placeholders (`places`, indexed by card number 1 to 8; 0 is unused):
    // same geometry, same stacking; the placeholders are deleted.
    void create(QWidget* parent, const std::array<QWidget*, 9>& places);

    // Card 1 to 8; std::out_of_range for any other index.
    platform::ControlWidget* at(int index) const { return cards_.at(static_cast<std::size_t>(index)); }
    // Card 1 to 8; null for any other number.
    platform::ControlWidget* find(int number) const;

    int value(int index) const;
    int suit(int index) const;

    // Shows a face, set in the order suit, value, visibility.
    void showFace(int index, int suit, int value);
    // Shows the back: Value 0; the suit stays as it was.
    void showBack(int index);
    void setAllVisible(bool visible);
    void turnAllFaceDown();

private:
    std::array<platform::ControlWidget*, 9> cards_{};
};

} // namespace vorbix
