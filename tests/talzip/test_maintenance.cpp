// Commands on whole archives: Test, Fix, Delete and Update Zip Date.

#include "TalzipFixture.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {

using test::TalzipTest;

// Turns over the bits of one byte in the middle of the stored text marker.
void flipByteOf(const QString& archive, const QByteArray& marker) {
    // Reads the whole archive, inverts one byte in memory and writes the same number of bytes back
    // from the start, so the file keeps its size and only that byte changes.
    QFile f(archive);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray bytes = f.readAll();
    // The marker can be found as plain text only when its entry is stored without compression; the
    // ASSERT stops the test if it is not found.
    const qsizetype at = bytes.indexOf(marker);
    ASSERT_GE(at, 0);
    // For the 32-byte marker used below, size / 2 is 16, so the seventeenth byte of the marker is
    // turned over with ~.
    bytes[at + marker.size() / 2] = char(~bytes[at + marker.size() / 2]);
    f.seek(0);
    f.write(bytes);
}

TEST_F(TalzipTest, TestOfASoundArchiveSaysAllIsWellAndLeavesNoneOpen) {
    write("a.txt", text(100, "Sound"));
    write("b.txt", text(30, "Also sound"));
    const QString archive = infoZip("good.zip", {"a.txt", "b.txt"});
    dialogs().fileNext(archive);
    dialogs().answerNext(ui::Answer::OK);
    trigger("mnuFileTest");
    // shown()[0] is the file dialog that picked the archive; the message box comes after it.
    EXPECT_EQ(dialogs().shown()[0].title, "Test Archive");
    const auto boxes = dialogs().shownOf(test::Shown::MessageBox);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "All files in the archive are OK.");
    EXPECT_EQ(boxes[0].icon, ui::Icon::Information);
    EXPECT_EQ(boxes[0].title, "Talzip Backup/Restore");
    EXPECT_EQ(w().statusText(), " Finished testing files.");
    // Test works on its own, so no archive is left open afterwards.
    EXPECT_TRUE(w().zipMain().zipFilename().isEmpty());
    EXPECT_EQ(w().busyCount(), 0);
    // Opening the File menu recomputes its items; with no archive open, Test, Fix and Delete are
    // offered, the reverse of what an open archive gives.
    w().mnuFile_Click();
    EXPECT_TRUE(action("mnuFileTest")->isEnabled());
    EXPECT_TRUE(action("mnuFileFix")->isEnabled());
    EXPECT_TRUE(action("mnuFileDelete")->isEnabled());
}

TEST_F(TalzipTest, TestOfAnArchiveWithAFlippedByteFails) {
    const QByteArray marker = "MARKER-IN-THE-MIDDLE-OF-THE-DATA";
    write("a.txt", text(20, "Before") + marker + text(20, "After"));
    // -0 makes zip store a.txt as it is, so the marker lies in the archive's bytes and the flip
    // spoils the CRC check.
    const QString archive = infoZip("bad.zip", {"-0", "a.txt"});
    flipByteOf(archive, marker);

    dialogs().fileNext(archive);
    dialogs().answerNext(ui::Answer::OK);
    // Two answers: one for the CRC skip report and one for the failure result.
    dialogs().answerNext(ui::Answer::OK);
    trigger("mnuFileTest");
    const auto boxes = dialogs().shownOf(test::Shown::MessageBox);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "Can't process 'a.txt', CRC does not check out.");
    EXPECT_EQ(boxes[1].text, "Test failed - errors in the archive.");
    EXPECT_EQ(boxes[1].icon, ui::Icon::Critical);
    EXPECT_EQ(w().statusText(), " Finished testing files.");
}

