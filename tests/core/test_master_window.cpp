// The master index window driven as the user does: its columns and counter, Select, Sort, Goto,
// Delete, the index listing, layouts and Refresh.

#include "MasterWindowFixture.h"
#include "GotoCases.h"
#include "PdfText.h"
#include "SelectDialog.h"
#include "WhenModal.h"
#include "core/Printrec.h"
#include "core/Selectit.h"
#include "core/TallosMod.h"
#include "core/frmStyles.h"
#include "grid/Column.h"
#include "grid/GridParts.h"
#include "ui/Printing.h"

#include <QAction>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTimer>

using namespace coretest;

namespace {

class MasterWindow : public MasterWindowTest {
protected:
    void SetUp() override {
        MasterWindowTest::SetUp();
        // The seed rows give surname, forename, year, key and formcode. Their insertion order
        // matters to tests that show a selection without an order clause.
        seed({{"Smith", "John", "1851", 1, "CX"},
              {"Smyth", "Anne", "1851", 2, "CX"},
              {"O'Brien", "Mary", "1861", 3, "TX"},
              {"Jones", "David", "1871", 4, "TX"},
              {"Adams", "Zoe", "1851", 5, "CX"}});
    }
    // Runs Select, typing a tail into the dialog and pressing Run (or Quit).
    void select(const QString& tail, const char* button = "cmdRun") {
        // The dialog is modal, so its answer must be queued before the menu is triggered.
        test::answerSelectNext(tail, button);
        trigger("mnuSELECT");
    }
    QPoint selectorOf(int row) {
        // The point sits mid-width in the selector bar and halfway down the given row, so the
        // click lands on that row's selector.
        return QPoint(grid()->selectorBar()->width() / 2, grid()->selectorBar()->rowPosition(row) + grid()->rowHeight(row) / 2);
    }
    void clickSelector(int row) {
        QTest::mouseClick(grid()->selectorBar(), Qt::LeftButton, {}, selectorOf(row));
    }
};

}  // namespace

TEST_F(MasterWindow, ShowsTheEntriesInItsColumnsLockedWithTheirCount) {
    open();
    EXPECT_EQ(window().windowTitle(), "Master Index");
    ASSERT_EQ(grid()->Columns().Count(), 16);
    // A sample of the sixteen columns, by position, checks caption and bound field.
    const struct { int col; const char* caption; const char* field; } kColumns[] = {
        {0, "Personal reference", "Personalref"}, {3, "Surname", "Surname"}, {6, "Source type", "Sourcetype"},
        {9, "Calculated Birth Year", "CalculatedBirthYear"}, {15, "Formcode", "Formcode"}};
    for (const auto& c : kColumns) {
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(grid()->Columns(c.col).Caption(), c.caption);
        EXPECT_EQ(grid()->Columns(c.col).DataField(), c.field);
    }
    // All sixteen columns are locked and adding rows is off, so the grid is read-only.
    for (int i = 0; i < 16; ++i) EXPECT_TRUE(grid()->Columns(i).Locked()) << i;
    EXPECT_FALSE(grid()->AllowAddNew());
    // The caption pads each number with a space: "Record  1 of  5".
    EXPECT_EQ(window().Data1()->Caption(), "Record  1 of  5");
    EXPECT_EQ(current("Surname"), "Adams");
}

