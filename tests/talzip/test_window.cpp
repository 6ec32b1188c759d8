// The archive tool's main window: start-up, layout, menus and options, the busy state, New, Open,
// Close, the listing with its totals and sorting, and the progress reports.

#include "TalzipFixture.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

using test::TalzipTest;

// Looks up the toolbar action named Toolbar1(key) and the button the toolbar made for it; gives
// null when either the toolbar or the action is missing.
QToolButton* toolButton(talzip::frmMain& w, const char* key) {
    auto* bar = w.findChild<QToolBar*>(QStringLiteral("Toolbar1"));
    auto* a = w.findChild<QAction*>(QStringLiteral("Toolbar1(%1)").arg(QLatin1String(key)));
    if (!bar || !a) return nullptr;
    return qobject_cast<QToolButton*>(bar->widgetForAction(a));
}

TEST_F(TalzipTest, StartsIdleWithItsCaptionMenusToolbarAndColumns) {
    EXPECT_EQ(w().windowTitle(), "Talzip File Backup/Restore Compression Utility");
    EXPECT_EQ(w().statusText(), QString());
    EXPECT_FALSE(w().findChild<QPushButton*>("cmdAbort")->isEnabled());
    EXPECT_EQ(w().findChild<QPushButton*>("cmdAbort")->text(), "Abort");

    struct Item {
        const char* name;
        const char* caption;
    };
    const Item items[] = {
        {"mnuFile", "&File"}, {"mnuFileNew", "&New Zipfile..."}, {"mnuFileOpen", "&Open Zipfile..."},
        {"mnuFileClose", "&Close Zipfile"}, {"mnuFileTest", "&Test Zipfile..."}, {"mnuFileFix", "&Fix Zipfile..."},
        {"mnuFileFixNormal", "Normal"}, {"mnuFileFixAgressive", "Agressive"}, {"mnuFileDelete", "&Delete Zipfile..."},
        {"mnuFileExit", "E&xit"}, {"mnuEdit", "&Edit"}, {"mnuEditAdd", "&Add..."}, {"mnuEditDelete", "&Delete"},
        {"mnuEditExtract", "&Extract..."}, {"mnuEditUpdate", "&Update..."}, {"mnuEditUpdateZipDate", "&UpdateZipDate"},
        {"mnuEditSelectAll", "Select &All"}, {"mnuOptions", "&Options"}, {"mnuOptionsBest", "&Best compression"},
        {"mnuOptionsNormal", "&Normal compression"}, {"mnuOptionsFastest", "&Fastest compression"},
        {"mnuOptionsStore", "&Store without compression"}, {"mnuOptionsMultidiskMode", "&Multidisk mode"},
        {"mnuOptionsClearDisks", "&Clear disks"}, {"mnuOptionsUseTempFile", "&Use Temp File"}, {"mnuHelp", "&Help"},
        {"mnuHelpAbout", "About the Tallyhold Compression Utility"},
    };
    for (const Item& item : items) {
        SCOPED_TRACE(item.name);
        QAction* a = action(item.name);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->text(), QString::fromLatin1(item.caption));
        // Captions carry & mnemonics, but no item has a keyboard shortcut.
        EXPECT_TRUE(a->shortcut().isEmpty());
    }

    struct Button {
        const char* key;
        const char* caption;
        const char* tip;
    };
    const Button buttons[] = {
        {"New", "New Zipfile", "Create a new Zip file"},
        {"Open", "Open Zipfile", "Open an existing Zip file"},
        {"Close", "Close", "Close an already open zipfile"},
        {"Add", "Add", "Add Files to the open zip file"},
        {"Delete", "Delete", "Delete files from the open zipfile"},
        {"Extract", "Extract", "Extract files from the open zipfile"},
        {"Update", "Update", "Update/refresh files in the open zipfile"},
    };
    for (const Button& b : buttons) {
        SCOPED_TRACE(b.key);
        QToolButton* button = toolButton(w(), b.key);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), QString::fromLatin1(b.caption));
        EXPECT_EQ(button->toolTip(), QString::fromLatin1(b.tip));
        // At start-up every toolbar button is enabled, before a menu or an archive has updated
        // them.
        EXPECT_TRUE(button->isEnabled());
    }

    const QStringList headings = {"Name", "Date", "Time", "Size", "Packed", "Ratio", "Path"};
    // Design widths are in twips; columnWidth is in pixels and is multiplied by 15, and 14 twips
    // allows for rounding to whole pixels.
    const int widths[] = {1500, 810, 450, 810, 810, 525, 1365};
    for (int c = 0; c < 7; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(list()->headerItem()->text(c), headings[c]);
        // Time is checked on its own below because it may be widened to fit its text.
        if (c == 2) continue;
        EXPECT_NEAR(list()->columnWidth(c) * 15, widths[c], 14);
    }
    // "Time" is as wide as its design, or wider where HH:mm would not fit it whole ("05...").
    const int margins = 2 * (list()->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list()) + 1);
    EXPECT_GE(list()->columnWidth(2) * 15, 450 - 14);
    // The column must hold a full time such as 23:59 plus the margins, so that no time is cut
    // short.
    EXPECT_GE(list()->columnWidth(2), list()->fontMetrics().horizontalAdvance(QStringLiteral("23:59")) + margins);
    // Path is exactly its design width here: 1365 twips is 91 whole pixels, so there is no
    // rounding.
    EXPECT_EQ(list()->columnWidth(6) * 15, 1365);
    EXPECT_TRUE(list()->headerItem()->textAlignment(3) & Qt::AlignRight);
    EXPECT_FALSE(list()->font().bold());
    EXPECT_EQ(list()->selectionMode(), QAbstractItemView::ExtendedSelection);
}

