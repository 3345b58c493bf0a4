// The card control's stored form: the bytes of a table card, byte for byte;
// save, load and save again; stored data from before a property existed;
// damaged pictures; and what a new control and a reset start with.

#include "tests/cardctl/support/cardtestkit.h"

#include "cardctl/control/cardsctrl.h"
#include "cardctl/control/qvcardsids.h"

#include "platform/automation/picture.h"
#include "platform/control/propexchange.h"

#include <QPainter>
#include <QPicture>

using namespace cardtest;
using namespace platform;
using namespace qvcards;

namespace {

ComPtr<IUnknown> newCard()
{
    return makeComObject<CQvCardsCtrl>().query<IUnknown>();
}

QByteArray littleEndian(std::uint32_t v, int bytes)
{
    QByteArray out;
    for (int i = 0; i < bytes; ++i) out.append(char((v >> (8 * i)) & 0xFF));
    return out;
}
QByteArray le16(std::uint16_t v)
{
    return littleEndian(v, 2);
}
QByteArray le32(std::uint32_t v)
{
    return littleEndian(v, 4);
}

const QByteArray customBackFile = readFile(QStringLiteral(CUSTOM_BACK_FILE));

// A card as the game's table holds one: the back shown, the custom back
// picture set, BackColor the button face, 71 x 95 pixels at 96 per inch.
void makeTableCard(HostedCard& host)
{
    ASSERT_FALSE(customBackFile.isEmpty());
    ASSERT_EQ(host.object()->SetExtent(QSize(1879, 2514)), S_OK);
    ASSERT_EQ(host.put(DISPID_BACKCOLOR, Variant::fromI4(std::int32_t(0x8000000Fu))), S_OK);
    ASSERT_EQ(host.put(DISPID_Value, Variant::fromI2(0)), S_OK);
    ASSERT_EQ(host.put(DISPID_CardBack, Variant::fromI2(0)), S_OK);
    ASSERT_EQ(host.put(DISPID_CustomBack, Variant::fromUnknown(createBitmapPicture(customBackFile).get())), S_OK);
}

QByteArray save(const HostedCard& host)
{
    const ComPtr<IStream> stream = createMemoryStream();
    if (failed(host.persist()->Save(stream.get(), true))) return {};
    return streamBytes(stream.get());
}

HRESULT load(const HostedCard& host, const QByteArray& bytes)
{
    return host.persist()->Load(createMemoryStream(bytes).get());
}

// The stored form of a picture property holding a bitmap read from a file.
QByteArray storedBitmap(const QByteArray& file)
{
    return QByteArray(1, '\0') + QByteArray::fromHex("0452E30B918FCE119DE300AA004BB851") + QByteArray("lt\0\0", 4)
           + le32(std::uint32_t(file.size())) + file;
}

std::int16_t pictureType(const Variant& v)
{
    if (!v.unknown()) return PICTYPE_UNINITIALIZED;
    std::int16_t type = -2;
    ComPtr<IUnknown>(v.unknown()).query<IPicture>()->get_Type(&type);
    return type;
}

} // namespace

TEST(CardPersistence, TableCard_savesExactlyTheListedBytes)
{
    HostedCard host(newCard);
    makeTableCard(host);

    QByteArray expected;
    expected += le32(0x00010000);                 // version 1.0
    expected += le32(1879) + le32(2514);          // extent, HIMETRIC
    expected += le32(0x41);                       // stock properties: BackColor, Enabled
    expected += le32(0x8000000F);                 // BackColor
    expected += QByteArray(1, '\x01');            // Enabled
    expected += QByteArray(1, '\x01');            // Autosize
    expected += le16(0) + le16(0) + le16(0) + le16(0); // CardBack, Value, Suit, MousePointer
    expected += storedBitmap(customBackFile);     // CustomBack
    expected += QByteArray(1, '\xFF');            // MouseIcon: none

    const QByteArray saved = save(host);
    ASSERT_EQ(saved.size(), expected.size());
    for (qsizetype i = 0; i < saved.size(); ++i)
        ASSERT_EQ(quint8(saved[i]), quint8(expected[i])) << "first differing byte at offset " << i;
}

