/*
 * Tests COlePropertyPage through TestPage over two FakeControl objects with different starting
 * values, and a RecordingSite that records each status flag word the page reports. SetUp sets the
 * site, hands both objects to the page and activates it, after which the dialog controls show the
 * first object's values. The helpers reach controls by id and imitate user input: chooseValue
 * emits activated by hand, and typeCount inserts text so that textEdited fires. The tests check
 * that Apply writes only the changed properties to every object, and what happens when a write is
 * refused or the edit text is not a number.
 */
#include "fakecontrol.h"
#include "fakepage.h"

#include "platform/control/pages/propertypage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace platform;
using testing_control::asObjects;
using testing_control::FakeControl;
using testing_control::TestPage;
using namespace testing_control::fakepage;

namespace {

class RecordingSite final : public ComObject<IPropertyPageSite> {
public:
    HRESULT OnStatusChange(std::uint32_t flags) override
    {
        statuses.push_back(flags);
        return S_OK;
    }
    // One entry for each OnStatusChange call, in call order.
    std::vector<std::uint32_t> statuses;

protected:
    ~RecordingSite() override = default;
};

class PropertyPageTest : public ::testing::Test {
public:
    void SetUp() override
    {
        // first differs from second in each edited property (3 against 7, true against false, 40
        // against 0), so tests can tell which object was loaded and that Apply gives both the same
        // value.
        first->value = 3;
        first->flag = true;
        first->count = 40;
        second->value = 7;
        // The site is set before activation, so status changes from any user action reach it.
        page->SetPageSite(site.get());
        ASSERT_EQ(page->SetObjects(asObjects({first, second})), S_OK);
        ASSERT_EQ(page->Activate(&parent, QRect(0, 0, 375, 179)), S_OK);
    }
    void TearDown() override { page->Deactivate(); }

    QComboBox* list() { return qobject_cast<QComboBox*>(page->GetDlgItem(IDC_VALUE)); }
    QCheckBox* check() { return qobject_cast<QCheckBox*>(page->GetDlgItem(IDC_FLAG)); }
    QLineEdit* edit() { return qobject_cast<QLineEdit*>(page->GetDlgItem(IDC_COUNT)); }
    // What the user does: the signals a person's input sends.
    void chooseValue(int index)
    {
        list()->setCurrentIndex(index);
        emit list()->activated(index);
    }
    void typeCount(const QString& text)
    {
        edit()->clear();
        edit()->insert(text); // emits textEdited, as typing does
    }

