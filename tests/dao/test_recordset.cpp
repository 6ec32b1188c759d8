// Recordsets: moving, counting, finding, bookmarks and positions, and changing records through them.

#include "DaoFixture.h"

#include "dao/Sql.h"

#include "RawSqliteTwin.h"

#include <functional>
#include <optional>

using daotest::DaoTest;
using daotest::errorOf;

namespace {

// Every test starts with the five seeded MasterIndex rows, keys 10 to 14, in the fixture's
// database.
class RecordsetTest : public DaoTest {
protected:
    void SetUp() override {
        DaoTest::SetUp();
        test::seedMasterIndex(*db);
    }
    // Walks from the first record to EOF collecting surnames, and leaves the recordset at EOF.
    QStringList surnames(dao::Recordset& rs) {
        QStringList out;
        // MoveFirst on an empty recordset throws 3021, so an empty one returns an empty list. A
        // dynaset's RecordCount counts only reached rows, so the EOF check is needed alongside the
        // count.
        if (rs.RecordCount() == 0 && rs.isEOF()) return out;
        rs.MoveFirst();
        while (!rs.isEOF()) {
            out << rs.Fields("Surname").Value().toString();
            rs.MoveNext();
        }
        return out;
    }
};

}  // namespace

// With no rows, BOF and EOF both hold, the position is -1, and moves and field reads throw 3021.
TEST_F(RecordsetTest, EmptyRecordsetIsAtBothEnds) {
    auto rs = db->OpenRecordset(QStringLiteral("Select * from MasterIndex where Year = '1700'"));
    EXPECT_TRUE(rs->isBOF());
    EXPECT_TRUE(rs->isEOF());
    EXPECT_EQ(rs->RecordCount(), 0);
    EXPECT_EQ(rs->AbsolutePosition(), -1);
    EXPECT_EQ(errorOf([&] { rs->MoveFirst(); }), 3021);
    EXPECT_EQ(errorOf([&] { rs->MoveNext(); }), 3021);
    EXPECT_EQ(errorOf([&] { rs->Fields("Surname").Value(); }), 3021);
}

// A dynaset's RecordCount counts the records reached so far: 1 at open, 2 after one MoveNext, the
// full 5 only after MoveLast. It does not shrink when moving back.
TEST_F(RecordsetTest, RecordCountIsExactAfterMoveLast) {
    auto rs = db->OpenRecordset(QStringLiteral("MasterIndex"), dao::dbOpenDynaset);
    EXPECT_EQ(rs->RecordCount(), 1);      // only the first record has been reached
    rs->MoveNext();
    EXPECT_EQ(rs->RecordCount(), 2);
    rs->MoveLast();
    EXPECT_EQ(rs->RecordCount(), 5);
    rs->MoveFirst();
    EXPECT_EQ(rs->RecordCount(), 5);
    // Opening by table name without a type gives dbOpenTable, whose count is complete immediately.
    auto table = db->OpenRecordset(QStringLiteral("MasterIndex"));   // a table-type recordset knows at once
    EXPECT_EQ(table->Type(), dao::dbOpenTable);
    EXPECT_EQ(table->RecordCount(), 5);
}

// The walk runs 10, then Move(3) to 13, then Move(-2) to 11, then two MovePrevious calls, one to
// 10 and one past the start to BOF. MovePrevious at BOF throws, while MoveNext from BOF comes back
// to 10. Move(10) overshoots to EOF instead of failing.
TEST_F(RecordsetTest, MovingWalksTheRecordsAndStopsAtTheEnds) {
    auto rs = db->OpenRecordset(QStringLiteral("Select * from MasterIndex order by Uniquekey"));
    EXPECT_EQ(rs->Fields("Uniquekey").Value().toInt(), 10);
    rs->Move(3);
    EXPECT_EQ(rs->Fields("Uniquekey").Value().toInt(), 13);
    rs->Move(-2);
    EXPECT_EQ(rs->Fields("Uniquekey").Value().toInt(), 11);
    rs->MovePrevious();
    rs->MovePrevious();
    EXPECT_TRUE(rs->isBOF());
    EXPECT_FALSE(rs->isEOF());
    EXPECT_EQ(errorOf([&] { rs->MovePrevious(); }), 3021);
    rs->MoveNext();
    EXPECT_EQ(rs->Fields("Uniquekey").Value().toInt(), 10);
    rs->Move(10);
    EXPECT_TRUE(rs->isEOF());
    EXPECT_EQ(errorOf([&] { rs->Fields("Surname").Value(); }), 3021);
}

TEST_F(RecordsetTest, OrderAndTextComparisonFollowTheEngine) {
    // 'SMITH' matches both smith and Smith, so text comparison ignores case. Forename order puts
    // key 14 (smith) before key 10 (Smith).
    auto rs = db->OpenRecordset(QStringLiteral("Select * from MasterIndex where Surname = 'SMITH' order by Forename"));
    EXPECT_EQ(surnames(*rs), (QStringList{QStringLiteral("smith"), QStringLiteral("Smith")}));
    auto sorted = db->OpenRecordset(QStringLiteral("Select * from MasterIndex order by Surname desc, Forename"));
    // With Surname descending, Smyth sorts first of the five.
    EXPECT_EQ(surnames(*sorted).first(), QStringLiteral("Smyth"));
}

