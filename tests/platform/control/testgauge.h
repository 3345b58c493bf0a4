#pragma once

// A small control of the tests' own, built on the control base the way a real
// control is: a few properties of each persisted kind, a method, events (one
// with a by-reference argument), two pictures, the stock members, and
// overrides that record what the base asked of them.

#include "platform/control/olecontrol.h"
#include "platform/control/server/objectsafety.h"
#include "platform/control/systempointer.h"
#include "platform/control/virtualkeys.h"
#include "platform/graphics/bitmap.h"

#include <QPainter>

#include <optional>

namespace controltest {

using namespace platform;

constexpr CLSID CLSID_TestGauge = makeGuid("{5C1D7A30-2B4E-4F1A-9C3D-7E8F90A1B2C3}");
constexpr IID IID_DTestGauge = makeGuid("{5C1D7A31-2B4E-4F1A-9C3D-7E8F90A1B2C3}");
constexpr IID IID_DTestGaugeEvents = makeGuid("{5C1D7A32-2B4E-4F1A-9C3D-7E8F90A1B2C3}");

constexpr std::uint32_t gaugeVersion = 0x00010000;

class TestGauge final : public COleControl {
public:
    // Custom DISPIDs, in table order.
    enum : DISPID { DispidShowTicks = 1, DispidLevel, DispidLimit, DispidIcon, DispidPicture, DispidBump };
    // Events.
    enum : DISPID { DispidChangedEvent = 1, DispidOverflowEvent = 2 };

    // Persisted, in this order: ShowTicks (BOOL), Level (16-bit), Limit
    // (32-bit), Icon and Picture.
    std::int32_t showTicks = 1;
    std::int16_t level = 0;
    std::int32_t limit = 100;
    PictureHolder icon;
    PictureHolder picture;

    // What the base asked of the overrides.
    int draws = 0;
    int metafileDraws = 0;
    int backColorChanges = 0;
    int propertiesShown = 0;
    int pictureFallbacks = 0;
    std::vector<WindowMessage> preTranslated;
    std::vector<WindowMessage> windowMessages;
    // PreTranslateMessage takes key-down and key-up of this key.
    std::uint16_t keyToTake = VK_DELETE;
    // The system pointer the set-cursor handler shows; none leaves the
    // message to the default handling.
    std::optional<int> pointer;

    TestGauge()
    {
        InitializeIIDs(IID_DTestGauge, IID_DTestGaugeEvents);
        DispatchTable& t = dispatchTable();
        t.property(
            "ShowTicks", VT_BOOL, [this] { return Variant::fromBool(showTicks != 0); },
            [this](const Variant& v) {
                showTicks = v.boolean() ? 1 : 0;
                announce(DispidShowTicks);
            });
        t.property(
            "Level", VT_I2, [this] { return Variant::fromI2(level); },
            [this](const Variant& v) {
                if (v.i2() < 0 || v.i2() > 100) ThrowError(CTL_E_INVALIDPROPERTYVALUE, "Invalid property value");
                level = v.i2();
                announce(DispidLevel);
                FireEvent(DispidChangedEvent);
            });
        t.property(
            "Limit", VT_I4, [this] { return Variant::fromI4(limit); },
            [this](const Variant& v) {
                limit = v.i4();
                announce(DispidLimit);
            });
        t.property(
            "Icon", VT_UNKNOWN, [this] { return Variant::fromUnknown(icon.picture()); },
            [this](const Variant& v) { setPicture(icon, v, DispidIcon); });
        t.property(
            "Picture", VT_UNKNOWN, [this] { return Variant::fromUnknown(picture.picture()); },
            [this](const Variant& v) { setPicture(picture, v, DispidPicture); });
        // Bump: raises Overflow with the step by reference; a sink may change it.
        t.method(
            "Bump",
            [this](DispParams&) {
                std::int16_t step = 1;
                FireEvent(DispidOverflowEvent, {Variant::fromI2Ref(&step)});
                level = std::int16_t(level + step);
                return Variant::fromI2(level);
            },
            0);
        AddStockRefresh();
        AddStockEnabled();
        AddStockBackColor();
        AddStockHwnd();
    }

    HRESULT GetClassID(CLSID* clsid) override
    {
        *clsid = CLSID_TestGauge;
        return S_OK;
    }
    HRESULT GetMiscStatus(std::uint32_t* status) override
    {
        *status = OLEMISC_ACTIVATEWHENVISIBLE | OLEMISC_SETCLIENTSITEFIRST;
        return S_OK;
    }

    // Reached from tests, as the derived control's own code would.
    using COleControl::ExchangeVersion;

protected:
    ~TestGauge() override = default;

    int GetUserTypeNameID() const override { return 1; }

    void DoPropExchange(CPropExchange& px) override
    {
        ExchangeVersion(px, gaugeVersion);
        COleControl::DoPropExchange(px);
        PX_Bool(px, "ShowTicks", showTicks, 0);
        PX_Short(px, "Level", level, 0);
        PX_Long(px, "Limit", limit, 100);
        if (!PX_Picture(px, "Icon", icon) && px.IsLoading()) fallBack(icon);
        if (!PX_Picture(px, "Picture", picture) && px.IsLoading()) fallBack(picture);
    }

    // A new gauge shows its ticks, although stored data without the entry
    // loads without them.
    void OnResetState() override
    {
        COleControl::OnResetState();
        showTicks = 1;
    }

    void OnDraw(QPainter& painter, const QRect& bounds, const QRect&) override
    {
        ++draws;
        Bitmap work(bounds.width(), bounds.height());
        work.fill(TranslateColor(AmbientBackColor()));
        CopyBitmapToTarget(painter, bounds.topLeft(), work);
    }
    void OnDrawMetafile(QPainter& painter, const QRect& bounds) override
    {
        ++metafileDraws;
        COleControl::OnDrawMetafile(painter, bounds);
    }
    void OnBackColorChanged() override
    {
        ++backColorChanges;
        COleControl::OnBackColorChanged();
    }
    bool PreTranslateMessage(const WindowMessage& message) override
    {
        preTranslated.push_back(message);
        return (message.message == WM_KEYDOWN || message.message == WM_KEYUP) && message.wParam == keyToTake;
    }
    bool OnWindowMessage(const WindowMessage& message, LRESULT* result) override
    {
        windowMessages.push_back(message);
        if (message.message != WM_SETCURSOR || !pointer) return false;
        SetPointer(QCursor(*systemPointer(*pointer)));
        *result = 1;
        return true;
    }
    HRESULT OnProperties(QWidget*) override
    {
        ++propertiesShown;
        return S_OK;
    }
    std::vector<CLSID> GetPropertyPageIds() override { return {CLSID_CPicturePropPage}; }
    void* GetExtraInterface(const IID& iid) override
    {
        return iid == IObjectSafety::iid ? static_cast<IObjectSafety*>(&safety_) : nullptr;
    }

private:
    void announce(DISPID id)
    {
        SetModifiedFlag();
        InvalidateControl();
        BoundPropertyChanged(id);
    }
    void setPicture(PictureHolder& holder, const Variant& v, DISPID id)
    {
        ComPtr<IPicture> offered;
        if (v.unknown()) v.unknown()->QueryInterface(IPicture::iid, offered.putVoid());
        if (v.unknown() && !offered) ThrowError(CTL_E_INVALIDPROPERTYVALUE, "Invalid property value");
        holder.setPicture(offered.get());
        announce(id);
    }
    void fallBack(PictureHolder& holder)
    {
        ++pictureFallbacks;
        holder.createEmpty();
    }

    ObjectSafety safety_{controllingUnknown()};
};

} // namespace controltest
