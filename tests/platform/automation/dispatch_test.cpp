/*
 * Drives a DispatchTable through a small IDispatch object. The constructor registers fields, a
 * checked property, methods, a read-only stock property and the default member, and GetIDsOfNames
 * and Invoke simply pass through to the table. The tests check how names map to ids and how put,
 * get and call convert values to each member's type. They check that an automation error raised
 * inside a setter reaches the caller as DISP_E_EXCEPTION with its code, description and help
 * context. They also check that wrongly shaped calls fail with their own codes and change no
 * state.
 */
#include "platform/automation/dispatchtable.h"

#include "platform/com/comobject.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace platform;

namespace {

// A small object that answers IDispatch over a dispatch table, the way a
// control does: a stored field with a change handler, a checked property that
// raises error 380, a read-only stock property, the default property and methods.
class TestObject final : public ComObject<IDispatch> {
public:
    // Starts at 1, so a put that wrongly succeeded would show in the final checks.
    std::int16_t size = 1;
    std::int32_t count = 3;
    bool flag = false;
    // Counts runs of Size's change handler. A put through _Value writes size itself and does not
    // run the handler.
    int sizeChanges = 0;
    // Set only if the Count setter goes on past its range check.
    bool ranAfterRaise = false;

    TestObject()
    {
        // Custom members take ids 1, 2, 3 and on in the order they are added here: Size 1, Count
        // 2, Flag 3, Twice 4, Fails 5, Exhausts 6.
        table_.field(QStringLiteral("Size"), &size, [this] { ++sizeChanges; });
        table_.property(
            QStringLiteral("Count"), VT_I4, [this] { return Variant::fromI4(count); },
            [this](const Variant& v) {
                // Only 0 to 10 is accepted. Anything else throws before count is stored, and 4711
                // becomes the exception's help context.
                if (v.i4() < 0 || v.i4() > 10)
                    throwAutomationError(CTL_E_INVALIDPROPERTYVALUE, QStringLiteral("Invalid property value"), 4711);
                ranAfterRaise = true;
                count = v.i4();
            });
        table_.field(QStringLiteral("Flag"), &flag, nullptr);
        // Method arguments come as the caller sent them; the method converts.
        table_.method(
            QStringLiteral("Twice"),
            [](DispParams& p) {
                Variant n;
                // The argument is converted here, so a 16-bit 21 becomes a 32-bit 21 and Twice
                // returns 42. A value that cannot convert raises a type mismatch.
                if (failed(p.args[0].convertTo(VT_I4, n)))
                    throwAutomationError(DISP_E_TYPEMISMATCH, QStringLiteral("Type mismatch"));
                return Variant::fromI4(2 * n.i4());
            },
            1);
        // A standard exception escaping a routine reaches the caller as E_FAIL, and std::bad_alloc
        // as E_OUTOFMEMORY.
        table_.method(QStringLiteral("Fails"), [](DispParams&) -> Variant { throw std::runtime_error("boom"); });
        table_.method(QStringLiteral("Exhausts"), [](DispParams&) -> Variant { throw std::bad_alloc(); });

        // Added with its stock DISPID and a getter only, so a put fails with
        // CTL_E_SETNOTSUPPORTED.
        DispatchMember hwnd;
        hwnd.name = QStringLiteral("hWnd");
        hwnd.id = DISPID_HWND;
        hwnd.type = VT_I4;
        hwnd.get = [] { return Variant::fromI4(0x1234); };
        table_.add(hwnd);

        // The default member, reached through DISPID_VALUE, reads and writes size directly.
        DispatchMember value;
        value.name = QStringLiteral("_Value");
        value.id = DISPID_VALUE;
        value.type = VT_I2;
        value.get = [this] { return Variant::fromI2(size); };
        value.put = [this](const Variant& v) { size = v.i2(); };
        table_.add(value);
    }

    const DispatchTable& table() const { return table_; }

