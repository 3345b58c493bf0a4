/*
 * Polls every 5 ms for an active modal widget and runs the action on the first one found. A
 * single-shot safety timer later stops polling and, if a modal widget is still active, closes it
 * and sets the time-out flag. Both timers fire only while an event loop runs.
 */
#include "tests/support/modalautomation.h"

#include <QApplication>
#include <QDialog>
#include <QWidget>

namespace testing_support {

ModalAutomation::ModalAutomation(std::function<void(QWidget&)> action, std::chrono::milliseconds safetyTimeout)
    : action_(std::move(action))
{
    poll_.setInterval(std::chrono::milliseconds(5));
    QObject::connect(&poll_, &QTimer::timeout, [this] { poll(); });
    poll_.start();

    safety_.setSingleShot(true);
    safety_.setInterval(safetyTimeout);
    QObject::connect(&safety_, &QTimer::timeout, [this] { giveUp(); });
    safety_.start();
}

void ModalAutomation::poll()
{
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return;
    // Stopping first keeps an event loop started inside the action from running it a second time.
    poll_.stop();
    acted_ = true;
    action_(*modal);
}

void ModalAutomation::giveUp()
{
    poll_.stop();
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return;
    timedOut_ = true;
    if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
    else modal->close();
}

} // namespace testing_support
