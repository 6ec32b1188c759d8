// Listeners to moves: told once after each call that moved the recordset or changed its rows, with
// the call complete; safe to remove from inside their own call or to destroy the recordset in.
// Bookmarks of rows read without moving.

#include "DaoFixture.h"

#include "dao/Recordset.h"
#include "dao/Sql.h"

using daotest::DaoTest;
using daotest::errorOf;

namespace {

// Each test starts from the seeded MasterIndex rows in the fixture's database. The first test
// instead seeds a fresh file per case through the same static fill, so every case starts from
// identical rows.
class MoveListenerTest : public DaoTest {
protected:
    void SetUp() override {
        DaoTest::SetUp();
        fill(*db);
    }

    // Static so it can seed databases other than the fixture's own, such as the per-case files the
    // first test creates.
    static void fill(dao::Database& d) {
        test::seedMasterIndex(d);
    }

    // Dynaset so the cases can add, edit and delete through it. The Uniquekey order gives fixed
    // positions: the expected states show position 0 holding key 10 Smith, 1 key 11 O'Brien, and
    // so on up to position 4 holding key 14 smith.
    static std::unique_ptr<dao::Recordset> openByKey(dao::Database& d) {
        return d.OpenRecordset(QStringLiteral("Select * from MasterIndex order by Uniquekey"), dao::dbOpenDynaset);
    }
    std::unique_ptr<dao::Recordset> openByKey() { return openByKey(*db); }
};

// What a listener sees: position, rows, edit mode, and the current key and surname ("-" without a
// current record).
QString stateOf(dao::Recordset& rs) {
    // Starts as "-" and stays so unless there is a current record and no edit is open. After
    // AddNew, for example, position is 0 and mode is 2 but the record part stays "-".
    QString record = QStringLiteral("-");
    try {
        // Fields are read only with a current record and no edit in progress. A negative
        // AbsolutePosition (BOF, EOF, or after a Delete) leaves "-".
        if (rs.EditMode() == dao::dbEditNone && rs.AbsolutePosition() >= 0)
            record = rs.Fields("Uniquekey").Value().toString() + QLatin1Char(' ') + rs.Fields("Surname").Value().toString();
    } catch (const dao::DaoError&) {
        // A read that throws is reported as "error" rather than escaping into the recordset's
        // notify loop.
        record = QStringLiteral("error");
    }
    // For example, after MoveNext on a fresh openByKey recordset this gives "at 1 of 5 mode 0 11
    // O'Brien".
    return QStringLiteral("at %1 of %2 mode %3 %4").arg(rs.AbsolutePosition()).arg(rs.rowCount()).arg(rs.EditMode()).arg(record);
}

// One row of the table-driven test: an action on a recordset and what its listener must have seen.
struct MoveCase {
    const char* name;
    // Runs before the listener is attached, so moves made here are neither counted nor recorded.
    std::function<void(dao::Recordset&)> setup;   // before the listener is added
    std::function<void(dao::Recordset&)> act;
    // How often the listener must run during act alone.
    int calls;
    // An empty string means the listener never ran.
    const char* seen;                              // stateOf inside the last call
    int error = 0;                                 // the number act fails with
};

}  // namespace

