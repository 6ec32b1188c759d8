// The main window's settings window, About box, Tools and Guides menus, driven as a user would, and
// each setting followed to where it takes effect.

#include "GuidesMenuEntries.h"
#include "ScriptedDialogs.h"
#include "TypeKeys.h"
#include "core/About.h"
#include "core/Messages.h"
#include "core/Options.h"
#include "core/TallosMod.h"
#include "core/Version.h"
#include "core/WebPages.h"
#include "core/WindowHelpers.h"
#include "core/cby.h"
#include "dao/Database.h"
#include "dao/Recordset.h"
#include "dao/Sql.h"
#include "grid/Column.h"
#include "grid/Grid.h"
#include "records/MainWindowFixture.h"
#include "ui/Settings.h"
#include "ui/Twips.h"
#include "ui/TextLimit.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFontMetrics>
#include <QMenu>
#include <QScopeGuard>
#include <QTimer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QtTest/QTest>

namespace {

using test::MainWindowTest;

// Fixture for the main window's commands: it opens the settings window through its toolbar button,
// finds controls by object name, and reads and writes stored settings directly.
class MainCommandsTest : public MainWindowTest {
protected:
    core::Options* options() { return main().findChild<core::Options*>(QStringLiteral("Options")); }
    core::Options& openOptions() {
        click(QStringLiteral("Option"));
        core::Options* w = options();
        // A function returning a reference cannot use ASSERT, so a missing window throws, which
        // fails the test instead.
        if (!w) throw std::runtime_error("the settings window did not open");
        return *w;
    }
    template <typename T>
    T* in(QWidget& w, const QString& name) {
        T* child = w.findChild<T*>(name);
        // ADD_FAILURE records the failure and returns null, so the test goes on to report its
        // other checks.
        if (!child) ADD_FAILURE() << "no control " << name.toStdString();
        return child;
    }
    void setSetting(const QString& field, const QVariant& value) {
        // Edits the stored settings row directly, so the settings window reads the value when it
        // opens.
        mod().rsMasterKeys->Edit();
        mod().rsMasterKeys->Fields(field).setValue(value);
        mod().rsMasterKeys->Update();
    }
    QVariant setting(const QString& field) { return mod().settingsValue(field); }
    static void pressButton(QWidget& w, const char* name) { w.findChild<QPushButton*>(QLatin1String(name))->click(); }
};

TEST_F(MainCommandsTest, OptionsButtonOpensTheWindowPressedAndItsUnloadReleasesIt) {
    core::Options& w = openOptions();
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.isModal());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Options - ") + dataFolder());
    // The Option button stays shown as pressed while its window is open.
    EXPECT_EQ(pressed(), QStringList{QStringLiteral("Option")});
    auto* tabs = in<QTabWidget>(w, QStringLiteral("SSTab1"));
    QStringList captions;
    for (int i = 0; i < tabs->count(); ++i) captions << tabs->tabText(i);
    // Five tabs in this order; later tests select the Dates tab by index 1 and the Sources tab by
    // index 4.
    EXPECT_EQ(captions, (QStringList{"Function Keys", "Dates", "Capitals", "Title", "Sources"}));
    // Asking again brings the same window forward.
    click(QStringLiteral("Option"));
    // findChildren counts hidden windows too, so 1 means no second window was made.
    EXPECT_EQ(main().findChildren<core::Options*>().size(), 1);
    pressButton(w, "cmdExit");
    QApplication::processEvents();
    // options() finds hidden children as well, so null means Exit deleted the window rather than
    // hiding it.
    EXPECT_EQ(options(), nullptr);
    // The button is released when the window goes.
    EXPECT_TRUE(pressed().isEmpty());
}

TEST_F(MainCommandsTest, FunctionKeyTextsAreSavedAndTypedByTheKeys) {
    setSetting(QStringLiteral("FunctionF3"), QStringLiteral("old"));
    core::Options& w = openOptions();
    // Text1(n) holds the text for F(n+1): Text1(2) is F3 and Text1(11) is F12.
    auto* f3 = in<QLineEdit>(w, QStringLiteral("Text1(2)"));
    EXPECT_EQ(f3->text(), QStringLiteral("old"));
    // Each function-key box takes at most 100 characters.
    EXPECT_EQ(ui::characterLimit(f3), 100);
    f3->clear();
    QTest::keyClicks(f3, QStringLiteral("  O'Brien of Leeds"));
    QTest::keyClicks(in<QLineEdit>(w, QStringLiteral("Text1(11)")), QStringLiteral("Twelve"));
    pressButton(w, "cmdSave");
    QApplication::processEvents();
    // The text is stored as typed, leading blanks included.
    EXPECT_EQ(setting(QStringLiteral("FunctionF3")).toString(), QStringLiteral("  O'Brien of Leeds"));
    EXPECT_EQ(setting(QStringLiteral("FunctionF12")).toString(), QStringLiteral("Twelve"));
    // F3 in a box now types the text without its leading blanks.
    QLineEdit box;
    box.show();
    box.activateWindow();
    box.setFocus();
    // Events run so that the box is active and focused before the key is sent.
    QApplication::processEvents();
    core::Send_function_key(mod(), 114);
    EXPECT_EQ(box.text(), QStringLiteral("O'Brien of Leeds"));
}

