// What the report designer stands on: divider styles, MultipleLines and the "Caption" style's
// alignment kept by layouts, the hit test's geometry (ColContaining, HeadingTop, RowTop), the
// LayoutReady event, and column resizing seen by its handler.

#include "GridFixture.h"

#include "grid/Column.h"
#include "grid/Layout.h"
#include "grid/Style.h"

#include <QHeaderView>
#include <QImage>

using namespace gridtest;

namespace {

// Margin, three data columns and margin, as the designer lays a page out.
grid::GridLayout designLayout() {
    // Widths are fifteen units to a pixel, as the tests multiply: 1500, 900, 1200 and 600 give
    // 100, 60, 80 and 40 pixels; the columns with no field are margins.
    grid::GridLayout g;
    g.caption = QStringLiteral("Fathers of O'Brien");
    g.multipleLines = true;
    QFont title(QStringLiteral("MS Sans Serif"));
    title.setPointSize(12);
    g.styles.append({QStringLiteral("Caption"), title, QColor(128, 0, 0), std::nullopt, std::nullopt, grid::alignRight});
    g.styles.append({QStringLiteral("Heading"), std::nullopt, QColor(0, 0, 128), std::nullopt, std::nullopt, grid::alignLeft});
    auto column = [](const char* caption, const char* field, int width, int divider) {
        grid::ColumnLayout c;
        c.caption = QString::fromLatin1(caption);
        c.dataField = QString::fromLatin1(field);
        c.width = width;
        c.dividerStyle = divider;
        return c;
    };
    // The four dividers cover all three styles, so the saved text must carry three different
    // dividerStyle values.
    g.columns = {column("", "", 1500, grid::dividerNone), column("Surname", "Surname", 900, grid::dividerSolid),
                 column("Forename", "Forename", 1200, grid::dividerNormal), column("", "", 600, grid::dividerNone)};
    return g;
}

}  // namespace

// Only groups the design tests under their own name over the same fixture.
class DesignGridTest : public GridTest {};

// The layout is saved as "CBFathers" and read back as "cbfathers", so the test requires loading to
// ignore case.
TEST_F(DesignGridTest, DividersMultipleLinesAndCaptionAlignmentComeBackFromTheLayoutFile) {
    openGrid();
    const QString path = file(QStringLiteral("Layreports.grx"));
    grid->setLayoutFileName(path);
    grid->applyLayout(designLayout());
    // The applied layout is taken from the grid before saving, so the round trip through the file
    // is compared with what the grid reports, not with designLayout() itself.
    const grid::GridLayout applied = grid->currentLayout();
    grid->SaveLayout(QStringLiteral("CBFathers"));

    // The text carries the new keys, and reads back equal.
    const QString text = grid::LayoutFile::toText(grid::LayoutFile::read(path));
    for (const char* key : {"multipleLines=1", "dividerStyle=0", "dividerStyle=1", "dividerStyle=2", "alignment=1", "alignment=0"})
        EXPECT_TRUE(text.contains(QLatin1String(key))) << key;
    EXPECT_EQ(grid::LayoutFile::load(path, QStringLiteral("cbfathers")), applied);

    // A second grid with no data source reads the same file by layout name and must get the
    // dividers, MultipleLines and the Caption style back.
    grid::Grid other;
    other.setLayoutFileName(path);
    other.setLayoutName(QStringLiteral("CBFathers"));
    other.LoadLayout();
    EXPECT_EQ(other.currentLayout(), applied);
    EXPECT_TRUE(other.MultipleLines());
    const struct {
        int col;
        int divider;
    } dividers[] = {{0, grid::dividerNone}, {1, grid::dividerSolid}, {2, grid::dividerNormal}, {3, grid::dividerNone}};
    for (const auto& d : dividers) EXPECT_EQ(other.Columns(d.col).DividerStyle(), d.divider) << d.col;
    const grid::Style& caption = other.Styles(QStringLiteral("Caption"));
    EXPECT_EQ(caption.Alignment(), grid::alignRight);
    EXPECT_EQ(caption.Font().pointSize(), 12);
    EXPECT_EQ(caption.ForeColor(), QColor(128, 0, 0));
    // "Footing" inherits the heading's alignment; "Normal" sets none.
    EXPECT_EQ(other.Styles(QStringLiteral("Footing")).Alignment(), grid::alignLeft);
    EXPECT_EQ(other.Styles(QStringLiteral("Normal")).Alignment(), grid::alignGeneral);
}