TEST_F(MasterWindow, SelectNarrowsTheEntriesAndQuitLeavesThemAsTheyWere) {
    open();
    select("Where Surname Like \"Sm*\"");
    EXPECT_EQ(window().Selectrange, "Where Surname Like \"Sm*\"");
    EXPECT_EQ(shown(), (QStringList{"Smith", "Smyth"}));
    EXPECT_EQ(window().Data1()->Caption(), "Record  1 of  2");
    // Quit sets Select_cancel to -1 and keeps both the earlier condition and the rows it shows.
    select("Where Surname = 'Jones'", "cmdQuit");
    EXPECT_EQ(window().Select_cancel, -1);
    EXPECT_EQ(window().Selectrange, "Where Surname Like \"Sm*\"");
    EXPECT_EQ(shown(), (QStringList{"Smith", "Smyth"}));
    // A condition the engine refuses: the query box, then every entry.
    dialogs().answerNext(ui::Answer::OK);
    // The engine refuses the unknown field. One query box follows, and the window drops back to
    // all five entries.
    select("Where Nofield = 1");
    ASSERT_EQ(dialogs().shown().size(), 1u);
    EXPECT_EQ(dialogs().shown()[0].title, "There is a probem with your query");
    EXPECT_EQ(shown().size(), 5);
}

TEST_F(MasterWindow, SortsOnTheClickedColumnBothWaysKeepingTheCondition) {
    open();
    dialogs().answerNext(ui::Answer::OK);
    // With no column picked, sorting only shows a box.
    trigger("Mensortasc");
    ASSERT_EQ(dialogs().shown().size(), 1u);
    EXPECT_EQ(dialogs().shown()[0].text, "No sort field(column) selected");
    EXPECT_EQ(dialogs().shown()[0].title, "Column sort");

    // Clicking heading 2, the Forename column, picks the sort column for the menu commands.
    clickHeading(2);   // Forename
    trigger("Mensortasc");
    EXPECT_EQ(shown("Forename"), (QStringList{"Anne", "David", "John", "Mary", "Zoe"}));
    trigger("Mensortdesc");
    EXPECT_EQ(shown("Forename"), (QStringList{"Zoe", "Mary", "John", "David", "Anne"}));
    // Sorting leaves Selectrange empty, so a sort alone is not a selection.
    EXPECT_EQ(window().Selectrange, "");

    select("Where Year = '1851' Order by Surname");
    EXPECT_EQ(shown(), (QStringList{"Adams", "Smith", "Smyth"}));
    clickHeading(2);
    trigger("Mensortdesc");
    // The record source keeps the condition of Selectrange, drops its Order by and adds the new
    // order. For example, "Where Year = '1851' Order by Surname" gives "Where Year = '1851'  Order
    // by Forename DESC", two blanks where the old clause was.
    EXPECT_EQ(window().Data1()->RecordSource(), "Select * from MasterIndex Where Year = '1851'  Order by Forename DESC");
    EXPECT_EQ(shown("Forename"), (QStringList{"Zoe", "John", "Anne"}));
    // Selectrange keeps its original order clause, so a later Refresh or Select starts from what
    // the user typed.
    EXPECT_EQ(window().Selectrange, "Where Year = '1851' Order by Surname");
    EXPECT_EQ(dialogs().shown().size(), 1u);
}

TEST_F(MasterWindow, GotoFindsTheNextEntryOrSaysWhyNot) {
    open();
    // Cases run in order on one window. Each search starts after the current entry, so "Year =
    // '1851'" lands on Smith, the next match after O'Brien. A failed search leaves Smith current.
    const struct { const char* criteria; const char* box; const char* title; const char* landsOn; } kCases[] = {
        {"Surname = 'O''Brien'", nullptr, nullptr, "O'Brien"},
        {"Year = '1851'", nullptr, nullptr, "Smith"},          // the next after O'Brien
        {"Surname = 'Nobody'", "Record Not Found", "Goto Record", "Smith"},
        {"Nofield = 1", "Database field not recognised.", "Goto Error", "Smith"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.criteria);
        dialogs().clearShown();
        dialogs().inputNext(c.criteria);
        if (c.box) dialogs().answerNext(ui::Answer::OK);
        trigger("mnuGoto");
        // Last_goto records the criteria even when the search fails.
        EXPECT_EQ(mod().Last_goto, c.criteria);
        EXPECT_EQ(current("Surname"), c.landsOn);
        // The input prompt counts as one shown dialog, so a failure message makes two.
        ASSERT_EQ(dialogs().shown().size(), c.box ? 2u : 1u);
        if (c.box) {
            EXPECT_EQ(dialogs().shown()[1].text, c.box);
            EXPECT_EQ(dialogs().shown()[1].title, c.title);
        }
    }
    // An empty answer does nothing.
    dialogs().cancelNext();
    trigger("mnuGoto");
    EXPECT_EQ(current("Surname"), "Smith");
}

