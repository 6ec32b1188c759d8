// The grid as the record windows, the master index and the viewer use it: the settings they make,
// the handlers they write, driven with the keyboard and the mouse.

#include "GridFixture.h"

#include "grid/GridErrors.h"
#include "grid/Layout.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QToolTip>

using namespace gridtest;

namespace {

constexpr int kSurname = 1, kForename = 2, kNotes = 6;

QPoint cellCentre(grid::Grid* g, int row, int col) { return g->visualRect(g->model()->index(row, col)).center(); }

QPoint selectorOf(grid::Grid* g, int row) {
    return QPoint(g->selectorBar()->width() / 2, g->selectorBar()->rowPosition(row) + g->rowHeight(row) / 2);
}

}  // namespace

class WindowUseTest : public GridTest {};

TEST_F(WindowUseTest, WrapCellPointerCarriesTheArrowKeysOnToTheNextOrPreviousRow) {
    struct Case {
        const char* name;
        bool wrap;
        long fromRow;
        int fromCol;
        Qt::Key key;
        long row;
        int col;
    };
    for (const Case& c : {Case{"right, wrapping", true, 0, kNotes, Qt::Key_Right, 1, kSurname},
                          Case{"right, not wrapping", false, 0, kNotes, Qt::Key_Right, 0, kNotes},
                          Case{"left, wrapping", true, 1, kSurname, Qt::Key_Left, 0, kNotes},
                          Case{"left, not wrapping", false, 1, kSurname, Qt::Key_Left, 1, kSurname}}) {
        SCOPED_TRACE(c.name);
        openGrid();
        grid->setWrapCellPointer(c.wrap);
        grid->setRow(c.fromRow);
        grid->setCol(c.fromCol);
        QTest::keyClick(grid, c.key);
        EXPECT_EQ(grid->Row(), c.row);
        EXPECT_EQ(grid->Col(), c.col);
        window.reset();
    }
}

TEST_F(WindowUseTest, AnArrowThatWrapsWritesTheChangedRowFirst) {
    openGrid();
    logEvents();
    grid->setWrapCellPointer(true);
    grid->setCol(kNotes);
    grid->Columns(kNotes).setText(QStringLiteral("Emigrated"));
    QTest::keyClick(grid, Qt::Key_Right);
    EXPECT_EQ(log, QStringList({"BeforeUpdate", "AfterUpdate"}));
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(stored("SELECT Notes FROM People WHERE Uniquekey = 1").toString(), QStringLiteral("Emigrated"));
}

TEST_F(WindowUseTest, ATipShowsForTheCellUnderThePointerOnceTheDelayHasPassed) {
    openGrid();
    grid->setCellTipsDelay(60);
    QList<long> rows;
    grid->FetchCellTips = [&](int col, long row, QString& tip, bool) {
        rows << row;
        if (grid->Columns(col).DataField() != QStringLiteral("Surname")) return;
        tip = grid->Columns(col).CellText(row) + QStringLiteral(" (Family ref F") + QString::number(row) +
              QStringLiteral(" Personal ref )");
    };
    QTest::mouseMove(grid->viewport(), cellCentre(grid, 2, kSurname));
    EXPECT_TRUE(rows.isEmpty());   // not before the delay
    ASSERT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }));
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Carter (Family ref F2 Personal ref )"));
    EXPECT_EQ(rows, QList<long>({2}));

    // A column the handler leaves alone keeps the grid's own tip, the cell's text.
    QToolTip::hideText();
    QTest::mouseMove(grid->viewport(), cellCentre(grid, 1, kForename));
    ASSERT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible() && QToolTip::text() == QStringLiteral("Bill"); }));
    QToolTip::hideText();
}

