/*
 * Hosts the windowless card control in a widget, with a copy of each property kept in Private. A
 * setter writes the control first, and updates its copy and emits only when the control accepts
 * the value. The control's update, resize, cursor, focus, Click and DblClick signals come back as
 * widget repaints, geometry changes and signals. Mouse input and most keys are forwarded through
 * sendInput, but Space and Enter are handled here as button clicks. A factory, installed once,
 * gives each card an accessible button named by shownText(), and each change to what the card
 * shows sends a NameChanged event.
 */
#include <qvcardhost/qvcard.h>

#include "cardcontrol.h"

#include "platform/automation/picture.h"
#include "platform/hosting/variantconversion.h"
#include "platform/hosting/windowlesscontrol.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

using platform::WindowlessControl;

// A screen reader's view of a card: a button (it clicks) named by what it
// shows, unless the program named it itself.
class QvCardAccessible final : public QAccessibleWidget {
public:
    explicit QvCardAccessible(QvCard* card) : QAccessibleWidget(card, QAccessible::Button) {}

    QString text(QAccessible::Text t) const override
    {
        // Only the Name is replaced, and only while the program has set no accessible name; every
        // other text comes from the base class.
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) return card()->shownText();
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override { return QStringList{pressAction()} << QAccessibleWidget::actionNames(); }
    void doAction(const QString& action) override
    {
        // A reader's press goes straight to click(), so it emits clicked() without going through
        // the control.
        if (action == pressAction()) {
            card()->click();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

private:
    QvCard* card() const { return static_cast<QvCard*>(widget()); }
};

namespace {

QAccessibleInterface* cardAccessibleFactory(const QString& className, QObject* object)
{
    // Returning null for any other class lets Qt try its other factories.
    if (className == QLatin1String("QvCard") && object && object->isWidgetType())
        return new QvCardAccessible(static_cast<QvCard*>(object));
    return nullptr;
}

bool isEnterKey(const QKeyEvent* key)
{
    // The keypad bit is masked out so the keypad Enter counts, but Shift, Ctrl or Alt with Enter
    // does not.
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
        && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

bool isSpace(const QKeyEvent* key)
{
    return key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier;
}

} // namespace

struct QvCard::Private {
    WindowlessControl control;
    Rank rank = Ace;
    Suit suit = Clubs;
    bool faceUp = true;
    Back back = RedChecks;
    bool autoSize = true;
    QColor backColor;
    QImage customBack;
    QSize cardSize; // the size the control asked for, or its own
    // Set on a first Space press; a Space release clicks only while it is set, and losing the
    // focus clears it.
    bool spaceDown = false;
};

QvCard::QvCard(QWidget* parent) : QvCard(Ace, Clubs, parent) {}

QvCard::QvCard(Rank rank, Suit suit, QWidget* parent) : QWidget(parent), d(std::make_unique<Private>())
{
    // The static initialiser runs once, on the first card built, so the factory is installed only
    // once per process.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(cardAccessibleFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);

    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    // Hover and tracking make moves without a button, and Enter, reach the control through
    // sendInput.
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    d->rank = rank;
    d->suit = suit;

    WindowlessControl& control = d->control;
    // This matches the invalid backColor that Private starts with; changeEvent sends the same
    // value again when the palette changes.
    control.setAmbientBackColor(cardcontrol::oleColorOf(QColor()));
    // On failure no signal is connected and cardSize stays invalid, so isValid() is false and
    // sizeHint() falls back to 71 x 95.
    if (!control.setControl(QString::fromLatin1(cardcontrol::classId))) {
        qWarning("QvCard: %s", qPrintable(control.lastError().description));
        return;
    }
    // Only suit and rank are written here; back, autoSize and backColor keep their Private
    // defaults without being sent.
    control.setProperty(cardcontrol::Suit, int(suit));
    control.setProperty(cardcontrol::Value, int(rank));
    d->cardSize = control.naturalSize();
    resize(d->cardSize);

    connect(&control, &WindowlessControl::updateRequested, this, [this](const QRect& rect) {
        // An empty rect means repaint the whole widget.
        if (rect.isEmpty()) update();
        else update(rect);
    });
    // A card that sizes itself asks while it draws: the widget follows once the paint is over.
    connect(&control, &WindowlessControl::resizeRequested, this, [this](const QSize& size) {
        // The size is stored and the geometry refreshed even with autoSize off, so sizeHint()
        // always reports the control's latest size.
        d->cardSize = size;
        updateGeometry();
        if (d->autoSize)
            QMetaObject::invokeMethod(
                this, [this] { resize(d->cardSize); }, Qt::QueuedConnection);
    });
    connect(&control, &WindowlessControl::cursorRequested, this, [this](const QCursor& cursor) { setCursor(cursor); });
    connect(&control, &WindowlessControl::unsetCursorRequested, this, [this] { unsetCursor(); });
    connect(&control, &WindowlessControl::focusRequested, this, [this] { setFocus(Qt::OtherFocusReason); });
    connect(&control, &WindowlessControl::controlEvent, this,
            [this](int id, const QString&, platform::ControlEventArgs&) {
                // Any other control event is ignored.
                if (id == cardcontrol::Click) emit clicked();
                else if (id == cardcontrol::DblClick) emit doubleClicked();
            });
}

QvCard::~QvCard() = default;

bool QvCard::isValid() const
{
    return !d->control.isNull();
}

QString QvCard::errorString() const
{
    return d->control.isNull() ? d->control.lastError().description : QString();
}

QvCard::Rank QvCard::rank() const
{
    return d->rank;
}

void QvCard::setRank(Rank rank)
{
    if (rank == d->rank) return;
    // The range is checked here because a face-down card never passes its rank to the control:
    // setting Queen while face down only stores 12, and setFaceUp(true) writes it later.
    if (rank < Ace || rank > King) {
        qWarning("QvCard: %d is no rank", int(rank));
        return;
    }
    if (d->faceUp && !d->control.setProperty(cardcontrol::Value, int(rank))) return;
    d->rank = rank;
    emit rankChanged(rank);
    shownChanged();
}

QvCard::Suit QvCard::suit() const
{
    return d->suit;
}

void QvCard::setSuit(Suit suit)
{
    if (suit == d->suit) return;
    // The control judges the suit, even for a face-down card; a refused value leaves the card as
    // it was.
    if (!d->control.setProperty(cardcontrol::Suit, int(suit))) {
        qWarning("QvCard: %d is no suit", int(suit));
        return;
    }
    d->suit = suit;
    emit suitChanged(suit);
    shownChanged();
}

bool QvCard::isFaceUp() const
{
    return d->faceUp;
}

void QvCard::setFaceUp(bool faceUp)
{
    if (faceUp == d->faceUp) return;
    // The control gets Value 0 for a face-down card, so turning the King over writes 0, and
    // turning it back writes 13.
    if (!d->control.setProperty(cardcontrol::Value, faceUp ? int(d->rank) : 0)) return;
    d->faceUp = faceUp;
    emit faceUpChanged(faceUp);
    shownChanged();
}

void QvCard::flip()
{
    setFaceUp(!d->faceUp);
}

QvCard::Back QvCard::back() const
{
    return d->back;
}

void QvCard::setBack(Back back)
{
    if (back == d->back) return;
    if (!d->control.setProperty(cardcontrol::CardBack, int(back))) {
        qWarning("QvCard: %d is no back", int(back));
        return;
    }
    d->back = back;
    emit backChanged(back);
    shownChanged();
}

bool QvCard::autoSize() const
{
    return d->autoSize;
}

void QvCard::setAutoSize(bool autoSize)
{
    if (autoSize == d->autoSize) return;
    // The control's answer is not checked: the stored flag, the size policy and the minimum size
    // hint always follow.
    d->control.setProperty(cardcontrol::Autosize, autoSize);
    d->autoSize = autoSize;
    setSizePolicy(autoSize ? QSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed)
                           : QSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred));
    updateGeometry();
    update();
    emit autoSizeChanged(autoSize);
}

QColor QvCard::backColor() const
{
    return d->backColor;
}

void QvCard::setBackColor(const QColor& color)
{
    if (color == d->backColor) return;
    // An invalid colour is written as the system colour value, so the corners follow the palette
    // again.
    if (!d->control.setProperty(cardcontrol::BackColor, uint(cardcontrol::oleColorOf(color)))) return;
    d->backColor = color;
    emit backColorChanged(color);
}

QImage QvCard::customBack() const
{
    return d->customBack;
}

void QvCard::setCustomBack(const QImage& image)
{
    if (image == d->customBack) return;
    // A null image gives an empty picture, which clears the control's custom back.
    const platform::ComPtr<platform::IPicture> picture =
        image.isNull() ? platform::createEmptyPicture() : platform::createBitmapPicture(image);
    if (!picture || !d->control.setProperty(cardcontrol::CustomBack, QVariant::fromValue(picture))) {
        qWarning("QvCard: the custom back was not taken: %s", qPrintable(d->control.lastError().description));
        return;
    }
    d->customBack = image;
    emit customBackChanged();
    // The text depends on whether customBack is null, so a Custom back can change from "Plain
    // blue" to "Custom".
    shownChanged();
}

QString QvCard::shownText() const
{
    return cardcontrol::shownText(d->rank, d->suit, d->faceUp, d->back, !d->customBack.isNull());
}

void QvCard::shownChanged()
{
    // Sent on every change to what the card shows, whether or not the text really differs.
    QAccessibleEvent event(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

void QvCard::click()
{
    emit clicked();
}

QSize QvCard::sizeHint() const
{
    return d->cardSize.isValid() ? d->cardSize : QSize(71, 95);
}

QSize QvCard::minimumSizeHint() const
{
    // Without autoSize the layout may shrink the card to 1 x 1.
    return d->autoSize ? sizeHint() : QSize(1, 1);
}

bool QvCard::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Enter: d->control.sendInput(event); break;
    case QEvent::ShortcutOverride: {
        // Space and Enter click a focused card, before any shortcut sees them.
        auto* key = static_cast<QKeyEvent*>(event);
        if (isSpace(key) || isEnterKey(key)) {
            event->accept();
            // Accepting the override keeps the key from any shortcut, so it comes back to
            // keyPressEvent as an ordinary key press.
            return true;
        }
        break;
    }
    default: break;
    }
    return QWidget::event(event);
}

void QvCard::paintEvent(QPaintEvent*)
{
    // The size is synced here too, so a paint that arrives before resizeEvent never draws at a
    // stale size.
    if (d->control.size() != size()) d->control.setSize(size());
    QPainter painter(this);
    d->control.draw(painter, rect());
}

void QvCard::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    d->control.setSize(size());
}

