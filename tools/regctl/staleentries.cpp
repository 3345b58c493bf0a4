/*
 * Scans the class registry for class servers and type library files that checkRegisteredLibrary
 * does not accept as Trusted, and deletes those entries. findStaleEntries walks
 * CLSID\*\InprocServer32 and TypeLib\<id>\<version>\<locale>\linux and skips values that are
 * absent or empty. removeStaleEntries takes the list that findStaleEntries returned and handles it
 * entry by entry, in order. A failed removal only clears the result, so the remaining entries are
 * still tried.
 */
#include "staleentries.h"

#include "platform/automation/typelib.h"
#include "platform/module/librarytrust.h"

#include <QFile>

namespace regctl {

namespace {

// Why a host will not load `library`, or empty when it will.
QString whyStale(const QString& library)
{
    QString why;
    // encodeName turns the registry's text path into the file system's byte form before the trust
    // check.
    if (platform::checkRegisteredLibrary(QFile::encodeName(library).toStdString(), &why)
        == platform::LibraryTrust::Trusted)
        return {};
    return why;
}

bool isHexNumber(const QString& text)
{
    bool ok = false;
    // Base 16, so locale keys such as "0" or "409" pass, while an empty name or one with non-hex
    // characters fails.
    text.toUInt(&ok, 16);
    return ok;
}

} // namespace

std::vector<StaleEntry> findStaleEntries(const platform::ClassRegistry& registry)
{
    std::vector<StaleEntry> found;
    for (const QString& clsid : registry.subKeys(QStringLiteral("CLSID"))) {
        const QString key = QStringLiteral("CLSID\\%1\\InprocServer32").arg(clsid);
        const auto library = registry.value(key);
        // A class without a server path is not reported, since no library is named.
        if (!library || library->isEmpty()) continue;
        const QString why = whyStale(*library);
        if (!why.isEmpty()) found.push_back({StaleEntry::Kind::Class, clsid, {}, key, *library, why});
    }
    for (const QString& libid : registry.subKeys(QStringLiteral("TypeLib"))) {
        const QString libKey = QStringLiteral("TypeLib\\") + libid;
        for (const QString& version : registry.subKeys(libKey)) {
            const QString versionKey = libKey + QLatin1Char('\\') + version;
            for (const QString& locale : registry.subKeys(versionKey)) {
                // Only locale subkeys of a version hold a library path; any other subkey name is
                // skipped.
                if (!isHexNumber(locale)) continue;
                const QString key = versionKey + QLatin1Char('\\') + locale + QStringLiteral("\\linux");
                const auto library = registry.value(key);
                if (!library || library->isEmpty()) continue;
                const QString why = whyStale(*library);
                if (!why.isEmpty())
                    found.push_back({StaleEntry::Kind::TypeLibrary, libid, version, key, *library, why});
            }
        }
    }
    return found;
}

bool removeStaleEntries(platform::ClassRegistry& registry, const std::vector<StaleEntry>& entries)
{
    bool ok = true;
    for (const StaleEntry& entry : entries) {
        if (entry.kind == StaleEntry::Kind::Class) {
            // The ProgIDs that name the class go with it.
            for (const QString& root : registry.subKeys(QString())) {
                const auto named = registry.value(root + QStringLiteral("\\CLSID"));
                if (named && named->compare(entry.id, Qt::CaseInsensitive) == 0) ok = registry.removeKey(root) && ok;
            }
            const QString classKey = QStringLiteral("CLSID\\") + entry.id;
            // An already-missing class key is not counted as a failure.
            if (registry.keyExists(classKey)) ok = registry.removeKey(classKey) && ok;
            continue;
        }
        const auto libid = platform::Guid::parse(entry.id.toStdString());
        const QStringList parts = entry.version.split(QLatin1Char('.'));
        bool majorOk = false, minorOk = false;
        // Version parts are hex, so "1.a" gives major 1 and minor 10.
        const uint major = parts.value(0).toUInt(&majorOk, 16);
        const uint minor = parts.value(1).toUInt(&minorOk, 16);
        const QString versionKey = QStringLiteral("TypeLib\\%1\\%2").arg(entry.id, entry.version);
        if (!registry.keyExists(versionKey)) continue; // another locale of the same version went first
        // Only a version with major above zero and both parts within 16 bits goes to
        // unregisterTypeLib, with locale 0. For example, "0.1" or "x.y" has its version key
        // deleted directly instead.
        if (libid && majorOk && minorOk && major > 0 && major <= 0xFFFF && minor <= 0xFFFF) {
            ok = platform::succeeded(
                     platform::unregisterTypeLib(registry, *libid, std::uint16_t(major), std::uint16_t(minor), 0))
                && ok;
        } else {
            ok = registry.removeKey(versionKey) && ok;
        }
    }
    return ok;
}

} // namespace regctl