TEST_F(TalzipTest, OptionsMenuShowsTheComponentSettings) {
    auto& zip = w().zipMain();
    struct Case {
        int level;
        const char* checked;   // the level item with a mark, or nullptr
    };
    const Case cases[] = {{0, "mnuOptionsStore"}, {1, "mnuOptionsFastest"}, {6, "mnuOptionsNormal"},
                          {9, "mnuOptionsBest"},   {3, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // Each level is set on the component directly, and opening the menu reads it back into the
        // checks; level 3 matches none of the four items.
        zip.setCompressionLevel(c.level);
        w().mnuOptions_Click();
        // An item is checked only when it is the case's named item; with nullptr every item must
        // be clear.
        for (const char* name : {"mnuOptionsStore", "mnuOptionsFastest", "mnuOptionsNormal", "mnuOptionsBest"})
            EXPECT_EQ(action(name)->isChecked(), c.checked && QByteArray(name) == c.checked) << name;
    }
    // The level items set the level.
    trigger("mnuOptionsBest");
    // Triggering a level item sets the component's level: Best gives 9 and Store gives 0.
    EXPECT_EQ(zip.compressionLevel(), 9);
    trigger("mnuOptionsStore");
    EXPECT_EQ(zip.compressionLevel(), 0);

    // Clear disks is offered only in multi-disk mode, and marked only there.
    zip.setClearDisks(true);
    // Clear disks is on but multi-disk mode is off: the menu then shows the item disabled and
    // unchecked, though the value stays true.
    zip.setMultidiskMode(false);
    w().mnuOptions_Click();
    EXPECT_FALSE(action("mnuOptionsClearDisks")->isEnabled());
    EXPECT_FALSE(action("mnuOptionsClearDisks")->isChecked());
    trigger("mnuOptionsMultidiskMode");
    EXPECT_TRUE(zip.multidiskMode());
    w().mnuOptions_Click();
    EXPECT_TRUE(action("mnuOptionsMultidiskMode")->isChecked());
    EXPECT_TRUE(action("mnuOptionsClearDisks")->isEnabled());
    // Once multi-disk mode is on, the stored true shows through as a check.
    EXPECT_TRUE(action("mnuOptionsClearDisks")->isChecked());
    trigger("mnuOptionsClearDisks");
    // Triggering the item flips the value.
    EXPECT_FALSE(zip.clearDisks());

    // Use Temp File is tested from whatever value it has: the check mirrors it and triggering
    // inverts it.
    const bool temp = zip.useTempFile();
    w().mnuOptions_Click();
    EXPECT_EQ(action("mnuOptionsUseTempFile")->isChecked(), temp);
    trigger("mnuOptionsUseTempFile");
    EXPECT_EQ(zip.useTempFile(), !temp);
}

TEST_F(TalzipTest, AboutNamesTheProgramAndItsVersion) {
    dialogs().answerNext(ui::Answer::OK);
    trigger("mnuHelpAbout");
    ASSERT_EQ(dialogs().shown().size(), 1u);
    const test::ShownBox& box = dialogs().shown()[0];
    // Caption, a blank line and the version, all in one information box.
    EXPECT_EQ(box.text, "Talzip File Backup/Restore Compression Utility\n\nVersion 2.8");
    EXPECT_EQ(box.title, "Talzip Backup/Restore");
    EXPECT_EQ(box.icon, ui::Icon::Information);
}

TEST_F(TalzipTest, NewStartsAnEmptyArchiveAndCloseLeavesNoneOpen) {
    // Cancelling the dialog changes nothing.
    dialogs().cancelNext();
    // On Cancel only the file dialog is shown and the caption stays as at start-up.
    trigger("mnuFileNew");
    EXPECT_EQ(w().windowTitle(), "Talzip File Backup/Restore Compression Utility");
    EXPECT_EQ(dialogs().shown().size(), 1u);

    // New on an existing file deletes it.
    const QString old = write("old.zip", "not really an archive");
    dialogs().fileNext(old);
    // New accepts a file that holds no archive and removes it before starting the empty archive.
    trigger("mnuFileNew");
    EXPECT_FALSE(QFileInfo::exists(old));
    EXPECT_EQ(w().statusText(), " New Zip archive now open.");
    EXPECT_EQ(w().windowTitle(), old + " - Talzip Backup");
    EXPECT_EQ(w().zipMain().zipFilename(), old);
    EXPECT_TRUE(action("mnuEditAdd")->isEnabled());
    // Select All stays off because the new archive has no entries to choose.
    EXPECT_FALSE(action("mnuEditSelectAll")->isEnabled());

    // Close from the toolbar (whose state follows the File menu), and once more with nothing open.
    w().mnuFile_Click();
    for (int i = 0; i < 2; ++i) {
        toolButton(w(), "Close")->click();
        EXPECT_EQ(w().statusText(), " No Zip archive is currently open.");
        // The caption after Close differs from the start-up caption.
        EXPECT_EQ(w().windowTitle(), "Untitled - Tallyhold backup/restore");
        EXPECT_TRUE(w().zipMain().zipFilename().isEmpty());
    }
    // With no archive open, Add is not offered.
    EXPECT_FALSE(toolButton(w(), "Add")->isEnabled());
}

TEST_F(TalzipTest, OpenListsAnInfoZipArchiveWithItsTotals) {
    write("docs/a.txt", text(400, "Baptisms"));
    write("docs/old/b.txt", text(900, "Burials"));
    write("top.txt", text(10, "Banns"));
    write("empty.txt", QByteArray());
    // -r takes docs and its subfolder, so the archive holds two folder entries besides the four
    // files, six in all.
    const QString archive = infoZip("made.zip", {"-r", "docs", "top.txt", "empty.txt"});

    openArchive(archive);
    EXPECT_EQ(w().windowTitle(), archive + " - Talzip Backup");
    EXPECT_EQ(w().busyCount(), 0);
    // Folder entries come first as <dir>, then files by name; column 6 holds each entry's folder,
    // empty at the top level.
    EXPECT_EQ(column(0), (QStringList{"<dir>", "<dir>", "a.txt", "b.txt", "empty.txt", "top.txt"}));
    EXPECT_EQ(column(6), (QStringList{"docs", "docs/old", "docs", "docs/old", "", ""}));

    const QTreeWidgetItem* a = list()->topLevelItem(2);
    // Size is a space plus the byte count, right-justified to 12 characters.
    EXPECT_EQ(a->text(3), QStringLiteral(" %1").arg(text(400, "Baptisms").size()).rightJustified(12));
    EXPECT_EQ(a->text(3).size(), 12);
    // Ratio starts with a space and ends in %; the date is dd/MM/yy, 8 characters, and the time
    // has 5.
    EXPECT_TRUE(a->text(5).startsWith(' ') && a->text(5).endsWith('%'));
    EXPECT_EQ(a->text(1).size(), 8);
    EXPECT_EQ(a->text(2).size(), 5);
    const QDateTime modified = QFileInfo(file("docs/a.txt")).lastModified();
    EXPECT_EQ(a->text(1), modified.toString("dd/MM/yy"));

    const Totals t = unzipTotals(archive);
    ASSERT_EQ(t.entries, 6);
    // The percentage saved is 100 minus the packed share, floored: for 348160 bytes packed into
    // 120034, 34.48 floors to 34, giving 66%.
    const qint64 p = 100 - qint64(std::floor(double(t.compressed) / double(t.length) * 100.0));
    // The length shows in whole KB by division, the packed total in bytes.
    EXPECT_EQ(w().statusText(), QStringLiteral(" 6 files, %1K, %2 bytes compressed, %3%")
                                    .arg(t.length / 1024)
                                    .arg(t.compressed)
                                    .arg(p));
    w().mnuEdit_Click();
    EXPECT_TRUE(action("mnuEditAdd")->isEnabled());
    EXPECT_TRUE(action("mnuEditUpdate")->isEnabled());
    EXPECT_TRUE(action("mnuEditUpdateZipDate")->isEnabled());
    EXPECT_TRUE(action("mnuEditSelectAll")->isEnabled());
    w().mnuFile_Click();
    EXPECT_TRUE(action("mnuFileClose")->isEnabled());
    // With an archive open, Test, Fix and Delete, which pick their own archive, are not offered.
    EXPECT_FALSE(action("mnuFileTest")->isEnabled());
    EXPECT_FALSE(action("mnuFileFix")->isEnabled());
    EXPECT_FALSE(action("mnuFileDelete")->isEnabled());
}

// The toolbar shows what the commands can do as soon as the archive opens and as entries are
// chosen, without a menu having to be opened first.
TEST_F(TalzipTest, TheToolbarFollowsTheArchiveAndTheChosenEntriesAtOnce) {
    write("a.txt", text(40, "Marriages"));
    write("b.txt", text(40, "Burials"));
    const QString archive = infoZip("two.zip", {"a.txt", "b.txt"});
    // The File menu opened with nothing open greys Close.
    w().mnuFile_Click();
    // The starting point: the menu refresh with nothing open has greyed Close.
    ASSERT_FALSE(toolButton(w(), "Close")->isEnabled());
    openArchive(archive);
    EXPECT_TRUE(toolButton(w(), "Close")->isEnabled());
    EXPECT_TRUE(toolButton(w(), "Add")->isEnabled());
    // The first entry is chosen as the archive opens: Extract and Delete are offered for it.
    EXPECT_EQ(list()->selectedItems().size(), 1);
    EXPECT_TRUE(w().IsItemSelected());
    EXPECT_TRUE(toolButton(w(), "Extract")->isEnabled());
    EXPECT_TRUE(toolButton(w(), "Delete")->isEnabled());
    const struct {
        const char* what;
        QStringList chosen;
        bool offered;   // Delete and Extract
    } kCases[] = {{"one entry", {"a.txt"}, true}, {"none", {}, false}, {"both", {"a.txt", "b.txt"}, true}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        // Each case chooses its rows and reads the buttons at once, with no menu opened in
        // between.
        selectRows(c.chosen);
        EXPECT_EQ(toolButton(w(), "Extract")->isEnabled(), c.offered);
        EXPECT_EQ(toolButton(w(), "Delete")->isEnabled(), c.offered);
    }
    trigger("mnuFileClose");
    EXPECT_FALSE(toolButton(w(), "Close")->isEnabled());
    EXPECT_FALSE(toolButton(w(), "Extract")->isEnabled());
}

TEST_F(TalzipTest, OpeningAFileThatIsNoArchiveReportsItAndKeepsItOpen) {
    const QString bogus = write("bogus.zip", text(50, "Nonsense"));
    // The OK is for the corrupted-archive box.
    openArchive(bogus, {ui::Answer::OK});
    ASSERT_EQ(dialogs().shownOf(test::Shown::MessageBox).size(), 1u);
    EXPECT_EQ(dialogs().shownOf(test::Shown::MessageBox)[0].text,
              "The archive file is corrupted. Try using the Fix option on it.");
    // The caption still names the file, though nothing could be listed from it.
    EXPECT_EQ(w().windowTitle(), bogus + " - Talzip Backup");
    EXPECT_EQ(w().statusText(), "No files in this archive.");
    EXPECT_EQ(w().busyCount(), 0);
}

TEST_F(TalzipTest, TotalsLineForEachKindOfListing) {
    struct Entry {
        qint64 size, packed;
    };
    struct Case {
        std::vector<Entry> entries;
        const char* totals;
    };
    // One GiB, so that the last case's totals pass 2^32 bytes.
    const qint64 gib = 1024LL * 1024 * 1024;
    const Case cases[] = {
        // Twelve entries of 348160 bytes in all, packed into 120034.
        {{{29000, 10000}, {29000, 10000}, {29000, 10000}, {29000, 10000}, {29000, 10000}, {29000, 10000},
          {29000, 10000}, {29000, 10000}, {29000, 10000}, {29000, 10000}, {29000, 10000}, {29160, 10034}},
         " 12 files, 340K, 120034 bytes compressed, 66%"},
        {{{0, 0}, {0, 0}, {0, 0}}, " 3 files, 0K"},
        {{}, "No files in this archive."},
        // Beyond 32-bit counters.
        {{{3 * gib, 2 * gib}, {3 * gib, 2 * gib}}, " 2 files, 6291456K, 4294967296 bytes compressed, 34%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.totals);
        // A fresh listing sets the totals to 0, and says that the file is empty.
        openArchive(write("empty.zip", QByteArray()), {ui::Answer::OK});
        int i = 0;
        for (const Entry& e : c.entries)
            w().zipMain_Listing(QStringLiteral("f%1.txt").arg(i++), e.size, e.packed, "01/02/03 04:05", 0);
        // For the last case, 6 GiB is 6291456K, and 4 GiB packed of 6 GiB is 66.67%, which floors
        // to 66, so 34% saved.
        w().ShowArchiveTotals();
        EXPECT_EQ(w().statusText(), QString::fromLatin1(c.totals));
        // Cleared so that the next round starts with no boxes recorded.
        dialogs().clearShown();
    }
}

TEST_F(TalzipTest, HeadingClicksSortByThatColumnWithTheirMarks) {
    write("b.txt", QByteArray(3000, 'b'));
    write("C.txt", QByteArray(10, 'c'));
    write("a.txt", QByteArray(200, 'a'));
    // Stored with -0, so the sizes are those written: b 3000, C 10 and a 200 bytes.
    const QString archive = infoZip("sorted.zip", {"-0", "b.txt", "C.txt", "a.txt"});
    openArchive(archive);
    // Before any click: by name, ascending, without regard to case, with no mark.
    EXPECT_EQ(column(0), (QStringList{"a.txt", "b.txt", "C.txt"}));

    QHeaderView* header = list()->header();
    // Clicks 5 pixels into section c of the header.
    auto click = [&](int c) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(c) + 5, 5));
    };
    auto headings = [&] {
        QStringList out;
        for (int c = 0; c < 7; ++c) out << list()->headerItem()->text(c);
        return out;
    };
    // The first Size click sorts ascending by size, 10, 200, 3000, with " ^" after the heading.
    click(3);
    EXPECT_EQ(headings()[3], "Size ^");
    EXPECT_EQ(column(0), (QStringList{"C.txt", "a.txt", "b.txt"}));
    // A second click on the same column reverses to descending, and the mark becomes " v".
    click(3);
    EXPECT_EQ(headings()[3], "Size v");
    EXPECT_EQ(column(0), (QStringList{"b.txt", "a.txt", "C.txt"}));
    // A new column moves the mark there, clears it from Size and starts ascending, again without
    // regard to case.
    click(0);
    EXPECT_EQ(headings(), (QStringList{"Name ^", "Date", "Time", "Size", "Packed", "Ratio", "Path"}));
    EXPECT_EQ(column(0), (QStringList{"a.txt", "b.txt", "C.txt"}));
    click(0);
    EXPECT_EQ(column(0), (QStringList{"C.txt", "b.txt", "a.txt"}));

    // A new listing comes out in the current order, and the mark stays.
    openArchive(archive);
    // Reopening keeps the descending name order and its mark.
    EXPECT_EQ(column(0), (QStringList{"C.txt", "b.txt", "a.txt"}));
    EXPECT_EQ(headings()[0], "Name v");
}

