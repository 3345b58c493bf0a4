/*
 * Tests a type-library loader and its registry support. One test description is loaded from raw
 * bytes, from its file and from a module resource, and each load must give the same attributes,
 * type order, enumerations, dispatch interfaces and class. Damaged descriptions must fail whole:
 * the call returns TYPE_E_INVDATAREAD and clears the out-pointer. The registration tests point the
 * QVPLATFORM_REGISTRY environment variable at a temporary ClassRegistry file and restore the old
 * value at the end. Through that file they check register, load and unregister, and the refusal of
 * copies kept in a folder anyone may write.
 */
#include "platform/automation/typelib.h"

#include "platform/module/library.h"
#include "platform/registry/classregistry.h"
#include "tests/platform/hosting/warningrecorder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

using namespace platform;

namespace {

// Both paths come from build-time macros. The Module source and the first registration test use
// the module, and the other tests read the description file.
const QString modulePath = QStringLiteral(TEST_TYPELIB_MODULE);
const QString descriptionFile = QStringLiteral(TEST_TYPELIB_FILE);
// These ids are expected to appear in the description. They differ only in their first group, and
// the registry tests below spell the same GUIDs out as literal key strings, so a change here must
// be made there too.
constexpr Guid libId = makeGuid("{5D1C0A10-3B7E-4C2A-9E41-6F0D2B8A7C01}");
constexpr Guid thingIid = makeGuid("{5D1C0A12-3B7E-4C2A-9E41-6F0D2B8A7C01}");
constexpr Guid eventsIid = makeGuid("{5D1C0A13-3B7E-4C2A-9E41-6F0D2B8A7C01}");
constexpr Guid thingClsid = makeGuid("{5D1C0A14-3B7E-4C2A-9E41-6F0D2B8A7C01}");

// Uses EXPECT_TRUE rather than ASSERT_TRUE because gtest's ASSERT macros only work in functions
// returning void. A failed open is recorded, and the returned bytes then go to the loader anyway.
QByteArray description()
{
    QFile f(descriptionFile);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

// Uses EXPECT for the same void-return reason. When the index is out of range, the returned
// pointer stays empty and the caller's next call on it fails loudly.
ComPtr<ITypeInfo> typeAt(ITypeLib* lib, std::uint32_t index)
{
    ComPtr<ITypeInfo> info;
    EXPECT_EQ(lib->GetTypeInfo(index, info.put()), S_OK);
    return info;
}

// What a property page lists for an enumeration: "<value> - <help string>".
QStringList enumEntries(ITypeInfo* info)
{
    // Walks the type's variables by index 0..cVars-1 and fetches each one's documentation by its
    // memid, not its index.
    TypeAttr attr;
    EXPECT_EQ(info->GetTypeAttr(&attr), S_OK);
    QStringList out;
    for (std::uint32_t i = 0; i < attr.cVars; ++i) {
        VarDesc var;
        Documentation doc;
        EXPECT_EQ(info->GetVarDesc(i, &var), S_OK);
        EXPECT_EQ(info->GetDocumentation(var.memid, &doc), S_OK);
        // The constant is read as a 32-bit integer. enumSide's third constant therefore prints as
        // "-1 - Both".
        out << QStringLiteral("%1 - %2").arg(var.value.i4()).arg(doc.docString);
    }
    return out;
}

// Selects which of the three loading entry points the parameterised test uses. All three must
// produce the same library.
enum class Source { Data, File, Module };

class TypeLibSources : public ::testing::TestWithParam<Source> {
protected:
    // hr starts as E_FAIL, so an enumerator without a case would fail the S_OK expectation instead
    // of passing silently.
    ComPtr<ITypeLib> load()
    {
        ComPtr<ITypeLib> lib;
        HRESULT hr = E_FAIL;
        switch (GetParam()) {
        case Source::Data: hr = loadTypeLibFromData(description(), lib.put()); break;
        case Source::File: hr = loadTypeLib(descriptionFile, lib.put()); break;
        case Source::Module: hr = loadTypeLib(modulePath, lib.put()); break;
        }
        EXPECT_EQ(hr, S_OK);
        return lib;
    }
};

} // namespace

TEST_P(TypeLibSources, LibraryAttributesAndTypesInOrder)
{
    const auto lib = load();
    ASSERT_TRUE(lib);
    LibAttr attr;
    ASSERT_EQ(lib->GetLibAttr(&attr), S_OK);
    EXPECT_EQ(attr.guid, libId);
    EXPECT_EQ(attr.wMajorVerNum, 1);
    EXPECT_EQ(attr.wMinorVerNum, 0);
    // 0x409 is the US English locale id. It reappears below as the "409" registry subkey.
    EXPECT_EQ(attr.lcid, 0x409u);
    EXPECT_EQ(attr.wLibFlags, LIBFLAG_FCONTROL);

    Documentation doc;
    // Index -1 asks for the library's own documentation rather than a type's.
    ASSERT_EQ(lib->GetDocumentation(-1, &doc), S_OK);
    EXPECT_EQ(doc.name, QStringLiteral("AutoTestLib"));
    EXPECT_EQ(doc.docString, QStringLiteral("Automation Test Control"));
    EXPECT_EQ(doc.helpFile, QStringLiteral("AUTOTEST.HLP"));
    EXPECT_EQ(doc.helpContext, 7u);

    const struct {
        const char* name;
        TypeKind kind;
        std::uint16_t flags;
    } expected[] = {
        {"enumSide", TKIND_ENUM, 0},
        {"PointerConstants", TKIND_ENUM, TYPEFLAG_FHIDDEN},
        {"_DThing", TKIND_DISPATCH, TYPEFLAG_FHIDDEN | TYPEFLAG_FDISPATCHABLE},
        {"_DThingEvents", TKIND_DISPATCH, TYPEFLAG_FDISPATCHABLE},
        {"Thing", TKIND_COCLASS, TYPEFLAG_FCANCREATE | TYPEFLAG_FCONTROL},
    };
    // The loop checks both the count and the order. The same index i addresses GetDocumentation
    // and GetTypeInfo, so reordering types in the description breaks this table and the hard-coded
    // indices in later tests (0, 1, and 4 for the class).
    ASSERT_EQ(lib->GetTypeInfoCount(), std::size(expected));
    for (std::uint32_t i = 0; i < std::size(expected); ++i) {
        ASSERT_EQ(lib->GetDocumentation(std::int32_t(i), &doc), S_OK);
        EXPECT_EQ(doc.name, QLatin1String(expected[i].name));
        TypeAttr ta;
        ASSERT_EQ(typeAt(lib.get(), i)->GetTypeAttr(&ta), S_OK);
        EXPECT_EQ(ta.typekind, expected[i].kind) << expected[i].name;
        EXPECT_EQ(ta.wTypeFlags, expected[i].flags) << expected[i].name;
    }
    ComPtr<ITypeInfo> none;
    // 5 is one past the last type, so both calls must report the element as missing.
    EXPECT_EQ(lib->GetTypeInfo(5, none.put()), TYPE_E_ELEMENTNOTFOUND);
    EXPECT_EQ(lib->GetDocumentation(5, &doc), TYPE_E_ELEMENTNOTFOUND);
}

// The lambda names each instantiation. The final return "" is only reached for a value outside the
// enumeration, and it keeps every path returning.
INSTANTIATE_TEST_SUITE_P(Load, TypeLibSources, ::testing::Values(Source::Data, Source::File, Source::Module),
                         [](const ::testing::TestParamInfo<Source>& info) {
                             switch (info.param) {
                             case Source::Data: return "FromData";
                             case Source::File: return "FromDescriptionFile";
                             case Source::Module: return "FromModuleResource";
                             }
                             return "";
                         });

TEST(TypeLib, EnumerationConstants_giveTheirValuesHelpStringsAndContexts)
{
    ComPtr<ITypeLib> lib;
    ASSERT_EQ(loadTypeLibFromData(description(), lib.put()), S_OK);

    // Index 0 is enumSide, per the order checked above.
    EXPECT_EQ(enumEntries(typeAt(lib.get(), 0).get()),
              (QStringList{QStringLiteral("0 - Left"), QStringLiteral("1 - Right"), QStringLiteral("-1 - Both")}));

    const auto pointers = typeAt(lib.get(), 1);
    TypeAttr attr;
    ASSERT_EQ(pointers->GetTypeAttr(&attr), S_OK);
    EXPECT_EQ(attr.guid, makeGuid("{5D1C0A11-3B7E-4C2A-9E41-6F0D2B8A7C01}"));
    EXPECT_EQ(attr.cVars, 2);
    EXPECT_EQ(attr.cFuncs, 0);
    VarDesc custom;
    ASSERT_EQ(pointers->GetVarDesc(1, &custom), S_OK);
    // The custom constant's value 99 is also the text that the damaged-description cases rewrite.
    EXPECT_TRUE(custom.value == Variant::fromI4(99));
    EXPECT_EQ(custom.type, VT_I4);
    Documentation doc;
    ASSERT_EQ(pointers->GetDocumentation(custom.memid, &doc), S_OK);
    EXPECT_EQ(doc.name, QStringLiteral("ptCustom"));
    // The description gives this context in hex, and the loader must parse it as a number:
    // 0x1EBD27 = 1966080 + 45056 + 3328 + 32 + 7 = 2014503.
    EXPECT_EQ(doc.helpContext, 2014503u); // written as "0x1EBD27"
    DISPID id = 0;
    // Name lookup ignores case: "PTCUSTOM" finds ptCustom and yields the same memid.
    EXPECT_EQ(pointers->GetIDsOfNames(QStringLiteral("PTCUSTOM"), &id), S_OK);
    EXPECT_EQ(id, custom.memid);
    // Index 2 equals cVars, so it is just out of range.
    EXPECT_EQ(pointers->GetVarDesc(2, &custom), TYPE_E_ELEMENTNOTFOUND);
}

TEST(TypeLib, DispatchInterfaces_listPropertiesAsVarsAndMethodsAsFuncs)
{
    ComPtr<ITypeLib> lib;
    ASSERT_EQ(loadTypeLibFromData(description(), lib.put()), S_OK);
    ComPtr<ITypeInfo> thing;
    // Looks the interface up by its GUID, so this test does not depend on type order.
    ASSERT_EQ(lib->GetTypeInfoOfGuid(thingIid, thing.put()), S_OK);
    TypeAttr attr;
    ASSERT_EQ(thing->GetTypeAttr(&attr), S_OK);
    // Properties count as variables and methods as functions, so this dispinterface reports five
    // vars and two funcs.
    ASSERT_EQ(attr.cVars, 5);
    ASSERT_EQ(attr.cFuncs, 2);

    const struct {
        DISPID id;
        VarType type;
        const char* typeName;
        std::uint16_t flags;
    } props[] = {
        {1, VT_I2, "enumSide", 0},
        {2, VT_DISPATCH, "Picture", 0},
        {DISPID_ENABLED, VT_BOOL, "", MEMBERFLAG_BINDABLE | MEMBERFLAG_REQUESTEDIT},
        {DISPID_BACKCOLOR, VT_I4, "OLE_COLOR", MEMBERFLAG_BINDABLE | MEMBERFLAG_REQUESTEDIT},
        {3, VT_I4, "PointerConstants", 0},
    };
    for (std::uint32_t i = 0; i < 5; ++i) {
        VarDesc v;
        ASSERT_EQ(thing->GetVarDesc(i, &v), S_OK);
        EXPECT_EQ(v.memid, props[i].id);
        EXPECT_EQ(v.type, props[i].type) << i;
        EXPECT_EQ(v.typeName, QLatin1String(props[i].typeName)) << i;
        EXPECT_EQ(v.flags, props[i].flags) << i;
        // Unlike enumeration constants, properties carry no constant value.
        EXPECT_TRUE(v.value.isEmpty());
    }

    FuncDesc measure;
    // Index 1 is the second method, with DISPID 4. That is the id the "DISPID used twice" case
    // turns into a duplicate of 1.
    ASSERT_EQ(thing->GetFuncDesc(1, &measure), S_OK);
    EXPECT_EQ(measure.memid, 4);
    EXPECT_EQ(measure.invkind, INVOKE_FUNC);
    EXPECT_EQ(measure.returnType, VT_I4);
    ASSERT_EQ(measure.params.size(), 1u);
    EXPECT_EQ(measure.params[0].type, VT_I4);
    EXPECT_EQ(measure.params[0].typeName, QStringLiteral("enumSide"));

    Documentation doc;
    // Documentation is found by DISPID here, not by index. 12345 matches no member.
    ASSERT_EQ(thing->GetDocumentation(DISPID_REFRESH, &doc), S_OK);
    EXPECT_EQ(doc.name, QStringLiteral("Refresh"));
    EXPECT_EQ(doc.docString, QStringLiteral("Refresh"));
    EXPECT_EQ(doc.helpContext, 63018u);
    EXPECT_EQ(thing->GetDocumentation(12345, &doc), TYPE_E_ELEMENTNOTFOUND);

    DISPID id = 0;
    EXPECT_EQ(thing->GetIDsOfNames(QStringLiteral("backcolor"), &id), S_OK);
    EXPECT_EQ(id, DISPID_BACKCOLOR);
    // A failed lookup must still write DISPID_UNKNOWN into id, overwriting the earlier result.
    EXPECT_EQ(thing->GetIDsOfNames(QStringLiteral("Nothing"), &id), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(id, DISPID_UNKNOWN);

    ComPtr<ITypeInfo> events;
    ASSERT_EQ(lib->GetTypeInfoOfGuid(eventsIid, events.put()), S_OK);
    FuncDesc keyDown, mouseDown;
    ASSERT_EQ(events->GetFuncDesc(1, &keyDown), S_OK);
    ASSERT_EQ(events->GetFuncDesc(2, &mouseDown), S_OK);
    EXPECT_EQ(keyDown.memid, DISPID_KEYDOWN);
    ASSERT_EQ(keyDown.params.size(), 2u);
    EXPECT_EQ(keyDown.params[0].name, QStringLiteral("KeyCode"));
    // A by-reference parameter ORs VT_BYREF into its base type, so KeyCode reads VT_I2 | VT_BYREF
    // and Shift reads plain VT_I2.
    EXPECT_EQ(keyDown.params[0].type, VT_I2 | VT_BYREF);
    EXPECT_EQ(keyDown.params[1].type, VT_I2);
    ASSERT_EQ(mouseDown.params.size(), 4u);
    EXPECT_EQ(mouseDown.params[2].typeName, QStringLiteral("OLE_XPOS_PIXELS"));
}

TEST(TypeLib, Class_namesItsDefaultAndSourceInterfaces)
{
    ComPtr<ITypeLib> lib;
    ASSERT_EQ(loadTypeLibFromData(description(), lib.put()), S_OK);
    ComPtr<ITypeInfo> cls;
    ASSERT_EQ(lib->GetTypeInfoOfGuid(thingClsid, cls.put()), S_OK);
    TypeAttr attr;
    ASSERT_EQ(cls->GetTypeAttr(&attr), S_OK);
    // The class implements two interfaces: the default dispinterface and its event source.
    ASSERT_EQ(attr.cImplTypes, 2);
    Documentation doc;
    // DISPID_UNKNOWN asks for the documentation of the class itself rather than of a member.
    ASSERT_EQ(cls->GetDocumentation(DISPID_UNKNOWN, &doc), S_OK);
    EXPECT_EQ(doc.docString, QStringLiteral("Thing Control"));
    EXPECT_EQ(doc.helpContext, 25001u);

    const struct {
        std::int32_t flags;
        Guid iid;
    } impls[] = {{IMPLTYPEFLAG_FDEFAULT, thingIid}, {IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE, eventsIid}};
    for (std::uint32_t i = 0; i < 2; ++i) {
        std::int32_t flags = 0;
        ASSERT_EQ(cls->GetImplTypeFlags(i, &flags), S_OK);
        EXPECT_EQ(flags, impls[i].flags);
        ComPtr<ITypeInfo> iface;
        ASSERT_EQ(cls->GetImplTypeInfo(i, iface.put()), S_OK);
        TypeAttr ia;
        ASSERT_EQ(iface->GetTypeAttr(&ia), S_OK);
        EXPECT_EQ(ia.guid, impls[i].iid);
    }
    std::int32_t flags = 0;
    // Index 2 equals cImplTypes, so it is out of range.
    EXPECT_EQ(cls->GetImplTypeFlags(2, &flags), TYPE_E_ELEMENTNOTFOUND);

    ComPtr<ITypeLib> container;
    std::uint32_t index = 0;
    // The class must report its own position, 4, which is the last slot in the order test, and its
    // library must still hold all five types.
    ASSERT_EQ(cls->GetContainingTypeLib(container.put(), &index), S_OK);
    EXPECT_EQ(index, 4u);
    EXPECT_EQ(container->GetTypeInfoCount(), 5u);
}

TEST(TypeLib, DamagedOrInvalidDescriptions_areRejectedWhole)
{
    // Each case starts from the good description. The contains check makes sure the text being
    // replaced exists, so a case cannot pass on unchanged data that failed for some other reason.
    const QByteArray good = description();
    const auto replaced = [&](const char* from, const char* to) {
        QByteArray d = good;
        EXPECT_TRUE(d.contains(from)) << from;
        return d.replace(from, to);
    };
    const struct {
        const char* what;
        QByteArray data;
    } cases[] = {
        {"empty", {}},
        {"binary", QByteArray::fromHex("7f00fffe20676172626167650a")},
        {"cut in half", good.left(good.size() / 2)},
        {"JSON but no library", "{\"format\": \"qvplatform-typelib\", \"types\": []}"},
        {"another format", replaced("\"qvplatform-typelib\"", "\"something-else\"")},
        {"later format version", replaced("\"formatVersion\": 1", "\"formatVersion\": 2")},
        {"damaged library id", replaced("{5D1C0A10-3B7E", "{5D1C0A10-3B7X")},
        {"version without minor", replaced("\"version\": \"1.0\"", "\"version\": \"1\"")},
        {"value beyond 32 bits", replaced("\"value\": 99", "\"value\": 4294967296")},
        {"value with a fraction", replaced("\"value\": 99", "\"value\": 9.5")},
        {"value as a word", replaced("\"value\": 99", "\"value\": \"many\"")},
        {"unknown flag", replaced("[\"creatable\", \"control\"]", "[\"creatable\", \"shiny\"]")},
        {"unknown type", replaced("\"type\": \"OLE_COLOR\"", "\"type\": \"OLE_COLOUR\"")},
        {"DISPID used twice", replaced("\"id\": 4,", "\"id\": 1,")},
        {"class names a missing interface",
         replaced("{ \"name\": \"_DThing\", \"default\": true }", "{ \"name\": \"_DNothing\", \"default\": true }")},
        {"type declared twice", replaced("\"name\": \"PointerConstants\"", "\"name\": \"enumSide\"")},
        {"interface without guid", replaced("\"guid\": \"{5D1C0A12-3B7E-4C2A-9E41-6F0D2B8A7C01}\",", "")},
    };
    for (const auto& c : cases) {
        // The out-pointer starts as a non-null sentinel, so the following check proves the loader
        // clears it on failure instead of leaving it untouched.
        ITypeLib* lib = reinterpret_cast<ITypeLib*>(0x1);
        EXPECT_EQ(loadTypeLibFromData(c.data, &lib), TYPE_E_INVDATAREAD) << c.what;
        EXPECT_EQ(lib, nullptr) << c.what;
    }
}

TEST(TypeLib, LoadFromPath_failsForMissingFilesAndLibrariesWithoutOne)
{
    ComPtr<ITypeLib> lib;
    // A path that does not exist must fail with the load error, not an invalid-data error.
    EXPECT_EQ(loadTypeLib(QStringLiteral("/nonexistent/libnothing.so"), lib.put()), TYPE_E_CANTLOADLIBRARY);
    // A library without the resource: the automation library itself.
    const auto self =
        QString::fromStdString(moduleFileName(moduleContaining(reinterpret_cast<const void*>(&loadTypeLib))).string());
    ASSERT_FALSE(self.isEmpty());
    EXPECT_EQ(loadTypeLib(self, lib.put()), TYPE_E_CANTLOADLIBRARY);
    // After both failures the out-pointer must be empty.
    EXPECT_FALSE(lib);
}

TEST(TypeLibRegistration, RegisterLoadUnregister_roundTripsThroughTheRegistry)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("classes.ini"));
    // The old value is saved and later restored. isNull tells "unset" apart from "set to empty",
    // so the environment is put back exactly.
    const QByteArray previous = qgetenv("QVPLATFORM_REGISTRY");
    qputenv("QVPLATFORM_REGISTRY", file.toLocal8Bit());
    // The registry object opens the same file the environment variable names, so it sees what
    // registerTypeLib writes.
    ClassRegistry registry(file);
    // An interface of another library, which unregistering must leave alone.
    registry.setDefaultValue(QStringLiteral("Interface\\{00000000-1111-2222-3333-444444444444}\\TypeLib"),
                             QStringLiteral("{00000000-1111-2222-3333-555555555555}"));

