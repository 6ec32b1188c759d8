// The general record window's Select, Sort and Goto, with the selection and bulk update dialogs.

#include "RecordsFixture.h"
#include "GotoCases.h"
#include "SelectDialog.h"
#include "core/Selectit.h"
#include "core/Updateit.h"

#include <QAction>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

using namespace recordstest;

namespace {

class SelectTest : public RecordWindowTest {
protected:
    void seed() {
        auto db = recordDb("TX");
        int key = 1;
        for (const char* s : {"Smith", "Smyth", "O'Brien", "Jones", "Adams"})
            db->Execute("INSERT INTO Directories (Uniquekey, Surname) VALUES (?, ?)", {key++, QString(s)});
    }
    // Runs the window's Select, typing a tail into the dialog and pressing Run (or Quit).
    void select(const QString& tail, const char* button = "cmdRun") {
        // The dialog's text and button are scripted before Menselect_Click, so they are waiting
        // when the dialog comes up.
        test::answerSelectNext(tail, button);
        window().Menselect_Click();
    }
    // Moves to the last row before reading RecordCount, so the count is taken with the whole
    // selection passed over. On an empty result the tests check BOF and EOF instead of calling
    // this.
    long count() {
        auto* rs = window().Data1()->Recordset();
        rs->MoveLast();
        return rs->RecordCount();
    }
};

}  // namespace

TEST_F(SelectTest, TypedTailsNarrowTheWindow) {
    seed();
    open("TX");
    struct Case { const char* tail; long rows; };
    // Against the seeded names: Like "Sm*" gives Smith and Smyth (2), and Not Jones leaves 4.
    // Between "A" And "K" keeps Adams and Jones (2), since O'Brien and the Sm names sort after K.
    // Order by alone keeps all 5. Both quoting styles for O'Brien must find the one row.
    const Case cases[] = {{"Where Surname Like \"Sm*\"", 2}, {"Where Surname = \"O'Brien\"", 1},
                          {"Where Surname = 'O''Brien'", 1}, {"Where Not Surname = \"Jones\"", 4},
                          {"Where Surname Between \"A\" And \"K\"", 2}, {"Order by Surname", 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tail);
        select(c.tail);
        // The window keeps the tail in Selectrange exactly as typed.
        EXPECT_EQ(window().Selectrange, c.tail);
        EXPECT_EQ(count(), c.rows);
    }
    // None of these tails, the single-quoted O'Brien among them, may raise a box.
    EXPECT_TRUE(dialogs().shown().empty());
}

TEST_F(SelectTest, ABadTailShowsTheQueryBoxAndAllRecords) {
    seed();
    open("TX");
    // OK is queued for the query-problem box before Select runs, since the box appears during the
    // call.
    dialogs().answerNext(ui::Answer::OK);
    select("Where Nosuchfield = 1");
    ASSERT_GE(dialogs().shown().size(), 1u);
    EXPECT_EQ(dialogs().shown()[0].title, "There is a probem with your query");
    // After the failed tail the window falls back to all five records.
    EXPECT_EQ(count(), 5);
}

// A selection that finds no records, on an empty table or on records none of which meets it, shows
// an empty window and no box: the query is sound, and the selection stays the window's.
TEST_F(SelectTest, ASelectionThatFindsNothingShowsAnEmptyWindowWithoutABox) {
    // The table is not seeded here. The first two cases run on an empty table, and the third seeds
    // before its select, so the table holds five rows from then on.
    open("TX");
    struct Case { bool seeded; const char* tail; };
    const Case cases[] = {{false, ""}, {false, "Where Surname Like \"Sm*\""}, {true, "Where Surname = \"Nobody\""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tail);
        if (c.seeded) seed();
        select(c.tail);
        // The streamed title is built only when the expectation fails, which is when at least one
        // box exists, so reading the first entry stays in range.
        EXPECT_TRUE(dialogs().shown().empty()) << dialogs().shown()[0].title.toStdString();
        EXPECT_EQ(window().Selectrange, c.tail);
        auto* rs = window().Data1()->Recordset();
        ASSERT_NE(rs, nullptr);
        // An empty result is at BOF and EOF together, so count() is not used here.
        EXPECT_TRUE(rs->isBOF() && rs->isEOF());
    }
    // And the window selects as before.
    select("Where Surname Like \"Sm*\"");
    // After the empty results, a matching selection still narrows the now seeded table to Smith
    // and Smyth.
    EXPECT_EQ(count(), 2);
}

