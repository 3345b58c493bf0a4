#pragma once

// A small container for card controls under test, used through the
// control's interfaces only, so that it serves tests that link the control's
// code and tests that load libqvdeck32.so alike: a site with the ambient
// properties and a window of its own that counts repaints, an event sink and
// a property-notification sink that record what reached them, and the
// reference images of the card sheet and mask read from the asset files.

#include "platform/automation/connection.h"
#include "platform/automation/dispatch.h"
#include "platform/com/comobject.h"
#include "platform/graphics/bmpcodec.h"
#include "platform/ole/oleinterfaces.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace cardtest {

using namespace platform;

// A window that counts its paints: the control asks its container window to
// repaint the control's place while it has no window of its own.
class PaintCountingWindow final : public QWidget {
public:
    PaintCountingWindow()
    {
        resize(300, 300);
        show();
        if (!QTest::qWaitForWindowExposed(this)) qWarning("the test window was not shown");
        settle();
        paints = 0;
    }
    // Delivers what is pending, repaints included.
    void settle()
    {
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    }
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

// The container's side of one control.
class TestSite final : public ComObject<IOleClientSite, IOleInPlaceSite, IOleControlSite, IDispatch> {
public:
    explicit TestSite(QWidget* window = nullptr) : window_(window) {}

    std::optional<OLE_COLOR> ambientBackColor = 0x8000000Fu; // the button face, as forms offer it
    std::optional<bool> ambientUserMode = true;

    std::vector<QRect> posRectRequests;
    std::vector<bool> modelessCalls; // false: a modal dialog begins; true: it has ended

    HRESULT ShowObject() override { return S_OK; }
    HRESULT OnShowWindow(bool) override { return S_OK; }

    HRESULT GetWindow(QWidget** window) override
    {
        *window = window_;
        return window_ ? S_OK : E_FAIL;
    }
    HRESULT OnPosRectChange(const QRect& rect) override
    {
        posRectRequests.push_back(rect);
        return S_OK;
    }
    HRESULT EnableModeless(bool enable) override
    {
        modelessCalls.push_back(enable);
        return S_OK;
    }

    HRESULT OnControlInfoChanged() override { return S_OK; }
    HRESULT ShowPropertyFrame() override { return E_NOTIMPL; }

