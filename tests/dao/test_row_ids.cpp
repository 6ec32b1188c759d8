// A row's id names that row for the life of the file: a deleted row's id never comes back on a new
// row, so a recordset still holding it finds the row gone rather than taking the new one for it.

#include "DaoFixture.h"

#include "RawSqliteTwin.h"

using daotest::DaoTest;
using daotest::errorOf;

namespace {

class RowIdTest : public DaoTest {
protected:
    void SetUp() override {
        DaoTest::SetUp();
        test::makeMasterIndex(*db);
        test::addEntries(*db, {{"Abbot", "Ann", "1851", 10, "Forename"}, {"Smith", "John", "1861", 11, "Forename"}});
    }
    long count(const QString& where) {
        auto rs = db->OpenRecordset(QStringLiteral("Select count(*) from MasterIndex where ") + where);
        return rs->Fields(0).Value().toInt();
    }
    QString forenameOf(int key) {
        auto rs = db->OpenRecordset(QStringLiteral("Select Forename from MasterIndex where Uniquekey = %1").arg(key));
        return rs->isEOF() ? QStringLiteral("(none)") : rs->Fields(0).Value().toString();
    }
};

void addEntry(dao::Database& d, const char* surname, const char* forename, int key) {
    test::addEntries(d, {{surname, forename, "1900", key, "Forename"}});
}

}  // namespace

// The last row (the largest id) deleted and a row added by another recordset or by SQL: an edit of
// the deleted row, begun before or after, is refused as the row is gone and the new row keeps its
// values.
TEST_F(RowIdTest, AnEditOfADeletedLastRowNeverLandsOnTheRowAddedAfterIt) {
    struct Case {
        const char* name;
        bool editFirst;     // Edit before the other change (else after it)
        bool bySql;         // delete and add through Execute (else through a second recordset)
        dao::RecordsetType type;
    };
    const Case cases[] = {
        {"edit, then recordset delete and add, dynaset", true, false, dao::dbOpenDynaset},
        {"edit, then recordset delete and add, table", true, false, dao::dbOpenTable},
        {"edit, then SQL delete and insert", true, true, dao::dbOpenDynaset},
        {"recordset delete and add, then edit", false, false, dao::dbOpenDynaset},
        {"SQL delete and insert, then edit, table", false, true, dao::dbOpenTable},
    };
    int next = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int victim = next++;
        const int added = next++;
        addEntry(*db, "Zeal", "Last", victim);   // the largest id of the table
        auto rs = db->OpenRecordset(QStringLiteral("MasterIndex"), c.type);
        rs->MoveLast();
        ASSERT_EQ(rs->Fields(QStringLiteral("Uniquekey")).Value().toInt(), victim);
        if (c.editFirst) {
            rs->Edit();
            rs->Fields(QStringLiteral("Forename")) = QStringLiteral("Mine");
        }
        if (c.bySql) {
            db->Execute(QStringLiteral("Delete * from MasterIndex where Uniquekey = %1").arg(victim));
            db->Execute(QStringLiteral("Insert Into MasterIndex (Surname, Forename, Uniquekey, Tag, CalculatedBirthYear) "
                                       "Values ('New', 'Other', %1, 'Forename', 0)").arg(added));
        } else {
            auto other = db->OpenRecordset(QStringLiteral("Select * from MasterIndex where Uniquekey = %1").arg(victim));
            other->Delete();
            addEntry(*db, "New", "Other", added);
        }
        if (c.editFirst) {
            EXPECT_EQ(errorOf([&] { rs->Update(); }), 3167);
        } else {
            EXPECT_EQ(errorOf([&] { rs->Edit(); }), 3167);
        }
        EXPECT_EQ(forenameOf(added), QStringLiteral("Other"));
        EXPECT_EQ(forenameOf(victim), QStringLiteral("(none)"));
    }
}

// A writer that finds an entry by its key, deletes it when its names are blanked and adds it again:
// written twice after the delete, the entry is there once.
TEST_F(RowIdTest, AnEntryWrittenDeletedAndWrittenTwiceIsThereOnce) {
    auto rs = db->OpenRecordset(QStringLiteral("MasterIndex"), dao::dbOpenDynaset);
    auto write = [&](const QString& surname) {
        rs->FindFirst(QStringLiteral("Uniquekey = 12 and Tag = 'Forename'"));
        if (surname.isEmpty()) {
            if (!rs->NoMatch()) rs->Delete();
            return;
        }
        if (rs->NoMatch()) rs->AddNew();
        else rs->Edit();
        rs->Fields(QStringLiteral("Surname")) = surname;
        rs->Fields(QStringLiteral("Uniquekey")) = 12;
        rs->Fields(QStringLiteral("Tag")) = QStringLiteral("Forename");
        rs->Fields(QStringLiteral("CalculatedBirthYear")) = 0;
        rs->Update();
    };
    write(QStringLiteral("Young"));
    write(QString());
    write(QStringLiteral("Young"));
    write(QStringLiteral("Younger"));
    EXPECT_EQ(count(QStringLiteral("Uniquekey = 12")), 1);
    EXPECT_EQ(count(QStringLiteral("Surname = 'Younger'")), 1);
    EXPECT_EQ(count(QStringLiteral("Uniquekey in (10, 11)")), 2);
}

