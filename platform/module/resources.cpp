/*
 * Reads a module's embedded Qt resources, each under a prefix taken from the module's base file
 * name, using QFile. The overloads without a module use the current module's resource source.
 * loadString parses the module's "strings" table line by line.
 */
#include "resources.h"

#include "modulestate.h"

#include <QFile>

namespace platform {

namespace {

const char* kindFolder(ResourceKind kind)
{
    switch (kind) {
    case ResourceKind::Bitmap: return "bitmap";
    case ResourceKind::Dialog: return "dialog";
    case ResourceKind::TypeLibrary: return "typelib";
    case ResourceKind::Picture: return "picture";
    case ResourceKind::Wave: return "wave";
    case ResourceKind::Data: return "data";
    }
    // Reached only for a value outside the enumerators.
    return "data";
}

// A module mapped from libqvdeck32.so gives ":/qvdeck32".
QString modulePrefix(ModuleHandle module)
{
    return QStringLiteral(":/") + moduleBaseName(moduleFileName(module));
}

std::optional<QByteArray> readResourceFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return file.readAll();
}

QString unescape(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A trailing lone backslash is kept as is. Any other escaped character stands for itself,
        // so "\\" gives one backslash.
        if (c == QLatin1Char('\\') && i + 1 < text.size()) {
            const QChar next = text[++i];
            if (next == QLatin1Char('n')) out += QLatin1Char('\n');
            else if (next == QLatin1Char('t')) out += QLatin1Char('\t');
            else out += next;
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

QString resourcePath(ModuleHandle module, ResourceKind kind, int id)
{
    // Bitmap 5 of that module gives ":/qvdeck32/bitmap/5".
    return modulePrefix(module) + QLatin1Char('/') + QLatin1String(kindFolder(kind)) + QLatin1Char('/')
        + QString::number(id);
}

std::optional<QByteArray> loadResource(ModuleHandle module, ResourceKind kind, int id)
{
    if (!module) return std::nullopt;
    return readResourceFile(resourcePath(module, kind, id));
}

std::optional<QByteArray> loadResource(ResourceKind kind, int id)
{
    return loadResource(currentModuleState().resourceModule(), kind, id);
}

QString loadString(ModuleHandle module, int id, bool* found)
{
    if (found) *found = false;
    if (!module) return {};
    // The whole table is read and scanned again on every call.
    const auto table = readResourceFile(modulePrefix(module) + QStringLiteral("/strings"));
    if (!table) return {};
    const QString text = QString::fromUtf8(*table);
    for (QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
        // Handles files with CRLF line endings.
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        const qsizetype space = line.indexOf(QLatin1Char(' '));
        bool ok = false;
        // "12 Hello\tWorld" gives id 12 and text "Hello<tab>World". A line "12" alone matches with
        // empty text but still sets *found. When an id appears more than once, the first line
        // wins.
        const int lineId = (space < 0 ? line : line.left(space)).toInt(&ok);
        if (!ok || lineId != id) continue;
        if (found) *found = true;
        return space < 0 ? QString() : unescape(line.mid(space + 1));
    }
    return {};
}

QString loadString(int id, bool* found)
{
    return loadString(currentModuleState().resourceModule(), id, found);
}

} // namespace platform
