/*
 * Drives the data-bound grid over the fixture's People table through simulated keyboard and mouse
 * input. It covers cell editing and the order of edit, update, insert and delete events; the
 * conversion and length limits applied to typed or pasted text; column lookup and columns changed
 * at run time; Tab, scrolling and row heights; selection through headings and record selectors;
 * and the two-way link between grid position and recordset position. Most tests open the grid,
 * install handlers in its event members to log or change what happens, send input with QTest, then
 * compare the log, the grid's state and the value read back through stored(). Looping tests
 * restore rows they changed and reset the window between cases.
 */
#include "GridFixture.h"

#include "grid/GridErrors.h"
#include "grid/KeyCodes.h"
#include "ui/TextLimit.h"

#include <QClipboard>
#include <QHeaderView>
#include <QLineEdit>

using namespace gridtest;

namespace {

// Column indexes of the default layout of People.
constexpr int kKey = 0, kSurname = 1, kForename = 2, kAge = 3, kCounty = 4;

// The middle of a row's record selector: half the bar's width across, and the row's position plus
// half its height down. A click there toggles the row's highlight.
QPoint selectorOf(grid::Grid* g, int row) {
    return QPoint(g->selectorBar()->width() / 2, g->selectorBar()->rowPosition(row) + g->rowHeight(row) / 2);
}

}  // namespace

TEST_F(GridTest, TypingACellThenLeavingTheRowRaisesTheEventsInOrderAndWritesIt) {
    openGrid();
    logEvents();
    ASSERT_EQ(grid->Row(), 0);
    ASSERT_EQ(grid->Col(), kSurname);   // Uniquekey is hidden
    QTest::keyClicks(grid, "Ashby");
    EXPECT_TRUE(grid->EditActive());
    // Tab commits the cell into the grid only: the column events fire, but the record still holds
    // its old surname until the row is left.
    QTest::keyClick(grid, Qt::Key_Tab);
    EXPECT_EQ(log, QStringList({"BeforeColEdit(1)", "BeforeColUpdate(1)", "AfterColUpdate(1)", "AfterColEdit(1)"}));
    EXPECT_EQ(grid->Col(), kForename);
    EXPECT_TRUE(grid->DataChanged());
    EXPECT_EQ(stored("SELECT Surname FROM People WHERE Uniquekey = 1").toString(), QStringLiteral("Abbot"));

    log.clear();
    // Leaving the row is what writes it, with only the row-level events logged.
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(log, QStringList({"BeforeUpdate", "AfterUpdate"}));
    EXPECT_EQ(stored("SELECT Surname FROM People WHERE Uniquekey = 1").toString(), QStringLiteral("Ashby"));
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_FALSE(grid->DataChanged());
    EXPECT_EQ(grid->Columns(kSurname).CellText(0), QStringLiteral("Ashby"));
}

// A question of the program taking the keyboard from a cell being edited: the cell stays open, and
// once the question has gone the keys go on into it. Closed while the question is up (Undo answered
// Yes), it leaves the keyboard with the grid, not with the window's next control.
TEST_F(GridTest, AQuestionTakingTheKeyboardFromACellLeavesItWithTheCellOrTheGrid) {
    // Runs once with the cell left open under the question and once with it closed there.
    for (const bool closedUnderIt : {false, true}) {
        SCOPED_TRACE(closedUnderIt ? "the cell closed under the question" : "the cell left open");
        openGrid();
        // The window must be active for the focus moves checked below to happen as they would for
        // a user.
        QApplication::setActiveWindow(window.get());
        QTest::keyClicks(grid, "Ashby");
        ASSERT_TRUE(grid->EditActive());
        // Another control of the window, first in the order Tab takes.
        auto* other = new QLineEdit(window.get());
        window->layout()->addWidget(other);
        other->show();
        QWidget::setTabOrder(other, grid);
        // A bare top-level widget stands in as the question, taking activation away from the
        // window.
        QWidget question;
        question.show();
        QApplication::setActiveWindow(&question);
        QApplication::processEvents();
        // setDataChanged(false) drops the edit and closes the cell while the question is up.
        if (closedUnderIt) grid->setDataChanged(false);
        else EXPECT_TRUE(grid->EditActive()) << "the question closed the cell";
        question.hide();
        QApplication::setActiveWindow(window.get());
        QApplication::processEvents();
        // Whatever holds the focus after reactivation receives the key; the checks below say where
        // it went.
        QTest::keyClicks(QApplication::focusWidget(), "e");
        if (closedUnderIt) {
            EXPECT_TRUE(grid->hasFocus() || grid->isAncestorOf(QApplication::focusWidget()));
            EXPECT_TRUE(other->text().isEmpty());
        } else {
            ASSERT_TRUE(grid->EditActive());
            QTest::keyClick(grid, Qt::Key_Tab);
            // With the cell left open, the typed e was appended to Ashby in the editor.
            EXPECT_EQ(grid->Columns(kSurname).Text(), QStringLiteral("Ashbye"));
        }
    }
}