    HRESULT GetTypeInfoCount(std::uint32_t* count) override
    {
        *count = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(std::uint32_t, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(const QString&, DISPID* id) override
    {
        *id = DISPID_UNKNOWN;
        return DISP_E_UNKNOWNNAME;
    }
    HRESULT Invoke(DISPID id, std::uint16_t flags, DispParams&, Variant* result, ExcepInfo*) override
    {
        if (!(flags & DISPATCH_PROPERTYGET) || !result) return DISP_E_MEMBERNOTFOUND;
        if (id == DISPID_AMBIENT_BACKCOLOR && ambientBackColor) {
            *result = Variant::fromI4(std::int32_t(*ambientBackColor));
            return S_OK;
        }
        if (id == DISPID_AMBIENT_USERMODE && ambientUserMode) {
            *result = Variant::fromBool(*ambientUserMode);
            return S_OK;
        }
        return DISP_E_MEMBERNOTFOUND;
    }

private:
    ~TestSite() override = default;
    QWidget* window_;
};

// Records events (by DISPID) and property notices; `onChanged` runs inside a
// notice, for tests that look at the control's state at that moment.
class Recorder final : public ComObject<IDispatch, IPropertyNotifySink> {
public:
    std::vector<DISPID> events;
    std::vector<DISPID> notices;
    std::function<void(DISPID)> onChanged;

    int count(DISPID event) const { return int(std::count(events.begin(), events.end(), event)); }

    HRESULT GetTypeInfoCount(std::uint32_t* count) override
    {
        *count = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(std::uint32_t, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(const QString&, DISPID* id) override
    {
        *id = DISPID_UNKNOWN;
        return DISP_E_UNKNOWNNAME;
    }
    HRESULT Invoke(DISPID id, std::uint16_t, DispParams&, Variant*, ExcepInfo*) override
    {
        events.push_back(id);
        return S_OK;
    }
    HRESULT OnChanged(DISPID id) override
    {
        notices.push_back(id);
        if (onChanged) onChanged(id);
        return S_OK;
    }
    HRESULT OnRequestEdit(DISPID) override { return S_OK; }

private:
    ~Recorder() override = default;
};

// Connects `sink` to the control's connection point for `iid`.
inline bool advise(IUnknown* control, const IID& iid, IUnknown* sink)
{
    const auto container = ComPtr<IUnknown>(control).query<IConnectionPointContainer>();
    if (!container) return false;
    ComPtr<IConnectionPoint> point;
    if (failed(container->FindConnectionPoint(iid, point.put())) || !point) return false;
    std::uint32_t cookie = 0;
    return succeeded(point->Advise(sink, &cookie));
}

// Paints the control through its view object into an image of `imageSize`
// (default: the bounds' size) first filled with `ground`, at `bounds`.
inline QImage drawControl(IUnknown* control, const QRect& bounds, QSize imageSize = {}, QRgb ground = 0xFF00FF00u,
                          qreal devicePixelRatio = 1.0, bool metafile = false)
{
    if (!imageSize.isValid()) imageSize = QSize(bounds.right() + 1, bounds.bottom() + 1);
    QImage image(imageSize * devicePixelRatio, QImage::Format_RGB32);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(ground);
    const auto view = ComPtr<IUnknown>(control).query<IViewObject>();
    if (!view) return {};
    QPainter painter(&image);
    if (failed(view->Draw(DVASPECT_CONTENT, painter, bounds, metafile))) return {};
    painter.end();
    image.setDevicePixelRatio(1.0);
    return image;
}

// A BMP file as the platform reads it.
inline Bitmap readBitmapFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    BmpImage image;
    if (loadBmp(file.readAll(), image) != BmpError::None) return {};
    return image.bitmap;
}

inline QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Compares every pixel of `actual` in `area` with `expected(x, y)` (x and y
// relative to the area) and names the first that differs.
inline ::testing::AssertionResult pixelsMatch(const QImage& actual, const QRect& area,
                                              const std::function<QRgb(int, int)>& expected)
{
    if (actual.isNull()) return ::testing::AssertionFailure() << "nothing was drawn";
    for (int y = 0; y < area.height(); ++y) {
        for (int x = 0; x < area.width(); ++x) {
            const QRgb want = expected(x, y) | 0xFF000000u;
            const QRgb got = actual.pixel(area.left() + x, area.top() + y) | 0xFF000000u;
            if (got != want)
                return ::testing::AssertionFailure() << "first differing pixel (" << x << ", " << y << "): got 0x"
                                                     << std::hex << got << ", expected 0x" << want;
        }
    }
    return ::testing::AssertionSuccess();
}

// One card control in a test container: created new (InitNew) with the site
// set, its events and notices recorded, and the container window's paints
// counted from there on.
struct HostedCard {
    explicit HostedCard(const std::function<ComPtr<IUnknown>()>& create, bool initNew = true)
        : site(makeComObject<TestSite>(&window)), recorder(makeComObject<Recorder>())
    {
        card = create();
        if (!card) return;
        object()->SetClientSite(site.get());
        if (initNew) ComPtr<IUnknown>(card).query<IPersistStreamInit>()->InitNew();
        advise(card.get(), IPropertyNotifySink::iid, static_cast<IDispatch*>(recorder.get()));
        advise(card.get(), eventIid, static_cast<IDispatch*>(recorder.get()));
        window.settle();
        window.paints = 0;
    }
    ~HostedCard()
    {
        if (card) object()->Close();
    }
    HostedCard(const HostedCard&) = delete;
    HostedCard& operator=(const HostedCard&) = delete;

    ComPtr<IDispatch> dispatch() const { return card.query<IDispatch>(); }
    ComPtr<IOleObject> object() const { return card.query<IOleObject>(); }
    ComPtr<IPersistStreamInit> persist() const { return card.query<IPersistStreamInit>(); }

    HRESULT put(DISPID id, const Variant& value, ExcepInfo* excep = nullptr) const
    {
        return putProperty(dispatch().get(), id, value, excep);
    }
    Variant get(DISPID id) const
    {
        Variant value;
        getProperty(dispatch().get(), id, value);
        return value;
    }
    bool modified() const { return persist()->IsDirty() == S_OK; }
    // Paints that reached the container window since the last call.
    int takePaints()
    {
        window.settle();
        return std::exchange(window.paints, 0);
    }

    static inline IID eventIid = makeGuid("{42674AEC-87BE-101C-ABBC-00AA00A25549}");

    PaintCountingWindow window;
    ComPtr<TestSite> site;
    ComPtr<Recorder> recorder;
    ComPtr<IUnknown> card;
};

} // namespace cardtest