    QWidget parent;
    ComPtr<FakeControl> first = makeComObject<FakeControl>();
    ComPtr<FakeControl> second = makeComObject<FakeControl>();
    ComPtr<TestPage> page = makeComObject<TestPage>();
    ComPtr<RecordingSite> site = makeComObject<RecordingSite>();
};

TEST_F(PropertyPageTest, Activate_loadsTheFirstObjectsProperties_andIsClean)
{
    // The list holds 0 to 15 at indexes equal to their values, so index 3 is first's Value of 3.
    EXPECT_EQ(list()->currentIndex(), 3);
    EXPECT_TRUE(check()->isChecked());
    EXPECT_EQ(edit()->text(), QStringLiteral("40"));
    EXPECT_EQ(page->IsPageDirty(), S_FALSE);
    // Loading values into the controls does not count as a user change, so the site hears nothing.
    EXPECT_TRUE(site->statuses.empty());

    PropPageInfo info;
    ASSERT_EQ(page->GetPageInfo(&info), S_OK);
    EXPECT_EQ(info.title, QStringLiteral("Test Page"));
    // Matches the rectangle passed to Activate in SetUp.
    EXPECT_EQ(info.size, QSize(375, 179));
    EXPECT_EQ(page->PageWindow()->parentWidget(), &parent);
}

TEST_F(PropertyPageTest, Apply_writesOnlyWhatTheUserChanged_toEveryObject)
{
    struct Case {
        const char* what;
        std::function<void(PropertyPageTest&)> userAction;
        std::map<QString, int> putsPerObject;
    };
    const Case cases[] = {
        {"nothing", [](PropertyPageTest&) {}, {}},
        {"the check box only", [](PropertyPageTest& t) { t.check()->click(); }, {{"Flag", 1}}},
        {"the list only", [](PropertyPageTest& t) { t.chooseValue(5); }, {{"Value", 1}}},
        {"list and edit",
         [](PropertyPageTest& t) {
             t.chooseValue(5);
             t.typeCount("12");
         },
         {{"Value", 1}, {"Count", 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        first->puts.clear();
        second->puts.clear();
        // Reloading from the objects drops the dirty marks left by the previous case, so each case
        // starts clean.
        page->SetObjects(asObjects({first, second})); // reloads, forgetting earlier changes
        c.userAction(*this);
        // A case that changes nothing expects S_FALSE, and any change expects S_OK.
        EXPECT_EQ(page->IsPageDirty(), c.putsPerObject.empty() ? S_FALSE : S_OK);
        EXPECT_EQ(page->Apply(), S_OK);
        EXPECT_EQ(first->puts, c.putsPerObject);
        EXPECT_EQ(second->puts, c.putsPerObject);
        EXPECT_EQ(page->IsPageDirty(), S_FALSE);
        // A successful Apply clears the dirty marks, so repeating it finds nothing to write.
        EXPECT_EQ(page->Apply(), S_OK);
        EXPECT_EQ(first->puts, c.putsPerObject) << "a second Apply writes nothing again";
    }
}

TEST_F(PropertyPageTest, Apply_carriesSixteenBitAndBoolPropertiesThrough32BitValues)
{
    // 13 is the top of Value's range. Together with the check box, this shows that 16-bit and BOOL
    // values survive the page's 32-bit fields.
    chooseValue(13);
    check()->click();
    ASSERT_EQ(page->Apply(), S_OK);
    EXPECT_EQ(first->value, 13);
    EXPECT_EQ(second->value, 13);
    // The box showed first's true, so one click writes false to both objects, including second,
    // which was already false.
    EXPECT_FALSE(first->flag);
    EXPECT_FALSE(second->flag);
}

TEST_F(PropertyPageTest, UserChange_marksThePageDirty_andTellsTheSite)
{
    check()->click();
    EXPECT_EQ(page->IsPageDirty(), S_OK);
    ASSERT_FALSE(site->statuses.empty());
    EXPECT_TRUE(site->statuses.back() & IPropertyPageSite::PROPPAGESTATUS_DIRTY);
}

TEST_F(PropertyPageTest, RefusedValue_failsApplyWithTheObjectsError_andStaysDirty)
{
    chooseValue(14); // beyond what Value accepts
    typeCount("9");
    // Count 9 goes to first, but Value 14 is refused, and Apply returns the control's own error.
    EXPECT_EQ(page->Apply(), CTL_E_INVALIDPROPERTYVALUE);
    EXPECT_EQ(first->value, 3);
    EXPECT_EQ(first->count, 9) << "the accepted property is written";
    // The refused property keeps the page dirty, so the user can correct it and apply again.
    EXPECT_EQ(page->IsPageDirty(), S_OK);

    chooseValue(4);
    first->puts.clear();
    EXPECT_EQ(page->Apply(), S_OK);
    EXPECT_EQ(first->value, 4);
    EXPECT_EQ(first->putCount("Count"), 0) << "what was written before is not written again";
}

TEST_F(PropertyPageTest, NonNumericEdit_failsApply_andWritesNothing)
{
    chooseValue(5);
    typeCount("twelve");
    // The text cannot be read as a number, so Apply fails with nothing written, not even the valid
    // Value.
    EXPECT_EQ(page->Apply(), E_INVALIDARG);
    EXPECT_EQ(first->totalPuts(), 0);
    EXPECT_EQ(page->IsPageDirty(), S_OK);
}

TEST_F(PropertyPageTest, ButtonClick_reachesOnCommandWithItsId_withoutDirtyingThePage)
{
    // The About button is tied to no property, so its click reaches OnCommand only.
    qobject_cast<QPushButton*>(page->GetDlgItem(IDC_ABOUT))->click();
    EXPECT_EQ(page->commands, std::vector<int>{IDC_ABOUT});
    EXPECT_EQ(page->IsPageDirty(), S_FALSE);
    check()->click();
    // The check box click also reaches OnCommand, while dirtying the page as well.
    EXPECT_EQ(page->commands, (std::vector<int>{IDC_ABOUT, IDC_FLAG}));
}

TEST_F(PropertyPageTest, Objects_withoutDispatch_areRefused)
{
    // The page object itself serves as an object without IDispatch.
    ComPtr<IUnknown> plain(page.query<IUnknown>()); // a page has no IDispatch
    EXPECT_EQ(page->SetObjects({plain}), E_NOINTERFACE);
    // A refused SetObjects leaves the page holding no objects.
    EXPECT_TRUE(page->GetObjectArray().empty());
}

TEST(PropertyPageTemplate, DamagedTemplate_givesNoWindow)
{
    // Dialog 101 is a damaged template and dialog 4242 has no template, so Activate fails and no
    // window is made in either case.
    auto page = makeComObject<TestPage>(101);
    QWidget parent;
    EXPECT_EQ(page->Activate(&parent, QRect()), E_FAIL);
    EXPECT_EQ(page->PageWindow(), nullptr);

    auto missing = makeComObject<TestPage>(4242);
    EXPECT_EQ(missing->Activate(&parent, QRect()), E_FAIL);
}

} // namespace
