#include "cardsctrl.h"

#include "cardcomposer.h"
#include "cardmodel.h"

#include "cardctl/server/mousepointer.h"
#include "cardctl/server/qvcardsids.h"
#include "cardctl/server/qvcardslog.h"

#include "platform/automation/typelib.h"
#include "platform/graphics/layoutscale.h"

#include <QCursor>
#include <QPaintDevice>
#include <QPainter>

#include <cmath>

using namespace platform;

namespace qvcards {

namespace {

constexpr std::uint32_t persistVersion = 0x00010000; // 1.0

// The picture kind a property is offered: none (a null pointer), or the
// type of an IPicture. Anything that is no picture at all gives nothing.
std::optional<std::int16_t> offeredPictureType(IUnknown* offered, ComPtr<IPicture>& picture)
{
    picture = nullptr;
    if (!offered) return PICTYPE_UNINITIALIZED;
    picture = ComPtr<IUnknown>(offered).query<IPicture>();
    std::int16_t type = PICTYPE_UNINITIALIZED;
    if (!picture || failed(picture->get_Type(&type))) return std::nullopt;
    return type;
}

// Palette realisation for the custom back picture. This platform draws in
// direct colour and has no system palette for a window to realise its
// palette into, so realising never changes an entry: the answer is 0, and
// the control neither repaints nor claims the palette because of it.
int realizePalette(const QList<QRgb>& /*palette*/, bool /*foreground*/)
{
    return 0;
}

} // namespace

CQvCardsCtrl::CQvCardsCtrl() : m_objectSafety(controllingUnknown())
{
    InitializeIIDs(DIID_DQvcd200, DIID_DQvcd200Events);
    SetInitialSize(cardmodel::cardWidth, cardmodel::cardHeight);

    // The dispatch table, in the order whose positions give DISPIDs 1 to 7,
    // then the default property and the stock members.
    DispatchTable& table = dispatchTable();
    table.field(QStringLiteral("MousePointer"), &m_pointerSetting, [this] { onMousePointerChanged(); });
    table.property(
        QStringLiteral("Autosize"), VT_BOOL, [this] { return Variant::fromBool(m_autosize != 0); },
        [this](const Variant& v) { setAutosize(v.boolean()); });
    table.property(
        QStringLiteral("CardBack"), VT_I2, [this] { return Variant::fromI2(m_cardBack); },
        [this](const Variant& v) { setCardBack(v.i2()); });
    table.property(
        QStringLiteral("Value"), VT_I2, [this] { return Variant::fromI2(m_cardValue); },
        [this](const Variant& v) { setValue(v.i2()); });
    table.property(
        QStringLiteral("Suit"), VT_I2, [this] { return Variant::fromI2(m_cardSuit); },
        [this](const Variant& v) { setSuit(v.i2()); });
    table.property(
        QStringLiteral("CustomBack"), VT_UNKNOWN, [this] { return Variant::fromUnknown(m_customBack.picture()); },
        [this](const Variant& v) { setCustomBack(v.unknown()); });
    table.property(
        QStringLiteral("MouseIcon"), VT_UNKNOWN, [this] { return getMouseIcon(); },
        [this](const Variant& v) { setMouseIcon(v.unknown()); });

    DispatchMember defaultValue;
    defaultValue.name = QStringLiteral("_Value");
    defaultValue.id = DISPID__Value;
    defaultValue.type = VT_I2;
    defaultValue.get = [this] { return Variant::fromI2(m_cardValue); };
    defaultValue.put = [this](const Variant& v) { setValue(v.i2()); };
    table.add(std::move(defaultValue));

    AddStockRefresh();
    AddStockEnabled();
    AddStockBackColor();
    AddStockHwnd();

    DispatchMember about;
    about.name = QStringLiteral("AboutBox");
    about.id = DISPID_ABOUTBOX;
    about.kind = DispatchMember::Kind::Method;
    about.paramCount = 0;
    about.call = [this](DispParams&) {
        AboutBox();
        return Variant();
    };
    table.add(std::move(about));

    SetCardDefaults();
}

CQvCardsCtrl::~CQvCardsCtrl() = default;

ComPtr<CQvBaseCtrl> CQvCardsCtrl::AboutControl() const
{
    return makeComObject<CQvCardsCtrl>();
}

// ---- Identity ----

HRESULT CQvCardsCtrl::GetClassID(CLSID* clsid)
{
    if (!clsid) return E_POINTER;
    *clsid = CLSID_QvCardDeck;
    return S_OK;
}

HRESULT CQvCardsCtrl::GetMiscStatus(std::uint32_t* status)
{
    if (!status) return E_POINTER;
    *status = controlMiscStatus;
    return S_OK;
}

int CQvCardsCtrl::GetUserTypeNameID() const
{
    return IDS_QVCARDS;
}

HRESULT CQvCardsCtrl::GetTypeLibrary(ITypeLib** lib)
{
    if (!lib) return E_POINTER;
    *lib = nullptr;
    // One type library for all the cards of the library: the registered one,
    // or, for a host that found the library without registration, the one
    // embedded in it.
    static ComPtr<ITypeLib> shared;
    if (!shared) {
        ComPtr<ITypeLib> loaded;
        if (failed(loadRegTypeLib(LIBID_Qvcd200Lib, libVersionMajor, libVersionMinor, libLocale, loaded.put())))
            loaded = nullptr;
        if (!loaded) {
            const HRESULT hr = CQvBaseCtrl::GetTypeLibrary(loaded.put());
            if (failed(hr)) return hr;
        }
        shared = loaded;
    }
    return shared.copyTo(lib);
}

std::vector<CLSID> CQvCardsCtrl::GetPropertyPageIds()
{
    static const std::vector<CLSID> pages{CLSID_CardsPropPage, CLSID_CPicturePropPage};
    return pages;
}

void* CQvCardsCtrl::GetExtraInterface(const IID& iid)
{
    if (iid == IObjectSafety::iid) return static_cast<IObjectSafety*>(&m_objectSafety);
    return CQvBaseCtrl::GetExtraInterface(iid);
}

// ---- Properties ----

void CQvCardsCtrl::announce(DISPID id)
{
    SetModifiedFlag(true);
    InvalidateControl();
    if (id == DISPID_CardBack || id == DISPID_Value || id == DISPID_Suit || id == DISPID_CustomBack)
        m_accessibility.shownChanged();
    BoundPropertyChanged(id);
}

void CQvCardsCtrl::setAutosize(bool autosize)
{
    m_autosize = autosize ? 1 : 0;
    announce(DISPID_Autosize);
}

void CQvCardsCtrl::setCardBack(std::int16_t cardBack)
{
    if (!cardmodel::isValidCardBack(cardBack)) RaiseControlError(errorInvalidPropertyValue);
    m_cardBack = cardBack;
    announce(DISPID_CardBack);
}

void CQvCardsCtrl::setValue(std::int16_t value)
{
    if (!cardmodel::isValidValue(value)) RaiseControlError(errorInvalidPropertyValue);
    m_cardValue = value;
    announce(DISPID_Value);
    FireEvent(DISPID_ChangeEvent);
}

void CQvCardsCtrl::setSuit(std::int16_t suit)
{
    if (!cardmodel::isValidSuit(suit)) RaiseControlError(errorInvalidPropertyValue);
    m_cardSuit = suit;
    announce(DISPID_Suit);
    FireEvent(DISPID_ChangeEvent);
}

void CQvCardsCtrl::setCustomBack(IUnknown* offered)
{
    ComPtr<IPicture> picture;
    const auto type = offeredPictureType(offered, picture);
    if (!type || (*type != PICTYPE_UNINITIALIZED && *type != PICTYPE_BITMAP && *type != PICTYPE_NONE))
        RaiseControlError(errorInvalidPropertyValue);
    m_customBack.setPicture(picture.get());
    announce(DISPID_CustomBack);
}

Variant CQvCardsCtrl::getMouseIcon()
{
    // At run time a host always gets a picture object, if only an empty one.
    if (!m_mouseIcon.picture() && AmbientUserMode()) m_mouseIcon.createEmpty();
    return Variant::fromUnknown(m_mouseIcon.picture());
}

void CQvCardsCtrl::setMouseIcon(IUnknown* offered)
{
    ComPtr<IPicture> picture;
    const auto type = offeredPictureType(offered, picture);
    if (!type || (*type != PICTYPE_UNINITIALIZED && *type != PICTYPE_ICON && *type != PICTYPE_NONE))
        RaiseControlError(errorInvalidPropertyValue);
    m_mouseIcon.setPicture(picture.get());
    ForgetIconPointer();
    // The pointer picture only tells the host: it neither marks the control
    // modified nor changes what the card shows.
    BoundPropertyChanged(DISPID_MouseIcon);
}

void CQvCardsCtrl::onMousePointerChanged()
{
    // The dispatch layer has stored the new value already; a refused one is
    // taken back before the error ends the call.
    if (!mousepointer::isValid(m_pointerSetting)) {
        m_pointerSetting = m_mousePointer;
        RaiseControlError(errorInvalidPropertyValue);
    }
    m_mousePointer = m_pointerSetting;
    ForgetIconPointer();
    if (GetControlWindow()) refreshPointer();
    NotifyPointerChanged();
}

void CQvCardsCtrl::refreshPointer()
{
    // Hit-test the pointer's position, then ask for the pointer there as a
    // mouse move would, so the new pointer shows at once over the control.
    const QPoint at = QCursor::pos();
    const auto position = std::uint32_t(at.x() & 0xFFFF) | std::uint32_t(at.y() & 0xFFFF) << 16;
    const LRESULT hit = SendWindowMessage({WM_NCHITTEST, 0, std::intptr_t(std::int32_t(position))});
    const auto request = std::uint32_t(hit & 0xFFFF) | std::uint32_t(WM_MOUSEMOVE) << 16;
    SendWindowMessage({WM_SETCURSOR, std::uintptr_t(GetHwnd()), std::intptr_t(request)});
}

// ---- Messages ----

bool CQvCardsCtrl::OnWindowMessage(const WindowMessage& message, LRESULT* result)
{
    switch (message.message) {
    case WM_PALETTECHANGED:
        if (!m_customBack.picture()) break;
        return onPaletteMessage(false, result);
    case WM_QUERYNEWPALETTE:
        if (!m_customBack.picture()) break;
        return onPaletteMessage(true, result);
    default: break;
    }
    return CQvBaseCtrl::OnWindowMessage(message, result);
}

bool CQvCardsCtrl::onPaletteMessage(bool foreground, LRESULT* result)
{
    QList<QRgb> palette;
    m_customBack.picture()->get_Palette(&palette);
    const int changed = realizePalette(palette, foreground);
    if (changed != 0) InvalidateControl();
    // The query is answered with whether realising changed anything; the
    // change notice has no answer.
    *result = foreground ? (changed != 0 ? 1 : 0) : 0;
    return true;
}

// ---- Persistence and lifecycle ----

void CQvCardsCtrl::SetCardDefaults()
{
    m_autosize = 1;
    m_cardBack = cardmodel::_RedChecks;
    m_cardValue = cardmodel::_CardBack;
    m_cardSuit = cardmodel::_Clubs;
    m_customBack.createEmpty();
}

void CQvCardsCtrl::DoPropExchange(CPropExchange& px)
{
    ExchangeVersion(px, persistVersion);
    CQvBaseCtrl::DoPropExchange(px);
    PX_Bool(px, "Autosize", m_autosize, 0);
    PX_Short(px, "CardBack", m_cardBack, 0);
    PX_Short(px, "Value", m_cardValue, 0);
    PX_Short(px, "Suit", m_cardSuit, 0);
    PX_Short(px, "MousePointer", m_pointerSetting, 0);
    m_mousePointer = m_pointerSetting;
    // Damaged picture data read back costs only that picture. A save that
    // fails keeps the pictures; the exchange reports the failure to the host.
    if (!PX_Picture(px, "CustomBack", m_customBack) && px.IsLoading()) m_customBack.createEmpty();
    if (!PX_Picture(px, "MouseIcon", m_mouseIcon) && px.IsLoading()) m_mouseIcon.createEmpty();
    // A stored MouseIcon that is not an icon is kept as it is, so that the
    // host's data saves again unchanged; the pointer handling makes no
    // pointer from it.
    if (px.IsLoading()) {
        const auto type = m_mouseIcon.type();
        if (type != PICTYPE_UNINITIALIZED && type != PICTYPE_NONE && type != PICTYPE_ICON)
            qCWarning(lcQvCards) << "stored MouseIcon is not an icon (picture type" << type
                                 << "); no pointer is made from it";
    }
    ForgetIconPointer();
}

void CQvCardsCtrl::OnResetState()
{
    CQvBaseCtrl::OnResetState();
    SetCardDefaults();
}

// ---- Drawing ----

void CQvCardsCtrl::OnDraw(QPainter& painter, const QRect& bounds, const QRect&)
{
    // Loaded from this library's own resources, whatever resource module the
    // host has made current; a failed load is tried again on the next paint.
    if (!m_cardSheet) m_cardSheet = cardimages::loadSheet(moduleState().instance(), IDB_CARDSHEET);
    if (!m_cardMask) m_cardMask = cardimages::loadMask(moduleState().instance(), IDB_CARDMASK);

    // The card's 71 x 95 pixels are laid out at the host's scale, as its
    // twips are.
    const double layout = platform::layoutScale();
    const cardcompose::AutosizeDecision size =
        cardcompose::decideAutosize(bounds.size(), m_autosize != 0, cardcompose::cardSizeAt(layout));
    if (size.resize) SetControlSize(size.drawSize.width(), size.drawSize.height());
    if (size.drawSize.isEmpty()) return;

    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QRgb corner = TranslateColor(AmbientBackColor());

    // On a denser screen, or laid out larger, the card is drawn from the art
    // made for that density, so that it stays sharp.
    if (const int art = cardcompose::artScaleFor(ratio * layout); art > 1) {
        const QSize device(qRound(size.drawSize.width() * ratio), qRound(size.drawSize.height() * ratio));
        const Bitmap work = composeDenser(art, device, corner);
        if (!work.isNull()) {
            CopyBitmapToTarget(painter, bounds.topLeft(), work, ratio);
            return;
        }
        // Without that art, from the card's own, as below.
    }

    // At the card's own density the card is drawn pixel for pixel; on a
    // device whose ratio has no art of its own, at a whole multiple of its
    // size, so every card pixel becomes a block of device pixels.
    const int scale = std::max(1, int(std::floor(ratio + 0.001)));

    cardcompose::CardImages images;
    if (m_cardSheet) images.cell = m_cardSheet->picture(cardmodel::cardCell(m_cardSuit, m_cardValue, m_cardBack));
    if (m_cardMask) {
        images.mask = &m_cardMask->bitmap;
        images.maskPixels = &m_cardMask->pixels;
    }
    if (IPicture* custom = m_customBack.picture()) images.customBack = custom->BitmapHandle();
    const cardcompose::CardChoice card{m_cardSuit, m_cardValue, m_cardBack};

    const Bitmap work = cardcompose::composeCard(card, size.drawSize * scale, corner, images);
    if (work.isNull()) return;

    CopyBitmapToTarget(painter, bounds.topLeft(), work, scale);
}

Bitmap CQvCardsCtrl::composeDenser(int artScale, QSize deviceSize, QRgb corner)
{
    const std::size_t slot = std::size_t(artScale - 2);
    if (slot >= m_denserSheets.size()) return {};
    // From this library's own resources, as the art of scale 1; a failed
    // load is tried again on the next paint.
    if (!m_denserSheets[slot])
        m_denserSheets[slot] = cardimages::loadSheet(moduleState().instance(),
                                                     artScale == 2 ? IDB_CARDSHEET_2X : IDB_CARDSHEET_3X, artScale);
    if (!m_denserMasks[slot])
        m_denserMasks[slot] =
            cardimages::loadMask(moduleState().instance(), artScale == 2 ? IDB_CARDMASK_2X : IDB_CARDMASK_3X, artScale);
    if (!m_denserSheets[slot] || !m_denserMasks[slot]) return {};

    cardcompose::CardImages images;
    images.cell = m_denserSheets[slot]->picture(cardmodel::cardCell(m_cardSuit, m_cardValue, m_cardBack));
    images.mask = &m_denserMasks[slot]->bitmap;
    images.maskPixels = &m_denserMasks[slot]->pixels;
    images.cardSize = QSize(cardmodel::cardWidth * artScale, cardmodel::cardHeight * artScale);
    if (IPicture* custom = m_customBack.picture()) images.customBack = custom->BitmapHandle();
    const cardcompose::CardChoice card{m_cardSuit, m_cardValue, m_cardBack};

    // At the art's own size the card is composed as at scale 1, pixel for
    // pixel; any other size is the art's card brought to it.
    if (deviceSize == images.cardSize) return cardcompose::composeCard(card, deviceSize, corner, images);

    const qint64 customKey = cardcompose::showsCustomBack(card, images) ? images.customBack->image().cacheKey() : 0;
    ResampledCard& kept = m_resampled;
    if (!kept.bitmap.isNull() && kept.suit == m_cardSuit && kept.value == m_cardValue && kept.cardBack == m_cardBack
        && kept.customBack == customKey && kept.corner == corner && kept.artScale == artScale
        && kept.size == deviceSize)
        return kept.bitmap;
    const Bitmap composed = cardcompose::composeCard(card, images.cardSize, corner, images);
    kept = {m_cardSuit, m_cardValue, m_cardBack, customKey,
            corner,     artScale,    deviceSize, cardcompose::resampleCard(composed, deviceSize)};
    return kept.bitmap;
}

} // namespace qvcards
