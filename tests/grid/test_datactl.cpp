/*
 * Drives the data control and the grid bound to it: navigation buttons, the Reposition, Validate
 * and Error events, Refresh from code, a recordset shared by two controls, holds, and boxes bound
 * with bindControl. Each test opens the fixture's window over the three People records ordered by
 * key, acts by clicking buttons through press() or by calling the recordset directly, then checks
 * the caption, the grid's rows and values read afresh from the database. Several tests rely on the
 * order in which grid events and Reposition arrive, collected by logEvents() into log.
 */
#include "GridFixture.h"

#include "dao/ErrorNumbers.h"
#include "datactl/Constants.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

using namespace gridtest;

namespace {

// The record position as the record windows write it: each number with its sign place.
QString position(datactl::DataControl* data) {
    // AbsolutePosition is counted from zero, so one is added; str puts a space before a number
    // that is not negative, so position 1 of 3 gives "Record  2 of  3", and position -1 gives
    // "Record  0 of  3".
    dao::Recordset* rs = data->Recordset();
    auto str = [](long n) { return (n >= 0 ? QStringLiteral(" ") : QString()) + QString::number(n); };
    return QStringLiteral("Record ") + str(rs->AbsolutePosition() + 1) + QStringLiteral(" of ") + str(rs->RecordCount());
}

// Buttons are found by object name, the names the steps use being First, Previous, Next and Last.
void press(datactl::DataControl* data, const char* button) {
    QTest::mouseClick(data->findChild<QToolButton*>(QString::fromLatin1(button)), Qt::LeftButton);
}

}  // namespace

TEST_F(GridTest, NavigationButtonsMoveAndRaiseReposition) {
    openGrid();
    data->Reposition = [this] { data->setCaption(position(data)); };
    // As the windows do on activation, so that the count is complete.
    data->Recordset()->MoveLast();
    data->Recordset()->MoveFirst();
    struct Step {
        const char* button;
        const char* caption;
        const char* surname;
    };
    // Next on the last record and Previous on the first must leave the record and caption where
    // they were.
    for (const Step& s : {Step{"Next", "Record  2 of  3", "Baker"}, Step{"Last", "Record  3 of  3", "Carter"},
                          Step{"Next", "Record  3 of  3", "Carter"}, Step{"First", "Record  1 of  3", "Abbot"},
                          Step{"Previous", "Record  1 of  3", "Abbot"}}) {
        SCOPED_TRACE(s.button);
        press(data, s.button);
        EXPECT_EQ(data->Caption(), QString::fromLatin1(s.caption));
        EXPECT_EQ(grid->Columns(QStringLiteral("Surname")).Text(), QString::fromLatin1(s.surname));
    }
    // The new-record row has no current record.
    grid->setRow(3);
    // Rows 0 to 2 hold the three records, so row 3 is the new-record row, whose position of -1 is
    // written as 0.
    EXPECT_EQ(data->Caption(), QStringLiteral("Record  0 of  3"));
}

// Three cases: save left true writes the typed surname; save set false drops it but still moves;
// action set to cancel keeps the control on record 0 with nothing written.
TEST_F(GridTest, ValidateDecidesWhetherTheChangesOfBoundBoxesAreWritten) {
    struct Case {
        const char* name;
        bool keep;
        bool cancel;
        const char* stored;
        long position;
    };
    for (const Case& c : {Case{"saved", true, false, "Xavier", 1}, Case{"dropped", false, false, "Abbot", 1},
                          Case{"stay", true, true, "Abbot", 0}}) {
        SCOPED_TRACE(c.name);
        // Each case opens its own window; at the end the window is dropped and Abbot put back, so
        // the next case starts from the same data.
        openGrid();
        auto* box = new QLineEdit(window.get());
        data->bindControl(box, QStringLiteral("Surname"));
        EXPECT_EQ(box->text(), QStringLiteral("Abbot"));
        QList<std::pair<int, bool>> calls;
        // The pair is logged before it is changed, so calls[0] holds what the control passed: the
        // MoveNext action and save true, because the box was edited.
        data->Validate = [&](int& action, bool& save) {
            calls << std::pair{action, save};
            if (!c.keep) save = false;
            if (c.cancel) action = datactl::vbDataActionCancel;
        };
        // Selecting all first makes the typing replace "Abbot" instead of adding to it.
        box->selectAll();
        QTest::keyClicks(box, "Xavier");
        EXPECT_TRUE(data->DataChanged(box));
        press(data, "Next");
        ASSERT_EQ(calls.size(), 1);
        EXPECT_EQ(calls[0], std::pair(int(datactl::vbDataActionMoveNext), true));
        EXPECT_EQ(stored("SELECT Surname FROM People WHERE Uniquekey = 1").toString(), QString::fromLatin1(c.stored));
        EXPECT_EQ(data->Recordset()->AbsolutePosition(), c.position);
        // Only a move that went ahead reloads the box with Baker and clears its changed mark.
        if (!c.cancel) {
            EXPECT_EQ(box->text(), QStringLiteral("Baker"));
            EXPECT_FALSE(data->DataChanged(box));
        }
        window.reset();
        db->Execute("UPDATE People SET Surname = 'Abbot' WHERE Uniquekey = 1");
    }
}