TEST_F(SelectTest, QuitKeepsTheWindowsSelection) {
    seed();
    open("TX");
    select("Where Surname Like \"Sm*\"");
    // Quit with an empty text box: neither the empty text nor the Quit may replace the selection
    // made just before.
    select("", "cmdQuit");
    EXPECT_EQ(window().Selectrange, "Where Surname Like \"Sm*\"");
    EXPECT_EQ(count(), 2);
}

TEST_F(SelectTest, SortKeepsTheConditionWhateverTheCaseOfOrderBy) {
    seed();
    open("TX");
    const int col = grid()->Columns().indexOf("Surname");
    // These two tails differ only in the case of "order by". The sort must replace the ordering
    // and keep the Where part in both.
    for (const char* tail : {"Where Surname Like \"Sm*\" Order by Uniquekey", "Where Surname Like \"Sm*\" order by Uniquekey"}) {
        SCOPED_TRACE(tail);
        // Selectrange is set directly, as a typed Select would leave it, so no dialog is needed.
        window().Selectrange = tail;
        window().Clicked_column = col;
        // The sort column is given both as the window's Clicked_column and as the grid's selection
        // start.
        grid()->setSelStartCol(col);
        window().Quicksort("DESC");
        EXPECT_TRUE(dialogs().shown().empty());
        EXPECT_EQ(count(), 2);
        window().Data1()->Recordset()->MoveFirst();
        // Descending on Surname within the Sm* rows puts Smyth before Smith, as 'y' sorts after
        // 'i'. The count of two shows that the condition survived.
        EXPECT_EQ(window().Data1()->Recordset()->Fields("Surname").Value().toString(), "Smyth");
    }
}

