#pragma once

#include <QObject>

class QScrollBar;

namespace vorbix {

// What the wager bar does beyond a plain scroll bar, so that a player without
// a mouse and a screen reader can set the wager as a click does:
//
// - It is a Tab stop, stepped by the arrow keys, Page Up and Page Down, Home
//   and End; each step moves the bar as a click does, so VScroll1_Change sees
//   it alike.
// - A refusal ends the input that asked for it (letGo): a held mouse button
//   is released, and a held key's repeats step no further until it is
//   pressed again. One press, one refusal. Whether a press is a repeat is
//   told by time, not by the window system's repeat flag, which a repeat
//   loses when the focus moves to the refusal's box and back: the key's
//   events come on (to whichever window has the focus) at the repeat rate
//   while it is held, and a press after a pause is a new one.
// - A reader's change of its value answers the reader first; the bar moves,
//   and VScroll1_Change runs, on the next pass of the event loop, as for a
//   click. Run inside the reader's call, a refusal's box would keep the
//   reader waiting and unable to read it.
//
// It lives as a child of the bar it serves.
class WagerBar final : public QObject {
    Q_OBJECT

public:
    explicit WagerBar(QScrollBar* bar);
    ~WagerBar() override;

    // Before a refusal's box opens: ends the mouse press and the key press
    // that moved the bar.
    void letGo();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void stopKeyWatch();

    QScrollBar* bar_;
    // The step key last pressed on the bar, and, after a refusal, the time
    // (the window system's, in ms) of the last event of that key anywhere in
    // the program.
    int stepKey_ = 0;
    bool keyHeldPastRefusal_ = false;
    quint64 lastKeyEvent_ = 0;
};

} // namespace vorbix
