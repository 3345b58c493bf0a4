// The maker's about box from the card control's AboutBox method and the
// page's About... button, answered by the dialog's test hook: which control
// runs it, the nesting count, the primary verb on result 51904, and the
// maker's resource library around it.

#include "tests/cardctl/support/cardtestkit.h"

#include "cardctl/control/cardsctrl.h"
#include "cardctl/server/aboutbox.h"
#include "cardctl/server/cardsproppage.h"
#include "cardctl/server/qvcardsids.h"

#include "platform/maker/zolrt60/qvaboutdlg.h"
#include "platform/module/library.h"

#include <QPushButton>

using namespace cardtest;
using namespace platform;
using namespace qvcards;

namespace {

// A card that counts the verbs carried out on it.
class VerbCountingCard final : public CQvCardsCtrl {
public:
    std::vector<std::int32_t> verbs;

    HRESULT DoVerb(std::int32_t verb, IOleClientSite* site, std::int32_t index, QWidget* parent,
                   const QRect* rect) override
    {
        verbs.push_back(verb);
        return CQvCardsCtrl::DoVerb(verb, site, index, parent, rect);
    }

protected:
    ~VerbCountingCard() override = default;
};

struct Shown {
    int nesting;
    bool makersResources; // zolres32 was the resource source: the maker's picture is there
};

bool resourceLibraryLoaded()
{
    return bool(findLoadedModule(QStringLiteral("zolres32")));
}

const std::filesystem::path resourceLibrary = ZOLRES32_PATH;

class AboutBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(resourceLibraryLoaded());
        ASSERT_EQ(AboutNesting, 0);
    }
    void TearDown() override { EXPECT_EQ(AboutNesting, 0); }

    // Answers every dialog with `result`, noting what it saw.
    CQvAboutDlg::ScopedTestAnswerer answerWith(int result, std::function<void()> alsoDo = {})
    {
        return CQvAboutDlg::ScopedTestAnswerer([this, result, alsoDo](const CQvAboutDlg& dialog) {
            shown.push_back({AboutNesting, dialog.hasPicture()});
            if (alsoDo) alsoDo();
            return result;
        });
    }

    std::vector<Shown> shown;
};

} // namespace

TEST_F(AboutBoxTest, TwoCalls_showTheDialogTwice_onATemporaryCard_withTheCountBackAt0)
{
    const auto answer = answerWith(CQvAboutDlg::okResult);
    HostedCard host([] { return makeComObject<CQvCardsCtrl>().query<IUnknown>(); });
    DispParams none;
    ASSERT_EQ(callMethod(host.dispatch().get(), DISPID_ABOUTBOX, none), S_OK);
    EXPECT_EQ(AboutNesting, 0);
    ASSERT_EQ(callMethod(host.dispatch().get(), DISPID_ABOUTBOX, none), S_OK);
    EXPECT_EQ(AboutNesting, 0);

    ASSERT_EQ(shown.size(), 2u);
    for (const Shown& s : shown) {
        EXPECT_EQ(s.nesting, 1);
        EXPECT_TRUE(s.makersResources);
    }
    // The temporary card has no container: the calling card's container is
    // not told of the dialog.
    EXPECT_TRUE(host.site->modelessCalls.empty());
}

TEST_F(AboutBoxTest, Result51904_carriesOutThePrimaryVerbOnce_anyOtherNothing)
{
    const struct {
        int result;
        std::vector<std::int32_t> verbs;
    } cases[] = {
        {CQvAboutDlg::registerResult, {OLEIVERB_PRIMARY}},
        {CQvAboutDlg::okResult, {}},
        {CQvAboutDlg::cancelResult, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result);
        const auto answer = answerWith(c.result);
        const ComPtr<VerbCountingCard> card = makeComObject<VerbCountingCard>();
        card->AboutBox();
        EXPECT_EQ(card->verbs, c.verbs);
    }
}

TEST_F(AboutBoxTest, ARequestDuringTheDialog_showsAnotherOnTheCallingCard_andCarriesOutNothing)
{
    const ComPtr<VerbCountingCard> card = makeComObject<VerbCountingCard>();
    const auto site = makeComObject<TestSite>();
    card->SetClientSite(site.get());
    // While the first dialog is open, the host calls AboutBox again.
    bool nested = false;
    const auto answer = answerWith(CQvAboutDlg::registerResult, [&] {
        if (std::exchange(nested, true)) return;
        card->AboutBox();
    });
    card->AboutBox();

    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].nesting, 1);
    EXPECT_EQ(shown[1].nesting, 1);
    // Only the nested one ran on the card itself, between the two notices to
    // its container; only the outer one's result counts.
    EXPECT_EQ(site->modelessCalls, (std::vector<bool>{false, true}));
    EXPECT_EQ(card->verbs, std::vector<std::int32_t>{OLEIVERB_PRIMARY});
    card->Close();
}

TEST_F(AboutBoxTest, PagesAboutButton_showsTheDialogOnce_andNothingFurther)
{
    const auto answer = answerWith(CQvAboutDlg::registerResult);
    const ComPtr<CCardsPropPage> page = makeComObject<CCardsPropPage>();
    const ComPtr<VerbCountingCard> card = makeComObject<VerbCountingCard>();
    QWidget parent;
    ASSERT_EQ(page->SetObjects({card.query<IUnknown>()}), S_OK);
    ASSERT_EQ(page->Activate(&parent, QRect(0, 0, 400, 200)), S_OK);
    auto* about = qobject_cast<QPushButton*>(page->GetDlgItem(CCardsPropPage::IDC_ABOUT));
    ASSERT_NE(about, nullptr);
    about->click();

    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].nesting, 1);
    EXPECT_TRUE(card->verbs.empty());
    EXPECT_EQ(page->IsPageDirty(), S_FALSE);
    page->Deactivate();
}

TEST_F(AboutBoxTest, ResourceLibrary_isLoadedForTheDialogOnly_unlessItWasThereBefore)
{
    bool loadedDuringDialog = false;
    const auto answer = answerWith(CQvAboutDlg::okResult, [&] { loadedDuringDialog = resourceLibraryLoaded(); });
    const ComPtr<CQvCardsCtrl> card = makeComObject<CQvCardsCtrl>();

    card->AboutBox();
    EXPECT_TRUE(loadedDuringDialog);
    EXPECT_FALSE(resourceLibraryLoaded());

    const ModuleHandle preloaded = loadLibrary(resourceLibrary);
    ASSERT_TRUE(preloaded);
    card->AboutBox();
    EXPECT_TRUE(resourceLibraryLoaded()) << "a library loaded before the dialog was unloaded";
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_TRUE(shown[1].makersResources);
    freeLibrary(preloaded);
    EXPECT_FALSE(resourceLibraryLoaded());
}