// Tab ends the cell edit but leaves the row unsaved; Last must write that row first, so Validate
// sees save true and the last two grid events are BeforeUpdate and AfterUpdate before the grid
// reaches row 2.
TEST_F(GridTest, TheNavigationBarWritesTheGridsUnsavedRowFirst) {
    openGrid();
    logEvents();
    bool saveFlag = false;
    data->Validate = [&](int&, bool& save) { saveFlag = save; };
    QTest::keyClicks(grid, "Ashby");
    QTest::keyClick(grid, Qt::Key_Tab);
    press(data, "Last");
    EXPECT_TRUE(saveFlag);
    EXPECT_EQ(log.mid(log.size() - 2), QStringList({"BeforeUpdate", "AfterUpdate"}));
    EXPECT_EQ(stored("SELECT Surname FROM People WHERE Uniquekey = 1").toString(), QStringLiteral("Ashby"));
    EXPECT_EQ(grid->Row(), 2);
}

// "ancient" cannot be stored in the SHORT Age field, so writing on Next fails; with the Continue
// response the control stays on record 0 and Age keeps 30.
TEST_F(GridTest, AFailedWriteOfBoundBoxesGoesToTheErrorEvent) {
    openGrid();
    auto* box = new QLineEdit(window.get());
    data->bindControl(box, QStringLiteral("Age"));
    int number = 0;
    data->Error = [&](int n, int& response) {
        number = n;
        response = datactl::vbDataErrContinue;
    };
    box->selectAll();
    QTest::keyClicks(box, "ancient");
    press(data, "Next");
    EXPECT_EQ(number, 3421);
    EXPECT_EQ(data->Recordset()->AbsolutePosition(), 0);   // it stayed on the record
    EXPECT_EQ(stored("SELECT Age FROM People WHERE Uniquekey = 1").toInt(), 30);
    // From code the same failure is thrown.
    EXPECT_EQ(errorOf([&] { data->UpdateRecord(); }), 3421);
}

// A source naming a missing table makes Refresh throw while the grid keeps its three rows; the
// next source keeps Baker (41) and Carter (52), oldest first, so Carter is current.
TEST_F(GridTest, RefreshFromCodeThrowsAndKeepsTheRecordsItHad) {
    openGrid();
    data->setRecordSource(QStringLiteral("SELECT * FROM Nowhere"));
    const int number = errorOf([&] { data->Refresh(); });
    EXPECT_NE(number, 0);
    ASSERT_NE(data->Recordset(), nullptr);
    EXPECT_EQ(grid->rowCountOfRecords(), 3);
    data->setRecordSource(QStringLiteral("SELECT * FROM People WHERE Age > 40 ORDER BY Age DESC"));
    data->Refresh();
    EXPECT_EQ(grid->rowCountOfRecords(), 2);
    EXPECT_EQ(grid->Columns(QStringLiteral("Surname")).Text(), QStringLiteral("Carter"));
}

