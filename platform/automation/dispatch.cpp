/*
 * Wraps IDispatch::Invoke for callers. The by-name forms look the member id up with GetIDsOfNames
 * and then call the by-id forms, which choose the Invoke flag and build the argument list. A
 * property get passes no arguments, and a put passes the new value as its only argument.
 */
#include "dispatch.h"

namespace platform {

namespace {

HRESULT invoke(IDispatch* object, DISPID id, std::uint16_t flags, DispParams& params, Variant* result, ExcepInfo* excep)
{
    // excep is reset before the null check, so even an E_POINTER result leaves no stale error
    // information behind.
    if (excep) *excep = ExcepInfo{};
    if (!object) return E_POINTER;
    return object->Invoke(id, flags, params, result, excep);
}

HRESULT idOf(IDispatch* object, const QString& name, DISPID* id)
{
    *id = DISPID_UNKNOWN;
    if (!object) return E_POINTER;
    return object->GetIDsOfNames(name, id);
}

} // namespace

HRESULT getProperty(IDispatch* object, DISPID id, Variant& value, ExcepInfo* excep)
{
    DispParams none;
    return invoke(object, id, DISPATCH_PROPERTYGET, none, &value, excep);
}

HRESULT putProperty(IDispatch* object, DISPID id, const Variant& value, ExcepInfo* excep)
{
    DispParams params{{value}};
    return invoke(object, id, DISPATCH_PROPERTYPUT, params, nullptr, excep);
}

HRESULT callMethod(IDispatch* object, DISPID id, DispParams& params, Variant* result, ExcepInfo* excep)
{
    return invoke(object, id, DISPATCH_METHOD, params, result, excep);
}

HRESULT getProperty(IDispatch* object, const QString& name, Variant& value, ExcepInfo* excep)
{
    DISPID id;
    const HRESULT hr = idOf(object, name, &id);
    if (failed(hr)) return hr;
    return getProperty(object, id, value, excep);
}

HRESULT putProperty(IDispatch* object, const QString& name, const Variant& value, ExcepInfo* excep)
{
    DISPID id;
    const HRESULT hr = idOf(object, name, &id);
    if (failed(hr)) return hr;
    return putProperty(object, id, value, excep);
}

HRESULT callMethod(IDispatch* object, const QString& name, DispParams& params, Variant* result, ExcepInfo* excep)
{
    DISPID id;
    const HRESULT hr = idOf(object, name, &id);
    if (failed(hr)) return hr;
    return callMethod(object, id, params, result, excep);
}

} // namespace platform
