// The common control base under the card: navigation keys, the mouse
// pointer, the back-colour brush and reflected colour requests, display
// strings, and what a new control starts with.

#include "tests/cardctl/support/cardtestkit.h"

#include "cardctl/control/cardsctrl.h"
#include "cardctl/server/qvcardsids.h"

#include "platform/control/virtualkeys.h"
#include "platform/graphics/syscolors.h"

#include "platform/com/comobject.h"

#include <QCursor>
#include <QPainter>

using namespace cardtest;
using namespace platform;
using namespace qvcards;

namespace {

// The card with its base's state and window procedure in reach of the tests.
class InspectableCard final : public CQvCardsCtrl {
public:
    using COleControl::SendWindowMessage;
    using CQvBaseCtrl::ForgetIconPointer;
    using CQvBaseCtrl::m_backBrush;
    using CQvBaseCtrl::m_mouseIcon;
    using CQvBaseCtrl::m_mousePointer;

protected:
    ~InspectableCard() override = default;
};

ComPtr<IUnknown> newCard()
{
    return makeComObject<InspectableCard>().query<IUnknown>();
}

InspectableCard& inspect(const HostedCard& host)
{
    // The control is the object the test created: its IUnknown is the
    // first interface of its one list.
    return *static_cast<InspectableCard*>(static_cast<IDispatch*>(host.card.query<IDispatch>().get()));
}

LRESULT setCursorRequest(InspectableCard& card, std::int32_t hitTest = HTCLIENT, std::uintptr_t window = 0)
{
    const auto lParam = std::intptr_t(std::uint32_t(hitTest) | std::uint32_t(WM_MOUSEMOVE) << 16);
    return card.SendWindowMessage({WM_SETCURSOR, window ? window : std::uintptr_t(card.GetHwnd()), lParam});
}

// Activates the card in place inside the host's window.
QWidget* activate(HostedCard& host)
{
    const QRect place(10, 10, 71, 95);
    if (failed(host.object()->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, 0, &host.window, &place))) return nullptr;
    QWidget* window = inspect(host).GetControlWindow();
    if (window) window->setCursor(Qt::PointingHandCursor); // what the pointer was before
    return window;
}

// An icon picture that counts how often its pixels are asked for: what making
// a pointer from it costs.
class CountingIcon final : public ComObject<IPicture> {
public:
    explicit CountingIcon(QColor colour, std::int16_t type = PICTYPE_ICON)
        : image_(16, 16, QImage::Format_ARGB32), type_(type)
    {
        image_.fill(colour);
    }
    int imageRequests = 0;

    HRESULT get_Type(std::int16_t* type) override
    {
        *type = type_;
        return S_OK;
    }
    HRESULT get_Width(std::int32_t* width) override
    {
        *width = 423;
        return S_OK;
    }
    HRESULT get_Height(std::int32_t* height) override
    {
        *height = 423;
        return S_OK;
    }
    HRESULT Render(QPainter& painter, const QRect& target) override
    {
        painter.drawImage(target, Image());
        return S_OK;
    }
    const Bitmap* BitmapHandle() override { return nullptr; }
    QImage Image() override
    {
        ++imageRequests;
        return image_;
    }
    HRESULT get_Palette(QList<QRgb>* palette) override
    {
        palette->clear();
        return S_OK;
    }

private:
    ~CountingIcon() override = default;
    QImage image_;
    std::int16_t type_;
};

} // namespace