// The second control takes the first one's recordset and database, so both see the one recordset,
// as the pointer check proves; the new record shows at once as grid row 3.
TEST_F(GridTest, AnotherControlTakesOverTheRecordsetAndTheGridSeesItsRecords) {
    openGrid();
    datactl::DataControl other(window.get());
    other.setRecordset(data->sharedRecordset(), data->sharedDatabase());
    dao::Recordset* rs = other.Recordset();
    ASSERT_EQ(rs, data->Recordset());
    rs->AddNew();
    rs->Fields(QStringLiteral("Uniquekey")) = 20;
    rs->Fields(QStringLiteral("Surname")) = QStringLiteral("Imported");
    rs->Update();   // both controls hear of it inside the call
    EXPECT_EQ(grid->rowCountOfRecords(), 4);
    EXPECT_EQ(grid->Columns(QStringLiteral("Surname")).CellText(3), QStringLiteral("Imported"));
}

// UpdateControls throws away the grid's edited but unsaved row and shows the record's Surname
// again.
TEST_F(GridTest, UpdateControlsDropsTheGridsUnsavedRow) {
    openGrid();
    QTest::keyClicks(grid, "Ashby");
    QTest::keyClick(grid, Qt::Key_Tab);
    ASSERT_TRUE(grid->DataChanged());
    data->UpdateControls();
    EXPECT_FALSE(grid->DataChanged());
    EXPECT_EQ(grid->Columns(QStringLiteral("Surname")).Text(), QStringLiteral("Abbot"));
}

