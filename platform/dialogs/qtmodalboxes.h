#pragma once

#include "platform/dialogs/modalboxes.h"

namespace platform {

// The boxes as Qt dialogs, centred over the application's active window (the
// table) and modal to the whole application.
class QtModalBoxes final : public ModalBoxes {
public:
    void messageBox(const QString& text, const QString& title) override;
    QString inputBox(const QString& prompt, const QString& title, const QString& defaultAnswer) override;
};

} // namespace platform