TEST_F(RecordsetTest, FindRunsInRecordsetOrderAndKeepsThePositionOnNoMatch) {
    // Descending key order, so Finds run 14 down to 10. The Year 1851 rows found here are 12 and
    // then 10.
    auto rs = db->OpenRecordset(QStringLiteral("Select * from MasterIndex order by Uniquekey desc"));
    rs->FindFirst(QStringLiteral("Year = '1851'"));
    ASSERT_FALSE(rs->NoMatch());
    EXPECT_EQ(rs->Fields("Uniquekey").Value().toInt(), 12);
    rs->FindNext(QStringLiteral("Year = '1851'"));
    EXPECT_EQ(rs->Fields("Uniquekey").Value().toInt(), 10);
    // No 1851 row follows key 10 in this order, so NoMatch is set and the position is kept.
    rs->FindNext(QStringLiteral("Year = '1851'"));
    EXPECT_TRUE(rs->NoMatch());
    EXPECT_EQ(rs->Fields("Uniquekey").Value().toInt(), 10);   // stays where it was
    rs->FindPrevious(QStringLiteral("Year = '1851'"));
    EXPECT_EQ(rs->Fields("Uniquekey").Value().toInt(), 12);
    // ? in Like matches one character, so Smith, Smyth and smith all qualify. The last of these in
    // descending order is key 10.
    rs->FindLast(QStringLiteral("Surname Like 'Sm?th'"));
    EXPECT_EQ(rs->Fields("Uniquekey").Value().toInt(), 10);
    // Criteria as the windows build them: Str() puts a blank before the number.
    rs->FindFirst(QStringLiteral("Uniquekey =  13 and Tag = 'Forename'"));
    EXPECT_EQ(rs->Fields("Surname").Value().toString(), QStringLiteral("Jones"));
    // dao::quote turns O'Brien into a usable literal, whereas the raw 'O'Brien' in
    // CriteriaErrorsKeepTheirNumbers fails with 3077.
    rs->FindFirst(QStringLiteral("Surname = ") + dao::quote(QStringLiteral("O'Brien")) + QStringLiteral(" and Forename = 'Mary'"));
    EXPECT_FALSE(rs->NoMatch());
    EXPECT_EQ(rs->Fields("Uniquekey").Value().toInt(), 11);
}

// Values given for ? marks are bound, never pasted into the criteria. Text built to look like SQL
// therefore matches nothing, and Null matches no row.
TEST_F(RecordsetTest, FindWithValuesBindsEachValueAsAValue) {
    struct Case {
        const char* criteria;
        QVariantList values;
        int found;   // Uniquekey of the first match in Uniquekey order, -1 for none
    };
    const Case cases[] = {
        {"Uniquekey = ? and Tag = ?", {13, QStringLiteral("Forename")}, 13},
        {"Uniquekey = ? and Tag = ?", {12, QStringLiteral("Forename")}, -1},
        {"Uniquekey = ? and Tag = ?", {12, QStringLiteral("Mother")}, 12},
        {"Surname = ? and Forename = ?", {QStringLiteral("O'Brien"), QStringLiteral("Mary")}, 11},
        {"Surname = ? and Forename = ?", {QStringLiteral("o'brien"), QStringLiteral("MARY")}, 11},
        {"Surname = ?", {QStringLiteral("x' or 'a'='a")}, -1},
        {"Surname = ?", {QStringLiteral("Jones') or ('a' = 'a")}, -1},
        {"Surname = ?", {QVariant()}, -1},
        {"Surname Like ? and Year = ?", {QStringLiteral("Sm?th"), QStringLiteral("1881")}, 14},
        {"Year = ? or Uniquekey = ?", {QStringLiteral("1871"), 0}, 13},
    };
    // One recordset searched with every case in turn (the same criteria with new values must not
    // give the last search's answer), each case also on a fresh recordset, which searches without
    // reading the keyset, and on a table-order one moved to its end.
    auto shared = db->OpenRecordset(QStringLiteral("Select * from MasterIndex order by Uniquekey"));
    // The shared recordset starts at its last row, so a FindFirst that succeeds has to search from
    // the first row rather than from the position.
    shared->MoveLast();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.criteria + (QStringLiteral(" ") + c.values.value(0).toString()).toStdString());
        auto fresh = db->OpenRecordset(QStringLiteral("Select * from MasterIndex order by Uniquekey"));
        // No ORDER BY here, so this recordset is in table order; found is defined in Uniquekey
        // order, so every case expects the same key in this order too.
        auto table = db->OpenRecordset(QStringLiteral("MasterIndex"), dao::dbOpenDynaset);
        table->MoveLast();
        for (dao::Recordset* rs : {shared.get(), fresh.get(), table.get()}) {
            // Kept so a miss can be checked to leave the position where it was, whichever of the
            // three recordsets this is.
            const QVariant before = rs->Fields("Uniquekey").Value();
            rs->FindFirst(QString::fromLatin1(c.criteria), c.values);
            EXPECT_EQ(rs->NoMatch(), c.found < 0);
            EXPECT_EQ(rs->Fields("Uniquekey").Value(), c.found < 0 ? before : QVariant(c.found));
        }
    }
    // Searching on and back keeps to the order.
    const QVariantList smiths{QStringLiteral("Sm*")};
    auto rs = db->OpenRecordset(QStringLiteral("Select * from MasterIndex order by Uniquekey"));
    rs->FindFirst(QStringLiteral("Surname Like ?"), smiths);
    EXPECT_EQ(rs->Fields("Uniquekey").Value().toInt(), 10);
    rs->FindNext(QStringLiteral("Surname Like ?"), smiths);
    EXPECT_EQ(rs->Fields("Uniquekey").Value().toInt(), 12);
    rs->FindLast(QStringLiteral("Surname Like ?"), smiths);
    EXPECT_EQ(rs->Fields("Uniquekey").Value().toInt(), 14);
    rs->FindPrevious(QStringLiteral("Surname Like ?"), smiths);
    EXPECT_EQ(rs->Fields("Uniquekey").Value().toInt(), 12);
    // New values under the same criteria: searching forward from 12 for Jo* lands on 13, Jones.
    rs->FindNext(QStringLiteral("Surname Like ?"), {QStringLiteral("Jo*")});
    EXPECT_EQ(rs->Fields("Uniquekey").Value().toInt(), 13);
    // The number of values must match the marks.
    EXPECT_EQ(errorOf([&] { rs->FindFirst(QStringLiteral("Uniquekey = ? and Tag = ?"), {13}); }), 3061);
    EXPECT_EQ(errorOf([&] { rs->FindFirst(QStringLiteral("Uniquekey = ?"), {13, 14}); }), 3001);
    EXPECT_EQ(errorOf([&] { rs->FindFirst(QStringLiteral("Nosuchfield = ?"), {13}); }), 3070);
    auto tableType = db->OpenRecordset(QStringLiteral("MasterIndex"), dao::dbOpenTable);
    EXPECT_EQ(errorOf([&] { tableType->FindFirst(QStringLiteral("Uniquekey = ?"), {13}); }), 3251);
}

