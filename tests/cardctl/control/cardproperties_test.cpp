// The card control's properties as a host sees them through its dispatch
// interface: which writes are accepted, what a rejected one reports and
// leaves alone, what an accepted one announces, Change, MouseIcon and the
// mouse pointer.

#include "tests/cardctl/support/cardtestkit.h"

#include "cardctl/control/cardsctrl.h"
#include "cardctl/server/qvcardsids.h"

#include "platform/automation/picture.h"
#include "platform/graphics/metafile/metafilerecorder.h"

using namespace cardtest;
using namespace platform;
using namespace qvcards;

namespace {

// Passed to each HostedCard as its factory, so every case hosts a new control object of its own,
// reached through IUnknown.
ComPtr<IUnknown> newCard()
{
    return makeComObject<CQvCardsCtrl>().query<IUnknown>();
}

// A 16x16 red icon source: MouseIcon accepts the icon picture made from it and CustomBack rejects
// it.
QImage redIcon()
{
    QImage icon(16, 16, QImage::Format_ARGB32);
    icon.fill(Qt::red);
    return icon;
}

// Records a 10x10 blue fill into a metafile picture, a kind that both CustomBack and MouseIcon
// reject below.
ComPtr<IPicture> metafilePicture()
{
    return createMetafilePicture(
        *recordMetafile(QSize(10, 10), [](QPainter& p) { p.fillRect(0, 0, 10, 10, Qt::blue); }));
}

// An 8x8 white bitmap picture: CustomBack accepts this kind and MouseIcon rejects it.
ComPtr<IPicture> bitmapPicture()
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::white);
    return createBitmapPicture(image);
}

// A property read as something comparable: the number, or the picture's
// identity (null for none).
std::int64_t readBack(const HostedCard& host, DISPID id)
{
    const Variant v = host.get(id);
    // Picture properties come back as interface pointers, so their address serves as the picture's
    // identity and one integer compare covers numbers and pictures alike.
    if (v.type() == VT_UNKNOWN || v.type() == VT_DISPATCH)
        return std::int64_t(reinterpret_cast<std::intptr_t>(v.unknown()));
    Variant n;
    // A value that cannot become a 4-byte integer reads as -999999, so two such reads still
    // compare equal.
    if (failed(v.convertTo(VT_I4, n))) return -999999;
    return n.i4();
}

} // namespace

