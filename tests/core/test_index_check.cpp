// The master index window's Index Check and Publish on a data folder whose records changed behind
// the index.

#include "MasterWindowFixture.h"
#include "RawSqliteTwin.h"
#include "ScriptedDialogs.h"
#include "basemaker/Fixture.h"
#include "core/IndexIntegrity.h"
#include "core/PublishedIndex.h"
#include "core/TallosMod.h"
#include "core/frmchkindex.h"

#include <QFile>
#include <QPushButton>
#include <QTimer>

using namespace coretest;

namespace {

class IndexCheck : public MasterWindowTest {
protected:
    // Answers the check's question, then runs it.
    void check() {
        // The Yes is queued before the menu item fires because the check asks its question while
        // trigger runs, and the scripted answers are taken in the order they were queued.
        dialogs().answerNext(ui::Answer::Yes);
        trigger("Menindexcheck");
    }
    // Presses "ABORT CHECK" as soon as the check lets events run, and answers "Are you Sure?".
    void abortDuringCheck(ui::Answer sure) {
        // A zero-delay timer only fires once events are processed, which during the check happens
        // mid-walk, so the click reaches the progress window while it exists; the ASSERT only
        // leaves this lambda, not the test.
        QTimer::singleShot(0, [this] {
            ASSERT_NE(window().progressWindow(), nullptr);
            window().progressWindow()->Command1()->click();
        });
        // Queued after whatever answer the caller queued for the check's own question, so it is
        // used second, for "Are you Sure?".
        dialogs().answerNext(sure);
    }
};

}  // namespace

TEST_F(IndexCheck, RemovesExactlyTheOrphansAndKeepsWhatCannotBeLookedUp) {
    // Nine entries; CX 1, CX 2 (two entries), CX 3 and TX 8 lose their records, so five go and
    // Dale, the two Evans and Fry stay, which is the four the caption counts.
    seed({{"Abel", "A", "1851", 1, "CX"},
          {"Baker", "B", "1851", 2, "CX"},
          {"Baker", "B", "1851", 2, "CX", "Father"},
          {"Carter", "C", "1851", 3, "CX"},
          {"Dale", "D", "1851", 4, "TX"},
          {"Evans", "E", "1851", 5, "PB"},
          {"Evans", "F", "1851", 6, "PB"},
          {"Fry", "F", "1851", 7, "ZQ"},     // no Control row: stays
          {"Gray", "G", "1851", 8, "TX"}});
    // The first entry, two entries of one record, and the one after them lose their records.
    deleteRecord("CX", 1);
    // Key 2 orphans two neighbouring entries at once, so a walk that skipped the row after a
    // delete would leave one behind.
    deleteRecord("CX", 2);
    deleteRecord("CX", 3);
    // Gray is the last entry, so an orphan at the end of the walk must also go.
    deleteRecord("TX", 8);
    // The probate database is gone: its entries cannot be checked and stay.
    ASSERT_TRUE(QFile::remove(dataFolder() + "GenProbate.mdb"));
    open();
    // The first answer is for the check's question, the second for the report box that lists what
    // could not be checked.
    dialogs().answerNext(ui::Answer::Yes);
    dialogs().answerNext(ui::Answer::OK);
    trigger("Menindexcheck");
    EXPECT_EQ(stored("Surname"), (QStringList{"Dale", "Evans", "Evans", "Fry"}));
    ASSERT_EQ(dialogs().shown().size(), 2u);
    EXPECT_EQ(dialogs().shown()[0].title, "Index Integrity Check");
    // One report for the record type, however many of its entries there were.
    const QString report = dialogs().shown()[1].text;
    // Both Evans entries are PB and point at the missing file, yet the report names PB once.
    EXPECT_EQ(report.count("PB ("), 1) << report.toStdString();
    EXPECT_TRUE(report.contains("GenProbate.mdb")) << report.toStdString();
    // The data control is re-read after the walk and counts only the four survivors.
    EXPECT_EQ(window().Data1()->Caption(), "Record  1 of  4");
    // Every piece of running state is back at rest once the check returns.
    EXPECT_EQ(window().Index_check_running, 0);
    EXPECT_EQ(window().progressWindow(), nullptr);
    EXPECT_EQ(mod().Cancel_flag, 0);
}

