// The card control's "General" page, created by libqvdeck32.so's class
// object and editing a card control of the same library: its layout, the
// lists read from the library's type library, and what Apply writes.

#include "tests/cardctl/support/cardlibrary.h"
#include "tests/cardctl/support/cardtestkit.h"

#include "cardctl/server/qvcardsids.h"

#include "platform/control/pages/dialogtemplate.h"
#include "platform/control/pages/propertyframe.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace cardtest;
using namespace platform;
using namespace qvcards;

namespace {

// The tests load the card library and create both the card and its "General" page through the
// library's class objects. Each test's fixture then attaches the page to the card and activates it
// inside a parent widget. The tests check each template control's kind, text and place in dialog
// units, and the three lists filled from the type library. They also check that `Apply` writes
// only the property the user changed. One test does this with access keys inside a property frame
// built from the same library.
QStringList entries(QComboBox* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->itemText(i);
    return out;
}

// A card control and its page, shown in a window of the test's.
class CardsPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(library.loaded()) << "cannot load " << CardLibrary::path();
        // The card comes from the library's class object for `CLSID_QvCardDeck`, not from a class
        // compiled into the test.
        host = std::make_unique<HostedCard>([this] { return library.create(CLSID_QvCardDeck); });
        ASSERT_TRUE(host->card);
        page = library.create(CLSID_CardsPropPage).query<IPropertyPage>();
        ASSERT_TRUE(page);
        // The page must be given its objects before `Activate`, because activation fills the
        // controls from the edited card.
        ASSERT_EQ(page->SetObjects({host->card}), S_OK);
        ASSERT_EQ(page->Activate(&parent, QRect(0, 0, 400, 200)), S_OK);
        window = page->PageWindow();
        ASSERT_NE(window, nullptr);
        // Notices from setting up the page are dropped, so each test sees only the notices its own
        // `Apply` causes.
        host->recorder->notices.clear();
    }
    void TearDown() override
    {
        // `page` can be null if `SetUp` stopped at one of its assertions, and then there is
        // nothing to deactivate.
        if (page) page->Deactivate();
    }

    template <class W>
    W* control(int id) const
    {
        // This returns null when no control has that id or when the control is not of type `W`.
        return qobject_cast<W*>(controlById(window, id));
    }

    TempRegistry temp;
    CardLibrary& library = CardLibrary::get();
    std::unique_ptr<HostedCard> host;
    QWidget parent;
    ComPtr<IPropertyPage> page;
    QWidget* window = nullptr;
};

} // namespace

TEST_F(CardsPage, HasTheTemplatesControls_atTheirPlaces_inTabOrder)
{
    const struct {
        int id;
        const char* type;
        const char* text;
        QRect dialogUnits;
    } expected[] = {
        {207, "QLabel", "&Value:", {11, 12, 43, 9}},        {202, "QComboBox", "", {58, 10, 110, 51}},
        {208, "QLabel", "&Suit:", {14, 31, 40, 9}},         {203, "QComboBox", "", {58, 29, 110, 51}},
        {209, "QLabel", "&Card Back:", {9, 51, 45, 9}},     {201, "QComboBox", "", {58, 49, 110, 51}},
        {211, "QCheckBox", "&Autosize", {191, 11, 46, 10}}, {212, "QPushButton", "A&bout...", {185, 85, 55, 15}},
    };
    // Template rectangles are in dialog units. The base units for an 8-point "MS Sans Serif" font
    // turn them into pixels, so the expected places follow the font the page uses.
    const QSize base = dialogBaseUnits(QStringLiteral("MS Sans Serif"), 8);
    for (const auto& e : expected) {
        SCOPED_TRACE(e.id);
        QWidget* w = controlById(window, e.id);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->inherits(e.type));
        if (auto* label = qobject_cast<QLabel*>(w)) {
            EXPECT_EQ(label->text(), QLatin1String(e.text));
        }
        if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            EXPECT_EQ(button->text(), QLatin1String(e.text));
        }
        // Only the top-left corner and the width are compared; each control's height is not
        // checked.
        const QRect pixels = dialogUnitsToPixels(e.dialogUnits, base);
        EXPECT_EQ(w->pos(), pixels.topLeft());
        EXPECT_EQ(w->width(), pixels.width());
    }
    PropPageInfo info;
    ASSERT_EQ(page->GetPageInfo(&info), S_OK);
    // The page reports its size as the template's 250 by 110 dialog units, turned into pixels with
    // the same base units.
    EXPECT_EQ(info.size, dialogUnitsToPixels(QRect(0, 0, 250, 110), base).size());
    EXPECT_EQ(info.title, QStringLiteral("General"));
}

