// Writes the main, options and about windows as the program shows them under
// the desktop settings of the environment, each at the screen's own density,
// to PNG files:
//   window_screenshots <folder>
// The windows are laid out at the scale the program takes from the desktop;
// VORBIX_TEST_DESKTOP_FONT_POINTS stands in for a desktop font of that size.
// scripts/window-screenshots runs it under each setting docs/ shows.

#include "game/table/formmain.h"
#include "game/windows/desktopscale.h"
#include "game/windows/formabout.h"
#include "game/windows/formoptions.h"

#include "ui_formmain.h"

#include "platform/dialogs/modalboxes.h"
#include "platform/graphics/layoutscale.h"
#include "tests/support/scriptedmodalboxes.h"
#include "tests/support/scriptedrandomsource.h"

#include <QApplication>
#include <QDir>
#include <QTest>

#include <cstdio>
#include <cstdlib>

namespace {

float drawOf(int n)
{
    return (static_cast<float>(n) - 0.5f) / 52.0f;
}

bool save(QWidget& window, const QString& path)
{
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) return false;
    QTest::qWait(200);
    const bool ok = window.grab().save(path);
    std::printf("%s %s\n", ok ? "wrote" : "cannot write", qPrintable(path));
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (const char* points = std::getenv("VORBIX_TEST_DESKTOP_FONT_POINTS")) {
        QFont font = QApplication::font();
        font.setPointSizeF(QByteArray(points).toDouble());
        QApplication::setFont(font);
    }
    platform::setLayoutScale(vorbix::desktopLayoutScale());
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
    // A round dealt: the Queen of Hearts against the Nine of Clubs.
    cards.then(drawOf(38)).then(drawOf(9));
    form.controls().Command3->click();
    while (form.Dealing) form.Timer1_Timer();
    bool ok = save(form, out.filePath(QStringLiteral("main.png")));

    vorbix::FormOptions options(form, &form);
    ok = save(options, out.filePath(QStringLiteral("options.png"))) && ok;
    options.hide();
    vorbix::FormAbout about(form, &form);
    ok = save(about, out.filePath(QStringLiteral("about.png"))) && ok;
    return ok ? 0 : 1;
}
