/*
 * Tests per-module resources. Each module has its own resources keyed by kind and id, and
 * loadString reads a string table and decodes its escapes. ResourceModuleScope switches the
 * current source only for its lifetime. An entry point in the test library reads its own strings
 * through its own module state, and an unloaded library's resource files disappear. The fixture
 * loads the library from TEST_LIBRARY_PATH before each test and frees it after.
 */
#include "platform/module/library.h"
#include "platform/module/modulestate.h"
#include "platform/module/resources.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace platform;

namespace {

// Loads the test library for one test and unloads it after.
class LoadedTestLibrary : public ::testing::Test {
protected:
    void SetUp() override
    {
        module = loadLibrary(TEST_LIBRARY_PATH);
        ASSERT_TRUE(module);
    }
    void TearDown() override
    {
        if (module) freeLibrary(module);
    }
    ModuleHandle module;
};

} // namespace

TEST_F(LoadedTestLibrary, EachModuleFindsItsOwnResourcesUnderTheSameId)
{
    // The same kind and id 7 give different bytes per module. A wrong id, a wrong kind or an empty
    // handle gives an empty result.
    EXPECT_EQ(loadResource(module, ResourceKind::Bitmap, 7), QByteArray("library bitmap bytes"));
    EXPECT_EQ(loadResource(programModule(), ResourceKind::Bitmap, 7), QByteArray("program bitmap bytes"));
    EXPECT_FALSE(loadResource(module, ResourceKind::Bitmap, 8));
    EXPECT_FALSE(loadResource(module, ResourceKind::Dialog, 7));
    EXPECT_FALSE(loadResource(ModuleHandle(), ResourceKind::Bitmap, 7));
}

TEST_F(LoadedTestLibrary, StringTableReadsIdsAndEscapes)
{
    bool found = false;
    EXPECT_EQ(loadString(module, 1, &found), QStringLiteral("Library string"));
    EXPECT_TRUE(found);
    EXPECT_EQ(loadString(module, 2), QStringLiteral("Two lines:\nsecond\tand a tab, a backslash \\"));
    // found tells apart id 3, which is present with empty text, from id 99, which is absent, since
    // both return an empty QString.
    EXPECT_EQ(loadString(module, 3, &found), QString());
    EXPECT_TRUE(found);
    EXPECT_EQ(loadString(module, 99, &found), QString());
    EXPECT_FALSE(found);
}

TEST_F(LoadedTestLibrary, ResourceSourceSwitchesForAScopeAndComesBack)
{
    // With no scope, the current resource source is the program's own.
    EXPECT_EQ(loadString(1), QStringLiteral("Program string"));
    {
        // While the scope lives, both loadString and loadResource without a module read from the
        // library. After it ends, they read the program's resources again.
        ResourceModuleScope scope(module);
        EXPECT_EQ(loadString(1), QStringLiteral("Library string"));
        EXPECT_EQ(loadResource(ResourceKind::Bitmap, 7), QByteArray("library bitmap bytes"));
    }
    EXPECT_EQ(loadString(1), QStringLiteral("Program string"));
}

TEST_F(LoadedTestLibrary, AnEntryPointReadsTheLibrarysOwnResources)
{
    // The library's state becomes current inside its entry point, and its
    // resource source is its own, whatever the caller's is.
    auto length = procAddressAs<int (*)()>(module, "modtestlib_string_length");
    ASSERT_NE(length, nullptr);
    // The entry point makes its own module state current inside a ModuleStateScope. It therefore
    // returns the length of the library's string, not the program's, and afterwards the program's
    // state is current again.
    EXPECT_EQ(length(), QStringLiteral("Library string").size());
    EXPECT_EQ(&currentModuleState(), &programModuleState());
}

TEST(Resources, AnUnloadedLibrarysResourcesAreGone)
{
    ModuleHandle module = loadLibrary(TEST_LIBRARY_PATH);
    ASSERT_TRUE(module);
    // resourcePath gives a file on disk for the resource. Once the library is freed, that file can
    // no longer be opened.
    const QString path = resourcePath(module, ResourceKind::Bitmap, 7);
    // ASSERT, because if the library stays loaded the check on the file would mean nothing.
    ASSERT_TRUE(freeLibrary(module));
    QFile gone(path);
    EXPECT_FALSE(gone.open(QIODevice::ReadOnly));
}