// Each kind of malformed criteria must surface its own error number rather than a generic failure.
TEST_F(RecordsetTest, CriteriaErrorsKeepTheirNumbers) {
    auto rs = db->OpenRecordset(QStringLiteral("MasterIndex"), dao::dbOpenDynaset);
    EXPECT_EQ(errorOf([&] { rs->FindFirst(QStringLiteral("Surname = 'O'Brien'")); }), 3077);   // an unquoted apostrophe
    EXPECT_EQ(errorOf([&] { rs->FindFirst(QStringLiteral("Nosuchfield = 1")); }), 3070);
    EXPECT_EQ(errorOf([&] { rs->FindFirst(QStringLiteral("Uniquekey = ")); }), 3077);
    auto table = db->OpenRecordset(QStringLiteral("MasterIndex"), dao::dbOpenTable);
    EXPECT_EQ(errorOf([&] { table->FindFirst(QStringLiteral("Uniquekey = 1")); }), 3251);
}

// From MoveLast (position 4), Move(-2) goes to position 2, key 12. The bookmark taken there must
// keep naming that record through the add and the delete that follow.
TEST_F(RecordsetTest, BookmarksAndPositionsSurviveAddAndDelete) {
    auto rs = db->OpenRecordset(QStringLiteral("Select * from MasterIndex order by Uniquekey"));
    rs->MoveLast();
    rs->Move(-2);                                           // Uniquekey 12
    const QByteArray mark = rs->Bookmark();
    EXPECT_EQ(rs->AbsolutePosition(), 2);
    rs->AddNew();
    rs->Fields("Surname") = QStringLiteral("Brown");
    // Key 5 would sort first, but the new record is added at the end rather than re-sorted, as the
    // count of 6 and position 5 then show.
    rs->Fields("Uniquekey") = 5;
    rs->Update();
    // The current record is still the one before AddNew; the new one joins the end.
    EXPECT_EQ(rs->Fields("Uniquekey").Value().toInt(), 12);
    EXPECT_EQ(rs->RecordCount(), 6);
    rs->setBookmark(rs->LastModified());
    EXPECT_EQ(rs->Fields("Surname").Value().toString(), QStringLiteral("Brown"));
    EXPECT_EQ(rs->AbsolutePosition(), 5);
    rs->setAbsolutePosition(0);
    // Deletes row 0, key 10. The row stays current but unreadable until the next move.
    rs->Delete();
    EXPECT_EQ(errorOf([&] { rs->Fields("Surname").Value(); }), 3167);   // the deleted record is still current
    // MoveNext from the deleted row goes to key 11, which is now at position 0 because the rows
    // after the deleted one moved up.
    rs->MoveNext();
    EXPECT_EQ(rs->Fields("Uniquekey").Value().toInt(), 11);
    EXPECT_EQ(rs->AbsolutePosition(), 0);
    EXPECT_EQ(rs->RecordCount(), 5);
    rs->setBookmark(mark);
    EXPECT_EQ(rs->Fields("Uniquekey").Value().toInt(), 12);
    // The record with key 12 moved up from position 2 to 1 after the delete, yet the bookmark
    // still finds it.
    EXPECT_EQ(rs->AbsolutePosition(), 1);
    rs->MoveFirst();
    EXPECT_EQ(rs->Fields("Uniquekey").Value().toInt(), 11);
    EXPECT_EQ(errorOf([&] { rs->setBookmark(QByteArray("nonsense")); }), 3159);
    // Five rows remain, so valid positions are 0 to 4 and 5 is refused with 3001.
    EXPECT_EQ(errorOf([&] { rs->setAbsolutePosition(5); }), 3001);
}

// A row deleted by a separate statement stays in the recordset's key list. It reads and edits as
// deleted until Requery drops it.
TEST_F(RecordsetTest, RowsDeletedElsewhereReadAsDeleted) {
    auto rs = db->OpenRecordset(QStringLiteral("Select * from MasterIndex order by Uniquekey"));
    // The lowercase i in Masterindex and the double blank still reach the row, as the count of 1
    // shows.
    db->Execute(QStringLiteral("Delete * from Masterindex where Uniquekey =  11"));
    EXPECT_EQ(db->RecordsAffected(), 1);
    rs->MoveNext();
    EXPECT_EQ(errorOf([&] { rs->Fields("Surname").Value(); }), 3167);
    EXPECT_EQ(errorOf([&] { rs->Edit(); }), 3167);
    rs->MoveNext();
    EXPECT_EQ(rs->Fields("Uniquekey").Value().toInt(), 12);
    // After Requery only the first row has been reached, so the count reads 1 until MoveLast
    // counts all 4.
    rs->Requery();
    EXPECT_EQ(rs->RecordCount(), 1);
    rs->MoveLast();
    EXPECT_EQ(rs->RecordCount(), 4);
}

TEST_F(RecordsetTest, EditUpdateCancelAndEditMode) {
    auto rs = db->OpenRecordset(QStringLiteral("Select * from MasterIndex order by Uniquekey"));
    // Setting a field or calling Update without Edit or AddNew first fails with 3020.
    EXPECT_EQ(errorOf([&] { rs->Fields("Surname") = QStringLiteral("X"); }), 3020);
    EXPECT_EQ(errorOf([&] { rs->Update(); }), 3020);
    rs->Edit();
    EXPECT_EQ(rs->EditMode(), dao::dbEditInProgress);
    rs->Fields("Surname") = QStringLiteral("Smithe");
    EXPECT_EQ(rs->Fields("Surname").Value().toString(), QStringLiteral("Smithe"));
    // CancelUpdate drops the pending value, and the field shows the stored Smith again.
    rs->CancelUpdate();
    EXPECT_EQ(rs->EditMode(), dao::dbEditNone);
    EXPECT_EQ(rs->Fields("Surname").Value().toString(), QStringLiteral("Smith"));
    rs->Edit();
    rs->Fields("Surname") = QStringLiteral("Smithe");
    rs->Update();
    EXPECT_EQ(rs->Fields("Surname").Value().toString(), QStringLiteral("Smithe"));
    // After Update of an edit, LastModified names the edited record, which is still current.
    EXPECT_EQ(rs->LastModified(), rs->Bookmark());
    rs->Edit();
    rs->Fields("Surname") = QStringLiteral("Lost");
    rs->MoveNext();                                        // moving drops an unsaved edit
    rs->MovePrevious();
    EXPECT_EQ(rs->Fields("Surname").Value().toString(), QStringLiteral("Smithe"));
    rs->AddNew();
    EXPECT_EQ(rs->EditMode(), dao::dbEditAdd);
    // A new record's fields start Null.
    EXPECT_TRUE(rs->Fields("Surname").isNull());
}

