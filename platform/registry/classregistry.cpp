#include "classregistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QSet>
#include <QStandardPaths>
#include <QStringDecoder>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

Q_LOGGING_CATEGORY(lcRegistry, "platform.registry", QtWarningMsg)

namespace platform {

namespace {

// The file is an ini-like text, one section per key and one line per value:
//
//   [CLSID\{...}\InprocServer32]
//   @=/usr/lib/games/vorbix/libqvdeck32.so
//   ThreadingModel=Apartment
//
// "@" is the default value. In names, '\', '=' and line breaks are escaped
// with a backslash; in values, '\' and line breaks. Any line that fits none of
// these forms makes the whole file damaged.
const QString defaultName = QStringLiteral("@");

// A registry file is small; a larger one is not ours and is treated as damaged.
constexpr qint64 maxFileSize = 16 << 20;

using Values = std::map<QString, QString>;
using Tree = RegistryTree; // every existing key, by its normalised path

QString normalise(const QString& path)
{
    return path.split(QLatin1Char('\\'), Qt::SkipEmptyParts).join(QLatin1Char('\\'));
}

QString storedName(const QString& name)
{
    return name.isEmpty() ? defaultName : name;
}

QString escape(const QString& text, bool isName)
{
    QString out;
    for (QChar c : text) {
        if (c == QLatin1Char('\\')) out += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\n')) out += QStringLiteral("\\n");
        else if (c == QLatin1Char('\r')) out += QStringLiteral("\\r");
        else if (isName && c == QLatin1Char('=')) out += QStringLiteral("\\=");
        else out += c;
    }
    return out;
}

// Splits "name=value" at the first unescaped '=' and unescapes both parts.
bool parseEntry(QStringView line, QString& name, QString& value)
{
    QString* out = &name;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c == QLatin1Char('\\')) {
            if (++i >= line.size()) return false;
            const QChar e = line[i];
            if (e == QLatin1Char('n')) *out += QLatin1Char('\n');
            else if (e == QLatin1Char('r')) *out += QLatin1Char('\r');
            else if (e == QLatin1Char('\\') || e == QLatin1Char('=')) *out += e;
            else return false;
        } else if (c == QLatin1Char('=') && out == &name) {
            out = &value;
        } else {
            *out += c;
        }
    }
    return out == &value && !name.isEmpty();
}

enum class ReadResult { Ok, Missing, Damaged, Unreadable };

ReadResult readTree(const QString& file, Tree& tree)
{
    tree.clear();
    const QFileInfo info(file);
    if (!info.exists()) return ReadResult::Missing;
    // A folder, device or pipe in the file's place is no registry: opening a
    // pipe would wait for a writer for ever.
    if (!info.isFile() || info.size() > maxFileSize) return ReadResult::Damaged;
    // A file the user may not read is no damaged file: it is left where it is.
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return ReadResult::Unreadable;
    std::optional<Tree> read = parseRegistryFile(f.readAll());
    if (!read) return ReadResult::Damaged;
    tree = std::move(*read);
    return ReadResult::Ok;
}

// Reads the tree for a change. A damaged file is moved aside first, so that
// writing starts afresh without destroying what was there.
bool readForWrite(const QString& file, Tree& tree)
{
    const ReadResult read = readTree(file, tree);
    if (read == ReadResult::Unreadable) {
        qCWarning(lcRegistry).noquote() << "cannot change the registry file" << file << ": the user may not read it";
        return false;
    }
    if (read != ReadResult::Damaged) return true;
    const QString aside = file + QStringLiteral(".damaged");
    QFile::remove(aside);
    if (!QFile::rename(file, aside)) {
        qCWarning(lcRegistry) << "cannot move the damaged registry file aside:" << file;
        return false;
    }
    qCWarning(lcRegistry) << "damaged registry file moved to" << aside;
    tree.clear();
    return true;
}

bool writeTree(const QString& file, const Tree& tree)
{
    QSaveFile out(file);
    const QByteArray bytes = registryFileBytes(tree);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
        qCWarning(lcRegistry).noquote() << "cannot write the registry file" << file << ":" << out.errorString();
        return false;
    }
    return true;
}

void addKeyWithParents(Tree& tree, const QString& key)
{
    qsizetype pos = -1;
    while ((pos = key.indexOf(QLatin1Char('\\'), pos + 1)) >= 0) tree[key.left(pos)];
    tree[key];
}

