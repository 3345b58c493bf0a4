#include "controlcatalog.h"

#include "platform/automation/typelib.h"
#include "platform/hosting/classlookup.h"
#include "platform/registry/classregistry.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

using namespace platform;

namespace qvcontainer {

namespace {

bool listed(const std::vector<KnownControl>& list, const CLSID& clsid)
{
    return std::any_of(list.begin(), list.end(), [&](const KnownControl& k) { return k.clsid == clsid; });
}

// The classes a library's type library describes as controls, by class id.
struct LibraryControls {
    std::vector<std::pair<CLSID, QString>> classes;
    QString error;
};

LibraryControls controlsOfLibrary(const QString& library)
{
    LibraryControls result;
    ComPtr<ITypeLib> lib;
    if (failed(loadTypeLib(library, lib.put())) || !lib) {
        result.error = QStringLiteral("cannot read the type library of %1").arg(QFileInfo(library).fileName());
        return result;
    }
    for (std::uint32_t i = 0; i < lib->GetTypeInfoCount(); ++i) {
        ComPtr<ITypeInfo> type;
        TypeAttr attr;
        Documentation doc;
        if (failed(lib->GetTypeInfo(i, type.put())) || !type || failed(type->GetTypeAttr(&attr))) continue;
        if (attr.typekind != TKIND_COCLASS || !(attr.wTypeFlags & TYPEFLAG_FCONTROL)) continue;
        type->GetDocumentation(DISPID_UNKNOWN, &doc);
        result.classes.emplace_back(attr.guid, doc.name);
    }
    return result;
}

} // namespace

std::vector<KnownControl> knownControls(const ClassRegistry& registry, const std::vector<QString>& manifestFolders)
{
    std::vector<KnownControl> result;
    for (const QString& key : registry.subKeys(QStringLiteral("CLSID"))) {
        const QString path = QStringLiteral("CLSID\\") + key;
        const auto clsid = CLSID::parse(key.toStdString());
        if (!clsid || !registry.keyExists(path + QStringLiteral("\\Control"))) continue;
        KnownControl k;
        k.clsid = *clsid;
        k.name = registry.value(path).value_or(QString());
        k.library = registry.value(path + QStringLiteral("\\InprocServer32")).value_or(QString());
        k.origin = QStringLiteral("registry");
        result.push_back(k);
    }

    for (const QString& folder : manifestFolders) {
        const QStringList manifests =
            QDir(folder).entryList({QStringLiteral("*") + classManifestSuffix}, QDir::Files, QDir::Name);
        for (const QString& fileName : manifests) {
            const QString file = QDir(folder).filePath(fileName);
            const auto manifest = readClassManifest(file.toStdString());
            if (!manifest) continue;
            const QString library = file.chopped(classManifestSuffix.size());
            const LibraryControls controls = controlsOfLibrary(library);
            for (const CLSID& clsid : manifest->classes) {
                if (listed(result, clsid)) continue;
                KnownControl k{clsid, {}, library, fileName, {}};
                if (!controls.error.isEmpty()) {
                    k.note = controls.error;
                } else {
                    const auto it = std::find_if(controls.classes.begin(), controls.classes.end(),
                                                 [&](const auto& c) { return c.first == clsid; });
                    // Classes the library describes, but not as controls (property pages), are not listed.
                    if (it == controls.classes.end()) continue;
                    k.name = it->second;
                }
                result.push_back(k);
            }
        }
    }
    return result;
}

std::vector<KnownControl> knownControls()
{
    std::vector<QString> folders;
    for (const auto& folder : registrationFreeFolders()) folders.push_back(QString::fromStdString(folder.string()));
    return knownControls(ClassRegistry(), folders);
}

} // namespace qvcontainer
