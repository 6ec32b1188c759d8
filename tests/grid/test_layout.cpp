/*
 * Tests the grid layout file, a text format that holds named grid layouts and is read and written
 * through grid::LayoutFile, and how a grid applies, saves and loads those layouts. The first
 * fixture works on files in a temporary folder. It checks round trips of every property, a save
 * that replaces a layout of the same name, a reread of a file changed in place, the error number
 * and place for each kind of damaged file, and the default layout built from a field list. The
 * second fixture drives a grid::Grid on the fixture's window, covering saving, reloading,
 * drop-down lookup and failed loads.
 */
#include "GridFixture.h"

#include "dao/Constants.h"
#include "grid/DropDown.h"
#include "grid/GridErrors.h"
#include "grid/Layout.h"

#include <QFile>

using namespace gridtest;

namespace {

// Builds a font with the family read as Latin-1 and a fractional point size, so a size such as
// 10.5 must survive the text. Underline and strike-out are set off explicitly rather than left to
// the default.
QFont font(const char* family, double size, bool bold, bool italic) {
    QFont f(QString::fromLatin1(family));
    f.setPointSizeF(size);
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(false);
    f.setStrikeOut(false);
    return f;
}

// A layout with every property away from its default, and texts that need escaping.
grid::GridLayout richLayout() {
    // Starts from a default GridLayout and changes only the fields set below, so every field that
    // differs from the default must be written and read back.
    grid::GridLayout g;
    g.headLines = 2;
    g.rowHeight = 300;
    g.allowAddNew = false;
    g.allowUpdate = false;
    g.allowDelete = false;
    g.allowRowSizing = false;
    g.allowColMove = false;
    g.allowColSelect = false;
    g.alternatingRows = true;
    g.cellTips = false;
    g.cellTipsDelay = 4000;
    g.tabAction = grid::tabAlongRows;
    g.wrapCellPointer = true;
    g.tabAcrossSplits = true;
    g.multiSelect = grid::multiSelectExtended;
    g.recordSelectors = false;
    g.columnHeaders = true;
    g.caption = QStringLiteral("Published \"Index\"");
    g.defColWidth = 900;
    g.backColor = QColor(224, 224, 224);
    g.rowDividerColor = QColor(192, 192, 192);
    // In these four styles, the font, both colours and the last flag are each either set or
    // std::nullopt, so the text must tell a value that is present from one that is absent.
    g.styles.append({QStringLiteral("Normal"), font("MS Sans Serif", 8, false, false), QColor(Qt::black), QColor(Qt::white), std::nullopt});
    g.styles.append({QStringLiteral("Heading"), std::nullopt, std::nullopt, std::nullopt, true});
    g.styles.append({QStringLiteral("OddRow"), font("Courier New", 10.5, true, true), QColor(0, 0, 128), QColor(255, 255, 204), true});
    g.styles.append({QStringLiteral("EvenRow"), std::nullopt, QColor(128, 0, 0), std::nullopt, std::nullopt});
    grid::ColumnLayout a;
    // The caption holds a double quote, a backslash, a tab and a newline. The number format and
    // default value hold quotes and an apostrophe. The writer must escape each of them for the
    // reader to give the same strings back.
    a.caption = QStringLiteral("Mother's \"maiden\" name\\tab\tand\nline");
    a.dataField = QStringLiteral("MotherMaidenname");
    a.dataWidth = 50;
    a.numberFormat = QStringLiteral("\"Mrs \"@;\"none\"");
    a.wrapText = true;
    a.defaultValue = QStringLiteral("O'Brien");
    a.visible = true;
    a.locked = true;
    a.allowFocus = false;
    a.allowSizing = false;
    a.alignment = grid::alignCenter;
    a.headAlignment = grid::alignRight;
    a.width = 2160;
    a.button = true;
    a.dropDown = QStringLiteral("TDBcorrespondent");
    // With a.order 1 and b.order 0, the second column is shown first while the columns list keeps
    // a before b. The file must keep both the list order and the display order.
    a.order = 1;
    grid::ColumnLayout b;
    b.caption = QStringLiteral("Regional or national");
    b.dataField = QStringLiteral("RegionalorNational");
    b.visible = false;
    b.order = 0;
    // A list presentation whose two value items map the stored codes R and N to the shown text.
    b.presentation = grid::presentList;
    b.validateItems = true;
    b.translateItems = true;
    b.valueItems = {{QStringLiteral("R"), QStringLiteral("Regional")}, {QStringLiteral("N"), QStringLiteral("National")}};
    b.numberFormat = QStringLiteral("dd mmm yyyy");
    g.columns = {a, b};
    return g;
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // A fatal assertion in a void helper returns only from this helper; the calling test goes on
    // but is marked failed.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    // Gives an empty array when the file can't be opened, so a missing file never equals expected
    // non-empty bytes.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

class LayoutFileTest : public test::TempFolderTest {};

TEST_F(LayoutFileTest, TextHoldsEveryPropertyAndReadsBackEqual) {
    // One rich layout and one default layout are checked three ways: text in memory, a file
    // written and read, and a single layout loaded by name.
    const QList<grid::NamedLayout> layouts = {{QStringLiteral("Census 1851"), richLayout()},
                                              {QStringLiteral("MasterIndex"), grid::GridLayout{}}};
    const QString text = grid::LayoutFile::toText(layouts);
    EXPECT_TRUE(text.startsWith(QStringLiteral("Tallyhold grid layouts, version 1\n")));
    EXPECT_EQ(grid::LayoutFile::fromText(text, QStringLiteral("x.grx")), layouts);

    const QString path = file(QStringLiteral("Laytest.grx"));
    grid::LayoutFile::write(path, layouts);
    EXPECT_EQ(grid::LayoutFile::read(path), layouts);
    // Asking for "masterindex" finds the layout saved as "MasterIndex", so names are matched
    // without regard to case.
    EXPECT_EQ(grid::LayoutFile::load(path, QStringLiteral("masterindex")), grid::GridLayout{});
}

TEST_F(LayoutFileTest, SaveReplacesALayoutOfTheSameNameAndKeepsTheOthers) {
    const QString path = file(QStringLiteral("Laytest.grx"));
    grid::GridLayout first;
    first.headLines = 3;
    grid::GridLayout second;
    second.caption = QStringLiteral("two");
    grid::LayoutFile::save(path, QStringLiteral("One"), first);
    grid::LayoutFile::save(path, QStringLiteral("Two"), second);
    grid::GridLayout replaced;
    replaced.headLines = 4;
    // "ONE" matches the layout saved as "One", so this save replaces it rather than adding a third
    // layout.
    grid::LayoutFile::save(path, QStringLiteral("ONE"), replaced);
    const auto layouts = grid::LayoutFile::read(path);
    ASSERT_EQ(layouts.size(), 2);
    // The replaced layout keeps its first place and takes the new spelling of its name. The layout
    // saved as "Two" is unchanged.
    EXPECT_EQ(layouts[0].name, QStringLiteral("ONE"));
    EXPECT_EQ(layouts[0].layout.headLines, 4);
    EXPECT_EQ(layouts[1].layout, second);
}

// A file read again gives what it now holds, even when changed in place to text of the same size
// at once after the first read (the layouts of a text read before are given again only for that text).
TEST_F(LayoutFileTest, AFileChangedInPlaceReadsItsNewText) {
    const QString path = file(QStringLiteral("Laytest.grx"));
    grid::GridLayout layout;
    layout.caption = QStringLiteral("one");
    grid::LayoutFile::save(path, QStringLiteral("Main"), layout);
    EXPECT_EQ(grid::LayoutFile::load(path, QStringLiteral("Main")).caption, QStringLiteral("one"));
    QByteArray bytes = readFile(path);
    const qsizetype at = bytes.indexOf("one");
    ASSERT_GE(at, 0);
    // Swaps three bytes for three others, so the file keeps its exact size.
    bytes.replace(at, 3, "two");
    QFile f(path);
    // ReadWrite opens the file without truncating it. Writing the same number of bytes overwrites
    // it in place, straight after the first load.
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.write(bytes);
    f.close();
    // The load must parse the new text, not give back the layouts from the earlier read.
    EXPECT_EQ(grid::LayoutFile::load(path, QStringLiteral("Main")).caption, QStringLiteral("two"));
    // Two reads of the same unchanged text must give equal layouts.
    EXPECT_EQ(grid::LayoutFile::read(path), grid::LayoutFile::read(path));
}

TEST_F(LayoutFileTest, AFileThatCannotBeReadGivesItsNumberAndPlace) {
    struct Case {
        const char* name;
        QByteArray content;
        int number;
        const char* inText;
    };
    const QByteArray good = "Tallyhold grid layouts, version 1\nlayout \"A\"\ncolumn caption=\"Name\" width=1000\nend\n";
    // good ends "width=1000\nend\n". Dropping its last 5 bytes removes "\nend\n" and leaves a
    // final line with no newline ("cut short"). Dropping 4 bytes removes only "end\n" ("no end
    // line"). A lone byte 0xE9 is not valid UTF-8.
    const Case cases[] = {
        {"empty", "", grid::kErrLayoutFileDamaged, "line 1"},
        {"not a layout file", "[Layout]\nColumns=3\n", grid::kErrLayoutFileDamaged, "line 1"},
        {"a later version", "Tallyhold grid layouts, version 2\n", grid::kErrLayoutVersion, "version 2"},
        {"cut short", good.left(good.size() - 5), grid::kErrLayoutFileDamaged, "cut short"},
        {"no end line", good.left(good.size() - 4), grid::kErrLayoutFileDamaged, "no end line"},
        {"unknown line", QByteArray(good).replace("column", "colour"), grid::kErrLayoutFileDamaged, "line 3"},
        {"a value of the wrong form", QByteArray(good).replace("1000", "wide"), grid::kErrLayoutFileDamaged, "line 3"},
        {"an open quote", QByteArray(good).replace("\"Name\"", "\"Name"), grid::kErrLayoutFileDamaged, "line 3"},
        {"a column outside a layout", "Tallyhold grid layouts, version 1\ncolumn caption=\"x\"\n", grid::kErrLayoutFileDamaged, "line 2"},
        {"not UTF-8", QByteArray(good).replace("Name", "N\xe9me"), grid::kErrLayoutFileDamaged, "UTF-8"},
    };
    const QString path = file(QStringLiteral("Laybad.grx"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ::writeFile(path, c.content);
        // read must throw a dao::DaoError; returning normally counts as a failure.
        try {
            grid::LayoutFile::read(path);
            ADD_FAILURE() << "read a damaged file";
        } catch (const dao::DaoError& e) {
            EXPECT_EQ(e.number, c.number);
            EXPECT_TRUE(e.description.contains(path)) << e.description.toStdString();
            EXPECT_TRUE(e.description.contains(QString::fromLatin1(c.inText))) << e.description.toStdString();
        }
    }
    // A file that doesn't exist gives its own number, distinct from the number for a damaged file.
    EXPECT_EQ(errorOf([&] { grid::LayoutFile::read(file(QStringLiteral("Nofile.grx"))); }), grid::kErrLayoutFileMissing);
    ::writeFile(path, good);
    // The file is now valid but holds only layout "A", so asking for "B" gives kErrLayoutNotFound.
    EXPECT_EQ(errorOf([&] { grid::LayoutFile::load(path, QStringLiteral("B")); }), grid::kErrLayoutNotFound);
}

TEST_F(LayoutFileTest, SavingIntoAnUnreadableFileLeavesItAlone) {
    const QString path = file(QStringLiteral("Laybad.grx"));
    // A layout with no column lines and no end line, which read rejects as damaged.
    const QByteArray damaged = "Tallyhold grid layouts, version 1\nlayout \"A\"\n";
    ::writeFile(path, damaged);
    // The save reads the existing file first and fails on damage before writing anything, so the
    // bytes stay as they were.
    EXPECT_EQ(errorOf([&] { grid::LayoutFile::save(path, QStringLiteral("B"), grid::GridLayout{}); }), grid::kErrLayoutFileDamaged);
    EXPECT_EQ(readFile(path), damaged);
    // A path inside a folder that doesn't exist fails with kErrLayoutWrite.
    EXPECT_EQ(errorOf([&] { grid::LayoutFile::save(file(QStringLiteral("nofolder/Lay.grx")), QStringLiteral("B"), grid::GridLayout{}); }),
              grid::kErrLayoutWrite);
}

TEST_F(LayoutFileTest, DefaultLayoutHasOneColumnPerFieldWithUniquekeyHidden) {
    const QString path = file(QStringLiteral("Laycensus.grx"));
    // Each field is given as a name, a dao type and a size. One layout, named "Census", is written
    // from them.
    grid::writeDefaultLayout(path, QStringLiteral("Census"),
                             {{QStringLiteral("Uniquekey"), dao::dbLong, 4},
                              {QStringLiteral("Surname"), dao::dbText, 50},
                              {QStringLiteral("Notes"), dao::dbMemo, 0}});
    const grid::GridLayout g = grid::LayoutFile::load(path, QStringLiteral("Census"));
    ASSERT_EQ(g.columns.size(), 3);
    // The Uniquekey column is hidden, the text column takes its size as dataWidth and caption, and
    // the memo column wraps its text.
    EXPECT_FALSE(g.columns[0].visible);
    EXPECT_TRUE(g.columns[1].visible);
    EXPECT_EQ(g.columns[1].caption, QStringLiteral("Surname"));
    EXPECT_EQ(g.columns[1].dataField, QStringLiteral("Surname"));
    EXPECT_EQ(g.columns[1].dataWidth, 50);
    EXPECT_TRUE(g.columns[2].wrapText);
    // The 50-character text column is made wider than the 4-byte long column.
    EXPECT_GT(g.columns[1].width, g.columns[0].width);
}

// ---- Through the grid ------------------------------------------------------------------------

class GridLayoutTest : public GridTest {};

TEST_F(GridLayoutTest, TwoNamedLayoutsSavedInOneFileLoadBackEqual) {
    openGrid();
    // The drop-down named by the rich layout exists in the window.
    auto* correspondents = new grid::DropDown(window.get());
    correspondents->setObjectName(QStringLiteral("TDBcorrespondent"));
    grid->setLayoutFileName(file(QStringLiteral("Laypeople.grx")));

    grid->applyLayout(richLayout());
    // Snapshot taken after applying, for comparison once the layout is loaded into another grid.
    const grid::GridLayout first = grid->currentLayout();
    grid->SaveLayout(QStringLiteral("First"));

    // The second through the grid's own setters, on columns made in code.
    grid->applyLayout(grid::GridLayout{});
    while (grid->Columns().Count() > 0) grid->Columns().Remove(0);
    grid::Column& surname = grid->Columns().Add(0);
    surname.setDataField(QStringLiteral("Surname"));
    surname.setCaption(QStringLiteral("Family name"));
    surname.setWidth(1800);
    surname.setNumberFormat(QStringLiteral(">"));
    surname.setDefaultValue(QStringLiteral("SMITH"));
    surname.setDataWidth(30);
    grid::Column& age = grid->Columns().Add(1);
    age.setDataField(QStringLiteral("Age"));
    age.setCaption(QStringLiteral("Age"));
    age.setAlignment(grid::alignRight);
    age.setLocked(true);
    age.ValueItems().Add(QStringLiteral("0"), QStringLiteral("Infant"));
    // Order 0 moves Age before Family name in display, while its place in the list stays 1.
    age.setOrder(0);
    grid->setHeadLines(2);
    grid->setRowHeight(330);
    grid->setAlternatingRowStyle(true);
    grid->Styles(QStringLiteral("OddRow")).setBackColor(QColor(200, 255, 200));
    // Style names match without regard to case: "heading" finds Heading.
    grid->Styles(QStringLiteral("heading")).setWrapText(true);
    grid->setFont(font("Arial", 9, true, false));
    grid->setCellTipsDelay(4000);
    grid->setTabAction(grid::tabAlongRows);
    grid->setWrapCellPointer(true);
    const grid::GridLayout second = grid->currentLayout();
    grid->SaveLayout(QStringLiteral("Second"));

    // A new grid with no window and no data source; only the file and the layout name are set on
    // it.
    grid::Grid other;
    other.setLayoutFileName(grid->LayoutFileName());
    // "second" finds the layout saved as "Second".
    for (const auto& [name, expected] : {std::pair{QStringLiteral("First"), first}, std::pair{QStringLiteral("second"), second}}) {
        SCOPED_TRACE(name.toStdString());
        other.setLayoutName(name);
        other.LoadLayout();
        EXPECT_EQ(other.currentLayout(), expected);
    }
    // What the windows read back.
    EXPECT_EQ(other.Columns(QStringLiteral("Family name")).Width(), 1800);
    EXPECT_EQ(other.Columns(QStringLiteral("Age")).Order(), 0);
    EXPECT_EQ(other.Columns(QStringLiteral("surname")).DefaultValue(), QStringLiteral("SMITH"));
    EXPECT_EQ(other.RowHeight(), 330);
    EXPECT_EQ(other.Font().family(), QStringLiteral("Arial"));
    EXPECT_TRUE(other.Font().bold());
    EXPECT_EQ(other.Styles(QStringLiteral("OddRow")).BackColor(), QColor(200, 255, 200));
    EXPECT_TRUE(other.Styles(QStringLiteral("Heading")).WrapText());
}

TEST_F(GridLayoutTest, ALayoutNamesItsDropDownsAndTheGridFindsThemInItsWindow) {
    openGrid();
    auto* county = new grid::DropDown(window.get());
    county->setObjectName(QStringLiteral("TDBcounty"));
    grid::GridLayout g;
    grid::ColumnLayout c;
    c.caption = QStringLiteral("County");
    c.dataField = QStringLiteral("County");
    // The layout names the drop-down in lower case. applyLayout finds it among the window's
    // children by object name, without regard to case.
    c.dropDown = QStringLiteral("tdbcounty");
    g.columns = {c};
    grid->applyLayout(g);
    EXPECT_EQ(grid->Columns(QStringLiteral("County")).DropDown(), county);
}

TEST_F(GridLayoutTest, ADamagedLayoutFileLeavesTheGridAsItWas) {
    const QString path = file(QStringLiteral("Laypeople.grx"));
    ::writeFile(path, "Tallyhold grid layouts, version 1\nlayout \"People\"\ncolumn caption=\"Surname\"\n");
    openGrid();
    grid->setLayoutFileName(path);
    grid->setLayoutName(QStringLiteral("People"));

    // A grid without columns of its own shows one column per field.
    EXPECT_EQ(errorOf([&] { grid->LoadLayout(); }), grid::kErrLayoutFileDamaged);
    // With no columns of its own, the grid keeps one column per field of the fixture's table,
    // seven here, still bound to the data.
    ASSERT_EQ(grid->Columns().Count(), 7);
    EXPECT_FALSE(grid->Columns(QStringLiteral("Uniquekey")).Visible());
    EXPECT_EQ(grid->Columns(1).Caption(), QStringLiteral("Surname"));
    EXPECT_EQ(grid->Columns(QStringLiteral("Surname")).Text(), QStringLiteral("Abbot"));

    // A grid with columns made in code keeps them.
    while (grid->Columns().Count() > 0) grid->Columns().Remove(0);
    grid::Column& only = grid->Columns().Add(0);
    only.setDataField(QStringLiteral("Forename"));
    only.setCaption(QStringLiteral("Given"));
    // The load fails again, and the single column made in code stays with its caption and its
    // bound value.
    EXPECT_EQ(errorOf([&] { grid->LoadLayout(); }), grid::kErrLayoutFileDamaged);
    ASSERT_EQ(grid->Columns().Count(), 1);
    EXPECT_EQ(grid->Columns(0).Caption(), QStringLiteral("Given"));
    EXPECT_EQ(grid->Columns(0).Text(), QStringLiteral("Anne"));
}
