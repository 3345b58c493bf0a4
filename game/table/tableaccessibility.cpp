#include "tableaccessibility.h"

#include "formmain.h"
#include "ui_formmain.h"

#include "platform/hosting/controlwidget.h"

#include <QStringList>

namespace vorbix {

const char* tableCardRole(int index)
{
    static const char* const roles[] = {
        nullptr,
        "Your card",
        "Dealer's card",
        "Your first face-down vorbix card",
        "Your second face-down vorbix card",
        "Your vorbix card",
        "Dealer's first face-down vorbix card",
        "Dealer's second face-down vorbix card",
        "Dealer's vorbix card",
    };
    return index >= 1 && index <= 8 ? roles[index] : nullptr;
}

namespace {

// A caption as a name: "CASH:" names the CASH box.
QString captionName(const QLabel* caption)
{
    QString name = caption->text().trimmed();
    if (name.endsWith(QLatin1Char(':'))) name.chop(1);
    return name;
}

} // namespace

void nameTableForReaders(FormMain& form)
{
    const Ui::FormMain& ui = form.controls();

    // The two small buttons show symbols; their tooltips say what they do.
    ui.Command4->setAccessibleName(ui.Command4->toolTip());
    ui.Command5->setAccessibleName(ui.Command5->toolTip());

    // The boxes give their text as their value.
    ui.Text1->setAccessibleName(captionName(form.Label2(9)));
    ui.Text2->setAccessibleName(captionName(form.Label2(10)));
    ui.Text3->setAccessibleName(captionName(form.Label2(11)));
    ui.VScroll1->setAccessibleName(captionName(form.Label2(11)));

    // The rule lines are broken and indented for the eye; a reader gets them
    // joined into one text on their heading.
    QStringList rules;
    for (int i : {0, 1, 2, 3, 4, 5, 7, 8}) rules << form.Label2(i)->text().simplified();
    ui.Label1->setAccessibleName(captionName(ui.Label1));
    ui.Label1->setAccessibleDescription(rules.join(QLatin1Char(' ')));

    for (int index = 1; index <= 8; ++index)
        if (platform::ControlWidget* card = form.Card(index))
            card->setAccessibleName(QString::fromUtf8(tableCardRole(index)));
}

} // namespace vorbix
