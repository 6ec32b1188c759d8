// Basemaker's layout and report files on a disk that fills: each file that cannot be written whole
// is reported with its name and the reason, and nothing half-made is left in the folder.
#include "TestFolders.h"
#include "basemaker/Basemaker.h"
#include "basemaker/DefaultFiles.h"
#include "files/ReplaceFile.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>

class BasemakerOnAFullDisk : public test::TempFolderTest {};

TEST_F(BasemakerOnAFullDisk, FilesThatCannotBeWrittenAreReportedAndLeaveNothing) {
    const QString data = path() + QStringLiteral("Data/");
    ASSERT_TRUE(basemaker::makeDataFolder(data).complete());
    const QStringList missing = {QStringLiteral("CBix.rpt"), QStringLiteral("LayCB.grx")};
    for (const QString& name : missing) ASSERT_TRUE(QFile::remove(data + name));
    // The disk is full for these two files (a small write fails only at the end, unless checked).
    files::FaultScope full([&](const QString& target, files::Step step) {
        for (const QString& name : missing)
            if (target.contains(name) && step == files::Step::Write) return ENOSPC;
        return 0;
    });
    const QList<basemaker::FileOutcome> outcomes = basemaker::makeReportsAndLayouts(data);
    int failed = 0;
    for (const basemaker::FileOutcome& o : outcomes) {
        if (!missing.contains(o.file)) continue;
        ++failed;
        EXPECT_EQ(o.outcome, basemaker::Outcome::Failed) << o.file.toStdString();
        EXPECT_TRUE(o.detail.contains(o.file) && o.detail.contains(QStringLiteral("No space left on device"))) << o.detail.toStdString();
    }
    EXPECT_EQ(failed, 2);
    for (const QString& name : missing) EXPECT_FALSE(QFile::exists(data + name));
    for (const QString& name : QDir(data).entryList(QDir::Files | QDir::Hidden)) EXPECT_FALSE(name.startsWith('.')) << name.toStdString();
}
