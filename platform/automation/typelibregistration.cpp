/*
 * Writes, removes and looks up type library entries in a ClassRegistry. A library lives under
 * TypeLib\{libid}\{major.minor in hex}, with a locale subkey that holds the file path under the
 * platform key, and each of its interfaces gets an Interface\{iid} entry naming the library id and
 * version. registerTypeLib takes every value it writes from the ITypeLib itself, and
 * unregisterTypeLib removes the same keys by id and version. loadRegTypeLib chooses the newest
 * compatible version and a locale, then checks the registered file before handing it to
 * loadTypeLib. Each operation also has an overload that works on a default-constructed
 * ClassRegistry.
 */
#include "typelib.h"

#include "automationlog.h"

#include "platform/com/comptr.h"
#include "platform/module/librarytrust.h"
#include "platform/registry/classregistry.h"

#include <QFile>

#include <optional>

// A type library's registry entries: written from the library itself, removed
// by its id and version, and looked up to load a registered library.

namespace platform {

namespace {

QString guidText(const Guid& g)
{
    return QString::fromStdString(g.toString());
}

// Versions and locales are written in hex, as the registry layout has them.
QString versionKey(std::uint16_t major, std::uint16_t minor)
{
    // Major 10 and minor 2 give "a.2".
    return QStringLiteral("%1.%2").arg(major, 0, 16).arg(minor, 0, 16);
}

// The inverse of versionKey: "a.2" gives 10 and 2. Other part counts, non-hex parts or values
// above 0xFFFF give false.
bool parseVersionKey(const QString& key, std::uint16_t& major, std::uint16_t& minor)
{
    const QStringList parts = key.split(QLatin1Char('.'));
    if (parts.size() != 2) return false;
    bool ok1 = false, ok2 = false;
    const uint ma = parts[0].toUInt(&ok1, 16);
    const uint mi = parts[1].toUInt(&ok2, 16);
    if (!ok1 || !ok2 || ma > 0xFFFF || mi > 0xFFFF) return false;
    major = static_cast<std::uint16_t>(ma);
    minor = static_cast<std::uint16_t>(mi);
    return true;
}

// The subkey under each locale whose default value is the library's file path.
const QString platformKey = QStringLiteral("linux");

// Removes the interface entries that point at one version of a library.
void removeInterfaces(ClassRegistry& registry, const QString& libid, const QString& version)
{
    // Scans every interface entry and removes only those whose TypeLib value matches the library
    // id case-insensitively and whose Version text matches exactly.
    const QString root = QStringLiteral("Interface");
    for (const QString& iid : registry.subKeys(root)) {
        const QString typeLibKey = root + QLatin1Char('\\') + iid + QStringLiteral("\\TypeLib");
        const auto owner = registry.value(typeLibKey);
        const auto ver = registry.value(typeLibKey, QStringLiteral("Version"));
        if (owner && owner->compare(libid, Qt::CaseInsensitive) == 0 && ver && *ver == version)
            registry.removeKey(root + QLatin1Char('\\') + iid);
    }
}

} // namespace

HRESULT registerTypeLib(ClassRegistry& registry, ITypeLib* lib, const QString& fullPath, const QString& helpDir)
{
    if (!lib) return E_INVALIDARG;
    LibAttr attr;
    Documentation doc;
    // Index -1 asks for the library's own documentation rather than a type's.
    if (failed(lib->GetLibAttr(&attr)) || failed(lib->GetDocumentation(-1, &doc))) return TYPE_E_INVDATAREAD;

    const QString libid = guidText(attr.guid);
    const QString version = versionKey(attr.wMajorVerNum, attr.wMinorVerNum);
    const QString base = QStringLiteral("TypeLib\\") + libid + QLatin1Char('\\') + version;
    // The library key's default value is its doc string, or its name when that is empty.
    bool ok = registry.setDefaultValue(base, doc.docString.isEmpty() ? doc.name : doc.docString);
    // FLAGS is written in decimal, while versions and locales are written in hex.
    ok = ok && registry.setDefaultValue(base + QStringLiteral("\\FLAGS"), QString::number(attr.wLibFlags));
    // Locale 0x409 gives the subkey "409\linux", which holds fullPath.
    ok = ok
        && registry.setDefaultValue(
            base + QLatin1Char('\\') + QString::number(attr.lcid, 16) + QLatin1Char('\\') + platformKey, fullPath);
    ok = ok && registry.setDefaultValue(base + QStringLiteral("\\HELPDIR"), helpDir);

    // Stops after the first failed write. A type that cannot be read returns at once, and entries
    // already written stay in place.
    for (std::uint32_t i = 0; ok && i < lib->GetTypeInfoCount(); ++i) {
        ComPtr<ITypeInfo> info;
        TypeAttr ta;
        Documentation td;
        if (failed(lib->GetTypeInfo(i, info.put())) || failed(info->GetTypeAttr(&ta))) return TYPE_E_INVDATAREAD;
        // Only dispinterfaces and interfaces get Interface entries; enums and coclasses are
        // skipped.
        if (ta.typekind != TKIND_DISPATCH && ta.typekind != TKIND_INTERFACE) continue;
        // Its result is not checked, so an unreadable name is written as an empty text.
        info->GetDocumentation(DISPID_UNKNOWN, &td);
        const QString key = QStringLiteral("Interface\\") + guidText(ta.guid);
        ok = registry.setDefaultValue(key, td.name)
            && registry.setDefaultValue(key + QStringLiteral("\\TypeLib"), libid)
            && registry.setValue(key + QStringLiteral("\\TypeLib"), QStringLiteral("Version"), version);
    }
    return ok ? S_OK : TYPE_E_REGISTRYACCESS;
}

HRESULT registerTypeLib(ITypeLib* lib, const QString& fullPath, const QString& helpDir)
{
    ClassRegistry registry;
    return registerTypeLib(registry, lib, fullPath, helpDir);
}

HRESULT unregisterTypeLib(ClassRegistry& registry, const Guid& libid, std::uint16_t major, std::uint16_t minor,
                          LCID /*lcid*/)
{
    const QString id = guidText(libid);
    const QString libKey = QStringLiteral("TypeLib\\") + id;
    if (!registry.keyExists(libKey)) return TYPE_E_LIBNOTREGISTERED;

    QStringList versions;
    // Major 0 removes every registered version; otherwise that exact version must exist.
    if (major == 0) {
        versions = registry.subKeys(libKey);
    } else {
        const QString v = versionKey(major, minor);
        if (!registry.keyExists(libKey + QLatin1Char('\\') + v)) return TYPE_E_LIBNOTREGISTERED;
        versions << v;
    }
    bool ok = true;
    for (const QString& v : versions) {
        // Interface entries go first, matched by this version's key text.
        removeInterfaces(registry, id, v);
        const QString key = libKey + QLatin1Char('\\') + v;
        registry.removeKey(key);
        // Success is judged by whether the version key is actually gone.
        ok = ok && !registry.keyExists(key);
    }
    // The library key is dropped once no version remains under it.
    if (registry.subKeys(libKey).isEmpty()) registry.removeKey(libKey);
    return ok ? S_OK : TYPE_E_REGISTRYACCESS;
}

HRESULT unregisterTypeLib(const Guid& libid, std::uint16_t major, std::uint16_t minor, LCID lcid)
{
    ClassRegistry registry;
    return unregisterTypeLib(registry, libid, major, minor, lcid);
}

HRESULT loadRegTypeLib(ClassRegistry& registry, const Guid& libid, std::uint16_t major, std::uint16_t minor, LCID lcid,
                       ITypeLib** lib)
{
    if (!lib) return E_POINTER;
    *lib = nullptr;
    const QString libKey = QStringLiteral("TypeLib\\") + guidText(libid);

    // The same major version with at least the asked minor one; the newest such.
    std::optional<std::uint16_t> best;
    for (const QString& v : registry.subKeys(libKey)) {
        std::uint16_t ma = 0, mi = 0;
        // With "1.0", "1.3" and "2.0" registered and 1.1 asked for, "1.3" wins; keys that do not
        // parse are skipped.
        if (parseVersionKey(v, ma, mi) && ma == major && mi >= minor && (!best || mi > *best)) best = mi;
    }
    if (!best) return TYPE_E_LIBNOTREGISTERED;
    const QString base = libKey + QLatin1Char('\\') + versionKey(major, *best);

    // The locale asked for, else its primary language, else the neutral one,
    // else whichever the library was registered with.
    QStringList candidates = {QString::number(lcid, 16), QString::number(lcid & 0x3FF, 16), QStringLiteral("0")};
    for (const QString& sub : registry.subKeys(base)) {
        bool isNumber = false;
        // Non-hex subkeys such as FLAGS and HELPDIR are not locales and are skipped.
        sub.toUInt(&isNumber, 16);
        if (isNumber) candidates << sub;
    }
    for (const QString& c : candidates) {
        const auto path = registry.value(base + QLatin1Char('\\') + c + QLatin1Char('\\') + platformKey);
        // A locale without a path moves the search on to the next candidate.
        if (!path || path->isEmpty()) continue;
        // A registered file is read, or loaded as code, only where nobody but
        // its owner or root could have put it or could change it.
        QString error;
        const LibraryTrust trust = checkRegisteredLibrary(QFile::encodeName(*path).toStdString(), &error);
        // The first candidate with a path ends the search. An Unsafe verdict is logged, any
        // verdict other than Trusted gives TYPE_E_CANTLOADLIBRARY, and otherwise loadTypeLib's
        // result is returned.
        if (trust == LibraryTrust::Unsafe)
            qCWarning(lcAutomation).noquote()
                << QStringLiteral("the registered type library %1 is not loaded: %2").arg(*path, error);
        if (trust != LibraryTrust::Trusted) return TYPE_E_CANTLOADLIBRARY;
        return loadTypeLib(*path, lib);
    }
    return TYPE_E_LIBNOTREGISTERED;
}

HRESULT loadRegTypeLib(const Guid& libid, std::uint16_t major, std::uint16_t minor, LCID lcid, ITypeLib** lib)
{
    ClassRegistry registry;
    return loadRegTypeLib(registry, libid, major, minor, lcid, lib);
}

} // namespace platform
