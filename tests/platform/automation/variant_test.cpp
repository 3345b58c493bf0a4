/*
 * Checks the Variant value type through a table of conversions, then by-reference sharing,
 * equality and the references a Variant holds on interface pointers. Each conversion row gives a
 * source value, a target type, the status convertTo must return and, only when that status
 * succeeds, the value it must write. The by-reference rows point at the file-scope g_ref, so the
 * value converted is whatever g_ref holds when convertTo runs. A small IDispatch object whose
 * destructor bumps a counter lets the last test see the references that variants take and drop
 * when they go out of scope.
 */
#include "platform/automation/dispatch.h"
#include "platform/automation/variant.h"

#include "platform/com/comobject.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Target of the by-reference rows; it lives at namespace scope so the stored pointer stays valid
// for the whole table.
std::int16_t g_ref = 0;

struct Conversion {
    const char* what;
    Variant from;
    VarType to;
    HRESULT hr;
    // Left empty in failure rows and never compared there.
    Variant expected; // when hr succeeds
};

} // namespace

TEST(Variant, ConvertTo_followsTheIntegerBoolStringRules)
{
    // Set before the table is built and read through the pointer at conversion time: 300 fits I4
    // but lies outside the UI1 range of 0 to 255, which drives the two by-ref rows.
    g_ref = 300;
    // Boolean true converts to -1, so it fits signed targets but overflows UI1, and any nonzero
    // number becomes true. Strings are trimmed before parsing, and a number too large for any
    // integer reports overflow rather than a type mismatch. Booleans format as True even though
    // lower-case text parses.
    const Conversion cases[] = {
        {"I4 fitting I2", Variant::fromI4(-32768), VT_I2, S_OK, Variant::fromI2(-32768)},
        {"I4 above I2", Variant::fromI4(32768), VT_I2, DISP_E_OVERFLOW, {}},
        {"I4 below I2", Variant::fromI4(-32769), VT_I2, DISP_E_OVERFLOW, {}},
        {"I2 to I4", Variant::fromI2(-5), VT_I4, S_OK, Variant::fromI4(-5)},
        {"I2 to UI1", Variant::fromI2(255), VT_UI1, S_OK, Variant::fromUI1(255)},
        {"negative to UI1", Variant::fromI2(-1), VT_UI1, DISP_E_OVERFLOW, {}},
        {"true to I2", Variant::fromBool(true), VT_I2, S_OK, Variant::fromI2(-1)},
        {"true to I4", Variant::fromBool(true), VT_I4, S_OK, Variant::fromI4(-1)},
        {"false to I4", Variant::fromBool(false), VT_I4, S_OK, Variant::fromI4(0)},
        {"true to UI1", Variant::fromBool(true), VT_UI1, DISP_E_OVERFLOW, {}},
        {"nonzero to BOOL", Variant::fromI4(2), VT_BOOL, S_OK, Variant::fromBool(true)},
        {"zero to BOOL", Variant::fromI2(0), VT_BOOL, S_OK, Variant::fromBool(false)},
        {"by-ref reads through", Variant::fromI2Ref(&g_ref), VT_I4, S_OK, Variant::fromI4(300)},
        {"by-ref overflows UI1", Variant::fromI2Ref(&g_ref), VT_UI1, DISP_E_OVERFLOW, {}},
        {"null by-ref", Variant::fromI2Ref(nullptr), VT_I4, E_POINTER, {}},
        {"empty to I2", Variant(), VT_I2, S_OK, Variant::fromI2(0)},
        {"empty to string", Variant(), VT_BSTR, S_OK, Variant::fromString({})},
        {"string to I2", Variant::fromString(QStringLiteral(" 42 ")), VT_I2, S_OK, Variant::fromI2(42)},
        {"string above I2", Variant::fromString(QStringLiteral("70000")), VT_I2, DISP_E_OVERFLOW, {}},
        {"huge string", Variant::fromString(QStringLiteral("99999999999999999999")), VT_I4, DISP_E_OVERFLOW, {}},
        {"word to I4", Variant::fromString(QStringLiteral("seven")), VT_I4, DISP_E_TYPEMISMATCH, {}},
        {"True text to BOOL", Variant::fromString(QStringLiteral("true")), VT_BOOL, S_OK, Variant::fromBool(true)},
        {"I4 to string", Variant::fromI4(-17), VT_BSTR, S_OK, Variant::fromString(QStringLiteral("-17"))},
        {"BOOL to string", Variant::fromBool(true), VT_BSTR, S_OK, Variant::fromString(QStringLiteral("True"))},
        {"error to I4", Variant::fromError(5), VT_I4, DISP_E_TYPEMISMATCH, {}},
        {"I4 to unknown", Variant::fromI4(1), VT_UNKNOWN, DISP_E_TYPEMISMATCH, {}},
        {"string to dispatch", Variant::fromString(QStringLiteral("x")), VT_DISPATCH, DISP_E_TYPEMISMATCH, {}},
    };
    for (const auto& c : cases) {
        // Preset to a value that no successful row expects, so a conversion that reports success
        // without writing out fails the comparison.
        Variant out = Variant::fromI4(12345);
        EXPECT_EQ(c.from.convertTo(c.to, out), c.hr) << c.what;
        if (succeeded(c.hr)) {
            EXPECT_TRUE(out == c.expected) << c.what;
        }
    }
}

