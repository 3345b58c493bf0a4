#pragma once

#include "platform/com/guid.h"

#include <QString>

#include <vector>

namespace platform {
class ClassRegistry;
}

namespace qvcontainer {

// A control class a host can insert: where it was found and what it is called.
struct KnownControl {
    platform::CLSID clsid;
    QString name;    // the class's name from its type library or registry entry; empty if neither says
    QString library; // absolute path of the library that serves it
    QString origin;  // "registry" or the manifest's file name
    QString note;    // why the name is unknown (a library whose type library cannot be read), or empty
};

// The control classes the registry knows (keys "CLSID\{…}" marked "Control")
// followed by the ones the class manifests in the registration-free folders
// announce and that their library's type library marks as controls. A class
// both registered and announced is listed once, as registered.
std::vector<KnownControl> knownControls();
std::vector<KnownControl> knownControls(const platform::ClassRegistry& registry,
                                        const std::vector<QString>& manifestFolders);

} // namespace qvcontainer
