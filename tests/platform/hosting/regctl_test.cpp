#include "tempregistry.h"

#include "testcontrol_ids.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <filesystem>

namespace {

const QString regctl = QStringLiteral(REGCTL_PATH);

struct RegctlRun {
    int exitCode = -1;
    QString out;
    QString err;
};

RegctlRun runRegctl(const QStringList& args, const QString& registryFile, const QString& workingFolder = {})
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QVPLATFORM_REGISTRY"), registryFile);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(env);
    if (!workingFolder.isEmpty()) process.setWorkingDirectory(workingFolder);
    process.start(regctl, args);
    if (!process.waitForFinished(30000)) return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAllStandardOutput()),
            QString::fromLocal8Bit(process.readAllStandardError())};
}

} // namespace

TEST(Regctl, RefusesWhatIsNoControlLibrary_withAClearMessage)
{
    QTemporaryDir dir;
    const QString textFile = dir.filePath(QStringLiteral("libtext.so"));
    {
        QFile f(textFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("no library here");
    }
    const struct {
        const char* what;
        QStringList args;
        const char* message;
    } cases[] = {
        {"no file named", {}, "usage"},
        {"a missing file", {dir.filePath(QStringLiteral("libmissing.so"))}, "no such file"},
        {"a file that is no library", {textFile}, "not a loadable library"},
        {"a library without the entry point", {QStringLiteral(PLAIN_LIBRARY_PATH)}, "no entry point DllRegisterServer"},
        {"unregistering without the entry point", {QStringLiteral("/u"), QStringLiteral(PLAIN_LIBRARY_PATH)},
         "no entry point DllUnregisterServer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString registry = dir.filePath(QStringLiteral("registry.ini"));
        const RegctlRun run = runRegctl(c.args, registry);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.contains(QLatin1String(c.message))) << run.err.toStdString();
        EXPECT_FALSE(QFile::exists(registry));
    }
}

TEST(Regctl, RegistersAndUnregistersTheTestControl_byARelativePath)
{
    using namespace qvtestctl;
    QTemporaryDir dir;
    const QString registryFile = dir.filePath(QStringLiteral("registry.ini"));
    const platform::ClassRegistry registry(registryFile);
    const std::filesystem::path library = std::filesystem::canonical(TEST_CONTROL_PATH);
    const QString control = QString::fromStdString(CLSID_TestCtl.toString());
    const QString page = QString::fromStdString(CLSID_TestCtlPage.toString());

    // Named relative to the folder the tool runs in; the registry gets the absolute path.
    const QString folder = QString::fromStdString(library.parent_path().parent_path().string());
    const QString relative = QString::fromStdString((library.parent_path().filename() / LibraryFileName).string());
    RegctlRun run = runRegctl({relative}, registryFile, folder);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QLatin1String("0x00000000"))) << run.out.toStdString();
    EXPECT_EQ(registry.value(QStringLiteral("CLSID\\%1\\InprocServer32").arg(control)),
              QString::fromStdString(library.string()));
    EXPECT_EQ(registry.value(QStringLiteral("%1\\CLSID").arg(QString::fromLatin1(ProgId))), control);
    EXPECT_TRUE(registry.keyExists(QStringLiteral("CLSID\\%1").arg(page)));

    for (const char* flag : {"/u", "-u"}) {
        SCOPED_TRACE(flag);
        if (std::string(flag) == "-u") {
            ASSERT_EQ(runRegctl({relative}, registryFile, folder).exitCode, 0);
        }
        run = runRegctl({QString::fromLatin1(flag), relative}, registryFile, folder);
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_TRUE(run.out.contains(QLatin1String("DllUnregisterServer"))) << run.out.toStdString();
        EXPECT_FALSE(registry.keyExists(QStringLiteral("CLSID\\%1").arg(control)));
        EXPECT_FALSE(registry.keyExists(QStringLiteral("CLSID\\%1").arg(page)));
        EXPECT_FALSE(registry.keyExists(QString::fromLatin1(ProgId)));
    }

    // A failure the library reports is printed with its code, and ends with 1:
    // unregistered twice, its type library is no longer there to remove.
    run = runRegctl({QStringLiteral("/u"), relative}, registryFile, folder);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.out.contains(QLatin1String("0x80040200"))) << run.out.toStdString();
}
