#pragma once

#include "platform/registry/classregistry.h"

#include <QTemporaryDir>
#include <QtGlobal>

// Points the process's class registry at a file of its own for the lifetime
// of the object, so each test starts from an empty registry.
class TempRegistry {
public:
    TempRegistry() : previous_(qgetenv("QVPLATFORM_REGISTRY")) { qputenv("QVPLATFORM_REGISTRY", file().toLocal8Bit()); }
    ~TempRegistry()
    {
        if (previous_.isEmpty()) qunsetenv("QVPLATFORM_REGISTRY");
        else qputenv("QVPLATFORM_REGISTRY", previous_);
    }
    TempRegistry(const TempRegistry&) = delete;
    TempRegistry& operator=(const TempRegistry&) = delete;

    QString file() const { return dir_.filePath(QStringLiteral("registry.ini")); }
    platform::ClassRegistry registry() const { return platform::ClassRegistry(file()); }

private:
    QTemporaryDir dir_;
    QByteArray previous_;
};
