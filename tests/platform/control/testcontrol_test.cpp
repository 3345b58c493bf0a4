// The test control library through its exported entry points, as a host and
// the registration tool use it.

#include "registrydump.h"
#include "testcontrol_ids.h"

#include "platform/control/pages/dialogtemplate.h"
#include "platform/control/pages/propertyframe.h"
#include "platform/module/library.h"
#include "platform/ole/oleinterfaces.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTabWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace platform;
using namespace qvtestctl;
using testing_control::dumpRegistry;
using testing_control::RegistryEntries;

namespace {

// Points the process's registry and profile folder at a folder of its own
// while it lives.
class EnvironmentOverride {
public:
    // Saves the variable's current value before overwriting it, so the destructor can put it back.
    EnvironmentOverride(const char* name, const QString& value) : name_(name), previous_(qgetenv(name))
    {
        qputenv(name, value.toLocal8Bit());
    }
    ~EnvironmentOverride()
    {
        // An empty saved value is taken to mean "unset". So a variable that was set to an empty
        // string ends up removed, not restored.
        if (previous_.isEmpty()) qunsetenv(name_);
        else qputenv(name_, previous_);
    }

private:
    const char* name_;
    QByteArray previous_;
};

// Loads the library afresh for each test and looks up its four exported entry points by name.
class TestControlLibrary : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString error;
        library = loadLibrary(TEST_CONTROL_PATH, &error);
        ASSERT_TRUE(library) << error.toStdString();
        canUnloadNow = procAddressAs<DllCanUnloadNowFn>(library, "DllCanUnloadNow");
        getClassObject = procAddressAs<DllGetClassObjectFn>(library, "DllGetClassObject");
        registerServer = procAddressAs<DllRegisterServerFn>(library, "DllRegisterServer");
        unregisterServer = procAddressAs<DllUnregisterServerFn>(library, "DllUnregisterServer");
        ASSERT_TRUE(canUnloadNow && getClassObject && registerServer && unregisterServer);
    }
    void TearDown() override
    {
        // If the load failed, there is nothing to check or free. Otherwise every test must have
        // released all objects, class objects and server locks before it ends, or this check
        // fails.
        if (!library) return;
        EXPECT_EQ(canUnloadNow(), S_OK) << "a test left an object of the library alive";
        freeLibrary(library);
    }

    ComPtr<IClassFactory> classObject(const CLSID& clsid)
    {
        ComPtr<IClassFactory> factory;
        // Records a failed lookup and returns an empty pointer in that case.
        EXPECT_EQ(getClassObject(clsid, IClassFactory::iid, factory.putVoid()), S_OK);
        return factory;
    }

    QTemporaryDir dir;
    // Members are built in declaration order and before SetUp runs. So the temporary folder
    // exists, and both variables point into it, before the library is loaded.
    EnvironmentOverride registryFile{"QVPLATFORM_REGISTRY", dir.filePath(QStringLiteral("classes.ini"))};
    EnvironmentOverride profileFolder{"QVPLATFORM_PROFILE_DIR", dir.filePath(QStringLiteral("profiles"))};
    // Reads the same file that QVPLATFORM_REGISTRY points the library at, so the tests see what
    // registration wrote.
    ClassRegistry registry{dir.filePath(QStringLiteral("classes.ini"))};
    ModuleHandle library;
    DllCanUnloadNowFn canUnloadNow = nullptr;
    DllGetClassObjectFn getClassObject = nullptr;
    DllRegisterServerFn registerServer = nullptr;
    DllUnregisterServerFn unregisterServer = nullptr;
};

