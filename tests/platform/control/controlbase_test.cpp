// The control base as a host meets it: interfaces, stock properties, errors,
// events, notifications, size, ambient properties, verbs and drawing.

#include "controltestkit.h"
#include "testgauge.h"

#include "platform/control/systempointer.h"
#include "platform/control/virtualkeys.h"
#include "platform/graphics/syscolors.h"

#include <QApplication>
#include <QImage>
#include <QPicture>
#include <QTest>

#include <gtest/gtest.h>

namespace controltest {
namespace {

// Each test gets a shown 400 by 300 host widget, a fake client site whose windows go inside it,
// and a freshly initialised gauge. Tests that need the control sited and its window created call
// placeInSite first.
class ControlBase : public ::testing::Test {
protected:
    void SetUp() override
    {
        host.resize(400, 300);
        host.show();
        site = makeComObject<FakeSite>(&host);
        gauge = makeComObject<TestGauge>();
        // InitNew puts the control into its initial state before any test talks to it.
        ASSERT_EQ(gauge->InitNew(), S_OK);
    }

    void placeInSite()
    {
        ASSERT_EQ(gauge->SetClientSite(site.get()), S_OK);
        // Later tests expect this rectangle, at 10,20 and 71 by 95, back as the window geometry
        // and in the position request.
        const QRect rect(10, 20, 71, 95);
        ASSERT_EQ(gauge->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, 0, nullptr, &rect), S_OK);
    }

    IDispatch* dispatch() { return static_cast<IDispatch*>(gauge.get()); }

    QWidget host;
    ComPtr<FakeSite> site;
    ComPtr<TestGauge> gauge;
};

TEST_F(ControlBase, QueryInterface_answersTheControlInterfacesAndTheDerivedExtras)
{
    struct Case {
        const char* name;
        IID iid;
        bool answered;
    };
    // The event interface is the one the control calls out on, reached through its connection
    // point, so the control itself does not answer it. IPersistStream is refused even though
    // IPersistStreamInit is answered.
    const Case cases[] = {
        {"IDispatch", IDispatch::iid, true},
        {"dispatch interface", IID_DTestGauge, true},
        {"IConnectionPointContainer", IConnectionPointContainer::iid, true},
        {"IOleObject", IOleObject::iid, true},
        {"IOleInPlaceObject", IOleInPlaceObject::iid, true},
        {"IOleInPlaceActiveObject", IOleInPlaceActiveObject::iid, true},
        {"IViewObject", IViewObject::iid, true},
        {"IPersistStreamInit", IPersistStreamInit::iid, true},
        {"IOleControl", IOleControl::iid, true},
        {"ISpecifyPropertyPages", ISpecifyPropertyPages::iid, true},
        {"IProvideClassInfo", IProvideClassInfo::iid, true},
        {"IObjectSafety (derived)", IObjectSafety::iid, true},
        {"event interface", IID_DTestGaugeEvents, false},
        {"IPersistStream", IPersistStream::iid, false},
        {"IClassFactory", IClassFactory::iid, false},
    };
    ComPtr<IUnknown> identity;
    // The IUnknown pointer is the identity that every answered interface is checked against.
    ASSERT_EQ(gauge->QueryInterface(IUnknown::iid, identity.putVoid()), S_OK);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Non-null sentinel, so a refused query visibly clears the out pointer.
        void* p = reinterpret_cast<void*>(1);
        const HRESULT hr = gauge->QueryInterface(c.iid, &p);
        EXPECT_EQ(hr, c.answered ? S_OK : E_NOINTERFACE);
        if (!c.answered) {
            EXPECT_EQ(p, nullptr);
            continue;
        }
        // adopt takes over the reference QueryInterface added, so it is released at the end of
        // each iteration.
        auto held = ComPtr<IUnknown>::adopt(static_cast<IUnknown*>(p));
        EXPECT_TRUE(sameObject(held.get(), identity.get()));
    }
}