TEST_F(MainCommandsTest, ExitDropsTheEdits) {
    setSetting(QStringLiteral("FunctionF1"), QStringLiteral("kept"));
    core::Options& w = openOptions();
    auto* f1 = in<QLineEdit>(w, QStringLiteral("Text1(0)"));
    f1->clear();
    QTest::keyClicks(f1, QStringLiteral("dropped"));
    // Clicking the check box changes its state, so a save would change Optsurname; Exit must keep
    // the stored value.
    in<QCheckBox>(w, QStringLiteral("Check1(0)"))->click();
    const QVariant surname = setting(QStringLiteral("Optsurname"));
    pressButton(w, "cmdExit");
    QApplication::processEvents();
    EXPECT_EQ(setting(QStringLiteral("FunctionF1")).toString(), QStringLiteral("kept"));
    EXPECT_EQ(setting(QStringLiteral("Optsurname")), surname);
}

// With Optdate "G" but the stored parts of the medium preset, GEDCOM is selected at first and the
// Dates tab then shows Medium.
TEST_F(MainCommandsTest, DatePresetFollowsTheStoredPartsWhenTheTabOpens) {
    setSetting(QStringLiteral("Optdate"), QStringLiteral("G"));
    setSetting(QStringLiteral("Optdayformat"), QStringLiteral("dd"));
    setSetting(QStringLiteral("Optdatedelim"), QStringLiteral("/"));
    // Day dd, delimiter / and month mmm are the parts the Medium preset saves, as case 2 of the
    // next test shows.
    setSetting(QStringLiteral("Optmonthformat"), QStringLiteral("mmm"));
    core::Options& w = openOptions();
    // At first the selected button follows Optdate alone.
    EXPECT_TRUE(in<QRadioButton>(w, QStringLiteral("Optdate(0)"))->isChecked());
    in<QTabWidget>(w, QStringLiteral("SSTab1"))->setCurrentIndex(1);
    // Opening the Dates tab, index 1, selects the preset that matches the stored parts.
    EXPECT_TRUE(in<QRadioButton>(w, QStringLiteral("Optdate(2)"))->isChecked());
    EXPECT_FALSE(in<QRadioButton>(w, QStringLiteral("Optdate(0)"))->isChecked());
}

TEST_F(MainCommandsTest, ChosenDatePresetShowsItsSampleAndReachesTheNextRecordWindow) {
    // The GEDCOM sample reads as its choice does, the month in capitals; the date class writes the
    // month's abbreviation as it always does.
    const struct { int option; const char* sample; const char* day; const char* delim; const char* month; const char* written; } kCases[] = {
        {0, "18 APR 1997", "d", " ", "mmm", "18 Apr 1997"},
        {1, "18/04/1997", "d", "/", "mm", "18/04/1997"},
        {2, "18/Apr/1997", "dd", "/", "mmm", "18/Apr/1997"},
        {3, "18 April 1997", "dd", " ", "mmmm", "18 April 1997"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.sample);
        core::Options& w = openOptions();
        // A fixed today makes the sample 18 April 1997 in every case.
        w.today = [] { return QDate(1997, 4, 18); };
        in<QTabWidget>(w, QStringLiteral("SSTab1"))->setCurrentIndex(1);
        // Optdate(0) is GEDCOM and Optdate(2) is Medium, as the previous test shows.
        in<QRadioButton>(w, QStringLiteral("Optdate(%1)").arg(c.option))->click();
        EXPECT_EQ(in<QLabel>(w, QStringLiteral("lblSample"))->text(), QString::fromLatin1(c.sample));
        // Save and Exit closes the window, so each case opens it again.
        pressButton(w, "cmdSave");
        QApplication::processEvents();
        EXPECT_EQ(setting(QStringLiteral("Optdayformat")).toString(), QLatin1String(c.day));
        EXPECT_EQ(setting(QStringLiteral("Optdatedelim")).toString(), QLatin1String(c.delim));
        EXPECT_EQ(setting(QStringLiteral("Optmonthformat")).toString(), QLatin1String(c.month));
        // A new record window reads the saved parts when it opens.
        click(QStringLiteral("Court"));
        ASSERT_NE(activeGrid(), nullptr);
        QString typed = QStringLiteral("18 4 1997");
        // FormatDate turns the typed day, month and year into the saved style: with d, a space and
        // mmm, 18 4 1997 becomes 18 Apr 1997.
        EXPECT_EQ(activeGrid()->Alldates().FormatDate(typed), QString::fromLatin1(c.written));
        // Closing the window lets the next case's window read the next setting.
        main().Close_child_windows();
        QApplication::processEvents();
    }
}

