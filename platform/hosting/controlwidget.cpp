#include "controlwidget.h"

#include "classlookup.h"
#include "controlmetaobject.h"
#include "hostedcontrol.h"
#include "hostinglog.h"

#include "platform/automation/stream.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/himetric.h"
#include "platform/ole/oleinterfaces.h"

#include <QPainter>
#include <QResizeEvent>

namespace platform {

ControlWidgetBase::ControlWidgetBase(QWidget* parent) : QWidget(parent) {}

ControlWidget::ControlWidget(QWidget* parent) : ControlWidgetBase(parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

ControlWidget::ControlWidget(const QString& clsidOrProgId, QWidget* parent) : ControlWidget(parent)
{
    setControl(clsidOrProgId);
}

ControlWidget::~ControlWidget()
{
    clear();
}

bool ControlWidget::setControl(const QString& clsidOrProgId)
{
    CLSID clsid;
    if (!resolveClass(clsidOrProgId, &clsid)) return false;
    return setControl(clsid);
}

bool ControlWidget::setControl(const QString& clsidOrProgId, const QByteArray& stored)
{
    CLSID clsid;
    if (!resolveClass(clsidOrProgId, &clsid)) return false;
    return setControl(clsid, &stored);
}

bool ControlWidget::resolveClass(const QString& clsidOrProgId, CLSID* clsid)
{
    const HRESULT hr = classIdFromString(clsidOrProgId, clsid);
    if (succeeded(hr)) return true;
    clear();
    fail(hr, QStringLiteral("no control class is known as \"%1\"").arg(clsidOrProgId));
    return false;
}

bool ControlWidget::load(const QByteArray& stored)
{
    if (clsid_.isNull()) {
        fail(E_UNEXPECTED, QStringLiteral("no control class to load"));
        return false;
    }
    return setControl(clsid_, &stored);
}

bool ControlWidget::setControl(const CLSID& clsid, const QByteArray* stored)
{
    clear();
    clearError();
    clsid_ = clsid;

    // The control is in place before its site is given, so that whatever the
    // control asks of its site from then on (its size, a change) reaches it.
    control_ = std::make_unique<HostedControl>(*static_cast<ControlContainer*>(this));
    ControlError error;
    if (!control_->start(clsid, stored, &error)) {
        clear();
        report(error);
        return false;
    }
    // The class's members on the widget's meta-object, made from its
    // description by its first control.
    const ControlMetaObject* classMeta = ControlMetaObject::find(clsid);
    if (!classMeta) classMeta = ControlMetaObject::forClass(clsid, control_->sharedTypeInfo(), &staticMetaObject);
    setClassMetaObject(classMeta);

    // The widget takes the control's own size, then shows it in place. A size
    // no bitmap may have (a damaged stored extent) is not taken: the widget
    // keeps its own, and placing the control gives the control that size.
    QSize extent;
    if (succeeded(control_->oleObject()->GetExtent(&extent)) && extent.width() > 0 && extent.height() > 0) {
        const QSize pixels = pixelsFromHimetric(extent);
        if (Bitmap::sizeAllowed(pixels)) resize(pixels);
        else
            qCWarning(lcHosting) << "the control's extent" << pixels << "is larger than a control may be; it keeps"
                                 << size();
    }
    const HRESULT hr = control_->doVerb(OLEIVERB_INPLACEACTIVATE, this, QRect(QPoint(0, 0), size()));
    if (failed(hr)) {
        clear();
        fail(hr, QStringLiteral("the control could not be shown in place (%1)").arg(resultText(hr)));
        return false;
    }
    takeControlWindow();
    updateGeometry();
    update();
    return control_ != nullptr;
}

// The control's own window, once it is in place: the widget hands it its
// focus, and lets go of it if the control destroys it (deactivated by a verb).
void ControlWidget::takeControlWindow()
{
    QWidget* window = nullptr;
    if (!control_ || !control_->inPlace() || failed(control_->inPlace()->GetWindow(&window)) || !window) return;
    controlWindow_ = window;
    if (!tabStop_) window->setFocusPolicy(Qt::FocusPolicy(window->focusPolicy() & ~Qt::TabFocus));
    setFocusProxy(window);
    windowGone_ = connect(window, &QObject::destroyed, this, [this] { setFocusProxy(nullptr); });
}

void ControlWidget::clear()
{
    if (!control_) return;
    // Taken out first: whatever the control calls back while it closes finds no control.
    std::unique_ptr<HostedControl> c = std::move(control_);
    disconnect(windowGone_);
    controlWindow_ = nullptr;
    setFocusProxy(nullptr);
    c->close();
    c.reset();
    updateGeometry();
    update();
}

bool ControlWidget::isNull() const
{
    return !control_;
}

CLSID ControlWidget::classId() const
{
    return clsid_;
}

QByteArray ControlWidget::save()
{
    const ComPtr<IStream> stream = createMemoryStream();
    if (!saveTo(stream.get())) return {};
    return streamBytes(stream.get());
}

bool ControlWidget::saveTo(IStream* stream)
{
    clearError();
    if (!control_ || !control_->persist()) {
        fail(control_ ? E_NOINTERFACE : E_UNEXPECTED, QStringLiteral("there is no control that can be saved"));
        return false;
    }
    if (!stream) {
        fail(E_POINTER, QStringLiteral("there is no stream to save the control into"));
        return false;
    }
    syncControlRect();
    const HRESULT hr = control_->persist()->Save(stream, true);
    if (failed(hr)) {
        fail(hr, QStringLiteral("the control could not save itself (%1)").arg(resultText(hr)));
        return false;
    }
    return true;
}

void ControlWidget::setTabStop(bool tabStop)
{
    tabStop_ = tabStop;
    // The Tab key asks the control's window, to which the widget hands its focus.
    // A window that takes no focus at all stays so.
    const auto withTab = [tabStop](Qt::FocusPolicy policy) {
        if (policy == Qt::NoFocus) return policy;
        return Qt::FocusPolicy(tabStop ? policy | Qt::TabFocus : policy & ~Qt::TabFocus);
    };
    setFocusPolicy(withTab(focusPolicy()));
    if (controlWindow_) controlWindow_->setFocusPolicy(withTab(controlWindow_->focusPolicy()));
}

const ControlError& ControlWidget::lastError() const
{
    return lastError_;
}

void ControlWidget::clearError() const
{
    lastError_ = {};
}

void ControlWidget::fail(HRESULT result, const QString& description) const
{
    report(ControlError::failure(result, description));
}

void ControlWidget::report(const ControlError& error) const
{
    lastError_ = error;
    qCDebug(lcHosting) << "control call failed:" << resultText(error.scode) << error.description;
    emit const_cast<ControlWidget*>(this)->exception(error.scode, error.source, error.description);
}

ComPtr<IDispatch> ControlWidget::dispatch() const
{
    return control_ ? control_->dispatch() : ComPtr<IDispatch>();
}

ComPtr<IUnknown> ControlWidget::controlUnknown() const
{
    return control_ ? control_->unknown() : ComPtr<IUnknown>();
}

QWidget* ControlWidget::controlWindow() const
{
    return control_ ? controlWindow_.data() : nullptr;
}

// Extended properties and ambients --------------------------------------------

int ControlWidget::index() const
{
    return index_;
}

void ControlWidget::setIndex(int index)
{
    index_ = index;
}

QRect ControlWidget::geometryTwips() const
{
    const QRect g = geometry();
    return {twipsFromPixels(g.x()), twipsFromPixels(g.y()), twipsFromPixels(g.width()), twipsFromPixels(g.height())};
}

void ControlWidget::setGeometryTwips(const QRect& twips)
{
    setGeometry(pixelsFromTwips(twips.x()), pixelsFromTwips(twips.y()), pixelsFromTwips(twips.width()),
                pixelsFromTwips(twips.height()));
    syncControlRect();
}

std::uint32_t ControlWidget::ambientBackColor() const
{
    return ambientBackColor_;
}

void ControlWidget::setAmbientBackColor(std::uint32_t oleColor)
{
    ambientBackColor_ = oleColor;
    notifyAmbientChange(DISPID_AMBIENT_BACKCOLOR);
}

bool ControlWidget::userMode() const
{
    return userMode_;
}

void ControlWidget::setUserMode(bool userMode)
{
    userMode_ = userMode;
    notifyAmbientChange(DISPID_AMBIENT_USERMODE);
}

QString ControlWidget::displayName() const
{
    return displayName_.isEmpty() ? objectName() : displayName_;
}

void ControlWidget::setDisplayName(const QString& name)
{
    displayName_ = name;
    notifyAmbientChange(DISPID_AMBIENT_DISPLAYNAME);
}

void ControlWidget::notifyAmbientChange(DISPID id)
{
    if (control_) control_->ambientChanged(id);
    update();
    if (controlWindow()) controlWindow()->update();
}

void ControlWidget::setPropertyFrameHandler(std::function<bool(ControlWidget&)> handler)
{
    propertyFrameHandler_ = std::move(handler);
}

bool ControlWidget::doVerb(int verb)
{
    clearError();
    if (!control_) {
        fail(OLE_E_NOTRUNNING, QStringLiteral("there is no control"));
        return false;
    }
    const HRESULT hr = control_->doVerb(verb, this, QRect(QPoint(0, 0), size()));
    if (failed(hr)) {
        fail(hr, QStringLiteral("the control could not carry out verb %1 (%2)").arg(verb).arg(resultText(hr)));
        return false;
    }
    return true;
}

// Drawing and size ---------------------------------------------------------------

QPicture ControlWidget::metafile() const
{
    QPicture picture;
    if (!control_ || !control_->view() || !Bitmap::sizeAllowed(size())) return picture;
    QPainter painter(&picture);
    control_->view()->Draw(DVASPECT_CONTENT, painter, QRect(QPoint(0, 0), size()), true);
    painter.end();
    return picture;
}

QImage ControlWidget::grabControl() const
{
    if (!control_ || !control_->view() || !Bitmap::sizeAllowed(size())) return {};
    QImage image(size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    control_->view()->Draw(DVASPECT_CONTENT, painter, image.rect(), false);
    painter.end();
    return image;
}

QSize ControlWidget::sizeHint() const
{
    QSize extent;
    if (control_ && succeeded(control_->oleObject()->GetExtent(&extent)) && extent.isValid()) {
        const QSize pixels = pixelsFromHimetric(extent);
        if (Bitmap::sizeAllowed(pixels)) return pixels;
    }
    return QWidget::sizeHint();
}

void ControlWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (!inPosRectChange_) syncControlRect();
}

void ControlWidget::paintEvent(QPaintEvent*)
{
    // A control in place paints its own window; one without a window is drawn here.
    if (!control_ || controlWindow_ || !control_->view()) return;
    QPainter painter(this);
    control_->view()->Draw(DVASPECT_CONTENT, painter, rect(), false);
}

// Extents are in HIMETRIC units (1/100 mm), converted at the screen's resolution.
QSize ControlWidget::pixelsFromHimetric(const QSize& himetric) const
{
    return {himetricToPixels(himetric.width(), logicalDpiX()), himetricToPixels(himetric.height(), logicalDpiY())};
}

QSize ControlWidget::himetricFromPixels(const QSize& pixels) const
{
    return {pixelsToHimetric(pixels.width(), logicalDpiX()), pixelsToHimetric(pixels.height(), logicalDpiY())};
}

// Keeps the control's extent and place in step with the widget's size. A
// hidden widget gets no resize event, so the callers that change the size
// call this themselves too.
void ControlWidget::syncControlRect()
{
    if (!control_ || !control_->oleObject()) return;
    const QSize pixels = size();
    QSize extent;
    // Compared in pixels, so the rounding of a stored extent never changes it.
    if (succeeded(control_->oleObject()->GetExtent(&extent)) && pixelsFromHimetric(extent) != pixels)
        control_->oleObject()->SetExtent(himetricFromPixels(pixels));
    if (control_ && control_->inPlace()) control_->inPlace()->SetObjectRects(QRect(QPoint(0, 0), pixels));
}

// Calls from the site -------------------------------------------------------------

// The control asks for a new size (an autosizing control fitting its
// content). The control always fills the widget from its corner, so only the
// size is taken: the widget resizes itself and gives the control its place.
void ControlWidget::onPosRectChange(const QRect& rect)
{
    if (!control_ || rect.width() < 0 || rect.height() < 0) return;
    if (!rect.isEmpty() && !Bitmap::sizeAllowed(rect.size())) {
        qCWarning(lcHosting) << "the control asked for a size no control may have:" << rect.size();
        return;
    }
    inPosRectChange_ = true;
    resize(rect.size());
    inPosRectChange_ = false;
    syncControlRect();
    updateGeometry();
}

void ControlWidget::onEnableModeless(bool enable)
{
    emit modalStateChanged(!enable);
}

HRESULT ControlWidget::onShowPropertyFrame()
{
    if (!propertyFrameHandler_) return E_NOTIMPL;
    return propertyFrameHandler_(*this) ? S_OK : E_FAIL;
}

void ControlWidget::onPropertyChanged(DISPID id)
{
    emit propertyChanged(id, control_ ? control_->typeInfo().memberName(id) : QString());
}

void ControlWidget::onControlEvent(DISPID id, DispParams& params)
{
    if (!control_) return;
    const ControlTypeInfo::Event* description = control_->typeInfo().event(id);
    const QString name = description ? description->name : QString();
    ControlEventArgs args = control_->eventArguments(id, params);

    // A handler may destroy this widget; the control's arguments live on in `params`.
    const QPointer<ControlWidget> self(this);
    emit controlEvent(name, args);
    if (self) raiseEventSignal(args);
    if (id == DISPID_CLICK && self) emit clicked();
    HostedControl::writeBack(args, params, name);
}

} // namespace platform