TEST_F(ControlBase, ObjectSafety_keepsTheEnabledOptionsPerInterface)
{
    ComPtr<IObjectSafety> safety;
    ASSERT_EQ(gauge->QueryInterface(IObjectSafety::iid, safety.putVoid()), S_OK);
    // Options are set only for IDispatch; the query for IPersistStreamInit below shows they are
    // not shared across interfaces.
    EXPECT_EQ(safety->SetInterfaceSafetyOptions(IDispatch::iid, INTERFACESAFE_FOR_UNTRUSTED_CALLER,
                                                INTERFACESAFE_FOR_UNTRUSTED_CALLER),
              S_OK);
    std::uint32_t supported = 0, enabled = 0;
    EXPECT_EQ(safety->GetInterfaceSafetyOptions(IDispatch::iid, &supported, &enabled), S_OK);
    // Both options are reported as supported even though only one was enabled.
    EXPECT_EQ(supported, INTERFACESAFE_FOR_UNTRUSTED_CALLER | INTERFACESAFE_FOR_UNTRUSTED_DATA);
    EXPECT_EQ(enabled, INTERFACESAFE_FOR_UNTRUSTED_CALLER);
    // A null supported pointer is accepted when only the enabled options are wanted.
    EXPECT_EQ(safety->GetInterfaceSafetyOptions(IPersistStreamInit::iid, nullptr, &enabled), S_OK);
    EXPECT_EQ(enabled, 0u);
}

TEST_F(ControlBase, StockProperties_readAndWriteByIdAndName_hWndRefusesWrites)
{
    // Sited and active so that hWnd has a real window to report.
    placeInSite();
    struct Case {
        const char* name;
        DISPID id;
        Variant put;
        HRESULT status;
        Variant readBack;
    };
    // BackColor takes both a value with the high bit set and a plain RGB value. Enabled given as
    // I2 1 reads back as BOOL true, so the setter coerces to boolean. hWnd refuses the write and
    // keeps reading the window handle. The last Enabled row sets false, which the check after the
    // loop relies on.
    const Case cases[] = {
        {"BackColor", DISPID_BACKCOLOR, Variant::fromI4(std::int32_t(0x8000000Fu)), S_OK,
         Variant::fromI4(std::int32_t(0x8000000Fu))},
        {"BackColor", DISPID_BACKCOLOR, Variant::fromI4(0x00336699), S_OK, Variant::fromI4(0x00336699)},
        {"Enabled", DISPID_ENABLED, Variant::fromI2(1), S_OK, Variant::fromBool(true)},
        {"Enabled", DISPID_ENABLED, Variant::fromBool(false), S_OK, Variant::fromBool(false)},
        {"hWnd", DISPID_HWND, Variant::fromI4(1234), CTL_E_SETNOTSUPPORTED, Variant::fromI4(gauge->GetHwnd())},
    };
    ASSERT_NE(gauge->GetHwnd(), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DISPID id = 0;
        // Upper-casing the name shows that lookup ignores case.
        ASSERT_EQ(dispatch()->GetIDsOfNames(QString(c.name).toUpper(), &id), S_OK);
        EXPECT_EQ(id, c.id);
        ExcepInfo excep;
        // The compared status combines the call result with the exception info, so a refusal
        // reported through the exception is compared by its own code.
        EXPECT_EQ(callStatus(putProperty(dispatch(), c.id, c.put, &excep), excep), c.status);
        Variant read;
        ASSERT_EQ(getProperty(dispatch(), QString(c.name), read), S_OK);
        EXPECT_TRUE(read == c.readBack);
    }
    EXPECT_FALSE(gauge->GetControlWindow()->isEnabled()) << "Enabled false disables the window";
}

