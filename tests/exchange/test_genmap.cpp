// The mapping export: the dBase IV table of the master index's selection, the program's path and
// its start.

#include "test_export_fixture.h"

#include "core/WindowFactory.h"
#include "core/frmMain.h"
#include "dao/Database.h"
#include "dao/Recordset.h"
#include "dao/Workspace.h"
#include "exchange/Windows.h"
#include "exchange/frmGenmap.h"
#include "records/frmMast.h"
#include "ui/Settings.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <gtest/gtest.h>

#include <set>

namespace {

using exchange::frmGenmap;
using test::Shown;

// Each test here writes into the data folder's MasterIndex. The window then exports a selection of
// those rows to a dBase table, which rowsOf reads back.
class GenmapTest : public exporttest::ExportTest {
protected:
    void SetUp() override {
        ExportTest::SetUp();
        auto db = dao::OpenDatabase(dataFolder() + QStringLiteral("Ruravar.mdb"));
        auto rs = db->OpenRecordset(QStringLiteral("MasterIndex"), dao::dbOpenDynaset);
        // Each row is a surname, a year, a place and a county. Smith's row lets a selection leave
        // one out, and Évrard's row has no county.
        const char* rows[][4] = {{"O'Brien", "1881", "Cork", "Co. Cork"}, {"Évrard", "1890", "Saint-Étienne", ""}, {"Smith", "1901", "Leeds", "Yorkshire"}};
        int key = 1;
        for (const auto& r : rows) {
            rs->AddNew();
            rs->Fields(QStringLiteral("Surname")) = QString::fromUtf8(r[0]);
            rs->Fields(QStringLiteral("Forename")) = QStringLiteral("A");
            rs->Fields(QStringLiteral("Year")) = QString::fromUtf8(r[1]);
            rs->Fields(QStringLiteral("Place")) = QString::fromUtf8(r[2]);
            // An empty county is stored as a null value. The dBase reader then gives it back as an
            // empty string, as in "1890|Saint-Étienne|".
            rs->Fields(QStringLiteral("County")) = *r[3] ? QVariant(QString::fromUtf8(r[3])) : QVariant();
            // The keys come out as 1, 2 and 3 in row order, so key 3 is Smith's row.
            rs->Fields(QStringLiteral("Uniquekey")) = key++;
            rs->Fields(QStringLiteral("Tag")) = QStringLiteral("Principal");
            rs->Fields(QStringLiteral("Formcode")) = QStringLiteral("CX");
            rs->Update();
        }
    }
    // The window as the master index window makes it: the Control row on "MS", then the selection.
    std::unique_ptr<frmGenmap> openMap(const QString& selection = QString()) {
        // The Control row for "MS" is made current before the window is built, as the master index
        // window does. EXPECT makes a missing row fail the test.
        EXPECT_TRUE(mod().Find_control_row(QStringLiteral("MS")));
        auto w = std::make_unique<frmGenmap>(mod());
        // The selection is set after construction and before show. Tests that leave it empty get
        // all three rows.
        w->Selectrange = selection;
        w->show();
        QApplication::processEvents();
        return w;
    }
    static void setPath(QWidget& w, const QString& path) { child<QLineEdit>(w, "txtdBasepath")->setText(path); }
    // The rows of a dBase table as the engine's reader reads them: "Year|Place|County".
    std::set<QString> rowsOf(const QString& folder, const QString& table) {
        // The folder is opened as a dBase IV database, and each .dbf file in it is a table.
        auto db = dao::OpenDatabase(folder, false, true, QStringLiteral("dBase IV;"));
        auto rs = db->OpenRecordset(table + QStringLiteral(".dbf"), dao::dbOpenDynaset);
        std::set<QString> rows;
        // The table must hold exactly three columns: Year, Place and County.
        EXPECT_EQ(rs->Fields().Count(), 3);
        // A set makes the comparison independent of row order. Equal rows collapse into one.
        for (; !rs->isEOF(); rs->MoveNext())
            rows.insert(rs->Fields(QStringLiteral("Year")).Value().toString() + QLatin1Char('|') + rs->Fields(QStringLiteral("Place")).Value().toString() +
                        QLatin1Char('|') + rs->Fields(QStringLiteral("County")).Value().toString());
        return rows;
    }
};

TEST_F(GenmapTest, OpensWithTheDefaults) {
    auto w = openMap();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Link to Genmap UK"));
    EXPECT_EQ(status(*w), QStringLiteral("Waiting...."));
    EXPECT_EQ(child<QLineEdit>(*w, "txtdBasepath")->text(), dataFolder() + QStringLiteral("Tallosii.dbf"));
    EXPECT_EQ(child<QLineEdit>(*w, "TxtpathtoGenMap")->text(), QStringLiteral("C:\\Program files\\Genmap\\Genmap.EXE"));
    EXPECT_EQ(child<QPushButton>(*w, "cmdRun")->text(), QStringLiteral("&Run Export"));
    EXPECT_EQ(child<QPushButton>(*w, "cmdGenmap")->text(), QStringLiteral("&Run Genmap"));
}

TEST_F(GenmapTest, RunExportWritesTheSelectionAndTwoRunsGiveTheSameFile) {
    // The folder name holds a bracket, a semicolon, a quote, a blank and a trailing slash, and the
    // export must still land in it.
    const QString dir = file(QStringLiteral("map]; O'x/"));
    QDir().mkpath(dir);
    auto w = openMap(QStringLiteral("Where Surname <> 'Smith'"));
    // The typed path has blanks around it. The file must appear at the path without them.
    setPath(*w, QStringLiteral("  ") + dir + QStringLiteral("Tallosii.dbf  "));
    w->cmdRUN_Click();
    EXPECT_EQ(status(*w), QStringLiteral("Finished...."));
    EXPECT_TRUE(dialogs().shown().empty());
    const QByteArray first = bytesOf(dir + QStringLiteral("Tallosii.dbf"));
    // A second run over the existing file must give the same bytes, so the file is replaced rather
    // than added to.
    w->cmdRUN_Click();
    EXPECT_EQ(bytesOf(dir + QStringLiteral("Tallosii.dbf")), first);
    // No other file, hidden or not, is left beside the table.
    EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"Tallosii.dbf"});
    // The selection leaves out Smith, so two rows remain.
    EXPECT_EQ(rowsOf(dir, QStringLiteral("Tallosii")),
              (std::set<QString>{QStringLiteral("1881|Cork|Co. Cork"), QStringLiteral("1890|Saint-Étienne|")}));

    // And as another program reads dBase files.
    QProcess python;
    // Debian's interpreter, which holds python3-dbfread.
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), QStringLiteral("import sys, dbfread\n"
                                                       "for r in dbfread.DBF(sys.argv[1], encoding='cp1252'):\n"
                                                       "    print('|'.join((r['Year'] or '', r['Place'] or '', r['County'] or '')))\n"),
                  dir + QStringLiteral("Tallosii.dbf")});
    // This waits up to 30 seconds for the interpreter. stderr is printed if it exits non-zero.
    ASSERT_TRUE(python.waitForFinished(30000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    QStringList lines = QString::fromUtf8(python.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Output order is not fixed, so the lines are sorted before the comparison.
    lines.sort();
    EXPECT_EQ(lines, (QStringList{"1881|Cork|Co. Cork", "1890|Saint-Étienne|"}));
}

TEST_F(GenmapTest, ATypedPathOfAnotherFileIsNeverDeleted) {
    // The typed path names a copy of the Access database itself.
    QFile::copy(dataFolder() + QStringLiteral("Ruravar.mdb"), file("Ruravar.mdb"));
    const QByteArray before = bytesOf(file("Ruravar.mdb"));
    auto w = openMap();
    setPath(*w, file("Ruravar.mdb"));
    w->cmdRUN_Click();
    EXPECT_EQ(status(*w), QStringLiteral("Finished...."));
    EXPECT_EQ(bytesOf(file("Ruravar.mdb")), before);
    // The copy's bytes are untouched. The rows instead go to a table named after the file,
    // Ruravar.dbf, in the same folder, with all three rows.
    EXPECT_EQ(rowsOf(path(), QStringLiteral("Ruravar")).size(), 3u);
}

TEST_F(GenmapTest, AnotherWindowOpenedMeanwhileChangesNothing) {
    auto w = openMap();
    // Another record window moves the shared Control row.
    ASSERT_TRUE(mod().Find_control_row(QStringLiteral("CX")));
    setPath(*w, file("out.dbf"));
    w->cmdRUN_Click();
    EXPECT_EQ(status(*w), QStringLiteral("Finished...."));
    EXPECT_TRUE(dialogs().shown().empty());
    EXPECT_EQ(rowsOf(path(), QStringLiteral("out")).size(), 3u);
}

TEST_F(GenmapTest, AFailedRunSaysSo) {
    // The selection names a field MasterIndex does not have, so the run must fail.
    auto w = openMap(QStringLiteral("Where NoSuchField = 1"));
    setPath(*w, file("bad.dbf"));
    // The queued OK answers the error box.
    dialogs().answerNext(ui::Answer::OK);
    w->cmdRUN_Click();
    const auto boxes = dialogs().shownOf(Shown::MessageBox);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, QStringLiteral("Export error"));
    EXPECT_EQ(boxes[0].icon, ui::Icon::Critical);
    // The error text starts with a blank.
    EXPECT_TRUE(boxes[0].text.startsWith(QLatin1Char(' '))) << boxes[0].text.toStdString();
    // The status still reads "Finished...." after the failure.
    EXPECT_EQ(status(*w), QStringLiteral("Finished...."));
    // No partial table is left behind.
    EXPECT_FALSE(QFileInfo::exists(file("bad.dbf")));
}

// dBase IV holds only Windows-1252: a place in another script is not written as '?' without the
// user's word. No writes nothing; Yes writes the file with '?' in the character's place.
TEST_F(GenmapTest, APlaceTheFileCannotHoldIsAskedAbout) {
    {
        // The database is closed at the end of this scope, before the window opens its own.
        auto db = dao::OpenDatabase(dataFolder() + QStringLiteral("Ruravar.mdb"));
        // Smith's place, key 3, is set to six characters that Windows-1252 lacks.
        db->Execute(QStringLiteral("Update MasterIndex Set Place = ? Where Uniquekey = 3"), QVariantList{QStringLiteral("\u041C\u043E\u0441\u043A\u0432\u0430")});
    }
    auto w = openMap();
    setPath(*w, file("map.dbf"));
    // Answering No means nothing is written.
    dialogs().answerNext(ui::Answer::No);
    w->cmdRUN_Click();
    auto boxes = dialogs().shownOf(Shown::MessageBox);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, QStringLiteral("Export process"));
    EXPECT_TRUE(boxes[0].text.startsWith(QStringLiteral(" 1 value(s) hold characters that dBase IV cannot hold"))) << boxes[0].text.toStdString();
    EXPECT_TRUE(boxes[0].text.contains(QStringLiteral("field Place: \u041C\u043E\u0441\u043A\u0432\u0430"))) << boxes[0].text.toStdString();
    // After No, the status stays at its opening value, no table is written and no hidden work
    // folder remains.
    EXPECT_EQ(status(*w), QStringLiteral("Waiting...."));
    EXPECT_FALSE(QFileInfo::exists(file("map.dbf")));
    EXPECT_EQ(QDir(path()).entryList(QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot).filter(QStringLiteral(".tallyhold-genmap")), QStringList());

    dialogs().clearShown();
    // The second run, answered Yes, shows just the one question box.
    dialogs().answerNext(ui::Answer::Yes);
    w->cmdRUN_Click();
    EXPECT_EQ(dialogs().shownOf(Shown::MessageBox).size(), 1u);
    EXPECT_EQ(status(*w), QStringLiteral("Finished...."));
    // Each of the six characters becomes one '?'.
    EXPECT_EQ(rowsOf(path(), QStringLiteral("map")).count(QStringLiteral("1901|??????|Yorkshire")), 1u);
}

