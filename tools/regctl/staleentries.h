#pragma once

#include "platform/registry/classregistry.h"

#include <QString>

#include <vector>

namespace regctl {

// A registry entry that names a library no host will load: a class's server
// (CLSID\{…}\InprocServer32) or a type library's file
// (TypeLib\{…}\<version>\<locale>\linux) that is missing, named by a
// relative path, or lies where others than its owner could have put it or
// could change it
// (platform::checkRegisteredLibrary).
struct StaleEntry {
    enum class Kind { Class, TypeLibrary };
    Kind kind;
    QString id;      // the class id or the type library id, "{…}"
    QString version; // a type library's version key ("1.0"); empty for a class
    QString key;     // the value's key
    QString library; // the path it names
    QString why;
};

std::vector<StaleEntry> findStaleEntries(const platform::ClassRegistry& registry);

// Removes the entries: a class's key with the ProgIDs that name it, a type
// library version's key with the interfaces registered for it. False when
// the registry could not be written; what was removed before stays removed.
bool removeStaleEntries(platform::ClassRegistry& registry, const std::vector<StaleEntry>& entries);

} // namespace regctl
