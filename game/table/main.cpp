#include <QApplication>
#include <QLabel>

// Until the table window exists, the program shows a window that says so.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QLabel window(QStringLiteral("Vorbix! [v1.01]\n\nThe card table is not built yet."));
    window.setWindowTitle(QStringLiteral("Vorbix! [v1.01]"));
    window.setAlignment(Qt::AlignCenter);
    window.resize(420, 200);
    window.show();
    return app.exec();
}
