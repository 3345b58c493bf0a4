/*
 * Tests ScriptedModalBoxes, a ModalBoxes implementation that answers input boxes from a queue of
 * scripted replies and records every box shown. An input box with no reply left throws, and the
 * box is recorded as unexpected.
 */
#include "platform/dialogs/modalboxes.h"
#include "tests/support/scriptedmodalboxes.h"

#include <gtest/gtest.h>

using testing_support::ScriptedModalBoxes;
using Kind = ScriptedModalBoxes::Kind;

TEST(ScriptedModalBoxes, AnswersFromTheScriptAndRecordsEveryBoxInOrder)
{
    ScriptedModalBoxes script;
    // The four replies are used by input boxes in order. The message box below takes none of them.
    script.answer("12.9").cancel().acceptDefault().answer("");
    platform::ModalBoxes& boxes = script;
    EXPECT_EQ(boxes.inputBox("How much?", "Built-In ATM", "100"), "12.9");
    // A cancel gives an empty answer and is recorded as cancelled.
    EXPECT_EQ(boxes.inputBox("How much?", "Built-In ATM", "100"), "");
    boxes.messageBox("No money withdrawn.", "Built-In ATM");
    EXPECT_EQ(boxes.inputBox("How much?", "Built-In ATM", "100"), "100");
    // A scripted empty answer also gives "", but is recorded as not cancelled, which is the only
    // way to tell it from a cancel.
    EXPECT_EQ(boxes.inputBox("How much?", "Built-In ATM", "100"), "");

    const auto& shown = script.shown();
    ASSERT_EQ(shown.size(), 5);
    const struct {
        Kind kind;
        const char* text;
        const char* answer;
        bool cancelled;
    } expected[] = {
        {Kind::Input, "How much?", "12.9", false},
        {Kind::Input, "How much?", "", true},
        {Kind::Message, "No money withdrawn.", "", false},
        {Kind::Input, "How much?", "100", false},
        {Kind::Input, "How much?", "", false},
    };
    for (int i = 0; i < shown.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(shown[i].kind, expected[i].kind);
        EXPECT_EQ(shown[i].text, expected[i].text);
        EXPECT_EQ(shown[i].title, "Built-In ATM");
        // Message boxes record no default answer.
        EXPECT_EQ(shown[i].defaultAnswer, expected[i].kind == Kind::Input ? "100" : "");
        EXPECT_EQ(shown[i].answer, expected[i].answer);
        EXPECT_EQ(shown[i].cancelled, expected[i].cancelled);
    }
    EXPECT_TRUE(script.unexpected().isEmpty());
    EXPECT_EQ(script.unusedAnswers(), 0u);
}

TEST(ScriptedModalBoxes, AnInputBoxWithoutAScriptedAnswerFailsLoudly)
{
    ScriptedModalBoxes script;
    script.messageBox("Hello", "Vorbix!");
    // With an empty script, the message box before this passes, but the input box throws. It is
    // still counted among the boxes shown, hence 2.
    EXPECT_THROW(script.inputBox("How much?", "Built-In ATM", "100"), ScriptedModalBoxes::UnexpectedBox);
    ASSERT_EQ(script.unexpected().size(), 1);
    EXPECT_TRUE(script.unexpected()[0].contains("How much?"));
    EXPECT_EQ(script.shown().size(), 2);

    script.answer("5").answer("6");
    script.inputBox("How much?", "Built-In ATM", "100");
    // Two replies were given and one was used, so one is left over.
    EXPECT_EQ(script.unusedAnswers(), 1u);
}
