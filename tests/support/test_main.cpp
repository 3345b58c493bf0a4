#include <QTimer>
#ifdef TEST_MAIN_GUI_ONLY
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#else
#include <QApplication>
using TestApplication = QApplication;
#endif

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// A test that ends the application (the game's Exit does) while no event
// loop runs leaves Qt's exit request pending, and every event loop started
// later in the process, a modal dialog's among them, would then return at
// once. After each test a short run of the application's own loop takes the
// pending request: exec() begins by clearing it, and the loop ends at its
// first pass.
class PendingExitReset final : public ::testing::EmptyTestEventListener {
public:
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
    }
};

} // namespace

// Every test executable runs headless, whether or not CTest set the
// environment: Qt's offscreen platform and SDL's dummy audio driver. Built as
// test_main_gui, the application is a QGuiApplication, for what must work
// without widgets.
int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    TestApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new PendingExitReset);
    return RUN_ALL_TESTS();
}
