#pragma once

#include "platform/hosting/controlwidget.h"

// The card control as a Qt widget: it hosts a QvCardDeck by its class id
// through the platform's control hosting, as any host does, and offers the
// control's card properties as Qt properties with the enumerations of its
// type library, so that Qt Designer, QUiLoader and uic-generated code can set
// them. Each property reads and writes the control's dispatch property of the
// same name; a value the control refuses leaves lastError() set and the card
// unchanged. Every event of the control arrives through controlEvent(), and
// Click and Change have signals of their own.
class QvCardWidget : public platform::ControlWidget {
    Q_OBJECT
    Q_PROPERTY(enumValue Value READ value WRITE setValue)
    Q_PROPERTY(enumSuit Suit READ suit WRITE setSuit)
    Q_PROPERTY(enumCardBack CardBack READ cardBack WRITE setCardBack)
    Q_PROPERTY(bool Autosize READ autosize WRITE setAutosize)
    Q_PROPERTY(MousePointerConstants MousePointer READ mousePointer WRITE setMousePointer)

public:
    // The enumerations as the control's type library Qvcd200Lib names them.
    // Each has int as its fixed type, so a value outside its list (which the
    // control refuses with error 380) can still be handed to the control.
    enum enumValue : int {
        _CardBack, _Ace, _Deuce, _Three, _Four, _Five, _Six, _Seven, _Eight, _Nine, _Ten, _Jack, _Queen, _King
    };
    Q_ENUM(enumValue)
    enum enumSuit : int { _Clubs, _Diamonds, _Hearts, _Spade };
    Q_ENUM(enumSuit)
    enum enumCardBack : int {
        _RedChecks, _BlueChecks, _RedHatch, _BlueHatch, _Robot, _Roses, _Leaves1, _Leaves2, _Fish, _Conch, _Castle,
        _Beach, _Hand, _Custom
    };
    Q_ENUM(enumCardBack)
    enum MousePointerConstants : int {
        qvDefault = 0, qvArrow, qvCross, qvIBeam, qvIcon, qvSize, qvSizeNESW, qvSizeNS, qvSizeNWSE, qvSizeEW,
        qvUpArrow, qvHourglass, qvNoDrop, qvArrowHourglass, qvArrowQuestion, qvSizeAll, qvCustom = 99
    };
    Q_ENUM(MousePointerConstants)

    // The card control's class id.
    static const char* const classId;

    explicit QvCardWidget(QWidget* parent = nullptr);

    enumValue value() const;
    void setValue(enumValue value);
    enumSuit suit() const;
    void setSuit(enumSuit suit);
    enumCardBack cardBack() const;
    void setCardBack(enumCardBack back);
    bool autosize() const;
    void setAutosize(bool autosize);
    MousePointerConstants mousePointer() const;
    void setMousePointer(MousePointerConstants pointer);

signals:
    void Click();
    void Change();

private:
    int read(const char* name, int fallback) const;
};
