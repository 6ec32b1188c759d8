// The index check of the general record window, started from its File menu and answered as the
// user answers: it writes the records again and so rebuilds their master-index entries.

#include "MasterIndexReader.h"
#include "RecordsFixture.h"

#include "core/Indexnames.h"
#include "dao/Sql.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

namespace {

using recordstest::masterCount;
using recordstest::masterEntries;
using recordstest::RecordWindowTest;
using Entries = std::map<QString, QString>;

const QString kCheckQuestion = QStringLiteral(
    "The Index Check could run for some time, Are you Sure?\r\n(Selecting the records to check would be quicker.)");

// Fixture for the marriage (CY) window's Index Check: it seeds rows, reaches the File menu's check
// items by object name, runs them with scripted answers and reads the master index back for
// comparison.
class IndexCheckTest : public RecordWindowTest {
protected:
    void SetUp() override {
        RecordWindowTest::SetUp();
        // The key counter starts at 900, so the first record the window keys gets 901. That is the
        // first typed row in RestoresExactlyTheEntriesTheIndexLost and the keyless seeded row in
        // ValidationAppliesTheCellRulesOnlyWhenAsked.
        setSetting("Uniquekey", 900);
    }
    // Stores marriages straight into the table, as an import leaves them: keys 1.. in order, no
    // master-index entries. A name "-" leaves the spouse out.
    void seedMarriages(const QStringList& surnames, bool withKeys = true) {
        auto db = recordDb(QStringLiteral("CY"));
        // The table name comes from the Tb field of the form's control row; for CY the queries
        // below show it is MarriageIndex.
        auto rs = db->OpenRecordset(mod().rsControl->Fields("Tb").Value().toString(), dao::dbOpenDynaset);
        int key = 0;
        for (const QString& surname : surnames) {
            rs->AddNew();
            // Without keys the rows reach the check with Uniquekey empty, so the check itself must
            // give them one from the counter.
            if (withKeys) rs->Fields("Uniquekey") = ++key;
            rs->Fields("Surname") = surname;
            rs->Fields("Forename") = QStringLiteral("Pat");
            rs->Fields("RegistrationDistrict") = QStringLiteral("Bath");
            rs->Fields("SpouseSurname") = QStringLiteral("KELLY");
            // The lower-case forename is what validation changes: the validated check stores it as
            // Ann, the plain one keeps ann.
            rs->Fields("SpouseForename") = QStringLiteral("ann");
            rs->Update();
        }
    }
    QAction* action(const char* name) { return window().findChild<QAction*>(QString::fromLatin1(name)); }
    QMenu* indexMenu() { return window().findChild<QMenu*>(QStringLiteral("menindex")); }
    QPushButton* abortButton() { return window().findChild<QPushButton*>(QStringLiteral("cmdAbort")); }
    // Opens the Index Check entry and chooses an item, answering its question with Yes.
    void runCheck(const char* item, std::initializer_list<ui::Answer> later = {}) {
        // Emitting aboutToShow runs the menu's own preparation. That is the same step that refuses
        // the check while a row is being edited, so a check started here follows the path a user's
        // click would.
        emit indexMenu()->aboutToShow();
        dialogs().answerNext(ui::Answer::Yes);
        // Answers are taken in the order the boxes appear: Yes for the opening question, then each
        // of later for boxes the check raises, such as the OK for a failed record.
        for (ui::Answer a : later) dialogs().answerNext(a);
        action(item)->trigger();
    }
    // Every entry of the master index: Uniquekey/Tag -> the values.
    std::map<QString, QString> wholeIndex() {
        std::map<QString, QString> out;
        auto rs = mod().dbMaster->OpenRecordset(QStringLiteral("Select Uniquekey from MasterIndex"), dao::dbOpenSnapshot);
        QList<int> keys;
        // Each key appears once per entry, so a key with two tags is looked up twice; the second
        // lookup only writes the same map entries again.
        for (; !rs->isEOF(); rs->MoveNext()) keys << rs->Fields(0).Value().toInt();
        for (int key : keys)
            for (const auto& [tag, values] : masterEntries(mod(), key)) out[QString::number(key) + QLatin1Char('/') + tag] = values;
        return out;
    }
    QList<int> indexedKeys() {
        QList<int> out;
        auto rs = mod().dbMaster->OpenRecordset(
            QStringLiteral("Select distinct Uniquekey from MasterIndex where Formcode = 'CY' order by Uniquekey"),
            dao::dbOpenSnapshot);
        for (; !rs->isEOF(); rs->MoveNext()) out << rs->Fields(0).Value().toInt();
        return out;
    }
};

TEST_F(IndexCheckTest, RestoresExactlyTheEntriesTheIndexLost) {
    open(QStringLiteral("CY"));
    for (const char* surname : {"O'BRIEN", "WARD", "DEAN"})
        typeNewRow({{"Surname", surname}, {"Forename", "Pat"}, {"SpouseSurname", "KELLY"}, {"SpouseForename", "Ann"}});
    const auto whole = wholeIndex();
    // Three rows with two entries each, a Forename and a SpouseSurname entry, make six.
    ASSERT_EQ(whole.size(), 6u);
    // Drops both entries of 901 and the SpouseSurname entries of the other two rows: 6 − 2 − 2
    // leaves their two Forename entries.
    mod().dbMaster->Execute(QStringLiteral("DELETE FROM MasterIndex WHERE Uniquekey = 901 OR Tag = 'SpouseSurname'"));
    ASSERT_EQ(wholeIndex().size(), 2u);

    // The second item runs on the index the first one restored, so it must leave every entry as it
    // found it. The typed forenames are already capitalised, so validation changes nothing here.
    for (const char* item : {"menindexwithout", "menindexwith"}) {
        SCOPED_TRACE(item);
        // Cleared each round so that index 0 is this round's question.
        dialogs().clearShown();
        runCheck(item);
        ASSERT_EQ(dialogs().shown().size(), 1u);
        EXPECT_EQ(dialogs().shown()[0].text, kCheckQuestion);
        EXPECT_EQ(dialogs().shown()[0].title, "Index Integrity Check");
        EXPECT_EQ(wholeIndex(), whole);
        // The closing step: no marks, no Abort button, the first record current.
        EXPECT_FALSE(action("menindexwith")->isChecked());
        EXPECT_FALSE(action("menindexwithout")->isChecked());
        EXPECT_FALSE(abortButton()->isVisible());
        EXPECT_EQ(window().Data1()->Recordset()->AbsolutePosition(), 0);
    }
}

TEST_F(IndexCheckTest, ValidationAppliesTheCellRulesOnlyWhenAsked) {
    seedMarriages({"O'brien"}, false);
    open(QStringLiteral("CY"));
    runCheck("menindexwithout");
    // The record got the next key and its entries, its cells as stored.
    EXPECT_EQ(stored("CY", "SELECT Uniquekey FROM MarriageIndex").toInt(), 901);
    // Each entry is the tag's values joined by |; without validation, ann stays as stored.
    EXPECT_EQ(masterEntries(mod(), 901),
              (Entries{{"Forename", "Marriage|O'brien|Pat| | |0|Bath|CY"}, {"SpouseSurname", "Spouse|KELLY|ann| | |0|Bath|CY"}}));

    // The record now has its key, so this run rewrites the entries of 901 rather than keying
    // another record.
    runCheck("menindexwith");
    const Entries validated = masterEntries(mod(), 901);
    EXPECT_EQ(validated.at(QStringLiteral("SpouseSurname")), QStringLiteral("Spouse|KELLY|Ann| | |0|Bath|CY"));
    // Still two: the validated run replaced the entries of 901 instead of adding more.
    EXPECT_EQ(masterCount(mod()), 2);
}

TEST_F(IndexCheckTest, HighlightedRowsAloneAreWrittenInHighlightOrder) {
    seedMarriages({"AA", "BB", "CC", "DD", "EE"});
    open(QStringLiteral("CY"));
    QList<int> fed;
    // The init-capture copies the window's current feed before the assignment replaces it. The
    // wrapper therefore records each key and then still writes the entries through the original.
    window().Masterindex_feed = [&, feed = window().Masterindex_feed](records::RecordEditing& w) {
        fed << w.record()->Fields("Uniquekey").Value().toInt();
        feed(w);
        // A running check holds its window open.
        EXPECT_FALSE(window().close());
    };
    // Rows 3 then 1, zero-based, are highlighted in that order; the seeded keys follow row order,
    // so these are keys 4 and 2.
    for (long row : {3, 1}) grid()->SelBookmarks().Add(grid()->RowBookmark(row));
    runCheck("menindexwithout");
    // Fed in highlight order, 4 before 2; the rows holding keys 1, 3 and 5 are never fed.
    EXPECT_EQ(fed, (QList<int>{4, 2}));
    // indexedKeys sorts, so this shows only which keys were written, not their order.
    EXPECT_EQ(indexedKeys(), (QList<int>{2, 4}));
    EXPECT_EQ(window().Data1()->Recordset()->AbsolutePosition(), 0);
}

TEST_F(IndexCheckTest, AbortAsksAndYesStopsWhileNoGoesOn) {
    struct Case {
        ui::Answer answer;
        QList<int> keys;
    } cases[] = {{ui::Answer::Yes, {1, 2}}, {ui::Answer::No, {1, 2, 3, 4}}};
    seedMarriages({"AA", "BB", "CC", "DD"});
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.answer));
        // Each case starts from an empty index, so indexedKeys shows only this run's writes.
        mod().dbMaster->Execute(QStringLiteral("DELETE FROM MasterIndex"));
        open(QStringLiteral("CY"));
        // The user clicks Abort while the second record is written.
        int written = 0;
        // The grid paints only when events run, and whenever a box stands over it.
        QList<bool> paintingWhileWriting, paintingUnderBoxes;
        window().Masterindex_feed = [&, feed = window().Masterindex_feed](records::RecordEditing& w) {
            feed(w);
            paintingWhileWriting << window().Grid()->updatesEnabled();
            // QTest delivers the click at once, so the Abort handler and its question run inside
            // this feed call, before a third record is taken.
            if (++written == 2) QTest::mouseClick(abortButton(), Qt::LeftButton);
        };
        dialogs().onShown = [&](const auto&) { paintingUnderBoxes << window().Grid()->updatesEnabled(); };
        dialogs().clearShown();
        emit indexMenu()->aboutToShow();
        dialogs().answerNext(ui::Answer::Yes);
        // The second answer is for the Abort question.
        dialogs().answerNext(c.answer);
        action("menindexwithout")->trigger();
        ASSERT_EQ(dialogs().shown().size(), 2u);
        EXPECT_EQ(dialogs().shown()[1].text, "Are you Sure?");
        EXPECT_EQ(dialogs().shown()[1].title, "Decision Time");
        EXPECT_EQ(indexedKeys(), c.keys);
        // Either answer leaves the abort flag at 0 once the check ends.
        EXPECT_EQ(mod().Abort_flag, 0);
        EXPECT_FALSE(abortButton()->isVisible());
        // One false per record written: two with Yes, four with No.
        EXPECT_EQ(paintingWhileWriting, QList<bool>(c.keys.size(), false));
        // Two boxes, the opening question and the Abort question, and painting was on under each.
        EXPECT_EQ(paintingUnderBoxes, (QList<bool>{true, true}));
        EXPECT_TRUE(window().Grid()->updatesEnabled());
        // The handler holds references to this round's locals, so it is dropped before they go out
        // of scope.
        dialogs().onShown = nullptr;
    }
}

