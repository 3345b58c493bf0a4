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
// its atomic write, and waits up to ten seconds for another to finish;
// RegistryTransaction holds it over several. A change that fails says why in
// the log: the lock held by another process, a folder or file the user may not
// write.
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

// Holds the registry file's lock over changes that belong together (a whole
// registration or unregistration), so that another process sees all of them
// or none. While it is open, every ClassRegistry of this thread on the same
// file reads and changes the transaction's copy of the file, which is written
// back once, when the transaction commits or ends. A transaction begun while
// another is open on the same file on this thread joins it; the outer one
// writes.
class RegistryTransaction {
public:
    // Takes the lock of `file` (waiting as a change does) and reads the file.
    explicit RegistryTransaction(const QString& file = ClassRegistry::defaultFile());
    // Commits what was not yet committed.
    ~RegistryTransaction();
    RegistryTransaction(const RegistryTransaction&) = delete;
    RegistryTransaction& operator=(const RegistryTransaction&) = delete;

    // Whether the lock was taken. Without it every change through the
    // transaction's file fails at once, with the reason logged once.
    bool isOpen() const;
    // Writes the changes made so far and lets the lock go; the registry's
    // classes then work on the file again. False, with the reason logged,
    // when the transaction never opened or its changes could not be written:
    // then none of them reached the file. A joined transaction only answers
    // whether the outer one is still open.
    bool commit();

    struct State;

private:
    State* state_ = nullptr;
    bool joined_ = false;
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
