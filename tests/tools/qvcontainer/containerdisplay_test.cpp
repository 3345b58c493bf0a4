// The container on a real X display: a click given through the window
// system (XTest, by xdotool) on an inserted card reaches the card through
// focus and grabs as a person's does, and is logged. Runs only through
// xvfb-session; anywhere else it is skipped.

#include "tools/qvcontainer/containerwindow.h"

#include "platform/hosting/classlookup.h"
#include "platform/hosting/controlwidget.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QProcess>
#include <QTest>

using namespace qvcontainer;

TEST(ContainerOnDisplay, RealClickOnACard_isLoggedWithItsMouseEvents)
{
    if (qgetenv("QVCONTAINER_REAL_INPUT") != "1" || QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X display: runs through tests/tools/qvcontainer/xvfb-session";
    {
        ContainerWindow window;
        platform::ControlWidget* card = window.insertControl(QStringLiteral(QVDECK32_CLASS_ID));
        ASSERT_TRUE(card) << window.message().toStdString();
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        ASSERT_TRUE(card->controlWindow());
        window.clearEventLog();

        const QPoint at = card->controlWindow()->mapToGlobal(QPoint(20, 30));
        ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"),
                                    {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(at.x()),
                                     QString::number(at.y()), QStringLiteral("click"), QStringLiteral("1")}),
                  0);
        auto logged = [&](const QString& text) {
            for (const QString& line : window.eventLog())
                if (line.contains(text)) return true;
            return false;
        };
        for (int i = 0; i < 100 && !logged(QStringLiteral("Click()")); ++i) QTest::qWait(50);
        const QString log = window.eventLog().join(QLatin1Char('\n'));
        EXPECT_TRUE(logged(QStringLiteral("QvCardDeck1  MouseDown(Button=1, Shift=0, X=20, Y=30)")))
            << log.toStdString();
        EXPECT_TRUE(logged(QStringLiteral("QvCardDeck1  MouseUp(Button=1, Shift=0, X=20, Y=30)"))) << log.toStdString();
        EXPECT_TRUE(logged(QStringLiteral("QvCardDeck1  Click()"))) << log.toStdString();
    }
    platform::freeUnusedLibraries();
}