TEST_F(ControlBase, BackColor_change_runsTheHandler_notifiesTheHost_andRepaints)
{
    placeInSite();
    auto notify = makeComObject<NotifyRecorder>();
    // A property notify sink sees both the edit request and the change announcement.
    ASSERT_NE(advise(gauge->controllingUnknown(), IPropertyNotifySink::iid, notify.get()), 0u);
    // Flushes the paint left over from activation, so only the repaint caused by the change is
    // counted.
    QApplication::processEvents();
    const int drawsBefore = gauge->draws;
    const int changesBefore = gauge->backColorChanges;

    // The put is first offered to the sink as an edit request, then stored, handled, announced and
    // marked dirty.
    ASSERT_EQ(putProperty(dispatch(), DISPID_BACKCOLOR, Variant::fromI4(0x000000FF)), S_OK);

    EXPECT_EQ(gauge->backColorChanges, changesBefore + 1);
    EXPECT_EQ(gauge->GetBackColor(), 0x000000FFu);
    EXPECT_EQ(notify->editRequests, std::vector<DISPID>{DISPID_BACKCOLOR});
    EXPECT_EQ(notify->changed, std::vector<DISPID>{DISPID_BACKCOLOR});
    EXPECT_EQ(gauge->IsDirty(), S_OK);
    // The repaint is queued, so events are processed before counting draws.
    QApplication::processEvents();
    EXPECT_GT(gauge->draws, drawsBefore);

    // A host that refuses the edit keeps the old colour, and nothing is announced.
    notify->editAnswer = S_FALSE;
    notify->changed.clear();
    ExcepInfo excep;
    // The refusal surfaces as an exception whose code is CTL_E_SETNOTSUPPORTED, and the change
    // handler does not run a second time.
    EXPECT_EQ(putProperty(dispatch(), DISPID_BACKCOLOR, Variant::fromI4(0x00FF0000), &excep), DISP_E_EXCEPTION);
    EXPECT_EQ(excep.scode, CTL_E_SETNOTSUPPORTED);
    EXPECT_EQ(gauge->GetBackColor(), 0x000000FFu);
    EXPECT_EQ(gauge->backColorChanges, changesBefore + 1);
    EXPECT_TRUE(notify->changed.empty());
}

TEST_F(ControlBase, ThrowError_reachesTheCallerWithItsStatus_andNothingIsStored)
{
    // No site is set, so the error path is checked without one.
    auto events = makeComObject<EventRecorder>();
    auto notify = makeComObject<NotifyRecorder>();
    ASSERT_NE(advise(gauge->controllingUnknown(), IID_DTestGaugeEvents, events.get()), 0u);
    ASSERT_NE(advise(gauge->controllingUnknown(), IPropertyNotifySink::iid, notify.get()), 0u);

    ExcepInfo excep;
    // The Level setter refuses 101. The caller gets DISP_E_EXCEPTION carrying the setter's status
    // and a description, and the setter stops before storing, marking modified, notifying or
    // firing.
    EXPECT_EQ(putProperty(dispatch(), "Level", Variant::fromI2(101), &excep), DISP_E_EXCEPTION);
    EXPECT_EQ(excep.scode, hresultFrom(0x800A017C));
    EXPECT_FALSE(excep.description.isEmpty());
    EXPECT_EQ(gauge->level, 0);
    EXPECT_FALSE(gauge->IsModified());
    EXPECT_TRUE(notify->changed.empty());
    EXPECT_TRUE(events->events.empty());

    // The same setter with an accepted value runs to its end.
    EXPECT_EQ(putProperty(dispatch(), "Level", Variant::fromI2(100)), S_OK);
    EXPECT_EQ(gauge->level, 100);
    // Running to its end means storing the level, announcing DispidLevel and firing the Changed
    // event with no arguments.
    EXPECT_EQ(notify->changed, std::vector<DISPID>{TestGauge::DispidLevel});
    EXPECT_EQ(events->events, (std::vector<RecordedEvent>{{TestGauge::DispidChangedEvent, {}}}));
}

