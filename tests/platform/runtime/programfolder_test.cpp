/*
 * Checks that programFolder gives the absolute folder holding the running test program, without a
 * trailing slash, and gives the same answer after the current folder changes.
 */
#include "platform/runtime/programfolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

TEST(ProgramFolder, IsTheAbsoluteFolderOfThisProgramWhateverTheCurrentFolder)
{
    const QString before = platform::programFolder();
    EXPECT_TRUE(QDir::isAbsolutePath(before)) << before.toStdString();
    EXPECT_FALSE(before.endsWith(u'/'));
    EXPECT_TRUE(QFileInfo(before + "/platform_runtime_tests").isExecutable()) << before.toStdString();

    const QString current = QDir::currentPath();
    QTemporaryDir elsewhere;
    ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));
    const QString after = platform::programFolder();
    // The current folder is restored before the comparison, so later tests start where they did.
    QDir::setCurrent(current);
    EXPECT_EQ(after, before);
}
