#pragma once

// libqvdeck32.so as a host meets it: loaded by its absolute path for the
// life of the test program, reached through its four entry points only. And
// a class registry and profile folder of each test's own.

#include "platform/com/comptr.h"
#include "platform/module/library.h"
#include "platform/ole/oleinterfaces.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>

#include <filesystem>

namespace cardtest {

using namespace platform;

struct CardLibrary {
    ModuleHandle module;
    DllGetClassObjectFn getClassObject = nullptr;
    DllCanUnloadNowFn canUnloadNow = nullptr;
    DllRegisterServerFn registerServer = nullptr;
    DllUnregisterServerFn unregisterServer = nullptr;

    static const std::filesystem::path& path()
    {
        static const std::filesystem::path file = QVDECK32_PATH;
        return file;
    }

    static CardLibrary& get()
    {
        static CardLibrary library = [] {
            CardLibrary l;
            l.module = loadLibrary(path());
            if (l.module) {
                l.getClassObject = procAddressAs<DllGetClassObjectFn>(l.module, "DllGetClassObject");
                l.canUnloadNow = procAddressAs<DllCanUnloadNowFn>(l.module, "DllCanUnloadNow");
                l.registerServer = procAddressAs<DllRegisterServerFn>(l.module, "DllRegisterServer");
                l.unregisterServer = procAddressAs<DllUnregisterServerFn>(l.module, "DllUnregisterServer");
            }
            return l;
        }();
        return library;
    }

    bool loaded() const { return module && getClassObject && canUnloadNow && registerServer && unregisterServer; }

    ComPtr<IClassFactory> factory(const CLSID& clsid) const
    {
        ComPtr<IClassFactory> f;
        if (getClassObject) getClassObject(clsid, IClassFactory::iid, f.putVoid());
        return f;
    }

    ComPtr<IUnknown> create(const CLSID& clsid) const
    {
        ComPtr<IUnknown> object;
        if (const auto f = factory(clsid)) f->CreateInstance(nullptr, IUnknown::iid, object.putVoid());
        return object;
    }
};

// Points an environment variable at a file or folder of the test's own for
// the lifetime of the object.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const QString& value) : name_(name), previous_(qgetenv(name))
    {
        hadValue_ = qEnvironmentVariableIsSet(name);
        qputenv(name, value.toLocal8Bit());
    }
    ~ScopedEnvironment()
    {
        if (hadValue_) qputenv(name_, previous_);
        else qunsetenv(name_);
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    const char* name_;
    QByteArray previous_;
    bool hadValue_ = false;
};

// An empty class registry and an empty profile folder.
struct TempRegistry {
    QTemporaryDir dir;
    ScopedEnvironment registry{"QVPLATFORM_REGISTRY", dir.filePath(QStringLiteral("classes.ini"))};
    ScopedEnvironment profiles{"QVPLATFORM_PROFILE_DIR", dir.filePath(QStringLiteral("profiles"))};

    QString registryFile() const { return dir.filePath(QStringLiteral("classes.ini")); }
    bool writeProfile(const QString& name, const QByteArray& content) const
    {
        QDir().mkpath(dir.filePath(QStringLiteral("profiles")));
        QFile file(dir.filePath(QStringLiteral("profiles/") + name));
        return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
    }
};

} // namespace cardtest
