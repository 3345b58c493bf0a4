/*
 * Looks up one entry of an ini-style profile file and falls back to a default on any failure. A
 * bare file name is first resolved against profileFolder(). The file is read whole and scanned by
 * privateProfileStringFromBytes, where every lookup ends. The buffer version copies that result
 * into the caller's char array.
 */
#include "privateprofile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

// Profile files are small; anything larger is not one and is not read.
constexpr qint64 maxProfileSize = 1 << 20;

QString resolveFile(const QString& file)
{
    // A name with any folder part is used as given, relative or not; only bare names are looked up
    // in the profile folder.
    if (QFileInfo(file).isAbsolute() || file.contains(QLatin1Char('/'))) return file;
    const QDir folder(profileFolder());
    if (folder.exists(file)) return folder.filePath(file);
    // An exact name wins; otherwise the first file whose name matches without regard to case is
    // used, and with no match the name as given is joined to the folder, so the later open fails
    // and the fallback is returned.
    const QStringList entries = folder.entryList(QDir::Files);
    const auto match = std::find_if(entries.begin(), entries.end(),
                                    [&](const QString& e) { return e.compare(file, Qt::CaseInsensitive) == 0; });
    return folder.filePath(match != entries.end() ? *match : file);
}

} // namespace

QString profileFolder()
{
    const QByteArray overridden = qgetenv("QVPLATFORM_PROFILE_DIR");
    if (!overridden.isEmpty()) return QString::fromLocal8Bit(overridden);
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/qvplatform");
}

QString privateProfileString(const QString& section, const QString& entry, const QString& fallback, const QString& file)
{
    QFile f(resolveFile(file));
    if (f.size() > maxProfileSize || !f.open(QIODevice::ReadOnly)) return fallback;
    return privateProfileStringFromBytes(section, entry, fallback, f.readAll());
}

QString privateProfileStringFromBytes(const QString& section, const QString& entry, const QString& fallback,
                                      QByteArrayView bytes)
{
    if (bytes.size() > maxProfileSize) return fallback;
    bool inSection = false;
    while (!bytes.isEmpty()) {
        const qsizetype end = bytes.indexOf('\n');
        // Trimming also drops a trailing '\r', so files with CRLF line ends read the same.
        const QString line = QString::fromLocal8Bit(end < 0 ? bytes : bytes.first(end)).trimmed();
        bytes = end < 0 ? QByteArrayView() : bytes.sliced(end + 1);
        if (line.isEmpty() || line.startsWith(QLatin1Char(';'))) continue;
        if (line.startsWith(QLatin1Char('['))) {
            const qsizetype close = line.indexOf(QLatin1Char(']'));
            // For "[Files]" close is 6, so mid(1, 5) gives "Files"; a header without ']' takes the
            // rest of the line.
            const QString name = line.mid(1, close < 0 ? -1 : close - 1).trimmed();
            // Each header sets the flag anew, so a section named twice is searched in both places.
            inSection = name.compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!inSection) continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0) continue;
        // The first matching entry wins: " Help = a.hlp " in that section gives "a.hlp".
        if (line.left(eq).trimmed().compare(entry, Qt::CaseInsensitive) == 0) return line.mid(eq + 1).trimmed();
    }
    return fallback;
}

std::size_t privateProfileString(const QString& section, const QString& entry, const QString& fallback, char* buffer,
                                 std::size_t size, const QString& file)
{
    if (!buffer || size == 0) return 0;
    const QByteArray value = privateProfileString(section, entry, fallback, file).toLocal8Bit();
    // One byte is kept for the NUL: value "abcdef" with size 4 copies "abc" and returns 3.
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(value.size()), size - 1);
    std::memcpy(buffer, value.constData(), n);
    buffer[n] = '\0';
    return n;
}

} // namespace platform
