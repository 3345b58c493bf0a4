/*
 * Tests the module loader. loadLibrary accepts only absolute paths to real shared libraries and
 * counts references, and freeLibrary drops them. The lookups by symbol, address, name and file all
 * agree on the same handle. The test library's path and file name come from the build through
 * TEST_LIBRARY_PATH and TEST_LIBRARY_FILE_NAME.
 */
#include "platform/module/library.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <filesystem>

using namespace platform;

namespace {
const std::filesystem::path libraryPath = TEST_LIBRARY_PATH;
}

// The working folder is switched to the library's own folder, so a bare or ./ name would resolve
// there if it were searched. Each of these names must still fail and give a reason. The "./" form
// relies on string-literal concatenation with the macro.
TEST(LoadLibrary, RefusesAnythingButAnAbsolutePath)
{
    // Even from the library's own folder, a bare or relative name is not looked up.
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(libraryPath.parent_path());
    for (const char* name : {TEST_LIBRARY_FILE_NAME, "./" TEST_LIBRARY_FILE_NAME, "modtestlib"}) {
        QString why;
        EXPECT_FALSE(loadLibrary(name, &why)) << name;
        EXPECT_FALSE(why.isEmpty());
    }
    // EXPECT failures do not return, so the working folder is always restored before the
    // absolute-path check below.
    std::filesystem::current_path(previous);
    // An absolute path that does not exist fails as well. The reason pointer may be left out.
    EXPECT_FALSE(loadLibrary("/nonexistent/folder/libnothing.so"));
}

// A file with a library's name but text content must be refused, with a reason.
TEST(LoadLibrary, RefusesAFileThatIsNoLibrary)
{
    QTemporaryDir dir;
    const QString fake = dir.filePath(QStringLiteral("libfake.so"));
    QFile f(fake);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a library");
    f.close();
    QString why;
    EXPECT_FALSE(loadLibrary(fake.toStdString(), &why));
    EXPECT_FALSE(why.isEmpty());
}

TEST(LoadLibrary, LoadsLooksUpAndUnloads)
{
    // Before the load, no module answers to this name, so the lookups below really find the newly
    // loaded library.
    EXPECT_FALSE(findLoadedModule(QStringLiteral("MODTESTLIB.DLL")));

    const ModuleHandle module = loadLibrary(libraryPath);
    ASSERT_TRUE(module);
    // std::filesystem::canonical resolves links, so moduleFileName reports the real path rather
    // than the path as given.
    EXPECT_EQ(moduleFileName(module), std::filesystem::canonical(libraryPath));

    auto answer = procAddressAs<int (*)()>(module, "modtestlib_answer");
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 42);
    // moduleContaining maps a code address back to the module that holds it.
    EXPECT_EQ(moduleContaining(reinterpret_cast<const void*>(answer)), module);
    EXPECT_EQ(procAddress(module, "no_such_symbol"), nullptr);
    // A symbol of another module is not offered as this one's.
    EXPECT_EQ(procAddress(module, "malloc"), nullptr);

    // The library finds its own handle, the same the loader gave us.
    auto instance = procAddressAs<const void* (*)()>(module, "modtestlib_instance");
    EXPECT_EQ(instance(), module.base());

    // The Windows-style name, the Unix file name and the bare base name all find the module, with
    // case ignored.
    for (const char* name : {"MODTESTLIB.DLL", "libmodtestlib.so", "modtestlib"})
        EXPECT_EQ(findLoadedModule(QString::fromLatin1(name)), module) << name;

    // A second load is a second reference: the library stays until both are dropped.
    EXPECT_EQ(loadLibrary(libraryPath), module);
    EXPECT_TRUE(freeLibrary(module));
    EXPECT_EQ(findLoadedModule(QStringLiteral("modtestlib")), module);
    EXPECT_TRUE(freeLibrary(module));
    EXPECT_FALSE(findLoadedModule(QStringLiteral("modtestlib")));
    EXPECT_FALSE(freeLibrary(module));
}

// The cases show that a folder, a leading "lib", everything from the first dot on (including a
// versioned ".so.1") and letter case are all dropped.
TEST(ModuleBaseName, IgnoresPrefixExtensionAndCase)
{
    struct Case {
        const char* file;
        const char* name;
    } cases[] = {
        {"libqvdeck32.so", "qvdeck32"}, {"/usr/lib/libzolres32.so.1", "zolres32"},
        {"QVDECK32.DLL", "qvdeck32"},   {"ZOLRES32.DLL", "zolres32"},
        {"vorbix", "vorbix"},           {"VB5.EXE", "vb5"},
    };
    for (const auto& c : cases) EXPECT_EQ(moduleBaseName(c.file), QString::fromLatin1(c.name)) << c.file;
}

TEST(ProgramModule, IsTheRunningExecutable)
{
    const ModuleHandle program = programModule();
    ASSERT_TRUE(program);
    // The program module's file is the test executable itself, and findLoadedModule finds it by
    // that name.
    EXPECT_EQ(moduleFileName(program).filename(), "platform_module_tests");
    EXPECT_EQ(findLoadedModule(QStringLiteral("platform_module_tests")), program);
}