TEST(CardPersistence, SaveLoadSave_isIdentical_andRestoresEveryPropertyWithoutEvents)
{
    QImage icon(32, 32, QImage::Format_ARGB32);
    icon.fill(qRgba(10, 200, 30, 255));
    HostedCard original(newCard);
    makeTableCard(original);
    ASSERT_EQ(original.put(DISPID_Value, Variant::fromI2(12)), S_OK);
    ASSERT_EQ(original.put(DISPID_Suit, Variant::fromI2(3)), S_OK);
    ASSERT_EQ(original.put(DISPID_CardBack, Variant::fromI2(13)), S_OK);
    ASSERT_EQ(original.put(DISPID_MousePointer, Variant::fromI2(99)), S_OK);
    ASSERT_EQ(original.put(DISPID_Autosize, Variant::fromBool(false)), S_OK);
    ASSERT_EQ(original.put(DISPID_MouseIcon, Variant::fromUnknown(createIconPicture(icon).get())), S_OK);
    const QByteArray first = save(original);

    HostedCard copy(newCard, false);
    ASSERT_EQ(load(copy, first), S_OK);
    EXPECT_EQ(save(copy), first);
    EXPECT_EQ(copy.get(DISPID_Value).i2(), 12);
    EXPECT_EQ(copy.get(DISPID_Suit).i2(), 3);
    EXPECT_EQ(copy.get(DISPID_CardBack).i2(), 13);
    EXPECT_EQ(copy.get(DISPID_MousePointer).i2(), 99);
    EXPECT_FALSE(copy.get(DISPID_Autosize).boolean());
    EXPECT_EQ(pictureType(copy.get(DISPID_CustomBack)), PICTYPE_BITMAP);
    EXPECT_EQ(pictureType(copy.get(DISPID_MouseIcon)), PICTYPE_ICON);
    EXPECT_EQ(std::uint32_t(copy.get(DISPID_BACKCOLOR).i4()), 0x8000000Fu);
    EXPECT_TRUE(copy.recorder->events.empty());
    EXPECT_FALSE(copy.modified());
}

TEST(CardPersistence, NewAndResetControls_startFromTheCardDefaults)
{
    HostedCard host(newCard);
    ASSERT_EQ(host.put(DISPID_Value, Variant::fromI2(5)), S_OK);
    ASSERT_EQ(host.put(DISPID_MousePointer, Variant::fromI2(7)), S_OK);
    ASSERT_EQ(host.put(DISPID_Autosize, Variant::fromBool(false)), S_OK);
    ASSERT_EQ(host.persist()->InitNew(), S_OK);
    EXPECT_TRUE(host.get(DISPID_Autosize).boolean());
    EXPECT_EQ(host.get(DISPID_Value).i2(), 0);
    EXPECT_EQ(host.get(DISPID_CardBack).i2(), 0);
    EXPECT_EQ(host.get(DISPID_Suit).i2(), 0);
    EXPECT_EQ(host.get(DISPID_MousePointer).i2(), 0);
    EXPECT_EQ(pictureType(host.get(DISPID_CustomBack)), PICTYPE_NONE);
    host.site->ambientUserMode = false; // at design time the icon may be none, and after a reset it is
    EXPECT_EQ(pictureType(host.get(DISPID_MouseIcon)), PICTYPE_UNINITIALIZED);
}

TEST(CardPersistence, StoredDataWithoutAutosize_loadsItOff)
{
    // Stored before Autosize existed: it ends after the stock properties.
    const QByteArray stored = le32(0x00010000) + le32(1879) + le32(2514) + le32(0x41) + le32(0x8000000F)
                              + QByteArray(1, '\x01');
    HostedCard host(newCard, false);
    ASSERT_EQ(load(host, stored), S_OK);
    EXPECT_FALSE(host.get(DISPID_Autosize).boolean());
    EXPECT_EQ(host.get(DISPID_Value).i2(), 0);
}

