// The card control's stored form: every field at its offset, byte for byte;
// save, load and save again; stored data from before a property existed or
// from before an empty picture was kept as one; damaged pictures; a host's
// stream that fails part-way; and what a new control and a reset start with.

#include "tests/cardctl/support/cardtestkit.h"

#include "cardctl/control/cardsctrl.h"
#include "cardctl/server/qvcardsids.h"

#include "platform/automation/picture.h"
#include "platform/control/propexchange.h"
#include "platform/graphics/metafile/metafilecodec.h"
#include "tests/support/fullstream.h"

#include <QPainter>
#include <QPicture>

#include <functional>
#include <vector>

using namespace cardtest;
using namespace platform;
using namespace qvcards;

namespace {

// Each call makes a fresh control, so every HostedCard built from it starts from its own instance.
ComPtr<IUnknown> newCard()
{
    return makeComObject<CQvCardsCtrl>().query<IUnknown>();
}

// Writes the low `bytes` bytes of v, least significant first. For example, littleEndian(1879, 4)
// gives 57 07 00 00, the extent width in the save table.
QByteArray littleEndian(std::uint32_t v, int bytes)
{
    QByteArray out;
    for (int i = 0; i < bytes; ++i) out.append(char((v >> (8 * i)) & 0xFF));
    return out;
}
QByteArray le32(std::uint32_t v)
{
    return littleEndian(v, 4);
}

// Read once at static initialisation; tests that need it assert it is non-empty before use.
const QByteArray customBackFile = readFile(QStringLiteral(CUSTOM_BACK_FILE));

// A card as the game's table holds one: the back shown, the custom back
// picture set, BackColor the button face, 71 x 95 pixels at 96 per inch.
void makeTableCard(HostedCard& host)
{
    // A fatal assertion in a void helper only returns from the helper, so the caller carries on
    // and its own later checks report the damage.
    ASSERT_FALSE(customBackFile.isEmpty());
    // 1879 x 2514 HIMETRIC is 71 x 95 pixels at 96 per inch: 71 * 2540 / 96 = 1878.5 and 95 * 2540
    // / 96 = 2513.5, rounded.
    ASSERT_EQ(host.object()->SetExtent(QSize(1879, 2514)), S_OK);
    // The cast is needed because 0x8000000F exceeds int32's maximum; the saved bytes come out as
    // 0f 00 00 80.
    ASSERT_EQ(host.put(DISPID_BACKCOLOR, Variant::fromI4(std::int32_t(0x8000000Fu))), S_OK);
    ASSERT_EQ(host.put(DISPID_Value, Variant::fromI2(0)), S_OK);
    ASSERT_EQ(host.put(DISPID_CardBack, Variant::fromI2(0)), S_OK);
    ASSERT_EQ(host.put(DISPID_CustomBack, Variant::fromUnknown(createBitmapPicture(customBackFile).get())), S_OK);
}

QByteArray save(const HostedCard& host)
{
    const ComPtr<IStream> stream = createMemoryStream();
    // Returns an empty array on failure, so a comparison against an expected form fails rather
    // than this helper aborting.
    if (failed(host.persist()->Save(stream.get(), true))) return {};
    return streamBytes(stream.get());
}

HRESULT load(const HostedCard& host, const QByteArray& bytes)
{
    // The HRESULT is returned unchecked, so callers can assert S_OK or, as the damaged-data test
    // does, ignore it.
    return host.persist()->Load(createMemoryStream(bytes).get());
}

std::int16_t pictureType(const Variant& v)
{
    // No object maps to PICTYPE_UNINITIALIZED, which lets the tests tell an absent picture from an
    // empty picture object.
    if (!v.unknown()) return PICTYPE_UNINITIALIZED;
    std::int16_t type = -2;
    ComPtr<IUnknown>(v.unknown()).query<IPicture>()->get_Type(&type);
    return type;
}

// One field of the stored form and the bytes it must have.
struct StoredField {
    const char* name;
    QByteArray bytes;
};

QByteArray hex(const char* digits)
{
    return QByteArray::fromHex(digits);
}

// Compares `saved` with the fields in order, offset by offset, naming the
// field of the first byte that differs.
void expectFields(const QByteArray& saved, const std::vector<StoredField>& fields)
{
    // offset runs on across fields, so each field is checked at the sum of the earlier fields'
    // lengths.
    qsizetype offset = 0;
    for (const StoredField& field : fields) {
        for (qsizetype i = 0; i < field.bytes.size(); ++i, ++offset) {
            // Fatal, so the first short or differing byte stops the comparison instead of one
            // shifted field flooding the output.
            ASSERT_LT(offset, saved.size()) << "the stored form ends inside " << field.name;
            ASSERT_EQ(quint8(saved[offset]), quint8(field.bytes[i]))
                << field.name << ", its byte " << i << " (offset " << offset << ")";
        }
    }
    // Checked only once every field has matched, so a form with extra bytes shows as a size
    // mismatch here.
    EXPECT_EQ(saved.size(), offset) << "bytes after the last field";
}

} // namespace