TEST_F(IndexCheck, ChecksOnlyTheSelectedEntries) {
    seed({{"Abel", "A", "1851", 1, "CX"}, {"Baker", "B", "1861", 2, "CX"}});
    deleteRecord("CX", 1);
    deleteRecord("CX", 2);
    open();
    // Only the 1861 entry is in the window's record set, so Abel, though orphaned too, is never
    // looked at.
    window().Data1()->setRecordSource("Select * from MasterIndex Where Year = '1861'");
    window().Data1()->Refresh();
    check();
    EXPECT_EQ(stored("Surname"), QStringList{"Abel"});
}

TEST_F(IndexCheck, AnEmptyIndexOrNoAnswerDoesNothing) {
    open();
    // With no entries, the check asks nothing at all.
    trigger("Menindexcheck");
    EXPECT_TRUE(dialogs().shown().empty());
    seed({{"Abel", "A", "1851", 1, "CX"}});
    deleteRecord("CX", 1);
    // The window is re-read so it sees the entry seeded after open; No then leaves the orphan in
    // place.
    trigger("Menrefresh");
    dialogs().answerNext(ui::Answer::No);
    trigger("Menindexcheck");
    EXPECT_EQ(stored("Surname"), QStringList{"Abel"});
}

TEST_F(IndexCheck, AbortStopsOnlyAfterYes) {
    for (const ui::Answer sure : {ui::Answer::Yes, ui::Answer::No}) {
        SCOPED_TRACE(sure == ui::Answer::Yes ? "Yes" : "No");
        // Seeding adds rows, so the index is emptied on each pass to start from the same three
        // entries.
        mod().dbMaster->Execute("Delete * From MasterIndex");
        seed({{"Abel", "A", "1851", 1, "CX"}, {"Baker", "B", "1851", 2, "CX"}, {"Carter", "C", "1851", 3, "CX"}});
        deleteRecord("CX", 1);
        deleteRecord("CX", 3);
        open();
        // Clears the first pass's boxes so shown()[1] is this pass's "Are you Sure?".
        dialogs().clearShown();
        dialogs().answerNext(ui::Answer::Yes);
        abortDuringCheck(sure);
        trigger("Menindexcheck");
        ASSERT_EQ(dialogs().shown().size(), 2u);
        EXPECT_EQ(dialogs().shown()[1].text, "Are you Sure?");
        EXPECT_EQ(dialogs().shown()[1].title, "Decision Time");
        // Yes: the first orphan went before the abort and the check ended there. No: it went on.
        EXPECT_EQ(stored("Surname"), sure == ui::Answer::Yes ? (QStringList{"Baker", "Carter"}) : QStringList{"Baker"});
        // The cancel flag set by the abort is cleared whether or not the user went on.
        EXPECT_EQ(mod().Cancel_flag, 0);
    }
}

// The walk's deletes are one transaction: another program sees none of them while it runs, and
// every one made before an Abort once it has ended.
TEST_F(IndexCheck, TheWalkWritesInOneTransactionKeptOnAbort) {
    seed({{"Abel", "A", "1851", 1, "CX"}, {"Baker", "B", "1851", 2, "CX"}, {"Carter", "C", "1851", 3, "CX"}});
    deleteRecord("CX", 1);
    deleteRecord("CX", 3);
    open();
    auto entriesElsewhere = [this] {
        // A second, separate connection to the master database, which sees only committed changes.
        bench::RawDatabase other(dataFolder() + "Ruravar.mdb");
        return other.firstKey("SELECT count(*) FROM MasterIndex");
    };
    qint64 seenDuringWalk = -1;
    QTimer::singleShot(0, [&] {
        // At the first event break Abel's entry has been deleted inside the walk, yet this other
        // connection still counts all three entries.
        seenDuringWalk = entriesElsewhere();
        ASSERT_NE(window().progressWindow(), nullptr);
        window().progressWindow()->Command1()->click();
    });
    // First Yes for the check's question, second for "Are you Sure?", so the walk stops after
    // Abel.
    dialogs().answerNext(ui::Answer::Yes);
    dialogs().answerNext(ui::Answer::Yes);
    trigger("Menindexcheck");
    EXPECT_EQ(seenDuringWalk, 3);   // Abel's entry is deleted by then, not yet committed
    // After the abort the deletion is committed: Abel is gone for everyone, and Carter, never
    // reached, stays.
    EXPECT_EQ(entriesElsewhere(), 2);
    EXPECT_EQ(stored("Surname"), (QStringList{"Baker", "Carter"}));
}