TEST(CardPersistence, DamagedCustomBack_loadsEmpty_andEverythingElse)
{
    QImage icon(16, 16, QImage::Format_ARGB32);
    icon.fill(Qt::blue);
    HostedCard original(newCard);
    makeTableCard(original);
    ASSERT_EQ(original.put(DISPID_Value, Variant::fromI2(8)), S_OK);
    ASSERT_EQ(original.put(DISPID_Suit, Variant::fromI2(2)), S_OK);
    ASSERT_EQ(original.put(DISPID_CardBack, Variant::fromI2(11)), S_OK);
    ASSERT_EQ(original.put(DISPID_MousePointer, Variant::fromI2(4)), S_OK);
    ASSERT_EQ(original.put(DISPID_MouseIcon, Variant::fromUnknown(createIconPicture(icon).get())), S_OK);
    QByteArray stored = save(original);

    // The bitmap's bytes scrambled, its length left as it was.
    const qsizetype bitmapAt = stored.indexOf(customBackFile);
    ASSERT_GT(bitmapAt, 0);
    for (qsizetype i = 0; i < 54; ++i) stored[bitmapAt + i] = char(0xA5);

    HostedCard copy(newCard, false);
    load(copy, stored);
    EXPECT_EQ(pictureType(copy.get(DISPID_CustomBack)), PICTYPE_NONE);
    EXPECT_EQ(copy.get(DISPID_Value).i2(), 8);
    EXPECT_EQ(copy.get(DISPID_Suit).i2(), 2);
    EXPECT_EQ(copy.get(DISPID_CardBack).i2(), 11);
    EXPECT_EQ(copy.get(DISPID_MousePointer).i2(), 4);
    EXPECT_EQ(std::uint32_t(copy.get(DISPID_BACKCOLOR).i4()), 0x8000000Fu);
    EXPECT_EQ(pictureType(copy.get(DISPID_MouseIcon)), PICTYPE_ICON);
}

namespace {

// A picture's stored form inside a control's: flag 0, the class id, the picture's own.
QByteArray storedPictureProperty(const QByteArray& pictureForm)
{
    return QByteArray(1, '\0') + QByteArray::fromHex("0452E30B918FCE119DE300AA004BB851") + pictureForm;
}

QByteArray pictureForm(IPicture* picture)
{
    const ComPtr<IStream> stream = createMemoryStream();
    EXPECT_EQ(ComPtr<IPicture>(picture).query<IPersistStream>()->Save(stream.get(), true), S_OK);
    return streamBytes(stream.get());
}

// A metafile's stored form, its recording a filled square and its stated
// size whatever the caller says.
QByteArray metafileForm(std::uint32_t width, std::uint32_t height)
{
    QPicture drawing;
    {
        QPainter p(&drawing);
        p.fillRect(0, 0, 10, 10, Qt::blue);
    }
    const QByteArray content = QByteArray("QVWM") + le32(width) + le32(height) + QByteArray(drawing.data(), drawing.size());
    return QByteArray("lt\0\0", 4) + le32(std::uint32_t(content.size())) + content;
}

// A metafile whose pen record claims four billion dashes: what Qt's replay
// would ask 32 GB for. The count is patched in a real recording of a dashed
// line, and the recording's checksum made right again.
QByteArray hostilePenMetafileForm()
{
    QPicture drawing;
    {
        QPainter p(&drawing);
        QPen pen(Qt::red);
        pen.setDashPattern({1, 2, 3, 4});
        p.setPen(pen);
        p.drawLine(0, 0, 5, 5);
    }
    QByteArray recording(drawing.data(), drawing.size());
    // The dash count, then the first dash (1.0).
    const qsizetype at = recording.indexOf(QByteArray::fromHex("000000043FF0000000000000"));
    EXPECT_GT(at, 0);
    recording.replace(at, 4, QByteArray::fromHex("FFFFFFF0"));
    const quint16 sum = qChecksum(QByteArrayView(recording).sliced(6));
    recording[4] = char(sum >> 8);
    recording[5] = char(sum & 0xFF);
    const QByteArray content = QByteArray("QVWM") + le32(6) + le32(6) + recording;
    return QByteArray("lt\0\0", 4) + le32(std::uint32_t(content.size())) + content;
}

// A card's stored form: extent, BackColor, Enabled, Autosize on, CardBack 13,
// Value 8, Suit 2, MousePointer 99, then the two pictures as given.
QByteArray storedCard(QSize extent, const QByteArray& customBack, const QByteArray& mouseIcon)
{
    return le32(0x00010000) + le32(std::uint32_t(extent.width())) + le32(std::uint32_t(extent.height())) + le32(0x41)
           + le32(0x8000000Fu) + QByteArray(1, '\1') + QByteArray(1, '\1') + le16(13) + le16(8) + le16(2) + le16(99)
           + customBack + mouseIcon;
}

QSize extentInPixels(const HostedCard& host)
{
    QSize himetric;
    host.object()->GetExtent(&himetric);
    return {himetricToPixels(himetric.width(), 96), himetricToPixels(himetric.height(), 96)};
}

} // namespace