TEST_F(GenmapTest, TheProgramPathIsSavedOnlyFromTheDialog) {
    const QString program = file("genmap.sh");
    // The script exits 0 at once. With the owner's execute bit set, it can stand in as the program
    // to start.
    writeBytes(QStringLiteral("genmap.sh"), "#!/bin/sh\nexit 0\n");
    QFile::setPermissions(program, QFile::permissions(program) | QFileDevice::ExeOwner);
    {
        auto w = openMap();
        // Typed: used, not saved.
        child<QLineEdit>(*w, "TxtpathtoGenMap")->setText(program);
        // Starting the typed program records the path with no arguments and hides the window.
        w->cmdGenmap_Click();
        const auto started = dialogs().shownOf(Shown::StartProgram);
        ASSERT_EQ(started.size(), 1u);
        EXPECT_EQ(started[0].text, program);
        EXPECT_TRUE(started[0].arguments.isEmpty());
        EXPECT_FALSE(w->isVisible());
    }
    // A path typed into the box is used for this run but never stored in the settings.
    EXPECT_EQ(ui::GetSetting(QStringLiteral("Tallosii"), QStringLiteral("Utility"), QStringLiteral("Genmap")), QString());
    {
        auto w = openMap();
        // The next file dialog will return the script's path.
        dialogs().fileNext(program);
        w->TxtpathtoGenMap_Click();
        const auto dialogsShown = dialogs().shownOf(Shown::OpenFile);
        ASSERT_EQ(dialogsShown.size(), 1u);
        EXPECT_EQ(dialogsShown[0].title, QStringLiteral("Location of Genmap(2).exe"));
        EXPECT_EQ(child<QLineEdit>(*w, "TxtpathtoGenMap")->text(), program);
    }
    // Choosing the path through the dialog stores it under Tallosii, Utility, Genmap.
    EXPECT_EQ(ui::GetSetting(QStringLiteral("Tallosii"), QStringLiteral("Utility"), QStringLiteral("Genmap")), program);
    auto again = openMap();
    // A new window reads the stored path back into its box.
    EXPECT_EQ(child<QLineEdit>(*again, "TxtpathtoGenMap")->text(), program);
    // A cancelled dialog saves nothing and changes nothing.
    dialogs().cancelNext();
    again->TxtpathtoGenMap_Click();
    EXPECT_EQ(child<QLineEdit>(*again, "TxtpathtoGenMap")->text(), program);
}

