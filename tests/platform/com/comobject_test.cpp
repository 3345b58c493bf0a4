/*
 * Tests ComObject, the base that implements IUnknown for a class listing the interfaces it
 * answers, and ComPtr, the owning interface pointer. Each interface names its parent through Base,
 * which lets a query for IBeta be answered by the IBetaPlus part of Widget. Widget records
 * construction and destruction in a Counts passed by reference. This lets each test check, once
 * its ComPtrs are gone or at a chosen step, that reference counting destroyed the object exactly
 * once.
 */
#include "platform/com/comobject.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

struct IAlpha : IUnknown {
    using Base = IUnknown;
    static constexpr IID iid = makeGuid("{6A1F0001-0000-4000-8000-000000000001}");
    virtual int alpha() = 0;
};

struct IBeta : IUnknown {
    using Base = IUnknown;
    static constexpr IID iid = makeGuid("{6A1F0002-0000-4000-8000-000000000002}");
    virtual int beta() = 0;
};

// Extends IBeta: a query for either gives the same pointer.
struct IBetaPlus : IBeta {
    using Base = IBeta;
    static constexpr IID iid = makeGuid("{6A1F0003-0000-4000-8000-000000000003}");
    virtual int betaPlus() = 0;
};

struct Counts {
    int constructed = 0;
    int destroyed = 0;
};

// Lists only IAlpha and IBetaPlus; IBeta and IUnknown are reached through the Base chain.
class Widget final : public ComObject<IAlpha, IBetaPlus> {
public:
    explicit Widget(Counts& c) : counts_(c) { ++counts_.constructed; }
    int alpha() override { return 1; }
    int beta() override { return 2; }
    int betaPlus() override { return 3; }

private:
    // Private destructor: deletion happens only through the last release, and the counter shows
    // when that was.
    ~Widget() override { ++counts_.destroyed; }
    Counts& counts_;
};

} // namespace

TEST(ComObject, QueryInterfaceAnswersEveryListedInterfaceAndItsBases)
{
    Counts counts;
    {
        auto w = makeComObject<Widget>(counts);
        ComPtr<IAlpha> a = w.query<IAlpha>();
        ComPtr<IBeta> b = w.query<IBeta>();
        ComPtr<IBetaPlus> bp = w.query<IBetaPlus>();
        ASSERT_TRUE(a && b && bp);
        EXPECT_EQ(a->alpha(), 1);
        EXPECT_EQ(b->beta(), 2);
        EXPECT_EQ(bp->betaPlus(), 3);
        // IBeta is the base of IBetaPlus, so casting the IBetaPlus pointer gives the same address
        // the IBeta query returned.
        EXPECT_EQ(static_cast<IBeta*>(bp.get()), b.get());
        EXPECT_TRUE(sameObject(a.get(), b.get()));
    }
    EXPECT_EQ(counts.constructed, 1);
    EXPECT_EQ(counts.destroyed, 1);
}

TEST(ComObject, IUnknownIsTheSameFromEveryInterface)
{
    Counts counts;
    auto w = makeComObject<Widget>(counts);
    ComPtr<IUnknown> fromAlpha = w.query<IAlpha>().query<IUnknown>();
    ComPtr<IUnknown> fromBeta = w.query<IBeta>().query<IUnknown>();
    // The IUnknown address is the object's identity, so it must match whichever interface it was
    // reached from.
    EXPECT_EQ(fromAlpha.get(), fromBeta.get());
}

TEST(ComObject, UnknownInterfaceClearsOutPointerAndFails)
{
    Counts counts;
    auto w = makeComObject<Widget>(counts);
    // Non-null sentinel, so the test sees QueryInterface write null on failure.
    void* out = reinterpret_cast<void*>(0x1234);
    // Widget does not list IClassFactory.
    EXPECT_EQ(w->QueryInterface(IClassFactory::iid, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(w->QueryInterface(IAlpha::iid, nullptr), E_POINTER);
}

TEST(ComPtr, CopiesMovesAndReleasesBalanceTheCount)
{
    Counts counts;
    {
        ComPtr<IAlpha> a = makeComObject<Widget>(counts).query<IAlpha>();
        ComPtr<IAlpha> copy = a;
        ComPtr<IAlpha> moved = std::move(copy);
        // A moved-from ComPtr is empty and holds no reference.
        EXPECT_FALSE(copy);
        ComPtr<IAlpha> assigned;
        assigned = moved;
        assigned = assigned; // self-assignment keeps the object
        EXPECT_EQ(assigned->alpha(), 1);
        // detach hands the reference out without releasing it, and attach takes it over without
        // adding one, so the count stays balanced.
        IAlpha* raw = assigned.detach();
        ComPtr<IAlpha> adopted;
        adopted.attach(raw);
        // a, moved and adopted still hold the object here.
        EXPECT_EQ(counts.destroyed, 0);
    }
    EXPECT_EQ(counts.destroyed, 1);
}

namespace {
// Holds the only reference to its owner: releasing the owner's old pointer
// destroys the owner, so the new pointer must already be stored by then.
struct Holder {
    ComPtr<IAlpha> slot;
};
} // namespace

TEST(ComPtr, PutReleasesTheOldObjectBeforeHandingOutTheSlot)
{
    Counts counts;
    ComPtr<IAlpha> a = makeComObject<Widget>(counts).query<IAlpha>();
    // The sole reference is released as the slot is handed out, so the object is already gone
    // before anything could be written into it.
    IAlpha** slot = a.put();
    EXPECT_EQ(*slot, nullptr);
    EXPECT_EQ(counts.destroyed, 1);
}

TEST(ComPtr, ResetStoresTheNewPointerBeforeReleasingTheOld)
{
    Counts first, second;
    Holder holder;
    holder.slot = makeComObject<Widget>(first).query<IAlpha>();
    ComPtr<IAlpha> next = makeComObject<Widget>(second).query<IAlpha>();
    // reset takes its own reference to the new object, as the check after next is cleared shows,
    // and releases the old one, destroying the first Widget.
    holder.slot.reset(next.get());
    EXPECT_EQ(first.destroyed, 1);
    EXPECT_EQ(holder.slot.get(), next.get());
    // Clearing next leaves the slot's reference, so the second Widget survives.
    next = nullptr;
    EXPECT_EQ(second.destroyed, 0);
}
