// Plays a few scripted moments of the game in the real window and writes what
// the player sees to PNG files:
//   table_screenshots <folder>
// (under a display server, or QT_QPA_PLATFORM=offscreen).

#include "game/table/formmain.h"

#include "ui_formmain.h"

#include "platform/dialogs/modalboxes.h"
#include "tests/support/scriptedmodalboxes.h"
#include "tests/support/scriptedrandomsource.h"

#include <QApplication>
#include <QDir>
#include <QThread>

namespace {

float drawOf(int n)
{
    return (static_cast<float>(n) - 0.5f) / 52.0f;
}

void settle()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(20);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath());
    auto cardSource = std::make_unique<testing_support::ScriptedRandomSource>();
    testing_support::ScriptedRandomSource& cards = *cardSource;

    FormMain::Services services;
    services.soundFolder = out.filePath(QStringLiteral("no-sounds")); // silent and quick
    services.random = std::move(cardSource);
    services.boxes = std::make_unique<testing_support::ScriptedModalBoxes>();
    FormMain form(std::move(services));
    form.Form_Load();
    form.Timer1.stop();
    auto shoot = [&](const char* name) {
        settle();
        form.grab().save(out.filePath(QString::fromLatin1(name)));
    };
    shoot("table-start.png");

    // A round without a tie: Queen of Hearts against the Nine of Clubs.
    cards.then(drawOf(38)).then(drawOf(9));
    form.controls().Command3->click();
    while (form.Deal_Step != 3) form.Timer1_Timer();
    shoot("table-deal.png");
    while (form.Dealing) form.Timer1_Timer();
    shoot("table-won.png");

    // A tie of Sevens, then Attack: Ace of Spades against the Jack of Diamonds.
    cards.then(drawOf(33)).then(drawOf(46));
    form.controls().Command3->click();
    while (form.Deal_Step != 3) form.Timer1_Timer();
    form.Timer1_Timer();
    shoot("table-tie.png");
    cards.then(drawOf(40)).then(drawOf(24));
    form.controls().Command2->click();
    while (form.Dealing) form.Timer1_Timer();
    shoot("table-attack.png");
    return 0;
}
