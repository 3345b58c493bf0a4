#include "classlookup.h"

#include "classobjecthold.h"
#include "hostinglog.h"

#include "platform/module/library.h"
#include "platform/module/librarytrust.h"
#include "platform/ole/oleinterfaces.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <mutex>
#include <string_view>

namespace platform {

namespace {

// A manifest is a few lines; anything much larger is not one of ours.
constexpr qint64 maxManifestSize = 64 * 1024;

QString pathText(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
}

void setError(QString* error, const QString& text)
{
    if (error) *error = text;
}

bool isProgIdText(const QString& text)
{
    if (text.isEmpty() || !text.front().isLetter()) return false;
    return std::all_of(text.begin(), text.end(), [](QChar c) {
        return c.isLetterOrNumber() || c == QLatin1Char('.') || c == QLatin1Char('_') || c == QLatin1Char('-');
    });
}

std::optional<CLSID> parseClassId(const QString& text)
{
    return Guid::parse(text.toStdString());
}

// The manifests in a folder, in file-name order. The folder is a program's,
// which may hold hundreds of files, and it is listed for every control a host
// creates: the names are read in one pass, and only those with the suffix
// are asked whether they are regular files.
std::vector<std::filesystem::path> manifestsIn(const std::filesystem::path& folder)
{
    static const std::string suffix = classManifestSuffix.toStdString();
    std::vector<std::filesystem::path> found;
    DIR* listing = opendir(folder.c_str());
    if (!listing) return found;
    while (const dirent* entry = readdir(listing)) {
        const std::string_view name(entry->d_name);
        if (name.size() <= suffix.size() || !name.ends_with(suffix)) continue;
        std::filesystem::path file = folder / name;
        std::error_code ec;
        if (std::filesystem::is_regular_file(file, ec)) found.push_back(std::move(file));
    }
    closedir(listing);
    std::sort(found.begin(), found.end());
    return found;
}

// The library a manifest speaks for: its own name without the suffix, beside it.
std::filesystem::path libraryOfManifest(const std::filesystem::path& manifest)
{
    auto name = QString::fromStdString(manifest.filename().string());
    name.chop(classManifestSuffix.size());
    return manifest.parent_path() / name.toStdString();
}

// One control library that getClassObject loaded, with the two entry points
// the table uses. The table holds one loadLibrary reference for each.
struct LoadedLibrary {
    std::filesystem::path path;
    dev_t device = 0; // the file's identity, as the loader knows a loaded library
    ino_t inode = 0;
    ModuleHandle module;
    DllGetClassObjectFn getClassObject = nullptr;
    DllCanUnloadNowFn canUnloadNow = nullptr;
};

// The process's control libraries. Calls into a library are made outside the
// lock: a class object or DllCanUnloadNow may well come back here.
struct LibraryTable {
    std::mutex mutex;
    std::vector<LoadedLibrary> libraries;
};

LibraryTable& libraryTable()
{
    // Libraries still loaded at exit stay loaded: unloading them while static
    // objects are being destroyed would run their code in no defined order.
    static LibraryTable table;
    return table;
}

// The entry for a library, loading it on first use. A library already in the
// table is recognised by its file's identity, without resolving its path again.
HRESULT loadControlLibrary(const std::filesystem::path& path, LoadedLibrary* entry, QString* error)
{
    struct stat file {};
    if (stat(path.c_str(), &file) != 0) {
        setError(error, QStringLiteral("the control library %1 does not exist").arg(pathText(path)));
        return CO_E_DLLNOTFOUND;
    }

    auto& table = libraryTable();
    {
        std::lock_guard lock(table.mutex);
        for (const auto& lib : table.libraries) {
            if (lib.device == file.st_dev && lib.inode == file.st_ino) {
                *entry = lib;
                return S_OK;
            }
        }
    }
    std::error_code ec;
    const auto canonical = std::filesystem::canonical(path, ec);
    const auto key = ec ? path : canonical;

    QString loadError;
    const ModuleHandle module = loadLibrary(key, &loadError);
    if (!module) {
        setError(error, QStringLiteral("the control library %1 cannot be loaded: %2").arg(pathText(key), loadError));
        return CO_E_ERRORINDLL;
    }
    LoadedLibrary loaded{key,
                         file.st_dev,
                         file.st_ino,
                         module,
                         procAddressAs<DllGetClassObjectFn>(module, "DllGetClassObject"),
                         procAddressAs<DllCanUnloadNowFn>(module, "DllCanUnloadNow")};
    if (!loaded.getClassObject) {
        freeLibrary(module);
        setError(error, QStringLiteral("the control library %1 exports no DllGetClassObject").arg(pathText(key)));
        return CO_E_ERRORINDLL;
    }
    qCDebug(lcHosting) << "loaded control library" << pathText(key);

    std::lock_guard lock(table.mutex);
    // Loaded meanwhile by a call made from inside a library: keep one reference.
    for (const auto& lib : table.libraries) {
        if (lib.module == module) {
            freeLibrary(module);
            *entry = lib;
            return S_OK;
        }
    }
    table.libraries.push_back(loaded);
    *entry = loaded;
    return S_OK;
}

// The class objects that ClassObjectHolds on this thread hold, innermost last.
struct HeldClassObject {
    const ClassObjectHold* hold;
    CLSID clsid;
    IClassFactory* factory;
};
thread_local std::vector<HeldClassObject> heldClassObjects;

IClassFactory* heldClassObject(const CLSID& clsid)
{
    for (auto held = heldClassObjects.rbegin(); held != heldClassObjects.rend(); ++held)
        if (held->clsid == clsid) return held->factory;
    return nullptr;
}

// The library a manifest in `folder` names for a class.
bool findInManifests(const std::filesystem::path& folder, const CLSID& clsid, ClassLocation* location)
{
    for (const auto& manifestFile : manifestsIn(folder)) {
        QString manifestError;
        const auto manifest = readClassManifest(manifestFile, &manifestError);
        if (!manifest) {
            qCWarning(lcHosting) << "ignoring class manifest:" << manifestError;
            continue;
        }
        if (std::find(manifest->classes.begin(), manifest->classes.end(), clsid) != manifest->classes.end()) {
            *location = {libraryOfManifest(manifestFile), ClassLocation::Source::BesideProgram};
            return true;
        }
    }
    return false;
}

// The registry entries found stale in this process: they are not tried
// again, and each is named in a warning once.
struct StaleEntries {
    std::mutex mutex;
    std::vector<std::pair<CLSID, std::filesystem::path>> entries;

