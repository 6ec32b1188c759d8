// The zip component's operations on plain archives: add, list, test, extract, delete, update zip
// date, with their result codes and events, and archives exchanged with Info-ZIP and 7-Zip.

#include "ZipTestSupport.h"

#include "support/TestFolders.h"
#include "zip/ZipComponent.h"

#include <map>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <sys/stat.h>

using archive::AddMode;
using archive::Overwrite;
using archive::Result;
using namespace ziptest;

namespace {

// Fixture for single-file archives; zip, events and helpers such as put, addFiles and listNames
// come from ComponentTest.
class ZipComponentTest : public ComponentTest {
protected:
    // Sets the target folder and queues names before extracting; with no names the tests expect
    // every entry to come out, and queued names are used up by the call.
    Result extractTo(const QString& folder, const QStringList& names = {}) {
        zip.setTargetFolder(folder);
        for (const QString& n : names) zip.addFileToProcess(n);
        return zip.extract(0);
    }
    // Every file below folder with its bytes, by path relative to folder.
    static QMap<QString, QByteArray> tree(const QString& folder) {
        // QDir::Hidden takes dotfiles too, so a stray work file left by an operation shows up in
        // the comparison; keys are paths relative to folder, so trees in different places can be
        // compared.
        QMap<QString, QByteArray> out;
        QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            out.insert(QDir(folder).relativeFilePath(path), readFile(path));
        }
        return out;
    }

};

}  // namespace

