#include "tempregistry.h"
#include "warningrecorder.h"

#include "platform/hosting/classlookup.h"
#include "platform/ole/oleinterfaces.h"

#include "testcontrol_ids.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <filesystem>
#include <vector>

using namespace platform;

namespace {

constexpr CLSID someClass = makeGuid("{5A1D0C3E-7B21-4F0A-9E55-0123456789AB}");
constexpr CLSID otherClass = makeGuid("{5A1D0C3E-7B21-4F0A-9E55-0123456789AC}");

// A shared library of ours that exports no DllGetClassObject.
const std::filesystem::path libraryWithoutEntryPoint = PLAIN_LIBRARY_PATH;
// A real control library, which would load fine by its absolute path.
const std::filesystem::path controlLibrary = TEST_CONTROL_PATH;

QString inprocKey(const CLSID& clsid)
{
    return QStringLiteral("CLSID\\%1\\InprocServer32").arg(QString::fromStdString(clsid.toString()));
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

} // namespace

TEST(ClassLookup, BrokenRegistrations_failWithTheirOwnCode_andLoadNothing)
{
    QTemporaryDir dir;
    const QString textFile = dir.filePath(QStringLiteral("libtext.so"));
    writeFile(textFile, "this is no library");

    // A relative path that names a control library from the current folder is
    // still refused, and the manifest beside that library is not tried instead.
    const auto previousFolder = std::filesystem::current_path();
    std::filesystem::current_path(controlLibrary.parent_path());
    const QString relative = QStringLiteral("./") + QString::fromStdString(controlLibrary.filename().string());

    const struct {
        const char* what;
        CLSID clsid;
        std::optional<QString> registered; // nothing: no registry entry at all
        HRESULT expected;
    } cases[] = {
        {"not registered anywhere", someClass, std::nullopt, REGDB_E_CLASSNOTREG},
        {"registered with a relative path", qvtestctl::CLSID_TestCtl, relative, E_ACCESSDENIED},
        {"registered library is missing", someClass, QStringLiteral("/nonexistent/folder/libnothing.so"),
         CO_E_DLLNOTFOUND},
        {"registered file is no library", someClass, textFile, CO_E_ERRORINDLL},
        {"library has no DllGetClassObject", someClass, QString::fromStdString(libraryWithoutEntryPoint.string()),
         CO_E_ERRORINDLL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempRegistry registry;
        if (c.registered) registry.registry().setDefaultValue(inprocKey(c.clsid), *c.registered);

        ComPtr<IClassFactory> factory;
        QString why;
        EXPECT_EQ(getClassObject(c.clsid, IClassFactory::iid, factory.putVoid(), &why), c.expected);
        EXPECT_FALSE(factory);
        EXPECT_FALSE(why.isEmpty());

        ComPtr<IUnknown> object;
        EXPECT_EQ(createInstance(c.clsid, object), c.expected);
        EXPECT_FALSE(object);

        QString loadWhy;
        EXPECT_EQ(loadClassLibrary(c.clsid, &loadWhy), c.expected);
        EXPECT_FALSE(loadWhy.isEmpty());
    }
    std::filesystem::current_path(previousFolder);
    EXPECT_TRUE(loadedControlLibraries().empty());
}

TEST(ClassLookup, ProgIdsAndClassIdTexts_resolveThroughTheRegistry)
{
    TempRegistry temp;
    temp.registry().setDefaultValue(QStringLiteral("Some.Control.1\\CLSID"),
                                    QString::fromStdString(someClass.toString()));

    CLSID clsid;
    EXPECT_EQ(classIdFromProgId(QStringLiteral("Some.Control.1"), &clsid), S_OK);
    EXPECT_EQ(clsid, someClass);
    EXPECT_EQ(classIdFromString(QStringLiteral("Some.Control.1"), &clsid), S_OK);
    EXPECT_EQ(clsid, someClass);
    EXPECT_EQ(classIdFromString(QStringLiteral("{5a1d0c3e-7b21-4f0a-9e55-0123456789ac}"), &clsid), S_OK);
    EXPECT_EQ(clsid, otherClass);

    EXPECT_EQ(classIdFromProgId(QStringLiteral("No.Such.Control"), &clsid), REGDB_E_CLASSNOTREG);
    EXPECT_EQ(classIdFromString(QStringLiteral("{5A1D0C3E-7B21}"), &clsid), E_INVALIDARG);
}

TEST(ClassManifest, ReadsClassesAndProgIds)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("libsome.so.classes"));
    writeFile(file,
              "# classes of libsome.so\n"
              "\n"
              "class {5A1D0C3E-7B21-4F0A-9E55-0123456789AB}\n"
              "  class {5a1d0c3e-7b21-4f0a-9e55-0123456789ac}  \n"
              "progid Some.Control.1 {5A1D0C3E-7B21-4F0A-9E55-0123456789AB}\n");
    const auto manifest = readClassManifest(file.toStdString());
    ASSERT_TRUE(manifest);
    EXPECT_EQ(manifest->classes, (std::vector<CLSID>{someClass, otherClass}));
    ASSERT_EQ(manifest->progIds.size(), 1u);
    EXPECT_EQ(manifest->progIds[0].first, QStringLiteral("Some.Control.1"));
    EXPECT_EQ(manifest->progIds[0].second, someClass);
}

