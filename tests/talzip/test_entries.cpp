// Entry commands on real archives: Add, Update, Delete, Extract and Select All, the extract
// dialog, the replace question, and aborting or closing the window while an operation runs.

#include "TalzipFixture.h"

#include "Talzip/ExtractDialog.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>
#include <QTreeView>
#include <QTreeWidget>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

using test::TalzipTest;

// A file that cannot be read gives a marker instead of an empty array, so a missing file never
// matches an empty one.
QByteArray bytesOf(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return "<missing>";
    return f.readAll();
}

TEST_F(TalzipTest, AddMakesTheArchiveAndListsIt) {
    const QString a = write("in/a.txt", text(300, "Marriages"));
    const QString b = write("in/O'Brien.txt", text(20, "Wills"));
    const QString c = write("in/c.bin", noise(5000, 7));
    const QString archive = file("ours.zip");
    newArchiveWith(archive, {a, b, c});

    // Only the Add dialog is recorded as an OpenFile kind here; the New command's dialog is not
    // counted.
    ASSERT_EQ(dialogs().shownOf(test::Shown::OpenFile).size(), 1u);
    EXPECT_EQ(dialogs().shownOf(test::Shown::OpenFile)[0].title, "Add files");
    EXPECT_EQ(dialogs().shownOf(test::Shown::OpenFile)[0].defaultText, "All files (*.*)|*.*");
    // unzip's case-sensitive sort puts "O'Brien.txt" first, while the window's own row order is
    // checked on the next line.
    EXPECT_EQ(unzipNames(archive), (QStringList{"O'Brien.txt", "a.txt", "c.bin"}));
    EXPECT_EQ(column(0), (QStringList{"a.txt", "c.bin", "O'Brien.txt"}));
    const Totals t = unzipTotals(archive);
    // The K figure is length divided by 1024 with integer division, so an uncompressed total of
    // 11000 bytes shows as "10K".
    EXPECT_TRUE(w().statusText().startsWith(QStringLiteral(" 3 files, %1K, %2 bytes compressed, ").arg(t.length / 1024).arg(t.compressed)))
        << w().statusText().toStdString();
    EXPECT_EQ(w().busyCount(), 0);
    EXPECT_TRUE(w().zipMain().filesToProcess().isEmpty());

    // A cancelled Add changes nothing.
    dialogs().cancelNext();
    // The cancel was queued just before, so Add's file dialog returns cancelled and the three rows
    // stay.
    trigger("mnuEditAdd");
    EXPECT_EQ(column(0).size(), 3);
}

TEST_F(TalzipTest, AddInMultidiskModeSuggestsTestingTheArchive) {
    // Multi-disk mode is switched on before the archive exists; the OK queued below answers the
    // completion box.
    trigger("mnuOptionsMultidiskMode");
    const QString a = write("in/a.txt", text(30, "Census"));
    dialogs().fileNext(file("split.zip"));
    trigger("mnuFileNew");
    dialogs().fileNext(a);
    dialogs().answerNext(ui::Answer::OK);
    trigger("mnuEditAdd");
    ASSERT_EQ(dialogs().shownOf(test::Shown::MessageBox).size(), 1u);
    const test::ShownBox box = dialogs().shownOf(test::Shown::MessageBox)[0];
    EXPECT_EQ(box.text, "Add operation completed. You can test the archive by closing it first and then selecting the test option "
                        "from the File menu.");
    EXPECT_EQ(box.icon, ui::Icon::None);
    EXPECT_EQ(column(0), QStringList{"a.txt"});

    // With rows listed in multi-disk mode, Add, Update and Delete are no longer offered.
    selectRows({"a.txt"});
    // Called directly so the menu works out its item states without any item being chosen.
    w().mnuEdit_Click();
    EXPECT_FALSE(action("mnuEditAdd")->isEnabled());
    EXPECT_FALSE(action("mnuEditUpdate")->isEnabled());
    EXPECT_FALSE(action("mnuEditDelete")->isEnabled());
    EXPECT_TRUE(action("mnuEditExtract")->isEnabled());
}