TEST(CardBase, CustomPointer_isMadeOnceFromTheIcon_andAgainOnlyWhenMouseIconOrMousePointerChange)
{
    HostedCard host(newCard);
    QWidget* window = activate(host);
    ASSERT_NE(window, nullptr);
    const auto first = makeComObject<CountingIcon>(Qt::red);
    ASSERT_EQ(host.put(DISPID_MouseIcon, Variant::fromUnknown(first.get())), S_OK);
    ASSERT_EQ(host.put(DISPID_MousePointer, Variant::fromI2(99)), S_OK);
    const int afterWrite = first->imageRequests; // the write may show the pointer at once
    ASSERT_LE(afterWrite, 1);

    // Every mouse move asks for the pointer; the icon is turned into one once.
    for (int move = 0; move < 20; ++move) EXPECT_EQ(setCursorRequest(inspect(host)), 1);
    EXPECT_EQ(first->imageRequests, 1);
    EXPECT_EQ(window->cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(window->cursor().pixmap().toImage().pixel(3, 3), QColor(Qt::red).rgba());

    // A new icon gives a new pointer, made once.
    const auto second = makeComObject<CountingIcon>(Qt::blue);
    ASSERT_EQ(host.put(DISPID_MouseIcon, Variant::fromUnknown(second.get())), S_OK);
    for (int move = 0; move < 5; ++move) setCursorRequest(inspect(host));
    EXPECT_EQ(second->imageRequests, 1);
    EXPECT_EQ(window->cursor().pixmap().toImage().pixel(3, 3), QColor(Qt::blue).rgba());

    // Another MousePointer and back: the pointer is made again from the icon held.
    ASSERT_EQ(host.put(DISPID_MousePointer, Variant::fromI2(2)), S_OK);
    ASSERT_EQ(host.put(DISPID_MousePointer, Variant::fromI2(99)), S_OK);
    for (int move = 0; move < 5; ++move) setCursorRequest(inspect(host));
    EXPECT_EQ(second->imageRequests, 2);
    EXPECT_EQ(first->imageRequests, 1);
}

TEST(CardBase, CustomPointer_isNotMadeFromAPointerPictureThatIsNoIcon)
{
    // Stored data may hold any kind of picture as MouseIcon; the setter
    // would refuse these.
    for (const std::int16_t type : {std::int16_t(PICTYPE_BITMAP), std::int16_t(PICTYPE_METAFILE)}) {
        SCOPED_TRACE(type);
        HostedCard host(newCard);
        QWidget* window = activate(host);
        ASSERT_NE(window, nullptr);
        ASSERT_EQ(host.put(DISPID_MousePointer, Variant::fromI2(99)), S_OK);
        const auto picture = makeComObject<CountingIcon>(Qt::red, type);
        inspect(host).m_mouseIcon.setPicture(picture.get());
        inspect(host).ForgetIconPointer();
        window->setCursor(Qt::PointingHandCursor);
        for (int move = 0; move < 3; ++move) EXPECT_EQ(setCursorRequest(inspect(host)), 0);
        EXPECT_EQ(picture->imageRequests, 0);
        EXPECT_EQ(window->cursor().shape(), Qt::PointingHandCursor) << "the pointer stays as it was";
    }
}

TEST(CardBase, NewControl_hasPointer0_anEmptyPointerPicture_andNoBrush)
{
    const ComPtr<InspectableCard> card = makeComObject<InspectableCard>();
    EXPECT_EQ(card->m_mousePointer, 0);
    ASSERT_NE(card->m_mouseIcon.picture(), nullptr);
    EXPECT_EQ(card->m_mouseIcon.type(), PICTYPE_NONE);
    EXPECT_FALSE(card->m_backBrush.has_value());
}

TEST(CardBase, NavigationKeys_areKeptInsideTheControl_keyDownAndKeyUp)
{
    const struct {
        std::uint32_t message;
        std::uint16_t key;
        bool taken;
    } cases[] = {
        // The messages and codes by number: key-down 0x0100, key-up 0x0101;
        // Page Up 0x21 to Down 0x28, Insert 0x2D and Delete 0x2E are kept.
        {0x0100, 0x25, true},
        {0x0101, 0x2E, true},
        {0x0100, 0x21, true},
        {0x0100, 0x22, true},
        {0x0100, 0x23, true},
        {0x0100, 0x24, true},
        {0x0100, 0x26, true},
        {0x0100, 0x27, true},
        {0x0100, 0x28, true},
        {0x0101, 0x2D, true},
        {0x0100, 0x2E, true},
        // Tab 0x09, Return 0x0D, Select 0x29 and the codes between the two
        // groups (0x2A to 0x2C) pass, as do the codes just outside them:
        // space 0x20 below Page Up, help 0x2F above Delete.
        {0x0100, 0x09, false},
        {0x0100, 0x0D, false},
        {0x0100, 0x29, false},
        {0x0100, 0x2A, false},
        {0x0100, 0x2C, false},
        {0x0100, 0x20, false},
        {0x0100, 0x2F, false},
        // System keys (0x0104) and characters (0x0102) pass, even with a navigation code.
        {0x0104, 0x25, false},
        {0x0102, 0x25, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "message 0x" << std::hex << c.message << ", key 0x" << c.key);
        HostedCard host(newCard);
        const auto active = host.card.query<IOleInPlaceActiveObject>();
        const HRESULT hr = active->TranslateAccelerator({c.message, c.key, 0});
        EXPECT_EQ(hr, c.taken ? S_OK : S_FALSE);
        // A kept key goes on to the control's window procedure, which raises
        // the stock key event; a key the control leaves raises nothing here.
        const DISPID expected = c.message == 0x0100 ? DISPID_KEYDOWN : DISPID_KEYUP;
        EXPECT_EQ(host.recorder->count(expected), c.taken ? 1 : 0);
    }
}

TEST(CardBase, MousePointer_choosesTheSystemPointer_overTheClientAreaAtRunTime)
{
    const struct {
        std::int16_t value;
        Qt::CursorShape shape;
    } cases[] = {
        {1, Qt::ArrowCursor},   {2, Qt::CrossCursor},      {3, Qt::IBeamCursor},    {4, Qt::ArrowCursor},
        {5, Qt::SizeAllCursor}, {6, Qt::SizeBDiagCursor},  {7, Qt::SizeVerCursor},  {8, Qt::SizeFDiagCursor},
        {9, Qt::SizeHorCursor}, {10, Qt::UpArrowCursor},   {11, Qt::WaitCursor},    {12, Qt::ForbiddenCursor},
        {13, Qt::BusyCursor},   {14, Qt::WhatsThisCursor}, {15, Qt::SizeAllCursor},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        HostedCard host(newCard);
        QWidget* window = activate(host);
        ASSERT_NE(window, nullptr);
        ASSERT_EQ(host.put(DISPID_MousePointer, Variant::fromI2(c.value)), S_OK);
        window->setCursor(Qt::PointingHandCursor);
        EXPECT_EQ(setCursorRequest(inspect(host)), 1);
        EXPECT_EQ(window->cursor().shape(), c.shape);
    }
}

TEST(CardBase, MousePointer_leavesThePointerAlone_whenItHasNothingToShow)
{
    QImage icon(16, 16, QImage::Format_ARGB32);
    icon.fill(Qt::red);
    const struct {
        const char* what;
        std::int16_t value;
        bool withIcon;
        bool userMode;
        std::int32_t hitTest;
        bool otherWindow;
        Qt::CursorShape shape;
        bool platformDefault; // the default handling ran: the window's own pointer is back
    } cases[] = {
        {"custom with an icon", 99, true, true, HTCLIENT, false, Qt::BitmapCursor, false},
        {"custom without an icon: unchanged", 99, false, true, HTCLIENT, false, Qt::PointingHandCursor, false},
        {"default", 0, false, true, HTCLIENT, false, Qt::ArrowCursor, true},
        {"design time", 2, false, false, HTCLIENT, false, Qt::ArrowCursor, true},
        {"outside the client area", 2, false, true, HTNOWHERE, false, Qt::ArrowCursor, true},
        {"another window", 2, false, true, HTCLIENT, true, Qt::ArrowCursor, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HostedCard host(newCard);
        host.site->ambientUserMode = c.userMode;
        QWidget* window = activate(host);
        ASSERT_NE(window, nullptr);
        if (c.withIcon) {
            ASSERT_EQ(host.put(DISPID_MouseIcon, Variant::fromUnknown(createIconPicture(icon).get())), S_OK);
        }
        ASSERT_EQ(host.put(DISPID_MousePointer, Variant::fromI2(c.value)), S_OK);
        window->setCursor(Qt::PointingHandCursor);
        setCursorRequest(inspect(host), c.hitTest, c.otherWindow ? 987654 : 0);
        EXPECT_EQ(window->testAttribute(Qt::WA_SetCursor), !c.platformDefault);
        if (!c.platformDefault) {
            EXPECT_EQ(window->cursor().shape(), c.shape);
        }
    }
}

TEST(CardBase, StoredPointerOutsideTheTable_isTreatedAsTheDefault)
{
    HostedCard source(newCard);
    const ComPtr<IStream> saved = createMemoryStream();
    ASSERT_EQ(source.persist()->Save(saved.get(), true), S_OK);
    QByteArray bytes = streamBytes(saved.get());
    const int pointerAt = 4 + 8 + 4 + 4 + 1 + 1 + 2 + 2 + 2;
    for (const std::int16_t stored : {std::int16_t(16), std::int16_t(1000), std::int16_t(-7), std::int16_t(32767)}) {
        SCOPED_TRACE(stored);
        bytes[pointerAt] = char(stored & 0xFF);
        bytes[pointerAt + 1] = char((stored >> 8) & 0xFF);
        HostedCard host(newCard, false);
        ASSERT_EQ(host.persist()->Load(createMemoryStream(bytes).get()), S_OK);
        EXPECT_EQ(host.get(DISPID_MousePointer).i2(), stored);
        EXPECT_EQ(inspect(host).m_mousePointer, stored);
        QWidget* window = activate(host);
        ASSERT_NE(window, nullptr);
        setCursorRequest(inspect(host));
        EXPECT_FALSE(window->testAttribute(Qt::WA_SetCursor));
    }
}

TEST(CardBase, MousePointerWrite_showsTheNewPointerAtOnce_whenTheMouseIsOverTheControl)
{
    HostedCard host(newCard);
    QWidget* window = activate(host);
    ASSERT_NE(window, nullptr);
    QCursor::setPos(window->mapToGlobal(QPoint(20, 20)));
    if (QCursor::pos() != window->mapToGlobal(QPoint(20, 20))) GTEST_SKIP() << "this platform cannot place the pointer";
    ASSERT_EQ(host.put(DISPID_MousePointer, Variant::fromI2(11)), S_OK);
    EXPECT_EQ(window->cursor().shape(), Qt::WaitCursor);
}

TEST(CardBase, BackColor_rebuildsTheBrush_whichReflectedColourRequestsGet)
{
    setSystemColor(COLOR_WINDOWTEXT, 0xFF010203u);
    HostedCard host(newCard);
    InspectableCard& card = inspect(host);
    ASSERT_EQ(host.put(DISPID_BACKCOLOR, Variant::fromI4(0x00FF8000)), S_OK); // 0x00BBGGRR
    ASSERT_TRUE(card.m_backBrush.has_value());
    EXPECT_EQ(card.m_backBrush->color(), 0xFF0080FFu);
    EXPECT_GT(host.takePaints(), 0);

    for (const std::uint32_t message : {OCM_CTLCOLORBTN, OCM_CTLCOLOREDIT, OCM_CTLCOLORSCROLLBAR, OCM_CTLCOLORSTATIC}) {
        ReflectedColorRequest request;
        const LRESULT brush = card.SendWindowMessage({message, reinterpret_cast<std::uintptr_t>(&request), 0});
        EXPECT_EQ(brush, reinterpret_cast<LRESULT>(&*card.m_backBrush));
        EXPECT_EQ(request.background, 0xFF0080FFu);
        EXPECT_EQ(request.text, 0xFF010203u);
    }
    EXPECT_EQ(card.SendWindowMessage({OCM_NOTIFY, 1, 2}), 0);
    resetSystemColors();
}

TEST(CardBase, DisplayStrings_giveNoTextForTheFont)
{
    HostedCard host(newCard);
    QString text = QStringLiteral("untouched");
    EXPECT_FALSE(inspect(host).GetDisplayString(DISPID_FONT, text));
    EXPECT_EQ(text, QStringLiteral("untouched"));
}

TEST(CardBase, PaletteMessages_changeNothing_onAPlatformWithoutASystemPalette)
{
    HostedCard host(newCard);
    InspectableCard& card = inspect(host);
    // With a custom back picture the control answers them itself: realising
    // its palette changes no entry, so no repaint and no claim.
    QImage picture(4, 4, QImage::Format_Indexed8);
    picture.setColorTable({qRgb(0, 0, 0), qRgb(200, 10, 10)});
    picture.fill(1);
    ASSERT_EQ(host.put(DISPID_CustomBack, Variant::fromUnknown(createBitmapPicture(picture).get())), S_OK);
    host.takePaints();
    EXPECT_EQ(card.SendWindowMessage({WM_QUERYNEWPALETTE, 0, 0}), 0);
    EXPECT_EQ(card.SendWindowMessage({WM_PALETTECHANGED, 0, 0}), 0);
    EXPECT_EQ(host.takePaints(), 0);
}
