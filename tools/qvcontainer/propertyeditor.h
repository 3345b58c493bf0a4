#pragma once

#include "controldescription.h"

#include <QPointer>
#include <QWidget>

class QGroupBox;
class QHBoxLayout;
class QTableWidget;
class QTableWidgetItem;

namespace platform {
class ControlWidget;
} // namespace platform

namespace qvcontainer {

// The columns of the property table.
enum PropertyColumn { NameColumn, ValueColumn, TypeColumn };

// The selected control's properties in an editable table, and a button for
// each of its methods. An enumeration's or a boolean's value cell holds a
// list to choose from, any other an editable text, an object's a read-only
// one. What a write does is said through `message`; a method's button asks
// for the call through `methodChosen`.
class PropertyEditor : public QWidget {
    Q_OBJECT

public:
    explicit PropertyEditor(QWidget* parent = nullptr);

    // Shows `control`, described by `description`; nothing for a null control.
    void showControl(platform::ControlWidget* control, const ControlDescription& description);
    // Reads every property shown from the control again.
    void refreshValues();

    QTableWidget* table() const { return properties_; }
    int propertyRow(const QString& name) const;
    QString propertyText(const QString& name) const;
    // Writes a property as the table does when a cell is edited: the text is
    // read as the property's type. False when refused (the message says why).
    bool writeProperty(const QString& name, const QString& text);

signals:
    void message(const QString& text, bool error);
    void methodChosen(const QString& name);

private:
    void rebuildTable();
    void rebuildMethods();
    void setRowValue(int row, const PropertyDescription& property, const QVariant& value);
    void onValueItemChanged(QTableWidgetItem* item);
    bool writeValue(const PropertyDescription& property, const QVariant& value);

    QPointer<platform::ControlWidget> control_;
    ControlDescription description_;
    bool updatingTable_ = false;

    QTableWidget* properties_ = nullptr;
    QGroupBox* methodBox_ = nullptr;
    QHBoxLayout* methodLayout_ = nullptr;
};

} // namespace qvcontainer
