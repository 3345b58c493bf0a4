/*
 * Tests PropertyFrame, the dialog that shows one tab per property page over a set of objects, with
 * one FakeControl and a page factory. makeFrame passes the frame a factory that builds a TestPage
 * only for testPageClass, counting each one in pagesMade, and returns null for any other class id.
 * The helpers reach the first page's controls by id, and chooseValue emits activated by hand as a
 * user's choice does. Each frame is driven through its Apply, OK and Cancel buttons and checked
 * against the control's fields and put counts.
 */
#include "fakecontrol.h"
#include "fakepage.h"

#include "platform/control/pages/picturepage.h"
#include "platform/control/pages/propertyframe.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

using namespace platform;
using testing_control::asObjects;
using testing_control::FakeControl;
using testing_control::TestPage;
using namespace testing_control::fakepage;

namespace {

constexpr CLSID testPageClass = makeGuid("{7D1E2F30-4152-4637-8899-AABBCCDDEEF0}");
constexpr CLSID unknownPageClass = makeGuid("{7D1E2F30-4152-4637-8899-AABBCCDDEEF1}");

class PropertyFrameTest : public ::testing::Test {
public:
    std::unique_ptr<PropertyFrame> makeFrame(std::vector<CLSID> pages)
    {
        return std::make_unique<PropertyFrame>(nullptr, asObjects({control}), pages, QStringLiteral("Test Properties"),
                                               [this](const CLSID& clsid) -> ComPtr<IPropertyPage> {
                                                   // This returns null for the picture page too, yet
                                                   // its tab still appears and pagesMade stays 1, so
                                                   // the frame obtains stock pages some other way.
                                                   if (clsid != testPageClass) return nullptr;
                                                   ++pagesMade;
                                                   return makeComObject<TestPage>();
                                               });
    }
    QCheckBox* flagBox(PropertyFrame& frame)
    {
        return qobject_cast<QCheckBox*>(controlById(frame.page(0)->PageWindow(), IDC_FLAG));
    }
    void chooseValue(PropertyFrame& frame, int index)
    {
        auto* list = qobject_cast<QComboBox*>(controlById(frame.page(0)->PageWindow(), IDC_VALUE));
        list->setCurrentIndex(index);
        emit list->activated(index);
    }

    ComPtr<FakeControl> control = makeComObject<FakeControl>();
    int pagesMade = 0;
};

TEST_F(PropertyFrameTest, ShowsOneTabPerPage_inOrder_leavingOutPagesThatCannotBeMade)
{
    auto frame = makeFrame({testPageClass, unknownPageClass, CLSID_CPicturePropPage});
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Test Properties"));
    // Three classes are asked for but only two tabs appear, because unknownPageClass is left out
    // rather than failing the frame.
    ASSERT_EQ(frame->pageCount(), 2);
    ASSERT_EQ(frame->tabs()->count(), 2);
    EXPECT_EQ(frame->tabs()->tabText(0), QStringLiteral("Test Page"));
    EXPECT_EQ(frame->tabs()->tabText(1), QStringLiteral("Picture"));
    EXPECT_TRUE(frame->page(0)->PageWindow());
    EXPECT_EQ(pagesMade, 1);
}

TEST_F(PropertyFrameTest, ApplyButton_followsTheDirtyState_andApplyWritesTheChange)
{
    auto frame = makeFrame({testPageClass});
    EXPECT_FALSE(frame->applyButton()->isEnabled());

    // click toggles the box as a user would, which marks the page dirty.
    flagBox(*frame)->click();
    EXPECT_TRUE(frame->applyButton()->isEnabled());
    EXPECT_EQ(control->totalPuts(), 0) << "nothing is written before Apply";

    frame->applyButton()->click();
    EXPECT_TRUE(control->flag);
    EXPECT_EQ(control->puts, (std::map<QString, int>{{"Flag", 1}}));
    EXPECT_FALSE(frame->applyButton()->isEnabled());
}

TEST_F(PropertyFrameTest, OkAppliesAndCloses_CancelWritesNothing)
{
    {
        auto frame = makeFrame({testPageClass});
        frame->show();
        // Index 6 gives Value 6, inside the accepted range of 0 to 13.
        chooseValue(*frame, 6);
        frame->okButton()->click();
        EXPECT_EQ(frame->result(), QDialog::Accepted);
        EXPECT_FALSE(frame->isVisible());
        EXPECT_EQ(control->value, 6);
    }
    {
        // A second frame on the same control: after Cancel the value is still 6, and Value was
        // written only once in total, by the OK above.
        auto frame = makeFrame({testPageClass});
        frame->show();
        chooseValue(*frame, 9);
        frame->cancelButton()->click();
        EXPECT_EQ(frame->result(), QDialog::Rejected);
        EXPECT_EQ(control->value, 6);
        EXPECT_EQ(control->putCount("Value"), 1);
    }
}

TEST_F(PropertyFrameTest, RefusedValue_keepsTheFrameOpen_withTheReasonShown)
{
    auto frame = makeFrame({testPageClass});
    frame->show();
    // Index 15 is in the list but above 13, so the control refuses it when OK applies the page.
    chooseValue(*frame, 15);
    frame->okButton()->click();
    EXPECT_TRUE(frame->isVisible());
    // The frame shows the refusal's error code in its error text.
    EXPECT_TRUE(frame->errorText().contains(QStringLiteral("800a017c"))) << frame->errorText().toStdString();
    EXPECT_TRUE(frame->applyButton()->isEnabled());
    // Nothing was stored, and Apply stays enabled because the page is still dirty.
    EXPECT_EQ(control->value, 0);
}

TEST(PropertyPageCreation, StockPictureAndUnknownClasses)
{
    ComPtr<IPropertyPage> page;
    ModuleHandle loaded;
    // The stock class needs no module to be loaded, so loaded stays empty.
    EXPECT_EQ(createPropertyPage(CLSID_CPicturePropPage, page, loaded), S_OK);
    EXPECT_TRUE(page);
    EXPECT_FALSE(loaded);
    // An unregistered class gives REGDB_E_CLASSNOTREG and clears page, even though page held the
    // picture page from the call before.
    EXPECT_EQ(createPropertyPage(unknownPageClass, page, loaded), REGDB_E_CLASSNOTREG);
    EXPECT_FALSE(page);
}

} // namespace