// The handler records position, grid row and surname; "%1 %1 %2" requires the position and the
// grid row to be equal, e.g. MoveNext from the first record gives "1 1 Baker" and caption "Record
// 2 of  3".
TEST_F(GridTest, RepositionComesInsideAMoveMadeByCodeWithTheGridAlreadyThere) {
    openGrid();
    dao::Recordset* rs = data->Recordset();
    rs->MoveLast();   // as the windows do on activation, so that the count is complete
    struct Case {
        const char* name;
        std::function<void(dao::Recordset&)> move;
        int row;
        const char* surname;
    };
    const Case cases[] = {
        {"MoveNext", [](dao::Recordset& r) { r.MoveNext(); }, 1, "Baker"},
        {"MoveLast", [](dao::Recordset& r) { r.MoveLast(); }, 2, "Carter"},
        {"FindFirst", [](dao::Recordset& r) { r.FindFirst("Surname = 'Carter'"); }, 2, "Carter"},
        {"setBookmark", [](dao::Recordset& r) { r.setBookmark(r.bookmarkAt(1)); }, 1, "Baker"},
        {"setAbsolutePosition", [](dao::Recordset& r) { r.setAbsolutePosition(2); }, 2, "Carter"},
        {"Move", [](dao::Recordset& r) { r.Move(2); }, 2, "Carter"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // MoveFirst runs before the handler is set, so its own Reposition is not recorded.
        rs->MoveFirst();
        QStringList seen;
        data->Reposition = [&] {
            seen << QStringLiteral("%1 %2 %3")
                        .arg(rs->AbsolutePosition())
                        .arg(grid->currentIndex().row())
                        .arg(grid->Columns(QStringLiteral("Surname")).Text());
            data->setCaption(position(data));
        };
        c.move(*rs);
        // Inside the move the grid already stood on the new row; nothing waits for the event loop.
        const QString expected = QStringLiteral("%1 %1 %2").arg(c.row).arg(QString::fromLatin1(c.surname));
        EXPECT_EQ(seen, QStringList({expected}));
        EXPECT_EQ(grid->currentIndex().row(), c.row);
        EXPECT_EQ(data->Caption(), QStringLiteral("Record  %1 of  3").arg(c.row + 1));
        QApplication::processEvents();
        EXPECT_EQ(seen.size(), 1);   // and nothing comes late
        // The handler refers to seen, which lives only for this pass of the loop, so it is cleared
        // before seen goes away.
        data->Reposition = nullptr;
    }
}

// After Update the grid has four rows with O'Hara last; only the total of Reposition calls is
// checked at the end.
TEST_F(GridTest, CodeThatAddsOrDeletesRecordsShowsInTheGridAtOnce) {
    openGrid();
    int repositions = 0;
    data->Reposition = [&] { ++repositions; };
    dao::Recordset* rs = data->Recordset();
    rs->AddNew();
    rs->Fields(QStringLiteral("Uniquekey")) = 4;
    rs->Fields(QStringLiteral("Surname")) = QStringLiteral("O'Hara");
    rs->Update();
    EXPECT_EQ(repositions, 1);
    EXPECT_EQ(grid->rowCountOfRecords(), 4);
    EXPECT_EQ(grid->Columns(QStringLiteral("Surname")).CellText(3), QStringLiteral("O'Hara"));
    // Position 1 is Baker; deleting him leaves Abbot, Carter and O'Hara, so Carter moves up to row
    // 1.
    rs->setAbsolutePosition(1);
    rs->Delete();
    EXPECT_EQ(grid->rowCountOfRecords(), 3);
    EXPECT_EQ(grid->Columns(QStringLiteral("Surname")).CellText(1), QStringLiteral("Carter"));
    // Requery puts the recordset back on its first record, and the grid follows to row 0.
    rs->Requery();
    EXPECT_EQ(grid->currentIndex().row(), 0);
    EXPECT_EQ(grid->Columns(QStringLiteral("Surname")).Text(), QStringLiteral("Abbot"));
    EXPECT_EQ(repositions, 4);
}

// A hold never throws: an engine error of the report it makes when it ends goes to the control's
// Error event; ended by release(), the report's error goes to the caller instead.
TEST_F(GridTest, AHoldHandsAFailedReportToTheErrorEventAndReleaseRaisesIt) {
    openGrid();
    dao::Recordset* rs = data->Recordset();
    std::vector<int> errors;
    data->Error = [&](int number, int& response) {
        errors.push_back(number);
        response = datactl::vbDataErrContinue;
    };
    // This handler always throws, so every report a hold makes fails.
    data->Reposition = [] { throw dao::DaoError(dao::errNoCurrentRecord, QStringLiteral("No current record."), QStringLiteral("test")); };
    EXPECT_NO_THROW({
        datactl::DataControl::Hold hold(data);
        rs->MoveLast();
    });
    EXPECT_EQ(errors, std::vector<int>{dao::errNoCurrentRecord});

    errors.clear();
    {
        // After release() has thrown, leaving the block ends the hold without a second report, as
        // the empty error list shows.
        datactl::DataControl::Hold hold(data);
        rs->MoveFirst();
        EXPECT_THROW(hold.release(), dao::DaoError);
    }
    EXPECT_TRUE(errors.empty());
    data->Reposition = nullptr;
}

// MoveLast records 2, MoveNext goes past the end and records -1, and the handler's own MoveLast
// raises Reposition again inside it, recording 2 a second time; the grid ends on row 2.
TEST_F(GridTest, AMoveMadeByTheRepositionHandlerIsFollowedToo) {
    openGrid();
    dao::Recordset* rs = data->Recordset();
    QList<long> positions;
    // As a window keeps the recordset off the end.
    data->Reposition = [&] {
        positions << rs->AbsolutePosition();
        // The rowCount check keeps the handler from moving when there is no record to move to.
        if (rs->isEOF() && rs->rowCount() > 0) rs->MoveLast();
    };
    rs->MoveLast();
    rs->MoveNext();
    EXPECT_EQ(positions, QList<long>({2, -1, 2}));
    EXPECT_FALSE(rs->isEOF());
    EXPECT_EQ(grid->currentIndex().row(), 2);
    EXPECT_EQ(grid->Columns(QStringLiteral("Surname")).Text(), QStringLiteral("Carter"));
}

// Row 3 is the new-record row; the log is cleared after each setRow so only the events of the
// write itself are compared.
TEST_F(GridTest, TheGridsOwnWritesRaiseRepositionAfterItsEvents) {
    openGrid();
    logEvents();
    data->Reposition = [this] { log << "Reposition"; };
    grid->setRow(3);
    log.clear();
    // Key 9 differs from the existing keys, so the unique index on Uniquekey lets the insert
    // through.
    grid->Columns(QStringLiteral("Uniquekey")).setValue(9);
    grid->Columns(QStringLiteral("Surname")).setText(QStringLiteral("Dunn"));
    grid->Update();
    EXPECT_EQ(log, QStringList({"OnAddNew", "BeforeInsert", "BeforeUpdate", "AfterUpdate", "AfterInsert", "Reposition"}));
    log.clear();
    grid->setRow(0);
    log.clear();
    grid->Delete();
    EXPECT_EQ(log, QStringList({"BeforeDelete", "AfterDelete", "Reposition"}));
    EXPECT_EQ(grid->rowCountOfRecords(), 3);
}

// A multi-line box loaded with the text it already shows (the next record's notes are the same)
// ends as a load leaves it: the cursor at the start with nothing selected, nothing to undo, unmarked.
TEST_F(GridTest, AMultiLineBoxLoadedWithTheTextItShowsEndsAsAnyLoadLeavesIt) {
    // Records 1 and 2 share these notes and record 3 has others, so the first Next loads the text
    // the box already shows and the second loads new text.
    const QString notes = QStringLiteral("Born at sea\nbaptised at Hull");
    db->Execute("UPDATE People SET Notes = ? WHERE Uniquekey < 3", {notes});
    db->Execute("UPDATE People SET Notes = 'Lived at Ely' WHERE Uniquekey = 3");
    openGrid();
    auto* box = new QPlainTextEdit(window.get());
    data->bindControl(box, QStringLiteral("Notes"));
    EXPECT_EQ(box->toPlainText(), notes);
    struct Step {
        const char* button;
        const char* shown;
    };
    for (const Step& s : {Step{"Next", "Born at sea\nbaptised at Hull"}, Step{"Next", "Lived at Ely"}}) {
        SCOPED_TRACE(s.button);
        box->setFocus();
        // The last line is selected, replaced by the typed x and that x deleted, so the box is
        // edited with undo available; selecting the previous word then leaves a selection and a
        // cursor away from the start for the load to reset.
        box->moveCursor(QTextCursor::End);
        box->moveCursor(QTextCursor::StartOfLine, QTextCursor::KeepAnchor);
        QTest::keyClicks(box, "x");
        QTest::keyClick(box, Qt::Key_Backspace);
        box->moveCursor(QTextCursor::PreviousWord, QTextCursor::KeepAnchor);
        ASSERT_TRUE(box->document()->isUndoAvailable());
        press(data, s.button);
        EXPECT_EQ(box->toPlainText(), QString::fromLatin1(s.shown));
        EXPECT_EQ(box->textCursor().position(), 0);
        EXPECT_FALSE(box->textCursor().hasSelection());
        EXPECT_FALSE(box->document()->isUndoAvailable());
        EXPECT_FALSE(box->document()->isModified());
        EXPECT_FALSE(data->DataChanged(box));
    }
}

// Binding a box shows the record in that box alone: a box bound before keeps what was typed in it
// and its mark, and both go to the record at the next move.
TEST_F(GridTest, BindingABoxLeavesTheTypingInBoxesBoundBefore) {
    // Forename is bound while Surname holds unsaved typing; that binding must fill Forename alone.
    openGrid();
    auto* surname = new QLineEdit(window.get());
    data->bindControl(surname, QStringLiteral("Surname"));
    surname->selectAll();
    QTest::keyClicks(surname, "Xavier");
    auto* forename = new QLineEdit(window.get());
    data->bindControl(forename, QStringLiteral("Forename"));
    EXPECT_EQ(forename->text(), QStringLiteral("Anne"));
    EXPECT_FALSE(data->DataChanged(forename));
    EXPECT_EQ(surname->text(), QStringLiteral("Xavier"));
    EXPECT_TRUE(data->DataChanged(surname));
    press(data, "Next");
    EXPECT_EQ(stored("SELECT Surname FROM People WHERE Uniquekey = 1").toString(), QStringLiteral("Xavier"));
    EXPECT_EQ(surname->text(), QStringLiteral("Baker"));
    EXPECT_EQ(forename->text(), QStringLiteral("Bill"));
}
