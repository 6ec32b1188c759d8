// The note columns' cell buttons, the note editor they open, the link context they hand on, and the
// cell tips of the person-name columns, driven on the general record window.

#include "RecordsFixture.h"

#include "core/Indexnames.h"
#include "core/Username.h"
#include "core/Wintext.h"
#include "grid/Column.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTimer>

#include <functional>

using namespace recordstest;

namespace {

// Fixture for the note-column tests, adding helpers that drive a cell button, the modal note
// editor it opens, and direct SQL on a form's record database.
class NotesTest : public RecordWindowTest {
protected:
    // Runs the SQL on the record database of the given form code; every caller passes an empty
    // value list, so its SQL carries literal values.
    void insert(const QString& code, const QString& sql, const QVariantList& values) { recordDb(code)->Execute(sql, values); }

    // Clicks the cell button of a column on the current row; `inside` runs while the editor is open.
    // An editor that `inside` leaves open is closed with Done.
    void clickNoteButton(const QString& field, const std::function<void(core::Wintext&)>& inside) {
        // ASSERT_GE in a void helper returns from the helper only, so a missing column skips the
        // click and the test goes on with that failure recorded.
        const int col = grid()->Columns().indexOf(field);
        ASSERT_GE(col, 0) << field.toStdString();
        // The column is scrolled to the left edge and made current before its button rectangle is
        // asked for, so the button of the current row's cell is the one on screen.
        grid()->setLeftCol(col);
        grid()->setCol(col);
        const QRect button = grid()->cellButtonRect(col);
        ASSERT_TRUE(button.isValid()) << field.toStdString() << " shows no button";
        bool opened = false;
        // The click opens a modal editor whose event loop blocks the click call; a zero-delay
        // timer queued first fires inside that loop, so `inside` runs while the editor is up. Any
        // other modal, such as a message box, is closed so the test cannot hang, and `opened`
        // stays false.
        QTimer::singleShot(0, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            auto* editor = qobject_cast<core::Wintext*>(modal);
            if (!editor) {
                if (modal) modal->close();
                return;
            }
            opened = true;
            inside(*editor);
            if (editor->isVisible()) editor->findChild<QPushButton*>("cmdDone")->click();
        });
        // The click lands in the middle of the button's rectangle on the grid's viewport, which is
        // what opens the editor.
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, button.center());
        EXPECT_TRUE(opened) << "the note editor did not open";
    }
    // Selecting all first means the typed keys replace the whole note rather than adding to it.
    static void replaceText(core::Wintext& editor, const QString& text) {
        editor.Note()->selectAll();
        QTest::keyClicks(editor.Note(), text);
    }
    static void done(core::Wintext& editor) { editor.findChild<QPushButton*>("cmdDone")->click(); }
};

}  // namespace

