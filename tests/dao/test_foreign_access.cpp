// SELECT ... INTO a database of the engine's own format: a new file, an existing one, and a genuine
// Jet file, which is only ever read.

#include "DaoErrors.h"
#include "TestFolders.h"

#include "dao/Constants.h"
#include "dao/Database.h"
#include "dao/Recordset.h"
#include "dao/TableDef.h"
#include "dao/Workspace.h"
#include "dao/foreign/SelectInto.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace {

using test::errorOf;

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

class AccessExportTest : public test::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        db = dao::CreateDatabase(file("Gencivil.mdb"));
        db->Execute(QStringLiteral("Create Table People (Surname Text(50), Notes Memo, Born Date, Age Long, Weight Double, Alive YesNo, Kids Short)"));
        db->Execute(QStringLiteral("Insert Into People Values (?, ?, ?, ?, ?, ?, ?)"),
                    {QStringLiteral("O'Brien"), QStringLiteral("a long note"), QDate(1881, 4, 3), 7, 2.5, -1, 3});
        db->Execute(QStringLiteral("Insert Into People Values (?, ?, ?, ?, ?, ?, ?)"),
                    {QStringLiteral("Évrard"), QVariant(), QVariant(), QVariant(), QVariant(), 0, QVariant()});
    }
    void TearDown() override {
        db.reset();
        TempFolderTest::TearDown();
    }
    std::unique_ptr<dao::Database> db;
};

TEST_F(AccessExportTest, RowsGoIntoANewOrExistingFileWithTheirTypesWhateverTheTableIsCalled) {
    struct Case {
        const char* file;
        const char* kind;
        const char* table;
    };
    const Case cases[] = {
        {"new.mdb", "", "People"},                   // made first
        {"new.mdb", "Access", "O'Brien; x"},         // the same file, now there
        {"Gencivil.mdb", "MS Access", "Copy of People"},   // the source's own file
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        const QString table = QString::fromUtf8(c.table);
        const dao::foreign::ExportTarget target{QString::fromLatin1(c.kind), file(QString::fromLatin1(c.file)), table};
        EXPECT_EQ(dao::foreign::selectInto(*db, QStringLiteral("Select * From People Where Surname <> ?"), target, {QStringLiteral("Nobody")}), 2);
        auto out = dao::OpenDatabase(file(QString::fromLatin1(c.file)));
        auto& def = out->TableDefs(table);
        struct FieldCase {
            const char* name;
            int type;
            long size;
        };
        const FieldCase fields[] = {{"Surname", dao::dbText, 50}, {"Notes", dao::dbMemo, 0},      {"Born", dao::dbDate, 8},
                                    {"Age", dao::dbLong, 4},      {"Weight", dao::dbDouble, 8},   {"Alive", dao::dbBoolean, 1},
                                    {"Kids", dao::dbInteger, 2}};
        ASSERT_EQ(def.Fields().Count(), static_cast<int>(std::size(fields)));
        for (int i = 0; i < def.Fields().Count(); ++i) {
            EXPECT_EQ(def.Fields(i).Name(), QString::fromLatin1(fields[i].name));
            EXPECT_EQ(def.Fields(i).Type(), fields[i].type) << fields[i].name;
            EXPECT_EQ(def.Fields(i).Size(), fields[i].size) << fields[i].name;
        }
        auto rs = def.OpenRecordset(dao::dbOpenTable);
        rs->MoveLast();
        EXPECT_EQ(rs->RecordCount(), 2);
        rs->MoveFirst();
        EXPECT_EQ(rs->Fields(QStringLiteral("Surname")).Value(), QVariant(QStringLiteral("O'Brien")));
        EXPECT_EQ(rs->Fields(QStringLiteral("Born")).Value().toDateTime().date(), QDate(1881, 4, 3));
        EXPECT_EQ(rs->Fields(QStringLiteral("Alive")).Value().toInt(), -1);
        rs->MoveNext();
        EXPECT_EQ(rs->Fields(QStringLiteral("Surname")).Value(), QVariant(QStringLiteral("Évrard")));
        EXPECT_TRUE(rs->Fields(QStringLiteral("Notes")).Value().isNull());
        EXPECT_TRUE(rs->Fields(QStringLiteral("Age")).Value().isNull());
    }
}

