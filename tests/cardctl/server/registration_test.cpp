// libqvdeck32.so's self-registration through its exported entry points:
// the entries it writes, the help folder, registering twice, and
// unregistering.

#include "tests/cardctl/support/cardlibrary.h"

#include "cardctl/server/qvcardsids.h"

#include "platform/registry/classregistry.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>

#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <vector>

using namespace cardtest;
using namespace platform;
using namespace qvcards;

namespace {

// Every key and value of a registry, for comparing whole registries.
using RegistryDump = std::map<QString, std::map<QString, QString>>;

// Walks one key and all its subkeys depth first, recording every key under its backslash-joined
// path. A key with no values still gets an empty entry, so empty keys count in comparisons. A
// value that cannot be read is recorded as an empty string.
void dumpKey(const ClassRegistry& registry, const QString& path, RegistryDump& out)
{
    auto& values = out[path];
    for (const QString& name : registry.valueNames(path)) values[name] = registry.value(path, name).value_or(QString());
    // At the top level the path is empty, and the subkey's name is used alone so that no path
    // starts with a backslash.
    for (const QString& sub : registry.subKeys(path)) dumpKey(registry, path.isEmpty() ? sub : path + '\\' + sub, out);
}

// Reads a registry file into an ordered map, so comparing two dumps does not depend on the order
// in which keys or values were enumerated.
RegistryDump dump(const QString& file)
{
    RegistryDump out;
    const ClassRegistry registry(file);
    for (const QString& top : registry.subKeys(QString())) dumpKey(registry, top, out);
    return out;
}

// The library's absolute path, which registration writes as the server and type library file and
// which the unregistration test searches for in every value.
const QString libraryPath = QString::fromStdString(CardLibrary::path().string());
const QString controlKey = QStringLiteral("CLSID\\{42674AEA-87BE-101C-ABBC-00AA00A25549}");
const QString pageKey = QStringLiteral("CLSID\\{42674AEE-87BE-101C-ABBC-00AA00A25549}");
const QString typeLibKey = QStringLiteral("TypeLib\\{42674AED-87BE-101C-ABBC-00AA00A25549}\\1.0");

// The same arrangement as the class object tests: a private registry and profile folder per test,
// and the one shared library.
class Registration : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(library.loaded()) << "cannot load " << CardLibrary::path(); }

    TempRegistry temp;
    CardLibrary& library = CardLibrary::get();
};

} // namespace

TEST_F(Registration, WritesTheControlPageAndTypeLibraryEntries)
{
    ASSERT_EQ(library.registerServer(), S_OK);
    const ClassRegistry registry(temp.registryFile());
    const struct {
        QString key;
        QString name; // empty: the key's default value
        // `std::nullopt` means the value must be absent, as for the page's ThreadingModel. An
        // empty `QString` means the value must be present but empty.
        std::optional<QString> value;
    } expected[] = {
        {controlKey, {}, QStringLiteral("Zolvane QvCardDeck Control")},
        {controlKey + "\\ProgID", {}, QStringLiteral("QVCARDS.QvCardsCtrl.1")},
        {controlKey + "\\InprocServer32", {}, libraryPath},
        {controlKey + "\\InprocServer32", QStringLiteral("ThreadingModel"), QStringLiteral("Apartment")},
        {controlKey + "\\ToolboxBitmap32", {}, libraryPath + QStringLiteral(", 1")},
        {controlKey + "\\MiscStatus", {}, QStringLiteral("0")},
        {controlKey + "\\MiscStatus\\1", {}, QStringLiteral("131473")},
        {controlKey + "\\TypeLib", {}, QStringLiteral("{42674AED-87BE-101C-ABBC-00AA00A25549}")},
        {controlKey + "\\Version", {}, QStringLiteral("1.0")},
        {QStringLiteral("QVCARDS.QvCardsCtrl.1"), {}, QStringLiteral("Zolvane QvCardDeck Control")},
        {QStringLiteral("QVCARDS.QvCardsCtrl.1\\CLSID"), {}, QStringLiteral("{42674AEA-87BE-101C-ABBC-00AA00A25549}")},
        {pageKey, {}, QStringLiteral("Cards Property Page")},
        {pageKey + "\\InprocServer32", {}, libraryPath},
        {pageKey + "\\InprocServer32", QStringLiteral("ThreadingModel"), std::nullopt},
        {typeLibKey, {}, QStringLiteral("Zolvane QvCardDeck Control")},
        {typeLibKey + "\\409\\linux", {}, libraryPath},
        {typeLibKey + "\\FLAGS", {}, QStringLiteral("2")},
        {typeLibKey + "\\HELPDIR", {}, QString()},
        {QStringLiteral("Interface\\{42674AEB-87BE-101C-ABBC-00AA00A25549}"), {}, QStringLiteral("_DQvcd200")},
        {QStringLiteral("Interface\\{42674AEC-87BE-101C-ABBC-00AA00A25549}"), {}, QStringLiteral("_DQvcd200Events")},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE((e.key + " " + e.name).toStdString());
        // Comparing the optionals tells a missing value apart from an empty one.
        EXPECT_EQ(registry.value(e.key, e.name), e.value);
    }
    EXPECT_TRUE(registry.keyExists(controlKey + "\\Control"));
    EXPECT_FALSE(registry.keyExists(controlKey + "\\Insertable"));
    EXPECT_FALSE(registry.keyExists(QStringLiteral("QVCARDS.QvCardsCtrl.1\\Insertable")));
    EXPECT_FALSE(registry.keyExists(QStringLiteral("QVCARDS.CardsPropPage.1")));
    EXPECT_FALSE(registry.keyExists(pageKey + "\\ProgID"));
}