// A layout written without multipleLines, dividerStyle or alignment gets false, the normal divider
// and no alignment at all rather than a set one.
TEST_F(DesignGridTest, AFileWithoutTheNewKeysReadsTheirDefaults) {
    const QString text = QStringLiteral(
        "Tallyhold grid layouts, version 1\n"
        "layout \"Old\"\n"
        "grid headLines=2\n"
        "style \"Caption\" foreColor=#800000\n"
        "column caption=\"Surname\" dataField=\"Surname\" width=900\n"
        "end\n");
    const grid::GridLayout g = grid::LayoutFile::fromText(text, QStringLiteral("old.grx")).value(0).layout;
    EXPECT_FALSE(g.multipleLines);
    ASSERT_EQ(g.columns.size(), 1);
    EXPECT_EQ(g.columns[0].dividerStyle, grid::dividerNormal);
    ASSERT_EQ(g.styles.size(), 1);
    EXPECT_FALSE(g.styles[0].alignment.has_value());
}

// A divider given as a word and an alignment given as a quoted string are both refused with the
// error number the test expects.
TEST_F(DesignGridTest, ABadDividerOrAlignmentIsDamage) {
    for (const char* line : {"column dividerStyle=solid", "style \"Caption\" alignment=\"1\""}) {
        SCOPED_TRACE(line);
        const QString text = QStringLiteral("Tallyhold grid layouts, version 1\nlayout \"X\"\n%1\nend\n").arg(QLatin1String(line));
        EXPECT_EQ(errorOf([&] { grid::LayoutFile::fromText(text, QStringLiteral("x.grx")); }), 6171);
    }
}

// ColContaining takes x in fifteenths of a pixel from the grid's left, so the viewport's left is
// added; columns span 0–99, 100–159, 160–239 and 240–279, and 280, 5000 or -3 hit none.
TEST_F(DesignGridTest, ColContainingFindsTheColumnUnderXAndNoneBeyondTheLast) {
    openGrid();
    grid->applyLayout(designLayout());   // 100, 60, 80 and 40 pixels wide
    QApplication::processEvents();
    const int left = grid->viewport()->geometry().left();
    const struct {
        int px;   // from the left edge of the first column
        int col;
    } cases[] = {{0, 0}, {99, 0}, {100, 1}, {159, 1}, {160, 2}, {239, 2}, {240, 3}, {279, 3}, {280, -1}, {5000, -1}, {-3, -1}};
    for (const auto& c : cases) EXPECT_EQ(grid->ColContaining((left + c.px) * 15), c.col) << c.px;

    // A moved column is found where it is shown.
    grid->Columns(2).setOrder(1);
    QApplication::processEvents();
    EXPECT_EQ(grid->ColContaining((left + 100) * 15), 2);
    EXPECT_EQ(grid->ColContaining((left + 180) * 15), 1);
}

// HeadingTop is the top of the headings in grid units; RowTop(0) lies one header height below it,
// and with the caption removed the headings move up.
TEST_F(DesignGridTest, HeadingTopLiesBetweenTheCaptionAndTheFirstDataRow) {
    openGrid();
    grid->applyLayout(designLayout());
    QApplication::processEvents();
    const int headingTwips = grid->horizontalHeader()->height() * 15;
    const int withCaption = grid->HeadingTop();
    EXPECT_GT(withCaption, 0);
    EXPECT_EQ(grid->RowTop(0) - withCaption, headingTwips);
    EXPECT_EQ(grid->Columns(1).Top(), withCaption);

    grid->setCaption(QString());
    QApplication::processEvents();
    EXPECT_LT(grid->HeadingTop(), withCaption);
    EXPECT_EQ(grid->RowTop(0) - grid->HeadingTop(), headingTwips);
}

