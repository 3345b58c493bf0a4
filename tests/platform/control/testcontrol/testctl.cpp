/*
 * Defines a test control that exposes four properties and one method through a dispatch table,
 * plus the stock back colour, enabled, window and refresh members. The constructor fills the table
 * with get and put lambdas that capture this, so the table must not outlive the control. Each
 * property put marks the control modified and reports a bound property change. Only Value is
 * range-checked, asks for permission to edit and fires Change. DoPropExchange fixes the stream
 * layout: first the version, then the base class's stock properties, then Value, Flag, Count and
 * Picture, in that order.
 */
#include "testctl.h"

#include "testcontrol_ids.h"

#include <QPainter>

using namespace platform;

namespace qvtestctl {

namespace {
// Written first by ExchangeVersion, ahead of any property.
constexpr std::uint32_t persistVersion = 0x00010000; // 1.0
}

CTestCtl::CTestCtl()
{
    InitializeIIDs(DIID_DTestCtl, DIID_DTestCtlEvents);
    SetInitialSize(40, 60);
    DispatchTable& table = dispatchTable();

    DispatchMember value;
    value.name = QStringLiteral("Value");
    value.id = DISPID_Value;
    value.type = VT_I2;
    value.get = [this] { return Variant::fromI2(value_); };
    value.put = [this](const Variant& v) { setValue(v.i2()); };
    table.add(std::move(value));

    DispatchMember flag;
    flag.name = QStringLiteral("Flag");
    flag.id = DISPID_Flag;
    flag.type = VT_BOOL;
    flag.get = [this] { return Variant::fromBool(flag_); };
    // Unlike Value, Flag and Count take any value and never ask BoundPropertyRequestEdit.
    flag.put = [this](const Variant& v) {
        flag_ = v.boolean();
        SetModifiedFlag();
        BoundPropertyChanged(DISPID_Flag);
    };
    table.add(std::move(flag));

    DispatchMember count;
    count.name = QStringLiteral("Count");
    count.id = DISPID_Count;
    count.type = VT_I4;
    count.get = [this] { return Variant::fromI4(count_); };
    count.put = [this](const Variant& v) {
        count_ = v.i4();
        SetModifiedFlag();
        BoundPropertyChanged(DISPID_Count);
    };
    table.add(std::move(count));

    DispatchMember picture;
    picture.name = QStringLiteral("Picture");
    picture.id = DISPID_Picture;
    picture.type = VT_UNKNOWN;
    picture.get = [this] { return Variant::fromUnknown(picture_.picture()); };
    picture.put = [this](const Variant& v) {
        // A null unknown clears the picture; a non-null object without IPicture is refused by
        // ThrowError before anything changes.
        ComPtr<IPicture> p = ComPtr<IUnknown>(v.unknown()).query<IPicture>();
        if (v.unknown() && !p) ThrowError(CTL_E_INVALIDPICTURE, QStringLiteral("Invalid picture"));
        picture_.setPicture(p.get());
        SetModifiedFlag();
        InvalidateControl();
        BoundPropertyChanged(DISPID_Picture);
    };
    table.add(std::move(picture));

    DispatchMember bump;
    bump.name = QStringLiteral("Bump");
    bump.id = DISPID_Bump;
    bump.kind = DispatchMember::Kind::Method;
    // Ignores its parameters and sends no bound property change, although it does mark the control
    // modified.
    bump.call = [this](DispParams&) {
        ++count_;
        SetModifiedFlag();
        return Variant::fromI4(count_);
    };
    table.add(std::move(bump));

    AddStockBackColor();
    AddStockEnabled();
    AddStockHwnd();
    AddStockRefresh();
}

CTestCtl::~CTestCtl() = default;

HRESULT CTestCtl::GetMiscStatus(std::uint32_t* status)
{
    if (!status) return E_POINTER;
    *status = MiscStatus;
    return S_OK;
}

HRESULT CTestCtl::GetClassID(CLSID* clsid)
{
    if (!clsid) return E_POINTER;
    *clsid = CLSID_TestCtl;
    return S_OK;
}

int CTestCtl::GetUserTypeNameID() const
{
    return IDS_TESTCTL;
}

void CTestCtl::setValue(std::int16_t value)
{
    // Values outside 0 to 13 are refused by ThrowError before any state changes.
    if (value < 0 || value > 13) ThrowError(CTL_E_INVALIDPROPERTYVALUE, QStringLiteral("Invalid property value"));
    // A refused edit returns silently: no change, no notification and no Change event.
    if (!BoundPropertyRequestEdit(DISPID_Value)) return;
    value_ = value;
    SetModifiedFlag();
    InvalidateControl();
    BoundPropertyChanged(DISPID_Value);
    FireEvent(DISPID_ChangeEvent);
}

void CTestCtl::OnDraw(QPainter& painter, const QRect& bounds, const QRect&)
{
    // Fills the back colour, draws the picture over it and centres the Value number on top.
    painter.fillRect(bounds, QColor::fromRgb(TranslateColor(GetBackColor())));
    picture_.render(painter, bounds);
    painter.setPen(Qt::black);
    painter.drawText(bounds, Qt::AlignCenter, QString::number(value_));
}

void CTestCtl::DoPropExchange(CPropExchange& px)
{
    // Changing the order of these calls changes the byte layout of saved data.
    ExchangeVersion(px, persistVersion);
    COleControl::DoPropExchange(px);
    PX_Short(px, "Value", value_, 0);
    PX_Bool(px, "Flag", flag_, false);
    PX_Long(px, "Count", count_, 0);
    // If the picture exchange fails, the picture is cleared rather than left half-loaded.
    if (!PX_Picture(px, "Picture", picture_)) picture_.setPicture(nullptr);
}

std::vector<CLSID> CTestCtl::GetPropertyPageIds()
{
    // The control's own page, followed by the stock picture page.
    return {CLSID_TestCtlPage, CLSID_CPicturePropPage};
}

} // namespace qvtestctl