// Ids never go back, whoever deletes: SQL of the engine, a recordset, or plain SQLite on the file;
// a table made before the rule (here by plain SQLite) has it from the engine's next opening, and a
// renamed table keeps it.
TEST_F(RowIdTest, IdsOnlyGrowOnEveryTable) {
    auto largestId = [](const QString& path, const QString& table) {
        bench::RawDatabase raw(path);
        return raw.firstKey(QStringLiteral("SELECT max(rowid) FROM \"%1\"").arg(table));
    };
    auto addAndDeleteLast = [&](const QString& table) {
        db->Execute(QStringLiteral("Insert Into [%1] (Surname) Values ('A')").arg(table));
        db->Execute(QStringLiteral("Insert Into [%1] (Surname) Values ('B')").arg(table));
        const qint64 before = largestId(file("Ruravar.mdb"), table);
        db->Execute(QStringLiteral("Delete * from [%1] where Surname = 'B'").arg(table));
        {
            bench::RawDatabase raw(file("Ruravar.mdb"));
            raw.exec(QStringLiteral("DELETE FROM \"%1\" WHERE Surname = 'A'").arg(table));   // another tool empties it
        }
        db->Execute(QStringLiteral("Insert Into [%1] (Surname) Values ('C')").arg(table));
        EXPECT_GT(largestId(file("Ruravar.mdb"), table), before) << table.toStdString();
    };
    db->Execute(QStringLiteral("Create Table Fresh (Surname Text(50))"));
    addAndDeleteLast(QStringLiteral("Fresh"));
    db->Execute(QStringLiteral("Select * Into Copied From Fresh"));
    addAndDeleteLast(QStringLiteral("Copied"));
    db->TableDefs(QStringLiteral("Copied")).setName(QStringLiteral("Renamed"));
    addAndDeleteLast(QStringLiteral("Renamed"));

    db.reset();
    {
        bench::RawDatabase raw(file("Ruravar.mdb"));
        raw.exec(QStringLiteral("CREATE TABLE Older (Surname TEXT)"));
    }
    db = dao::OpenDatabase(file("Ruravar.mdb"));
    addAndDeleteLast(QStringLiteral("Older"));
}

// Another tool (the sqlite3 shell, Python) is told the id of the row it added, so that it can find
// the row again by that id; on a table the engine made and on one brought over from a file of
// before, where triggers kept the ids growing, and a deleted top id does not come back.
TEST_F(RowIdTest, AnotherToolIsToldTheRowsOwnId) {
    db->Execute(QStringLiteral("Create Table Fresh (Surname Text(50))"));
    db.reset();
    {
        // A table as files of before had it: two triggers and the largest id kept in DaoSystem.
        bench::RawDatabase raw(file("Ruravar.mdb"));
        raw.exec(QStringLiteral("CREATE TABLE Older (Surname TEXT, Born INTEGER, CONSTRAINT \"Born:range\" CHECK (Born < 3000))"));
        const QString kept = QStringLiteral("(SELECT CAST(Value AS INTEGER) FROM \"DaoSystem\" WHERE Kind = 'rowid' AND Name = 'Older')");
        raw.exec(QStringLiteral("CREATE TRIGGER \"Older:ids deleted\" AFTER DELETE ON \"Older\" WHEN NOT EXISTS (SELECT 1 FROM \"Older\" "
                                "WHERE rowid > OLD.rowid) BEGIN INSERT OR REPLACE INTO \"DaoSystem\" (Kind, Name, Value) VALUES "
                                "('rowid', 'Older', max(OLD.rowid, ifnull(%1, 0))); END").arg(kept));
        raw.exec(QStringLiteral("CREATE TRIGGER \"Older:ids added\" AFTER INSERT ON \"Older\" WHEN NEW.rowid <= %1 BEGIN UPDATE \"Older\" "
                                "SET rowid = (SELECT 1 + max(ifnull((SELECT max(rowid) FROM \"Older\"), 0), ifnull(%1, 0))) "
                                "WHERE rowid = NEW.rowid; END").arg(kept));
        raw.exec(QStringLiteral("INSERT INTO Older (Surname, Born) VALUES ('A', 1851), ('B', 1861), ('C', 1871), ('D', 1881), ('E', 1891)"));
        raw.exec(QStringLiteral("DELETE FROM Older WHERE Surname IN ('D', 'E')"));
    }
    db = dao::OpenDatabase(file("Ruravar.mdb"));   // brings the table over
    EXPECT_EQ(db->TableDefs(QStringLiteral("Older")).Fields().Count(), 2);
    db.reset();
    bench::RawDatabase raw(file("Ruravar.mdb"));
    EXPECT_EQ(raw.firstKey(QStringLiteral("SELECT count(*) FROM sqlite_schema WHERE type = 'trigger' AND tbl_name = 'Older'")), 0);
    for (const char* table : {"Fresh", "Older"}) {
        SCOPED_TRACE(table);
        const QString t = QString::fromLatin1(table);
        raw.exec(QStringLiteral("INSERT INTO %1 (Surname) VALUES ('X')").arg(t));
        raw.exec(QStringLiteral("INSERT INTO %1 (Surname) VALUES ('Y')").arg(t));
        const qint64 top = raw.firstKey(QStringLiteral("SELECT last_insert_rowid()"));
        EXPECT_EQ(raw.firstKey(QStringLiteral("SELECT rowid FROM %1 WHERE Surname = 'Y'").arg(t)), top);
        raw.exec(QStringLiteral("DELETE FROM %1 WHERE rowid = %2").arg(t).arg(top));
        raw.exec(QStringLiteral("INSERT INTO %1 (Surname) VALUES ('Z')").arg(t));
        const qint64 told = raw.firstKey(QStringLiteral("SELECT last_insert_rowid()"));
        EXPECT_GT(told, top);
        raw.exec(QStringLiteral("UPDATE %1 SET Surname = 'Found' WHERE rowid = %2").arg(t).arg(told));
        EXPECT_EQ(raw.firstKey(QStringLiteral("SELECT changes()")), 1);
        EXPECT_EQ(raw.firstKey(QStringLiteral("SELECT count(*) FROM %1 WHERE Surname = 'Found'").arg(t)), 1);
    }
    // The ids of the file of before go on from the largest it ever gave (5), not from its last row.
    EXPECT_EQ(raw.firstKey(QStringLiteral("SELECT rowid FROM Older WHERE Surname = 'X'")), 6);
    EXPECT_EQ(raw.run(QStringLiteral("PRAGMA integrity_check"), {}).value(0).toString(), QStringLiteral("ok"));
}

