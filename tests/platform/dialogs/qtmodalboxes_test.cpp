/*
 * Tests the Qt input and message boxes through ModalAutomation, whose callback receives each
 * dialog as it is shown and plays the user. The tests check the title, prompt, default text and
 * buttons, and what the box returns. They also check that a dialog the callback leaves open is
 * closed after a timeout.
 */
#include "platform/dialogs/modalboxes.h"
#include "platform/dialogs/qtmodalboxes.h"
#include "tests/support/modalautomation.h"

#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include <functional>

using testing_support::ModalAutomation;

namespace {
// Used both for the box's prompt and for the check of its label.
const QString atmPrompt = QStringLiteral("Please indicate how much cash you want to withdraw.");

// Presses a button of the input box the way the player would.
void press(QWidget& dialog, QDialogButtonBox::StandardButton which)
{
    // Takes the first button box among the dialog's children.
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    ASSERT_TRUE(buttons);
    ASSERT_TRUE(buttons->button(which));
    buttons->button(which)->click();
}
} // namespace

TEST(QtModalBoxes, InputBoxGivesTheFieldOnOkAndEmptyOnCancel)
{
    const struct {
        const char* name;
        std::function<void(QWidget&, QLineEdit&)> player;
        QString expected;
    } cases[] = {
        {"OK keeps the default", [](QWidget& d, QLineEdit&) { press(d, QDialogButtonBox::Ok); }, "100"},
        {"typed amount",
         [](QWidget& d, QLineEdit& field) {
             field.setText("250");
             press(d, QDialogButtonBox::Ok);
         },
         "250"},
        {"cleared field",
         [](QWidget& d, QLineEdit& field) {
             field.clear();
             press(d, QDialogButtonBox::Ok);
         },
         ""},
        {"Cancel", [](QWidget& d, QLineEdit&) { press(d, QDialogButtonBox::Cancel); }, ""},
        {"Cancel after typing",
         [](QWidget& d, QLineEdit& field) {
             field.setText("250");
             press(d, QDialogButtonBox::Cancel);
         },
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Built before the call, so it is ready when the modal box opens. A new one is made for
        // each case.
        ModalAutomation player([&](QWidget& dialog) {
            EXPECT_EQ(dialog.windowTitle(), "Built-In ATM");
            auto* label = dialog.findChild<QLabel*>();
            ASSERT_TRUE(label);
            EXPECT_EQ(label->text(), atmPrompt);
            auto* field = dialog.findChild<QLineEdit*>();
            ASSERT_TRUE(field);
            // The default answer is all selected, so typing replaces it.
            EXPECT_EQ(field->selectedText(), "100");
            c.player(dialog, *field);
        });
        // Blocks until the dialog closes, then returns the field's text or an empty string.
        const QString answer = platform::QtModalBoxes().inputBox(atmPrompt, "Built-In ATM", "100");
        EXPECT_TRUE(player.acted());
        EXPECT_FALSE(player.timedOut());
        EXPECT_EQ(answer, c.expected);
        // A cancelled box and an OK on a cleared field both give an empty string, so a caller
        // cannot tell them apart by the answer.
        EXPECT_TRUE(answer.isEmpty() == c.expected.isEmpty());
    }
}

TEST(QtModalBoxes, MessageBoxIsInformationWithOneOkButton)
{
    ModalAutomation player([](QWidget& shown) {
        auto* box = qobject_cast<QMessageBox*>(&shown);
        ASSERT_TRUE(box);
        EXPECT_EQ(box->icon(), QMessageBox::Information);
        EXPECT_EQ(box->windowTitle(), "Vorbix!");
        EXPECT_EQ(box->text(), "No money withdrawn.");
        EXPECT_EQ(box->buttons().size(), 1);
        ASSERT_TRUE(box->button(QMessageBox::Ok));
        box->button(QMessageBox::Ok)->click();
    });
    platform::QtModalBoxes().messageBox("No money withdrawn.", "Vorbix!");
    EXPECT_TRUE(player.acted());
    EXPECT_FALSE(player.timedOut());
}

TEST(ModalAutomation, RejectsADialogItsActionLeftOpen)
{
    // Waits 50 ms with a callback that does nothing. The box is then closed and the answer is
    // empty, as with Cancel.
    ModalAutomation idle([](QWidget&) {}, std::chrono::milliseconds(50));
    EXPECT_EQ(platform::QtModalBoxes().inputBox("How much?", "Built-In ATM", "100"), "");
    EXPECT_TRUE(idle.acted());
    EXPECT_TRUE(idle.timedOut());
}
