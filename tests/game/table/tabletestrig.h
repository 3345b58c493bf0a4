#pragma once

#include "game/table/formmain.h"

#include "platform/dialogs/modalboxes.h"
#include "platform/multimedia/multimediaplayer.h"
#include "platform/runtime/numbertext.h"
#include "tests/platform/multimedia/fakeaudiooutput.h"
#include "tests/platform/multimedia/fakesteadyclock.h"
#include "tests/support/fixedtimeofday.h"
#include "tests/support/scriptedmodalboxes.h"
#include "tests/support/scriptedrandomsource.h"

#include <gtest/gtest.h>

#include <QList>
#include <QTemporaryDir>

#include <memory>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace tabletest {

// Parameter tables print as their row number only.
template <class T>
std::string rowName(const ::testing::TestParamInfo<T>& info)
{
    return "row" + std::to_string(info.index);
}

// Card numbers as the draw makes them: n = suit * 13 + value, 1 to 52.
enum Suit { Clubs = 0, Diamonds = 1, Hearts = 2, Spades = 3 };
constexpr int card(Suit suit, int value)
{
    return suit * 13 + value;
}
// The random value that draws card n.
inline float drawOf(int n)
{
    return (static_cast<float>(n) - 0.5f) / 52.0f;
}

// The playing time of each cue's wave file, distinct per cue so that a played
// buffer tells which cue it was.
constexpr int cueMilliseconds[8] = {0, 300, 120, 130, 140, 250, 260, 170};

// The scripted boxes, noting for each box which cue was played last before it.
class CueNotingBoxes final : public platform::ModalBoxes {
public:
    CueNotingBoxes(testing_support::ScriptedModalBoxes& inner, std::function<int()> lastCue)
        : inner_(inner), lastCue_(std::move(lastCue))
    {
    }
    void messageBox(const QString& text, const QString& title) override;
    QString inputBox(const QString& prompt, const QString& title, const QString& defaultAnswer) override;

    QList<int> cueBeforeBox;
    QList<int> cueCountAtBox;

private:
    testing_support::ScriptedModalBoxes& inner_;
    std::function<int()> lastCue_;
};

// Waits until `form`, loaded, has painted its first frame and opened its
// start sound; false if that does not come within 5 s.
bool showFirstFrame(FormMain& form);

// The real table window on a fake sound device, with every cue's wave file in
// a folder of its own (or none, for the silent table), started as the
// program starts it. Its other services: the scripted boxes (noting the cue
// before each box), a scripted card source, and a clock of day that stands
// at 45296.25 s. Timer1 is stopped: the tests tick it themselves.
class TableRig : public ::testing::Test {
protected:
    // `firstFrame`: waits for the first frame (showFirstFrame) before the test.
    explicit TableRig(bool withSounds = true, bool firstFrame = true);
    ~TableRig() override;

    // The cues played so far, in order (0 for a buffer of no known cue).
    QList<int> cues() const;
    int lastCue() const;

    void script(std::initializer_list<int> cardNumbers);
    // Chooses a menu item: it acts once the event loop runs, which this does.
    void choose(QAction* menuItem);
    void placeBet();
    // Ticks Timer1 until the round reaches `step` (bounded).
    void tickUntilStep(int step);
    // Ticks until the round has closed (bounded).
    void tickUntilClosed();
    // A bet and the first two cards, up to the tie test.
    void dealFirstTwo(int player, int dealer);
    // A whole round whose first two cards tie, with Attack and the vorbix cards.
    void playVorbixRound(int player5, int dealer8);

    const Ui::FormMain& ui() const { return form->controls(); }
    QString text1() const;
    QString text2() const;
    QString text3() const;
    QList<testing_support::ScriptedModalBoxes::ShownBox> messages() const;

    QTemporaryDir folder;
    testing_support::FakeSteadyClock clock;
    testing_support::FakeAudioOutput* device = nullptr;
    testing_support::ScriptedModalBoxes boxes;
    // The boxes and the card source, given to the table, which owns them from then on.
    std::unique_ptr<CueNotingBoxes> notingBoxSource =
        std::make_unique<CueNotingBoxes>(boxes, [this] { return lastCue(); });
    CueNotingBoxes& notingBoxes = *notingBoxSource;
    std::unique_ptr<testing_support::ScriptedRandomSource> cardSource =
        std::make_unique<testing_support::ScriptedRandomSource>();
    testing_support::ScriptedRandomSource& cards = *cardSource;
    std::unique_ptr<FormMain> form;
};

} // namespace tabletest