// An edit writes the columns whose value it changed, however many fields were set: an UPDATE
// trigger on a column fires only when its column is written.
TEST_F(RecordsetTest, AnEditWritesOnlyTheFieldsWhoseValueItChanged) {
    // Every column written fires a trigger that logs the column's name into Written. The log then
    // shows exactly which columns the Update wrote.
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, QVariant>> set;
        const char* written;   // the columns written, in name order
        const char* after;     // Surname, Forename, Familyref and the birth year as stored, with their types
    };
    const Case cases[] = {
        {"each field set to what it holds", {{"Surname", "Smith"}, {"Forename", "John"}, {"Uniquekey", 10}, {"CalculatedBirthYear", 0}},
         "", "text:Smith text:John null: integer:0"},
        {"a name in other capitals", {{"Surname", "SMITH"}, {"Forename", "John"}}, "Surname", "text:SMITH text:John null: integer:0"},
        {"a name changed back to Null", {{"Forename", QVariant()}}, "Forename", "text:Smith null: null: integer:0"},
        {"an empty text where there was Null", {{"Familyref", ""}}, "Familyref", "text:Smith text:John text: integer:0"},
        {"a number given as its text", {{"CalculatedBirthYear", "0"}}, "", "text:Smith text:John null: integer:0"},
        {"a number changed", {{"CalculatedBirthYear", 1851}, {"Surname", "Smith"}}, "CalculatedBirthYear",
         "text:Smith text:John null: integer:1851"},
    };
    {
        // A direct handle on the same database file, used to add the triggers and the Written log
        // table.
        bench::RawDatabase raw(file("Ruravar.mdb"));
        raw.exec(QStringLiteral("CREATE TABLE Written (Field TEXT)"));
        for (const char* column : {"Surname", "Forename", "Familyref", "Uniquekey", "CalculatedBirthYear"})
            raw.exec(QStringLiteral("CREATE TRIGGER Written%1 AFTER UPDATE OF %1 ON MasterIndex BEGIN "
                                    "INSERT INTO Written VALUES ('%1'); END").arg(QString::fromLatin1(column)));
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            bench::RawDatabase raw(file("Ruravar.mdb"));
            raw.exec(QStringLiteral("UPDATE MasterIndex SET Surname = 'Smith', Forename = 'John', Familyref = NULL, "
                                    "CalculatedBirthYear = 0 WHERE Uniquekey = 10"));
            raw.exec(QStringLiteral("DELETE FROM Written"));
        }
        auto rs = db->OpenRecordset(QStringLiteral("Select * from MasterIndex where Uniquekey = 10"), dao::dbOpenDynaset);
        rs->Edit();
        for (const auto& [field, value] : c.set) rs->Fields(QString::fromLatin1(field)) = value;
        rs->Update();
        EXPECT_EQ(rs->EditMode(), dao::dbEditNone);
        bench::RawDatabase raw(file("Ruravar.mdb"));
        // Sorted names joined with commas, or an empty string when nothing was logged. For
        // example, the "a number changed" case gives "CalculatedBirthYear".
        EXPECT_EQ(raw.run(QStringLiteral("SELECT ifnull(group_concat(Field, ','), '') FROM (SELECT Field FROM Written ORDER BY Field)"), {})
                      .value(0).toString(),
                  QString::fromLatin1(c.written));
        // typeof reports how each value is stored, so an integer written back as text would show
        // up as text rather than integer.
        EXPECT_EQ(raw.run(QStringLiteral("SELECT typeof(Surname) || ':' || ifnull(Surname, '') || ' ' || typeof(Forename) || ':' || "
                                         "ifnull(Forename, '') || ' ' || typeof(Familyref) || ':' || ifnull(Familyref, '') || ' ' || "
                                         "typeof(CalculatedBirthYear) || ':' || CalculatedBirthYear FROM MasterIndex WHERE Uniquekey = 10"),
                          {})
                      .value(0).toString(),
                  QString::fromLatin1(c.after));
        // What the recordset shows after the write is what is stored.
        EXPECT_EQ(rs->Fields("Surname").Value().toString(), raw.run(QStringLiteral("SELECT Surname FROM MasterIndex WHERE Uniquekey = 10"), {}).value(0).toString());
    }
}

