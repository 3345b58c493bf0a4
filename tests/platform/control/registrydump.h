#pragma once

#include "platform/registry/classregistry.h"

#include <QString>

#include <set>
#include <tuple>

namespace testing_control {

// One registry entry: key path, value name ("" for the default), value. Every
// key appears with its default value, so empty keys are entries too.
using RegistryEntry = std::tuple<QString, QString, QString>;
using RegistryEntries = std::set<RegistryEntry>;

inline void dumpKey(const platform::ClassRegistry& registry, const QString& key, RegistryEntries& out)
{
    out.insert({key, QString(), registry.value(key).value_or(QString())});
    for (const QString& name : registry.valueNames(key)) out.insert({key, name, *registry.value(key, name)});
    for (const QString& sub : registry.subKeys(key)) dumpKey(registry, key + QLatin1Char('\\') + sub, out);
}

// Everything in the registry.
inline RegistryEntries dumpRegistry(const platform::ClassRegistry& registry)
{
    RegistryEntries out;
    for (const QString& top : registry.subKeys(QString())) dumpKey(registry, top, out);
    return out;
}

// The entries under one key (itself included).
inline RegistryEntries dumpRegistry(const platform::ClassRegistry& registry, const QString& key)
{
    RegistryEntries out;
    if (registry.keyExists(key)) dumpKey(registry, key, out);
    return out;
}

} // namespace testing_control

// Readable failure messages for entries.
inline void PrintTo(const testing_control::RegistryEntry& e, std::ostream* os)
{
    *os << '[' << std::get<0>(e).toStdString() << "] "
        << (std::get<1>(e).isEmpty() ? "@" : std::get<1>(e).toStdString()) << '=' << std::get<2>(e).toStdString();
}
