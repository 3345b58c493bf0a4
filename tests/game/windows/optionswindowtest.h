#pragma once

// The options window over a fake table of real card controls, shown and
// exposed, with the table's record of calls cleared: the ground of every
// options window test.

#include "faketable.h"

#include "game/windows/formoptions.h"

#include <gtest/gtest.h>

#include <QTest>

namespace vorbixtest {

class OptionsWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(table.cardsCreated()) << "the card control library is missing beside the tests";
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        table.calls.clear();
    }

    FakeTable table;
    vorbix::FormOptions form{table};
};

} // namespace vorbixtest
