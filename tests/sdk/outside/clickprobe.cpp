// clickprobe [--click]: a program outside the tree that places one card through the installed
// host kit, sets its Value through a QObject pointer and reads it back, and connects its Click
// event twice: by SIGNAL() and by a typed member pointer. It prints where the card is, then
// "Click() by SIGNAL()" and "Click() by pointer" as the two connections fire, and quits when
// both have. --click sends the click itself, for a run without a screen.
#include <qvcardhost/qvcarddeck.h>

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QvCardDeck card;
    if (card.isNull()) {
        std::fprintf(stderr, "no card: %s\n", qPrintable(card.lastError().description));
        return 1;
    }
    QObject* object = &card;
    object->setProperty("Value", 12);
    std::printf("Value %d\n", object->property("Value").toInt());

    int fired = 0;
    auto report = [&](const char* how) {
        std::printf("Click() by %s\n", how);
        std::fflush(stdout);
        if (++fired == 2) QTimer::singleShot(0, &app, &QApplication::quit);
    };
    // SIGNAL() needs a slot to reach: an action's trigger(), whose triggered() reports.
    QAction bySignature;
    QObject::connect(&card, SIGNAL(Click()), &bySignature, SLOT(trigger()));
    QObject::connect(&bySignature, &QAction::triggered, [&] { report("SIGNAL()"); });
    QObject::connect(&card, &QvCardDeck::Click, [&] { report("pointer"); });

    card.show();
    QTimer::singleShot(500, [&] {
        const QPoint centre = card.mapToGlobal(card.rect().center());
        std::printf("ready %d %d\n", centre.x(), centre.y());
        std::fflush(stdout);
        if (!app.arguments().contains(QStringLiteral("--click"))) return;
        QWidget* target = card.controlWindow();
        const QPointF at(20, 30);
        for (auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            const Qt::MouseButtons buttons = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
            QMouseEvent event(type, at, target->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
            QApplication::sendEvent(target, &event);
        }
    });
    QTimer::singleShot(30000, [&] {
        std::fprintf(stderr, "no click came\n");
        app.exit(1);
    });
    return app.exec();
}
