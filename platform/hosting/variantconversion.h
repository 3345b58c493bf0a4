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
// the width of the property and reports an overflow itself. A value fits 32
// bits when it lies between INT32_MIN and UINT32_MAX; one above INT32_MAX goes
// over as the same 32 bits, so that a colour such as 0x8000000F (the
// button-face system colour) arrives as itself whatever integer type holds
// it. NaN, infinities, fractions and values outside that range have no
// automation form here.

#include "platform/automation/dispatch.h"
#include "platform/automation/picture.h"

#include <QMetaType>
#include <QVariant>

Q_DECLARE_METATYPE(platform::ComPtr<platform::IPicture>)
Q_DECLARE_METATYPE(platform::ComPtr<platform::IDispatch>)
Q_DECLARE_METATYPE(platform::ComPtr<platform::IUnknown>)

namespace platform {

// False (and an empty Variant) for a value of a type that has no automation form.
bool toVariant(const QVariant& value, Variant* out);

QVariant toQVariant(const Variant& value);

} // namespace platform
