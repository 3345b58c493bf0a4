// QVariant to automation's Variant at the edges of each number type: what
// fits 32 bits goes over as a VT_I4 of the same bits, anything else is
// refused rather than cut down to a different number.

#include "platform/hosting/variantconversion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

using namespace platform;

namespace {

template <class T>
using limits = std::numeric_limits<T>;

struct Row {
    const char* what;
    QVariant from;
    bool accepted;
    std::int32_t i4; // the VT_I4 it becomes, when accepted
};

} // namespace

TEST(VariantConversion, NumbersThatFit32Bits_goOverAsI4_andTheRestAreRefused)
{
    const Row rows[] = {
        {"bool true", QVariant(true), true, 0}, // checked below: VT_BOOL, not VT_I4
        {"char max", QVariant::fromValue(limits<char>::max()), true, 127},
        {"signed char min", QVariant::fromValue(limits<signed char>::min()), true, -128},
        {"unsigned char max", QVariant::fromValue(limits<unsigned char>::max()), true, 255},
        {"short min", QVariant::fromValue(limits<short>::min()), true, -32768},
        {"short max", QVariant::fromValue(limits<short>::max()), true, 32767},
        {"ushort max", QVariant::fromValue(limits<unsigned short>::max()), true, 65535},
        {"int min", QVariant(limits<int>::min()), true, -2147483647 - 1},
        {"int max", QVariant(limits<int>::max()), true, 2147483647},
        {"uint 0", QVariant(0u), true, 0},
        {"uint INT32_MAX", QVariant(2147483647u), true, 2147483647},
        {"uint button face colour", QVariant(0x8000000Fu), true, -2147483633},
        {"uint max", QVariant(limits<unsigned>::max()), true, -1},
        {"long long min", QVariant(limits<qlonglong>::min()), false, 0},
        {"long long just below int min", QVariant(qlonglong(-2147483649LL)), false, 0},
        {"long long int min", QVariant(qlonglong(-2147483648LL)), true, -2147483647 - 1},
        {"long long colour", QVariant(qlonglong(0x8000000FLL)), true, -2147483633},
        {"long long uint max", QVariant(qlonglong(4294967295LL)), true, -1},
        {"long long just above uint max", QVariant(qlonglong(4294967296LL)), false, 0},
        {"long long max", QVariant(limits<qlonglong>::max()), false, 0},
        {"long min", QVariant::fromValue(limits<long>::min()), false, 0},
        {"long max", QVariant::fromValue(limits<long>::max()), false, 0},
        {"unsigned long long uint max", QVariant(qulonglong(4294967295ULL)), true, -1},
        {"unsigned long long above uint max", QVariant(qulonglong(4294967296ULL)), false, 0},
        {"unsigned long long max", QVariant(limits<qulonglong>::max()), false, 0},
        {"unsigned long max", QVariant::fromValue(limits<unsigned long>::max()), false, 0},
        {"double 13", QVariant(13.0), true, 13},
        {"double -0", QVariant(-0.0), true, 0},
        {"double int min", QVariant(-2147483648.0), true, -2147483647 - 1},
        {"double below int min", QVariant(-2147483649.0), false, 0},
        {"double colour", QVariant(2147483663.0), true, -2147483633},
        {"double uint max", QVariant(4294967295.0), true, -1},
        {"double above uint max", QVariant(4294967296.0), false, 0},
        {"double 1e300", QVariant(1e300), false, 0},
        {"double -1e300", QVariant(-1e300), false, 0},
        {"double max", QVariant(limits<double>::max()), false, 0},
        {"double a fraction", QVariant(2.5), false, 0},
        {"double just above a whole number", QVariant(std::nextafter(7.0, 8.0)), false, 0},
        {"double NaN", QVariant(limits<double>::quiet_NaN()), false, 0},
        {"double infinity", QVariant(limits<double>::infinity()), false, 0},
        {"double minus infinity", QVariant(-limits<double>::infinity()), false, 0},
        {"float 3", QVariant(3.0f), true, 3},
        {"float NaN", QVariant(limits<float>::quiet_NaN()), false, 0},
        {"float 1e20", QVariant(1e20f), false, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Variant out = Variant::fromString(QStringLiteral("left over"));
        const bool accepted = toVariant(row.from, &out);
        ASSERT_EQ(accepted, row.accepted);
        if (!accepted) {
            EXPECT_TRUE(out.isEmpty());
            continue;
        }
        if (row.from.metaType() == QMetaType::fromType<bool>()) {
            EXPECT_EQ(out, Variant::fromBool(true));
            continue;
        }
        EXPECT_EQ(out, Variant::fromI4(row.i4));
    }
}

TEST(VariantConversion, AutomationValues_readBackAsQtValues)
{
    EXPECT_EQ(toQVariant(Variant::fromI4(-2147483633)), QVariant(-2147483633));
    EXPECT_EQ(toQVariant(Variant::fromI4(-2147483633)).toUInt(), 0x8000000Fu);
    EXPECT_EQ(toQVariant(Variant::fromI2(-7)), QVariant(-7));
    EXPECT_EQ(toQVariant(Variant::fromUI1(200)), QVariant(200));
    EXPECT_EQ(toQVariant(Variant::fromBool(true)), QVariant(true));
    EXPECT_EQ(toQVariant(Variant::fromString(QStringLiteral("x"))), QVariant(QStringLiteral("x")));
    EXPECT_FALSE(toQVariant(Variant()).isValid());
}
