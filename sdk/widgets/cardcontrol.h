#pragma once

// What the host-side card classes (QvCard, and the Qt Quick Card) know of the
// card control they host: its class id and the dispatch ids of the members
// they use, as its type library gives them, and the words a screen reader
// reads for what a card shows.

#include "platform/automation/dispatch.h"

#include <QColor>
#include <QString>

#include <cstdint>

namespace cardcontrol {

// From the build (QVDECK32_CLASS_ID, target qvdeck32_class_id).
inline constexpr const char* classId = QVDECK32_CLASS_ID;

inline constexpr platform::DISPID Autosize = 2;
inline constexpr platform::DISPID CardBack = 3;
inline constexpr platform::DISPID Value = 4;
inline constexpr platform::DISPID Suit = 5;
inline constexpr platform::DISPID CustomBack = 6;
inline constexpr platform::DISPID BackColor = -501;
inline constexpr platform::DISPID Click = -600;
inline constexpr platform::DISPID DblClick = -601;

inline constexpr int backCount = 14;
inline constexpr int customBack = 13;

// "Queen of Hearts", "Card back, Red Checks"; a Custom back without a
// picture shows the plain blue back.
QString shownText(int rank, int suit, bool faceUp, int back, bool hasCustomPicture);

// The colour property value (0x00BBGGRR) of a colour; an invalid colour is
// the button-face system colour, which follows the palette.
std::uint32_t oleColorOf(const QColor& color);

} // namespace cardcontrol
