#include "platform/dialogs/qtmodalboxes.h"

#include "platform/dialogs/inputboxdialog.h"

#include <QApplication>
#include <QMessageBox>

namespace platform {

void QtModalBoxes::messageBox(const QString& text, const QString& title)
{
    QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok, QApplication::activeWindow());
    // The game's messages are plain text; one that happens to look like
    // markup must still show as written.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

QString QtModalBoxes::inputBox(const QString& prompt, const QString& title, const QString& defaultAnswer)
{
    InputBoxDialog dialog(prompt, title, defaultAnswer, QApplication::activeWindow());
    if (dialog.exec() != QDialog::Accepted) return QString();
    return dialog.answer();
}

} // namespace platform
