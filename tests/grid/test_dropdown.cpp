#include "GridFixture.h"

#include "grid/DropDown.h"

#include <QLineEdit>

using namespace gridtest;

class DropDownTest : public GridTest {
protected:
    // The counties list that the County column drops down: code and description, the code going
    // into the cell.
    void openWithCounties() {
        openGrid();
        counties = new datactl::DataControl(window.get());
        counties->setObjectName(QStringLiteral("Data3"));
        counties->setDatabaseName(dbPath);
        counties->setRecordSource(QStringLiteral("Counties"));
        counties->hide();
        list = new grid::DropDown(window.get());
        list->setObjectName(QStringLiteral("TDBcounty"));
        list->setDataSource(counties);
        list->setDataField(QStringLiteral("CountyCode"));
        counties->Refresh();
        grid->Columns(QStringLiteral("County")).setDropDown(list);
    }
    datactl::DataControl* counties = nullptr;
    grid::DropDown* list = nullptr;
};

TEST_F(DropDownTest, ChoosingACountyPutsItsCodeIntoTheCell) {
    openWithCounties();
    ASSERT_EQ(list->Columns().Count(), 2);   // one per field of the counties
    grid->setCol(grid->Columns(QStringLiteral("County")).ColIndex());
    QTest::keyClick(grid, Qt::Key_F4);
    ASSERT_TRUE(list->isOpen());
    EXPECT_EQ(list->list()->Row(), 0);   // on the row of the cell's county, KEN
    for (int i = 0; i < 3; ++i) QTest::keyClick(list->list(), Qt::Key_Down);
    EXPECT_EQ(list->list()->Columns(QStringLiteral("Description")).Text(), QStringLiteral("Yorkshire"));
    QTest::keyClick(list->list(), Qt::Key_Return);
    EXPECT_FALSE(list->isOpen());
    ASSERT_TRUE(grid->EditActive());
    EXPECT_EQ(grid->Columns(QStringLiteral("County")).Text(), QStringLiteral("YKS"));
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(stored("SELECT County FROM People WHERE Uniquekey = 1").toString(), QStringLiteral("YKS"));
}

TEST_F(DropDownTest, AClickOnARowChoosesItAndEscapeChoosesNothing) {
    openWithCounties();
    grid->setRow(1);
    grid->setCol(grid->Columns(QStringLiteral("County")).ColIndex());
    // The cell's arrow opens the list.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->cellButtonRect(grid->Col()).center());
    ASSERT_TRUE(list->isOpen());
    EXPECT_EQ(list->list()->Row(), 2);   // SFK
    QTest::keyClick(list->list(), Qt::Key_Escape);
    EXPECT_FALSE(list->isOpen());
    EXPECT_EQ(grid->Columns(QStringLiteral("County")).Text(), QStringLiteral("SFK"));

    QTest::keyClick(grid, Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(list->isOpen());
    grid::Grid* rows = list->list();
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, rows->visualRect(rows->model()->index(1, 1)).center());
    EXPECT_FALSE(list->isOpen());
    EXPECT_EQ(grid->Columns(QStringLiteral("County")).Text(), QStringLiteral("NFK"));
    grid->Update();
    EXPECT_EQ(stored("SELECT County FROM People WHERE Uniquekey = 2").toString(), QStringLiteral("NFK"));
}

// A window's drop-down bound to a data control that refreshes before anything asks for the list
// (as the record windows make theirs) holds no grid until it first drops down; then its list shows
// the control's rows, starts on the cell's and takes a choice like one made at once.
TEST_F(DropDownTest, AListNeverAskedForIsMadeWhenFirstDroppedDown) {
    openGrid();
    counties = new datactl::DataControl(window.get());
    counties->setDatabaseName(dbPath);
    counties->setRecordSource(QStringLiteral("Counties"));
    counties->hide();
    list = new grid::DropDown(window.get());
    list->setObjectName(QStringLiteral("TDBcounty"));
    list->setDataField(QStringLiteral("CountyCode"));
    list->setDataSource(counties);
    counties->Refresh();
    grid->addDropDown(list);
    grid->Columns(QStringLiteral("County")).setDropDownName(QStringLiteral("TDBcounty"));
    EXPECT_EQ(list->findChild<grid::Grid*>(), nullptr);
    EXPECT_EQ(list->DataSource(), counties);

    grid->setRow(2);
    grid->setCol(grid->Columns(QStringLiteral("County")).ColIndex());
    QTest::keyClick(grid, Qt::Key_F4);
    ASSERT_TRUE(list->isOpen());
    ASSERT_NE(list->findChild<grid::Grid*>(), nullptr);
    EXPECT_EQ(list->list(), list->findChild<grid::Grid*>());
    EXPECT_EQ(list->list()->DataSource(), counties);
    EXPECT_EQ(list->Columns().Count(), 2);
    EXPECT_EQ(list->list()->Row(), 1);   // NFK, the cell's county
    QTest::keyClick(list->list(), Qt::Key_Down);
    EXPECT_EQ(list->list()->Columns(QStringLiteral("Description")).Text(), QStringLiteral("Suffolk"));
    QTest::keyClick(list->list(), Qt::Key_Return);
    EXPECT_FALSE(list->isOpen());
    EXPECT_EQ(grid->Columns(QStringLiteral("County")).Text(), QStringLiteral("SFK"));
    grid->Update();
    EXPECT_EQ(stored("SELECT County FROM People WHERE Uniquekey = 3").toString(), QStringLiteral("SFK"));

    // A new source given afterwards reaches the list already made.
    auto* other = new datactl::DataControl(window.get());
    other->hide();
    list->setDataSource(other);
    EXPECT_EQ(list->list()->DataSource(), other);
}
