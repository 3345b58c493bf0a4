/*
 * Builds a test COM object whose dispatch properties are backed by public fields, with each setter
 * registered in a DispatchTable that stores the value and then bumps a per-name counter in puts.
 * The constructor registers getter and setter pairs by name, then loads a type library from an
 * embedded JSON description and keeps its first type info for GetTypeInfoCount and GetTypeInfo.
 * GetIDsOfNames and Invoke forward straight to the table, so tests reach the fields the same way a
 * property page does. The counters show which puts took effect, and asObjects turns controls into
 * the IUnknown list that SetObjects takes.
 */
#pragma once

// An edited object for page and frame tests: dispatch properties over a
// DispatchTable, each put counted by name, and a type description.

#include "platform/automation/dispatchtable.h"
#include "platform/automation/picture.h"
#include "platform/automation/typelib.h"
#include "platform/com/comobject.h"

#include <map>

namespace testing_control {

using namespace platform;

// Value is a 16-bit property from 0 to 13, refused outside with error 380.
class FakeControl final : public ComObject<IDispatch> {
public:
    std::int16_t value = 0;
    bool flag = false;
    std::int32_t count = 0;
    ComPtr<IUnknown> picture; // "Picture": typed Picture
    ComPtr<IUnknown> icon;    // "Icon": typed only as IUnknown
    // Counts successful setter calls per property name; a refused Value put throws before its
    // counter moves, so the counts show only writes that took effect.
    std::map<QString, int> puts;

    FakeControl()
    {
        table_.property(
            QStringLiteral("Value"), VT_I2, [this] { return Variant::fromI2(value); },
            [this](const Variant& v) {
                // The check comes before the store and the counter, so a put of 14 leaves both
                // value and puts["Value"] unchanged.
                if (v.i2() < 0 || v.i2() > 13)
                    throwAutomationError(CTL_E_INVALIDPROPERTYVALUE, QStringLiteral("Invalid property value"));
                value = v.i2();
                ++puts[QStringLiteral("Value")];
            });
        table_.property(
            QStringLiteral("Flag"), VT_BOOL, [this] { return Variant::fromBool(flag); },
            [this](const Variant& v) {
                flag = v.boolean();
                ++puts[QStringLiteral("Flag")];
            });
        table_.property(
            QStringLiteral("Count"), VT_I4, [this] { return Variant::fromI4(count); },
            [this](const Variant& v) {
                count = v.i4();
                ++puts[QStringLiteral("Count")];
            });
        table_.property(
            QStringLiteral("Picture"), VT_UNKNOWN, [this] { return Variant::fromUnknown(picture.get()); },
            [this](const Variant& v) {
                // Stores whatever interface the variant carries, with no check that it is a
                // picture; the Icon setter below does the same.
                picture.reset(v.unknown());
                ++puts[QStringLiteral("Picture")];
            });
        table_.property(
            QStringLiteral("Icon"), VT_UNKNOWN, [this] { return Variant::fromUnknown(icon.get()); },
            [this](const Variant& v) {
                icon.reset(v.unknown());
                ++puts[QStringLiteral("Icon")];
            });
        // Static, so the text exists once for all instances. Picture is typed as Picture and Icon
        // only as IUnknown, which lets tests tell a declared picture property from one that merely
        // holds a picture.
        static const QByteArray description = R"({
          "format": "qvplatform-typelib",
          "library": { "name": "FakeLib", "id": "{0E8D5E8C-1D55-4C61-9D3B-5A9E1A2B3C4D}", "version": "1.0" },
          "types": [ { "kind": "dispinterface", "name": "_DFake", "guid": "{0E8D5E8C-1D55-4C61-9D3B-5A9E1A2B3C4E}",
            "properties": [
              { "name": "Value", "id": 1, "type": "short" },
              { "name": "Flag", "id": 2, "type": "BOOL" },
              { "name": "Count", "id": 3, "type": "long" },
              { "name": "Picture", "id": 4, "type": "Picture" },
              { "name": "Icon", "id": 5, "type": "IUnknown" } ] } ]
        })";
        ComPtr<ITypeLib> lib;
        // If the description fails to load, typeInfo_ stays empty, so GetTypeInfoCount reports 0
        // and GetTypeInfo returns DISP_E_BADINDEX.
        if (succeeded(loadTypeLibFromData(description, lib.put()))) lib->GetTypeInfo(0, typeInfo_.put());
    }

    int putCount(const char* name) const
    {
        const auto it = puts.find(QString::fromLatin1(name));
        // find leaves the map untouched for a name never put and returns 0; operator[] would add a
        // zero entry and change the puts map that tests compare whole.
        return it == puts.end() ? 0 : it->second;
    }
    int totalPuts() const
    {
        int n = 0;
        // Sums over all names, so 0 means no setter succeeded on this object.
        for (const auto& [name, count] : puts) n += count;
        return n;
    }

    HRESULT GetTypeInfoCount(std::uint32_t* n) override
    {
        *n = typeInfo_ ? 1 : 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(std::uint32_t index, LCID, ITypeInfo** info) override
    {
        if (index != 0 || !typeInfo_) return DISP_E_BADINDEX;
        return typeInfo_.copyTo(info);
    }
    HRESULT GetIDsOfNames(const QString& name, DISPID* id) override { return table_.idOfName(name, id); }
    HRESULT Invoke(DISPID id, std::uint16_t flags, DispParams& params, Variant* result, ExcepInfo* excep) override
    {
        return table_.invoke(id, flags, params, result, excep);
    }

protected:
    // Protected, so outside code cannot delete an instance directly; instances are held through
    // the ComPtr that makeComObject returns.
    ~FakeControl() override = default;

private:
    DispatchTable table_;
    ComPtr<ITypeInfo> typeInfo_;
};

inline std::vector<ComPtr<IUnknown>> asObjects(std::initializer_list<ComPtr<FakeControl>> controls)
{
    std::vector<ComPtr<IUnknown>> out;
    // Each control is queried for IUnknown and the order is kept, so the first control passed is
    // the first object a page loads from.
    for (const auto& c : controls) out.push_back(c.query<IUnknown>());
    return out;
}

} // namespace testing_control