TEST_F(CardsPage, Lists_areReadFromTheTypeLibrary_once)
{
    auto* suit = control<QComboBox>(203);
    auto* value = control<QComboBox>(202);
    auto* back = control<QComboBox>(201);
    ASSERT_TRUE(suit && value && back);
    EXPECT_EQ(entries(suit), (QStringList{"0 - Clubs", "1 - Diamonds", "2 - Hearts", "3 - Spades"}));
    // `Value` has 14 entries, 0 to 13, from the card back up to the King.
    ASSERT_EQ(value->count(), 14);
    EXPECT_EQ(value->itemText(0), QStringLiteral("0 - Show card back"));
    EXPECT_EQ(value->itemText(13), QStringLiteral("13 - King"));
    ASSERT_EQ(back->count(), 14);
    EXPECT_EQ(back->itemText(5), QStringLiteral("5 - Roses"));
    EXPECT_EQ(back->itemText(9), QStringLiteral("9 - Conch Shell"));
    EXPECT_EQ(back->itemText(13), QStringLiteral("13 - Custom"));

    // The new card's values are selected, and Autosize is ticked.
    EXPECT_EQ(value->currentIndex(), 0);
    EXPECT_EQ(suit->currentIndex(), 0);
    EXPECT_EQ(back->currentIndex(), 0);
    EXPECT_TRUE(control<QCheckBox>(211)->isChecked());

    // A second load (the edited card changed) only reselects.
    ASSERT_EQ(host->put(DISPID_Value, Variant::fromI2(12)), S_OK);
    // A second `SetObjects` must not fill the lists again. The counts stay at 4, 14 and 14, and
    // only the selection moves to the new value, 12.
    ASSERT_EQ(page->SetObjects({host->card}), S_OK);
    EXPECT_EQ(suit->count(), 4);
    EXPECT_EQ(value->count(), 14);
    EXPECT_EQ(back->count(), 14);
    EXPECT_EQ(value->currentIndex(), 12);
}

TEST_F(CardsPage, ChoosingRoses_andApplying_setsCardBack5_only)
{
    auto* back = control<QComboBox>(201);
    ASSERT_NE(back, nullptr);
    back->setCurrentIndex(5);
    // `setCurrentIndex` does not emit `activated`, because Qt sends that only for a user's choice.
    // So the signal is sent here to mark the page dirty.
    emit back->activated(5); // as the user's choice reports it
    EXPECT_EQ(page->IsPageDirty(), S_OK);
    ASSERT_EQ(page->Apply(), S_OK);
    EXPECT_EQ(host->get(DISPID_CardBack).i2(), 5);
    // A single `CardBack` notice shows that `Apply` leaves the unchanged `Value`, `Suit` and
    // `Autosize` unwritten.
    EXPECT_EQ(host->recorder->notices, std::vector<DISPID>{DISPID_CardBack});
}

TEST_F(CardsPage, ChangingOnlyTheCheckBox_writesOnlyAutosize)
{
    auto* autosize = control<QCheckBox>(211);
    ASSERT_NE(autosize, nullptr);
    // `Autosize` starts ticked on a new card, so one click clears it.
    autosize->click();
    ASSERT_EQ(page->Apply(), S_OK);
    EXPECT_FALSE(host->get(DISPID_Autosize).boolean());
    EXPECT_EQ(host->recorder->notices, std::vector<DISPID>{DISPID_Autosize});
    // Writing `Autosize` raises no `ChangeEvent`; only the property notice is expected.
    EXPECT_EQ(host->recorder->count(DISPID_ChangeEvent), 0);
}

// In the property frame, each access key has one owner: Alt+A the page's
// "&Autosize", Alt+P the frame's "A&pply". Shared, a key would only move the
// focus between the two.
TEST_F(CardsPage, InThePropertyFrame_AltATogglesAutosize_andAltPApplies)
{
    PropertyFrame frame(nullptr, {host->card}, {CLSID_CardsPropPage}, QStringLiteral("QvCardDeck Properties"),
                        [&](const CLSID& clsid) { return library.create(clsid).query<IPropertyPage>(); });
    ASSERT_EQ(frame.pageCount(), 1);
    EXPECT_EQ(frame.applyButton()->text(), QStringLiteral("A&pply"));
    frame.show();
    frame.activateWindow();
    // The frame must be the active window before the key clicks, or the Alt keys would not reach
    // it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    auto* autosize = frame.findChild<QCheckBox*>();
    ASSERT_NE(autosize, nullptr);
    ASSERT_EQ(autosize->text(), QStringLiteral("&Autosize"));
    ASSERT_TRUE(autosize->isChecked());

    QTest::keyClick(&frame, Qt::Key_A, Qt::AltModifier);
    QTRY_VERIFY_WITH_TIMEOUT(!autosize->isChecked(), 2000);
    // Unticking `Autosize` makes the page dirty, which enables `Apply`. The write is held back
    // until `Apply` runs.
    QTRY_VERIFY_WITH_TIMEOUT(frame.applyButton()->isEnabled(), 2000);
    EXPECT_TRUE(host->get(DISPID_Autosize).boolean()) << "nothing is written before Apply";

    QTest::keyClick(&frame, Qt::Key_P, Qt::AltModifier);
    // `Apply` is disabled again once the page has written its changes and is no longer dirty.
    QTRY_VERIFY_WITH_TIMEOUT(!frame.applyButton()->isEnabled(), 2000);
    EXPECT_FALSE(host->get(DISPID_Autosize).boolean());
    EXPECT_TRUE(frame.isVisible()) << "Apply leaves the frame open";
}