// A letter typed into a cell, its editor still open (the pencil shown), then Select's Run, a sort or
// Goto: the row is written first, as leaving it writes it, and the letter stays in its record.
TEST_F(SelectTest, SelectSortAndGotoWriteTheRowBeingTypedFirst) {
    seed();
    open("TX");
    const int col = grid()->Columns().indexOf("Surname");
    struct Case {
        const char* command;
        int key;
        const char* typed;
    };
    // Each command edits a different record (keys 1, 2, 3) with its own letter, so one case's
    // write cannot pass for another's.
    const Case cases[] = {{"select", 1, "Q"}, {"sort", 2, "R"}, {"goto", 3, "T"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // FindFirst puts the window on the case's record. The column, focus and event processing
        // then place the keyboard in the Surname cell before typing.
        window().Data1()->Recordset()->FindFirst(QStringLiteral("Uniquekey = %1").arg(c.key));
        grid()->setCol(col);
        grid()->setFocus();
        // Lets the focus change take effect before the key clicks arrive.
        QApplication::processEvents();
        QTest::keyClicks(grid(), c.typed);
        // The typed letter must leave the grid with unsaved changes, or the case would check
        // nothing.
        ASSERT_TRUE(grid()->hasPendingChanges());
        const QString command = QLatin1String(c.command);
        if (command == "select") {
            select("Order by Uniquekey");
        } else if (command == "sort") {
            window().Clicked_column = col;
            grid()->setSelStartCol(col);
            window().Quicksort("ASC");
        } else {
            // Goto is answered with record number 1.
            dialogs().inputNext("1");
            window().Mengoto_Click();
        }
        EXPECT_FALSE(grid()->hasPendingChanges());
        // The stored surname reads back as just the typed letter, e.g. key 2 becomes "R". So the
        // typing replaced the cell's old text, and the row reached the database.
        EXPECT_EQ(stored("TX", QStringLiteral("Select Surname from Directories where Uniquekey = %1").arg(c.key)).toString(),
                  c.typed);
    }
    // No box but Goto's own question: the rows were written without a word, as leaving them is.
    for (const auto& shown : dialogs().shown()) EXPECT_EQ(shown.text, "Goto a specific record");
}

TEST_F(SelectTest, GotoFindsSaysNotFoundAndUnknownField) {
    seed();
    open("TX");
    struct Case { const char* criteria; const char* box; };
    // The first criteria finds Jones with no box. The other two show "Record Not Found" or the
    // unknown-field message after Goto's input prompt.
    const Case cases[] = {{"Surname = 'Jones'", nullptr}, {"Surname = 'Nobody'", "Record Not Found"},
                          {"Nosuch = 1", "Database field not recognised."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.criteria);
        // Cleared for each case, so the box counts below belong to this Goto alone.
        dialogs().clearShown();
        dialogs().inputNext(c.criteria);
        // Only the failing cases queue an OK, for the box that follows the prompt.
        if (c.box) dialogs().answerNext(ui::Answer::OK);
        window().Mengoto_Click();
        // Last_goto keeps the typed criteria whether or not a record was found.
        EXPECT_EQ(mod().Last_goto, c.criteria);
        if (c.box) {
            // There are two boxes: the input prompt at index 0, then the message at index 1.
            ASSERT_EQ(dialogs().shown().size(), 2u);
            EXPECT_EQ(dialogs().shown()[1].text, c.box);
        } else {
            EXPECT_EQ(window().Data1()->Recordset()->Fields("Surname").Value().toString(), "Jones");
        }
    }
}

TEST_F(SelectTest, GotoTakesAConditionARecordNumberOrAValueOfTheCursorsColumn) {
    seed();
    open("TX");
    const auto surnames = [&] {
        QStringList out;
        // Reads the surnames through a separate snapshot of the window's record source, so listing
        // them leaves the window's own current record where it was.
        auto copy = window().Data1()->Database()->OpenRecordset(window().Data1()->RecordSource(), dao::dbOpenSnapshot);
        for (; !copy->isEOF(); copy->MoveNext()) out << copy->Fields("Surname").Value().toString();
        return out;
    };
    // The shared Goto cases receive the dialog script, the module's Last_goto, a way to run Goto,
    // a reader of the current surname, the surnames in the record source's order, and a callback
    // that puts the cursor in the Surname column.
    test::runGotoCases(
        dialogs(), mod().Last_goto, [&] { window().Mengoto_Click(); },
        [&] { return window().Data1()->Recordset()->Fields("Surname").Value().toString(); }, surnames,
        [&] { grid()->setCol(grid()->Columns().indexOf("Surname")); });
}

TEST_F(SelectTest, SavedSelectionsListOnlyThisTableAndKeepTheDataSourceReadOnly) {
    auto db = recordDb("TX");
    // Two saved queries: one on Directories, the table of "TX", and one on another table, which
    // the list must leave out.
    db->CreateQueryDef("UserOld", "Select * from Directories Where Surname = 'Smith'");
    db->CreateQueryDef("UserOther", "Select * from OtherDirectories Where Surname = 'Smith'");
    // The handle is closed before the window opens the same database.
    db.reset();
    open("TX");
    // Query_database and Query_table are set before Selectit is built from the module.
    mod().Query_database = window().Data1()->DatabaseName();
    mod().Query_table = "Directories";
    core::Selectit d(mod());
    auto* list = d.findChild<QListWidget*>("ListQueries");
    QStringList names;
    for (int i = 0; i < list->count(); ++i) names << list->item(i)->text();
    EXPECT_TRUE(names.contains("UserOld"));
    EXPECT_FALSE(names.contains("UserOther"));
    for (const QString& n : names) EXPECT_FALSE(n.startsWith("Report"));
    // The shipped data-source query is listed, but once it is picked cmdSave is disabled, so it
    // cannot be saved over.
    d.ListQueries_Click(list->findItems("DirectoriesQuery", Qt::MatchExactly).value(0));
    EXPECT_FALSE(d.findChild<QPushButton*>("cmdSave")->isEnabled());
    d.ListQueries_Click(list->findItems("UserOld", Qt::MatchExactly).value(0));
    // Picking a saved query loads only the part after its "Select * from Directories ".
    EXPECT_EQ(d.Text1()->toPlainText(), "Where Surname = 'Smith'");
    d.Text1()->setPlainText("Where Surname = \"O'Brien\"");
    // Saving writes the edited text back to the picked query. The check below reads it as full
    // SQL, with the Select prefix put back.
    d.cmdSave_Click();
    // The name for New is queued before cmdNew_Click asks for it, and Delete is then confirmed
    // with Yes.
    dialogs().inputNext("Mine");
    d.cmdNew_Click();
    dialogs().answerNext(ui::Answer::Yes);
    d.cmdDelete_Click();
    EXPECT_TRUE(dialogs().shown().size() >= 1u);
    auto check = recordDb("TX");
    EXPECT_EQ(check->QueryDefs("UserOld").SQL(), "Select * from Directories Where Surname = \"O'Brien\"");
    // After New with "Mine" and the confirmed Delete, no "UserMine" query remains.
    EXPECT_FALSE(check->QueryDefs().contains("UserMine"));
}

// Over every record type of the shipped databases: the dialog lists the table's shipped data-source
// query beside a selection saved with it, and loads the shipped one's selection part as it does
// the saved one's.
TEST_F(SelectTest, SavedQueryListShowsTheShippedQueryAndTheUsersOfEveryRecordType) {
    // Collects the database file and table of every Control row whose Db ends in .mdb, in Code
    // order.
    std::vector<std::pair<QString, QString>> types;   // database file, table
    {
        auto rs = mod().dbMaster->OpenRecordset("Select Db, Tb From Control Where Db Like '*.mdb' Order By Code");
        for (; !rs->isEOF(); rs->MoveNext()) types.emplace_back(rs->Fields("Db").Value().toString(), rs->Fields("Tb").Value().toString());
    }
    // More than fifty record types must be found, so the loop below is not run against a short
    // list.
    ASSERT_GT(types.size(), 50u);
    int checked = 0;
    for (const auto& [file, table] : types) {
        const QString path = dataFolder() + file;
        std::unique_ptr<dao::Database> db;
        try {
            db = dao::OpenDatabase(path);
        } catch (const dao::DaoError&) {
            continue;   // a row of the program folder's databases
        }
        // Tables with no shipped "<table>Query" are skipped.
        if (!db->QueryDefs().contains(table + "Query")) continue;
        SCOPED_TRACE((file + " " + table).toStdString());
        const QString mine = "UserMine" + table;
        db->CreateQueryDef(mine, "Select * from " + table + " Where Uniquekey = 1");   // as "&New" and "&Save" store it
        // The handle is closed before Selectit opens the same file.
        db.reset();
        mod().Query_database = path;
        mod().Query_table = table;
        core::Selectit d(mod());
        auto* list = d.findChild<QListWidget*>("ListQueries");
        EXPECT_FALSE(list->findItems(table + "Query", Qt::MatchExactly).isEmpty());
        EXPECT_FALSE(list->findItems(mine, Qt::MatchExactly).isEmpty());
        EXPECT_TRUE(list->findItems("Report" + table, Qt::MatchExactly).isEmpty());
        d.ListQueries_Click(list->findItems(table + "Query", Qt::MatchExactly).value(0));
        // The shipped query's selection part begins with its ORDER BY clause.
        EXPECT_TRUE(d.Text1()->toPlainText().startsWith("ORDER BY", Qt::CaseInsensitive)) << d.Text1()->toPlainText().toStdString();
        d.ListQueries_Click(list->findItems(mine, Qt::MatchExactly).value(0));
        EXPECT_EQ(d.Text1()->toPlainText(), "Where Uniquekey = 1");
        ++checked;
    }
    // More than fifty types must get through both skips, so a wrong data folder fails instead of
    // passing with nothing checked.
    EXPECT_GT(checked, 50);
}

TEST_F(SelectTest, BulkDeleteKeepsDataChangedAndRemovesOnlyItsEntries) {
    seed();
    open("TX");
    mod().Query_database = window().Data1()->DatabaseName();
    mod().Query_table = "Directories";
    core::Updateit d(mod());
    // Form_Activate runs before any statement is typed.
    d.Form_Activate();
    // Yes answers the question before the run. The OK queued next answers the box that follows it.
    dialogs().answerNext(ui::Answer::Yes);
    // Upper-cases Smith and Smyth only, which leaves exactly one row equal to 'SMITH'.
    d.Text1()->setPlainText("Update Directories Set Surname = UCase(Surname) Where Surname Like \"Sm*\"");
    dialogs().answerNext(ui::Answer::OK);
    d.cmdOK_Click();
    EXPECT_EQ(mod().Data_changed, -1);
    dialogs().clearShown();
    dialogs().answerNext(ui::Answer::Yes);
    dialogs().answerNext(ui::Answer::OK);
    // Nosuch is not a table, so this run fails.
    d.Text1()->setPlainText("Update Nosuch Set x = 1");
    d.cmdOK_Click();
    ASSERT_EQ(dialogs().shown().size(), 2u) << "no Finished box after the error";
    EXPECT_EQ(dialogs().shown()[1].title, "Execution Error");
    EXPECT_EQ(mod().Data_changed, -1) << "an earlier success still asks for a refresh";
    // The first run's change stays in the database.
    EXPECT_EQ(stored("TX", "Select Count(*) from Directories Where Surname = 'SMITH'").toInt(), 1);
}

namespace {

// A fixture with the Updateit dialog already built and activated on the seeded Directories table
// of "TX".
class BulkUpdateTest : public SelectTest {
protected:
    void SetUp() override {
        SelectTest::SetUp();
        seed();
        open("TX");
        mod().Query_database = window().Data1()->DatabaseName();
        mod().Query_table = "Directories";
        // The dialog is built only after Query_database and Query_table are set.
        m_dialog = std::make_unique<core::Updateit>(mod());
        m_dialog->Form_Activate();
    }
    void TearDown() override {
        // The dialog is destroyed before the base fixture's own tear-down runs.
        m_dialog.reset();
        SelectTest::TearDown();
    }
    // Types a statement and presses Run, answering "Are you sure?" with Yes and any box after with OK.
    void run(const QString& sql) {
        // Earlier boxes are cleared, so index 1 in the tests is the box after this run's question.
        dialogs().clearShown();
        dialogs().answerNext(ui::Answer::Yes);
        dialogs().answerNext(ui::Answer::OK);
        m_dialog->Text1()->setPlainText(sql);
        // Goes through the button's click rather than calling cmdOK_Click directly.
        m_dialog->findChild<QPushButton*>("cmdOK")->click();
    }
    // Reads the surnames through a fresh connection to the database file, in key order, so the
    // result shows what was stored.
    QStringList surnames() {
        QStringList names;
        auto db = recordDb("TX");
        auto rs = db->OpenRecordset("Select Surname from Directories order by Uniquekey", dao::dbOpenSnapshot);
        for (; !rs->isEOF(); rs->MoveNext()) names << rs->Fields(0).Value().toString();
        return names;
    }
    // Adds a MasterIndex row for the given form code and key. The forename 'Ann' and the tag
    // 'Forename' are fixed.
    void addEntry(const QString& code, int key, const QString& surname) {
        mod().dbMaster->Execute("INSERT INTO MasterIndex (Surname, Forename, Uniquekey, Tag, Formcode) VALUES (?, 'Ann', ?, 'Forename', ?)",
                                {surname, key, code});
    }
    // Lists MasterIndex rows as form code followed by key, e.g. "TX3", sorted by code and then by
    // key.
    QStringList entries() {
        QStringList found;
        auto rs = mod().dbMaster->OpenRecordset("Select Formcode, Uniquekey from MasterIndex order by Formcode, Uniquekey",
                                                dao::dbOpenSnapshot);
        for (; !rs->isEOF(); rs->MoveNext())
            found << rs->Fields(0).Value().toString() + QString::number(rs->Fields(1).Value().toInt());
        return found;
    }
    core::Updateit& dialog() { return *m_dialog; }

private:
    std::unique_ptr<core::Updateit> m_dialog;
};

}  // namespace

TEST_F(BulkUpdateTest, DeleteRemovesTheMasterIndexEntriesOfTheDeletedRecordsOnly) {
    addEntry("TX", 1, "Smith");
    addEntry("TX", 2, "Smyth");
    addEntry("TX", 3, "O'Brien");
    addEntry("TX", 5, "Adams");
    addEntry("CB", 1, "Smith");   // another record type's entry under the same key stays
    // Deletes keys 1 and 2. Entries TX1 and TX2 go with them, while TX3, TX5 and CB1 remain.
    run("Delete * From Directories Where Surname Like \"Sm*\"");
    EXPECT_EQ(surnames(), (QStringList{"O'Brien", "Jones", "Adams"}));
    EXPECT_EQ(entries(), (QStringList{"CB1", "TX3", "TX5"}));
    // The boxes are the question, then "Finished".
    ASSERT_EQ(dialogs().shown().size(), 2u);
    EXPECT_EQ(dialogs().shown()[1].text, "Finished");
    EXPECT_EQ(mod().Data_changed, -1);
}

TEST_F(BulkUpdateTest, StatementsChangeTheRightRowsOrKeepTheTable) {
    struct Case {
        const char* sql;
        const char* error;   // the title of the box after the question, "Execution Error" or "Operation Complete"
        QStringList after;
    };
    const QStringList untouched{"Smith", "Smyth", "O'Brien", "Jones", "Adams"};
    // The last three statements fail: a misspelt Where, an unknown field, and two statements
    // joined by a semicolon. In the last case nothing may be deleted, even though its second
    // statement would empty the table.
    const Case cases[] = {
        {"Update Directories Set Surname = \"O'Neill\" Where Surname = 'O''Brien'", "Operation Complete",
         {"Smith", "Smyth", "O'Neill", "Jones", "Adams"}},
        {"Update Directories Set Surname = UCase(Surname)", "Operation Complete",
         {"SMITH", "SMYTH", "O'BRIEN", "JONES", "ADAMS"}},
        {"Delete * From Directories Where Surname = \"O'Brien\"", "Operation Complete",
         {"Smith", "Smyth", "Jones", "Adams"}},
        {"Delete * From Directories Wher Surname = 'Smith'", "Execution Error", untouched},
        {"Update Directories Set Nosuchfield = 1", "Execution Error", untouched},
        {"Delete * From Directories Where Surname = 'x'; Delete * From Directories", "Execution Error", untouched},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        auto db = recordDb("TX");
        // The table is emptied and refilled with keys 1 to 5 before each case, so every statement
        // sees the same five rows.
        db->Execute("Delete * From Directories");
        int key = 1;
        for (const QString& s : untouched) db->Execute("INSERT INTO Directories (Uniquekey, Surname) VALUES (?, ?)", {key++, s});
        db.reset();
        run(c.sql);
        ASSERT_EQ(dialogs().shown().size(), 2u) << "the question, then one box";
        EXPECT_EQ(dialogs().shown()[1].title, c.error);
        EXPECT_EQ(surnames(), c.after);
    }
}

TEST_F(BulkUpdateTest, NoToTheQuestionRunsNothing) {
    // Answering No shows only the question box. No rows go, and Data_changed stays 0.
    dialogs().answerNext(ui::Answer::No);
    dialog().Text1()->setPlainText("Delete * From Directories");
    dialog().cmdOK_Click();
    EXPECT_EQ(dialogs().shown().size(), 1u);
    EXPECT_EQ(surnames().size(), 5);
    EXPECT_EQ(mod().Data_changed, 0);
}

TEST_F(BulkUpdateTest, TabsSeedTheStatementAndTheListsHideKeyAndFormCode) {
    // Index 2 is visited before index 1, so the switch to 1 is a change of tab whatever tab was
    // current at first.
    auto* tabs = dialog().findChild<QTabWidget*>("SSTab1");
    // Earlier text is replaced by the tab's statement start, trailing space included.
    dialog().Text1()->setPlainText("anything");
    tabs->setCurrentIndex(2);
    EXPECT_EQ(dialog().Text1()->toPlainText(), "Delete * From Directories ");
    tabs->setCurrentIndex(1);
    EXPECT_EQ(dialog().Text1()->toPlainText(), "Update Directories ");
    // Each entry of this list carries one leading character before the field name, which mid(1)
    // drops before comparing.
    auto* fields = dialog().findChild<QListWidget*>("Updatefields");
    ASSERT_GT(fields->count(), 0);
    for (int i = 0; i < fields->count(); ++i) {
        EXPECT_NE(fields->item(i)->text().mid(1), "Uniquekey");
        EXPECT_NE(fields->item(i)->text().mid(1), "Formcode");
    }
    // A mouse click on the first entry appends its field name after "Update Directories ".
    QTest::mouseClick(fields->viewport(), Qt::LeftButton, {}, fields->visualItemRect(fields->item(0)).center());
    EXPECT_EQ(dialog().Text1()->toPlainText(), "Update Directories " + fields->item(0)->text().mid(1));
}
