// The card control's stored form: the bytes of a table card, byte for byte;
// save, load and save again; stored data from before a property existed;
// damaged pictures; and what a new control and a reset start with.

#include "tests/cardctl/support/cardtestkit.h"

#include "cardctl/control/cardsctrl.h"
#include "cardctl/control/qvcardsids.h"

#include "platform/automation/picture.h"
#include "platform/control/propexchange.h"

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