TEST_F(MainCommandsTest, CapitalsAreSavedAndTheFontButtonsSetTheCertificateFont) {
    setSetting(QStringLiteral("Optsurname"), 0);
    setSetting(QStringLiteral("Optcapital"), 0);
    core::Options& w = openOptions();
    in<QCheckBox>(w, QStringLiteral("Check1(0)"))->click();
    in<QCheckBox>(w, QStringLiteral("Check1(1)"))->click();
    ui::FontChoice chosen;
    chosen.name = QStringLiteral("DejaVu Serif");
    // A fractional size is stored whole: 11.4 gives 11.
    chosen.size = 11.4;
    chosen.bold = true;
    dialogs().fontNext(chosen);
    pressButton(w, "cmdFont");
    EXPECT_EQ(mod().font.Font_name, QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(mod().font.Font_size, 11);
    // Bold is kept as -1 and not-bold as 0.
    EXPECT_EQ(mod().font.Font_bold, -1);
    EXPECT_EQ(mod().font.Font_italic, 0);
    // A cancelled font dialog changes nothing.
    dialogs().cancelNext();
    pressButton(w, "cmdFont");
    // Still the chosen font after the cancelled dialog.
    EXPECT_EQ(mod().font.Font_name, QStringLiteral("DejaVu Serif"));
    pressButton(w, "cmdSave");
    QApplication::processEvents();
    EXPECT_NE(setting(QStringLiteral("Optsurname")).toInt(), 0);
    EXPECT_NE(setting(QStringLiteral("Optcapital")).toInt(), 0);
    // The font is written to the user's settings when the main window closes.
    main().close();
    EXPECT_EQ(ui::GetSetting(QStringLiteral("Tallosii"), QStringLiteral("Font"), QStringLiteral("Name")),
              QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(ui::GetSetting(QStringLiteral("Tallosii"), QStringLiteral("Font"), QStringLiteral("Bold")),
              QStringLiteral("True"));
    // Closing also shut the master database and the settings, so they are opened again for the
    // rest of the fixture.
    ASSERT_TRUE(mod().Open_master());
    mod().Open_settings();
}

TEST_F(MainCommandsTest, DefaultFontPutsTheFirstFontBack) {
    mod().font.Font_name = QStringLiteral("Other");
    mod().font.Font_size = 14;
    mod().font.Font_italic = -1;
    core::Options& w = openOptions();
    pressButton(w, "cmdDefault");
    // Default restores the first font: its name, size 8, not italic.
    EXPECT_EQ(mod().font.Font_name, QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(mod().font.Font_size, 8);
    EXPECT_EQ(mod().font.Font_italic, 0);
    // A font dialog that hands back no name gives the default font too.
    mod().font.Font_name = QStringLiteral("Other");
    ui::FontChoice none;
    // A font choice with an empty name counts as no choice of font.
    none.name.clear();
    dialogs().fontNext(none);
    pressButton(w, "cmdFont");
    EXPECT_EQ(mod().font.Font_name, QStringLiteral("MS Sans Serif"));
}

TEST_F(MainCommandsTest, TitleChangesTheCaptionAtEveryKeystrokeAndIsSaved) {
    core::Options& w = openOptions();
    auto* title = in<QLineEdit>(w, QStringLiteral("txtTitle"));
    title->clear();
    // Major, minor and revision joined by dots.
    const QString version = core::Str(core::kVersionMajor) + QLatin1Char('.') + core::Str(core::kVersionMinor) +
                            QLatin1Char('.') + core::Str(core::kVersionRevision);
    // The version is spaced one way, as the opening of a data folder writes it.
    QTest::keyClicks(title, QStringLiteral("M"));
    // The caption is the program name, the version in spaced brackets, then the title typed so
    // far; it changes with each key.
    EXPECT_EQ(main().windowTitle(), QStringLiteral("Tallyhold II ( ") + version + QStringLiteral(" ) M"));
    QTest::keyClicks(title, QStringLiteral("y family"));
    EXPECT_EQ(main().windowTitle(), QStringLiteral("Tallyhold II ( ") + version + QStringLiteral(" ) My family"));
    title->clear();
    // 31 characters are typed and 30 kept: the box holds at most 30.
    QTest::keyClicks(title, QString(31, QLatin1Char('t')));
    EXPECT_EQ(title->text(), QString(30, QLatin1Char('t')));
    const QString typed = main().windowTitle();
    pressButton(w, "cmdSave");
    QApplication::processEvents();
    EXPECT_EQ(setting(QStringLiteral("Opttitle")).toString(), QString(30, QLatin1Char('t')));
    // The caption the next opening of the data folder builds is the one shown while typing.
    main().Build_Main_Caption();
    // Rebuilt from the saved setting, the caption matches the one shown while typing.
    EXPECT_EQ(main().windowTitle(), typed);
}

TEST_F(MainCommandsTest, ExitPutsTheCaptionAndTheToolbarBack) {
    // Toolbar place 0 is the top, as ToolbarPlaceMovesAtOnceAndIsSaved maps it.
    setSetting(QStringLiteral("Opttoolbar"), 0);
    main().Build_Main_Caption();
    const QString caption = main().windowTitle();
    core::Options& w = openOptions();
    QTest::keyClicks(in<QLineEdit>(w, QStringLiteral("txtTitle")), QStringLiteral(" more"));
    // Place 3 moves the toolbar to the right before anything is saved.
    in<QRadioButton>(w, QStringLiteral("Optplace(3)"))->click();
    EXPECT_EQ(main().toolBarArea(main().toolbar()), Qt::RightToolBarArea);
    pressButton(w, "cmdExit");
    QApplication::processEvents();
    // Exit undoes both the caption and the toolbar move, and leaves the stored place at 0.
    EXPECT_EQ(main().windowTitle(), caption);
    EXPECT_EQ(main().toolBarArea(main().toolbar()), Qt::TopToolBarArea);
    EXPECT_EQ(setting(QStringLiteral("Opttoolbar")).toInt(), 0);
}

TEST_F(MainCommandsTest, ToolbarPlaceMovesAtOnceAndIsSaved) {
    // Maps option n to a toolbar area; the last case puts the toolbar back at the top.
    const struct { int option; Qt::ToolBarArea area; } kCases[] = {
        {2, Qt::LeftToolBarArea}, {1, Qt::BottomToolBarArea}, {3, Qt::RightToolBarArea}, {0, Qt::TopToolBarArea}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.option);
        core::Options& w = openOptions();
        in<QRadioButton>(w, QStringLiteral("Optplace(%1)").arg(c.option))->click();
        // Before Save and Exit.
        EXPECT_EQ(main().toolBarArea(main().toolbar()), c.area);
        pressButton(w, "cmdSave");
        QApplication::processEvents();
        // The option index is stored as Opttoolbar.
        EXPECT_EQ(setting(QStringLiteral("Opttoolbar")).toInt(), c.option);
        EXPECT_EQ(main().toolBarArea(main().toolbar()), c.area);
    }
}

TEST_F(MainCommandsTest, SourcesListTheRecordTypesAndTakeANewDescription) {
    core::Options& w = openOptions();
    in<QTabWidget>(w, QStringLiteral("SSTab1"))->setCurrentIndex(4);
    auto* grid = in<grid::Grid>(w, QStringLiteral("Grid"));
    auto rs = mod().dbMaster->OpenRecordset(
        QStringLiteral("Select Count(*) From Control Where Code Not In ('ZZ', 'MK', 'MS', 'MU')"));
    const long expected = rs->Fields(0).Value().toLongLong();
    ASSERT_GT(expected, 40);
    ASSERT_NE(grid->model(), nullptr);
    EXPECT_EQ(grid->model()->rowCount(), expected);
    EXPECT_EQ(grid->model()->columnCount(), 1);
    // The one column fills the grid and holds every description whole.
    QApplication::processEvents();
    const QFontMetrics metrics(grid->font());
    for (long row = 0; row < expected; ++row) {
        const QString d = grid->model()->index(row, 0).data().toString();
        EXPECT_NE(d, QStringLiteral("MS")) << row;
        // Column width is held in twips; converted to pixels it must be at least the width of each
        // description in the grid's font.
        EXPECT_GE(ui::twipsToPixels(grid->Columns(0).Width()), metrics.horizontalAdvance(d)) << d.toStdString();
    }
    // The first cell's right edge reaches within 2 pixels of the viewport's width.
    EXPECT_GE(grid->visualRect(grid->model()->index(0, 0)).right(), grid->viewport()->width() - 2);
    // Overtyping the first description and saving changes that row.
    auto first = mod().dbMaster->OpenRecordset(
        QStringLiteral("Select Description From Control Where Code Not In ('ZZ', 'MK', 'MS', 'MU')"));
    // Kept to name the overtyped description if the check fails.
    const QString before = first->Fields(0).Value().toString();
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(0, 0));
    // F2 opens the cell editor, which then has focus.
    QTest::keyClick(grid, Qt::Key_F2);
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, nullptr);
    // All the old text is selected so that the typing replaces it.
    if (auto* line = qobject_cast<QLineEdit*>(editor)) line->selectAll();
    QTest::keyClicks(editor, QStringLiteral("O'Brien's papers"));
    // Return commits the edit to the grid before Save.
    QTest::keyClick(editor, Qt::Key_Return);
    pressButton(w, "cmdSave");
    QApplication::processEvents();
    auto after = mod().dbMaster->OpenRecordset(QStringLiteral("Select Count(*) From Control Where Description = ") +
                                               dao::quote(QStringLiteral("O'Brien's papers")));
    // Exactly one Control row holds the new description.
    EXPECT_EQ(after->Fields(0).Value().toLongLong(), 1) << before.toStdString();
}