TEST_F(Registration, HelpFolder_comesFromWinHelpIni_whenItNamesTheHelpFile)
{
    const struct {
        const char* what;
        std::optional<QByteArray> profile;
        QString helpDir;
    } cases[] = {
        {"an entry for the help file", QByteArray("[Files]\nqvcards.hlp = /opt/zolvane/help\n"),
         QStringLiteral("/opt/zolvane/help")},
        {"no entry for it", QByteArray("[Files]\nOTHER.HLP=/elsewhere\n"), QString()},
        {"no WINHELP.INI", std::nullopt, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new TempRegistry points the environment at a fresh registry and profile folder for
        // this case only. Its destructor restores the fixture's settings, so each case registers
        // into an empty registry.
        TempRegistry fresh;
        if (c.profile) {
            ASSERT_TRUE(fresh.writeProfile(QStringLiteral("WINHELP.INI"), *c.profile));
        }
        ASSERT_EQ(library.registerServer(), S_OK);
        // HELPDIR is compared with a present value, so the entry must exist in every case, holding
        // an empty string when no folder was found.
        EXPECT_EQ(ClassRegistry(fresh.registryFile()).value(typeLibKey + "\\HELPDIR"), c.helpDir);
    }
}

TEST_F(Registration, RegisteringTwice_leavesWhatRegisteringOnceDoes)
{
    ASSERT_EQ(library.registerServer(), S_OK);
    const RegistryDump once = dump(temp.registryFile());
    ASSERT_EQ(library.registerServer(), S_OK);
    // Map equality compares every key, value name and value, so the second registration must add,
    // drop and change nothing.
    EXPECT_EQ(dump(temp.registryFile()), once);
}

TEST_F(Registration, Unregistering_removesEveryEntryOfTheLibrary)
{
    // An entry of someone else's, which must survive.
    ClassRegistry(temp.registryFile())
        .setDefaultValue(QStringLiteral("CLSID\\{11111111-2222-3333-4444-555555555555}"),
                         QStringLiteral("Another Control"));
    ASSERT_EQ(library.registerServer(), S_OK);
    ASSERT_EQ(library.unregisterServer(), S_OK);

    const RegistryDump left = dump(temp.registryFile());
    for (const auto& [key, values] : left) {
        // All of the library's class, interface and type library ids share this prefix. Searching
        // without regard to case catches any leftover key however its id was written.
        EXPECT_FALSE(key.contains(QStringLiteral("42674AE"), Qt::CaseInsensitive)) << key.toStdString();
        EXPECT_FALSE(key.startsWith(QStringLiteral("QVCARDS."))) << key.toStdString();
        // No surviving value, under any key, may still name the library's file.
        for (const auto& [name, value] : values) EXPECT_FALSE(value.contains(libraryPath)) << key.toStdString();
    }
    // Unregistering must remove only the library's own keys, leaving the unrelated class
    // registered before it in place.
    EXPECT_TRUE(
        ClassRegistry(temp.registryFile()).keyExists(QStringLiteral("CLSID\\{11111111-2222-3333-4444-555555555555}")));

    // Nothing left to unregister: the type library step says so first.
    EXPECT_EQ(library.unregisterServer(), SELFREG_E_TYPELIB);
}

// A registration and an unregistration running at once, in two processes,
// while a third reads the registry file: every state of the file is the whole
// library registered or none of it, never a class half registered (the type
// library without its classes, a class without its server or its ProgID).
TEST_F(Registration, RegisteringAndUnregisteringAtOnce_neverShowAHalfRegistration)
{
    // Forks a child that calls the entry point twelve times and then leaves with `_exit`, so the
    // child does not run the parent's exit handlers. The parent gets the child's pid.
    const auto repeat = [&](DllRegisterServerFn entry) {
        const pid_t pid = fork();
        if (pid == 0) {
            for (int i = 0; i < 12; ++i) entry();
            _exit(0);
        }
        return pid;
    };
    // One key from each piece of the registration. A snapshot is whole only if all of them are
    // present or none is.
    const QStringList parts = {
        typeLibKey + QStringLiteral("\\409\\linux"),
        QStringLiteral("Interface\\{42674AEB-87BE-101C-ABBC-00AA00A25549}"),
        controlKey + QStringLiteral("\\InprocServer32"),
        controlKey + QStringLiteral("\\Control"),
        QStringLiteral("QVCARDS.QvCardsCtrl.1\\CLSID"),
        pageKey + QStringLiteral("\\InprocServer32"),
    };
    std::vector<pid_t> running = {repeat(library.registerServer), repeat(library.unregisterServer)};
    int states = 0;
    QString half;
    // The parent polls until both children have been reaped, reading the registry file between
    // rounds.
    while (!running.empty()) {
        for (auto it = running.begin(); it != running.end();) {
            int status = 0;
            // WNOHANG makes `waitpid` return at once while the child still runs, so reading
            // snapshots never stalls.
            if (waitpid(*it, &status, WNOHANG) == *it) {
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
                it = running.erase(it);
            } else {
                ++it;
            }
        }
        QFile file(temp.registryFile());
        // The file may not exist yet, or may not exist at this moment; such a round is skipped.
        if (!file.open(QIODevice::ReadOnly)) continue;
        const auto tree = parseRegistryFile(file.readAll());
        // A file that does not parse is skipped and not counted as a state.
        if (!tree) continue;
        ++states;
        QStringList present;
        for (const QString& part : parts)
            if (tree->count(part)) present << part;
        // Some but not all parts present is a half registration. Only the first such state is kept
        // for the failure message.
        if (!present.isEmpty() && present.size() != parts.size() && half.isEmpty())
            half = present.join(QStringLiteral(", "));
    }
    EXPECT_TRUE(half.isEmpty()) << "a state with only " << half.toStdString();
    // At least one snapshot must have been read; otherwise the test would pass without having
    // looked at anything.
    EXPECT_GT(states, 0);
}

TEST_F(Registration, TheFrameworksRegistrationTool_registersAndUnregistersTheLibrary)
{
    // Runs the registration tool with the test's own registry file and Qt's offscreen platform, so
    // no display is needed. It returns the tool's exit code, or -1 if the tool did not finish
    // normally within 60 seconds.
    const auto run = [&](const QStringList& args) {
        QProcess tool;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QVPLATFORM_REGISTRY"), temp.registryFile());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        tool.setProcessEnvironment(env);
        tool.start(QStringLiteral(REGCTL_PATH), args);
        return tool.waitForFinished(60000) && tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
    };
    ASSERT_EQ(run({libraryPath}), 0);
    EXPECT_TRUE(ClassRegistry(temp.registryFile()).keyExists(controlKey));
    // With "/u" before the library path, the tool unregisters instead.
    ASSERT_EQ(run({QStringLiteral("/u"), libraryPath}), 0);
    EXPECT_FALSE(ClassRegistry(temp.registryFile()).keyExists(controlKey));
}
