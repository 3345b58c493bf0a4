#include "game/table/formmain.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    FormMain form;
    form.Form_Load();
    return app.exec();
}
