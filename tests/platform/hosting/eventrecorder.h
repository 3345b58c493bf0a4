#pragma once

#include "platform/automation/connection.h"
#include "platform/automation/dispatch.h"
#include "platform/com/comobject.h"
#include "platform/hosting/controlwidget.h"

#include <vector>

namespace platform {

// A sink of the test's own on the control's events, connected after the
// widget's: it sees the by-reference arguments as the widget's handlers left them.
class EventRecorder final : public ComObject<IDispatch> {
public:
    struct Seen {
        DISPID id;
        std::vector<int> values;
    };
    std::vector<Seen> seen;

    HRESULT GetTypeInfoCount(std::uint32_t* count) override
    {
        *count = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(std::uint32_t, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(const QString&, DISPID*) override { return DISP_E_UNKNOWNNAME; }
    HRESULT Invoke(DISPID id, std::uint16_t, DispParams& params, Variant*, ExcepInfo*) override
    {
        Seen s{id, {}};
        for (const auto& arg : params.args) {
            Variant v;
            s.values.push_back(succeeded(arg.convertTo(VT_I4, v)) ? v.i4() : -99999);
        }
        seen.push_back(s);
        return S_OK;
    }
    const Seen* find(DISPID id) const
    {
        for (const auto& s : seen)
            if (s.id == id) return &s;
        return nullptr;
    }

protected:
    ~EventRecorder() override = default;
};

// An EventRecorder advised on the event interface `events` of the control a
// widget hosts, for as long as this lives.
class RecordedEvents {
public:
    RecordedEvents(const ControlWidget& widget, const IID& events) : recorder_(makeComObject<EventRecorder>())
    {
        const auto points = widget.queryControl<IConnectionPointContainer>();
        if (!points || failed(points->FindConnectionPoint(events, point_.put())) || !point_) return;
        if (failed(point_->Advise(recorder_.get(), &cookie_))) point_ = nullptr;
    }
    ~RecordedEvents()
    {
        if (point_) point_->Unadvise(cookie_);
    }
    RecordedEvents(const RecordedEvents&) = delete;
    RecordedEvents& operator=(const RecordedEvents&) = delete;

    bool advised() const { return bool(point_); }
    const EventRecorder::Seen* find(DISPID id) const { return recorder_->find(id); }

private:
    ComPtr<EventRecorder> recorder_;
    ComPtr<IConnectionPoint> point_;
    std::uint32_t cookie_ = 0;
};

} // namespace platform
