/*
 * Tracks loaded modules through the dynamic loader: a ModuleHandle is the base address of a loaded
 * image, found with dladdr. loadLibrary opens an absolute path and records each dlopen handle
 * under the module's base in a mutex-guarded map; freeLibrary closes the most recently recorded
 * one, so loads and frees pair up like a reference count. findLoadedModule, moduleFileName and
 * procAddress work from the loader's own lists and never touch that map.
 */
#include "library.h"

#include <QFileInfo>
#include <QLoggingCategory>

#include <dlfcn.h>
#include <link.h>

#include <map>
#include <mutex>
#include <vector>

Q_LOGGING_CATEGORY(lcModule, "platform.module", QtWarningMsg)

namespace platform {

namespace {

// The dlopen handles behind the references loadLibrary handed out, by module.
struct LoadedLibraries {
    std::mutex mutex;
    std::map<const void*, std::vector<void*>> handles;
};

LoadedLibraries& loaded()
{
    static LoadedLibraries instance;
    return instance;
}

ModuleHandle moduleOfLinkMap(const link_map* map)
{
    // l_ld is the address of the module's dynamic section.
    if (!map) return {};
    // The dynamic section lies inside the module's image.
    return moduleContaining(map->l_ld);
}

} // namespace

ModuleHandle moduleContaining(const void* address)
{
    Dl_info info{};
    if (!address || dladdr(address, &info) == 0) return {};
    return ModuleHandle(info.dli_fbase);
}

ModuleHandle programModule()
{
    // Computed once; dlopen(nullptr) gives the running program, whose handle is closed again after
    // its link map is read.
    static const ModuleHandle program = [] {
        void* self = dlopen(nullptr, RTLD_LAZY);
        link_map* map = nullptr;
        if (self) dlinfo(self, RTLD_DI_LINKMAP, &map);
        ModuleHandle m = moduleOfLinkMap(map);
        if (self) dlclose(self);
        return m;
    }();
    return program;
}

std::filesystem::path moduleFileName(ModuleHandle module)
{
    if (!module) return {};
    if (module == programModule()) {
        std::error_code ec;
        auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        return ec ? std::filesystem::path() : exe;
    }
    Dl_info info{};
    // A handle that is not the start of a loaded image gives no name. When canonical fails, the
    // loader's name is returned as it is.
    if (dladdr(module.base(), &info) == 0 || !info.dli_fname || info.dli_fbase != module.base()) return {};
    std::error_code ec;
    auto path = std::filesystem::canonical(info.dli_fname, ec);
    return ec ? std::filesystem::path(info.dli_fname) : path;
}

// Example: "/usr/lib/libZolRes32.so.1" lowers to "libzolres32.so.1", loses "lib" to
// "zolres32.so.1", and is cut at the first dot to "zolres32".
QString moduleBaseName(const std::filesystem::path& file)
{
    QString name = QString::fromStdString(file.filename().string()).toLower();
    if (name.startsWith(QLatin1String("lib"))) name.remove(0, 3);
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (dot >= 0) name.truncate(dot);
    return name;
}

ModuleHandle loadLibrary(const std::filesystem::path& absolutePath, QString* error)
{
    auto fail = [&](const QString& why) {
        qCWarning(lcModule) << "cannot load" << QString::fromStdString(absolutePath.string()) << ":" << why;
        if (error) *error = why;
        return ModuleHandle();
    };
    if (!absolutePath.is_absolute()) return fail(QStringLiteral("only an absolute path may be loaded"));
    std::error_code ec;
    if (!std::filesystem::is_regular_file(absolutePath, ec)) return fail(QStringLiteral("no such file"));

    // RTLD_NOW resolves every symbol before returning; RTLD_LOCAL keeps the library's symbols out
    // of the global namespace.
    void* handle = dlopen(absolutePath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) return fail(QString::fromLocal8Bit(dlerror()));
    link_map* map = nullptr;
    if (dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || !map) {
        dlclose(handle);
        return fail(QStringLiteral("the loader gives no information on the library"));
    }
    const ModuleHandle module = moduleOfLinkMap(map);
    if (!module) {
        dlclose(handle);
        return fail(QStringLiteral("the library's image cannot be found"));
    }
    auto& libs = loaded();
    std::lock_guard lock(libs.mutex);
    // Each load of the same file adds one more handle under the same base.
    libs.handles[module.base()].push_back(handle);
    return module;
}

bool freeLibrary(ModuleHandle module)
{
    void* handle = nullptr;
    {
        auto& libs = loaded();
        std::lock_guard lock(libs.mutex);
        auto it = libs.handles.find(module.base());
        // False for a module this code did not load, such as the program itself, or one already
        // freed as often as it was loaded.
        if (it == libs.handles.end() || it->second.empty()) return false;
        handle = it->second.back();
        it->second.pop_back();
        if (it->second.empty()) libs.handles.erase(it);
    }
    // Outside the lock: unloading runs the library's destructors, which may call back here.
    return dlclose(handle) == 0;
}

ModuleHandle findLoadedModule(const QString& name)
{
    // Any spelling that reduces to the same base name matches: "libzolres32.so" and "ZOLRES32"
    // both look for "zolres32".
    const QString wanted = moduleBaseName(name.toStdString());
    if (wanted.isEmpty()) return {};
    if (moduleBaseName(moduleFileName(programModule())) == wanted) return programModule();

    // Collect an address inside each module first; dladdr may not be called
    // while the loader's list is being walked.
    struct Candidate {
        std::string path;
        const void* address;
    };
    std::vector<Candidate> candidates;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            auto* out = static_cast<std::vector<Candidate>*>(data);
            // Entries without a name are skipped; the program was checked by name above. The
            // address taken is that of the first loadable segment.
            if (!info->dlpi_name || !*info->dlpi_name) return 0;
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                if (info->dlpi_phdr[i].p_type == PT_LOAD) {
                    out->push_back(
                        {info->dlpi_name, reinterpret_cast<const void*>(info->dlpi_addr + info->dlpi_phdr[i].p_vaddr)});
                    break;
                }
            }
            return 0;
        },
        &candidates);
    // The first match in the loader's order wins.
    for (const auto& c : candidates) {
        if (moduleBaseName(c.path) == wanted) return moduleContaining(c.address);
    }
    return {};
}

void* procAddress(ModuleHandle module, const char* symbol)
{
    if (!module || !symbol) return nullptr;
    const auto path = moduleFileName(module);
    void* handle =
        module == programModule() ? dlopen(nullptr, RTLD_LAZY) : dlopen(path.c_str(), RTLD_LAZY | RTLD_NOLOAD);
    if (!handle) return nullptr;
    void* address = dlsym(handle, symbol);
    dlclose(handle);
    // A symbol found through the module's dependencies belongs to another module.
    if (address && moduleContaining(address) != module) return nullptr;
    return address;
}

} // namespace platform
