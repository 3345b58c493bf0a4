#pragma once

#include "variant.h"

#include <QString>

#include <vector>

namespace platform {

// Well-known member ids.
constexpr DISPID DISPID_UNKNOWN = -1;
constexpr DISPID DISPID_VALUE = 0;
constexpr DISPID DISPID_PROPERTYPUT = -3;
constexpr DISPID DISPID_AUTOSIZE = -500;
constexpr DISPID DISPID_BACKCOLOR = -501;
constexpr DISPID DISPID_FORECOLOR = -513;
constexpr DISPID DISPID_ENABLED = -514;
constexpr DISPID DISPID_HWND = -515;
constexpr DISPID DISPID_FONT = -512;
constexpr DISPID DISPID_REFRESH = -550;
constexpr DISPID DISPID_ABOUTBOX = -552;
constexpr DISPID DISPID_CLICK = -600;
constexpr DISPID DISPID_DBLCLICK = -601;
constexpr DISPID DISPID_KEYDOWN = -602;
constexpr DISPID DISPID_KEYPRESS = -603;
constexpr DISPID DISPID_KEYUP = -604;
constexpr DISPID DISPID_MOUSEDOWN = -605;
constexpr DISPID DISPID_MOUSEMOVE = -606;
constexpr DISPID DISPID_MOUSEUP = -607;
// Ambient properties a container offers its controls.
constexpr DISPID DISPID_AMBIENT_BACKCOLOR = -701;
constexpr DISPID DISPID_AMBIENT_DISPLAYNAME = -702;
constexpr DISPID DISPID_AMBIENT_FORECOLOR = -704;
constexpr DISPID DISPID_AMBIENT_USERMODE = -709;

// What an Invoke call asks for.
enum InvokeFlags : std::uint16_t {
    DISPATCH_METHOD = 1,
    DISPATCH_PROPERTYGET = 2,
    DISPATCH_PROPERTYPUT = 4,
    DISPATCH_PROPERTYPUTREF = 8,
};

// The arguments of a call, first argument first. A property put carries the
// new value as its only argument.
struct DispParams {
    std::vector<Variant> args;
};

// What a failed call reports when it ends with DISP_E_EXCEPTION: the status
// code (scode, e.g. 0x800A017C for error 380), the description and the help
// context (-1 when there is none).
struct ExcepInfo {
    HRESULT scode = S_OK;
    QString source;
    QString description;
    QString helpFile;
    std::int32_t helpContext = -1;
};

struct ITypeInfo;

// Late-bound access to an object's properties and methods.
struct IDispatch : IUnknown {
    using Base = IUnknown;
    static constexpr IID iid = makeGuid("{00020400-0000-0000-C000-000000000046}");

    virtual HRESULT GetTypeInfoCount(std::uint32_t* count) = 0;
    virtual HRESULT GetTypeInfo(std::uint32_t index, LCID lcid, ITypeInfo** info) = 0;
    // Ids of a member name (case-insensitive); unknown names give DISP_E_UNKNOWNNAME and DISPID_UNKNOWN.
    virtual HRESULT GetIDsOfNames(const QString& name, DISPID* id) = 0;
    // A raised automation error ends the call with DISP_E_EXCEPTION and fills `excep`.
    virtual HRESULT Invoke(DISPID id, std::uint16_t flags, DispParams& params, Variant* result, ExcepInfo* excep) = 0;

protected:
    ~IDispatch() = default;
};

// Convenience for callers: property get/put and method calls by id or name.
// They return the call's HRESULT; with DISP_E_EXCEPTION, `excep` (if given)
// holds the raised status and description.
HRESULT getProperty(IDispatch* object, DISPID id, Variant& value, ExcepInfo* excep = nullptr);
HRESULT putProperty(IDispatch* object, DISPID id, const Variant& value, ExcepInfo* excep = nullptr);
HRESULT callMethod(IDispatch* object, DISPID id, DispParams& params, Variant* result = nullptr,
                   ExcepInfo* excep = nullptr);
HRESULT getProperty(IDispatch* object, const QString& name, Variant& value, ExcepInfo* excep = nullptr);
HRESULT putProperty(IDispatch* object, const QString& name, const Variant& value, ExcepInfo* excep = nullptr);
HRESULT callMethod(IDispatch* object, const QString& name, DispParams& params, Variant* result = nullptr,
                   ExcepInfo* excep = nullptr);

} // namespace platform