TEST_F(TalzipTest, UpdateReplacesNewerFilesAndSkipsOlderOnes) {
    const QDateTime now = QDateTime::currentDateTime();
    // Both files start two hours old, so their entries carry that time.
    const QString a = write("in/a.txt", text(10, "Old"), now.addSecs(-7200));
    const QString b = write("in/b.txt", text(10, "Kept"), now.addSecs(-7200));
    const QString archive = file("upd.zip");
    newArchiveWith(archive, {a, b});
    ASSERT_EQ(column(0), (QStringList{"a.txt", "b.txt"}));

    // a becomes newer than its entry, while b gets more content but a time ten days back, older
    // than its entry; only b should draw the up-to-date message, which the queued OK answers.
    write("in/a.txt", text(500, "Newer"), now);                       // newer than its entry
    write("in/b.txt", text(700, "Older"), now.addSecs(-10 * 86400));  // older than its entry
    dialogs().fileNext(selection(file("in"), {"a.txt", "b.txt"}));
    dialogs().answerNext(ui::Answer::OK);
    trigger("mnuEditUpdate");

    ASSERT_EQ(dialogs().shownOf(test::Shown::OpenFile).back().title, "Update files");
    EXPECT_EQ(messages(), QStringList{"Can't process '" + b + "', file is already up to date."});
    EXPECT_EQ(column(0), (QStringList{"a.txt", "b.txt"}));
    // Column 3 holds the size: a now has the 500-line text, while b keeps the 10-line size because
    // it was skipped.
    EXPECT_EQ(list()->topLevelItem(0)->text(3).trimmed().toLongLong(), text(500, "Newer").size());
    EXPECT_EQ(list()->topLevelItem(1)->text(3).trimmed().toLongLong(), text(10, "Kept").size());
}

TEST_F(TalzipTest, DeleteRemovesTheTwoSelectedEntriesOnly) {
    QStringList files;
    for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt"}) files << write(QStringLiteral("in/") + name, text(40, name));
    const QString archive = file("del.zip");
    newArchiveWith(archive, files);

    selectRows({"b.txt", "d.txt"});
    // b and d are picked out of four rows, so the check covers rows that are not next to each
    // other.
    EXPECT_TRUE(w().IsItemSelected());
    trigger("mnuEditDelete");
    EXPECT_TRUE(dialogs().shownOf(test::Shown::MessageBox).empty());   // no question first
    EXPECT_EQ(column(0), (QStringList{"a.txt", "c.txt"}));
    EXPECT_EQ(unzipNames(archive), (QStringList{"a.txt", "c.txt"}));
    EXPECT_TRUE(w().statusText().startsWith(" 2 files, "));

    // Nothing selected: nothing happens.
    list()->clearSelection();
    // Both the selection and the current item are cleared, so Delete has nothing to act on.
    list()->setCurrentItem(nullptr);
    trigger("mnuEditDelete");
    EXPECT_EQ(unzipNames(archive), (QStringList{"a.txt", "c.txt"}));
}

