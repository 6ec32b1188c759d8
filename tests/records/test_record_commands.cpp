// The record commands of the general record window, driven as the user drives them, with the
// record table and the master index read back after each.

#include "RecordsFixture.h"

#include "core/MasterIndex.h"

#include <QAction>
#include <QTabWidget>

using namespace recordstest;

namespace {

class RecordCommandsTest : public RecordWindowTest {
protected:
    void SetUp() override {
        RecordWindowTest::SetUp();
        setSetting("Uniquekey", 100);
        open("RA");
        for (const char* subject : {"Wills", "O'Brien family", "Deeds"}) typeNewRow({{"Subject", subject}});
        // Keys 101..103, each with one master-index entry.
        for (int key = 101; key <= 103; ++key) {
            core::MasterEntry e;
            e.Surname = QStringLiteral("Lee");
            e.Forename = QStringLiteral("Ann");
            e.Uniquekey = key;
            e.Tag = QStringLiteral("Subject");
            e.Formcode = QStringLiteral("RA");
            core::Write_master_entry_by_name(mod(), e);
        }
        grid()->setRow(0);
    }
    QAction* action(const char* name) { return window().findChild<QAction*>(QString::fromLatin1(name)); }
    QStringList subjects() {
        QStringList out;
        auto db = recordDb("RA");
        auto rs = db->OpenRecordset("SELECT Subject FROM ResearchNotes ORDER BY Uniquekey", dao::dbOpenSnapshot);
        for (; !rs->isEOF(); rs->MoveNext()) out << rs->Fields(0).Value().toString();
        return out;
    }
    QList<int> indexedKeys() {
        QList<int> out;
        auto rs = mod().dbMaster->OpenRecordset("SELECT Uniquekey FROM MasterIndex ORDER BY Uniquekey", dao::dbOpenSnapshot);
        for (; !rs->isEOF(); rs->MoveNext()) out << rs->Fields(0).Value().toInt();
        return out;
    }
    void highlight(std::initializer_list<long> rows) {
        for (long r : rows) grid()->SelBookmarks().Add(grid()->RowBookmark(r));
    }
};

TEST_F(RecordCommandsTest, DeleteHighlightedRowsAsksOnceAndTakesTheirIndexEntriesFirst) {
    struct Case {
        ui::Answer answer;
        QStringList subjects;
        QList<int> keys;
    } cases[] = {
        {ui::Answer::No, {"Wills", "O'Brien family", "Deeds"}, {101, 102, 103}},
        {ui::Answer::Yes, {"O'Brien family"}, {102}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.answer));
        highlight({0, 2});
        dialogs().clearShown();
        dialogs().answerNext(c.answer);
        action("Mendelete")->trigger();
        ASSERT_EQ(dialogs().shown().size(), 1u);
        EXPECT_EQ(dialogs().shown()[0].text, "Do you want to delete highlighted records?");
        EXPECT_EQ(dialogs().shown()[0].title, "Delete Confirmation");
        EXPECT_EQ(subjects(), c.subjects);
        EXPECT_EQ(indexedKeys(), c.keys);
        EXPECT_EQ(grid()->rowCountOfRecords(), c.subjects.size());
        grid()->SelBookmarks().Clear();
    }
}

TEST_F(RecordCommandsTest, DeleteOfTheCurrentRowAndTheDelKeyAskFirst) {
    struct Case {
        bool delKey;
        ui::Answer answer;
        QStringList subjects;
        QList<int> keys;
    } cases[] = {
        {false, ui::Answer::No, {"Wills", "O'Brien family", "Deeds"}, {101, 102, 103}},
        {false, ui::Answer::Yes, {"O'Brien family", "Deeds"}, {102, 103}},
        {true, ui::Answer::No, {"O'Brien family", "Deeds"}, {102, 103}},
        {true, ui::Answer::Yes, {"Deeds"}, {103}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.delKey << int(c.answer));
        grid()->setRow(0);
        dialogs().clearShown();
        dialogs().answerNext(c.answer);
        if (c.delKey) {
            // Del right after the Delete command still asks: the key is remembered again.
            window().Grid_KeyDown(46, 0);
            try {
                grid()->Delete();
            } catch (const dao::DaoError&) {
                // A cancelled delete is the grid's 6159; the rows are checked below.
            }
        } else {
            action("Mendelete")->trigger();
        }
        ASSERT_EQ(dialogs().shown().size(), 1u);
        EXPECT_EQ(dialogs().shown()[0].text, "Are you sure that you want to delete this record?");
        EXPECT_EQ(subjects(), c.subjects);
        EXPECT_EQ(indexedKeys(), c.keys);
    }
}

