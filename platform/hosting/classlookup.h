#pragma once

// Finding and loading the library that serves a control class, and the
// process-wide table of control libraries loaded for hosts.
//
// A class is looked up in two places, in this order:
//
// 1. The class registry: "CLSID\{clsid}\InprocServer32" names the library.
//    A library path that is not absolute is refused (it would be resolved
//    against whatever the current folder happens to be), without looking
//    further. A registered library is loaded only from a file and folders
//    that nobody but its owner or root may change
//    (platform/module/librarytrust.h): in a folder others may write, anyone
//    could put a library at a registered path that is free, and its code
//    would run inside every host. A library the registry names that is
//    missing (left by a build tree since deleted or by an older install),
//    that lies where others could change it, or that cannot be loaded is a
//    stale entry: when a manifest below knows the class, its library is
//    loaded instead, with one warning that names the stale entry and says
//    why; otherwise the failure is reported. `qvregctl --stale` lists such
//    entries and removes them.
//
// 2. Registration-free, beside the program: a control library that lies in the
//    program's folder, in the folder of this hosting library itself, or in
//    that folder's "qvcontrols" (where an installed host kit keeps the
//    control libraries it ships, so that a program built elsewhere or a
//    plugin inside another program finds them), may announce its classes in
//    a manifest next to it, named
//    after the library file with ".classes" added ("libqvdeck32.so.classes").
//    The manifest lists class ids and ProgIDs only, never paths: the library is
//    always the file of the manifest's own name without ".classes", in the same
//    folder, so a manifest cannot point a host at code elsewhere. CMake writes
//    it with platform_add_class_manifest (cmake/classmanifest.cmake). Its lines:
//
//        # a comment
//        class {42674AEA-87BE-101C-ABBC-00AA00A25549}
//        progid QVCARDS.QvCardsCtrl.1 {42674AEA-87BE-101C-ABBC-00AA00A25549}
//
//    A manifest with any line that fits neither form, or larger than 64 KiB,
//    is ignored as a whole. The program's folder is searched first; in each
//    folder manifests are read in file-name order; the first that names a
//    class wins.
//
// ProgIDs resolve the same way: the registry's "<progid>\CLSID" first, then
// the manifests.

#include "platform/com/comptr.h"
#include "platform/registry/classregistry.h"

#include <QByteArrayView>
#include <QString>

#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

namespace platform {

// What a class manifest says: the classes its library serves and the ProgIDs
// that name them.
struct ClassManifest {
    std::vector<CLSID> classes;
    std::vector<std::pair<QString, CLSID>> progIds;
};

// The file name ending that marks a class manifest.
inline const QString classManifestSuffix = QStringLiteral(".classes");

// Reads a manifest; nothing (with the reason in `error`) for a missing,
// oversized or malformed file.
std::optional<ClassManifest> readClassManifest(const std::filesystem::path& file, QString* error = nullptr);
// Reads a manifest's bytes already in memory; `name` labels the reason.
std::optional<ClassManifest> parseClassManifest(QByteArrayView bytes, const QString& name, QString* error = nullptr);

// Where a class's library was found.
struct ClassLocation {
    enum class Source { Registry, BesideProgram };
    std::filesystem::path library; // absolute
    Source source = Source::Registry;
};

// The folder searched first for manifests: the one that holds the program file.
std::filesystem::path registrationFreeFolder();
// Every folder searched for manifests, in order: the program's folder, then
// the folder that holds this hosting library (once, if they are the same),
// then its subfolder "qvcontrols".
std::vector<std::filesystem::path> registrationFreeFolders();

// Finds the library for a class: REGDB_E_CLASSNOTREG when neither the registry
// nor a manifest knows the class, E_ACCESSDENIED when the registry names a
// library by a relative path. Does not check that the file exists.
HRESULT locateClass(const CLSID& clsid, ClassLocation* location, QString* error = nullptr);
HRESULT locateClass(const ClassRegistry& registry, const std::filesystem::path& manifestFolder, const CLSID& clsid,
                    ClassLocation* location, QString* error = nullptr);

// A ProgID's class id; REGDB_E_CLASSNOTREG when neither the registry nor a
// manifest knows it.
HRESULT classIdFromProgId(const QString& progId, CLSID* clsid);
// "{…}" text (E_INVALIDARG when malformed) or a ProgID.
HRESULT classIdFromString(const QString& clsidOrProgId, CLSID* clsid);

// The class object of a class as `iid`, loading its library (by absolute path)
// on first use and keeping it loaded until freeUnusedLibraries; a stale
// registry entry gives way to the manifests (above). Fails with
// REGDB_E_CLASSNOTREG or E_ACCESSDENIED (as locateClass), CO_E_DLLNOTFOUND when
// the library file is missing, E_ACCESSDENIED when a registered one lies where
// others could change it, CO_E_ERRORINDLL when the file cannot be loaded or
// exports no DllGetClassObject, or with what DllGetClassObject answers.
HRESULT getClassObject(const CLSID& clsid, const IID& iid, void** object, QString* error = nullptr);

// Finds and loads the library that serves a class, as getClassObject does,
// without asking it for anything: a host that is about to create controls of
// the class can have the library loaded while it does other work. The
// controls are still created through their class object as usual; they find
// the library loaded. Fails as getClassObject does before it calls into the
// library.
HRESULT loadClassLibrary(const CLSID& clsid, QString* error = nullptr);

// A new object of a class, through its class object, as `iid`.
HRESULT createInstance(const CLSID& clsid, const IID& iid, void** object, QString* error = nullptr);

template <class T>
HRESULT createInstance(const CLSID& clsid, ComPtr<T>& object, QString* error = nullptr)
{
    return createInstance(clsid, T::iid, object.putVoid(), error);
}

// Asks each loaded control library whether it may be unloaded
// (DllCanUnloadNow) and unloads those that answer S_OK. Libraries without that
// entry point stay loaded. Objects whose deletion was deferred are deleted
// first, since their code may live in a library about to go. Returns how many
// were unloaded.
int freeUnusedLibraries();

// The control libraries loaded through getClassObject and not yet unloaded.
std::vector<std::filesystem::path> loadedControlLibraries();

} // namespace platform