TEST_F(IndexCheckTest, AfterAnImportAbortIsTakenWhileTheImportedRowsAreFound) {
    // Abort clicked at the first moment events run after an import: Yes stops before any record
    // is written, No finds the imported rows and writes each of them, and none other.
    struct Case {
        ui::Answer answer;
        QList<int> keys;
    } cases[] = {{ui::Answer::Yes, {}}, {ui::Answer::No, {2, 3, 4}}};
    seedMarriages({"AA", "BB", "CC", "DD"});
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.answer));
        mod().dbMaster->Execute(QStringLiteral("DELETE FROM MasterIndex"));
        open(QStringLiteral("CY"));
        bool abortShown = false;
        // A zero timer fires the first time events are processed, which happens while the imported
        // rows are being found. The lambda records that Abort was already visible, then clicks it.
        QTimer::singleShot(0, [&] {
            abortShown = abortButton()->isVisible();
            QTest::mouseClick(abortButton(), Qt::LeftButton);
        });
        dialogs().clearShown();
        // Only one box comes up, the Abort question; no opening question is asked for imported
        // rows.
        dialogs().answerNext(c.answer);
        // Keys 2, 3 and 4 are marked as imported and key 1 is not, so No must write those three
        // and leave 1 unindexed.
        window().recordsImported({2, 3, 4});
        window().Check_imported();
        EXPECT_TRUE(abortShown);
        ASSERT_EQ(dialogs().shown().size(), 1u);
        EXPECT_EQ(dialogs().shown()[0].text, "Are you Sure?");
        EXPECT_EQ(indexedKeys(), c.keys);
        EXPECT_EQ(mod().Abort_flag, 0);
        EXPECT_FALSE(abortButton()->isVisible());
        // No row stays highlighted afterwards, whichever answer was given.
        EXPECT_EQ(grid()->SelBookmarks().Count(), 0);
    }
}

