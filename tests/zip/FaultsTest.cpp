// The zip component under faults: a handler that throws, a full disk, a crash between the renames
// that install a new set of volumes, sizes no real archive has, the umask, links at the
// destination, and repairs that must neither lose an entry silently nor replace the original with
// something worse.

#include "ZipTestSupport.h"

#include "support/FullDisk.h"
#include "support/TestFolders.h"
#include "files/ReplaceFile.h"
#include "zip/ZipComponent.h"

#include "../../platform/zip/Progress.h"
#include "../../platform/zip/ZipFormat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <stdexcept>

using archive::AddMode;
using archive::Overwrite;
using archive::Result;
using namespace ziptest;

namespace {

class ZipFaultsTest : public ComponentTest {
protected:
    // Returns only the permission bits. The stat result is not checked, so with the zeroed struct
    // a missing file reads as 0.
    static mode_t modeOf(const QString& path) {
        struct stat st {};
        ::stat(QFile::encodeName(path).constData(), &st);
        return st.st_mode & 0777;
    }
};

// --- A handler that throws --------------------------------------------------------------------

TEST_F(ZipFaultsTest, AHandlerThatThrowsLeavesTheComponentUsable) {
    // Adding and its progress run inside libzip's source callback; the others in our own loops.
    const char* const events_[] = {"Adding", "Extracting", "Testing", "Listing"};
    // Only a.txt goes in first; b.txt is what the Adding case tries to add.
    put("a.txt", textBytes(5000));
    put("b.txt", textBytes(7000, 2));
    ASSERT_EQ(addFiles({file("src/a.txt")}), Result::Success);
    for (const char* event : events_) {
        SCOPED_TRACE(event);
        const QString which = QString::fromLatin1(event);
        bool thrown = false;
        // The handler throws once, the first time the event under test begins, so the checks after
        // it run undisturbed.
        events.onBegin = [&](const QString& e, const QString&) {
            if (e == which && !thrown) {
                thrown = true;
                throw std::runtime_error("handler failed");
            }
        };
        zip.setTargetFolder(file("out"));
        zip.setOverwrite(Overwrite::Always);
        // Picks the operation that raises the event under test.
        auto once = [&]() -> Result {
            if (which == "Adding") return addFiles({file("src/b.txt")});
            if (which == "Extracting") return zip.extract(0);
            if (which == "Testing") return zip.test();
            return zip.list();
        };
        // For Listing, the throw comes from the Listing handler of a recorder installed only for
        // that call. The usual recorder is put back afterwards.
        if (which == "Listing") {
            struct Throwing : Recorder {
                void Listing(const QString&, qint64, qint64, const QString&, int) override { throw std::runtime_error("handler failed"); }
            } throwing;
            zip.setEvents(&throwing);
            EXPECT_THROW(zip.list(), std::runtime_error);
            zip.setEvents(&events);
        } else {
            EXPECT_THROW(once(), std::runtime_error);
        }
        // Cleared so that the checks below and the next case run without a throwing handler.
        events.onBegin = nullptr;
        // The archive is as it was, and the component takes the next operation.
        EXPECT_EQ(listNames(), QStringList{"a.txt"});
        EXPECT_EQ(zip.test(), Result::Success);
    }
    // No temporary file of the failed add is left, and add works again.
    ASSERT_EQ(addFiles({file("src/b.txt")}), Result::Success);
    EXPECT_EQ(listNames(), (QStringList{"a.txt", "b.txt"}));
    // No file named test.zip plus a suffix, hidden ones included, may remain from the add that
    // failed.
    EXPECT_EQ(QDir(path()).entryList({"test.zip.*"}, QDir::Files | QDir::Hidden), QStringList{});
}

// --- A full disk ------------------------------------------------------------------------------

TEST_F(ZipFaultsTest, ExtractingOverAFileOnAFullDiskKeepsTheOldFile) {
    put("Gencivil.mdb", textBytes(20000));
    ASSERT_EQ(addFiles({file("src/Gencivil.mdb")}), Result::Success);
    // The disk holds the user's file before it is filled, so extraction can only fail while
    // writing the new copy.
    test::FullDisk disk;
    disk.put("Gencivil.mdb", "the user's database");
    disk.fill();
    zip.setTargetFolder(disk.path());
    zip.setOverwrite(Overwrite::Always);
    // After the failure the old file keeps its bytes and is the only file left, so no partial copy
    // or temporary stays behind.
    EXPECT_EQ(zip.extract(0), Result::DiskFull);
    EXPECT_EQ(readFile(disk.file("Gencivil.mdb")), "the user's database");
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files), QStringList{"Gencivil.mdb"});
}

