/*
 * Tests ClassRegistry, a store of keys, named values and default values kept in one text file.
 * Most tests read back through a fresh object on the same path, so they check what reached the
 * file rather than one object's memory. Further cases cover a missing file, a damaged file, and a
 * folder or pipe standing where the file should be. They also cover child processes writing at
 * once under a shared lock file, a lock left by a dead process, and writes refused by permissions.
 * RegistryTransaction's single write and the parse and serialise functions are tested on their
 * own.
 */
#include "platform/registry/classregistry.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <vector>

using platform::ClassRegistry;

namespace {

// Fixture giving each test a fresh temporary folder; path() names the registry file inside it,
// which exists only once a test writes bytes there or changes the registry.
class RegistryFile : public ::testing::Test {
protected:
    QString path() const { return dir.filePath(QStringLiteral("classes.ini")); }
    // Replaces the file with raw bytes, for tests that need content the registry did not write; a
    // failed ASSERT here ends only this helper, not the calling test.
    void writeFile(const QByteArray& bytes) const
    {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QTemporaryDir dir;
};

// A class key below CLSID; a backslash separates key levels, as the subKeys and removeKey checks
// show.
const QString clsidKey = QStringLiteral("CLSID\\{1A2B3C4D-0000-1111-2222-333344445555}");

} // namespace

TEST_F(RegistryFile, ValuesSurviveInTheFile)
{
    {
        // The inner block ends this object before the reads, so those reads come from the file.
        ClassRegistry reg(path());
        ASSERT_TRUE(reg.setDefaultValue(clsidKey, QStringLiteral("Card Control")));
        ASSERT_TRUE(reg.setValue(clsidKey + QStringLiteral("\\InprocServer32"), QStringLiteral("ThreadingModel"),
                                 QStringLiteral("Apartment")));
        ASSERT_TRUE(
            reg.setDefaultValue(clsidKey + QStringLiteral("\\InprocServer32"), QStringLiteral("/opt/lib/libcards.so")));
        // createKey makes a key that holds no values at all, which the checks below rely on.
        ASSERT_TRUE(reg.createKey(clsidKey + QStringLiteral("\\Control")));
        ASSERT_TRUE(reg.setDefaultValue(clsidKey + QStringLiteral("\\ToolboxBitmap32"),
                                        QStringLiteral("/opt/lib/libcards.so, 1")));
    }
    ClassRegistry reg(path()); // read back through a fresh object
    EXPECT_EQ(reg.value(clsidKey), QStringLiteral("Card Control"));
    EXPECT_EQ(reg.value(clsidKey + QStringLiteral("\\InprocServer32"), QStringLiteral("ThreadingModel")),
              QStringLiteral("Apartment"));
    EXPECT_EQ(reg.value(clsidKey + QStringLiteral("\\InprocServer32")), QStringLiteral("/opt/lib/libcards.so"));
    EXPECT_EQ(reg.value(clsidKey + QStringLiteral("\\ToolboxBitmap32")), QStringLiteral("/opt/lib/libcards.so, 1"));
    // An empty key exists, with an empty default value.
    EXPECT_TRUE(reg.keyExists(clsidKey + QStringLiteral("\\Control")));
    EXPECT_EQ(reg.value(clsidKey + QStringLiteral("\\Control")), QString());
    // For a missing value name the result tests false, while the unset default of an existing key
    // compares equal to an empty string.
    EXPECT_FALSE(reg.value(clsidKey + QStringLiteral("\\Control"), QStringLiteral("Missing")));
    EXPECT_FALSE(reg.keyExists(clsidKey + QStringLiteral("\\Insertable")));

    // subKeys gives only the last names of direct children; the test does not rely on their order,
    // hence the sort.
    QStringList sub = reg.subKeys(clsidKey);
    sub.sort();
    EXPECT_EQ(
        sub,
        (QStringList{QStringLiteral("Control"), QStringLiteral("InprocServer32"), QStringLiteral("ToolboxBitmap32")}));
    // The default value set on InprocServer32 is not listed: valueNames gives named values only.
    EXPECT_EQ(reg.valueNames(clsidKey + QStringLiteral("\\InprocServer32")),
              QStringList{QStringLiteral("ThreadingModel")});
}

TEST_F(RegistryFile, RemovingAKeyRemovesEverythingBelowItAndNothingBeside)
{
    ClassRegistry reg(path());
    // Results are ignored here; the three calls set up the subtree to remove, a sibling class
    // under the same parent, and an unrelated top key.
    reg.setDefaultValue(clsidKey + QStringLiteral("\\InprocServer32"), QStringLiteral("x"));
    reg.setDefaultValue(QStringLiteral("CLSID\\{00000000-0000-0000-0000-000000000001}"), QStringLiteral("other"));
    reg.setValue(QStringLiteral("Cards.Control.1"), QStringLiteral("Name"), QStringLiteral("v"));

    EXPECT_TRUE(reg.removeKey(clsidKey));
    EXPECT_FALSE(reg.keyExists(clsidKey));
    EXPECT_FALSE(reg.keyExists(clsidKey + QStringLiteral("\\InprocServer32")));
    // The parent stays after one child is removed, and the sibling below it keeps its value.
    EXPECT_TRUE(reg.keyExists(QStringLiteral("CLSID")));
    EXPECT_EQ(reg.value(QStringLiteral("CLSID\\{00000000-0000-0000-0000-000000000001}")), QStringLiteral("other"));
    // Removing a key that is already gone reports false.
    EXPECT_FALSE(reg.removeKey(clsidKey));

    EXPECT_TRUE(reg.removeValue(QStringLiteral("Cards.Control.1"), QStringLiteral("Name")));
    // A key outlives the removal of its last value.
    EXPECT_TRUE(reg.keyExists(QStringLiteral("Cards.Control.1")));
    EXPECT_FALSE(reg.removeValue(QStringLiteral("Cards.Control.1"), QStringLiteral("Name")));
}

TEST_F(RegistryFile, MissingFileReadsEmpty)
{
    // Neither the file nor any of its folders exist.
    ClassRegistry reg(dir.filePath(QStringLiteral("no/such/folder/classes.ini")));
    EXPECT_FALSE(reg.keyExists(clsidKey));
    EXPECT_FALSE(reg.value(clsidKey));
    EXPECT_TRUE(reg.subKeys(QStringLiteral("CLSID")).isEmpty());
    // and the first write creates it, folders included
    EXPECT_TRUE(reg.setDefaultValue(clsidKey, QStringLiteral("x")));
    EXPECT_EQ(reg.value(clsidKey), QStringLiteral("x"));
}

TEST_F(RegistryFile, DamagedFileReadsEmptyAndIsKeptAsideOnWrite)
{
    QByteArray garbage;
    // The prefix alone holds an entry without a name, a form the parsing test rejects, so the file
    // counts as damaged whatever bytes follow.
    for (int i = 0; i < 4096; ++i) garbage.append(static_cast<char>((i * 7919) & 0xFF));
    garbage.prepend("[CLSID]\n=no name\n");
    writeFile(garbage);

    ClassRegistry reg(path());
    EXPECT_FALSE(reg.value(clsidKey));
    EXPECT_TRUE(reg.valueNames(clsidKey).isEmpty());
    // The first write on a damaged file succeeds and starts from an empty tree.
    EXPECT_TRUE(reg.setDefaultValue(clsidKey, QStringLiteral("fresh")));
    EXPECT_EQ(reg.value(clsidKey), QStringLiteral("fresh"));
    // The damaged bytes are kept unchanged beside the file, under its name with ".damaged"
    // appended.
    QFile aside(path() + QStringLiteral(".damaged"));
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    EXPECT_EQ(aside.readAll(), garbage);
}

TEST_F(RegistryFile, NamesAndValuesWithSeparatorsRoundTrip)
{
    // Name and value hold '=', backslashes, newlines and brackets, the characters the file format
    // gives meaning to; they must be escaped on write for the reads below to match.
    const QString oddName = QStringLiteral("a=b\\c\nd");
    const QString oddValue = QStringLiteral("x=y\nnext line\\ [not a key]");
    {
        ClassRegistry reg(path());
        ASSERT_TRUE(reg.setValue(clsidKey, oddName, oddValue));
    }
    ClassRegistry reg(path());
    EXPECT_EQ(reg.value(clsidKey, oddName), oddValue);
    EXPECT_EQ(reg.valueNames(clsidKey), QStringList{oddName});
}

TEST_F(RegistryFile, FolderOrPipeInTheFilesPlaceReadsEmptyWithoutWaiting)
{
    // mkpath makes a folder where the registry file would be.
    ASSERT_TRUE(QDir().mkpath(path()));
    // A folder in the file's place reads as a registry with no keys.
    EXPECT_FALSE(ClassRegistry(path()).keyExists(clsidKey));

    const QString pipe = dir.filePath(QStringLiteral("pipe.ini"));
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // Opening a pipe for reading would block until a writer comes.
    EXPECT_FALSE(ClassRegistry(pipe).value(clsidKey));
}

namespace {

// Runs `work` in a child process; the child's exit status is 0 when it returned true.
pid_t inChild(const std::function<bool()>& work)
{
    // _exit ends the child at once, without atexit handlers or static destructors, so the child
    // never returns into the test body; only the parent gets the pid back.
    const pid_t pid = fork();
    if (pid == 0) _exit(work() ? 0 : 1);
    return pid;
}

int exitStatusOf(pid_t pid)
{
    int status = 0;
    // Gives -1 when waitpid fails or the child did not end through exit, such as when a signal
    // killed it; the callers' comparisons with 0 then fail.
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

} // namespace

// Each change reads the whole file and writes it back: without a lock between
// processes, one process's write drops what the other wrote meanwhile.
TEST_F(RegistryFile, ProcessesWritingAtOnceLoseNothing)
{
    struct Start {
        const char* name;
        QByteArray bytes; // empty: no file
    };
    // Each start is tried in turn: no file at all, and a file the parser rejects.
    const Start starts[] = {{"no file", {}}, {"a damaged file", QByteArray("[CLSID]\n=no name\n")}};
    // Three writers with 30 values each: if one write dropped another's, some writer's key would
    // list fewer than 30 names.
    constexpr int writers = 3;
    constexpr int valuesEach = 30;
    for (const Start& start : starts) {
        SCOPED_TRACE(start.name);
        // Both passes share one folder, so the file and moved-aside copy left by the previous pass
        // are removed first.
        QFile::remove(path());
        QFile::remove(path() + QStringLiteral(".damaged"));
        if (!start.bytes.isEmpty()) writeFile(start.bytes);

        std::vector<pid_t> children;
        for (int w = 0; w < writers; ++w) {
            // Each child writes its own key, Writers\0 to Writers\2, with names v0 to v29, and
            // fails as soon as one setValue returns false.
            children.push_back(inChild([&, w] {
                ClassRegistry reg(path());
                for (int i = 0; i < valuesEach; ++i)
                    if (!reg.setValue(QStringLiteral("Writers\\%1").arg(w), QStringLiteral("v%1").arg(i),
                                      QString::number(i)))
                        return false;
                return true;
            }));
        }
        // Every child is waited on before the read, and each must have exited with 0.
        for (pid_t child : children) EXPECT_EQ(exitStatusOf(child), 0);

        ClassRegistry reg(path());
        for (int w = 0; w < writers; ++w)
            EXPECT_EQ(reg.valueNames(QStringLiteral("Writers\\%1").arg(w)).size(), valuesEach) << "writer " << w;
        // No lock file is left once every writer is done.
        EXPECT_FALSE(QFile::exists(path() + QStringLiteral(".lock")));
        if (!start.bytes.isEmpty()) {
            // Moved aside once, by the first writer, and never overwritten by a later one.
            QFile aside(path() + QStringLiteral(".damaged"));
            ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
            EXPECT_EQ(aside.readAll(), start.bytes);
        }
    }
}

TEST_F(RegistryFile, LockLeftByADeadProcessIsTakenOver)
{
    // The child takes the lock and exits while still holding it, leaving a lock file whose owner
    // no longer runs.
    const pid_t holder = inChild([&] {
        auto* lock = new QLockFile(path() + QStringLiteral(".lock")); // never released: the process dies holding it
        return lock->tryLock(0);
    });
    ASSERT_EQ(exitStatusOf(holder), 0);
    ASSERT_TRUE(QFile::exists(path() + QStringLiteral(".lock")));

    // A lock not taken over would make the change wait ten seconds and fail.
    EXPECT_TRUE(ClassRegistry(path()).setDefaultValue(clsidKey, QStringLiteral("after the crash")));
    // A fresh object reads the value back from the file.
    EXPECT_EQ(ClassRegistry(path()).value(clsidKey), QStringLiteral("after the crash"));
}

TEST(ClassRegistryDefault, FollowsTheEnvironment)
{
    // The variable is saved so it can be put back at the end.
    const QByteArray saved = qgetenv("QVPLATFORM_REGISTRY");
    qputenv("QVPLATFORM_REGISTRY", "/tmp/somewhere/reg.ini");
    // When set, the variable names the file outright.
    EXPECT_EQ(ClassRegistry::defaultFile(), QStringLiteral("/tmp/somewhere/reg.ini"));
    qunsetenv("QVPLATFORM_REGISTRY");
    // Without it, the default file ends in qvplatform/classes.ini under a folder this test does
    // not fix.
    EXPECT_TRUE(ClassRegistry::defaultFile().endsWith(QStringLiteral("/qvplatform/classes.ini")));
    if (!saved.isEmpty()) qputenv("QVPLATFORM_REGISTRY", saved);
}

// The file's bytes as the registry reads them: damaged forms give nothing,
// and what reads writes back to the same tree.
TEST(RegistryFileBytes, DamagedBytesReadAsNothing_andWhatReadsRoundTrips)
{
    // Each input is rejected as a whole; 16 << 20 bytes of ';' after a valid header push the file
    // past 16 MiB with no malformed line, so size alone decides that case.
    const std::pair<const char*, QByteArray> damaged[] = {
        {"value before any key", QByteArray("a=b\n[k]\n")},
        {"empty key", QByteArray("[\\\\]\n")},
        {"entry without '='", QByteArray("[k]\nname\n")},
        {"entry without a name", QByteArray("[k]\n=value\n")},
        {"unknown escape", QByteArray("[k]\na\\t=b\n")},
        {"escape at the end of the line", QByteArray("[k]\na=b\\\n")},
        {"not UTF-8", QByteArray("[k]\na=\xff\xfe\n")},
        {"past 16 MiB", QByteArray("[k]\n") + QByteArray(16 << 20, ';')},
    };
    for (const auto& [what, bytes] : damaged) {
        SCOPED_TRACE(what);
        EXPECT_FALSE(platform::parseRegistryFile(bytes));
    }

    // In these bytes a backslash pair stands for one backslash, backslash-equals for '=' in a
    // name, and backslash-n for a newline. "@" names the default value. The comment line, the CR
    // LF endings and the blank line of spaces are all accepted.
    const QByteArray sound("; comment\r\n[CLSID\\\\{X}\\]\r\n@=lib\\\\x.so\n  \nname\\=1=a\\nb\n[CLSID]\n");
    const auto tree = platform::parseRegistryFile(sound);
    ASSERT_TRUE(tree);
    // The tree maps each key to its named values. The trailing backslash in the first header does
    // not reach the key name. A bare [CLSID] header gives a key with no values.
    const platform::RegistryTree expected = {
        {QStringLiteral("CLSID\\{X}"),
         {{QStringLiteral("@"), QStringLiteral("lib\\x.so")}, {QStringLiteral("name=1"), QStringLiteral("a\nb")}}},
        {QStringLiteral("CLSID"), {}},
    };
    EXPECT_EQ(*tree, expected);
    // Serialising the parsed tree and parsing the result again gives the same tree.
    EXPECT_EQ(platform::parseRegistryFile(platform::registryFileBytes(*tree)), tree);
}

namespace {

// The warnings the registry logs while it lives.
class WarningLog {
public:
    // The previous handler is saved and the shared list is emptied, so each log holds only
    // warnings from its own lifetime.
    WarningLog() : previous_(qInstallMessageHandler(&WarningLog::record)) { messages().clear(); }
    ~WarningLog() { qInstallMessageHandler(previous_); }
    // A message handler is a plain function with no object, so the list it fills is a
    // function-local static shared by every WarningLog.
    static QStringList& messages()
    {
        static QStringList list;
        return list;
    }

private:
    static void record(QtMsgType type, const QMessageLogContext&, const QString& text)
    {
        // Only warnings are kept; other message types are dropped, not passed on to the previous
        // handler.
        if (type == QtWarningMsg) messages() << text;
    }
    QtMessageHandler previous_;
};

// Root may write anywhere: a test of what the user may not write runs, while
// this lives, as a user without rights over the test's files.
class AsUnprivilegedUser {
public:
    // The real user too, which access() asks; root stays the saved user, to
    // come back to.
    AsUnprivilegedUser()
    {
        // Only root is switched; any other user is left as it is.
        if (geteuid() != 0) return;
        gid_t none = 65534;
        // The supplementary groups are cut to 65534 alone, then group and user ids are set to
        // 65534 with the saved id kept at 0. Groups go first because after setresuid drops root
        // the process can no longer change them.
        switched_ = getgroups(0, nullptr) >= 0 && setgroups(1, &none) == 0 && setresgid(65534, 65534, 0) == 0
            && setresuid(65534, 65534, 0) == 0;
    }
    ~AsUnprivilegedUser()
    {
        // Only a switch that fully succeeded is undone. The user goes first, through the saved id
        // 0, since only root may set the groups back.
        if (!switched_) return;
        (void)setresuid(0, 0, 0);
        (void)setresgid(0, 0, 0);
        (void)setgroups(0, nullptr);
    }
    // Checks the effective user, so a failed switch while root reports false and the test stops
    // there.
    bool ready() const { return geteuid() != 0; }

private:
    bool switched_ = false;
};

} // namespace

// A change the user may not make fails at once and says what happened: a
// folder where the lock file cannot be made, a registry file that cannot be
// written. Another process's lock is not the reason, and nothing is changed.
TEST_F(RegistryFile, WhatTheUserMayNotWrite_failsAtOnce_andSaysSo)
{
    // Each case pairs folder and file permissions with the text every warning must contain; 0x7777
    // sets each read, write and execute flag of Qt's permission set.
    const struct {
        const char* what;
        QFileDevice::Permissions folder;
        QFileDevice::Permissions file;
        const char* said;
    } cases[] = {
        {"a folder the user may not write",
         QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther | QFileDevice::ExeOther,
         QFileDevice::ReadOwner | QFileDevice::ReadOther, "no permission to create its lock file"},
        {"a registry file the user may not write", QFileDevice::Permissions(0x7777),
         QFileDevice::ReadOwner | QFileDevice::ReadOther, "cannot write the registry file"},
        {"a registry file the user may not read", QFileDevice::Permissions(0x7777), QFileDevice::WriteOwner,
         "the user may not read it"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh outer folder, opened to everyone so the switched user can reach
        // the registry folder inside it.
        QTemporaryDir outer;
        ASSERT_TRUE(QFile::setPermissions(outer.path(), QFileDevice::Permissions(0x7777)));
        const QString folder = outer.filePath(QStringLiteral("registry"));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString file = folder + QStringLiteral("/classes.ini");
        // The file is made as the starting user, and its bytes are kept to compare at the end.
        ASSERT_TRUE(ClassRegistry(file).setDefaultValue(clsidKey, QStringLiteral("before")));
        QFile before(file);
        ASSERT_TRUE(before.open(QIODevice::ReadOnly));
        const QByteArray bytes = before.readAll();
        before.close();
        ASSERT_TRUE(QFile::setPermissions(file, c.file));
        ASSERT_TRUE(QFile::setPermissions(folder, c.folder));

        {
            // From here the checks run as the switched user; the log is made after the switch, so
            // it records only warnings from the changes below.
            AsUnprivilegedUser user;
            ASSERT_TRUE(user.ready()) << "cannot run as a user without rights";
            WarningLog log;
            // A single change fails at once and returns false.
            EXPECT_FALSE(ClassRegistry(file).setDefaultValue(clsidKey, QStringLiteral("after")));
            {
                // Changes inside the transaction do not write on their own; the failure shows at
                // commit.
                platform::RegistryTransaction whole(file);
                ClassRegistry(file).setDefaultValue(clsidKey, QStringLiteral("after"));
                ClassRegistry(file).removeKey(clsidKey);
                EXPECT_FALSE(whole.commit()) << "a transaction's write fails as a single change's does";
            }
            ASSERT_FALSE(WarningLog::messages().isEmpty());
            for (const QString& message : WarningLog::messages()) {
                EXPECT_TRUE(message.contains(QLatin1String(c.said))) << message.toStdString();
                EXPECT_FALSE(message.contains(QLatin1String("locked by another process"))) << message.toStdString();
            }
            // At most two warnings: one for the single change, one for the commit.
            EXPECT_LE(WarningLog::messages().size(), 2) << "one warning for each failed change, none for each value";
        }
        // A failure caused by permissions must not move the file aside as damaged.
        EXPECT_FALSE(QFile::exists(file + QStringLiteral(".damaged"))) << "the file is no damaged one";
        // Back as the starting user, the rights are restored so the file can be read and the
        // folders removed; 0x6666 is read and write for all.
        QFile::setPermissions(folder, QFileDevice::Permissions(0x7777));
        QFile::setPermissions(file, QFileDevice::Permissions(0x6666));
        QFile after(file);
        ASSERT_TRUE(after.open(QIODevice::ReadOnly));
        // Neither the single change nor the transaction altered the file's bytes.
        EXPECT_EQ(after.readAll(), bytes);
    }
}

// Changes made under one transaction reach the file in one write: a reader
// sees none of them until it commits, and then all of them; the lock is held
// until then, so another process's change waits.
TEST_F(RegistryFile, Transaction_writesItsChangesAtOnce_whenItCommits)
{
    ASSERT_TRUE(ClassRegistry(path()).setDefaultValue(clsidKey, QStringLiteral("before")));
    {
        // The transaction holds this path's lock file until it commits.
        platform::RegistryTransaction whole(path());
        ASSERT_TRUE(whole.isOpen());
        // An object on the same path, made while the transaction lives, reads and changes the
        // transaction's pending state rather than the file.
        ClassRegistry inside(path());
        const QString server = clsidKey + QStringLiteral("\\InprocServer32");
        // Removing the class key drops everything below it; setting a subkey next brings the class
        // key back with no values.
        EXPECT_TRUE(inside.removeKey(clsidKey));
        EXPECT_TRUE(inside.setDefaultValue(server, QStringLiteral("/x.so")));
        EXPECT_TRUE(inside.setValue(server, QStringLiteral("ThreadingModel"), QStringLiteral("Apartment")));
        EXPECT_EQ(inside.value(server, QStringLiteral("ThreadingModel")), QStringLiteral("Apartment"))
            << "the transaction reads its own changes";
        {
            // A second transaction on the same path joins the first. It ends without commit,
            // writes nothing, and its changes stay in the outer one.
            platform::RegistryTransaction joined(path());
            EXPECT_TRUE(joined.isOpen());
            EXPECT_TRUE(inside.removeValue(server, QStringLiteral("ThreadingModel")));
            EXPECT_TRUE(inside.setDefaultValue(QStringLiteral("Prog.Id\\CLSID"), QStringLiteral("{1}")));
        }
        EXPECT_TRUE(QFile::exists(path() + QStringLiteral(".lock"))) << "a joined transaction leaves the lock";

        // The child reads the raw file, not through ClassRegistry, so it sees only what has
        // reached the disk.
        const pid_t reader = inChild([&] {
            QFile f(path());
            if (!f.open(QIODevice::ReadOnly)) return false;
            const auto tree = platform::parseRegistryFile(f.readAll());
            // Another process sees the file as it was before the transaction.
            return tree && tree->count(clsidKey) == 1
                && tree->at(clsidKey).at(QStringLiteral("@")) == QStringLiteral("before")
                && tree->count(QStringLiteral("Prog.Id")) == 0;
        });
        EXPECT_EQ(exitStatusOf(reader), 0);
        // Commit writes every pending change in one go and then releases the lock.
        EXPECT_TRUE(whole.commit());
        EXPECT_FALSE(QFile::exists(path() + QStringLiteral(".lock")));
    }
    const ClassRegistry after(path());
    EXPECT_EQ(after.value(clsidKey), QString()) << "the key was removed and made again below";
    EXPECT_EQ(after.value(clsidKey + QStringLiteral("\\InprocServer32")), QStringLiteral("/x.so"));
    EXPECT_EQ(after.valueNames(clsidKey + QStringLiteral("\\InprocServer32")), QStringList());
    EXPECT_EQ(after.value(QStringLiteral("Prog.Id\\CLSID")), QStringLiteral("{1}"));
}
