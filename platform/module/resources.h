#pragma once

#include "library.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace platform {

// The kinds of resource a module embeds. Each module embeds its resources under
// its own prefix, ":/<module base name>/<kind>/<id>" (cmake/resources.cmake),
// so the same id in two modules names two different resources.
enum class ResourceKind {
    Bitmap,      // "bitmap": a bitmap file image
    Dialog,      // "dialog": a dialog template
    TypeLibrary, // "typelib": the module's type library
    Picture,     // "picture": other pictures (icons, PNG)
    Wave,        // "wave": sounds
    Data,        // "data": anything else
};

// The resource path of a module's resource, whether or not it exists.
QString resourcePath(ModuleHandle module, ResourceKind kind, int id);

// A resource's bytes from the given module, or nothing if it has no such resource.
std::optional<QByteArray> loadResource(ModuleHandle module, ResourceKind kind, int id);

// The same from the current module's resource source.
std::optional<QByteArray> loadResource(ResourceKind kind, int id);

// A string of a module's string table, the resource ":/<module>/strings": one
// string a line, "<id> <text>", with \n, \t and \\ escapes; blank lines and
// lines starting with '#' are skipped. An unknown id gives an empty string and
// clears *found.
QString loadString(ModuleHandle module, int id, bool* found = nullptr);

// The same from the current module's resource source.
QString loadString(int id, bool* found = nullptr);

} // namespace platform