// One case saves the table card with its bitmap back. The other changes every settable field from
// its default, so no two fields share a value that could hide a swapped offset.
TEST(CardPersistence, Save_writesEveryFieldInTheListedOrder_byteForByte)
{
    ASSERT_FALSE(customBackFile.isEmpty());
    const struct {
        const char* name;
        std::function<void(HostedCard&)> setUp;
        std::vector<StoredField> fields;
    } cases[] = {
        {"a table card: the back shown, the custom back a bitmap, no pointer icon",
         makeTableCard,
         {{"version 1.0", hex("00000100")},
          {"extent width 1879", hex("57070000")},
          {"extent height 2514", hex("d2090000")},
          {"stock mask: BackColor, Enabled", hex("41000000")},
          {"BackColor, the button face", hex("0f000080")},
          {"Enabled", hex("01")},
          {"Autosize", hex("01")},
          {"CardBack 0", hex("0000")},
          {"Value 0", hex("0000")},
          {"Suit 0", hex("0000")},
          {"MousePointer 0", hex("0000")},
          {"CustomBack flag: a picture", hex("00")},
          {"CustomBack class: the standard picture", hex("0452e30b918fce119de300aa004bb851")},
          {"CustomBack header", hex("6c740000")},
          {"CustomBack length", le32(std::uint32_t(customBackFile.size()))},
          {"CustomBack bitmap file", customBackFile},
          {"MouseIcon flag: no picture", hex("ff")}}},
        {"distinct fields: back 11, Queen of spades, pointer 7, the new card's empty custom back",
         [](HostedCard& host) {
             // 1065 and 1425 are stored as 29 04 00 00 and 91 05 00 00.
             ASSERT_EQ(host.object()->SetExtent(QSize(1065, 1425)), S_OK);
             // A plain 0x00BBGGRR colour is stored least significant byte first: 99 66 33 00.
             ASSERT_EQ(host.put(DISPID_BACKCOLOR, Variant::fromI4(0x00336699)), S_OK);
             ASSERT_EQ(host.put(DISPID_ENABLED, Variant::fromBool(false)), S_OK);
             ASSERT_EQ(host.put(DISPID_Autosize, Variant::fromBool(false)), S_OK);
             ASSERT_EQ(host.put(DISPID_CardBack, Variant::fromI2(11)), S_OK);
             // The custom back stays the new control's empty picture. It is still written as flag
             // 0, the class id, the header and a zero length.
             ASSERT_EQ(host.put(DISPID_Value, Variant::fromI2(12)), S_OK);
             ASSERT_EQ(host.put(DISPID_Suit, Variant::fromI2(3)), S_OK);
             ASSERT_EQ(host.put(DISPID_MousePointer, Variant::fromI2(7)), S_OK);
         },
         {{"version 1.0", hex("00000100")},
          {"extent width 1065", hex("29040000")},
          {"extent height 1425", hex("91050000")},
          {"stock mask: BackColor, Enabled", hex("41000000")},
          {"BackColor 0x00336699", hex("99663300")},
          {"Enabled off", hex("00")},
          {"Autosize off", hex("00")},
          {"CardBack 11", hex("0b00")},
          {"Value 12", hex("0c00")},
          {"Suit 3", hex("0300")},
          {"MousePointer 7", hex("0700")},
          {"CustomBack flag: a picture, if an empty one", hex("00")},
          {"CustomBack class: the standard picture", hex("0452e30b918fce119de300aa004bb851")},
          {"CustomBack header", hex("6c740000")},
          {"CustomBack length 0", hex("00000000")},
          {"MouseIcon flag: no picture", hex("ff")}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HostedCard host(newCard);
        // A fresh host per case, so nothing set for the first case reaches the second save.
        c.setUp(host);
        expectFields(save(host), c.fields);
    }
}

// Every property is moved off its default, including a MousePointer of 99 and an icon pointer
// picture. A load that dropped or altered any field would change the second save.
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
    // Comparing the whole second save checks every field at once, both picture streams included.
    EXPECT_EQ(save(copy), first);
    EXPECT_EQ(copy.get(DISPID_Value).i2(), 12);
    EXPECT_EQ(copy.get(DISPID_Suit).i2(), 3);
    EXPECT_EQ(copy.get(DISPID_CardBack).i2(), 13);
    EXPECT_EQ(copy.get(DISPID_MousePointer).i2(), 99);
    EXPECT_FALSE(copy.get(DISPID_Autosize).boolean());
    EXPECT_EQ(pictureType(copy.get(DISPID_CustomBack)), PICTYPE_BITMAP);
    EXPECT_EQ(pictureType(copy.get(DISPID_MouseIcon)), PICTYPE_ICON);
    EXPECT_EQ(std::uint32_t(copy.get(DISPID_BACKCOLOR).i4()), 0x8000000Fu);
    // Loading must neither fire events nor mark the control modified.
    EXPECT_TRUE(copy.recorder->events.empty());
    EXPECT_FALSE(copy.modified());
}

// After changes, InitNew must bring back Autosize on, zero for the card fields and MousePointer,
// and an empty CustomBack picture object rather than none.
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
    const QByteArray stored =
        le32(0x00010000) + le32(1879) + le32(2514) + le32(0x41) + le32(0x8000000F) + QByteArray(1, '\x01');
    HostedCard host(newCard, false);
    // The data ends after Enabled, 21 bytes in all. Load must still succeed on it and leave
    // Autosize off, not at a new control's default of on.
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
    // The bitmap never starts the stream, and indexOf gives -1 when it is absent, so greater than
    // 0 covers both.
    ASSERT_GT(bitmapAt, 0);
    // Only the picture's content is overwritten; its length prefix stays, so the fields after it
    // keep their offsets and the pointer icon must still load.
    for (qsizetype i = 0; i < 54; ++i) stored[bitmapAt + i] = char(0xA5);

    HostedCard copy(newCard, false);
    // The result is not checked: the test asks only that the bad picture be replaced and every
    // other field survive.
    load(copy, stored);
    EXPECT_EQ(pictureType(copy.get(DISPID_CustomBack)), PICTYPE_NONE);
    EXPECT_EQ(copy.get(DISPID_Value).i2(), 8);
    EXPECT_EQ(copy.get(DISPID_Suit).i2(), 2);
    EXPECT_EQ(copy.get(DISPID_CardBack).i2(), 11);
    EXPECT_EQ(copy.get(DISPID_MousePointer).i2(), 4);
    EXPECT_EQ(std::uint32_t(copy.get(DISPID_BACKCOLOR).i4()), 0x8000000Fu);
    EXPECT_EQ(pictureType(copy.get(DISPID_MouseIcon)), PICTYPE_ICON);
}

