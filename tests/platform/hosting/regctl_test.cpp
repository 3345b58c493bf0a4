#include "tempregistry.h"

#include "testcontrol_ids.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/stat.h>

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
    // The test control, in a folder anyone may write: hosts would not load it from there.
    const QString open = dir.filePath(QStringLiteral("open"));
    ASSERT_TRUE(QDir().mkpath(open));
    const QString openCopy = open + QStringLiteral("/libqvtestctl.so");
    ASSERT_TRUE(QFile::copy(QStringLiteral(TEST_CONTROL_PATH), openCopy));
    ASSERT_EQ(chmod(QFile::encodeName(open).constData(), 0777), 0);
    const struct {
        const char* what;
        QStringList args;
        const char* message;
    } cases[] = {
        {"no file named", {}, "usage"},
        {"a missing file", {dir.filePath(QStringLiteral("libmissing.so"))}, "no such file"},
        {"a file that is no library", {textFile}, "not a loadable library"},
        {"a library without the entry point", {QStringLiteral(PLAIN_LIBRARY_PATH)}, "no entry point DllRegisterServer"},
        {"unregistering without the entry point",
         {QStringLiteral("/u"), QStringLiteral(PLAIN_LIBRARY_PATH)},
         "no entry point DllUnregisterServer"},
        {"a control library in a folder anyone may write",
         {openCopy},
         "not registered, as hosts would not load it from there: the folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString registry = dir.filePath(QStringLiteral("registry.ini"));
        const RegctlRun run = runRegctl(c.args, registry);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.contains(QLatin1String(c.message))) << run.err.toStdString();
        EXPECT_FALSE(QFile::exists(registry));
    }
    chmod(QFile::encodeName(open).constData(), 0755);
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
    const QString relative = QString::fromStdString((library.parent_path().filename() / libraryFileName).string());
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

// Entries that name a library no host loads — missing, named by a relative
// path, or in a folder anyone may write, for a class or a type library — are
// listed with the reason, and removed on request with the ProgIDs and
// interfaces that go with them; the sound entries stay.
TEST(Regctl, StaleEntries_areListedWithTheirReasons_andRemovedOnRequest)
{
    QTemporaryDir dir;
    const QString registryFile = dir.filePath(QStringLiteral("registry.ini"));
    const QString open = dir.filePath(QStringLiteral("open"));
    ASSERT_TRUE(QDir().mkpath(open));
    const QString openCopy = open + QStringLiteral("/libqvtestctl.so");
    ASSERT_TRUE(QFile::copy(QStringLiteral(TEST_CONTROL_PATH), openCopy));
    ASSERT_EQ(chmod(QFile::encodeName(open).constData(), 0777), 0);
    const QString sound = QString::fromStdString(std::filesystem::canonical(TEST_CONTROL_PATH).string());

    const QString good = QStringLiteral("{11111111-0000-0000-0000-000000000001}");
    const QString gone = QStringLiteral("{11111111-0000-0000-0000-000000000002}");
    const QString relative = QStringLiteral("{11111111-0000-0000-0000-000000000003}");
    const QString unsafe = QStringLiteral("{11111111-0000-0000-0000-000000000004}");
    const QString goodLib = QStringLiteral("{22222222-0000-0000-0000-000000000001}");
    const QString goneLib = QStringLiteral("{22222222-0000-0000-0000-000000000002}");
    const QString goneInterface = QStringLiteral("Interface\\{33333333-0000-0000-0000-000000000002}");
    {
        platform::ClassRegistry r(registryFile);
        const auto inproc = [](const QString& id) { return QStringLiteral("CLSID\\%1\\InprocServer32").arg(id); };
        r.setDefaultValue(inproc(good), sound);
        r.setDefaultValue(QStringLiteral("Good.Control.1\\CLSID"), good);
        r.setDefaultValue(inproc(gone), QStringLiteral("/nonexistent/old-build/libgone.so"));
        r.setDefaultValue(QStringLiteral("Gone.Control.1\\CLSID"), gone);
        r.setDefaultValue(inproc(relative), QStringLiteral("lib/librelative.so"));
        r.setDefaultValue(inproc(unsafe), openCopy);
        r.setDefaultValue(QStringLiteral("TypeLib\\%1\\1.0\\409\\linux").arg(goodLib), sound);
        r.setDefaultValue(QStringLiteral("TypeLib\\%1\\1.0\\0\\linux").arg(goneLib),
                          QStringLiteral("/nonexistent/old-build/libgone.so"));
        r.setDefaultValue(goneInterface + QStringLiteral("\\TypeLib"), goneLib);
        r.setValue(goneInterface + QStringLiteral("\\TypeLib"), QStringLiteral("Version"), QStringLiteral("1.0"));
    }
    const QByteArray before = [&] {
        QFile f(registryFile);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();

    RegctlRun run = runRegctl({QStringLiteral("--stale")}, registryFile);
    EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
    const QStringList lines = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const struct {
        QString key;
        const char* why;
    } listed[] = {
        {QStringLiteral("CLSID\\%1\\InprocServer32 = /nonexistent/old-build/libgone.so").arg(gone), "does not exist"},
        {QStringLiteral("CLSID\\%1\\InprocServer32 = lib/librelative.so").arg(relative), "not an absolute path"},
        {QStringLiteral("CLSID\\%1\\InprocServer32 = %2").arg(unsafe, openCopy), "(mode 0777)"},
        {QStringLiteral("TypeLib\\%1\\1.0\\0\\linux = /nonexistent/old-build/libgone.so").arg(goneLib),
         "does not exist"},
    };
    EXPECT_EQ(lines.size(), qsizetype(std::size(listed))) << run.out.toStdString();
    for (const auto& entry : listed) {
        SCOPED_TRACE(entry.key.toStdString());
        const QStringList line = lines.filter(entry.key);
        ASSERT_EQ(line.size(), 1) << run.out.toStdString();
        EXPECT_TRUE(line.front().contains(QLatin1String(entry.why))) << line.front().toStdString();
    }
    // Listing changes nothing.
    {
        QFile f(registryFile);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), before);
    }

    run = runRegctl({QStringLiteral("--stale"), QStringLiteral("--remove")}, registryFile);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QLatin1String("removed 4 stale entries"))) << run.out.toStdString();
    const platform::ClassRegistry registry(registryFile);
    for (const QString& id : {gone, relative, unsafe})
        EXPECT_FALSE(registry.keyExists(QStringLiteral("CLSID\\") + id)) << id.toStdString();
    EXPECT_FALSE(registry.keyExists(QStringLiteral("Gone.Control.1")));
    EXPECT_FALSE(registry.keyExists(QStringLiteral("TypeLib\\") + goneLib));
    EXPECT_FALSE(registry.keyExists(goneInterface));
    EXPECT_EQ(registry.value(QStringLiteral("CLSID\\%1\\InprocServer32").arg(good)), sound);
    EXPECT_EQ(registry.value(QStringLiteral("Good.Control.1\\CLSID")), good);
    EXPECT_EQ(registry.value(QStringLiteral("TypeLib\\%1\\1.0\\409\\linux").arg(goodLib)), sound);

    run = runRegctl({QStringLiteral("--stale")}, registryFile);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QLatin1String("no stale entries"))) << run.out.toStdString();
    chmod(QFile::encodeName(open).constData(), 0755);
}
