/*
 * Holds one hosted control through its life. start creates the object by class id, takes the
 * interfaces it offers, gives it the container's site, loads or initialises it, fetches the class
 * description and connects the notice and event sinks. close undoes those steps in turn. Between
 * the two, read, write and call reach members through IDispatch, converting Qt values to the types
 * the description records. eventArguments and writeBack carry event arguments to Qt handlers and
 * back. The description pointer starts as a shared empty one, so lookups made before start find
 * nothing instead of dereferencing null.
 */
#include "hostedcontrol.h"

#include "classlookup.h"
#include "controlcontainer.h"
#include "controleventsink.h"
#include "controlsite.h"
#include "hostinglog.h"
#include "variantconversion.h"

#include "platform/automation/connection.h"
#include "platform/automation/stream.h"

#include <limits>

namespace platform {

namespace {

// A single empty description shared by every control not yet started, so typeInfo_ is never null
// and member lookups on it simply find nothing.
const std::shared_ptr<const ControlTypeInfo>& noDescription()
{
    static const auto none = std::make_shared<const ControlTypeInfo>();
    return none;
}

// The automation value for a member's argument or property of type `type`
// (null: a member the description does not know, which takes the value as
// it comes). False, with `error` set, for a value that does not fit.
bool convertFor(const QVariant& value, VarType type, const QString& typeName, const QString& fitsWhat,
                Variant* converted, ControlError* error)
{
    // Overflow is told apart from other failures so the message can name both the value and the
    // member, e.g. 5000000000 for a long property becomes "5000000000 does not fit the property
    // X".
    const HRESULT conversion = toVariantFor(value, type, typeName, converted);
    if (conversion == DISP_E_OVERFLOW) {
        *error = ControlError::failure(DISP_E_OVERFLOW,
                                       QStringLiteral("%1 does not fit %2").arg(value.toString(), fitsWhat));
        return false;
    }
    // Every other failure, an unconvertible Qt type included, is reported as a type mismatch
    // naming the Qt type rather than the code toVariantFor returned.
    if (failed(conversion)) {
        *error = ControlError::failure(
            DISP_E_TYPEMISMATCH,
            QStringLiteral("a %1 cannot be passed to a control").arg(QString::fromLatin1(value.metaType().name())));
        return false;
    }
    return true;
}

} // namespace

HostedControl::HostedControl(ControlContainer& container) : container_(container), typeInfo_(noDescription()) {}

HostedControl::~HostedControl()
{
    // Destruction closes the control even when the host never called close. A second close finds
    // the connections and IOleObject already cleared and only detaches the sink and site again.
    close();
}

bool HostedControl::start(const CLSID& clsid, const QByteArray* stored, ControlError* error)
{
    QString reason;
    // On failure, `reason` carries createInstance's own explanation into the error.
    HRESULT hr = createInstance(clsid, IUnknown::iid, unknown_.putVoid(), &reason);
    if (failed(hr)) {
        *error = ControlError::failure(hr, reason);
        return false;
    }
    // Each query leaves its pointer null where the control lacks the interface. Only IOleObject is
    // required for every control, and the windowless pair only when the container draws the
    // control.
    oleObject_ = unknown_.query<IOleObject>();
    persist_ = unknown_.query<IPersistStreamInit>();
    dispatch_ = unknown_.query<IDispatch>();
    inPlace_ = unknown_.query<IOleInPlaceObject>();
    windowless_ = unknown_.query<IOleInPlaceObjectWindowless>();
    view_ = unknown_.query<IViewObject>();
    oleControl_ = unknown_.query<IOleControl>();
    const QString className = QString::fromStdString(clsid.toString());
    if (!oleObject_) {
        *error =
            ControlError::failure(E_NOINTERFACE, QStringLiteral("the object of class %1 is no control").arg(className));
        return false;
    }
    // A container that paints the control itself needs both the windowless in-place interface and
    // IViewObject, so a control missing either fails to start.
    if (container_.drawsControl() && (!windowless_ || !view_)) {
        *error = ControlError::failure(
            E_NOINTERFACE,
            QStringLiteral("the object of class %1 is no control that can be drawn without a window").arg(className));
        return false;
    }

    // The site comes first: a control reads its ambient properties (user
    // mode, background colour) while it starts.
    site_ = makeComObject<ControlSite>(&container_);
    // site_ is already set when this call is refused, so a later close still detaches it.
    hr = oleObject_->SetClientSite(site_.get());
    if (failed(hr)) {
        *error = ControlError::failure(hr, QStringLiteral("the control refused its site"));
        return false;
    }
    // Stored bytes take precedence. A control given stored data must offer IPersistStreamInit,
    // while one started new may lack it and then skips initialisation entirely.
    if (stored) {
        if (!persist_) {
            *error =
                ControlError::failure(E_NOINTERFACE, QStringLiteral("the control cannot be loaded from stored data"));
            return false;
        }
        const ComPtr<IStream> stream = createMemoryStream(*stored);
        hr = persist_->Load(stream.get());
        if (failed(hr)) {
            *error = ControlError::failure(
                hr, QStringLiteral("the control could not load its stored data (%1)").arg(resultText(hr)));
            return false;
        }
    } else if (persist_) {
        hr = persist_->InitNew();
        if (failed(hr)) {
            *error = ControlError::failure(
                hr, QStringLiteral("the control could not be initialised (%1)").arg(resultText(hr)));
            return false;
        }
    }

    // The description is fetched after initialisation and before connectEvents, which reads
    // hasEvents and eventInterface from it.
    typeInfo_ = classTypeInfo(clsid, unknown_.get());
    connectEvents();
    return true;
}

// The property-change notices go to the site, the events to a sink of
// their own; a control that refuses either still works, unheard.
void HostedControl::connectEvents()
{
    const auto points = unknown_.query<IConnectionPointContainer>();
    // Without IConnectionPointContainer the control starts with neither property notices nor
    // events.
    if (!points) return;
    // The extra null test covers a point found with success but returned null. On a refused Advise
    // the point is dropped, so close never unadvises a cookie that was never given.
    if (succeeded(points->FindConnectionPoint(IPropertyNotifySink::iid, notifyPoint_.put())) && notifyPoint_) {
        if (failed(notifyPoint_->Advise(static_cast<IPropertyNotifySink*>(site_.get()), &notifyCookie_)))
            notifyPoint_ = nullptr;
    }
    const ControlTypeInfo& info = *typeInfo_;
    // Only a class whose description lists an event interface gets a sink, built for that
    // interface. The sink is dropped together with the point if Advise fails.
    if (info.hasEvents && succeeded(points->FindConnectionPoint(info.eventInterface, eventPoint_.put()))
        && eventPoint_) {
        sink_ = makeComObject<ControlEventSink>(&container_, info.eventInterface);
        if (failed(eventPoint_->Advise(sink_.get(), &eventCookie_))) {
            qCWarning(lcHosting) << "the control refused the event sink";
            eventPoint_ = nullptr;
            sink_ = nullptr;
        }
    }
}

HRESULT HostedControl::doVerb(int verb, QWidget* parent, const QRect& place)
{
    // Before start, or after close, there is no IOleObject, so the verb reports "not running"
    // instead of calling through null.
    if (!oleObject_) return OLE_E_NOTRUNNING;
    return oleObject_->DoVerb(verb, site_.get(), 0, parent, &place);
}

void HostedControl::close()
{
    // Connections are ended while the points are still held. The points are then cleared so that a
    // second close does not unadvise again.
    if (eventPoint_) eventPoint_->Unadvise(eventCookie_);
    if (notifyPoint_) notifyPoint_->Unadvise(notifyCookie_);
    eventPoint_ = nullptr;
    notifyPoint_ = nullptr;
    // The sink is detached before Close, so events the control fires while closing do not reach
    // the host.
    if (sink_) sink_->detach();
    if (oleObject_) {
        // Close comes before the site is taken away, since a control may still use its site while
        // closing. The site object itself is detached only after the control no longer holds it.
        oleObject_->Close();
        oleObject_->SetClientSite(nullptr);
        oleObject_ = nullptr;
    }
    if (site_) site_->detach();
}

QVariant HostedControl::read(const QString& name, DISPID id, ControlError* error) const
{
    const QString shown = name.isEmpty() ? typeInfo_->memberName(id) : name;
    if (!dispatch_) {
        *error = ControlError::failure(OLE_E_NOTRUNNING, QStringLiteral("there is no control"));
        return {};
    }
    Variant result;
    ExcepInfo excep;
    // A non-empty name wins; id is used only when name is empty.
    const HRESULT hr = name.isEmpty() ? getProperty(dispatch_.get(), id, result, &excep)
                                      : getProperty(dispatch_.get(), name, result, &excep);
    if (failed(hr)) {
        *error = ControlError::ofCall(
            hr, excep,
            QStringLiteral("the control has no property %1 that can be read (%2)").arg(shown, resultText(hr)));
        return {};
    }
    // toQVariant gives an invalid QVariant for variant types it does not map, so a successful read
    // can still return an empty value.
    return toQVariant(result);
}

bool HostedControl::write(const QString& name, DISPID id, const QVariant& value, ControlError* error)
{
    const QString shown = name.isEmpty() ? typeInfo_->memberName(id) : name;
    if (!dispatch_) {
        *error = ControlError::failure(OLE_E_NOTRUNNING, QStringLiteral("there is no control"));
        return false;
    }
    // The description is searched the same way the property is addressed. When nothing is found,
    // VT_EMPTY and an empty type name give the conversion its widest 32-bit range.
    const ControlTypeInfo::Property* target = name.isEmpty() ? typeInfo_->property(id) : typeInfo_->property(name);
    Variant converted;
    if (!convertFor(value, target ? target->type : VT_EMPTY, target ? target->typeName : QString(),
                    QStringLiteral("the property %1").arg(shown), &converted, error))
        return false;
    ExcepInfo excep;
    const HRESULT hr = name.isEmpty() ? putProperty(dispatch_.get(), id, converted, &excep)
                                      : putProperty(dispatch_.get(), name, converted, &excep);
    if (failed(hr)) {
        *error = ControlError::ofCall(
            hr, excep, QStringLiteral("the control's property %1 could not be set (%2)").arg(shown, resultText(hr)));
        return false;
    }
    return true;
}

QVariant HostedControl::call(const QString& name, DISPID id, const QVariantList& arguments, ControlError* error)
{
    if (!dispatch_) {
        *error = ControlError::failure(OLE_E_NOTRUNNING, QStringLiteral("there is no control"));
        return {};
    }
    // A named call first asks the control for the dispatch id and overwrites `id`, so the
    // description lookup below uses the id the control reports.
    if (!name.isEmpty()) {
        const HRESULT hr = dispatch_->GetIDsOfNames(name, &id);
        if (failed(hr)) {
            *error = ControlError::failure(hr, QStringLiteral("the control has no method %1").arg(name));
            return {};
        }
    }
    const QString shown = name.isEmpty() ? typeInfo_->memberName(id) : name;
    // Arguments beyond the described parameters, or all of them for an undescribed method, are
    // converted with no type.
    const ControlTypeInfo::Method* method = typeInfo_->method(id);
    DispParams params;
    // Arguments are converted in the order given, and the first that fails stops the call. Its
    // message counts from 1, e.g. "argument 2 of Foo" for index 1.
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const ControlTypeInfo::Parameter* parameter =
            method && std::size_t(i) < method->parameters.size() ? &method->parameters[std::size_t(i)] : nullptr;
        Variant converted;
        if (!convertFor(arguments.at(i), parameter ? parameter->baseType() : VT_EMPTY,
                        parameter ? parameter->typeName : QString(),
                        QStringLiteral("argument %1 of %2").arg(i + 1).arg(shown), &converted, error))
            return {};
        params.args.push_back(converted);
    }
    Variant result;
    ExcepInfo excep;
    const HRESULT hr = callMethod(dispatch_.get(), id, params, &result, &excep);
    if (failed(hr)) {
        *error =
            ControlError::ofCall(hr, excep, QStringLiteral("the call of %1 failed (%2)").arg(shown, resultText(hr)));
        return {};
    }
    return toQVariant(result);
}

