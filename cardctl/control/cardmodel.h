#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// Card identity: the numbers that Suit, Value and CardBack carry, their
// enumerations as the type library describes them, and the choice of a card's
// picture in the card sheet.
namespace cardmodel {

enum enumSuit : std::int16_t { _Clubs = 0, _Diamonds = 1, _Hearts = 2, _Spade = 3 };

enum enumValue : std::int16_t {
    _CardBack = 0,
    _Ace = 1,
    _Deuce = 2,
    _Three = 3,
    _Four = 4,
    _Five = 5,
    _Six = 6,
    _Seven = 7,
    _Eight = 8,
    _Nine = 9,
    _Ten = 10,
    _Jack = 11,
    _Queen = 12,
    _King = 13,
};

enum enumCardBack : std::int16_t {
    _RedChecks = 0,
    _BlueChecks = 1,
    _RedHatch = 2,
    _BlueHatch = 3,
    _Robot = 4,
    _Roses = 5,
    _Leaves1 = 6,
    _Leaves2 = 7,
    _Fish = 8,
    _Conch = 9,
    _Castle = 10,
    _Beach = 11,
    _Hand = 12,
    _Custom = 13,
};

// One member of an enumeration as the type library lists it.
struct EnumMember {
    std::string_view name;
    std::int16_t number;
    std::string_view helpString;
};

inline constexpr std::array<EnumMember, 4> suitMembers{{
    {"_Clubs", _Clubs, "Clubs"},
    {"_Diamonds", _Diamonds, "Diamonds"},
    {"_Hearts", _Hearts, "Hearts"},
    {"_Spade", _Spade, "Spades"}, // singular member, plural help string
}};

inline constexpr std::array<EnumMember, 14> valueMembers{{
    {"_CardBack", _CardBack, "Show card back"},
    {"_Ace", _Ace, "Ace"},
    {"_Deuce", _Deuce, "Deuce"},
    {"_Three", _Three, "Three"},
    {"_Four", _Four, "Four"},
    {"_Five", _Five, "Five"},
    {"_Six", _Six, "Six"},
    {"_Seven", _Seven, "Seven"},
    {"_Eight", _Eight, "Eight"},
    {"_Nine", _Nine, "Nine"},
    {"_Ten", _Ten, "Ten"},
    {"_Jack", _Jack, "Jack"},
    {"_Queen", _Queen, "Queen"},
    {"_King", _King, "King"},
}};

inline constexpr std::array<EnumMember, 14> cardBackMembers{{
    {"_RedChecks", _RedChecks, "Red Checks"},
    {"_BlueChecks", _BlueChecks, "Blue Checks"},
    {"_RedHatch", _RedHatch, "Red Hatch"},
    {"_BlueHatch", _BlueHatch, "Blue Hatch"},
    {"_Robot", _Robot, "Robot"},
    {"_Roses", _Roses, "Roses"},
    {"_Leaves1", _Leaves1, "Leaves 1"},
    {"_Leaves2", _Leaves2, "Leaves 2"},
    {"_Fish", _Fish, "Fish"},
    {"_Conch", _Conch, "Conch Shell"},
    {"_Castle", _Castle, "Castle"},
    {"_Beach", _Beach, "Beach"},
    {"_Hand", _Hand, "Hand"},
    {"_Custom", _Custom, "Custom"},
}};

constexpr bool isValidSuit(std::int16_t suit)
{
    return suit >= _Clubs && suit <= _Spade;
}
constexpr bool isValidValue(std::int16_t value)
{
    return value >= _CardBack && value <= _King;
}
constexpr bool isValidCardBack(std::int16_t back)
{
    return back >= _RedChecks && back <= _Custom;
}

// Geometry of the card sheet: 14 columns by 5 rows of cells, one card picture
// per cell at one pixel in from the cell's top-left corner.
inline constexpr std::int16_t cardWidth = 71;
inline constexpr std::int16_t cardHeight = 95;
inline constexpr std::int16_t cellWidth = 74;
inline constexpr std::int16_t cellHeight = 99;
inline constexpr int sheetColumns = 14;
inline constexpr int sheetRows = 5;
inline constexpr int sheetWidth = 1036;
inline constexpr int sheetHeight = 495;
inline constexpr int jokerColumn = 13;
inline constexpr int backRow = 4;

// Top-left corner of a card picture in the card sheet; the picture is always
// cardWidth by cardHeight.
struct CardCell {
    std::int16_t left;
    std::int16_t top;
    friend constexpr bool operator==(const CardCell&, const CardCell&) = default;
};

// The picture a card shows: with Value 0 the back chosen by CardBack, else the
// face of (Suit, Value). Values that no valid property allows can still come
// from stored data; they never select a picture outside the sheet: a face with
// an unknown suit or value shows the Joker, an unknown back the plain back.
CardCell cardCell(std::int16_t suit, std::int16_t value, std::int16_t cardBack);

} // namespace cardmodel