// The master index: every column locked, rows deleted from the grid, the row's hidden key read on
// every row change and the record opened by a double click.
TEST_F(WindowUseTest, ALockedIndexGridReadsTheHiddenKeyOnRowChangeAndHearsDoubleClicks) {
    openGrid();
    grid->setAllowDelete(true);
    for (grid::Column& c : grid->Columns()) {
        c.setLocked(true);
        c.setWrapText(true);
    }
    QVariant selectedKey;
    QString selectedName;
    int doubleClicks = 0;
    grid->RowColChange = [&](const QByteArray&, int) {
        selectedKey = grid->Columns(QStringLiteral("Uniquekey")).Value();
        selectedName = grid->Columns(QStringLiteral("Surname")).Text();
    };
    grid->DblClick = [&] { ++doubleClicks; };

    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(grid, 2, kForename));
    EXPECT_EQ(selectedKey.toInt(), 3);
    EXPECT_EQ(selectedName, QStringLiteral("Carter"));
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(grid, 1, kForename));
    EXPECT_EQ(doubleClicks, 1);
    EXPECT_EQ(selectedKey.toInt(), 2);
    EXPECT_FALSE(grid->EditActive());
    QTest::keyClicks(grid, "Zed");
    EXPECT_FALSE(grid->EditActive());

    // Deleting asks the window; a No cancels, and the window keeps the grid's message back.
    bool cancelFlag = false;
    QStringList heard;
    grid->BeforeDelete = [&](bool& cancel) {
        heard << "BeforeDelete";
        cancel = true;
        cancelFlag = true;
    };
    grid->Error = [&](int number, int& response) {
        heard << QStringLiteral("Error(%1)").arg(number);
        if (cancelFlag) response = datactl::vbDataErrContinue;
        cancelFlag = false;
    };
    QTest::mouseClick(grid->selectorBar(), Qt::LeftButton, {}, selectorOf(grid, 1));
    QTest::keyClick(grid, Qt::Key_Delete);
    EXPECT_EQ(heard, QStringList({"BeforeDelete", "Error(6159)"}));
    EXPECT_EQ(stored("SELECT Count(*) FROM People").toInt(), 3);
    grid->BeforeDelete = nullptr;
    QTest::keyClick(grid, Qt::Key_Delete);
    EXPECT_EQ(stored("SELECT Count(*) FROM People WHERE Uniquekey = 2").toInt(), 0);
}

TEST_F(WindowUseTest, ACancelledBeforeColUpdateKeepsTheEditorOpenAndEscapeRestoresTheCell) {
    openGrid();
    QVariant old;
    grid->BeforeColUpdate = [&](int col, const QVariant& oldValue, bool& cancel) {
        old = oldValue;
        cancel = grid->Columns(col).Text() == QStringLiteral("x");
    };
    int afterUpdates = 0;
    grid->AfterColUpdate = [&](int) { ++afterUpdates; };
    QTest::keyClicks(grid, "x");
    QTest::keyClick(grid, Qt::Key_Tab);
    EXPECT_EQ(old.toString(), QStringLiteral("Abbot"));
    EXPECT_TRUE(grid->EditActive());
    EXPECT_EQ(grid->Col(), kSurname);
    EXPECT_EQ(afterUpdates, 0);
    QTest::keyClick(grid, Qt::Key_Escape);
    EXPECT_FALSE(grid->EditActive());
    EXPECT_EQ(grid->Columns(kSurname).Text(), QStringLiteral("Abbot"));
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(stored("SELECT Surname FROM People WHERE Uniquekey = 1").toString(), QStringLiteral("Abbot"));
}

// The viewer rebinds after every query and then applies its column settings again, starting from
// the automatic widths each time.
TEST_F(WindowUseTest, ColumnsRebuiltByEveryQueryTakeTheSameSettingsTheSameWay) {
    openGrid();
    grid->setAllowAddNew(false);
    grid->setAllowUpdate(false);
    grid->setAllowDelete(false);
    grid->setDefColWidth(0);
    auto settings = [&] {
        grid->setHeadLines(2);
        grid::Column& age = grid->Columns(QStringLiteral("Age"));
        age.setWidth(static_cast<int>(static_cast<float>(age.Width()) / 2));
        grid::Column& county = grid->Columns(QStringLiteral("county"));
        county.setCaption(QStringLiteral("County of birth"));
        county.setWidth(static_cast<int>(county.Width() / 1.4));
        county.setAlignment(grid::alignCenter);
        county.setHeadAlignment(grid::alignCenter);
    };
    settings();
    const int ageWidth = grid->Columns(QStringLiteral("Age")).Width();
    const int countyWidth = grid->Columns(QStringLiteral("County")).Width();
    ASSERT_GT(ageWidth, 0);
    for (const char* sql : {"SELECT * FROM People WHERE Age > 35 ORDER BY Surname DESC", "SELECT * FROM People ORDER BY Forename"}) {
        SCOPED_TRACE(sql);
        data->setRecordSource(QString::fromLatin1(sql));
        data->Refresh();
        // Rebuilt: one column per field, headed by the field name.
        EXPECT_EQ(grid->Columns(4).Caption(), QStringLiteral("County"));
        settings();
        EXPECT_EQ(grid->Columns(QStringLiteral("Age")).Width(), ageWidth);
        EXPECT_EQ(grid->Columns(QStringLiteral("County of birth")).Width(), countyWidth);
        EXPECT_EQ(grid->Columns(4).Alignment(), grid::alignCenter);
        EXPECT_EQ(grid->model()->rowCount(), grid->rowCountOfRecords());   // no new-record row
    }
    EXPECT_EQ(grid->Columns(QStringLiteral("Forename")).Text(), QStringLiteral("Anne"));
}

