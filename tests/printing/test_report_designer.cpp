// The report designer driven offscreen: its defaults, Build, the grid's context menu and its
// commands, the settings lists, saved designs, the toolbar and the page-width marker.

#include "ReportDesignerFixture.h"
#include "ScriptedDialogs.h"

#include "grid/Layout.h"
#include "ui/Twips.h"

#include <QCheckBox>
#include <QMenu>
#include <QScrollBar>

namespace {

using designertest::DesignerTest;

// Seeds one master index entry and opens the designer with no code or selection, so every check
// below sees the designer's untouched defaults.
TEST_F(DesignerTest, OpensWithTheThirdAndFourthFieldsAndTheDefaultSettings) {
    seed({{QStringLiteral("O'Brien"), QStringLiteral("Sean")}});
    auto& w = open();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Tallyhold Report Designer. Untitled"));
    QListWidget* fields = list("List1");
    // More than four fields are needed so that the loop below proves the ticks land on exactly the
    // third and fourth entries and on no later one.
    ASSERT_GT(fields->count(), 4);
    EXPECT_EQ(fields->item(2)->text(), QStringLiteral("Surname"));
    for (int i = 0; i < fields->count(); ++i) EXPECT_EQ(fields->item(i)->checkState() == Qt::Checked, i == 2 || i == 3) << i;
    // Two report columns between the margin columns.
    ASSERT_EQ(gd().Columns().Count(), 4);
    EXPECT_EQ(gd().Columns(1).DataField(), QStringLiteral("Surname"));
    EXPECT_EQ(gd().Columns(2).Caption(), QStringLiteral("Forename"));
    // Each margin column is 567 twips (about a centimetre), has no caption, and is locked and
    // unfocusable, so it only pads the page.
    for (int c : {0, 3}) {
        EXPECT_EQ(gd().Columns(c).Width(), 567);
        EXPECT_TRUE(gd().Columns(c).Caption().isEmpty());
        EXPECT_TRUE(gd().Columns(c).Locked());
        EXPECT_FALSE(gd().Columns(c).AllowFocus());
    }
    // The cell shows the seeded record's surname, so the grid is bound to the data control and not
    // only laid out.
    EXPECT_EQ(gd().Columns(1).Text(), QStringLiteral("O'Brien"));
    struct ListCase { const char* name; int position; };
    // Printquality starts at row 3 while every other settings list starts at row 0.
    for (const ListCase& c : {ListCase{"Orientation", 0}, {"Papersize", 0}, {"Colour", 0}, {"Printquality", 3}, {"Pagenumber", 0},
                              {"Topmargin", 0}, {"Bottommargin", 0}})
        EXPECT_EQ(list(c.name)->currentRow(), c.position) << c.name;
    // Row 3 of Printquality gives -4; the settings-list test shows the rule that row n gives
    // -(n+1).
    EXPECT_EQ(w.Printer().PrintQuality(), -4);
    EXPECT_EQ(w.Printer().PaperSize(), ui::PagePrinter::paperA4);
    struct FontCase { const char* style; int size; };
    for (const FontCase& c : {FontCase{"Caption", 12}, {"Heading", 10}, {"Normal", 8}}) {
        const QFont f = gd().Styles(QString::fromLatin1(c.style)).Font();
        EXPECT_EQ(f.family(), QStringLiteral("MS Sans Serif")) << c.style;
        EXPECT_EQ(f.pointSize(), c.size) << c.style;
        EXPECT_FALSE(f.bold() || f.italic() || f.underline() || f.strikeOut()) << c.style;
    }
    // A ticked chkNOCRLF makes printing ignore CR/LF pairs in cell text, as the cell-rule cases of
    // the print tests show.
    EXPECT_TRUE(w.findChild<QCheckBox*>(QStringLiteral("chkNOCRLF"))->isChecked());
    EXPECT_EQ(gd().Caption(), QStringLiteral("Master Index"));
    // Status panels 2 to 4 hold the orientation, the lines per page and the page count; panel 1
    // holds the selection status.
    EXPECT_EQ(panel(2), QStringLiteral("Portrait"));
    EXPECT_TRUE(panel(3).endsWith(QStringLiteral(" Lines per page")));
    EXPECT_EQ(panel(4), QStringLiteral(" 1 Page(s)"));
    // The record source lists the ticked fields in brackets, then the table, then a space before
    // the selection clause, which is empty here.
    EXPECT_EQ(w.Data1()->RecordSource(), QStringLiteral("Select [Surname], [Forename] from MasterIndex "));
}

TEST_F(DesignerTest, ASelectionWithNoRecordClosesTheDesignerAfterItsBox) {
    seed({{QStringLiteral("Smith"), QStringLiteral("John")}});
    // The answer is queued before open() because the error box comes up during activation, before
    // open() returns.
    dialogs().answerNext(ui::Answer::OK);
    auto& w = open(QStringLiteral("MS"), QStringLiteral("Where Surname = 'Nobody'"));
    // The window hides after its box is answered, so the check polls for that instead of testing
    // once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !w.isVisible(); }));
    ASSERT_GE(dialogs().shown().size(), 1u);
    EXPECT_EQ(dialogs().shown()[0].title, QStringLiteral("Activating designer"));
    // Only the start of the text is checked: the error number, then whatever message follows it.
    EXPECT_TRUE(dialogs().shown()[0].text.startsWith(QStringLiteral(" 3021 ")));
    EXPECT_EQ(dialogs().shown()[0].icon, ui::Icon::Critical);
}

// Build is given the fields in a different order from the list, and an empty set of fields is
// refused with a message.
TEST_F(DesignerTest, BuildMakesOneColumnPerTickedFieldAndRefusesNone) {
    seed({{QStringLiteral("Smith"), QStringLiteral("John")}});
    open();
    build({QStringLiteral("Year"), QStringLiteral("Surname"), QStringLiteral("Place")});
    // Five columns: the three ticked fields plus the two margin columns.
    ASSERT_EQ(gd().Columns().Count(), 5);
    // In list order, between the margins.
    EXPECT_EQ(gd().Columns(1).DataField(), QStringLiteral("Surname"));
    EXPECT_EQ(gd().Columns(2).DataField(), QStringLiteral("Year"));
    EXPECT_EQ(gd().Columns(3).DataField(), QStringLiteral("Place"));
    EXPECT_EQ(gd().Columns(3).Text(), QStringLiteral("Hull"));
    // Order() matches each column's index, margins included, so the display order follows the list
    // order.
    for (int c = 0; c < 5; ++c) EXPECT_EQ(gd().Columns(c).Order(), c);
    EXPECT_TRUE(dialogs().shown().empty());

    dialogs().answerNext(ui::Answer::OK);
    // An empty build shows a plain box with no icon, and it is the first box of this test.
    build({});
    ASSERT_EQ(dialogs().shown().size(), 1u);
    EXPECT_EQ(dialogs().shown()[0].text, QStringLiteral("No fields selected"));
    EXPECT_EQ(dialogs().shown()[0].icon, ui::Icon::None);
}

// What a right click over each part of the grid aims at, and which items the menu then shows.
TEST_F(DesignerTest, ARightClickAimsAtTheTitleAHeadingOrTheCells) {
    seed({{QStringLiteral("Smith"), QStringLiteral("John")}});
    auto& w = open();
    auto* menu = w.findChild<QMenu*>(QStringLiteral("Menopt"));
    // Returns whether the named menu action is visible; a name with no action gives false.
    auto shown = [&](const char* name) {
        for (QAction* a : menu->actions())
            if (a->objectName() == QLatin1String(name)) return a->isVisible();
        return false;
    };
    // The title band lies above the heading band, which lies above the first data row, so halfway
    // points pick out each band.
    const int headingTop = gd().HeadingTop();
    const int dataTop = gd().RowTop(0);
    ASSERT_LT(headingTop, dataTop);
    // x over the first report column: past the record selectors and the left margin column.
    const int selectors = gd().viewport()->geometry().left() * 15;
    // Past the selectors and the 567-twip left margin column, then 60 twips further, so the point
    // lies inside report column 1.
    const int xColumn1 = selectors + 567 + 60;
    // 30 twips inside the grid's right edge, right of every column, so no column lies under the
    // point.
    const int xBeyond = ui::pixelsToTwips(gd().width()) - 30;
    struct Case {
        const char* what;
        int x, y;
        int target, column;
        bool menu;
        const char* status;
        // One row per target: target 1 is the title, 2 a heading and 3 the cells; the flags give
        // which menu items are visible.
        bool font, caption, wrap, align, heads, format;
    };
    const Case cases[] = {
        {"title", xColumn1, headingTop / 2, 1, 0, true, "Selected Title", true, true, false, true, false, false},
        {"heading", xColumn1, (headingTop + dataTop) / 2, 2, 1, true, "Selected Caption Surname", true, true, false, true, true, false},
        {"cells", xColumn1, dataTop + 60, 3, 1, true, "Selected Cell Surname", true, false, true, true, false, true},
        {"cells where no column lies", xBeyond, dataTop + 60, 3, 0, true, "Selected Cell ", true, false, true, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The menu is hidden and Selected_column reset before each case, so a value left over from
        // the previous case cannot pass the checks.
        menu->hide();
        w.Selected_column = 0;
        w.Gd_MouseUp(Qt::RightButton, c.x, c.y);
        EXPECT_EQ(w.Menu_target, c.target);
        EXPECT_EQ(w.Selected_column, c.column);
        EXPECT_EQ(menu->isVisible(), c.menu);
        EXPECT_EQ(panel(1), QString::fromLatin1(c.status));
        EXPECT_EQ(shown("Menfont"), c.font);
        EXPECT_EQ(shown("Mencaption"), c.caption);
        EXPECT_EQ(shown("Menwrap"), c.wrap);
        EXPECT_EQ(shown("Menalign"), c.align);
        EXPECT_EQ(shown("Menheadlines"), c.heads);
        EXPECT_EQ(shown("Menformatdate"), c.format);
    }
    menu->hide();
    // Over an empty heading area: no menu.
    w.Gd_MouseUp(Qt::RightButton, xBeyond, (headingTop + dataTop) / 2);
    EXPECT_EQ(w.Menu_target, 2);
    EXPECT_EQ(w.Selected_column, -1);
    EXPECT_FALSE(menu->isVisible());
    // Other buttons do nothing.
    w.Menu_target = 0;
    w.Gd_MouseUp(Qt::LeftButton, xColumn1, dataTop + 60);
    EXPECT_EQ(w.Menu_target, 0);
    // A real right click over the cells reaches the same handler.
    QTest::mouseClick(gd().viewport(), Qt::RightButton, {}, QPoint(xColumn1 / 15 - gd().viewport()->geometry().left(), 5));
    EXPECT_EQ(w.Menu_target, 3);
    menu->hide();
}

TEST_F(DesignerTest, TheContextCommandsChangeTheirTarget) {
    // The third seeded value is the Year.
    seed({{QStringLiteral("Smith"), QStringLiteral("John"), QStringLiteral("1881")}});
    // The day, month and year formats and the delimiter are the settings Format date joins: dd,
    // mmm and yyyy with slashes give dd/mmm/yyyy.
    setSetting("Optdayformat", QStringLiteral("dd"));
    setSetting("Optmonthformat", QStringLiteral("mmm"));
    setSetting("Optyearformat", QStringLiteral("yyyy"));
    setSetting("Optdatedelim", QStringLiteral("/"));
    auto& w = open();
    build({QStringLiteral("Surname"), QStringLiteral("Year"), QStringLiteral("Place")});
    // Sets the target and the column as a right click would, fires the named action, and checks
    // that each command clears Menu_target to 0.
    auto run = [&](int target, int column, const char* command) {
        w.Menu_target = target;
        w.Selected_column = column;
        w.findChild<QAction*>(QString::fromLatin1(command))->trigger();
        EXPECT_EQ(w.Menu_target, 0) << command;
    };

    // An empty answer to the title box leaves the title "Untitled".
    dialogs().inputNext(QString());
    run(1, 0, "Mencaption");
    EXPECT_EQ(gd().Caption(), QStringLiteral("Untitled"));
    EXPECT_EQ(dialogs().shown().back().title, QStringLiteral("Report Title"));
    EXPECT_EQ(dialogs().shown().back().text, QStringLiteral("New Report Title"));
    dialogs().inputNext(QStringLiteral("O'Brien family"));
    run(1, 0, "Mencaption");
    EXPECT_EQ(gd().Caption(), QStringLiteral("O'Brien family"));
    // Cancelling the heading box leaves the caption "?"; the box offers the field name as its
    // default text.
    dialogs().cancelNext();
    run(2, 1, "Mencaption");
    EXPECT_EQ(gd().Columns(1).Caption(), QStringLiteral("?"));
    EXPECT_EQ(dialogs().shown().back().title, QStringLiteral("Column Heading"));
    EXPECT_EQ(dialogs().shown().back().defaultText, QStringLiteral("Surname"));
    // Caption does nothing when the target is the cells.
    run(3, 1, "Mencaption");   // nothing over the cells
    EXPECT_EQ(gd().Columns(1).Caption(), QStringLiteral("?"));

    // Wrap over the cells switches on word wrap for the selected column only; with the title as
    // target nothing changes.
    run(3, 2, "Menwrap");
    EXPECT_TRUE(gd().Columns(2).WrapText());
    EXPECT_FALSE(gd().Columns(1).WrapText());
    run(1, 1, "Menwrap");
    EXPECT_FALSE(gd().Columns(1).WrapText());

    struct AlignCase { int target; int column; const char* command; int alignment; };
    // Target 1 aligns the Caption style, target 2 with a column aligns that column's heading,
    // target 3 aligns that column's cells, and target 2 with column -1 aligns every heading.
    for (const AlignCase& c : {AlignCase{1, 0, "Menalignright", grid::alignRight}, {2, 2, "Menaligncentre", grid::alignCenter},
                               {3, 3, "Menalignright", grid::alignRight}, {2, -1, "Menalignleft", grid::alignLeft}}) {
        SCOPED_TRACE(c.command);
        run(c.target, c.column, c.command);
        if (c.target == 1) EXPECT_EQ(gd().Styles(QStringLiteral("Caption")).Alignment(), c.alignment);
        else if (c.target == 3) EXPECT_EQ(gd().Columns(c.column).Alignment(), c.alignment);
        else if (c.column >= 0) EXPECT_EQ(gd().Columns(c.column).HeadAlignment(), c.alignment);
        else for (grid::Column& col : gd().Columns()) EXPECT_EQ(col.HeadAlignment(), c.alignment);
    }
    // The heading-only change to every column left column 3's cell alignment as set earlier.
    EXPECT_EQ(gd().Columns(3).Alignment(), grid::alignRight);

    // The heading-lines commands set the count named in the action, in any order: 3, then 1, then
    // 4.
    for (int lines : {3, 1, 4}) {
        run(3, 1, qPrintable(QStringLiteral("Menhead%1").arg(lines)));
        EXPECT_EQ(gd().HeadLines(), lines);
    }

    // Formatting On leaves Year alone; another column takes the user's date format.
    run(3, 2, "Menformaton");
    EXPECT_TRUE(gd().Columns(2).NumberFormat().isEmpty());
    run(3, 3, "Menformaton");
    EXPECT_EQ(gd().Columns(3).NumberFormat(), QStringLiteral("dd/mmm/yyyy"));
    // Format off with a heading as target changes nothing; only target 3 clears the format.
    run(2, 3, "Menformatoff");   // not over the cells
    EXPECT_EQ(gd().Columns(3).NumberFormat(), QStringLiteral("dd/mmm/yyyy"));
    run(3, 3, "Menformatoff");
    EXPECT_TRUE(gd().Columns(3).NumberFormat().isEmpty());
}

TEST_F(DesignerTest, AChosenFontIsAppliedAndACancelledDialogChangesNothing) {
    seed({{QStringLiteral("Smith"), QStringLiteral("John")}});
    auto& w = open();
    // Fires Font with the given target and returns the font of the style that target edits.
    auto font = [&](int target, const char* style) {
        w.Menu_target = target;
        w.findChild<QAction*>(QStringLiteral("Menfont"))->trigger();
        return gd().Styles(QString::fromLatin1(style)).Font();
    };
    ui::FontChoice choice;
    choice.name = QStringLiteral("Serif");
    choice.size = 14;
    choice.bold = true;
    choice.colour = Qt::red;
    struct Case { int target; const char* style; };
    // Target 1 edits the Caption style, 2 the Heading style and 3 the Normal style.
    for (const Case& c : {Case{1, "Caption"}, {2, "Heading"}, {3, "Normal"}}) {
        SCOPED_TRACE(c.style);
        const QFont before = gd().Styles(QString::fromLatin1(c.style)).Font();
        const QColor colourBefore = gd().Styles(QString::fromLatin1(c.style)).ForeColor();
        // A cancelled font box must leave both the font and the fore colour as they were.
        dialogs().cancelNext();
        EXPECT_EQ(font(c.target, c.style), before);
        EXPECT_EQ(gd().Styles(QString::fromLatin1(c.style)).ForeColor(), colourBefore);
        // The chosen name, size and bold reach the style's font, and the choice's colour becomes
        // the style's fore colour.
        dialogs().fontNext(choice);
        const QFont after = font(c.target, c.style);
        EXPECT_EQ(after.family(), QStringLiteral("Serif"));
        EXPECT_EQ(after.pointSize(), 14);
        EXPECT_TRUE(after.bold());
        EXPECT_EQ(gd().Styles(QString::fromLatin1(c.style)).ForeColor(), QColor(Qt::red));
    }
}

TEST_F(DesignerTest, TheSettingsListsSetThePrinterAndThePageNumbers) {
    seed({{QStringLiteral("Smith"), QStringLiteral("John")}});
    auto& w = open();
    list("Orientation")->setCurrentRow(1);
    EXPECT_EQ(w.Printer().Orientation(), ui::PagePrinter::landscape);
    EXPECT_EQ(panel(2), QStringLiteral("Landscape"));
    list("Papersize")->setCurrentRow(1);
    EXPECT_EQ(w.Printer().PaperSize(), ui::PagePrinter::paperLetter);
    struct Quality { int position; int quality; };
    // Each Printquality row n gives print quality -(n+1).
    for (const Quality& q : {Quality{0, -1}, {1, -2}, {2, -3}, {3, -4}}) {
        list("Printquality")->setCurrentRow(q.position);
        EXPECT_EQ(w.Printer().PrintQuality(), q.quality);
    }
    list("Colour")->setCurrentRow(1);
    EXPECT_EQ(w.Printer().ColorMode(), ui::PagePrinter::colour);
    struct Page { int position; int align; bool footer; };
    // Pagenumber rows 1, 2 and 3 give alignments 0, 2 and 1 (left, centre and right in the print
    // tests) with a footer one row high; row 0 turns the footer off and here leaves alignment 1.
    for (const Page& p : {Page{1, 0, true}, {2, 2, true}, {3, 1, true}, {0, 1, false}}) {
        list("Pagenumber")->setCurrentRow(p.position);
        EXPECT_EQ(w.Footer_height, p.footer ? gd().RowHeight() : 0) << p.position;
        EXPECT_EQ(w.Pagenumber_align, p.align) << p.position;
    }
    // The footer keeps the row height of the moment it was chosen.
    list("Pagenumber")->setCurrentRow(1);
    const int footer = w.Footer_height;
    gd().setRowHeight(gd().RowHeight() * 2);
    EXPECT_EQ(w.Footer_height, footer);
    // A margin shortens the page by whole centimetres.
    const long before = w.Lines_per_page().trimmed().toLong();
    list("Topmargin")->setCurrentRow(5);
    EXPECT_LT(w.Lines_per_page().trimmed().toLong(), before);
    EXPECT_EQ(panel(3), w.Lines_per_page() + QStringLiteral(" Lines per page"));
}

TEST_F(DesignerTest, ADesignIsSavedByNameWithItsPageSettingsAndOpenedAgain) {
    seed({{QStringLiteral("Smith"), QStringLiteral("John")}});
    auto& w = open();
    // The settings text holds one number for each settings list; Printquality's 3 stands second
    // here, and the later save shows Pagenumber fourth and Topmargin sixth.
    EXPECT_EQ(w.settingsText(), QStringLiteral(" 0  3  0  0  0  0  0"));
    const QString layouts = dataFolder() + QStringLiteral("Layreports.grx");
    // Another record type's design of the same name stays apart.
    grid::LayoutFile::save(layouts, QStringLiteral("CXFathers"), grid::GridLayout{});

    // Saving as "Untitled" or under an empty name writes nothing: the file still holds only the CX
    // design.
    dialogs().inputNext(QStringLiteral("Untitled"));
    press("Save");
    dialogs().inputNext(QString());
    press("Save");
    EXPECT_EQ(grid::LayoutFile::read(layouts).size(), 1);

    build({QStringLiteral("Surname"), QStringLiteral("Place")});
    gd().setCaption(QStringLiteral("Fathers of Hull"));
    gd().Columns(2).setWidth(2000);
    list("Pagenumber")->setCurrentRow(3);
    list("Topmargin")->setCurrentRow(2);
    dialogs().inputNext(QStringLiteral("Fathers"));
    press("Save");
    EXPECT_EQ(w.Report_name, QStringLiteral("Fathers"));
    // The saved layout keeps the settings text in column 0's caption, yet the grid still shows
    // that margin column without a caption.
    EXPECT_TRUE(gd().Columns(0).Caption().isEmpty());
    const grid::GridLayout saved = grid::LayoutFile::load(layouts, QStringLiteral("MSFathers"));
    // Four columns: the two margins plus Surname and Place.
    ASSERT_EQ(saved.columns.size(), 4);
    EXPECT_EQ(saved.columns[0].caption, QStringLiteral(" 0  3  0  3  0  2  0"));
    EXPECT_EQ(saved.caption, QStringLiteral("Fathers of Hull"));

    // Saving under the same name replaces the design.
    gd().setCaption(QStringLiteral("Fathers again"));
    dialogs().inputNext(QStringLiteral("Fathers"));
    press("Save");
    // Counts the MSFathers entries, to prove that a second save under the same name replaced the
    // first and did not add one.
    int named = 0;
    for (const grid::NamedLayout& l : grid::LayoutFile::read(layouts)) named += l.name == QLatin1String("MSFathers");
    EXPECT_EQ(named, 1);
    EXPECT_EQ(grid::LayoutFile::load(layouts, QStringLiteral("MSFathers")).caption, QStringLiteral("Fathers again"));

    // A new design, then the saved one opened from the list.
    press("New");
    list("Pagenumber")->setCurrentRow(0);
    list("Topmargin")->setCurrentRow(0);
    // Open turns List1 into the list of saved designs of this record type, shown without their
    // code; the CX design is not listed.
    press("Open");
    EXPECT_EQ(button("Open")->text(), QStringLiteral("List"));
    EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("Label1"))->text(), QStringLiteral("Saved Reports"));
    ASSERT_EQ(list("List1")->count(), 1);
    EXPECT_EQ(list("List1")->item(0)->text(), QStringLiteral("Fathers"));
    // Clicking a saved design loads it and returns List1 to the fields, with the Open button and
    // the window title reset.
    w.List1_Click(0);
    EXPECT_EQ(w.List_mode, 0);
    EXPECT_EQ(button("Open")->text(), QStringLiteral("Open"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Tallyhold Report Designer. Fathers"));
    EXPECT_EQ(gd().Caption(), QStringLiteral("Fathers again"));
    ASSERT_EQ(gd().Columns().Count(), 4);
    EXPECT_EQ(gd().Columns(2).DataField(), QStringLiteral("Place"));
    EXPECT_EQ(gd().Columns(2).Width(), 2000);
    EXPECT_EQ(gd().Columns(2).Text(), QStringLiteral("Hull"));
    EXPECT_TRUE(gd().Columns(0).Caption().isEmpty());
    EXPECT_EQ(list("Pagenumber")->currentRow(), 3);
    EXPECT_EQ(list("Topmargin")->currentRow(), 2);
    // Pagenumber row 3 restored from the settings text gives alignment 1 again.
    EXPECT_EQ(w.Pagenumber_align, 1);
    QListWidget* fields = list("List1");
    // Only the fields of the loaded design's columns are ticked in the restored field list.
    for (int i = 0; i < fields->count(); ++i) {
        const QString f = fields->item(i)->text();
        EXPECT_EQ(fields->item(i)->checkState() == Qt::Checked, f == QLatin1String("Surname") || f == QLatin1String("Place")) << f.toStdString();
    }
    // Open pressed again in list mode goes back to the fields without loading.
    press("Open");
    press("Open");
    EXPECT_EQ(w.List_mode, 0);
    EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("Label1"))->text(), QStringLiteral("Select Fields"));
}