// Empty text, which the record tables hold wherever an import found nothing, goes into the new
// table as empty text: its text fields take it.
TEST_F(AccessExportTest, EmptyTextGoesIntoTheNewTable) {
    db->Execute(QStringLiteral("Insert Into People (Surname, Notes) Values (?, ?)"), {QString(""), QString("")});
    const dao::foreign::ExportTarget target{QString(), file("empty.mdb"), QStringLiteral("People")};
    EXPECT_EQ(dao::foreign::selectInto(*db, QStringLiteral("Select Surname, Notes From People Where Born Is Null Order By Surname"), target), 2);
    auto out = dao::OpenDatabase(file("empty.mdb"));
    EXPECT_TRUE(out->TableDefs(QStringLiteral("People")).Fields(QStringLiteral("Surname")).AllowZeroLength());
    auto rs = out->OpenRecordset(QStringLiteral("Select * From People Order By Surname"), dao::dbOpenSnapshot);
    ASSERT_FALSE(rs->isEOF());
    EXPECT_EQ(rs->Fields(QStringLiteral("Surname")).Value(), QVariant(QString("")));
    EXPECT_EQ(rs->Fields(QStringLiteral("Notes")).Value(), QVariant(QString("")));
    rs->MoveNext();
    EXPECT_EQ(rs->Fields(QStringLiteral("Surname")).Value(), QVariant(QStringLiteral("Évrard")));
    EXPECT_TRUE(rs->Fields(QStringLiteral("Notes")).isNull());
}

TEST_F(AccessExportTest, TargetsThatMayNotBeWrittenAreRefusedAndStayByteIdentical) {
    {
        auto other = dao::CreateDatabase(file("other.mdb"));
        other->Execute(QStringLiteral("Create Table [PEOPLE] (X Text(5))"));
    }
    QFile::copy(QStringLiteral(JET_TEST_DATA) + QStringLiteral("nwind.mdb"), file("nwind.mdb"));
    struct Case {
        const char* file;
        const char* table;
        int error;
    };
    const Case cases[] = {
        {"other.mdb", "People", 3010},        // the table is there, in another case
        {"nwind.mdb", "People", 3027},        // a genuine Jet file is read-only
        {"nwind.mdb", "Customers", 3027},
        {"other.mdb", "", 3125},
        {"other.mdb", "a]b", 3125},           // a name the engine does not take, refused as a name
        {"nowhere/new.mdb", "People", 3044},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = file(QString::fromLatin1(c.file));
        const QByteArray before = readAll(path);
        const dao::foreign::ExportTarget target{QString(), path, QString::fromLatin1(c.table)};
        EXPECT_EQ(errorOf([&] { dao::foreign::selectInto(*db, QStringLiteral("Select * From People"), target); }), c.error);
        EXPECT_EQ(readAll(path), before);
    }
    // A select that fails makes no file.
    EXPECT_EQ(errorOf([&] {
                  dao::foreign::selectInto(*db, QStringLiteral("Select Nothing From Nowhere"), {QString(), file("never.mdb"), QStringLiteral("T")});
              }),
              3078);
    EXPECT_FALSE(QFile::exists(file("never.mdb")));
}

}  // namespace

namespace {

// The import's Access source: a genuine Jet file opens through the Jet back end, read-only.
TEST(JetSource, AGenuineJetFileIsReadAndNeverWritten) {
    test::TempFolder folder;
    const QString path = folder.file(QStringLiteral("nwind.mdb"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(JET_TEST_DATA) + QStringLiteral("nwind.mdb"), path));
    const QByteArray before = readAll(path);
    {
        auto db = dao::OpenDatabase(path);
        EXPECT_FALSE(db->Updatable());
        EXPECT_TRUE(db->TableDefs().contains(QStringLiteral("Customers")));
        auto rs = db->OpenRecordset(QStringLiteral("Select * From Customers Where Country = ? Order By CustomerID"), {QStringLiteral("France")},
                                    dao::dbOpenSnapshot);
        ASSERT_FALSE(rs->isEOF());
        rs->MoveLast();
        EXPECT_GT(rs->RecordCount(), 1);
        rs->MoveFirst();
        EXPECT_EQ(rs->Fields(QStringLiteral("Country")).Value(), QVariant(QStringLiteral("France")));
        auto table = db->OpenRecordset(QStringLiteral("customers"), dao::dbOpenTable);
        table->MoveLast();
        EXPECT_EQ(table->RecordCount(), db->TableDefs(QStringLiteral("Customers")).RecordCount());
        EXPECT_EQ(errorOf([&] { db->Execute(QStringLiteral("Delete * From Customers")); }), 3027);
        EXPECT_EQ(errorOf([&] { table->AddNew(); }), 3027);
    }
    EXPECT_EQ(readAll(path), before);
}

}  // namespace
