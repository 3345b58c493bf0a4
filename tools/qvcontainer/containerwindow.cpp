#include "containerwindow.h"

#include "storedcontrol.h"

#include "platform/hosting/classlookup.h"
#include "platform/hosting/controlwidget.h"
#include "platform/ole/oleinterfaces.h"

#include <QComboBox>
#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollArea>
#include <QSpinBox>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace platform;

namespace qvcontainer {

namespace {

// The log keeps this many lines; mouse moves would otherwise grow it without end.
constexpr int maxLogLines = 5000;
constexpr int formMargin = 12;

QString hex(HRESULT hr)
{
    return QStringLiteral("0x%1").arg(QString::number(std::uint32_t(hr), 16).toUpper(), 8, QLatin1Char('0'));
}

QString clsidText(const CLSID& clsid)
{
    return QString::fromStdString(clsid.toString());
}

// "error 380: Invalid property value" for an automation error a control
// raised; the description and status otherwise.
QString errorText(const ControlError& e)
{
    const auto code = std::uint32_t(e.scode);
    if ((code & 0xFFFF0000u) == 0x800A0000u) {
        const QString description = e.description.isEmpty() ? QStringLiteral("(no description)") : e.description;
        return QStringLiteral("error %1: %2").arg(code & 0xFFFFu).arg(description);
    }
    return QStringLiteral("%1 (%2)").arg(e.description, hex(e.scode));
}

QString valueText(const QVariant& value)
{
    if (!value.isValid()) return QStringLiteral("(empty)");
    if (value.canConvert<ComPtr<IPicture>>() && value.metaType() == QMetaType::fromType<ComPtr<IPicture>>())
        return value.value<ComPtr<IPicture>>() ? QStringLiteral("(Picture)") : QStringLiteral("(None)");
    if (value.metaType() == QMetaType::fromType<ComPtr<IDispatch>>()
        || value.metaType() == QMetaType::fromType<ComPtr<IUnknown>>())
        return QStringLiteral("(Object)");
    if (value.typeId() == QMetaType::Bool) return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    return value.toString();
}

} // namespace

// The form the controls are placed on: it marks the selected one with a frame.
class FormArea : public QWidget {
public:
    using QWidget::QWidget;
    QPointer<QWidget> selected;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().window());
        if (selected) {
            painter.setPen(QPen(palette().highlight(), 2, Qt::DashLine));
            painter.drawRect(selected->geometry().adjusted(-4, -4, 3, 3));
        }
    }
};

