#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>

// Every test executable runs headless, whether or not CTest set the
// environment: Qt's offscreen platform and SDL's dummy audio driver.
int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
