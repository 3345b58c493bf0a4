// cardhand [--seed N] [--click CARD]: a hand of five random cards; a click turns a card over,
// and every event of every card is printed. --click clicks card CARD (1 to 5) once and quits.
#include "platform/hosting/controlwidget.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QRandomGenerator>
#include <QTimer>
#include <cstdio>

using platform::ControlWidget;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    auto option = [&](const char* name) { const int i = args.indexOf(name); return i > 0 && i + 1 < args.size() ? args[i + 1].toInt() : 0; };
    QRandomGenerator random(option("--seed") ? option("--seed") : QRandomGenerator::global()->generate());
    QWidget hand;
    auto* row = new QHBoxLayout(&hand);
    for (int i = 1; i <= 5; ++i) {
        auto* card = new ControlWidget(QStringLiteral("{42674AEA-87BE-101C-ABBC-00AA00A25549}"), &hand);   // QvCardDeck
        if (card->isNull()) return std::fprintf(stderr, "no card: %s\n", qPrintable(card->lastError().description)), 1;
        card->setObjectName(QStringLiteral("Card%1").arg(i));
        card->setProperty("Suit", int(random.bounded(4)));
        const int face = int(random.bounded(1, 14));
        card->setProperty("Value", face);
        QObject::connect(card, &ControlWidget::controlEvent, [card](const QString& name, platform::ControlEventArgs& a) {
            QStringList values;
            for (qsizetype k = 0; k < a.count(); ++k) values << a.at(k).name + '=' + a.at(k).value.toString();
            std::printf("%s %s(%s)\n", qPrintable(card->objectName()), qPrintable(name), qPrintable(values.join(", ")));
            std::fflush(stdout);
        });
        QObject::connect(card, &ControlWidget::clicked, [card, face] { card->setProperty("Value", card->property("Value").toInt() ? 0 : face); });
        row->addWidget(card);
    }
    hand.show();
    if (const int n = option("--click"); n >= 1 && n <= 5) {
        QTimer::singleShot(0, [&, n] {
            QWidget* target = hand.findChild<ControlWidget*>(QStringLiteral("Card%1").arg(n))->controlWindow();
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
