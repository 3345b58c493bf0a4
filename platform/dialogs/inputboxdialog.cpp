/*
 * Builds the input box's widgets, stacked vertically: a plain-text prompt label, a one-line field
 * pre-filled with the default answer, and an OK/Cancel button box; answer() reads the field back
 * after the dialog closes.
 */
#include "platform/dialogs/inputboxdialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace platform {

InputBoxDialog::InputBoxDialog(const QString& prompt, const QString& title, const QString& defaultAnswer,
                               QWidget* parent)
    : QDialog(parent), field_(new QLineEdit(defaultAnswer, this))
{
    setWindowTitle(title);

    auto* label = new QLabel(prompt, this);
    // Plain text, so a prompt that looks like markup still shows as written.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setBuddy(field_);
    field_->selectAll();

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // OK and Cancel end exec() with Accepted or Rejected, which is how the caller tells them
    // apart.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(field_);
    layout->addWidget(buttons);
    // A long prompt wraps at a readable width instead of widening the box.
    setMinimumWidth(360);
}

QString InputBoxDialog::answer() const
{
    return field_->text();
}

} // namespace platform
