/*
 * Gives the options window's fourteen card controls and four picture boxes names a screen reader
 * speaks, and makes PictureBox objects appear to readers as buttons. The two name tables hold
 * untranslated source strings marked under the context "OptionsAccessibility".
 * nameOptionsForReaders translates them as it applies them, so it must run after the window has
 * created its controls. The same call installs, once per process, the factory through which Qt
 * asks for a PictureBox's accessible interface.
 */
#include "optionsaccessibility.h"

#include "formoptions.h"
#include "picturebox.h"

#include "platform/hosting/controlwidget.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>

namespace vorbix {

const char* optionsBackName(int index)
{
    // The fourteen backs of the card control, in its numbering.
    static const char* const names[] = {
        QT_TRANSLATE_NOOP("OptionsAccessibility", "Red Checks"),
        QT_TRANSLATE_NOOP("OptionsAccessibility", "Blue Checks"),
        QT_TRANSLATE_NOOP("OptionsAccessibility", "Red Hatch"),
        QT_TRANSLATE_NOOP("OptionsAccessibility", "Blue Hatch"),
        QT_TRANSLATE_NOOP("OptionsAccessibility", "Robot"),
        QT_TRANSLATE_NOOP("OptionsAccessibility", "Roses"),
        QT_TRANSLATE_NOOP("OptionsAccessibility", "Leaves 1"),
        QT_TRANSLATE_NOOP("OptionsAccessibility", "Leaves 2"),
        QT_TRANSLATE_NOOP("OptionsAccessibility", "Fish"),
        QT_TRANSLATE_NOOP("OptionsAccessibility", "Conch Shell"),
        QT_TRANSLATE_NOOP("OptionsAccessibility", "Castle"),
        QT_TRANSLATE_NOOP("OptionsAccessibility", "Beach"),
        QT_TRANSLATE_NOOP("OptionsAccessibility", "Hand"),
        QT_TRANSLATE_NOOP("OptionsAccessibility", "Custom"),
    };
    // The table has exactly cardCount entries, so index 13 gives "Custom" while -1 or 14 give null
    // instead of reading past the array.
    return index >= 0 && index < FormOptions::cardCount ? names[index] : nullptr;
}

const char* optionsPictureName(int index)
{
    static const char* const names[] = {
        QT_TRANSLATE_NOOP("OptionsAccessibility", "Green cloth"),
        QT_TRANSLATE_NOOP("OptionsAccessibility", "Dark blue marble"),
        QT_TRANSLATE_NOOP("OptionsAccessibility", "Light brown wood"),
        QT_TRANSLATE_NOOP("OptionsAccessibility", "Dark red brick wall"),
    };
    // Entries follow FormOptions::Background, so index 3 (Brick) is read as "Dark red brick wall";
    // an index out of range gives null.
    return index >= 0 && index < FormOptions::pictureCount ? names[index] : nullptr;
}

namespace {

// A picture box as a reader meets it: a button named after its picture
// whose press is a click.
class PictureBoxAccessible final : public QAccessibleWidget {
public:
    explicit PictureBoxAccessible(PictureBox* box) : QAccessibleWidget(box, QAccessible::Button) {}

    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        // The press action is listed first, ahead of whatever actions the widget base offers.
        names.prepend(pressAction());
        return names;
    }

    void doAction(const QString& action) override
    {
        if (action != pressAction()) {
            QAccessibleWidget::doAction(action);
            return;
        }
        // A disabled box ignores the press; otherwise it emits the same clicked() that a mouse
        // click or Space or Enter emits, so the window's Picture1_Click handler runs as for any
        // click.
        if (widget()->isEnabled()) emit static_cast<PictureBox*>(widget())->clicked();
    }

    QStringList keyBindingsForAction(const QString& action) const override
    {
        if (action == pressAction()) return {};
        return QAccessibleWidget::keyBindingsForAction(action);
    }
};

QAccessibleInterface* pictureBoxFactory(const QString& className, QObject* object)
{
    // Answers only for objects reporting PictureBox's own class name; for any other name it
    // returns null and leaves the object to other factories or Qt's defaults.
    if (className != QLatin1String(PictureBox::staticMetaObject.className())) return nullptr;
    auto* box = qobject_cast<PictureBox*>(object);
    return box ? new PictureBoxAccessible(box) : nullptr;
}

} // namespace

void nameOptionsForReaders(FormOptions& window)
{
    // This library stays loaded for the life of the program.
    static const bool installed = [] {
        QAccessible::installFactory(pictureBoxFactory);
        return true;
    }();
    Q_UNUSED(installed);

    for (int i = 0; i < FormOptions::cardCount; ++i)
        if (platform::ControlWidget* card = window.QvCardDeck1(i))
            card->setAccessibleName(QCoreApplication::translate("OptionsAccessibility", optionsBackName(i)));
    // Names are translated at this moment, so a later change of language leaves these controls
    // with the old names until this runs again.
    for (int i = 0; i < FormOptions::pictureCount; ++i)
        if (PictureBox* box = window.Picture1(i))
            box->setAccessibleName(QCoreApplication::translate("OptionsAccessibility", optionsPictureName(i)));
}

} // namespace vorbix
