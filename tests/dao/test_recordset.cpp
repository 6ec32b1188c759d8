// Recordsets: moving, counting, finding, bookmarks and positions, and changing records through them.

#include "DaoFixture.h"

#include "dao/Sql.h"

#include "RawSqliteTwin.h"

using daotest::DaoTest;
using daotest::errorOf;

namespace {

class RecordsetTest : public DaoTest {
protected:
    void SetUp() override {
        DaoTest::SetUp();
        test::seedMasterIndex(*db);
    }
    QStringList surnames(dao::Recordset& rs) {
        QStringList out;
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

TEST_F(RecordsetTest, RecordCountIsExactAfterMoveLast) {
    auto rs = db->OpenRecordset(QStringLiteral("MasterIndex"), dao::dbOpenDynaset);
    EXPECT_EQ(rs->RecordCount(), 1);      // only the first record has been reached
    rs->MoveNext();
    EXPECT_EQ(rs->RecordCount(), 2);
    rs->MoveLast();
    EXPECT_EQ(rs->RecordCount(), 5);
    rs->MoveFirst();
    EXPECT_EQ(rs->RecordCount(), 5);
    auto table = db->OpenRecordset(QStringLiteral("MasterIndex"));   // a table-type recordset knows at once
    EXPECT_EQ(table->Type(), dao::dbOpenTable);
    EXPECT_EQ(table->RecordCount(), 5);
}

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
    auto rs = db->OpenRecordset(QStringLiteral("Select * from MasterIndex where Surname = 'SMITH' order by Forename"));
    EXPECT_EQ(surnames(*rs), (QStringList{QStringLiteral("smith"), QStringLiteral("Smith")}));
    auto sorted = db->OpenRecordset(QStringLiteral("Select * from MasterIndex order by Surname desc, Forename"));
    EXPECT_EQ(surnames(*sorted).first(), QStringLiteral("Smyth"));
}

TEST_F(RecordsetTest, FindRunsInRecordsetOrderAndKeepsThePositionOnNoMatch) {
    auto rs = db->OpenRecordset(QStringLiteral("Select * from MasterIndex order by Uniquekey desc"));
    rs->FindFirst(QStringLiteral("Year = '1851'"));
    ASSERT_FALSE(rs->NoMatch());
    EXPECT_EQ(rs->Fields("Uniquekey").Value().toInt(), 12);
    rs->FindNext(QStringLiteral("Year = '1851'"));
    EXPECT_EQ(rs->Fields("Uniquekey").Value().toInt(), 10);
    rs->FindNext(QStringLiteral("Year = '1851'"));
    EXPECT_TRUE(rs->NoMatch());
    EXPECT_EQ(rs->Fields("Uniquekey").Value().toInt(), 10);   // stays where it was
    rs->FindPrevious(QStringLiteral("Year = '1851'"));
    EXPECT_EQ(rs->Fields("Uniquekey").Value().toInt(), 12);
    rs->FindLast(QStringLiteral("Surname Like 'Sm?th'"));
    EXPECT_EQ(rs->Fields("Uniquekey").Value().toInt(), 10);
    // Criteria as the windows build them: Str() puts a blank before the number.
    rs->FindFirst(QStringLiteral("Uniquekey =  13 and Tag = 'Forename'"));
    EXPECT_EQ(rs->Fields("Surname").Value().toString(), QStringLiteral("Jones"));
    rs->FindFirst(QStringLiteral("Surname = ") + dao::quote(QStringLiteral("O'Brien")) + QStringLiteral(" and Forename = 'Mary'"));
    EXPECT_FALSE(rs->NoMatch());
    EXPECT_EQ(rs->Fields("Uniquekey").Value().toInt(), 11);
}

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
    shared->MoveLast();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.criteria + (QStringLiteral(" ") + c.values.value(0).toString()).toStdString());
        auto fresh = db->OpenRecordset(QStringLiteral("Select * from MasterIndex order by Uniquekey"));
        auto table = db->OpenRecordset(QStringLiteral("MasterIndex"), dao::dbOpenDynaset);
        table->MoveLast();
        for (dao::Recordset* rs : {shared.get(), fresh.get(), table.get()}) {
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
    rs->FindNext(QStringLiteral("Surname Like ?"), {QStringLiteral("Jo*")});
    EXPECT_EQ(rs->Fields("Uniquekey").Value().toInt(), 13);
    // The number of values must match the marks.
    EXPECT_EQ(errorOf([&] { rs->FindFirst(QStringLiteral("Uniquekey = ? and Tag = ?"), {13}); }), 3061);
    EXPECT_EQ(errorOf([&] { rs->FindFirst(QStringLiteral("Uniquekey = ?"), {13, 14}); }), 3001);
    EXPECT_EQ(errorOf([&] { rs->FindFirst(QStringLiteral("Nosuchfield = ?"), {13}); }), 3070);
    auto tableType = db->OpenRecordset(QStringLiteral("MasterIndex"), dao::dbOpenTable);
    EXPECT_EQ(errorOf([&] { tableType->FindFirst(QStringLiteral("Uniquekey = ?"), {13}); }), 3251);
}

TEST_F(RecordsetTest, CriteriaErrorsKeepTheirNumbers) {
    auto rs = db->OpenRecordset(QStringLiteral("MasterIndex"), dao::dbOpenDynaset);
    EXPECT_EQ(errorOf([&] { rs->FindFirst(QStringLiteral("Surname = 'O'Brien'")); }), 3077);   // an unquoted apostrophe
    EXPECT_EQ(errorOf([&] { rs->FindFirst(QStringLiteral("Nosuchfield = 1")); }), 3070);
    EXPECT_EQ(errorOf([&] { rs->FindFirst(QStringLiteral("Uniquekey = ")); }), 3077);
    auto table = db->OpenRecordset(QStringLiteral("MasterIndex"), dao::dbOpenTable);
    EXPECT_EQ(errorOf([&] { table->FindFirst(QStringLiteral("Uniquekey = 1")); }), 3251);
}

TEST_F(RecordsetTest, BookmarksAndPositionsSurviveAddAndDelete) {
    auto rs = db->OpenRecordset(QStringLiteral("Select * from MasterIndex order by Uniquekey"));
    rs->MoveLast();
    rs->Move(-2);                                           // Uniquekey 12
    const QByteArray mark = rs->Bookmark();
    EXPECT_EQ(rs->AbsolutePosition(), 2);
    rs->AddNew();
    rs->Fields("Surname") = QStringLiteral("Brown");
    rs->Fields("Uniquekey") = 5;
    rs->Update();
    // The current record is still the one before AddNew; the new one joins the end.
    EXPECT_EQ(rs->Fields("Uniquekey").Value().toInt(), 12);
    EXPECT_EQ(rs->RecordCount(), 6);
    rs->setBookmark(rs->LastModified());
    EXPECT_EQ(rs->Fields("Surname").Value().toString(), QStringLiteral("Brown"));
    EXPECT_EQ(rs->AbsolutePosition(), 5);
    rs->setAbsolutePosition(0);
    rs->Delete();
    EXPECT_EQ(errorOf([&] { rs->Fields("Surname").Value(); }), 3167);   // the deleted record is still current
    rs->MoveNext();
    EXPECT_EQ(rs->Fields("Uniquekey").Value().toInt(), 11);
    EXPECT_EQ(rs->AbsolutePosition(), 0);
    EXPECT_EQ(rs->RecordCount(), 5);
    rs->setBookmark(mark);
    EXPECT_EQ(rs->Fields("Uniquekey").Value().toInt(), 12);
    EXPECT_EQ(rs->AbsolutePosition(), 1);
    rs->MoveFirst();
    EXPECT_EQ(rs->Fields("Uniquekey").Value().toInt(), 11);
    EXPECT_EQ(errorOf([&] { rs->setBookmark(QByteArray("nonsense")); }), 3159);
    EXPECT_EQ(errorOf([&] { rs->setAbsolutePosition(5); }), 3001);
}

TEST_F(RecordsetTest, RowsDeletedElsewhereReadAsDeleted) {
    auto rs = db->OpenRecordset(QStringLiteral("Select * from MasterIndex order by Uniquekey"));
    db->Execute(QStringLiteral("Delete * from Masterindex where Uniquekey =  11"));
    EXPECT_EQ(db->RecordsAffected(), 1);
    rs->MoveNext();
    EXPECT_EQ(errorOf([&] { rs->Fields("Surname").Value(); }), 3167);
    EXPECT_EQ(errorOf([&] { rs->Edit(); }), 3167);
    rs->MoveNext();
    EXPECT_EQ(rs->Fields("Uniquekey").Value().toInt(), 12);
    rs->Requery();
    EXPECT_EQ(rs->RecordCount(), 1);
    rs->MoveLast();
    EXPECT_EQ(rs->RecordCount(), 4);
}

TEST_F(RecordsetTest, EditUpdateCancelAndEditMode) {
    auto rs = db->OpenRecordset(QStringLiteral("Select * from MasterIndex order by Uniquekey"));
    EXPECT_EQ(errorOf([&] { rs->Fields("Surname") = QStringLiteral("X"); }), 3020);
    EXPECT_EQ(errorOf([&] { rs->Update(); }), 3020);
    rs->Edit();
    EXPECT_EQ(rs->EditMode(), dao::dbEditInProgress);
    rs->Fields("Surname") = QStringLiteral("Smithe");
    EXPECT_EQ(rs->Fields("Surname").Value().toString(), QStringLiteral("Smithe"));
    rs->CancelUpdate();
    EXPECT_EQ(rs->EditMode(), dao::dbEditNone);
    EXPECT_EQ(rs->Fields("Surname").Value().toString(), QStringLiteral("Smith"));
    rs->Edit();
    rs->Fields("Surname") = QStringLiteral("Smithe");
    rs->Update();
    EXPECT_EQ(rs->Fields("Surname").Value().toString(), QStringLiteral("Smithe"));
    EXPECT_EQ(rs->LastModified(), rs->Bookmark());
    rs->Edit();
    rs->Fields("Surname") = QStringLiteral("Lost");
    rs->MoveNext();                                        // moving drops an unsaved edit
    rs->MovePrevious();
    EXPECT_EQ(rs->Fields("Surname").Value().toString(), QStringLiteral("Smithe"));
    rs->AddNew();
    EXPECT_EQ(rs->EditMode(), dao::dbEditAdd);
    EXPECT_TRUE(rs->Fields("Surname").isNull());
}

// An edit writes the columns whose value it changed, however many fields were set: an UPDATE
// trigger on a column fires only when its column is written.
TEST_F(RecordsetTest, AnEditWritesOnlyTheFieldsWhoseValueItChanged) {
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
        EXPECT_EQ(raw.run(QStringLiteral("SELECT ifnull(group_concat(Field, ','), '') FROM (SELECT Field FROM Written ORDER BY Field)"), {})
                      .value(0).toString(),
                  QString::fromLatin1(c.written));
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

TEST_F(RecordsetTest, DuplicateKeysAreRefused) {
    dao::TableDef& td = db->TableDefs(QStringLiteral("MasterIndex"));
    auto key = td.CreateIndex(QStringLiteral("Entry"));
    key->setUnique(true);
    key->Fields().Append(key->CreateField(QStringLiteral("Uniquekey")));
    key->Fields().Append(key->CreateField(QStringLiteral("Tag")));
    td.Indexes().Append(std::move(key));
    auto rs = db->OpenRecordset(QStringLiteral("MasterIndex"), dao::dbOpenDynaset);
    rs->AddNew();
    rs->Fields("Uniquekey") = 10;
    rs->Fields("Tag") = QStringLiteral("FORENAME");   // unique without regard to case, as the engine's indexes are
    EXPECT_EQ(errorOf([&] { rs->Update(); }), 3022);
    EXPECT_EQ(rs->EditMode(), dao::dbEditAdd);         // the record stays in edit after a refused write
}

TEST_F(RecordsetTest, SeekOnAnIndexOfATableRecordset) {
    auto rs = db->OpenRecordset(QStringLiteral("MasterIndex"), dao::dbOpenTable);
    EXPECT_EQ(errorOf([&] { rs->Seek(QStringLiteral("="), {12}); }), 3019);
    rs->setIndex(QStringLiteral("Uniquekey"));
    rs->Seek(QStringLiteral("="), {12});
    ASSERT_FALSE(rs->NoMatch());
    EXPECT_EQ(rs->Fields("Surname").Value().toString(), QStringLiteral("Smyth"));
    rs->Seek(QStringLiteral(">"), {12});
    EXPECT_EQ(rs->Fields("Uniquekey").Value().toInt(), 13);
    rs->Seek(QStringLiteral("<"), {12});
    EXPECT_EQ(rs->Fields("Uniquekey").Value().toInt(), 11);
    rs->Seek(QStringLiteral("="), {99});
    EXPECT_TRUE(rs->NoMatch());
    rs->setIndex(QStringLiteral("Names"));
    rs->MoveFirst();
    EXPECT_EQ(rs->Fields("Surname").Value().toString(), QStringLiteral("Jones"));
    rs->Seek(QStringLiteral("="), {QStringLiteral("SMITH"), QStringLiteral("alice")});
    EXPECT_EQ(rs->Fields("Uniquekey").Value().toInt(), 14);
    EXPECT_EQ(errorOf([&] { rs->setIndex(QStringLiteral("NoSuchIndex")); }), 3015);
}

TEST_F(RecordsetTest, FilterAndSortMakeADerivedRecordset) {
    auto rs = db->OpenRecordset(QStringLiteral("Select * from MasterIndex where Tag = 'Forename'"));
    rs->setFilter(QStringLiteral("Year < '1870'"));
    rs->setSort(QStringLiteral("Forename desc"));
    auto derived = rs->OpenRecordset();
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
    EXPECT_EQ(joined->Fields("MasterIndex.Uniquekey").Value().toInt(), 12);   // same names are told apart by table
    EXPECT_EQ(errorOf([&] { joined->Edit(); }), 3027);
    joined->FindFirst(QStringLiteral("Caption = 'Baptism'"));
    EXPECT_FALSE(joined->NoMatch());
    auto grouped = db->OpenRecordset(QStringLiteral("Select Year, Count(*) As N from MasterIndex Group By Year Order By Year"));
    grouped->MoveLast();
    EXPECT_EQ(grouped->RecordCount(), 4);
    EXPECT_EQ(grouped->Fields("Year").Value().toString(), QStringLiteral("1881"));
    auto snapshot = db->OpenRecordset(QStringLiteral("MasterIndex"), dao::dbOpenSnapshot);
    EXPECT_FALSE(snapshot->Updatable());
}

TEST_F(RecordsetTest, BoundViewsReadRowsWithoutMoving) {
    auto rs = db->OpenRecordset(QStringLiteral("Select Surname, Uniquekey from MasterIndex order by Uniquekey"));
    EXPECT_EQ(rs->rowCount(), 5);
    rs->prefetch(0, 5);
    EXPECT_EQ(rs->valueAt(3, 1).toInt(), 13);
    EXPECT_EQ(rs->AbsolutePosition(), 0);
    const quint64 before = rs->generation();
    rs->Requery();
    EXPECT_NE(rs->generation(), before);
    EXPECT_EQ(rs->valueAt(4, 0).toString(), QStringLiteral("smith"));
}

TEST_F(RecordsetTest, ClosingTheDatabaseClosesItsRecordsets) {
    auto rs = db->OpenRecordset(QStringLiteral("MasterIndex"), dao::dbOpenDynaset);
    db->Close();
    db->Close();   // twice is harmless
    EXPECT_EQ(errorOf([&] { rs->MoveNext(); }), 3420);
    EXPECT_EQ(errorOf([&] { db->OpenRecordset(QStringLiteral("MasterIndex")); }), 3420);
}
