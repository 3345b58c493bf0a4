#include "propertyeditor.h"

#include "propertytext.h"

#include "platform/hosting/controlwidget.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace platform;

namespace qvcontainer {

PropertyEditor::PropertyEditor(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    properties_ = new QTableWidget(0, 3);
    properties_->setObjectName(QStringLiteral("properties"));
    properties_->setHorizontalHeaderLabels(
        {QStringLiteral("Property"), QStringLiteral("Value"), QStringLiteral("Type")});
    properties_->verticalHeader()->hide();
    properties_->horizontalHeader()->setStretchLastSection(true);
    connect(properties_, &QTableWidget::itemChanged, this, &PropertyEditor::onValueItemChanged);
    layout->addWidget(properties_, 1);
    methodBox_ = new QGroupBox(QStringLiteral("Methods"));
    methodLayout_ = new QHBoxLayout(methodBox_);
    layout->addWidget(methodBox_);
}

void PropertyEditor::showControl(ControlWidget* control, const ControlDescription& description)
{
    control_ = control;
    description_ = description;
    rebuildTable();
    rebuildMethods();
}

void PropertyEditor::rebuildTable()
{
    updatingTable_ = true;
    properties_->setRowCount(0);
    properties_->setRowCount(int(description_.properties.size()));
    for (int row = 0; row < int(description_.properties.size()); ++row) {
        const PropertyDescription& p = description_.properties[std::size_t(row)];
        auto* nameItem = new QTableWidgetItem(p.name);
        nameItem->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        nameItem->setToolTip(QStringLiteral("dispatch id %1").arg(p.id));
        properties_->setItem(row, NameColumn, nameItem);
        auto* typeItem = new QTableWidgetItem(p.typeName.isEmpty() ? QString() : p.typeName);
        typeItem->setFlags(Qt::ItemIsEnabled);
        properties_->setItem(row, TypeColumn, typeItem);

        const bool isBool = p.type == VT_BOOL;
        if (p.isEnumeration() || isBool) {
            auto* combo = new QComboBox;
            if (isBool) {
                combo->addItem(QStringLiteral("True"), true);
                combo->addItem(QStringLiteral("False"), false);
            } else {
                for (const auto& [constant, value] : p.constants)
                    combo->addItem(QStringLiteral("%1 - %2").arg(value).arg(constant), value);
            }
            const QString name = p.name;
            connect(combo, &QComboBox::activated, this, [this, name, combo](int index) {
                const PropertyDescription* property = description_.property(name);
                if (property && !updatingTable_) writeValue(*property, combo->itemData(index));
            });
            properties_->setCellWidget(row, ValueColumn, combo);
        } else {
            auto* valueItem = new QTableWidgetItem;
            if (p.isObject()) valueItem->setFlags(Qt::ItemIsEnabled);
            properties_->setItem(row, ValueColumn, valueItem);
        }
    }
    updatingTable_ = false;
    refreshValues();
    properties_->resizeColumnToContents(NameColumn);
    properties_->setColumnWidth(ValueColumn, std::max(properties_->columnWidth(ValueColumn), 170));
}

void PropertyEditor::rebuildMethods()
{
    while (QLayoutItem* item = methodLayout_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const MethodDescription& m : description_.methods) {
        auto* button = new QPushButton(m.name);
        button->setObjectName(m.name);
        button->setEnabled(m.parameters.empty());
        const QString name = m.name;
        connect(button, &QPushButton::clicked, this, [this, name] { emit methodChosen(name); });
        methodLayout_->addWidget(button);
    }
    methodBox_->setVisible(!description_.methods.empty());
}

void PropertyEditor::refreshValues()
{
    if (!control_) return;
    for (int row = 0; row < int(description_.properties.size()) && row < properties_->rowCount(); ++row) {
        const PropertyDescription& p = description_.properties[std::size_t(row)];
        setRowValue(row, p, control_->property(p.name));
    }
}

void PropertyEditor::setRowValue(int row, const PropertyDescription& property, const QVariant& value)
{
    const bool wasUpdating = updatingTable_;
    updatingTable_ = true;
    if (auto* combo = qobject_cast<QComboBox*>(properties_->cellWidget(row, ValueColumn))) {
        int index = -1;
        for (int i = 0; i < combo->count(); ++i)
            if (combo->itemData(i) == value
                || (property.type != VT_BOOL && combo->itemData(i).toInt() == value.toInt() && value.isValid()))
                index = i;
        combo->setCurrentIndex(index);
    } else if (QTableWidgetItem* item = properties_->item(row, ValueColumn)) {
        item->setText(propertyValueText(property, value));
    }
    updatingTable_ = wasUpdating;
}

int PropertyEditor::propertyRow(const QString& name) const
{
    for (int row = 0; row < int(description_.properties.size()); ++row)
        if (description_.properties[std::size_t(row)].name.compare(name, Qt::CaseInsensitive) == 0) return row;
    return -1;
}

QString PropertyEditor::propertyText(const QString& name) const
{
    const int row = propertyRow(name);
    if (row < 0) return {};
    if (auto* combo = qobject_cast<QComboBox*>(properties_->cellWidget(row, ValueColumn))) return combo->currentText();
    const QTableWidgetItem* item = properties_->item(row, ValueColumn);
    return item ? item->text() : QString();
}

void PropertyEditor::onValueItemChanged(QTableWidgetItem* item)
{
    if (updatingTable_ || !item || item->column() != ValueColumn) return;
    if (item->row() >= int(description_.properties.size())) return;
    const PropertyDescription p = description_.properties[std::size_t(item->row())];
    writeProperty(p.name, item->text());
}

bool PropertyEditor::writeProperty(const QString& name, const QString& text)
{
    const PropertyDescription* p = description_.property(name);
    if (!control_ || !p) {
        emit message(QStringLiteral("The selected control has no property %1.").arg(name), true);
        return false;
    }
    if (p->isObject()) {
        emit message(QStringLiteral("%1 takes a picture: set it on the control's property pages.").arg(p->name), true);
        refreshValues();
        return false;
    }
    const std::optional<QVariant> value = readPropertyText(*p, text);
    if (!value) {
        const QString typeName = p->typeName.isEmpty() ? QStringLiteral("valid") : p->typeName;
        emit message(
            QStringLiteral("%1.%2: \"%3\" is no %4 value.").arg(control_->objectName(), p->name, text, typeName), true);
        refreshValues();
        return false;
    }
    return writeValue(*p, *value);
}

bool PropertyEditor::writeValue(const PropertyDescription& property, const QVariant& value)
{
    ControlWidget* control = control_;
    if (!control) return false;
    const bool ok = control->setProperty(property.name, value);
    const QString what = QStringLiteral("%1.%2").arg(control->objectName(), property.name);
    if (ok) emit message(QStringLiteral("%1 = %2").arg(what, valueText(value)), false);
    else
        emit message(QStringLiteral("%1 refused %2: %3").arg(what, valueText(value), errorText(control->lastError())),
                     true);
    // The table shows what the control holds now, whether it took the value or not.
    refreshValues();
    return ok;
}

} // namespace qvcontainer