TEST(Variant, ByReferenceArgument_writesReachTheOwner)
{
    std::int16_t keyCode = 13;
    const Variant arg = Variant::fromI2Ref(&keyCode);
    const Variant copy = arg; // a copy refers to the same integer
    *copy.i2Ref() = 0;
    EXPECT_EQ(keyCode, 0);
    // i2() reads through the stored pointer, so it sees the write made via the copy.
    EXPECT_EQ(arg.i2(), 0);
    // The type keeps the by-reference flag combined with the base type.
    EXPECT_EQ(arg.type(), VT_I2 | VT_BYREF);
}

TEST(Variant, Equality_needsSameTypeAndValue)
{
    EXPECT_TRUE(Variant::fromI2(5) == Variant::fromI2(5));
    EXPECT_FALSE(Variant::fromI2(5) == Variant::fromI4(5));
    // Same bits but different types: BOOL true is not I2 -1, just as an empty Variant is not I4
    // zero below.
    EXPECT_FALSE(Variant::fromBool(true) == Variant::fromI2(-1));
    EXPECT_TRUE(Variant::fromString(QStringLiteral("a")) == Variant::fromString(QStringLiteral("a")));
    EXPECT_TRUE(Variant() == Variant());
    EXPECT_FALSE(Variant() == Variant::fromI4(0));
}

namespace {

struct Counts {
    int destroyed = 0;
};

// An object that answers IDispatch, to see the variant hold and drop references.
class Disp final : public ComObject<IDispatch> {
public:
    explicit Disp(Counts& c) : counts_(c) {}
    HRESULT GetTypeInfoCount(std::uint32_t* n) override
    {
        *n = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(std::uint32_t, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(const QString&, DISPID*) override { return DISP_E_UNKNOWNNAME; }
    HRESULT Invoke(DISPID, std::uint16_t, DispParams&, Variant*, ExcepInfo*) override { return DISP_E_MEMBERNOTFOUND; }
    // Exposes the live reference count so the test can see the one the Variant adds.
    std::uint32_t refs() const { return refCount(); }

private:
    // Private, so the object goes away only through its last release, which the counter then
    // records.
    ~Disp() override { ++counts_.destroyed; }
    Counts& counts_;
};

} // namespace

TEST(Variant, InterfacePointers_holdAReferenceAndConvertBetweenDispatchAndUnknown)
{
    Counts counts;
    {
        auto object = makeComObject<Disp>(counts);
        Variant asDispatch = Variant::fromDispatch(object.get());
        // One reference comes from the ComPtr returned by makeComObject and one is held by the
        // Variant.
        EXPECT_EQ(object->refs(), 2u);

        Variant asUnknown;
        ASSERT_EQ(asDispatch.convertTo(VT_UNKNOWN, asUnknown), S_OK);
        // Compared by object identity because the IUnknown pointer need not have the same address
        // as the IDispatch pointer that was wrapped.
        EXPECT_TRUE(sameObject(asUnknown.unknown(), object.get()));

        Variant back;
        ASSERT_EQ(asUnknown.convertTo(VT_DISPATCH, back), S_OK);
        // Converting back yields the very IDispatch pointer the object was wrapped with.
        EXPECT_EQ(back.dispatch(), static_cast<IDispatch*>(object.get()));
    }
    // Every Variant and the ComPtr released their references when the block ended, so the object
    // was destroyed exactly once.
    EXPECT_EQ(counts.destroyed, 1);
}
