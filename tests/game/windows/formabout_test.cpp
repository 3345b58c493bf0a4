// The about window: its frame and default button, and the table's look it
// takes each time it opens.

#include "faketable.h"

#include "game/windows/formabout.h"
#include "game/windows/picturebox.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace vorbix;
using namespace vorbixtest;

namespace {

// A point of the client area that no control covers.
const QPoint uncovered(300, 20);

// Grabs the form as drawn and converts it to RGB32, so its pixels can be compared with an asset's
// pixel values.
QImage shown(FormAbout& form)
{
    return form.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

TEST(FormAbout, Frame_isFixedWithCaptionOnly_withTheMakersPictureAndPanel)
{
    FakeTable table;
    FormAbout form(table);
    EXPECT_EQ(form.windowTitle(), "About Vorbix!");
    EXPECT_EQ(form.size(), QSize(321, 250));
    // Equal minimum and maximum sizes mean the window cannot be resized.
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
    EXPECT_FALSE(form.windowFlags() & Qt::WindowSystemMenuHint);
    EXPECT_FALSE(form.windowFlags() & Qt::WindowCloseButtonHint);

    EXPECT_EQ(form.Picture2()->picture().image().convertToFormat(QImage::Format_RGB32), asset(MAKER_PICTURE_PATH));
    const QImage panel = form.Picture3()->grab().toImage();
    // Samples four pixels in from the panel's right edge, at half its height, where the panel
    // should be white.
    EXPECT_EQ(panel.pixelColor(panel.width() - 4, panel.height() / 2), QColor(Qt::white));
    EXPECT_TRUE(form.Label2()->text().contains("example"));
    EXPECT_FALSE(form.Label2()->autoFillBackground());
}

TEST(FormAbout, TakesTheTablesPictureAndRuleColour_eachTimeItOpens)
{
    FakeTable table;
    struct Look {
        const char* file;
        QColor text;
    };
    // Each look pairs a table picture with the rule colour the about label must copy from the
    // table.
    const Look looks[] = {{TABLE_CLOTH_PATH, Qt::white}, {TABLE_WOOD_PATH, Qt::black}, {TABLE_MARBLE_PATH, Qt::white}};
    for (const Look& look : looks) {
        table.setBackgroundPicture(asset(look.file));
        // All twelve rule labels get the colour before the form is built, because the form reads
        // the look when it is constructed.
        for (int i = 0; i < 12; ++i) table.setLabel2Color(i, look.text);

        // A new form for each look shows that every opening reads the table again.
        FormAbout form(table);
        const QImage picture = asset(look.file);
        // Matching pixels at one point show the picture is drawn unscaled from its top-left
        // corner.
        EXPECT_EQ(shown(form).pixel(uncovered), picture.pixel(uncovered)) << look.file;
        EXPECT_EQ(form.Label2()->palette().color(QPalette::WindowText), look.text) << look.file;
    }
}

TEST(FormAbout, WithoutAPicture_showsItsOwnTealBackground)
{
    FakeTable table;
    // A null image stands for a table with no background picture.
    table.setBackgroundPicture(QImage());
    FormAbout form(table);
    EXPECT_EQ(shown(form).pixelColor(uncovered), QColor(0, 128, 128));
}

TEST(FormAbout, Enter_pressesOk_andClosesIt_Escape_doesNot)
{
    FakeTable table;
    FormAbout form(table);
    form.show();
    // Key clicks are sent only after the window is exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_TRUE(form.Command1()->isDefault());

    // Escape comes first. If it closed the window, the Return check below would prove nothing.
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_TRUE(form.isVisible());
    QTest::keyClick(&form, Qt::Key_Return);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

// The focus starts on OK, the window's only Tab stop; focused, OK is pressed
// by Space and by Enter.
TEST(FormAbout, FocusedOk_isPressedBySpace_andByEnter)
{
    const struct {
        const char* what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {
        {"Space", Qt::Key_Space, Qt::NoModifier},
        {"Enter", Qt::Key_Return, Qt::NoModifier},
        {"Enter on the keypad", Qt::Key_Enter, Qt::KeypadModifier},
    };
    for (const auto& k : keys) {
        SCOPED_TRACE(k.what);
        // A fresh table and form for each key, because each press closes the form.
        FakeTable table;
        FormAbout form(table);
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        ASSERT_EQ(form.focusWidget(), form.Command1());
        QTest::keyClick(form.Command1(), k.key, k.modifiers);
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(form.result(), QDialog::Accepted);
    }
}

} // namespace