void QvCard::mousePressEvent(QMouseEvent* event)
{
    // Input the control does not take falls through to QWidget's default handling.
    if (!d->control.sendInput(event)) QWidget::mousePressEvent(event);
}

void QvCard::mouseReleaseEvent(QMouseEvent* event)
{
    if (!d->control.sendInput(event)) QWidget::mouseReleaseEvent(event);
}

void QvCard::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!d->control.sendInput(event)) QWidget::mouseDoubleClickEvent(event);
}

void QvCard::mouseMoveEvent(QMouseEvent* event)
{
    if (!d->control.sendInput(event)) QWidget::mouseMoveEvent(event);
}

void QvCard::keyPressEvent(QKeyEvent* event)
{
    if (isSpace(event)) {
        // Space clicks on release, as a button does; Enter clicks on press. Auto-repeats are
        // swallowed, so holding either key gives one click.
        if (!event->isAutoRepeat()) d->spaceDown = true;
        event->accept();
        return;
    }
    if (isEnterKey(event)) {
        if (!event->isAutoRepeat()) click();
        event->accept();
        return;
    }
    if (!d->control.sendInput(event)) QWidget::keyPressEvent(event);
}

void QvCard::keyReleaseEvent(QKeyEvent* event)
{
    if (isSpace(event)) {
        // A release with no press seen first, such as one whose press came before the card had the
        // focus, does not click.
        if (!event->isAutoRepeat() && d->spaceDown) {
            d->spaceDown = false;
            click();
        }
        event->accept();
        return;
    }
    if (isEnterKey(event)) {
        // The Enter release is swallowed, so the control never gets a release without its press.
        event->accept();
        return;
    }
    if (!d->control.sendInput(event)) QWidget::keyReleaseEvent(event);
}

void QvCard::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // The control is told of the focus, and update() repaints the card.
    d->control.setFocus(true);
    update();
}

void QvCard::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    // Clearing spaceDown cancels the click if the focus leaves between a Space press and its
    // release.
    d->spaceDown = false;
    d->control.setFocus(false);
    update();
}

void QvCard::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Only a card with no colour of its own follows the palette, so only then is the ambient
    // colour sent again.
    if (event->type() == QEvent::PaletteChange && !d->backColor.isValid()) d->control.setAmbientBackColor(0x8000000Fu);
}