// Every rejected write must report the same exception and leave the value, the notices, the
// events, the modified flag and the paints exactly as they were.
TEST(CardProperties, RejectedWrites_raise380_andChangeNothing)
{
    // The numbers sit just outside the ranges the next test accepts: Value 14 against 13, Suit 4
    // against 3, and MousePointer 16 and 98 on either side of the gap between 15 and 99.
    const struct {
        const char* what;
        DISPID id;
        Variant value;
    } cases[] = {
        {"Value 14", DISPID_Value, Variant::fromI2(14)},
        {"Value -1", DISPID_Value, Variant::fromI2(-1)},
        {"_Value 14", DISPID__Value, Variant::fromI2(14)},
        {"Suit 4", DISPID_Suit, Variant::fromI2(4)},
        {"Suit -1", DISPID_Suit, Variant::fromI2(-1)},
        {"CardBack 14", DISPID_CardBack, Variant::fromI2(14)},
        {"CardBack -1", DISPID_CardBack, Variant::fromI2(-1)},
        {"MousePointer 16", DISPID_MousePointer, Variant::fromI2(16)},
        {"MousePointer -1", DISPID_MousePointer, Variant::fromI2(-1)},
        {"MousePointer 98", DISPID_MousePointer, Variant::fromI2(98)},
        {"CustomBack an icon", DISPID_CustomBack, Variant::fromUnknown(createIconPicture(redIcon()).get())},
        {"CustomBack a metafile", DISPID_CustomBack, Variant::fromUnknown(metafilePicture().get())},
        {"MouseIcon a bitmap", DISPID_MouseIcon, Variant::fromUnknown(bitmapPicture().get())},
        {"MouseIcon a metafile", DISPID_MouseIcon, Variant::fromUnknown(metafilePicture().get())},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new host per case, so one case's writes cannot reach the next.
        HostedCard host(newCard);
        // A card that differs from the defaults, so that "kept" means something.
        ASSERT_EQ(host.put(DISPID_Value, Variant::fromI2(9)), S_OK);
        ASSERT_EQ(host.put(DISPID_Suit, Variant::fromI2(2)), S_OK);
        ASSERT_EQ(host.put(DISPID_CardBack, Variant::fromI2(6)), S_OK);
        ASSERT_EQ(host.put(DISPID_MousePointer, Variant::fromI2(3)), S_OK);
        ASSERT_EQ(host.put(DISPID_CustomBack, Variant::fromUnknown(bitmapPicture().get())), S_OK);
        ASSERT_EQ(host.put(DISPID_MouseIcon, Variant::fromUnknown(createIconPicture(redIcon()).get())), S_OK);
        host.persist()->Save(createMemoryStream().get(), true); // clears the modified flag
        // Taken after the setup writes and the save, so it is the value the rejected write must
        // leave in place.
        const std::int64_t before = readBack(host, c.id);
        // The setup's own events, notices and repaints are dropped here so that only the rejected
        // write is judged.
        host.recorder->events.clear();
        host.recorder->notices.clear();
        host.takePaints();

        ExcepInfo excep;
        // The failure comes back as DISP_E_EXCEPTION, and its details arrive in excep.
        EXPECT_EQ(host.put(c.id, c.value, &excep), DISP_E_EXCEPTION);
        EXPECT_EQ(std::uint32_t(excep.scode), 0x800A017Cu);
        EXPECT_EQ(excep.description, QStringLiteral("Invalid property value"));
        EXPECT_EQ(excep.helpContext, -1);

        // The write must leave no trace: the value, the notices, the events, the modified flag and
        // the paints are all unchanged.
        EXPECT_EQ(readBack(host, c.id), before);
        EXPECT_TRUE(host.recorder->notices.empty());
        EXPECT_TRUE(host.recorder->events.empty());
        EXPECT_FALSE(host.modified());
        EXPECT_EQ(host.takePaints(), 0);
    }
}

