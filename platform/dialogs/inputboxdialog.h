#pragma once

#include <QDialog>

class QLineEdit;

namespace platform {

// The input box: a word-wrapped prompt above a one-line text field, with OK
// and Cancel. The field starts with the default answer, all of it selected,
// so typing replaces it and Enter keeps it.
class InputBoxDialog : public QDialog {
public:
    InputBoxDialog(const QString& prompt, const QString& title, const QString& defaultAnswer,
                   QWidget* parent = nullptr);

    QString answer() const;

private:
    QLineEdit* field_;
};

} // namespace platform