// Adding a user field: the data control is closed, the table altered, a column added for the new
// field and the layout saved; the refresh then shows the field and the column takes typing.
TEST_F(WindowUseTest, AColumnAddedForANewFieldWhileTheDataControlIsClosedBindsAtTheRefresh) {
    openGrid();
    grid->setLayoutFileName(file(QStringLiteral("Laypeople.grx")));
    grid->setLayoutName(QStringLiteral("People"));
    data->Close();
    db->Execute(QStringLiteral("ALTER TABLE People ADD COLUMN UserParish TEXT(20)"));
    grid::Column& added = grid->Columns().Add(grid->Columns().Count());
    added.setVisible(true);
    added.setDataField(QStringLiteral("UserParish"));
    added.setCaption(QStringLiteral("Parish"));
    added.setDataWidth(20);
    added.setDefaultValue(QStringLiteral("Ely"));
    added.setAllowFocus(true);
    grid->SaveLayout();
    data->Refresh();

    grid::Column& parish = grid->Columns(QStringLiteral("UserParish"));
    EXPECT_EQ(parish.Caption(), QStringLiteral("Parish"));
    EXPECT_EQ(parish.Text(), QString());
    grid->setCol(parish.ColIndex());
    QTest::keyClicks(grid, "Saint Mary the Virgin, Ely");
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(stored("SELECT UserParish FROM People WHERE Uniquekey = 1").toString(), QStringLiteral("Saint Mary the Virgi"));

    // The saved layout brings the column back.
    grid::Grid other;
    other.setLayoutFileName(grid->LayoutFileName());
    other.setLayoutName(QStringLiteral("people"));
    other.LoadLayout();
    EXPECT_EQ(other.Columns(QStringLiteral("Parish")).DataField(), QStringLiteral("UserParish"));
    EXPECT_EQ(other.Columns(QStringLiteral("Parish")).DefaultValue(), QStringLiteral("Ely"));

    // Deleting it again: the column leaves the grid and the saved layout.
    const int index = parish.ColIndex();
    data->Close();
    db->Execute(QStringLiteral("ALTER TABLE People DROP COLUMN UserParish;"));
    grid->Columns().Remove(index);
    grid->SaveLayout();
    data->Refresh();
    EXPECT_EQ(grid->Columns().indexOf(QStringLiteral("UserParish")), -1);
    other.LoadLayout();
    EXPECT_EQ(other.Columns().indexOf(QStringLiteral("Parish")), -1);
    EXPECT_EQ(grid->Columns(QStringLiteral("Surname")).Text(), QStringLiteral("Abbot"));
}

// What the record window does around a write: a key drawn when typing starts a new record, and
// values filled in by BeforeUpdate, all written with the row.
TEST_F(WindowUseTest, ValuesSetByTheRowHandlersAreWrittenWithTheRow) {
    db->Execute("UPDATE People SET Born = #1/2/1850# WHERE Uniquekey = 2");
    openGrid();
    grid->Columns(QStringLiteral("Notes")).setDefaultValue(QStringLiteral("From the 1881 census"));
    int nextKey = 50;
    QList<int> modes;
    grid->OnAddNew = [&] {
        modes << grid->AddNewMode();
        if (grid->AddNewMode() == grid::addNewPending) grid->Columns(QStringLiteral("Uniquekey")).setValue(nextKey++);
    };
    grid->BeforeUpdate = [&](bool&) {
        for (grid::Column& c : grid->Columns())
            if (c.Text().isEmpty() && !c.DefaultValue().isEmpty()) c.setText(c.DefaultValue());
        grid->Columns(QStringLiteral("Age")).setText(QStringLiteral("18"));
        grid->Columns(QStringLiteral("Born")).setValue(QVariant());
    };
    grid->setRow(3);
    QTest::keyClicks(grid, "Dean");
    QTest::keyClick(grid, Qt::Key_Up);
    EXPECT_EQ(modes, QList<int>({grid::addNewPending}));
    EXPECT_EQ(stored("SELECT Surname & '/' & Age & '/' & Notes FROM People WHERE Uniquekey = 50").toString(),
              QStringLiteral("Dean/18/From the 1881 census"));
    // An existing record: what BeforeUpdate sets goes in with the typed change.
    grid->setRow(1);
    grid->setCol(kForename);
    QTest::keyClicks(grid, "William");
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(stored("SELECT Forename & '/' & Age & '/' & Notes FROM People WHERE Uniquekey = 2").toString(),
              QStringLiteral("William/18/From the 1881 census"));
    EXPECT_TRUE(stored("SELECT Born FROM People WHERE Uniquekey = 2").isNull());
}

