/*
 * Connection points keep their advised sinks under nonzero cookies, and ConnectionPoints holds at
 * most one point per outgoing interface, created on the first add. Advise stores each sink in the
 * form that delivery needs: as IPropertyNotifySink for that interface, otherwise as IDispatch
 * alongside the sink's own answer to the event interface. fire, notifyChanged and requestEdit each
 * hold a reference to the point, copy the matching sinks with their cookies, and check before
 * every call that the cookie is still connected. A sink may therefore unadvise itself or others
 * during delivery.
 */
#include "connection.h"

#include "automationlog.h"

#include <algorithm>

namespace platform {

HRESULT ConnectionPoint::GetConnectionInterface(IID* iid)
{
    if (!iid) return E_POINTER;
    *iid = iid_;
    return S_OK;
}

HRESULT ConnectionPoint::Advise(IUnknown* sink, std::uint32_t* cookie)
{
    // The cookie is zeroed before the pointer checks, so after any failure the caller finds 0 and
    // never a stale value.
    if (cookie) *cookie = 0;
    if (!sink || !cookie) return E_POINTER;

    Connection c;
    const bool isPropertyNotify = iid_ == IPropertyNotifySink::iid;
    if (isPropertyNotify) {
        // A property-notify point accepts only sinks that answer IPropertyNotifySink, and that
        // same pointer is also stored as the sink.
        sink->QueryInterface(IPropertyNotifySink::iid, c.notify.putVoid());
        if (!c.notify) return CONNECT_E_CANNOTCONNECT;
        c.sink = c.notify;
    } else {
        // An event interface is a dispatch interface: a sink that answers it,
        // or plain IDispatch, is called through Invoke.
        sink->QueryInterface(IDispatch::iid, c.dispatch.putVoid());
        sink->QueryInterface(iid_, c.sink.putVoid());
        // A sink that answers IDispatch but not the event interface is stored as its IDispatch.
        // One that answers the event interface but not IDispatch is still connected, but it has no
        // dispatch and fire skips it.
        if (!c.sink) c.sink = c.dispatch;
        if (!c.sink) return CONNECT_E_CANNOTCONNECT;
    }
    // Cookies count up from 1; once the counter wraps past UINT32_MAX it restarts at 1, skipping
    // 0.
    c.cookie = nextCookie_++;
    if (nextCookie_ == 0) nextCookie_ = 1; // 0 is never a cookie
    *cookie = c.cookie;
    connections_.push_back(std::move(c));
    return S_OK;
}

HRESULT ConnectionPoint::Unadvise(std::uint32_t cookie)
{
    const auto it = std::find_if(connections_.begin(), connections_.end(),
                                 [cookie](const Connection& c) { return c.cookie == cookie; });
    if (it == connections_.end()) return CONNECT_E_NOCONNECTION;
    // Moved out first: releasing the sink may call back into this point.
    Connection gone = std::move(*it);
    connections_.erase(it);
    return S_OK;
}

std::vector<ComPtr<IUnknown>> ConnectionPoint::sinks() const
{
    std::vector<ComPtr<IUnknown>> out;
    out.reserve(connections_.size());
    // Sinks come out in the order they were advised.
    for (const auto& c : connections_) out.push_back(c.sink);
    return out;
}

bool ConnectionPoint::connected(std::uint32_t cookie) const
{
    return std::any_of(connections_.begin(), connections_.end(),
                       [cookie](const Connection& c) { return c.cookie == cookie; });
}

int ConnectionPoint::fire(DISPID id, const std::vector<Variant>& args)
{
    // The point itself stays alive while it delivers, even if a sink drops
    // the last reference its owner held.
    ComPtr<ConnectionPoint> self(this);
    // Only connections with an IDispatch are copied, and the copy's references keep each sink
    // alive even if it is unadvised partway through delivery.
    std::vector<std::pair<std::uint32_t, ComPtr<IDispatch>>> snapshot;
    snapshot.reserve(connections_.size());
    for (const auto& c : connections_)
        if (c.dispatch) snapshot.emplace_back(c.cookie, c.dispatch);

    int called = 0;
    for (auto& [cookie, sink] : snapshot) {
        // A sink unadvised by an earlier sink in this round is skipped and not counted.
        if (!connected(cookie)) continue;
        // A fresh DispParams is copied from args for each sink, so a sink that alters the argument
        // vector itself does not change what the next sink receives.
        DispParams params{args};
        ExcepInfo excep;
        const HRESULT hr = sink->Invoke(id, DISPATCH_METHOD, params, nullptr, &excep);
        if (failed(hr)) qCDebug(lcAutomation) << "event" << id << "sink failed with" << Qt::hex << hr;
        // Failed sinks are counted too, so the result is the number of calls made, not the number
        // that succeeded.
        ++called;
    }
    return called;
}

void ConnectionPoint::notifyChanged(DISPID id)
{
    ComPtr<ConnectionPoint> self(this);
    std::vector<std::pair<std::uint32_t, ComPtr<IPropertyNotifySink>>> snapshot;
    for (const auto& c : connections_)
        if (c.notify) snapshot.emplace_back(c.cookie, c.notify);
    for (auto& [cookie, sink] : snapshot)
        if (connected(cookie)) sink->OnChanged(id);
}

bool ConnectionPoint::requestEdit(DISPID id)
{
    ComPtr<ConnectionPoint> self(this);
    std::vector<std::pair<std::uint32_t, ComPtr<IPropertyNotifySink>>> snapshot;
    for (const auto& c : connections_)
        if (c.notify) snapshot.emplace_back(c.cookie, c.notify);
    for (auto& [cookie, sink] : snapshot)
        if (connected(cookie) && sink->OnRequestEdit(id) != S_OK) return false;
    return true;
}

ConnectionPoint* ConnectionPoints::add(const IID& iid)
{
    // Adding the same interface twice returns the existing point, so there is never more than one
    // point per interface.
    if (ConnectionPoint* existing = find(iid)) return existing;
    points_.push_back(makeComObject<ConnectionPoint>(iid));
    return points_.back().get();
}

ConnectionPoint* ConnectionPoints::find(const IID& iid) const
{
    for (const auto& p : points_)
        if (p->interfaceId() == iid) return p.get();
    return nullptr;
}

HRESULT ConnectionPoints::findConnectionPoint(const IID& iid, IConnectionPoint** point) const
{
    if (!point) return E_POINTER;
    *point = nullptr;
    ConnectionPoint* p = find(iid);
    if (!p) return CONNECT_E_NOCONNECTION;
    return ComPtr<IConnectionPoint>(p).copyTo(point);
}

int ConnectionPoints::fire(const IID& iid, DISPID id, const std::vector<Variant>& args) const
{
    ConnectionPoint* p = find(iid);
    // With no point for the interface, nothing is fired and 0 is returned.
    return p ? p->fire(id, args) : 0;
}

void ConnectionPoints::notifyChanged(DISPID id) const
{
    if (ConnectionPoint* p = find(IPropertyNotifySink::iid)) p->notifyChanged(id);
}

bool ConnectionPoints::requestEdit(DISPID id) const
{
    ConnectionPoint* p = find(IPropertyNotifySink::iid);
    // An object without an IPropertyNotifySink point never blocks an edit.
    return p ? p->requestEdit(id) : true;
}

} // namespace platform
