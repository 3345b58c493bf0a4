#pragma once

// Fakes a control test talks to the control through: a container site, an
// event sink and a property-notification sink, each recording what reached it.

#include "platform/automation/connection.h"
#include "platform/com/comobject.h"
#include "platform/ole/oleinterfaces.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <ostream>
#include <vector>

namespace controltest {

using namespace platform;

// The container's side of one control: its window, its ambient properties,
// and a record of the requests the control made.
class FakeSite final : public ComObject<IOleClientSite, IOleInPlaceSite, IOleControlSite, IDispatch> {
public:
    explicit FakeSite(QWidget* window) : window_(window) {}

    std::optional<Variant> ambientBackColor;
    std::optional<Variant> ambientUserMode;
    // What ShowPropertyFrame answers; E_NOTIMPL lets the control show its own.
    HRESULT propertyFrameAnswer = E_NOTIMPL;
    // When set, the site agrees to every position the control asks for, as a
    // host does, by placing the control there.
    IOleInPlaceObject* placeOnRequest = nullptr;

    std::vector<QRect> posRectRequests;
    std::vector<bool> modelessCalls;
    int propertyFrames = 0;

    // IOleClientSite
    HRESULT ShowObject() override { return S_OK; }
    HRESULT OnShowWindow(bool) override { return S_OK; }

    // IOleInPlaceSite
    HRESULT GetWindow(QWidget** window) override
    {
        *window = window_;
        return window_ ? S_OK : E_FAIL;
    }
    HRESULT OnPosRectChange(const QRect& rect) override
    {
        posRectRequests.push_back(rect);
        if (placeOnRequest) placeOnRequest->SetObjectRects(rect);
        return S_OK;
    }
    HRESULT EnableModeless(bool enable) override
    {
        modelessCalls.push_back(enable);
        return S_OK;
    }

    // IOleControlSite
    HRESULT OnControlInfoChanged() override { return S_OK; }
    HRESULT ShowPropertyFrame() override
    {
        ++propertyFrames;
        return propertyFrameAnswer;
    }

    // IDispatch: the ambient properties.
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
        const std::optional<Variant>* value = id == DISPID_AMBIENT_BACKCOLOR ? &ambientBackColor
            : id == DISPID_AMBIENT_USERMODE                                  ? &ambientUserMode
                                                                             : nullptr;
        if (!value || !value->has_value()) return DISP_E_MEMBERNOTFOUND;
        *result = **value;
        return S_OK;
    }

private:
    ~FakeSite() override = default;
    QWidget* window_;
};

// One event as a sink saw it: its id and its arguments read as integers
// (a by-reference argument through its reference).
struct RecordedEvent {
    DISPID id;
    std::vector<std::int32_t> args;
    friend bool operator==(const RecordedEvent&, const RecordedEvent&) = default;
};

inline std::ostream& operator<<(std::ostream& out, const RecordedEvent& e)
{
    out << "event " << e.id << "(";
    for (std::size_t i = 0; i < e.args.size(); ++i) out << (i ? ", " : "") << e.args[i];
    return out << ")";
}

// An event sink that answers only IDispatch, as script hosts' sinks do.
class EventRecorder final : public ComObject<IDispatch> {
public:
    std::vector<RecordedEvent> events;
    // Runs after recording, with the call's arguments: a sink's reaction.
    std::function<void(DISPID, DispParams&)> react;

    HRESULT GetTypeInfoCount(std::uint32_t* count) override
    {
        *count = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(std::uint32_t, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(const QString&, DISPID*) override { return DISP_E_UNKNOWNNAME; }
    HRESULT Invoke(DISPID id, std::uint16_t, DispParams& params, Variant*, ExcepInfo*) override
    {
        RecordedEvent e{id, {}};
        for (const Variant& arg : params.args) {
            Variant v;
            e.args.push_back(succeeded(arg.convertTo(VT_I4, v)) ? v.i4() : -999999);
        }
        events.push_back(std::move(e));
        if (react) react(id, params);
        return S_OK;
    }

private:
    ~EventRecorder() override = default;
};

class NotifyRecorder final : public ComObject<IPropertyNotifySink> {
public:
    std::vector<DISPID> changed;
    std::vector<DISPID> editRequests;
    HRESULT editAnswer = S_OK;

    HRESULT OnChanged(DISPID id) override
    {
        changed.push_back(id);
        return S_OK;
    }
    HRESULT OnRequestEdit(DISPID id) override
    {
        editRequests.push_back(id);
        return editAnswer;
    }

private:
    ~NotifyRecorder() override = default;
};

// Connects a sink to an object's connection point for `iid`; the cookie, or 0.
inline std::uint32_t advise(IUnknown* object, const IID& iid, IUnknown* sink)
{
    ComPtr<IConnectionPointContainer> container;
    if (failed(object->QueryInterface(IConnectionPointContainer::iid, container.putVoid()))) return 0;
    ComPtr<IConnectionPoint> point;
    if (failed(container->FindConnectionPoint(iid, point.put()))) return 0;
    std::uint32_t cookie = 0;
    return succeeded(point->Advise(sink, &cookie)) ? cookie : 0;
}

// The status a dispatch call ended with: the raised status for DISP_E_EXCEPTION.
inline HRESULT callStatus(HRESULT hr, const ExcepInfo& excep)
{
    return hr == DISP_E_EXCEPTION ? excep.scode : hr;
}

} // namespace controltest