TEST_F(TalzipTest, TestOfAFileThatIsNoArchiveShowsTheResultMessage) {
    const QString bogus = write("bogus.zip", text(40, "Not a zip"));
    dialogs().fileNext(bogus);
    dialogs().answerNext(ui::Answer::OK);
    trigger("mnuFileTest");
    const auto boxes = dialogs().shownOf(test::Shown::MessageBox);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "The archive file is corrupted. Try using the Fix option on it.");
    EXPECT_EQ(boxes[0].icon, ui::Icon::Critical);

    // Cancelling the dialog does nothing at all.
    dialogs().clearShown();
    // On Cancel the only box recorded is the file dialog itself, and the status line keeps the
    // text from the run above.
    dialogs().cancelNext();
    trigger("mnuFileTest");
    EXPECT_EQ(dialogs().shown().size(), 1u);
    EXPECT_EQ(w().statusText(), " Finished testing files.");
}

TEST_F(TalzipTest, FixRebuildsATruncatedArchive) {
    struct Case {
        qint64 cutFromEnd;       // bytes cut off the end of the archive
        QStringList messages;
        ui::Icon icon;           // of the result's message
        QStringList entries;     // listed afterwards
    };
    const Case cases[] = {
        // Its directory is gone: every entry comes back.
        {60, {"The specified Zip file has been fixed."}, ui::Icon::Information, {"a.bin", "b.bin", "c.bin"}},
        // Cut inside the last entry's data: that entry is left out, and the user is told.
        {6000,
         {"Can't process 'c.bin', file's compressed data is corrupted.", "Some files were skipped while fixing."},
         ui::Icon::Exclamation,
         {"a.bin", "b.bin"}},
    };
    write("a.bin", noise(10000, 1));
    write("b.bin", noise(10000, 2));
    write("c.bin", noise(10000, 3));
    int round = 0;
    for (const Case& c : cases) {
        // Tagged with the case's last message so that a failure shows which cut it came from.
        SCOPED_TRACE(c.messages.last().toStdString());
        dialogs().clearShown();
        const QString archive = infoZip(QStringLiteral("cut%1.zip").arg(round++), {"a.bin", "b.bin", "c.bin"});
        QFile f(archive);
        // QFile::resize works on the closed file by its name and shortens it in place.
        ASSERT_TRUE(f.resize(f.size() - c.cutFromEnd));

        dialogs().fileNext(archive);
        // One OK more than the listed messages: i runs to messages.size() inclusive, and the extra
        // answer is for the closing note about the kept original.
        for (qsizetype i = 0; i <= c.messages.size(); ++i) dialogs().answerNext(ui::Answer::OK);
        trigger("mnuFileFixNormal");
        EXPECT_EQ(dialogs().shown()[0].title, "Fix Archive");
        // Last, where the archive as it was is kept.
        const QString kept = QFileInfo(archive).absolutePath() + QStringLiteral("/cut%1.original.zip").arg(round - 1);
        EXPECT_EQ(messages(), c.messages + QStringList{"The archive as it was before the fix is kept as " + kept + "."});
        EXPECT_TRUE(QFileInfo::exists(kept));
        auto boxes = dialogs().shownOf(test::Shown::MessageBox);
        // The box before the last carries the result's icon and the last one is the note about the
        // kept file, hence at least two.
        ASSERT_GE(boxes.size(), 2u);
        EXPECT_EQ(boxes[boxes.size() - 2].icon, c.icon);
        EXPECT_EQ(boxes.back().icon, ui::Icon::Information);
        EXPECT_EQ(w().statusText(), " Finished fixing files.");
        // Like Test, Fix leaves no archive open.
        EXPECT_TRUE(w().zipMain().zipFilename().isEmpty());
        EXPECT_EQ(w().busyCount(), 0);

        // The entries that were whole are back, and test sound.
        openArchive(archive);
        EXPECT_EQ(column(0), c.entries);
        trigger("mnuFileClose");
        dialogs().fileNext(archive);
        dialogs().answerNext(ui::Answer::OK);
        trigger("mnuFileTest");
        boxes = dialogs().shownOf(test::Shown::MessageBox);
        EXPECT_EQ(boxes.back().text, "All files in the archive are OK.");
    }
}

