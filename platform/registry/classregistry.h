#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>

namespace platform {

// The class registry: a tree of keys, each with a default value and named
// string values, kept in an ini file. Paths are written as in the component
// model's registry, with backslashes: "CLSID\\{...}\\InprocServer32". Names are
// compared as written. A missing or damaged file reads as an empty registry;
// a damaged file is moved aside to "<file>.damaged" before the first write, so
// nothing in it is lost. Anything but a regular file in the file's place
// (a folder, a pipe) counts as damaged. Changes are safe against other
// processes changing the same file: each holds "<file>.lock" from its read to
// its atomic write, and waits up to ten seconds for another to finish.
class ClassRegistry {
public:
    // The registry in `file`.
    explicit ClassRegistry(QString file);
    // The process's registry: $QVPLATFORM_REGISTRY if set, else classes.ini in
    // the user's configuration folder under "qvplatform".
    ClassRegistry();

    static QString defaultFile();
    const QString& file() const { return file_; }

    // Creates the key and every missing key above it.
    bool createKey(const QString& path);
    // Sets a value, creating the key; an empty name sets the default value.
    bool setValue(const QString& path, const QString& name, const QString& value);
    bool setDefaultValue(const QString& path, const QString& value) { return setValue(path, {}, value); }

    bool keyExists(const QString& path) const;
    // The value, or nothing when the key or value does not exist. A key
    // without a default value gives an empty default.
    std::optional<QString> value(const QString& path, const QString& name = {}) const;
    QStringList subKeys(const QString& path) const;
    QStringList valueNames(const QString& path) const;

    // Removes a key with everything below it; false if it did not exist.
    bool removeKey(const QString& path);
    bool removeValue(const QString& path, const QString& name);

private:
    QString file_;
};

// A registry file's content: every key, by its path without empty parts,
// with its values by name ("@" names the default value).
using RegistryTree = std::map<QString, std::map<QString, QString>>;

// Reads a registry file's bytes; nothing when they are damaged: larger than a
// registry file may be (16 MiB), not UTF-8, a value before the first key, an
// empty key, or any line that fits no form.
std::optional<RegistryTree> parseRegistryFile(QByteArrayView bytes);

// The bytes ClassRegistry writes for a tree; parseRegistryFile reads them back
// to the same tree.
QByteArray registryFileBytes(const RegistryTree& tree);

} // namespace platform