    ComPtr<ITypeLib> lib;
    ASSERT_EQ(loadTypeLib(modulePath, lib.put()), S_OK);
    ASSERT_EQ(registerTypeLib(lib.get(), modulePath, QStringLiteral("/usr/share/help")), S_OK);
    ASSERT_EQ(registerTypeLib(lib.get(), modulePath, QStringLiteral("/usr/share/help")), S_OK); // twice is once

    const QString base = QStringLiteral("TypeLib\\{5D1C0A10-3B7E-4C2A-9E41-6F0D2B8A7C01}\\1.0");
    const QString thing = QStringLiteral("Interface\\{5D1C0A12-3B7E-4C2A-9E41-6F0D2B8A7C01}");
    const QString events = QStringLiteral("Interface\\{5D1C0A13-3B7E-4C2A-9E41-6F0D2B8A7C01}");
    const struct {
        QString key;
        QString name;
        QString value;
    } entries[] = {
        {base, {}, QStringLiteral("Automation Test Control")},
        {base + QStringLiteral("\\FLAGS"), {}, QStringLiteral("2")},
        {base + QStringLiteral("\\409\\linux"), {}, modulePath},
        {base + QStringLiteral("\\HELPDIR"), {}, QStringLiteral("/usr/share/help")},
        {thing, {}, QStringLiteral("_DThing")},
        {thing + QStringLiteral("\\TypeLib"), {}, QStringLiteral("{5D1C0A10-3B7E-4C2A-9E41-6F0D2B8A7C01}")},
        {thing + QStringLiteral("\\TypeLib"), QStringLiteral("Version"), QStringLiteral("1.0")},
        {events, {}, QStringLiteral("_DThingEvents")},
    };
    for (const auto& e : entries)
        EXPECT_EQ(registry.value(e.key, e.name), std::optional<QString>(e.value)) << qPrintable(e.key);
    // Only the locale, FLAGS and HELPDIR keys sit under the version key. The locale is written in
    // hex without a prefix, 0x409 giving "409".
    EXPECT_EQ(registry.subKeys(base),
              (QStringList{QStringLiteral("409"), QStringLiteral("FLAGS"), QStringLiteral("HELPDIR")}));
    // The class (GUID …0A14) gets no Interface entry; only the two dispinterfaces are registered
    // there.
    EXPECT_FALSE(registry.keyExists(QStringLiteral("Interface\\{5D1C0A14-3B7E-4C2A-9E41-6F0D2B8A7C01}")));

