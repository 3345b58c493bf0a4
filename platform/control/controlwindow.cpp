#include "controlwindow.h"

#include "olecontrol.h"

#include "platform/control/server/controllog.h"
#include "platform/graphics/focusmark.h"

#include <QCoreApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>

#include <algorithm>

namespace platform {

namespace {

// The keys a dialog answers for its children: Return and Enter press its
// default button, Escape cancels it. With Ctrl or Alt they are ordinary keys.
bool isDialogKey(const QKeyEvent& key)
{
    switch (key.key()) {
    case Qt::Key_Return:
    case Qt::Key_Escape: return key.modifiers() == Qt::NoModifier;
    case Qt::Key_Enter: return (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    default: return false;
    }
}

bool isReturnOrEnter(const QKeyEvent& key)
{
    return key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
}

// Whether Return would press a button of the window: a default button that
// is shown and enabled. A dialog takes Return even without one, or with a
// disabled one, and then does nothing with it.
bool pressesDefaultButton(const QWidget* window)
{
    const QList<QPushButton*> buttons = window->findChildren<QPushButton*>();
    return std::any_of(buttons.begin(), buttons.end(), [](const QPushButton* button) {
        return button->isDefault() && button->isVisible() && button->isEnabled();
    });
}

} // namespace

ControlWindow::ControlWindow(COleControl& control, QWidget* parent) : QWidget(parent), control_(&control)
{
    // The control paints every pixel of its window itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

ControlWindow::~ControlWindow() = default;

void ControlWindow::detachControl()
{
    control_ = nullptr;
    hide();
    if (eventDepth_ > 0) deleteLater();
    else delete this;
}

bool ControlWindow::event(QEvent* event)
{
    if (!control_) return QWidget::event(event);
    ++eventDepth_;
    bool handled = true;
    {
        // A sink called from here, or the host, may let go of the control;
        // it lives until the event is handled.
        ComPtr<IUnknown> keepAlive(control_->controllingUnknown());
        ModuleStateScope scope(control_->moduleState());
        try {
            handled = handleEvent(event);
        } catch (const std::exception& e) {
            qCWarning(lcControl) << "the control failed to handle a window event:" << e.what();
        } catch (...) {
            qCWarning(lcControl) << "the control failed to handle a window event";
        }
    }
    --eventDepth_;
    return handled;
}

bool ControlWindow::handleEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride: {
        // The container's shortcuts come after the control's look at the key.
        auto* key = static_cast<QKeyEvent*>(event);
        const bool taken = control_->windowPreTranslateKey(*key, true);
        pendingKey_ = {key->key(), key->modifiers(), taken, true};
        if (!taken) return QWidget::event(event);
        event->accept();
        return true;
    }
    case QEvent::KeyPress: {
        if (!isEnabled()) return QWidget::event(event);
        auto* key = static_cast<QKeyEvent*>(event);
        bool taken;
        if (pendingKey_.valid && pendingKey_.key == key->key() && pendingKey_.modifiers == key->modifiers())
            taken = pendingKey_.taken;
        else taken = control_->windowPreTranslateKey(*key, true);
        pendingKey_.valid = false;
        if (taken) {
            event->accept();
            return true;
        }
        // Tab and Backtab move the focus through the container, as its own
        // key handling would; every other key becomes the control's.
        const bool focusKey = (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
            && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        if (focusKey) return QWidget::event(event);
        if (isDialogKey(*key) && offerToContainer(*key)) {
            containerKey_ = key->key();
            event->accept();
            return true;
        }
        control_->windowKey(*key, true);
        event->accept();
        return true;
    }
    case QEvent::FocusIn: update(); return QWidget::event(event);
    case QEvent::FocusOut:
        // A key the container took while the focus was here is done with:
        // whatever release comes later belongs to the control again.
        containerKey_ = 0;
        pendingKey_.valid = false;
        update();
        return QWidget::event(event);
    case QEvent::KeyRelease: {
        if (!isEnabled()) return QWidget::event(event);
        auto* key = static_cast<QKeyEvent*>(event);
        pendingKey_.valid = false;
        if (containerKey_ != 0 && key->key() == containerKey_) {
            if (!key->isAutoRepeat()) containerKey_ = 0;
            event->accept();
            return true;
        }
        // An auto-repeated key repeats its key-down only.
        if (!key->isAutoRepeat() && !control_->windowPreTranslateKey(*key, false)) control_->windowKey(*key, false);
        event->accept();
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (!isEnabled()) return QWidget::event(event);
        if (focusPolicy() & Qt::ClickFocus) setFocus(Qt::MouseFocusReason);
        control_->windowMousePress(*static_cast<QMouseEvent*>(event), event->type() == QEvent::MouseButtonDblClick);
        event->accept();
        return true;
    case QEvent::MouseButtonRelease:
        if (!isEnabled()) return QWidget::event(event);
        control_->windowMouseRelease(*static_cast<QMouseEvent*>(event));
        event->accept();
        return true;
    case QEvent::MouseMove:
        if (!isEnabled()) return QWidget::event(event);
        control_->windowMouseMove(*static_cast<QMouseEvent*>(event));
        event->accept();
        return true;
    case QEvent::Enter:
        if (isEnabled()) control_->windowPointerEntered();
        return QWidget::event(event);
    case QEvent::PaletteChange: control_->SendWindowMessage({WM_PALETTECHANGED, 0, 0}); return QWidget::event(event);
    case QEvent::WindowActivate: control_->SendWindowMessage({WM_QUERYNEWPALETTE, 0, 0}); return QWidget::event(event);
    default: return QWidget::event(event);
    }
}

bool ControlWindow::offerToContainer(const QKeyEvent& key)
{
    QWidget* container = parentWidget();
    if (!container || isWindow()) return false;
    auto* dialog = qobject_cast<QDialog*>(window());
    if (isReturnOrEnter(key) ? !pressesDefaultButton(window()) : !dialog) return false;
    // The application hands a key that a widget leaves on to its parent, up
    // to the window; the copy tells whether any of them took it.
    QKeyEvent copy(key.type(), key.key(), key.modifiers(), key.nativeScanCode(), key.nativeVirtualKey(),
                   key.nativeModifiers(), key.text(), key.isAutoRepeat(), key.count());
    QCoreApplication::sendEvent(container, &copy);
    if (!copy.isAccepted()) return false;
    // A dialog takes Escape whether or not it closes on it; one that stays
    // open has left the key to the control.
    return isReturnOrEnter(key) || !dialog->isVisible();
}

void ControlWindow::paintEvent(QPaintEvent* event)
{
    if (!control_) return;
    QPainter painter(this);
    control_->OnDraw(painter, rect(), event->rect());
    if (hasFocus()) paintFocusMark(painter);
}

void ControlWindow::paintFocusMark(QPainter& painter)
{
    painter.save();
    painter.resetTransform();
    painter.setClipping(false);
    drawFocusMark(painter, rect().adjusted(focusMarkInset, focusMarkInset, -focusMarkInset, -focusMarkInset));
    painter.restore();
}

} // namespace platform