TEST_F(MoveListenerTest, EachMoveOrChangeTellsTheListenerOnceWithTheCallComplete) {
    auto none = [](dao::Recordset&) {};
    // Builds a recordset action that jumps to a row by position. It is used both as setup and as
    // an act.
    auto toRow = [](long row) { return [row](dao::Recordset& rs) { rs.setAbsolutePosition(row); }; };
    // Cases with no move, a Find that misses, Edit alone, or a failing call expect 0 calls. Every
    // real move or row change expects exactly 1, even when it lands where it started (MoveFirst
    // from row 0) or falls off an end (position -1). Move(1, bookmarkAt(2)) counts from the
    // bookmarked row: 2 + 1 = 3, which holds Jones. setPercentPosition(50) of 5 rows lands on row
    // 2. After Update of a new record the current row stays key 10 and the count becomes 6.
    const MoveCase cases[] = {
        {"MoveNext", none, [](dao::Recordset& rs) { rs.MoveNext(); }, 1, "at 1 of 5 mode 0 11 O'Brien"},
        {"MovePrevious", toRow(3), [](dao::Recordset& rs) { rs.MovePrevious(); }, 1, "at 2 of 5 mode 0 12 Smyth"},
        {"MovePrevious past the first", none, [](dao::Recordset& rs) { rs.MovePrevious(); }, 1, "at -1 of 5 mode 0 -"},
        {"MoveLast", none, [](dao::Recordset& rs) { rs.MoveLast(); }, 1, "at 4 of 5 mode 0 14 smith"},
        {"MoveFirst onto the record it is on", none, [](dao::Recordset& rs) { rs.MoveFirst(); }, 1, "at 0 of 5 mode 0 10 Smith"},
        {"Move", none, [](dao::Recordset& rs) { rs.Move(3); }, 1, "at 3 of 5 mode 0 13 Jones"},
        {"Move from a bookmark", none, [](dao::Recordset& rs) { rs.Move(1, rs.bookmarkAt(2)); }, 1, "at 3 of 5 mode 0 13 Jones"},
        {"FindFirst", none, [](dao::Recordset& rs) { rs.FindFirst("Surname = " + dao::quote("O'Brien")); }, 1,
         "at 1 of 5 mode 0 11 O'Brien"},
        {"FindNext", none, [](dao::Recordset& rs) { rs.FindNext("Year = '1851'"); }, 1, "at 2 of 5 mode 0 12 Smyth"},
        {"FindLast", none, [](dao::Recordset& rs) { rs.FindLast("Year = '1851'"); }, 1, "at 2 of 5 mode 0 12 Smyth"},
        {"FindPrevious", toRow(4), [](dao::Recordset& rs) { rs.FindPrevious("Tag = 'Forename'"); }, 1, "at 3 of 5 mode 0 13 Jones"},
        {"a Find without a match", none, [](dao::Recordset& rs) { rs.FindFirst("Surname = 'Nobody'"); }, 0, ""},
        {"setBookmark", none, [](dao::Recordset& rs) { rs.setBookmark(rs.bookmarkAt(4)); }, 1, "at 4 of 5 mode 0 14 smith"},
        {"setAbsolutePosition", none, toRow(2), 1, "at 2 of 5 mode 0 12 Smyth"},
        {"setPercentPosition", none, [](dao::Recordset& rs) { rs.setPercentPosition(50); }, 1, "at 2 of 5 mode 0 12 Smyth"},
        {"AddNew", none, [](dao::Recordset& rs) { rs.AddNew(); }, 1, "at 0 of 5 mode 2 -"},
        {"CancelUpdate", [](dao::Recordset& rs) { rs.AddNew(); }, [](dao::Recordset& rs) { rs.CancelUpdate(); }, 1,
         "at 0 of 5 mode 0 10 Smith"},
        {"Update of a new record",
         [](dao::Recordset& rs) {
             rs.AddNew();
             rs.Fields("Uniquekey") = 15;
             rs.Fields("Surname") = QStringLiteral("Newman");
         },
         [](dao::Recordset& rs) { rs.Update(); }, 1, "at 0 of 6 mode 0 10 Smith"},
        {"Update of an edited record",
         [](dao::Recordset& rs) {
             rs.Edit();
             rs.Fields("Surname") = QStringLiteral("Smithers");
         },
         [](dao::Recordset& rs) { rs.Update(); }, 1, "at 0 of 5 mode 0 10 Smithers"},
        {"Edit alone", none, [](dao::Recordset& rs) { rs.Edit(); }, 0, ""},
        {"Delete", toRow(1), [](dao::Recordset& rs) { rs.Delete(); }, 1, "at -1 of 4 mode 0 -"},
        {"Requery", toRow(3), [](dao::Recordset& rs) { rs.Requery(); }, 1, "at 0 of 5 mode 0 10 Smith"},
        {"MoveNext past the end", toRow(4), [](dao::Recordset& rs) { rs.MoveNext(); }, 1, "at -1 of 5 mode 0 -"},
        {"MoveNext at the end fails and changes nothing",
         [](dao::Recordset& rs) {
             rs.MoveLast();
             rs.MoveNext();
         },
         [](dao::Recordset& rs) { rs.MoveNext(); }, 0, "", 3021},
        {"setBookmark with a foreign bookmark", none, [](dao::Recordset& rs) { rs.setBookmark("not a bookmark"); }, 0, "",
         3159},
    };
    // Numbers the per-case files Case1.mdb, Case2.mdb and so on, so no case sees another's
    // changes.
    int n = 0;
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case on its own copy of the records, as some of them change them.
        auto caseDb = dao::CreateDatabase(file(QStringLiteral("Case%1.mdb").arg(++n)));
        fill(*caseDb);
        auto rs = openByKey(*caseDb);
        // Setup first, so that for example the AddNew before CancelUpdate does not count as a
        // call.
        c.setup(*rs);
        int calls = 0;
        QString seen;
        // The lambda reads rs when it runs, so seen records the state as the listener found it.
        // Each call overwrites seen, so only the last call's state is kept.
        rs->addMoveListener([&] {
            ++calls;
            seen = stateOf(*rs);
        });
        // errorOf returns the number of the dao error the lambda threw, or 0 when it completed,
        // matching the default error of a MoveCase.
        EXPECT_EQ(errorOf([&] { c.act(*rs); }), c.error);
        // A failed call (error set) must leave calls at 0; only the next test shows a failure that
        // still notifies.
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(seen, QString::fromUtf8(c.seen));
    }
}

