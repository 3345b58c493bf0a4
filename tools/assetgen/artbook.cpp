#include "artbook.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

#include <cstdio>
#include <cstdlib>
#include <map>

namespace assetgen {
namespace {

[[noreturn]] void fail(const QString& message)
{
    std::fprintf(stderr, "assetgen: %s\n", qPrintable(message));
    std::exit(2);
}

std::map<std::string, Glyph> loadAll()
{
    std::map<std::string, Glyph> book;
    const QDir dir(QStringLiteral(ASSETGEN_ART_DIR));
    const QStringList files = dir.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
    for (const QString& name : files) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            fail(QStringLiteral("cannot read %1").arg(file.fileName()));
        QTextStream in(&file);
        Glyph* current = nullptr;
        std::string currentName;
        int lineNo = 0;
        while (!in.atEnd()) {
            const QString line = in.readLine();
            ++lineNo;
            if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
            if (line.startsWith(QLatin1Char('['))) {
                currentName = line.mid(1, line.indexOf(QLatin1Char(']')) - 1).toStdString();
                current = &book[currentName];
                continue;
            }
            if (!current) fail(QStringLiteral("%1:%2: pixels before any [name]").arg(name).arg(lineNo));
            const std::string row = line.toStdString();
            if (!current->rows.empty() && row.size() != current->rows.front().size())
                fail(QStringLiteral("%1:%2: row of %3 pixels in a %4-pixel block")
                         .arg(name)
                         .arg(lineNo)
                         .arg(row.size())
                         .arg(current->rows.front().size()));
            current->rows.push_back(row);
        }
    }
    return book;
}

} // namespace

const Glyph& artGlyph(const std::string& name)
{
    static const std::map<std::string, Glyph> book = loadAll();
    const auto it = book.find(name);
    if (it == book.end() || it->second.rows.empty())
        fail(QStringLiteral("no art named [%1] in %2")
                 .arg(QString::fromStdString(name), QStringLiteral(ASSETGEN_ART_DIR)));
    return it->second;
}

} // namespace assetgen