TEST_F(MasterWindow, GotoTakesAConditionARecordNumberOrAValueOfTheCursorsColumn) {
    open();
    // The last callback puts the cursor on the Surname column, which a bare value is searched in.
    test::runGotoCases(
        dialogs(), mod().Last_goto, [&] { trigger("mnuGoto"); }, [&] { return current("Surname"); }, [&] { return shown(); },
        [&] { grid()->setCol(grid()->Columns().indexOf("Surname")); });
}

TEST_F(MasterWindow, DeleteAsksAndNoKeepsTheEntryWithoutAGridMessage) {
    open();
    // Rows show in surname order, so row 1 is Jones.
    clickSelector(1);   // Jones
    dialogs().answerNext(ui::Answer::No);
    QTest::keyClick(grid(), Qt::Key_Delete);
    ASSERT_EQ(dialogs().shown().size(), 1u);
    EXPECT_EQ(dialogs().shown()[0].title, "Delete Confirmation");
    EXPECT_EQ(stored().size(), 5);
    // Answering No leaves Cancel_flag at 0, and no grid message follows.
    EXPECT_EQ(mod().Cancel_flag, 0);

    dialogs().answerNext(ui::Answer::Yes);
    QTest::keyClick(grid(), Qt::Key_Delete);
    EXPECT_EQ(stored(), (QStringList{"Adams", "O'Brien", "Smith", "Smyth"}));
    // Only the confirmation box is added: the delete shows nothing more.
    EXPECT_EQ(dialogs().shown().size(), 2u);
    // The record the entry pointed to is not touched.
    auto db = dao::OpenDatabase(dataFolder() + "GenPublished.mdb");
    EXPECT_FALSE(db->OpenRecordset("Select * From Directories Where Uniquekey = 4", dao::dbOpenSnapshot)->isEOF());
}

// While Index_check_running is -1 the delete asks nothing. Row 0 (Adams) goes at once.
TEST_F(MasterWindow, DeleteDuringTheIndexCheckAsksNothing) {
    open();
    window().Index_check_running = -1;
    clickSelector(0);
    QTest::keyClick(grid(), Qt::Key_Delete);
    EXPECT_TRUE(dialogs().shown().empty());
    EXPECT_EQ(stored(), (QStringList{"Jones", "O'Brien", "Smith", "Smyth"}));
}