ContainerWindow::ContainerWindow(QWidget* parent) : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Control Test Container"));

    // Left: the known classes and an entry for any class id or ProgID.
    auto* classPanel = new QWidget;
    auto* classLayout = new QVBoxLayout(classPanel);
    classLayout->addWidget(new QLabel(QStringLiteral("Controls:")));
    classList_ = new QListWidget;
    classList_->setObjectName(QStringLiteral("classList"));
    classLayout->addWidget(classList_);
    classEdit_ = new QLineEdit;
    classEdit_->setObjectName(QStringLiteral("classEdit"));
    classEdit_->setPlaceholderText(QStringLiteral("{class id} or ProgID"));
    classLayout->addWidget(classEdit_);
    auto* insert = new QPushButton(QStringLiteral("&Insert Control"));
    insert->setObjectName(QStringLiteral("insertButton"));
    classLayout->addWidget(insert);
    connect(classList_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && row < int(catalog_.size())) classEdit_->setText(clsidText(catalog_[std::size_t(row)].clsid));
    });
    connect(classList_, &QListWidget::itemActivated, this, [this] { insertFromEditor(); });
    connect(classEdit_, &QLineEdit::returnPressed, this, &ContainerWindow::insertFromEditor);
    connect(insert, &QPushButton::clicked, this, &ContainerWindow::insertFromEditor);

    // Centre: the form above the event log.
    form_ = new FormArea;
    form_->setObjectName(QStringLiteral("form"));
    form_->setMinimumSize(320, 160);
    auto* formScroll = new QScrollArea;
    formScroll->setWidget(form_);
    formScroll->setWidgetResizable(true);
    events_ = new QListWidget;
    events_->setObjectName(QStringLiteral("eventLog"));
    auto* logPanel = new QWidget;
    auto* logLayout = new QVBoxLayout(logPanel);
    logLayout->setContentsMargins(0, 0, 0, 0);
    auto* logHeader = new QHBoxLayout;
    logHeader->addWidget(new QLabel(QStringLiteral("Events:")));
    logHeader->addStretch();
    auto* clearLog = new QPushButton(QStringLiteral("Clear"));
    connect(clearLog, &QPushButton::clicked, this, &ContainerWindow::clearEventLog);
    logHeader->addWidget(clearLog);
    logLayout->addLayout(logHeader);
    logLayout->addWidget(events_);
    auto* centre = new QSplitter(Qt::Vertical);
    centre->addWidget(formScroll);
    centre->addWidget(logPanel);
    centre->setSizes({320, 280});

    // Right: the selected control.
    auto* inspector = new QWidget;
    auto* inspectorLayout = new QVBoxLayout(inspector);
    selector_ = new QComboBox;
    selector_->setObjectName(QStringLiteral("selector"));
    connect(selector_, &QComboBox::activated, this, [this](int index) { select(index); });
    inspectorLayout->addWidget(selector_);
    properties_ = new QTableWidget(0, 3);
    properties_->setObjectName(QStringLiteral("properties"));
    properties_->setHorizontalHeaderLabels({QStringLiteral("Property"), QStringLiteral("Value"), QStringLiteral("Type")});
    properties_->verticalHeader()->hide();
    properties_->horizontalHeader()->setStretchLastSection(true);
    connect(properties_, &QTableWidget::itemChanged, this, &ContainerWindow::onValueItemChanged);
    inspectorLayout->addWidget(properties_, 1);
    methodBox_ = new QGroupBox(QStringLiteral("Methods"));
    methodLayout_ = new QHBoxLayout(methodBox_);
    inspectorLayout->addWidget(methodBox_);

    auto* actions = new QHBoxLayout;
    auto addAction = [&](const QString& text, const char* name, auto slot) {
        auto* button = new QPushButton(text);
        button->setObjectName(QLatin1String(name));
        connect(button, &QPushButton::clicked, this, slot);
        actions->addWidget(button);
    };
    addAction(QStringLiteral("&Properties..."), "pagesButton", [this] { showPropertyPages(); });
    addAction(QStringLiteral("&Save..."), "saveButton", [this] { saveWithDialog(); });
    addAction(QStringLiteral("&Load..."), "loadButton", [this] { loadWithDialog(); });
    addAction(QStringLiteral("&Remove"), "removeButton", [this] { removeSelected(); });
    inspectorLayout->addLayout(actions);

    auto* drawBox = new QGroupBox(QStringLiteral("Draw"));
    auto* drawLayout = new QHBoxLayout(drawBox);
    drawWidth_ = new QSpinBox;
    drawHeight_ = new QSpinBox;
    for (QSpinBox* spin : {drawWidth_, drawHeight_}) spin->setRange(1, 2000);
    drawWidth_->setValue(142);
    drawHeight_->setValue(190);
    drawLayout->addWidget(drawWidth_);
    drawLayout->addWidget(new QLabel(QStringLiteral("x")));
    drawLayout->addWidget(drawHeight_);
    auto* draw = new QPushButton(QStringLiteral("&Draw"));
    connect(draw, &QPushButton::clicked, this, &ContainerWindow::drawAtChosenSize);
    drawLayout->addWidget(draw);
    drawing_ = new QLabel;
    drawing_->setObjectName(QStringLiteral("drawing"));
    drawing_->setMinimumSize(60, 60);
    drawLayout->addWidget(drawing_, 1);
    inspectorLayout->addWidget(drawBox);

    auto* main = new QSplitter(Qt::Horizontal);
    main->addWidget(classPanel);
    main->addWidget(centre);
    main->addWidget(inspector);
    main->setStretchFactor(1, 1);
    main->setSizes({250, 420, 430});

    auto* central = new QWidget;
    auto* centralLayout = new QVBoxLayout(central);
    centralLayout->addWidget(main, 1);
    message_ = new QLabel;
    message_->setObjectName(QStringLiteral("message"));
    message_->setWordWrap(true);
    message_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    centralLayout->addWidget(message_);
    setCentralWidget(central);
    resize(1100, 640);

    refreshCatalog();
    rebuildInspector();
}

