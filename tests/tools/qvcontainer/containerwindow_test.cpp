// The control test container with the real card control: the classes it
// lists, a card inserted by class id, its property table (a refused write
// shows error 380), its events logged with their arguments, its methods and
// pages, its stored bytes saved and loaded into a new instance, its drawing
// at a chosen size, and bad input that leaves the other controls alone.

#include "tools/qvcontainer/containerwindow.h"
#include "tools/qvcontainer/storedcontrol.h"

#include "platform/hosting/classlookup.h"
#include "platform/hosting/controlwidget.h"
#include "platform/registry/classregistry.h"
#include "tests/support/modalautomation.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace platform;
using namespace qvcontainer;

namespace {

// Every test inserts the card by this class id. pageId is the card's property page, which the
// catalog must not offer.
const QString cardId = QStringLiteral(QVDECK32_CLASS_ID);
const QString pageId = QStringLiteral("{42674AEE-87BE-101C-ABBC-00AA00A25549}");

// Each test gets a fresh window and its own temporary folder.
class Container : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The window and its controls are destroyed before freeUnusedLibraries runs, so no live
        // control still uses the card's library then.
        window.reset();
        freeUnusedLibraries();
    }

    // EXPECT is used rather than ASSERT because gtest's ASSERT only works in functions returning
    // void. Callers assert on the returned pointer instead.
    ControlWidget* insertCard()
    {
        ControlWidget* card = window->insertControl(cardId);
        EXPECT_TRUE(card) << window->message().toStdString();
        return card;
    }

    bool logHas(const QString& text) const
    {
        for (const QString& line : window->eventLog())
            if (line.contains(text)) return true;
        return false;
    }

    // ASSERT is allowed here since this returns void. On failure it leaves only this helper, not
    // the calling test.
    static void writeFile(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QTemporaryDir dir;
    std::unique_ptr<ContainerWindow> window = std::make_unique<ContainerWindow>();
};

} // namespace

// Catalog ids are compared as strings in the same braced form as cardId. origin names the manifest
// file the class came from.
TEST_F(Container, ListsTheCardFromItsManifest_butNotItsPropertyPage)
{
    bool card = false;
    for (const KnownControl& k : window->catalog()) {
        const QString id = QString::fromStdString(k.clsid.toString());
        EXPECT_NE(id, pageId);
        if (id == cardId) {
            card = true;
            EXPECT_EQ(k.name, QStringLiteral("QvCardDeck"));
            EXPECT_EQ(k.origin, QStringLiteral("libqvdeck32.so.classes"));
        }
    }
    EXPECT_TRUE(card);
}

TEST_F(Container, InsertedCard_showsEveryPropertyWithItsEnumerationsAsLists)
{
    ASSERT_TRUE(insertCard());
    // The second card is inserted by a name string, not a class id. Names are numbered per class,
    // and the newest control becomes the selected one.
    ASSERT_TRUE(window->insertControl(QStringLiteral("QVCARDS.QvCardsCtrl.1"))) << window->message().toStdString();
    EXPECT_EQ(window->controlCount(), 2);
    EXPECT_EQ(window->selectedIndex(), 1);
    EXPECT_EQ(window->control(0)->objectName(), QStringLiteral("QvCardDeck1"));
    EXPECT_EQ(window->control(1)->objectName(), QStringLiteral("QvCardDeck2"));

    QStringList names;
    // The table shows the properties of the selected control, one per row, in the control's own
    // order.
    for (int row = 0; row < window->propertyTable()->rowCount(); ++row)
        names << window->propertyTable()->item(row, ContainerWindow::NameColumn)->text();
    EXPECT_EQ(names,
              (QStringList{"Autosize", "CardBack", "Value", "Suit", "CustomBack", "Enabled", "BackColor", "hWnd",
                           "MouseIcon", "MousePointer"}));

    // An enumerated property gets a combo box in its value cell. Each entry reads "value - name",
    // so Suit's fourth entry is "3 - _Spade".
    auto* suit = qobject_cast<QComboBox*>(
        window->propertyTable()->cellWidget(window->propertyRow("Suit"), ContainerWindow::ValueColumn));
    ASSERT_TRUE(suit);
    EXPECT_EQ(suit->count(), 4);
    EXPECT_EQ(suit->itemText(3), QStringLiteral("3 - _Spade"));
    auto* pointer = qobject_cast<QComboBox*>(
        window->propertyTable()->cellWidget(window->propertyRow("MousePointer"), ContainerWindow::ValueColumn));
    ASSERT_TRUE(pointer);
    EXPECT_EQ(pointer->itemText(pointer->count() - 1), QStringLiteral("99 - qvCustom"));
    EXPECT_EQ(window->propertyText("Value"), QStringLiteral("0 - _CardBack"));
    EXPECT_EQ(window->propertyText("Autosize"), QStringLiteral("True"));
    EXPECT_EQ(window->propertyText("BackColor"), QStringLiteral("0x8000000F"));
    EXPECT_EQ(window->propertyText("CustomBack"), QStringLiteral("(Picture)"));
}