TEST_F(ZipComponentTest, AddThenListReportsEveryEntryWithSizesTimeAndRatio) {
    const QString text = put("notes.txt", textBytes(100'000));
    const QString noise = put("photo.bin", randomBytes(50'000));
    const QString empty = put("empty.txt", {});
    // The seconds, 08, are even, so they survive the two-second resolution of zip times; the
    // listing below drops seconds anyway.
    const QDateTime when(QDate(2021, 3, 4), QTime(5, 6, 8));
    for (const QString& p : {text, noise, empty}) setModified(p, when);

    ASSERT_EQ(addFiles({text, noise, empty}), Result::Success);
    EXPECT_TRUE(zip.filesToProcess().isEmpty());
    // Each Adding begin event carries the source path followed by its size in bytes.
    EXPECT_TRUE(events.began("Adding", text + " 100000"));
    EXPECT_TRUE(events.began("Adding", noise + " 50000"));
    ASSERT_FALSE(events.global.empty());
    // The last global progress value must reach 100 once the add finishes.
    EXPECT_EQ(events.global.back(), 100);
    EXPECT_EQ(zip.entryCount(), 3);

    ASSERT_EQ(zip.list(), Result::Success);
    ASSERT_EQ(events.listed.size(), 3u);
    // Info-ZIP's listing of the same archive: its packed size and its percentage saved, which it
    // rounds where ours drops the fraction.
    const auto listing = runTool("unzip", {"-v", zip.zipFilename()}, path());
    ASSERT_EQ(listing.exitCode, 0) << listing.output.toStdString();
    // Matches the unzip -v line of notes.txt: 100000 as its length, then method, then packed size
    // and percent saved, which the two groups capture.
    const QRegularExpressionMatch notes =
        QRegularExpression(QStringLiteral("^\\s*100000\\s+\\S+\\s+(\\d+)\\s+(\\d+)%.*notes\\.txt$"),
                           QRegularExpression::MultilineOption)
            .match(listing.output);
    ASSERT_TRUE(notes.hasMatch()) << listing.output.toStdString();
    for (const auto& l : events.listed) {
        SCOPED_TRACE(l.name.toStdString());
        // 2021-03-04 05:06:08 is listed as day/month/year and hours:minutes, "04/03/21 05:06".
        EXPECT_EQ(l.time, "04/03/21 05:06");
        if (l.name == "notes.txt") {
            EXPECT_EQ(l.size, 100'000);
            EXPECT_EQ(l.packed, notes.captured(1).toLongLong());
            EXPECT_LT(l.packed, 50'000);
            EXPECT_NEAR(l.ratio, notes.captured(2).toInt(), 1);
        } else if (l.name == "photo.bin") {
            EXPECT_EQ(l.size, 50'000);
            // Random bytes can't be compressed, so the packed size is at least the size and the
            // ratio is zero or negative.
            EXPECT_LE(l.ratio, 0);
        } else {
            EXPECT_EQ(l.name, "empty.txt");
            EXPECT_EQ(l.size, 0);
            // With size 0 the ratio must come out as 0 instead of a division by zero.
            EXPECT_EQ(l.ratio, 0);
        }
    }
}

TEST_F(ZipComponentTest, CompressionLevelsStoreOrDeflateAndInfoZipAcceptsEach) {
    const QString text = put("notes.txt", textBytes(300'000));
    qint64 previous = 300'000;
    std::map<int, qint64> packedAt;
    // Each level writes a new archive holding one entry, so listed.back() is that entry; sizes
    // must not grow from one level to the next.
    for (int level : {0, 1, 6, 9}) {
        SCOPED_TRACE(level);
        const QString name = file(QString("level%1.zip").arg(level));
        zip.setZipFilename(name);
        zip.setCompressionLevel(level);
        ASSERT_EQ(addFiles({text}), Result::Success);
        ASSERT_EQ(zip.list(), Result::Success);
        const qint64 packed = events.listed.back().packed;
        // Level 0 stores the data, so packed equals the 300,000 bytes exactly.
        if (level == 0) EXPECT_EQ(packed, 300'000);
        else EXPECT_LE(packed, previous);
        previous = packed;
        packedAt[level] = packed;
        const auto t = runTool("unzip", {"-t", name}, path());
        EXPECT_EQ(t.exitCode, 0) << t.output.toStdString();
    }
    // After level 9 the text must pack to less than half of its 300,000 bytes.
    EXPECT_LT(previous, 150'000);
    // Each level is the one asked for, not one level for all.
    EXPECT_GT(packedAt[1], packedAt[6]);
    EXPECT_GT(packedAt[1], packedAt[9]);
}

TEST_F(ZipComponentTest, ArchivesWeWriteAreReadByInfoZipAnd7Zip) {
    // Names with a space, an apostrophe, non-ASCII letters and an empty file, to check how names
    // and empty data are written.
    put("data/Gencivil.mdb", randomBytes(70'000, 2));
    put("data/sub folder/O'Brien notes.txt", textBytes(40'000, 3));
    put("data/Müller.txt", textBytes(1'000, 4));
    put("data/empty", {});
    ASSERT_EQ(addFiles({src("data")}), Result::Success);

    const auto unzipTest = runTool("unzip", {"-t", "test.zip"}, path());
    EXPECT_EQ(unzipTest.exitCode, 0) << unzipTest.output.toStdString();
    const auto info = runTool("zipinfo", {"-1", "test.zip"}, path());
    EXPECT_EQ(info.exitCode, 0);
    // zipinfo -1 prints one name per line; folder entries are written with a trailing slash.
    for (const char* name : {"data/", "data/Gencivil.mdb", "data/sub folder/", "data/sub folder/O'Brien notes.txt", "data/empty"})
        EXPECT_TRUE(info.output.split('\n').contains(QString::fromUtf8(name))) << name << "\n" << info.output.toStdString();
    const auto sevenZip = runTool("7z", {"t", "test.zip"}, path());
    EXPECT_EQ(sevenZip.exitCode, 0) << sevenZip.output.toStdString();

    // Info-ZIP extracts our archive and the result must match the source byte for byte.
    ASSERT_EQ(runTool("unzip", {"-q", "test.zip", "-d", "out"}, path()).exitCode, 0);
    EXPECT_EQ(tree(file("out/data")), tree(src("data")));
}

TEST_F(ZipComponentTest, ArchivesInfoZipWritesAreListedTestedAndExtracted) {
    put("data/a.txt", textBytes(120'000, 5));
    put("data/b.bin", randomBytes(30'000, 6));
    put("data/deep/c.txt", textBytes(5'000, 7));
    for (const char* level : {"-0", "-6", "-9"}) {
        SCOPED_TRACE(level);
        const QString name = QString("infozip%1.zip").arg(level);
        // zip runs inside src so names begin with data/; -0 stores the data and -6 and -9 deflate
        // it, so both methods are read.
        ASSERT_EQ(runTool("zip", {"-q", "-r", level, file(name), "data"}, file("src")).exitCode, 0);
        zip.setZipFilename(file(name));
        QStringList names = listNames();
        // Sorted, because the order of Info-ZIP's entries isn't what is being checked.
        names.sort();
        EXPECT_EQ(names, (QStringList{"data/", "data/a.txt", "data/b.bin", "data/deep/", "data/deep/c.txt"}));
        EXPECT_EQ(zip.test(), Result::Success);
        const QString out = file(QString("out%1").arg(level));
        ASSERT_EQ(extractTo(out), Result::Success);
        EXPECT_EQ(tree(out + "/data"), tree(src("data")));
    }
}

TEST_F(ZipComponentTest, MissingArchiveGives100ForEveryOperationThatReads) {
    zip.setZipFilename(file("missing.zip"));
    EXPECT_EQ(zip.list(), Result::ArchiveNotFound);
    EXPECT_EQ(zip.test(), Result::ArchiveNotFound);
    EXPECT_EQ(extractTo(file("out")), Result::ArchiveNotFound);
    zip.addFileToProcess("a.txt");
    EXPECT_EQ(zip.deleteFiles(), Result::ArchiveNotFound);
    EXPECT_EQ(zip.updateZipDate(), Result::ArchiveNotFound);
    EXPECT_EQ(zip.fix(false), Result::ArchiveNotFound);
    // No operation creates the archive while failing to find it.
    EXPECT_FALSE(QFileInfo::exists(file("missing.zip")));
}

TEST_F(ZipComponentTest, FilesThatAreNotArchivesGiveTheirCodes) {
    writeFile(file("junk.zip"), textBytes(5'000));
    zip.setZipFilename(file("junk.zip"));
    // Text that isn't an archive is ArchiveCorrupted, while a zero-byte file gets its own code,
    // EmptyArchive.
    EXPECT_EQ(zip.list(), Result::ArchiveCorrupted);
    EXPECT_EQ(zip.test(), Result::ArchiveCorrupted);
    writeFile(file("nothing.zip"), {});
    zip.setZipFilename(file("nothing.zip"));
    EXPECT_EQ(zip.list(), Result::EmptyArchive);
    EXPECT_EQ(zip.test(), Result::EmptyArchive);
}

TEST_F(ZipComponentTest, MissingFilesToAddAreSkippedWithReasonZero) {
    const QString present = put("Gencivil.mdb", textBytes(1'000));
    // A missing name and a pattern that matches nothing are both skipped as FileNotFound; the
    // present file is still added, and the whole add reports FilesSkipped.
    ASSERT_EQ(addFiles({present, src("Book.bmp"), src("Lay*.grx")}), Result::FilesSkipped);
    ASSERT_EQ(events.skipped.size(), 2u);
    EXPECT_EQ(events.skipped[0].name, src("Book.bmp"));
    EXPECT_EQ(events.skipped[0].reason, archive::skip::FileNotFound);
    EXPECT_EQ(events.skipped[1].name, src("Lay*.grx"));
    EXPECT_EQ(events.skipped[1].reason, archive::skip::FileNotFound);
    EXPECT_EQ(listNames(), QStringList{"Gencivil.mdb"});
}

TEST_F(ZipComponentTest, PatternsPickFilesWithoutRegardToCase) {
    put("Gencivil.mdb", textBytes(100));
    put("GENPARISH.MDB", textBytes(100));
    put("Gencivil.ldb", textBytes(100));
    put("Layout1.grx", textBytes(100));
    put("Book.bmp", textBytes(100));
    ASSERT_EQ(addFiles({src("Gen*.mdb"), src("Lay*.grx"), src("Book.bmp")}), Result::Success);
    // Gen*.mdb takes GENPARISH.MDB and Gencivil.mdb despite case but not Gencivil.ldb; entries
    // follow the order of the patterns, and within one pattern the expected order puts 'E' before
    // 'e', as byte order does.
    EXPECT_EQ(listNames(), (QStringList{"GENPARISH.MDB", "Gencivil.mdb", "Layout1.grx", "Book.bmp"}));
}

TEST_F(ZipComponentTest, TwoFilesOfOneNameGive370AndWriteNothing) {
    // Both files are stored under the name x.txt, so the add fails before writing and no archive
    // exists afterwards.
    ASSERT_EQ(addFiles({put("a/x.txt", "one"), put("b/x.txt", "two")}), Result::NamesRepeated);
    EXPECT_FALSE(QFileInfo::exists(zip.zipFilename()));
}

TEST_F(ZipComponentTest, FolderIsStoredUnderItsNameOrItsFullPath) {
    put("data/y.txt", "y");
    put("data/sub/x.txt", "x");
    ASSERT_EQ(addFiles({src("data")}), Result::Success);
    // A folder gives its own entry with a trailing slash, and each subfolder one too.
    EXPECT_EQ(listNames(), (QStringList{"data/", "data/sub/", "data/sub/x.txt", "data/y.txt"}));

    zip.setZipFilename(file("full.zip"));
    zip.setPreservePaths(true);
    ASSERT_EQ(addFiles({src("data/y.txt")}), Result::Success);
    QString full = src("data/y.txt");
    // With preserve paths on, the entry is the absolute path without its leading slash:
    // /a/b/src/data/y.txt would be stored as a/b/src/data/y.txt.
    full.remove(0, 1);
    EXPECT_EQ(listNames(), QStringList{full});
}

TEST_F(ZipComponentTest, InvalidSettingsGive130) {
    const QString a = put("a.txt", "a");
    // 10 is above the 0 to 9 range the other tests use.
    zip.setCompressionLevel(10);
    EXPECT_EQ(addFiles({a}), Result::InvalidSettings);
    zip.setCompressionLevel(6);
    // An empty archive name is invalid for reading as well as for adding.
    zip.setZipFilename({});
    EXPECT_EQ(addFiles({a}), Result::InvalidSettings);
    EXPECT_EQ(zip.list(), Result::InvalidSettings);
}

TEST_F(ZipComponentTest, TestFindsABadCrcAndNamesTheEntry) {
    QByteArray bytes = rawArchive({{"good.txt", "all is well"}, {"bad.txt", "this data will be damaged"}});
    // rawArchive's bytes hold the text as it is, so changing one byte of "this data" leaves the
    // stored CRC wrong for bad.txt.
    bytes[bytes.indexOf("this data") + 3] = 'X';
    writeFile(file("damaged.zip"), bytes);
    zip.setZipFilename(file("damaged.zip"));
    EXPECT_EQ(zip.test(), Result::TestFailed);
    // Testing goes on past the bad entry: both entries get a begin event, and only bad.txt is
    // skipped with BadCrc.
    EXPECT_TRUE(events.began("Testing", "good.txt"));
    EXPECT_TRUE(events.began("Testing", "bad.txt"));
    ASSERT_EQ(events.skipped.size(), 1u);
    EXPECT_EQ(events.skipped[0].name, "bad.txt");
    EXPECT_EQ(events.skipped[0].reason, archive::skip::BadCrc);
}

TEST_F(ZipComponentTest, TestOfNamedEntriesSkipsNamesNotInTheArchive) {
    writeFile(file("ok.zip"), rawArchive({{"a.txt", "a"}, {"b.txt", "b"}}));
    zip.setZipFilename(file("ok.zip"));
    EXPECT_EQ(zip.test(), Result::Success);
    zip.addFileToProcess("a.txt");
    zip.addFileToProcess("nothere.txt");
    // a.txt tests fine and nothere.txt is skipped, giving FilesSkipped; the queue is then empty,
    // so the next call names only nothere.txt and nothing is tested at all.
    EXPECT_EQ(zip.test(), Result::FilesSkipped);
    zip.addFileToProcess("nothere.txt");
    EXPECT_EQ(zip.test(), Result::NothingTested);
}

TEST_F(ZipComponentTest, UpdateReplacesNewerFilesAddsNewOnesAndSkipsTheRest) {
    const QDateTime t0(QDate(2022, 1, 10), QTime(9, 0, 0));
    const QString a = put("a.txt", "a version 1");
    const QString b = put("b.txt", "b version 1");
    setModified(a, t0);
    setModified(b, t0);
    ASSERT_EQ(addFiles({a, b}), Result::Success);

    writeFile(a, "a version 2, same time");
    // a gets new contents but keeps the old time, so update judges it by time alone and leaves the
    // archived version.
    setModified(a, t0);
    writeFile(b, "b version 2");
    // b is one hour newer than its entry, so update replaces it.
    setModified(b, t0.addSecs(3600));
    const QString c = put("c.txt", "c new");
    // Clears the begin events of the first add so the checks below see only the update.
    events.begun.clear();
    ASSERT_EQ(addFiles({a, b, c}, AddMode::Update), Result::Success);
    ASSERT_EQ(events.skipped.size(), 1u);
    EXPECT_EQ(events.skipped[0].name, a);
    EXPECT_EQ(events.skipped[0].reason, archive::skip::UpToDate);
    EXPECT_TRUE(events.began("Updating", b));
    EXPECT_TRUE(events.began("Adding", c));
    EXPECT_FALSE(events.began("Updating", a));

    ASSERT_EQ(extractTo(file("out")), Result::Success);
    EXPECT_EQ(readFile(file("out/a.txt")), "a version 1");
    EXPECT_EQ(readFile(file("out/b.txt")), "b version 2");
    EXPECT_EQ(readFile(file("out/c.txt")), "c new");

    // Nothing newer: nothing to do, and the archive is left alone.
    const QByteArray before = readFile(zip.zipFilename());
    // a is still no newer than its entry, so update changes nothing, and the archive's bytes stay
    // the same.
    EXPECT_EQ(addFiles({a}, AddMode::Update), Result::NothingToDo);
    EXPECT_EQ(readFile(zip.zipFilename()), before);
}

TEST_F(ZipComponentTest, AddModeReplacesAnEntryOfTheSameName) {
    const QString a = put("a.txt", "first");
    ASSERT_EQ(addFiles({a}), Result::Success);
    writeFile(a, "second");
    ASSERT_EQ(addFiles({a}), Result::Success);
    EXPECT_EQ(listNames(), QStringList{"a.txt"});
    ASSERT_EQ(extractTo(file("out")), Result::Success);
    EXPECT_EQ(readFile(file("out/a.txt")), "second");
}

TEST_F(ZipComponentTest, ReplaceAnswersDecideWhatHappensToAnExistingFile) {
    ASSERT_EQ(addFiles({put("a.txt", "from the archive"), put("b.txt", "b from the archive")}), Result::Success);
    struct Case { const char* answer; Result result; const char* content; };
    constexpr Case cases[] = {{"No", Result::Success, "on disk"},
                              {"Yes", Result::Success, "from the archive"},
                              {"Cancel", Result::Aborted, "on disk"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        const QString out = file(QString("out-%1").arg(c.answer));
        QDir().mkpath(out);
        writeFile(out + "/a.txt", "on disk");
        events.replaceAsked.clear();
        // Leaving cmd as it is counts as No and keeps the file on disk; Yes sets Overwrite, and
        // Cancel aborts the whole extract.
        events.onReplace = [&](const QString&, int& cmd) {
            if (QByteArray(c.answer) == "Yes") cmd = archive::replace::Overwrite;
            if (QByteArray(c.answer) == "Cancel") zip.setAbort(true);
        };
        EXPECT_EQ(extractTo(out, {"a.txt"}), c.result);
        ASSERT_EQ(events.replaceAsked.size(), 1u);
        EXPECT_EQ(events.replaceAsked[0], out + "/a.txt");
        EXPECT_EQ(readFile(out + "/a.txt"), QByteArray(c.content));
        // No answer counts as a skip, not even No.
        EXPECT_TRUE(events.skipped.empty());
        // Only a.txt was named, so b.txt must not appear, and no work file may be left in the
        // folder.
        EXPECT_EQ(QDir(out).entryList(QDir::Files | QDir::Hidden), QStringList{"a.txt"});
    }
}

TEST_F(ZipComponentTest, OverwriteModesAlwaysAndNeverAskNothing) {
    ASSERT_EQ(addFiles({put("a.txt", "from the archive")}), Result::Success);
    QDir().mkpath(file("out"));
    writeFile(file("out/a.txt"), "on disk");
    zip.setOverwrite(Overwrite::Never);
    // Never keeps the file on disk and reports it as skipped with NotOverwriting; Always replaces
    // it without asking.
    EXPECT_EQ(extractTo(file("out")), Result::FilesSkipped);
    ASSERT_EQ(events.skipped.size(), 1u);
    EXPECT_EQ(events.skipped[0].reason, archive::skip::NotOverwriting);
    EXPECT_EQ(readFile(file("out/a.txt")), "on disk");

    zip.setOverwrite(Overwrite::Always);
    EXPECT_EQ(extractTo(file("out")), Result::Success);
    EXPECT_EQ(readFile(file("out/a.txt")), "from the archive");
    EXPECT_TRUE(events.replaceAsked.empty());
}

TEST_F(ZipComponentTest, ABadEntryNeverReplacesTheFileOnDisk) {
    QByteArray bytes = rawArchive({{"keep.txt", "damaged contents here"}});
    // Damages one byte of the stored text so the entry's CRC check fails on extract.
    bytes[bytes.indexOf("damaged") + 1] = 'X';
    writeFile(file("damaged.zip"), bytes);
    zip.setZipFilename(file("damaged.zip"));
    QDir().mkpath(file("out"));
    writeFile(file("out/keep.txt"), "precious");
    zip.setOverwrite(Overwrite::Always);
    // Even with Always, a bad entry is skipped and the file on disk stays as it was, with no
    // partial copy beside it.
    EXPECT_EQ(extractTo(file("out")), Result::FilesSkipped);
    ASSERT_EQ(events.skipped.size(), 1u);
    EXPECT_EQ(events.skipped[0].reason, archive::skip::BadCrc);
    EXPECT_EQ(readFile(file("out/keep.txt")), "precious");
    EXPECT_EQ(QDir(file("out")).entryList(QDir::Files | QDir::Hidden), QStringList{"keep.txt"});
}

TEST_F(ZipComponentTest, ExtractKeepsTimesAndPermissions) {
    const QString script = put("run.sh", "#!/bin/sh\n");
    ::chmod(QFile::encodeName(script).constData(), 0750);
    const QDateTime when(QDate(2019, 12, 24), QTime(18, 30, 42));
    setModified(script, when);
    ASSERT_EQ(addFiles({script}), Result::Success);
    ASSERT_EQ(extractTo(file("out")), Result::Success);
    const QFileInfo out(file("out/run.sh"));
    EXPECT_EQ(out.lastModified(), when);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(out.filePath()).constData(), &st), 0);
    // Only the permission bits are compared; the file type bits are masked off.
    EXPECT_EQ(st.st_mode & 0777, 0750u);
}

TEST_F(ZipComponentTest, NamesThatLeaveTheTargetFolderExtractNothingOutsideIt) {
    const QString outside = file("outside/abs.txt");
    // Each entry but ok.txt would land outside target: a parent step, a parent step after a
    // folder, an absolute path inside the temporary folder, an absolute root path, a drive-letter
    // name, and a symbolic link whose mode sits in the high 16 bits of the external attributes and
    // points up two folders.
    std::vector<RawEntry> entries = {
        {"../evil", "escaped"},
        {"docs/../../evil2", "escaped"},
        {outside.toUtf8(), "escaped"},
        {"/etc/x", "escaped"},
        {"C:\\evil3", "escaped"},
        {"link", "../../outside", (0120777u << 16), 0x031E},
        {"ok.txt", "inside"},
    };
    writeFile(file("crafted.zip"), rawArchive(entries));
    zip.setZipFilename(file("crafted.zip"));
    EXPECT_EQ(extractTo(file("target")), Result::FilesSkipped);

    QStringList skippedNames;
    for (const auto& s : events.skipped) {
        EXPECT_EQ(s.reason, archive::skip::CannotOpen);
        skippedNames << s.name;
    }
    // Every such entry is skipped with CannotOpen, in archive order.
    EXPECT_EQ(skippedNames, (QStringList{"../evil", "docs/../../evil2", outside, "/etc/x", "C:\\evil3", "link"}));
    EXPECT_FALSE(QFileInfo::exists(file("evil")));
    EXPECT_FALSE(QFileInfo::exists(file("evil2")));
    EXPECT_FALSE(QFileInfo::exists(outside));
    EXPECT_FALSE(QFileInfo(file("target/link")).isSymLink());
    // Across the whole temporary folder only the archive and target/ok.txt may exist.
    EXPECT_EQ(tree(path()).keys(), (QStringList{"crafted.zip", "target/ok.txt"}));
}

TEST_F(ZipComponentTest, DeleteRemovesNamedEntriesWithEitherSeparatorOrAPattern) {
    put("docs/a.txt", "a");
    put("docs/b.txt", "b");
    put("docs/c.log", "c");
    put("docs/d.txt", "d");
    ASSERT_EQ(addFiles({src("docs")}), Result::Success);
    for (const char* name : {"docs/a.txt", "docs\\b.txt", "docs/*.LOG"}) zip.addFileToProcess(name);
    ASSERT_EQ(zip.deleteFiles(), Result::Success);
    EXPECT_TRUE(events.began("Deleting", "docs/a.txt"));
    EXPECT_TRUE(events.began("Deleting", "docs/c.log"));
    // The folder entry docs/ stays when its files are deleted.
    EXPECT_EQ(listNames(), (QStringList{"docs/", "docs/d.txt"}));

    zip.addFileToProcess("docs/nothere.txt");
    EXPECT_EQ(zip.deleteFiles(), Result::FilesSkipped);
    ASSERT_EQ(events.skipped.size(), 1u);
    EXPECT_EQ(events.skipped[0].reason, archive::skip::FileNotFound);
    // The queue was emptied by the previous call.
    EXPECT_EQ(zip.deleteFiles(), Result::NothingToDo);   // nothing named
    EXPECT_EQ(listNames(), (QStringList{"docs/", "docs/d.txt"}));
}

TEST_F(ZipComponentTest, NamesHoldingWildcardsMeanThemselvesWhereSuchAFileOrEntryExists) {
    const QString odd = put("a?.txt", "odd");
    put("ab.txt", "ab");
    put("a*.txt", "star");
    // Each file of that very name is added alone, not every file the name would match.
    ASSERT_EQ(addFiles({odd, src("ab.txt")}), Result::Success);
    EXPECT_EQ(listNames(), (QStringList{"a?.txt", "ab.txt"}));
    // Deleting and extracting an entry named with a wildcard touch that entry only.
    ASSERT_EQ(extractTo(file("out"), {"a?.txt"}), Result::Success);
    EXPECT_EQ(tree(file("out")).keys(), QStringList{"a?.txt"});
    zip.addFileToProcess("a?.txt");
    ASSERT_EQ(zip.deleteFiles(), Result::Success);
    EXPECT_EQ(listNames(), QStringList{"ab.txt"});
    // Where no entry has the name, it is still a pattern.
    zip.addFileToProcess("a*.txt");
    // No entry is named a*.txt, so it matches ab.txt and removes it, leaving an empty archive.
    ASSERT_EQ(zip.deleteFiles(), Result::Success);
    EXPECT_EQ(listNames(), QStringList{});
}

TEST_F(ZipComponentTest, DeletingEveryEntryLeavesAnEmptyArchive) {
    ASSERT_EQ(addFiles({put("a.txt", "a"), put("b.txt", "b")}), Result::Success);
    zip.addFileToProcess("*");
    ASSERT_EQ(zip.deleteFiles(), Result::Success);
    // Deleting everything keeps the archive file, now with no entries, which test reports as
    // EmptyArchive.
    ASSERT_TRUE(QFileInfo::exists(zip.zipFilename()));
    EXPECT_EQ(listNames(), QStringList{});
    EXPECT_EQ(zip.entryCount(), 0);
    EXPECT_EQ(zip.test(), Result::EmptyArchive);
}

TEST_F(ZipComponentTest, UpdateZipDateTakesTheNewestEntry) {
    const QString a = put("a.txt", "a");
    const QString b = put("b.txt", "b");
    setModified(a, QDateTime(QDate(2020, 5, 1), QTime(10, 0, 0)));
    setModified(b, QDateTime(QDate(2021, 7, 2), QTime(11, 30, 20)));
    ASSERT_EQ(addFiles({a, b}), Result::Success);
    ASSERT_EQ(zip.updateZipDate(), Result::Success);
    // The archive's time becomes that of b, the newer of the two entries.
    EXPECT_EQ(QFileInfo(zip.zipFilename()).lastModified(), QDateTime(QDate(2021, 7, 2), QTime(11, 30, 20)));

    zip.setZipFilename(file("folders.zip"));
    QDir().mkpath(src("only/inner"));
    ASSERT_EQ(addFiles({src("only")}), Result::Success);
    // only and only/inner give folder entries alone, and these have no date to take.
    EXPECT_EQ(zip.updateZipDate(), Result::NoDateToUpdate);
}

TEST_F(ZipComponentTest, AbortDuringAddLeavesTheArchiveAsItWas) {
    ASSERT_EQ(addFiles({put("first.txt", textBytes(10'000))}), Result::Success);
    const QByteArray before = readFile(zip.zipFilename());
    const QStringList more = {put("m1.txt", textBytes(200'000, 8)), put("m2.txt", textBytes(200'000, 9)),
                              put("m3.txt", textBytes(200'000, 10))};
    for (bool multidisk : {false, true}) {
        SCOPED_TRACE(multidisk);
        zip.setMultidiskMode(multidisk);
        int adding = 0;
        events.onBegin = [&](const QString& event, const QString&) {
            // Aborts at the second Adding event, after one new file was already taken, in both
            // plain and multidisk mode.
            if (event == "Adding" && ++adding == 2) zip.setAbort(true);
        };
        EXPECT_EQ(addFiles(more), Result::Aborted);
        // The archive keeps its old bytes and no work file is left beside it.
        EXPECT_EQ(readFile(zip.zipFilename()), before);
        EXPECT_EQ(QDir(path()).entryList(QDir::Files | QDir::Hidden), QStringList{"test.zip"});
    }
}

TEST_F(ZipComponentTest, AnOperationStartedFromAnEventIsRefusedAsBusy) {
    Result inner = Result::Success;
    // A list started inside an add's event is refused with Busy, while the outer add still
    // succeeds.
    events.onBegin = [&](const QString&, const QString&) { inner = zip.list(); };
    ASSERT_EQ(addFiles({put("a.txt", "a")}), Result::Success);
    EXPECT_EQ(inner, Result::Busy);
}
