#pragma once

#include <qvcardhost/qvcarddeck.h>

#include <QImage>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <memory>

// The card in Qt Quick: the QML type Card of the module QvCardDeck 1.0. It
// hosts the same card control by class id as QvCardDeck does (a QvCardDeck
// that is never shown), has the control draw the card through its draw
// request at the item's size and its window's device pixel ratio, and hands
// the mouse, and the keys while the item has the focus, to the control,
// which raises its events from them as it does in a widget. The
// enumerations are the typed class's: `suit: Card.Hearts`, `cardBack: Card.Fish`.
//
// The control is asked on the GUI thread only, when the item is polished;
// the scene graph gets the picture it drew.
//
// The control draws and takes its input through a widget, so the program
// must be a QApplication (Qt's qml tool: qml -a widget). Elsewhere the item
// warns once and stays empty.
class CardItem : public QQuickItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(Card)
    QML_EXTENDED_NAMESPACE(QvCardDeck)
    Q_PROPERTY(int value READ value WRITE setValue NOTIFY valueChanged)
    Q_PROPERTY(int suit READ suit WRITE setSuit NOTIFY suitChanged)
    Q_PROPERTY(int cardBack READ cardBack WRITE setCardBack NOTIFY cardBackChanged)
    Q_PROPERTY(bool autosize READ autosize WRITE setAutosize NOTIFY autosizeChanged)
    Q_PROPERTY(int mousePointer READ mousePointer WRITE setMousePointer NOTIFY mousePointerChanged)

public:
    explicit CardItem(QQuickItem* parent = nullptr);
    ~CardItem() override;

    int value() const;
    void setValue(int value);
    int suit() const;
    void setSuit(int suit);
    int cardBack() const;
    void setCardBack(int back);
    bool autosize() const;
    void setAutosize(bool autosize);
    int mousePointer() const;
    void setMousePointer(int pointer);

signals:
    void valueChanged();
    void suitChanged();
    void cardBackChanged();
    void autosizeChanged();
    void mousePointerChanged();

    // The control's events, one signal each. A value the control refuses
    // leaves the property as it was and raises `error`.
    void change();
    void click();
    void dblClick();
    void keyDown(int keyCode, int shift);
    void keyPress(int keyAscii);
    void keyUp(int keyCode, int shift);
    void mouseDown(int button, int shift, int x, int y);
    void mouseMove(int button, int shift, int x, int y);
    void mouseUp(int button, int shift, int x, int y);
    void error(int scode, const QString& description);

protected:
    void updatePolish() override;
    QSGNode* updatePaintNode(QSGNode* node, UpdatePaintNodeData* data) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void hoverEnterEvent(QHoverEvent* event) override;
    void hoverMoveEvent(QHoverEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void connectCard();
    void redraw();
    void onPropertyChanged(const QString& name);
    void sendToControl(QEvent* event);
    void sendKey(QKeyEvent* event);
    void sendMouse(QEvent::Type type, const QPointF& position, Qt::MouseButton button, Qt::MouseButtons buttons,
                   Qt::KeyboardModifiers modifiers);

    std::unique_ptr<QvCardDeck> card_;
    QImage picture_;
    bool pictureChanged_ = false;
};