TEST_F(TalzipTest, EntryLinesTakeTheirPercentageAndSkippedFilesAreNamed) {
    // A new entry line starts at 0%; 12300 bytes is 12K by whole-KB division.
    w().zipMain_Adding("/data/a.txt", 12300);
    EXPECT_EQ(w().statusText(), " Adding file: /data/a.txt (12K,   0%)");
    // Status reports replace only the percentage, right-aligned in three places so that 100% fills
    // them.
    w().zipMain_Status(45);
    EXPECT_EQ(w().statusText(), " Adding file: /data/a.txt (12K,  45%)");
    w().zipMain_Status(100);
    EXPECT_EQ(w().statusText(), " Adding file: /data/a.txt (12K, 100%)");
    // 1023 bytes is still 0K because the division rounds down.
    w().zipMain_Extracting("docs/b.txt", 1023);
    EXPECT_EQ(w().statusText(), " Extracting file: docs/b.txt (0K,   0%)");
    w().zipMain_Testing("c.txt", 2048);
    EXPECT_EQ(w().statusText(), " Testing file: c.txt (2K,   0%)");
    w().zipMain_Updating("/d.txt", 0);
    EXPECT_EQ(w().statusText(), " Updating file: /d.txt (0K,   0%)");
    // Deleting and repairing lines have no size or percentage.
    w().zipMain_Deleting("e.txt");
    EXPECT_EQ(w().statusText(), " Deleting file: e.txt");
    w().zipMain_Fixing("f.txt");
    EXPECT_EQ(w().statusText(), " Repairing file: f.txt");
    // The overall progress goes to the progress bar, not to the status line.
    w().ZipMain_GlobalStatus(37);
    EXPECT_EQ(w().findChild<QProgressBar*>("prbMain")->value(), 37);

    struct Case {
        int reason;
        const char* text;
    };
    const Case cases[] = {{0, "Can't process 'O'Brien.txt', file not found."},
                          {2, "Can't process 'O'Brien.txt', CRC does not check out."},
                          {7, "Can't process 'O'Brien.txt', instructed not to overwrite."},
                          {9, "Can't process 'O'Brien.txt', "}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        dialogs().clearShown();
        dialogs().answerNext(ui::Answer::OK);
        // Reason 9 has no text of its own, so that message ends after the comma and space.
        w().zipMain_SkippingFile("O'Brien.txt", c.reason);
        ASSERT_EQ(dialogs().shown().size(), 1u);
        EXPECT_EQ(dialogs().shown()[0].text, QString::fromLatin1(c.text));
        EXPECT_EQ(dialogs().shown()[0].icon, ui::Icon::Exclamation);
        EXPECT_EQ(dialogs().shown()[0].title, "Talzip Backup/Restore");
        // A skip report sets the progress bar back to 0, from the 37 set above.
        EXPECT_EQ(w().findChild<QProgressBar*>("prbMain")->value(), 0);
    }
}

