/*
 * Hosts one control activated in place without a window, acting as the ControlContainer of the
 * HostedControl it owns, so that the control's callbacks for ambient values, size, repaints,
 * focus, cursor and events arrive here and mostly leave as signals. setControl must succeed before
 * property, setProperty, call, draw or sendInput do anything; each checks control_ first. Failures
 * go through fail or report, which set lastError_ and emit exception, and the public calls that
 * can fail reset lastError_ first, so it describes only the latest call. Sizes are kept in pixels
 * in size_ and turned into HIMETRIC extents at the primary screen's resolution.
 */
#include "windowlesscontrol.h"

#include "classlookup.h"
#include "hostedcontrol.h"
#include "hostinglog.h"

#include "platform/graphics/bitmap.h"
#include "platform/graphics/himetric.h"
#include "platform/ole/oleinterfaces.h"

#include <QEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

namespace platform {

namespace {

// The resolution extents convert at: the primary screen's, or 96 dots per
// inch without a screen.
QSizeF dotsPerInch()
{
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        return {screen->logicalDotsPerInchX(), screen->logicalDotsPerInchY()};
    return {96, 96};
}

} // namespace

WindowlessControl::WindowlessControl(QObject* parent) : QObject(parent) {}

WindowlessControl::~WindowlessControl()
{
    clear();
}

// Resolves the class, starts the control, takes its natural size, activates it in place at that
// size, then refuses a control that made a window of its own. Each failure closes the control
// before reporting, so a slot on exception already sees isNull().
bool WindowlessControl::setControl(const QString& clsidOrProgId)
{
    clear();
    lastError_ = {};
    CLSID clsid;
    HRESULT hr = classIdFromString(clsidOrProgId, &clsid);
    if (failed(hr)) {
        fail(hr, QStringLiteral("no control class is known as \"%1\"").arg(clsidOrProgId));
        return false;
    }

    // The ControlContainer base is private, so the cast to it can only be made inside the class.
    control_ = std::make_unique<HostedControl>(*static_cast<ControlContainer*>(this));
    ControlError error;
    if (!control_->start(clsid, nullptr, &error)) {
        clear();
        report(error);
        return false;
    }
    // size_ is empty when the control gives no valid extent or one Bitmap::sizeAllowed refuses;
    // activation then gets an empty rectangle.
    size_ = naturalSize();
    hr = control_->doVerb(OLEIVERB_INPLACEACTIVATE, nullptr, QRect(QPoint(0, 0), size_));
    if (failed(hr)) {
        clear();
        fail(hr, QStringLiteral("the control could not be activated without a window (%1)").arg(resultText(hr)));
        return false;
    }
    QWidget* window = nullptr;
    // control_ is checked again because activation can run callbacks whose signal slots may call
    // clear().
    if (control_ && control_->inPlace() && succeeded(control_->inPlace()->GetWindow(&window)) && window) {
        clear();
        fail(E_UNEXPECTED, QStringLiteral("the control made a window of its own"));
        return false;
    }
    emit updateRequested(QRect());
    // False when a slot on updateRequested cleared the control.
    return control_ != nullptr;
}

void WindowlessControl::clear()
{
    if (!control_) return;
    // Taken out first: whatever the control calls back while it closes finds no control.
    std::unique_ptr<HostedControl> c = std::move(control_);
    c->close();
}

bool WindowlessControl::isNull() const
{
    return !control_;
}

ComPtr<IUnknown> WindowlessControl::controlUnknown() const
{
    return control_ ? control_->unknown() : ComPtr<IUnknown>();
}

// The value is returned even after an error was reported; a caller tells a failure from an invalid
// value only by lastError().
QVariant WindowlessControl::property(DISPID id) const
{
    lastError_ = {};
    if (!control_) {
        fail(OLE_E_NOTRUNNING, QStringLiteral("there is no control"));
        return {};
    }
    ControlError error;
    QVariant value = control_->read(QString(), id, &error);
    if (error.isError()) report(error);
    return value;
}

bool WindowlessControl::setProperty(DISPID id, const QVariant& value)
{
    lastError_ = {};
    if (!control_) {
        fail(OLE_E_NOTRUNNING, QStringLiteral("there is no control"));
        return false;
    }
    ControlError error;
    if (control_->write(QString(), id, value, &error)) return true;
    report(error);
    return false;
}

QVariant WindowlessControl::call(DISPID id, const QVariantList& arguments)
{
    lastError_ = {};
    if (!control_) {
        fail(OLE_E_NOTRUNNING, QStringLiteral("there is no control"));
        return {};
    }
    ControlError error;
    QVariant result = control_->call(QString(), id, arguments, &error);
    if (error.isError()) report(error);
    return result;
}

const ControlError& WindowlessControl::lastError() const
{
    return lastError_;
}

void WindowlessControl::fail(HRESULT result, const QString& description) const
{
    report(ControlError::failure(result, description));
}

// Const so that the const property() can report: lastError_ is mutable, and emitting needs the
// const_cast.
void WindowlessControl::report(const ControlError& error) const
{
    lastError_ = error;
    qCDebug(lcHosting) << "control call failed:" << resultText(error.scode) << error.description;
    emit const_cast<WindowlessControl*>(this)->exception(error.scode, error.source, error.description);
}

// The extent is in HIMETRIC, hundredths of a millimetre: an extent of 2540 is one inch, 96 pixels
// at 96 dots per inch. An extent too large for a bitmap gives an empty size.
QSize WindowlessControl::naturalSize() const
{
    QSize extent;
    if (!control_ || failed(control_->oleObject()->GetExtent(&extent)) || !extent.isValid()) return {};
    const QSizeF dpi = dotsPerInch();
    const QSize pixels(himetricToPixels(extent.width(), dpi.width()), himetricToPixels(extent.height(), dpi.height()));
    return Bitmap::sizeAllowed(pixels) ? pixels : QSize();
}

QSize WindowlessControl::size() const
{
    return size_;
}

void WindowlessControl::setSize(const QSize& size)
{
    // An empty size is stored, but place() then tells the control nothing; only a non-empty size
    // must pass Bitmap::sizeAllowed.
    if (size == size_ || size.width() < 0 || size.height() < 0) return;
    if (!size.isEmpty() && !Bitmap::sizeAllowed(size)) {
        qCWarning(lcHosting) << "a control cannot be shown at" << size;
        return;
    }
    size_ = size;
    place();
}

// Tells the control its place: the extent when it differs, in pixels, and its
// position rectangle, from the host's corner.
void WindowlessControl::place()
{
    if (!control_ || size_.isEmpty()) return;
    // SetExtent is sent only when the pixel size differs from the control's own, so an unchanged
    // size does not resend the extent.
    if (naturalSize() != size_) {
        const QSizeF dpi = dotsPerInch();
        control_->oleObject()->SetExtent(
            {pixelsToHimetric(size_.width(), dpi.width()), pixelsToHimetric(size_.height(), dpi.height())});
    }
    // control_ is checked again: SetExtent may call back into slots that clear the control.
    if (control_ && control_->inPlace()) control_->inPlace()->SetObjectRects(QRect(QPoint(0, 0), size_));
}

void WindowlessControl::draw(QPainter& painter, const QRect& bounds) const
{
    if (!control_ || bounds.isEmpty() || !Bitmap::sizeAllowed(bounds.size())) return;
    control_->view()->Draw(DVASPECT_CONTENT, painter, bounds, false);
}

bool WindowlessControl::sendInput(QEvent* event)
{
    if (!control_ || !event) return false;
    // A handler of an event the input raises may clear the control.
    const ComPtr<IOleInPlaceObjectWindowless> windowless(control_->windowless());
    // Only S_OK counts as taken; S_FALSE or any other result leaves the event to the host.
    return windowless->OnWindowlessEvent(event) == S_OK;
}

bool WindowlessControl::hasFocus() const
{
    return focus_;
}

void WindowlessControl::setFocus(bool focus)
{
    if (focus == focus_) return;
    // focus_ is stored even without a control; the control hears only changes made while it is
    // hosted, as a FocusIn or FocusOut event.
    focus_ = focus;
    if (!control_) return;
    QFocusEvent event(focus ? QEvent::FocusIn : QEvent::FocusOut);
    sendInput(&event);
}

void WindowlessControl::setAmbientBackColor(std::uint32_t oleColor)
{
    ambientBackColor_ = oleColor;
    // The control is told which ambient changed and reads the new value back through
    // ambientBackColor and the other ambient getters.
    if (control_) control_->ambientChanged(DISPID_AMBIENT_BACKCOLOR);
}

void WindowlessControl::setUserMode(bool userMode)
{
    userMode_ = userMode;
    if (control_) control_->ambientChanged(DISPID_AMBIENT_USERMODE);
}

void WindowlessControl::setDisplayName(const QString& name)
{
    displayName_ = name;
    if (control_) control_->ambientChanged(DISPID_AMBIENT_DISPLAYNAME);
}

// ControlContainer ----------------------------------------------------------------

QWidget* WindowlessControl::containerWindow()
{
    // No widget stands behind the control.
    return nullptr;
}

bool WindowlessControl::drawsControl() const
{
    return true;
}

std::uint32_t WindowlessControl::ambientBackColor() const
{
    return ambientBackColor_;
}

QString WindowlessControl::ambientDisplayName() const
{
    return displayName_.isEmpty() ? objectName() : displayName_;
}

bool WindowlessControl::ambientUserMode() const
{
    return userMode_;
}

// The control asks for a size (a card fitting its picture): it is given it
// at once, and the host told.
void WindowlessControl::onPosRectChange(const QRect& rect)
{
    // Only the size is taken: the rect's position is ignored and the control is always placed at
    // the host's corner. An empty size is accepted; a non-empty one must pass Bitmap::sizeAllowed.
    if (!control_ || rect.width() < 0 || rect.height() < 0 || rect.size() == size_) return;
    if (!rect.isEmpty() && !Bitmap::sizeAllowed(rect.size())) {
        qCWarning(lcHosting) << "the control asked for a size no control may have:" << rect.size();
        return;
    }
    size_ = rect.size();
    if (control_->inPlace()) control_->inPlace()->SetObjectRects(QRect(QPoint(0, 0), size_));
    // Emitted after size_ changed, so a slot reading size() sees the new size.
    emit resizeRequested(size_);
    emit updateRequested(QRect());
}

void WindowlessControl::onEnableModeless(bool enable)
{
    // The control disabling modeless windows means a modal dialog of its own begins.
    emit modalStateChanged(!enable);
}

HRESULT WindowlessControl::onShowPropertyFrame()
{
    return E_NOTIMPL;
}

void WindowlessControl::onPropertyChanged(DISPID id)
{
    emit propertyChanged(id, control_ ? control_->typeInfo().memberName(id) : QString());
}

void WindowlessControl::onControlEvent(DISPID id, DispParams& params)
{
    if (!control_) return;
    const ControlTypeInfo::Event* description = control_->typeInfo().event(id);
    const QString name = description ? description->name : QString();
    ControlEventArgs args = control_->eventArguments(id, params);
    emit controlEvent(id, name, args);
    // Written back after the emit so that by-reference arguments changed by direct-connected slots
    // reach the control; a queued slot runs too late to change them.
    HostedControl::writeBack(args, params, name);
}

void WindowlessControl::onInvalidate(const QRect* rect)
{
    emit updateRequested(rect ? *rect : QRect());
}

bool WindowlessControl::controlHasFocus() const
{
    // The control's focus is the host's decision, the same flag hasFocus() returns.
    return focus_;
}

void WindowlessControl::onFocusRequest(bool focus)
{
    // Only requests to take the focus are passed on; giving it up is left to the host.
    if (focus) emit focusRequested();
}

void WindowlessControl::onCursor(const QCursor* cursor)
{
    if (cursor) emit cursorRequested(*cursor);
    else emit unsetCursorRequested();
}

} // namespace platform
