/*
 * Tests the building of dialogs from JSON dialog templates. It checks how dialog units become
 * pixels, the base cell for a font, the widget each template entry becomes (its id, kind, text,
 * buddy and place), the tab order, and the rejection of broken templates, each rejection with a
 * reason. Most tests load dialog 100 through pageDialog and look up its controls with controlById.
 */
#include "platform/control/pages/dialogtemplate.h"
#include "platform/module/resources.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

using namespace platform;

namespace {

// Dialog 100 of this program: the layout of a card page, with a group box,
// an edit field and a label without access key added.
std::unique_ptr<QWidget> pageDialog()
{
    // A missing resource gives nullptr, so each test that uses it stops at its ASSERT_TRUE instead
    // of crashing on the first lookup.
    const auto json = loadResource(ResourceKind::Dialog, 100);
    if (!json) return nullptr;
    QString error;
    // The dialog has no parent, so the unique_ptr is its only owner and deletes it, and its child
    // controls, when the test ends.
    std::unique_ptr<QWidget> dialog(createDialogFromTemplate(nullptr, *json, &error));
    // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
    // returning void.
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    return dialog;
}

// The x and width use a quarter of the base width, and the y and height an eighth of the base
// height. For example, 43*6/4 = 64.5 gives 65, and 51*13/8 = 82.875 gives 83.
TEST(DialogUnits, ConvertWithQuarterAndEighthOfTheBaseCell_roundingToNearest)
{
    struct Case {
        QRect units;
        QSize base;
        QRect pixels;
    };
    const Case cases[] = {
        {{11, 12, 43, 9}, {6, 13}, {17, 20, 65, 15}}, // 16.5, 19.5, 64.5, 14.6 round up
        {{58, 10, 110, 51}, {6, 13}, {87, 16, 165, 83}},
        {{0, 0, 250, 110}, {6, 13}, {0, 0, 375, 179}},
        {{4, 8, 4, 8}, {7, 16}, {7, 16, 7, 16}},
        {{-3, -5, 1, 1}, {6, 13}, {-5, -8, 2, 2}}, // halves away from zero on the negative side too
    };
    for (const Case& c : cases) {
        // Each case is labelled by its unit origin, so a failure names the rectangle it came from.
        SCOPED_TRACE(testing::Message() << c.units.x() << "," << c.units.y());
        EXPECT_EQ(dialogUnitsToPixels(c.units, c.base), c.pixels);
    }
}

TEST(DialogUnits, BaseCell_isTheClassicOneForMsSansSerif8_andMeasuredOtherwise)
{
    // The classic font gives a fixed 6 by 13 cell.
    EXPECT_EQ(dialogBaseUnits(QStringLiteral("MS Sans Serif"), 8), QSize(6, 13));
    // Other fonts are measured, so the test checks only lower bounds that a 24-point font's cell
    // must exceed on any machine.
    const QSize large = dialogBaseUnits(QStringLiteral("Liberation Sans"), 24);
    EXPECT_GT(large.width(), 10);
    EXPECT_GT(large.height(), 25);
}

TEST(DialogTemplate, BuildsEachControlWithItsIdKindAndText)
{
    auto dialog = pageDialog();
    ASSERT_TRUE(dialog);
    struct Case {
        int id;
        const char* kind;
        QString text;
    };
    const Case cases[] = {
        {207, "QLabel", "&Value:"},        {202, "QComboBox", ""}, {211, "QCheckBox", "&Flag"},
        {209, "QLabel", "&Count:"},        {205, "QLineEdit", ""}, {210, "QLabel", "no access key"},
        {212, "QPushButton", "A&bout..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        QWidget* w = controlById(dialog.get(), c.id);
        ASSERT_TRUE(w);
        EXPECT_STREQ(w->metaObject()->className(), c.kind);
        EXPECT_EQ(controlId(w), c.id);
        // Each control's object name is "id" followed by its number, for example id207.
        EXPECT_EQ(w->objectName(), QStringLiteral("id%1").arg(c.id));
        QString text;
        // The text is read according to the widget kind. The combo box and the line edit give an
        // empty string here.
        if (auto* l = qobject_cast<QLabel*>(w)) text = l->text();
        if (auto* b = qobject_cast<QAbstractButton*>(w)) text = b->text();
        if (auto* e = qobject_cast<QLineEdit*>(w)) text = e->text();
        EXPECT_EQ(text, c.text);
    }
    // An id the template does not use gives nullptr, not some other widget.
    EXPECT_EQ(controlById(dialog.get(), 999), nullptr);
    // The group box is counted but not looked up by id.
    EXPECT_EQ(dialog->findChildren<QGroupBox*>().size(), 1);

    auto* combo = qobject_cast<QComboBox*>(controlById(dialog.get(), 202));
    EXPECT_FALSE(combo->isEditable()) << "a drop-down list has no edit field";
    auto* valueLabel = qobject_cast<QLabel*>(controlById(dialog.get(), 207));
    // The label's access key is meant to move focus to the combo box, so the combo box is the
    // label's buddy.
    EXPECT_EQ(valueLabel->buddy(), combo) << "the access key moves to the next control";
    EXPECT_TRUE(valueLabel->alignment() & Qt::AlignRight);
    EXPECT_EQ(qobject_cast<QLabel*>(controlById(dialog.get(), 209))->buddy(), controlById(dialog.get(), 205));
}

TEST(DialogTemplate, PlacesControlsInDialogUnitsOfTheTemplateFont)
{
    auto dialog = pageDialog();
    ASSERT_TRUE(dialog);
    // 6 by 13 is the same cell the classic font gets above, and the geometries below are computed
    // with it.
    EXPECT_EQ(dialog->property("dialogBaseUnits").toSize(), QSize(6, 13));
    // 375 by 179 pixels is what the 250 by 110 unit conversion case gives with that cell.
    EXPECT_EQ(dialog->size(), QSize(375, 179));
    struct Case {
        int id;
        QRect geometry;
    };
    const Case cases[] = {
        {207, {17, 20, 65, 15}},
        {211, {287, 18, 69, 16}},
        {212, {278, 138, 83, 24}},
        {205, {87, 80, 90, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(controlById(dialog.get(), c.id)->geometry(), c.geometry);
    }
    // A combo box's template height includes its dropped-down list; the box
    // itself keeps its natural height.
    QWidget* combo = controlById(dialog.get(), 202);
    // The combo box's left, top and width are the same as in the conversion case with 58, 10, 110,
    // 51 units. Only its 83-pixel template height is not kept.
    EXPECT_EQ(combo->geometry().topLeft(), QPoint(87, 16));
    EXPECT_EQ(combo->width(), 165);
    EXPECT_LT(combo->height(), 83);
}

TEST(DialogTemplate, TabOrderFollowsTheTemplate_overTabStopsOnly)
{
    auto dialog = pageDialog();
    ASSERT_TRUE(dialog);
    std::vector<int> order;
    QWidget* w = dialog.get();
    // The loop walks the focus chain from the dialog until it comes back to it. The cap of 20 ends
    // the loop even if the chain never returns.
    do {
        w = w->nextInFocusChain();
        // Labels have no Tab focus, and widgets without an id give -1, so only the template's tab
        // stops are collected.
        if (w != dialog.get() && (w->focusPolicy() & Qt::TabFocus) && controlId(w) != -1) order.push_back(controlId(w));
    } while (w != dialog.get() && order.size() < 20);
    EXPECT_EQ(order, (std::vector<int>{202, 211, 205, 212}));
}

TEST(DialogTemplate, InvalidTemplates_giveNoDialogAndAReason)
{
    // Each template is broken in exactly one way, from bad JSON up to a duplicate id, an oversized
    // width and a control that is not an object.
    const char* const cases[] = {
        "",                                                   // empty
        "{ \"width\": 10, ",                                  // cut short
        "[1, 2]",                                             // not an object
        R"({ "width": 10, "height": 10 })",                   // no controls
        R"({ "width": 10.5, "height": 10, "controls": [] })", // fractional size
        R"({ "width": -1, "height": 10, "controls": [] })",   // negative size
        R"({ "width": 10, "height": 10, "style": ["sideways"], "controls": [] })",
        R"({ "width": 10, "height": 10, "font": { "size": 8 }, "controls": [] })",
        R"({ "width": 10, "height": 10, "controls": [ { "id": 1, "kind": "slider", "x": 0, "y": 0, "w": 1, "h": 1 } ] })",
        R"({ "width": 10, "height": 10, "controls": [ { "id": 1, "kind": "edit", "x": 0, "y": 0, "w": 1 } ] })",
        R"({ "width": 10, "height": 10, "controls": [ { "kind": "edit", "x": 0, "y": 0, "w": 1, "h": 1 } ] })",
        R"({ "width": 10, "height": 10, "controls": [ { "id": 1, "kind": "edit", "x": 0, "y": 0, "w": 1, "h": 1, "style": ["bold"] } ] })",
        R"({ "width": 10, "height": 10, "controls": [ { "id": 1, "kind": "edit", "x": 0, "y": 0, "w": 1, "h": 1 },
                                                      { "id": 1, "kind": "edit", "x": 0, "y": 0, "w": 1, "h": 1 } ] })",
        R"({ "width": 10, "height": 10, "controls": [ { "id": 1, "kind": "edit", "x": 0, "y": 0, "w": 99999, "h": 1 } ] })",
        R"({ "width": 10, "height": 10, "controls": [ 5 ] })",
    };
    for (const char* json : cases) {
        SCOPED_TRACE(json);
        QString error;
        QWidget* dialog = createDialogFromTemplate(nullptr, QByteArray(json), &error);
        EXPECT_EQ(dialog, nullptr);
        // Deleting nullptr does nothing. If a case wrongly builds a dialog anyway, it is still
        // freed.
        delete dialog;
        // A rejection must always come with a reason, never fail silently.
        EXPECT_FALSE(error.isEmpty());
    }
}

TEST(DialogTemplate, DamagedResource_givesNoDialog)
{
    // Resource 101 exists, so the failure is in its content and not in the loading.
    const auto json = loadResource(ResourceKind::Dialog, 101);
    ASSERT_TRUE(json);
    QString error;
    EXPECT_EQ(createDialogFromTemplate(nullptr, *json, &error), nullptr);
    EXPECT_TRUE(error.startsWith(QStringLiteral("not a dialog template"))) << error.toStdString();
}

} // namespace
