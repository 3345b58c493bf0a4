/*
 * Writes and removes the registry entries of control and property page classes, and registers type
 * libraries. Each public function has two overloads: one makes its own ClassRegistry, the other
 * takes the caller's, and both do the same work. A class registration starts in
 * registerServerClass, which replaces the class key and writes the type name and server path.
 * Control registration then adds its subkeys and the ProgID key, chaining the writes through one
 * flag.
 */
#include "registration.h"

#include "controllog.h"

#include "platform/automation/typelib.h"
#include "platform/module/resources.h"
#include "platform/registry/classregistry.h"

#include <QStringList>

namespace platform {

namespace {

QString classKey(const CLSID& clsid)
{
    return QStringLiteral("CLSID\\") + QString::fromStdString(clsid.toString());
}

// What every class registration starts with: the type name and the server's
// path. Earlier entries of the class are removed first, so a second
// registration leaves exactly what the first did.
bool registerServerClass(ClassRegistry& registry, ModuleHandle instance, const CLSID& clsid, int typeNameId,
                         std::uint32_t regFlags, QString& typeName, QString& serverPath)
{
    bool found = false;
    // `found` tells a missing string from an empty one; a missing type name returns false before
    // the registry is touched.
    typeName = loadString(instance, typeNameId, &found);
    serverPath = QString::fromStdString(moduleFileName(instance).string());
    if (!found || serverPath.isEmpty()) {
        qCWarning(lcControl) << "no type name string" << typeNameId << "or no module file for"
                             << clsid.toString().c_str();
        return false;
    }
    const QString key = classKey(clsid);
    // Removing the whole key first drops subkeys that an earlier registration wrote, such as an
    // Insertable key that this registration no longer asks for.
    if (registry.keyExists(key)) registry.removeKey(key);
    bool ok = registry.setDefaultValue(key, typeName);
    ok = ok && registry.setDefaultValue(key + QStringLiteral("\\InprocServer32"), serverPath);
    if (ok && (regFlags & afxRegApartmentThreading))
        ok = registry.setValue(key + QStringLiteral("\\InprocServer32"), QStringLiteral("ThreadingModel"),
                               QStringLiteral("Apartment"));
    return ok;
}

bool removeKeyIfPresent(ClassRegistry& registry, const QString& key)
{
    // True when the key was never there, so an absent entry is no failure; otherwise this is the
    // result of the removal itself.
    return !registry.keyExists(key) || registry.removeKey(key);
}

} // namespace

bool AfxOleRegisterControlClass(ClassRegistry& registry, ModuleHandle instance, const CLSID& clsid,
                                const QString& progId, int typeNameId, int bitmapId, std::uint32_t regFlags,
                                std::uint32_t miscStatus, const Guid& libid, std::uint16_t verMajor,
                                std::uint16_t verMinor)
{
    QString typeName, path;
    if (!registerServerClass(registry, instance, clsid, typeNameId, regFlags, typeName, path)) return false;

    const QString key = classKey(clsid);
    const QString clsidText = QString::fromStdString(clsid.toString());
    bool ok = true;
    // Each write runs only while ok is still true, so after the first failure the later writes are
    // skipped while the earlier ones stay. An empty subKey would write the class key's own default
    // value.
    auto set = [&](const QString& subKey, const QString& value) {
        ok = ok && registry.setDefaultValue(subKey.isEmpty() ? key : key + QLatin1Char('\\') + subKey, value);
    };
    // An empty ProgID writes neither this subkey nor the ProgID key below. With bitmapId 1 the
    // bitmap entry reads "<path>, 1", and versions 2 and 1 give Version "2.1".
    if (!progId.isEmpty()) set(QStringLiteral("ProgID"), progId);
    set(QStringLiteral("ToolboxBitmap32"), path + QStringLiteral(", ") + QString::number(bitmapId));
    set(QStringLiteral("MiscStatus"), QStringLiteral("0"));
    set(QStringLiteral("MiscStatus\\1"), QString::number(miscStatus));
    // The Control key carries no value, so createKey is used instead of set.
    ok = ok && registry.createKey(key + QStringLiteral("\\Control"));
    set(QStringLiteral("TypeLib"), QString::fromStdString(libid.toString()));
    set(QStringLiteral("Version"), QString::number(verMajor) + QLatin1Char('.') + QString::number(verMinor));
    if (regFlags & afxRegInsertable) ok = ok && registry.createKey(key + QStringLiteral("\\Insertable"));

    if (!progId.isEmpty()) {
        // The old ProgID key is dropped first for the same reason as the class key, so a repeated
        // registration leaves a single set of entries.
        ok = ok && removeKeyIfPresent(registry, progId);
        ok = ok && registry.setDefaultValue(progId, typeName);
        ok = ok && registry.setDefaultValue(progId + QStringLiteral("\\CLSID"), clsidText);
        if (regFlags & afxRegInsertable) ok = ok && registry.createKey(progId + QStringLiteral("\\Insertable"));
    }
    if (!ok) qCWarning(lcControl) << "writing the registry failed for" << clsidText;
    return ok;
}

bool AfxOleRegisterControlClass(ModuleHandle instance, const CLSID& clsid, const QString& progId, int typeNameId,
                                int bitmapId, std::uint32_t regFlags, std::uint32_t miscStatus, const Guid& libid,
                                std::uint16_t verMajor, std::uint16_t verMinor)
{
    ClassRegistry registry;
    return AfxOleRegisterControlClass(registry, instance, clsid, progId, typeNameId, bitmapId, regFlags, miscStatus,
                                      libid, verMajor, verMinor);
}

bool AfxOleRegisterPropertyPageClass(ClassRegistry& registry, ModuleHandle instance, const CLSID& clsid, int typeNameId,
                                     std::uint32_t regFlags)
{
    QString typeName, path;
    // Only the threading flag is passed on, so afxRegInsertable has no effect on a property page;
    // typeName and path are filled but not used.
    return registerServerClass(registry, instance, clsid, typeNameId, regFlags & afxRegApartmentThreading, typeName,
                               path);
}

bool AfxOleRegisterPropertyPageClass(ModuleHandle instance, const CLSID& clsid, int typeNameId, std::uint32_t regFlags)
{
    ClassRegistry registry;
    return AfxOleRegisterPropertyPageClass(registry, instance, clsid, typeNameId, regFlags);
}

bool AfxOleUnregisterClass(ClassRegistry& registry, const CLSID& clsid, const QString& progId)
{
    bool ok = removeKeyIfPresent(registry, classKey(clsid));
    // The ProgID removal comes first in the && so that it still runs when removing the class key
    // failed; either failure makes the result false.
    if (!progId.isEmpty()) ok = removeKeyIfPresent(registry, progId) && ok;
    return ok;
}

bool AfxOleUnregisterClass(const CLSID& clsid, const QString& progId)
{
    ClassRegistry registry;
    return AfxOleUnregisterClass(registry, clsid, progId);
}

bool AfxOleRegisterTypeLib(ModuleHandle instance, const Guid& libid, const QString& fileName, const QString& helpDir)
{
    // An empty fileName means the module's own file; if that also yields an empty path, the call
    // fails before anything is loaded.
    const QString path = fileName.isEmpty() ? QString::fromStdString(moduleFileName(instance).string()) : fileName;
    if (path.isEmpty()) return false;
    ComPtr<ITypeLib> lib;
    // A load that reports success but hands back no library also counts as a failure.
    if (failed(loadTypeLib(path, lib.put())) || !lib) {
        qCWarning(lcControl) << "no type library in" << path;
        return false;
    }
    LibAttr attr;
    // The library found in the file must be `libid`; otherwise a different library would be
    // registered and `libid` would stay unregistered.
    if (failed(lib->GetLibAttr(&attr)) || attr.guid != libid) {
        qCWarning(lcControl) << "the type library in" << path << "is not" << libid.toString().c_str();
        return false;
    }
    return succeeded(registerTypeLib(lib.get(), path, helpDir));
}

bool AfxOleUnregisterTypeLib(const Guid& libid, std::uint16_t verMajor, std::uint16_t verMinor, LCID lcid)
{
    return succeeded(unregisterTypeLib(libid, verMajor, verMinor, lcid));
}

} // namespace platform
