/*
 * Tests the stock picture property page against two FakeControl objects. SetUp writes a real 8 by
 * 6 bitmap file and a junk file that is not a valid bitmap, gives both controls an Icon picture,
 * and installs a file chooser that returns chosenFile. It then creates the page through
 * createStockPropertyPage and activates it. The helpers find the page's combo box and buttons by
 * id and imitate a user's choice by setting the index and emitting activated. TearDown deactivates
 * the page and installs a chooser that returns an empty name.
 */
#include "fakecontrol.h"

#include "platform/control/pages/picturepage.h"

#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace platform;
using testing_control::asObjects;
using testing_control::FakeControl;

namespace {

std::int16_t pictureType(IUnknown* object)
{
    // Querying for IPicture lets any IUnknown be passed; an object without IPicture reports
    // PICTYPE_UNINITIALIZED.
    ComPtr<IPicture> picture = ComPtr<IUnknown>(object).query<IPicture>();
    std::int16_t type = PICTYPE_UNINITIALIZED;
    if (picture) picture->get_Type(&type);
    return type;
}

class PicturePageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QImage image(8, 6, QImage::Format_RGB32);
        image.fill(Qt::red);
        bmpFile = dir.filePath(QStringLiteral("red.bmp"));
        ASSERT_TRUE(image.save(bmpFile, "BMP"));
        junkFile = dir.filePath(QStringLiteral("junk.bmp"));
        QFile junk(junkFile);
        ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
        // Begins with the BMP signature bytes but holds no valid bitmap, so only a real read can
        // reject it.
        junk.write("BM not really a bitmap");
        junk.close();

        // Icon is typed only as IUnknown; it counts as a picture property
        // because it holds one.
        first->icon = createEmptyPicture().query<IUnknown>();
        second->icon = createEmptyPicture().query<IUnknown>();
        // The chooser captures this fixture, so TearDown must replace it before the fixture is
        // destroyed.
        CPicturePropPage::setFileChooser([this](QWidget*) { return chosenFile; });
        page = createStockPropertyPage(CLSID_CPicturePropPage);
        ASSERT_TRUE(page);
        ASSERT_EQ(page->SetObjects(asObjects({first, second})), S_OK);
        ASSERT_EQ(page->Activate(&parent, QRect()), S_OK);
    }
    void TearDown() override
    {
        page->Deactivate();
        CPicturePropPage::setFileChooser([](QWidget*) { return QString(); });
    }

    QComboBox* list()
    {
        return qobject_cast<QComboBox*>(controlById(page->PageWindow(), CPicturePropPage::IDC_PROPERTIES));
    }
    void click(int id) { qobject_cast<QPushButton*>(controlById(page->PageWindow(), id))->click(); }
    void select(const QString& property)
    {
        const int index = list()->findText(property);
        ASSERT_GE(index, 0);
        list()->setCurrentIndex(index);
        // setCurrentIndex alone does not emit activated, the signal that user input sends, so it
        // is emitted by hand.
        emit list()->activated(index);
    }

    QTemporaryDir dir;
    QString bmpFile, junkFile, chosenFile;
    QWidget parent;
    ComPtr<FakeControl> first = makeComObject<FakeControl>();
    ComPtr<FakeControl> second = makeComObject<FakeControl>();
    ComPtr<IPropertyPage> page;
};

TEST_F(PicturePageTest, ListsThePictureProperties_ofTheFirstObject)
{
    QStringList shown;
    for (int i = 0; i < list()->count(); ++i) shown << list()->itemText(i);
    // The list comes from the first object and follows its property order.
    EXPECT_EQ(shown, (QStringList{"Picture", "Icon"}));
    EXPECT_EQ(list()->currentIndex(), 0);
    PropPageInfo info;
    page->GetPageInfo(&info);
    EXPECT_EQ(info.title, QStringLiteral("Picture"));
}

TEST_F(PicturePageTest, BrowseThenApply_writesTheChosenPictureToEveryObject)
{
    select(QStringLiteral("Icon"));
    EXPECT_EQ(page->IsPageDirty(), S_FALSE) << "choosing which property to edit changes nothing";
    chosenFile = bmpFile;
    click(CPicturePropPage::IDC_BROWSE);
    EXPECT_EQ(page->IsPageDirty(), S_OK);
    EXPECT_FALSE(
        qobject_cast<QLabel*>(controlById(page->PageWindow(), CPicturePropPage::IDC_PREVIEW))->pixmap().isNull());
    // Browsing only stages the picture in the page; nothing reaches the objects until Apply.
    EXPECT_EQ(first->totalPuts(), 0);

    ASSERT_EQ(page->Apply(), S_OK);
    for (auto* object : {first.get(), second.get()}) {
        EXPECT_EQ(pictureType(object->icon.get()), PICTYPE_BITMAP);
        EXPECT_EQ(object->puts, (std::map<QString, int>{{"Icon", 1}}));
    }
    EXPECT_EQ(first->icon, second->icon) << "both hold the one picture";
    EXPECT_EQ(page->IsPageDirty(), S_FALSE);
}

TEST_F(PicturePageTest, Clear_writesAnEmptyPicture)
{
    // Gives Picture a real bitmap, so that Clear visibly changes its type to PICTYPE_NONE.
    first->picture = createBitmapPicture(QImage(4, 4, QImage::Format_RGB32)).query<IUnknown>();
    // Narrows the page to the first object only.
    page->SetObjects(asObjects({first}));
    select(QStringLiteral("Picture"));
    click(CPicturePropPage::IDC_CLEAR);
    ASSERT_EQ(page->Apply(), S_OK);
    EXPECT_EQ(pictureType(first->picture.get()), PICTYPE_NONE);
}

TEST_F(PicturePageTest, CancelledOrUnreadableFile_changesNothing)
{
    // An empty file name and an unreadable file both leave the page clean, so Apply has nothing to
    // write.
    for (const QString& file : {QString(), junkFile}) {
        SCOPED_TRACE(file.toStdString());
        chosenFile = file;
        click(CPicturePropPage::IDC_BROWSE);
        EXPECT_EQ(page->IsPageDirty(), S_FALSE);
        EXPECT_EQ(page->Apply(), S_OK);
        EXPECT_EQ(first->totalPuts(), 0);
    }
}

} // namespace
