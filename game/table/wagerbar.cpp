#include "wagerbar.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>

namespace vorbix {

namespace {

// The bar as a reader meets it: a scroll bar with a value, whose change by
// the reader is carried out after the reader has had its answer.
class WagerBarAccessible final : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit WagerBarAccessible(QScrollBar* bar) : QAccessibleWidget(bar, QAccessible::ScrollBar) {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text type) const override
    {
        if (type == QAccessible::Value) return QString::number(bar()->value());
        return QAccessibleWidget::text(type);
    }

    QVariant currentValue() const override { return bar()->value(); }
    QVariant maximumValue() const override { return bar()->maximum(); }
    QVariant minimumValue() const override { return bar()->minimum(); }
    QVariant minimumStepSize() const override { return bar()->singleStep(); }

    void setCurrentValue(const QVariant& value) override
    {
        bool ok = false;
        const int wanted = value.toInt(&ok);
        if (!ok) return;
        QPointer<QScrollBar> bar = this->bar();
        QMetaObject::invokeMethod(
            bar,
            [bar, wanted] {
                if (bar && bar->isEnabled()) bar->setValue(wanted);
            },
            Qt::QueuedConnection);
    }

private:
    QScrollBar* bar() const { return static_cast<QScrollBar*>(widget()); }
};

QAccessibleInterface* wagerBarFactory(const QString& /*className*/, QObject* object)
{
    auto* bar = qobject_cast<QScrollBar*>(object);
    if (!bar || !bar->findChild<WagerBar*>(QString(), Qt::FindDirectChildrenOnly)) return nullptr;
    return new WagerBarAccessible(bar);
}

bool isStepKey(int key)
{
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End: return true;
    default: return false;
    }
}

} // namespace

WagerBar::WagerBar(QScrollBar* bar) : QObject(bar), bar_(bar)
{
    // This library stays loaded for the life of the program.
    static const bool installed = [] {
        QAccessible::installFactory(wagerBarFactory);
        return true;
    }();
    Q_UNUSED(installed);
    // A reader that met the bar before it was the wager bar (while the window
    // was being built) meets its new interface from now on.
    if (QAccessibleInterface* known = QAccessible::queryAccessibleInterface(bar);
        known && !dynamic_cast<WagerBarAccessible*>(known))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(known));

    bar->setFocusPolicy(Qt::StrongFocus);
    bar->installEventFilter(this);
}

WagerBar::~WagerBar()
{
    if (keyHeldPastRefusal_) QCoreApplication::instance()->removeEventFilter(this);
}

void WagerBar::letGo()
{
    // A scroll bar reports a press on an arrow or in its track as the button
    // goes down, and steps again and again for as long as it stays down. A
    // modal box opened from that report takes the mouse, so the bar would
    // never see the release and would go on stepping behind the box and after
    // it. Giving the bar its release first ends the press: no repeat, no
    // pressed look, and a dragged thumb is let go where it stands. A bar that
    // is not pressed takes no notice.
    const QPointF centre = QRectF(bar_->rect()).center();
    QMouseEvent release(QEvent::MouseButtonRelease, centre, bar_->mapToGlobal(centre), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(bar_, &release);
    // A held key goes on repeating behind the box, and after it once the bar
    // has the focus back; its repeats are let pass until the key is pressed
    // anew. Its events go to the box meanwhile, so the whole program is
    // watched.
    if (stepKey_ == 0 || keyHeldPastRefusal_) return;
    keyHeldPastRefusal_ = true;
    QCoreApplication::instance()->installEventFilter(this);
}

void WagerBar::stopKeyWatch()
{
    keyHeldPastRefusal_ = false;
    QCoreApplication::instance()->removeEventFilter(this);
}

bool WagerBar::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (!keyHeldPastRefusal_) {
        // Before a refusal: which step key moves the bar, and when.
        if (watched == bar_ && event->type() == QEvent::KeyPress && isStepKey(key->key())) {
            stepKey_ = key->key();
            lastKeyEvent_ = key->timestamp();
        }
        return false;
    }
    if (key->key() != stepKey_) return false;
    // Longer than any repeat interval, shorter than a person's release and
    // press again.
    constexpr quint64 pauseMs = 250;
    const quint64 since = key->timestamp() - lastKeyEvent_;
    lastKeyEvent_ = key->timestamp();
    if (event->type() == QEvent::KeyPress && !key->isAutoRepeat() && since > pauseMs) {
        stopKeyWatch();
        return false;
    }
    if (watched == bar_ && event->type() == QEvent::KeyPress) {
        event->accept();
        return true;
    }
    return false;
}

} // namespace vorbix
