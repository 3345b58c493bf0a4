#pragma once

// Between Qt's QVariant, which hosts use, and automation's Variant, which a
// control's dispatch interface takes and gives.
//
//   QVariant                          Variant
//   invalid                      <->  VT_EMPTY (VT_NULL reads as invalid too)
//   bool                         <->  VT_BOOL
//   int (and smaller integers)   <->  VT_I4; VT_I2 and VT_UI1 read as int
//   wider integers, uint          ->  VT_I4, when the value fits 32 bits
//   double, float                 ->  VT_I4, when the value is a whole number that fits 32 bits
//   QString                      <->  VT_BSTR
//   ComPtr<IPicture>             <->  VT_UNKNOWN holding a picture object (a null one is "no picture")
//   ComPtr<IDispatch>            <->  VT_DISPATCH
//   ComPtr<IUnknown>             <->  VT_UNKNOWN holding anything else
//
// Integers go over as 32-bit values: the control's dispatch converts them to
// the width of the property and reports an overflow itself. When the target's
// type is known (toVariantFor), a number goes over only if it fits that
// type's 32 bits: a signed one (long, short, an enumeration, BOOL, a string)
// takes INT32_MIN to INT32_MAX; an unsigned one (OLE_COLOR, OLE_HANDLE) also
// takes INT32_MAX + 1 to UINT32_MAX, as the same 32 bits, so that a colour
// such as 0x8000000F (the button-face system colour) arrives as itself
// whatever integer type holds it, and reads back as the int of those bits.
// Any other number is refused with DISP_E_OVERFLOW, as the platform's own
// integer conversions refuse a number that does not fit, never cut down to a
// different one. Where the target is unknown (toVariant, or a member without
// type information), numbers go over as to an unsigned type. NaN, infinities
// and fractions have no automation form here.

#include "platform/automation/dispatch.h"
#include "platform/automation/picture.h"

#include <QMetaType>
#include <QVariant>

Q_DECLARE_METATYPE(platform::ComPtr<platform::IPicture>)
Q_DECLARE_METATYPE(platform::ComPtr<platform::IDispatch>)
Q_DECLARE_METATYPE(platform::ComPtr<platform::IUnknown>)

namespace platform {

// False (and an empty Variant) for a value of a type that has no automation
// form, or a number outside INT32_MIN to UINT32_MAX.
bool toVariant(const QVariant& value, Variant* out);

// The value for a property or argument of a type that a control's type
// information gives (`type`, VT_EMPTY when unknown, and the named type such
// as "OLE_COLOR" in `typeName`): S_OK; DISP_E_OVERFLOW for a number that does
// not fit that type's 32 bits (above); DISP_E_TYPEMISMATCH for a value with
// no automation form. `out` is empty unless the answer is S_OK.
HRESULT toVariantFor(const QVariant& value, VarType type, const QString& typeName, Variant* out);

QVariant toQVariant(const Variant& value);

} // namespace platform