TEST_F(TestControlLibrary, GetClassObject_servesItsTwoClassesOnly)
{
    ComPtr<IClassFactory> page = classObject(CLSID_TestCtlPage);
    ASSERT_TRUE(page);
    ComPtr<IPropertyPage> created;
    EXPECT_EQ(page->CreateInstance(nullptr, IPropertyPage::iid, created.putVoid()), S_OK);
    EXPECT_TRUE(created);
    EXPECT_TRUE(classObject(CLSID_TestCtl));

    // Preset to a non-null value, so the check below shows that a failed lookup clears the out
    // pointer.
    void* out = reinterpret_cast<void*>(0x1);
    // DIID_DTestCtl is an interface id, not a class the library serves.
    EXPECT_EQ(getClassObject(DIID_DTestCtl, IClassFactory::iid, &out), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(out, nullptr);
}

TEST_F(TestControlLibrary, CanUnloadNow_isFalseWhileAnObjectAClassObjectOrALockLives)
{
    struct Case {
        const char* what;
        CLSID clsid;
        IID iid;
    };
    const Case objects[] = {
        {"control", CLSID_TestCtl, IOleObject::iid},
        {"property page", CLSID_TestCtlPage, IPropertyPage::iid},
    };
    for (const Case& c : objects) {
        SCOPED_TRACE(c.what);
        ComPtr<IUnknown> object;
        ASSERT_EQ(classObject(c.clsid)->CreateInstance(nullptr, c.iid, object.putVoid()), S_OK);
        // While the created object lives, the library reports that it cannot unload.
        EXPECT_EQ(canUnloadNow(), S_FALSE);
        object = nullptr;
        EXPECT_EQ(canUnloadNow(), S_OK);
    }

    ComPtr<IClassFactory> held = classObject(CLSID_TestCtl);
    // Holding a class object alone also keeps the library loaded.
    EXPECT_EQ(canUnloadNow(), S_FALSE) << "held class object";
    ASSERT_EQ(held->LockServer(true), S_OK);
    held = nullptr;
    // The lock outlives the class object it was taken through.
    EXPECT_EQ(canUnloadNow(), S_FALSE) << "server lock";
    // A fresh class object unlocks the server, which balances the earlier lock.
    ASSERT_EQ(classObject(CLSID_TestCtl)->LockServer(false), S_OK);
    EXPECT_EQ(canUnloadNow(), S_OK);
}

TEST_F(TestControlLibrary, RegisterServer_writesTheClassesAndTypeLibrary_onceHoweverOften)
{
    ASSERT_EQ(registerServer(), S_OK);
    // The library's own file path is the value expected under InprocServer32 and, followed by ",
    // 1", under ToolboxBitmap32.
    const QString path = QString::fromStdString(moduleFileName(library).string());
    const QString control = QStringLiteral("CLSID\\{82AA436C-FB74-4314-89BF-907330C913DF}");
    const QString page = QStringLiteral("CLSID\\{3160AC3B-B1E0-4E59-8FC8-244FB7F4F801}");
    const RegistryEntries expectedControl = {
        {control, "", "QvTest Test Control"},
        {control + "\\ProgID", "", "QvTest.TestCtl.1"},
        {control + "\\InprocServer32", "", path},
        {control + "\\InprocServer32", "ThreadingModel", "Apartment"},
        {control + "\\ToolboxBitmap32", "", path + ", 1"},
        {control + "\\MiscStatus", "", "0"},
        {control + "\\MiscStatus\\1", "", "131473"},
        {control + "\\Control", "", ""},
        {control + "\\TypeLib", "", "{5066997C-6D16-4AFB-937F-BA370FC4E402}"},
        {control + "\\Version", "", "1.0"},
    };
    EXPECT_EQ(dumpRegistry(registry, control), expectedControl);
    EXPECT_EQ(dumpRegistry(registry, page),
              (RegistryEntries{{page, "", "QvTest Test Property Page"}, {page + "\\InprocServer32", "", path}}));
    EXPECT_EQ(dumpRegistry(registry, QStringLiteral("QvTest.TestCtl.1")),
              (RegistryEntries{{"QvTest.TestCtl.1", "", "QvTest Test Control"},
                               {"QvTest.TestCtl.1\\CLSID", "", "{82AA436C-FB74-4314-89BF-907330C913DF}"}}));
    EXPECT_FALSE(registry.keyExists(QStringLiteral("QvTest.TestCtlPage.1"))) << "a page has no ProgID entry";
    EXPECT_TRUE(registry.keyExists(QStringLiteral("TypeLib\\{5066997C-6D16-4AFB-937F-BA370FC4E402}")));

    // Takes a snapshot of the whole registry after one registration. A second registration must
    // leave it identical, with no duplicated entries.
    const RegistryEntries once = dumpRegistry(registry);
    ASSERT_EQ(registerServer(), S_OK);
    EXPECT_EQ(dumpRegistry(registry), once);
}

TEST_F(TestControlLibrary, RegisterServer_takesTheHelpFolderFromWinhelpIni)
{
    const QString helpDir = QStringLiteral("TypeLib\\{5066997C-6D16-4AFB-937F-BA370FC4E402}\\1.0\\HELPDIR");
    ASSERT_EQ(registerServer(), S_OK);
    // No profile folder exists yet, so the WINHELP.INI lookup finds nothing and an empty help
    // folder is registered.
    EXPECT_EQ(registry.value(helpDir), QString()) << "no WINHELP.INI: an empty help folder";

    // Creates the folder QVPLATFORM_PROFILE_DIR points at, where the library looks for
    // WINHELP.INI.
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("profiles"))));
    QFile ini(dir.filePath(QStringLiteral("profiles/WINHELP.INI")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // The section and key match what DllRegisterServer asks for.
    ini.write("[Files]\nQVTEST.HLP=/opt/qvtest/help\n");
    ini.close();
    ASSERT_EQ(registerServer(), S_OK);
    EXPECT_EQ(registry.value(helpDir), QStringLiteral("/opt/qvtest/help"));
}

TEST_F(TestControlLibrary, UnregisterServer_removesEverythingRegistered)
{
    ASSERT_EQ(registerServer(), S_OK);
    ASSERT_EQ(unregisterServer(), S_OK);
    // What may remain are the empty top-level keys the entries lived under.
    for (const auto& [key, name, value] : dumpRegistry(registry)) {
        // Only empty top-level keys may remain: no subkey path, no value name, no value.
        EXPECT_FALSE(key.contains(QLatin1Char('\\'))) << key.toStdString();
        EXPECT_TRUE(name.isEmpty() && value.isEmpty()) << key.toStdString();
    }
    EXPECT_FALSE(registry.keyExists(QStringLiteral("QvTest.TestCtl.1")));

    EXPECT_EQ(unregisterServer(), SELFREG_E_TYPELIB) << "nothing registered: the type library step fails first";
}

TEST_F(TestControlLibrary, Page_takesItsTemplateAndCaptionFromTheLibrary)
{
    ComPtr<IPropertyPage> page;
    ASSERT_EQ(classObject(CLSID_TestCtlPage)->CreateInstance(nullptr, IPropertyPage::iid, page.putVoid()), S_OK);
    PropPageInfo info;
    ASSERT_EQ(page->GetPageInfo(&info), S_OK);
    EXPECT_EQ(info.title, QStringLiteral("General"));
    // The title and size come from the dialog template and caption resource inside the library.
    EXPECT_EQ(info.size, QSize(300, 98));
    QWidget parent;
    ASSERT_EQ(page->Activate(&parent, QRect()), S_OK);
    auto* list = qobject_cast<QComboBox*>(controlById(page->PageWindow(), IDC_VALUE));
    ASSERT_TRUE(list);
    // Fourteen entries, added by the page's OnInitDialog for 0 to 13.
    EXPECT_EQ(list->count(), 14);
    page->Deactivate();
}

// A host that shows a registered control's page by class id alone: the
// frame finds the library through the registry.
TEST_F(TestControlLibrary, Frame_createsARegisteredPageThroughTheRegistry)
{
    // Registration is needed here because the frame finds the page's library through the registry.
    ASSERT_EQ(registerServer(), S_OK);
    ComPtr<IUnknown> control;
    ASSERT_EQ(classObject(CLSID_TestCtl)->CreateInstance(nullptr, IUnknown::iid, control.putVoid()), S_OK);
    {
        PropertyFrame frame(nullptr, {control}, {CLSID_TestCtlPage}, QStringLiteral("QvTest Properties"));
        ASSERT_EQ(frame.pageCount(), 1);
        EXPECT_EQ(frame.tabs()->tabText(0), QStringLiteral("General"));
    }
    control = nullptr;
}

// The whole way from the page to a control of the library: a 16-bit
// property set from a list through a 32-bit page value.
TEST_F(TestControlLibrary, Frame_appliesThePageToTheControl)
{
    ComPtr<IUnknown> control;
    ASSERT_EQ(classObject(CLSID_TestCtl)->CreateInstance(nullptr, IUnknown::iid, control.putVoid()), S_OK);
    ComPtr<IPersistStreamInit> persist = control.query<IPersistStreamInit>();
    ASSERT_TRUE(persist);
    // InitNew gives the control its defaults, Value 0, which the page shows as list index 0.
    ASSERT_EQ(persist->InitNew(), S_OK);
    ComPtr<IClassFactory> pages = classObject(CLSID_TestCtlPage);
    {
        // The creator hands the frame pages from the library's class object, so this test needs no
        // registration.
        PropertyFrame frame(nullptr, {control}, {CLSID_TestCtlPage}, QStringLiteral("QvTest Properties"),
                            [&](const CLSID&) {
                                ComPtr<IPropertyPage> page;
                                pages->CreateInstance(nullptr, IPropertyPage::iid, page.putVoid());
                                return page;
                            });
        ASSERT_EQ(frame.pageCount(), 1);
        auto* list = qobject_cast<QComboBox*>(controlById(frame.page(0)->PageWindow(), IDC_VALUE));
        ASSERT_TRUE(list);
        EXPECT_EQ(list->currentIndex(), 0);
        list->setCurrentIndex(11);
        // setCurrentIndex alone does not emit activated, which Qt sends only for a user's choice.
        // The test emits it to act as the user.
        emit list->activated(11);
        EXPECT_TRUE(frame.apply());
    }
    // Released before TearDown checks that the library can unload.
    pages = nullptr;
    Variant value;
    ASSERT_EQ(getProperty(control.query<IDispatch>().get(), DISPID_Value, value), S_OK);
    // The page holds Value as a 32-bit index, but the control's property comes back as its own
    // 16-bit type.
    EXPECT_EQ(value.type(), VT_I2);
    EXPECT_EQ(value.i2(), 11);
    persist = nullptr;
    control = nullptr;
}

} // namespace