// After its own write a recordset shows each field as a fresh read of the file would, whatever
// the column made of the value written, and a trigger's change to the row is seen too.
TEST_F(RecordsetTest, AfterAWriteTheRecordShowsWhatIsStored) {
    // One row holding a column of each kind. The trigger added below bumps Whole whenever Words is
    // written, so that a write's side effect must show in the record too.
    db->Execute(QStringLiteral("Create Table Kinds (Id Long, Whole Long, Words Text(50), Amount Double, Happened DateTime, Flag YesNo)"));
    db->Execute(QStringLiteral("Insert Into Kinds Values (1, 7, 'seven', 7.5, #3/12/1851#, 0)"));
    {
        bench::RawDatabase raw(file("Ruravar.mdb"));
        raw.exec(QStringLiteral("CREATE TRIGGER Counted AFTER UPDATE OF Words ON Kinds BEGIN "
                                "UPDATE Kinds SET Whole = Whole + 1 WHERE rowid = new.rowid; END"));
    }
    struct Case {
        const char* name;
        const char* field;
        QVariant value;
    };
    // The cases run in turn on the same row, each building on the last. After each one every field
    // must equal, in value and in type, what a freshly opened recordset reads.
    const Case cases[] = {
        {"a whole number given as text where there was Null", "Whole", QStringLiteral("12")},
        {"a number into a text", "Amount", 3},
        {"a whole number into a double", "Amount", 4},
        {"a fraction", "Amount", 2.25},
        {"a date given as text", "Happened", QStringLiteral("14 Apr 1852")},
        {"a Yes/No", "Flag", true},
        {"a text changed, which the trigger follows", "Words", QStringLiteral("eight")},
        {"a text made Null, which the trigger follows", "Words", QVariant()},
    };
    const QStringList fields{"Id", "Whole", "Words", "Amount", "Happened", "Flag"};
    // Inside a transaction Edit takes the row from the cache; outside it reads it afresh.
    for (const bool inTransaction : {false, true}) {
        SCOPED_TRACE(inTransaction ? "in a transaction" : "no transaction");
        // Resets the row at the start of each pass so both passes begin from the same values.
        db->Execute(QStringLiteral("Update Kinds Set Whole = Null, Words = 'seven', Amount = 7.5"));
        std::optional<dao::Transaction> txn;
        // Only the second pass runs inside a transaction; the optional keeps the first pass
        // without one.
        if (inTransaction) txn.emplace();
        auto rs = db->OpenRecordset(QStringLiteral("Kinds"), dao::dbOpenDynaset);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            rs->Edit();
            rs->Fields(QString::fromLatin1(c.field)) = c.value;
            rs->Update();
            // Opened after the write, so it reads the stored row rather than anything the first
            // recordset cached.
            auto fresh = db->OpenRecordset(QStringLiteral("Kinds"), dao::dbOpenDynaset);
            for (const QString& f : fields) {
                SCOPED_TRACE(f.toStdString());
                const QVariant shown = rs->Fields(f).Value();
                const QVariant stored = fresh->Fields(f).Value();
                EXPECT_EQ(shown, stored);
                EXPECT_EQ(shown.typeId(), stored.typeId());
            }
        }
        // Committed only after every case, so the whole second pass runs inside one transaction.
        if (txn) txn->commit();
    }
}

// Inside a transaction Edit takes a row read there from the cache, unless anything was written
// since; a change made to the row after such an Edit still refuses its write, one to another row not.
TEST_F(RecordsetTest, InATransactionAnEditFromTheCacheSeesAndRefusesChangesMadeMeanwhile) {
    const QString source = QStringLiteral("Select * from MasterIndex order by Uniquekey");
    // The two recordsets share one transaction over the same rows. other makes the meanwhile
    // changes.
    dao::Transaction txn;
    auto rs = db->OpenRecordset(source, dao::dbOpenDynaset);
    auto other = db->OpenRecordset(source, dao::dbOpenDynaset);
    // Moves to a row and writes Place through a full Edit and Update cycle.
    auto setPlace = [](dao::Recordset& r, long at, const QString& place) {
        r.setAbsolutePosition(at);
        r.Edit();
        r.Fields("Place") = place;
        r.Update();
    };
    const QString first = rs->Fields("Surname").Value().toString();

    // other writes row 0 before rs edits it, so rs's Edit must not reuse a stale cached copy of
    // that row.
    setPlace(*other, 0, QStringLiteral("Before the edit"));
    rs->Edit();
    EXPECT_EQ(rs->Fields("Place").Value().toString(), QStringLiteral("Before the edit"));
    rs->CancelUpdate();

    rs->Requery();
    ASSERT_EQ(rs->Fields("Surname").Value().toString(), first);
    rs->Edit();
    // other changes the row rs has open for edit. rs's Update must then refuse with 3197, and it
    // also ends the edit.
    setPlace(*other, 0, QStringLiteral("During the edit"));
    rs->Fields("Surname") = QStringLiteral("Changed");
    EXPECT_EQ(errorOf([&] { rs->Update(); }), 3197);
    EXPECT_EQ(rs->EditMode(), dao::dbEditNone);

    rs->Requery();
    rs->Edit();
    // A change to a different row, row 1, does not block rs's write to row 0.
    setPlace(*other, 1, QStringLiteral("Another row"));
    rs->Fields("Surname") = QStringLiteral("Changed");
    rs->Update();
    EXPECT_EQ(rs->Fields("Surname").Value().toString(), QStringLiteral("Changed"));
    // Place shows what other wrote to row 0 earlier, "During the edit", so the successful write
    // carried no stale Place back.
    EXPECT_EQ(rs->Fields("Place").Value().toString(), QStringLiteral("During the edit"));
    txn.commit();
    // A separate snapshot opened after commit confirms that the change was stored.
    auto fresh = db->OpenRecordset(source, dao::dbOpenSnapshot);
    EXPECT_EQ(fresh->Fields("Surname").Value().toString(), QStringLiteral("Changed"));
}

// Moving about can leave a row cached twice (read alone, then inside a block read backwards): the
// value written shows whichever copy is read.
TEST_F(RecordsetTest, AWrittenValueShowsInEveryCachedCopyOfTheRow) {
    db->Execute(QStringLiteral("Create Table Rows (Id Long, Words Text(20))"));
    // Six rows with Ids 0 to 5 and texts "row 0" to "row 5".
    for (int i = 0; i < 6; ++i) db->Execute(QStringLiteral("Insert Into Rows Values (%1, 'row %1')").arg(i));
    auto rs = db->OpenRecordset(QStringLiteral("Select * from Rows order by Id"), dao::dbOpenDynaset);
    for (long p : {2, 4, 3, 2}) {   // row 2 alone, row 4 alone, rows 0 to 3 backwards, row 2 again
        rs->setAbsolutePosition(p);
        ASSERT_EQ(rs->Fields("Id").Value().toInt(), p);
    }
    rs->Edit();
    rs->Fields("Words") = QStringLiteral("written");
    rs->Update();
    // Shown at once through the current copy of row 2.
    EXPECT_EQ(rs->Fields("Words").Value().toString(), QStringLiteral("written"));
    rs->setAbsolutePosition(1);
    // Moving away and back makes the read come from another cached copy, which must also show the
    // written value.
    rs->setAbsolutePosition(2);
    EXPECT_EQ(rs->Fields("Words").Value().toString(), QStringLiteral("written"));
}

