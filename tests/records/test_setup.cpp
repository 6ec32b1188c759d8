// The general record window: descriptor, set-up, counter, activation, closing and error boxes.

#include "RecordsFixture.h"
#include "grid/DropDown.h"
#include "grid/Layout.h"
#include "records/SourceTypeInfo.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <QTextStream>

using namespace recordstest;

namespace {

// A fixture for the general record window that can rewrite a form code's Control row before the
// window opens, and can reach the window's first tab caption and its actions by name.
class SetupTest : public RecordWindowTest {
protected:
    // Changes one column of a form code's Control row.
    void setControl(const QString& code, const QString& column, const QVariant& value) {
        // An ASSERT in this void helper ends only the helper on failure, and the calling test
        // carries on.
        ASSERT_TRUE(mod().Find_control_row(code));
        // Edit, the field assignment and Update write the change through the module's Control
        // recordset before any window reads it.
        mod().rsControl->Edit();
        mod().rsControl->Fields(column) = value;
        mod().rsControl->Update();
    }
    QString tabCaption() { return window().findChild<QTabWidget*>("SSTab1")->tabText(0); }
    // Finds a QAction of the window by its object name, or returns null if there is none.
    QAction* action(const char* name) { return window().findChild<QAction*>(name); }
};

}  // namespace

TEST_F(SetupTest, TheGeneralGridCodesAreTheRecordTypesWithoutAWindowOfTheirOwn) {
    // In forms.tsv, the first column is a form code and the second the window it opens.
    QFile forms(QStringLiteral(TALLYHOLD_SOURCE_DIR "/tests/basemaker/data/forms.tsv"));
    ASSERT_TRUE(forms.open(QIODevice::ReadOnly | QIODevice::Text));
    QStringList expected;
    QTextStream in(&forms);
    while (!in.atEnd()) {
        const QStringList cells = in.readLine().split('\t');
        // Codes are kept in file order, and the comparison below depends on that order.
        if (cells.size() > 1 && cells[1] == "frmGrid") expected << cells[0];
    }
    EXPECT_EQ(records::generalGridCodes(), expected);
}

TEST_F(SetupTest, EveryGeneralGridCodeOpensOnItsTableWithItsLayoutCaptionsAndCounter) {
    // Each general code is opened in turn in the same fixture, and no box may appear for any of
    // them.
    for (const QString& code : records::generalGridCodes()) {
        SCOPED_TRACE(code.toStdString());
        open(code);
        ASSERT_TRUE(mod().Find_control_row(code));
        const auto text = [&](const char* f) { return mod().rsControl->Fields(f).Value().toString(); };
        // The window title comes from Mainsource, the tab caption from Description, and the record
        // source from Tb with "Query" appended.
        EXPECT_EQ(window().windowTitle(), text("Mainsource"));
        EXPECT_EQ(tabCaption(), text("Description"));
        EXPECT_EQ(window().SourceTypeInfo().Code, code);
        EXPECT_EQ(window().Data1()->RecordSource(), text("Tb") + "Query");
        ASSERT_NE(window().Data1()->Recordset(), nullptr);
        // With no records, the counter reads "Record  0 of  0", with two spaces before each
        // number.
        EXPECT_EQ(window().Data1()->Caption(), "Record  0 of  0");
        const grid::GridLayout layout =
            grid::LayoutFile::load(dataFolder() + text("LayoutFile"), text("LayoutName"));
        ASSERT_EQ(grid()->Columns().Count(), layout.columns.size());
        for (int i = 0; i < layout.columns.size(); ++i) EXPECT_EQ(grid()->Columns(i).Caption(), layout.columns[i].caption);
        EXPECT_EQ(grid()->CellTipsDelay(), 4000);
        EXPECT_EQ(grid()->TabAction(), grid::tabAlongRows);
        EXPECT_TRUE(grid()->WrapCellPointer());
        EXPECT_EQ(window().Layout_changed, 0) << "the load's own upgrades leave nothing to save";
    }
    EXPECT_TRUE(dialogs().shown().empty());
}

