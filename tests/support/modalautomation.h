#pragma once

#include <QTimer>

#include <chrono>
#include <functional>

class QWidget;

namespace testing_support {

// Drives a real modal dialog from inside its own event loop: once a modal
// widget is active, `action` runs on it (typically to fill it in and accept or
// reject it). If the dialog is still open when `safetyTimeout` has passed on
// the dialog's event loop, it is rejected and timedOut() turns true, so a
// test whose action failed ends instead of hanging. Create it before the call
// that opens the dialog; its timers stop with it.
class ModalAutomation {
public:
    explicit ModalAutomation(std::function<void(QWidget&)> action,
                             std::chrono::milliseconds safetyTimeout = std::chrono::seconds(5));

    bool acted() const { return acted_; }
    bool timedOut() const { return timedOut_; }

private:
    void poll();
    void giveUp();

    std::function<void(QWidget&)> action_;
    QTimer poll_;
    QTimer safety_;
    bool acted_ = false;
    bool timedOut_ = false;
};

} // namespace testing_support
