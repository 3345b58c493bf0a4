// The table's own form alone: its widgets, texts, fonts and colours as the
// table shows them, placed and shown as the table's start-up does, but no
// card, picture, sound or game state. Between the empty window and the full
// table, it tells what the form costs and what the rest adds.

#include "bench/startup/firstframe.h"
#include "game/table/formlook.h"

#include "ui_formmain.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLayout>
#include <QMainWindow>
#include <QScreen>

int main(int argc, char** argv)
{
    const int fd = startupprobe::reportFd(argc, argv);
    QApplication app(argc, argv);
    QMainWindow window;
    Ui::FormMain ui;
    ui.setupUi(&window);
    window.setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint);
    window.layout()->setSizeConstraint(QLayout::SetFixedSize);
    vorbix::applyFormLook(ui);
    startupprobe::FirstFrame firstFrame(&window, fd);
    window.adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window.move(screen->availableGeometry().center() - QPoint(window.width() / 2, window.height() / 2));
    window.show();
    return app.exec();
}