TEST_F(GenmapTest, AMissingProgramShowsTheThreeLineBoxAndStays) {
    auto w = openMap();
    const QString missing = file("nowhere/GenMap.exe");
    child<QLineEdit>(*w, "TxtpathtoGenMap")->setText(missing);
    dialogs().answerNext(ui::Answer::OK);
    w->cmdGenmap_Click();
    const auto boxes = dialogs().shownOf(Shown::MessageBox);
    ASSERT_EQ(boxes.size(), 1u);
    // The message is split into three lines by CR LF, with the missing path in the middle.
    EXPECT_EQ(boxes[0].text, QStringLiteral("GenMap can not be found at this \r\n") + missing + QStringLiteral("\r\nLocation"));
    EXPECT_EQ(boxes[0].title, QStringLiteral("GenMap UK"));
    EXPECT_EQ(boxes[0].icon, ui::Icon::Information);
    // Nothing is started and the window stays open.
    EXPECT_TRUE(dialogs().shownOf(Shown::StartProgram).empty());
    EXPECT_TRUE(w->isVisible());
}

// The master index window's File "GenMap UK" opens the window modeless, the master index usable
// beside it, on the master index whatever row of Control another window left current.
TEST_F(GenmapTest, TheMasterIndexFileItemOpensIt) {
    core::frmMain main(mod());
    // The no-op stops closing the main window from ending the program.
    main.exitProgram = [] {};
    // Registering the exchange windows lets the master index's menu item open this window.
    exchange::registerExchangeWindows(main.windows(), mod());
    main.show();
    QWidget* master = records::openMasterIndex(mod(), main.mdiArea());
    ASSERT_NE(master, nullptr);
    // The guard closes the child windows even when an ASSERT below returns early.
    const auto closeAll = qScopeGuard([&] { main.Close_child_windows(); });
    auto* item = master->findChild<QAction*>(QStringLiteral("Mengenmap"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), QStringLiteral("GenMap UK"));
    // The menu is triggered with "CX" current, so the window must select the master index row
    // itself.
    ASSERT_TRUE(mod().Find_control_row(QStringLiteral("CX")));
    item->trigger();
    frmGenmap* w = nullptr;
    // trigger returns no handle, so the visible frmGenmap is found among the top-level widgets.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* g = qobject_cast<frmGenmap*>(top); g && g->isVisible()) w = g;
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->isModal());
    setPath(*w, file("menu.dbf"));
    w->cmdRUN_Click();
    EXPECT_EQ(rowsOf(path(), QStringLiteral("menu")).size(), 3u);
    // Events are processed after close so the window is gone before the guard closes the children.
    w->close();
    QApplication::processEvents();
}

}  // namespace