TEST_F(ControlBase, FireEvent_byReferenceArgument_isChangedBySinks_andFreezingHoldsEvents)
{
    auto first = makeComObject<EventRecorder>();
    auto second = makeComObject<EventRecorder>();
    // Each sink changes the by-reference I2 in place: the first sets it to 7, the second adds 1.
    first->react = [](DISPID, DispParams& p) { *p.args.at(0).i2Ref() = 7; };
    second->react = [](DISPID, DispParams& p) { *p.args.at(0).i2Ref() += 1; };
    ASSERT_NE(advise(gauge->controllingUnknown(), IID_DTestGaugeEvents, first.get()), 0u);
    // Sinks run in the order they were advised, which the expected 8 depends on.
    ASSERT_NE(advise(gauge->controllingUnknown(), IID_DTestGaugeEvents, second.get()), 0u);

    DispParams none;
    Variant result;
    // Bump fires the overflow event with its level by reference. The first sink saw 1 and wrote 7,
    // the second saw 7 and wrote 8, and the control then reads 8 back into level and returns it.
    ASSERT_EQ(callMethod(dispatch(), TestGauge::DispidBump, none, &result), S_OK);
    EXPECT_EQ(gauge->level, 8) << "the control reads what the sinks left in its variable";
    EXPECT_EQ(result.i2(), 8);
    EXPECT_EQ(first->events, (std::vector<RecordedEvent>{{TestGauge::DispidOverflowEvent, {1}}}));
    EXPECT_EQ(second->events, (std::vector<RecordedEvent>{{TestGauge::DispidOverflowEvent, {7}}}));

    ComPtr<IOleControl> control;
    ASSERT_EQ(gauge->QueryInterface(IOleControl::iid, control.putVoid()), S_OK);
    // While the control is frozen no event reaches the sinks, so Bump keeps only its own
    // increment, from 8 to 9.
    control->FreezeEvents(true);
    ASSERT_EQ(callMethod(dispatch(), TestGauge::DispidBump, none, &result), S_OK);
    EXPECT_EQ(gauge->level, 9) << "a frozen control's variable keeps its own value";
    EXPECT_EQ(first->events.size(), 1u);
    control->FreezeEvents(false);
    // After thawing, a new Bump reaches the sinks again, giving the first sink its second record.
    ASSERT_EQ(callMethod(dispatch(), TestGauge::DispidBump, none, &result), S_OK);
    EXPECT_EQ(first->events.size(), 2u);
}

TEST_F(ControlBase, ConnectionPoints_onlyForTheEventInterfaceAndPropertyNotifications)
{
    ComPtr<IConnectionPointContainer> container;
    ASSERT_EQ(gauge->QueryInterface(IConnectionPointContainer::iid, container.putVoid()), S_OK);
    ComPtr<IConnectionPoint> point;
    // The dispatch interface is not an event source, so no point is found and the out pointer is
    // left null.
    EXPECT_EQ(container->FindConnectionPoint(IID_DTestGauge, point.put()), CONNECT_E_NOCONNECTION);
    EXPECT_EQ(point, nullptr);
    ASSERT_EQ(container->FindConnectionPoint(IID_DTestGaugeEvents, point.put()), S_OK);
    IID iid;
    // The point reports the same interface it was found by.
    ASSERT_EQ(point->GetConnectionInterface(&iid), S_OK);
    EXPECT_EQ(iid, IID_DTestGaugeEvents);

    // A sink that answers neither the event interface nor IDispatch cannot connect.
    auto notify = makeComObject<NotifyRecorder>();
    std::uint32_t cookie = 0;
    EXPECT_EQ(point->Advise(notify.get(), &cookie), CONNECT_E_CANNOTCONNECT);
}

TEST_F(ControlBase, BoundPropertyChanged_reachesEveryPropertyNotifySink_untilUnadvised)
{
    auto a = makeComObject<NotifyRecorder>();
    auto b = makeComObject<NotifyRecorder>();
    ASSERT_NE(advise(gauge->controllingUnknown(), IPropertyNotifySink::iid, a.get()), 0u);
    // B's cookie is kept so it can be unadvised below; a zero cookie marks a failed advise.
    const std::uint32_t cookieB = advise(gauge->controllingUnknown(), IPropertyNotifySink::iid, b.get());
    ASSERT_NE(cookieB, 0u);

    // Any dispid can be announced directly, and each advised sink receives it.
    gauge->BoundPropertyChanged(TestGauge::DispidLimit);
    EXPECT_EQ(a->changed, std::vector<DISPID>{TestGauge::DispidLimit});
    EXPECT_EQ(b->changed, std::vector<DISPID>{TestGauge::DispidLimit});

    ComPtr<IConnectionPointContainer> container;
    gauge->QueryInterface(IConnectionPointContainer::iid, container.putVoid());
    ComPtr<IConnectionPoint> point;
    ASSERT_EQ(container->FindConnectionPoint(IPropertyNotifySink::iid, point.put()), S_OK);
    ASSERT_EQ(point->Unadvise(cookieB), S_OK);
    // After unadvising, only a receives the next announcement, which leaves a with two records and
    // b still with one.
    gauge->BoundPropertyChanged(DISPID_BACKCOLOR);
    EXPECT_EQ(a->changed.size(), 2u);
    EXPECT_EQ(b->changed.size(), 1u);
}

