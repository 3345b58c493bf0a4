#pragma once

#include <QtGlobal>

// The layout of a meta-object's tables as moc writes them (content revision
// 10, which every Qt 6 reads), for the two places in this folder that write
// such tables without moc: MetaObjectBuilder, for a hosted class's members,
// and ControlWidget's own meta-object. Private to this folder.
namespace platform::metaobjectlayout {

constexpr uint contentRevision = 10;
// The header: revision, class name, class information (2), methods (2),
// properties (2), enumerations (2), constructors (2), flags, signal count.
constexpr int headerSize = 14;
constexpr int intsPerMethod = 6;
constexpr int intsPerProperty = 5;
constexpr int intsPerEnumeration = 5;
// A type stored by the index of its name in the strings, not by its number.
constexpr uint unresolvedType = 0x80000000u;
// A property with no notify signal.
constexpr uint noNotifySignal = uint(-1);

constexpr uint methodPrivate = 0x00;
constexpr uint methodPublic = 0x02;
constexpr uint methodSignal = 0x04;
constexpr uint methodSlot = 0x08;

constexpr uint propertyReadable = 0x00000001;
constexpr uint propertyWritable = 0x00000002;
constexpr uint propertyEnumOrFlag = 0x00000008;
constexpr uint propertyStdCppSet = 0x00000100;
constexpr uint propertyDesignable = 0x00001000;
constexpr uint propertyScriptable = 0x00004000;
constexpr uint propertyStored = 0x00010000;

} // namespace platform::metaobjectlayout