TEST_F(SetupTest, TheDropDownsListCorrespondentsAndCounties) {
    open("C5");
    auto* counties = window().findChild<grid::DropDown*>("TDBcounty");
    auto* correspondents = window().findChild<grid::DropDown*>("TDBcorrespondent");
    ASSERT_TRUE(counties && correspondents);
    // The grid finds each list by its object name, and it must be the same object the window
    // holds.
    EXPECT_EQ(grid()->findDropDown("TDBcounty"), counties);
    EXPECT_EQ(grid()->findDropDown("TDBcorrespondent"), correspondents);
    counties->DataSource()->Recordset()->MoveLast();
    // Counties is moved to its last row before RecordCount is read, and it must list more than
    // fifty counties.
    EXPECT_GT(counties->DataSource()->Recordset()->RecordCount(), 50);
    EXPECT_EQ(counties->DataField(), "CountyCode");
    EXPECT_EQ(correspondents->DataSource()->RecordSource(), "Correspondents");
    EXPECT_NE(correspondents->DataSource()->Recordset(), nullptr);
}

TEST_F(SetupTest, TheDescriptorReadsNullColumnsAsEmptyAndKeepsTwoLettersOfTheCode) {
    setControl("RA", "Detailreport", QVariant());
    setControl("RA", "Addonprogram", QVariant());
    setControl("RA", "Specialreport", QVariant());
    ASSERT_TRUE(mod().Find_control_row("RA"));
    QStringList refused;
    // Master_control builds the descriptor from the current Control row with the data folder. The
    // list it is passed must stay empty here.
    const records::SourceTypeInfo t = records::Master_control(*mod().rsControl, dataFolder(), &refused);
    EXPECT_EQ(t.Code, "RA");
    EXPECT_EQ(t.Database, dataFolder() + "Genresearch.mdb");
    EXPECT_EQ(t.LayoutFile, dataFolder() + "LayRA.grx");
    // Null columns come out as empty strings.
    EXPECT_EQ(t.Detailreport, "");
    EXPECT_EQ(t.Addonprogram, "");
    EXPECT_TRUE(refused.isEmpty());
    ASSERT_TRUE(mod().Find_control_row("AC1"));
    // The row found for "AC1" gives Code "AC", only the first two letters.
    EXPECT_EQ(records::Master_control(*mod().rsControl, dataFolder()).Code, "AC");
}

TEST_F(SetupTest, FilesOfTheRowAreFoundInTheDataFolderWithoutRegardToCase) {
    // These names differ in case from the files on disk. "GENCIVIL.MDB" must resolve to
    // "Gencivil.mdb", and "laycx.GRX" to "LayCX.grx".
    setControl("CX", "Db", "GENCIVIL.MDB");
    setControl("CX", "LayoutFile", "laycx.GRX");
    open("CX");
    EXPECT_EQ(window().SourceTypeInfo().Database, dataFolder() + "Gencivil.mdb");
    EXPECT_EQ(window().SourceTypeInfo().LayoutFile, dataFolder() + "LayCX.grx");
    EXPECT_NE(window().Data1()->Recordset(), nullptr);
}

TEST_F(SetupTest, FileNamesThatLeaveTheDataFolderAreRefusedWithABox) {
    struct Case {
        const char* column;
        const char* value;
    };
    // The three cases are a parent-relative path, an absolute path and a subfolder.
    for (const Case& c : {Case{"Db", "../Gencivil.mdb"}, Case{"Db", "/tmp/Gencivil.mdb"}, Case{"LayoutFile", "sub/LayCX.grx"}}) {
        SCOPED_TRACE(c.value);
        // Both columns are reset to good names first, so each case breaks only one of them.
        setControl("CX", "Db", "Gencivil.mdb");
        setControl("CX", "LayoutFile", "LayCX.grx");
        setControl("CX", c.column, c.value);
        dialogs().clearShown();
        if (QString(c.column) == "Db") dialogs().allowUnscripted();   // the data control's own box may follow
        dialogs().answerNext(ui::Answer::OK);
        open("CX");
        // The first box is the refusal, and it names the bad value.
        ASSERT_GE(dialogs().shown().size(), 1u);
        EXPECT_EQ(dialogs().shown()[0].title, "Record Type Error");
        EXPECT_TRUE(dialogs().shown()[0].text.contains(c.value));
        // Strict box scripting is turned back on for the next case.
        dialogs().allowUnscripted(false);
    }
}

