#pragma once

#include <QStringList>
#include <QWidget>

class QListWidget;

namespace platform {
class ControlEventArgs;
} // namespace platform

namespace qvcontainer {

// The log of the controls' events, one line each, newest last:
// "12:34:56.789  QvCardDeck1  MouseDown(Button=1, Shift=0, X=20, Y=30)",
// with a button that clears it. It keeps the latest 5000 lines, so that mouse
// moves cannot grow it without end.
class EventLog : public QWidget {
    Q_OBJECT

public:
    explicit EventLog(QWidget* parent = nullptr);

    // Logs an event of the control called `control`; an event without a name
    // is logged by its dispatch id ("event 7").
    void log(const QString& control, const QString& event, const platform::ControlEventArgs& args);
    QStringList lines() const;
    void clear();

private:
    QListWidget* list_ = nullptr;
};

} // namespace qvcontainer
