/*
 * Builds an object's dispatch table from named members and answers lookups and Invoke calls from
 * it. property, field and method append members with ids taken from nextCustomId_, while add keeps
 * a given id unless it is DISPID_UNKNOWN. Lookup by name is case-insensitive, and lookups by name
 * or id both return the first match in insertion order. invoke finds the member, lets invokeMember
 * check the flags and argument count, convert a put value to the member's type and run the
 * routine, and turns any exception into an HRESULT, filling ExcepInfo only for AutomationError.
 */
#include "dispatchtable.h"

#include "automationlog.h"

#include <new>

namespace platform {

AutomationError::AutomationError(HRESULT scode, QString description, std::int32_t helpContext)
    : scode_(scode), description_(std::move(description)), helpContext_(helpContext)
{
}

// Raised errors travel as AutomationError up to DispatchTable::invoke, which reports them as
// DISP_E_EXCEPTION.
void throwAutomationError(HRESULT scode, const QString& description, std::int32_t helpContext)
{
    throw AutomationError(scode, description, helpContext);
}

DISPID DispatchTable::property(const QString& name, VarType type, std::function<Variant()> get,
                               std::function<void(const Variant&)> put)
{
    DispatchMember m;
    m.name = name;
    m.kind = DispatchMember::Kind::Property;
    m.type = type;
    m.get = std::move(get);
    m.put = std::move(put);
    m.id = nextCustomId_++;
    members_.push_back(std::move(m));
    return members_.back().id;
}

// The getter and setter capture the raw pointer, so storage must outlive the table; onChange runs
// after each store.
DISPID DispatchTable::field(const QString& name, std::int16_t* storage, std::function<void()> onChange)
{
    return property(
        name, VT_I2, [storage] { return Variant::fromI2(*storage); },
        [storage, onChange = std::move(onChange)](const Variant& v) {
            *storage = v.i2();
            if (onChange) onChange();
        });
}

DISPID DispatchTable::field(const QString& name, std::int32_t* storage, std::function<void()> onChange)
{
    return property(
        name, VT_I4, [storage] { return Variant::fromI4(*storage); },
        [storage, onChange = std::move(onChange)](const Variant& v) {
            *storage = v.i4();
            if (onChange) onChange();
        });
}

DISPID DispatchTable::field(const QString& name, bool* storage, std::function<void()> onChange)
{
    return property(
        name, VT_BOOL, [storage] { return Variant::fromBool(*storage); },
        [storage, onChange = std::move(onChange)](const Variant& v) {
            *storage = v.boolean();
            if (onChange) onChange();
        });
}

// A negative paramCount lets the method accept any number of arguments.
DISPID DispatchTable::method(const QString& name, std::function<Variant(DispParams&)> call, int paramCount)
{
    DispatchMember m;
    m.name = name;
    m.kind = DispatchMember::Kind::Method;
    m.call = std::move(call);
    m.paramCount = paramCount;
    m.id = nextCustomId_++;
    members_.push_back(std::move(m));
    return members_.back().id;
}

void DispatchTable::add(DispatchMember member)
{
    // A member given an explicit id keeps it, for example a well-known id such as DISPID_CLICK.
    // Duplicate ids are not rejected, and find returns the first one.
    if (member.id == DISPID_UNKNOWN) member.id = nextCustomId_++;
    members_.push_back(std::move(member));
}

const DispatchMember* DispatchTable::find(DISPID id) const
{
    for (const auto& m : members_)
        if (m.id == id) return &m;
    return nullptr;
}

HRESULT DispatchTable::idOfName(const QString& name, DISPID* id) const
{
    if (!id) return E_POINTER;
    for (const auto& m : members_) {
        if (m.name.compare(name, Qt::CaseInsensitive) == 0) {
            *id = m.id;
            return S_OK;
        }
    }
    *id = DISPID_UNKNOWN;
    return DISP_E_UNKNOWNNAME;
}

namespace {

// excep is cleared before it is filled, so nothing from an earlier call remains; source and
// helpFile stay empty.
HRESULT raised(ExcepInfo* excep, HRESULT scode, const QString& description, std::int32_t helpContext)
{
    if (excep) {
        *excep = ExcepInfo{};
        excep->scode = scode;
        excep->description = description;
        excep->helpContext = helpContext;
    }
    return DISP_E_EXCEPTION;
}

HRESULT invokeMember(const DispatchMember& m, std::uint16_t flags, DispParams& params, Variant* result,
                     ExcepInfo* excep)
{
    const auto argc = params.args.size();
    // A method answers only to DISPATCH_METHOD; a property get or put on it gives
    // DISP_E_MEMBERNOTFOUND.
    if (m.kind == DispatchMember::Kind::Method) {
        if (!(flags & DISPATCH_METHOD)) return DISP_E_MEMBERNOTFOUND;
        // A fixed count must match exactly: paramCount 2 called with three arguments gives
        // DISP_E_BADPARAMCOUNT.
        if (m.paramCount >= 0 && argc != std::size_t(m.paramCount)) return DISP_E_BADPARAMCOUNT;
        if (!m.call) return DISP_E_MEMBERNOTFOUND;
        Variant r = m.call(params);
        if (result) *result = std::move(r);
        return S_OK;
    }

    // Put is checked before get, so flags that carry both a put bit and the get or method bit are
    // handled as a put.
    if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
        if (argc != 1) return DISP_E_BADPARAMCOUNT;
        // A read-only property raises the member's own readOnlyError code, not a fixed one.
        if (!m.put) return raised(excep, m.readOnlyError, QStringLiteral("'%1' is read-only").arg(m.name), -1);
        // The routine sees the member's own type, whatever the caller sent.
        Variant value;
        // VT_EMPTY marks an untyped property, whose argument is passed on exactly as it was sent.
        if (m.type == VT_EMPTY) {
            value = params.args.front();
        } else {
            const HRESULT hr = params.args.front().convertTo(m.type, value);
            // A failed conversion returns its own code, and put is never called.
            if (failed(hr)) return hr;
        }
        m.put(value);
        return S_OK;
    }
    // A property invoked as a method is read like a get, so a caller that uses DISPATCH_METHOD on
    // a property still gets its value.
    if (flags & (DISPATCH_PROPERTYGET | DISPATCH_METHOD)) {
        if (argc != 0) return DISP_E_BADPARAMCOUNT;
        if (!m.get) return raised(excep, CTL_E_GETNOTSUPPORTED, QStringLiteral("'%1' cannot be read").arg(m.name), -1);
        Variant r = m.get();
        if (result) *result = std::move(r);
        return S_OK;
    }
    // Reached only when none of the put, putref, get or method bits is set.
    return DISP_E_MEMBERNOTFOUND;
}

} // namespace

HRESULT DispatchTable::invoke(DISPID id, std::uint16_t flags, DispParams& params, Variant* result,
                              ExcepInfo* excep) const
{
    const DispatchMember* m = find(id);
    if (!m) return DISP_E_MEMBERNOTFOUND;
    // Property and method routines are the object's own code; whatever they
    // throw ends here, because no exception may cross a module boundary.
    try {
        return invokeMember(*m, flags, params, result, excep);
    } catch (const AutomationError& e) {
        // Only AutomationError fills excep; for every other exception this code leaves excep
        // unwritten.
        return raised(excep, e.scode(), e.description(), e.helpContext());
    } catch (const std::bad_alloc&) {
        // Running out of memory becomes E_OUTOFMEMORY and any other exception becomes E_FAIL, each
        // logged with the member's name.
        qCWarning(lcAutomation) << "out of memory in" << m->name;
        return E_OUTOFMEMORY;
    } catch (const std::exception& e) {
        qCWarning(lcAutomation) << "exception in" << m->name << ":" << e.what();
        return E_FAIL;
    } catch (...) {
        qCWarning(lcAutomation) << "unknown exception in" << m->name;
        return E_FAIL;
    }
}

} // namespace platform