TEST_F(GridTest, ANewRecordTypedIntoTheNewRecordRowIsInsertedWhenTheRowIsLeft) {
    openGrid();
    logEvents();
    // OnAddNew gives the record the hidden key it needs. It runs when the first key typed on the
    // new-record row begins the record, hence its place just after the first BeforeColEdit in the
    // expected log.
    grid->OnAddNew = [this] {
        log << "OnAddNew";
        grid->Columns(QStringLiteral("Uniquekey")).setValue(10);
    };
    // With three records on rows 0 to 2, row 3 is the new-record row.
    grid->setRow(3);
    // addNewCurrent: on the new-record row with no record begun yet, so there is no bookmark.
    EXPECT_EQ(grid->AddNewMode(), grid::addNewCurrent);
    EXPECT_TRUE(grid->Bookmark().isEmpty());

    for (const char* text : {"O'Brien", "Pat", "33", "YKS"}) {
        QTest::keyClicks(grid, text);
        QTest::keyClick(grid, Qt::Key_Tab);
    }
    // Once typing has begun the record, the mode is addNewPending: the record exists in the grid
    // but is not yet inserted.
    EXPECT_EQ(grid->AddNewMode(), grid::addNewPending);
    QTest::keyClick(grid, Qt::Key_Tab);   // Born
    QTest::keyClick(grid, Qt::Key_Tab);   // Notes, the last column: on to the next row
    // Each of the four typed columns raises its four column events. Leaving the row then raises
    // BeforeInsert, BeforeUpdate, AfterUpdate and AfterInsert, in that order.
    const QStringList expected = {"BeforeColEdit(1)",   "OnAddNew",          "BeforeColUpdate(1)", "AfterColUpdate(1)",
                                  "AfterColEdit(1)",    "BeforeColEdit(2)",  "BeforeColUpdate(2)", "AfterColUpdate(2)",
                                  "AfterColEdit(2)",    "BeforeColEdit(3)",  "BeforeColUpdate(3)", "AfterColUpdate(3)",
                                  "AfterColEdit(3)",    "BeforeColEdit(4)",  "BeforeColUpdate(4)", "AfterColUpdate(4)",
                                  "AfterColEdit(4)",    "BeforeInsert",      "BeforeUpdate",       "AfterUpdate",
                                  "AfterInsert"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(stored("SELECT Surname FROM People WHERE Uniquekey = 10").toString(), QStringLiteral("O'Brien"));
    EXPECT_EQ(stored("SELECT Age FROM People WHERE Uniquekey = 10").toInt(), 33);
    EXPECT_EQ(stored("SELECT Count(*) FROM People").toInt(), 4);
    // Four records now, so row 4 is the new new-record row: the mode is back to addNewCurrent and
    // the column back to Surname.
    EXPECT_EQ(grid->Row(), 4);
    EXPECT_EQ(grid->AddNewMode(), grid::addNewCurrent);
    EXPECT_EQ(grid->Col(), kSurname);
    EXPECT_EQ(grid->Columns(kSurname).CellText(3), QStringLiteral("O'Brien"));
}

TEST_F(GridTest, ReturnAndTabCommitTheCellBeforeTheKeyPressReturns) {
    struct Case {
        const char* name;
        Qt::Key key;
        bool toEditor;   // keys typed into the cell's editor rather than sent to the grid
    };
    // Return sent to the grid, and Return and Tab sent to the cell editor itself; each must commit
    // at once.
    for (const Case& c : {Case{"Return to the grid", Qt::Key_Return, false}, Case{"Return to the editor", Qt::Key_Return, true},
                          Case{"Tab to the editor", Qt::Key_Tab, true}}) {
        SCOPED_TRACE(c.name);
        openGrid();
        logEvents();
        grid->setCol(kForename);
        // The first key sent to the grid opens the editor, so the remaining keys can go to either
        // target.
        QTest::keyClick(grid, 'A');
        QWidget* target = grid;
        // The cell editor is found as the grid's QLineEdit child named CellEditor.
        if (c.toEditor) target = grid->findChild<QLineEdit*>(QStringLiteral("CellEditor"));
        ASSERT_TRUE(target);
        QTest::keyClicks(target, "nnie");
        QTest::keyClick(target, c.key);
        // No pass of the event loop here: the cell is committed already.
        EXPECT_FALSE(grid->EditActive());
        EXPECT_EQ(grid->Columns(QStringLiteral("Forename")).Text(), QStringLiteral("Annie"));
        EXPECT_EQ(log.last(), QStringLiteral("AfterColEdit(2)"));
        // Return and Tab both move on to the next column, Age.
        EXPECT_EQ(grid->Col(), kAge);
        grid->Update();
        EXPECT_EQ(stored("SELECT Forename FROM People WHERE Uniquekey = 1").toString(), QStringLiteral("Annie"));
        // Puts the forename back for the next case, which reuses the database.
        db->Execute("UPDATE People SET Forename = 'Anne' WHERE Uniquekey = 1");
        window.reset();
    }
}

TEST_F(GridTest, ARefusedValueRaisesErrorAndKeepsTheCellOpen) {
    struct Case {
        const char* typed;
        bool suppress;
    };
    // A non-number and an out-of-range number with the grid's box suppressed, then a non-number
    // with the box shown.
    for (const Case& c : {Case{"old", true}, Case{"40000", true}, Case{"old", false}}) {
        SCOPED_TRACE(std::string(c.typed) + (c.suppress ? " suppressed" : " shown"));
        openGrid();
        grid->setCol(kAge);
        int number = 0;
        QString text;
        // Setting response to 0 suppresses the grid's own message; otherwise the message goes
        // through dialogs().
        grid->Error = [&](int n, int& response) {
            number = n;
            text = grid->ErrorText();
            if (c.suppress) response = 0;
        };
        // Queues the OK that dismisses the box, so the test does not block on it.
        if (!c.suppress) dialogs().answerNext(ui::Answer::OK);
        QTest::keyClicks(grid, c.typed);
        QTest::keyClick(grid, Qt::Key_Tab);
        EXPECT_EQ(number, grid::kErrConversion);
        // The error names the field and the value it refused.
        EXPECT_EQ(text, QStringLiteral("Data type conversion error. The field Age cannot hold '%1'.").arg(QString::fromLatin1(c.typed)));
        // A refused cell stays open and the cursor stays in Age, so the value can be corrected in
        // place.
        EXPECT_TRUE(grid->EditActive());
        EXPECT_EQ(grid->Col(), kAge);
        if (!c.suppress) {
            ASSERT_EQ(dialogs().shown().size(), 1u);
            EXPECT_EQ(dialogs().shown()[0].text, text);
        }
        dialogs().clearShown();
        // Corrected, the value goes in.
        auto* editor = grid->findChild<QLineEdit*>(QStringLiteral("CellEditor"));
        ASSERT_TRUE(editor);
        // Selecting all lets the typed 31 replace the refused text rather than add to it.
        editor->selectAll();
        QTest::keyClicks(editor, "31");
        // Down pressed in the editor commits the cell and leaves the row, writing the record.
        QTest::keyClick(editor, Qt::Key_Down);
        EXPECT_EQ(stored("SELECT Age FROM People WHERE Uniquekey = 1").toInt(), 31);
        window.reset();
    }
}

TEST_F(GridTest, ACellTakesNoMoreCharactersThanItsDataWidth) {
    openGrid();
    // The County field holds three characters, so typed text beyond three is dropped: Yorkshire
    // becomes Yor.
    EXPECT_EQ(grid->Columns(QStringLiteral("County")).DataWidth(), 3);
    grid->setCol(kCounty);
    QTest::keyClicks(grid, "Yorkshire");
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(grid->Columns(QStringLiteral("County")).Text(), QStringLiteral("Yor"));
}

// A paste that would take a cell past what its field holds is refused whole, with a box that
// names the field and its size; one that fits goes in as it is.
TEST_F(GridTest, APasteLongerThanTheFieldIsRefusedWithABoxNamingIt) {
    const struct {
        const char* name;
        // A dataWidth of 0 sets the column's width to zero; the field's own size of 30 still
        // limits the editor.
        int dataWidth;        // -1: as the layout has it
        QKeySequence paste;
        QString pasted;
        const char* kept;     // the cell's text once the row is written
        bool refused;
    } kCases[] = {
        {"fits", -1, QKeySequence(Qt::CTRL | Qt::Key_V), "Ashby", "Ashby", false},
        {"exactly the field's size", -1, QKeySequence(Qt::CTRL | Qt::Key_V), QString(30, 'x'), "", false},
        {"too long, Ctrl+V", -1, QKeySequence(Qt::CTRL | Qt::Key_V), QString(300, 'y'), "Abbot", true},
        {"too long, Shift+Insert", -1, QKeySequence(Qt::SHIFT | Qt::Key_Insert), QString(31, 'z'), "Abbot", true},
        // A column whose width says nothing still takes no more than its field.
        {"no data width", 0, QKeySequence(Qt::CTRL | Qt::Key_V), QString(31, 'w'), "Abbot", true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        dialogs().clearShown();
        openGrid();
        if (c.dataWidth >= 0) grid->Columns(QStringLiteral("Surname")).setDataWidth(c.dataWidth);
        grid->setCol(kSurname);
        QTest::keyClick(grid, Qt::Key_F2);
        auto* editor = grid->findChild<QLineEdit*>(QStringLiteral("CellEditor"));
        ASSERT_TRUE(editor);
        // The editor's limit comes from the field's size, 30, even where the column's data width
        // was set to zero.
        EXPECT_EQ(ui::characterLimit(editor), 30);
        // Selecting all first makes the paste replace Abbot entirely, so 30 characters fit and 31
        // do not.
        editor->selectAll();
        QApplication::clipboard()->setText(c.pasted);
        if (c.refused) dialogs().answerNext(ui::Answer::OK);
        QTest::keySequence(editor, c.paste);
        if (c.refused) {
            ASSERT_EQ(dialogs().shown().size(), 1u);
            EXPECT_EQ(dialogs().shown()[0].title, QStringLiteral("Text too long"));
            EXPECT_EQ(dialogs().shown()[0].icon, ui::Icon::Exclamation);
            EXPECT_TRUE(dialogs().shown()[0].text.contains(QStringLiteral("field Surname holds no more than 30 characters")))
                << dialogs().shown()[0].text.toStdString();
            // Still editing what was there, nothing of the paste in it.
            EXPECT_TRUE(grid->EditActive());
            // A refused paste leaves none of its text behind, so leaving the row writes Abbot
            // again.
            EXPECT_EQ(editor->text(), QStringLiteral("Abbot"));
        } else {
            EXPECT_TRUE(dialogs().shown().empty());
            EXPECT_EQ(editor->text(), c.pasted);
        }
        QTest::keyClick(editor, Qt::Key_Down);
        // An empty kept string means the pasted text itself is expected in the record.
        const QString expected = *c.kept ? QString::fromLatin1(c.kept) : c.pasted;
        EXPECT_EQ(stored("SELECT Surname FROM People WHERE Uniquekey = 1").toString(), expected);
        window.reset();
        // Restores the surname for the next case, which reopens the grid on the same row.
        db->Execute("UPDATE People SET Surname = 'Abbot' WHERE Uniquekey = 1");
    }
}

// The cell editor counts characters as the engine does: an emoji is one character though a QString
// holds it as two units. A cell opened and left with no key typed writes nothing; typing stops at
// the field's size and a paste past it is refused, each counted in characters.
TEST_F(GridTest, TheCellEditorCountsCharactersAsTheEngineDoes) {
    // Both emoji lie outside the Basic Multilingual Plane, so each is one character held as two
    // UTF-16 units.
    const QString e = QString::fromUcs4(U"\U0001F600");
    const QString f = QString::fromUcs4(U"\U0001F44D");
    const QString A = QStringLiteral("A");
    // A key typed, its whole text in one event as a keyboard sends it; "{BS}" Backspace, "{V:x}" x pasted.
    struct Case {
        const char* name;
        QString before;              // the surname stored (the field holds 30)
        QStringList keys;
        QString after;               // stored once the row is left
        bool refusedPaste = false;
    };
    // 29 letters plus an emoji is 31 units but 30 characters, so it must open and close unchanged.
    // With 28 letters, an emoji makes 29 and B makes 30, so C is dropped. A paste of three emoji
    // onto 28 letters would make 31 and is refused whole.
    const Case cases[] = {
        {"29 letters and an emoji opened and left", A.repeated(29) + e, {}, A.repeated(29) + e},
        {"30 emoji opened and left", e.repeated(30), {}, e.repeated(30)},
        {"a letter past 30 characters", A.repeated(29) + e, {"B"}, A.repeated(29) + e},
        {"an emoji past 30 characters", e.repeated(30), {f}, e.repeated(30)},
        {"an emoji and a letter up to 30", A.repeated(28), {e, "B", "C"}, A.repeated(28) + e + "B"},
        {"an emoji for a letter", A.repeated(29) + e, {"{BS}", f}, A.repeated(29) + f},
        {"a paste that fits", A.repeated(28), {"{V:" + e + f + "}"}, A.repeated(28) + e + f},
        {"a paste past 30 characters", A.repeated(28), {"{V:" + e + f + e + "}"}, A.repeated(28), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case's surname is stored before the grid opens, so the editor starts from it.
        db->Execute("UPDATE People SET Surname = ? WHERE Uniquekey = 1", {c.before});
        dialogs().clearShown();
        openGrid();
        logEvents();
        grid->setCol(kSurname);
        QTest::keyClick(grid, Qt::Key_F2);
        auto* editor = grid->findChild<QLineEdit*>(QStringLiteral("CellEditor"));
        ASSERT_TRUE(editor);
        EXPECT_EQ(editor->text(), c.before);
        // End puts the caret after the stored text, so keys and pastes add to it.
        QTest::keyClick(editor, Qt::Key_End);
        if (c.refusedPaste) dialogs().answerNext(ui::Answer::OK);
        for (const QString& key : c.keys) {
            if (key == QLatin1String("{BS}")) {
                QTest::keyClick(editor, Qt::Key_Backspace);
            } else if (key.startsWith(QLatin1String("{V:"))) {
                // Strips the leading {V: and the closing brace to get the text to paste.
                QApplication::clipboard()->setText(key.mid(3, key.size() - 4));
                QTest::keySequence(editor, QKeySequence(Qt::CTRL | Qt::Key_V));
            } else {
                // Key_unknown with text sends only the characters, so an emoji arrives in one
                // event carrying both of its units, as a keyboard would send it.
                QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, key, Qt::NoModifier);
            }
        }
        // Return commits the cell and Down leaves the row, so any change is written before the
        // read below.
        QTest::keyClick(editor, Qt::Key_Return);
        QTest::keyClick(grid, Qt::Key_Down);
        EXPECT_EQ(stored("SELECT Surname FROM People WHERE Uniquekey = 1").toString(), c.after);
        // Nothing typed, or nothing taken: the row was not written.
        EXPECT_EQ(log.contains(QStringLiteral("BeforeUpdate")), c.after != c.before);
        ASSERT_EQ(dialogs().shown().size(), c.refusedPaste ? 1u : 0u);
        // Refused at 31 characters: the 28 letters plus the three pasted.
        if (c.refusedPaste)
            EXPECT_TRUE(dialogs().shown()[0].text.contains(QStringLiteral("no more than 30 characters; the text pasted would make it 31")))
                << dialogs().shown()[0].text.toStdString();
        log.clear();
        window.reset();
    }
}

TEST_F(GridTest, ACancelledBeforeUpdateWritesNothing) {
    openGrid();
    logEvents();
    // Replaces the logged handler with one that logs and then cancels the write.
    grid->BeforeUpdate = [this](bool& cancel) {
        log << "BeforeUpdate";
        cancel = true;
    };
    QTest::keyClicks(grid, "Zed");
    QTest::keyClick(grid, Qt::Key_Down);
    // The cancellation is reported through Error straight after BeforeUpdate; the row does not
    // move and its changes are kept.
    EXPECT_EQ(log.mid(log.indexOf("BeforeUpdate")), QStringList({"BeforeUpdate", "Error(6160)"}));
    EXPECT_EQ(grid->Row(), 0);
    EXPECT_TRUE(grid->DataChanged());
    EXPECT_EQ(stored("SELECT Surname FROM People WHERE Uniquekey = 1").toString(), QStringLiteral("Abbot"));
    // The window's Save (the grid's Update) hears the same number.
    EXPECT_EQ(errorOf([&] { grid->Update(); }), grid::kErrUpdateCancelled);
    // Dropping the changes shows the stored value again.
    grid->setDataChanged(false);
    EXPECT_FALSE(grid->DataChanged());
    EXPECT_EQ(grid->Columns(kSurname).Text(), QStringLiteral("Abbot"));
    EXPECT_EQ(stored("SELECT Surname FROM People WHERE Uniquekey = 1").toString(), QStringLiteral("Abbot"));
}

TEST_F(GridTest, CellHandlersChangeTheValueAndOtherCellsOfTheRow) {
    openGrid();
    QVariant oldValue;
    // BeforeColUpdate receives the cell's old value and may rewrite the new text or value before
    // it is committed: here it trims spaces and turns an M typed in Age into 1.
    grid->BeforeColUpdate = [&](int col, const QVariant& old, bool&) {
        oldValue = old;
        grid::Column& c = grid->Columns(col);
        c.setText(c.Text().trimmed());
        if (c.DataField() == QStringLiteral("Age") && c.Text() == QStringLiteral("M")) c.setValue(1);
    };
    // AfterColEdit may change another cell of the same row: the surname, upper-cased, goes into
    // Forename.
    grid->AfterColEdit = [&](int col) {
        if (grid->Columns(col).DataField() == QStringLiteral("Surname"))
            grid->Columns(QStringLiteral("Forename")).setText(grid->Columns(col).Text().toUpper());
    };
    QTest::keyClicks(grid, "  Ames  ");
    QTest::keyClick(grid, Qt::Key_Tab);
    // The old value passed is the stored Abbot, not the text typed.
    EXPECT_EQ(oldValue.toString(), QStringLiteral("Abbot"));
    EXPECT_EQ(grid->Columns(QStringLiteral("Forename")).Text(), QStringLiteral("AMES"));
    QTest::keyClick(grid, Qt::Key_Tab);
    QTest::keyClicks(grid, "M");
    QTest::keyClick(grid, Qt::Key_Tab);
    EXPECT_EQ(grid->Columns(QStringLiteral("Age")).Value().toInt(), 1);
    // Update writes all three changed cells together; the & operator joins them in one SQL result.
    grid->Update();
    EXPECT_EQ(stored("SELECT Surname & '/' & Forename & '/' & Age FROM People WHERE Uniquekey = 1").toString(),
              QStringLiteral("Ames/AMES/1"));
}

TEST_F(GridTest, DelOnAHighlightedRowAsksBeforeDelete) {
    struct Case {
        bool cancel;
        QStringList events;
        int left;
    };
    // Cancelled, the refusal is reported through Error and all 3 records remain; allowed,
    // AfterDelete follows and 2 remain.
    for (const Case& c : {Case{true, {"BeforeDelete", "Error(6159)"}, 3}, Case{false, {"BeforeDelete", "AfterDelete"}, 2}}) {
        SCOPED_TRACE(c.cancel ? "cancelled" : "deleted");
        openGrid();
        logEvents();
        grid->BeforeDelete = [&](bool& cancel) {
            log << "BeforeDelete";
            cancel = c.cancel;
        };
        // Del without a highlighted row does nothing.
        QTest::keyClick(grid, Qt::Key_Delete);
        EXPECT_TRUE(log.isEmpty());
        // A selector click highlights row 1 and makes it current, leaving one bookmark in the
        // selection.
        QTest::mouseClick(grid->selectorBar(), Qt::LeftButton, {}, selectorOf(grid, 1));
        ASSERT_EQ(grid->Row(), 1);
        ASSERT_TRUE(grid->isRowHighlighted(1));
        ASSERT_EQ(grid->SelBookmarks().Count(), 1);
        QTest::keyClick(grid, Qt::Key_Delete);
        EXPECT_EQ(log, c.events);
        EXPECT_EQ(stored("SELECT Count(*) FROM People").toInt(), c.left);
        EXPECT_EQ(grid->rowCountOfRecords(), c.left);
        // After the delete the current row shows Carter, the record that followed; after a cancel
        // it still shows Baker.
        EXPECT_EQ(grid->Columns(kSurname).Text(), QString(c.cancel ? "Baker" : "Carter"));
        window.reset();
        log.clear();
    }
}

TEST_F(GridTest, ColumnsAreFoundByCaptionOrByDataField) {
    openGrid();
    grid->Columns(kSurname).setCaption(QStringLiteral("Family name"));
    // Forename now has the caption Surname, so looking up Surname finds Forename by caption ahead
    // of the Surname field by data field name.
    grid->Columns(kForename).setCaption(QStringLiteral("Surname"));
    struct Case {
        const char* name;
        int col;
    };
    // Lookups ignore case and match either the caption or the data field.
    for (const Case& c : {Case{"Family name", kSurname}, Case{"FAMILY NAME", kSurname}, Case{"Surname", kForename},
                          Case{"forename", kForename}, Case{"uniquekey", kKey}, Case{"Age", kAge}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(grid->Columns(QString::fromLatin1(c.name)).ColIndex(), c.col);
    }
    // An unknown name gives the same error number as index 7, one past the last of the seven
    // columns.
    EXPECT_EQ(errorOf([&] { grid->Columns(QStringLiteral("Maidenname")); }), 3265);
    EXPECT_EQ(errorOf([&] { grid->Columns(7); }), 3265);
    // Hidden columns are read like the others.
    grid::Column& key = grid->Columns(QStringLiteral("Uniquekey"));
    EXPECT_FALSE(key.Visible());
    EXPECT_EQ(key.Value().toInt(), 1);
    EXPECT_EQ(key.Text(), QStringLiteral("1"));
    EXPECT_EQ(key.CellValue(2).toInt(), 3);
}

TEST_F(GridTest, ColumnsAddedAndRemovedAtRunTimeKeepTheRowsValues) {
    openGrid();
    // Inserting at index 2 pushes Forename to 3; the new column is bound to Notes and found by its
    // caption.
    grid::Column& added = grid->Columns().Add(2);
    added.setDataField(QStringLiteral("Notes"));
    added.setCaption(QStringLiteral("Remarks"));
    EXPECT_EQ(grid->Columns(QStringLiteral("Remarks")).ColIndex(), 2);
    EXPECT_EQ(grid->Columns(QStringLiteral("Forename")).ColIndex(), 3);
    grid->Columns(QStringLiteral("Remarks")).setText(QStringLiteral("moved to Kent"));
    // Removing Surname shifts the columns again, but the value set in Remarks and the row's other
    // values stay.
    grid->Columns().Remove(1);
    EXPECT_EQ(grid->Columns(QStringLiteral("Remarks")).Text(), QStringLiteral("moved to Kent"));
    EXPECT_EQ(grid->Columns(QStringLiteral("Forename")).Text(), QStringLiteral("Anne"));
    grid->Update();
    EXPECT_EQ(stored("SELECT Notes FROM People WHERE Uniquekey = 1").toString(), QStringLiteral("moved to Kent"));
}

TEST_F(GridTest, TheGridFollowsMovesMadeThroughTheRecordset) {
    openGrid();
    int repositions = 0;
    // Reposition counts the data control's notices of a change of record.
    data->Reposition = [&] { ++repositions; };
    data->Recordset()->MoveLast();
    // A move made on the recordset brings the grid's current row and cell text along with it.
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_EQ(repositions, 1);
    EXPECT_EQ(grid->Columns(QStringLiteral("Surname")).Text(), QStringLiteral("Carter"));
    data->Recordset()->MoveFirst();
    EXPECT_EQ(grid->currentIndex().row(), 0);   // told inside the move
    EXPECT_EQ(repositions, 2);
    // And the recordset follows the grid.
    grid->setRow(1);
    // Moving the grid moves the recordset, raising one more Reposition.
    EXPECT_EQ(data->Recordset()->AbsolutePosition(), 1);
    EXPECT_EQ(repositions, 3);
    // Going to a row's bookmark makes that row's record, Carter, current in the recordset.
    grid->setBookmark(grid->RowBookmark(2));
    EXPECT_EQ(data->Recordset()->Fields(QStringLiteral("Surname")).Value().toString(), QStringLiteral("Carter"));
}

TEST_F(GridTest, ADuplicateKeyIsReportedWithTheEnginesNumberAndTheRowStaysUnsaved) {
    openGrid();
    logEvents();
    // On the new-record row, the hidden key is given a value already used by another record.
    grid->setRow(3);
    grid->Columns(QStringLiteral("Uniquekey")).setValue(2);
    grid->Columns(QStringLiteral("Surname")).setText(QStringLiteral("Twice"));
    // Up tries to leave the row and insert it; the engine's refusal arrives through Error, and the
    // grid stays on the unsaved new row.
    QTest::keyClick(grid, Qt::Key_Up);
    EXPECT_EQ(log.last(), QStringLiteral("Error(3022)"));
    EXPECT_EQ(grid->Row(), 3);
    EXPECT_EQ(grid->AddNewMode(), grid::addNewPending);
    EXPECT_EQ(stored("SELECT Count(*) FROM People").toInt(), 3);
    // Saving the pending row again reports the same engine number.
    EXPECT_EQ(errorOf([&] { grid->Update(); }), 3022);
}

TEST_F(GridTest, TabActionDecidesWhereTabGoesAtTheEndOfARow) {
    struct Case {
        int tabAction;
        bool wrap;
        // row and inGrid give where Tab lands from the last column of row 0: on the next row back
        // in Surname, or out of the grid.
        long row;         // where the cursor is after Tab from the last column of row 0
        bool inGrid;
    };
    // tabAlongRows moves on to the next row; tabAlongRow hands focus to the next control unless
    // the cell pointer wraps.
    for (const Case& c : {Case{grid::tabAlongRows, false, 1, true}, Case{grid::tabAlongRow, false, 0, false},
                          Case{grid::tabAlongRow, true, 1, true}}) {
        SCOPED_TRACE(c.tabAction);
        openGrid();
        // A control after the grid, which receives focus when Tab leaves it.
        auto* after = new QLineEdit(window.get());
        after->setObjectName(QStringLiteral("After"));
        window->layout()->addWidget(after);
        after->show();
        grid->setTabAction(c.tabAction);
        grid->setWrapCellPointer(c.wrap);
        grid->setFocus();
        // Index 6 is Notes, the last column.
        grid->setCol(6);   // Notes, the last column
        QTest::keyClick(grid, Qt::Key_Tab);
        EXPECT_EQ(grid->Row(), c.row);
        if (c.inGrid) {
            EXPECT_EQ(grid->Col(), kSurname);
        }
        EXPECT_EQ(QApplication::focusWidget() == after, !c.inGrid);
        window.reset();
    }
}

TEST_F(GridTest, KeyDownHearsDesktopKeyCodesAndMaySwallowAKey) {
    openGrid();
    QList<std::pair<int, int>> keys;
    // The handler sees the code and shift mask and may change the code; setting it to 0 swallows
    // the key.
    grid->KeyDown = [&](int& code, int shift) {
        keys << std::pair{code, shift};
        if (code == 'X') code = 0;
    };
    QTest::keyClick(grid, Qt::Key_R, Qt::ControlModifier);
    QTest::keyClick(grid, Qt::Key_X);
    EXPECT_FALSE(grid->EditActive());   // swallowed: no editing started
    QTest::keyClick(grid, Qt::Key_B);
    // Delete while the cell is open is a key of the text, not a request to delete rows.
    QTest::keyClick(grid, Qt::Key_Delete);   // in the editor: a key of the text
    // QTest presses Ctrl before R, as a keyboard does.
    const QList<std::pair<int, int>> expected = {{17, grid::vbCtrlMask}, {82, grid::vbCtrlMask}, {88, 0}, {66, 0}, {46, 0}};
    EXPECT_EQ(keys, expected);
    EXPECT_TRUE(grid->EditActive());

    // Keys typed into the cell's editor itself, taken by it or not, are heard once each way.
    keys.clear();
    QList<int> ups;
    // KeyUp is heard on release, so R comes up before Ctrl.
    grid->KeyUp = [&](int& code, int) { ups << code; };
    auto* editor = grid->findChild<QLineEdit*>(QStringLiteral("CellEditor"));
    ASSERT_TRUE(editor);
    QTest::keyClick(editor, Qt::Key_C);
    QTest::keyClick(editor, Qt::Key_F5);
    QTest::keyClick(editor, Qt::Key_R, Qt::ControlModifier);
    // F5, which the editor does not take, is still heard once on the way down.
    const QList<std::pair<int, int>> typed = {{67, 0}, {116, 0}, {17, grid::vbCtrlMask}, {82, grid::vbCtrlMask}};
    EXPECT_EQ(keys, typed);
    EXPECT_EQ(ups, QList<int>({67, 116, 82, 17}));
}

TEST_F(GridTest, HeadingClicksSelectAColumnAndACellClickClearsIt) {
    openGrid();
    int clicked = -1;
    int selChanges = 0;
    grid->HeadClick = [&](int col) { clicked = col; };
    grid->SelChange = [&](bool&) { ++selChanges; };
    QHeaderView* header = grid->horizontalHeader();
    // The middle of the Age heading, in the header viewport's coordinates.
    const QPoint ageHeading(header->sectionViewportPosition(kAge) + header->sectionSize(kAge) / 2, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, ageHeading);
    EXPECT_EQ(clicked, kAge);
    // A heading click selects that column and raises one SelChange.
    EXPECT_EQ(grid->SelStartCol(), kAge);
    EXPECT_EQ(selChanges, 1);
    const QRect cell = grid->visualRect(grid->model()->index(1, kSurname));
    // A cell click clears the column selection, raises a second SelChange and moves the current
    // cell there.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(grid->SelStartCol(), -1);
    EXPECT_EQ(selChanges, 2);
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(grid->Col(), kSurname);
}

TEST_F(GridTest, ACellButtonRaisesButtonClickAndTipsComeFromFetchCellTips) {
    openGrid();
    int pressed = -1;
    grid->ButtonClick = [&](int col) { pressed = col; };
    grid->Columns(QStringLiteral("Surname")).setButton(true);
    // The button rectangle is for the current row's cell in that column, which the click must hit.
    const QRect button = grid->cellButtonRect(kSurname);
    ASSERT_TRUE(button.isValid());
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, button.center());
    EXPECT_EQ(pressed, kSurname);

    // With no handler installed, a cell's tip is its text.
    EXPECT_EQ(grid->fetchCellTip(kSurname, 1), QStringLiteral("Baker"));
    // The handler may rewrite the tip; columns it leaves alone keep their text as the tip.
    grid->FetchCellTips = [&](int col, long row, QString& tip, bool) {
        if (grid->Columns(col).DataField() == QStringLiteral("Surname"))
            tip = grid->Columns(col).CellText(row) + QStringLiteral(" (Family ref F") + QString::number(row) + ')';
    };
    EXPECT_EQ(grid->fetchCellTip(kSurname, 1), QStringLiteral("Baker (Family ref F1)"));
    EXPECT_EQ(grid->fetchCellTip(kForename, 1), QStringLiteral("Bill"));
}

TEST_F(GridTest, HighlightedRowsStayBookmarksWhileTheirRecordsAreDeleted) {
    openGrid();
    auto* selectors = grid->selectorBar();
    QTest::mouseClick(selectors, Qt::LeftButton, {}, selectorOf(grid, 0));
    QTest::mouseClick(selectors, Qt::LeftButton, {}, selectorOf(grid, 2));
    QTest::mouseClick(selectors, Qt::LeftButton, {}, selectorOf(grid, 1));
    // The second click on row 1 takes its highlight away, leaving rows 0 and 2 selected.
    QTest::mouseClick(selectors, Qt::LeftButton, {}, selectorOf(grid, 1));   // a second click takes it away
    ASSERT_EQ(grid->SelBookmarks().Count(), 2);
    EXPECT_FALSE(grid->isRowHighlighted(1));

    // As a window deletes the highlighted records: each made current, then deleted from the recordset.
    QStringList deleted;
    // The bookmarks stay in the list while their records are deleted, so the count holds at 2 and
    // both entries are visited.
    for (int i = 0; i < grid->SelBookmarks().Count(); ++i) {
        grid->setBookmark(grid->SelBookmarks()[i]);
        deleted << grid->Columns(QStringLiteral("Surname")).Text();
        data->Recordset()->Delete();
    }
    EXPECT_EQ(deleted, QStringList({"Abbot", "Carter"}));
    // ReBind drops the bookmarks of deleted records, leaving the list empty and one record shown.
    grid->ReBind();
    EXPECT_EQ(grid->SelBookmarks().Count(), 0);
    EXPECT_EQ(grid->rowCountOfRecords(), 1);
    EXPECT_EQ(stored("SELECT Surname FROM People").toString(), QStringLiteral("Baker"));

    // Clearing the list, as the Clear command does, one entry at a time.
    QTest::mouseClick(selectors, Qt::LeftButton, {}, selectorOf(grid, 0));
    ASSERT_EQ(grid->SelBookmarks().Count(), 1);
    // Removing an entry from the list takes the row's highlight away too.
    grid->SelBookmarks().Remove(0);
    EXPECT_FALSE(grid->isRowHighlighted(0));
}

TEST_F(GridTest, ResizingAColumnOrARowWithTheMouseRaisesItsEvent) {
    openGrid();
    int resizedCol = -1;
    int rowResizes = 0;
    grid->ColResize = [&](int col, bool&) { resizedCol = col; };
    grid->RowResize = [&](bool&) { ++rowResizes; };
    QHeaderView* header = grid->horizontalHeader();
    // One pixel inside the right edge of Surname's heading, where a drag resizes the column.
    const int edge = header->sectionViewportPosition(kSurname) + header->sectionSize(kSurname) - 1;
    const int before = grid->Columns(kSurname).Width();
    QTest::mousePress(header->viewport(), Qt::LeftButton, {}, QPoint(edge, header->height() / 2));
    QTest::mouseMove(header->viewport(), QPoint(edge + 30, header->height() / 2));
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, QPoint(edge + 30, header->height() / 2));
    EXPECT_EQ(resizedCol, kSurname);
    // The 30-pixel drag widens Width by 450, at 15 of its units per pixel.
    EXPECT_EQ(grid->Columns(kSurname).Width(), before + 30 * 15);

    grid::RecordSelectorBar* selectors = grid->selectorBar();
    // The last pixel of row 0 in the selector bar, where a drag resizes rows.
    const int bottom = selectors->rowPosition(0) + selectors->rowSize(0) - 1;
    QTest::mousePress(selectors, Qt::LeftButton, {}, QPoint(5, bottom));
    QTest::mouseMove(selectors, QPoint(5, bottom + 10));
    QTest::mouseRelease(selectors, Qt::LeftButton, {}, QPoint(5, bottom + 10));
    EXPECT_EQ(rowResizes, 1);
    EXPECT_EQ(grid->rowHeight(2), grid->rowHeight(0));   // every row takes the new height
    // RowHeight is given in the same units as column widths: the pixel height times 15.
    EXPECT_EQ(grid->RowHeight(), grid->rowHeight(0) * 15);
}

// A new row height is taken by every row at once, wherever the grid stands; the rows, the top row
// on the screen and the current cell stay as they were, and no row reports a resize of its own.
TEST_F(GridTest, ANewRowHeightReachesEveryRowAndLeavesThePlaceAlone) {
    // Keys 4 to 400 add 397 people to the fixture's three, making 400 records.
    for (int key = 4; key <= 400; ++key) addPerson(key, "Dyer", "Dan", key % 90, "YKS");
    openGrid();
    int rowResizes = 0;
    grid->RowResize = [&](bool&) { ++rowResizes; };
    // Current row 250, with row 240 at the top of the view, must both survive every change of
    // height.
    grid->setRow(250);
    grid->setFirstRow(240);
    QApplication::processEvents();
    const int before = grid->rowHeight(0);
    const int rows = grid->model()->rowCount();   // the records and the new-record row
    ASSERT_EQ(rows, 401);
    // Twice the starting height, then 150 units (10 pixels), then back to the start.
    for (const int twips : {before * 15 * 2, 150, before * 15}) {
        grid->setRowHeight(twips);
        QApplication::processEvents();
        // Units become pixels at 15 per pixel; 150 gives 10.
        const int px = twips / 15;
        for (const int row : {0, 239, 240, 250, 400}) EXPECT_EQ(grid->rowHeight(row), px) << twips << " row " << row;
        EXPECT_EQ(grid->model()->rowCount(), rows);
        // Index 401 lies past the last model row, so it has no height.
        EXPECT_EQ(grid->rowHeight(rows), 0) << "no row past the records and the new-record row";
        EXPECT_EQ(grid->Row(), 250);
        EXPECT_EQ(grid->FirstRow(), 240);
        // Hitting the middle of row 250's drawn position must find row 250, so drawing and the
        // header agree.
        EXPECT_EQ(grid->rowAt(grid->rowViewportPosition(250) + px / 2), 250) << "row 250 is drawn where the header has it";
        EXPECT_EQ(data->Recordset()->AbsolutePosition(), 250);
    }
    // Height set by code raises no RowResize, for any row.
    EXPECT_EQ(rowResizes, 0);
}

// An open cell editor moves with its row as the grid scrolls, off the screen and back, and keeps
// what was typed; the row under it shows its own cells.
TEST_F(GridTest, AnOpenEditorTravelsWithItsRowWhileTheGridScrolls) {
    // 97 people added to the fixture's three make 100 records, enough to scroll row 2 out of view.
    for (int key = 4; key <= 100; ++key) addPerson(key, "Dyer", "Dan", key % 90, "YKS");
    openGrid();
    grid->setRow(2);
    grid->setCol(kSurname);
    QTest::keyClicks(grid, "Edited");
    auto* editor = grid->findChild<QLineEdit*>(QStringLiteral("CellEditor"));
    ASSERT_TRUE(editor);
    // Scrolls so the edited row sits above the view, at the top, far off screen, then back to the
    // first row.
    for (const long first : {1L, 2L, 40L, 0L}) {
        grid->setFirstRow(first);
        QApplication::processEvents();
        EXPECT_EQ(editor->geometry().top(), grid->rowViewportPosition(2)) << "top row " << first;
        // Row 2's position is (2 - first) row heights, negative above the view: with the top row
        // at 40 it is 38 heights above.
        EXPECT_EQ(grid->rowViewportPosition(2), static_cast<int>(2 - first) * grid->rowHeight(0)) << "top row " << first;
    }
    EXPECT_EQ(editor->text(), QStringLiteral("Edited"));
    EXPECT_TRUE(grid->EditActive());
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(grid->Columns(kSurname).CellText(2), QStringLiteral("Edited"));
}

TEST_F(GridTest, TypedTextIsStoredAsTheFieldsTypeAndShownInTheColumnsFormat) {
    openGrid();
    grid->Columns(QStringLiteral("Born")).setNumberFormat(QStringLiteral("dd mmm yyyy"));
    grid->Columns(QStringLiteral("Age")).setNumberFormat(QStringLiteral("#"));
    struct Case {
        const char* column;
        const char* typed;
        const char* shown;
    };
    // Return in Notes, the last column, goes on to the next row and writes this one.
    for (const Case& c : {Case{"Born", "3/4/1881", "03 Apr 1881"}, Case{"Age", "12.5", "12"}, Case{"Age", "0", ""},
                          Case{"Notes", "Moved to Kent; see the 1851 census", "Moved to Kent; see the 1851 census"}}) {
        SCOPED_TRACE(c.typed);
        grid->setCol(grid->Columns(QString::fromLatin1(c.column)).ColIndex());
        QTest::keyClicks(grid, c.typed);
        // Return in Notes, the last column, moves to the next row and writes this one, hence row 1
        // after the loop.
        QTest::keyClick(grid, Qt::Key_Return);
        EXPECT_EQ(grid->Columns(QString::fromLatin1(c.column)).CellText(0), QString::fromLatin1(c.shown));
    }
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(stored("SELECT Born FROM People WHERE Uniquekey = 1").toDateTime().date(), QDate(1881, 4, 3));
    EXPECT_EQ(stored("SELECT Age FROM People WHERE Uniquekey = 1").toInt(), 0);
    EXPECT_EQ(stored("SELECT Notes FROM People WHERE Uniquekey = 1").toString(), QStringLiteral("Moved to Kent; see the 1851 census"));
    EXPECT_EQ(grid->Columns(QStringLiteral("Born")).CellValue(0).toDateTime().date(), QDate(1881, 4, 3));
}

TEST_F(GridTest, WindowHandlersThatMoveAfterAnInsertLeaveTheGridOnTheNewRecordRow) {
    // The grid is opened on a saved query rather than on the table.
    db->CreateQueryDef(QStringLiteral("PeopleQuery"), QStringLiteral("SELECT * FROM People"));
    openGrid(QStringLiteral("PeopleQuery"));
    int key = 100;
    // What the record window does around a new record.
    grid->OnAddNew = [&] { grid->Columns(QStringLiteral("Uniquekey")).setValue(key++); };
    // AfterUpdate makes the last modified record current, and AfterInsert then moves on, as the
    // record window does; the grid must still end on the new-record row.
    grid->AfterUpdate = [&] { data->Recordset()->setBookmark(data->Recordset()->LastModified()); };
    grid->AfterInsert = [&] {
        grid->setCol(grid->Columns(QStringLiteral("Surname")).ColIndex());
        grid->MoveNext();
    };
    grid->setRow(3);
    for (const char* surname : {"Dean", "Evans"}) {
        QTest::keyClicks(grid, surname);
        QTest::keyClick(grid, Qt::Key_Return);
        grid->Update();
        EXPECT_EQ(grid->AddNewMode(), grid::addNewCurrent);
        // With the records on rows 0 to count minus 1, the row equal to the count is the
        // new-record row.
        EXPECT_EQ(grid->Row(), grid->rowCountOfRecords());
        EXPECT_EQ(grid->Col(), grid->Columns(QStringLiteral("Surname")).ColIndex());
    }
    // Keys run from 100, so the second record, Evans, has key 101.
    EXPECT_EQ(stored("SELECT Surname FROM People WHERE Uniquekey = 101").toString(), QStringLiteral("Evans"));
    EXPECT_EQ(grid->Columns(QStringLiteral("Surname")).CellText(4), QStringLiteral("Evans"));
}

TEST_F(GridTest, ColumnsAndGridsThatRefuseChangesOpenNoEditor) {
    struct Case {
        const char* name;
        std::function<void(grid::Grid*, datactl::DataControl*)> setUp;
        bool addNewRow;
    };
    // A locked column and a grid refusing updates keep the new-record row (4 rows); a read-only
    // data control removes it (3).
    const Case cases[] = {
        {"locked column", [](grid::Grid* g, datactl::DataControl*) { g->Columns(QStringLiteral("Surname")).setLocked(true); }, true},
        {"no updates", [](grid::Grid* g, datactl::DataControl*) { g->setAllowUpdate(false); }, true},
        {"read-only data control",
         [](grid::Grid*, datactl::DataControl* d) {
             d->setReadOnly(true);
             // Refresh makes the data control reopen its records as read-only.
             d->Refresh();
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openGrid();
        c.setUp(grid, data);
        grid->setCol(kSurname);
        QTest::keyClicks(grid, "Zed");
        EXPECT_FALSE(grid->EditActive());
        EXPECT_FALSE(grid->DataChanged());
        EXPECT_EQ(grid->Columns(kSurname).Text(), QStringLiteral("Abbot"));
        EXPECT_EQ(grid->model()->rowCount(), c.addNewRow ? 4 : 3);
        window.reset();
    }
    // A column that cannot take the focus is passed over.
    openGrid();
    // A column that cannot take focus is skipped by arrow keys, and a click on it lands on the
    // next column instead.
    grid->Columns(QStringLiteral("Forename")).setAllowFocus(false);
    grid->setCol(kSurname);
    QTest::keyClick(grid, Qt::Key_Right);
    EXPECT_EQ(grid->Col(), kAge);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(1, kForename)).center());
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(grid->Col(), kAge);
}

TEST_F(GridTest, AValueOutsideAValidatedListIsRefused) {
    openGrid();
    grid::Column& county = grid->Columns(QStringLiteral("County"));
    county.ValueItems().Add(QStringLiteral("KEN"), QStringLiteral("Kent"));
    county.ValueItems().Add(QStringLiteral("SFK"), QStringLiteral("Suffolk"));
    // With Validate on, only the listed codes are accepted.
    county.ValueItems().setValidate(true);
    int number = 0;
    grid->Error = [&](int n, int& response) {
        number = n;
        // Setting response to 0 suppresses the grid's own message box.
        response = 0;
    };
    grid->setCol(county.ColIndex());
    QTest::keyClicks(grid, "XYZ");
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(number, grid::kErrNotInList);
    EXPECT_TRUE(grid->EditActive());
    // Dropping the changes discards the refused text, so SFK is typed in place of it.
    grid->setDataChanged(false);
    QTest::keyClicks(grid, "SFK");
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_FALSE(grid->EditActive());
    // Translate shows each stored code's description while Value keeps returning the code.
    county.ValueItems().setTranslate(true);
    EXPECT_EQ(county.CellText(0), QStringLiteral("Suffolk"));
    EXPECT_EQ(county.Value().toString(), QStringLiteral("SFK"));
}

// A Date column takes back whatever it shows as the same date, under every format it may show, and
// reads other typed dates as the engine does; a two-digit year typed afresh follows the engine's window.
TEST_F(GridTest, ADateColumnTakesBackWhatItShowsAsTheSameDate) {
    // The date literal puts the month first, so every record is born on 12 March 1851.
    db->Execute("UPDATE People SET Born = #3/12/1851#");
    openGrid();
    logEvents();
    grid::Column& born = grid->Columns(QStringLiteral("Born"));
    // Each format is shown and then read back; the date must come back unchanged under each.
    const char* formats[] = {"Medium Date", "dd/mmm/yyyy", "Long Date", "Short Date", "General Date", "d mmmm yyyy", "dd-mm-yy"};
    for (const char* format : formats) {
        SCOPED_TRACE(format);
        born.setNumberFormat(QString::fromLatin1(format));
        grid->setRow(0);
        // Given back by code, as the record windows' cell rules do.
        const QString shown = born.CellText(0);
        born.setText(shown);
        grid->Update();
        EXPECT_EQ(stored("SELECT Born FROM People WHERE Uniquekey = 1").toDateTime().date(), QDate(1851, 3, 12)) << shown.toStdString();
        // Typed back into the cell after something else was typed there.
        grid->setCol(born.ColIndex());
        QTest::keyClicks(grid, "x");
        // Ctrl+A selects the editor's text, so the shown text replaces the x.
        QTest::keyClick(grid, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(grid, shown);
        QTest::keyClick(grid, Qt::Key_Return);
        grid->Update();
        EXPECT_EQ(stored("SELECT Born FROM People WHERE Uniquekey = 1").toDateTime().date(), QDate(1851, 3, 12)) << shown.toStdString();
    }
    // No Error event was raised in any of the round trips.
    EXPECT_EQ(log.filter("Error").size(), 0) << log.join(' ').toStdString();

    struct Typed {
        const char* text;
        QDate date;
    };
    const Typed typed[] = {{"12/Mar/1851", QDate(1851, 3, 12)},
                           {"12 Sept 1851", QDate(1851, 9, 12)},
                           {"3 April, 1850", QDate(1850, 4, 3)},
                           {"12-Mar-51", QDate(1951, 3, 12)}};   // typed afresh: the engine's window
    for (const Typed& t : typed) {
        SCOPED_TRACE(t.text);
        // Born is cleared and the data reloaded each time, so each text is typed into an empty
        // cell.
        db->Execute("UPDATE People SET Born = Null WHERE Uniquekey = 2");
        data->Refresh();
        grid::Column& empty = grid->Columns(QStringLiteral("Born"));
        empty.setNumberFormat(QStringLiteral("dd/mmm/yyyy"));
        grid->setRow(1);
        grid->setCol(empty.ColIndex());
        QTest::keyClicks(grid, t.text);
        QTest::keyClick(grid, Qt::Key_Return);
        grid->Update();
        EXPECT_EQ(stored("SELECT Born FROM People WHERE Uniquekey = 2").toDateTime().date(), t.date);
    }
    EXPECT_EQ(log.filter("Error").size(), 0) << log.join(' ').toStdString();
}
