/*
 * Tests the class-object layer of a control server. Factories register with a ModuleState, hand
 * out IClassFactory objects and create instances while that state is current, and the module's
 * lock count decides whether it can unload. CountedObject holds a ModuleLock for its lifetime and
 * records construction, destruction and the current state into a shared Lives record, so tests can
 * check that failures leave nothing alive and that locks balance. TestFactory records each
 * UpdateRegistry call and returns a fixed result, and RecordingModule records start-up and
 * shut-down along with the state current at each.
 */
#include "platform/control/server/controlmodule.h"
#include "platform/control/server/objectfactory.h"
#include "platform/ole/oleinterfaces.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace platform;

namespace {

// unknownClass has no factory in the lookup tests; the registry test reuses it only as a third
// distinct id.
constexpr CLSID classA = makeGuid("{6E0C3A52-0B7E-4F55-9E1B-5B1F7C3D2A01}");
constexpr CLSID classB = makeGuid("{6E0C3A52-0B7E-4F55-9E1B-5B1F7C3D2A02}");
constexpr CLSID unknownClass = makeGuid("{6E0C3A52-0B7E-4F55-9E1B-5B1F7C3D2A03}");

// A created object: keeps its module locked, counts its lives, and remembers
// which module state was current when it was made.
struct Lives {
    int constructed = 0;
    int destroyed = 0;
    // Overwritten on each construction, so it holds the state that was current for the latest
    // object.
    ModuleState* currentAtConstruction = nullptr;
};

class CountedObject final : public ComObject<IPropertyPageSite> {
public:
    explicit CountedObject(Lives& lives) : lives_(lives)
    {
        ++lives_.constructed;
        lives_.currentAtConstruction = &currentModuleState();
    }
    HRESULT OnStatusChange(std::uint32_t) override { return S_OK; }

protected:
    ~CountedObject() override { ++lives_.destroyed; }

private:
    // Held for the object's whole life, so the module's lock count stays above zero until the
    // object is destroyed; the CanUnloadNow test relies on this.
    ModuleLock lock_;
    // A reference, so the Lives record must outlive every CountedObject; the fixture owns it.
    Lives& lives_;
};

class TestFactory final : public COleObjectFactory {
public:
    TestFactory(ModuleState& module, const CLSID& clsid, RuntimeClass creator, bool registers = true)
        : COleObjectFactory(module, clsid, std::move(creator), QStringLiteral("Test.Class.1")), registers_(registers)
    {
    }
    bool UpdateRegistry(bool doRegister) override
    {
        calls.push_back(doRegister);
        // The fixed result lets one factory refuse, which stops UpdateRegistryAll.
        return registers_;
    }
    std::vector<bool> calls;

private:
    bool registers_;
};

class ObjectFactoryTest : public ::testing::Test {
protected:
    RuntimeClass counted()
    {
        // Each call makes a new CountedObject and returns it as IUnknown. The lambda captures the
        // fixture, so it must not run after the fixture is gone.
        return [this] {
            ComPtr<IUnknown> u;
            makeComObject<CountedObject>(lives)->QueryInterface(IUnknown::iid, u.putVoid());
            return u;
        };
    }
    HRESULT canUnload()
    {
        // AfxDllCanUnloadNow answers for the current module state, so the fixture's module is made
        // current only for this call.
        ModuleStateScope scope(module);
        return AfxDllCanUnloadNow();
    }

