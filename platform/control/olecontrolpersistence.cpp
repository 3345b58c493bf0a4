#include "olecontrol.h"

// The pieces a control's DoPropExchange is made of: the version, the extent
// and the stock properties.

#include "platform/control/server/controllog.h"
#include "platform/graphics/bitmap.h"

#include <algorithm>

namespace platform {

// The figure alone decides, never the screen's density, so the same stored
// bytes load the same on every screen. (An extent under half a pixel counts
// as one.)
bool extentFitsBitmaps(QSize himetric)
{
    const auto pixels = [](int units) { return std::max(1, himetricToPixels(units, defaultDotsPerInch)); };
    return Bitmap::sizeAllowed(pixels(himetric.width()), pixels(himetric.height()));
}

// ---- Property exchange pieces ----

bool COleControl::ExchangeVersion(CPropExchange& px, std::uint32_t versionDefault, bool convert)
{
    return px.ExchangeVersion(versionLoaded_, versionDefault, convert);
}

void COleControl::ExchangeExtent(CPropExchange& px)
{
    if (px.mode() == PropExchangeMode::Reset) return;
    auto cx = std::uint32_t(extent_.width());
    auto cy = std::uint32_t(extent_.height());
    px.exchangeUInt32(cx, cx);
    px.exchangeUInt32(cy, cy);
    if (px.IsLoading()) {
        // A stored extent that is not positive would make the control vanish;
        // one larger than a bitmap may be could never be painted, and would
        // have the host allocate gigabytes for it. Either is ignored: the
        // control keeps the extent it had (a new control its initial size)
        // and the rest of the stored properties still load.
        QSize loaded = extent_;
        if (std::int32_t(cx) > 0) loaded.setWidth(std::int32_t(cx));
        if (std::int32_t(cy) > 0) loaded.setHeight(std::int32_t(cy));
        if (extentFitsBitmaps(loaded)) extent_ = loaded;
        else
            qCWarning(lcControl) << "stored extent" << cx << "x" << cy
                                 << "HIMETRIC is larger than a control can be painted; the extent is kept at"
                                 << extent_;
    }
}

void COleControl::ExchangeStockProps(CPropExchange& px)
{
    constexpr std::uint32_t storedStockProperties = STOCKPROP_BACKCOLOR | STOCKPROP_ENABLED;
    std::uint32_t mask = stockUsed_ & storedStockProperties;
    px.exchangeUInt32(mask, 0);

    OLE_COLOR backColor = backColor_;
    std::uint8_t enabled = enabled_ ? 1 : 0;
    if (px.IsLoading()) {
        backColor = AmbientBackColor();
        enabled = 1;
        if (mask & ~storedStockProperties) {
            // Stock properties this platform does not keep: their sizes are
            // unknown, so nothing after them can be read.
            qCWarning(lcControl) << "stored data names unknown stock properties" << Qt::hex << mask;
            px.abandonStream();
            mask = 0;
        }
    }
    if (mask & STOCKPROP_BACKCOLOR) px.exchangeUInt32(backColor, backColor);
    if (mask & STOCKPROP_ENABLED) px.exchangeUInt8(enabled, enabled);

    if (!px.IsLoading()) return;
    if (stockUsed_ & STOCKPROP_BACKCOLOR) {
        backColor_ = backColor;
        OnBackColorChanged();
    }
    if (stockUsed_ & STOCKPROP_ENABLED) {
        enabled_ = enabled != 0;
        OnEnabledChanged();
    }
}

} // namespace platform
