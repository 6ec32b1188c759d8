// Writing a report file onto a full disk fails with the file's name and leaves the old file.
#include "FullDisk.h"
#include "report/ReportError.h"
#include "report/ReportFile.h"

#include <QFile>

#include <gtest/gtest.h>

// The first write succeeds before the disk is filled, so a valid old file is in place when the
// second write, with a new title, fails.
TEST(ReportFileOnAFullDisk, WritingFailsAndKeepsTheOldFile) {
    test::FullDisk disk;
    const QString path = disk.file(QStringLiteral("CBix.rpt"));
    report::ReportDefinition def;
    def.query = QStringLiteral("ReportBirthIndex");
    def.title = QStringLiteral("Births");
    report::Column surname;
    surname.field = QStringLiteral("Surname");
    def.columns.append(surname);
    report::writeReportFile(path, def);
    disk.fill();

    def.title = QStringLiteral("Births of O'Brien");
    try {
        report::writeReportFile(path, def);
        FAIL() << "a write onto a full disk reported success";
    } catch (const report::ReportError& e) {
        // The error text must hold both the file's path and the system's out-of-space message.
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(path)) << e.what();
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("No space left on device"))) << e.what();
    }
    // Reading the file back still gives the first title, so the failed write neither replaced nor
    // truncated the old file.
    EXPECT_EQ(report::readReportFile(path).title, QStringLiteral("Births"));
}