TEST_F(NotesTest, EachNoteButtonEditsItsColumnAndFlag) {
    struct Case {
        const char* code;
        const char* table;
        const char* button;
        const char* column;
        const char* flag;   // empty when the column has none
        const char* caption;
    };
    const Case cases[] = {
        {"TX", "Directories", "Flag", "Notes", "Flag", "Published Sources - Directories Notes"},
        {"PC", "Probate1858on", "Willflag", "Thewill", "Willflag", "Probate - Indexes and Wills from 1858 Will Details"},
        {"MI", "ChurchMI", "Inscription", "Inscription", "", "Monumental Inscriptions - Church and Churchyard"},
        {"JM", "Images", "Documenttext", "Documenttext", "", "Pictures and Images Document text"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const QString table = QString::fromLatin1(c.table);
        // Each case starts from one stored row, key 7, whose note column holds 'Old text'; table
        // names are bracketed in the SQL.
        insert(c.code, "INSERT INTO [" + table + "] (Uniquekey, " + c.column + ") VALUES (7, 'Old text')", {});
        open(c.code);
        grid()->setRow(0);
        // The button column and the edited column can differ: for TX the button sits in Flag but
        // the editor edits Notes, while for MI and JM the note column carries its own button.
        clickNoteButton(c.button, [&](core::Wintext& editor) {
            EXPECT_EQ(editor.windowTitle(), c.caption);
            EXPECT_EQ(editor.Note()->toPlainText(), "Old text");
            // The link context is filled from the current row before the editor opens, so key 7
            // and the form code are already there.
            EXPECT_EQ(mod().link.Link_key, 7);
            EXPECT_EQ(mod().link.Link_formcode, c.code);
            replaceText(editor, "Seen at Kew by O'Brien");
            done(editor);
        });
        // Update writes the held row, so the stored note and flag can only be read back after it.
        grid()->Update();
        EXPECT_EQ(stored(c.code, QString("SELECT ") + c.column + " FROM [" + table + "]").toString(), "Seen at Kew by O'Brien");
        // An empty flag string marks a form whose note column has no flag; the rest expect "X"
        // after an edit.
        if (*c.flag) {
            EXPECT_EQ(stored(c.code, QString("SELECT ") + c.flag + " FROM [" + table + "]").toString(), "X");
        }
        dialogs().clearShown();
    }
    EXPECT_TRUE(dialogs().shown().empty());
}

TEST_F(NotesTest, DoneWritesOnlyAfterAnEditAndUndoAndClearDoWhatTheySay) {
    struct Case {
        const char* name;
        std::function<void(core::Wintext&, test::ScriptedDialogs&)> act;
        bool changed;          // the row is held as changed after Done
        const char* notes;     // what is stored after the row is written
        const char* flag;
    };
    // Only opening and closing untouched leaves the row unchanged; Clear stores an empty note with
    // a single-space flag, and any typing sets the flag to "X", even when Undo then brings back
    // the loaded text.
    const Case cases[] = {
        {"opened and closed", [](core::Wintext&, test::ScriptedDialogs&) {}, false, "Loaded", ""},
        {"cleared",
         [](core::Wintext& e, test::ScriptedDialogs&) { e.findChild<QPushButton*>("cmdClear")->click(); }, true, "", " "},
        {"undone after typing",
         [](core::Wintext& e, test::ScriptedDialogs& d) {
             QTest::keyClicks(e.Note(), " and more");
             // The Yes is queued before Undo asks its question, so the note goes back to "Loaded";
             // the No in the next case keeps "Loaded!".
             d.answerNext(ui::Answer::Yes);
             e.findChild<QPushButton*>("cmdUndo")->click();
             EXPECT_EQ(e.Note()->toPlainText(), "Loaded");
         },
         true, "Loaded", "X"},
        {"undo refused",
         [](core::Wintext& e, test::ScriptedDialogs& d) {
             QTest::keyClicks(e.Note(), "!");
             d.answerNext(ui::Answer::No);
             e.findChild<QPushButton*>("cmdUndo")->click();
         },
         true, "Loaded!", "X"},
        {"closed by its close box after typing",
         [](core::Wintext& e, test::ScriptedDialogs&) {
             QTest::keyClicks(e.Note(), "?");
             // Closing with the close box keeps the typed text, as Done would.
             e.close();
         },
         true, "Loaded?", "X"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the single row key 3; this handle is dropped before the window
        // opens the same form.
        auto db = recordDb("TX");
        db->Execute("DELETE FROM Directories");
        db->Execute("INSERT INTO Directories (Uniquekey, Notes, Flag) VALUES (3, 'Loaded', '')");
        db.reset();
        open("TX");
        grid()->setRow(0);
        clickNoteButton("Flag", [&](core::Wintext& editor) {
            // The cursor is moved to the end so typed text is added after "Loaded".
            editor.Note()->moveCursor(QTextCursor::End);
            c.act(editor, dialogs());
        });
        // DataChanged is read before Update, which writes the row.
        EXPECT_EQ(grid()->DataChanged(), c.changed);
        grid()->Update();
        EXPECT_EQ(stored("TX", "SELECT Notes FROM Directories").toString(), c.notes);
        EXPECT_EQ(stored("TX", "SELECT Flag FROM Directories").toString(), c.flag);
    }
}

TEST_F(NotesTest, AFirstLetterIsCapitalisedWhenTheSettingSaysSo) {
    insert("TX", "INSERT INTO Directories (Uniquekey) VALUES (3)", {});
    for (bool capital : {true, false}) {
        SCOPED_TRACE(capital);
        // With Optcapital on, typing "mary" into an empty note gives "Mary"; with it off the text
        // stays as typed.
        setSetting("Optcapital", capital);
        open("TX");
        grid()->setRow(0);
        clickNoteButton("Flag", [&](core::Wintext& editor) {
            QTest::keyClicks(editor.Note(), "mary");
            EXPECT_EQ(editor.Note()->toPlainText(), capital ? "Mary" : "mary");
            // Clearing and then dropping the changed mark leaves the row unmarked before the
            // window is opened again for the next pass.
            editor.findChild<QPushButton*>("cmdClear")->click();
        });
        grid()->setDataChanged(false);
    }
}

TEST_F(NotesTest, NameToIndexNeedsASelectionAndShowNamesNamesTheRecord) {
    insert("TX", "INSERT INTO Directories (Uniquekey, Notes) VALUES (42, 'Witness Mary O''Brien of Bath')", {});
    open("TX");
    grid()->setRow(0);
    clickNoteButton("Flag", [&](core::Wintext& editor) {
        QStringList opened;
        // The editor's dialog openers are swapped for recorders that note the link name, and the
        // selected key and form code, at the moment each would open.
        editor.showUsername = [&](QWidget*) { opened << "Username:" + mod().link.Link_name; };
        editor.showIndexnames = [&](QWidget*) {
            opened << "Indexnames:" + QString::number(mod().Selected_key) + mod().Selected_formcode;
        };
        editor.Note()->moveCursor(QTextCursor::Start);
        editor.findChild<QPushButton*>("cmdName")->click();
        // With the cursor at the start nothing is selected, so Name opens nothing and Edited stays
        // 0.
        EXPECT_TRUE(opened.isEmpty()) << "nothing selected, nothing opened";
        EXPECT_EQ(editor.Edited, 0);
        QTextCursor cursor = editor.Note()->textCursor();
        // The stored text is "Witness Mary O'Brien of Bath" (the doubled quote in the SQL is one
        // quote); positions 8 to 21 select "Mary O'Brien" and the space after it.
        cursor.setPosition(8);
        cursor.setPosition(21, QTextCursor::KeepAnchor);
        editor.Note()->setTextCursor(cursor);
        editor.findChild<QPushButton*>("cmdName")->click();
        EXPECT_EQ(editor.Edited, -1);
        editor.findChild<QPushButton*>("cmdShow")->click();
        // Show reports Selected_key 42 and form code TX, giving "Indexnames:42TX".
        EXPECT_EQ(opened, (QStringList{"Username:Mary O'Brien", "Indexnames:42TX"}));
        done(editor);
    });
    // The expected link name has no trailing space, and it is still set after the editor has
    // closed.
    EXPECT_EQ(mod().link.Link_name, "Mary O'Brien");
}

TEST_F(NotesTest, ANoteColumnTheLayoutLacksFailsIntoTheSavingNoteBox) {
    insert("TX", "INSERT INTO Directories (Uniquekey, Notes) VALUES (3, 'Hidden')", {});
    open("TX");
    // With the Notes column gone from the layout, Done raises the "Saving Note" box, which the
    // queued OK answers.
    grid()->Columns().Remove(grid()->Columns().indexOf("Notes"));
    grid()->setRow(0);
    dialogs().answerNext(ui::Answer::OK);
    clickNoteButton("Flag", [&](core::Wintext& editor) {
        EXPECT_EQ(editor.Note()->toPlainText(), "") << "a missing column reads as empty";
        QTest::keyClicks(editor.Note(), "typed");
        done(editor);
    });
    ASSERT_EQ(dialogs().shown().size(), 1u);
    EXPECT_EQ(dialogs().shown()[0].title, "Saving Note");
}

TEST_F(NotesTest, LinkContextComesFromTheCurrentRowAndTheRecordType) {
    struct Case {
        const char* code;
        const char* insert;
        const char* year;
        const char* place;
        const char* sourcetype;
    };
    // Year and place come from different columns per form: Year and Address for TX, Year and
    // VillageorTown for MI, and none for TZ even though its row has a Year; the source type is
    // NameofDirectory, NameofSource, or "Church MI" for MI.
    const Case cases[] = {
        {"TX",
         "INSERT INTO Directories (Uniquekey, Year, Address, County, Relative, NameofDirectory) "
         "VALUES (5, '1851', '3 High St', 'SOM', 'Cousin', 'Kelly''s Directory')",
         "1851", "3 High St", "Kelly's Directory"},
        {"TZ",
         "INSERT INTO Publications (Uniquekey, Year, County, Relative, NameofSource) "
         "VALUES (5, '1902', 'SOM', 'Cousin', 'Parish Magazine')",
         "", "", "Parish Magazine"},
        {"MI", "INSERT INTO ChurchMI (Uniquekey, Year, VillageorTown, County, Relative) VALUES (5, '1790', 'Wells', 'SOM', 'Cousin')",
         "1790", "Wells", "Church MI"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        recordDb(c.code)->Execute(c.insert);
        open(c.code);
        grid()->setRow(0);
        // Link_name is seeded with a value so the test shows Setup_Links clears it.
        mod().link.Link_name = "left over";
        window().Setup_Links();
        const core::LinkContext& link = mod().link;
        EXPECT_EQ(link.Link_name, "");
        EXPECT_EQ(link.Link_caption, window().SourceTypeInfo().Mainsource);
        EXPECT_EQ(link.Link_year, c.year);
        EXPECT_EQ(link.Link_place, c.place);
        EXPECT_EQ(link.Link_county, "SOM");
        EXPECT_EQ(link.Link_relative, "Cousin");
        EXPECT_EQ(link.Link_key, 5);
        EXPECT_EQ(link.Link_formcode, c.code);
        EXPECT_EQ(link.Link_sourcetype, c.sourcetype);
    }
}

TEST_F(NotesTest, CellTipsShowTheReferencesOfTheRowUnderThePointer) {
    insert("TX", "INSERT INTO Directories (Uniquekey, Fullname, Surname, Familyref, Personalref) VALUES (1, 'Ann CARTER', 'CARTER', 'F12', 'P7')", {});
    insert("TX", "INSERT INTO Directories (Uniquekey, Fullname, Surname) VALUES (2, 'Bob DAVIS', 'DAVIS')", {});
    open("TX");
    grid()->setRow(0);
    const int fullname = grid()->Columns().indexOf("Fullname");
    // The tip's row argument picks the row, so row 1 gives Bob's tip while row 0 is current; empty
    // references leave nothing after their labels.
    EXPECT_EQ(grid()->fetchCellTip(fullname, 0), "Ann CARTER (Family ref F12 Personal ref P7)");
    EXPECT_EQ(grid()->fetchCellTip(fullname, 1), "Bob DAVIS (Family ref  Personal ref )") << "the hovered row, not the current one";
    EXPECT_EQ(grid()->fetchCellTip(grid()->Columns().indexOf("Surname"), 1), "DAVIS");
    // With the Personalref column removed, the Fullname tip loses its whole bracketed part, not
    // just the personal reference.
    grid()->Columns().Remove(grid()->Columns().indexOf("Personalref"));
    EXPECT_EQ(grid()->fetchCellTip(grid()->Columns().indexOf("Fullname"), 0), "Ann CARTER");
}

TEST_F(NotesTest, TheMothersMaidenNameTipShowsHerForenamesAndMaidenName) {
    insert("PR",
           "INSERT INTO Baptism (Uniquekey, Motherforename, MotherMaidenname, MotherFamilyref, MotherPersonalref) "
           "VALUES (1, 'Mary', 'HOLT', 'F3', 'P9')",
           {});
    open("PR");
    // The maiden-name tip joins Motherforename and MotherMaidenname and adds the mother's family
    // and personal references.
    EXPECT_EQ(grid()->fetchCellTip(grid()->Columns().indexOf("MotherMaidenname"), 0), "Mary HOLT (Family ref F3 Personal ref P9)");
}

TEST_F(NotesTest, NameToIndexAddsTheSelectedNameThroughUsernameAndShowNamesListsIt) {
    insert("TX", "INSERT INTO Directories (Uniquekey, Notes) VALUES (42, 'Witness Mary O''Brien of Bath')", {});
    open("TX");
    grid()->setRow(0);
    QString forename, surname;
    // Starts at -1 so a names list that never opened fails the count check.
    long listed = -1;
    clickNoteButton("Flag", [&](core::Wintext& editor) {
        QTextCursor cursor = editor.Note()->textCursor();
        cursor.setPosition(8);
        cursor.setPosition(21, QTextCursor::KeepAnchor);
        editor.Note()->setTextCursor(cursor);
        // The real Username dialog is driven here: this timer is queued before Name is clicked,
        // fires inside that dialog's modal loop, reads the name boxes it was given and adds the
        // name.
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<core::Username*>(QApplication::activeModalWidget());
            if (!d) return;
            forename = d->box("Forename")->text();
            surname = d->box("Surname")->text();
            d->cmdAdd_Click();
        });
        editor.findChild<QPushButton*>("cmdName")->click();
        // A second timer, queued before Show, counts the records the names list shows and closes
        // it.
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<core::Indexnames*>(QApplication::activeModalWidget());
            if (!d) return;
            listed = d->Grid1()->rowCountOfRecords();
            d->close();
        });
        editor.findChild<QPushButton*>("cmdShow")->click();
        done(editor);
    });
    EXPECT_EQ(forename, "Mary");
    // The surname is compared in upper case, so the check holds whatever case the box gives it.
    EXPECT_EQ(surname.toUpper(), "O'BRIEN");
    EXPECT_EQ(listed, 1);
    // The added name lands in MasterIndex under key 42 with form code TX and the tag "Username".
    auto rs = mod().dbMaster->OpenRecordset("SELECT Formcode, Tag FROM MasterIndex WHERE Uniquekey = 42", dao::dbOpenSnapshot);
    ASSERT_FALSE(rs->isEOF());
    EXPECT_EQ(rs->Fields(0).Value().toString(), "TX");
    EXPECT_EQ(rs->Fields(1).Value().toString(), "Username");
}
