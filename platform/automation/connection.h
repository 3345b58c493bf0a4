#pragma once

#include "dispatch.h"

#include "platform/com/comobject.h"

#include <vector>

namespace platform {

struct IConnectionPoint;

// An object that raises events offers one connection point per outgoing interface.
struct IConnectionPointContainer : IUnknown {
    using Base = IUnknown;
    static constexpr IID iid = makeGuid("{B196B284-BAB4-101A-B69C-00AA00341D07}");

    // The connection point for an outgoing interface; CONNECT_E_NOCONNECTION if none.
    virtual HRESULT FindConnectionPoint(const IID& iid, IConnectionPoint** point) = 0;

protected:
    ~IConnectionPointContainer() = default;
};

struct IConnectionPoint : IUnknown {
    using Base = IUnknown;
    static constexpr IID iid = makeGuid("{B196B286-BAB4-101A-B69C-00AA00341D07}");

    virtual HRESULT GetConnectionInterface(IID* iid) = 0;
    // Connects a sink (it must answer the outgoing interface, or IDispatch for
    // an event interface; else CONNECT_E_CANNOTCONNECT) and gives its cookie.
    virtual HRESULT Advise(IUnknown* sink, std::uint32_t* cookie) = 0;
    // Disconnects; an unknown cookie gives CONNECT_E_NOCONNECTION.
    virtual HRESULT Unadvise(std::uint32_t cookie) = 0;

protected:
    ~IConnectionPoint() = default;
};

// The outgoing interface through which an object tells its host that one of
// its properties changed.
struct IPropertyNotifySink : IUnknown {
    using Base = IUnknown;
    static constexpr IID iid = makeGuid("{9BFBBC02-EFF1-101A-84ED-00AA00341D07}");

    virtual HRESULT OnChanged(DISPID id) = 0;
    // S_OK allows the change, S_FALSE refuses it.
    virtual HRESULT OnRequestEdit(DISPID id) = 0;

protected:
    ~IPropertyNotifySink() = default;
};

// One connection point, for any outgoing interface: it keeps the advised
// sinks and delivers to them. An event interface's sinks receive events
// through their IDispatch::Invoke; IPropertyNotifySink's sinks are told of
// changed properties. Delivery runs over a snapshot that holds a reference to
// every sink, so a sink may unadvise itself or others from inside a call;
// a sink disconnected before its turn is skipped.
class ConnectionPoint final : public ComObject<IConnectionPoint> {
public:
    explicit ConnectionPoint(const IID& iid) : iid_(iid) {}

    HRESULT GetConnectionInterface(IID* iid) override;
    HRESULT Advise(IUnknown* sink, std::uint32_t* cookie) override;
    HRESULT Unadvise(std::uint32_t cookie) override;

    const IID& interfaceId() const { return iid_; }
    std::size_t connectionCount() const { return connections_.size(); }
    // The advised sinks as they answered the outgoing interface (or IDispatch).
    std::vector<ComPtr<IUnknown>> sinks() const;

    // Fires an event: calls Invoke(id, DISPATCH_METHOD) on every sink with
    // these arguments, first argument first. By-reference arguments
    // (Variant::fromI2Ref) reach every sink as the same reference, so what a
    // sink writes there is seen by the later sinks and by the firer after the
    // call. A sink's failure does not stop the others. Returns the number of
    // sinks called.
    int fire(DISPID id, const std::vector<Variant>& args = {});

    // For an IPropertyNotifySink point: tells every sink that property `id` changed.
    void notifyChanged(DISPID id);
    // For an IPropertyNotifySink point: asks every sink whether property `id`
    // may change; false as soon as one refuses (anything but S_OK).
    bool requestEdit(DISPID id);

private:
    ~ConnectionPoint() override = default;

    struct Connection {
        std::uint32_t cookie = 0;
        ComPtr<IUnknown> sink;              // as the sink answered the outgoing interface
        ComPtr<IDispatch> dispatch;         // for event interfaces
        ComPtr<IPropertyNotifySink> notify; // for IPropertyNotifySink
    };
    bool connected(std::uint32_t cookie) const;

    IID iid_;
    std::uint32_t nextCookie_ = 1;
    std::vector<Connection> connections_;
};

// The connection points of one object, by outgoing interface: what an object
// that raises events keeps, and answers IConnectionPointContainer from.
class ConnectionPoints {
public:
    // Adds (or finds) the point for an outgoing interface.
    ConnectionPoint* add(const IID& iid);
    // The point for an interface, or null.
    ConnectionPoint* find(const IID& iid) const;
    // IConnectionPointContainer::FindConnectionPoint for the owner:
    // CONNECT_E_NOCONNECTION for an interface it has no point for.
    HRESULT findConnectionPoint(const IID& iid, IConnectionPoint** point) const;

    // Fires an event through the point for `iid`; 0 when there is none.
    int fire(const IID& iid, DISPID id, const std::vector<Variant>& args = {}) const;
    // Tells the IPropertyNotifySink point's sinks that property `id` changed.
    void notifyChanged(DISPID id) const;
    // Asks them whether it may change; true when there is no such point.
    bool requestEdit(DISPID id) const;

private:
    std::vector<ComPtr<ConnectionPoint>> points_;
};

} // namespace platform