// Two loads give two LayoutReady calls, and Columns(1) already carries "Surname" in each; the
// failed load of a missing name raises an error number and no event.
TEST_F(DesignGridTest, LayoutReadyComesOnceForEachLoadedLayoutWithItsColumnsInPlace) {
    openGrid();
    const QString path = file(QStringLiteral("Layreports.grx"));
    grid->setLayoutFileName(path);
    grid->applyLayout(designLayout());
    grid->SaveLayout(QStringLiteral("CBFathers"));
    QStringList seen;
    grid->LayoutReady = [&] { seen << grid->Columns(1).Caption(); };

    grid->setLayoutName(QStringLiteral("CBFathers"));
    grid->LoadLayout();
    grid->LoadLayout();
    EXPECT_EQ(seen, (QStringList{"Surname", "Surname"}));

    grid->setLayoutName(QStringLiteral("CBMissing"));
    EXPECT_EQ(errorOf([&] { grid->LoadLayout(); }), 6173);
    EXPECT_EQ(seen.size(), 2);   // a failed load is not a loaded layout
}

// (RowResize from the selectors' edge is covered with the grid's editing.)
TEST_F(DesignGridTest, ColResizeSeesTheNewWidthAndCancelPutsTheOldOneBack) {
    openGrid();
    grid->applyLayout(designLayout());
    QApplication::processEvents();
    QHeaderView* header = grid->horizontalHeader();
    auto drag = [&](int col, int by) {
        const int edge = header->sectionViewportPosition(col) + header->sectionSize(col) - 1;
        const int y = header->height() / 2;
        QTest::mousePress(header->viewport(), Qt::LeftButton, {}, QPoint(edge, y));
        QTest::mouseMove(header->viewport(), QPoint(edge + by, y));
        QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, QPoint(edge + by, y));
    };
    const struct {
        int col;
        int by;
        bool cancel;
        int widthAfter;
    } cases[] = {{1, 30, false, 900 + 30 * 15}, {2, 20, true, 1200}, {0, -40, false, 1500 - 40 * 15}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.col);
        int seenCol = -1;
        int seenWidth = 0;
        grid->ColResize = [&](int col, bool& cancel) {
            seenCol = col;
            seenWidth = grid->Columns(col).Width();
            cancel = c.cancel;
        };
        const int before = grid->Columns(c.col).Width();
        drag(c.col, c.by);
        EXPECT_EQ(seenCol, c.col);
        // The handler already sees the dragged width, so cancelling must put the old width back
        // afterwards.
        EXPECT_EQ(seenWidth, before + c.by * 15);
        EXPECT_EQ(grid->Columns(c.col).Width(), c.widthAfter);
        EXPECT_EQ(header->sectionSize(c.col) * 15, c.widthAfter);
    }
}

// The Normal style's white background makes a blank divider read as white; each sample is the last
// pixel of a column, halfway down row 0.
TEST_F(DesignGridTest, ASolidDividerIsDrawnBlackAndNoneLeavesTheEdgeBlank) {
    openGrid();
    grid->applyLayout(designLayout());
    grid->Styles(QStringLiteral("Normal")).setBackColor(Qt::white);
    QApplication::processEvents();
    const QImage image = grid->viewport()->grab().toImage();
    QHeaderView* header = grid->horizontalHeader();
    const int y = grid->rowViewportPosition(0) + grid->rowHeight(0) / 2;
    auto edge = [&](int col) { return image.pixelColor(header->sectionViewportPosition(col) + header->sectionSize(col) - 1, y); };
    EXPECT_EQ(edge(1), QColor(Qt::black));
    EXPECT_EQ(edge(0), QColor(Qt::white));
    // A normal divider takes the grid's row divider colour.
    EXPECT_EQ(edge(2), grid->RowDividerColor());
    grid->Columns(1).setDividerStyle(grid::dividerNone);
    QApplication::processEvents();
    const QImage after = grid->viewport()->grab().toImage();
    EXPECT_EQ(after.pixelColor(header->sectionViewportPosition(1) + header->sectionSize(1) - 1, y), QColor(Qt::white));
}

// The design layout with its Forename column 400 pixels wide: with MultipleLines the margin and
// Surname fill the first line (100 + 60 pixels), Forename and the right margin the second.
class MultipleLinesTest : public DesignGridTest {
protected:
    // Forename widened to 6000 units is 400 pixels; the asserts keep the viewport between 440 and
    // 560 pixels, so 100 + 60 fit on line one, 160 + 400 do not, and 400 + 40 fit on line two.
    void openWrapped() {
        addPerson(1, "Baker", "William", 42, "KEN");
        addPerson(2, "O'Brien", "James", 23, "KEN");
        openGrid();
        grid::GridLayout g = designLayout();
        g.columns[2].width = 6000;
        grid->applyLayout(g);
        window->resize(560, 400);
        grid->Styles(QStringLiteral("Normal")).setBackColor(Qt::white);
        QApplication::processEvents();
        ASSERT_GT(grid->viewport()->width(), 400 + 40) << "the second line must fit the grid";
        ASSERT_LT(grid->viewport()->width(), 100 + 60 + 400) << "the first line must not hold Forename";
    }
    // One line's height in pixels, and the headings' depth, as the grid shows them on one line.
    int linePx() const { return grid->RowHeight() / 15; }
};

