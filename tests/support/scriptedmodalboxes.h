#pragma once

#include "platform/dialogs/modalboxes.h"

#include <QList>
#include <QString>

#include <chrono>
#include <deque>
#include <optional>
#include <stdexcept>

namespace testing_support {

// Answers the game's modal boxes from a script and records every box shown,
// in order. Message boxes are acknowledged with OK. Each input box takes the
// next queued answer; an input box with nothing queued is a box the test did
// not expect: it is recorded in unexpected() and UnexpectedBox is thrown, so
// the test fails where the box appeared instead of hanging on a real dialog.
class ScriptedModalBoxes final : public platform::ModalBoxes {
public:
    enum class Kind { Message, Input };

    struct ShownBox {
        Kind kind = Kind::Message;
        QString text; // the message, or the input box's prompt
        QString title;
        QString defaultAnswer; // input boxes only
        QString answer;        // what the input box gave back
        bool cancelled = false;
    };

    class UnexpectedBox : public std::logic_error {
    public:
        using std::logic_error::logic_error;
    };

    // Queue the answer of the next input box: typed text (possibly empty),
    // the default answer kept as it stands, or Cancel.
    ScriptedModalBoxes& answer(const QString& typed);
    ScriptedModalBoxes& acceptDefault();
    ScriptedModalBoxes& cancel();

    // Keeps each message box open for `time` on an event loop of its own
    // before its OK, as a person reads a real modal box: timers and queued
    // calls run meanwhile, as they do under a real box. Zero (the default)
    // answers at once.
    ScriptedModalBoxes& setReadingTime(std::chrono::milliseconds time);

    void messageBox(const QString& text, const QString& title) override;
    QString inputBox(const QString& prompt, const QString& title, const QString& defaultAnswer) override;

    const QList<ShownBox>& shown() const { return shown_; }
    // Descriptions of the boxes that came without a scripted answer.
    const QStringList& unexpected() const { return unexpected_; }
    // Scripted answers that no input box has taken yet.
    std::size_t unusedAnswers() const { return script_.size(); }

private:
    struct Answer {
        enum class Action { Type, KeepDefault, Cancel } action;
        QString typed;
    };

    std::deque<Answer> script_;
    std::chrono::milliseconds readingTime_{0};
    QList<ShownBox> shown_;
    QStringList unexpected_;
};

} // namespace testing_support
