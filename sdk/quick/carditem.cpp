#include "carditem.h"

#include "sdk/widgets/cardcontrol.h"

#include "platform/automation/picture.h"
#include "platform/hosting/variantconversion.h"
#include "platform/hosting/windowlesscontrol.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QQuickWindow>
#include <QSGImageNode>

using platform::WindowlessControl;

namespace {

bool isEnterKey(const QKeyEvent* key)
{
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
        && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

bool isSpace(const QKeyEvent* key)
{
    return key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier;
}

} // namespace

CardItem::CardItem(QQuickItem* parent) : QQuickItem(parent), control_(std::make_unique<WindowlessControl>())
{
    setFlag(ItemHasContents);
    setAcceptedMouseButtons(Qt::AllButtons);
    setAcceptHoverEvents(true);
    setActiveFocusOnTab(true);

    WindowlessControl& control = *control_;
    if (!control.setControl(QString::fromLatin1(cardcontrol::classId))) {
        qWarning("Card: %s", qPrintable(control.lastError().description));
        return;
    }
    control.setProperty(cardcontrol::Suit, int(suit_));
    control.setProperty(cardcontrol::Value, int(rank_));
    setImplicitSize(control.naturalSize().width(), control.naturalSize().height());

    connect(&control, &WindowlessControl::updateRequested, this, [this] { redraw(); });
    // A card that sizes itself asks while it draws, at polish time: the item takes the size.
    connect(&control, &WindowlessControl::resizeRequested, this, [this](const QSize& size) {
        if (!autoSize_) return;
        setImplicitSize(size.width(), size.height());
        setSize(size);
    });
    connect(&control, &WindowlessControl::cursorRequested, this, [this](const QCursor& cursor) { setCursor(cursor); });
    connect(&control, &WindowlessControl::unsetCursorRequested, this, [this] { unsetCursor(); });
    connect(&control, &WindowlessControl::focusRequested, this, [this] { forceActiveFocus(Qt::OtherFocusReason); });
    connect(&control, &WindowlessControl::controlEvent, this,
            [this](int id, const QString&, platform::ControlEventArgs&) {
                if (id == cardcontrol::Click) emit clicked();
                else if (id == cardcontrol::DblClick) emit doubleClicked();
            });
}

CardItem::~CardItem() = default;

CardItem::Rank CardItem::rank() const
{
    return rank_;
}

void CardItem::setRank(Rank rank)
{
    if (rank == rank_) return;
    if (rank < Ace || rank > King) {
        qWarning("Card: %d is no rank", int(rank));
        return;
    }
    if (faceUp_ && !control_->setProperty(cardcontrol::Value, int(rank))) return;
    rank_ = rank;
    emit rankChanged();
}

CardItem::Suit CardItem::suit() const
{
    return suit_;
}

void CardItem::setSuit(Suit suit)
{
    if (suit == suit_) return;
    if (!control_->setProperty(cardcontrol::Suit, int(suit))) {
        qWarning("Card: %d is no suit", int(suit));
        return;
    }
    suit_ = suit;
    emit suitChanged();
}

bool CardItem::isFaceUp() const
{
    return faceUp_;
}

void CardItem::setFaceUp(bool faceUp)
{
    if (faceUp == faceUp_) return;
    if (!control_->setProperty(cardcontrol::Value, faceUp ? int(rank_) : 0)) return;
    faceUp_ = faceUp;
    emit faceUpChanged();
}

void CardItem::flip()
{
    setFaceUp(!faceUp_);
}

void CardItem::click()
{
    emit clicked();
}

CardItem::Back CardItem::back() const
{
    return back_;
}

void CardItem::setBack(Back back)
{
    if (back == back_) return;
    if (!control_->setProperty(cardcontrol::CardBack, int(back))) {
        qWarning("Card: %d is no back", int(back));
        return;
    }
    back_ = back;
    emit backChanged();
}

bool CardItem::autoSize() const
{
    return autoSize_;
}

void CardItem::setAutoSize(bool autoSize)
{
    if (autoSize == autoSize_) return;
    control_->setProperty(cardcontrol::Autosize, autoSize);
    autoSize_ = autoSize;
    redraw();
    emit autoSizeChanged();
}

QColor CardItem::backColor() const
{
    return backColor_;
}

void CardItem::setBackColor(const QColor& color)
{
    if (color == backColor_) return;
    if (!control_->setProperty(cardcontrol::BackColor, uint(cardcontrol::oleColorOf(color)))) return;
    backColor_ = color;
    emit backColorChanged();
}

QImage CardItem::customBack() const
{
    return customBack_;
}

void CardItem::setCustomBack(const QImage& image)
{
    if (image == customBack_) return;
    const platform::ComPtr<platform::IPicture> picture =
        image.isNull() ? platform::createEmptyPicture() : platform::createBitmapPicture(image);
    if (!picture || !control_->setProperty(cardcontrol::CustomBack, QVariant::fromValue(picture))) return;
    customBack_ = image;
    emit customBackChanged();
}

void CardItem::redraw()
{
    polish();
}

// On the GUI thread, before the scene graph takes the frame.
void CardItem::updatePolish()
{
    if (control_->isNull() || !window()) return;
    const QSize size = this->size().toSize();
    control_->setSize(size);
    if (size.isEmpty()) {
        picture_ = QImage();
    } else {
        const qreal ratio = window()->effectiveDevicePixelRatio();
        QImage picture(size * ratio, QImage::Format_ARGB32_Premultiplied);
        picture.setDevicePixelRatio(ratio);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        control_->draw(painter, QRect(QPoint(0, 0), size));
        painter.end();
        picture_ = picture;
    }
    pictureChanged_ = true;
    update();
}

QSGNode* CardItem::updatePaintNode(QSGNode* node, UpdatePaintNodeData*)
{
    if (picture_.isNull()) {
        delete node;
        return nullptr;
    }
    auto* image = static_cast<QSGImageNode*>(node);
    if (!image) {
        image = window()->createImageNode();
        image->setOwnsTexture(true);
        pictureChanged_ = true;
    }
    if (pictureChanged_) {
        image->setTexture(window()->createTextureFromImage(picture_));
        pictureChanged_ = false;
    }
    image->setRect(boundingRect());
    return image;
}

void CardItem::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange || change == ItemDevicePixelRatioHasChanged) redraw();
}

void CardItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size()) redraw();
}

void CardItem::sendMouse(QEvent::Type type, const QPointF& position, Qt::MouseButton button, Qt::MouseButtons buttons,
                         Qt::KeyboardModifiers modifiers)
{
    QMouseEvent event(type, position, mapToGlobal(position), button, buttons, modifiers);
    control_->sendInput(&event);
}

void CardItem::mousePressEvent(QMouseEvent* event)
{
    forceActiveFocus(Qt::MouseFocusReason);
    sendMouse(QEvent::MouseButtonPress, event->position(), event->button(), event->buttons(), event->modifiers());
    event->setAccepted(!control_->isNull());
}

void CardItem::mouseReleaseEvent(QMouseEvent* event)
{
    sendMouse(QEvent::MouseButtonRelease, event->position(), event->button(), event->buttons(), event->modifiers());
}

void CardItem::mouseDoubleClickEvent(QMouseEvent* event)
{
    sendMouse(QEvent::MouseButtonDblClick, event->position(), event->button(), event->buttons(), event->modifiers());
}

void CardItem::mouseMoveEvent(QMouseEvent* event)
{
    sendMouse(QEvent::MouseMove, event->position(), Qt::NoButton, event->buttons(), event->modifiers());
}

void CardItem::hoverEnterEvent(QHoverEvent* event)
{
    QEnterEvent enter(event->position(), event->position(), mapToGlobal(event->position()));
    control_->sendInput(&enter);
}

void CardItem::hoverMoveEvent(QHoverEvent* event)
{
    sendMouse(QEvent::MouseMove, event->position(), Qt::NoButton, Qt::NoButton, event->modifiers());
}

void CardItem::keyPressEvent(QKeyEvent* event)
{
    if (isSpace(event)) {
        if (!event->isAutoRepeat()) spaceDown_ = true;
        event->accept();
        return;
    }
    if (isEnterKey(event)) {
        if (!event->isAutoRepeat()) click();
        event->accept();
        return;
    }
    event->setAccepted(control_->sendInput(event));
}

void CardItem::keyReleaseEvent(QKeyEvent* event)
{
    if (isSpace(event)) {
        if (!event->isAutoRepeat() && spaceDown_) {
            spaceDown_ = false;
            click();
        }
        event->accept();
        return;
    }
    if (isEnterKey(event)) {
        event->accept();
        return;
    }
    event->setAccepted(control_->sendInput(event));
}

void CardItem::focusInEvent(QFocusEvent* event)
{
    QQuickItem::focusInEvent(event);
    control_->setFocus(true);
    redraw();
}

void CardItem::focusOutEvent(QFocusEvent* event)
{
    QQuickItem::focusOutEvent(event);
    spaceDown_ = false;
    control_->setFocus(false);
    redraw();
}
