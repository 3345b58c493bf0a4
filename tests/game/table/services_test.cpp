// The table's services: what is given is what the table uses, and what is
// left empty is the real one.

#include "game/table/tableservices.h"

#include "platform/dialogs/qtmodalboxes.h"
#include "platform/runtime/programfolder.h"
#include "tests/support/fixedtimeofday.h"
#include "tests/support/scriptedmodalboxes.h"
#include "tests/support/scriptedrandomsource.h"

#include <gtest/gtest.h>

namespace {

TEST(TableServices, EmptyOnes_areTheRealOnes)
{
    const vorbix::TableServices real = vorbix::withRealServices({});
    ASSERT_TRUE(real.player);
    EXPECT_EQ(real.soundFolder, platform::programFolder());
    EXPECT_TRUE(dynamic_cast<platform::SystemTimeOfDay*>(real.clock.get()));
    EXPECT_TRUE(dynamic_cast<platform::QtModalBoxes*>(real.boxes.get()));
    // The default seed's values, so that a table draws alike until its first deal reseeds it.
    auto* random = dynamic_cast<platform::SeededRandomSource*>(real.random.get());
    ASSERT_TRUE(random);
    platform::SeededRandomSource defaultSeed;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(random->next(), defaultSeed.next());
}

TEST(TableServices, GivenOnes_areKept_evenWhereOthersAreLeftEmpty)
{
    vorbix::TableServices given;
    given.soundFolder = QStringLiteral("/sounds");
    auto* random = new testing_support::ScriptedRandomSource;
    given.random.reset(random);
    auto* boxes = new testing_support::ScriptedModalBoxes;
    given.boxes.reset(boxes);
    const vorbix::TableServices mixed = vorbix::withRealServices(std::move(given));
    EXPECT_EQ(mixed.soundFolder, "/sounds");
    EXPECT_EQ(mixed.random.get(), random);
    EXPECT_EQ(mixed.boxes.get(), boxes);
    EXPECT_TRUE(mixed.player);
    EXPECT_TRUE(dynamic_cast<platform::SystemTimeOfDay*>(mixed.clock.get()));
}

} // namespace
