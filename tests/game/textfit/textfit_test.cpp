// Every text of the main, options and about windows fits its control under
// the desktop settings this test is run with (tests/game/textfit/
// CMakeLists.txt): nothing cut at either end, no caption running into the
// next, no line of the about window's panel dropped. The windows are laid
// out at the scale the program takes from the desktop.

#include "game/table/formmain.h"

#include "game/windows/desktopscale.h"
#include "game/windows/formabout.h"
#include "game/windows/formoptions.h"
#include "game/windows/tabcontrol.h"
#include "ui_formmain.h"

#include "platform/dialogs/modalboxes.h"
#include "platform/graphics/layoutscale.h"
#include "tests/support/scriptedmodalboxes.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// The desktop's default font, where the run stands in for a desktop whose
// settings give one, and the program's scale from the desktop.
void takeTheDesktopsScale()
{
    if (const char* points = std::getenv("VORBIX_TEST_DESKTOP_FONT_POINTS")) {
        QFont font = QApplication::font();
        font.setPointSizeF(QByteArray(points).toDouble());
        QApplication::setFont(font);
    }
    platform::setLayoutScale(vorbix::desktopLayoutScale());
}

QString visible(const QString& text)
{
    // Trailing blanks take room but show nothing.
    QString shown = text;
    while (shown.endsWith(QLatin1Char(' '))) shown.chop(1);
    return shown;
}

QString nameOf(const QWidget* widget, const QString& text)
{
    return QStringLiteral("%1 \"%2\"")
        .arg(widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                            : widget->objectName(),
             text);
}

// What does not fit in `window`, one line each: the control, its text, the
// room the text needs and the room it has.
QStringList cutTexts(QWidget& window)
{
    QStringList cut;
    const auto report = [&](const QWidget* w, const QString& text, QSize needs, QSize has) {
        if (needs.width() > has.width() || needs.height() > has.height())
            cut << QStringLiteral("%1 needs %2x%3, has %4x%5")
                       .arg(nameOf(w, text))
                       .arg(needs.width())
                       .arg(needs.height())
                       .arg(has.width())
                       .arg(has.height());
    };
    for (QLabel* label : window.findChildren<QLabel*>()) {
        if (!label->isVisibleTo(&window) || label->text().isEmpty()) continue;
        const QFontMetrics fm(label->font());
        const QRect room = label->contentsRect();
        if (label->wordWrap()) {
            report(label, label->text(), QSize(0, label->heightForWidth(room.width())), room.size());
            continue;
        }
        report(label, label->text(), QSize(fm.horizontalAdvance(visible(label->text())), fm.ascent() + fm.descent()),
               room.size());
        // A line of a panel keeps inside its panel.
        if (QWidget* panel = label->parentWidget(); panel && panel != &window && panel->layout()) {
            const QRect inPanel = label->geometry();
            if (!panel->contentsRect().contains(inPanel))
                cut << QStringLiteral("%1 lies outside its panel").arg(nameOf(label, label->text()));
        }
    }
    for (QPushButton* button : window.findChildren<QPushButton*>()) {
        if (!button->isVisibleTo(&window) || button->text().isEmpty()) continue;
        const QFontMetrics fm(button->font());
        QStyleOptionButton option;
        option.initFrom(button);
        const QRect room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        report(button, button->text(), QSize(fm.horizontalAdvance(button->text()), fm.ascent() + fm.descent()),
               room.size());
    }
    for (QLineEdit* box : window.findChildren<QLineEdit*>()) {
        if (!box->isVisibleTo(&window)) continue;
        const QFontMetrics fm(box->font());
        QStyleOptionFrame option;
        option.initFrom(box);
        option.lineWidth = box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box) : 0;
        QRect room = box->style()->subElementRect(QStyle::SE_LineEditContents, &option, box);
        // The box keeps a margin of two pixels either side of its text.
        room.adjust(2, 0, -2, 0);
        report(box, box->text(), QSize(fm.horizontalAdvance(box->text()), fm.ascent() + fm.descent()), room.size());
    }
    for (QTabBar* bar : window.findChildren<QTabBar*>()) {
        if (!bar->isVisibleTo(&window)) continue;
        const QFontMetrics fm(bar->font());
        const int space = bar->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, bar);
        for (int i = 0; i < bar->count(); ++i) {
            const QRect tab = bar->tabRect(i);
            report(bar, bar->tabText(i), QSize(fm.horizontalAdvance(bar->tabText(i)) + space, fm.height()), tab.size());
        }
    }
    return cut;
}

void show(QWidget& window)
{
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::processEvents();
}

class TextFit : public ::testing::Test {
protected:
    static void SetUpTestSuite() { takeTheDesktopsScale(); }

    TextFit()
    {
        FormMain::Services services;
        services.soundFolder = QStringLiteral("/nonexistent/no-sounds"); // silent
        services.boxes = std::make_unique<testing_support::ScriptedModalBoxes>();
        form = std::make_unique<FormMain>(std::move(services));
        form->Form_Load();
        form->Timer1.stop();
    }

    std::unique_ptr<FormMain> form;
};

TEST_F(TextFit, MainWindow_cutsNoText)
{
    show(*form);
    const QStringList cut = cutTexts(*form);
    EXPECT_TRUE(cut.isEmpty()) << "at the layout scale " << platform::layoutScale() << ":\n"
                               << cut.join(QLatin1Char('\n')).toStdString();
}

TEST_F(TextFit, OptionsWindow_cutsNoText_onEitherPage)
{
    vorbix::FormOptions options(*form, form.get());
    show(options);
    for (int page : {0, 1}) {
        SCOPED_TRACE(page);
        options.SSTab1()->setCurrentIndex(page);
        QCoreApplication::processEvents();
        const QStringList cut = cutTexts(options);
        EXPECT_TRUE(cut.isEmpty()) << "at the layout scale " << platform::layoutScale() << ":\n"
                                   << cut.join(QLatin1Char('\n')).toStdString();
    }
}

TEST_F(TextFit, AboutWindow_cutsNoText_andShowsEveryLineOfItsPanel)
{
    vorbix::FormAbout about(*form, form.get());
    show(about);
    const QStringList cut = cutTexts(about);
    EXPECT_TRUE(cut.isEmpty()) << "at the layout scale " << platform::layoutScale() << ":\n"
                               << cut.join(QLatin1Char('\n')).toStdString();
}

// The scale the windows are laid out at follows the desktop: 1 at the design's
// settings and on a denser screen (where the device pixel ratio does the
// work), 1.5 at 144 dots per inch, 2 with a 16-point font.
TEST_F(TextFit, LayoutScale_followsTheDesktopsTextSize)
{
    const double dpi = form->logicalDpiY();
    const double points = QApplication::font().pointSizeF();
    const double expected = dpi >= 144 ? 1.5 : points >= 16 ? 2.0 : 1.0;
    EXPECT_EQ(platform::layoutScale(), expected) << dpi << " dpi, " << points << " pt";
    EXPECT_EQ(form->controls().centralwidget->size(), QSize(qRound(620 * expected), qRound(453 * expected)));
}

} // namespace
