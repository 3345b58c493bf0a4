// cardhand [--seed N] [--click CARD]: a hand of five random cards; a click turns a card over,
// and every event of every card is printed. --click clicks card CARD (1 to 5) once and quits.
#include <qvcardhost/qvcarddeck.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QRandomGenerator>
#include <QTimer>

#include <cstdio>

// The number after `name` on the command line, or 0.
int option(const QStringList& args, const char* name)
{
    const int at = args.indexOf(QLatin1String(name));
    if (at < 0 || at + 1 >= args.size()) return 0;
    return args[at + 1].toInt();
}

// Prints an event as "Card3 MouseDown(Button=1, Shift=0, X=20, Y=30)".
void printEvent(const QvCardDeck* card, const QString& name,
                const platform::ControlEventArgs& args)
{
    QStringList values;
    for (qsizetype k = 0; k < args.count(); ++k)
        values << args.at(k).name + '=' + args.at(k).value.toString();
    const QString line = card->objectName() + ' ' + name + '(' + values.join(", ") + ')';
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

// Sends a press and a release of the left button to a card, as a click on the screen does.
void click(QvCardDeck* card)
{
    QWidget* target = card->controlWindow();
    const QPointF at(20, 30);
    for (auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        const bool press = type == QEvent::MouseButtonPress;
        const Qt::MouseButtons buttons = press ? Qt::LeftButton : Qt::NoButton;
        QMouseEvent event(type, at, target->mapToGlobal(at), Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int seed = option(args, "--seed");
    QRandomGenerator random(seed ? seed : QRandomGenerator::global()->generate());

    QWidget hand;
    auto* row = new QHBoxLayout(&hand);
    QList<QvCardDeck*> cards;
    for (int i = 1; i <= 5; ++i) {
        auto* card = new QvCardDeck(&hand);
        if (card->isNull()) {
            std::fprintf(stderr, "no card: %s\n", qPrintable(card->lastError().description));
            return 1;
        }
        card->setObjectName(QStringLiteral("Card%1").arg(i));
        card->setSuit(QvCardDeck::enumSuit(random.bounded(4)));
        const auto face = QvCardDeck::enumValue(random.bounded(1, 14));
        card->setValue(face);
        QObject::connect(card, &QvCardDeck::controlEvent,
                         [card](const QString& name, platform::ControlEventArgs& a) {
                             printEvent(card, name, a);
                         });
        QObject::connect(card, &QvCardDeck::Click, [card, face] {
            card->setValue(card->value() == QvCardDeck::CardBack ? face : QvCardDeck::CardBack);
        });
        row->addWidget(card);
        cards << card;
    }
    hand.show();

    const int n = option(args, "--click");
    if (n >= 1 && n <= 5) {
        QTimer::singleShot(0, [&app, &cards, n] {
            click(cards[n - 1]);
            app.quit();
        });
    }
    return app.exec();
}