// The row with key 10 is removed by a statement outside the recordset. The recordset still holds
// it at position 0, where it reads as deleted.
TEST_F(MoveListenerTest, AFailedCallThatChangedTheRowsStillTellsTheListener) {
    auto rs = openByKey();
    db->Execute("DELETE FROM MasterIndex WHERE Uniquekey = 10");   // elsewhere: the row reads as deleted
    int calls = 0;
    // Starts at -1 so a listener that never ran cannot pass the check on rows.
    long rows = -1;
    rs->addMoveListener([&] {
        ++calls;
        rows = rs->rowCount();
    });
    // Delete of the already-deleted row fails with 3167. Yet the recordset dropped the row (5 rows
    // become 4), so the listener still runs once.
    EXPECT_EQ(errorOf([&] { rs->Delete(); }), 3167);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(rows, 4);
}

TEST_F(MoveListenerTest, SeekAndSetIndexOnATableRecordsetTellTheListener) {
    // Opened by name without a type, which makes a table-type recordset, the only kind Seek works
    // on.
    auto rs = db->OpenRecordset(QStringLiteral("MasterIndex"));
    QStringList seen;
    rs->addMoveListener([&] { seen << stateOf(*rs); });
    // Switching the index repositions to its first row, Jones, and that already counts as a move;
    // hence the first entry.
    rs->setIndex(QStringLiteral("Names"));
    rs->Seek(QStringLiteral("="), {QStringLiteral("Smyth")});
    // No row matches Nobody, so this Seek leaves the position alone and adds nothing to seen.
    rs->Seek(QStringLiteral("="), {QStringLiteral("Nobody")});
    // Names orders Jones, O'Brien, smith/Smith (equal without case), Smyth.
    EXPECT_EQ(seen, QStringList({"at 0 of 5 mode 0 13 Jones", "at 4 of 5 mode 0 12 Smyth"}));
}

// Removal during notification: a listener removing itself, and one added mid-call, must not
// disturb the others in that round.
TEST_F(MoveListenerTest, AListenerMayRemoveItselfAndOthersStillRun) {
    auto rs = openByKey();
    QStringList log;
    int self = 0;
    // The lambda captures self by reference, so it reads the id that addMoveListener returns here
    // before any move happens.
    self = rs->addMoveListener([&] {
        log << "once";
        rs->removeMoveListener(self);
    });
    int added = 0;
    // The id is kept so this listener can be removed by hand later in the test.
    const int second = rs->addMoveListener([&] {
        log << "second";
        // One added during a call waits for the next change.
        if (!added) added = rs->addMoveListener([&] { log << "added"; });
    });
    // Round one: once removes itself and still completes, then second runs and adds the third,
    // which must not run this round.
    rs->MoveNext();
    EXPECT_EQ(log, QStringList({"once", "second"}));
    log.clear();
    // Round two: once is gone, and the listener added during round one now runs after second.
    rs->MoveNext();
    EXPECT_EQ(log, QStringList({"second", "added"}));
    log.clear();
    rs->removeMoveListener(second);
    rs->removeMoveListener(added);
    rs->removeMoveListener(12345);   // unknown ids are ignored
    rs->MoveNext();
    EXPECT_TRUE(log.isEmpty());
}