ControlEventArgs HostedControl::eventArguments(DISPID id, const DispParams& params) const
{
    // Arguments are named by position from the description; arguments past the described ones, or
    // for an unknown event, stay unnamed.
    const ControlTypeInfo::Event* description = typeInfo_->event(id);
    QList<ControlEventArgs::Argument> arguments;
    for (std::size_t i = 0; i < params.args.size(); ++i) {
        const Variant& arg = params.args[i];
        ControlEventArgs::Argument a;
        if (description && i < description->parameters.size()) a.name = description->parameters[i].name;
        // Only a non-null by-reference short is marked byRef, so only such arguments can later be
        // written back.
        a.byRef = arg.type() == (VT_I2 | VT_BYREF) && arg.i2Ref();
        a.value = toQVariant(arg);
        arguments.push_back(a);
    }
    return ControlEventArgs(id, std::move(arguments));
}

void HostedControl::writeBack(const ControlEventArgs& args, DispParams& params, const QString& eventName)
{
    // Only positions present in both lists are visited, so extra arguments on either side are
    // ignored.
    for (qsizetype i = 0; i < args.count() && std::size_t(i) < params.args.size(); ++i) {
        const auto& a = args.at(i);
        // By-value arguments, and by-reference ones a handler left unchanged, keep the control's
        // value.
        if (!a.byRef || !a.changed) continue;
        bool ok = false;
        // Values are range-checked as 16-bit, e.g. 40000 exceeds 32767 and is skipped with a
        // warning, while -32768 is written.
        const int value = a.value.toInt(&ok);
        if (!ok || value < std::numeric_limits<std::int16_t>::min()
            || value > std::numeric_limits<std::int16_t>::max()) {
            qCWarning(lcHosting) << "event" << eventName << "argument" << a.name << "cannot take" << a.value;
            continue;
        }
        *params.args[std::size_t(i)].i2Ref() = static_cast<std::int16_t>(value);
    }
}

void HostedControl::ambientChanged(DISPID id)
{
    // A control without IOleControl is not told of the change, and the call's result is ignored.
    if (oleControl_) oleControl_->OnAmbientPropertyChange(id);
}

} // namespace platform