TEST_F(TalzipTest, BusyStateNestsAndKeepsEveryOtherCommandAway) {
    auto* abort = w().findChild<QPushButton*>("cmdAbort");
    auto* toolbar = w().findChild<QToolBar*>("Toolbar1");
    // Here SetBusy(false) enters the busy state and SetBusy(true) leaves it; the calls nest, so
    // two entries followed by one leave are still busy.
    w().SetBusy(false);
    w().SetBusy(false);
    w().SetBusy(true);
    EXPECT_NE(w().busyCount(), 0);
    // While busy, only Abort is offered: the list, the toolbar and every top menu are disabled.
    EXPECT_TRUE(abort->isEnabled());
    EXPECT_FALSE(list()->isEnabled());
    EXPECT_FALSE(toolbar->isEnabled());
    for (const char* menu : {"mnuFile", "mnuEdit", "mnuOptions", "mnuHelp"}) EXPECT_FALSE(action(menu)->isEnabled()) << menu;
    // A toolbar command that still gets through does nothing.
    w().Toolbar1_ButtonClick("New");
    EXPECT_TRUE(dialogs().shown().empty());
    // The second leave matches the second entry: the window is idle again and the controls come
    // back.
    w().SetBusy(true);
    EXPECT_FALSE(abort->isEnabled());
    EXPECT_TRUE(list()->isEnabled());
    EXPECT_TRUE(toolbar->isEnabled());
    for (const char* menu : {"mnuFile", "mnuEdit", "mnuOptions", "mnuHelp"}) EXPECT_TRUE(action(menu)->isEnabled()) << menu;
}