TEST_F(DesignerTest, ADesignWithoutSettingsTextTurnsPageNumbersOffOnly) {
    seed({{QStringLiteral("Smith"), QStringLiteral("John")}});
    auto& w = open();
    list("Pagenumber")->setCurrentRow(2);
    list("Orientation")->setCurrentRow(1);
    // The layout's settings text is written in column 0's caption; clearing it gives a design with
    // no settings text.
    grid::GridLayout plain = gd().currentLayout();
    plain.columns[0].caption.clear();
    grid::LayoutFile::save(dataFolder() + QStringLiteral("Layreports.grx"), QStringLiteral("MSPlain"), plain);
    // The plain design is the only MS design in the file, so it is item 0 of the list.
    press("Open");
    w.List1_Click(0);
    // With no settings text, Pagenumber goes back to row 0 with no footer, while Orientation keeps
    // the row it had before loading.
    EXPECT_EQ(list("Pagenumber")->currentRow(), 0);
    EXPECT_EQ(w.Footer_height, 0);
    EXPECT_EQ(list("Orientation")->currentRow(), 1);
}

TEST_F(DesignerTest, HeaderMultiLineAndNewKeepTheirParts) {
    seed({{QStringLiteral("Smith"), QStringLiteral("John")}});
    auto& w = open();
    // Header sets the default report title.
    press("Header");
    EXPECT_EQ(gd().Caption(), QStringLiteral("Untitled Report"));
    press("Multi");
    EXPECT_TRUE(gd().MultipleLines());
    press("Multi");
    EXPECT_FALSE(gd().MultipleLines());
    // New gives the default columns, keeping the title and the heading lines.
    build({QStringLiteral("Place")});
    // A wrapped column and three heading lines, so the check shows what New keeps and what it
    // resets.
    gd().setHeadLines(3);
    gd().Columns(1).setWrapText(true);
    press("New");
    EXPECT_EQ(gd().Caption(), QStringLiteral("Untitled Report"));
    EXPECT_EQ(gd().HeadLines(), 3);
    ASSERT_EQ(gd().Columns().Count(), 4);
    // New rebuilds the default Surname and Forename columns, so the wrap set on the old column 1
    // is gone.
    EXPECT_EQ(gd().Columns(1).DataField(), QStringLiteral("Surname"));
    EXPECT_FALSE(gd().Columns(1).WrapText());
    EXPECT_EQ(w.Report_name, QStringLiteral("Untitled"));
}