TEST_F(Container, TableWrites_reachTheControl_andARefusedOneShowsError380)
{
    ControlWidget* card = insertCard();
    ASSERT_TRUE(card);
    QTableWidget* table = window->propertyTable();

    // Through the list of an enumeration, as a click on an entry does.
    auto* suit = qobject_cast<QComboBox*>(table->cellWidget(window->propertyRow("Suit"), ContainerWindow::ValueColumn));
    ASSERT_TRUE(suit);
    // Emitting activated as a click would writes entry 2's value, so Suit becomes 2.
    emit suit->activated(2);
    EXPECT_EQ(card->property("Suit"), QVariant(2));
    EXPECT_FALSE(window->messageIsError()) << window->message().toStdString();

    // Through an edited cell: a colour in hex, a constant by name.
    table->item(window->propertyRow("BackColor"), ContainerWindow::ValueColumn)->setText(QStringLiteral("&H000000FF&"));
    EXPECT_EQ(card->property("BackColor").toUInt(), 0xFFu);
    // A constant may be written by name: _Queen is 12, and the table then shows both.
    EXPECT_TRUE(window->writeProperty("Value", QStringLiteral("_Queen")));
    EXPECT_EQ(card->property("Value"), QVariant(12));
    EXPECT_EQ(window->propertyText("Value"), QStringLiteral("12 - _Queen"));

    // Refused by the control: the message gives its error, the table keeps the value held.
    EXPECT_FALSE(window->writeProperty("Suit", QStringLiteral("4")));
    EXPECT_TRUE(window->messageIsError());
    EXPECT_TRUE(window->message().contains(QStringLiteral("error 380: Invalid property value")))
        << window->message().toStdString();
    EXPECT_EQ(window->propertyText("Suit"), QStringLiteral("2 - _Hearts"));

    // Refused before it reaches the control.
    EXPECT_FALSE(window->writeProperty("CardBack", QStringLiteral("blue")));
    EXPECT_TRUE(window->messageIsError());
    EXPECT_EQ(card->property("CardBack"), QVariant(0));
}

TEST_F(Container, LogsEveryEventWithItsArgumentsAndTime)
{
    ControlWidget* card = insertCard();
    ASSERT_TRUE(card);
    // The log is cleared so events raised during insertion do not count.
    window->clearEventLog();

    EXPECT_TRUE(window->writeProperty("Suit", QStringLiteral("1")));
    ASSERT_FALSE(window->eventLog().isEmpty());
    // A log line is the time with milliseconds, two spaces, the control's name, two spaces, then
    // the event and its arguments. Change() is the last line after the write.
    EXPECT_TRUE(QRegularExpression(QStringLiteral(R"(^\d\d:\d\d:\d\d\.\d{3}  QvCardDeck1  Change\(\)$)"))
                    .match(window->eventLog().constLast())
                    .hasMatch())
        << window->eventLog().constLast().toStdString();

    window->clearEventLog();
    ASSERT_TRUE(card->controlWindow());
    // Shift held with the left button is logged as Button=1, Shift=1 at the point within the
    // control's window.
    QTest::mouseClick(card->controlWindow(), Qt::LeftButton, Qt::ShiftModifier, QPoint(10, 20));
    EXPECT_TRUE(logHas(QStringLiteral("QvCardDeck1  MouseDown(Button=1, Shift=1, X=10, Y=20)")))
        << window->eventLog().join('\n').toStdString();
    EXPECT_TRUE(logHas(QStringLiteral("QvCardDeck1  MouseUp(Button=1, Shift=1, X=10, Y=20)")));
    EXPECT_TRUE(logHas(QStringLiteral("QvCardDeck1  Click()")));
}

