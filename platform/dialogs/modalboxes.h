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

// The process's current boxes: the ones installed last, or else the Qt boxes.
// Used on the user-interface thread only.
ModalBoxes& modalBoxes();

// Makes `boxes` the current ones without taking ownership; null goes back to
// the Qt boxes. Returns the boxes installed before (null for the Qt boxes).
ModalBoxes* installModalBoxes(ModalBoxes* boxes);

// Installs boxes for the lifetime of this object and then puts back the ones
// before, so a test cannot leave a dangling answerer behind.
class ModalBoxesOverride {
public:
    explicit ModalBoxesOverride(ModalBoxes& boxes) : previous_(installModalBoxes(&boxes)) {}
    ~ModalBoxesOverride() { installModalBoxes(previous_); }

    ModalBoxesOverride(const ModalBoxesOverride&) = delete;
    ModalBoxesOverride& operator=(const ModalBoxesOverride&) = delete;

private:
    ModalBoxes* previous_;
};

} // namespace platform