TEST_F(SetupTest, PrintAndFileItemsFollowTheRecordType) {
    struct Case {
        const char* code;
        const char* detailreport;
        const char* addon;
        const char* indexCaption;
        const char* detailCaption;
        bool detailShown, addonShown, gedcomShown;
    };
    // RD has a detail report and captions of its own. RA has only an add-on program. GD has a
    // detail report and the GEDCOM items.
    const Case cases[] = {
        {"RD", "RDdt.rpt", "", "My Interests", "Members Interests", true, false, false},
        {"RA", "", "notes.sh", "Index Report", "Detail Report", false, true, false},
        {"GD", "GDdt.rpt", "", "Index Report", "Detail Report", true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Both columns are written before open, so the window opens on these values.
        setControl(c.code, "Detailreport", c.detailreport);
        setControl(c.code, "Addonprogram", c.addon);
        open(c.code);
        EXPECT_EQ(action("Menprtindex")->text(), c.indexCaption);
        EXPECT_TRUE(action("Menprtindex")->isVisible());
        EXPECT_EQ(action("Menprtdetail")->text(), c.detailCaption);
        EXPECT_EQ(action("Menprtdetail")->isVisible(), c.detailShown);
        EXPECT_EQ(action("Menaddon")->isVisible(), c.addonShown);
        EXPECT_EQ(action("menGEDCOMimport")->isVisible(), c.gedcomShown);
        EXPECT_EQ(action("menGEDCOMexport")->isVisible(), c.gedcomShown);
    }
}

TEST_F(SetupTest, AMissingOrDamagedLayoutFileGivesOneColumnPerFieldAndNoBox) {
    for (const char* damage : {"missing", "damaged"}) {
        SCOPED_TRACE(damage);
        // The file is removed each round, so the damaged case writes a fresh file and the missing
        // case finds none.
        QFile::remove(dataFolder() + "LayCT.grx");
        if (QString(damage) == "damaged") {
            QFile f(dataFolder() + "LayCT.grx");
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("not a layout\n");
        }
        open("CT");
        const int fields = window().Data1()->Recordset()->Fields().Count();
        // Without a usable layout there is one column per field of the record source, and the
        // first is bound to Uniquekey.
        EXPECT_EQ(grid()->Columns().Count(), fields);
        EXPECT_EQ(grid()->Columns(0).DataField(), "Uniquekey");
        EXPECT_TRUE(dialogs().shown().empty());
    }
}

TEST_F(SetupTest, SetupFieldsSizesColumnsFromTheirFieldsFromTheSecondColumnOn) {
    open("CZ");
    struct Case {
        const char* field;
        int dataWidth;
        const char* format;
        bool wrap;
    };
    // Expected width, number format and wrap for four fields of CZ. For example, Quarter has width
    // 4, format "#" and no wrap, while Notes has width 0 and wraps.
    for (const Case& c : {Case{"Dateofbirth", 20, "", true}, Case{"Quarter", 4, "#", false}, Case{"Notes", 0, "", true},
                          Case{"Surname", 50, "", true}}) {
        SCOPED_TRACE(c.field);
        const grid::Column& col = grid()->Columns(QString(c.field));
        EXPECT_EQ(col.DataWidth(), c.dataWidth);
        EXPECT_EQ(col.NumberFormat(), c.format);
        EXPECT_EQ(col.WrapText(), c.wrap);
    }
    // A column bound to no field keeps the width its layout gave it.
    grid::Column& extra = grid()->Columns().Add(grid()->Columns().Count());
    extra.setDataField("Nosuchfield");
    extra.setDataWidth(7);
    // Setup_fields runs again. It must leave the extra column's width of 7 alone and reset
    // Clicked_column to 0.
    window().Setup_fields();
    EXPECT_EQ(extra.DataWidth(), 7);
    EXPECT_EQ(window().Clicked_column, 0);
}

TEST_F(SetupTest, TheCounterShowsThePositionAndActivationReturnsToTheFirstRecord) {
    auto db = recordDb("RA");
    for (int key = 1; key <= 3; ++key)
        db->Execute("INSERT INTO ResearchNotes (Uniquekey, Subject) VALUES (?, ?)", {key, QString("Subject %1").arg(key)});
    open("RA");
    // The counter shows the current record's 1-based position and the record count.
    EXPECT_EQ(window().Data1()->Caption(), "Record  1 of  3");
    grid()->setRow(2);
    // Grid row 2 is the third record.
    EXPECT_EQ(window().Data1()->Caption(), "Record  3 of  3");
    // Activation returns both the recordset position and the grid row to 0.
    window().Form_Activate();
    EXPECT_EQ(window().Data1()->Recordset()->AbsolutePosition(), 0);
    EXPECT_EQ(grid()->Row(), 0);
    grid()->setRow(3);   // the new-record row
    // On the new-record row the counter shows position 0.
    EXPECT_EQ(window().Data1()->Caption(), "Record  0 of  3");
}

TEST_F(SetupTest, OpeningFromTheMasterIndexFindsTheSelectedRecordElseTheFirst) {
    auto db = recordDb("RA");
    // Keys 5, 9 and 12 sit at positions 0, 1 and 2.
    for (int key : {5, 9, 12}) db->Execute("INSERT INTO ResearchNotes (Uniquekey, Subject) VALUES (?, 'x')", QVariantList{key});
    struct Case {
        int key;
        long position;
    };
    // Key 9 is found at position 1 and key 12 at position 2. Key 77 does not exist, so the window
    // stays on the first record, position 0.
    for (const Case& c : {Case{9, 1}, Case{12, 2}, Case{77, 0}}) {
        SCOPED_TRACE(c.key);
        open("RA");
        // Row 2 is selected first, so a return to position 0 shows up as a move.
        grid()->setRow(2);
        mod().Find_on_open = -1;
        mod().Selected_key = c.key;
        window().Form_Activate();
        // The activation clears Find_on_open back to 0.
        EXPECT_EQ(mod().Find_on_open, 0);
        EXPECT_EQ(window().Data1()->Recordset()->AbsolutePosition(), c.position);
    }
    EXPECT_TRUE(dialogs().shown().empty());
}

TEST_F(SetupTest, ClosingAsksToSaveTheLayoutOnlyAfterTheLookChanged) {
    open("RA");
    // Closing right after opening asks nothing.
    closeWindow();
    EXPECT_TRUE(dialogs().shown().empty());

    // No runs before Yes. After a Yes the file would already hold 3000, and the No case could not
    // tell a save from no save.
    for (ui::Answer answer : {ui::Answer::No, ui::Answer::Yes}) {
        open("RA");
        const int col = grid()->Columns().indexOf("Subject");
        grid()->Columns(col).setWidth(3000);
        window().Layout_changed = -1;   // as the grid's ColResize handler sets it
        dialogs().answerNext(answer);
        closeWindow();
        ASSERT_EQ(dialogs().shown().size(), 1u);
        EXPECT_EQ(dialogs().shown()[0].text, "Do you want to save the Layout?");
        EXPECT_EQ(dialogs().shown()[0].title, "Layout has changed");
        EXPECT_EQ(dialogs().shown()[0].buttons, ui::Buttons::YesNo);
        EXPECT_EQ(dialogs().shown()[0].icon, ui::Icon::Information);
        EXPECT_EQ(dialogs().shown()[0].defaultButton, 2);
        // The layout named "ResearchNotes" is read back from LayRA.grx. The width is 3000 only
        // after Yes.
        const grid::GridLayout saved = grid::LayoutFile::load(dataFolder() + "LayRA.grx", "ResearchNotes");
        EXPECT_EQ(saved.columns[col].width == 3000, answer == ui::Answer::Yes);
        dialogs().clearShown();
    }
}

TEST_F(SetupTest, ResizingAColumnMarksTheLayoutChanged) {
    open("RA");
    EXPECT_EQ(window().Layout_changed, 0);
    bool cancel = false;
    // Column resize and row resize must each set Layout_changed to -1. It is reset to 0 between
    // the two, so each call is checked on its own.
    grid()->ColResize(1, cancel);
    EXPECT_EQ(window().Layout_changed, -1);
    window().Layout_changed = 0;
    grid()->RowResize(cancel);
    EXPECT_EQ(window().Layout_changed, -1);
    // Reset again, so the window is left with no pending layout change.
    window().Layout_changed = 0;
    dialogs().allowUnscripted();
}

TEST_F(SetupTest, AMissingSavedQueryShowsTheDataErrorWithItsHint) {
    // The query the window's record source names is deleted from RA's database.
    recordDb("RA")->QueryDefs().Delete("ResearchNotesQuery");
    dialogs().allowUnscripted();   // the data control's own message follows
    open("RA");
    ASSERT_GE(dialogs().shown().size(), 1u);
    EXPECT_EQ(dialogs().shown()[0].title, "Data1 Error");
    // The text starts with the error number, and either of two numbers is accepted.
    EXPECT_TRUE(dialogs().shown()[0].text.startsWith(" 3078 ") || dialogs().shown()[0].text.startsWith(" 3061 "))
        << dialogs().shown()[0].text.toStdString();
    EXPECT_EQ(dialogs().shown()[0].icon, ui::Icon::Critical);
    // The window opens anyway.
    EXPECT_EQ(window().windowTitle(), "Research - Research Notes");
}

TEST_F(SetupTest, ADamagedRecordDatabaseIsNamedInTheDataError) {
    // The path is taken from a temporary handle, which goes at the end of this line, before the
    // file is overwritten.
    const QString path = recordDb("RA")->Name();
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The file is overwritten with 8192 filler bytes, so it no longer opens as a database.
        f.write(QByteArray(8192, '\x17'));
    }
    dialogs().allowUnscripted();   // the data control's own message follows
    open("RA");
    ASSERT_GE(dialogs().shown().size(), 1u);
    EXPECT_EQ(dialogs().shown()[0].title, "Data1 Error");
    EXPECT_TRUE(dialogs().shown()[0].text.startsWith(" 3343 ")) << dialogs().shown()[0].text.toStdString();
    // The message names the damaged file by its file name.
    EXPECT_TRUE(dialogs().shown()[0].text.contains(QFileInfo(path).fileName())) << dialogs().shown()[0].text.toStdString();
    // The window opens anyway.
    EXPECT_EQ(window().windowTitle(), "Research - Research Notes");
}

