#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

#include <memory>

// One playing card as a Qt widget: a face given by rank and suit, shown face
// up or face down, one of fourteen backs. It shows the card through the
// QvCardDeck card control, which draws it: the widget hosts the control
// without a window of the control's own, so the widget itself takes the
// mouse, the keys and the focus, and hands them to the control.
//
//     auto* card = new QvCard(QvCard::Queen, QvCard::Hearts);
//     connect(card, &QvCard::clicked, card, &QvCard::flip);
//
// Every property has a ...Changed signal, emitted only when the value really
// changes. A click with the mouse, or Space or Enter while the card has the
// focus, emits clicked(), as a button does; a double click emits
// doubleClicked(). With autoSize on (the default) the card is the card's
// size: its size hint, under a Fixed size policy. Screen readers read the
// card by what it shows: "Queen of Hearts", "Card back, Red Checks".
class QvCard : public QWidget {
    Q_OBJECT
    Q_PROPERTY(Rank rank READ rank WRITE setRank NOTIFY rankChanged)
    Q_PROPERTY(Suit suit READ suit WRITE setSuit NOTIFY suitChanged)
    Q_PROPERTY(bool faceUp READ isFaceUp WRITE setFaceUp NOTIFY faceUpChanged)
    Q_PROPERTY(Back back READ back WRITE setBack NOTIFY backChanged)
    Q_PROPERTY(bool autoSize READ autoSize WRITE setAutoSize NOTIFY autoSizeChanged)
    Q_PROPERTY(QColor backColor READ backColor WRITE setBackColor NOTIFY backColorChanged)
    Q_PROPERTY(QImage customBack READ customBack WRITE setCustomBack NOTIFY customBackChanged)

public:
    enum Suit { Clubs, Diamonds, Hearts, Spades };
    Q_ENUM(Suit)
    enum Rank { Ace = 1, Two, Three, Four, Five, Six, Seven, Eight, Nine, Ten, Jack, Queen, King };
    Q_ENUM(Rank)
    // The backs in the control's order; Custom shows customBack.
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

    // The Ace of Clubs, face up, on the red checks back.
    explicit QvCard(QWidget* parent = nullptr);
    QvCard(Rank rank, Suit suit, QWidget* parent = nullptr);
    ~QvCard() override;

    Rank rank() const;
    void setRank(Rank rank);
    Suit suit() const;
    void setSuit(Suit suit);
    // Face down, the card shows its back; its rank and suit are kept.
    bool isFaceUp() const;
    void setFaceUp(bool faceUp);
    Back back() const;
    void setBack(Back back);
    bool autoSize() const;
    void setAutoSize(bool autoSize);
    // The colour around the card's rounded corners; an invalid colour
    // follows the window's palette.
    QColor backColor() const;
    void setBackColor(const QColor& color);
    // The picture of the Custom back; a null image shows the plain back.
    QImage customBack() const;
    void setCustomBack(const QImage& image);

    // False when the card control could not be created; errorString() says why.
    bool isValid() const;
    QString errorString() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

public slots:
    // Turns the card over.
    void flip();
    // Clicks the card, as the mouse or the keyboard does: emits clicked().
    void click();

signals:
    void rankChanged(QvCard::Rank rank);
    void suitChanged(QvCard::Suit suit);
    void faceUpChanged(bool faceUp);
    void backChanged(QvCard::Back back);
    void autoSizeChanged(bool autoSize);
    void backColorChanged(const QColor& color);
    void customBackChanged();
    void clicked();
    void doubleClicked();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    friend class QvCardAccessible;
    // What the card shows, as a screen reader reads it.
    QString shownText() const;
    void shownChanged();

    struct Private;
    std::unique_ptr<Private> d;
};