ContainerWindow::~ContainerWindow()
{
    // The controls close before the window's other children go.
    for (auto& hosted : controls_) delete hosted.widget.data();
}

void ContainerWindow::refreshCatalog()
{
    catalog_ = knownControls();
    classList_->clear();
    for (const KnownControl& k : catalog_) {
        const QString name = k.name.isEmpty() ? QStringLiteral("(unnamed)") : k.name;
        QString text = QStringLiteral("%1\n    %2\n    %3 (%4)")
                           .arg(name, clsidText(k.clsid), QFileInfo(k.library).fileName(), k.origin);
        if (!k.note.isEmpty()) text += QStringLiteral("\n    ") + k.note;
        classList_->addItem(text);
    }
}

// Controls ---------------------------------------------------------------------

ControlWidget* ContainerWindow::insertControl(const QString& clsidOrProgId)
{
    auto* widget = new ControlWidget(form_);
    if (!widget->setControl(clsidOrProgId)) {
        showMessage(QStringLiteral("Cannot insert %1: %2").arg(clsidOrProgId.trimmed(), errorText(widget->lastError())),
                    true);
        delete widget;
        return nullptr;
    }
    return adopt(widget);
}

ControlWidget* ContainerWindow::adopt(ControlWidget* widget)
{
    Hosted hosted{widget, describeControl(widget->controlUnknown().get())};
    const QString className = hosted.description.className.isEmpty() ? QStringLiteral("Control")
                                                                     : hosted.description.className;
    widget->setObjectName(uniqueName(className));

    // Placed to the right of the last control, on the form's top row.
    int x = formMargin;
    for (const auto& other : controls_)
        if (other.widget) x = std::max(x, other.widget->geometry().right() + 1 + formMargin);
    widget->move(x, formMargin);
    widget->show();
    form_->setMinimumSize(std::max(form_->minimumWidth(), x + widget->width() + formMargin),
                          std::max(form_->minimumHeight(), widget->height() + 2 * formMargin));

    connect(widget, &ControlWidget::controlEvent, this,
            [this, widget](const QString& name, ControlEventArgs& args) { logEvent(widget, name, args); });
    connect(widget, &ControlWidget::propertyChanged, this, [this, widget] {
        if (selectedControl() == widget) refreshPropertyValues();
    });
    controls_.push_back(std::move(hosted));
    showMessage(QStringLiteral("Inserted %1 (%2).").arg(widget->objectName(), clsidText(widget->classId())));
    rebuildSelector();
    select(controlCount() - 1);
    return widget;
}

QString ContainerWindow::uniqueName(const QString& className) const
{
    return className + QString::number(const_cast<ContainerWindow*>(this)->nextNumber_++);
}

ControlWidget* ContainerWindow::control(int index) const
{
    return index >= 0 && index < controlCount() ? controls_[std::size_t(index)].widget.data() : nullptr;
}

void ContainerWindow::select(int index)
{
    selected_ = (index >= 0 && index < controlCount()) ? index : -1;
    form_->selected = control(selected_);
    form_->update();
    if (selector_->currentIndex() != selected_) selector_->setCurrentIndex(selected_);
    rebuildInspector();
}

