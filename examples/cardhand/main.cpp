// cardhand [--seed N] [--click CARD]: a hand of five random cards; a click
// turns a card over, and every event of every card is printed. --click
// clicks card CARD (1 to 5) once and quits, for a run without a screen.
#include "platform/hosting/controlwidget.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QRandomGenerator>
#include <QTimer>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    auto option = [&](const char* name) { int i = args.indexOf(name); return i > 0 && i + 1 < args.size() ? args[i + 1].toInt() : 0; };
    QRandomGenerator random(option("--seed") ? option("--seed") : QRandomGenerator::global()->generate());
    QWidget window;
    auto* row = new QHBoxLayout(&window);
    QList<platform::ControlWidget*> cards;
    for (int i = 1; i <= 5; ++i) {
        auto* card = new platform::ControlWidget(QStringLiteral("{42674AEA-87BE-101C-ABBC-00AA00A25549}"), &window);
        if (card->isNull()) return std::fprintf(stderr, "no card: %s\n", qPrintable(card->lastError().description)), 1;
        card->setObjectName(QStringLiteral("Card%1").arg(i));
        card->setProperty("Suit", int(random.bounded(4)));
        card->setProperty("Value", int(random.bounded(1, 14)));
        QObject::connect(card, &platform::ControlWidget::controlEvent, [card](const QString& name, platform::ControlEventArgs& a) {
            QStringList values;
            for (qsizetype k = 0; k < a.count(); ++k) values << a.at(k).name + '=' + a.at(k).value.toString();
            std::printf("%s %s(%s)\n", qPrintable(card->objectName()), qPrintable(name), qPrintable(values.join(", ")));
            std::fflush(stdout);
        });
        // Turning over keeps the face in the widget's own property for the way back.
        QObject::connect(card, &platform::ControlWidget::clicked, [card] {
            const int value = card->property("Value").toInt();
            card->setProperty("Value", value ? 0 : card->QObject::property("face").toInt());
            if (value) card->QObject::setProperty("face", value);
        });
        row->addWidget(card);
        cards << card;
    }
    window.show();
    if (const int n = option("--click"); n >= 1 && n <= 5) {
        QTimer::singleShot(0, [&] {
            QWidget* target = cards[n - 1]->controlWindow();
            for (auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
                QMouseEvent event(type, QPointF(20, 30), target->mapToGlobal(QPointF(20, 30)), Qt::LeftButton,
                                  type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
                QApplication::sendEvent(target, &event);
            }
            app.quit();
        });
    }
    return app.exec();
}
