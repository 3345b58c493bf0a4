// Which registered library files a host may load: only one that nobody but
// its owner or root could have put there or could change, along the path as
// written and along the real path its links lead to.

#include "platform/module/librarytrust.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

using platform::checkRegisteredLibrary;
using platform::LibraryTrust;

namespace {

// A folder of `mode`, whatever the umask.
void makeFolder(const QString& path, mode_t mode)
{
    // The folder is made with mkpath and then chmod, because mkpath's mode is filtered by the
    // umask. chmod sets the exact bits, including the sticky bit in 01777.
    ASSERT_TRUE(QDir().mkpath(path)) << path.toStdString();
    ASSERT_EQ(chmod(QFile::encodeName(path).constData(), mode), 0) << path.toStdString();
}

void makeFile(const QString& path, mode_t mode)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write("a library");
    f.close();
    // The mode is set after writing for the same reason as for folders, so 0664 or 0646 really
    // ends up on the file.
    ASSERT_EQ(chmod(QFile::encodeName(path).constData(), mode), 0) << path.toStdString();
}

void makeLink(const QString& target, const QString& link)
{
    // The target is stored as given, so a relative target such as libx.so.1 resolves against the
    // link's own folder.
    ASSERT_EQ(symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()), 0);
}

void giveAway(const QString& path)
{
    // lchown changes the owner of the path itself, even when it is a link, to user and group 4242,
    // which the expected reasons then name. Only root can do this, hence the needsRoot rows.
    ASSERT_EQ(lchown(QFile::encodeName(path).constData(), 4242, 4242), 0) << path.toStdString();
}

// One case: how to build it, the verdict expected, and a piece of the reason. An empty why matches
// any reason, because contains("") is true.
struct Row {
    const char* what;
    // Makes the fixture under `root` and gives the path to check.
    std::function<QString(const QString& root)> make;
    LibraryTrust trust;
    const char* why; // a part of the reason given
    // Rows that need root are left out when the test does not run as root.
    bool needsRoot = false;
};

} // namespace

