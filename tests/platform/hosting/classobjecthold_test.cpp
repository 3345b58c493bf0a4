#include "tempregistry.h"
#include "warningrecorder.h"

#include "platform/hosting/classlookup.h"
#include "platform/hosting/classobjecthold.h"
#include "platform/hosting/controlwidget.h"

#include "testcontrol_ids.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace platform;

namespace {

constexpr CLSID unknownClass = makeGuid("{5A1D0C3E-7B21-4F0A-9E55-0123456789AB}");
const std::filesystem::path controlLibrary = TEST_CONTROL_PATH;

QString inprocKey(const CLSID& clsid)
{
    return QStringLiteral("CLSID\\%1\\InprocServer32").arg(QString::fromStdString(clsid.toString()));
}

} // namespace

// The test control's class is found beside the program. While it is held, a
// registration that names a missing library is never looked at; once the hold
// is gone, the class is looked up again: the registration is read, found
// stale (named in a warning) and the manifest beside the program answers.
TEST(ClassObjectHold, ObjectsOfTheHeldClass_comeFromTheHeldClassObject_untilTheHoldEnds)
{
    TempRegistry temp;
    freeUnusedLibraries();
    const QString missing = QStringLiteral("/nonexistent/held-class/libnothing.so");
    const QString stale = QStringLiteral("stale registry entry");
    Warnings warnings;
    {
        const ClassObjectHold hold(qvtestctl::CLSID_TestCtl);
        ASSERT_EQ(hold.result(), S_OK);
        temp.registry().setDefaultValue(inprocKey(qvtestctl::CLSID_TestCtl), missing);

        ComPtr<IUnknown> object;
        EXPECT_EQ(createInstance(qvtestctl::CLSID_TestCtl, object), S_OK);
        EXPECT_TRUE(object);
        ControlWidget widget;
        EXPECT_TRUE(widget.setControl(QString::fromStdString(qvtestctl::CLSID_TestCtl.toString())))
            << widget.lastError().description.toStdString();

        // The held class object keeps its library, with no object of it alive.
        object = nullptr;
        widget.clear();
        EXPECT_EQ(freeUnusedLibraries(), 0);
        EXPECT_EQ(loadedControlLibraries().size(), 1u);
        EXPECT_TRUE(Warnings::containing(stale).isEmpty())
            << Warnings::list().join(QStringLiteral(" | ")).toStdString();
    }
    EXPECT_EQ(freeUnusedLibraries(), 1);
    ComPtr<IUnknown> object;
    EXPECT_EQ(createInstance(qvtestctl::CLSID_TestCtl, object), S_OK);
    const QStringList named = Warnings::containing(stale);
    ASSERT_EQ(named.size(), 1) << Warnings::list().join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(named.front().contains(missing)) << named.front().toStdString();
    object = nullptr;
    EXPECT_EQ(freeUnusedLibraries(), 1);
}

// A hold serves its own class only, and one that could not get its class
// object holds nothing.
TEST(ClassObjectHold, ServesItsOwnClassOnly_andAnUnknownClassHoldsNothing)
{
    TempRegistry temp;
    const ClassObjectHold unknown(unknownClass);
    EXPECT_EQ(unknown.result(), REGDB_E_CLASSNOTREG);
    EXPECT_FALSE(unknown.error().isEmpty());
    const ClassObjectHold unnamed(QStringLiteral("No.Such.Control"));
    EXPECT_EQ(unnamed.result(), REGDB_E_CLASSNOTREG);
    EXPECT_FALSE(unnamed.error().isEmpty());

    const ClassObjectHold held(qvtestctl::CLSID_TestCtl);
    ASSERT_EQ(held.result(), S_OK);
    ComPtr<IUnknown> object;
    EXPECT_EQ(createInstance(unknownClass, object), REGDB_E_CLASSNOTREG);

    // Registered with the test control's library, the other class is looked
    // up and asked of that library, which does not serve it.
    temp.registry().setDefaultValue(inprocKey(unknownClass), QString::fromStdString(controlLibrary.string()));
    EXPECT_EQ(createInstance(unknownClass, object), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_FALSE(object);
}
