// Fix: normal repair rebuilds the directory from the chain of local headers; aggressive repair also
// searches past damage. A repaired archive passes Info-ZIP's test, and one that cannot be repaired
// gives the too-corrupted code and stays as it was.

#include "ZipTestSupport.h"

#include "support/TestFolders.h"
#include "zip/ZipComponent.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using archive::Result;
using namespace ziptest;

namespace {

class RepairTest : public ComponentTest {
protected:
    // Passes broken.zip to the fixture as the name of the archive under test.
    RepairTest() : ComponentTest(QStringLiteral("broken.zip")) {}
    void SetUp() override {
        ComponentTest::SetUp();
        // Five 30000-byte sources, each made with a different second argument, for Info-ZIP to
        // pack.
        for (int i = 1; i <= 5; ++i) writeFile(file(QString("src/file%1.txt").arg(i)), textBytes(30'000, quint32(40 + i)));
    }
    // An Info-ZIP archive of file1.txt .. file5.txt; options such as "-0" go before the names.
    QByteArray infoZipArchive(const QStringList& options = {}) {
        // zip runs inside src, so entries are stored under their bare names. made.zip is read and
        // then deleted, so only the archive under test stays in the folder.
        QStringList args = QStringList{"-q"} + options + QStringList{file("made.zip")};
        for (int i = 1; i <= 5; ++i) args << QString("file%1.txt").arg(i);
        EXPECT_EQ(runTool("zip", args, file("src")).exitCode, 0);
        const QByteArray bytes = readFile(file("made.zip"));
        QFile::remove(file("made.zip"));
        return bytes;
    }
    // Where the local header of an entry starts (its name's first appearance, less the fixed part).
    static qsizetype localHeader(const QByteArray& archive, const char* name) { return archive.indexOf(name) - 30; }
    QStringList skippedNames() const {
        QStringList names;
        for (const auto& s : events.skipped) names << s.name;
        return names;
    }
    void expectInfoZipPasses() {
        // unzip -t tests every entry and exits with 0 only when all of them pass; its output is
        // shown on failure.
        const auto t = runTool("unzip", {"-t", zip.zipFilename()}, path());
        EXPECT_EQ(t.exitCode, 0) << t.output.toStdString();
    }
};

}  // namespace

TEST_F(RepairTest, TruncatedArchiveKeepsItsWholeEntriesAndPassesInfoZip) {
    const QByteArray whole = infoZipArchive();
    // The cut lands 500 bytes into file4's data: the header start, then 30 fixed bytes, then 9 for
    // file4.txt, then 500. file1 to file3 stay whole.
    writeFile(zip.zipFilename(), whole.left(localHeader(whole, "file4.txt") + 30 + 9 + 500));
    EXPECT_EQ(zip.test(), Result::ArchiveCorrupted);

    // Only file4.txt is reported, as corrupted data, even though file5 is gone too, and the
    // rebuilt archive keeps the three whole entries.
    EXPECT_EQ(zip.fix(false), Result::FilesSkipped);
    EXPECT_EQ(skippedNames(), QStringList{"file4.txt"});
    EXPECT_EQ(events.skipped[0].reason, archive::skip::CorruptedData);
    EXPECT_TRUE(events.began("Fixing", "file1.txt"));
    expectInfoZipPasses();
    EXPECT_EQ(listNames(), (QStringList{"file1.txt", "file2.txt", "file3.txt"}));
    EXPECT_EQ(zip.test(), Result::Success);
}

TEST_F(RepairTest, ArchiveWithoutItsDirectoryIsRebuiltWhole) {
    const QByteArray whole = infoZipArchive();
    // Everything from the first central directory header on is cut, leaving only local headers and
    // data to rebuild from.
    writeFile(zip.zipFilename(), whole.left(whole.indexOf("PK\x01\x02")));
    EXPECT_EQ(zip.fix(false), Result::Success);
    EXPECT_TRUE(events.skipped.empty());
    expectInfoZipPasses();
    EXPECT_EQ(listNames(), (QStringList{"file1.txt", "file2.txt", "file3.txt", "file4.txt", "file5.txt"}));
    zip.setTargetFolder(file("out"));
    ASSERT_EQ(zip.extract(0), Result::Success);
    // Each extracted file must equal its source byte for byte.
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(readFile(file(QString("out/file%1.txt").arg(i))), readFile(file(QString("src/file%1.txt").arg(i))));
}

TEST_F(RepairTest, StreamedEntriesWithDescriptorsAreRebuiltWithoutADirectory) {
    for (const char* level : {"-6", "-0"}) {
        SCOPED_TRACE(level);
        events.skipped.clear();
        // Written through a pipe, Info-ZIP puts each entry's sizes in a descriptor after its data.
        const QString command = QString("zip -q %1 - file1.txt file2.txt file3.txt | cat > ../streamed.zip").arg(level);
        ASSERT_EQ(runTool("sh", {"-c", command}, file("src")).exitCode, 0);
        const QByteArray whole = readFile(file("streamed.zip"));
        writeFile(zip.zipFilename(), whole.left(whole.indexOf("PK\x01\x02")));
        EXPECT_EQ(zip.fix(false), Result::Success);
        EXPECT_TRUE(events.skipped.empty());
        expectInfoZipPasses();
        EXPECT_EQ(listNames(), (QStringList{"file1.txt", "file2.txt", "file3.txt"}));
    }
}

TEST_F(RepairTest, AggressiveRepairSalvagesEntriesPastADamagedHeader) {
    QByteArray damaged = infoZipArchive();
    // The four signature bytes of file2's local header are overwritten.
    damaged.replace(localHeader(damaged, "file2.txt"), 4, "XXXX");
    struct Case { bool aggressive; QStringList kept; QStringList dropped; };
    const Case cases[] = {
        // The directory is intact: normal repair reads every entry where it says.
        {false, {"file1.txt", "file3.txt", "file4.txt", "file5.txt"}, {"file2.txt"}},
        {true, {"file1.txt", "file3.txt", "file4.txt", "file5.txt"}, {"file2.txt"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.aggressive);
        writeFile(zip.zipFilename(), damaged);
        events.skipped.clear();
        EXPECT_EQ(zip.fix(c.aggressive), Result::FilesSkipped);
        QStringList dropped = skippedNames();
        dropped.sort();
        EXPECT_EQ(dropped, c.dropped);
        expectInfoZipPasses();
        EXPECT_EQ(listNames(), c.kept);
    }
}

TEST_F(RepairTest, AnEntryWhoseDataFailsItsCrcIsDropped) {
    QByteArray bytes = rawArchive({{"a.txt", "first entry"}, {"b.txt", "second entry, to be damaged"}, {"c.txt", "third"}});
    // One byte of b.txt's text changes, so its data no longer matches its CRC.
    bytes[bytes.indexOf("second entry") + 2] = 'X';
    for (bool aggressive : {false, true}) {
        SCOPED_TRACE(aggressive);
        writeFile(zip.zipFilename(), bytes);
        events.skipped.clear();
        EXPECT_EQ(zip.fix(aggressive), Result::FilesSkipped);
        ASSERT_EQ(events.skipped.size(), 1u);
        EXPECT_EQ(events.skipped[0].name, "b.txt");
        EXPECT_EQ(events.skipped[0].reason, archive::skip::BadCrc);
        expectInfoZipPasses();
        EXPECT_EQ(listNames(), (QStringList{"a.txt", "c.txt"}));
    }
}

TEST_F(RepairTest, AnIntactArchiveComesBackTheSame) {
    // -9 packs at the highest level.
    writeFile(zip.zipFilename(), infoZipArchive({"-9"}));
    EXPECT_EQ(zip.fix(false), Result::Success);
    for (int i = 1; i <= 5; ++i) EXPECT_TRUE(events.began("Fixing", QString("file%1.txt").arg(i)));
    EXPECT_TRUE(events.skipped.empty());
    expectInfoZipPasses();
    EXPECT_EQ(listNames().size(), 5);
    const auto info = runTool("zipinfo", {zip.zipFilename()}, path());
    EXPECT_TRUE(info.output.contains("-rw-")) << info.output.toStdString();   // attributes kept from the old directory
}

TEST_F(RepairTest, AnArchiveBeyondRepairGives110AndIsLeftAsItWas) {
    QByteArray headerOnly = infoZipArchive();
    // The cut lands 200 bytes into file1's data, so no entry is whole.
    headerOnly.truncate(localHeader(headerOnly, "file1.txt") + 30 + 9 + 200);
    const QByteArray junk = randomBytes(20'000, 77);
    // Random bytes and a lone partial entry both leave nothing to save in either mode, and the
    // file must stay byte for byte as written.
    for (const QByteArray& bytes : {junk, headerOnly}) {
        for (bool aggressive : {false, true}) {
            SCOPED_TRACE(aggressive);
            writeFile(zip.zipFilename(), bytes);
            EXPECT_EQ(zip.fix(aggressive), Result::ArchiveCorrupted);
            EXPECT_EQ(readFile(zip.zipFilename()), bytes);
        }
    }
}

TEST_F(RepairTest, AbortDuringRepairLeavesTheArchiveAsItWas) {
    QByteArray whole = infoZipArchive();
    whole.truncate(whole.indexOf("PK\x01\x02"));
    writeFile(zip.zipFilename(), whole);
    // Abort is raised when repair begins file3.txt, after earlier entries were already rebuilt.
    events.onBegin = [&](const QString& event, const QString& name) {
        if (event == "Fixing" && name == "file3.txt") zip.setAbort(true);
    };
    EXPECT_EQ(zip.fix(true), Result::Aborted);
    // The archive is unchanged and is the only file, hidden ones included, so no half-written
    // repair remains.
    EXPECT_EQ(readFile(zip.zipFilename()), whole);
    EXPECT_EQ(QDir(path()).entryList(QDir::Files | QDir::Hidden), QStringList{"broken.zip"});
}

TEST_F(RepairTest, EveryEntryNotSavedIsReportedInEitherModeAndDamageThatLosesNothingIsNoLoss) {
    const QByteArray whole = infoZipArchive();
    const qsizetype directory = whole.indexOf("PK\x01\x02");
    const qsizetype end = whole.indexOf("PK\x05\x06");
    QByteArray damagedNoDirectory = whole.left(directory);
    damagedNoDirectory.replace(localHeader(damagedNoDirectory, "file2.txt"), 4, "XXXX");
    QByteArray zeroedDirectory = whole;
    // Zeroes every byte from the first directory header up to the end record, and the end record
    // itself is kept.
    for (qsizetype i = directory; i < end; ++i) zeroedDirectory[i] = 0;
    // The directory and end record are replaced by 200 bytes of Z.
    const QByteArray garbageForDirectory = whole.left(directory) + QByteArray(200, 'Z');
    const QStringList all{"file1.txt", "file2.txt", "file3.txt", "file4.txt", "file5.txt"};
    struct Case {
        const char* name;
        QByteArray bytes;
        bool aggressive;
        Result result;
        QStringList dropped;
        QStringList kept;
    };
    const Case cases[] = {
        // A damaged header and no directory: normal repair stops there and names what it leaves;
        // aggressive repair goes on past it and names the one entry it lost.
        {"damaged header, no directory", damagedNoDirectory, false, Result::FilesSkipped,
         {"file2.txt", "file3.txt", "file4.txt", "file5.txt"}, {"file1.txt"}},
        {"damaged header, no directory", damagedNoDirectory, true, Result::FilesSkipped, {"file2.txt"},
         {"file1.txt", "file3.txt", "file4.txt", "file5.txt"}},
        // Damage where the directory was costs no entry.
        {"zeroed directory", zeroedDirectory, false, Result::Success, {}, all},
        {"zeroed directory", zeroedDirectory, true, Result::Success, {}, all},
        {"garbage for a directory", garbageForDirectory, false, Result::Success, {}, all},
        {"garbage for a directory", garbageForDirectory, true, Result::Success, {}, all},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << (c.aggressive ? ", aggressive" : ", normal"));
        writeFile(zip.zipFilename(), c.bytes);
        events.skipped.clear();
        EXPECT_EQ(zip.fix(c.aggressive), c.result);
        // Sorted, so the check does not depend on the order in which skipped entries are reported.
        QStringList dropped = skippedNames();
        dropped.sort();
        EXPECT_EQ(dropped, c.dropped);
        expectInfoZipPasses();
        EXPECT_EQ(listNames(), c.kept);
    }
}