    // A fresh module state for each test, so lock counts and factory lists never carry over from
    // one test to the next.
    ModuleState module{programModule()};
    Lives lives;
};

TEST_F(ObjectFactoryTest, ClassObject_createsObjectsUnderItsModuleState)
{
    TestFactory factory(module, classA, counted());
    ComPtr<IClassFactory> classObject;
    ASSERT_EQ(factory.queryClassObject(IClassFactory::iid, classObject.putVoid()), S_OK);

    ComPtr<IPropertyPageSite> object;
    ASSERT_EQ(classObject->CreateInstance(nullptr, IPropertyPageSite::iid, object.putVoid()), S_OK);
    ASSERT_TRUE(object);
    EXPECT_EQ(lives.constructed, 1);
    EXPECT_EQ(lives.currentAtConstruction, &module);
    // Once CreateInstance returns, the state that was current before it is current again.
    EXPECT_NE(&currentModuleState(), &module) << "the scope ends with the call";
}

TEST_F(ObjectFactoryTest, CreateInstance_failures_leaveNoObjectBehind)
{
    struct Case {
        const char* what;
        RuntimeClass creator;
        bool aggregate;
        IID iid;
        HRESULT expected;
    };
    ComPtr<IUnknown> outer;
    // outer is used only as the aggregating outer unknown. It also counts in lives, so it is
    // released before the final balance check.
    makeComObject<CountedObject>(lives)->QueryInterface(IUnknown::iid, outer.putVoid());
    // One case for each failure: aggregation requested, an interface the object lacks, a creator
    // that returns null (expected as E_OUTOFMEMORY), and a creator that throws (expected as
    // E_FAIL).
    const Case cases[] = {
        {"aggregation", counted(), true, IUnknown::iid, CLASS_E_NOAGGREGATION},
        {"interface the object lacks", counted(), false, IDispatch::iid, E_NOINTERFACE},
        {"creator gives nothing", [] { return ComPtr<IUnknown>(); }, false, IUnknown::iid, E_OUTOFMEMORY},
        {"creator throws", []() -> ComPtr<IUnknown> { throw std::runtime_error("no"); }, false, IUnknown::iid, E_FAIL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestFactory factory(module, classA, c.creator);
        // A non-null sentinel, so the check below proves createInstance clears the out pointer on
        // failure instead of leaving it untouched.
        void* object = reinterpret_cast<void*>(0x1);
        EXPECT_EQ(factory.createInstance(c.aggregate ? outer.get() : nullptr, c.iid, &object), c.expected);
        EXPECT_EQ(object, nullptr);
    }
    // Only after outer is released can constructed equal destroyed, and every ModuleLock taken by
    // the created objects must be returned, giving a lock count of 0.
    outer = nullptr;
    EXPECT_EQ(lives.constructed, lives.destroyed);
    EXPECT_EQ(module.lockCount(), 0);
}

// The module may be unloaded only when no object, held class object or
// server lock is left.
TEST_F(ObjectFactoryTest, CanUnloadNow_isFalseWhileAnythingOfTheModuleLives)
{
    TestFactory factory(module, classA, counted());
    // There is no class object, object or lock yet, so the module can unload.
    EXPECT_EQ(canUnload(), S_OK);

    ComPtr<IClassFactory> classObject;
    ASSERT_EQ(factory.queryClassObject(IClassFactory::iid, classObject.putVoid()), S_OK);
    EXPECT_EQ(canUnload(), S_FALSE) << "a held class object";

    ComPtr<IUnknown> object;
    ASSERT_EQ(classObject->CreateInstance(nullptr, IUnknown::iid, object.putVoid()), S_OK);
    // The class object is released first, to show that the created object alone keeps the module
    // loaded.
    classObject = nullptr;
    EXPECT_EQ(canUnload(), S_FALSE) << "a live object";
    object = nullptr;
    EXPECT_EQ(canUnload(), S_OK);

    ASSERT_EQ(factory.queryClassObject(IClassFactory::iid, classObject.putVoid()), S_OK);
    // LockServer(true) keeps the module loaded after the class object itself is released.
    ASSERT_EQ(classObject->LockServer(true), S_OK);
    classObject = nullptr;
    EXPECT_EQ(canUnload(), S_FALSE) << "a server lock";

    ASSERT_EQ(factory.queryClassObject(IClassFactory::iid, classObject.putVoid()), S_OK);
    EXPECT_EQ(classObject->LockServer(false), S_OK);
    // The lock count cannot drop below zero; an unlock with no matching lock is refused.
    EXPECT_EQ(classObject->LockServer(false), E_UNEXPECTED) << "no lock left to give back";
    classObject = nullptr;
    EXPECT_EQ(canUnload(), S_OK);
}

TEST_F(ObjectFactoryTest, GetClassObject_findsFactoriesOfTheCurrentModuleOnly)
{
    // Makes module current for the whole test, since AfxDllGetClassObject searches only the
    // current state's factories.
    ModuleStateScope scope(module);
    ComPtr<IClassFactory> classObject;
    {
        TestFactory a(module, classA, counted());
        TestFactory b(module, classB, counted());

        EXPECT_EQ(AfxDllGetClassObject(classB, IClassFactory::iid, classObject.putVoid()), S_OK);
        EXPECT_TRUE(classObject);
        void* out = reinterpret_cast<void*>(0x1);
        EXPECT_EQ(AfxDllGetClassObject(unknownClass, IClassFactory::iid, &out), CLASS_E_CLASSNOTAVAILABLE);
        EXPECT_EQ(out, nullptr);
        // classA does have a factory, but its class object does not answer IDispatch, so the call
        // fails and out is still cleared.
        EXPECT_EQ(AfxDllGetClassObject(classA, IDispatch::iid, &out), E_NOINTERFACE);
        EXPECT_EQ(out, nullptr);
        EXPECT_EQ(AfxDllGetClassObject(classA, IClassFactory::iid, nullptr), E_POINTER);
    }
    classObject = nullptr;
    EXPECT_TRUE(module.classObjects().empty()) << "factories leave the list when destroyed";
    void* out = nullptr;
    EXPECT_EQ(AfxDllGetClassObject(classA, IClassFactory::iid, &out), CLASS_E_CLASSNOTAVAILABLE);

    // A factory registered with another ModuleState is not found while module is current, even for
    // the same class id.
    ModuleState other(programModule());
    TestFactory elsewhere(other, classA, counted());
    EXPECT_EQ(AfxDllGetClassObject(classA, IClassFactory::iid, &out), CLASS_E_CLASSNOTAVAILABLE);
}

TEST_F(ObjectFactoryTest, UpdateRegistryAll_callsEachInOrder_andStopsAtTheFirstFailure)
{
    TestFactory first(module, classA, counted());
    TestFactory refusing(module, classB, counted(), false);
    TestFactory last(module, unknownClass, counted());

    // Factories are called in registration order: first succeeds, refusing fails, and last is
    // never reached.
    EXPECT_FALSE(COleObjectFactory::UpdateRegistryAll(module, true));
    EXPECT_EQ(first.calls, std::vector<bool>{true});
    EXPECT_EQ(refusing.calls, std::vector<bool>{true});
    EXPECT_TRUE(last.calls.empty());

    // A second module with only succeeding factories, so the run reaches the end and returns true;
    // false is passed on to each call.
    ModuleState good(programModule());
    TestFactory one(good, classA, counted());
    TestFactory two(good, classB, counted());
    EXPECT_TRUE(COleObjectFactory::UpdateRegistryAll(good, false));
    EXPECT_EQ(one.calls, std::vector<bool>{false});
    EXPECT_EQ(two.calls, std::vector<bool>{false});
}

class RecordingModule final : public COleControlModule {
public:
    explicit RecordingModule(ModuleState& state, bool startsUp) : COleControlModule(state), startsUp_(startsUp) {}
    // Runs inside ControlModuleEntry's constructor, and its return value decides isStarted.
    bool InitInstance() override
    {
        initState = &currentModuleState();
        return startsUp_;
    }
    int ExitInstance() override
    {
        ++exits;
        exitState = &currentModuleState();
        return 0;
    }
    ModuleState* initState = nullptr;
    ModuleState* exitState = nullptr;
    int exits = 0;

private:
    bool startsUp_;
};

TEST_F(ObjectFactoryTest, ModuleEntry_runsStartUpAndShutDownUnderTheModuleState)
{
    // The entry's scope spans InitInstance, run on construction, and ExitInstance, run on
    // destruction.
    RecordingModule app(module, true);
    {
        ControlModuleEntry entry(app);
        EXPECT_EQ(app.initState, &module);
        EXPECT_TRUE(app.isStarted());
    }
    EXPECT_EQ(app.exits, 1);
    EXPECT_EQ(app.exitState, &module);

    RecordingModule failing(module, false);
    {
        ControlModuleEntry entry(failing);
        EXPECT_FALSE(failing.isStarted());
    }
    EXPECT_EQ(failing.exits, 0) << "no shut-down for a module that did not start";
}

} // namespace