TEST_F(MainCommandsTest, CloseChildWindowsClosesTheSettingsWindowToo) {
    openOptions();
    // Opening a record window closes the other child windows, the settings window among them.
    click(QStringLiteral("Court"));
    QApplication::processEvents();
    EXPECT_EQ(options(), nullptr);
    // Only Court stays pressed.
    EXPECT_EQ(pressed(), QStringList{QStringLiteral("Court")});
}

// The window belongs to the data folder it was opened on: a change of folder closes it unsaved.
TEST_F(MainCommandsTest, ChangingTheDataFolderClosesTheSettingsWindow) {
    setSetting(QStringLiteral("FunctionF1"), QStringLiteral("kept"));
    core::Options& w = openOptions();
    test::typeOver(in<QLineEdit>(w, QStringLiteral("Text1(0)")), QStringLiteral("other"));
    main().findChild<QAction*>(QStringLiteral("Mendefault"))->trigger();
    QApplication::processEvents();
    EXPECT_EQ(options(), nullptr);
    // The typed F1 text was not saved.
    EXPECT_EQ(setting(QStringLiteral("FunctionF1")).toString(), QStringLiteral("kept"));
}

TEST_F(MainCommandsTest, AboutShowsTheProductAndEditsTheUser) {
    {
        // Makes sure there is one Masteruser row: one is added when the table is empty, and the
        // existing row is edited otherwise.
        auto rs = mod().dbMaster->OpenRecordset(QStringLiteral("Masteruser"), dao::dbOpenTable);
        if (rs->isEOF()) rs->AddNew();
        else rs->Edit();
        rs->Fields(QStringLiteral("Reguser")).setValue(QStringLiteral("Mary Smith"));
        rs->Update();
    }
    // Built directly rather than through the menu, so its controls can be driven without a modal
    // loop.
    core::About box(mod(), &main());
    EXPECT_EQ(box.windowTitle(), QStringLiteral("Tallyhold II from Orlwen"));
    EXPECT_EQ(in<QLabel>(box, QStringLiteral("lblVersion"))->text(),
              QStringLiteral("Version %1.%2.%3").arg(core::kVersionMajor).arg(core::kVersionMinor).arg(core::kVersionRevision));
    auto* user = in<QLineEdit>(box, QStringLiteral("Reguser"));
    EXPECT_EQ(user->text(), QStringLiteral("Mary Smith"));
    test::typeOver(user, QStringLiteral("Sean O'Brien"));
    test::typeOver(in<QPlainTextEdit>(box, QStringLiteral("Regaddress")), QStringLiteral("1 High St\nLeeds"));
    QTest::keyClicks(in<QLineEdit>(box, QStringLiteral("Regemail")), QStringLiteral("sean@example.org"));
    pressButton(box, "cmdUpdate");
    // The update raises no box.
    EXPECT_TRUE(dialogs().shown().empty());
    auto rs = mod().dbMaster->OpenRecordset(QStringLiteral("Masteruser"), dao::dbOpenTable);
    EXPECT_EQ(rs->Fields(QStringLiteral("Reguser")).Value().toString(), QStringLiteral("Sean O'Brien"));
    EXPECT_EQ(rs->Fields(QStringLiteral("Regaddress")).Value().toString(), QStringLiteral("1 High St\nLeeds"));
    EXPECT_EQ(rs->Fields(QStringLiteral("Regemail")).Value().toString(), QStringLiteral("sean@example.org"));
    // MoveLast comes first so that RecordCount counts every row; one row means the update edited
    // the existing row.
    rs->MoveLast();
    EXPECT_EQ(rs->RecordCount(), 1);
}