TEST(CardPersistence, EmptyCustomBack_reloadsAsAnEmptyPicture_andOldNoPictureDataStillLoads)
{
    HostedCard original(newCard);
    ASSERT_EQ(pictureType(original.get(DISPID_CustomBack)), PICTYPE_NONE);
    const QByteArray saved = save(original);
    HostedCard copy(newCard, false);
    ASSERT_EQ(load(copy, saved), S_OK);
    EXPECT_EQ(pictureType(copy.get(DISPID_CustomBack)), PICTYPE_NONE) << "a picture object, not none";

    // Stored before an empty picture was kept as one: both pictures as 0xFF.
    // Laid out by hand: the bytes grouped field by field.
    // clang-format off
    const QByteArray old = hex("00000100" "57070000" "d2090000" "41000000" "0f000080" "01"
                               "01" "0000" "0000" "0000" "0000" "ff" "ff");
    // clang-format on
    HostedCard oldCard(newCard, false);
    // In this form the 0xFF flag for CustomBack loads as no object at all. A current save instead
    // writes flag 0 and an empty picture.
    ASSERT_EQ(load(oldCard, old), S_OK);
    EXPECT_EQ(pictureType(oldCard.get(DISPID_CustomBack)), PICTYPE_UNINITIALIZED);
    oldCard.site->ambientUserMode = false;
    EXPECT_EQ(pictureType(oldCard.get(DISPID_MouseIcon)), PICTYPE_UNINITIALIZED);
}

