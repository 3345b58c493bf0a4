/*
 * Tests reading one entry from an ini-style profile. privateProfileString looks for the file in
 * the folder named by QVPLATFORM_PROFILE_DIR and matches file, section and key names without
 * regard to case. It returns the trimmed value or the fallback. A second form copies into a
 * caller's char buffer, and privateProfileStringFromBytes reads given bytes directly.
 */
#include "platform/registry/privateprofile.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <cstring>

using platform::privateProfileString;

namespace {

// A profile folder of its own, with the file written under a lower-case name.
class ProfileFolder : public ::testing::Test {
protected:
    // The variable is saved and pointed at this test's own temporary folder, so lookups never
    // reach another profile folder.
    void SetUp() override
    {
        saved = qgetenv("QVPLATFORM_PROFILE_DIR");
        qputenv("QVPLATFORM_PROFILE_DIR", dir.path().toLocal8Bit());
    }
    void TearDown() override
    {
        // An empty saved value is treated as unset, so the variable is removed.
        if (saved.isEmpty()) qunsetenv("QVPLATFORM_PROFILE_DIR");
        else qputenv("QVPLATFORM_PROFILE_DIR", saved);
    }
    void write(const char* name, const QByteArray& text)
    {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    QTemporaryDir dir;
    QByteArray saved;
};

} // namespace

TEST_F(ProfileFolder, FindsEntriesWithoutRegardToCase)
{
    // [Other] holds the same key with a wrong value, so a match must respect the section; spaces
    // around key and value are trimmed.
    write("winhelp.ini",
          "; help files\n[Other]\nQVCARDS.HLP=/wrong\n[files]\n  qvcards.hlp = /usr/share/help/qvcards \n");
    EXPECT_EQ(privateProfileString(QStringLiteral("Files"), QStringLiteral("QVCARDS.HLP"), QString(),
                                   QStringLiteral("WINHELP.INI")),
              QStringLiteral("/usr/share/help/qvcards"));
    // A missing key in a present section gives the fallback, and so does a missing file.
    EXPECT_EQ(privateProfileString(QStringLiteral("Files"), QStringLiteral("OTHER.HLP"), QStringLiteral("dflt"),
                                   QStringLiteral("WINHELP.INI")),
              QStringLiteral("dflt"));
    EXPECT_EQ(
        privateProfileString(QStringLiteral("Files"), QStringLiteral("X"), QString(), QStringLiteral("MISSING.INI")),
        QString());
}

TEST_F(ProfileFolder, BufferIsCutToFitAndAlwaysTerminated)
{
    write("WINHELP.INI", "[Files]\nA=0123456789\n");
    // copied is the returned count without the terminator. A buffer of size n holds at most n-1
    // characters, so ten digits fit in 11 but only nine in 10, and a buffer of 1 gets just the
    // terminator.
    struct Case {
        std::size_t size;
        std::size_t copied;
        const char* text;
    } cases[] = {{64, 10, "0123456789"}, {11, 10, "0123456789"}, {10, 9, "012345678"}, {1, 0, ""}};
    for (const auto& c : cases) {
        char buffer[80];
        // The 'X' fill lets the check below see any byte written at buffer[size]; every size stays
        // under 80, so that byte lies inside the array.
        std::memset(buffer, 'X', sizeof buffer);
        EXPECT_EQ(privateProfileString(QStringLiteral("Files"), QStringLiteral("A"), QString(), buffer, c.size,
                                       QStringLiteral("WINHELP.INI")),
                  c.copied);
        EXPECT_STREQ(buffer, c.text);
        EXPECT_EQ(buffer[c.size], 'X') << "wrote past the buffer of " << c.size;
    }
    // A null buffer copies nothing and returns 0.
    EXPECT_EQ(privateProfileString(QStringLiteral("Files"), QStringLiteral("A"), QString(), nullptr, 10,
                                   QStringLiteral("WINHELP.INI")),
              0u);
}

// Odd and damaged profiles give the value a reader of ini files expects, or
// the fallback; never more than one trimmed line.
TEST(ProfileBytes, OddProfiles_giveTheEntryOrTheFallback)
{
    // The lookup uses lower-case "files" and "a", so each case also checks case-blind matching; a
    // profile past 1 MiB is ignored whole even though its entry comes first.
    struct Case {
        const char* what;
        QByteArray bytes;
        const char* expected;
    } cases[] = {
        {"CR LF lines", "[Files]\r\nA = x \r\n", "x"},
        {"unclosed section header reads as a section", "[Files\nA=y\n", "y"},
        {"entry before any section", "A=z\n[Files]\n", "fallback"},
        {"line without '='", "[Files]\nA\nA=w\n", "w"},
        {"no final line break", "[Files]\nA=v", "v"},
        {"empty", "", "fallback"},
        {"past 1 MiB", QByteArray("[Files]\nA=big\n") + QByteArray(1 << 20, ';'), "fallback"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(platform::privateProfileStringFromBytes(QStringLiteral("files"), QStringLiteral("a"),
                                                          QStringLiteral("fallback"), c.bytes),
                  QString::fromUtf8(c.expected));
    }
}
