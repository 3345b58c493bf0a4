// sidewindows_screenshot <folder>: shows the options window on each of its
// tabs and the about window over the wood, and writes each to a PNG in
// <folder>, for a look at them under a real (or virtual) X server.

#include "faketable.h"

#include "game/windows/formabout.h"
#include "game/windows/formoptions.h"
#include "game/windows/tabcontrol.h"

#include <QApplication>
#include <QDir>
#include <QTest>

#include <cstdio>

namespace {

bool save(QWidget& window, const QString& path)
{
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) return false;
    QTest::qWait(300);
    const bool ok = window.grab().save(path);
    std::printf("%s %s\n", ok ? "wrote" : "cannot write", qPrintable(path));
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QDir folder(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath());
    vorbixtest::FakeTable table;

    vorbix::FormOptions options(table);
    bool ok = save(options, folder.filePath("options-cardstyle.png"));
    options.SSTab1()->setCurrentIndex(1);
    ok = save(options, folder.filePath("options-background.png")) && ok;
    options.Picture1_Click(vorbix::FormOptions::Wood);
    options.QvCardDeck1_Click(5);
    options.Command1_Click();

    vorbix::FormAbout about(table);
    ok = save(about, folder.filePath("about-wood.png")) && ok;
    return ok ? 0 : 1;
}
