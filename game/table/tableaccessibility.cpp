#include "tableaccessibility.h"

#include "formmain.h"
#include "ui_formmain.h"

#include "platform/hosting/controlwidget.h"

#include <QCoreApplication>
#include <QStringList>

namespace vorbix {

const char* tableCardRole(int index)
{
    static const char* const roles[] = {
        nullptr,
        QT_TRANSLATE_NOOP("TableAccessibility", "Your card"),
        QT_TRANSLATE_NOOP("TableAccessibility", "Dealer's card"),
        QT_TRANSLATE_NOOP("TableAccessibility", "Your first face-down vorbix card"),
        QT_TRANSLATE_NOOP("TableAccessibility", "Your second face-down vorbix card"),
        QT_TRANSLATE_NOOP("TableAccessibility", "Your vorbix card"),
        QT_TRANSLATE_NOOP("TableAccessibility", "Dealer's first face-down vorbix card"),
        QT_TRANSLATE_NOOP("TableAccessibility", "Dealer's second face-down vorbix card"),
        QT_TRANSLATE_NOOP("TableAccessibility", "Dealer's vorbix card"),
    };
    return index >= 1 && index <= 8 ? roles[index] : nullptr;
}

namespace {

// A caption as a name: "CASH:" names the CASH box, and French "MISE :",
// with its blank before the colon, the box "MISE".
QString captionName(const QLabel* caption)
{
    QString name = caption->text().trimmed();
    if (name.endsWith(QLatin1Char(':'))) name.chop(1);
    return name.trimmed();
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
            card->setAccessibleName(QCoreApplication::translate("TableAccessibility", tableCardRole(index)));
}

} // namespace vorbix