// With MultipleLines each record takes two lines: the widget row and the header double while
// RowHeight stays one line.
TEST_F(MultipleLinesTest, ColumnsThatDoNotFitGoOnAtTheLeftOfTheNextLine) {
    openWrapped();
    grid->setMultipleLines(false);
    QApplication::processEvents();
    const int oneLineRow = grid->rowHeight(0);
    const int oneLineHeads = grid->horizontalHeader()->height();
    const int rowHeightTwips = grid->RowHeight();
    EXPECT_EQ(grid->RecordLines(), 1);

    grid->setMultipleLines(true);
    QApplication::processEvents();
    EXPECT_EQ(grid->RecordLines(), 2);
    EXPECT_EQ(grid->RowHeight(), rowHeightTwips) << "RowHeight stays one line";
    EXPECT_EQ(grid->rowHeight(0), 2 * oneLineRow);
    EXPECT_EQ(grid->horizontalHeader()->height(), 2 * oneLineHeads);
    // The hit test's edges: headings below the caption, the first data row below both heading lines.
    EXPECT_EQ(grid->RowTop(0) - grid->HeadingTop(), 2 * oneLineHeads * 15);
    EXPECT_EQ(grid->RowTop(1) - grid->RowTop(0), 2 * oneLineRow * 15);

    const int line = linePx();
    const struct {
        int col;
        QRect rect;   // in the viewport, row 0
    } cells[] = {{0, {0, 0, 100, line}}, {1, {100, 0, 60, line}}, {2, {0, line, 400, line}}, {3, {400, line, 40, line}}};
    for (const auto& c : cells) {
        SCOPED_TRACE(c.col);
        const QModelIndex index = grid->model()->index(0, c.col);
        EXPECT_EQ(grid->visualRect(index), c.rect);
        EXPECT_EQ(grid->indexAt(c.rect.center()), index);
        EXPECT_EQ(grid->indexAt(c.rect.center() + QPoint(0, 2 * line)), grid->model()->index(1, c.col));
    }
    EXPECT_FALSE(grid->indexAt(QPoint(100 + 60 + 5, line / 2)).isValid()) << "past the end of the first line";

    // Back on one line, everything is as it was.
    grid->setMultipleLines(false);
    QApplication::processEvents();
    EXPECT_EQ(grid->RecordLines(), 1);
    EXPECT_EQ(grid->rowHeight(0), oneLineRow);
    EXPECT_EQ(grid->horizontalHeader()->height(), oneLineHeads);
    // On one line Forename again follows the first two columns at x 100 + 60 = 160.
    EXPECT_EQ(grid->visualRect(grid->model()->index(0, 2)).topLeft(), QPoint(160, 0));
}

TEST_F(MultipleLinesTest, ColContainingFindsTheColumnOnTheLineUnderThePoint) {
    openWrapped();
    QApplication::processEvents();
    const int left = grid->viewport()->geometry().left();
    // heads, headLine, rows and line are all pixels: the headings' top, one heading line, the
    // first row's top and one data line.
    const int heads = grid->HeadingTop() / 15;
    const int headLine = grid->horizontalHeader()->height() / 2;
    const int rows = grid->RowTop(0) / 15;
    const int line = linePx();
    const struct {
        const char* where;
        int px;   // from the left edge of the first column
        int py;   // from the top of the grid
        int col;
    } cases[] = {
        {"heading, first line", 120, heads + headLine / 2, 1},
        {"heading, second line", 10, heads + headLine + headLine / 2, 2},
        {"heading, second line, right margin", 420, heads + headLine + headLine / 2, 3},
        {"heading, first line, past its end", 300, heads + 2, -1},
        {"heading, second line, past its end", 460, heads + headLine + 2, -1},
        {"row 0, first line", 10, rows + line / 2, 0},
        {"row 0, second line", 10, rows + line + line / 2, 2},
        {"row 1, first line", 110, rows + 2 * line + line / 2, 1},
        {"row 1, second line", 420, rows + 3 * line + line / 2, 3},
        {"left of the columns", -3, rows + 2, -1},
    };
    for (const auto& c : cases) EXPECT_EQ(grid->ColContaining((left + c.px) * 15, c.py * 15), c.col) << c.where;
    // Without y: the first line.
    EXPECT_EQ(grid->ColContaining((left + 10) * 15), 0);
    EXPECT_EQ(grid->ColContaining((left + 120) * 15), 1);
    EXPECT_EQ(grid->ColContaining((left + 300) * 15), -1);
}