int ContainerWindow::selectedIndex() const
{
    return selected_;
}

ControlWidget* ContainerWindow::selectedControl() const
{
    return control(selected_);
}

const ControlDescription& ContainerWindow::selectedDescription() const
{
    return selected_ >= 0 ? controls_[std::size_t(selected_)].description : none_;
}

void ContainerWindow::removeSelected()
{
    if (selected_ < 0) return;
    const QString name = selectedControl() ? selectedControl()->objectName() : QString();
    delete controls_[std::size_t(selected_)].widget.data();
    controls_.erase(controls_.begin() + selected_);
    freeUnusedLibraries();
    showMessage(QStringLiteral("Removed %1.").arg(name));
    rebuildSelector();
    select(std::min(selected_, controlCount() - 1));
}

void ContainerWindow::rebuildSelector()
{
    selector_->clear();
    for (const auto& hosted : controls_)
        selector_->addItem(hosted.widget ? QStringLiteral("%1  %2").arg(hosted.widget->objectName(),
                                                                        clsidText(hosted.widget->classId()))
                                         : QString());
}

void ContainerWindow::insertFromEditor()
{
    const QString text = classEdit_->text().trimmed();
    if (text.isEmpty()) {
        showMessage(QStringLiteral("Choose a control or type its class id or ProgID."), true);
        return;
    }
    insertControl(text);
}

// Events --------------------------------------------------------------------------

void ContainerWindow::logEvent(ControlWidget* widget, const QString& name, const ControlEventArgs& args)
{
    QStringList arguments;
    for (qsizetype i = 0; i < args.count(); ++i) {
        const auto& a = args.at(i);
        arguments << QStringLiteral("%1=%2").arg(a.name.isEmpty() ? QString::number(i) : a.name, valueText(a.value));
    }
    const QString event = name.isEmpty() ? QStringLiteral("event %1").arg(args.dispId()) : name;
    const QString line = QStringLiteral("%1  %2  %3(%4)")
                             .arg(QTime::currentTime().toString(QStringLiteral("HH:mm:ss.zzz")), widget->objectName(),
                                  event, arguments.join(QStringLiteral(", ")));
    events_->addItem(line);
    while (events_->count() > maxLogLines) delete events_->takeItem(0);
    events_->scrollToBottom();

    // Pressing a control selects it, as a form designer does.
    if (args.dispId() == DISPID_MOUSEDOWN) {
        for (int i = 0; i < controlCount(); ++i)
            if (control(i) == widget && i != selected_) select(i);
    }
}

QStringList ContainerWindow::eventLog() const
{
    QStringList lines;
    for (int i = 0; i < events_->count(); ++i) lines << events_->item(i)->text();
    return lines;
}

void ContainerWindow::clearEventLog()
{
    events_->clear();
}

// Messages ------------------------------------------------------------------------

void ContainerWindow::showMessage(const QString& text, bool error)
{
    messageIsError_ = error;
    message_->setText(text);
    message_->setStyleSheet(error ? QStringLiteral("color: #b00000; font-weight: bold") : QString());
}

void ContainerWindow::showControlError(const QString& what, const ControlWidget& widget)
{
    showMessage(QStringLiteral("%1: %2").arg(what, errorText(widget.lastError())), true);
}

QString ContainerWindow::message() const
{
    return message_->text();
}

// Properties ----------------------------------------------------------------------