TEST_F(IndexCheck, LooksUpEachEntryInItsRecordTable) {
    seed({{"Abel", "A", "1851", 1, "CX"}, {"Baker", "B", "1851", 2, "TX"}});
    deleteRecord("CX", 1);
    core::IndexIntegrity integrity(mod());
    // False only when the record table answers and lacks the key: CX 1 was deleted, TX 1 never
    // existed; ZQ has no Control row, so it counts as present and is not reported.
    EXPECT_FALSE(integrity.Index_integrity(1, "CX"));
    EXPECT_TRUE(integrity.Index_integrity(2, "TX"));
    EXPECT_FALSE(integrity.Index_integrity(1, "TX"));
    EXPECT_TRUE(integrity.Index_integrity(1, "ZQ"));
    EXPECT_TRUE(integrity.unchecked().isEmpty()) << integrity.uncheckedText().toStdString();
}

TEST_F(IndexCheck, ARecordTableWithoutItsKeyIsReportedAndKept) {
    seed({{"Abel", "A", "1851", 1, "CT"}, {"Baker", "B", "1851", 2, "CT"}});
    {
        // The braces end this handle before the check opens the same file.
        auto db = dao::OpenDatabase(dataFolder() + "GenOther.mdb");
        db->Execute("DROP TABLE Court");
        db->Execute("CREATE TABLE Court (Surname TEXT(50))");
        db->Execute("INSERT INTO Court (Surname) VALUES ('Abel')");
    }
    core::IndexIntegrity integrity(mod());
    // Court no longer has the key column, so neither entry can be looked up; both are kept and the
    // form code is reported once, not per entry.
    EXPECT_TRUE(integrity.Index_integrity(1, "CT"));
    EXPECT_TRUE(integrity.Index_integrity(2, "CT"));
    EXPECT_TRUE(integrity.Index_integrity(9, "ZQ"));
    ASSERT_EQ(integrity.unchecked().size(), 1);
    EXPECT_EQ(integrity.unchecked()[0].formcode, "CT");
    EXPECT_EQ(integrity.unchecked()[0].table, "Court");
}

// ---- Publish ----

class Publish : public MasterWindowTest {
protected:
    void SetUp() override {
        MasterWindowTest::SetUp();
        QString error;
        ASSERT_TRUE(basemaker::makeFixtureProgramFolder(file("Program/"), &error)) << error.toStdString();
        // Publishing works in the program folder just built, where tyhPublisher.mdb lives.
        mod().App_folder = file("Program/");
        // The doubled quote is SQL's escape for a single quote, so the stored name reads with one
        // apostrophe.
        mod().dbMaster->Execute("UPDATE Masteruser SET Reguser = 'Margaret O''Brien', Regemail = 'mob@example.org'");
        seed({{"Smith", "John", "1851", 1, "CX"}, {"O'Brien", "Mary", "1861", 3, "TX"}, {"Adams", "Zoe", "1851", 5, "CX"}},
             false);
    }
    std::unique_ptr<dao::Database> published() {
        return dao::OpenDatabase(file("Program/tyhPublisher.mdb"), false, false, core::publishedIndexConnect());
    }
    QStringList rows(const QString& sql, const QString& field) {
        auto db = published();
        QStringList out;
        // A snapshot reads the rows as they stand; the loop keeps the table's order.
        auto r = db->OpenRecordset(sql, dao::dbOpenSnapshot);
        for (; !r->isEOF(); r->MoveNext()) out << r->Fields(field).Value().toString();
        return out;
    }
    void publish() {
        dialogs().answerNext(ui::Answer::Yes);
        dialogs().answerNext(ui::Answer::OK);
        trigger("mnuFilepublish");
    }
};