TEST_F(SetupTest, TheDataErrorOfAResidentQueryAsksToCheckIt) {
    open("RA");
    dialogs().answerNext(ui::Answer::OK);
    int response = 0;
    // Data1_Error is called directly with 3061 and a response of 0.
    window().Data1_Error(3061, response);
    ASSERT_EQ(dialogs().shown().size(), 1u);
    EXPECT_TRUE(dialogs().shown()[0].text.startsWith(" 3061 "));
    // For this number the text ends with a line asking to check the resident query.
    EXPECT_TRUE(dialogs().shown()[0].text.endsWith("\nplease check your resident query!"));
}

TEST_F(SetupTest, AValueTheGridRefusesShowsTheDataValidationBoxOnce) {
    // The number stands apart from the text, which names the field and the value; a line under
    // the box's own text says what the column takes.
    const struct {
        const char* code;
        const char* field;
        const char* typed;
        const char* takes;
    } kCases[] = {
        {"CX", "Quarter", "x", "The column Quarter takes 1 to 4 (or M, J, S or D for the quarter's month)."},
        {"CX", "Quarter", "Mar", "The column Quarter takes 1 to 4 (or M, J, S or D for the quarter's month)."},
        {"VB", "CalculatedBirthYear", "abt", "The column CalculatedBirthYear takes a whole number."},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(c.code) + " " + c.typed);
        open(c.code);
        // A missing column records a failure and moves on to the next case, rather than stopping
        // the test.
        if (grid()->Columns().indexOf(QString::fromLatin1(c.field)) < 0) {
            ADD_FAILURE() << "no column " << c.field;
            continue;
        }
        dialogs().clearShown();
        dialogs().answerNext(ui::Answer::OK);
        // Before typing, the cursor goes to the new-record row, just past the last record.
        grid()->setRow(grid()->rowCountOfRecords());
        type(QString::fromLatin1(c.field), QString::fromLatin1(c.typed));
        // Exactly one box must appear for the refused value.
        ASSERT_EQ(dialogs().shown().size(), 1u);
        const test::ShownBox& box = dialogs().shown()[0];
        EXPECT_EQ(box.title, "Data validation");
        EXPECT_EQ(box.icon, ui::Icon::Question);
        EXPECT_EQ(box.text, QStringLiteral(" 3421 Data type conversion error. The field %1 cannot hold '%2'.\n"
                                           "Error in your data which must be corrected.\n%3")
                                .arg(QLatin1String(c.field), QLatin1String(c.typed), QLatin1String(c.takes)));
        // Two Escapes back out of the refused entry before the next case opens.
        QTest::keyClick(grid(), Qt::Key_Escape);
        QTest::keyClick(grid(), Qt::Key_Escape);
    }
    open("CX");
    // Swallowed once when asked to, and a cancelled delete always.
    dialogs().clearShown();
    // With Suppress_grid_error at -1, the next grid error is swallowed once, and the flag is then
    // cleared to 0.
    mod().Suppress_grid_error = -1;
    int response = 1;
    window().Grid_Error(3421, response);
    EXPECT_EQ(mod().Suppress_grid_error, 0);
    response = 1;
    // For 6159 the response is set to 0 and no box is shown. Both calls start with a response of
    // 1, so the change can be seen.
    window().Grid_Error(6159, response);
    EXPECT_EQ(response, 0);
    EXPECT_TRUE(dialogs().shown().empty());
    QTest::keyClick(grid(), Qt::Key_Escape);
    QTest::keyClick(grid(), Qt::Key_Escape);
}