TEST_F(MainCommandsTest, AboutMenuOpensTheBoxModally) {
    bool seen = false;
    // The menu opens the box modally, so trigger blocks. This timer runs inside the box's loop,
    // notes the box and closes it with OK.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<core::About*>(QApplication::activeModalWidget());
        seen = box != nullptr;
        if (box) box->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    });
    main().findChild<QAction*>(QStringLiteral("mnuAbout"))->trigger();
    EXPECT_TRUE(seen);
}

// ---- Tools ----

class ToolsTest : public MainCommandsTest {
protected:
    void SetUp() override {
        MainCommandsTest::SetUp();
        // The program folder is this test's own and holds no programs until install puts them
        // there.
        useOwnProgramFolder();
    }
    void trigger(const char* name) { main().findChild<QAction*>(QLatin1String(name))->trigger(); }
    // The scripted dialogs record each program start instead of running it; these are the starts.
    std::vector<test::ShownBox> started() { return dialogs().shownOf(test::Shown::StartProgram); }
};

// Each command: its question and answer, the program it starts and whether the main window goes.
TEST_F(ToolsTest, EachCommandAsksThenStartsItsProgram) {
    const struct {
        const char* menu;
        const char* title;
        ui::Answer answer;
        const char* program;   // empty: nothing starts
        const char* argument;
        bool closes;
    } kCases[] = {
        {"Mennewdb", "Create new databases", ui::Answer::OK, "Basemaker", "--ask", false},
        {"Mentalzip", "Close Tallyhold", ui::Answer::No, "Talzip", "", false},
        {"Mencompact", "Close Tallyhold", ui::Answer::No, "", "", false},
        {"Menmigrate", "Migration version 1 databases to version 2", ui::Answer::No, "", "", false},
        {"Mentalzip", "Close Tallyhold", ui::Answer::Yes, "Talzip", "", true},
        {"Mencompact", "Close Tallyhold", ui::Answer::Yes, "Squeezer", "", true},
        {"Menmigrate", "Migration version 1 databases to version 2", ui::Answer::Yes, "Tallyshift", "", true},
    };
    // All four programs are present, so each case can reach its start.
    for (const char* p : {"Basemaker", "Talzip", "Squeezer", "Tallyshift"}) install(p);
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(c.menu) + (c.answer == ui::Answer::Yes ? " yes" : " no"));
        dialogs().clearShown();
        m_exits = 0;
        main().show();   // again, after a command closed it
        // A closing case shut the master database and settings; they are opened again here.
        ASSERT_TRUE(mod().dbMaster || mod().Open_master());
        if (!mod().rsMasterKeys) mod().Open_settings();
        click(QStringLiteral("Court"));
        // The one answer is for the command's question.
        dialogs().answerNext(c.answer);
        trigger(c.menu);
        ASSERT_FALSE(dialogs().shown().empty());
        EXPECT_EQ(dialogs().shown()[0].title, QString::fromLatin1(c.title));
        const auto programs = started();
        // An empty program name means nothing should start.
        if (*c.program) {
            ASSERT_EQ(programs.size(), 1u);
            // The program path is the program folder joined with the program's name.
            EXPECT_EQ(programs[0].text, mod().App_folder + QLatin1String(c.program));
            // Only the new-database command passes an argument, --ask.
            EXPECT_EQ(programs[0].arguments, *c.argument ? QStringList{QString::fromLatin1(c.argument)} : QStringList{});
        } else {
            EXPECT_TRUE(programs.empty());
        }
        EXPECT_EQ(m_exits, c.closes ? 1 : 0);
        // Closing the main program closes its windows and its master database first.
        EXPECT_EQ(main().mdiArea()->subWindowList().isEmpty(), c.closes);
        EXPECT_EQ(mod().dbMaster == nullptr, c.closes);
        // Closes the Court window left open in the cases where the program stayed.
        main().Close_child_windows();
    }
}