TEST_F(Publish, FillsThePublishedIndexFromTheShownSelectionInItsOrder) {
    open();
    // Only Smith and Adams are from 1851, and descending order puts Smith first.
    window().Selectrange = "Where Year = '1851' Order by Surname DESC";
    publish();
    ASSERT_EQ(dialogs().shown().size(), 2u);
    EXPECT_EQ(dialogs().shown()[0].text, "Are you sure?");
    EXPECT_EQ(dialogs().shown()[0].title, "Publish your index");
    EXPECT_EQ(dialogs().shown()[1].text, "Your index has been published");
    EXPECT_EQ(rows("Select * From PublishedIndex", "Surname"), (QStringList{"Smith", "Adams"}));
    EXPECT_EQ(rows("Select * From Author", "Reguser"), QStringList{"Margaret O'Brien"});

    // Again, on every entry: one Author row, one table with the second result.
    window().Selectrange.clear();
    // An empty Selectrange publishes all three entries, replacing the previous two rather than
    // adding to them.
    publish();
    EXPECT_EQ(rows("Select * From PublishedIndex Order By Surname", "Surname"), (QStringList{"Adams", "O'Brien", "Smith"}));
    EXPECT_EQ(rows("Select * From Author", "Regemail"), QStringList{"mob@example.org"});
}

TEST_F(Publish, NoAnswerOrNoFileChangesNothing) {
    open();
    dialogs().answerNext(ui::Answer::No);
    trigger("mnuFilepublish");
    EXPECT_EQ(rows("Select * From PublishedIndex", "Surname"), QStringList{});

    // With the file gone, publishing gives an error box and must not create a new file.
    ASSERT_TRUE(QFile::remove(file("Program/tyhPublisher.mdb")));
    dialogs().clearShown();
    dialogs().answerNext(ui::Answer::Yes);
    dialogs().answerNext(ui::Answer::OK);
    trigger("mnuFilepublish");
    ASSERT_EQ(dialogs().shown().size(), 2u);
    EXPECT_EQ(dialogs().shown()[1].text,
              "Unable to find tyhPublisher.mdb database.\r\nThis database must exist in the installation folder.");
    EXPECT_EQ(dialogs().shown()[1].title, "Unable to continue");
    EXPECT_FALSE(QFile::exists(file("Program/tyhPublisher.mdb")));
}

TEST_F(Publish, AnAuthorTableWithoutARowGetsOne) {
    // Emptying Author before publishing checks that a row is inserted when none exists.
    published()->Execute("Delete * from Author");
    open();
    publish();
    EXPECT_EQ(rows("Select * From Author", "Reguser"), QStringList{"Margaret O'Brien"});
    EXPECT_EQ(rows("Select * From PublishedIndex", "Surname").size(), 3);
}

TEST_F(Publish, AFailurePartWayLeavesThePreviousIndexAndSaysWhy) {
    open();
    publish();
    // The swap cannot finish: the published index has lost its Author table.
    published()->Execute("DROP TABLE Author");
    window().Selectrange = "Where Surname = 'Smith'";
    dialogs().clearShown();
    dialogs().answerNext(ui::Answer::Yes);
    dialogs().answerNext(ui::Answer::OK);
    trigger("mnuFilepublish");
    ASSERT_EQ(dialogs().shown().size(), 2u);
    EXPECT_EQ(dialogs().shown()[1].title, "File Publish");
    EXPECT_TRUE(dialogs().shown()[1].text.contains("Author")) << dialogs().shown()[1].text.toStdString();
    EXPECT_EQ(rows("Select * From PublishedIndex", "Surname").size(), 3);
    EXPECT_EQ(published()->TableDefs().contains(core::kPendingPublishedIndex), false);

    // A selection the engine refuses: the box says so without the password.
    published()->Execute("CREATE TABLE Author (Reguser TEXT(50), Regaddress TEXT(255), Regtele TEXT(50), Regfax TEXT(50), Regemail TEXT(50))");
    window().Selectrange = "Where ((";
    dialogs().clearShown();
    dialogs().answerNext(ui::Answer::Yes);
    dialogs().answerNext(ui::Answer::OK);
    trigger("mnuFilepublish");
    ASSERT_EQ(dialogs().shown().size(), 2u);
    EXPECT_EQ(dialogs().shown()[1].title, "File Publish");
    // The engine's error text must not reveal the connect password.
    EXPECT_FALSE(dialogs().shown()[1].text.contains(core::publishedIndexPassword()));
    EXPECT_EQ(rows("Select * From PublishedIndex", "Surname").size(), 3);
}