// Himetric units are hundredths of a millimetre, 2540 per inch. At 96 per inch, 71 pixels is 71 ×
// 2540 / 96 = 1878.54, rounded to 1879, and 95 pixels gives 2513.54, rounded to 2514. Going back,
// 1879 × 96 / 2540 = 71.02 gives 71.
TEST(Himetric, conversionAt96Dpi_givesTheCardExtent)
{
    EXPECT_EQ(pixelsToHimetric(71, 96), 1879);
    EXPECT_EQ(pixelsToHimetric(95, 96), 2514);
    EXPECT_EQ(himetricToPixels(1879, 96), 71);
    EXPECT_EQ(himetricToPixels(2514, 96), 95);
}

TEST_F(ControlBase, SetControlSize_storesTheExtent_andAsksTheSiteToPlaceTheControl)
{
    // The expected himetric numbers hold only at 96 pixels per inch, so the test stops on any
    // other screen.
    const QSizeF dpi = screenDotsPerInch();
    ASSERT_EQ(dpi, QSizeF(96, 96)) << "the tests run on a screen of 96 pixels per inch";
    placeInSite();
    // With the gauge given to the site, the site's handling of the position request reaches the
    // control, which the window geometry check below relies on.
    site->placeOnRequest = gauge.get();
    // Clears the flag so the later IsModified check proves that SetControlSize set it.
    gauge->SetModifiedFlag(false);

    ASSERT_TRUE(gauge->SetControlSize(71, 95));

    QSize extent;
    ASSERT_EQ(gauge->GetExtent(&extent), S_OK);
    // 71 by 95 pixels at 96 per inch, converted as in the Himetric test.
    EXPECT_EQ(extent, QSize(1879, 2514));
    EXPECT_TRUE(gauge->IsModified());
    ASSERT_EQ(site->posRectRequests.size(), 1u);
    EXPECT_EQ(site->posRectRequests[0], QRect(10, 20, 71, 95)) << "the size changes, the place stays";
    int cx = 0, cy = 0;
    gauge->GetControlSize(&cx, &cy);
    EXPECT_EQ(QSize(cx, cy), QSize(71, 95));
    EXPECT_EQ(gauge->GetControlWindow()->geometry(), QRect(10, 20, 71, 95));

    // The host's own placing changes the extent with it.
    ASSERT_EQ(gauge->SetObjectRects(QRect(0, 0, 142, 190)), S_OK);
    // 142 × 2540 / 96 = 3757.08 and 190 × 2540 / 96 = 5027.08, so the host's 142 by 190 placing
    // gives an extent of 3757 by 5027.
    ASSERT_EQ(gauge->GetExtent(&extent), S_OK);
    EXPECT_EQ(extent, QSize(3757, 5027));
    // A zero width is refused with false.
    EXPECT_FALSE(gauge->SetControlSize(0, 95));
}