void ContainerWindow::rebuildInspector()
{
    updatingTable_ = true;
    properties_->setRowCount(0);
    const ControlDescription& d = selectedDescription();
    properties_->setRowCount(int(d.properties.size()));
    for (int row = 0; row < int(d.properties.size()); ++row) {
        const PropertyDescription& p = d.properties[std::size_t(row)];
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
                const PropertyDescription* prop = selectedDescription().property(name);
                if (prop && !updatingTable_) writeValue(*prop, combo->itemData(index));
            });
            properties_->setCellWidget(row, ValueColumn, combo);
        } else {
            auto* valueItem = new QTableWidgetItem;
            if (p.isObject()) valueItem->setFlags(Qt::ItemIsEnabled);
            properties_->setItem(row, ValueColumn, valueItem);
        }
    }
    updatingTable_ = false;
    refreshPropertyValues();
    properties_->resizeColumnToContents(NameColumn);
    properties_->setColumnWidth(ValueColumn, std::max(properties_->columnWidth(ValueColumn), 170));

    // One button per method.
    while (QLayoutItem* item = methodLayout_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const MethodDescription& m : d.methods) {
        auto* button = new QPushButton(m.name);
        button->setObjectName(m.name);
        button->setEnabled(m.parameters.empty());
        const QString name = m.name;
        connect(button, &QPushButton::clicked, this, [this, name] { invokeMethod(name); });
        methodLayout_->addWidget(button);
    }
    methodBox_->setVisible(!d.methods.empty());
    if (!selectedControl()) drawing_->clear();
    if (!d.error.isEmpty() && selectedControl()) showMessage(d.error, true);
}

void ContainerWindow::refreshPropertyValues()
{
    ControlWidget* widget = selectedControl();
    const ControlDescription& d = selectedDescription();
    if (!widget) return;
    // Reading must not overwrite the message of a refused write.
    const bool wasError = messageIsError_;
    const QString text = message();
    for (int row = 0; row < int(d.properties.size()) && row < properties_->rowCount(); ++row) {
        const PropertyDescription& p = d.properties[std::size_t(row)];
        setRowValue(row, p, widget->property(p.name));
    }
    showMessage(text, wasError);
}

void ContainerWindow::setRowValue(int row, const PropertyDescription& p, const QVariant& value)
{
    const bool wasUpdating = updatingTable_;
    updatingTable_ = true;
    if (auto* combo = qobject_cast<QComboBox*>(properties_->cellWidget(row, ValueColumn))) {
        int index = -1;
        for (int i = 0; i < combo->count(); ++i)
            if (combo->itemData(i) == value
                || (p.type != VT_BOOL && combo->itemData(i).toInt() == value.toInt() && value.isValid()))
                index = i;
        combo->setCurrentIndex(index);
    } else if (QTableWidgetItem* item = properties_->item(row, ValueColumn)) {
        QString text = valueText(value);
        if (p.typeName == QLatin1String("OLE_COLOR") || p.typeName == QLatin1String("OLE_HANDLE"))
            text = QStringLiteral("0x%1").arg(QString::number(value.toUInt(), 16).toUpper(), 8, QLatin1Char('0'));
        item->setText(text);
    }
    updatingTable_ = wasUpdating;
}

int ContainerWindow::propertyRow(const QString& name) const
{
    const ControlDescription& d = selectedDescription();
    for (int row = 0; row < int(d.properties.size()); ++row)
        if (d.properties[std::size_t(row)].name.compare(name, Qt::CaseInsensitive) == 0) return row;
    return -1;
}

QString ContainerWindow::propertyText(const QString& name) const
{
    const int row = propertyRow(name);
    if (row < 0) return {};
    if (auto* combo = qobject_cast<QComboBox*>(properties_->cellWidget(row, ValueColumn))) return combo->currentText();
    const QTableWidgetItem* item = properties_->item(row, ValueColumn);
    return item ? item->text() : QString();
}

void ContainerWindow::onValueItemChanged(QTableWidgetItem* item)
{
    if (updatingTable_ || !item || item->column() != ValueColumn) return;
    const ControlDescription& d = selectedDescription();
    if (item->row() >= int(d.properties.size())) return;
    const PropertyDescription p = d.properties[std::size_t(item->row())];
    writeProperty(p.name, item->text());
}