TEST_F(TalzipTest, ExtractWritesTheSelectedEntriesIntoTheChosenFolder) {
    write("docs/a.txt", text(200, "Probate"));
    write("docs/old/b.bin", noise(3000, 11));
    write("top.txt", text(5, "Tax"));
    // zip -r also stores the folder entries docs/ and docs/old/, which is why five rows are listed
    // for three files.
    const QString archive = infoZip("ext.zip", {"-r", "docs", "top.txt"});
    openArchive(archive);

    const QString target = file("out");
    bool opened = false;
    // Set up before the command, since the dialog's exec blocks trigger until the dialog closes.
    onExtractDialog([&](talzip::ExtractDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Extract archive");
        for (const char* name : {"lbl(0)", "lbl(1)", "lbl(2)", "drvExtract", "dirExtract", "txtExtract", "cmdSelect", "cmdCancel"})
            EXPECT_NE(d.findChild<QWidget*>(name), nullptr) << name;
        // The text box starts on the current folder, which the folder tree shows.
        EXPECT_EQ(d.findChild<QLineEdit*>("txtExtract")->text(), QDir::currentPath());
        EXPECT_EQ(d.folderPath(), QDir::currentPath());
        // The path is padded with spaces; targetFolder later equals the bare path, so the dialog
        // trims the text.
        d.findChild<QLineEdit*>("txtExtract")->setText("  " + target + "  ");
        d.findChild<QPushButton*>("cmdSelect")->click();
    });
    w().mnuEditSelectAll_Click();
    trigger("mnuEditExtract");

    EXPECT_EQ(w().zipMain().targetFolder(), target);
    for (const char* name : {"docs/a.txt", "docs/old/b.bin", "top.txt"})
        EXPECT_EQ(bytesOf(target + "/" + name), bytesOf(file(name))) << name;
    EXPECT_TRUE(QFileInfo(target + "/docs/old").isDir());
    EXPECT_EQ(column(0).size(), 5);

    // The next dialog opens on the folder chosen last.
    selectRows({"top.txt"});
    // A second handler is needed because the first timer was deleted after it acted; opened proves
    // this one ran.
    onExtractDialog([&](talzip::ExtractDialog& d) {
        EXPECT_EQ(d.findChild<QLineEdit*>("txtExtract")->text(), target);
        EXPECT_EQ(d.folderPath(), target);
        d.findChild<QPushButton*>("cmdCancel")->click();
        opened = true;
    });
    trigger("mnuEditExtract");
    EXPECT_TRUE(opened);
}

TEST_F(TalzipTest, AnEmptyExtractFolderIsRefusedAndCancelExtractsNothing) {
    write("a.txt", text(5, "Deeds"));
    openArchive(infoZip("one.zip", {"a.txt"}));
    selectRows({"a.txt"});
    // Moves into an empty cwd folder so anything extracted into the current folder would show up
    // there and fail the isEmpty check.
    QDir::setCurrent(file(""));
    QDir().mkpath(file("cwd"));
    QDir::setCurrent(file("cwd"));

    // Answers the refusal box that Select raises for a blank folder.
    dialogs().answerNext(ui::Answer::OK);
    bool stillOpen = false;
    onExtractDialog([&](talzip::ExtractDialog& d) {
        d.findChild<QLineEdit*>("txtExtract")->setText("   ");
        d.findChild<QPushButton*>("cmdSelect")->click();
        // Read right after the click: a dialog still visible means Select refused, and Cancel then
        // closes it.
        stillOpen = d.isVisible();
        d.findChild<QPushButton*>("cmdCancel")->click();
    });
    trigger("mnuEditExtract");
    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(dialogs().shown().size(), 2u);   // the Open dialog, then the refusal
    EXPECT_EQ(dialogs().shown()[1].text, "Please enter the folder to extract the files to.");
    EXPECT_EQ(dialogs().shown()[1].icon, ui::Icon::Exclamation);
    EXPECT_TRUE(w().zipMain().targetFolder().isEmpty());
    EXPECT_TRUE(QDir(file("cwd")).isEmpty());
}

