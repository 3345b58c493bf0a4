// The container's reading of a typed property value, for each kind of
// property, with every number range at its ends and one past them.

#include "tools/qvcontainer/propertytext.h"

#include <gtest/gtest.h>

using namespace qvcontainer;

namespace {

PropertyDescription property(platform::VarType type, const char* typeName = "",
                             std::vector<std::pair<QString, int>> constants = {})
{
    PropertyDescription p;
    p.name = QStringLiteral("P");
    p.type = type;
    p.typeName = QString::fromLatin1(typeName);
    p.constants = std::move(constants);
    return p;
}

struct TextCase {
    const char* row;
    PropertyDescription property;
    QString text;
    std::optional<QVariant> value;
};

} // namespace

TEST(PropertyText, Read_takesEachTextAsThePropertysTypeDoes)
{
    const PropertyDescription text = property(platform::VT_BSTR);
    const PropertyDescription boolean = property(platform::VT_BOOL);
    const PropertyDescription number = property(platform::VT_I2);
    const PropertyDescription colour = property(platform::VT_I4, "OLE_COLOR");
    const PropertyDescription suit =
        property(platform::VT_I2, "enumSuit", {{"_Clubs", 0}, {"_Diamonds", 1}, {"_Hearts", 2}, {"_Spade", 3}});
    const PropertyDescription picture = property(platform::VT_DISPATCH, "Picture");
    const TextCase cases[] = {
        {"text as typed, blanks kept", text, QStringLiteral(" a b "), QVariant(QStringLiteral(" a b "))},
        {"empty text", text, QString(), QVariant(QString())},

        {"True", boolean, QStringLiteral("True"), QVariant(true)},
        {"true in capitals, with blanks", boolean, QStringLiteral(" TRUE "), QVariant(true)},
        {"-1", boolean, QStringLiteral("-1"), QVariant(true)},
        {"false", boolean, QStringLiteral("false"), QVariant(false)},
        {"0", boolean, QStringLiteral("0"), QVariant(false)},
        {"1 is no boolean", boolean, QStringLiteral("1"), std::nullopt},
        {"yes is no boolean", boolean, QStringLiteral("yes"), std::nullopt},
        {"empty boolean", boolean, QString(), std::nullopt},

        {"constant by name, any case", suit, QStringLiteral(" _hearts "), QVariant(2)},
        {"constant by its number", suit, QStringLiteral("3"), QVariant(3)},
        {"unknown constant", suit, QStringLiteral("_Joker"), std::nullopt},
        {"number", number, QStringLiteral("12"), QVariant(12)},
        {"negative number", number, QStringLiteral("-7"), QVariant(-7)},
        {"trailing letters", number, QStringLiteral("12abc"), std::nullopt},
        {"empty number", number, QString(), std::nullopt},

        {"0x hex", colour, QStringLiteral("0x8000000F"), QVariant(-2147483633)},
        {"0X hex, small letters", colour, QStringLiteral("0X1f"), QVariant(31)},
        {"&H hex with its closing &", colour, QStringLiteral("&H000000FF&"), QVariant(255)},
        {"&h hex without it", colour, QStringLiteral("&hFF"), QVariant(255)},
        {"&H with nothing after it", colour, QStringLiteral("&H"), std::nullopt},

        // The 32-bit range: -2^31 to 2^32 - 1.
        {"one below -2^31", number, QStringLiteral("-2147483649"), std::nullopt},
        {"-2^31", number, QStringLiteral("-2147483648"), QVariant(-2147483647 - 1)},
        {"-2^31 + 1", number, QStringLiteral("-2147483647"), QVariant(-2147483647)},
        {"2^31 - 1", number, QStringLiteral("2147483647"), QVariant(2147483647)},
        {"2^31, kept as its bits", number, QStringLiteral("2147483648"), QVariant(-2147483647 - 1)},
        {"2^32 - 1", number, QStringLiteral("4294967295"), QVariant(-1)},
        {"2^32", number, QStringLiteral("4294967296"), std::nullopt},
        {"0xFFFFFFFF", colour, QStringLiteral("0xFFFFFFFF"), QVariant(-1)},
        {"0x100000000", colour, QStringLiteral("0x100000000"), std::nullopt},

        {"a picture takes no text", picture, QStringLiteral("0"), std::nullopt},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.row);
        const std::optional<QVariant> value = readPropertyText(c.property, c.text);
        ASSERT_EQ(value.has_value(), c.value.has_value());
        if (!value) continue;
        EXPECT_EQ(value->metaType(), c.value->metaType());
        EXPECT_EQ(*value, *c.value);
    }
}

TEST(PropertyText, Values_showAsTheTableShowsThem)
{
    const PropertyDescription colour = property(platform::VT_I4, "OLE_COLOR");
    const PropertyDescription handle = property(platform::VT_I4, "OLE_HANDLE");
    const PropertyDescription number = property(platform::VT_I4);
    EXPECT_EQ(propertyValueText(colour, QVariant(-2147483633)), QStringLiteral("0x8000000F"));
    EXPECT_EQ(propertyValueText(handle, QVariant(255)), QStringLiteral("0x000000FF"));
    EXPECT_EQ(propertyValueText(number, QVariant(255)), QStringLiteral("255"));
    EXPECT_EQ(valueText(QVariant(true)), QStringLiteral("True"));
    EXPECT_EQ(valueText(QVariant(false)), QStringLiteral("False"));
    EXPECT_EQ(valueText(QVariant()), QStringLiteral("(empty)"));
    EXPECT_EQ(hresultText(platform::HRESULT(0x80004005u)), QStringLiteral("0x80004005"));
}