TEST_F(ToolsTest, AMissingProgramIsNamedInTheNotFoundBox) {
    // No program is installed here. Each answer lets its command go on to look for its program,
    // the zip command's No included.
    const struct { const char* menu; ui::Answer answer; const char* program; } kCases[] = {
        {"Mennewdb", ui::Answer::OK, "Basemaker"},
        {"Mentalzip", ui::Answer::No, "Talzip"},
        {"Menmigrate", ui::Answer::Yes, "Tallyshift"},
        {"Mencompact", ui::Answer::Yes, "Squeezer"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.program);
        dialogs().clearShown();
        m_exits = 0;
        dialogs().answerNext(c.answer);
        // The second answer closes the Not found box.
        dialogs().answerNext(ui::Answer::OK);
        trigger(c.menu);
        ASSERT_EQ(dialogs().shown().size(), 2u);
        const test::ShownBox& box = dialogs().shown()[1];
        EXPECT_EQ(box.title, QStringLiteral("Not found"));
        EXPECT_EQ(box.icon, ui::Icon::Critical);
        EXPECT_EQ(box.text, QStringLiteral("Cannot find the ") + QLatin1String(c.program) +
                                QStringLiteral(", make sure it exists in the same folder as Tallyhold"));
        EXPECT_TRUE(started().empty());
    }
    // A missing program is looked for before anything closes: the main program stays open.
    EXPECT_EQ(m_exits, 0);
    EXPECT_NE(mod().dbMaster, nullptr);
}