TEST(ClassManifest, MalformedOrOversizedManifests_areRefusedWhole)
{
    const QByteArray good = "class {5A1D0C3E-7B21-4F0A-9E55-0123456789AB}\n";
    const struct {
        const char* what;
        QByteArray content;
    } cases[] = {
        {"a class id without braces", good + "class 5A1D0C3E-7B21-4F0A-9E55-0123456789AC\n"},
        {"a word too many", good + "class {5A1D0C3E-7B21-4F0A-9E55-0123456789AC} /tmp/libother.so\n"},
        {"a path instead of a ProgID", good + "progid /tmp/x {5A1D0C3E-7B21-4F0A-9E55-0123456789AB}\n"},
        {"an unknown keyword", good + "library /tmp/libother.so\n"},
        {"oversized", good + QByteArray(70 * 1024, '#')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("libsome.so.classes"));
        writeFile(file, c.content);
        QString why;
        EXPECT_FALSE(readClassManifest(file.toStdString(), &why));
        EXPECT_FALSE(why.isEmpty());

        // A refused manifest does not make its class known either.
        ClassLocation location;
        EXPECT_EQ(locateClass(ClassRegistry(dir.filePath(QStringLiteral("empty.ini"))), dir.path().toStdString(),
                              someClass, &location),
                  REGDB_E_CLASSNOTREG);
    }
}

TEST(ClassLookup, ManifestNamesTheLibraryBesideIt_andTheRegistryComesFirst)
{
    QTemporaryDir dir;
    writeFile(dir.filePath(QStringLiteral("libsome.so.classes")), "class {5A1D0C3E-7B21-4F0A-9E55-0123456789AB}\n");
    const ClassRegistry registry(dir.filePath(QStringLiteral("registry.ini")));
    const std::filesystem::path folder = dir.path().toStdString();

    ClassLocation location;
    ASSERT_EQ(locateClass(registry, folder, someClass, &location), S_OK);
    EXPECT_EQ(location.source, ClassLocation::Source::BesideProgram);
    EXPECT_EQ(location.library, folder / "libsome.so");
    EXPECT_EQ(locateClass(registry, folder, otherClass, &location), REGDB_E_CLASSNOTREG);

    ClassRegistry(registry).setDefaultValue(inprocKey(someClass), QStringLiteral("/opt/controls/libsome.so"));
    ASSERT_EQ(locateClass(registry, folder, someClass, &location), S_OK);
    EXPECT_EQ(location.source, ClassLocation::Source::Registry);
    EXPECT_EQ(location.library, std::filesystem::path("/opt/controls/libsome.so"));
}

// Loading a class's library ahead of its objects keeps it in the process's
// table, where the class object is then found; it is unloaded like any other.
TEST(ClassLookup, LoadingTheLibraryAhead_leavesItLoadedForTheClassObject)
{
    TempRegistry temp;
    temp.registry().setDefaultValue(inprocKey(qvtestctl::CLSID_TestCtl),
                                    QString::fromStdString(controlLibrary.string()));
    freeUnusedLibraries();
    ASSERT_TRUE(loadedControlLibraries().empty());

    ASSERT_EQ(loadClassLibrary(qvtestctl::CLSID_TestCtl), S_OK);
    const auto loaded = loadedControlLibraries();
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded.front(), std::filesystem::canonical(controlLibrary));

    {
        ComPtr<IUnknown> object;
        EXPECT_EQ(createInstance(qvtestctl::CLSID_TestCtl, object), S_OK);
        EXPECT_TRUE(object);
        EXPECT_EQ(loadedControlLibraries(), loaded); // the same library, not a second load
    }
    EXPECT_EQ(freeUnusedLibraries(), 1);
    EXPECT_TRUE(loadedControlLibraries().empty());
}