TEST_F(ControlBase, AmbientProperties_comeFromTheSite_orTakeTheirDefaults)
{
    struct Case {
        const char* name;
        bool sited;
        std::optional<Variant> backColor;
        std::optional<Variant> userMode;
        OLE_COLOR expectedBackColor;
        bool expectedUserMode;
    };
    // The defaults apply without a site, or with a site that supplies neither ambient. An I2
    // colour is accepted as RGB, and an I4 1 counts as true for user mode.
    const Case cases[] = {
        {"no site", false, {}, {}, 0x80000005u, true},
        {"site without ambients", true, {}, {}, 0x80000005u, true},
        {"site with both", true, Variant::fromI4(std::int32_t(0x8000000Fu)), Variant::fromBool(false), 0x8000000Fu,
         false},
        {"site with an RGB colour as I2", true, Variant::fromI2(0x00FF), Variant::fromI4(1), 0x000000FFu, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        site->ambientBackColor = c.backColor;
        site->ambientUserMode = c.userMode;
        // A null site removes the site for the no-site row.
        gauge->SetClientSite(c.sited ? site.get() : nullptr);
        EXPECT_EQ(gauge->AmbientBackColor(), c.expectedBackColor);
        EXPECT_EQ(gauge->AmbientUserMode(), c.expectedUserMode);
    }
    // A value with the high bit set maps to a system colour, here COLOR_BTNFACE.
    EXPECT_EQ(gauge->TranslateColor(0x8000000Fu), systemColor(COLOR_BTNFACE));
    // A plain value keeps red in its low byte, so 0x00336699 gives red 0x99, green 0x66, blue
    // 0x33.
    EXPECT_EQ(gauge->TranslateColor(0x00336699u), qRgb(0x99, 0x66, 0x33));
}

TEST_F(ControlBase, ModalDialog_disablesAndReenablesTheContainersModelessWindows)
{
    gauge->PreModalDialog();
    gauge->PostModalDialog();
    EXPECT_TRUE(site->modelessCalls.empty()) << "without a site nobody is told";
    placeInSite();
    gauge->PreModalDialog();
    gauge->PostModalDialog();
    // Pre tells the site false and Post tells it true, once each and in that order.
    EXPECT_EQ(site->modelessCalls, (std::vector<bool>{false, true}));
}

TEST_F(ControlBase, PropertiesVerb_usesTheContainersFrame_orShowsItsOwn)
{
    struct Case {
        const char* name;
        bool sited;
        HRESULT frameAnswer;
        int siteFrames;
        int ownPages;
    };
    // With a site, the control first asks the container for its frame. The control shows its own
    // pages only when the container answers with failure or when there is no site.
    const Case cases[] = {
        {"container shows the frame", true, S_OK, 1, 0},
        {"container has no frame", true, E_NOTIMPL, 1, 1},
        {"no site", false, S_OK, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh site and control for each row, so the counts start at zero.
        auto s = makeComObject<FakeSite>(&host);
        s->propertyFrameAnswer = c.frameAnswer;
        auto g = makeComObject<TestGauge>();
        if (c.sited) g->SetClientSite(s.get());
        EXPECT_EQ(g->DoVerb(OLEIVERB_PROPERTIES, nullptr, 0, nullptr, nullptr), S_OK);
        EXPECT_EQ(s->propertyFrames, c.siteFrames);
        EXPECT_EQ(g->propertiesShown, c.ownPages);
        std::vector<CLSID> pages;
        ASSERT_EQ(g->GetPages(&pages), S_OK);
        // The page list is the same whether or not there is a site.
        EXPECT_EQ(pages, std::vector<CLSID>{CLSID_CPicturePropPage});
        g->Close();
    }
}

TEST_F(ControlBase, InPlaceActivation_createsTheWindowInTheSite_placesIt_andDeactivationDestroysIt)
{
    EXPECT_EQ(gauge->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, 0, nullptr, nullptr), E_UNEXPECTED)
        << "no site and no parent: nowhere to show";
    placeInSite();

    QWidget* window = nullptr;
    ASSERT_EQ(gauge->GetWindow(&window), S_OK);
    ASSERT_NE(window, nullptr);
    // The window is a child of the host the fake site was made with and sits at the rectangle
    // placeInSite passed.
    EXPECT_EQ(window->parentWidget(), &host);
    EXPECT_EQ(window->geometry(), QRect(10, 20, 71, 95));
    EXPECT_TRUE(window->isVisible());
    Variant hwnd;
    // The hWnd property reads the same value that GetHwnd returns.
    ASSERT_EQ(getProperty(dispatch(), DISPID_HWND, hwnd), S_OK);
    EXPECT_EQ(hwnd.i4(), gauge->GetHwnd());
    EXPECT_NE(hwnd.i4(), 0);

    // Activating again keeps the window.
    ASSERT_EQ(gauge->DoVerb(OLEIVERB_SHOW, nullptr, 0, nullptr, nullptr), S_OK);
    EXPECT_EQ(gauge->GetControlWindow(), window);

    // SetObjectRects moves and resizes the existing window rather than making another.
    ASSERT_EQ(gauge->SetObjectRects(QRect(30, 40, 50, 60)), S_OK);
    EXPECT_EQ(window->geometry(), QRect(30, 40, 50, 60));

    // QPointer turns null when its widget is deleted, which shows that deactivation destroyed the
    // window.
    QPointer<QWidget> watch(window);
    ASSERT_EQ(gauge->InPlaceDeactivate(), S_OK);
    EXPECT_TRUE(watch.isNull());
    EXPECT_EQ(gauge->GetHwnd(), 0);
    EXPECT_EQ(gauge->GetWindow(&window), E_FAIL);

    // A window its container destroyed is gone for the control too.
    ASSERT_EQ(gauge->DoVerb(OLEIVERB_PRIMARY, nullptr, 0, nullptr, nullptr), S_OK);
    // The primary verb first makes a new window. After that widget is deleted from outside, the
    // control reports no window and a zero handle.
    delete gauge->GetControlWindow();
    EXPECT_EQ(gauge->GetControlWindow(), nullptr);
    EXPECT_EQ(gauge->GetHwnd(), 0);
}

TEST_F(ControlBase, ControlReleasedWhileItsWindowLives_takesTheWindowWithIt)
{
    placeInSite();
    QPointer<QWidget> window(gauge->GetControlWindow());
    ASSERT_FALSE(window.isNull());
    // Dropping the fixture's reference releases the control, and its window goes too even though
    // the host still exists.
    gauge = nullptr;
    EXPECT_TRUE(window.isNull());
}

TEST_F(ControlBase, Draw_paintsThroughOnDraw_andIntoAMetafile)
{
    // The site's ambient back colour, 0x00336699, should appear in the drawn pixels as red 0x99,
    // green 0x66, blue 0x33.
    site->ambientBackColor = Variant::fromI4(0x00336699);
    gauge->SetClientSite(site.get());
    ComPtr<IViewObject> view;
    ASSERT_EQ(gauge->QueryInterface(IViewObject::iid, view.putVoid()), S_OK);

    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        // The bounds at 5,5 sized 20 by 10 cover pixels 5 to 24 across and 5 to 14 down, hence the
        // corner checks just inside and just outside.
        EXPECT_EQ(view->Draw(DVASPECT_CONTENT, painter, QRect(5, 5, 20, 10), false), S_OK);
        // Only the content aspect is drawn; aspect 2 is refused and paints nothing, so draws stays
        // 1.
        EXPECT_EQ(view->Draw(2, painter, QRect(5, 5, 20, 10), false), DV_E_DVASPECT);
    }
    EXPECT_EQ(gauge->draws, 1);
    EXPECT_EQ(image.pixel(5, 5), qRgb(0x99, 0x66, 0x33));
    EXPECT_EQ(image.pixel(24, 14), qRgb(0x99, 0x66, 0x33));
    EXPECT_EQ(image.pixel(25, 15), qRgb(0xFF, 0xFF, 0xFF)) << "nothing outside the bounds";
    EXPECT_EQ(image.pixel(4, 4), qRgb(0xFF, 0xFF, 0xFF));

    QPicture metafile;
    {
        QPainter painter(&metafile);
        // true selects the metafile paint, which is counted separately in metafileDraws.
        EXPECT_EQ(view->Draw(DVASPECT_CONTENT, painter, QRect(0, 0, 20, 10), true), S_OK);
    }
    EXPECT_EQ(gauge->metafileDraws, 1);
    EXPECT_EQ(gauge->draws, 2) << "the default metafile paint is the ordinary paint";
    QImage played(20, 10, QImage::Format_RGB32);
    played.fill(Qt::white);
    {
        QPainter painter(&played);
        // Playing the recording back into an image shows that the paint reached the picture.
        metafile.play(&painter);
    }
    EXPECT_EQ(played.pixel(10, 5), qRgb(0x99, 0x66, 0x33));
}