namespace {
// The column counts the design grid shows at each of its paints.
class GridPaints : public QObject {
public:
    // Watches paints through an event filter on the viewport; the filter holds a reference to the
    // grid and is removed in the destructor, so it must not outlive the grid.
    explicit GridPaints(grid::Grid& grid) : m_grid(grid) { grid.viewport()->installEventFilter(this); }
    ~GridPaints() override { m_grid.viewport()->removeEventFilter(this); }
    QList<int> columns;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // Returning false lets each paint go on after its column count has been recorded.
        if (event->type() == QEvent::Paint) columns << m_grid.Columns().Count();
        return false;
    }

private:
    grid::Grid& m_grid;
};
}  // namespace

// The grid Build makes is painted when it stands finished, with its margins, and never half
// made; it paints again afterwards however Build ended.
TEST_F(DesignerTest, TheDesignGridIsPaintedFinishedHoweverBuildEnds) {
    seed({{QStringLiteral("Smith"), QStringLiteral("John")}, {QStringLiteral("Jones"), QStringLiteral("Mary")}});
    open();
    struct Case { const char* name; QStringList fields; bool isNew; int columns; };
    // New gives the two default columns, so four with margins; one field gives three; none gives
    // no columns at all.
    const Case cases[] = {{"Build", {QStringLiteral("Surname"), QStringLiteral("Place")}, false, 4},
                          {"New", {}, true, 4},
                          {"Build of one field", {QStringLiteral("Year")}, false, 3},
                          {"Build of none", {}, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GridPaints paints(gd());
        // Only the refused build shows a box, and it needs an answer.
        if (c.columns == 0) dialogs().answerNext(ui::Answer::OK);
        if (c.isNew) press("New");
        else build(c.fields);
        // Flushes the pending paints so that every one of them is recorded before the checks.
        QApplication::processEvents();
        EXPECT_EQ(gd().Columns().Count(), c.columns);
        // Updates must be on again after Build, whether it built or refused.
        EXPECT_TRUE(gd().updatesEnabled());
        if (c.columns > 0) {
            ASSERT_FALSE(paints.columns.isEmpty());
            // Every paint during the build saw the finished column count, never a count from
            // partway through.
            for (int shown : paints.columns) EXPECT_EQ(shown, c.columns);
        }
        paints.columns.clear();
        // A requested repaint must still get through, which shows that painting was turned back
        // on.
        gd().viewport()->update();
        QApplication::processEvents();
        EXPECT_FALSE(paints.columns.isEmpty());
    }
}

// The window's paint with nothing changed leaves nothing of the grid to draw again: the page-end
// marker it sets last is set only where it moves.
TEST_F(DesignerTest, APaintWithNothingChangedDrawsTheGridNoMore) {
    seed({{QStringLiteral("Smith"), QStringLiteral("John")}});
    auto& w = open();
    build({QStringLiteral("Surname"), QStringLiteral("Place")});
    // 12000 twips pushes column 2 past the print limit, so the first paint marks its divider.
    gd().Columns(2).setWidth(12000);
    w.Form_Paint();
    QApplication::processEvents();
    ASSERT_EQ(gd().Columns(2).DividerStyle(), grid::dividerSolid);
    // The watcher starts only after the first paint, so it records only what the second, unchanged
    // paint causes.
    GridPaints paints(gd());
    w.Form_Paint();
    QApplication::processEvents();
    EXPECT_TRUE(paints.columns.isEmpty());
    EXPECT_EQ(gd().Columns(2).DividerStyle(), grid::dividerSolid);
    // Columns brought back within the page lose the marker.
    gd().Columns(2).setWidth(600);
    // With every column within the page again, the next paint clears the marker from all of them.
    w.Form_Paint();
    for (grid::Column& c : gd().Columns()) EXPECT_EQ(c.DividerStyle(), grid::dividerNone);
}

TEST_F(DesignerTest, TheScrollBarPansAGridWiderThanTheWindow) {
    seed({{QStringLiteral("Smith"), QStringLiteral("John")}});
    auto& w = open();
    auto* scroll = w.findChild<QScrollBar*>(QStringLiteral("HScroll"));
    // Landscape makes the page wider than the window.
    list("Orientation")->setCurrentRow(1);
    // The grid is as wide as the printable width plus 100 twips.
    EXPECT_EQ(gd().width(), ui::twipsToPixels(w.Printer().ScaleWidth() + 100));
    ASSERT_TRUE(scroll->isVisibleTo(&w));
    // The range lets the grid's right edge pass the window's by 100 twips: grid width minus window
    // width, in twips, plus 100.
    EXPECT_EQ(scroll->maximum(), ui::pixelsToTwips(gd().width()) - ui::pixelsToTwips(w.width()) + 100);
    EXPECT_EQ(scroll->singleStep(), 10);
    EXPECT_EQ(scroll->pageStep(), 1000);
    scroll->setValue(1500);
    // A scroll value of 1500 moves the grid 1500 twips to the left, converted to pixels.
    EXPECT_EQ(gd().x(), -ui::twipsToPixels(1500));
}

TEST_F(DesignerTest, ThePageEndMarkerFollowsTheColumnWidths) {
    seed({{QStringLiteral("Smith"), QStringLiteral("John")}});
    auto& w = open();
    // Returns the index of each column whose divider is drawn solid.
    auto marked = [&] {
        QList<int> cols;
        for (grid::Column& c : gd().Columns())
            if (c.DividerStyle() == grid::dividerSolid) cols << c.ColIndex();
        return cols;
    };
    const int limit = w.Print_limit();
    // The print limit is the printable width less the 567-twip right margin.
    EXPECT_EQ(limit, w.Printer().ScaleWidth() - 567);
    gd().Columns(1).setWidth(1000);
    gd().Columns(2).setWidth(1000);
    w.Highlight_divider();
    // 567 + 1000 + 1000 twips stays within the limit, so nothing is marked.
    EXPECT_TRUE(marked().isEmpty());
    // The column that carries the sum past the limit is marked, and only it.
    gd().Columns(1).setWidth(limit - 567 - 500);
    w.Highlight_divider();
    EXPECT_EQ(marked(), QList<int>{2});
    for (grid::Column& c : gd().Columns())
        if (c.ColIndex() != 2) { EXPECT_EQ(c.DividerStyle(), grid::dividerNone); }
    // Now the 567-twip margin plus column 1 already exceeds the limit, so column 1 is marked and
    // the column after it is not.
    gd().Columns(1).setWidth(limit);
    w.Highlight_divider();
    EXPECT_EQ(marked(), QList<int>{1});
}

}  // namespace

