// classprobe: a class written by qvcontrolclass from the installed card library at this
// program's build time, as a host writes one for any control (qvcardhost_add_control_class).
#include "handcard.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    HandCard card;
    card.setSuit(HandCard::Diamonds);
    card.setValue(HandCard::Seven);
    std::printf("HandCard Suit %d Value %d\n", int(card.suit()), int(card.value()));
    return card.isNull() ? 1 : 0;
}
