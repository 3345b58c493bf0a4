#pragma once

#include "dispatch.h"

#include <QString>

#include <exception>
#include <functional>
#include <vector>

namespace platform {

// Raised inside a property or method routine to end the automation call in
// progress with an error: the dispatch layer catches it, and the caller of
// Invoke receives DISP_E_EXCEPTION with this status code and description.
// Nothing after the raising call runs. It never leaves a module: Invoke
// catches it (and any other exception) before returning.
class AutomationError : public std::exception {
public:
    AutomationError(HRESULT scode, QString description, std::int32_t helpContext = -1);
    HRESULT scode() const { return scode_; }
    const QString& description() const { return description_; }
    std::int32_t helpContext() const { return helpContext_; }
    const char* what() const noexcept override { return "automation error"; }

private:
    HRESULT scode_;
    QString description_;
    std::int32_t helpContext_;
};

[[noreturn]] void throwAutomationError(HRESULT scode, const QString& description, std::int32_t helpContext = -1);

// One property or method of a dispatch interface, bound to its object.
struct DispatchMember {
    enum class Kind { Property, Method };
    QString name;
    DISPID id = DISPID_UNKNOWN;
    Kind kind = Kind::Property;
    // The type a property carries (VT_I2, VT_I4, VT_BOOL, VT_BSTR, VT_UNKNOWN
    // for pictures); a put converts its argument to it first, and a value that
    // cannot be converted ends the call with DISP_E_TYPEMISMATCH or DISP_E_OVERFLOW.
    VarType type = VT_EMPTY;
    // null: the property cannot be read (a get ends as if it raised CTL_E_GETNOTSUPPORTED)
    std::function<Variant()> get;
    std::function<void(const Variant&)> put; // null: the property is read-only
    // For a read-only property, the status a put ends with, reported as a
    // raised error would be (DISP_E_EXCEPTION, this status in ExcepInfo::scode):
    // the platform's error for setting a read-only property unless said otherwise.
    HRESULT readOnlyError = CTL_E_SETNOTSUPPORTED;
    std::function<Variant(DispParams&)> call; // methods
    // The number of arguments a method takes; -1 accepts any number (the
    // method checks them itself). Another count gives DISP_E_BADPARAMCOUNT.
    int paramCount = -1;
};

// The dispatch table of one object, in table order. Members added with
// property()/method() without an id take the ids 1, 2, 3, … from their
// position among such members; stock members are added with their own ids.
class DispatchTable {
public:
    // A property with get and set routines; returns its DISPID.
    DISPID property(const QString& name, VarType type, std::function<Variant()> get,
                    std::function<void(const Variant&)> put);
    // A stored field: reads give the field, writes store and then call the change handler.
    DISPID field(const QString& name, std::int16_t* storage, std::function<void()> onChange);
    DISPID field(const QString& name, std::int32_t* storage, std::function<void()> onChange);
    DISPID field(const QString& name, bool* storage, std::function<void()> onChange);
    DISPID method(const QString& name, std::function<Variant(DispParams&)> call, int paramCount = -1);
    // A member with an id of its own (stock members, the default property).
    // A member whose id is DISPID_UNKNOWN takes the next custom id.
    void add(DispatchMember member);

    const std::vector<DispatchMember>& members() const { return members_; }
    const DispatchMember* find(DISPID id) const;
    // Case-insensitive; DISP_E_UNKNOWNNAME for an unknown name.
    HRESULT idOfName(const QString& name, DISPID* id) const;

    // Carries out a call: property get (no arguments; DISPATCH_METHOD on a
    // property reads it too), property put (one argument), or method call. An
    // unknown id, or a flag the member does not take, gives
    // DISP_E_MEMBERNOTFOUND; a wrong argument count DISP_E_BADPARAMCOUNT; a
    // raised AutomationError DISP_E_EXCEPTION with `excep` filled; any other
    // exception E_OUTOFMEMORY (std::bad_alloc) or E_FAIL. No exception leaves.
    HRESULT invoke(DISPID id, std::uint16_t flags, DispParams& params, Variant* result, ExcepInfo* excep) const;

private:
    DISPID nextCustomId_ = 1;
    std::vector<DispatchMember> members_;
};

} // namespace platform