#include "WhenModal.h"
#include "core/frmMain.h"
#include "printing/Windows.h"
#include "records/frmGrid.h"
#include "records/frmMast.h"

#include <QMdiArea>
#include <QScopeGuard>
#include <QTimer>

namespace {

// The Report Designer items of the general record window and the master index window open the
// designer on their own record type and selection, even when another record window opened since;
// a window without records opens nothing.
TEST_F(DesignerTest, TheRecordWindowsOpenTheDesignerOnTheirOwnRecordType) {
    seed({{QStringLiteral("O'Brien"), QStringLiteral("Sean")}});
    {
        // A birth index record in its own database, so the CX window has a record to hand to the
        // designer.
        auto db = dao::OpenDatabase(dataFolder() + QStringLiteral("Gencivil.mdb"));
        auto rs = db->OpenRecordset(QStringLiteral("BirthIndex"), dao::dbOpenDynaset);
        rs->AddNew();
        rs->Fields(QStringLiteral("Uniquekey")) = 7;
        rs->Fields(QStringLiteral("Surname")) = QStringLiteral("O'Brien");
        rs->Fields(QStringLiteral("Year")) = QStringLiteral("1881");
        rs->Update();
    }
    core::frmMain main(mod());
    // An empty exit handler keeps the main window from ending the program when it closes.
    main.exitProgram = [] {};
    printing::registerPrintingWindows(main.windows(), mod());
    main.show();
    // Closes every child window when the test ends, even after a failed assertion.
    const auto closeAll = qScopeGuard([&] { main.Close_child_windows(); });
    auto* births = qobject_cast<records::frmGrid*>(records::openGridWindow(mod(), QStringLiteral("CX"), main.mdiArea()));
    ASSERT_NE(births, nullptr);
    births->Selectrange = QStringLiteral("Where Surname = 'O''Brien'");
    // Another record window opened later moves the shared Control row to its own type.
    auto* deaths = qobject_cast<records::frmGrid*>(records::openGridWindow(mod(), QStringLiteral("CY"), main.mdiArea()));
    ASSERT_NE(deaths, nullptr);
    records::frmMast* master = records::openMasterIndex(mod(), main.mdiArea());
    ASSERT_NE(master, nullptr);

    struct Opened {
        QString code, table, source;
        int fields = 0;
    };
    // Fires the window's Report Designer item; the designer runs modally, so a timer reads it from
    // inside that loop and then presses Exit.
    auto openFrom = [&](QWidget* window) {
        Opened o;
        bool seen = false;
        // Activation lets events run, so the designer is read from a poll once it has painted.
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* d = qobject_cast<printing::frmQprint*>(QApplication::activeModalWidget());
            // Waits until the modal designer has replaced its first caption, and reads it only
            // once.
            if (!d || seen || d->windowTitle() == printing::frmQprint::kCaptionBefore) return;
            seen = true;
            // Copies the record code, the table, the record source and the column count before
            // Exit closes the designer.
            o = {d->m_type.Code, d->m_type.Tb, d->Data1()->RecordSource(), d->Gd()->Columns().Count()};
            d->findChild<QToolBar*>(QStringLiteral("Toolbar1"))->findChild<QAction*>(QStringLiteral("Exit"))->trigger();
        });
        poll.start();
        window->findChild<QAction*>(QStringLiteral("Mendesign"))->trigger();
        EXPECT_TRUE(seen);
        return o;
    };
    const Opened fromBirths = openFrom(births);
    EXPECT_EQ(fromBirths.code, QStringLiteral("CX"));
    EXPECT_EQ(fromBirths.table, QStringLiteral("BirthIndex"));
    EXPECT_TRUE(fromBirths.source.endsWith(QStringLiteral("from BirthIndex Where Surname = 'O''Brien'"))) << fromBirths.source.toStdString();
    // Four columns: the two margins plus the birth table's third and fourth fields.
    EXPECT_EQ(fromBirths.fields, 4);
    const Opened fromMaster = openFrom(master);
    EXPECT_EQ(fromMaster.code, QStringLiteral("MS"));
    EXPECT_EQ(fromMaster.table, QStringLiteral("MasterIndex"));
    EXPECT_EQ(fromMaster.source, QStringLiteral("Select [Surname], [Forename] from MasterIndex "));

    // The death index holds no record: nothing opens, and nothing is asked.
    bool opened = false;
    // Arms a watcher that records any designer that opens and rejects it.
    test::whenModal<printing::frmQprint>([&](printing::frmQprint* d) {
        opened = true;
        d->reject();
    });
    deaths->findChild<QAction*>(QStringLiteral("Mendesign"))->trigger();
    // Gives a designer that might open time to appear before checking that none did.
    QTest::qWait(50);
    EXPECT_FALSE(opened);
    EXPECT_TRUE(dialogs().shown().empty());
    // The armed watcher closes the designer should one open later.
    master->findChild<QAction*>(QStringLiteral("Mendesign"))->trigger();
    EXPECT_TRUE(opened);
}

}  // namespace