    // Found through the registration: the asked locale, or the neutral one falling back to it.
    for (LCID lcid : {LCID(0x409), LCID(0)}) {
        ComPtr<ITypeLib> again;
        // Asking for locale 0 must fall back to the registered 0x409 entry.
        ASSERT_EQ(loadRegTypeLib(libId, 1, 0, lcid, again.put()), S_OK) << lcid;
        LibAttr attr;
        again->GetLibAttr(&attr);
        EXPECT_EQ(attr.guid, libId);
    }
    ComPtr<ITypeLib> missing;
    // Version 2.0 and version 1.1 both fail while 1.0 is registered, so a request must match the
    // registered version.
    EXPECT_EQ(loadRegTypeLib(libId, 2, 0, 0, missing.put()), TYPE_E_LIBNOTREGISTERED);
    EXPECT_EQ(loadRegTypeLib(libId, 1, 1, 0, missing.put()), TYPE_E_LIBNOTREGISTERED);

    // Major 0: every version, and the interfaces with them.
    EXPECT_EQ(unregisterTypeLib(libId, 0, 0, 0), S_OK);
    // Unregistering drops the whole library key. Under Interface, only keys whose TypeLib value
    // names this library go, so the foreign interface stays.
    EXPECT_FALSE(registry.keyExists(QStringLiteral("TypeLib\\{5D1C0A10-3B7E-4C2A-9E41-6F0D2B8A7C01}")));
    EXPECT_EQ(registry.subKeys(QStringLiteral("Interface")),
              QStringList{QStringLiteral("{00000000-1111-2222-3333-444444444444}")});
    // A second unregister finds nothing and reports the library as not registered.
    EXPECT_EQ(unregisterTypeLib(libId, 0, 0, 0), TYPE_E_LIBNOTREGISTERED);
    EXPECT_EQ(loadRegTypeLib(libId, 1, 0, 0, missing.put()), TYPE_E_LIBNOTREGISTERED);

