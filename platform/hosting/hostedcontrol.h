#pragma once

#include "controlerror.h"
#include "controleventargs.h"
#include "controltypeinfo.h"

#include "platform/automation/connection.h"
#include "platform/com/comptr.h"
#include "platform/ole/oleinterfaces.h"

#include <QByteArray>
#include <QRect>
#include <QVariant>

#include <memory>

class QWidget;

namespace platform {

class ControlContainer;
class ControlEventSink;
class ControlSite;

// One control as a host holds it: the control's interfaces, the site and the
// event sink the host gives it, and the connections that carry its events
// and property-change notices. It does what every host does with its
// control, whether the control has a window (ControlWidget) or the host
// draws it (WindowlessControl):
//
// - start: create it by class id, give it its site (so that it reads its
//   ambient properties while it starts), start it new or from stored bytes,
//   take its class's description and connect to its events;
// - reach its properties and methods by name or dispatch id, converting
//   values to the types its description gives them;
// - hand its events' arguments to Qt as ControlEventArgs and write the
//   by-reference ones a handler changed back;
// - close it and let go of it.
//
// The site and the sink talk to the host through ControlContainer only.
class HostedControl {
public:
    explicit HostedControl(ControlContainer& container);
    // Closes the control if it is still open.
    ~HostedControl();
    HostedControl(const HostedControl&) = delete;
    HostedControl& operator=(const HostedControl&) = delete;

    // Creates the control of class `clsid` and starts it: restored from
    // `stored`, else initialised new. A host that draws its control
    // (ControlContainer::drawsControl) asks for one that can be drawn without
    // a window. False, with `error` set, when any step fails; the host then
    // closes what was made.
    bool start(const CLSID& clsid, const QByteArray* stored, ControlError* error);
    // Carries out `verb` (OLEIVERB_INPLACEACTIVATE, OLEIVERB_PROPERTIES, …)
    // with the control placed at `place` in `parent` (null for a host
    // without windows).
    HRESULT doVerb(int verb, QWidget* parent, const QRect& place);
    // Ends the connections, closes the control and takes its site from it.
    // Whatever the control asks of its site or sink from then on is answered
    // without reaching the host.
    void close();

    // Properties and methods: by name when `name` is given, else by `id`. A
    // failure sets `error` (a value that does not fit the member's type, a
    // call the control refused, an error it raised).
    QVariant read(const QString& name, DISPID id, ControlError* error) const;
    bool write(const QString& name, DISPID id, const QVariant& value, ControlError* error);
    QVariant call(const QString& name, DISPID id, const QVariantList& arguments, ControlError* error);

    // An event's arguments as Qt handlers see them, named as the class's
    // description names them.
    ControlEventArgs eventArguments(DISPID id, const DispParams& params) const;
    // Writes the by-reference arguments a handler changed back into the
    // control's own, `params`, of the event `eventName`; a value a 16-bit
    // argument cannot hold is left out, with a warning.
    static void writeBack(const ControlEventArgs& args, DispParams& params, const QString& eventName);

    // Tells the control that an ambient property changed.
    void ambientChanged(DISPID id);

    // The class's description, shared by every control of the class.
    const ControlTypeInfo& typeInfo() const { return *typeInfo_; }
    const std::shared_ptr<const ControlTypeInfo>& sharedTypeInfo() const { return typeInfo_; }

    // The control's interfaces; each null where the control has none.
    const ComPtr<IUnknown>& unknown() const { return unknown_; }
    IOleObject* oleObject() const { return oleObject_.get(); }
    IPersistStreamInit* persist() const { return persist_.get(); }
    const ComPtr<IDispatch>& dispatch() const { return dispatch_; }
    IOleInPlaceObject* inPlace() const { return inPlace_.get(); }
    IOleInPlaceObjectWindowless* windowless() const { return windowless_.get(); }
    IViewObject* view() const { return view_.get(); }

private:
    void connectEvents();

    ControlContainer& container_;
    ComPtr<IUnknown> unknown_;
    ComPtr<IOleObject> oleObject_;
    ComPtr<IPersistStreamInit> persist_;
    ComPtr<IDispatch> dispatch_;
    ComPtr<IOleInPlaceObject> inPlace_;
    ComPtr<IOleInPlaceObjectWindowless> windowless_;
    ComPtr<IViewObject> view_;
    ComPtr<IOleControl> oleControl_;
    ComPtr<ControlSite> site_;
    ComPtr<ControlEventSink> sink_;
    ComPtr<IConnectionPoint> eventPoint_;
    std::uint32_t eventCookie_ = 0;
    ComPtr<IConnectionPoint> notifyPoint_;
    std::uint32_t notifyCookie_ = 0;
    std::shared_ptr<const ControlTypeInfo> typeInfo_;
};

} // namespace platform