// Reading in sequence hands a short text that comes again in a column out as the text read before
// it: every record still shows its own text, whatever came before it in the walk (many different
// texts taking turns, texts just within and just beyond the length that is shared, counted in
// bytes of UTF-8 not in characters, texts that differ only at the end, blank and Null), forwards
// and backwards.
TEST_F(RecordsetTest, ReadingInSequenceGivesEachRecordItsOwnTexts) {
    QVariantList texts;
    // One hundred distinct short texts. Several of them take turns in each column, so a text
    // reused from the previous row would show up as wrong.
    for (int i = 0; i < 100; ++i) texts << QStringLiteral("w%1").arg(i);
    // 32 and 33 'a's sit on either side of 32, and 31 'a's plus 'b' differs only in its last
    // character. Each é is two bytes in UTF-8, so 16, 17 and 15 plus 'e' sit at 32, 34 and 31
    // bytes despite counting fewer characters.
    texts << QString(32, QLatin1Char('a')) << QString(33, QLatin1Char('a')) << QString(31, QLatin1Char('a')) + QLatin1Char('b')
          << QString(16, QChar(0x00E9)) << QString(17, QChar(0x00E9)) << QString(15, QChar(0x00E9)) + QLatin1Char('e')
          << QStringLiteral("Łoś") << QStringLiteral("Los") << QStringLiteral("O'Brien") << QStringLiteral("abc1")
          << QStringLiteral("abc2") << QString(QLatin1String("")) << QStringLiteral(" ") << QVariant();
    // n is 114: 100 short texts, 3 'a' texts, 3 é texts, 6 others, a blank and Null.
    const int n = static_cast<int>(texts.size());
    const int rows = 900;
    db->Execute(QStringLiteral("Create Table Texts (Id Long, Words Text(100), Other Text(100))"));
    {
        dao::Transaction txn;
        // Append-only, and all inside one transaction, for the 900 inserts.
        auto add = db->OpenRecordset(QStringLiteral("Texts"), dao::dbOpenDynaset, dao::dbAppendOnly);
        for (int i = 0; i < rows; ++i) {
            add->AddNew();
            add->Fields("Id") = i;
            // The two columns use different index patterns so they rarely repeat together. For
            // example, i = 20 gives Words texts[140 % 114] = "w26" and Other texts[403 % 114] =
            // "w61".
            add->Fields("Words") = texts[(i * 7) % n];
            add->Fields("Other") = texts[(i * i + 3) % n];
            add->Update();
        }
        txn.commit();
    }
    // Each row's Id gives back the indexes used when it was written, so every row can be checked
    // in whatever order the walk reaches it.
    auto expectRow = [&](dao::Recordset& rs) {
        const int i = rs.Fields("Id").Value().toInt();
        ASSERT_EQ(rs.Fields("Words").Value(), texts[(i * 7) % n]) << i;
        ASSERT_EQ(rs.Fields("Other").Value(), texts[(i * i + 3) % n]) << i;
    };
    // Table order, then Words order, which places equal texts next to each other.
    for (const QString order : {QStringLiteral(""), QStringLiteral(" order by Words, Id")}) {
        SCOPED_TRACE(order.toStdString());
        auto rs = db->OpenRecordset(QStringLiteral("Select * from Texts") + order, dao::dbOpenDynaset);
        int seen = 0;
        for (; !rs->isEOF(); rs->MoveNext(), ++seen) expectRow(*rs);
        EXPECT_EQ(seen, rows);
        rs->MoveLast();
        // The same check walking backwards from the last row to BOF.
        for (seen = 0; !rs->isBOF(); rs->MovePrevious(), ++seen) expectRow(*rs);
        EXPECT_EQ(seen, rows);
    }
}

// An edit that sets nothing checks nothing: the record is read again afterwards unless the file
// provably stayed as Edit read it (inside one transaction, nothing written, committed or rolled back).
TEST_F(RecordsetTest, AnEditThatSetsNothingShowsChangesMadeWhileItWasOpen) {
    auto place = [](dao::Recordset& r) { return r.Fields("Place").Value().toString(); };
    // Resets Place to Before, then opens row 10 and calls Edit. It runs between, updates without
    // setting any field, and returns the Place the recordset then shows.
    auto edited = [&](const char* name, const std::function<void(dao::Recordset&)>& between) {
        SCOPED_TRACE(name);
        db->Execute(QStringLiteral("Update MasterIndex Set Place = 'Before' Where Uniquekey = 10"));
        auto rs = db->OpenRecordset(QStringLiteral("Select * from MasterIndex where Uniquekey = 10"), dao::dbOpenDynaset);
        EXPECT_EQ(place(*rs), QStringLiteral("Before"));
        rs->Edit();
        between(*rs);
        rs->Update();
        return place(*rs);
    };
    // Writes After to the same row through a second recordset while the first one's edit is open.
    auto writtenBySecondRecordset = [&](dao::Recordset&) {
        auto other = db->OpenRecordset(QStringLiteral("Select * from MasterIndex where Uniquekey = 10"), dao::dbOpenDynaset);
        other->Edit();
        other->Fields("Place") = QStringLiteral("After");
        other->Update();
    };
    EXPECT_EQ(edited("another recordset, no transaction", writtenBySecondRecordset), QStringLiteral("After"));
    {
        dao::Transaction txn;
        EXPECT_EQ(edited("another recordset, in a transaction", writtenBySecondRecordset), QStringLiteral("After"));
        // Inside one transaction with nothing written meanwhile, the Edit's copy stands, so Before
        // is kept.
        EXPECT_EQ(edited("nothing meanwhile, in a transaction", [](dao::Recordset&) {}), QStringLiteral("Before"));
        txn.commit();
    }
    EXPECT_EQ(edited("another program, no transaction",
                     [&](dao::Recordset&) {
                         // A separate connection to the file changes the row outside this
                         // program's own recordsets.
                         bench::RawDatabase other(file("Ruravar.mdb"));
                         other.exec(QStringLiteral("UPDATE MasterIndex SET Place = 'After' WHERE Uniquekey = 10"));
                     }),
              QStringLiteral("After"));
    // Edit reads a change of an inner transaction that is then rolled back.
    {
        dao::Transaction outer;
        db->Execute(QStringLiteral("Update MasterIndex Set Place = 'Before' Where Uniquekey = 10"));
        auto rs = db->OpenRecordset(QStringLiteral("Select * from MasterIndex where Uniquekey = 10"), dao::dbOpenDynaset);
        {
            // Ends at its block without commit. The 'Undone' that Edit read is then gone, and the
            // empty Update's re-read shows Before again.
            dao::Transaction inner;
            db->Execute(QStringLiteral("Update MasterIndex Set Place = 'Undone' Where Uniquekey = 10"));
            rs->Edit();
            EXPECT_EQ(place(*rs), QStringLiteral("Undone"));
        }
        rs->Update();
        EXPECT_EQ(place(*rs), QStringLiteral("Before"));
        outer.commit();
    }
}