TEST(CardPersistence, HostileStoredData_loadsWithItsBadPartReplaced_andEverythingElse)
{
    QImage iconImage(16, 16, QImage::Format_ARGB32);
    iconImage.fill(Qt::red);
    QImage smallBitmap(8, 8, QImage::Format_RGB32);
    smallBitmap.fill(Qt::blue);
    const QByteArray icon = storedPictureProperty(pictureForm(createIconPicture(iconImage).get()));
    const QByteArray bitmap = storedPictureProperty(pictureForm(createBitmapPicture(smallBitmap).get()));
    const QByteArray none(1, '\xFF');
    // 18180 x 24324 pixels at 96 per inch: what a 12-byte stored form once
    // had the host grow the control to, and a grab take gigabytes for.
    const QSize hugeExtent(481013, 643573);
    const QSize cardExtent(1879, 2514);

    const struct {
        const char* what;
        QByteArray stored;
        bool restLoads;          // Value, Suit, CardBack and MousePointer come from the stored data
        std::int16_t customBack; // the picture types loaded (PICTYPE_UNINITIALIZED: no picture)
        std::int16_t mouseIcon;
    } cases[] = {
        {"the 12-byte form with an extent of 18180 x 24324 pixels",
         le32(0x00010000) + le32(std::uint32_t(hugeExtent.width())) + le32(std::uint32_t(hugeExtent.height())), false,
         PICTYPE_UNINITIALIZED, PICTYPE_UNINITIALIZED},
        {"a whole card with that extent", storedCard(hugeExtent, bitmap, icon), true, PICTYPE_BITMAP, PICTYPE_ICON},
        {"a MouseIcon that is a 16384 x 16384 metafile",
         storedCard(cardExtent, bitmap, storedPictureProperty(metafileForm(16384, 16384))), true, PICTYPE_BITMAP,
         PICTYPE_NONE},
        {"a MouseIcon that is a small metafile",
         storedCard(cardExtent, bitmap, storedPictureProperty(metafileForm(10, 10))), true, PICTYPE_BITMAP, PICTYPE_NONE},
        {"a MouseIcon that is a bitmap", storedCard(cardExtent, none, bitmap), true, PICTYPE_UNINITIALIZED,
         PICTYPE_NONE},
        {"a CustomBack metafile whose pen claims 4 billion dashes",
         storedCard(cardExtent, storedPictureProperty(hostilePenMetafileForm()), icon), true, PICTYPE_NONE,
         PICTYPE_ICON},
        {"sound data: an icon kept", storedCard(cardExtent, none, icon), true, PICTYPE_UNINITIALIZED, PICTYPE_ICON},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HostedCard card(newCard, false);
        card.site->ambientUserMode = false; // design time: an absent MouseIcon reads as none
        ASSERT_EQ(load(card, c.stored), S_OK);
        EXPECT_EQ(extentInPixels(card), QSize(71, 95)) << "the extent the control had is kept";
        EXPECT_EQ(card.get(DISPID_Value).i2(), c.restLoads ? 8 : 0);
        EXPECT_EQ(card.get(DISPID_Suit).i2(), c.restLoads ? 2 : 0);
        EXPECT_EQ(card.get(DISPID_CardBack).i2(), c.restLoads ? 13 : 0);
        EXPECT_EQ(card.get(DISPID_MousePointer).i2(), c.restLoads ? 99 : 0);
        EXPECT_EQ(pictureType(card.get(DISPID_CustomBack)), c.customBack);
        EXPECT_EQ(pictureType(card.get(DISPID_MouseIcon)), c.mouseIcon);
        // Painted, as a metafile too, at the card's size.
        EXPECT_FALSE(drawControl(card.card.get(), QRect(0, 0, 71, 95)).isNull());
        EXPECT_FALSE(drawControl(card.card.get(), QRect(0, 0, 71, 95), {}, 0xFF00FF00u, 1.0, true).isNull());
    }
}