TEST(CardPersistence, SaveIntoAStreamThatFails_reportsIt_andKeepsBothPictures)
{
    QImage icon(32, 32, QImage::Format_ARGB32);
    icon.fill(qRgba(200, 10, 30, 255));
    HostedCard probe(newCard);
    makeTableCard(probe);
    ASSERT_EQ(probe.put(DISPID_MouseIcon, Variant::fromUnknown(createIconPicture(icon).get())), S_OK);
    const QByteArray full = save(probe);
    // The 30 bytes of fixed fields are five 4-byte values, two 1-byte flags and four 2-byte values
    // (20 + 2 + 8). Then come the 1-byte flag and the 16-byte class id.
    const qsizetype customBackForm = 30 + 1 + 16; // after the fields, the flag and the class id
    // The custom back's form adds a 4-byte header, a 4-byte length and the file. The pointer
    // icon's own flag and class id follow.
    const qsizetype mouseIconForm = customBackForm + 8 + customBackFile.size() + 1 + 16;
    // Checking the header at both computed offsets ties the case offsets below to the saved layout
    // before any stream is cut short.
    ASSERT_EQ(full.mid(customBackForm, 4), QByteArray("lt\0\0", 4));
    ASSERT_EQ(full.mid(mouseIconForm, 4), QByteArray("lt\0\0", 4));

    const struct {
        const char* where;
        qsizetype room;
    } cases[] = {
        {"CustomBack refused after its class id", customBackForm},
        {"CustomBack's bitmap cut short", customBackForm + 8 + 100},
        {"MouseIcon refused after its class id", mouseIconForm},
        {"MouseIcon's last byte refused", full.size() - 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        HostedCard host(newCard);
        makeTableCard(host);
        ASSERT_EQ(host.put(DISPID_MouseIcon, Variant::fromUnknown(createIconPicture(icon).get())), S_OK);
        const Variant customBack = host.get(DISPID_CustomBack);
        const Variant mouseIcon = host.get(DISPID_MouseIcon);

        // The expectations below show the stream taking exactly room bytes, the start of the full
        // save, and then failing with STG_E_MEDIUMFULL.
        auto stream = makeComObject<testing_support::FullStream>(std::uint32_t(c.room));
        EXPECT_EQ(host.persist()->Save(stream.get(), true), STG_E_MEDIUMFULL);
        EXPECT_EQ(stream->taken(), full.left(c.room));
        // The same interface pointers must come back, so a failed save neither released nor
        // replaced either picture.
        EXPECT_EQ(host.get(DISPID_CustomBack).unknown(), customBack.unknown()) << "the custom back is kept";
        EXPECT_EQ(pictureType(host.get(DISPID_CustomBack)), PICTYPE_BITMAP);
        EXPECT_EQ(host.get(DISPID_MouseIcon).unknown(), mouseIcon.unknown()) << "the pointer icon is kept";
        // Nothing complete was saved, so the control stays modified, and a later save must still
        // match the probe byte for byte.
        EXPECT_TRUE(host.modified());
        // What a later save writes is the card as it was.
        EXPECT_EQ(save(host), full);
    }
}

namespace {

QByteArray le16(std::uint16_t v)
{
    return littleEndian(v, 2);
}

// A picture's stored form inside a control's: flag 0, the class id, the picture's own.
QByteArray storedPictureProperty(const QByteArray& pictureForm)
{
    // Flag 0 marks a picture present; these class id bytes are the same as the CustomBack class
    // field in the save table.
    return QByteArray(1, '\0') + QByteArray::fromHex("0452E30B918FCE119DE300AA004BB851") + pictureForm;
}

QByteArray pictureForm(IPicture* picture)
{
    const ComPtr<IStream> stream = createMemoryStream();
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value.
    EXPECT_EQ(ComPtr<IPicture>(picture).query<IPersistStream>()->Save(stream.get(), true), S_OK);
    return streamBytes(stream.get());
}

// A metafile's stored form, its records a filled square and its frame
// whatever the caller says.
QByteArray metafileForm(std::uint32_t width, std::uint32_t height)
{
    Metafile drawing;
    // The frame is set apart from the records, so a 10 x 10 square can claim a 16384 x 16384
    // frame.
    drawing.frame = QSize(int(width), int(height));
    drawing.records = {metafile::SetBrush{metafile::Brush{0xFF0000FFu, metafile::BrushStyle::Solid}},
                       metafile::Rects{{QRectF(0, 0, 10, 10)}}};
    const QByteArray content = writeMetafile(drawing);
    // Framed like the saved custom back: the four-byte header, the content length, then the
    // content.
    return QByteArray("lt\0\0", 4) + le32(std::uint32_t(content.size())) + content;
}

// A metafile in the earlier stored form, a QPicture recording, whose pen
// record claims four billion dashes: what Qt's replay would ask 32 GB for.
// The count is patched in a real recording of a dashed line (made by
// QPicture here, never replayed), and the recording's checksum made right
// again.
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
    // Read high byte first, FFFFFFF0 is 4294967280 dashes, in place of the 4 from the pattern {1,
    // 2, 3, 4}.
    recording.replace(at, 4, QByteArray::fromHex("FFFFFFF0"));
    // The checksum is recomputed over everything from byte 6 and written high byte first into
    // bytes 4 and 5, so the patched recording still carries a matching checksum.
    const quint16 sum = qChecksum(QByteArrayView(recording).sliced(6));
    recording[4] = char(sum >> 8);
    recording[5] = char(sum & 0xFF);
    // Wrapped in the earlier stored form: the four-character tag, two 32-bit sixes, then the
    // recording, all inside the same header and length as metafileForm.
    const QByteArray content = QByteArray("QVWM") + le32(6) + le32(6) + recording;
    return QByteArray("lt\0\0", 4) + le32(std::uint32_t(content.size())) + content;
}

// A card's stored form: extent, BackColor, Enabled, Autosize on, CardBack 13,
// Value 8, Suit 2, MousePointer 99, then the two pictures as given.
QByteArray storedCard(QSize extent, const QByteArray& customBack, const QByteArray& mouseIcon)
{
    // CardBack 13, Value 8, Suit 2 and MousePointer 99 all differ from the defaults of 0, so a
    // loaded field can be told from one left at its default.
    return le32(0x00010000) + le32(std::uint32_t(extent.width())) + le32(std::uint32_t(extent.height())) + le32(0x41)
        + le32(0x8000000Fu) + QByteArray(1, '\1') + QByteArray(1, '\1') + le16(13) + le16(8) + le16(2) + le16(99)
        + customBack + mouseIcon;
}

QSize extentInPixels(const HostedCard& host)
{
    QSize himetric;
    host.object()->GetExtent(&himetric);
    // The extent is kept in HIMETRIC; converting at 96 per inch turns 1879 x 2514 back into 71 x
    // 95.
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
        // Kept as stored; no pointer is made from them.
        {"a MouseIcon that is a small metafile",
         storedCard(cardExtent, bitmap, storedPictureProperty(metafileForm(10, 10))), true, PICTYPE_BITMAP,
         PICTYPE_METAFILE},
        {"a MouseIcon that is a bitmap", storedCard(cardExtent, none, bitmap), true, PICTYPE_UNINITIALIZED,
         PICTYPE_BITMAP},
        {"a CustomBack in the earlier QPicture form, whose pen claims 4 billion dashes",
         storedCard(cardExtent, storedPictureProperty(hostilePenMetafileForm()), icon), true, PICTYPE_NONE,
         PICTYPE_ICON},
        {"sound data: an icon kept", storedCard(cardExtent, none, icon), true, PICTYPE_UNINITIALIZED, PICTYPE_ICON},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh control per case, so a picture from one hostile form cannot carry into the next.
        HostedCard card(newCard, false);
        card.site->ambientUserMode = false; // design time: an absent MouseIcon reads as none
        ASSERT_EQ(load(card, c.stored), S_OK);
        EXPECT_EQ(extentInPixels(card), QSize(71, 95)) << "the extent the control had is kept";
        // The 12-byte form ends after the extent, so these four fields stay at 0. Every other form
        // carries 8, 2, 13 and 99 from storedCard.
        EXPECT_EQ(card.get(DISPID_Value).i2(), c.restLoads ? 8 : 0);
        EXPECT_EQ(card.get(DISPID_Suit).i2(), c.restLoads ? 2 : 0);
        EXPECT_EQ(card.get(DISPID_CardBack).i2(), c.restLoads ? 13 : 0);
        EXPECT_EQ(card.get(DISPID_MousePointer).i2(), c.restLoads ? 99 : 0);
        // An oversized metafile, or the QPicture form with the huge dash count, must load as an
        // empty picture (PICTYPE_NONE). A 0xFF flag gives no object.
        EXPECT_EQ(pictureType(card.get(DISPID_CustomBack)), c.customBack);
        EXPECT_EQ(pictureType(card.get(DISPID_MouseIcon)), c.mouseIcon);
        // Painted, as a metafile too, at the card's size.
        EXPECT_FALSE(drawControl(card.card.get(), QRect(0, 0, 71, 95)).isNull());
        EXPECT_FALSE(drawControl(card.card.get(), QRect(0, 0, 71, 95), {}, 0xFF00FF00u, 1.0, true).isNull());
    }
}

TEST(CardPersistence, StoredMouseIconThatIsNoIcon_isKeptAsStored_soLoadThenSaveGivesTheSameBytes)
{
    QImage smallBitmap(8, 8, QImage::Format_RGB32);
    smallBitmap.fill(Qt::blue);
    const QByteArray none(1, '\xFF');
    const struct {
        const char* what;
        QByteArray mouseIcon;
        std::int16_t type;
    } cases[] = {
        {"a bitmap", storedPictureProperty(pictureForm(createBitmapPicture(smallBitmap).get())), PICTYPE_BITMAP},
        {"a metafile", storedPictureProperty(metafileForm(10, 10)), PICTYPE_METAFILE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // CustomBack is the single 0xFF byte, so the MouseIcon form ends the stream and any
        // rewrite of it shows in the comparison.
        const QByteArray stored = storedCard(QSize(1879, 2514), none, c.mouseIcon);
        HostedCard card(newCard, false);
        ASSERT_EQ(load(card, stored), S_OK);
        EXPECT_EQ(pictureType(card.get(DISPID_MouseIcon)), c.type);
        // Compared as spaced hex, so a failure prints the differing bytes in readable form.
        EXPECT_EQ(save(card).toHex(' '), stored.toHex(' '));
    }
}