// Columns: the id the host is notified under, how many Change events fire, and whether the card is
// marked modified and repainted.
TEST(CardProperties, AcceptedWrites_areStoredMarkedRepaintedAndAnnounced)
{
    const struct {
        const char* what;
        DISPID id;
        Variant value;
        DISPID notice;
        int changes;
        bool marksAndRepaints;
    } cases[] = {
        {"Value 0", DISPID_Value, Variant::fromI2(0), DISPID_Value, 1, true},
        {"Value 13", DISPID_Value, Variant::fromI2(13), DISPID_Value, 1, true},
        {"_Value 5, as Value", DISPID__Value, Variant::fromI2(5), DISPID_Value, 1, true},
        {"Suit 3", DISPID_Suit, Variant::fromI2(3), DISPID_Suit, 1, true},
        {"CardBack 13", DISPID_CardBack, Variant::fromI2(13), DISPID_CardBack, 0, true},
        {"Autosize off", DISPID_Autosize, Variant::fromBool(false), DISPID_Autosize, 0, true},
        {"CustomBack a bitmap", DISPID_CustomBack, Variant::fromUnknown(bitmapPicture().get()), DISPID_CustomBack, 0,
         true},
        {"CustomBack an empty picture", DISPID_CustomBack, Variant::fromUnknown(createEmptyPicture().get()),
         DISPID_CustomBack, 0, true},
        {"CustomBack none", DISPID_CustomBack, Variant(), DISPID_CustomBack, 0, true},
        {"MousePointer 15", DISPID_MousePointer, Variant::fromI2(15), DISPID_MousePointer, 0, false},
        {"MousePointer 99", DISPID_MousePointer, Variant::fromI2(99), DISPID_MousePointer, 0, false},
        {"MouseIcon an icon", DISPID_MouseIcon, Variant::fromUnknown(createIconPicture(redIcon()).get()),
         DISPID_MouseIcon, 0, false},
        {"MouseIcon none", DISPID_MouseIcon, Variant(), DISPID_MouseIcon, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HostedCard host(newCard);
        std::vector<bool> modifiedAtNotice;
        // Records the modified flag at the moment each notice arrives, which checks that marking
        // comes before notifying.
        host.recorder->onChanged = [&](DISPID) { modifiedAtNotice.push_back(host.modified()); };

        ASSERT_EQ(host.put(c.id, c.value), S_OK);

        // Only 2-byte integer writes are read back as numbers; Autosize is a bool and is checked
        // only through its effects.
        if (c.value.type() == VT_I2) {
            EXPECT_EQ(readBack(host, c.id), c.value.i2());
        }
        // An accepted CustomBack keeps the very picture object passed in. MouseIcon's read-back is
        // left to its own test.
        if (c.value.type() == VT_UNKNOWN && c.id == DISPID_CustomBack) {
            EXPECT_EQ(readBack(host, c.id), std::int64_t(reinterpret_cast<std::intptr_t>(c.value.unknown())));
        }
        // Exactly one notice per write; a write through _Value is announced as Value.
        EXPECT_EQ(host.recorder->notices, std::vector<DISPID>{c.notice});
        EXPECT_EQ(host.recorder->count(DISPID_ChangeEvent), c.changes);
        // The total event count equals the Change count, so no other event fires.
        EXPECT_EQ(host.recorder->events.size(), std::size_t(c.changes));
        // MousePointer marks the card modified without a repaint, and notifies before marking, so
        // its notice-time flag is not checked.
        if (c.id == DISPID_MousePointer) {
            // Announced, then marked: the pointer's own order.
            EXPECT_TRUE(host.modified());
            EXPECT_EQ(host.takePaints(), 0);
        } else {
            EXPECT_EQ(host.modified(), c.marksAndRepaints);
            EXPECT_EQ(host.takePaints() > 0, c.marksAndRepaints);
            // Marked modified before the host hears of it.
            EXPECT_EQ(modifiedAtNotice, std::vector<bool>{c.marksAndRepaints});
        }
    }
}

// Change fires for every accepted Value, _Value or Suit write, including one that repeats the
// current value.
TEST(CardProperties, Change_firesOncePerValueOrSuitWrite_evenWithoutAChange_andForNothingElse)
{
    HostedCard host(newCard);
    const struct {
        DISPID id;
        Variant value;
    } writes[] = {
        {DISPID_Value, Variant::fromI2(4)},        {DISPID_Value, Variant::fromI2(4)},
        {DISPID__Value, Variant::fromI2(4)},       {DISPID_Suit, Variant::fromI2(1)},
        {DISPID_Suit, Variant::fromI2(1)},         {DISPID_CardBack, Variant::fromI2(2)},
        {DISPID_CardBack, Variant::fromI2(2)},     {DISPID_Autosize, Variant::fromBool(true)},
        {DISPID_MousePointer, Variant::fromI2(2)}, {DISPID_BACKCOLOR, Variant::fromI4(0xFF)},
        {DISPID_ENABLED, Variant::fromBool(true)}, {DISPID_Value, Variant::fromI2(99)},
    };
    // Results are ignored because the final write of Value 99 is rejected on purpose. Five Change
    // events: Value 4 twice, _Value 4 and Suit 1 twice; Value 99 adds none.
    for (const auto& w : writes) host.put(w.id, w.value);
    EXPECT_EQ(host.recorder->count(DISPID_ChangeEvent), 5);

    // Loading and resetting fire nothing.
    const ComPtr<IStream> saved = createMemoryStream();
    ASSERT_EQ(host.persist()->Save(saved.get(), true), S_OK);
    // Rewinds the stream, so Load reads from its start what Save wrote.
    saved->Seek(0);
    host.persist()->Load(saved.get());
    host.persist()->InitNew();
    // Still five: neither Load nor InitNew adds a Change event.
    EXPECT_EQ(host.recorder->count(DISPID_ChangeEvent), 5);
}

// After MouseIcon is set to none, a run-time read returns a picture whose type is PICTYPE_NONE,
// while a design-time read returns null.
TEST(CardProperties, MouseIcon_atRunTimeIsNeverNone_atDesignTimeMayBe)
{
    for (const bool userMode : {true, false}) {
        SCOPED_TRACE(userMode ? "run time" : "design time");
        HostedCard host(newCard);
        host.site->ambientUserMode = userMode;
        ASSERT_EQ(host.put(DISPID_MouseIcon, Variant()), S_OK);
        const Variant icon = host.get(DISPID_MouseIcon);
        if (userMode) {
            ASSERT_NE(icon.unknown(), nullptr);
            // Starts at a value other than PICTYPE_NONE, so a get_Type that writes nothing fails
            // the check.
            std::int16_t type = -2;
            ComPtr<IUnknown>(icon.unknown()).query<IPicture>()->get_Type(&type);
            EXPECT_EQ(type, PICTYPE_NONE);
        } else {
            EXPECT_EQ(icon.unknown(), nullptr);
        }
        // Reading it is no change to the stored data.
        EXPECT_FALSE(host.modified());
    }
}

// Writing hWnd reports CTL_E_SETNOTSUPPORTED. The name lookups then pin the dispatch id of every
// member.
TEST(CardProperties, HwndIsReadOnly_andTheStockMembersSitAtTheirIds)
{
    HostedCard host(newCard);
    ExcepInfo excep;
    EXPECT_EQ(host.put(DISPID_HWND, Variant::fromI4(5), &excep), DISP_E_EXCEPTION);
    EXPECT_EQ(excep.scode, CTL_E_SETNOTSUPPORTED);

    // The table's names and ids, as a host binding by name finds them.
    const struct {
        const char* name;
        DISPID id;
    } members[] = {{"MousePointer", 1}, {"Autosize", 2},  {"CardBack", 3},   {"Value", 4},      {"Suit", 5},
                   {"CustomBack", 6},   {"MouseIcon", 7}, {"_Value", 0},     {"Refresh", -550}, {"Enabled", -514},
                   {"BackColor", -501}, {"hWnd", -515},   {"AboutBox", -552}};
    for (const auto& m : members) {
        // Starts at an id that no member has, so a lookup that writes nothing fails. _Value is
        // expected at 0, the id OLE Automation uses for an object's default member.
        DISPID id = 12345;
        EXPECT_EQ(host.dispatch()->GetIDsOfNames(QString::fromLatin1(m.name), &id), S_OK) << m.name;
        EXPECT_EQ(id, m.id) << m.name;
    }
}

// Both requests succeed, whatever the masks; the values GetInterfaceSafetyOptions reports are not
// checked.
TEST(CardProperties, ObjectSafety_acceptsEveryRequest)
{
    HostedCard host(newCard);
    const auto safety = host.card.query<IObjectSafety>();
    ASSERT_TRUE(safety);
    EXPECT_EQ(safety->SetInterfaceSafetyOptions(IDispatch::iid, 0x3, 0x3), S_OK);
    EXPECT_EQ(safety->SetInterfaceSafetyOptions(IPersistStreamInit::iid, 0xFFFF, 0), S_OK);
    std::uint32_t supported = 0, enabled = 0;
    EXPECT_EQ(safety->GetInterfaceSafetyOptions(IDispatch::iid, &supported, &enabled), S_OK);
    // The same object behind both interfaces.
    EXPECT_TRUE(sameObject(safety.get(), host.card.get()));
}