    HRESULT GetTypeInfoCount(std::uint32_t* n) override
    {
        *n = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(std::uint32_t, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(const QString& name, DISPID* id) override { return table_.idOfName(name, id); }
    HRESULT Invoke(DISPID id, std::uint16_t flags, DispParams& params, Variant* result, ExcepInfo* excep) override
    {
        return table_.invoke(id, flags, params, result, excep);
    }

private:
    ~TestObject() override = default;
    DispatchTable table_;
};

} // namespace

TEST(DispatchTable, CustomMembersTakeIdsByPosition_stockMembersKeepTheirOwn)
{
    auto object = makeComObject<TestObject>();
    const struct {
        const char* name;
        DISPID id;
    } cases[] = {{"Size", 1}, {"count", 2}, {"FLAG", 3}, {"Twice", 4}, {"hWnd", DISPID_HWND}, {"_Value", DISPID_VALUE}};
    for (const auto& c : cases) {
        DISPID id = 999;
        EXPECT_EQ(object->GetIDsOfNames(QString::fromLatin1(c.name), &id), S_OK) << c.name;
        EXPECT_EQ(id, c.id) << c.name;
    }
    DISPID id = 999;
    EXPECT_EQ(object->GetIDsOfNames(QStringLiteral("Nope"), &id), DISP_E_UNKNOWNNAME);
    // A failed lookup still writes the id, as DISPID_UNKNOWN.
    EXPECT_EQ(id, DISPID_UNKNOWN);
    // members() keeps the order in which members were added.
    EXPECT_EQ(object->table().members().front().name, QStringLiteral("Size"));
}

TEST(DispatchTable, GetPutAndCall_byIdAndByName_convertToTheMembersType)
{
    auto object = makeComObject<TestObject>();

    // The property page carries 16-bit properties as 32-bit integers.
    EXPECT_EQ(putProperty(object.get(), 1, Variant::fromI4(7)), S_OK);
    // The 32-bit 7 was narrowed into the 16-bit field, and the field's change handler ran once.
    EXPECT_EQ(object->size, 7);
    EXPECT_EQ(object->sizeChanges, 1);
    Variant v;
    EXPECT_EQ(getProperty(object.get(), QStringLiteral("size"), v), S_OK);
    // A get returns the member's own 16-bit type, not the 32-bit type that was put.
    EXPECT_TRUE(v == Variant::fromI2(7));

    // Flag takes a 32-bit 1 as true and reads back as a boolean.
    EXPECT_EQ(putProperty(object.get(), QStringLiteral("Flag"), Variant::fromI4(1)), S_OK);
    EXPECT_TRUE(object->flag);
    EXPECT_EQ(getProperty(object.get(), 3, v), S_OK);
    EXPECT_TRUE(v == Variant::fromBool(true));

    EXPECT_EQ(putProperty(object.get(), DISPID_VALUE, Variant::fromI2(9)), S_OK);
    EXPECT_EQ(object->size, 9);

    DispParams args{{Variant::fromI2(21)}};
    Variant result;
    EXPECT_EQ(callMethod(object.get(), QStringLiteral("twice"), args, &result), S_OK);
    EXPECT_TRUE(result == Variant::fromI4(42));
}

TEST(DispatchTable, RaisedError_reachesTheCallerWithStatusAndDescription_andStoresNothing)
{
    auto object = makeComObject<TestObject>();
    ExcepInfo excep;
    EXPECT_EQ(putProperty(object.get(), QStringLiteral("Count"), Variant::fromI2(11), &excep), DISP_E_EXCEPTION);
    // Error 380 is 0x17C, which sits in the low 16 bits of the scode the caller receives.
    EXPECT_EQ(excep.scode, hresultFrom(0x800A017C));
    EXPECT_EQ(excep.description, QStringLiteral("Invalid property value"));
    EXPECT_EQ(excep.helpContext, 4711);
    // Count stays at 3, and the rest of the setter never ran.
    EXPECT_EQ(object->count, 3);
    EXPECT_FALSE(object->ranAfterRaise);

    // The same call with an accepted value goes through.
    EXPECT_EQ(putProperty(object.get(), QStringLiteral("Count"), Variant::fromI2(10), &excep), S_OK);
    EXPECT_EQ(object->count, 10);
}

TEST(DispatchTable, ReadOnlyProperty_refusesAPutWithItsError)
{
    auto object = makeComObject<TestObject>();
    ExcepInfo excep;
    EXPECT_EQ(putProperty(object.get(), DISPID_HWND, Variant::fromI4(1), &excep), DISP_E_EXCEPTION);
    // The refused put surfaces as an exception carrying CTL_E_SETNOTSUPPORTED, while the get still
    // works.
    EXPECT_EQ(excep.scode, CTL_E_SETNOTSUPPORTED);
    Variant v;
    EXPECT_EQ(getProperty(object.get(), DISPID_HWND, v), S_OK);
    EXPECT_TRUE(v == Variant::fromI4(0x1234));
}

TEST(DispatchTable, BadCalls_failWithTheirCodes_andChangeNothing)
{
    auto object = makeComObject<TestObject>();
    struct Case {
        const char* what;
        DISPID id;
        std::uint16_t flags;
        std::vector<Variant> args;
        HRESULT hr;
    };
    // Ids 4, 5 and 6 are Twice, Fails and Exhausts. 70000 is beyond 32767, the largest 16-bit
    // value, so converting it for Size overflows.
    const Case cases[] = {
        {"unknown member", 77, DISPATCH_PROPERTYGET, {}, DISP_E_MEMBERNOTFOUND},
        {"put without value", 1, DISPATCH_PROPERTYPUT, {}, DISP_E_BADPARAMCOUNT},
        {"put with two values",
         1,
         DISPATCH_PROPERTYPUT,
         {Variant::fromI2(1), Variant::fromI2(2)},
         DISP_E_BADPARAMCOUNT},
        {"get with an argument", 1, DISPATCH_PROPERTYGET, {Variant::fromI2(1)}, DISP_E_BADPARAMCOUNT},
        {"method with two arguments",
         4,
         DISPATCH_METHOD,
         {Variant::fromI4(1), Variant::fromI4(2)},
         DISP_E_BADPARAMCOUNT},
        {"method without its argument", 4, DISPATCH_METHOD, {}, DISP_E_BADPARAMCOUNT},
        {"put beyond 16 bits", 1, DISPATCH_PROPERTYPUT, {Variant::fromI4(70000)}, DISP_E_OVERFLOW},
        {"put a word", 1, DISPATCH_PROPERTYPUT, {Variant::fromString(QStringLiteral("big"))}, DISP_E_TYPEMISMATCH},
        {"get of a method", 4, DISPATCH_PROPERTYGET, {}, DISP_E_MEMBERNOTFOUND},
        {"put to a method", 4, DISPATCH_PROPERTYPUT, {Variant::fromI4(1)}, DISP_E_MEMBERNOTFOUND},
        {"routine throws", 5, DISPATCH_METHOD, {}, E_FAIL},
        {"routine runs out of memory", 6, DISPATCH_METHOD, {}, E_OUTOFMEMORY},
    };
    for (const auto& c : cases) {
        DispParams params{c.args};
        Variant result;
        EXPECT_EQ(object->Invoke(c.id, c.flags, params, &result, nullptr), c.hr) << c.what;
    }
    // No case stored anything: size is still 1 and its handler never ran.
    EXPECT_EQ(object->size, 1);
    EXPECT_EQ(object->sizeChanges, 0);
}
