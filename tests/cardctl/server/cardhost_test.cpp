// A host that knows the card control only by its class id or ProgID: the
// platform's control widget finds libqvdeck32.so through the registry after
// the library registered itself, and beside the program without any
// registration; and the control's properties verb shows its two pages.

#include "tests/cardctl/support/cardlibrary.h"

#include "cardctl/server/qvcardsids.h"

#include "platform/automation/picture.h"
#include "platform/control/pages/propertyframe.h"
#include "platform/hosting/classlookup.h"
#include "platform/hosting/controlwidget.h"
#include "tests/support/fullstream.h"
#include "tests/support/modalautomation.h"

#include <gtest/gtest.h>

#include <QTabWidget>

using namespace cardtest;
using namespace platform;
using namespace qvcards;

namespace {

// The tests build a card through the platform's class lookup and control widget rather than
// directly. Each test starts from a loaded card library, a temporary registry and a
// `freeUnusedLibraries` pass. The first test runs every lookup case in its own temporary registry
// and checks a new widget's defaults, a refused `Suit` write and a save and load round trip. The
// other two drive the properties verb through a modal dialog hook, and a save into a stream that
// fills up partway.
const QString controlId = QString::fromStdString(CLSID_QvCardDeck.toString());

class CardHost : public ::testing::Test {
protected:
    // `freeUnusedLibraries` runs both before and after each test, so libraries left without users
    // by an earlier test are released.
    void SetUp() override
    {
        ASSERT_TRUE(library.loaded()) << "cannot load " << CardLibrary::path();
        freeUnusedLibraries();
    }
    void TearDown() override { freeUnusedLibraries(); }

    // A per-case `TempRegistry` is also made inside the loop below. Without it, the registration
    // from the first two cases would still be present when the last two expect `BesideProgram`.
    TempRegistry temp;
    CardLibrary& library = CardLibrary::get();
};

} // namespace

TEST_F(CardHost, CreatesACard_throughTheRegistryAndBesideTheProgram)
{
    const struct {
        const char* what;
        bool registered;
        QString name;
        ClassLocation::Source source;
    } cases[] = {
        {"by class id, registered", true, controlId, ClassLocation::Source::Registry},
        {"by ProgID, registered", true, QString::fromLatin1(controlProgId), ClassLocation::Source::Registry},
        {"by class id, beside the program", false, controlId, ClassLocation::Source::BesideProgram},
        {"by ProgID, beside the program", false, QString::fromLatin1(controlProgId),
         ClassLocation::Source::BesideProgram},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempRegistry registry;
        if (c.registered) {
            ASSERT_EQ(library.registerServer(), S_OK);
        }

        ClassLocation location;
        ASSERT_EQ(locateClass(CLSID_QvCardDeck, &location), S_OK);
        EXPECT_EQ(location.source, c.source);
        // Both paths are made canonical first, so a relative or linked path to the same file still
        // compares equal.
        EXPECT_EQ(std::filesystem::canonical(location.library), std::filesystem::canonical(CardLibrary::path()));

        ControlWidget widget;
        ASSERT_TRUE(widget.setControl(c.name)) << widget.lastError().description.toStdString();
        EXPECT_EQ(widget.classId(), CLSID_QvCardDeck);
        // A new card is card-sized and shows the red-checks back.
        EXPECT_EQ(widget.size(), QSize(71, 95));
        EXPECT_EQ(widget.property("Value"), QVariant(0));
        EXPECT_EQ(widget.property("Autosize"), QVariant(true));

        // `Suit` takes 0 to 3, the page lists four suits. So 4 is refused with control error 380,
        // and the held value stays at the 2 written just before.
        EXPECT_TRUE(widget.setProperty("Suit", 2));
        EXPECT_FALSE(widget.setProperty("Suit", 4));
        EXPECT_EQ(widget.lastError().scode, controlError(380));
        EXPECT_EQ(widget.property("Suit"), QVariant(2));

        // The stored form goes back and forth through the host.
        const QByteArray stored = widget.save();
        ASSERT_FALSE(stored.isEmpty());
        // Loading the saved bytes back must give the same `Suit`. This shows that both the save
        // and the load go through the host's stream.
        ASSERT_TRUE(widget.load(stored));
        EXPECT_EQ(widget.property("Suit"), QVariant(2));
    }
}

TEST_F(CardHost, PropertiesVerb_showsTheGeneralPageThenThePicturePage)
{
    ControlWidget widget(controlId);
    ASSERT_FALSE(widget.isNull()) << widget.lastError().description.toStdString();
    QStringList tabs;
    // The hook runs on each modal dialog that opens. It reads the frame's tab titles before
    // `reject` closes it, and closing it is what lets `doVerb` return.
    testing_support::ModalAutomation automation([&](QWidget& dialog) {
        if (auto* frame = qobject_cast<PropertyFrame*>(&dialog)) {
            for (int i = 0; i < frame->tabs()->count(); ++i) tabs << frame->tabs()->tabText(i);
            frame->reject();
        }
    });
    widget.doVerb(OLEIVERB_PROPERTIES);
    // Without `acted`, an empty tab list could also mean that no frame was shown at all.
    EXPECT_TRUE(automation.acted());
    ASSERT_EQ(tabs.size(), 2);
    EXPECT_EQ(tabs.at(0), QStringLiteral("General"));
    EXPECT_EQ(tabs.at(1), QStringLiteral("Picture"));
}

TEST_F(CardHost, SaveIntoTheHostsStream_reportsTheStreamsFailure_andKeepsTheCustomBack)
{
    ControlWidget widget(controlId);
    ASSERT_FALSE(widget.isNull()) << widget.lastError().description.toStdString();
    QImage back(71, 95, QImage::Format_RGB32);
    back.fill(qRgb(20, 90, 160));
    const ComPtr<IPicture> customBack = createBitmapPicture(back);
    ASSERT_TRUE(widget.setProperty("CustomBack", QVariant::fromValue(customBack)));
    ASSERT_TRUE(widget.setProperty("CardBack", 13));
    // The full save made here is the reference that the save after the failed one must match byte
    // for byte.
    const QByteArray whole = widget.save();
    ASSERT_FALSE(whole.isEmpty()) << widget.lastError().description.toStdString();

    // The stream takes the card's fields, the picture's flag and class id and
    // a little of the bitmap, then refuses.
    auto stream = makeComObject<testing_support::FullStream>(30 + 1 + 16 + 8 + 40);
    EXPECT_FALSE(widget.saveTo(stream.get()));
    EXPECT_EQ(widget.lastError().result, STG_E_MEDIUMFULL);
    // After the failed save, the widget still holds the same picture object, compared by pointer,
    // not a copy or an empty picture.
    EXPECT_EQ(widget.property("CustomBack").value<ComPtr<IPicture>>().get(), customBack.get());
    EXPECT_EQ(widget.save(), whole) << "the card saves whole once the host has room";
}