TEST(SystemPointer, mapsEverySystemPointerNumber)
{
    // Each system pointer number maps to exactly one Qt shape.
    const std::pair<int, Qt::CursorShape> cases[] = {
        {32512, Qt::ArrowCursor},     {32513, Qt::IBeamCursor},     {32514, Qt::WaitCursor},
        {32515, Qt::CrossCursor},     {32516, Qt::UpArrowCursor},   {32642, Qt::SizeFDiagCursor},
        {32643, Qt::SizeBDiagCursor}, {32644, Qt::SizeHorCursor},   {32645, Qt::SizeVerCursor},
        {32646, Qt::SizeAllCursor},   {32648, Qt::ForbiddenCursor}, {32650, Qt::BusyCursor},
        {32651, Qt::WhatsThisCursor},
    };
    for (const auto& [id, shape] : cases) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(systemPointer(id).has_value());
        EXPECT_EQ(*systemPointer(id), shape);
    }
    // Zero and the numbers next to mapped ones have no shape.
    for (int unknown : {0, 32511, 32517, 32641, 32647, 32649, 32652})
        EXPECT_FALSE(systemPointer(unknown).has_value()) << unknown;
}

TEST(VirtualKeys, mapQtKeysToVirtualKeyCodes)
{
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        std::uint16_t vk;
    };
    // Letters give their upper-case code whatever the shift, and the keypad modifier moves digits
    // and plus to their numeric pad codes. A shifted symbol gives the key it sits on, so ! gives
    // '1'. Backtab gives Tab's code, keypad Enter gives Return's code, and keys with no mapping
    // give 0.
    const Case cases[] = {
        {Qt::Key_A, Qt::NoModifier, 0x41},         {Qt::Key_Z, Qt::ShiftModifier, 0x5A},
        {Qt::Key_0, Qt::NoModifier, 0x30},         {Qt::Key_0, Qt::KeypadModifier, 0x60},    // numeric pad 0
        {Qt::Key_9, Qt::KeypadModifier, 0x69},     {Qt::Key_Plus, Qt::KeypadModifier, 0x6B}, // numeric pad +
        {Qt::Key_Exclam, Qt::ShiftModifier, '1'},  {Qt::Key_PageUp, Qt::NoModifier, 0x21},
        {Qt::Key_PageDown, Qt::NoModifier, 0x22},  {Qt::Key_End, Qt::NoModifier, 0x23},
        {Qt::Key_Home, Qt::NoModifier, 0x24},      {Qt::Key_Left, Qt::NoModifier, 0x25},
        {Qt::Key_Up, Qt::NoModifier, 0x26},        {Qt::Key_Right, Qt::NoModifier, 0x27},
        {Qt::Key_Down, Qt::NoModifier, 0x28},      {Qt::Key_Insert, Qt::NoModifier, 0x2D},
        {Qt::Key_Delete, Qt::NoModifier, 0x2E},    {Qt::Key_Select, Qt::NoModifier, 0x29},
        {Qt::Key_Tab, Qt::NoModifier, 0x09},       {Qt::Key_Backtab, Qt::ShiftModifier, 0x09},
        {Qt::Key_Return, Qt::NoModifier, 0x0D},    {Qt::Key_Enter, Qt::KeypadModifier, 0x0D},
        {Qt::Key_Escape, Qt::NoModifier, 0x1B},    {Qt::Key_F1, Qt::NoModifier, 0x70},
        {Qt::Key_F12, Qt::NoModifier, 0x7B},       {Qt::Key_Shift, Qt::ShiftModifier, 0x10},
        {Qt::Key_Semicolon, Qt::NoModifier, 0xBA}, {Qt::Key_Question, Qt::ShiftModifier, 0xBF},
        {Qt::Key_unknown, Qt::NoModifier, 0},      {Qt::Key_Eacute, Qt::NoModifier, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(virtualKeyFromQt(c.key, c.modifiers), c.vk);
    }
    // Shift, Control and Alt together give 7, while Meta and Keypad contribute nothing.
    EXPECT_EQ(shiftStateFromQt(Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier), 7);
    EXPECT_EQ(shiftStateFromQt(Qt::MetaModifier | Qt::KeypadModifier), 0);
    // Left, right and middle together likewise give 7.
    EXPECT_EQ(mouseButtonsFromQt(Qt::LeftButton | Qt::RightButton | Qt::MiddleButton), 7);
}

} // namespace
} // namespace controltest
