// qvcontainer [<clsid or ProgID> [<Name>=<value>]...]...
//
// The control test container: a window to insert controls by class id, set
// their properties, watch their events, call their methods, open their
// property pages, save and reload their stored bytes and see what they draw.
// Controls named on the command line are inserted at start, and the
// properties given after each are set on it as if typed into its table.

#include "containerwindow.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    qvcontainer::ContainerWindow window;
    bool inserted = false;
    for (const QString& arg : app.arguments().mid(1)) {
        const qsizetype eq = arg.indexOf(QLatin1Char('='));
        if (eq > 0 && inserted) window.writeProperty(arg.left(eq), arg.mid(eq + 1));
        else inserted = window.insertControl(arg) != nullptr;
    }
    window.show();
    return app.exec();
}