TEST_F(RecordCommandsTest, DuplicateCopiesTheHighlightedRowUnderANewKey) {
    // No highlight: no question, no record, and the user is told why.
    dialogs().answerNext(ui::Answer::OK);
    action("Menduplicate")->trigger();
    ASSERT_EQ(dialogs().shown().size(), 1u);
    EXPECT_EQ(dialogs().shown()[0].text, "No Record Selected");
    EXPECT_EQ(dialogs().shown()[0].title, "Duplicate Confirmation");
    EXPECT_EQ(subjects().size(), 3);
    dialogs().clearShown();
    // The cursor stands on row 0, the highlighted row is row 1: row 1 is copied.
    highlight({1});
    grid()->setRow(0);
    dialogs().answerNext(ui::Answer::Yes);
    action("Menduplicate")->trigger();
    EXPECT_EQ(dialogs().shown().at(0).text, "Do you want to duplicate this record?");
    EXPECT_EQ(dialogs().shown().at(0).title, "Duplicate Confirmation");
    EXPECT_EQ(subjects(), QStringList({"Wills", "O'Brien family", "Deeds", "O'Brien family"}));
    // A fresh key of its own (above every key handed out before).
    EXPECT_GT(stored("RA", "SELECT Max(Uniquekey) FROM ResearchNotes").toInt(), 103);
    EXPECT_EQ(stored("RA", "SELECT Count(*) FROM ResearchNotes WHERE Subject = 'O''Brien family'").toInt(), 2);
    // Clear empties the highlight list and changes no data.
    highlight({0, 2});
    action("Menclear")->trigger();
    EXPECT_EQ(grid()->SelBookmarks().Count(), 0);
    EXPECT_EQ(subjects().size(), 4);
}