namespace {

// A record type whose table has fewer than four fields: activation ticks what stands at the third
// and fourth places, and a table of two fields builds nothing.
TEST_F(DesignerTest, ATableOfFewerThanFourFieldsTicksWhatExists) {
    // ZT's table has three fields, so only C at the third place is ticked; ZU's has two, so
    // nothing is ticked and the build is refused.
    struct Case { const char* code; const char* table; const char* fields; int columns; bool refused; };
    const Case cases[] = {{"ZT", "Tiny", "A TEXT(10), B TEXT(10), C TEXT(10)", 3, false},
                          {"ZU", "Tinier", "A TEXT(10), B TEXT(10)", 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const QString table = QString::fromLatin1(c.table);
        mod().dbMaster->Execute(QStringLiteral("CREATE TABLE %1 (%2)").arg(table, QString::fromLatin1(c.fields)));
        mod().dbMaster->Execute(QStringLiteral("INSERT INTO %1 (A, B) VALUES ('O''Brien', 'x')").arg(table));
        // Registers each table as a record type in the Control table; the requery makes the open
        // Control recordset see the new row.
        mod().dbMaster->Execute(QStringLiteral("INSERT INTO Control (Code, Db, Tb, Mainsource, Description) VALUES ('%1', "
                                               "'Ruravar.mdb', '%2', 'Tiny records', 'Tiny')")
                                    .arg(QString::fromLatin1(c.code), table));
        mod().rsControl->Requery();
        dialogs().clearShown();
        if (c.refused) {
            // Two answers are queued: one for the refused build and one for the activation box.
            dialogs().answerNext(ui::Answer::OK);
            dialogs().answerNext(ui::Answer::OK);
        }
        open(QString::fromLatin1(c.code));
        EXPECT_EQ(gd().Columns().Count(), c.columns);
        // Column 1 holds C, the table's third field, between the two margins.
        if (c.columns) { EXPECT_EQ(gd().Columns(1).DataField(), QStringLiteral("C")); }
        ASSERT_EQ(dialogs().shown().size(), c.refused ? 2u : 0u);
        if (c.refused) {
            EXPECT_EQ(dialogs().shown()[0].text, QStringLiteral("No fields selected"));
            // With no column there is no column 0 to make current: that step's own box, and the
            // designer stays open.
            EXPECT_EQ(dialogs().shown()[1].title, QStringLiteral("Activating designer"));
            EXPECT_TRUE(designer().isVisible());
        }
    }
}

}  // namespace
