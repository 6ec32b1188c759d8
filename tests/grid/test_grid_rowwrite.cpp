// Where the data control's recordset stands while and after the grid writes a row, and a row that
// code marks as changed being written although no cell differs.

#include "GridFixture.h"

using namespace gridtest;

TEST_F(GridTest, AfterUpdateReadsTheRowJustWrittenAndTheNewRecordRowHasNoCurrentRecord) {
    db->CreateQueryDef(QStringLiteral("PeopleQuery"), QStringLiteral("SELECT * FROM People"));
    openGrid(QStringLiteral("PeopleQuery"));
    QStringList read;
    grid->OnAddNew = [&] { grid->Columns(QStringLiteral("Uniquekey")).setValue(10); };
    // What the record window does: back to the record written, read it, then on to the next row.
    grid->AfterUpdate = [&] {
        dao::Recordset* rs = data->Recordset();
        rs->setBookmark(rs->LastModified());
        read << rs->Fields("Uniquekey").Value().toString() + QLatin1Char('/') + rs->Fields("Surname").Value().toString();
    };
    grid->AfterInsert = [&] { grid->MoveNext(); };
    grid->setRow(3);
    QTest::keyClicks(grid, "O'Brien");
    QTest::keyClick(grid, Qt::Key_Return);
    grid->Update();
    EXPECT_EQ(read, QStringList{"10/O'Brien"});
    // On the new-record row the data control has no current record, as a fresh table has none.
    EXPECT_EQ(grid->Row(), grid->rowCountOfRecords());
    EXPECT_TRUE(data->Recordset()->isEOF());
    EXPECT_EQ(errorOf([&] { data->Recordset()->Fields("Uniquekey").Value(); }), 3021);

    // Editing the record again and writing it keeps the data control on it.
    grid->setRow(3);
    grid->setCol(grid->Columns(QStringLiteral("Forename")).ColIndex());
    QTest::keyClicks(grid, "Pat");
    QTest::keyClick(grid, Qt::Key_Return);
    grid->Update();
    EXPECT_EQ(read, (QStringList{"10/O'Brien", "10/O'Brien"}));
    EXPECT_EQ(data->Recordset()->Fields("Forename").Value().toString(), QStringLiteral("Pat"));
}

TEST_F(GridTest, ARowMarkedChangedIsWrittenWithTheRowEventsAndOnlyThen) {
    openGrid();
    logEvents();
    grid->setRow(1);
    ASSERT_FALSE(grid->DataChanged());
    grid->Update();   // nothing to write
    EXPECT_TRUE(log.isEmpty());

    grid->setDataChanged(true);
    EXPECT_TRUE(grid->DataChanged());
    grid->Update();
    EXPECT_EQ(log, QStringList({"BeforeUpdate", "AfterUpdate"}));
    EXPECT_FALSE(grid->DataChanged());
    EXPECT_EQ(stored("SELECT Surname FROM People WHERE Uniquekey = 2").toString(), QStringLiteral("Baker"));

    // A mark is dropped like any change, and never follows the cursor to another row.
    log.clear();
    grid->setDataChanged(true);
    grid->setDataChanged(false);
    grid->Update();
    grid->setRow(grid->rowCountOfRecords());
    grid->setDataChanged(true);   // the new-record row has no record to write
    EXPECT_FALSE(grid->DataChanged());
    grid->Update();
    EXPECT_TRUE(log.isEmpty());
}