TEST(LibraryTrust, OnlyFilesNobodyButTheirOwnerOrRootCouldChange_areTrusted)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QString base = temp.path();
    {
        // The temporary folder itself must be a place where a trusted file can lie.
        const QString probe = base + QStringLiteral("/probe");
        makeFolder(probe, 0755);
        makeFile(probe + QStringLiteral("/lib.so"), 0644);
        QString why;
        if (checkRegisteredLibrary((probe + QStringLiteral("/lib.so")).toStdString(), &why) != LibraryTrust::Trusted)
            GTEST_SKIP() << "the temporary folder is no place for a trusted file: " << why.toStdString();
    }

    const Row rows[] = {
        {"a file of 0644 in a folder of 0755",
         [](const QString& r) {
             makeFolder(r + "/lib", 0755);
             makeFile(r + "/lib/libx.so", 0644);
             return r + "/lib/libx.so";
         },
         LibraryTrust::Trusted, ""},
        {"a file of 0755 in a folder of 0700",
         [](const QString& r) {
             // Execute bits on the file and a closed 0700 folder do not matter. Only write bits
             // for group or others make a path Unsafe.
             makeFolder(r + "/lib", 0700);
             makeFile(r + "/lib/libx.so", 0755);
             return r + "/lib/libx.so";
         },
         LibraryTrust::Trusted, ""},
        {"a file its group may write",
         [](const QString& r) {
             makeFolder(r + "/lib", 0755);
             makeFile(r + "/lib/libx.so", 0664);
             return r + "/lib/libx.so";
         },
         LibraryTrust::Unsafe, "libx.so may be written by its group (mode 0664)"},
        {"a file others may write",
         [](const QString& r) {
             makeFolder(r + "/lib", 0755);
             makeFile(r + "/lib/libx.so", 0646);
             return r + "/lib/libx.so";
         },
         LibraryTrust::Unsafe, "may be written by others (mode 0646)"},
        {"a folder its group may write",
         [](const QString& r) {
             makeFolder(r + "/lib", 0775);
             makeFile(r + "/lib/libx.so", 0644);
             return r + "/lib/libx.so";
         },
         LibraryTrust::Unsafe, "/lib may be written by its group (mode 0775)"},
        {"a folder anyone may write",
         [](const QString& r) {
             makeFolder(r + "/lib", 0777);
             makeFile(r + "/lib/libx.so", 0644);
             return r + "/lib/libx.so";
         },
         LibraryTrust::Unsafe, "/lib may be written by its group and others (mode 0777)"},
        {"a folder further up that anyone may write",
         [](const QString& r) {
             makeFolder(r + "/open", 0777);
             makeFolder(r + "/open/lib", 0755);
             makeFile(r + "/open/lib/libx.so", 0644);
             return r + "/open/lib/libx.so";
         },
         LibraryTrust::Unsafe, "/open may be written by its group and others (mode 0777)"},
        {"right in a sticky folder anyone may write, as /tmp",
         [](const QString& r) {
             makeFolder(r + "/sticky", 01777);
             makeFile(r + "/sticky/libx.so", 0644);
             return r + "/sticky/libx.so";
         },
         LibraryTrust::Unsafe, "lies right in"},
        // The stale entry anyone could take over: unsafe before it is missing.
        {"a name still free right in a sticky folder",
         [](const QString& r) {
             makeFolder(r + "/sticky", 01777);
             return r + "/sticky/libx.so";
         },
         LibraryTrust::Unsafe, "lies right in"},
        {"in a folder of the user's below a sticky folder",
         [](const QString& r) {
             makeFolder(r + "/sticky", 01777);
             makeFolder(r + "/sticky/mine", 0755);
             makeFile(r + "/sticky/mine/libx.so", 0644);
             return r + "/sticky/mine/libx.so";
         },
         LibraryTrust::Trusted, ""},
        {"in another user's folder below a sticky folder",
         [](const QString& r) {
             makeFolder(r + "/sticky", 01777);
             makeFolder(r + "/sticky/theirs", 0755);
             makeFile(r + "/sticky/theirs/libx.so", 0644);
             // The same layout with the subfolder given to another owner is refused, with that
             // owner named.
             giveAway(r + "/sticky/theirs");
             return r + "/sticky/theirs/libx.so";
         },
         LibraryTrust::Unsafe, "belongs to the user with id 4242", true},
        {"another user's file",
         [](const QString& r) {
             makeFolder(r + "/lib", 0755);
             makeFile(r + "/lib/libx.so", 0644);
             giveAway(r + "/lib/libx.so");
             return r + "/lib/libx.so";
         },
         LibraryTrust::Unsafe, "belongs to the user with id 4242", true},
        {"a missing file",
         [](const QString& r) {
             makeFolder(r + "/lib", 0755);
             return r + "/lib/libx.so";
         },
         LibraryTrust::Missing, "the file"},
        {"a missing folder", [](const QString& r) { return r + "/gone/libx.so"; }, LibraryTrust::Missing, "the folder"},
        {"a folder where the file should be",
         [](const QString& r) {
             // A folder standing at the file's path is Unsafe, not Missing.
             makeFolder(r + "/lib/libx.so", 0755);
             return r + "/lib/libx.so";
         },
         LibraryTrust::Unsafe, "is not a regular file"},
        {"a relative path", [](const QString&) { return QStringLiteral("lib/libx.so"); }, LibraryTrust::Unsafe,
         "not an absolute path"},
        {"a path that goes up",
         [](const QString& r) {
             makeFolder(r + "/lib", 0755);
             makeFile(r + "/lib/libx.so", 0644);
             // A ".." part is refused even though the path it leads to would pass.
             return r + "/lib/../lib/libx.so";
         },
         LibraryTrust::Unsafe, "not a plain path"},
        {"a link to a trusted file",
         [](const QString& r) {
             makeFolder(r + "/lib", 0755);
             makeFile(r + "/lib/libx.so.1", 0644);
             // A relative link to an acceptable file in the same folder is accepted, so links
             // themselves are allowed.
             makeLink(QStringLiteral("libx.so.1"), r + "/lib/libx.so");
             return r + "/lib/libx.so";
         },
         LibraryTrust::Trusted, ""},
        {"a link to a file in a folder anyone may write",
         [](const QString& r) {
             makeFolder(r + "/lib", 0755);
             makeFolder(r + "/open", 0777);
             makeFile(r + "/open/libx.so", 0644);
             // The link lies in a good folder, but its real path passes through an open folder.
             // The reason then says where the link leads to.
             makeLink(r + "/open/libx.so", r + "/lib/libx.so");
             return r + "/lib/libx.so";
         },
         LibraryTrust::Unsafe, "leads to"},
        {"a link in a folder anyone may write",
         [](const QString& r) {
             makeFolder(r + "/lib", 0755);
             makeFolder(r + "/open", 0777);
             makeFile(r + "/lib/libx.so", 0644);
             // Here the real path is good, but the link itself lies in an open folder, so the path
             // as written is judged too.
             makeLink(r + "/lib/libx.so", r + "/open/libx.so");
             return r + "/open/libx.so";
         },
         LibraryTrust::Unsafe, "/open may be written by its group and others"},
        {"a path through a linked folder that anyone may write",
         [](const QString& r) {
             makeFolder(r + "/open", 0777);
             makeFile(r + "/open/libx.so", 0644);
             // /lib is a link to the open folder, so the path as written passes through /lib while
             // its real path passes through /open, and /open is the one named.
             makeLink(r + "/open", r + "/lib");
             return r + "/lib/libx.so";
         },
         LibraryTrust::Unsafe, "/open may be written by its group and others"},
    };
    // An effective user id of 0 means the process runs as root.
    const bool root = geteuid() == 0;
    int row = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        if (r.needsRoot && !root) {
            // printf and continue, rather than GTEST_SKIP, so the remaining rows still run.
            std::printf("left out, as only root can give a file away: %s\n", r.what);
            continue;
        }
        // Each row gets its own 0755 folder row0, row1 and so on, so rows never see each other's
        // files.
        const QString folder = base + QStringLiteral("/row%1").arg(row++);
        makeFolder(folder, 0755);
        const QString path = r.make(folder);
        QString why;
        EXPECT_EQ(checkRegisteredLibrary(path.toStdString(), &why), r.trust) << why.toStdString();
        EXPECT_TRUE(why.contains(QLatin1String(r.why))) << why.toStdString();
        // For rows with an empty why the contains check passes trivially, so Trusted rows are held
        // to an empty reason here instead.
        if (r.trust == LibraryTrust::Trusted) {
            EXPECT_TRUE(why.isEmpty()) << why.toStdString();
        }
    }
}

// The system's own temporary folder is sticky and anyone may write to it: a
// library right in it is never loaded on a registration's word.
TEST(LibraryTrust, ALibraryRightInTmp_isRefused)
{
    struct stat st {};
    // Skipped where /tmp lacks the sticky bit or write access for others, since the expected
    // reason would not hold there.
    if (stat("/tmp", &st) != 0 || !(st.st_mode & S_ISVTX) || !(st.st_mode & S_IWOTH))
        GTEST_SKIP() << "/tmp is not a sticky folder anyone may write here";
    // The process id in the name keeps parallel runs from clashing over one file.
    const QString file = QStringLiteral("/tmp/libqvtrust-%1.so").arg(getpid());
    makeFile(file, 0644);
    QString why;
    EXPECT_EQ(checkRegisteredLibrary(file.toStdString(), &why), LibraryTrust::Unsafe);
    EXPECT_TRUE(why.contains(QLatin1String("lies right in /tmp"))) << why.toStdString();
    QFile::remove(file);
}