TEST_F(WindowUseTest, AlternatingRowsPaintTheOddAndEvenRowStyles) {
    openGrid();
    grid->Styles(QStringLiteral("EvenRow")).setBackColor(QColor(255, 255, 204));
    grid->Styles(QStringLiteral("OddRow")).setBackColor(QColor(200, 255, 200));
    grid->Styles(QStringLiteral("Normal")).setBackColor(QColor(Qt::white));
    grid->setCol(kSurname);
    auto backAt = [&](int row) {
        const QRect cell = grid->visualRect(grid->model()->index(row, kForename));
        const QImage image = grid->viewport()->grab().toImage();
        return QColor(image.pixel(cell.right() - 3, cell.center().y()));
    };
    grid->setAlternatingRowStyle(true);
    EXPECT_EQ(backAt(1), QColor(200, 255, 200));
    EXPECT_EQ(backAt(2), QColor(255, 255, 204));
    // A standard font turns alternating rows off.
    QFont standard = grid->Font();
    standard.setBold(true);
    grid->setFont(standard);
    grid->setAlternatingRowStyle(false);
    EXPECT_TRUE(grid->Font().bold());
    EXPECT_EQ(backAt(1), QColor(Qt::white));
    EXPECT_EQ(backAt(2), QColor(Qt::white));
}

// A record window loads its layout and makes its settings before the data control opens its
// records; the columns bind at the refresh and keep what was set.
TEST_F(WindowUseTest, ALayoutLoadedBeforeTheDataControlOpensBindsAtTheRefresh) {
    grid::GridLayout g;
    for (const char* field : {"Uniquekey", "Surname", "Born"}) {
        grid::ColumnLayout c;
        c.caption = QString::fromLatin1(field);
        c.dataField = QString::fromLatin1(field);
        c.numberFormat = QStringLiteral("dd mmm yyyy");
        c.visible = QByteArray(field) != "Uniquekey";
        g.columns.append(c);
    }
    const QString path = file(QStringLiteral("Laypeople.grx"));
    grid::LayoutFile::save(path, QStringLiteral("People"), g);

    window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(window.get());
    grid = new grid::Grid(window.get());
    data = new datactl::DataControl(window.get());
    layout->addWidget(grid);
    layout->addWidget(data);
    data->setDatabaseName(dbPath);
    data->setRecordSource(QStringLiteral("SELECT * FROM People ORDER BY Uniquekey"));
    grid->setDataSource(data);
    grid->setLayoutFileName(path);
    grid->setLayoutName(QStringLiteral("People"));
    grid->LoadLayout();
    grid->setCellTipsDelay(4000);
    grid->Columns(QStringLiteral("Born")).setNumberFormat(QString());
    EXPECT_EQ(errorOf([&] { grid->Columns(QStringLiteral("Dateseen")).setNumberFormat(QString()); }), grid::kErrItemNotFound);
    grid->Styles(QStringLiteral("heading")).setWrapText(true);
    grid->setTabAcrossSplits(true);
    grid->setTabAction(grid::tabAlongRows);
    grid->setWrapCellPointer(true);
    data->Refresh();
    window->show();
    grid->setFocus();

    ASSERT_EQ(grid->Columns().Count(), 3);
    EXPECT_EQ(grid->Columns(QStringLiteral("Born")).NumberFormat(), QString());
    EXPECT_EQ(grid->Columns(QStringLiteral("Surname")).NumberFormat(), QStringLiteral("dd mmm yyyy"));
    EXPECT_EQ(grid->Columns(QStringLiteral("Surname")).DataWidth(), 0);
    EXPECT_EQ(grid->Columns(QStringLiteral("Uniquekey")).Value().toInt(), 1);
    EXPECT_EQ(grid->CellTipsDelay(), 4000);
    QTest::keyClicks(grid, "Ashby");
    QTest::keyClick(grid, Qt::Key_Tab);   // Born
    QTest::keyClick(grid, Qt::Key_Tab);   // on to the next row, writing this one
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(stored("SELECT Surname FROM People WHERE Uniquekey = 1").toString(), QStringLiteral("Ashby"));
}

