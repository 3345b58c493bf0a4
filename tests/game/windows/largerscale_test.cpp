// The side windows laid out at a larger scale, as a desktop with larger text
// asks: every twip of the design at that scale, the design's fonts with it,
// the cards at their larger size; and the pictures drawn from their art for
// the density they are shown at.

#include "faketable.h"

#include "game/windows/densepicture.h"
#include "game/windows/formabout.h"
#include "game/windows/formoptions.h"
#include "game/windows/picturebox.h"
#include "game/windows/tabcontrol.h"

#include "platform/graphics/layoutscale.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

using namespace vorbix;
using namespace vorbixtest;

namespace {

struct LayoutScaleScope {
    explicit LayoutScaleScope(double scale) { platform::setLayoutScale(scale); }
    ~LayoutScaleScope() { platform::setLayoutScale(1.0); }
};

// At 1.5, a rectangle in twips lands with each edge rounded: 6765 twips
// (451 pixels) at 676.5, so at 677.
TEST(LargerScale, OptionsWindow_atOneAndAHalf_placesEveryTwipAtTheScale_cardsKeepTheirSize)
{
    const LayoutScaleScope scale(1.5);
    FakeTable table;
    FormOptions form(table);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QCoreApplication::processEvents();

    EXPECT_EQ(form.size(), QSize(848, 402));
    TabControl* tab = form.SSTab1();
    EXPECT_EQ(tab->geometry(), QRect(9, 11, 825, 357));
    EXPECT_EQ(form.Command1()->geometry(), QRect(677, 353, 148, 37));
    for (int i = 0; i < 2; ++i) EXPECT_EQ(tab->tabBar()->tabRect(i).size(), QSize(206, 30)) << "tab " << i;

    // Card 9 at (2460, 1680) and picture 3 at (2130, 195) of the tab control.
    const platform::ControlWidget* card = form.QvCardDeck1(9);
    EXPECT_EQ(card->mapTo(tab, QPoint(0, 0)), QPoint(246, 168));
    EXPECT_EQ(card->size(), QSize(107, 143)) << "Autosize keeps a card of the card size at the scale";
    tab->setCurrentIndex(1);
    QCoreApplication::processEvents();
    const PictureBox* brick = form.Picture1(FormOptions::Brick);
    EXPECT_EQ(brick->mapTo(tab, QPoint(0, 0)), QPoint(213, 20));
    EXPECT_EQ(brick->size(), QSize(194, 292));
}

TEST(LargerScale, AboutWindow_atTwice_growsItsControlsAndTheDesignsFonts)
{
    const LayoutScaleScope scale(2.0);
    FakeTable table;
    FormAbout form(table);
    EXPECT_EQ(form.size(), QSize(642, 500));
    EXPECT_EQ(form.Picture2()->geometry(), QRect(14, 16, 320, 278));
    EXPECT_EQ(form.Picture3()->geometry(), QRect(14, 296, 320, 128));
    EXPECT_EQ(form.Command1()->geometry(), QRect(14, 440, 320, 48));
    EXPECT_EQ(form.Label2()->geometry(), QRect(354, 368, 272, 120));
    const double dpiFactor = 96.0 / form.logicalDpiY();
    EXPECT_DOUBLE_EQ(form.Label2()->font().pointSizeF(), 16.5 * dpiFactor);
    QList<double> panel;
    for (const QLabel* line : form.Picture3()->findChildren<QLabel*>()) panel << line->font().pointSizeF();
    EXPECT_EQ(panel, (QList<double>{18 * dpiFactor, 13.5 * dpiFactor, 13.5 * dpiFactor}));
}

// A picture's art for a density: its own up to 1, the art of the next scale
// up between (1.5 from that of 2), that of 3 beyond; a scale whose file is
// missing gives the one below.
TEST(DensePicture, Art_isTheNextScaleUp_fromTheFilesBesideThePicture)
{
    const DensePicture wood = FormOptions::tablePicture(FormOptions::Wood);
    ASSERT_EQ(wood.size(), QSize(640, 480));
    const QImage two(QStringLiteral(TABLE_WOOD_2X_PATH));
    const QImage three(QStringLiteral(TABLE_WOOD_3X_PATH));
    ASSERT_EQ(two.size(), QSize(1280, 960));
    ASSERT_EQ(three.size(), QSize(1920, 1440));
    const struct {
        double density;
        QSize size;
    } cases[] = {{0.75, {640, 480}}, {1.0, {640, 480}},   {1.25, {1280, 960}}, {1.5, {1280, 960}},
                 {2.0, {1280, 960}}, {2.5, {1920, 1440}}, {3.0, {1920, 1440}}, {4.0, {1920, 1440}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.density);
        const QImage art = wood.art(c.density);
        ASSERT_EQ(art.size(), c.size);
        if (c.size == two.size()) {
            EXPECT_EQ(art.convertToFormat(QImage::Format_RGB32), two.convertToFormat(QImage::Format_RGB32));
        }
        if (c.size == three.size()) {
            EXPECT_EQ(art.convertToFormat(QImage::Format_RGB32), three.convertToFormat(QImage::Format_RGB32));
        }
    }
    const DensePicture withoutThree(wood.image(), QStringLiteral(TABLE_WOOD_2X_PATH),
                                    QStringLiteral("/nonexistent.jpg"));
    EXPECT_EQ(withoutThree.art(3.0).size(), QSize(1280, 960));
    const DensePicture alone(wood.image());
    EXPECT_EQ(alone.art(2.0).size(), QSize(640, 480));
}

// Shown on a device: pixel for pixel at one device pixel to its pixel and at
// the art's own density; between, the art reduced to the size it takes.
TEST(DensePicture, Shown_isThePictureOrItsArt_atTheSizeItTakesOnTheDevice)
{
    const DensePicture wood = FormOptions::tablePicture(FormOptions::Wood);
    EXPECT_EQ(wood.shown(1.0, 1.0), wood.image());
    const QImage atTwo = wood.shown(1.0, 2.0);
    EXPECT_EQ(atTwo.size(), QSize(1280, 960));
    EXPECT_EQ(atTwo.devicePixelRatio(), 2.0);
    EXPECT_EQ(atTwo.convertToFormat(QImage::Format_RGB32),
              QImage(QStringLiteral(TABLE_WOOD_2X_PATH)).convertToFormat(QImage::Format_RGB32));
    const QImage laidOut = wood.shown(1.5, 1.0);
    EXPECT_EQ(laidOut.size(), QSize(960, 720));
    EXPECT_EQ(laidOut.devicePixelRatio(), 1.0);
    const QImage both = wood.shown(1.25, 1.5);
    EXPECT_EQ(both.size(), QSize(1200, 900)); // 640 x 1.875
}

} // namespace