TEST_F(TalzipTest, FixOfSomethingBeyondRepairSaysSo) {
    // Only one box is expected: for this file no note about a kept original follows the result.
    const QString junk = write("junk.zip", noise(4000, 99));
    dialogs().fileNext(junk);
    dialogs().answerNext(ui::Answer::OK);
    trigger("mnuFileFixAgressive");
    const auto boxes = dialogs().shownOf(test::Shown::MessageBox);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "The specified Zip file is too corrupted to be fixed.");
    EXPECT_EQ(boxes[0].icon, ui::Icon::Critical);
}

TEST_F(TalzipTest, AggressiveFixNamesTheEntryItCouldNotSave) {
    write("a.bin", noise(10000, 1));
    write("b.bin", noise(10000, 2));
    write("c.bin", noise(10000, 3));
    const QString archive = infoZip(QStringLiteral("damaged.zip"), {"a.bin", "b.bin", "c.bin"});
    QByteArray bytes;
    {
        QFile f(archive);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        bytes = f.readAll();
    }
    // b.bin's header damaged and the directory lost: only the search past the damage finds c.bin.
    bytes = bytes.left(bytes.indexOf("PK\x01\x02"));
    // The first "b.bin" is the name in b.bin's local header, whose 30-byte fixed part begins with
    // the 4-byte signature; those 4 bytes become XXXX and the header no longer reads as one.
    bytes.replace(bytes.indexOf("b.bin") - 30, 4, "XXXX");
    {
        QFile f(archive);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    dialogs().fileNext(archive);
    // Three answers: the skip report, the summary of skipped files and the note about the kept
    // original.
    for (int i = 0; i < 3; ++i) dialogs().answerNext(ui::Answer::OK);
    trigger("mnuFileFixAgressive");
    EXPECT_EQ(messages(), (QStringList{"Can't process 'b.bin', file's compressed data is corrupted.",
                                       "Some files were skipped while fixing.",
                                       "The archive as it was before the fix is kept as " + QFileInfo(archive).absolutePath() +
                                           "/damaged.original.zip."}));
    openArchive(archive);
    EXPECT_EQ(column(0), (QStringList{"a.bin", "c.bin"}));
}

TEST_F(TalzipTest, CancellingTheFixDialogStillLeavesTheWindowIdle) {
    const QString before = w().statusText();
    dialogs().cancelNext();
    trigger("mnuFileFixNormal");
    // Cancelling must still leave the busy state and the File menu enabled, and must not touch the
    // status line.
    EXPECT_EQ(w().busyCount(), 0);
    EXPECT_TRUE(action("mnuFile")->isEnabled());
    EXPECT_EQ(w().statusText(), before);
}

TEST_F(TalzipTest, DeleteArchiveAsksAndDeletesOnlyOnYes) {
    // The file holds no archive; Delete only needs a file to remove.
    const QString archive = write("victim.zip", "bytes");
    struct Case {
        ui::Answer answer;
        bool gone;
    };
    for (const Case& c : {Case{ui::Answer::No, false}, Case{ui::Answer::Yes, true}}) {
        // The answer's enum value labels the round in a failure message.
        SCOPED_TRACE(int(c.answer));
        dialogs().clearShown();
        dialogs().fileNext(archive);
        dialogs().answerNext(c.answer);
        trigger("mnuFileDelete");
        // Exactly two dialogs each round: the file dialog and the yes/no question.
        ASSERT_EQ(dialogs().shown().size(), 2u);
        EXPECT_EQ(dialogs().shown()[0].title, "Delete Archive");
        const test::ShownBox& question = dialogs().shown()[1];
        EXPECT_EQ(question.text, "Are you sure you want to delete " + archive + "?");
        EXPECT_EQ(question.buttons, ui::Buttons::YesNo);
        EXPECT_EQ(question.icon, ui::Icon::Question);
        EXPECT_EQ(question.defaultButton, 1);
        // No leaves the file in place for the Yes round that follows; Yes removes it.
        EXPECT_EQ(QFileInfo::exists(archive), !c.gone);
    }
    // Gone by the time the answer came: nothing to do and nothing said.
    dialogs().clearShown();
    dialogs().fileNext(archive);
    dialogs().answerNext(ui::Answer::Yes);
    trigger("mnuFileDelete");
    // After the Yes round the file no longer exists, yet the question is still asked and no
    // further box follows it.
    EXPECT_EQ(dialogs().shown().size(), 2u);
    EXPECT_EQ(w().busyCount(), 0);
}

TEST_F(TalzipTest, DeleteArchiveThatCannotBeDeletedSaysSo) {
    // A file that cannot be removed: in a read-only folder, or for the superuser a file of /proc.
    QString stuck;
    // The superuser can unlink files from a read-only folder, so a /proc file, which cannot be
    // unlinked even by the superuser, is used instead.
    if (::geteuid() == 0) {
        stuck = QStringLiteral("/proc/version");
    } else {
        stuck = write("locked/held.zip", "bytes");
        // Owner read and search only: without write permission on the folder, its file cannot be
        // unlinked.
        ASSERT_TRUE(QFile::setPermissions(file("locked"), QFile::ReadOwner | QFile::ExeOwner));
    }
    dialogs().fileNext(stuck);
    dialogs().answerNext(ui::Answer::Yes);
    // Yes goes to the question and OK to the error box.
    dialogs().answerNext(ui::Answer::OK);
    trigger("mnuFileDelete");
    const auto boxes = dialogs().shownOf(test::Shown::MessageBox);
    ASSERT_EQ(boxes.size(), 2u);
    // Only the start of the text is fixed; the whole text is printed on failure.
    EXPECT_TRUE(boxes[1].text.startsWith("Could not delete " + stuck + ".")) << boxes[1].text.toStdString();
    EXPECT_EQ(boxes[1].icon, ui::Icon::Critical);
    EXPECT_TRUE(QFileInfo::exists(stuck));
    // Write permission is given back so that the folder and its file can be removed later.
    if (::geteuid() != 0) QFile::setPermissions(file("locked"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(TalzipTest, UpdateZipDateGivesTheArchiveTheDateOfItsNewestEntry) {
    // Three days back keeps the newest date in the past; a.txt is five days older still.
    const QDateTime newest = QDateTime::currentDateTime().addDays(-3);
    write("a.txt", text(10, "Older"), newest.addDays(-5));
    write("b.txt", text(10, "Newest"), newest);
    const QString archive = infoZip("dated.zip", {"a.txt", "b.txt"});
    openArchive(archive);
    // The totals line is saved to show that the command does not replace it.
    const QString totals = w().statusText();

    dialogs().answerNext(ui::Answer::OK);
    trigger("mnuEditUpdateZipDate");
    const auto boxes = dialogs().shownOf(test::Shown::MessageBox);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Zip date has been updated.");
    EXPECT_EQ(boxes[0].icon, ui::Icon::Information);
    // Zip stores times to two seconds, so the archive's modification time may differ from b.txt's
    // by up to 2 s.
    EXPECT_LE(qAbs(QFileInfo(archive).lastModified().secsTo(newest)), 2);
    EXPECT_EQ(w().statusText(), totals);
    // The archive stays open after its date is changed.
    EXPECT_EQ(w().zipMain().zipFilename(), archive);
}

TEST_F(TalzipTest, UpdateZipDateOfAnArchiveOfFoldersOnlyIsReported) {
    QDir().mkpath(file("emptydir"));
    const QString archive = infoZip("dirs.zip", {"-r", "emptydir"});
    openArchive(archive);
    // The only entry is the folder, listed as <dir>.
    EXPECT_EQ(column(0), QStringList{"<dir>"});
    w().mnuEdit_Click();
    // The command is offered even for a folder-only archive; it is the command itself that reports
    // the problem.
    EXPECT_TRUE(action("mnuEditUpdateZipDate")->isEnabled());

    dialogs().answerNext(ui::Answer::OK);
    trigger("mnuEditUpdateZipDate");
    const auto boxes = dialogs().shownOf(test::Shown::MessageBox);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Could not update the Zip archive date. Archive only contains directories or is empty.");
    // The folder counts as one file of 0 bytes, so the totals line ends after the K figure.
    EXPECT_EQ(w().statusText(), " 1 files, 0K");
}

}  // namespace