TEST_F(TalzipTest, AbortAsksFirstAndNeedsTheTemporaryFile) {
    // Enters the busy state before Abort is pressed.
    w().SetBusy(false);
    w().zipMain().setUseTempFile(false);
    dialogs().answerNext(ui::Answer::OK);
    // Without a temporary file, Abort only warns and leaves the component's abort flag false.
    w().cmdAbort_Click();
    ASSERT_EQ(dialogs().shown().size(), 1u);
    EXPECT_EQ(dialogs().shown()[0].text, "You cannot abort an operation when you are not using a temporary file.");
    EXPECT_EQ(dialogs().shown()[0].icon, ui::Icon::Exclamation);
    EXPECT_FALSE(w().zipMain().abort());

    w().zipMain().setUseTempFile(true);
    // With the temporary file on, Abort asks first, and No leaves the flag false.
    dialogs().answerNext(ui::Answer::No);
    w().cmdAbort_Click();
    EXPECT_FALSE(w().zipMain().abort());
    ASSERT_EQ(dialogs().shown().size(), 2u);
    EXPECT_EQ(dialogs().shown()[1].text, "Are you sure you want to abort the current operation?");
    EXPECT_EQ(dialogs().shown()[1].title, "Abort");
    EXPECT_EQ(dialogs().shown()[1].buttons, ui::Buttons::YesNo);
    EXPECT_EQ(dialogs().shown()[1].icon, ui::Icon::Question);
    dialogs().answerNext(ui::Answer::Yes);
    // Yes sets the abort flag on the component.
    w().cmdAbort_Click();
    EXPECT_TRUE(w().zipMain().abort());
    // Leaves the busy state so that the test ends with the window idle.
    w().SetBusy(true);
}