// The record counter of the windows: "Record  n of  m", 0 on the new-record row.
TEST_F(WindowUseTest, TheRecordCounterFollowsTheGridOntoTheNewRecordRow) {
    openGrid();
    data->Reposition = [&] {
        dao::Recordset* rs = data->Recordset();
        data->setCaption(QStringLiteral("Record %1 of %2").arg(QStringLiteral(" %1").arg(rs->AbsolutePosition() + 1),
                                                                QStringLiteral(" %1").arg(rs->RecordCount())));
    };
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(grid, 2, kSurname));
    EXPECT_EQ(data->Caption(), QStringLiteral("Record  3 of  3"));
    QTest::keyClick(grid, Qt::Key_Down);
    ASSERT_EQ(grid->AddNewMode(), grid::addNewCurrent);
    EXPECT_EQ(data->Caption(), QStringLiteral("Record  0 of  3"));
    QTest::keyClick(grid, Qt::Key_Up);
    EXPECT_EQ(data->Caption(), QStringLiteral("Record  3 of  3"));
}

TEST_F(WindowUseTest, AColumnMovedByCodeKeepsItsPlaceWhenMoreColumnsAreAdded) {
    // As a layout upgrade does: a new column takes an old one's place, then another is added.
    openGrid();
    grid::Column& added = grid->Columns().Add(grid->Columns().Count());
    added.setDataField(QStringLiteral("Born"));
    added.setOrder(kSurname);
    grid::Column& more = grid->Columns().Add(grid->Columns().Count());
    more.setDataField(QStringLiteral("Age"));
    more.setWidth(900);
    EXPECT_EQ(added.Order(), kSurname);
    EXPECT_EQ(grid->currentLayout().columns[added.ColIndex()].order, kSurname);
}

// The heading row is as deep as HeadLines lines of the Heading font, and the record selectors
// keep their narrow column, however many rows the grid has.
TEST_F(WindowUseTest, TheHeadersTakeTheirDepthFromHeadLinesAndTheSelectorsStayNarrow) {
    openGrid();
    const int lineSpacing = QFontMetrics(grid->Styles(QStringLiteral("Heading")).Font()).lineSpacing();
    for (int lines : {1, 3}) {
        SCOPED_TRACE(lines);
        grid->setHeadLines(lines);
        EXPECT_EQ(grid->horizontalHeader()->height(), lines * lineSpacing + 6);
        EXPECT_EQ(grid->selectorBar()->width(), 16);
    }
}

// A walk that moves the record set while the grid does not paint leaves the grid where it was;
// once painting is back, the grid shows the record the walk reached.
TEST_F(WindowUseTest, AGridThatIsNotPaintingScrollsToTheCurrentRecordOnlyWhenShown) {
    for (int key = 4; key <= 200; ++key) addPerson(key, "Dunn", "Dora", 20, "KEN");
    openGrid();
    const int top = grid->verticalScrollBar()->value();
    grid->setUpdatesEnabled(false);
    data->Recordset()->Move(150);
    QApplication::processEvents();
    EXPECT_EQ(grid->Row(), 150);
    EXPECT_EQ(grid->verticalScrollBar()->value(), top);
    grid->showCurrentRow();   // still not painting: nothing yet
    EXPECT_EQ(grid->verticalScrollBar()->value(), top);
    grid->setUpdatesEnabled(true);
    grid->showCurrentRow();
    const QRect cell = grid->visualRect(grid->model()->index(150, kSurname));
    EXPECT_TRUE(grid->viewport()->rect().contains(cell.center()));
}

// A turn of the mouse wheel scrolls the rows by as much over the record selectors and over the
// headings as over the cells.
TEST_F(WindowUseTest, TheMouseWheelScrollsTheRowsOverTheSelectorsAsOverTheCells) {
    for (int key = 4; key <= 100; ++key) addPerson(key, "Dunn", "Dora", 20, "KEN");
    openGrid();
    auto turn = [this](QWidget* over, int notches) {
        grid->setFirstRow(40);
        const QPoint at(over->width() / 2, over->height() / 2);
        QWheelEvent wheel(at, over->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(over, &wheel);
        return grid->FirstRow();
    };
    const long down = turn(grid->viewport(), -1);
    const long up = turn(grid->viewport(), 1);
    ASSERT_GT(down, 40);
    ASSERT_LT(up, 40);
    const struct {
        const char* name;
        QWidget* over;
    } places[] = {{"record selectors", grid->selectorBar()}, {"headings", grid->horizontalHeader()->viewport()}};
    for (const auto& place : places) {
        SCOPED_TRACE(place.name);
        EXPECT_EQ(turn(place.over, -1), down);
        EXPECT_EQ(turn(place.over, 1), up);
    }
}
