#pragma once

#include "controldescription.h"

#include "platform/com/hresult.h"

#include <QString>
#include <QVariant>

#include <optional>

namespace platform {
struct ControlError;
} // namespace platform

namespace qvcontainer {

// A property's value read from the text a person typed, as the property's
// type takes it:
// - text: the text as typed, blanks and all;
// - a boolean: "True" or -1, "False" or 0 (any case, blanks around ignored);
// - anything else: an enumeration constant by name (any case), or a whole
//   number in decimal, "0x…" or "&H…&" hexadecimal, from -2^31 to 2^32 - 1;
//   numbers above 2^31 - 1 keep their bits in a signed 32-bit value, as an
//   unsigned colour does.
// None for a text that is no value of the type, and for an object property,
// which takes no text.
std::optional<QVariant> readPropertyText(const PropertyDescription& property, const QString& text);

// The texts the container shows for values: "True" or "False", "(Picture)" or
// "(None)" for a picture, "(Object)", "(empty)", and otherwise the value's
// own text.
QString valueText(const QVariant& value);
// A property's value as the property table shows it: colours and handles in
// eight hex digits ("0x8000000F").
QString propertyValueText(const PropertyDescription& property, const QVariant& value);
// A status in eight hex digits ("0x80004005").
QString hresultText(platform::HRESULT hr);
// "error 380: Invalid property value" for an automation error a control
// raised; the description and status otherwise.
QString errorText(const platform::ControlError& error);

} // namespace qvcontainer
