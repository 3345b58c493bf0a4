// qvregctl [/u] <control library>
// qvregctl --stale [--remove]
//
// Registers a control library by calling its DllRegisterServer, or removes
// its registration with /u (or -u) through DllUnregisterServer. The entries
// go to the class registry of the process ($QVPLATFORM_REGISTRY if set).
// Naming the file on the command line is the user's choice to run its code,
// so a relative path is made absolute here, against the current folder; the
// library itself is then loaded by that absolute path only. A library that
// lies where others than its owner or root could change it is not
// registered: hosts would not load it (platform/module/librarytrust.h).
//
// Prints the entry point's result as 0x%08X with its meaning. Exit code 0
// when it answered S_OK, 1 on any failure.
//
// --stale lists the registry's entries that name a library no host loads
// (missing, named by a relative path, or where others could change it), one
// a line with the reason, and --remove removes them (a class with its ProgIDs,
// a type library version with its interfaces). Exit code 0 when none is left,
// 1 when some are listed and not removed, or the registry cannot be written.

#include "staleentries.h"

#include "platform/com/hresult.h"
#include "platform/module/library.h"
#include "platform/module/librarytrust.h"
#include "platform/ole/oleinterfaces.h"
#include "platform/registry/classregistry.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>
#include <filesystem>
#include <optional>

using namespace platform;

namespace {

const char* meaningOf(HRESULT hr)
{
    switch (hr) {
    case S_OK: return "success";
    case S_FALSE: return "done, with a reservation";
    case SELFREG_E_TYPELIB: return "the type library could not be registered";
    case SELFREG_E_CLASS: return "the classes could not be registered";
    case REGDB_E_WRITEREGDB: return "the registry could not be written";
    case E_ACCESSDENIED: return "access denied";
    case E_OUTOFMEMORY: return "out of memory";
    case E_UNEXPECTED: return "unexpected failure";
    case E_NOTIMPL: return "not implemented";
    case E_FAIL: return "unspecified failure";
    default: return "unknown result";
    }
}

int usage()
{
    std::fprintf(stderr,
                 "usage: qvregctl [/u] <control library>\n"
                 "       qvregctl --stale [--remove]\n"
                 "  registers the control library (its DllRegisterServer);\n"
                 "  /u or -u unregisters it (its DllUnregisterServer);\n"
                 "  --stale lists the entries that name a library no host loads, and\n"
                 "  --remove removes them\n");
    return 1;
}

QByteArray local(const QString& text)
{
    return text.toLocal8Bit();
}

int listStale(bool remove)
{
    platform::ClassRegistry registry;
    // What is listed is what is removed: another process's change waits.
    std::optional<platform::RegistryTransaction> transaction;
    if (remove) transaction.emplace(registry.file());
    const auto stale = regctl::findStaleEntries(registry);
    for (const auto& entry : stale)
        std::printf("%s = %s: %s\n", local(entry.key).constData(), local(entry.library).constData(),
                    local(entry.why).constData());
    if (stale.empty()) {
        std::printf("no stale entries in %s\n", local(registry.file()).constData());
        return 0;
    }
    if (!remove) return 1;
    const bool removed = regctl::removeStaleEntries(registry, stale);
    if (!removed || !transaction->commit()) {
        std::fprintf(stderr, "qvregctl: %s: the stale entries could not be removed\n",
                     local(registry.file()).constData());
        return 1;
    }
    std::printf("removed %zu stale entr%s\n", stale.size(), stale.size() == 1 ? "y" : "ies");
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);

    if (!args.isEmpty() && args.first() == QLatin1String("--stale")) {
        if (args.size() == 1) return listStale(false);
        if (args.size() == 2 && args.at(1) == QLatin1String("--remove")) return listStale(true);
        return usage();
    }

    bool unregister = false;
    QString file;
    for (const QString& arg : args) {
        if (arg.compare(QLatin1String("/u"), Qt::CaseInsensitive) == 0
            || arg.compare(QLatin1String("-u"), Qt::CaseInsensitive) == 0) {
            unregister = true;
        } else if (file.isEmpty() && !arg.isEmpty() && !arg.startsWith(QLatin1String("--"))) {
            file = arg;
        } else {
            return usage();
        }
    }
    if (file.isEmpty()) return usage();

    std::error_code ec;
    const std::filesystem::path path = std::filesystem::absolute(file.toStdString(), ec);
    const QByteArray shown = QString::fromStdString(path.string()).toLocal8Bit();
    if (ec || !std::filesystem::exists(path, ec)) {
        std::fprintf(stderr, "qvregctl: %s: no such file\n", shown.constData());
        return 1;
    }
    if (!std::filesystem::is_regular_file(path, ec)) {
        std::fprintf(stderr, "qvregctl: %s: not a file\n", shown.constData());
        return 1;
    }
    // Registered, the library would be loaded by every host: only from where
    // nobody but its owner or root could have put it or could change it.
    QString unsafe;
    if (!unregister
        && platform::checkRegisteredLibrary(path.lexically_normal(), &unsafe) != platform::LibraryTrust::Trusted) {
        std::fprintf(stderr, "qvregctl: %s: not registered, as hosts would not load it from there: %s\n",
                     shown.constData(), unsafe.toLocal8Bit().constData());
        return 1;
    }

    QString why;
    const ModuleHandle module = loadLibrary(path, &why);
    if (!module) {
        std::fprintf(stderr, "qvregctl: %s: not a loadable library: %s\n", shown.constData(),
                     why.toLocal8Bit().constData());
        return 1;
    }

    const char* entry = unregister ? "DllUnregisterServer" : "DllRegisterServer";
    // Both entry points have the same form.
    const auto call = procAddressAs<DllRegisterServerFn>(module, entry);
    if (!call) {
        std::fprintf(stderr, "qvregctl: %s: the library has no entry point %s\n", shown.constData(), entry);
        freeLibrary(module);
        return 1;
    }
    const HRESULT hr = call();
    std::printf("%s in %s: 0x%08X (%s)\n", entry, shown.constData(), static_cast<unsigned>(hr), meaningOf(hr));
    std::fflush(stdout);
    freeLibrary(module);
    return hr == S_OK ? 0 : 1;
}
