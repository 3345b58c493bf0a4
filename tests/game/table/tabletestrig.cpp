/*
 * Builds the real table window on a fake sound device, a fixed clock, scripted boxes and a
 * scripted card source, then drives it by scripting draws, clicking controls and ticking Timer1 by
 * hand. Each played buffer maps back to its cue by byte size, because every cue's wave file lasts
 * a different time. Every box passes through CueNotingBoxes, which records the last cue heard
 * before it.
 */
#include "tabletestrig.h"

#include "tests/platform/multimedia/wavefixtures.h"

#include "ui_formmain.h"

#include <QDeadlineTimer>
#include <QTest>

namespace tabletest {

namespace {

// Index 0 means no cue, so cue numbers 1 to 7 index this table directly.
const char* const cueFileNames[8] = {nullptr,      "START.WAV", "DEAL.WAV", "PULL.WAV",
                                     "NOTIFY.WAV", "WIN.WAV",   "LOSE.WAV", "MSG.WAV"};

// Rebuilds each cue's samples in the rig's wave format and matches them by size; returns 0 when no
// cue matches.
int cueOfBytes(qsizetype bytes)
{
    for (int cue = 1; cue <= 7; ++cue)
        if (testing_support::waveSamples({22050, 1, 16, cueMilliseconds[cue]}).size() == bytes) return cue;
    return 0;
}

} // namespace

void CueNotingBoxes::messageBox(const QString& text, const QString& title)
{
    // Records the cue before forwarding, so sounds the box's own handling triggers are not
    // counted.
    cueBeforeBox << lastCue_();
    inner_.messageBox(text, title);
}

QString CueNotingBoxes::inputBox(const QString& prompt, const QString& title, const QString& defaultAnswer)
{
    cueBeforeBox << lastCue_();
    return inner_.inputBox(prompt, title, defaultAnswer);
}

TableRig::TableRig(bool withSounds, bool firstFrame)
{
    if (withSounds)
        for (int cue = 1; cue <= 7; ++cue)
            testing_support::writeFile(folder.filePath(QString::fromLatin1(cueFileNames[cue])),
                                       testing_support::waveFile({22050, 1, 16, cueMilliseconds[cue]}));
    // The raw pointer is kept before ownership moves into the player, and it stays valid while the
    // form lives.
    auto output = std::make_unique<testing_support::FakeAudioOutput>(clock);
    device = output.get();
    FormMain::Services services;
    services.player = std::make_unique<platform::MultimediaPlayer>(std::move(output), clock);
    services.soundFolder = folder.path();
    // After these moves the owning pointers are null, but `cards` and `notingBoxes` still refer to
    // the objects the form now owns.
    services.random = std::move(cardSource);
    services.clock = std::make_unique<testing_support::FixedTimeOfDay>(45296.25f);
    services.boxes = std::move(notingBoxSource);
    form = std::make_unique<FormMain>(std::move(services));
    form->Form_Load();
    // With Timer1 stopped, the tests tick it themselves and the rounds run deterministically.
    form->Timer1.stop();
    // As the program's, the start sound opens once the first frame is painted.
    if (firstFrame) {
        EXPECT_TRUE(showFirstFrame(*form));
    }
}

bool showFirstFrame(FormMain& form)
{
    if (!QTest::qWaitForWindowExposed(&form)) return false;
    QDeadlineTimer deadline(5000);
    // Polls in 20 ms slices until the player reports "Open" or the 5 s deadline passes.
    while (form.WAVPlayer().command() != QLatin1String("Open") && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return form.WAVPlayer().command() == QLatin1String("Open");
}

TableRig::~TableRig()
{
    // Any box the script did not expect fails the test at teardown.
    EXPECT_TRUE(boxes.unexpected().isEmpty()) << boxes.unexpected().join(u'\n').toStdString();
}

QList<int> TableRig::cues() const
{
    QList<int> result;
    for (const auto& played : device->played) result << cueOfBytes(played.samples.size());
    return result;
}

int TableRig::lastCue() const
{
    return device->played.empty() ? 0 : cueOfBytes(device->played.back().samples.size());
}

void TableRig::script(std::initializer_list<int> cardNumbers)
{
    for (int n : cardNumbers) cards.then(drawOf(n));
}

void TableRig::choose(QAction* menuItem)
{
    menuItem->trigger();
    // Delivers the trigger's posted events so its effect happens before this returns.
    QCoreApplication::sendPostedEvents();
}

void TableRig::placeBet()
{
    ui().Command3->click();
}

void TableRig::tickUntilStep(int step)
{
    // The 20-tick cap makes a stuck round fail the assert instead of hanging.
    for (int i = 0; i < 20 && form->Deal_Step != step; ++i) form->Timer1_Timer();
    ASSERT_EQ(form->Deal_Step, step);
}

void TableRig::tickUntilClosed()
{
    for (int i = 0; i < 20 && form->Dealing != 0; ++i) form->Timer1_Timer();
    ASSERT_EQ(form->Dealing, 0);
}

void TableRig::dealFirstTwo(int player, int dealer)
{
    script({player, dealer});
    placeBet();
    ASSERT_EQ(form->Dealing, 1);
    tickUntilStep(3);
}

void TableRig::playVorbixRound(int player5, int dealer8)
{
    // Two sevens tie, and one more tick enables Attack; the next two draws then go to the vorbix
    // cards.
    dealFirstTwo(card(Hearts, 7), card(Spades, 7));
    form->Timer1_Timer();
    ASSERT_TRUE(ui().Command2->isEnabled());
    script({player5, dealer8});
    ui().Command2->click();
    tickUntilClosed();
}

QString TableRig::text1() const
{
    return ui().Text1->text();
}
QString TableRig::text2() const
{
    return ui().Text2->text();
}
QString TableRig::text3() const
{
    return ui().Text3->text();
}

QList<testing_support::ScriptedModalBoxes::ShownBox> TableRig::messages() const
{
    return boxes.shown();
}

} // namespace tabletest