TEST_F(TalzipTest, ResizingMovesTheControlsButNeverBelowZeroOrTheLeastHeight) {
    auto* bar = w().findChild<QProgressBar*>("prbMain");
    auto* abort = w().findChild<QPushButton*>("cmdAbort");
    const QPoint barAt = bar->pos();
    const QPoint abortAt = abort->pos();
    const QSize listSize = list()->size();
    const int lastColumn = list()->columnWidth(6);

    w().resize(w().width() + 60, w().height() + 30);
    // Layout follows the resize event, so the check waits until the bar has moved by the same 60
    // by 30.
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->pos() == barAt + QPoint(60, 30); }));
    EXPECT_EQ(abort->pos(), abortAt + QPoint(60, 30));
    EXPECT_EQ(list()->size(), listSize + QSize(60, 30));
    // The path column takes the extra width of the window.
    EXPECT_EQ(list()->columnWidth(6), lastColumn + 60);

    // Shrunk far below the design size: whatever would reach 0 or less keeps its last value.
    w().resize(300, w().height());
    // The bar's position at 300 pixels wide is recorded; shrinking further to 100 wide must leave
    // the bar where it was.
    ASSERT_TRUE(QTest::qWaitFor([&] { return list()->width() == 300; }));
    const int barLeft = bar->x();
    w().resize(100, 20);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list()->width() == 100; }));
    EXPECT_EQ(bar->x(), barLeft);
    // The window keeps a least height, so the 20 asked for is not granted; the frame is expected
    // to reach at least 71 pixels.
    EXPECT_TRUE(QTest::qWaitFor([&] { return w().frameGeometry().height() >= 71; }));
}

}  // namespace
