#include "carditem.h"

#include "platform/ole/oleinterfaces.h"

#include <QApplication>
#include <QCursor>
#include <QPainter>
#include <QQuickWindow>
#include <QSGImageNode>

namespace {

bool haveWidgets()
{
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

} // namespace

CardItem::CardItem(QQuickItem* parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents);
    setAcceptedMouseButtons(Qt::AllButtons);
    setAcceptHoverEvents(true);
    setActiveFocusOnTab(true);
    if (!haveWidgets()) {
        static bool warned = false;
        if (!warned)
            qWarning("Card: the card control draws and takes its input through a widget, so the program must be "
                     "a QApplication (with Qt's qml tool: qml -a widget); the cards stay empty");
        warned = true;
        return;
    }
    card_ = std::make_unique<QvCardDeck>();
    card_->setAttribute(Qt::WA_DontShowOnScreen);
    if (card_->isNull()) qWarning("Card: %s", qPrintable(card_->lastError().description));
    setImplicitSize(card_->width(), card_->height());
    connectCard();
    redraw();
}

CardItem::~CardItem() = default;

void CardItem::connectCard()
{
    QvCardDeck* card = card_.get();
    if (QWidget* window = card->controlWindow()) window->installEventFilter(this);
    connect(card, &QvCardDeck::propertyChanged, this,
            [this](int, const QString& name) { onPropertyChanged(name); });
    connect(card, &QvCardDeck::exception, this, &CardItem::error);
    connect(card, &QvCardDeck::Change, this, &CardItem::change);
    connect(card, &QvCardDeck::Click, this, &CardItem::click);
    connect(card, &QvCardDeck::DblClick, this, &CardItem::dblClick);
    connect(card, &QvCardDeck::KeyDown, this, [this](short& code, short shift) { emit keyDown(code, shift); });
    connect(card, &QvCardDeck::KeyPress, this, [this](short& ascii) { emit keyPress(ascii); });
    connect(card, &QvCardDeck::KeyUp, this, [this](short& code, short shift) { emit keyUp(code, shift); });
    connect(card, &QvCardDeck::MouseDown, this, &CardItem::mouseDown);
    connect(card, &QvCardDeck::MouseMove, this, &CardItem::mouseMove);
    connect(card, &QvCardDeck::MouseUp, this, &CardItem::mouseUp);
}

// The control announces every property it accepts; the item repaints and
// passes the notice on under QML's name.
void CardItem::onPropertyChanged(const QString& name)
{
    redraw();
    if (name == QLatin1String("Value"))
        emit valueChanged();
    else if (name == QLatin1String("Suit"))
        emit suitChanged();
    else if (name == QLatin1String("CardBack"))
        emit cardBackChanged();
    else if (name == QLatin1String("Autosize"))
        emit autosizeChanged();
    else if (name == QLatin1String("MousePointer"))
        emit mousePointerChanged();
}

int CardItem::value() const
{
    return card_ ? int(card_->value()) : 0;
}

void CardItem::setValue(int value)
{
    if (card_) card_->setValue(QvCardDeck::enumValue(value));
}

int CardItem::suit() const
{
    return card_ ? int(card_->suit()) : 0;
}

void CardItem::setSuit(int suit)
{
    if (card_) card_->setSuit(QvCardDeck::enumSuit(suit));
}

int CardItem::cardBack() const
{
    return card_ ? int(card_->cardBack()) : 0;
}

void CardItem::setCardBack(int back)
{
    if (card_) card_->setCardBack(QvCardDeck::enumCardBack(back));
}

bool CardItem::autosize() const
{
    return card_ && card_->autosize();
}

void CardItem::setAutosize(bool autosize)
{
    if (!card_) return;
    // The control takes its size when it next draws.
    card_->setAutosize(autosize);
}

int CardItem::mousePointer() const
{
    return card_ ? int(card_->mousePointer()) : 0;
}

void CardItem::setMousePointer(int pointer)
{
    if (card_) card_->setMousePointer(QvCardDeck::MousePointerConstants(pointer));
}

void CardItem::redraw()
{
    polish();
}