// A folder holding Ruravar.mdb is a data folder whose databases Tallyhold may have open: Select
// asks before extracting into it. No leaves the dialog open and extracts nothing; Yes extracts.
TEST_F(TalzipTest, ExtractingIntoADataFolderAsksFirst) {
    // The source file has the same name as the entry the data-folder check looks for.
    write("Ruravar.mdb", text(5, "backed up"));
    openArchive(infoZip("backup.zip", {"Ruravar.mdb"}));
    const struct {
        const char* what;
        const char* holds;        // a file the target folder holds before; empty: none
        bool asked;
        ui::Answer answer;
        bool extracted;
    } kCases[] = {
        {"a data folder, No", "ruravar.MDB", true, ui::Answer::No, false},
        {"a data folder, Yes", "RURAVAR.MDB", true, ui::Answer::Yes, true},
        {"another folder", "notes.txt", false, ui::Answer::OK, true},
    };
    // Each case uses its own folder, target1 to target3, so an earlier extraction cannot affect a
    // later case.
    int n = 0;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        // The held files differ in case ("ruravar.MDB", "RURAVAR.MDB"), yet both cases ask, so the
        // data-folder match ignores case.
        const QString target = file(QStringLiteral("target%1").arg(++n));
        QDir().mkpath(target);
        QFile held(target + "/" + QLatin1String(c.holds));
        ASSERT_TRUE(held.open(QIODevice::WriteOnly));
        held.write("live");
        held.close();
        selectRows({"Ruravar.mdb"});
        // Only this round's boxes are counted.
        dialogs().clearShown();
        if (c.asked) dialogs().answerNext(c.answer);
        bool stillOpen = false;
        onExtractDialog([&](talzip::ExtractDialog& d) {
            d.findChild<QLineEdit*>("txtExtract")->setText(target);
            d.findChild<QPushButton*>("cmdSelect")->click();
            stillOpen = d.isVisible();
            // After No the dialog stays open, so the test cancels it itself.
            if (stillOpen) d.findChild<QPushButton*>("cmdCancel")->click();
        });
        trigger("mnuEditExtract");
        const auto boxes = dialogs().shownOf(test::Shown::MessageBox);
        ASSERT_EQ(boxes.size(), c.asked ? 1u : 0u);
        if (c.asked) {
            EXPECT_TRUE(boxes[0].text.contains(QDir::toNativeSeparators(target))) << boxes[0].text.toStdString();
            EXPECT_EQ(boxes[0].buttons, ui::Buttons::YesNo);
            EXPECT_EQ(boxes[0].defaultButton, 2);
        }
        EXPECT_EQ(stillOpen, !c.extracted);
        // Existence alone is not enough: the bytes must equal the source, so a leftover file would
        // not count.
        EXPECT_EQ(QFileInfo::exists(target + "/Ruravar.mdb") && bytesOf(target + "/Ruravar.mdb") == bytesOf(file("Ruravar.mdb")),
                  c.extracted);
    }
}

TEST_F(TalzipTest, DeleteAfterExtractWorksOnItsOwnEntriesOnly) {
    QStringList files;
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) files << write(QStringLiteral("in/") + name, text(30, name));
    const QString archive = file("mix.zip");
    newArchiveWith(archive, files);

    // a is extracted first so that the later Delete runs after an Extract on a different row.
    selectRows({"a.txt"});
    onExtractDialog([&](talzip::ExtractDialog& d) {
        d.findChild<QLineEdit*>("txtExtract")->setText(file("out"));
        d.findChild<QPushButton*>("cmdSelect")->click();
    });
    trigger("mnuEditExtract");
    EXPECT_TRUE(QFileInfo::exists(file("out/a.txt")));

    selectRows({"b.txt"});
    trigger("mnuEditDelete");
    // Only b goes; a, though just extracted, and c stay in the archive.
    EXPECT_EQ(unzipNames(archive), (QStringList{"a.txt", "c.txt"}));
}

