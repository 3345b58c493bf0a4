// Pieces of the server looked at from inside: the order of registration's
// steps, and the bound on a page list entry.

#include "tests/cardctl/support/cardlibrary.h"

#include "cardctl/control/cardsctrl.h"
#include "cardctl/server/cardsproppage.h"
#include "cardctl/server/qvcardsapp.h"
#include "cardctl/server/qvcardsids.h"

#include "platform/automation/typelib.h"
#include "platform/module/resources.h"
#include "platform/registry/classregistry.h"

#include <gtest/gtest.h>

#include <QComboBox>

using namespace cardtest;
using namespace platform;
using namespace qvcards;

TEST(ServerRegistration, AFailingTypeLibraryStep_registersNoClass)
{
    // A module whose file holds no loadable type library (a program cannot
    // be loaded as a library), with class objects whose own registration
    // would succeed: it has the strings they register.
    ModuleState module(programModule());
    CQvCardsCtrlFactory control(module, runtimeClass<CQvCardsCtrl>());
    CCardsPropPageFactory page(module);
    ASSERT_FALSE(loadString(programModule(), IDS_QVCARDS).isEmpty());
    {
        TempRegistry probe;
        ASSERT_TRUE(COleObjectFactory::UpdateRegistryAll(module, true)) << "the classes alone would register";
    }

    TempRegistry temp;
    EXPECT_EQ(RegisterServer(module), SELFREG_E_TYPELIB);
    const ClassRegistry registry(temp.registryFile());
    EXPECT_TRUE(registry.subKeys(QStringLiteral("CLSID")).isEmpty());
    EXPECT_FALSE(registry.keyExists(QString::fromLatin1(controlProgId)));
}

TEST(CardsPageLists, AnEntryIsCutToItsBuffer_andHelpTextIsNeverAFormat)
{
    const QByteArray longText(600, 'x');
    const QByteArray description = R"({"format": "qvplatform-typelib",
      "library": {"name": "L", "id": "{0A3C1A43-0B7E-4D52-9C3B-58D41A6D3E01}", "version": "1.0"},
      "types": [{"kind": "enum", "name": "enumValue", "members": [
        {"name": "_Long", "value": 7, "helpString": ")"
        + longText + R"("},
        {"name": "_Percent", "value": -2, "helpString": "100%s%n%d"}]}]})";
    ComPtr<ITypeLib> lib;
    ASSERT_EQ(loadTypeLibFromData(description, lib.put()), S_OK);
    ComPtr<ITypeInfo> enumeration;
    ASSERT_EQ(lib->GetTypeInfo(0, enumeration.put()), S_OK);

    const ComPtr<CCardsPropPage> page = makeComObject<CCardsPropPage>();
    QWidget parent;
    ASSERT_EQ(page->Activate(&parent, QRect(0, 0, 400, 200)), S_OK);
    auto* list = qobject_cast<QComboBox*>(page->GetDlgItem(CCardsPropPage::IDC_VALUE));
    ASSERT_NE(list, nullptr);
    list->clear(); // whatever the page's own load put there

    page->FillComboFromEnum(CCardsPropPage::IDC_VALUE, enumeration.get());
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->itemText(0), QStringLiteral("7 - ") + QString(251, QLatin1Char('x')));
    EXPECT_EQ(list->itemText(1), QStringLiteral("-2 - 100%s%n%d"));

    // Filled once: a second fill adds nothing.
    page->FillComboFromEnum(CCardsPropPage::IDC_VALUE, enumeration.get());
    EXPECT_EQ(list->count(), 2);
    page->Deactivate();
}