// On the GUI thread, before the scene graph takes the frame.
void CardItem::updatePolish()
{
    if (!card_ || !window()) return;
    const auto view = card_->queryControl<platform::IViewObject>();
    const QSize size = this->size().toSize();
    if (!view || size.isEmpty()) {
        picture_ = QImage();
    } else {
        const qreal ratio = window()->effectiveDevicePixelRatio();
        QImage picture(size * ratio, QImage::Format_ARGB32_Premultiplied);
        picture.setDevicePixelRatio(ratio);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        view->Draw(platform::DVASPECT_CONTENT, painter, QRect(QPoint(0, 0), size), false);
        painter.end();
        picture_ = picture;
    }
    pictureChanged_ = true;
    update();
    // A control that sizes itself (Autosize) asks for its size while it draws.
    if (card_->size() != size && !card_->size().isEmpty()) {
        setImplicitSize(card_->width(), card_->height());
        setSize(card_->size());
    }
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
    if (!card_ || newGeometry.size() == oldGeometry.size()) return;
    // In twips, so that the hidden widget gives the control its new size at once.
    const QSize size = newGeometry.size().toSize();
    card_->setGeometryTwips(QRect(0, 0, platform::ControlWidget::twipsFromPixels(size.width()),
                                  platform::ControlWidget::twipsFromPixels(size.height())));
    redraw();
}

bool CardItem::eventFilter(QObject* watched, QEvent* event)
{
    if (card_ && watched == card_->controlWindow() && event->type() == QEvent::CursorChange)
        setCursor(card_->controlWindow()->cursor());
    return QQuickItem::eventFilter(watched, event);
}

void CardItem::sendToControl(QEvent* event)
{
    QWidget* window = card_ ? card_->controlWindow() : nullptr;
    if (!window) {
        event->ignore();
        return;
    }
    QCoreApplication::sendEvent(window, event);
    event->accept();
}

void CardItem::sendMouse(QEvent::Type type, const QPointF& position, Qt::MouseButton button,
                         Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    QMouseEvent event(type, position, mapToGlobal(position), button, buttons, modifiers);
    sendToControl(&event);
}

void CardItem::mousePressEvent(QMouseEvent* event)
{
    forceActiveFocus(Qt::MouseFocusReason);
    sendMouse(QEvent::MouseButtonPress, event->position(), event->button(), event->buttons(), event->modifiers());
    event->setAccepted(card_ != nullptr);
}

void CardItem::mouseReleaseEvent(QMouseEvent* event)
{
    sendMouse(QEvent::MouseButtonRelease, event->position(), event->button(), event->buttons(), event->modifiers());
}

void CardItem::mouseDoubleClickEvent(QMouseEvent* event)
{
    sendMouse(QEvent::MouseButtonDblClick, event->position(), event->button(), event->buttons(),
              event->modifiers());
}

void CardItem::mouseMoveEvent(QMouseEvent* event)
{
    sendMouse(QEvent::MouseMove, event->position(), Qt::NoButton, event->buttons(), event->modifiers());
}

void CardItem::hoverEnterEvent(QHoverEvent* event)
{
    QEnterEvent enter(event->position(), event->position(), mapToGlobal(event->position()));
    sendToControl(&enter);
}

void CardItem::hoverMoveEvent(QHoverEvent* event)
{
    sendMouse(QEvent::MouseMove, event->position(), Qt::NoButton, Qt::NoButton, event->modifiers());
}

void CardItem::keyPressEvent(QKeyEvent* event)
{
    sendKey(event);
}

void CardItem::keyReleaseEvent(QKeyEvent* event)
{
    sendKey(event);
}

void CardItem::sendKey(QKeyEvent* event)
{
    // Tab and Backtab move the focus through the scene, as in a form.
    if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) {
        event->ignore();
        return;
    }
    QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->nativeScanCode(),
                   event->nativeVirtualKey(), event->nativeModifiers(), event->text(), event->isAutoRepeat(),
                   event->count());
    sendToControl(&copy);
    event->setAccepted(copy.isAccepted());
}