TEST_F(RecordsetTest, DuplicateKeysAreRefused) {
    // A unique index over Uniquekey and Tag is added to the table before the recordset opens.
    dao::TableDef& td = db->TableDefs(QStringLiteral("MasterIndex"));
    auto key = td.CreateIndex(QStringLiteral("Entry"));
    key->setUnique(true);
    key->Fields().Append(key->CreateField(QStringLiteral("Uniquekey")));
    key->Fields().Append(key->CreateField(QStringLiteral("Tag")));
    td.Indexes().Append(std::move(key));
    auto rs = db->OpenRecordset(QStringLiteral("MasterIndex"), dao::dbOpenDynaset);
    rs->AddNew();
    rs->Fields("Uniquekey") = 10;
    // Key 10 already has a row whose Tag differs only in case, so this collides.
    rs->Fields("Tag") = QStringLiteral("FORENAME");   // unique without regard to case, as the engine's indexes are
    EXPECT_EQ(errorOf([&] { rs->Update(); }), 3022);
    // The refused Update throws 3022 and leaves the new record in dbEditAdd mode.
    EXPECT_EQ(rs->EditMode(), dao::dbEditAdd);         // the record stays in edit after a refused write
}

TEST_F(RecordsetTest, SeekOnAnIndexOfATableRecordset) {
    auto rs = db->OpenRecordset(QStringLiteral("MasterIndex"), dao::dbOpenTable);
    // Seek needs an index chosen first; without one it fails with 3019.
    EXPECT_EQ(errorOf([&] { rs->Seek(QStringLiteral("="), {12}); }), 3019);
    rs->setIndex(QStringLiteral("Uniquekey"));
    rs->Seek(QStringLiteral("="), {12});
    ASSERT_FALSE(rs->NoMatch());
    EXPECT_EQ(rs->Fields("Surname").Value().toString(), QStringLiteral("Smyth"));
    // > and < find the nearest key on each side of 12, which are 13 and 11.
    rs->Seek(QStringLiteral(">"), {12});
    EXPECT_EQ(rs->Fields("Uniquekey").Value().toInt(), 13);
    rs->Seek(QStringLiteral("<"), {12});
    EXPECT_EQ(rs->Fields("Uniquekey").Value().toInt(), 11);
    rs->Seek(QStringLiteral("="), {99});
    EXPECT_TRUE(rs->NoMatch());
    // Switching to Names makes MoveFirst follow that index, which puts Jones first.
    rs->setIndex(QStringLiteral("Names"));
    rs->MoveFirst();
    EXPECT_EQ(rs->Fields("Surname").Value().toString(), QStringLiteral("Jones"));
    // Names covers Surname then Forename and compares without case. The seek therefore finds smith
    // alice, key 14.
    rs->Seek(QStringLiteral("="), {QStringLiteral("SMITH"), QStringLiteral("alice")});
    EXPECT_EQ(rs->Fields("Uniquekey").Value().toInt(), 14);
    EXPECT_EQ(errorOf([&] { rs->setIndex(QStringLiteral("NoSuchIndex")); }), 3015);
}

TEST_F(RecordsetTest, FilterAndSortMakeADerivedRecordset) {
    auto rs = db->OpenRecordset(QStringLiteral("Select * from MasterIndex where Tag = 'Forename'"));
    // The filter and sort do not change rs itself; they apply to the recordset that OpenRecordset
    // derives from it.
    rs->setFilter(QStringLiteral("Year < '1870'"));
    rs->setSort(QStringLiteral("Forename desc"));
    auto derived = rs->OpenRecordset();
    // Forename descending puts O'Brien, Mary, before Smith, John.
    EXPECT_EQ(surnames(*derived), (QStringList{QStringLiteral("O'Brien"), QStringLiteral("Smith")}));
    EXPECT_TRUE(derived->Updatable());
}

TEST_F(RecordsetTest, JoinsAndGroupsOpenReadOnly) {
    db->Execute(QStringLiteral("Create Table Pictures (Uniquekey Long, Caption Text(50))"));
    db->Execute(QStringLiteral("Insert Into Pictures (Uniquekey, Caption) Values (12, 'Baptism')"));
    auto joined = db->OpenRecordset(QStringLiteral(
        "Select * from MasterIndex INNER JOIN Pictures ON MasterIndex.Uniquekey = Pictures.Uniquekey;"));
    EXPECT_FALSE(joined->Updatable());
    EXPECT_EQ(joined->Fields("Caption").Value().toString(), QStringLiteral("Baptism"));
    // Both tables have a Uniquekey, so the field name has to be qualified by its table.
    EXPECT_EQ(joined->Fields("MasterIndex.Uniquekey").Value().toInt(), 12);   // same names are told apart by table
    EXPECT_EQ(errorOf([&] { joined->Edit(); }), 3027);
    joined->FindFirst(QStringLiteral("Caption = 'Baptism'"));
    EXPECT_FALSE(joined->NoMatch());
    auto grouped = db->OpenRecordset(QStringLiteral("Select Year, Count(*) As N from MasterIndex Group By Year Order By Year"));
    grouped->MoveLast();
    // One record per distinct Year, and in Year order the last is 1881.
    EXPECT_EQ(grouped->RecordCount(), 4);
    EXPECT_EQ(grouped->Fields("Year").Value().toString(), QStringLiteral("1881"));
    auto snapshot = db->OpenRecordset(QStringLiteral("MasterIndex"), dao::dbOpenSnapshot);
    EXPECT_FALSE(snapshot->Updatable());
}