// Removal of a listener that has not yet run in the current round, and destruction of the
// recordset from inside its own notification.
TEST_F(MoveListenerTest, AListenerMayRemoveTheOneAfterItOrDestroyTheRecordset) {
    auto rs = openByKey();
    QStringList log;
    int later = 0;
    // later is captured by reference and assigned before MoveNext, so this listener removes the
    // one added after it before that one's turn.
    rs->addMoveListener([&] {
        log << "first";
        rs->removeMoveListener(later);
    });
    later = rs->addMoveListener([&] { log << "later"; });
    rs->MoveNext();
    EXPECT_EQ(log, QStringList({"first"}));

    log.clear();
    // A second recordset, owned by doomed, which its own listener destroys.
    auto doomed = openByKey();
    doomed->addMoveListener([&] {
        log << "destroys";
        doomed.reset();
    });
    doomed->addMoveListener([&] { log << "after"; });
    // doomed is nulled by the listener, so the call goes through a raw pointer taken beforehand.
    dao::Recordset* raw = doomed.get();
    raw->MoveNext();   // returns normally though its recordset is gone
    EXPECT_EQ(doomed, nullptr);
    // The second listener, "after", never runs once the recordset is destroyed mid-round.
    EXPECT_EQ(log, QStringList({"destroys"}));
}

// An error thrown by one listener is held until every listener has run, then rethrown to the
// caller of the move.
TEST_F(MoveListenerTest, AListenersErrorReachesTheCallerOnceTheOthersRan) {
    auto rs = openByKey();
    QStringList log;
    rs->addMoveListener([&] {
        log << "throws";
        // 3021 is chosen only so that errorOf has a known number to see.
        throw dao::makeError(3021, QStringLiteral("test"));
    });
    rs->addMoveListener([&] { log << "runs"; });
    EXPECT_EQ(errorOf([&] { rs->MoveNext(); }), 3021);
    EXPECT_EQ(log, QStringList({"throws", "runs"}));
    EXPECT_EQ(rs->AbsolutePosition(), 1);   // the move itself stands
}

// A move made inside a listener triggers a nested notification before the outer call returns.
TEST_F(MoveListenerTest, AMoveInsideAListenerIsToldFromInsideIt) {
    auto rs = openByKey();
    QStringList log;
    rs->addMoveListener([&] {
        log << stateOf(*rs);
        // Move(10) leaves the recordset at EOF, and MoveLast from inside the listener notifies
        // again, nested. In that nested call the position is 4, not EOF, so the guard stops the
        // recursion after one more entry.
        if (rs->isEOF()) rs->MoveLast();
    });
    rs->Move(10);
    EXPECT_EQ(log, QStringList({"at -1 of 5 mode 0 -", "at 4 of 5 mode 0 14 smith"}));
}

// bookmarkAt and rowOf translate between rows and bookmarks without changing the current record or
// notifying.
TEST_F(MoveListenerTest, BookmarksOfRowsReadWithoutMoving) {
    auto rs = openByKey();
    // Position 1 is chosen so the current bookmark can be compared against bookmarkAt(1).
    rs->MoveNext();
    int calls = 0;
    rs->addMoveListener([&] { ++calls; });
    for (long row = 0; row < 5; ++row) {
        SCOPED_TRACE(row);
        const QByteArray bookmark = rs->bookmarkAt(row);
        ASSERT_FALSE(bookmark.isEmpty());
        EXPECT_EQ(rs->rowOf(bookmark), row);
    }
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(rs->AbsolutePosition(), 1);
    EXPECT_EQ(rs->bookmarkAt(1), rs->Bookmark());
    // Rows run 0 to 4, so both 5 and -1 are out of range and give an empty bookmark rather than an
    // error.
    EXPECT_TRUE(rs->bookmarkAt(5).isEmpty());
    EXPECT_TRUE(rs->bookmarkAt(-1).isEmpty());
    EXPECT_EQ(rs->rowOf("not a bookmark"), -1);

    // Rows after one deleted here move up; the deleted row's bookmark names no row.
    const QByteArray second = rs->bookmarkAt(1);
    const QByteArray fourth = rs->bookmarkAt(3);
    // Deletes the current row, row 1. Row 3 becomes row 2, and the bookmark of row 1 no longer
    // maps to any row.
    rs->Delete();
    EXPECT_EQ(rs->rowOf(second), -1);
    EXPECT_EQ(rs->rowOf(fourth), 2);
    EXPECT_EQ(rs->bookmarkAt(2), fourth);
    // Reading while a record is being added keeps the new record.
    rs->AddNew();
    EXPECT_EQ(rs->rowOf(rs->bookmarkAt(0)), 0);
    EXPECT_EQ(rs->EditMode(), dao::dbEditAdd);
    // Another recordset's bookmark names no row here.
    auto other = db->OpenRecordset(QStringLiteral("Select * from MasterIndex where Year = '1871'"), dao::dbOpenDynaset);
    EXPECT_EQ(rs->rowOf(other->bookmarkAt(0)), -1);
}