TEST_F(Container, PressingACard_selectsIt)
{
    ControlWidget* first = insertCard();
    ASSERT_TRUE(first && insertCard());
    ASSERT_EQ(window->selectedIndex(), 1);
    // Clicking the first card moves the selection from index 1 back to 0.
    QTest::mouseClick(first->controlWindow(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(window->selectedIndex(), 0);
}

TEST_F(Container, SavedBytes_loadIntoANewInstanceWithTheSameProperties)
{
    ControlWidget* card = insertCard();
    ASSERT_TRUE(card);
    // Each value is written through the window as the table would. BackColor is compared below
    // even though it is not written.
    for (const auto& [name, value] :
         {std::pair{"Suit", "3"}, {"Value", "11"}, {"CardBack", "5"}, {"Autosize", "False"}, {"MousePointer", "2"}})
        ASSERT_TRUE(window->writeProperty(name, value)) << name << ": " << window->message().toStdString();
    const QString file = dir.filePath(QStringLiteral("card.ctl"));
    ASSERT_TRUE(window->saveSelected(file)) << window->message().toStdString();

    // The loaded copy is a second instance that becomes selected, and it must save the same bytes
    // as the original.
    ControlWidget* copy = window->loadFromFile(file);
    ASSERT_TRUE(copy) << window->message().toStdString();
    EXPECT_EQ(window->controlCount(), 2);
    EXPECT_EQ(window->selectedControl(), copy);
    for (const char* name : {"Suit", "Value", "CardBack", "Autosize", "MousePointer", "BackColor"})
        EXPECT_EQ(copy->property(name), card->property(name)) << name;
    EXPECT_EQ(copy->save(), card->save());
}

TEST_F(Container, BadInput_saysWhyInTheWindow_andLeavesTheOtherControls)
{
    ControlWidget* card = insertCard();
    ASSERT_TRUE(card);
    ASSERT_TRUE(window->writeProperty("Value", QStringLiteral("7")));

    // A class the registry names with a file that is no library.
    const QString notALibrary = dir.filePath(QStringLiteral("libbroken.so"));
    writeFile(notALibrary, "this is not a shared library");
    const QString brokenId = QStringLiteral("{0BAD0BAD-0000-4000-8000-000000000001}");
    // This writes to the shared default registry, so the key is removed after the cases below.
    ClassRegistry().setDefaultValue(QStringLiteral("CLSID\\%1\\InprocServer32").arg(brokenId), notALibrary);

    // Stored files: too short, of another class, and of this class but damaged.
    const QString shortFile = dir.filePath(QStringLiteral("short.ctl"));
    writeFile(shortFile, "QV");
    const QString otherClass = dir.filePath(QStringLiteral("other.ctl"));
    writeFile(otherClass, encodeStoredControl({*CLSID::parse(brokenId.toStdString()), QByteArray(40, '\x01')}));
    const QString damaged = dir.filePath(QStringLiteral("damaged.ctl"));
    QByteArray damagedBytes = encodeStoredControl({*CLSID::parse(cardId.toStdString()), card->save()});
    // Flipping one bit of the encoded card must be caught by the checksum.
    damagedBytes[30] = char(damagedBytes[30] ^ 0x10);
    writeFile(damaged, damagedBytes);

    // Every case must fail with an error naming its cause. It must leave the one card, and its
    // Value of 7, untouched.
    const struct {
        const char* what;
        std::function<bool()> act;
        QString expected;
    } cases[] = {
        {"unregistered class id", [&] { return window->insertControl("{0BAD0BAD-0000-4000-8000-000000000002}"); },
         QStringLiteral("not registered")},
        {"malformed class id", [&] { return window->insertControl("{42674AEA"); }, QStringLiteral("Cannot insert")},
        {"library that cannot be loaded", [&] { return window->insertControl(brokenId); },
         QStringLiteral("libbroken.so")},
        {"missing file", [&] { return window->loadFromFile(dir.filePath("none.ctl")); }, QStringLiteral("Cannot read")},
        {"no stored control", [&] { return window->loadFromFile(shortFile); }, QStringLiteral("no stored control")},
        {"file of another class", [&] { return window->loadFromFile(otherClass); },
         QStringLiteral("not of QvCardDeck1")},
        {"damaged file", [&] { return window->loadFromFile(damaged); }, QStringLiteral("checksum does not match")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The card is reselected before each case, since the "another class" message names the
        // selected card.
        window->select(0);
        EXPECT_FALSE(c.act());
        EXPECT_TRUE(window->messageIsError());
        EXPECT_TRUE(window->message().contains(c.expected)) << window->message().toStdString();
        EXPECT_EQ(window->controlCount(), 1);
        EXPECT_EQ(window->control(0), card);
        EXPECT_EQ(card->property("Value"), QVariant(7));
    }
    ClassRegistry().removeKey(QStringLiteral("CLSID\\%1").arg(brokenId));
}

TEST_F(Container, CallsMethods_andOpensThePropertyPages)
{
    ASSERT_TRUE(insertCard());
    EXPECT_TRUE(window->invokeMethod(QStringLiteral("Refresh"))) << window->message().toStdString();

    QStringList titles;
    // Records each modal dialog's title and rejects it, so the call that opened it can return.
    auto closeDialog = [&](QWidget& dialog) {
        titles << dialog.windowTitle();
        if (auto* d = qobject_cast<QDialog*>(&dialog)) d->reject();
    };
    {
        // The automation runs only inside this scope. It must not time out, so each call has to
        // open a dialog that closeDialog ends.
        testing_support::ModalAutomation automation(closeDialog);
        EXPECT_TRUE(window->invokeMethod(QStringLiteral("AboutBox"))) << window->message().toStdString();
        EXPECT_FALSE(automation.timedOut());
    }
    {
        testing_support::ModalAutomation automation(closeDialog);
        EXPECT_TRUE(window->showPropertyPages()) << window->message().toStdString();
        EXPECT_FALSE(automation.timedOut());
    }
    ASSERT_EQ(titles.size(), 2);
    EXPECT_TRUE(titles.at(1).contains(QStringLiteral("Properties"))) << titles.at(1).toStdString();

    // The card has no method named Shuffle.
    EXPECT_FALSE(window->invokeMethod(QStringLiteral("Shuffle")));
    EXPECT_TRUE(window->messageIsError());
}

TEST_F(Container, DrawsTheSelectedControlAtTheChosenSize)
{
    ASSERT_TRUE(insertCard());
    ASSERT_TRUE(window->writeProperty("Value", QStringLiteral("1")));
    // The area is larger than the card, so both the card's face and the cleared rest can be
    // sampled.
    const QImage image = window->drawSelected(QSize(142, 190));
    ASSERT_EQ(image.size(), QSize(142, 190));
    // The card paints itself at its own size from the corner; the rest of
    // the larger area stays as the container cleared it.
    EXPECT_EQ(image.pixelColor(60, 20), QColor(Qt::white));
    EXPECT_EQ(qAlpha(image.pixel(100, 150)), 0);

    // With the only control removed nothing is selected, and drawing gives a null image and an
    // error.
    window->removeSelected();
    EXPECT_TRUE(window->drawSelected(QSize(10, 10)).isNull());
    EXPECT_TRUE(window->messageIsError());
}
