// The write-then-replace helper: a failure at any step leaves the old file as it was, no temporary
// behind, and a message that names the file.
#include "FullDisk.h"
#include "TestFolders.h"
#include "files/ReplaceFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>

namespace {

// Returns the file's bytes, or "<missing>" when it cannot be opened, so a target lost by a failed
// replace fails the comparison instead of reading as empty.
QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Lists every file in the folder, hidden ones included so a dot-named temporary would still be
// counted, minus the target and ".filler"; an empty list means nothing was left behind.
QStringList others(const QString& folder, const QString& keep) {
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    names.removeAll(keep);
    names.removeAll(QStringLiteral(".filler"));
    return names;
}

TEST(ReplaceFile, WritesTheWholeFileAndReplacesTheOld) {
    test::TempFolder dir;
    const QString target = dir.file(QStringLiteral("a.txt"));
    QString error;
    ASSERT_TRUE(files::writeWhole(target, "old", &error)) << error.toStdString();
    ASSERT_TRUE(files::writeWhole(target, "new text", &error)) << error.toStdString();
    EXPECT_EQ(contents(target), "new text");
    // Replacing an existing target must leave a.txt as the folder's only file.
    EXPECT_TRUE(others(dir.path(), QStringLiteral("a.txt")).isEmpty());
}

TEST(ReplaceFile, AFaultAtAnyStepLeavesTheOldFile) {
    const struct {
        files::Step step;
        int error;
        const char* reason;
    } cases[] = {
        {files::Step::Create, EACCES, "Permission denied"},
        {files::Step::Write, ENOSPC, "No space left on device"},
        {files::Step::Sync, EIO, "Input/output error"},
        {files::Step::Close, ENOSPC, "No space left on device"},
        {files::Step::Rename, EXDEV, "Invalid cross-device link"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        test::TempFolder dir;
        const QString target = dir.file(QStringLiteral("Lay1.grx"));
        ASSERT_TRUE(files::writeWhole(target, "old layout"));
        // The hook returns the case's errno for its own step and 0 for every other, so exactly one
        // step fails per case; for Rename, create, write, sync and close all pass and only the
        // rename reports EXDEV.
        files::FaultScope fault([&](const QString&, files::Step step) { return step == c.step ? c.error : 0; });
        QString error;
        EXPECT_FALSE(files::writeWhole(target, "new layout", &error));
        // The message holds the target's full path and the system's text for the errno injected at
        // that step.
        EXPECT_EQ(error, QStringLiteral("The file %1 could not be written (%2)").arg(target, QString::fromLatin1(c.reason)));
        EXPECT_EQ(contents(target), "old layout");
        EXPECT_TRUE(others(dir.path(), QStringLiteral("Lay1.grx")).isEmpty());
    }
}

TEST(ReplaceFile, AFullDiskLeavesTheOldFile) {
    // A small write sits in no buffer of ours: the write that finds the disk full fails, and so
    // does the commit after it.
    for (const int size : {1, 100, 300000}) {
        SCOPED_TRACE(size);
        test::FullDisk disk;
        disk.put(QStringLiteral("report.txt"), "the old report");
        disk.fill();
        files::ReplaceFile out(disk.file(QStringLiteral("report.txt")));
        ASSERT_TRUE(out.open());
        out.write(QByteArray(size, 'n'));
        EXPECT_FALSE(out.commit());
        // reason() gives the system's text alone, without the file name that writeWhole's message
        // adds.
        EXPECT_EQ(out.reason(), QStringLiteral("No space left on device"));
        EXPECT_EQ(contents(disk.file(QStringLiteral("report.txt"))), "the old report");
        EXPECT_TRUE(others(disk.path(), QStringLiteral("report.txt")).isEmpty());
    }
}

TEST(ReplaceFile, ANewFileFollowsTheUmaskAndAReplacedOneKeepsItsMode) {
    test::TempFolder dir;
    const mode_t old = ::umask(022);
    ASSERT_TRUE(files::writeWhole(dir.file(QStringLiteral("new")), "x"));
    ::umask(077);
    // Under umask 077 a new file gets 0666 & ~077 = 0600, which is what the check at the end
    // expects.
    ASSERT_TRUE(files::writeWhole(dir.file(QStringLiteral("private")), "x"));
    ::chmod(QFile::encodeName(dir.file(QStringLiteral("new"))).constData(), 0640);
    // "new" was set to 0640 just before; replacing it must keep 0640 even though the current umask
    // would give 0600.
    ASSERT_TRUE(files::writeWhole(dir.file(QStringLiteral("new")), "y"));
    ::umask(old);
    struct stat st {};
    ::stat(QFile::encodeName(dir.file(QStringLiteral("private"))).constData(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ::stat(QFile::encodeName(dir.file(QStringLiteral("new"))).constData(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST(ReplaceFile, StaleTemporariesOfATargetAreRemovedAndNothingElse) {
    test::TempFolder dir;
    const QString target = dir.file(QStringLiteral("a.zip"));
    // Each name is made by writeWhole itself; only the two starting "a.zip.tallyhold-" are
    // temporaries of the target, while the backup and b.zip's temporary must stay.
    for (const char* name : {"a.zip.tallyhold-Ab12Cd", "a.zip.tallyhold-Ab12Cd.x9Y8z7", "a.zip", "a.zip.bak", "b.zip.tallyhold-Ab12Cd"})
        ASSERT_TRUE(files::writeWhole(dir.file(QString::fromLatin1(name)), "x"));
    files::removeStaleTemporaries(target);
    // Sorted by name so the comparison does not depend on directory order.
    QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    EXPECT_EQ(left, (QStringList{QStringLiteral("a.zip"), QStringLiteral("a.zip.bak"), QStringLiteral("b.zip.tallyhold-Ab12Cd")}));
}

}  // namespace