TEST_F(SetupTest, TheMainWindowOpensTheWindowMaximisedInItsAreaAndActivationRuns) {
    QMdiArea area;
    // A shown MDI area gives the window a parent to be maximised in.
    area.resize(1000, 700);
    area.show();
    records::frmGrid* w = records::openGridWindow(mod(), "TX", &area);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->SourceTypeInfo().Code, "TX");
    EXPECT_TRUE(area.activeSubWindow() && area.activeSubWindow()->isMaximized());
    EXPECT_EQ(w->Clicked_column, 0);
    // Clicked_column is set away from 0, so its reset on reactivation can be seen.
    w->Clicked_column = 5;
    // Another child window activated, then this one again.
    QMdiSubWindow* mine = area.activeSubWindow();
    QMdiSubWindow* other = area.addSubWindow(new QWidget);
    other->show();
    area.setActiveSubWindow(other);
    // Activating the other sub-window and then this one again makes the window activate a second
    // time.
    area.setActiveSubWindow(mine);
    EXPECT_EQ(w->Clicked_column, 0) << "activation runs Setup_fields again";

    dialogs().answerNext(ui::Answer::OK);
    // An unknown code gives no window and a "Record Type Error" box.
    EXPECT_EQ(records::openGridWindow(mod(), "QQ", &area), nullptr);
    ASSERT_EQ(dialogs().shown().size(), 1u);
    EXPECT_EQ(dialogs().shown()[0].title, "Record Type Error");
    // All sub-windows are closed before the area goes out of scope.
    area.closeAllSubWindows();
}

TEST_F(SetupTest, TheShippedLayoutsAttachTheListsToTheCountyAndCorrespondentColumns) {
    open("C5");
    EXPECT_EQ(grid()->Columns("County").DropDown(), window().findChild<grid::DropDown*>("TDBcounty"));
    EXPECT_EQ(grid()->Columns("Correspondent").DropDown(), window().findChild<grid::DropDown*>("TDBcorrespondent"));
    // Surname gets no list from the layout.
    EXPECT_EQ(grid()->Columns("Surname").DropDown(), nullptr);
}
