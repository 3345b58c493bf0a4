/*
 * Builder calls queue input-box answers in a deque that inputBox takes from the front, and both
 * box methods append to the shown list in call order. With a reading time set, a message box waits
 * on a local event loop until a single-shot timer quits it.
 */
#include "tests/support/scriptedmodalboxes.h"

#include <QEventLoop>
#include <QTimer>

namespace testing_support {

ScriptedModalBoxes& ScriptedModalBoxes::answer(const QString& typed)
{
    script_.push_back({Answer::Action::Type, typed});
    return *this;
}

ScriptedModalBoxes& ScriptedModalBoxes::acceptDefault()
{
    script_.push_back({Answer::Action::KeepDefault, {}});
    return *this;
}

ScriptedModalBoxes& ScriptedModalBoxes::cancel()
{
    script_.push_back({Answer::Action::Cancel, {}});
    return *this;
}

ScriptedModalBoxes& ScriptedModalBoxes::setReadingTime(std::chrono::milliseconds time)
{
    readingTime_ = time;
    return *this;
}

void ScriptedModalBoxes::messageBox(const QString& text, const QString& title)
{
    shown_.append({Kind::Message, text, title, {}, {}, false});
    if (readingTime_.count() > 0) {
        QEventLoop reading;
        // The loop is the timer's context object, so the quit call is cancelled if the loop is
        // gone.
        QTimer::singleShot(readingTime_, &reading, &QEventLoop::quit);
        reading.exec();
    }
}

QString ScriptedModalBoxes::inputBox(const QString& prompt, const QString& title, const QString& defaultAnswer)
{
    ShownBox box{Kind::Input, prompt, title, defaultAnswer, {}, false};
    if (script_.empty()) {
        const QString what = QStringLiteral("unexpected input box \"%1\": %2").arg(title, prompt);
        // Recorded before the throw, so shown() lists the unexpected box too.
        shown_.append(box);
        unexpected_.append(what);
        throw UnexpectedBox(what.toStdString());
    }
    const Answer next = script_.front();
    script_.pop_front();
    switch (next.action) {
    case Answer::Action::Type: box.answer = next.typed; break;
    case Answer::Action::KeepDefault: box.answer = defaultAnswer; break;
    // A cancelled box returns an empty string, since its answer stays default-constructed.
    case Answer::Action::Cancel: box.cancelled = true; break;
    }
    shown_.append(box);
    return box.answer;
}

} // namespace testing_support
