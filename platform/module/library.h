#pragma once

#include <QString>

#include <filesystem>

namespace platform {

// Identifies a loaded module (a shared library or the program itself) by the
// address its image is mapped at, so a module can find its own handle from any
// address inside it. A null handle means "no module".
class ModuleHandle {
public:
    ModuleHandle() = default;
    explicit ModuleHandle(const void* base) : base_(base) {}

    const void* base() const { return base_; }
    explicit operator bool() const { return base_ != nullptr; }
    friend bool operator==(ModuleHandle, ModuleHandle) = default;

private:
    const void* base_ = nullptr;
};

// The module whose image contains `address` (a function or variable of it).
ModuleHandle moduleContaining(const void* address);

// The program's own module.
ModuleHandle programModule();

// The absolute file path a loaded module was mapped from; empty for a null or
// unknown handle.
std::filesystem::path moduleFileName(ModuleHandle module);

// A module's name as resources and look-ups know it: the file name in lower
// case, without a leading "lib" and without ".so…", ".dll" or ".exe".
// "libqvdeck32.so" and "QVDECK32.DLL" both give "qvdeck32".
QString moduleBaseName(const std::filesystem::path& file);

// Loads a shared library and adds a reference to it. Only an absolute path is
// accepted: a bare or relative name would let whatever file the search path or
// the current folder offers be loaded as code. On failure returns a null handle
// and, if `error` is given, says why.
ModuleHandle loadLibrary(const std::filesystem::path& absolutePath, QString* error = nullptr);

// Drops one reference taken by loadLibrary; the library is unmapped with its last.
bool freeLibrary(ModuleHandle module);

// An already loaded module by name ("ZOLRES32.DLL", "libzolres32.so" or
// "zolres32"), compared by moduleBaseName. Takes no reference and never loads.
ModuleHandle findLoadedModule(const QString& name);

// An exported symbol of a loaded module, or null.
void* procAddress(ModuleHandle module, const char* symbol);

template <class Fn>
Fn procAddressAs(ModuleHandle module, const char* symbol)
{
    return reinterpret_cast<Fn>(procAddress(module, symbol));
}

} // namespace platform