    bool contains(const CLSID& clsid, const std::filesystem::path& library)
    {
        std::lock_guard lock(mutex);
        return std::find(entries.begin(), entries.end(), std::pair(clsid, library)) != entries.end();
    }

    void add(const CLSID& clsid, const std::filesystem::path& stale, const QString& reason,
             const std::filesystem::path& instead)
    {
        std::lock_guard lock(mutex);
        if (std::find(entries.begin(), entries.end(), std::pair(clsid, stale)) != entries.end()) return;
        entries.emplace_back(clsid, stale);
        qCWarning(lcHosting).noquote() << QStringLiteral(
                                              "stale registry entry CLSID\\%1\\InprocServer32 = %2: %3; using %4")
                                              .arg(QString::fromStdString(clsid.toString()), pathText(stale), reason,
                                                   pathText(instead));
    }
};

StaleEntries& staleEntries()
{
    static StaleEntries stale;
    return stale;
}

// Loads a library the registry names, once it is found fit to load: a file
// only its owner or root can change (checkRegisteredLibrary). A missing file
// gives CO_E_DLLNOTFOUND, one that others could have put there or could
// replace E_ACCESSDENIED, never a load.
HRESULT loadRegisteredLibrary(const std::filesystem::path& path, LoadedLibrary* entry, QString* error)
{
    QString trustError;
    switch (checkRegisteredLibrary(path, &trustError)) {
    case LibraryTrust::Trusted: return loadControlLibrary(path, entry, error);
    case LibraryTrust::Missing:
        setError(error, QStringLiteral("the control library %1 is not there: %2").arg(pathText(path), trustError));
        return CO_E_DLLNOTFOUND;
    case LibraryTrust::Unsafe: break;
    }
    setError(error,
             QStringLiteral("the control library %1 is not loaded, as others than its owner could have put it "
                            "there or could change it: %2")
                 .arg(pathText(path), trustError));
    return E_ACCESSDENIED;
}

// Loads the library that serves a class. A library the registry names but
// that cannot be loaded (left by a build tree since deleted, or by an older
// install), or that lies where others than its owner could have put it or
// could change it, is a stale entry: the manifests beside the program and
// beside this library answer for the class instead, so that a program that
// ships its controls still finds them.
HRESULT loadLibraryOfClass(const CLSID& clsid, LoadedLibrary* library, QString* error)
{
    ClassLocation location;
    HRESULT hr = locateClass(clsid, &location, error);
    if (failed(hr)) return hr;
    QString libraryError;
    if (location.source != ClassLocation::Source::Registry)
        hr = loadControlLibrary(location.library, library, &libraryError);
    else if (staleEntries().contains(clsid, location.library)) hr = CO_E_DLLNOTFOUND;
    else hr = loadRegisteredLibrary(location.library, library, &libraryError);
    if (succeeded(hr) || location.source != ClassLocation::Source::Registry) {
        if (failed(hr)) setError(error, libraryError);
        return hr;
    }
    for (const auto& folder : registrationFreeFolders()) {
        ClassLocation beside;
        if (!findInManifests(folder, clsid, &beside) || beside.library == location.library) continue;
        staleEntries().add(clsid, location.library, libraryError, beside.library);
        return loadControlLibrary(beside.library, library, error);
    }
    setError(error, libraryError);
    return hr;
}

} // namespace

std::optional<ClassManifest> readClassManifest(const std::filesystem::path& file, QString* error)
{
    QFile f(pathText(file));
    if (!f.open(QIODevice::ReadOnly)) {
        setError(error, QStringLiteral("cannot open %1").arg(f.fileName()));
        return std::nullopt;
    }
    if (f.size() > maxManifestSize) {
        setError(error, QStringLiteral("%1 is too large to be a class manifest").arg(f.fileName()));
        return std::nullopt;
    }
    return parseClassManifest(f.read(maxManifestSize + 1), f.fileName(), error);
}

std::optional<ClassManifest> parseClassManifest(QByteArrayView bytes, const QString& name, QString* error)
{
    if (bytes.size() > maxManifestSize) {
        setError(error, QStringLiteral("%1 is too large to be a class manifest").arg(name));
        return std::nullopt;
    }
    const QString text = QString::fromUtf8(bytes);

    ClassManifest manifest;
    int lineNumber = 0;
    for (const QString& rawLine : text.split(QLatin1Char('\n'))) {
        ++lineNumber;
        const QString line = rawLine.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        auto malformed = [&] {
            setError(error, QStringLiteral("%1, line %2: not a class manifest line").arg(name).arg(lineNumber));
            return std::nullopt;
        };
        if (words.size() == 2 && words[0] == QLatin1String("class")) {
            const auto clsid = parseClassId(words[1]);
            if (!clsid) return malformed();
            manifest.classes.push_back(*clsid);
        } else if (words.size() == 3 && words[0] == QLatin1String("progid")) {
            const auto clsid = parseClassId(words[2]);
            if (!clsid || !isProgIdText(words[1])) return malformed();
            manifest.progIds.emplace_back(words[1], *clsid);
        } else {
            return malformed();
        }
    }
    return manifest;
}

std::filesystem::path registrationFreeFolder()
{
    return moduleFileName(programModule()).parent_path();
}

std::vector<std::filesystem::path> registrationFreeFolders()
{
    std::vector<std::filesystem::path> folders{registrationFreeFolder()};
    // The folder this library was loaded from stays its folder while it is loaded.
    static const std::filesystem::path own =
        moduleFileName(moduleContaining(reinterpret_cast<const void*>(&registrationFreeFolders))).parent_path();
    if (!own.empty() && own != folders.front()) folders.push_back(own);
    if (!own.empty()) folders.push_back(own / "qvcontrols");
    return folders;
}

HRESULT locateClass(const ClassRegistry& registry, const std::filesystem::path& manifestFolder, const CLSID& clsid,
                    ClassLocation* location, QString* error)
{
    if (!location) return E_POINTER;
    const QString clsidText = QString::fromStdString(clsid.toString());

    const auto registered = registry.value(QStringLiteral("CLSID\\%1\\InprocServer32").arg(clsidText));
    if (registered && !registered->isEmpty()) {
        const std::filesystem::path library = registered->toStdString();
        if (!library.is_absolute()) {
            setError(error,
                     QStringLiteral("class %1 is registered with the relative library path \"%2\"; only an "
                                    "absolute path is loaded")
                         .arg(clsidText, *registered));
            return E_ACCESSDENIED;
        }
        *location = {library, ClassLocation::Source::Registry};
        return S_OK;
    }

    if (findInManifests(manifestFolder, clsid, location)) return S_OK;
    setError(error, QStringLiteral("class %1 is not registered").arg(clsidText));
    return REGDB_E_CLASSNOTREG;
}

HRESULT locateClass(const CLSID& clsid, ClassLocation* location, QString* error)
{
    const ClassRegistry registry;
    HRESULT hr = REGDB_E_CLASSNOTREG;
    for (const auto& folder : registrationFreeFolders()) {
        hr = locateClass(registry, folder, clsid, location, error);
        if (hr != REGDB_E_CLASSNOTREG) return hr;
    }
    return hr;
}

HRESULT classIdFromProgId(const QString& progId, CLSID* clsid)
{
    if (!clsid) return E_POINTER;
    if (progId.isEmpty()) return REGDB_E_CLASSNOTREG;
    const auto registered = ClassRegistry().value(progId + QStringLiteral("\\CLSID"));
    if (registered) {
        const auto parsed = parseClassId(*registered);
        if (!parsed) return REGDB_E_CLASSNOTREG;
        *clsid = *parsed;
        return S_OK;
    }
    for (const auto& folder : registrationFreeFolders()) {
        for (const auto& manifestFile : manifestsIn(folder)) {
            const auto manifest = readClassManifest(manifestFile);
            if (!manifest) continue;
            for (const auto& [name, id] : manifest->progIds) {
                if (name == progId) {
                    *clsid = id;
                    return S_OK;
                }
            }
        }
    }
    return REGDB_E_CLASSNOTREG;
}

HRESULT classIdFromString(const QString& clsidOrProgId, CLSID* clsid)
{
    if (!clsid) return E_POINTER;
    const QString text = clsidOrProgId.trimmed();
    if (text.startsWith(QLatin1Char('{'))) {
        const auto parsed = parseClassId(text);
        if (!parsed) return E_INVALIDARG;
        *clsid = *parsed;
        return S_OK;
    }
    return classIdFromProgId(text, clsid);
}

HRESULT getClassObject(const CLSID& clsid, const IID& iid, void** object, QString* error)
{
    if (!object) return E_POINTER;
    *object = nullptr;
    if (IClassFactory* held = heldClassObject(clsid)) {
        const HRESULT hr = held->QueryInterface(iid, object);
        if (failed(hr)) {
            *object = nullptr;
            setError(error,
                     QStringLiteral("the held class object of %1 does not offer the interface asked for (0x%2)")
                         .arg(QString::fromStdString(clsid.toString()))
                         .arg(std::uint32_t(hr), 8, 16, QLatin1Char('0')));
        }
        return hr;
    }
    LoadedLibrary library;
    HRESULT hr = loadLibraryOfClass(clsid, &library, error);
    if (failed(hr)) return hr;
    hr = library.getClassObject(clsid, iid, object);
    if (failed(hr)) {
        *object = nullptr;
        setError(error,
                 QStringLiteral("%1 has no class object for %2 (0x%3)")
                     .arg(pathText(library.path), QString::fromStdString(clsid.toString()))
                     .arg(std::uint32_t(hr), 8, 16, QLatin1Char('0')));
    }
    return hr;
}

HRESULT loadClassLibrary(const CLSID& clsid, QString* error)
{
    LoadedLibrary library;
    return loadLibraryOfClass(clsid, &library, error);
}

HRESULT createInstance(const CLSID& clsid, const IID& iid, void** object, QString* error)
{
    if (!object) return E_POINTER;
    *object = nullptr;
    ComPtr<IClassFactory> factory;
    HRESULT hr = getClassObject(clsid, IClassFactory::iid, factory.putVoid(), error);
    if (failed(hr)) return hr;
    hr = factory->CreateInstance(nullptr, iid, object);
    if (failed(hr)) {
        *object = nullptr;
        setError(error,
                 QStringLiteral("the class object of %1 made no object (0x%2)")
                     .arg(QString::fromStdString(clsid.toString()))
                     .arg(std::uint32_t(hr), 8, 16, QLatin1Char('0')));
    }
    return hr;
}

int freeUnusedLibraries()
{
    // A control may have handed its window to deleteLater; that code must run
    // while the library is still there.
    if (QCoreApplication::instance()) QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    auto& table = libraryTable();
    std::vector<LoadedLibrary> candidates;
    {
        std::lock_guard lock(table.mutex);
        candidates = table.libraries;
    }
    int unloaded = 0;
    for (const auto& lib : candidates) {
        if (!lib.canUnloadNow || lib.canUnloadNow() != S_OK) continue;
        {
            std::lock_guard lock(table.mutex);
            std::erase_if(table.libraries, [&](const LoadedLibrary& l) { return l.module == lib.module; });
        }
        qCDebug(lcHosting) << "unloading control library" << pathText(lib.path);
        freeLibrary(lib.module);
        ++unloaded;
    }
    return unloaded;
}

std::vector<std::filesystem::path> loadedControlLibraries()
{
    auto& table = libraryTable();
    std::lock_guard lock(table.mutex);
    std::vector<std::filesystem::path> paths;
    for (const auto& lib : table.libraries) paths.push_back(lib.path);
    return paths;
}

ClassObjectHold::ClassObjectHold(const CLSID& clsid)
{
    hold(clsid);
}

ClassObjectHold::ClassObjectHold(const QString& clsidOrProgId)
{
    CLSID clsid;
    result_ = classIdFromString(clsidOrProgId, &clsid);
    if (succeeded(result_)) hold(clsid);
    else error_ = QStringLiteral("no control class is known as \"%1\"").arg(clsidOrProgId);
}

void ClassObjectHold::hold(const CLSID& clsid)
{
    clsid_ = clsid;
    result_ = getClassObject(clsid, IClassFactory::iid, factory_.putVoid(), &error_);
    if (failed(result_)) {
        factory_ = nullptr;
        return;
    }
    heldClassObjects.push_back({this, clsid, factory_.get()});
}

ClassObjectHold::~ClassObjectHold()
{
    std::erase_if(heldClassObjects, [this](const HeldClassObject& held) { return held.hold == this; });
}

} // namespace platform
