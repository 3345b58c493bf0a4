// Property exchange through IPersistStreamInit: the stream form byte for
// byte, round trips, reset, and truncated, damaged and failing streams.

#include "controltestkit.h"
#include "testgauge.h"

#include "tests/support/fullstream.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace controltest {
namespace {

// Little-endian two-byte form with the low byte first: le16(0xFFFE) gives FE FF, which is how a
// level of -2 is stored.
QByteArray le16(std::uint16_t v)
{
    const char bytes[] = {char(v & 0xFF), char(v >> 8)};
    return QByteArray(bytes, 2);
}

// Little-endian four-byte form used for every 32-bit field: le32(0x01020304) gives 04 03 02 01.
QByteArray le32(std::uint32_t v)
{
    const char bytes[] = {char(v & 0xFF), char(v >> 8 & 0xFF), char(v >> 16 & 0xFF), char(v >> 24 & 0xFF)};
    return QByteArray(bytes, 4);
}

// {0BE35204-8F91-11CE-9DE3-00AA004BB851} as stored: data1, data2, data3 little-endian, then data4.
const QByteArray stdPictureBytes = QByteArray::fromHex("0452e30b918fce119de300aa004bb851");

QImage testImage()
{
    // One colour with a single different pixel at (2, 1), so a round trip that drops, moves or
    // reorders pixels no longer compares equal.
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(qRgb(10, 20, 30));
    image.setPixel(2, 1, qRgb(200, 100, 50));
    return image;
}

// The picture's own saved form, as the picture writes it.
QByteArray pictureForm(IPicture* picture)
{
    // Saves with clearDirty false. EXPECT is used rather than ASSERT, so a failure is recorded and
    // whatever the stream holds is still returned.
    ComPtr<IPersistStream> persist;
    EXPECT_EQ(picture->QueryInterface(IPersistStream::iid, persist.putVoid()), S_OK);
    auto stream = createMemoryStream();
    EXPECT_EQ(persist->Save(stream.get(), false), S_OK);
    return streamBytes(stream.get());
}

QByteArray save(TestGauge& gauge)
{
    // clearDirty is true, so a successful save leaves the gauge unmodified.
    auto stream = createMemoryStream();
    EXPECT_EQ(gauge.Save(stream.get(), true), S_OK);
    return streamBytes(stream.get());
}

ComPtr<TestGauge> load(const QByteArray& bytes)
{
    // No InitNew before Load, so any property the stream lacks shows the value that Load alone
    // gives it.
    auto gauge = makeComObject<TestGauge>();
    auto stream = createMemoryStream(bytes);
    EXPECT_EQ(gauge->Load(stream.get()), S_OK);
    return gauge;
}

// A gauge with every persisted property away from its default.
ComPtr<TestGauge> fullGauge()
{
    // InitNew runs first and the icon is never set, so the icon saves as the single byte FF
    // meaning no picture.
    auto gauge = makeComObject<TestGauge>();
    EXPECT_EQ(gauge->InitNew(), S_OK);
    gauge->SetExtent(QSize(1879, 2514));
    gauge->SetBackColor(0x000000FF);
    gauge->SetEnabled(false);
    gauge->showTicks = 1;
    gauge->level = 42;
    gauge->limit = 0x01020304;
    gauge->picture.setPicture(createBitmapPicture(testImage()).get());
    return gauge;
}

// Offsets in the stream of fullGauge(): where each field ends.
constexpr int versionEnd = 4, extentXEnd = 8, extentYEnd = 12, backColorEnd = 20, enabledEnd = 21, ticksEnd = 22,
              levelEnd = 24, limitEnd = 28, iconEnd = 29, pictureFlagEnd = 30, pictureFormStart = 46;

TEST(PropExchange, Save_writesTheStreamForm_byteForByte)
{
    // Stream layout: version 4 bytes, extent 4 plus 4, a 4-byte word (0x41 here), back colour 4,
    // enabled 1, ticks 1, level 2, limit 4, icon flag 1 and picture flag 1, reaching 30. The
    // 16-byte class id then ends at 46.
    ASSERT_EQ(pictureFormStart, pictureFlagEnd + stdPictureBytes.size());
    auto bitmap = createBitmapPicture(testImage());
    ASSERT_TRUE(bitmap);
    const QByteArray form = pictureForm(bitmap.get());
    // Ten bytes cover the 4-byte header, the 4-byte length and the 2-byte "BM".
    ASSERT_GE(form.size(), 10);
    EXPECT_EQ(form.left(4), QByteArray("lt\0\0", 4)) << "the standard picture's own header";
    // The length counts only the bytes after the 8-byte header, so a 100-byte form stores 92.
    EXPECT_EQ(form.mid(4, 4), le32(std::uint32_t(form.size() - 8)));
    EXPECT_EQ(form.mid(8, 2), QByteArray("BM"));

    struct Case {
        const char* name;
        std::function<void(TestGauge&)> setUp;
        QByteArray expected;
    };
    // Each case starts from InitNew and applies setUp, so any field it leaves alone saves its
    // reset value; case three, for example, saves level 0 and limit le32(100).
    const Case cases[] = {
        {"table card values, a bitmap picture",
         [&](TestGauge& g) {
             g.SetExtent(QSize(1879, 2514));
             g.SetBackColor(0x8000000F);
             g.showTicks = 1;
             g.level = 42;
             g.limit = 0x01020304;
             g.picture.setPicture(bitmap.get());
         },
         le32(0x00010000) + le32(1879) + le32(2514) + le32(0x41) + le32(0x8000000F) + QByteArray("\x01", 1)
             + QByteArray("\x01", 1) + le16(42) + le32(0x01020304) + QByteArray("\xFF", 1) + QByteArray("\x00", 1)
             + stdPictureBytes + form},
        {"disabled, negative numbers, a 32-bit BOOL saved by its low byte, empty picture objects",
         [](TestGauge& g) {
             g.SetExtent(QSize(10, 20));
             g.SetBackColor(0x00336699);
             g.SetEnabled(false);
             // Only the low byte of the 32-bit value is stored: 0x1FE saves as FE.
             g.showTicks = 0x1FE;
             g.level = -2;
             g.limit = -1;
             // An empty picture still writes flag 0, the class id, and a form made of the header
             // with a length of 0.
             g.icon.createEmpty();
             g.picture.createEmpty();
         },
         le32(0x00010000) + le32(10) + le32(20) + le32(0x41) + le32(0x00336699) + QByteArray("\x00", 1)
             + QByteArray("\xFE", 1) + le16(0xFFFE)
             + le32(0xFFFFFFFF)
             // Each empty picture is a picture object: flag 0, the class id, "lt\0\0" and length 0.
             // The bytes grouped field by field.
             // clang-format off
             + QByteArray::fromHex("00" "0452e30b918fce119de300aa004bb851" "6c740000" "00000000")
             + QByteArray::fromHex("00" "0452e30b918fce119de300aa004bb851" "6c740000" "00000000")},
        // clang-format on
        {"no picture objects at all",
         [](TestGauge& g) {
             g.SetExtent(QSize(30, 40));
             g.SetBackColor(0x00010203);
             // With no picture object, each slot writes the single byte FF, so the stream ends in
             // FF FF.
             g.icon.setPicture(nullptr);
             g.picture.setPicture(nullptr);
         },
         le32(0x00010000) + le32(30) + le32(40) + le32(0x41) + le32(0x00010203) + QByteArray("\x01", 1)
             + QByteArray("\x01", 1) + le16(0) + le32(100)
             + QByteArray::fromHex("ff"
                                   "ff")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto gauge = makeComObject<TestGauge>();
        ASSERT_EQ(gauge->InitNew(), S_OK);
        c.setUp(*gauge);
        const QByteArray saved = save(*gauge);
        // Comparing spaced hex gives a readable byte-by-byte diff when a case fails.
        EXPECT_EQ(saved.toHex(' '), c.expected.toHex(' '));
    }
}

TEST(PropExchange, SaveLoadSave_isIdentical_andLoadingFiresNothing)
{
    auto original = fullGauge();
    const QByteArray saved = save(*original);

    QWidget host;
    // The site is attached before Load, so loading happens under a client site.
    auto site = makeComObject<FakeSite>(&host);
    auto loaded = makeComObject<TestGauge>();
    loaded->SetClientSite(site.get());
    auto events = makeComObject<EventRecorder>();
    auto notify = makeComObject<NotifyRecorder>();
    // Both sinks are advised before Load, so any event or property notification fired during
    // loading would be recorded.
    ASSERT_NE(advise(loaded->controllingUnknown(), IID_DTestGaugeEvents, events.get()), 0u);
    ASSERT_NE(advise(loaded->controllingUnknown(), IPropertyNotifySink::iid, notify.get()), 0u);
    // Read after SetClientSite, so only a change caused by Load itself is counted.
    const int backColorChangesBefore = loaded->backColorChanges;

    auto stream = createMemoryStream(saved);
    ASSERT_EQ(loaded->Load(stream.get()), S_OK);

    QSize extent;
    loaded->GetExtent(&extent);
    EXPECT_EQ(extent, QSize(1879, 2514));
    EXPECT_EQ(loaded->GetBackColor(), 0x000000FFu);
    EXPECT_FALSE(loaded->GetEnabled());
    EXPECT_EQ(loaded->showTicks, 1);
    EXPECT_EQ(loaded->level, 42);
    EXPECT_EQ(loaded->limit, 0x01020304);
    EXPECT_EQ(loaded->icon.picture(), nullptr);
    ASSERT_EQ(loaded->picture.type(), PICTYPE_BITMAP);
    // Converted to RGB32 so the comparison is pixel by pixel against testImage's format.
    EXPECT_EQ(loaded->picture.picture()->Image().convertToFormat(QImage::Format_RGB32), testImage());
    EXPECT_EQ(loaded->pictureFallbacks, 0);
    EXPECT_EQ(loaded->GetVersionLoaded(), gaugeVersion);
    // The back-colour handler runs once for the loaded colour even though no event or notification
    // goes out.
    EXPECT_EQ(loaded->backColorChanges, backColorChangesBefore + 1) << "the loaded colour reaches the handler";

    EXPECT_TRUE(events->events.empty());
    EXPECT_TRUE(notify->changed.empty());
    EXPECT_EQ(loaded->IsDirty(), S_FALSE);

    // A second save must reproduce the first byte for byte, so the save, load, save trip loses
    // nothing.
    EXPECT_EQ(save(*loaded).toHex(' '), saved.toHex(' '));
    loaded->Close();
}

TEST(PropExchange, Reset_givesEveryPropertyItsDefault)
{
    QWidget host;
    auto site = makeComObject<FakeSite>(&host);
    // Reset takes its back colour from this container value, not from the gauge's own earlier
    // colour.
    site->ambientBackColor = Variant::fromI4(std::int32_t(0x8000000Fu));
    auto gauge = fullGauge();
    // A non-null empty icon, so the reset also has to clear a picture object that exists.
    gauge->icon.setPicture(createEmptyPicture().get());
    gauge->SetClientSite(site.get());
    auto events = makeComObject<EventRecorder>();
    ASSERT_NE(advise(gauge->controllingUnknown(), IID_DTestGaugeEvents, events.get()), 0u);

    // InitNew on a populated gauge with a site acts as a reset.
    ASSERT_EQ(gauge->InitNew(), S_OK);

    // Reset gives 1, whereas a load that is missing the entry gives 0.
    EXPECT_EQ(gauge->showTicks, 1) << "the gauge's own default after the reset exchange";
    EXPECT_EQ(gauge->level, 0);
    EXPECT_EQ(gauge->limit, 100);
    EXPECT_EQ(gauge->icon.picture(), nullptr);
    EXPECT_EQ(gauge->picture.picture(), nullptr);
    EXPECT_EQ(gauge->GetBackColor(), 0x8000000Fu) << "the container's background colour";
    EXPECT_TRUE(gauge->GetEnabled());
    EXPECT_EQ(gauge->GetVersionLoaded(), gaugeVersion);
    QSize extent;
    gauge->GetExtent(&extent);
    EXPECT_EQ(extent, QSize(1879, 2514)) << "a reset keeps the extent the host set";
    EXPECT_EQ(gauge->IsDirty(), S_FALSE);
    EXPECT_TRUE(events->events.empty());
    gauge->Close();
}

TEST(PropExchange, LoadTruncated_takesDefaultsFromTheFirstMissingProperty)
{
    QByteArray full = save(*fullGauge());
    // Version 3 in the first four bytes; the loaded version reads 3 only once those four bytes are
    // present.
    full.replace(0, 4, le32(3)); // data of an older version
    ASSERT_GT(full.size(), pictureFormStart);

    // Every prefix from empty to whole. For example, n = 23 cuts the level in half, which gives
    // ticks 1, level 0 and limit 100.
    for (int n = 0; n <= full.size(); ++n) {
        SCOPED_TRACE(n);
        auto gauge = load(full.left(n));
        const auto has = [n](int end) { return n >= end; };
        QSize extent;
        gauge->GetExtent(&extent);
        EXPECT_EQ(gauge->GetVersionLoaded(), has(versionEnd) ? 3u : gaugeVersion);
        // The default extent is 100 x 50 pixels at 96 per inch, converted to HIMETRIC.
        EXPECT_EQ(extent.width(), has(extentXEnd) ? 1879 : pixelsToHimetric(100, 96));
        EXPECT_EQ(extent.height(), has(extentYEnd) ? 2514 : pixelsToHimetric(50, 96));
        EXPECT_EQ(gauge->GetBackColor(), has(backColorEnd) ? 0x000000FFu : 0x80000005u);
        // The saved value is false, so the gauge is enabled exactly when the byte is missing.
        EXPECT_EQ(gauge->GetEnabled(), !has(enabledEnd));
        EXPECT_EQ(gauge->showTicks, has(ticksEnd) ? 1 : 0) << "a missing entry loads its default, not the reset's";
        EXPECT_EQ(gauge->level, has(levelEnd) ? 42 : 0);
        EXPECT_EQ(gauge->limit, has(limitEnd) ? 0x01020304 : 100);
        // The icon is saved as FF, so it stays null at every length.
        EXPECT_EQ(gauge->icon.picture(), nullptr);
        if (n == full.size()) {
            EXPECT_EQ(gauge->picture.type(), PICTYPE_BITMAP);
            EXPECT_EQ(gauge->pictureFallbacks, 0);
        } else if (has(pictureFlagEnd)) {
            // Cut inside the picture: damaged, and the gauge falls back to an empty one.
            EXPECT_EQ(gauge->picture.type(), PICTYPE_NONE);
            EXPECT_EQ(gauge->pictureFallbacks, 1);
        } else {
            // At n of 29 or less the picture flag is missing, so there is no picture and no
            // fallback.
            EXPECT_EQ(gauge->picture.picture(), nullptr);
            EXPECT_EQ(gauge->pictureFallbacks, 0);
        }
        // The first failing length stops the loop so the output is not flooded.
        if (HasFailure()) break; // one failing length tells the story
    }
}

TEST(PropExchange, LoadDamagedPicture_fallsBackToEmpty_andKeepsEverythingElse)
{
    const QByteArray full = save(*fullGauge());
    // The stored length field equals formLength - 8.
    const int formLength = int(full.size()) - pictureFormStart;
    // Takes bytes by value, so each case patches its own copy and full stays unchanged.
    const auto patch = [](QByteArray bytes, int at, const QByteArray& with) {
        return bytes.replace(at, int(with.size()), with);
    };
    struct Case {
        const char* name;
        QByteArray bytes;
        int fallbacks;
        std::int16_t pictureType;
    };
    // The byte at iconEnd (29) is the picture's flag, because the icon flag sits at 28. Other
    // cases overwrite the first class-id byte, the length field at form start + 4, or "BM" at form
    // start + 8, or they claim one byte more than is present or keep 7 of the 16 class-id bytes.
    // Trailing bytes are ignored.
    const Case cases[] = {
        {"unknown flag", patch(full, iconEnd, QByteArray("\x42", 1)), 1, PICTYPE_NONE},
        {"unknown picture class", patch(full, pictureFlagEnd, QByteArray("\x05", 1)), 1, PICTYPE_NONE},
        {"oversized length", patch(full, pictureFormStart + 4, le32(0x7FFFFFF0)), 1, PICTYPE_NONE},
        {"length past the end", patch(full, pictureFormStart + 4, le32(std::uint32_t(formLength - 8 + 1))), 1,
         PICTYPE_NONE},
        {"no bitmap inside", patch(full, pictureFormStart + 8, QByteArray("XX")), 1, PICTYPE_NONE},
        {"class id cut short", full.left(pictureFlagEnd + 7), 1, PICTYPE_NONE},
        {"trailing bytes after the properties", full + QByteArray(64, '\x5A'), 0, PICTYPE_BITMAP},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto gauge = load(c.bytes);
        // Every field stored before the picture still loads whatever goes wrong inside the
        // picture.
        EXPECT_EQ(gauge->pictureFallbacks, c.fallbacks);
        EXPECT_EQ(gauge->picture.type(), c.pictureType);
        EXPECT_EQ(gauge->icon.picture(), nullptr);
        EXPECT_EQ(gauge->level, 42);
        EXPECT_EQ(gauge->limit, 0x01020304);
        EXPECT_EQ(gauge->showTicks, 1);
        EXPECT_FALSE(gauge->GetEnabled());
    }
}

TEST(PropExchange, LoadUnknownStockProperties_stopsReading_andUsesDefaults)
{
    QByteArray bytes = save(*fullGauge());
    // Overwrites the word that follows the extent, which is 0x41 in the saved form.
    bytes.replace(extentYEnd, 4, le32(0x43)); // a stock property whose size is unknown here
    auto gauge = load(bytes);
    QSize extent;
    gauge->GetExtent(&extent);
    EXPECT_EQ(extent, QSize(1879, 2514)) << "what came before is kept";
    // Reading stops at that word, so the back colour and everything after it keep the values a
    // fresh gauge loads.
    EXPECT_EQ(gauge->GetBackColor(), 0x80000005u);
    EXPECT_TRUE(gauge->GetEnabled());
    EXPECT_EQ(gauge->level, 0);
    EXPECT_EQ(gauge->limit, 100);
    EXPECT_EQ(gauge->picture.picture(), nullptr);
}

TEST(PropExchange, ExtentsNoBitmapMayHave_areRefused_andTheExtentHeldIsKept)
{
    // 18180 x 24324 pixels at 96 per inch; the width alone past a bitmap's
    // widest; and sides that fit while their product does not.
    const struct {
        const char* what;
        QSize himetric;
    } cases[] = {
        {"18180 x 24324 pixels", QSize(481013, 643573)},
        {"16385 pixels wide", QSize(pixelsToHimetric(16385, 96), 2514)},
        {"8192 x 8192 pixels", QSize(pixelsToHimetric(8192, 96), pixelsToHimetric(8192, 96))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray bytes = save(*fullGauge());
        // extentYEnd - 8 is 4, so this replaces both extent words.
        bytes.replace(extentYEnd - 8, 8,
                      le32(std::uint32_t(c.himetric.width())) + le32(std::uint32_t(c.himetric.height())));
        auto gauge = load(bytes);
        QSize extent;
        gauge->GetExtent(&extent);
        // The stream is loaded into a fresh gauge, so a refused extent leaves its 100 x 50 pixel
        // default.
        EXPECT_EQ(extent, QSize(pixelsToHimetric(100, 96), pixelsToHimetric(50, 96)))
            << "a new control's extent is kept";
        EXPECT_EQ(gauge->level, 42) << "the rest still loads";
        EXPECT_FALSE(gauge->GetEnabled());

        EXPECT_EQ(gauge->SetExtent(c.himetric), E_INVALIDARG);
        gauge->GetExtent(&extent);
        EXPECT_EQ(extent, QSize(pixelsToHimetric(100, 96), pixelsToHimetric(50, 96)));
    }
    // Just inside: the widest a bitmap may be, and the largest square.
    auto gauge = fullGauge();
    // 16384 pixels wide is accepted here, while 16385 is refused above.
    EXPECT_EQ(gauge->SetExtent(QSize(pixelsToHimetric(16384, 96), 2514)), S_OK);
    // A 4096 square is accepted, while 8192 x 8192 is refused even though each side alone fits.
    EXPECT_EQ(gauge->SetExtent(QSize(pixelsToHimetric(4096, 96), pixelsToHimetric(4096, 96))), S_OK);
}

// The limit on a stored extent is the stored HIMETRIC figure itself, never
// its pixels on the screen in use: the same bytes load the same extent on a
// screen of 96 pixels per inch and on one of 192 (this test runs on both;
// QVTEST_SCREEN_DPI names the density of the second). A figure the limit
// refuses leaves a new control's extent.
TEST(PropExchange, StoredExtent_loadsTheSameOnEveryScreen)
{
    // When the variable is set, this run must really be on a screen of that density.
    if (const QByteArray dpi = qgetenv("QVTEST_SCREEN_DPI"); !dpi.isEmpty()) {
        ASSERT_EQ(screenDotsPerInch(), QSizeF(dpi.toDouble(), dpi.toDouble())) << "the screen of this run";
    }
    // Pixels at 96 per inch are cx * 96 / 2540. 433506 gives 16384.48 and loads, 433507 gives
    // 16384.52 and is refused, so the limit lies between those two stored figures.
    const struct {
        const char* what; // in pixels at 96 pixels per inch
        std::uint32_t cx, cy;
        bool loads;
    } cases[] = {
        {"12000 x 95, 24000 pixels wide at 192 per inch", 317500, 2514, true},
        {"the widest, 16384.48", 433506, 2514, true},
        {"16384.52 wide", 433507, 2514, false},
        {"the largest square, 4096.48 x 4096.48", 108386, 108386, true},
        {"4096.52 x 4096.48", 108387, 108386, false},
    };
    QSize initial;
    // A fresh gauge's extent, which is what a refused figure must leave in place.
    makeComObject<TestGauge>()->GetExtent(&initial);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray bytes = save(*fullGauge());
        bytes.replace(extentYEnd - 8, 8, le32(c.cx) + le32(c.cy));
        auto gauge = load(bytes);
        QSize extent;
        gauge->GetExtent(&extent);
        EXPECT_EQ(extent, c.loads ? QSize(int(c.cx), int(c.cy)) : initial);
        EXPECT_EQ(gauge->level, 42) << "the rest loads either way";
        // A fresh gauge's SetExtent applies the same limit as Load.
        EXPECT_EQ(makeComObject<TestGauge>()->SetExtent(QSize(int(c.cx), int(c.cy))), c.loads ? S_OK : E_INVALIDARG)
            << "a host's extent is held to the same limit";
    }
}

using testing_support::FullStream;

TEST(PropExchange, SaveIntoAStreamThatFills_reportsItsFailure_andKeepsThePictures)
{
    const QByteArray full = save(*fullGauge());
    const struct {
        const char* where;
        // The number of bytes the stream accepts before it reports full. A room of limitEnd (28),
        // for example, fails at the icon flag.
        std::uint32_t room;
    } cases[] = {
        {"at the icon's flag", limitEnd},
        {"inside the picture's class id", pictureFlagEnd + 5},
        {"inside the picture's own header", pictureFormStart + 6},
        {"at the bitmap's last byte", std::uint32_t(full.size() - 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        auto gauge = fullGauge();
        // Held so that the picture's identity can be compared after the failed save.
        const ComPtr<IPicture> picture = gauge->picture.get();
        auto stream = makeComObject<FullStream>(c.room);
        EXPECT_EQ(gauge->Save(stream.get(), true), STG_E_MEDIUMFULL);
        EXPECT_EQ(gauge->pictureFallbacks, 0);
        EXPECT_EQ(gauge->picture.picture(), picture.get()) << "the live picture is kept";
        EXPECT_EQ(gauge->picture.type(), PICTYPE_BITMAP);
        EXPECT_EQ(gauge->icon.picture(), nullptr);
        // A failed save leaves the control modified.
        EXPECT_EQ(gauge->IsDirty(), S_OK);
        // The stream keeps exactly the first room bytes, so everything before the failure was
        // written in order.
        EXPECT_EQ(stream->taken().toHex(' '), full.left(c.room).toHex(' '));
    }
}

// A host's own picture object: it draws, but has no stored form of its own
// (no IPersistStream).
class UnsavablePicture final : public ComObject<IPicture> {
public:
    HRESULT get_Type(std::int16_t* type) override
    {
        *type = PICTYPE_BITMAP;
        return S_OK;
    }
    HRESULT get_Width(std::int32_t* width) override
    {
        *width = 79;
        return S_OK;
    }
    HRESULT get_Height(std::int32_t* height) override
    {
        *height = 53;
        return S_OK;
    }
    HRESULT Render(QPainter& painter, const QRect& target) override
    {
        painter.fillRect(target, Qt::green);
        return S_OK;
    }
    // There is no bitmap handle; Image still returns the test image.
    const Bitmap* BitmapHandle() override { return nullptr; }
    QImage Image() override { return testImage(); }
    HRESULT get_Palette(QList<QRgb>* palette) override
    {
        palette->clear();
        return S_OK;
    }

private:
    // A private destructor means instances cannot live on the stack or be deleted from outside, so
    // they are made through makeComObject.
    ~UnsavablePicture() override = default;
};

TEST(PropExchange, SaveOfAPictureThatCannotSaveItself_failsAsAFailingStreamDoes_andKeepsThePicture)
{
    const QByteArray full = save(*fullGauge());
    auto gauge = fullGauge();
    const auto own = makeComObject<UnsavablePicture>();
    gauge->picture.setPicture(own.get());
    auto stream = createMemoryStream();
    // The picture has no IPersistStream, so the save fails with E_NOINTERFACE.
    EXPECT_EQ(gauge->Save(stream.get(), true), E_NOINTERFACE);
    EXPECT_EQ(gauge->picture.picture(), own.get()) << "the host's picture is kept";
    EXPECT_EQ(gauge->IsDirty(), S_OK) << "a failed save leaves the control modified";
    // The save stops where the picture begins: no 0xFF standing for "no picture".
    EXPECT_EQ(streamBytes(stream.get()).toHex(' '), full.left(iconEnd).toHex(' '));
}

TEST(PropExchange, Save_clearsTheModifiedFlagOnlyWhenAskedAndOnlyOnSuccess)
{
    auto gauge = fullGauge();
    ASSERT_EQ(gauge->IsDirty(), S_OK);

    // Ten bytes of room fill up inside the extent's height.
    auto full = makeComObject<FullStream>(10);
    EXPECT_TRUE(failed(gauge->Save(full.get(), true)));
    EXPECT_EQ(gauge->IsDirty(), S_OK) << "a failed save leaves the control modified";

    auto stream = createMemoryStream();
    // clearDirty false leaves the control modified; only the next call with true clears it.
    ASSERT_EQ(gauge->Save(stream.get(), false), S_OK);
    EXPECT_EQ(gauge->IsDirty(), S_OK);
    ASSERT_EQ(gauge->Save(stream.get(), true), S_OK);
    EXPECT_EQ(gauge->IsDirty(), S_FALSE);
}

} // namespace
} // namespace controltest
