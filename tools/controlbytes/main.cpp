// controlbytes --class <clsid or ProgID> --out <file> [--size <w>x<h>]
//             [--picture <Name>=<picture file>]... [<Name>=<value>]...
//
// Creates a new control of the class through the platform's control hosting
// (registry, else the class manifests beside this program), sets the named
// properties in the order given, and writes the control's stored form to
// <file>: the bytes a form keeps for the control and hands back when it
// creates the control again. Pictures are set after the other properties.
//
// A value is true or false, a decimal integer, or a 0x hexadecimal number (an
// unsigned 32-bit value such as the system colour 0x8000000F). --size gives
// the host's size in pixels before the properties are set. --picture with no
// file after the "=" leaves the picture property without a picture object
// (stored as "no picture"), where a new control may hold an empty one.
//
// Exit code 0 on success; 1, with the reason on stderr, when the control
// cannot be created, a property is refused or the file cannot be written.

#include "platform/automation/picture.h"
#include "platform/hosting/controlwidget.h"
#include "platform/hosting/variantconversion.h"

#include <QApplication>
#include <QFile>
#include <QSaveFile>
#include <QStringList>

#include <cstdio>
#include <utility>
#include <vector>

using namespace platform;

namespace {

int usage()
{
    std::fprintf(stderr,
                 "usage: controlbytes --class <clsid or ProgID> --out <file> [--size <w>x<h>]\n"
                 "                   [--picture <Name>=<picture file>]... [<Name>=<value>]...\n");
    return 1;
}

int fail(const QString& message)
{
    std::fprintf(stderr, "controlbytes: %s\n", qPrintable(message));
    return 1;
}

bool parseValue(const QString& text, QVariant* value)
{
    if (text == QLatin1String("true") || text == QLatin1String("false")) {
        *value = text == QLatin1String("true");
        return true;
    }
    bool ok = false;
    if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        // Automation passes 32-bit integers signed: keep the bits, so that
        // 0x8000000F reaches an OLE_COLOR property unchanged.
        const uint number = text.mid(2).toUInt(&ok, 16);
        *value = static_cast<int>(number);
    } else {
        const int number = text.toInt(&ok, 10);
        *value = number;
    }
    return ok;
}

bool splitAssignment(const QString& text, QString* name, QString* value)
{
    const qsizetype eq = text.indexOf(QLatin1Char('='));
    if (eq <= 0) return false;
    *name = text.left(eq);
    *value = text.mid(eq + 1);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments().mid(1);

    QString classId;
    QString outFile;
    QSize size;
    std::vector<std::pair<QString, QVariant>> properties;
    std::vector<std::pair<QString, QString>> pictures;

    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        const bool hasNext = i + 1 < args.size();
        if (arg == QLatin1String("--class") && hasNext) {
            classId = args[++i];
        } else if (arg == QLatin1String("--out") && hasNext) {
            outFile = args[++i];
        } else if (arg == QLatin1String("--size") && hasNext) {
            const QStringList parts = args[++i].split(QLatin1Char('x'));
            bool okW = false;
            bool okH = false;
            if (parts.size() == 2) size = QSize(parts[0].toInt(&okW), parts[1].toInt(&okH));
            if (!okW || !okH || size.isEmpty()) return fail(QStringLiteral("bad size \"%1\"").arg(args[i]));
        } else if (arg == QLatin1String("--picture") && hasNext) {
            QString name;
            QString file;
            if (!splitAssignment(args[++i], &name, &file)) return usage();
            pictures.emplace_back(name, file);
        } else {
            QString name;
            QString text;
            QVariant value;
            if (!splitAssignment(arg, &name, &text)) return usage();
            if (!parseValue(text, &value)) return fail(QStringLiteral("bad value \"%1\" for %2").arg(text, name));
            properties.emplace_back(name, value);
        }
    }
    if (classId.isEmpty() || outFile.isEmpty()) return usage();

    ControlWidget host;
    if (size.isValid()) host.resize(size);
    if (!host.setControl(classId))
        return fail(QStringLiteral("cannot create %1: %2").arg(classId, host.lastError().description));

    for (const auto& [name, value] : properties) {
        if (!host.setProperty(name, value))
            return fail(QStringLiteral("%1 refused: %2").arg(name, host.lastError().description));
    }
    for (const auto& [name, file] : pictures) {
        QString error;
        const ComPtr<IPicture> picture = file.isEmpty() ? ComPtr<IPicture>() : loadPictureFile(file, &error);
        if (!picture && !file.isEmpty()) return fail(QStringLiteral("cannot read %1: %2").arg(file, error));
        if (!host.setProperty(name, QVariant::fromValue(picture)))
            return fail(QStringLiteral("%1 refused: %2").arg(name, host.lastError().description));
    }

    const QByteArray stored = host.save();
    if (stored.isEmpty())
        return fail(QStringLiteral("the control saved nothing: %1").arg(host.lastError().description));

    QSaveFile out(outFile);
    if (!out.open(QIODevice::WriteOnly) || out.write(stored) != stored.size() || !out.commit())
        return fail(QStringLiteral("cannot write %1").arg(outFile));
    return 0;
}