// A registry entry that names a library which cannot be loaded (a build tree
// since deleted, an older install) does not cost the host its controls: the
// manifest beside the program answers for the class, and one warning names
// the stale entry, however often the class is asked for.
TEST(ClassLookup, StaleRegistryEntry_givesWayToTheManifestBesideTheProgram_withOneWarning)
{
    QTemporaryDir dir;
    const QString textFile = dir.filePath(QStringLiteral("libqvtestctl.so"));
    writeFile(textFile, "no library since the old build was cleaned");
    const struct {
        const char* what;
        QString registered;
    } cases[] = {
        {"the library is gone", QStringLiteral("/nonexistent/old-build/libqvtestctl.so")},
        {"the file is no library", textFile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempRegistry temp;
        temp.registry().setDefaultValue(inprocKey(qvtestctl::CLSID_TestCtl), c.registered);
        freeUnusedLibraries();
        Warnings warnings;

        for (int i = 0; i < 2; ++i) {
            ComPtr<IUnknown> object;
            QString why;
            EXPECT_EQ(createInstance(qvtestctl::CLSID_TestCtl, IUnknown::iid, object.putVoid(), &why), S_OK)
                << why.toStdString();
            EXPECT_TRUE(object);
        }
        EXPECT_EQ(loadClassLibrary(qvtestctl::CLSID_TestCtl), S_OK);
        EXPECT_EQ(loadedControlLibraries(),
                  std::vector<std::filesystem::path>{std::filesystem::canonical(controlLibrary)});
        // The loader may say once that the file would not load; the stale
        // entry is named once, and not tried again.
        QStringList stale;
        for (const QString& warning : Warnings::list())
            if (warning.contains(QLatin1String("stale"))) stale << warning;
        EXPECT_LE(Warnings::list().size(), 2) << Warnings::list().join(QStringLiteral(" | ")).toStdString();
        ASSERT_EQ(stale.size(), 1) << Warnings::list().join(QStringLiteral(" | ")).toStdString();
        const QString warning = stale.front();
        EXPECT_TRUE(warning.contains(c.registered)) << warning.toStdString();
        EXPECT_TRUE(warning.contains(QStringLiteral("{82AA436C-FB74-4314-89BF-907330C913DF}"), Qt::CaseInsensitive))
            << warning.toStdString();
        EXPECT_EQ(freeUnusedLibraries(), 1);
    }
}

// Registered, a library is loaded only from where nobody but its owner or
// root could have put it or could change it. The same copy of the test
// control loads from a folder of 0755; in a folder anyone may write, or
// right in a sticky folder such as /tmp, the entry is stale: the manifest
// beside the program answers, and the warning says why. A class no manifest
// knows is refused with E_ACCESSDENIED and the reason.
TEST(ClassLookup, RegisteredLibraryThatOthersCouldChange_isStale_andNeverLoaded)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const struct {
        const char* what;
        mode_t folderMode;
        bool loads;
        const char* why;
    } rows[] = {
        {"a folder only its owner may write", 0755, true, ""},
        {"a folder anyone may write", 0777, false, "may be written by its group and others (mode 0777)"},
        {"a folder its group may write", 0775, false, "may be written by its group (mode 0775)"},
        {"right in a sticky folder anyone may write", 01777, false, "lies right in"},
    };
    int n = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const QString folder = temp.filePath(QStringLiteral("row%1").arg(n++));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString copy = folder + QStringLiteral("/libqvtestctl.so");
        ASSERT_TRUE(QFile::copy(QString::fromStdString(controlLibrary.string()), copy));
        ASSERT_EQ(chmod(QFile::encodeName(copy).constData(), 0755), 0);
        ASSERT_EQ(chmod(QFile::encodeName(folder).constData(), row.folderMode), 0);

        TempRegistry registry;
        registry.registry().setDefaultValue(inprocKey(qvtestctl::CLSID_TestCtl), copy);
        registry.registry().setDefaultValue(inprocKey(someClass), copy);
        freeUnusedLibraries();
        Warnings warnings;
        {
            ComPtr<IUnknown> object;
            QString why;
            EXPECT_EQ(createInstance(qvtestctl::CLSID_TestCtl, IUnknown::iid, object.putVoid(), &why), S_OK)
                << why.toStdString();
            const auto expected =
                row.loads ? std::filesystem::canonical(copy.toStdString()) : std::filesystem::canonical(controlLibrary);
            EXPECT_EQ(loadedControlLibraries(), std::vector<std::filesystem::path>{expected});
        }
        const QStringList stale = Warnings::containing(QStringLiteral("stale registry entry"));
        if (row.loads) {
            EXPECT_TRUE(stale.isEmpty()) << stale.join(QStringLiteral(" | ")).toStdString();
        } else {
            ASSERT_EQ(stale.size(), 1) << Warnings::list().join(QStringLiteral(" | ")).toStdString();
            EXPECT_TRUE(stale.front().contains(copy)) << stale.front().toStdString();
            EXPECT_TRUE(stale.front().contains(QLatin1String(row.why))) << stale.front().toStdString();

            ComPtr<IUnknown> object;
            QString why;
            EXPECT_EQ(createInstance(someClass, IUnknown::iid, object.putVoid(), &why), E_ACCESSDENIED);
            EXPECT_TRUE(why.contains(copy) && why.contains(QLatin1String(row.why))) << why.toStdString();
        }
        EXPECT_EQ(freeUnusedLibraries(), 1);
        EXPECT_TRUE(loadedControlLibraries().empty());
        // Open again, so the temporary folder can be removed.
        chmod(QFile::encodeName(folder).constData(), 0755);
    }
}
