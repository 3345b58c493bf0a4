#pragma once

#include <QString>

namespace platform {

// The two modal boxes the game reports through and asks with. Both hold the
// user-interface thread until the player closes them.
class ModalBoxes {
public:
    virtual ~ModalBoxes() = default;

    // A message with the information icon and one OK button; returns after OK.
    virtual void messageBox(const QString& text, const QString& title) = 0;

    // A prompt with a text field that starts with `defaultAnswer`, and OK and
    // Cancel. Gives the field's text on OK and the empty text on Cancel, so a
    // caller cannot tell Cancel from a cleared field (nor needs to).
    virtual QString inputBox(const QString& prompt, const QString& title, const QString& defaultAnswer) = 0;
};

} // namespace platform