TEST_F(MultipleLinesTest, CellsAndHeadingsArePaintedOnTheirLines) {
    openWrapped();
    grid->Columns(2).setCaption(QStringLiteral("Forename"));
    QApplication::processEvents();
    const QImage cells = grid->viewport()->grab().toImage();
    const int line = linePx();
    // Ink (text darker than the row dividers) in a band of the viewport.
    auto inked = [](const QImage& image, const QRect& band) {
        for (int y = band.top(); y <= band.bottom(); ++y)
            for (int x = band.left(); x <= band.right(); ++x)
                if (x < image.width() && y < image.height() && qGray(image.pixel(x, y)) < 100) return true;
        return false;
    };
    // Row 0: "Baker" on the first line after the margin, "William" at the left of the second line.
    EXPECT_TRUE(inked(cells, QRect(100 + 3, 2, 55, line - 4)));
    EXPECT_TRUE(inked(cells, QRect(3, line + 2, 90, line - 4)));
    // On one line Forename would stand after Surname: that part of the first line stays blank.
    EXPECT_FALSE(inked(cells, QRect(160 + 3, 2, 200, line - 4)));
    // Row 1 starts two lines down: "O'Brien" and "James".
    EXPECT_TRUE(inked(cells, QRect(100 + 3, 2 * line + 2, 55, line - 4)));
    EXPECT_TRUE(inked(cells, QRect(3, 3 * line + 2, 90, line - 4)));

    QHeaderView* header = grid->horizontalHeader();
    // The header is grabbed on its own, so its bands are measured from the header's top, each line
    // being half its height.
    const QImage heads = header->viewport()->grab().toImage();
    const int headLine = header->height() / 2;
    EXPECT_TRUE(inked(heads, QRect(100 + 3, 2, 55, headLine - 4))) << "Surname on the first line";
    EXPECT_TRUE(inked(heads, QRect(3, headLine + 2, 90, headLine - 4))) << "Forename on the second";
    EXPECT_FALSE(inked(heads, QRect(160 + 3, 2, 200, headLine - 4)));
}

// Surname's edge at x 159 on line one dragged 20 pixels left gives 900 - 300 = 600; the margin's
// edge at x 439 on line two dragged 10 right gives 600 + 150 = 750.
TEST_F(MultipleLinesTest, ADividerDraggedOnEitherLineResizesItsOwnColumn) {
    openWrapped();
    QHeaderView* header = grid->horizontalHeader();
    const int headLine = header->height() / 2;
    int seenCol = -1;
    grid->ColResize = [&](int col, bool&) { seenCol = col; };
    auto drag = [&](QPoint from, int by) {
        QTest::mousePress(header->viewport(), Qt::LeftButton, {}, from);
        QTest::mouseMove(header->viewport(), from + QPoint(by, 0));
        QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, from + QPoint(by, 0));
        QApplication::processEvents();
    };
    const struct {
        const char* where;
        QPoint edge;
        int by;
        int col;
        int width;
    } cases[] = {
        {"Surname's divider, first line", {100 + 60 - 1, headLine / 2}, -20, 1, 900 - 20 * 15},
        {"the right margin's divider, second line", {400 + 40 - 1, headLine + headLine / 2}, 10, 3, 600 + 10 * 15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        seenCol = -1;
        drag(c.edge, c.by);
        EXPECT_EQ(seenCol, c.col);
        EXPECT_EQ(grid->Columns(c.col).Width(), c.width);
    }
    // Neither drag may touch Forename, and the grid must still lay each record on two lines.
    EXPECT_EQ(grid->Columns(2).Width(), 6000) << "Forename untouched";
    EXPECT_EQ(grid->RecordLines(), 2);
}