TEST_F(RecordCommandsTest, DefaultsModeCaptionAndAColumnsDefaultByDoubleClick) {
    auto* tabs = window().findChild<QTabWidget*>("SSTab1");
    const QString description = window().SourceTypeInfo().Description;
    QTest::keyClick(grid(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(tabs->tabText(0), description + "  - Defaults apply");
    EXPECT_EQ(window().Defaults_apply, -1);
    action("Mendefaults")->trigger();
    EXPECT_EQ(tabs->tabText(0), description);
    EXPECT_EQ(window().Defaults_apply, 0);

    const int col = grid()->Columns().indexOf("Subject");
    // A plain double click with no column selected sets nothing.
    grid()->setSelStartCol(-1);
    window().Grid_DblClick();
    EXPECT_TRUE(dialogs().shown().empty());
    struct Case {
        bool cancel;
        const char* typed;
        const char* expected;
    } cases[] = {{false, "Kent", "Kent"}, {true, "", ""}};
    for (const Case& c : cases) {
        window().Clicked_column = col;
        grid()->setSelStartCol(col);
        grid()->setSelEndCol(col);
        if (c.cancel)
            dialogs().cancelNext();
        else
            dialogs().inputNext(c.typed);
        window().Grid_DblClick();
        EXPECT_EQ(grid()->Columns(col).DefaultValue(), c.expected);
    }
}

TEST_F(RecordCommandsTest, CtrlRCopiesTheCellAboveAndOnlyWithCtrlAlone) {
    const int col = grid()->Columns().indexOf("Subject");
    struct Case {
        int shift;
        const char* expected;
    } cases[] = {{2 | 1, "O'Brien family"}, {2 | 4, "O'Brien family"}, {2, "Wills"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shift);
        grid()->setRow(1);
        grid()->setCol(col);
        window().Grid_KeyDown(82, c.shift);
        EXPECT_EQ(grid()->Columns(col).Text(), c.expected);
        EXPECT_EQ(window().Last_keycode, 82);
    }
    window().saveChanges();
    EXPECT_EQ(subjects(), QStringList({"Wills", "Wills", "Deeds"}));
    // While a record is being added the value comes from the last record.
    QTest::keyClick(grid(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(window().Adding_record, -1);
    EXPECT_EQ(grid()->Row(), grid()->rowCountOfRecords());
    grid()->setCol(col);
    window().Grid_KeyDown(82, 2);
    EXPECT_EQ(grid()->Columns(col).Text(), "Deeds");
}

// A function key's text is typed once into the cell the cursor is on, whether its editor is open
// already (a key typed first) or is opened by the text's first key.
TEST_F(RecordCommandsTest, AFunctionKeyTypesItsTextOnceIntoACell) {
    setSetting("FunctionF1", "Smallhythe");
    const int col = grid()->Columns().indexOf("Subject");
    struct Case {
        const char* typedFirst;
        const char* stored;
    } cases[] = {{"7", "7Smallhythe"}, {"", "Smallhythe"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typedFirst);
        grid()->setRow(0);
        grid()->setCol(col);
        grid()->setFocus();
        QApplication::processEvents();
        QTest::keyClicks(grid(), c.typedFirst);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
        QApplication::processEvents();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        window().saveChanges();
        EXPECT_EQ(subjects().at(0), c.stored);
    }
}

TEST_F(RecordCommandsTest, UndoAsksAndDropsTheRowsEdits) {
    const int col = grid()->Columns().indexOf("Subject");
    grid()->setRow(0);
    grid()->setCol(col);
    grid()->Columns(col).setText("Changed");
    dialogs().answerNext(ui::Answer::No);
    action("Menundo")->trigger();
    EXPECT_EQ(grid()->Columns(col).Text(), "Changed");
    dialogs().answerNext(ui::Answer::Yes);
    action("Menundo")->trigger();
    EXPECT_EQ(dialogs().shown().at(0).text, "Restore Original Data?");
    EXPECT_EQ(grid()->Columns(col).Text(), "Wills");
    EXPECT_EQ(window().Adding_record, 0);
    EXPECT_EQ(subjects().at(0), "Wills");
}

// New with a row changed and its cell still being edited writes the row first, as moving off it
// does, then stands on the new row: neither a record's edit nor a new row typed is lost.
TEST_F(RecordCommandsTest, NewWritesTheChangedRowFirst) {
    const int col = grid()->Columns().indexOf("Subject");
    struct Case {
        const char* what;
        bool newRow;
        QStringList stored;
    } cases[] = {{"a record's cell", false, {"Maps", "O'Brien family", "Deeds"}},
                 {"the new row", true, {"Maps", "O'Brien family", "Deeds", "Maps"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        grid()->setRow(c.newRow ? grid()->rowCountOfRecords() : 0);
        grid()->setCol(col);
        grid()->setFocus();
        QApplication::processEvents();
        QTest::keyClicks(grid(), "Maps");
        ASSERT_TRUE(grid()->EditActive());
        action("Mennew")->trigger();
        EXPECT_EQ(subjects(), c.stored);
        EXPECT_EQ(grid()->Row(), grid()->rowCountOfRecords());
        EXPECT_FALSE(grid()->DataChanged());
    }
}

// The window's shortcuts typed in a cell being edited are the window's, not the editor's own
// keys: Ctrl+U is Undo (its question, the row's edits dropped on Yes), not the erasing of the
// editor's text that a line edit does with it on X11 (the session test on the real display shows
// that one).
TEST_F(RecordCommandsTest, CtrlUInACellBeingEditedIsUndo) {
    const int col = grid()->Columns().indexOf("Subject");
    grid()->setRow(0);
    grid()->setCol(col);
    grid()->setFocus();
    QApplication::processEvents();
    QTest::keyClicks(grid(), "Changed");
    ASSERT_TRUE(grid()->EditActive());
    dialogs().answerNext(ui::Answer::Yes);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_U, Qt::ControlModifier);
    ASSERT_EQ(dialogs().shown().size(), 1u);
    EXPECT_EQ(dialogs().shown()[0].text, "Restore Original Data?");
    EXPECT_FALSE(grid()->DataChanged());
    EXPECT_EQ(grid()->Columns(col).Text(), "Wills");
    EXPECT_EQ(subjects().at(0), "Wills");
}

}  // namespace
