#pragma once

#include <QColor>
#include <QImage>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace platform {
class WindowlessControl;
}

// The card in Qt Quick: the QML type Card of the module QvCardDeck, with
// QvCard's names and types (the enumerations Card.Suit, Card.Rank and
// Card.Back; rank, suit, faceUp, back, autoSize, backColor, customBack, each
// with its change signal, emitted on a real change only; clicked and
// doubleClicked).
//
// It hosts the card control without a window, so it needs no widget: any Qt
// Quick program, a QGuiApplication, shows it. The control draws the card
// into the item's picture at the item's size and the window's device pixel
// ratio (on the GUI thread, when the item is polished), with the keyboard
// focus mark while the item has the active focus; the item hands it the
// mouse and the keys. Space and Enter click a focused card, as a button;
// Tab moves the focus on.
class CardItem : public QQuickItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(Card)
    Q_PROPERTY(Rank rank READ rank WRITE setRank NOTIFY rankChanged)
    Q_PROPERTY(Suit suit READ suit WRITE setSuit NOTIFY suitChanged)
    Q_PROPERTY(bool faceUp READ isFaceUp WRITE setFaceUp NOTIFY faceUpChanged)
    Q_PROPERTY(Back back READ back WRITE setBack NOTIFY backChanged)
    Q_PROPERTY(bool autoSize READ autoSize WRITE setAutoSize NOTIFY autoSizeChanged)
    Q_PROPERTY(QColor backColor READ backColor WRITE setBackColor NOTIFY backColorChanged)
    Q_PROPERTY(QImage customBack READ customBack WRITE setCustomBack NOTIFY customBackChanged)

public:
    // As QvCard's.
    enum Suit { Clubs, Diamonds, Hearts, Spades };
    Q_ENUM(Suit)
    enum Rank { Ace = 1, Two, Three, Four, Five, Six, Seven, Eight, Nine, Ten, Jack, Queen, King };
    Q_ENUM(Rank)
    enum Back {
        RedChecks,
        BlueChecks,
        RedHatch,
        BlueHatch,
        Robot,
        Roses,
        Leaves1,
        Leaves2,
        Fish,
        Conch,
        Castle,
        Beach,
        Hand,
        Custom
    };
    Q_ENUM(Back)

    explicit CardItem(QQuickItem* parent = nullptr);
    ~CardItem() override;

    Rank rank() const;
    void setRank(Rank rank);
    Suit suit() const;
    void setSuit(Suit suit);
    bool isFaceUp() const;
    void setFaceUp(bool faceUp);
    Back back() const;
    void setBack(Back back);
    bool autoSize() const;
    void setAutoSize(bool autoSize);
    QColor backColor() const;
    void setBackColor(const QColor& color);
    QImage customBack() const;
    void setCustomBack(const QImage& image);

    // Turns the card over; clicks it as the mouse or the keyboard does.
    Q_INVOKABLE void flip();
    Q_INVOKABLE void click();

signals:
    void rankChanged();
    void suitChanged();
    void faceUpChanged();
    void backChanged();
    void autoSizeChanged();
    void backColorChanged();
    void customBackChanged();
    void clicked();
    void doubleClicked();

protected:
    void updatePolish() override;
    QSGNode* updatePaintNode(QSGNode* node, UpdatePaintNodeData* data) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void hoverEnterEvent(QHoverEvent* event) override;
    void hoverMoveEvent(QHoverEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void sendMouse(QEvent::Type type, const QPointF& position, Qt::MouseButton button, Qt::MouseButtons buttons,
                   Qt::KeyboardModifiers modifiers);
    void redraw();

    std::unique_ptr<platform::WindowlessControl> control_;
    Rank rank_ = Ace;
    Suit suit_ = Clubs;
    bool faceUp_ = true;
    Back back_ = RedChecks;
    bool autoSize_ = true;
    QColor backColor_;
    QImage customBack_;
    bool spaceDown_ = false;
    QImage picture_;
    bool pictureChanged_ = false;
};