bool ContainerWindow::writeProperty(const QString& name, const QString& text)
{
    ControlWidget* widget = selectedControl();
    const PropertyDescription* p = selectedDescription().property(name);
    if (!widget || !p) {
        showMessage(QStringLiteral("The selected control has no property %1.").arg(name), true);
        return false;
    }
    const QString t = text.trimmed();
    QVariant value;
    bool ok = true;
    if (p->isObject()) {
        showMessage(QStringLiteral("%1 takes a picture: set it on the control's property pages.").arg(p->name), true);
        refreshPropertyValues();
        return false;
    } else if (p->type == VT_BSTR) {
        value = text;
    } else if (p->type == VT_BOOL) {
        if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || t == QLatin1String("-1"))
            value = true;
        else if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 || t == QLatin1String("0"))
            value = false;
        else
            ok = false;
    } else {
        // An enumeration constant by name, or a number: decimal, 0x… or &H…& hexadecimal.
        for (const auto& [constant, number] : p->constants)
            if (constant.compare(t, Qt::CaseInsensitive) == 0) value = number;
        if (!value.isValid()) {
            QString digits = t;
            int base = 10;
            if (digits.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
                digits = digits.mid(2);
                base = 16;
            } else if (digits.startsWith(QLatin1String("&H"), Qt::CaseInsensitive)) {
                digits = digits.mid(2);
                if (digits.endsWith(QLatin1Char('&'))) digits.chop(1);
                base = 16;
            }
            const qlonglong number = digits.toLongLong(&ok, base);
            // 32-bit values go over signed, keeping the bits of an unsigned colour.
            if (ok && number >= -2147483648LL && number <= 0xFFFFFFFFLL)
                value = static_cast<int>(static_cast<std::uint32_t>(number));
            else
                ok = false;
        }
    }
    if (!ok) {
        showMessage(QStringLiteral("%1.%2: \"%3\" is no %4 value.")
                        .arg(widget->objectName(), p->name, text, p->typeName.isEmpty() ? QStringLiteral("valid") : p->typeName),
                    true);
        refreshPropertyValues();
        return false;
    }
    return writeValue(*p, value);
}

bool ContainerWindow::writeValue(const PropertyDescription& p, const QVariant& value)
{
    ControlWidget* widget = selectedControl();
    if (!widget) return false;
    const bool ok = widget->setProperty(p.name, value);
    if (ok)
        showMessage(QStringLiteral("%1.%2 = %3").arg(widget->objectName(), p.name, valueText(value)));
    else
        showControlError(QStringLiteral("%1.%2 refused %3").arg(widget->objectName(), p.name, valueText(value)), *widget);
    // The table shows what the control holds now, whether it took the value or not.
    refreshPropertyValues();
    return ok;
}

// Methods and pages ------------------------------------------------------------------

bool ContainerWindow::invokeMethod(const QString& name)
{
    ControlWidget* widget = selectedControl();
    if (!widget) {
        showMessage(QStringLiteral("No control is selected."), true);
        return false;
    }
    widget->dynamicCall(name);
    if (widget->lastError().isError()) {
        showControlError(QStringLiteral("%1.%2").arg(widget->objectName(), name), *widget);
        return false;
    }
    showMessage(QStringLiteral("%1.%2 returned.").arg(widget->objectName(), name));
    return true;
}

bool ContainerWindow::showPropertyPages()
{
    ControlWidget* widget = selectedControl();
    if (!widget) {
        showMessage(QStringLiteral("No control is selected."), true);
        return false;
    }
    if (!widget->doVerb(OLEIVERB_PROPERTIES)) {
        showControlError(QStringLiteral("%1 cannot show its property pages").arg(widget->objectName()), *widget);
        return false;
    }
    refreshPropertyValues();
    return true;
}

// Stored bytes ---------------------------------------------------------------------