// Compact and Talzip look for their program before closing anything: a record window with a
// changed row stays open with it, and the program goes on.
TEST_F(ToolsTest, CompactAndTalzipWithoutTheirProgramCloseNothing) {
    for (const char* menu : {"Mencompact", "Mentalzip"}) {
        SCOPED_TRACE(menu);
        dialogs().clearShown();
        m_exits = 0;
        click(QStringLiteral("Court"));
        // One record window is open before the command.
        ASSERT_EQ(main().mdiArea()->subWindowList().size(), 1);
        dialogs().answerNext(ui::Answer::Yes);
        dialogs().answerNext(ui::Answer::OK);
        trigger(menu);
        ASSERT_EQ(dialogs().shown().size(), 2u);
        EXPECT_EQ(dialogs().shown()[1].title, QStringLiteral("Not found"));
        EXPECT_EQ(m_exits, 0);
        // The window is still open after the command.
        EXPECT_EQ(main().mdiArea()->subWindowList().size(), 1);
        EXPECT_NE(mod().dbMaster, nullptr);
        EXPECT_TRUE(started().empty());
    }
}

// The programs the menu starts are built beside the main program.
TEST_F(ToolsTest, TheSiblingProgramsAreBuiltBesideTheMainProgram) {
    // Points the program folder at the build's bin folder; the trailing slash is needed because
    // paths are made by appending names to it.
    mod().App_folder = QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin")).canonicalPath() + '/';
    for (const char* p : {"TallosII", "Basemaker", "Talzip", "Squeezer", "Tallyshift"})
        EXPECT_TRUE(QFileInfo(mod().App_folder + QLatin1String(p)).isExecutable()) << p;
    // OK answers the new-database question.
    dialogs().answerNext(ui::Answer::OK);
    trigger("Mennewdb");
    ASSERT_EQ(started().size(), 1u);
    EXPECT_EQ(started()[0].text, mod().App_folder + QStringLiteral("Basemaker"));
}

TEST_F(ToolsTest, WebPagesSayTheInternetIsNeededThenOpenTheirAddress) {
    const struct { const char* menu; QString address; } kCases[] = {
        {"Menwww(0)", core::kHomePage}, {"Menwww(1)", core::kNewsPage}, {"Menwww(2)", core::kTechnicalPage}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.menu);
        dialogs().clearShown();
        // OK closes the notice; the page is then opened without another box.
        dialogs().answerNext(ui::Answer::OK);
        trigger(c.menu);
        ASSERT_EQ(dialogs().shown().size(), 2u);
        EXPECT_EQ(dialogs().shown()[0].text, QStringLiteral("Connect to the Internet is required"));
        EXPECT_EQ(dialogs().shown()[0].title, QStringLiteral("Accessing the world wide web"));
        // The second entry is the request to open the page's address.
        EXPECT_EQ(dialogs().shown()[1].kind, test::Shown::OpenDocument);
        EXPECT_EQ(dialogs().shown()[1].text, c.address);
    }
}

// ---- Guides ----

TEST_F(ToolsTest, EachGuideOpensItsFileAndAMissingOneIsNamed) {
    const auto& kGuides = test::kGuideFiles;
    auto* menu = main().findChild<QMenu*>(QStringLiteral("mnuGuides"));
    ASSERT_NE(menu, nullptr);
    // Ten guide entries, one for each row of kGuideFiles, in the same order.
    ASSERT_EQ(menu->actions().size(), 10);
    // The Guides folder exists, so in the first step only the file itself is missing.
    QDir().mkpath(mod().App_folder + QStringLiteral("Guides"));
    for (int i = 0; i < 10; ++i) {
        const auto& g = kGuides[i];
        SCOPED_TRACE(g.file);
        QAction* entry = menu->actions()[i];
        EXPECT_EQ(entry->text(), QString::fromLatin1(g.caption));
        const QString path = mod().App_folder + QStringLiteral("Guides/") + QLatin1String(g.file);
        // Missing: a box names the file.
        dialogs().clearShown();
        dialogs().answerNext(ui::Answer::OK);
        entry->trigger();
        ASSERT_EQ(dialogs().shown().size(), 1u);
        EXPECT_EQ(dialogs().shown()[0].kind, test::Shown::MessageBox);
        // The box names the full path of the missing guide.
        EXPECT_TRUE(dialogs().shown()[0].text.contains(path)) << dialogs().shown()[0].text.toStdString();
        // There: the desktop opens it.
        QFile pdf(path);
        // An empty file is enough for the guide to count as present.
        ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
        pdf.close();
        dialogs().clearShown();
        entry->trigger();
        // No box now: the only entry is the request to open the file.
        ASSERT_EQ(dialogs().shown().size(), 1u);
        EXPECT_EQ(dialogs().shown()[0].kind, test::Shown::OpenDocument);
        EXPECT_EQ(dialogs().shown()[0].text, path);
    }
}

}  // namespace