TEST_F(RecordsetTest, BoundViewsReadRowsWithoutMoving) {
    auto rs = db->OpenRecordset(QStringLiteral("Select Surname, Uniquekey from MasterIndex order by Uniquekey"));
    // rowCount gives the full 5 at once, unlike RecordCount before MoveLast.
    EXPECT_EQ(rs->rowCount(), 5);
    rs->prefetch(0, 5);
    // Reads row 3, column 1 (Uniquekey in the select list) without moving, so the position stays
    // 0.
    EXPECT_EQ(rs->valueAt(3, 1).toInt(), 13);
    EXPECT_EQ(rs->AbsolutePosition(), 0);
    const quint64 before = rs->generation();
    rs->Requery();
    // Requery changes generation, so a holder of earlier valueAt results can tell that they belong
    // to an older generation.
    EXPECT_NE(rs->generation(), before);
    EXPECT_EQ(rs->valueAt(4, 0).toString(), QStringLiteral("smith"));
}

TEST_F(RecordsetTest, ClosingTheDatabaseClosesItsRecordsets) {
    auto rs = db->OpenRecordset(QStringLiteral("MasterIndex"), dao::dbOpenDynaset);
    db->Close();
    db->Close();   // twice is harmless
    // After Close, existing recordsets and new opens both fail with 3420.
    EXPECT_EQ(errorOf([&] { rs->MoveNext(); }), 3420);
    EXPECT_EQ(errorOf([&] { db->OpenRecordset(QStringLiteral("MasterIndex")); }), 3420);
}

// A function that fails for one row fails that row alone: every other row reads, forwards, backwards
// and by position, through each kind of recordset and a saved query, and nothing of the failure is
// left behind for the statements that follow.
TEST_F(DaoTest, AFunctionsErrorBelongsToTheRowThatRaisedIt) {
    // Ids 5 and 200 get 1e7, which Format cannot take as a date. Every other row gets 1851, which
    // formats as 1905.
    db->Execute(QStringLiteral("Create Table T (Id Long, N Double)"));
    for (int id = 1; id <= 300; ++id)
        db->Execute(QStringLiteral("Insert Into T (Id, N) Values (?, ?)"), {id, id == 5 || id == 200 ? 1e7 : 1851.0});
    // The saved query has the same text as the first source, so both must behave the same.
    db->CreateQueryDef(QStringLiteral("Years"), QStringLiteral("SELECT Id, Format(N, 'yyyy') As Y FROM T WHERE Id <> 10"));
    const QString sources[] = {QStringLiteral("SELECT Id, Format(N, 'yyyy') As Y FROM T WHERE Id <> 10"), QStringLiteral("Years")};
    // What each row gives: its year, or the error number it raised.
    auto yearOf = [](dao::Recordset& rs) -> QString {
        try {
            return rs.Fields(QStringLiteral("Y")).Value().toString();
        } catch (const dao::DaoError& e) {
            return QStringLiteral("error %1").arg(e.number);
        }
    };
    // A number beyond the dates under a date pattern is the overflow (6).
    auto expected = [](int id) { return id == 5 || id == 200 ? QStringLiteral("error 6") : QStringLiteral("1905"); };
    // Each source is opened both as a dynaset and as a snapshot.
    for (const QString& source : sources)
        for (int type : {dao::dbOpenDynaset, dao::dbOpenSnapshot}) {
            SCOPED_TRACE((source + QStringLiteral(" as type %1").arg(type)).toStdString());
            auto rs = db->OpenRecordset(source, type);
            int rows = 0;
            for (; !rs->isEOF(); rs->MoveNext(), ++rows) {
                const int id = rs->Fields(QStringLiteral("Id")).Value().toInt();
                EXPECT_EQ(yearOf(*rs), expected(id)) << id;
            }
            // Id 10 is excluded, leaving 299 of the 300 rows.
            EXPECT_EQ(rows, 299);
            for (rs->MoveLast(); !rs->isBOF(); rs->MovePrevious()) {
                const int id = rs->Fields(QStringLiteral("Id")).Value().toInt();
                EXPECT_EQ(yearOf(*rs), expected(id)) << id;
            }
            // Position 3 is Id 4, so the next two moves land on the failing Id 5 and then on the
            // Id 6 that follows it.
            rs->setAbsolutePosition(3);   // Id 4, beside the row that fails
            EXPECT_EQ(yearOf(*rs), QStringLiteral("1905"));
            rs->MoveNext();
            EXPECT_EQ(yearOf(*rs), QStringLiteral("error 6"));
            EXPECT_EQ(yearOf(*rs), QStringLiteral("error 6"));   // and again each time it is read
            rs->MoveNext();
            EXPECT_EQ(yearOf(*rs), QStringLiteral("1905"));
        }
    // The same function runs on for the statements that follow.
    auto after = db->OpenRecordset(QStringLiteral("SELECT Format(N, 'yyyy') As Y FROM T WHERE Id = 4"), dao::dbOpenSnapshot);
    EXPECT_EQ(after->Fields(0).Value().toString(), QStringLiteral("1905"));
    // Here the failing Format sits in the WHERE clause rather than the select list, so it fails
    // the whole statement when MoveLast reads the rows.
    EXPECT_EQ(errorOf([&] { db->OpenRecordset(QStringLiteral("SELECT Id FROM T WHERE Format(N, 'yyyy') = '1905'"), dao::dbOpenSnapshot)->MoveLast(); }),
              dao::errOverflow);   // a condition that fails on a row fails the statement, as the engine's does
}