bool ContainerWindow::saveSelected(const QString& file)
{
    ControlWidget* widget = selectedControl();
    if (!widget) {
        showMessage(QStringLiteral("No control is selected."), true);
        return false;
    }
    const QByteArray bytes = widget->save();
    if (widget->lastError().isError()) {
        showControlError(QStringLiteral("%1 could not be saved").arg(widget->objectName()), *widget);
        return false;
    }
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(encodeStoredControl({widget->classId(), bytes})) < 0
        || !out.commit()) {
        showMessage(QStringLiteral("Cannot write %1: %2").arg(file, out.errorString()), true);
        return false;
    }
    showMessage(QStringLiteral("Saved %1 (%2 bytes) to %3.").arg(widget->objectName()).arg(bytes.size()).arg(file));
    return true;
}

ControlWidget* ContainerWindow::loadFromFile(const QString& file)
{
    // Far more than any control stores; a larger file is not one of ours.
    constexpr qint64 maxFileSize = 16 * 1024 * 1024;
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) {
        showMessage(QStringLiteral("Cannot read %1: %2").arg(file, in.errorString()), true);
        return nullptr;
    }
    if (in.size() > maxFileSize) {
        showMessage(QStringLiteral("%1 is too large to hold a stored control.").arg(file), true);
        return nullptr;
    }
    QString why;
    const auto stored = decodeStoredControl(in.readAll(), &why);
    if (!stored) {
        showMessage(QStringLiteral("Cannot load %1: %2.").arg(file, why), true);
        return nullptr;
    }
    if (ControlWidget* widget = selectedControl(); widget && widget->classId() != stored->clsid) {
        showMessage(QStringLiteral("Cannot load %1: it holds a control of class %2, not of %3's class %4.")
                        .arg(file, clsidText(stored->clsid), widget->objectName(), clsidText(widget->classId())),
                    true);
        return nullptr;
    }
    auto* widget = new ControlWidget(form_);
    if (!widget->setControl(stored->clsid, &stored->bytes)) {
        showMessage(QStringLiteral("Cannot load %1: %2").arg(file, errorText(widget->lastError())), true);
        delete widget;
        return nullptr;
    }
    return adopt(widget);
}

void ContainerWindow::saveWithDialog()
{
    if (!selectedControl()) {
        showMessage(QStringLiteral("No control is selected."), true);
        return;
    }
    const QString file = QFileDialog::getSaveFileName(this, QStringLiteral("Save Control"),
                                                      selectedControl()->objectName() + QStringLiteral(".ctl"),
                                                      QStringLiteral("Stored controls (*.ctl);;All files (*)"));
    if (!file.isEmpty()) saveSelected(file);
}

void ContainerWindow::loadWithDialog()
{
    const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("Load Control"), QString(),
                                                      QStringLiteral("Stored controls (*.ctl);;All files (*)"));
    if (!file.isEmpty()) loadFromFile(file);
}

// Drawing ---------------------------------------------------------------------------

QImage ContainerWindow::drawSelected(const QSize& size)
{
    ControlWidget* widget = selectedControl();
    const ComPtr<IViewObject> view = widget ? widget->queryControl<IViewObject>() : ComPtr<IViewObject>();
    if (!view || size.isEmpty()) {
        showMessage(QStringLiteral("There is no control that can draw itself."), true);
        return {};
    }
    // ARGB32 premultiplied, the painter's native format, cleared to
    // transparent so that what the control leaves unpainted shows as such.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    const HRESULT hr = view->Draw(DVASPECT_CONTENT, painter, image.rect(), false);
    painter.end();
    if (failed(hr)) {
        showMessage(QStringLiteral("%1 could not draw itself (%2).").arg(widget->objectName(), hex(hr)), true);
        return {};
    }
    drawing_->setPixmap(QPixmap::fromImage(image));
    showMessage(QStringLiteral("%1 drawn at %2 x %3.").arg(widget->objectName()).arg(size.width()).arg(size.height()));
    return image;
}

void ContainerWindow::drawAtChosenSize()
{
    drawSelected(QSize(drawWidth_->value(), drawHeight_->value()));
}

} // namespace qvcontainer
