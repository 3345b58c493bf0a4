// cardhand [--seed N] [--click CARD]: a hand of five random cards; a click
// (or Space or Enter on the focused card) turns a card over, and each click
// and turn is printed. --click clicks card CARD (1 to 5) once and quits, for
// a run without a screen.
#include <qvcardhost/qvcard.h>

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
    return at >= 0 && at + 1 < args.size() ? args[at + 1].toInt() : 0;
}

void print(const QString& line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

// A press and a release of the left button on the card, as the mouse gives them.
void click(QvCard* card)
{
    const QPointF at = card->rect().center();
    QMouseEvent press(QEvent::MouseButtonPress, at, card->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, card->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(card, &press);
    QApplication::sendEvent(card, &release);
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int seed = option(args, "--seed");
    QRandomGenerator random(seed ? seed : QRandomGenerator::global()->generate());

    QWidget hand;
    hand.setWindowTitle(QStringLiteral("Card hand"));
    auto* row = new QHBoxLayout(&hand);
    QList<QvCard*> cards;
    for (int i = 1; i <= 5; ++i) {
        const auto rank = QvCard::Rank(random.bounded(1, 14));
        const auto suit = QvCard::Suit(random.bounded(4));
        auto* card = new QvCard(rank, suit);
        if (!card->isValid()) {
            std::fprintf(stderr, "no card: %s\n", qPrintable(card->errorString()));
            return 1;
        }
        card->setObjectName(QStringLiteral("Card%1").arg(i));
        card->setBack(QvCard::Fish);
        QObject::connect(card, &QvCard::clicked, card, [card] {
            print(card->objectName() + QStringLiteral(" clicked"));
            card->flip();
        });
        QObject::connect(card, &QvCard::faceUpChanged, card, [card](bool up) {
            print(card->objectName() + (up ? QStringLiteral(" face up") : QStringLiteral(" face down")));
        });
        row->addWidget(card);
        cards << card;
    }
    hand.show();

    // The middle of the third card on the screen, in the screen's own pixels
    // (the window's are larger at a scale factor), for a click from outside.
    QTimer::singleShot(500, [&cards] {
        const QPointF centre =
            cards[2]->mapToGlobal(QPointF(cards[2]->rect().center())) * cards[2]->devicePixelRatioF();
        print(QStringLiteral("ready %1 %2").arg(qRound(centre.x())).arg(qRound(centre.y())));
    });
    const int n = option(args, "--click");
    if (n >= 1 && n <= 5) {
        QTimer::singleShot(0, [&app, &cards, n] {
            click(cards[n - 1]);
            app.quit();
        });
    }
    return app.exec();
}