TEST_F(MasterWindow, IndexListingPrintsTheDisplayedCurrentOrEveryEntry) {
    const QString pdf = file("listing.pdf");
    ui::printToFile(pdf);
    open();
    // Cases run in order. The selection made in the second case stays for the later ones, which
    // then print only Smith and Smyth or only the current entry.
    const struct { const char* name; int current, displayed; bool selected; QStringList in, out; } kCases[] = {
        {"displayed before any selection", 0, -1, false, {"Adams", "Jones", "Smyth"}, {}},
        {"all", 0, 0, true, {"Adams", "Jones", "Smyth"}, {}},
        {"displayed", 0, -1, true, {"Smith", "Smyth"}, {"Adams", "Jones"}},
        {"current", -1, 0, true, {"Smith"}, {"Smyth", "Adams"}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        if (c.selected && window().Selectrange.isEmpty()) select("Where Surname Like 'Sm*' Order by Surname");
        QFile::remove(pdf);
        // The last two values choose the current entry or the displayed entries; -1 turns a choice
        // on, and 0 for both prints every entry.
        mod().print = {-1, 0, c.current, c.displayed};
        window().Printmaster();
        const QString text = test::pdfText(pdf);
        for (const QString& name : c.in) EXPECT_TRUE(text.contains(name)) << name.toStdString() << "\n" << text.toStdString();
        for (const QString& name : c.out) EXPECT_FALSE(text.contains(name)) << name.toStdString();
    }
    // An empty path switches printing back from the file.
    ui::printToFile(QString());
}

TEST_F(MasterWindow, IndexListingPrintsInTheIndexsOwnOrder) {
    // The entries were written Smith, Smyth, O'Brien, Jones, Adams; a selection without an order
    // keeps that order on screen, and the listing still prints by surname, forename and year.
    mod().dbMaster->Execute("INSERT INTO MasterIndex (Surname, Forename, Year, Uniquekey, Tag, Formcode) "
                            "VALUES ('Smith', 'Adam', '1861', 6, 'Forename', 'CX')");
    const QString pdf = file("ordered.pdf");
    ui::printToFile(pdf);
    open();
    const struct { const char* name; const char* selection; QStringList order; } kCases[] = {
        {"all", nullptr, {"Adams", "Jones", "O'Brien", "Smith Adam", "Smith John", "Smyth"}},
        {"displayed", "Where Year = '1851'", {"Adams", "Smith John", "Smyth"}},
        {"displayed in another order", "Where Surname Like 'S*' Order by Forename DESC", {"Smith Adam", "Smith John", "Smyth"}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        if (c.selection) select(c.selection);
        QFile::remove(pdf);
        // With a selection, the listing prints the displayed entries; otherwise it prints every
        // entry.
        mod().print = {-1, 0, 0, c.selection ? -1 : 0};
        window().Printmaster();
        QString text = test::pdfText(pdf);
        // Runs of blanks are collapsed so that "Smith Adam" matches however wide the columns
        // print.
        text.replace(QRegularExpression(" +"), " ");   // the columns one blank apart
        test::expectInOrder(text, c.order);
    }
    ui::printToFile(QString());
}

// Only Jones has a worked-out birth year; every stored 0 shows as an empty cell.
TEST_F(MasterWindow, ABirthYearThatCouldNotBeWorkedOutShowsEmpty) {
    mod().dbMaster->Execute("UPDATE MasterIndex SET CalculatedBirthYear = 1820 WHERE Surname = 'Jones'");
    open();
    const int col = grid()->Columns().indexOf("CalculatedBirthYear");
    ASSERT_GE(col, 0);
    const QStringList names = shown();
    for (int row = 0; row < names.size(); ++row)
        EXPECT_EQ(grid()->model()->index(row, col).data().toString(), names[row] == "Jones" ? "1820" : "") << names[row].toStdString();
    // The stored 0 stays.
    EXPECT_EQ(stored("CalculatedBirthYear", "Surname"), (QStringList{"0", "1820", "0", "0", "0"}));
    // And so after the layout is loaded again.
    trigger("Menreloadlayout");
    // Reloading the layout rebuilds the columns, and 0 still shows empty.
    EXPECT_EQ(grid()->model()->index(0, col).data().toString(), "");
}

// The print dialog comes first. Cancel writes no file; Print with all records to the printer
// writes the listing.
TEST_F(MasterWindow, IndexListingAsksThePrintDialogFirst) {
    const QString pdf = file("listing.pdf");
    ui::printToFile(pdf);
    open();
    for (const char* button : {"cmdCANCEL", "cmdPRINT"}) {
        SCOPED_TRACE(button);
        QFile::remove(pdf);
        // The dialog is modal, so its handler is armed before the menu action fires.
        test::whenModal<core::Printrec>([=](core::Printrec* d) {
            d->findChild<QRadioButton*>("optALLRECORD")->click();
            d->findChild<QRadioButton*>("optPRINTER")->click();
            d->findChild<QPushButton*>(button)->click();
        });
        window().findChild<QAction*>("Menprtindex")->trigger();
        const bool printed = QString(button) == "cmdPRINT";
        EXPECT_EQ(QFile::exists(pdf), printed);
        if (printed) {
            EXPECT_TRUE(test::pdfText(pdf).contains("Jones"));
        }
    }
    ui::printToFile(QString());
}

// The styles window is tagged "MS" for this grid, and opening it marks the layout changed.
TEST_F(MasterWindow, StyleStylesTheIndexGrid) {
    open();
    window().findChild<QAction*>("Menstyle")->trigger();
    auto* styles = qobject_cast<core::frmStyles*>(window().Styleswindow.data());
    ASSERT_NE(styles, nullptr);
    EXPECT_EQ(styles->Tag, "MS");
    EXPECT_EQ(window().Layout_changed, -1);
    styles->close();
    // The No answer is queued for the save-layout prompt that the fixture's close will raise.
    dialogs().answerNext(ui::Answer::No);   // the changed layout is offered when the window closes
}

TEST_F(MasterWindow, SavedLayoutsComeBackAndAChangedOneIsOfferedOnClose) {
    open();
    grid()->Columns(3).setWidth(3000);
    grid()->Columns(0).setVisible(false);
    trigger("Mensavelayout");
    // Saving clears Layout_changed.
    EXPECT_EQ(window().Layout_changed, 0);
    grid()->Columns(0).setVisible(true);
    trigger("Menreloadlayout");
    EXPECT_FALSE(grid()->Columns(0).Visible());
    // Reopening the window restores the saved width, within a tolerance of 15, and the hidden
    // column, and the saved layout keeps columns locked.
    open();
    EXPECT_NEAR(grid()->Columns(3).Width(), 3000, 15);
    EXPECT_FALSE(grid()->Columns(0).Visible());
    EXPECT_TRUE(grid()->Columns(3).Locked());

    window().Layout_changed = -1;
    dialogs().answerNext(ui::Answer::No);
    closeWindow();
    ASSERT_EQ(dialogs().shown().size(), 1u);
    EXPECT_EQ(dialogs().shown()[0].text, "Do you want to save the Layout?");
    EXPECT_EQ(dialogs().shown()[0].title, "Layout has changed");
    // The default button is 2, the No answer, so pressing Enter does not save.
    EXPECT_EQ(dialogs().shown()[0].defaultButton, 2);
}

// Refresh reruns the same condition. Smart, added after the selection, now matches and shows after
// the first two; Brown does not match.
TEST_F(MasterWindow, RefreshReadsTheEntriesAgainOnTheSameSelection) {
    open();
    select("Where Surname Like 'Sm*'");
    seed({{"Smart", "Ada", "1881", 6, "CX"}, {"Brown", "Bob", "1881", 7, "CX"}});
    trigger("Menrefresh");
    EXPECT_EQ(shown(), (QStringList{"Smith", "Smyth", "Smart"}));   // in the order they were added
    EXPECT_EQ(window().Data1()->Caption(), "Record  1 of  3");
}

TEST_F(MasterWindow, RowChangesHandTheEntryToTheModule) {
    open();
    QTest::keyClick(grid(), Qt::Key_Down);
    QTest::keyClick(grid(), Qt::Key_Down);
    // Two Down presses from Adams reach O'Brien. The module then holds key 3 and formcode TX.
    EXPECT_EQ(mod().Selected_key, 3);
    EXPECT_EQ(mod().Selected_formcode, "TX");
    // Activated with Find_on_open set, it finds the selected entry itself.
    mod().Selected_key = 1;
    mod().Find_on_open = -1;
    // With Find_on_open at -1, activation moves to the entry with Selected_key 1 (Smith) and
    // resets the flag to 0.
    window().Form_Activate();
    EXPECT_EQ(current("Surname"), "Smith");
    EXPECT_EQ(mod().Find_on_open, 0);
}