TEST_F(IndexCheckTest, ARecordThatFailsIsReportedAndTheCheckGoesOn) {
    seedMarriages({"AA", "BB", "CC"});
    open(QStringLiteral("CY"));
    // Another user deletes the second record after the window read its rows.
    auto db = recordDb(QStringLiteral("CY"));
    // The window's recordset still holds key 2, so the write of that record fails while 1 and 3
    // succeed.
    db->Execute(QStringLiteral("DELETE FROM MarriageIndex WHERE Uniquekey = 2"));
    dialogs().clearShown();
    // The extra OK answers the error box for the deleted record.
    runCheck("menindexwithout", {ui::Answer::OK});
    ASSERT_EQ(dialogs().shown().size(), 2u);
    EXPECT_EQ(dialogs().shown()[1].title, "Index Check Error");
    // The report's full text is printed if this check fails.
    EXPECT_TRUE(dialogs().shown()[1].text.startsWith(QStringLiteral(" 3167 "))) << dialogs().shown()[1].text.toStdString();
    EXPECT_EQ(dialogs().shown()[1].icon, ui::Icon::Information);
    // Records 1 and 3 still got entries: the failure of 2 did not stop the check.
    EXPECT_EQ(indexedKeys(), (QList<int>{1, 3}));
}

TEST_F(IndexCheckTest, RefusedWhileARowIsEditedAndNothingToDoInAnEmptyWindow) {
    open(QStringLiteral("CY"));
    // Empty: the question is asked, nothing is written, the marks go.
    runCheck("menindexwith");
    EXPECT_EQ(masterCount(mod()), 0);
    EXPECT_FALSE(action("menindexwith")->isChecked());

    typeNewRow({{"Surname", "WARD"}, {"Forename", "Pat"}});
    grid()->setRow(0);
    // Changing a cell of the saved row leaves the grid holding an unsaved change.
    type(QStringLiteral("Forename"), QStringLiteral("Eli"));
    ASSERT_TRUE(grid()->DataChanged());
    // The mark is set by hand to show that a refused check leaves it alone.
    action("menindexwithout")->setChecked(true);
    dialogs().clearShown();
    // OK answers the refusal box, which opening the menu alone brings up.
    dialogs().answerNext(ui::Answer::OK);
    emit indexMenu()->aboutToShow();
    ASSERT_EQ(dialogs().shown().size(), 1u);
    EXPECT_EQ(dialogs().shown()[0].text, "Record currently being updated please Save first!");
    EXPECT_EQ(dialogs().shown()[0].title, "Index Check Cannot Proceed");
    EXPECT_EQ(dialogs().shown()[0].icon, ui::Icon::Exclamation);
    EXPECT_TRUE(action("menindexwithout")->isChecked());
}

TEST_F(IndexCheckTest, ShowNamesListsTheEntriesOfTheCurrentRecord) {
    seedMarriages({"AA", "BB"});
    open(QStringLiteral("CY"));
    runCheck("menindexwithout");
    grid()->setRow(1);
    long listed = -1;
    // The Indexnames box is modal, so trigger blocks. The zero timer runs inside the box's loop,
    // counts its rows and closes it; listed stays -1 if no such box came up.
    QTimer::singleShot(0, [&] {
        if (auto* names = qobject_cast<core::Indexnames*>(QApplication::activeModalWidget())) {
            listed = names->Grid1()->rowCountOfRecords();
            names->close();
        }
    });
    action("MenShow")->trigger();
    // Row 1 is the second seeded record, key 2.
    EXPECT_EQ(mod().Selected_key, 2);
    EXPECT_EQ(mod().Selected_formcode, QStringLiteral("CY"));
    // Key 2 has two entries, Forename and SpouseSurname.
    EXPECT_EQ(listed, 2);
}

}  // namespace
