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
