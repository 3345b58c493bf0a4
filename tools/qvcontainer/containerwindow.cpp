#include "containerwindow.h"

#include "eventlog.h"
#include "propertytext.h"
#include "storedcontrol.h"

#include "platform/hosting/classlookup.h"
#include "platform/hosting/controlwidget.h"
#include "platform/ole/oleinterfaces.h"

#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollArea>
#include <QSpinBox>
#include <QSplitter>
#include <QVBoxLayout>

using namespace platform;

namespace qvcontainer {

namespace {

constexpr int formMargin = 12;

QString clsidText(const CLSID& clsid)
{
    return QString::fromStdString(clsid.toString());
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
    events_ = new EventLog;
    auto* centre = new QSplitter(Qt::Vertical);
    centre->addWidget(formScroll);
    centre->addWidget(events_);
    centre->setSizes({320, 280});

    // Right: the selected control.
    auto* side = new QWidget;
    auto* sideLayout = new QVBoxLayout(side);
    selector_ = new QComboBox;
    selector_->setObjectName(QStringLiteral("selector"));
    connect(selector_, &QComboBox::activated, this, [this](int index) { select(index); });
    sideLayout->addWidget(selector_);
    editor_ = new PropertyEditor;
    connect(editor_, &PropertyEditor::message, this, &ContainerWindow::showMessage);
    connect(editor_, &PropertyEditor::methodChosen, this, &ContainerWindow::invokeMethod);
    sideLayout->addWidget(editor_, 1);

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
    sideLayout->addLayout(actions);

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
    sideLayout->addWidget(drawBox);

    auto* main = new QSplitter(Qt::Horizontal);
    main->addWidget(classPanel);
    main->addWidget(centre);
    main->addWidget(side);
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
    rebuildEditor();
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
    const QString className =
        hosted.description.className.isEmpty() ? QStringLiteral("Control") : hosted.description.className;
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
        if (selectedControl() == widget) editor_->refreshValues();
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
    rebuildEditor();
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
    events_->log(widget->objectName(), name, args);

    // Pressing a control selects it, as a form designer does.
    if (args.dispId() == DISPID_MOUSEDOWN) {
        for (int i = 0; i < controlCount(); ++i)
            if (control(i) == widget && i != selected_) select(i);
    }
}

QStringList ContainerWindow::eventLog() const
{
    return events_->lines();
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

void ContainerWindow::rebuildEditor()
{
    editor_->showControl(selectedControl(), selectedDescription());
    if (!selectedControl()) drawing_->clear();
    const ControlDescription& d = selectedDescription();
    if (!d.error.isEmpty() && selectedControl()) showMessage(d.error, true);
}

QTableWidget* ContainerWindow::propertyTable() const
{
    return editor_->table();
}

int ContainerWindow::propertyRow(const QString& name) const
{
    return editor_->propertyRow(name);
}

QString ContainerWindow::propertyText(const QString& name) const
{
    return editor_->propertyText(name);
}

bool ContainerWindow::writeProperty(const QString& name, const QString& text)
{
    return editor_->writeProperty(name, text);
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
    editor_->refreshValues();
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
        showMessage(QStringLiteral("%1 could not draw itself (%2).").arg(widget->objectName(), hresultText(hr)), true);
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
