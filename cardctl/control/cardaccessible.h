#pragma once

#include <QString>

#include <cstdint>

namespace qvcards {

class CQvCardsCtrl;

// What a card shows, in the plain words a screen reader speaks: a face as
// "Queen of Hearts", a stock back as "Card back, Roses", the custom back
// picture as "Custom card back". The custom slot without a bitmap picture
// shows the plain blue back and is named so; values that only damaged
// stored data can bring name the Joker or the plain back, as drawn.
QString cardShownName(std::int16_t suit, std::int16_t value, std::int16_t cardBack, bool customBackShown);

// A card control's part in Qt's accessibility (AT-SPI on Linux), kept by the
// control itself so that every host gets it. The control's window is offered
// to readers as a graphic named after what the card shows, or as a button
// (with a press action that raises Click) while the control raises Click.
// Its description is the accessible name its host gave the widget the
// control sits in ("Your card"), so a reader hears the place and the card.
// A hidden control is reported invisible, as any hidden widget.
class CardAccessibility {
public:
    explicit CardAccessibility(CQvCardsCtrl& card);
    ~CardAccessibility();
    CardAccessibility(const CardAccessibility&) = delete;
    CardAccessibility& operator=(const CardAccessibility&) = delete;

    // After a write of a property that decides the picture (Value, Suit,
    // CardBack, CustomBack): tells readers that the card's name changed.
    void shownChanged();

    // The name of what the card shows now.
    QString shownName() const;
    // Whether the control raises Click now: its window takes input and its
    // events are not frozen.
    bool raisesClick() const;
    // The press action of a reader: raises Click as a mouse click would.
    void press();

    // The card whose window `window` is, among this library's live cards.
    static CardAccessibility* forWindow(const void* window);

private:
    CQvCardsCtrl& card_;
};

} // namespace qvcards