bool isBelow(const QString& candidate, const QString& key)
{
    return candidate.size() > key.size() && candidate.startsWith(key) && candidate[key.size()] == QLatin1Char('\\');
}

// Every change reads the whole file, changes the tree and writes it back
// (through QSaveFile, so a reader sees the old file or the new one, never a
// half-written one). Two processes changing the registry at once would each
// write back a tree without the other's change, so a change holds a lock file
// beside the registry from its read to its write. A lock left by a process
// that died is taken over.
constexpr int lockWaitMs = 10000;

bool lockForChange(QLockFile& lock, const QString& file)
{
    const QString folder = QFileInfo(file).absolutePath();
    QDir().mkpath(folder);
    if (lock.tryLock(lockWaitMs)) return true;
    // Only a lock that stays taken is another process's; a lock file that
    // cannot be made at all says the user may not change the registry here.
    switch (lock.error()) {
    case QLockFile::LockFailedError:
        qCWarning(lcRegistry).noquote() << "registry file is locked by another process:" << file;
        break;
    case QLockFile::PermissionError:
        qCWarning(lcRegistry).noquote() << "cannot change the registry file" << file
                                        << ": no permission to create its lock file in" << folder;
        break;
    default:
        qCWarning(lcRegistry).noquote() << "cannot change the registry file" << file
                                        << ": its lock file cannot be created in" << folder;
        break;
    }
    return false;
}

} // namespace

// A transaction's lock and its copy of the file, found by the file's name
// from the ClassRegistry calls made on its thread while it is open.
struct RegistryTransaction::State {
    QString file;
    QLockFile lock;
    bool open = false;
    bool changed = false;
    Tree tree;

    explicit State(const QString& registryFile) : file(registryFile), lock(registryFile + QStringLiteral(".lock")) {}
};

namespace {

thread_local std::vector<RegistryTransaction::State*> openTransactions;

RegistryTransaction::State* transactionOn(const QString& file)
{
    for (RegistryTransaction::State* state : openTransactions)
        if (state->file == file) return state;
    return nullptr;
}

template <class Change>
bool changeTree(const QString& file, Change&& change)
{
    if (RegistryTransaction::State* transaction = transactionOn(file)) {
        if (!transaction->open || !change(transaction->tree)) return false;
        transaction->changed = true;
        return true;
    }
    QLockFile lock(file + QStringLiteral(".lock"));
    if (!lockForChange(lock, file)) return false;
    Tree tree;
    if (!readForWrite(file, tree)) return false;
    if (!change(tree)) return false;
    return writeTree(file, tree);
}

Tree readOnly(const QString& file)
{
    if (const RegistryTransaction::State* transaction = transactionOn(file); transaction && transaction->open)
        return transaction->tree;
    Tree tree;
    const ReadResult read = readTree(file, tree);
    if (read == ReadResult::Damaged || read == ReadResult::Unreadable) {
        // Said once per file: a host looks classes up many times.
        static std::mutex mutex;
        static QSet<QString> reported;
        std::lock_guard lock(mutex);
        if (!reported.contains(file)) {
            reported.insert(file);
            if (read == ReadResult::Damaged) qCWarning(lcRegistry) << "ignoring damaged registry file" << file;
            else qCWarning(lcRegistry) << "ignoring the registry file" << file << ": the user may not read it";
        }
        tree.clear();
    }
    return tree;
}

} // namespace

std::optional<RegistryTree> parseRegistryFile(QByteArrayView bytes)
{
    if (bytes.size() > maxFileSize) return std::nullopt;
    QStringDecoder decode(QStringDecoder::Utf8);
    const QString text = decode(bytes);
    if (decode.hasError()) return std::nullopt;

    RegistryTree tree;
    Values* current = nullptr;
    for (QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char(';'))) continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            const QString key = normalise(line.mid(1, line.size() - 2).toString());
            if (key.isEmpty()) return std::nullopt;
            current = &tree[key];
            continue;
        }
        QString name, value;
        if (!current || !parseEntry(line, name, value)) return std::nullopt;
        (*current)[name] = value;
    }
    return tree;
}

