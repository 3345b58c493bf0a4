// libqvdeck32.so's class objects and unloading, through its entry points:
// which class ids it serves, what the control answers about itself, its
// type library, and when the library may be unloaded.

#include "tests/cardctl/support/cardlibrary.h"

#include "cardctl/server/qvcardsids.h"

#include "platform/automation/typelib.h"

#include <gtest/gtest.h>

#include <functional>

using namespace cardtest;
using namespace platform;
using namespace qvcards;

namespace {

// Each test gets its own empty registry and profile folder through `temp`, while sharing the one
// library loaded for the whole program; SetUp stops the test if the library or any of its four
// entry points could not be found.
class ClassObjects : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(library.loaded()) << "cannot load " << CardLibrary::path(); }

    TempRegistry temp;
    // A reference to a process-wide object: the library is never reloaded between tests, so
    // objects still alive from an earlier test would show in this one's `canUnloadNow`.
    CardLibrary& library = CardLibrary::get();
};

} // namespace

TEST_F(ClassObjects, EachClassIdGivesItsClassObject_andAnyOtherNone)
{
    // Preset to a non-null value so that the check below proves the entry point clears the out
    // pointer when it refuses, rather than leaving it untouched.
    void* object = reinterpret_cast<void*>(0x1);
    // This id is close to the library's own ids but is none of them, so no class object is handed
    // out.
    EXPECT_EQ(library.getClassObject(makeGuid("{42674AEF-87BE-101C-ABBC-00AA00A25549}"), IClassFactory::iid, &object),
              CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(object, nullptr);

    // The page's class object makes property pages with the "General" caption.
    const ComPtr<IUnknown> page = library.create(CLSID_CardsPropPage);
    ASSERT_TRUE(page);
    const auto propertyPage = page.query<IPropertyPage>();
    ASSERT_TRUE(propertyPage);
    PropPageInfo info;
    ASSERT_EQ(propertyPage->GetPageInfo(&info), S_OK);
    EXPECT_EQ(info.title, QStringLiteral("General"));
    // The page object must not also answer as a control; the query yields an empty pointer.
    EXPECT_FALSE(page.query<IOleObject>());

    // The control's makes card controls, which say who they are.
    const ComPtr<IUnknown> card = library.create(CLSID_QvCardDeck);
    ASSERT_TRUE(card);
    const auto object2 = card.query<IOleObject>();
    CLSID clsid;
    ASSERT_EQ(object2->GetUserClassID(&clsid), S_OK);
    EXPECT_EQ(clsid, CLSID_QvCardDeck);
    QString typeName;
    ASSERT_EQ(object2->GetUserType(&typeName), S_OK);
    EXPECT_EQ(typeName, QStringLiteral("Zolvane QvCardDeck Control"));
    std::uint32_t status = 0;
    ASSERT_EQ(object2->GetMiscStatus(&status), S_OK);
    // The registry's MiscStatus\1 value of 131473 checked in the registration tests is this same
    // number written in decimal.
    EXPECT_EQ(status, 0x20191u);
    std::vector<CLSID> pages;
    ASSERT_EQ(card.query<ISpecifyPropertyPages>()->GetPages(&pages), S_OK);
    // Vector equality is element by element, so the two pages must come in this order.
    EXPECT_EQ(pages, (std::vector<CLSID>{CLSID_CardsPropPage, CLSID_CPicturePropPage}));
}

TEST_F(ClassObjects, TheControlDescribesItselfFromItsTypeLibrary)
{
    const ComPtr<IUnknown> card = library.create(CLSID_QvCardDeck);
    ASSERT_TRUE(card);
    const auto dispatch = card.query<IDispatch>();
    std::uint32_t count = 0;
    ASSERT_EQ(dispatch->GetTypeInfoCount(&count), S_OK);
    EXPECT_EQ(count, 1u);
    ComPtr<ITypeInfo> info;
    // Asks for type info 0, the only one given the count of 1, in locale 0x409; it leads to the
    // library that contains it.
    ASSERT_EQ(dispatch->GetTypeInfo(0, 0x409, info.put()), S_OK);
    ComPtr<ITypeLib> lib;
    std::uint32_t index = 0;
    ASSERT_EQ(info->GetContainingTypeLib(lib.put(), &index), S_OK);

    LibAttr attr;
    ASSERT_EQ(lib->GetLibAttr(&attr), S_OK);
    EXPECT_EQ(attr.guid, LIBID_Qvcd200Lib);
    EXPECT_EQ(attr.wMajorVerNum, 1);
    EXPECT_EQ(attr.wMinorVerNum, 0);
    EXPECT_EQ(attr.lcid, 0x409u);
    EXPECT_TRUE(attr.wLibFlags & LIBFLAG_FCONTROL);

    // The types in their order; the card enumerations hidden and without an id.
    const struct {
        const char* name;
        TypeKind kind;
        Guid guid;
        std::uint16_t flags;
    } types[] = {
        {"enumSuit", TKIND_ENUM, {}, TYPEFLAG_FHIDDEN},
        {"enumValue", TKIND_ENUM, {}, TYPEFLAG_FHIDDEN},
        {"enumCardBack", TKIND_ENUM, {}, TYPEFLAG_FHIDDEN},
        {"MousePointerConstants", TKIND_ENUM, makeGuid("{3B7C1284-D78F-101B-B9B5-04021C009402}"), 0},
        {"_DQvcd200", TKIND_DISPATCH, DIID_DQvcd200, TYPEFLAG_FHIDDEN},
        {"_DQvcd200Events", TKIND_DISPATCH, DIID_DQvcd200Events, 0},
        {"QvCardDeck", TKIND_COCLASS, CLSID_QvCardDeck, TYPEFLAG_FCANCREATE | TYPEFLAG_FCONTROL},
    };
    // Equal counts mean the library holds no types beyond the table, and the loop then checks each
    // one by its index.
    ASSERT_EQ(lib->GetTypeInfoCount(), std::size(types));
    for (std::uint32_t i = 0; i < std::size(types); ++i) {
        SCOPED_TRACE(types[i].name);
        Documentation doc;
        ASSERT_EQ(lib->GetDocumentation(std::int32_t(i), &doc), S_OK);
        EXPECT_EQ(doc.name, QLatin1String(types[i].name));
        ComPtr<ITypeInfo> type;
        ASSERT_EQ(lib->GetTypeInfo(i, type.put()), S_OK);
        TypeAttr ta;
        ASSERT_EQ(type->GetTypeAttr(&ta), S_OK);
        EXPECT_EQ(ta.typekind, types[i].kind);
        EXPECT_EQ(ta.guid, types[i].guid);
        // Only these three flags are compared, so any other type flags the library sets do not
        // affect the result.
        EXPECT_EQ(ta.wTypeFlags & (TYPEFLAG_FHIDDEN | TYPEFLAG_FCANCREATE | TYPEFLAG_FCONTROL), types[i].flags);
    }

    // The dispatch interface's members in the library's own order, with their ids.
    ComPtr<ITypeInfo> dispatchInfo;
    // Index 4 is `_DQvcd200`, the fifth entry of the table above.
    ASSERT_EQ(lib->GetTypeInfo(4, dispatchInfo.put()), S_OK);
    // The dispatch interface's properties are read as variables by position, and its methods,
    // below, as functions. Both lists must match the library's order, not just its membership.
    const DISPID properties[] = {2, 3, 4, 5, 6, -514, -501, -515, 7, 1, 0};
    for (std::uint32_t i = 0; i < std::size(properties); ++i) {
        VarDesc desc;
        ASSERT_EQ(dispatchInfo->GetVarDesc(i, &desc), S_OK);
        EXPECT_EQ(desc.memid, properties[i]) << "property " << i;
    }
    const DISPID methods[] = {-550, -552};
    for (std::uint32_t i = 0; i < std::size(methods); ++i) {
        FuncDesc desc;
        ASSERT_EQ(dispatchInfo->GetFuncDesc(i, &desc), S_OK);
        EXPECT_EQ(desc.memid, methods[i]) << "method " << i;
    }
}

TEST_F(ClassObjects, TheLibraryMayBeUnloaded_onlyWhenNothingOfItLives)
{
    // Precondition: nothing from earlier tests is still alive. Otherwise every S_OK check below
    // would fail.
    ASSERT_EQ(library.canUnloadNow(), S_OK);
    const struct {
        const char* what;
        std::function<ComPtr<IUnknown>()> hold;
    } holders[] = {
        {"a card control", [&] { return library.create(CLSID_QvCardDeck); }},
        {"a property page", [&] { return library.create(CLSID_CardsPropPage); }},
        {"a class object", [&] { return library.factory(CLSID_QvCardDeck).query<IUnknown>(); }},
    };
    for (const auto& h : holders) {
        SCOPED_TRACE(h.what);
        ComPtr<IUnknown> held = h.hold();
        ASSERT_TRUE(held);
        EXPECT_EQ(library.canUnloadNow(), S_FALSE);
        // Releasing the last reference must bring the library back to unloadable; each holder is
        // checked from that state.
        held = nullptr;
        EXPECT_EQ(library.canUnloadNow(), S_OK);
    }

    // A server lock outlives the class object it was taken through.
    ComPtr<IClassFactory> factory = library.factory(CLSID_CardsPropPage);
    // The lock is counted apart from the factory's references, so it still counts after `factory`
    // is released on the next line.
    ASSERT_EQ(factory->LockServer(true), S_OK);
    factory = nullptr;
    EXPECT_EQ(library.canUnloadNow(), S_FALSE);
    ComPtr<IClassFactory> again = library.factory(CLSID_CardsPropPage);
    // The lock is released through a different class object than the one that took it, which works
    // only if the lock count is shared by the whole server.
    ASSERT_EQ(again->LockServer(false), S_OK);
    EXPECT_EQ(library.canUnloadNow(), S_FALSE); // `again` is still held
    again = nullptr;
    EXPECT_EQ(library.canUnloadNow(), S_OK);
}