// The id column that keeps ids from coming back is no field on any route: a table's fields, a
// table or dynaset or snapshot recordset, a *, a join, a copy, values written without names, and
// a table of another file.
TEST_F(RowIdTest, TheHiddenIdIsNoField) {
    {
        auto other = dao::CreateDatabase(file("Other.mdb"));
        other->Execute(QStringLiteral("Create Table Far (Surname Text(50))"));
        other->Execute(QStringLiteral("Insert Into Far Values ('O''Brien')"));
    }
    db->Execute(QStringLiteral("Create Table Plain (Surname Text(50), Forename Text(50))"));
    db->Execute(QStringLiteral("Insert Into Plain Values ('O''Brien', 'Ann')"));
    db->Execute(QStringLiteral("Select * Into Copied From Plain"));
    db->Execute(QStringLiteral("Insert Into Copied Select * From Plain"));
    db->Execute(QStringLiteral("Select * Into FarCopy From Far In '%1'").arg(file("Other.mdb")));
    db->Execute(QStringLiteral("Insert Into FarCopy Select * From Far In '%1'").arg(file("Other.mdb")));
    auto names = [](dao::Fields& fields) {
        QStringList list;
        for (int i = 0; i < fields.Count(); ++i) list << fields.Item(i).Name();
        return list.join(QLatin1Char(','));
    };
    struct Case {
        const char* source;
        dao::RecordsetType type;
        const char* fields;
    };
    const Case cases[] = {
        {"Plain", dao::dbOpenTable, "Surname,Forename"},
        {"Select * From Plain", dao::dbOpenDynaset, "Surname,Forename"},
        {"Select * From Plain", dao::dbOpenSnapshot, "Surname,Forename"},
        {"Select P.* From Plain As P Where Forename = 'Ann'", dao::dbOpenDynaset, "Surname,Forename"},
        {"Select * From Plain, Copied Where Plain.Surname = Copied.Surname", dao::dbOpenSnapshot,
         "Plain.Surname,Plain.Forename,Copied.Surname,Copied.Forename"},
        {"Copied", dao::dbOpenDynaset, "Surname,Forename"},
        {"FarCopy", dao::dbOpenDynaset, "Surname"},
        {"Select * From Far In 'OTHER'", dao::dbOpenSnapshot, "Surname"},
    };
    for (const Case& c : cases) {
        const QString source = QString::fromLatin1(c.source).replace(QLatin1String("OTHER"), file("Other.mdb"));
        SCOPED_TRACE(c.source);
        auto rs = db->OpenRecordset(source, c.type);
        EXPECT_EQ(names(rs->Fields()), QString::fromLatin1(c.fields));
        EXPECT_FALSE(rs->isEOF());
    }
    EXPECT_EQ(names(db->TableDefs(QStringLiteral("Plain")).Fields()), QStringLiteral("Surname,Forename"));
    auto copied = db->OpenRecordset(QStringLiteral("Select count(*) From FarCopy Where Surname = 'O''Brien'"));
    EXPECT_EQ(copied->Fields(0).Value().toInt(), 2);
}