TEST_F(ZipFaultsTest, FixOnAFullDiskKeepsTheArchive) {
    QByteArray bytes = rawArchive({{"one.txt", textBytes(3000)}, {"two.txt", textBytes(3000, 2)}});
    // Cutting the last 10 bytes damages the end record, so fix has something to repair and needs
    // space to write it.
    bytes.chop(10);   // the end record is cut
    test::FullDisk disk;
    disk.put("broken.zip", bytes);
    disk.fill();
    zip.setZipFilename(disk.file("broken.zip"));
    const Result r = zip.fix(false);
    // Either write failure is accepted; what matters is that the archive is unchanged and alone on
    // the disk.
    EXPECT_TRUE(r == Result::DiskFull || r == Result::WriteError) << archive::code(r);
    EXPECT_EQ(readFile(disk.file("broken.zip")), bytes);
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files), QStringList{"broken.zip"});
}

// --- Installing a set of volumes --------------------------------------------------------------

TEST_F(ZipFaultsTest, ACrashBetweenTwoRenamesOfANewSetKeepsTheOldSet) {
    // A set of three volumes becomes one of four. Each case stops the install at one of its
    // renames, by a failure (the install puts the old set back) or by a crash (the next operation
    // does).
    auto makeOldSet = [&] {
        // Removes every volume left by the previous round, hidden ones too, so each case starts
        // from the same old set.
        for (const QString& f : QDir(path()).entryList({"test.*"}, QDir::Files | QDir::Hidden)) QFile::remove(file(f));
        zip.setMultidiskMode(true);
        zip.setVolumeSize(archive::ZipComponent::kMinimumVolumeSize);
        // At the minimum volume size, these 150000 random bytes span test.z01, test.z02 and
        // test.zip, the three volumes of the old set.
        put("old.bin", randomBytes(150'000));
        ASSERT_EQ(addFiles({file("src/old.bin")}), Result::Success);
        ASSERT_TRUE(QFileInfo::exists(file("test.z02")));
    };
    // Adding 70000 more bytes pushes the set to a fourth volume, test.z03.
    put("new.bin", randomBytes(70'000, 3));
    // Each of the first seven renames of the install is stopped once by an error and once by a
    // throw.
    for (const bool crash : {false, true}) {
        for (int stopAt = 1; stopAt <= 7; ++stopAt) {
            SCOPED_TRACE(QString("%1 at rename %2").arg(crash ? "crash" : "failure").arg(stopAt).toStdString());
            makeOldSet();
            // test.zip is the last volume of the old set, and it must come back byte for byte.
            const QByteArray oldLast = readFile(file("test.zip"));
            {
                int renames = 0;
                files::FaultScope fault([&](const QString&, files::Step step) {
                    // Returning 0 lets a step go ahead. Only the rename whose running count equals
                    // stopAt is stopped, by failing with EIO or by throwing as a crash.
                    if (step != files::Step::Rename || ++renames != stopAt) return 0;
                    if (crash) throw std::runtime_error("killed");
                    return EIO;
                });
                if (crash) EXPECT_THROW(addFiles({file("src/new.bin")}), std::runtime_error);
                else EXPECT_EQ(addFiles({file("src/new.bin")}), Result::WriteError);
            }
            // The fault scope has ended, so listing and testing here see the files exactly as the
            // stopped install left them.
            EXPECT_EQ(listNames(), QStringList{"old.bin"});
            EXPECT_EQ(readFile(file("test.zip")), oldLast);
            EXPECT_EQ(zip.test(), Result::Success);
            // No leftover of the install may remain, neither a kept old volume nor a work file.
            EXPECT_EQ(QDir(path()).entryList({"*.previous", "*.tallyhold-*"}, QDir::Files | QDir::Hidden), QStringList{});
            // Nor is a volume of the new set left beyond the old set's last.
            EXPECT_FALSE(QFileInfo::exists(file("test.z03")));
        }
    }
    // Without a fault the new set is whole and the old set gone.
    makeOldSet();
    ASSERT_EQ(addFiles({file("src/new.bin")}), Result::Success);
    EXPECT_EQ(listNames(), (QStringList{"old.bin", "new.bin"}));
    EXPECT_TRUE(QFileInfo::exists(file("test.z03")));
    EXPECT_EQ(QDir(path()).entryList({"*.previous", "*.tallyhold-*"}, QDir::Files | QDir::Hidden), QStringList{});
}

// A work file and libzip's file left by a killed add are deleted by the next operation, here a
// listing. A temporary named after another archive is left alone.
TEST_F(ZipFaultsTest, StaleTemporariesOfTheArchiveAreRemovedByTheNextOperation) {
    put("a.txt", textBytes(100));
    ASSERT_EQ(addFiles({file("src/a.txt")}), Result::Success);
    // What an add killed half-way leaves: its work file and libzip's file beside it.
    writeFile(file("test.zip.tallyhold-Q1w2E3"), textBytes(50'000));
    writeFile(file("test.zip.tallyhold-Q1w2E3.aB3dE5"), textBytes(50'000));
    writeFile(file("other.zip.tallyhold-Q1w2E3"), "someone else's");
    EXPECT_EQ(listNames(), QStringList{"a.txt"});
    EXPECT_EQ(QDir(path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{"other.zip.tallyhold-Q1w2E3", "test.zip"}));
}

// --- Sizes, permissions, links, packing ---------------------------------------------------------

TEST(ZipSizes, RatioAndProgressHoldForAnySizeADirectoryMayClaim) {
    // Each row gives a size, a packed size and the percent saved. For example, 100 packed to 40
    // saves 60, and 100 packed to 130 gives -30. Extremes at the 64-bit limit must still give an
    // int, down to INT_MIN when the packed size dwarfs the size.
    const struct {
        quint64 size, packed;
        int percent;
    } ratios[] = {
        {0, 0, 0},
        {100, 40, 60},
        {100, 130, -30},
        {quint64(1) << 62, quint64(1) << 61, 50},
        {~quint64(0), 0, 100},
        {1, ~quint64(0), INT_MIN},
    };
    for (const auto& c : ratios) EXPECT_EQ(archive::format::savedPercent(c.size, c.packed), c.percent) << c.size << " " << c.packed;

    Recorder events;
    archive::Progress progress(events);
    // INT64_MAX is odd, so half of it is just under half the total and reports as 49. The second
    // advance passes the total, and the report stops at 100.
    progress.setTotal(INT64_MAX);
    progress.advance(INT64_MAX / 2);
    progress.advance(INT64_MAX);   // past the total: stays at 100
    EXPECT_EQ(events.global, (std::vector<int>{49, 100}));
}

// Created files take 0666 less the umask: 022 gives 0644, 077 gives 0600 and 027 gives 0640. This
// holds for the plain archive and for a volume of a set.
TEST_F(ZipFaultsTest, ArchivesAndVolumesFollowTheUmask) {
    put("big.bin", randomBytes(150'000));
    const struct {
        mode_t umask;
        bool multidisk;
        mode_t mode;
    } cases[] = {{022, false, 0644}, {022, true, 0644}, {077, false, 0600}, {027, true, 0640}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.multidisk ? "multi-disk" : "plain");
        for (const QString& f : QDir(path()).entryList({"test.*"}, QDir::Files)) QFile::remove(file(f));
        zip.setMultidiskMode(c.multidisk);
        zip.setVolumeSize(archive::ZipComponent::kMinimumVolumeSize);
        // The umask is changed only around the add and restored at once, so it does not leak into
        // the other cases.
        const mode_t old = ::umask(c.umask);
        const Result r = addFiles({file("src/big.bin")});
        ::umask(old);
        ASSERT_EQ(r, Result::Success);
        EXPECT_EQ(modeOf(file("test.zip")), c.mode);
        if (c.multidisk) { EXPECT_EQ(modeOf(file("test.z01")), c.mode); }
    }
}

// out/x.txt is a symbolic link to a file outside the target. Extraction must put a regular file in
// its place and leave the link's target untouched.
TEST_F(ZipFaultsTest, ALinkAtTheDestinationIsReplacedNotFollowed) {
    put("x.txt", "from the archive");
    ASSERT_EQ(addFiles({file("src/x.txt")}), Result::Success);
    writeFile(file("outside.txt"), "outside the target");
    QDir().mkpath(file("out"));
    ASSERT_TRUE(QFile::link(file("outside.txt"), file("out/x.txt")));
    zip.setTargetFolder(file("out"));
    zip.setOverwrite(Overwrite::Always);
    ASSERT_EQ(zip.extract(0), Result::Success);
    EXPECT_EQ(readFile(file("outside.txt")), "outside the target");
    EXPECT_FALSE(QFileInfo(file("out/x.txt")).isSymLink());
    EXPECT_EQ(readFile(file("out/x.txt")), "from the archive");
}

// Two bytes and random data would grow under deflate, so all three entries must report a packed
// size no larger than the size and a ratio not below zero. The text, listed third, must save more
// than half.
TEST_F(ZipFaultsTest, AFileThatDeflateWouldEnlargeIsStored) {
    put("tiny.txt", "ab");
    put("noise.bin", randomBytes(4000));
    put("text.txt", textBytes(20000));
    ASSERT_EQ(addFiles({file("src/tiny.txt"), file("src/noise.bin"), file("src/text.txt")}), Result::Success);
    // Called for its events: listing fills events.listed with each entry's sizes and ratio.
    listNames();
    ASSERT_EQ(events.listed.size(), 3u);
    for (const auto& l : events.listed) {
        SCOPED_TRACE(l.name.toStdString());
        EXPECT_GE(l.ratio, 0);
        EXPECT_LE(l.packed, l.size);
    }
    EXPECT_GT(events.listed[2].ratio, 50);
}

// Five files are extracted, yet the hook must see a single sync step, made at the end.
TEST_F(ZipFaultsTest, ExtractionSyncsOnceWhenItEnds) {
    for (int i = 0; i < 5; ++i) put(QString("f%1.txt").arg(i), textBytes(1000, quint32(i + 1)));
    for (int i = 0; i < 5; ++i) zip.addFileToProcess(file(QString("src/f%1.txt").arg(i)));
    ASSERT_EQ(zip.add(AddMode::Add), Result::Success);
    int syncs = 0;
    // Returning 0 lets every step run, so the hook only counts.
    files::FaultScope count([&](const QString&, files::Step step) {
        if (step == files::Step::Sync) ++syncs;
        return 0;
    });
    zip.setTargetFolder(file("out"));
    ASSERT_EQ(zip.extract(0), Result::Success);
    EXPECT_EQ(syncs, 1);
}

// --- Replacing an entry by add ----------------------------------------------------------------

TEST_F(ZipFaultsTest, AddingAFileOverAnEntryOfTheSameNameAsksFirst) {
    // Both sources are called notes.txt in different folders, so they map to the same entry name,
    // and the second add must ask before replacing it.
    put("one/notes.txt", "first folder");
    put("two/notes.txt", "second folder");
    const struct {
        int answer;
        bool abort;
        Result result;
        QByteArray kept;
    } cases[] = {
        {archive::replace::Keep, false, Result::NothingToDo, "first folder"},
        {archive::replace::Overwrite, false, Result::Success, "second folder"},
        {archive::replace::Keep, true, Result::Aborted, "first folder"},
    };
    for (const auto& c : cases) {
        QFile::remove(file("test.zip"));
        ASSERT_EQ(addFiles({file("src/one/notes.txt")}), Result::Success);
        events.replaceAsked.clear();
        // The question arrives with Overwrite as the proposed answer. Keeping gives NothingToDo
        // and overwriting gives Success. Setting abort from inside the handler gives Aborted, with
        // the first copy kept.
        events.onReplace = [&](const QString&, int& cmd) {
            EXPECT_EQ(cmd, archive::replace::Overwrite);
            cmd = c.answer;
            if (c.abort) zip.setAbort(true);
        };
        EXPECT_EQ(addFiles({file("src/two/notes.txt")}), c.result);
        EXPECT_EQ(events.replaceAsked, std::vector<QString>{"notes.txt"});
        // Extracting the archive afresh shows which copy the entry now holds.
        QDir(file("out")).removeRecursively();
        zip.setTargetFolder(file("out"));
        ASSERT_EQ(zip.extract(0), Result::Success);
        EXPECT_EQ(readFile(file("out/notes.txt")), c.kept);
    }
}

// --- Fix --------------------------------------------------------------------------------------

TEST_F(ZipFaultsTest, FixReportsEveryEntryLostAndKeepsTheOriginal) {
    // Two entries of one name; the header of the second is destroyed, and with it the second copy.
    QByteArray twins = rawArchive({{"dup.txt", "first copy"}, {"dup.txt", "second copy"}, {"z.txt", "last"}});
    // Stepping back from the second copy's data by the 7 bytes of dup.txt and the 30 fixed bytes
    // reaches the start of its local header. Its first byte is then spoiled.
    twins[twins.indexOf("second copy") - 7 - 30] = 'X';
    // Bytes between two entries that the intact directory steps over.
    const QByteArray gap = rawArchive({{"a.txt", textBytes(2000)}, {"b.txt", textBytes(2000, 2), 0, 20, "junk between entries"}});
    const struct {
        const char* name;
        QByteArray bytes;
        bool aggressive;
        Result result;
        QStringList kept;
        QStringList lost;
    } cases[] = {
        {"twins, normal", twins, false, Result::FilesSkipped, {"dup.txt", "z.txt"}, {"dup.txt"}},
        {"twins, aggressive", twins, true, Result::FilesSkipped, {"dup.txt", "z.txt"}, {"dup.txt"}},
        {"gap, normal", gap, false, Result::Success, {"a.txt", "b.txt"}, {}},
        {"gap, aggressive", gap, true, Result::Success, {"a.txt", "b.txt"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes broken.zip and the broken.original.zip left by the previous case.
        for (const QString& f : QDir(path()).entryList({"broken*"}, QDir::Files)) QFile::remove(file(f));
        writeFile(file("broken.zip"), c.bytes);
        zip.setZipFilename(file("broken.zip"));
        events.skipped.clear();
        EXPECT_EQ(zip.fix(c.aggressive), c.result);
        QStringList lost;
        // The lost names come from the skipped events, in the order they were reported.
        for (const auto& s : events.skipped) lost << s.name;
        EXPECT_EQ(lost, c.lost);
        EXPECT_EQ(listNames(), c.kept);
        EXPECT_EQ(zip.test(), Result::Success);
        // The archive as it was stays beside the repaired one.
        EXPECT_EQ(readFile(file("broken.original.zip")), c.bytes);
    }
}

}  // namespace