QByteArray registryFileBytes(const RegistryTree& tree)
{
    QString text = QStringLiteral("; class registry\n");
    for (const auto& [key, values] : tree) {
        text += QLatin1Char('[') + key + QStringLiteral("]\n");
        for (const auto& [name, value] : values)
            text += escape(name, true) + QLatin1Char('=') + escape(value, false) + QLatin1Char('\n');
    }
    return text.toUtf8();
}

RegistryTransaction::RegistryTransaction(const QString& file)
{
    state_ = transactionOn(file);
    if (state_) {
        joined_ = true;
        return;
    }
    state_ = new State(file);
    openTransactions.push_back(state_);
    state_->open = lockForChange(state_->lock, file) && readForWrite(file, state_->tree);
}

RegistryTransaction::~RegistryTransaction()
{
    commit();
}

bool RegistryTransaction::isOpen() const
{
    // A joined transaction's state is the outer one's, gone once that commits.
    return state_ && std::find(openTransactions.begin(), openTransactions.end(), state_) != openTransactions.end()
        && state_->open;
}

bool RegistryTransaction::commit()
{
    if (joined_) {
        const bool open = isOpen();
        state_ = nullptr;
        return open;
    }
    if (!state_) return false;
    std::erase(openTransactions, state_);
    const std::unique_ptr<State> state(std::exchange(state_, nullptr));
    if (!state->open) return false;
    return !state->changed || writeTree(state->file, state->tree);
}

ClassRegistry::ClassRegistry(QString file) : file_(std::move(file)) {}

ClassRegistry::ClassRegistry() : ClassRegistry(defaultFile()) {}

QString ClassRegistry::defaultFile()
{
    const QByteArray overridden = qgetenv("QVPLATFORM_REGISTRY");
    if (!overridden.isEmpty()) return QString::fromLocal8Bit(overridden);
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/qvplatform/classes.ini");
}

bool ClassRegistry::createKey(const QString& path)
{
    const QString key = normalise(path);
    if (key.isEmpty()) return false;
    return changeTree(file_, [&](Tree& tree) {
        addKeyWithParents(tree, key);
        return true;
    });
}

bool ClassRegistry::setValue(const QString& path, const QString& name, const QString& value)
{
    const QString key = normalise(path);
    if (key.isEmpty()) return false;
    return changeTree(file_, [&](Tree& tree) {
        addKeyWithParents(tree, key);
        tree[key][storedName(name)] = value;
        return true;
    });
}

bool ClassRegistry::keyExists(const QString& path) const
{
    const Tree tree = readOnly(file_);
    return tree.count(normalise(path)) > 0;
}

std::optional<QString> ClassRegistry::value(const QString& path, const QString& name) const
{
    const Tree tree = readOnly(file_);
    const auto key = tree.find(normalise(path));
    if (key == tree.end()) return std::nullopt;
    const auto v = key->second.find(storedName(name));
    if (v != key->second.end()) return v->second;
    if (name.isEmpty()) return QString(); // a key without a default value reads as empty
    return std::nullopt;
}

QStringList ClassRegistry::subKeys(const QString& path) const
{
    const QString key = normalise(path);
    QStringList result;
    for (const auto& [candidate, values] : readOnly(file_)) {
        if (key.isEmpty() ? !candidate.contains(QLatin1Char('\\'))
                          : isBelow(candidate, key) && !candidate.mid(key.size() + 1).contains(QLatin1Char('\\')))
            result << candidate.mid(key.isEmpty() ? 0 : key.size() + 1);
    }
    return result;
}

QStringList ClassRegistry::valueNames(const QString& path) const
{
    const Tree tree = readOnly(file_);
    const auto key = tree.find(normalise(path));
    QStringList names;
    if (key == tree.end()) return names;
    for (const auto& [name, value] : key->second)
        if (name != defaultName) names << name;
    return names;
}

bool ClassRegistry::removeKey(const QString& path)
{
    const QString key = normalise(path);
    if (key.isEmpty()) return false;
    return changeTree(file_, [&](Tree& tree) {
        if (!tree.count(key)) return false;
        std::erase_if(tree, [&](const auto& entry) { return entry.first == key || isBelow(entry.first, key); });
        return true;
    });
}

bool ClassRegistry::removeValue(const QString& path, const QString& name)
{
    const QString key = normalise(path);
    if (name.isEmpty()) return false;
    return changeTree(file_, [&](Tree& tree) {
        const auto k = tree.find(key);
        return k != tree.end() && k->second.erase(name) > 0;
    });
}

} // namespace platform