TEST_F(TalzipTest, ReplaceQuestionKeepsReplacesOrStops) {
    write("in/a.txt", text(50, "From the archive"));
    const QString archive = file("rep.zip");
    newArchiveWith(archive, {file("in/a.txt")});
    const QString target = file("out");
    const QByteArray mine = "my own copy";

    struct Case {
        ui::Answer answer;
        bool replaced;
        bool aborted;
    };
    const Case cases[] = {{ui::Answer::No, false, false}, {ui::Answer::Yes, true, false}, {ui::Answer::Cancel, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.answer));
        dialogs().clearShown();
        // Each round restores the local copy, so the question is asked again, even after the Yes
        // round replaced it.
        write("out/a.txt", mine);
        selectRows({"a.txt"});
        dialogs().answerNext(c.answer);
        // Cancel stops the extraction and raises a second box, answered OK here.
        if (c.aborted) dialogs().answerNext(ui::Answer::OK);
        onExtractDialog([&](talzip::ExtractDialog& d) {
            d.findChild<QLineEdit*>("txtExtract")->setText(target);
            d.findChild<QPushButton*>("cmdSelect")->click();
        });
        trigger("mnuEditExtract");
        const auto boxes = dialogs().shownOf(test::Shown::MessageBox);
        ASSERT_EQ(boxes.size(), c.aborted ? 2u : 1u);
        EXPECT_EQ(boxes[0].text, "The file '" + target + "/a.txt' already exists. Do you want to replace this file?");
        EXPECT_EQ(boxes[0].buttons, ui::Buttons::YesNoCancel);
        EXPECT_EQ(boxes[0].icon, ui::Icon::None);
        if (c.aborted) {
            EXPECT_EQ(boxes[1].text, "The extracting operation was aborted.");
        }
        // No and Cancel both keep the local copy; only Yes writes the archive's text over it.
        EXPECT_EQ(bytesOf(target + "/a.txt"), c.replaced ? text(50, "From the archive") : mine);
        // The list is filled again after the operation, also when it was stopped.
        EXPECT_EQ(column(0), QStringList{"a.txt"});   // listed again, also after the stop
    }
}

TEST_F(TalzipTest, AbortStopsALongAddAndLeavesTheArchiveAsItWas) {
    const QString first = write("in/first.txt", text(20, "First"));
    const QString archive = file("long.zip");
    newArchiveWith(archive, {first});
    // The archive's bytes before the long Add, compared once it is aborted.
    const QByteArray before = bytesOf(archive);

    QStringList names;
    // Twelve incompressible files of 400 KiB each, about 4.8 MB in all, give the Add enough to do
    // for the abort to land while it runs.
    for (int i = 0; i < 12; ++i) {
        const QString name = QStringLiteral("big%1.bin").arg(i);
        write("in/" + name, noise(400 * 1024, quint32(i)));
        names << name;
    }
    bool toolbarDisabled = false, menusDisabled = false;
    // The states are read from inside the running Add, before Abort is clicked.
    duringOperation([&] {
        toolbarDisabled = !w().findChild<QToolBar*>("Toolbar1")->isEnabled();
        menusDisabled = !action("mnuFile")->isEnabled() && !action("mnuEdit")->isEnabled();
        w().findChild<QPushButton*>("cmdAbort")->click();
    });
    dialogs().fileNext(selection(file("in"), names));
    dialogs().answerNext(ui::Answer::Yes);   // Are you sure ...?
    dialogs().answerNext(ui::Answer::OK);    // ... aborted.
    trigger("mnuEditAdd");

    EXPECT_TRUE(toolbarDisabled);
    EXPECT_TRUE(menusDisabled);
    const auto boxes = dialogs().shownOf(test::Shown::MessageBox);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "Are you sure you want to abort the current operation?");
    EXPECT_EQ(boxes[1].text, "The adding operation was aborted.");
    EXPECT_EQ(boxes[1].icon, ui::Icon::Exclamation);
    // The aborted Add leaves the archive byte for byte as it was and the list showing only the
    // first entry.
    EXPECT_EQ(bytesOf(archive), before);
    EXPECT_EQ(column(0), QStringList{"first.txt"});   // not listed again
    EXPECT_TRUE(w().statusText().startsWith(" 1 files, "));
    EXPECT_EQ(w().busyCount(), 0);
    EXPECT_TRUE(w().findChild<QToolBar*>("Toolbar1")->isEnabled());
}

