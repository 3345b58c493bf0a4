/*
 * Exercises connection points, to which sinks are advised under cookies and then receive events,
 * in order, as dispatch method calls. A ConnectionPoints set holds one point per interface and
 * finds, fires and notifies by IID. The tests check that an argument passed by reference carries
 * each sink's change on to later sinks and back to the firer. They check that unadvising during
 * delivery keeps the sinks alive until the delivery ends, and that wrong interfaces and unknown
 * cookies are refused. Property-notify sinks must hear every change and may refuse an edit.
 */
#include "platform/automation/connection.h"

#include <gtest/gtest.h>

#include <functional>

using namespace platform;

namespace {

constexpr IID eventsIid = makeGuid("{5D1C0A13-3B7E-4C2A-9E41-6F0D2B8A7C01}");

// An event sink: records every event and may act on it.
class Sink final : public ComObject<IDispatch> {
public:
    struct Call {
        DISPID id;
        std::vector<Variant> args;
    };
    std::vector<Call> calls;
    // This runs after the call is recorded, so it may change by-reference arguments or unadvise
    // sinks while the point is still firing.
    std::function<void(DispParams&)> onEvent;
    // Counts destructions. The destructor is private, so the object ends only through its
    // reference count.
    int* destroyed = nullptr;

    HRESULT GetTypeInfoCount(std::uint32_t* n) override
    {
        *n = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(std::uint32_t, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(const QString&, DISPID*) override { return DISP_E_UNKNOWNNAME; }
    HRESULT Invoke(DISPID id, std::uint16_t flags, DispParams& params, Variant*, ExcepInfo*) override
    {
        // Events must arrive as method calls, never as property gets or puts.
        EXPECT_EQ(flags, DISPATCH_METHOD);
        calls.push_back({id, params.args});
        if (onEvent) onEvent(params);
        return S_OK;
    }

private:
    ~Sink() override
    {
        if (destroyed) ++*destroyed;
    }
};

class NotifySink final : public ComObject<IPropertyNotifySink> {
public:
    std::vector<DISPID> changed;
    // OnRequestEdit returns this value, and S_FALSE refuses the edit.
    HRESULT editAnswer = S_OK;
    HRESULT OnChanged(DISPID id) override
    {
        changed.push_back(id);
        return S_OK;
    }
    HRESULT OnRequestEdit(DISPID) override { return editAnswer; }

private:
    ~NotifySink() override = default;
};

// Answers only IUnknown.
class Stranger final : public ComObject<IUnknown> {
    ~Stranger() override = default;
};

} // namespace

TEST(ConnectionPoint, ByReferenceArgument_changedBySinks_isSeenByLaterSinksAndTheFirer)
{
    ConnectionPoints points;
    ConnectionPoint* point = points.add(eventsIid);
    auto first = makeComObject<Sink>();
    auto second = makeComObject<Sink>();
    // The first sink swallows the key, the second doubles whatever it gets.
    first->onEvent = [](DispParams& p) { *p.args[0].i2Ref() = 0; };
    second->onEvent = [](DispParams& p) { *p.args[0].i2Ref() = static_cast<std::int16_t>(p.args[0].i2() + 7); };
    std::uint32_t c1 = 0, c2 = 0;
    // Delivery follows advise order, so the second sink sees whatever the first left.
    ASSERT_EQ(point->Advise(first.get(), &c1), S_OK);
    ASSERT_EQ(point->Advise(second.get(), &c2), S_OK);
    EXPECT_NE(c1, c2);

    std::int16_t keyCode = 65;
    const std::int16_t shift = 1;
    // Traced: keyCode starts at 65. The first sink sets it to 0, the second reads 0 and writes 0 +
    // 7, so the firer sees 7. fire returns 2, one for each sink reached.
    EXPECT_EQ(points.fire(eventsIid, DISPID_KEYDOWN, {Variant::fromI2Ref(&keyCode), Variant::fromI2(shift)}), 2);
    EXPECT_EQ(keyCode, 7);

    ASSERT_EQ(first->calls.size(), 1u);
    EXPECT_EQ(first->calls[0].id, DISPID_KEYDOWN);
    ASSERT_EQ(second->calls[0].args.size(), 2u);
    EXPECT_TRUE(second->calls[0].args[1] == Variant::fromI2(1));
}

TEST(ConnectionPoint, SinkUnadvisingItselfAndAnotherMidFire_skipsTheOtherAndDropsItselfAfterwards)
{
    // A bare point with no set around it, so Advise, Unadvise and fire are called on it directly.
    auto point = makeComObject<ConnectionPoint>(eventsIid);
    int destroyed = 0;
    std::uint32_t cookies[3] = {};
    Sink* raw[3] = {};
    for (int i = 0; i < 3; ++i) {
        auto s = makeComObject<Sink>();
        s->destroyed = &destroyed;
        raw[i] = s.get();
        ASSERT_EQ(point->Advise(s.get(), &cookies[i]), S_OK);
    } // the point holds the only references now

    // During delivery to sink 0, the handler removes sink 0 and sink 2. The point keeps both
    // referenced until the fire ends, so nothing is destroyed yet.
    raw[0]->onEvent = [&](DispParams&) {
        EXPECT_EQ(point->Unadvise(cookies[0]), S_OK);
        EXPECT_EQ(point->Unadvise(cookies[2]), S_OK);
        EXPECT_EQ(destroyed, 0); // still held for the rest of the delivery
    };
    // Sink 2 is removed before its turn and is skipped, so only two sinks are reached. The two
    // removed sinks are released afterwards, which brings destroyed to 2 and leaves one
    // connection.
    EXPECT_EQ(point->fire(DISPID_CLICK), 2);
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(point->connectionCount(), 1u);
    EXPECT_EQ(raw[1]->calls.size(), 1u);

    // Unadvising the last sink drops the point's only reference, so the third destruction happens
    // at once.
    EXPECT_EQ(point->Unadvise(cookies[1]), S_OK);
    EXPECT_EQ(destroyed, 3);
}

TEST(ConnectionPoint, AdviseAndFind_refuseWhatDoesNotFit)
{
    ConnectionPoints points;
    points.add(eventsIid);
    points.add(IPropertyNotifySink::iid);

    ComPtr<IConnectionPoint> events;
    ASSERT_EQ(points.findConnectionPoint(eventsIid, events.put()), S_OK);
    IID iid;
    EXPECT_EQ(events->GetConnectionInterface(&iid), S_OK);
    EXPECT_EQ(iid, eventsIid);
    ComPtr<IConnectionPoint> none;
    // An IID with no point fails and leaves the out pointer null.
    EXPECT_EQ(points.findConnectionPoint(IDispatch::iid, none.put()), CONNECT_E_NOCONNECTION);
    EXPECT_FALSE(none);

    ComPtr<IConnectionPoint> notify;
    ASSERT_EQ(points.findConnectionPoint(IPropertyNotifySink::iid, notify.put()), S_OK);

    auto stranger = makeComObject<Stranger>();
    auto dispatchSink = makeComObject<Sink>();
    std::uint32_t cookie = 99;
    // A sink that lacks the point's interface is refused, and the cookie is set to 0 rather than
    // left at 99.
    EXPECT_EQ(events->Advise(stranger.get(), &cookie), CONNECT_E_CANNOTCONNECT);
    EXPECT_EQ(cookie, 0u);
    // Property notifications are no dispatch calls: an IDispatch sink cannot take them.
    EXPECT_EQ(notify->Advise(dispatchSink.get(), &cookie), CONNECT_E_CANNOTCONNECT);
    EXPECT_EQ(events->Unadvise(12345), CONNECT_E_NOCONNECTION);
}

TEST(ConnectionPoint, PropertyNotifySinks_hearChangesAndMayRefuseEdits)
{
    ConnectionPoints points;
    ConnectionPoint* point = points.add(IPropertyNotifySink::iid);
    // With no sinks advised, an edit request is granted.
    EXPECT_TRUE(points.requestEdit(5));

    auto a = makeComObject<NotifySink>();
    auto b = makeComObject<NotifySink>();
    std::uint32_t ca = 0, cb = 0;
    ASSERT_EQ(point->Advise(a.get(), &ca), S_OK);
    ASSERT_EQ(point->Advise(b.get(), &cb), S_OK);

    // Every advised sink hears every change, in the order sent.
    points.notifyChanged(4);
    points.notifyChanged(DISPID_BACKCOLOR);
    EXPECT_EQ(a->changed, (std::vector<DISPID>{4, DISPID_BACKCOLOR}));
    EXPECT_EQ(b->changed, a->changed);

    EXPECT_TRUE(points.requestEdit(DISPID_ENABLED));
    // One sink refusing is enough to make requestEdit false, though the other sink still answers
    // S_OK.
    b->editAnswer = S_FALSE;
    EXPECT_FALSE(points.requestEdit(DISPID_ENABLED));
}