// The desktop's opener stands in as a script on PATH: one that opens (a viewer is installed), one
// that finds no program for the file (xdg-open's exit code 3), and none at all. Where the file or
// page cannot be opened a box says so, naming it and what is missing; where it can, nothing shows.
TEST_F(ToolsTest, AGuideOrPageTheDesktopCannotOpenIsNamedInABox) {
    const QString guide = mod().App_folder + QStringLiteral("Guides/User Manual.pdf");
    QDir().mkpath(mod().App_folder + QStringLiteral("Guides"));
    QFile pdf(guide);
    ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
    pdf.close();
    const QString bin = file("opener/");
    // The fake opener's folder and the marker file it writes the opened target to.
    const QString opened = file("opened.txt");
    QDir().mkpath(bin);
    const QByteArray oldPath = qgetenv("PATH");
    // The scope guard restores PATH when the test ends, including an early return from an ASSERT.
    const auto restorePath = qScopeGuard([&] { qputenv("PATH", oldPath); });
    // PATH holds only the scripts folder, so the fake opener is the only one found, or none once
    // it is removed.
    qputenv("PATH", bin.toLocal8Bit());
    // From here on the dialogs run the opener instead of recording the request.
    dialogs().openDocumentsForReal();

    const struct {
        const char* name;
        const char* opener;     // the script's body; empty: no opener on PATH
        const char* menu;
        QString target;
        const char* missing;    // empty: opened, no box
        // Left empty, the contains check passes trivially: only the without-a-viewer case checks
        // the details.
        const char* inDetails = "";   // what the box's details hold
    } kCases[] = {
        {"with a viewer", "printf '%s' \"$1\" > '%OPENED%'\nexit 0", "Menguide(0)", guide, ""},
        // The opener's own lines (one for each program it tried) stay behind the details button.
        {"without a viewer",
         "for p in www-browser links2 elinks links lynx w3m firefox; do echo \"/usr/bin/xdg-open: 882: $p: not found\" >&2; done\n"
         "echo \"xdg-open: no method available for opening '$1'\" >&2\nexit 3",
         "Menguide(0)", guide, "no program that opens PDF files is installed", "firefox: not found"},
        {"web page without a browser", "exit 3", "Menwww(0)", core::kHomePage, "no web browser is installed"},
        {"no opener at all", "", "Menguide(0)", guide, "xdg-open, is not installed"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // Each case starts with no opener and no marker file left from the case before.
        QFile::remove(bin + QStringLiteral("xdg-open"));
        QFile::remove(opened);
        if (*c.opener) {
            QFile script(bin + QStringLiteral("xdg-open"));
            ASSERT_TRUE(script.open(QIODevice::WriteOnly));
            // %OPENED% becomes the marker's path, so the viewer case writes the target it was
            // given there.
            script.write("#!/bin/sh\n" + QString::fromLatin1(c.opener).replace(QStringLiteral("%OPENED%"), opened).toLocal8Bit() + "\n");
            script.close();
            // Owner execute permission lets the shell run the script.
            script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        dialogs().clearShown();
        // Web pages first show the Internet notice, which needs its own OK.
        if (QString::fromLatin1(c.menu).startsWith(QLatin1String("Menwww"))) dialogs().answerNext(ui::Answer::OK);
        // The failure box needs an OK too.
        if (*c.missing) dialogs().answerNext(ui::Answer::OK);
        trigger(c.menu);
        if (!*c.missing) {
            // The opener runs as a separate process; this waits up to ten seconds for the marker
            // file.
            ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(opened); }, 10000));
            // A short wait so the script has finished writing before the file is read.
            QTest::qWait(100);
            QFile got(opened);
            ASSERT_TRUE(got.open(QIODevice::ReadOnly));
            EXPECT_EQ(QString::fromLocal8Bit(got.readAll()), c.target);
            // When the opener succeeds, no message box is shown.
            EXPECT_TRUE(dialogs().shownOf(test::Shown::MessageBox).empty());
            continue;
        }
        // The failure box comes after the opener's process ends; the answer queue empties once
        // that box has been shown.
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs().pending() == 0; }, 10000)) << "no box said it";
        const auto boxes = dialogs().shownOf(test::Shown::MessageBox);
        // The last box is the failure report.
        const QString text = boxes.back().text;
        EXPECT_TRUE(text.contains(c.target)) << text.toStdString();
        EXPECT_TRUE(text.contains(QLatin1String(c.missing))) << text.toStdString();
        EXPECT_EQ(boxes.back().icon, ui::Icon::Exclamation);
        // One line says what is missing; what the opener printed is only in the details.
        EXPECT_FALSE(text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'))) << text.toStdString();
        EXPECT_FALSE(text.contains(QLatin1String("not found"))) << text.toStdString();
        EXPECT_TRUE(boxes.back().details.contains(QLatin1String(c.inDetails))) << boxes.back().details.toStdString();
    }
}
