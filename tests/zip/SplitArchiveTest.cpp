// Split (multi-disk) archives: name.z01, name.z02, ..., name.zip, written by us and read by
// Info-ZIP and 7-Zip, written by Info-ZIP and read by us, and the Newdisk event for a volume that
// is not beside the others.

#include "ZipTestSupport.h"

#include "support/TestFolders.h"
#include "zip/ZipComponent.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using archive::AddMode;
using archive::Result;
using namespace ziptest;

namespace {

// Volume size of 64 KiB; the random files alone hold 50,000 + 60,000 + 55,000 = 165,000 bytes,
// more than two volumes of 65,536, so every full add needs at least three volumes.
constexpr qint64 kVolume = 65536;

// Fixture that points the component at set.zip in the temporary folder with multidisk mode on, so
// each test writes or reads volumes of kVolume bytes, and fills src/data with 44 files: three
// photos, notes.txt and small0.txt to small39.txt.
class SplitArchiveTest : public test::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        // Events are set before any operation so the Recorder collects listed entries, begin
        // events, skips and Newdisk requests from the first call on.
        zip.setEvents(&events);
        zip.setZipFilename(file("set.zip"));
        zip.setMultidiskMode(true);
        zip.setVolumeSize(kVolume);
        QDir().mkpath(file("src/data"));
        // About 230 KB that hardly compresses, so the archive needs three volumes or more. No entry is
        // larger than a volume: Info-ZIP's joiner (zip -s 0) copies an entry across one volume
        // boundary at most, for its own sets as for ours.
        writeFile(file("src/data/photo1.bin"), randomBytes(50'000, 11));
        writeFile(file("src/data/photo2.bin"), randomBytes(60'000, 12));
        writeFile(file("src/data/photo3.bin"), randomBytes(55'000, 14));
        writeFile(file("src/data/notes.txt"), textBytes(150'000, 13));
        // Forty small text files of 300 to 339 bytes; with the four large files and the folder
        // entry data/ they make the 45 entries the listing tests count.
        for (int i = 0; i < 40; ++i) writeFile(file(QString("src/data/small%1.txt").arg(i)), textBytes(300 + i, 20 + i));
    }
    // Queues the whole data folder and adds it; the folder is stored under its own name, so entry
    // names begin with data/.
    Result addData() {
        zip.addFileToProcess(file("src/data"));
        return zip.add(AddMode::Add);
    }
    // The pattern set.z* takes set.z01, set.z02, ... and set.zip alike, and name order puts
    // set.z01 first and set.zip last because digits sort before the letter i.
    QStringList volumes() const {
        QStringList names = QDir(path()).entryList({"set.z*"}, QDir::Files, QDir::Name);
        return names;
    }
    // Maps each file below folder, hidden ones too, by relative path to its bytes; QMap keeps keys
    // sorted, so two trees compare equal only when names and contents match, whatever order the
    // walk took.
    static QMap<QString, QByteArray> tree(const QString& folder) {
        QMap<QString, QByteArray> out;
        QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString p = it.next();
            out.insert(QDir(folder).relativeFilePath(p), readFile(p));
        }
        return out;
    }
    // Moves one volume out of the archive's folder into a subfolder, so the component can't find
    // it beside the others and has to raise Newdisk for it.
    void moveVolume(const QString& name, const QString& folder) {
        QDir().mkpath(file(folder));
        ASSERT_TRUE(QFile::rename(file(name), file(folder + "/" + name)));
    }

    archive::ZipComponent zip;
    Recorder events;
};

}  // namespace

TEST_F(SplitArchiveTest, WrittenVolumesKeepTheSizeAndAreReadBackByUs) {
    ASSERT_EQ(addData(), Result::Success);
    const QStringList names = volumes();
    ASSERT_GE(names.size(), 3) << names.join(' ').toStdString();
    EXPECT_EQ(names.first(), "set.z01");
    EXPECT_EQ(names.last(), "set.zip");
    for (const QString& n : names) EXPECT_LE(QFileInfo(file(n)).size(), kVolume) << n.toStdString();
    // The first volume starts with the zip format's split-archive signature, PK followed by the
    // bytes 7 and 8.
    EXPECT_EQ(readFile(file("set.z01")).left(4), QByteArray("PK\x07\x08"));
    // src is a folder, which QDir::Files leaves out, so the count matches the volumes only if no
    // work file outlives the add.
    EXPECT_EQ(QDir(path()).entryList(QDir::Files | QDir::Hidden).size(), names.size());   // no work files left

    events.listed.clear();
    ASSERT_EQ(zip.list(), Result::Success);
    // 45 = 44 files plus the data/ folder entry.
    EXPECT_EQ(events.listed.size(), 45u);
    EXPECT_EQ(zip.entryCount(), 45);
    EXPECT_EQ(zip.test(), Result::Success);
    zip.setTargetFolder(file("out"));
    ASSERT_EQ(zip.extract(0), Result::Success);
    EXPECT_EQ(tree(file("out/data")), tree(file("src/data")));
}

TEST_F(SplitArchiveTest, InfoZipJoinsAndTestsOurVolumesAnd7ZipTestsThem) {
    ASSERT_EQ(addData(), Result::Success);
    // zip -s 0 joins the split set into one archive, which only works if Info-ZIP can read our
    // volumes as a set; unzip -t then checks every entry of the joined copy.
    const auto join = runTool("zip", {"-s", "0", "set.zip", "--out", "joined.zip"}, path());
    ASSERT_EQ(join.exitCode, 0) << join.output.toStdString();
    const auto unzipTest = runTool("unzip", {"-t", "joined.zip"}, path());
    EXPECT_EQ(unzipTest.exitCode, 0) << unzipTest.output.toStdString();
    const auto sevenZip = runTool("7z", {"t", "set.zip"}, path());
    EXPECT_EQ(sevenZip.exitCode, 0) << sevenZip.output.toStdString();
    // 7-Zip counts files only: 44 here against the 45 entries of our own listing, which includes
    // data/.
    EXPECT_TRUE(sevenZip.output.contains("Files: 44")) << sevenZip.output.toStdString();
}

TEST_F(SplitArchiveTest, AnEntryLargerThanAVolumeSpansSeveralAndReadsBack) {
    // One entry of 300,000 random bytes is 300,000 / 65,536 ≈ 4.6 volumes, so it crosses at least
    // four boundaries and the set has five volumes or more.
    writeFile(file("src/big.bin"), randomBytes(300'000, 15));
    zip.addFileToProcess(file("src/big.bin"));
    ASSERT_EQ(zip.add(AddMode::Add), Result::Success);
    EXPECT_GE(volumes().size(), 5);
    EXPECT_EQ(zip.test(), Result::Success);
    const auto sevenZip = runTool("7z", {"t", "set.zip"}, path());
    EXPECT_EQ(sevenZip.exitCode, 0) << sevenZip.output.toStdString();
    zip.setTargetFolder(file("out"));
    ASSERT_EQ(zip.extract(0), Result::Success);
    EXPECT_EQ(readFile(file("out/big.bin")), readFile(file("src/big.bin")));
}

TEST_F(SplitArchiveTest, ArchivesInfoZipSplitsAreListedTestedAndExtracted) {
    // zip runs inside src so entry names begin with data/, and -s 64k asks Info-ZIP for volumes of
    // the same size as ours.
    const auto split = runTool("zip", {"-q", "-r", "-s", "64k", file("set.zip"), "data"}, file("src"));
    ASSERT_EQ(split.exitCode, 0) << split.output.toStdString();
    ASSERT_GE(volumes().size(), 3);
    events.listed.clear();
    ASSERT_EQ(zip.list(), Result::Success);
    EXPECT_EQ(events.listed.size(), 45u);
    EXPECT_EQ(zip.test(), Result::Success);
    zip.setTargetFolder(file("out"));
    ASSERT_EQ(zip.extract(0), Result::Success);
    EXPECT_EQ(tree(file("out/data")), tree(file("src/data")));
}

TEST_F(SplitArchiveTest, ReadingASplitArchiveNeedsMultidiskMode) {
    ASSERT_EQ(addData(), Result::Success);
    // With multidisk mode off, an existing set is refused by list, test and delete with
    // MultidiskNotEnabled, and by fix with its own code, NotForMultidisk.
    zip.setMultidiskMode(false);
    EXPECT_EQ(zip.list(), Result::MultidiskNotEnabled);
    EXPECT_EQ(zip.test(), Result::MultidiskNotEnabled);
    zip.addFileToProcess("data/notes.txt");
    EXPECT_EQ(zip.deleteFiles(), Result::MultidiskNotEnabled);
    EXPECT_EQ(zip.fix(false), Result::NotForMultidisk);
}

TEST_F(SplitArchiveTest, NewdiskAsksForAVolumeThatIsNotBesideTheOthers) {
    ASSERT_EQ(addData(), Result::Success);
    moveVolume("set.z02", "elsewhere");

    // All cases share one component and run in this order; asked is the list of disk numbers the
    // handler is called with, set.z02 being disk 2.
    struct Case { const char* handler; Result result; std::vector<int> asked; };
    const Case cases[] = {
        {"points at the folder", Result::Success, {2}},
        {"cancels", Result::Aborted, {2}},
        {"does nothing", Result::WrongDiskTooManyTimes, {2, 2, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.handler);
        events.newdiskAsked.clear();
        // The lambda captures c by reference and reads the current case; writing a folder into
        // location tells the component where to look, while a handler that leaves location alone
        // is asked again until the component gives up after three requests.
        events.onNewdisk = [&](int, QString& location) {
            if (QByteArray(c.handler) == "points at the folder") location = file("elsewhere");
            if (QByteArray(c.handler) == "cancels") zip.setAbort(true);
        };
        EXPECT_EQ(zip.test(), c.result);
        EXPECT_EQ(events.newdiskAsked, c.asked);
    }
}

TEST_F(SplitArchiveTest, NewdiskAsksForTheLastDiskAsDiskZero) {
    ASSERT_EQ(addData(), Result::Success);
    moveVolume("set.zip", "last");
    // Here the handler answers with the full file path rather than a folder; set.zip, the last
    // volume, is asked for as disk 0 and is the only disk requested.
    events.onNewdisk = [&](int, QString& location) { location = file("last/set.zip"); };
    events.listed.clear();
    EXPECT_EQ(zip.list(), Result::Success);
    EXPECT_EQ(events.newdiskAsked, std::vector<int>{0});
    EXPECT_EQ(events.listed.size(), 45u);
}

TEST_F(SplitArchiveTest, ClearDisksStartsANewSetAndRemovesTheOldVolumes) {
    ASSERT_EQ(addData(), Result::Success);
    ASSERT_GE(volumes().size(), 3);
    writeFile(file("src/one.txt"), "only this");
    // With clear disks on, the next add starts a fresh set instead of adding to the old one: the
    // old volumes go and, one.txt being far below a volume, only set.zip remains, holding that
    // single entry.
    zip.setClearDisks(true);
    zip.addFileToProcess(file("src/one.txt"));
    ASSERT_EQ(zip.add(AddMode::Add), Result::Success);
    EXPECT_EQ(volumes(), QStringList{"set.zip"});
    events.listed.clear();
    ASSERT_EQ(zip.list(), Result::Success);
    EXPECT_EQ(events.listedNames(), QStringList{"one.txt"});
}

TEST_F(SplitArchiveTest, ChangesToASplitArchiveKeepItSplitAndWhole) {
    ASSERT_EQ(addData(), Result::Success);
    // A 70,000-byte entry is larger than one volume, so the added set must split it across volumes
    // and still stay readable after a delete.
    writeFile(file("src/extra.bin"), randomBytes(70'000, 99));
    zip.addFileToProcess(file("src/extra.bin"));
    ASSERT_EQ(zip.add(AddMode::Add), Result::Success);
    zip.addFileToProcess("data/photo1.bin");
    ASSERT_EQ(zip.deleteFiles(), Result::Success);

    events.listed.clear();
    ASSERT_EQ(zip.list(), Result::Success);
    const QStringList names = events.listedNames();
    EXPECT_TRUE(names.contains("extra.bin"));
    EXPECT_FALSE(names.contains("data/photo1.bin"));
    // 45 entries again: the original 45, plus extra.bin, less data/photo1.bin.
    EXPECT_EQ(names.size(), 45);
    EXPECT_EQ(zip.test(), Result::Success);
    // Both changes must keep every volume within kVolume, and Info-ZIP must still be able to join
    // and test the set.
    for (const QString& n : volumes()) EXPECT_LE(QFileInfo(file(n)).size(), kVolume);
    ASSERT_EQ(runTool("zip", {"-s", "0", "set.zip", "--out", "joined.zip"}, path()).exitCode, 0);
    EXPECT_EQ(runTool("unzip", {"-t", "joined.zip"}, path()).exitCode, 0);
}

TEST_F(SplitArchiveTest, AnArchiveThatFitsOneVolumeIsAPlainArchive) {
    writeFile(file("src/one.txt"), "small");
    zip.addFileToProcess(file("src/one.txt"));
    ASSERT_EQ(zip.add(AddMode::Add), Result::Success);
    // One small file fits the first volume, so the component writes a single set.zip with no .z01
    // beside it and unzip reads it as an ordinary archive.
    EXPECT_EQ(volumes(), QStringList{"set.zip"});
    EXPECT_EQ(runTool("unzip", {"-t", "set.zip"}, path()).exitCode, 0);
}

TEST_F(SplitArchiveTest, VolumesSmallerThan64KAreRefused) {
    zip.setVolumeSize(1000);
    // 1000 bytes is below 65,536, so add fails with InvalidSettings before any volume is written.
    EXPECT_EQ(addData(), Result::InvalidSettings);
    EXPECT_TRUE(volumes().isEmpty());
}
