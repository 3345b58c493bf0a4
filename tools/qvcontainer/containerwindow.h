#pragma once

#include "controlcatalog.h"
#include "controldescription.h"
#include "propertyeditor.h"

#include <QImage>
#include <QMainWindow>
#include <QPointer>

#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QSpinBox;
class QTableWidget;

namespace platform {
class ControlWidget;
class ControlEventArgs;
} // namespace platform

namespace qvcontainer {

class EventLog;
class FormArea;

// The control test container: lists the control classes the registry and
// the class manifests know, inserts controls by class id into a form, and
// for the selected one shows its properties in an editable table, logs its
// events, calls its methods, opens its property pages, saves its stored bytes
// to a file and loads them into a new instance, and shows what it draws at a
// chosen size. Whatever goes wrong is said in the window's message line; the
// other controls stay as they are.
//
// Every action of the window is also a public function, so that tests drive
// it without file dialogs. The property table is a PropertyEditor, the
// event log an EventLog; the texts of values and errors are propertytext.h's.
class ContainerWindow : public QMainWindow {
    Q_OBJECT

public:
    using PropertyColumn = qvcontainer::PropertyColumn;
    static constexpr PropertyColumn NameColumn = qvcontainer::NameColumn;
    static constexpr PropertyColumn ValueColumn = qvcontainer::ValueColumn;
    static constexpr PropertyColumn TypeColumn = qvcontainer::TypeColumn;

    explicit ContainerWindow(QWidget* parent = nullptr);
    ~ContainerWindow() override;

    void refreshCatalog();
    const std::vector<KnownControl>& catalog() const { return catalog_; }

    // Inserts a new control of the class; null, with the reason in the
    // message line, when it cannot be created.
    platform::ControlWidget* insertControl(const QString& clsidOrProgId);
    int controlCount() const { return int(controls_.size()); }
    platform::ControlWidget* control(int index) const;
    void select(int index);
    int selectedIndex() const;
    platform::ControlWidget* selectedControl() const;
    const ControlDescription& selectedDescription() const;
    void removeSelected();

    // The property table of the selected control; its value cells hold a
    // combo box for enumerations and booleans, editable text otherwise.
    QTableWidget* propertyTable() const;
    int propertyRow(const QString& name) const;
    // Writes a property as the table does when a cell is edited: text is
    // read as the property's type. False when refused (the message says why).
    bool writeProperty(const QString& name, const QString& text);
    // The text the table shows for a property.
    QString propertyText(const QString& name) const;

    // Calls a method of the selected control by name.
    bool invokeMethod(const QString& name);
    // Asks the selected control to show its property pages (modal).
    bool showPropertyPages();

    // The selected control's class id and stored bytes, to a file.
    bool saveSelected(const QString& file);
    // A new control from a file written by saveSelected; with a control
    // selected, the file must hold one of the same class.
    platform::ControlWidget* loadFromFile(const QString& file);

    // What the selected control's IViewObject::Draw paints at `size` (also
    // shown in the window); null when there is nothing to draw.
    QImage drawSelected(const QSize& size);

    QStringList eventLog() const;
    void clearEventLog();
    QString message() const;
    bool messageIsError() const { return messageIsError_; }

private:
    struct Hosted {
        QPointer<platform::ControlWidget> widget;
        ControlDescription description;
    };

    platform::ControlWidget* adopt(platform::ControlWidget* widget);
    void logEvent(platform::ControlWidget* widget, const QString& name, const platform::ControlEventArgs& args);
    void showMessage(const QString& text, bool error = false);
    void showControlError(const QString& what, const platform::ControlWidget& widget);
    void rebuildSelector();
    void rebuildEditor();
    void insertFromEditor();
    void saveWithDialog();
    void loadWithDialog();
    void drawAtChosenSize();
    QString uniqueName(const QString& className) const;

    std::vector<KnownControl> catalog_;
    std::vector<Hosted> controls_;
    int selected_ = -1;
    bool messageIsError_ = false;
    ControlDescription none_;

    QListWidget* classList_ = nullptr;
    QLineEdit* classEdit_ = nullptr;
    FormArea* form_ = nullptr;
    QComboBox* selector_ = nullptr;
    PropertyEditor* editor_ = nullptr;
    QSpinBox* drawWidth_ = nullptr;
    QSpinBox* drawHeight_ = nullptr;
    QLabel* drawing_ = nullptr;
    EventLog* events_ = nullptr;
    QLabel* message_ = nullptr;
    int nextNumber_ = 1;
};

} // namespace qvcontainer