    if (previous.isNull()) qunsetenv("QVPLATFORM_REGISTRY");
    else qputenv("QVPLATFORM_REGISTRY", previous);
}

// A registered type library is read (or, a shared library, loaded) only from
// where nobody but its owner or root could have put it or could change it:
// the same description loads from a folder of 0755 and is refused, with a
// warning that says why, from a folder anyone may write.
TEST(TypeLibRegistration, ALibraryWhereOthersCouldChangeIt_isNotLoaded)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("classes.ini"));
    const QByteArray previous = qgetenv("QVPLATFORM_REGISTRY");
    qputenv("QVPLATFORM_REGISTRY", file.toLocal8Bit());
    ComPtr<ITypeLib> lib;
    // The library is loaded once from the original file and then registered under each copy's path
    // in turn.
    ASSERT_EQ(loadTypeLib(QStringLiteral(TEST_TYPELIB_FILE), lib.put()), S_OK);

    const struct {
        const char* what;
        mode_t folderMode;
        HRESULT expected;
    } rows[] = {
        {"a folder only its owner may write", 0755, S_OK},
        {"a folder anyone may write", 0777, TYPE_E_CANTLOADLIBRARY},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // The folder is named after its mode in octal, giving "mode755" and "mode777".
        const QString folder = dir.filePath(QStringLiteral("mode%1").arg(uint(row.folderMode), 0, 8));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString copy = folder + QStringLiteral("/testlib.json");
        ASSERT_TRUE(QFile::copy(QStringLiteral(TEST_TYPELIB_FILE), copy));
        // chmod runs after the copy and sets the exact mode. mkpath alone is subject to the umask
        // and would not reliably give 0777.
        ASSERT_EQ(chmod(QFile::encodeName(folder).constData(), row.folderMode), 0);
        // Each row registers the same library version again with the new copy's path. The second
        // row relies on this replacing the first row's path.
        ASSERT_EQ(registerTypeLib(lib.get(), copy, QString()), S_OK);

        // The recorder is created just before the load, so only warnings from this row's load are
        // searched for "is not loaded".
        Warnings warnings;
        ComPtr<ITypeLib> registered;
        EXPECT_EQ(loadRegTypeLib(libId, 1, 0, 0, registered.put()), row.expected);
        EXPECT_EQ(bool(registered), row.expected == S_OK);
        const QStringList refused = Warnings::containing(QStringLiteral("is not loaded"));
        if (row.expected == S_OK) {
            EXPECT_TRUE(refused.isEmpty());
        } else {
            ASSERT_EQ(refused.size(), 1) << Warnings::list().join(QStringLiteral(" | ")).toStdString();
            EXPECT_TRUE(refused.front().contains(copy)) << refused.front().toStdString();
            // The warning must name both the refused path and the folder mode in octal with a
            // leading zero.
            EXPECT_TRUE(refused.front().contains(QLatin1String("(mode 0777)"))) << refused.front().toStdString();
        }
        // Puts the folder back to 0755 after each row.
        chmod(QFile::encodeName(folder).constData(), 0755);
    }
    if (previous.isNull()) qunsetenv("QVPLATFORM_REGISTRY");
    else qputenv("QVPLATFORM_REGISTRY", previous);
}
