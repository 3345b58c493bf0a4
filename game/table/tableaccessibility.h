#pragma once

class FormMain;

namespace vorbix {

// Gives the table's controls the names a screen reader speaks, without
// changing anything on screen: the "$" and cash-out buttons by their
// tooltips, the money boxes and the wager scroll bar after their captions,
// the rules as one text on the "Rules:" caption, and each table card's place
// in the round on the widget that hosts it (the card itself says what it
// shows).
void nameTableForReaders(FormMain& form);

// The place of table card `index` (1 to 8) in a round: "Your card",
// "Dealer's card", "Your vorbix card", ... as written; a reader hears it in
// the player's language.
const char* tableCardRole(int index);

} // namespace vorbix
