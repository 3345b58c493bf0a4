/*
 * Tests class registration against a ClassRegistry kept in an ini file inside a temporary
 * directory. Each test registers or unregisters the control class and the property page class,
 * then compares a full dump of every key and value with an exact expected set, so both missing and
 * extra entries fail. The type names come from this program's own string resources, and the server
 * path comes from its own module file. Registration must be repeatable, unregistration must remove
 * only these classes, and a missing resource string must leave the registry untouched.
 */
#include "registrydump.h"

#include "platform/control/server/registration.h"
#include "platform/module/library.h"
#include "platform/ole/oleinterfaces.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace platform;
using testing_control::dumpRegistry;
using testing_control::RegistryEntries;

namespace {

// The three ids differ only in their last hex digit; the expected entries below spell them out in
// full to match.
constexpr CLSID controlClass = makeGuid("{1B2C3D4E-5F60-4718-8293-A4B5C6D7E8F9}");
constexpr CLSID pageClass = makeGuid("{1B2C3D4E-5F60-4718-8293-A4B5C6D7E8FA}");
constexpr Guid libid = makeGuid("{1B2C3D4E-5F60-4718-8293-A4B5C6D7E8FB}");
const QString progId = QStringLiteral("Test.Ctl.1");
// String 1 of this program's resources names the control class, string 2 the page.
constexpr int controlTypeName = 1;
constexpr int pageTypeName = 2;
// The combined flags must appear in the registry as the decimal string "131473" under
// MiscStatus\1.
constexpr std::uint32_t miscStatus = OLEMISC_SETCLIENTSITEFIRST | OLEMISC_ACTIVATEWHENVISIBLE | OLEMISC_INSIDEOUT
    | OLEMISC_CANTLINKINSIDE | OLEMISC_RECOMPOSEONRESIZE;

class RegistrationTest : public ::testing::Test {
protected:
    // Apartment threading by default, which is what writes the ThreadingModel value checked below.
    bool registerControl(std::uint32_t flags = afxRegApartmentThreading)
    {
        return AfxOleRegisterControlClass(registry, programModule(), controlClass, progId, controlTypeName, 1, flags,
                                          miscStatus, libid, 1, 0);
    }
    bool registerPage() { return AfxOleRegisterPropertyPageClass(registry, programModule(), pageClass, pageTypeName); }

    // Declared before registry, so the directory exists before the registry's file path is built
    // from it; reordering these members breaks that.
    QTemporaryDir dir;
    ClassRegistry registry{dir.filePath(QStringLiteral("classes.ini"))};
    // The module's own file, expected as the InprocServer32 default and in front of the toolbox
    // bitmap entry.
    const QString path = QString::fromStdString(moduleFileName(programModule()).string());
    const QString clsidKey = QStringLiteral("CLSID\\{1B2C3D4E-5F60-4718-8293-A4B5C6D7E8F9}");
    const QString pageKey = QStringLiteral("CLSID\\{1B2C3D4E-5F60-4718-8293-A4B5C6D7E8FA}");
};

TEST_F(RegistrationTest, ControlClass_writesExactlyTheControlEntries)
{
    ASSERT_TRUE(registerControl());
    // Every key appears with its default value, so the bare "CLSID" and "Control" keys count as
    // entries too.
    const RegistryEntries expected = {
        {"CLSID", "", ""},
        {clsidKey, "", "Test Control Type"},
        {clsidKey + "\\ProgID", "", progId},
        {clsidKey + "\\InprocServer32", "", path},
        {clsidKey + "\\InprocServer32", "ThreadingModel", "Apartment"},
        {clsidKey + "\\ToolboxBitmap32", "", path + ", 1"},
        {clsidKey + "\\MiscStatus", "", "0"},
        {clsidKey + "\\MiscStatus\\1", "", "131473"},
        {clsidKey + "\\Control", "", ""},
        {clsidKey + "\\TypeLib", "", "{1B2C3D4E-5F60-4718-8293-A4B5C6D7E8FB}"},
        {clsidKey + "\\Version", "", "1.0"},
        {progId, "", "Test Control Type"},
        {progId + "\\CLSID", "", "{1B2C3D4E-5F60-4718-8293-A4B5C6D7E8F9}"},
    };
    EXPECT_EQ(dumpRegistry(registry), expected);
}

TEST_F(RegistrationTest, PageClass_writesTypeNameAndServerOnly)
{
    ASSERT_TRUE(registerPage());
    const RegistryEntries expected = {
        {"CLSID", "", ""},
        {pageKey, "", "Test Page Type"},
        {pageKey + "\\InprocServer32", "", path},
    };
    EXPECT_EQ(dumpRegistry(registry), expected);
}

TEST_F(RegistrationTest, RegisteringTwice_leavesWhatRegisteringOnceDoes)
{
    ASSERT_TRUE(registerControl());
    ASSERT_TRUE(registerPage());
    const RegistryEntries once = dumpRegistry(registry);
    ASSERT_TRUE(registerControl());
    ASSERT_TRUE(registerPage());
    EXPECT_EQ(dumpRegistry(registry), once);

    // A registration with other flags replaces the earlier one rather than adding to it.
    ASSERT_TRUE(registerControl(afxRegDefault));
    EXPECT_FALSE(registry.value(clsidKey + "\\InprocServer32", QStringLiteral("ThreadingModel")));
}

TEST_F(RegistrationTest, Unregister_removesTheClassesAndProgId_andNothingElse)
{
    // An unrelated class registered first must survive both unregister calls unchanged.
    ASSERT_TRUE(registry.setDefaultValue(QStringLiteral("CLSID\\{00000000-0000-0000-0000-000000000001}"), "other"));
    const RegistryEntries before = dumpRegistry(registry);
    ASSERT_TRUE(registerControl());
    ASSERT_TRUE(registerPage());

    EXPECT_TRUE(AfxOleUnregisterClass(registry, controlClass, progId));
    EXPECT_TRUE(AfxOleUnregisterClass(registry, pageClass));
    EXPECT_EQ(dumpRegistry(registry), before);
    // Unregistering classes that are already gone still reports success.
    EXPECT_TRUE(AfxOleUnregisterClass(registry, controlClass, progId)) << "nothing left to remove is no failure";
}

TEST_F(RegistrationTest, MissingTypeNameString_registersNothing)
{
    // 999 names no resource string, so registration fails before anything is written.
    EXPECT_FALSE(AfxOleRegisterControlClass(registry, programModule(), controlClass, progId, 999, 1,
                                            afxRegApartmentThreading, miscStatus, libid, 1, 0));
    EXPECT_FALSE(AfxOleRegisterPropertyPageClass(registry, programModule(), pageClass, 999));
    EXPECT_TRUE(dumpRegistry(registry).empty());
}

TEST_F(RegistrationTest, TypeLib_fromAFileWithoutOne_fails)
{
    // This program embeds no type library.
    EXPECT_FALSE(AfxOleRegisterTypeLib(programModule(), libid));
}

} // namespace
