/*
 * Tests CQvAboutDlg in two ways. ScopedTestAnswerer hands the dialog to a callback instead of
 * showing it, and the callback's return value becomes DoModal's result. The real modal dialog is
 * driven by ModalAutomation, which clicks or types once the dialog is up. Texts, captions and the
 * picture come from whatever module ResourceModuleScope makes the current resource source. The
 * WithMakerResources fixture loads libzolres32.so from beside the program for that, while other
 * tests point the source at modules with no or partial resources to check the built-in texts. Seen
 * copies what the answerer saw so the test can check it after DoModal returns.
 */
#include "platform/maker/zolrt60/qvaboutdlg.h"
#include "platform/module/library.h"
#include "platform/module/modulestate.h"
#include "platform/module/resources.h"
#include "tests/support/modalautomation.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <functional>
#include <optional>

using namespace platform;
using testing_support::ModalAutomation;

namespace {

// What libzolres32.so says, as the dialog should show it.
const QString makerTitle = QStringLiteral("About QvCardDeck");
// Compared as a whole QStringList, so both the order and the number of lines must match what the
// dialog reads from the resource library.
const QStringList makerLines = {
    QStringLiteral("QvCardDeck Control"),
    QStringLiteral("Version 2.00"),
    QStringLiteral("Zolvane Games & Controls"),
    QStringLiteral("Copyright © 1996-1997 Zolvane Games & Controls. All rights reserved."),
    QStringLiteral("www.zolvane.example.com"),
};

// What the dialog shows of a dialog run, copied out while it runs.
struct Seen {
    // These defaults stay in Seen only if the answerer is never called, because the answerer
    // overwrites every field at once.
    QWidget* parent = nullptr;
    int flags = -1;
    QString title;
    QStringList lines;
    QString registerCaption;
    QString okCaption;
    bool hasPicture = false;
    QSize pictureSize;
};

// Runs one dialog under an answerer that records what it saw and answers `answer`.
Seen runAnswered(QWidget* parent, int flags, int answer = CQvAboutDlg::okResult, int* result = nullptr)
{
    Seen seen;
    // The answerer is in effect for the lifetime of this object. DoModal below calls the lambda
    // instead of showing a window. The lambda captures seen and answer by reference, and both
    // outlive it.
    CQvAboutDlg::ScopedTestAnswerer answerer([&](const CQvAboutDlg& dlg) {
        seen = {dlg.parent(),          dlg.flags(),     dlg.title(),      dlg.lines(),
                dlg.registerCaption(), dlg.okCaption(), dlg.hasPicture(), dlg.picture().size()};
        return answer;
    });
    CQvAboutDlg dlg(parent, flags);
    // DoModal returns whatever the lambda returned, even values such as 0 or -123 that belong to
    // no button, as the TestAnswerer cases show.
    const int r = dlg.DoModal();
    // The result pointer is optional, and callers that pass null only want what the dialog showed.
    if (result) *result = r;
    return seen;
}

// Runs the real dialog, lets `player` act on it once it is up, and returns its result.
int runReal(QWidget* parent, const std::function<void(QDialog&)>& player)
{
    // wasDialog stays false when the modal widget is not a QDialog, so the check below reports a
    // wrong kind of window even though the player never ran.
    bool wasDialog = false;
    // The automation calls this once the modal widget is up. The player has to end the dialog by a
    // click, a key or deleting its parent, or DoModal keeps running until the automation gives up,
    // which timedOut() reports.
    ModalAutomation automation([&](QWidget& modal) {
        auto* dialog = qobject_cast<QDialog*>(&modal);
        wasDialog = dialog != nullptr;
        if (dialog) player(*dialog);
    });
    CQvAboutDlg dlg(parent, 0);
    const int result = dlg.DoModal();
    EXPECT_TRUE(automation.acted());
    EXPECT_TRUE(wasDialog);
    EXPECT_FALSE(automation.timedOut());
    return result;
}

// EXPECT_NE rather than ASSERT_NE because gtest's ASSERT macros only work in functions returning
// void. A missing button is recorded as a failure naming it, and null is returned.
QPushButton* button(QDialog& dialog, const char* name)
{
    auto* found = dialog.findChild<QPushButton*>(QLatin1String(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// Labels with empty text are left out, so the picture label, which holds only a pixmap, does not
// appear. The result can then be compared directly with makerLines.
QStringList textLabels(QDialog& dialog)
{
    QStringList texts;
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
        if (!label->text().isEmpty()) texts.append(label->text());
    }
    return texts;
}

// libzolres32.so loaded from beside the program by absolute path and made the
// current resource source, as the card control does around the dialog.
class WithMakerResources : public ::testing::Test {
protected:
    // Loads the library by absolute path next to the test executable, because loadLibrary refuses
    // bare or relative names. If it is missing, ASSERT_TRUE ends the test and prints the loader's
    // reason. Then source makes the library the current resource source for the test body.
    void SetUp() override
    {
        const auto path = moduleFileName(programModule()).parent_path() / "libzolres32.so";
        QString why;
        module = loadLibrary(path, &why);
        ASSERT_TRUE(module) << why.toStdString();
        source.emplace(module);
    }
    // The resource scope is ended before the library is freed, so the current source is switched
    // back before the module it names goes away.
    void TearDown() override
    {
        source.reset();
        if (module) freeLibrary(module);
    }

    ModuleHandle module;
    // Held in an optional so the scope can be built in SetUp only after the module has loaded, and
    // destroyed in TearDown at a chosen moment.
    std::optional<ResourceModuleScope> source;
};

} // namespace

// Checks every text, both captions and the 156 by 136 picture as read through the answerer. The
// last check shows DoModal leaves the current resource module as the fixture set it.
TEST_F(WithMakerResources, TextsAndPictureComeFromTheResourceLibrary)
{
    const Seen seen = runAnswered(nullptr, 0);
    EXPECT_EQ(seen.title, makerTitle);
    EXPECT_EQ(seen.lines, makerLines);
    EXPECT_EQ(seen.registerCaption, QStringLiteral("&Register..."));
    EXPECT_EQ(seen.okCaption, QStringLiteral("OK"));
    EXPECT_TRUE(seen.hasPicture);
    EXPECT_EQ(seen.pictureSize, QSize(156, 136));
    // The dialog reads the source; it never switches it.
    EXPECT_EQ(currentModuleState().resourceModule(), module);
}

// moduleContaining returns the module whose code holds moduleFileName, and the test treats that
// module as one with no resources at all. Answering registerResult also shows the answer passes
// through on this path, while the dialog falls back to a title of About and two built-in lines.
TEST(WithoutMakerResources, NoResourcesAtAll_giveTheBuiltInTextsAndNoPicture)
{
    // A module without any resources stands for a source that lacks zolres32's.
    ResourceModuleScope source(moduleContaining(reinterpret_cast<const void*>(&moduleFileName)));
    int result = 0;
    const Seen seen = runAnswered(nullptr, 0, CQvAboutDlg::registerResult, &result);
    EXPECT_EQ(result, CQvAboutDlg::registerResult);
    EXPECT_EQ(seen.title, QStringLiteral("About"));
    EXPECT_EQ(seen.lines, QStringList({QStringLiteral("Zolvane Control"), QStringLiteral("Zolvane Games & Controls")}));
    EXPECT_EQ(seen.registerCaption, QStringLiteral("&Register..."));
    EXPECT_EQ(seen.okCaption, QStringLiteral("OK"));
    EXPECT_FALSE(seen.hasPicture);
}

// The ASSERT proves the program does have a bitmap 1, so the hasPicture check shows that any
// bitmap 1 is not taken for the dialog's picture. The lines are the two built-in ones with the
// program's single string between them.
TEST(WithoutMakerResources, AControlsOwnResources_lendOnlyTheTextsTheyHave_andNoPicture)
{
    // The test program's resources are what a control library's are: its own
    // strings, its toolbox picture as bitmap 1, and here one maker text. The
    // toolbox picture must not pass for the maker's picture.
    ASSERT_TRUE(loadResource(programModule(), ResourceKind::Bitmap, 1));
    ResourceModuleScope source(programModule());
    const Seen seen = runAnswered(nullptr, 0);
    EXPECT_EQ(seen.title, QStringLiteral("About"));
    EXPECT_EQ(seen.lines,
              QStringList({QStringLiteral("Zolvane Control"), QStringLiteral("Version 9.99 of the test program"),
                           QStringLiteral("Zolvane Games & Controls")}));
    EXPECT_FALSE(seen.hasPicture);
}

// The cases cover a child parent, a top-level parent and null, flags 7 and -1, and answers 0 and
// -123 that no button gives. Each is passed through unchanged.
TEST(TestAnswerer, SeesParentAndFlags_andItsAnswerIsTheResult)
{
    QWidget window;
    auto* child = new QWidget(&window);
    const struct {
        QWidget* parent;
        int flags;
        int answer;
    } cases[] = {
        {child, 0, CQvAboutDlg::registerResult},
        {&window, 7, CQvAboutDlg::okResult},
        {nullptr, -1, 0},
        {nullptr, 0, -123},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        int result = 0;
        const Seen seen = runAnswered(c.parent, c.flags, c.answer, &result);
        EXPECT_EQ(seen.parent, c.parent);
        EXPECT_EQ(seen.flags, c.flags);
        EXPECT_EQ(result, c.answer);
    }
}

// The inner answerer hides the outer one while it lives: 22 first, then 11 once inner is gone. A
// null answerer brings back the real dialog even while outer is alive, and once all three scopes
// end the real dialog is shown again.
TEST(TestAnswerer, ScopesNest_andANullAnswererBringsBackTheRealDialog)
{
    const auto answerWith = [](int answer) { return [answer](const CQvAboutDlg&) { return answer; }; };
    {
        CQvAboutDlg::ScopedTestAnswerer outer(answerWith(11));
        {
            CQvAboutDlg::ScopedTestAnswerer inner(answerWith(22));
            EXPECT_EQ(CQvAboutDlg(nullptr, 0).DoModal(), 22);
        }
        EXPECT_EQ(CQvAboutDlg(nullptr, 0).DoModal(), 11);
        CQvAboutDlg::ScopedTestAnswerer none(nullptr);
        EXPECT_EQ(runReal(nullptr, [](QDialog& d) { button(d, "okButton")->click(); }), CQvAboutDlg::okResult);
    }
    // No answerer is active here any more, so the real dialog appears and is ended by its Register
    // button.
    EXPECT_EQ(runReal(nullptr, [](QDialog& d) { button(d, "registerButton")->click(); }), CQvAboutDlg::registerResult);
}

// The parent is a child widget of a shown window. The player checks modality, parent, title, label
// texts and picture, then clicks Register. pictureWidth stays 0 if no label is named makerPicture,
// so the width check fails rather than the lambda touching null.
TEST_F(WithMakerResources, RealDialog_RegisterEndsWith51904_andShowsTheResources)
{
    QWidget window;
    auto* control = new QWidget(&window);
    window.show();
    int pictureWidth = 0;
    // pictureWidth is captured by reference, filled in while the dialog is up and checked after
    // runReal returns.
    const int result = runReal(control, [&](QDialog& d) {
        EXPECT_TRUE(d.isModal());
        EXPECT_EQ(d.parentWidget(), control);
        EXPECT_EQ(d.windowTitle(), makerTitle);
        EXPECT_EQ(textLabels(d), makerLines);
        auto* picture = d.findChild<QLabel*>(QStringLiteral("makerPicture"));
        if (picture) pictureWidth = picture->pixmap().width();
        EXPECT_EQ(button(d, "registerButton")->text(), QStringLiteral("&Register..."));
        button(d, "registerButton")->click();
    });
    EXPECT_EQ(result, 51904);
    EXPECT_EQ(pictureWidth, 156);
}

TEST_F(WithMakerResources, RealDialog_OkEndsWith1_withAndWithoutParent)
{
    QWidget window;
    window.show();
    // The static_cast makes both elements QWidget*, so the braced list deduces one element type.
    for (QWidget* parent : {&window, static_cast<QWidget*>(nullptr)}) {
        EXPECT_EQ(runReal(parent, [](QDialog& d) { button(d, "okButton")->click(); }), CQvAboutDlg::okResult);
    }
}

// Enter gives okResult even with focus on the Register button, and Escape gives cancelResult, so
// neither key ever yields registerResult.
TEST_F(WithMakerResources, RealDialog_KeysNeverRegister)
{
    // Enter presses OK even while the Register button has the focus; Escape cancels.
    const int enter = runReal(nullptr, [](QDialog& d) {
        QPushButton* reg = button(d, "registerButton");
        reg->setFocus();
        QTest::keyClick(reg, Qt::Key_Return);
    });
    EXPECT_EQ(enter, CQvAboutDlg::okResult);
    const int escape = runReal(nullptr, [](QDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); });
    EXPECT_EQ(escape, CQvAboutDlg::cancelResult);
}

TEST_F(WithMakerResources, RealDialog_ParentDestroyedWhileOpen_cancelsWithoutCrashing)
{
    // The QPointer becomes null when the widget is deleted. That lets the lambda delete through
    // data() and lets the test confirm the deletion afterwards.
    QPointer<QWidget> window = new QWidget;
    window->show();
    CQvAboutDlg dlg(window, 0);
    // Deleting the parent while the dialog is modal must end DoModal with cancelResult and leave
    // dlg.parent() reading null.
    ModalAutomation automation([&](QWidget&) { delete window.data(); });
    EXPECT_EQ(dlg.DoModal(), CQvAboutDlg::cancelResult);
    EXPECT_TRUE(automation.acted());
    EXPECT_FALSE(automation.timedOut());
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(dlg.parent(), nullptr);
}