TEST_F(TalzipTest, ClosingWhileAnOperationRunsWaitsForItOrAbortsIt) {
    struct Case {
        ui::Answer answer;
        qsizetype entries;   // in the archive afterwards
    };
    // No lets the Add finish: the first file plus four new ones make five entries. Yes aborts it,
    // leaving only the first.
    const Case cases[] = {{ui::Answer::No, 5}, {ui::Answer::Yes, 1}};
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.answer));
        // The earlier round closed the window, so it is shown again.
        w().show();
        const QString archive = file(QStringLiteral("busy%1.zip").arg(round++));
        newArchiveWith(archive, {write("in/first.txt", text(20, "First"))});
        QStringList names;
        for (int i = 0; i < 4; ++i) {
            names << QStringLiteral("big%1.bin").arg(i);
            write("in/" + names.last(), noise(300 * 1024, quint32(i)));
        }
        bool refused = false;
        duringOperation([&] {
            w().close();
            // Read right after close(): a window still visible means the close was refused while
            // the Add ran.
            refused = w().isVisible();
        });
        dialogs().fileNext(selection(file("in"), names));
        dialogs().answerNext(c.answer);
        // Yes aborts, which raises the aborted box, answered OK here.
        if (c.answer == ui::Answer::Yes) dialogs().answerNext(ui::Answer::OK);
        trigger("mnuEditAdd");
        EXPECT_TRUE(refused);
        // The window closes on its own once the operation ends or stops.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !w().isVisible(); }));
        EXPECT_EQ(unzipNames(archive).size(), c.entries);
    }
}

TEST_F(TalzipTest, TheDrivesListOffersTheMountedFileSystems) {
    write("a.txt", text(5, "Deeds"));
    openArchive(infoZip("one.zip", {"a.txt"}));
    selectRows({"a.txt"});
    bool opened = false;
    onExtractDialog([&](talzip::ExtractDialog& d) {
        opened = true;
        auto* drives = d.findChild<QComboBox*>("drvExtract");
        ASSERT_GE(drives->count(), 1);
        // The root must be among the listed file systems, stored as the item's data.
        EXPECT_GE(drives->findData(QStringLiteral("/")), 0);
        // Choosing the root moves the folder tree and the text box there.
        drives->setCurrentIndex(drives->findData(QStringLiteral("/")));
        d.drvExtract_Change();
        EXPECT_EQ(d.folderPath(), "/");
        EXPECT_EQ(d.findChild<QLineEdit*>("txtExtract")->text(), "/");
        // Choosing a folder in the tree puts it into the text box.
        ASSERT_TRUE(d.setFolderPath(path()));
        EXPECT_EQ(d.findChild<QLineEdit*>("txtExtract")->text(), QDir(path()).absolutePath());
        // A file system that cannot be read is reported, and the list goes back to the tree's.
        const int before = drives->currentIndex();
        // An entry for a folder that does not exist stands for a file system that cannot be read;
        // choosing it reports an error and the index goes back.
        drives->addItem(QStringLiteral("/media/gone"), QStringLiteral("/media/gone"));
        drives->setCurrentIndex(drives->count() - 1);
        EXPECT_EQ(drives->currentIndex(), before);
        EXPECT_EQ(d.folderPath(), QDir(path()).absolutePath());
        d.findChild<QPushButton*>("cmdCancel")->click();
    });
    // Answers the error box for the entry that cannot be read.
    dialogs().answerNext(ui::Answer::OK);
    trigger("mnuEditExtract");
    EXPECT_TRUE(opened);
    const auto boxes = dialogs().shownOf(test::Shown::MessageBox);
    ASSERT_EQ(boxes.size(), 1u);
    // The reported path gains a trailing slash, and the message adds a second line after a blank
    // one.
    EXPECT_EQ(boxes[0].text, "/media/gone/ is not accessible\n\nThe device is not ready");
    EXPECT_EQ(boxes[0].title, "Error");
    EXPECT_EQ(boxes[0].icon, ui::Icon::Critical);
}

}  // namespace
