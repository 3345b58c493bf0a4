// qvcontainer [<clsid or ProgID>]...
//
// The control test container: a window to insert controls by class id, set
// their properties, watch their events, call their methods, open their
// property pages, save and reload their stored bytes and see what they draw.
// Controls named on the command line are inserted at start.

#include "containerwindow.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    qvcontainer::ContainerWindow window;
    for (const QString& name : app.arguments().mid(1)) window.insertControl(name);
    window.show();
    return app.exec();
}
