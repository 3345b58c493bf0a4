// qvcontrolclass: writes a typed Qt class of C++ for a control class, from
// its type library (a description file, or the control library that embeds
// it). The class is a platform::ControlWidget that creates the control by
// its class id; see classwriter.h.
//
//   qvcontrolclass --typelib <file> [--class <control class>] [--name <C++ class>]
//                  --header <file.h> --source <file.cpp> [--include <header as the source includes it>]
//                  [--notify <event>=<property>,<property>...]...

#include "classmodel.h"
#include "classwriter.h"

#include "platform/automation/typelib.h"
#include "platform/hosting/controltypeinfo.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cstdio>

using namespace platform;

namespace {

int usage()
{
    std::fputs("usage: qvcontrolclass --typelib <file> [--class <control class>] [--name <C++ class>]\n"
               "                      --header <file.h> --source <file.cpp> [--include <header>]\n"
               "                      [--notify <event>=<property>,<property>...]...\n",
               stderr);
    return 2;
}

int fail(const QString& message)
{
    std::fprintf(stderr, "qvcontrolclass: %s\n", qPrintable(message));
    return 1;
}

// Writes the file only when its text changes, so that a build does not
// compile the class again for nothing.
bool writeIfChanged(const QString& path, const QString& text, QString* error)
{
    const QByteArray bytes = text.toUtf8();
    QFile existing(path);
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == bytes) return true;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    args.removeFirst();

    QString typelibPath, controlClass, headerPath, sourcePath, include;
    controlclass::ClassOptions options;
    for (int i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (i + 1 >= args.size()) return usage();
        const QString value = args[++i];
        if (arg == QLatin1String("--typelib")) {
            typelibPath = value;
        } else if (arg == QLatin1String("--class")) {
            controlClass = value;
        } else if (arg == QLatin1String("--name")) {
            options.className = value;
        } else if (arg == QLatin1String("--header")) {
            headerPath = value;
        } else if (arg == QLatin1String("--source")) {
            sourcePath = value;
        } else if (arg == QLatin1String("--include")) {
            include = value;
        } else if (arg == QLatin1String("--notify")) {
            const qsizetype at = value.indexOf(QLatin1Char('='));
            if (at <= 0) return usage();
            options.notify[value.left(at)] += value.mid(at + 1).split(QLatin1Char(','), Qt::SkipEmptyParts);
        } else {
            return usage();
        }
    }
    if (typelibPath.isEmpty() || headerPath.isEmpty() || sourcePath.isEmpty()) return usage();
    if (include.isEmpty()) include = QFileInfo(headerPath).fileName();

    ComPtr<ITypeLib> lib;
    const HRESULT hr = loadTypeLib(QFileInfo(typelibPath).absoluteFilePath(), lib.put());
    if (failed(hr) || !lib) return fail(QStringLiteral("%1 holds no type library that can be read").arg(typelibPath));
    Documentation libDoc;
    lib->GetDocumentation(-1, &libDoc);

    // The class asked for, or else the library's only control class.
    ComPtr<ITypeInfo> classInfo;
    QStringList classes;
    for (std::uint32_t i = 0; i < lib->GetTypeInfoCount(); ++i) {
        ComPtr<ITypeInfo> type;
        TypeAttr attr;
        Documentation doc;
        if (failed(lib->GetTypeInfo(i, type.put())) || failed(type->GetTypeAttr(&attr))
            || attr.typekind != TKIND_COCLASS || failed(type->GetDocumentation(DISPID_UNKNOWN, &doc)))
            continue;
        classes << doc.name;
        if (doc.name == controlClass || (controlClass.isEmpty() && !classInfo)) classInfo = type;
    }
    if (!classInfo || (controlClass.isEmpty() && classes.size() > 1)) {
        return fail(QStringLiteral("choose one of the classes of %1 with --class: %2")
                        .arg(typelibPath, classes.isEmpty() ? QStringLiteral("(none)") : classes.join(", ")));
    }

    controlclass::ClassModel model;
    QString error;
    if (!controlclass::buildClassModel(readClassTypeInfo(classInfo.get()), options, &model, &error)) return fail(error);
    model.typeLibrary = libDoc.name;
    if (!writeIfChanged(headerPath, controlclass::classHeader(model), &error)
        || !writeIfChanged(sourcePath, controlclass::classSource(model, include), &error))
        return fail(error);
    return 0;
}
