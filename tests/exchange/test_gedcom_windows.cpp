// The GEDCOM windows on the general record window's GEDCOM table: Select and Import, Export, their
// boxes and status texts, and the File menu's items.

#include "GedcomSupport.h"
#include "RecordsFixture.h"
#include "WhenModal.h"

#include "core/Files.h"
#include "core/frmMain.h"
#include "dao/Sql.h"
#include "exchange/Gedexp.h"
#include "exchange/Gedimp.h"
#include "exchange/Windows.h"
#include "files/ReplaceFile.h"
#include "records/Windows.h"

#include <QMdiArea>
#include <QScopeGuard>
#include <QTimer>

#include <cerrno>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

using exchange::Gedexp;
using exchange::Gedimp;

// Holds a five-record GEDCOM 5.5.1 file with CR-LF line ends and UTF-8 names and places. The
// statistics expected from it are HEAD 1, INDI 2, FAM 1 and SOUR 1. NOTE stays 0 because the only
// note is an inline "1 NOTE" line with a CONC continuation, not a NOTE record.
const QByteArray kSmall =
    "0 HEAD\r\n1 SOUR PEER\r\n1 GEDC\r\n2 VERS 5.5.1\r\n1 CHAR UTF-8\r\n"
    "0 @S1@ SOUR\r\n1 TITL Cork register\r\n"
    "0 @F1@ FAM\r\n1 HUSB @I1@\r\n1 MARR\r\n2 DATE 4 JUN 1872\r\n2 PLAC Saint-\xC3\x89tienne\r\n"
    "0 @I1@ INDI\r\n1 NAME Se\xC3\xA1n /O'Brien/\r\n1 SEX M\r\n1 BIRT\r\n2 DATE 1 JAN 1850\r\n2 PLAC Cork\r\n2 SOUR @S1@\r\n1 FAMS @F1@\r\n"
    "0 @I2@ INDI\r\n1 NAME \xC3\x89lise /\xC3\x89vrard/\r\n1 SEX F\r\n1 NOTE long\r\n2 CONC er note\r\n"
    "0 TRLR\r\n";

// Adds helpers to the record-window fixture for building GEDCOM files, finding a window's named
// widgets, and reading the Gedcom table and the key counter back after an import.
class GedcomWindowTest : public recordstest::RecordWindowTest {
protected:
    // Writes the bytes under the fixture's file folder and returns the path. A failed open is
    // recorded as a test failure, but the path is still returned.
    QString writeFile(const QString& name, const QByteArray& bytes) {
        const QString path = file(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    template <typename T>
    T* child(QWidget& w, const char* name) {
        // Widgets are looked up by object name, so renaming one in a window's layout breaks the
        // lookups here.
        T* c = w.findChild<T*>(QString::fromLatin1(name));
        // Only records a failure naming the missing widget; it does not stop the test, and null is
        // returned.
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    QString status(QWidget& w) { return child<QLabel>(w, "Panel1")->text(); }
    QString results(QWidget& w) { return child<QPlainTextEdit>(w, "txtResults")->toPlainText(); }
    void click(QWidget& w, const char* name) { child<QPushButton>(w, name)->click(); }
    // Counts the rows of the Gedcom table behind the "GD" record window.
    long gedcomCount() { return stored(QStringLiteral("GD"), QStringLiteral("Select Count(*) from Gedcom")).toLongLong(); }
    QString gedcomField(const QString& field, const QString& surname) {
        auto db = recordDb(QStringLiteral("GD"));
        auto rs = db->OpenRecordset(QStringLiteral("Select * from Gedcom"), dao::dbOpenSnapshot);
        // Only the first record with that surname is found, so each surname used for lookups must
        // be unique in the table.
        rs->FindFirst(QStringLiteral("Surname = ") + dao::quote(surname));
        return rs->NoMatch() ? QStringLiteral("<none>") : rs->Fields(field).Value().toString();
    }
    // Reads the first field of the first MasterKeys row in the data folder's key database. The
    // import takes its record keys from this counter.
    std::int32_t masterKey() {
        auto db = dao::OpenDatabase(dataFolder() + QStringLiteral("Ruravar.mdb"));
        return db->OpenRecordset(QStringLiteral("Select Uniquekey from MasterKeys"), dao::dbOpenSnapshot)->Fields(0).Value().toInt();
    }
};

// Covers the whole import path: a correspondent chosen in the box, Select's header pass and
// report, the version question, and the fields and keys of the stored records.
TEST_F(GedcomWindowTest, SelectEchoesTheHeaderAndImportAddsEveryIndividual) {
    const QString path = writeFile(QStringLiteral("small.ged"), kSmall);
    {
        // A reference with a blank gives only its part before the blank.
        auto db = dao::OpenDatabase(dataFolder() + QStringLiteral("Deruzir.mdb"));
        // The correspondent is added before the window opens, because the window fills its
        // correspondent box when it is built.
        auto rs = db->OpenRecordset(QStringLiteral("Correspondents"), dao::dbOpenDynaset);
        rs->AddNew();
        rs->Fields(QStringLiteral("Reference")) = QStringLiteral("OB 1");
        rs->Fields(QStringLiteral("Organisation")) = QStringLiteral("O'Brien Society");
        rs->Update();
    }
    records::frmGrid& grid = open(QStringLiteral("GD"));
    const long before = gedcomCount();
    const std::int32_t keyBefore = masterKey();
    Gedimp w(mod(), *grid.Data1(), &grid);
    w.show();
    auto* correspondents = child<QComboBox>(w, "cmbCorrespondent");
    // The box lists each correspondent as Reference, a dash, then Organisation.
    const int item = correspondents->findText(QStringLiteral("OB 1-O'Brien Society"));
    ASSERT_GE(item, 0);
    correspondents->setCurrentIndex(item);
    // The title keeps its trailing blank.
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Import GEDCOM "));
    EXPECT_EQ(status(w), QStringLiteral("Please Select a Gedcom file."));
    // Import stays disabled until a file has been selected and its header pass has run.
    EXPECT_FALSE(child<QPushButton>(w, "cmdImport")->isEnabled());
    dialogs().fileNext(path);
    click(w, "cmdSelect");
    EXPECT_EQ(status(w), QStringLiteral("Click Import button to begin."));
    // Select only reads the file: it reports the version, flags 5.5.1 as not the expected version,
    // and counts each record kind, without storing anything.
    EXPECT_TRUE(results(w).contains(QStringLiteral("VERSION 5.5.1\nWRONG VERSION\nSTATISTICS\nHEAD 1 - INDI 2 - FAM 1\nSOUR 1 - REPO 0 - NOTE 0")))
        << results(w).toStdString();
    EXPECT_EQ(child<QLabel>(w, "Lpercent")->text(), QStringLiteral("100%"));
    ASSERT_TRUE(child<QPushButton>(w, "cmdImport")->isEnabled());
    ASSERT_EQ(dialogs().shown().size(), 1u);   // the open dialog

    // The queued Yes is consumed by the version question that Import asks because the header said
    // 5.5.1.
    dialogs().answerNext(ui::Answer::Yes);      // the file is 5.5.1
    click(w, "cmdImport");
    ASSERT_EQ(dialogs().shown().size(), 2u);
    EXPECT_EQ(dialogs().shown()[1].title, Gedimp::kVersionTitle);
    EXPECT_EQ(dialogs().shown()[1].text, Gedimp::kVersionQuestion);
    // The expected default button is the second one, so pressing Enter on the question does not
    // give Yes.
    EXPECT_EQ(dialogs().shown()[1].defaultButton, 2);
    EXPECT_EQ(status(w), QStringLiteral("Complete."));
    EXPECT_FALSE(child<QPushButton>(w, "cmdImport")->isEnabled());
    EXPECT_EQ(gedcomCount(), before + 2);
    // The forename is the NAME text before the first slash, and it keeps the blank before the
    // slash.
    EXPECT_EQ(gedcomField(QStringLiteral("Forename"), QStringLiteral("O'Brien")), QStringLiteral("Seán "));
    // BIRTplace comes from the BIRT event's PLAC line.
    EXPECT_EQ(gedcomField(QStringLiteral("BIRTplace"), QStringLiteral("O'Brien")), QStringLiteral("Cork"));
    // BIRTsource is not the @S1@ pointer but the TITL of the source record it points to.
    EXPECT_EQ(gedcomField(QStringLiteral("BIRTsource"), QStringLiteral("O'Brien")), QStringLiteral("Cork register"));
    // The marriage place comes from the FAM record. It reaches the individual through the
    // husband's FAMS link to @F1@.
    EXPECT_EQ(gedcomField(QStringLiteral("MARRplace"), QStringLiteral("O'Brien")), QStringLiteral("Saint-Étienne"));
    EXPECT_EQ(gedcomField(QStringLiteral("GedcomIDref"), QStringLiteral("O'Brien")), QStringLiteral("@I1@"));
    // CONC joins without a blank: "long" plus "er note" gives "longer note".
    EXPECT_EQ(gedcomField(QStringLiteral("Notes"), QStringLiteral("Évrard")), QStringLiteral("longer note"));
    EXPECT_EQ(gedcomField(QStringLiteral("Flag"), QStringLiteral("Évrard")), QStringLiteral("X"));
    EXPECT_EQ(gedcomField(QStringLiteral("Correspondent"), QStringLiteral("Évrard")), QStringLiteral("OB"));
    // One block of keys, in file order.
    EXPECT_EQ(masterKey(), keyBefore + 2);
    // For example, with the counter at 100 before the import, @I1@ gets 101, @I2@ gets 102, and
    // MasterKeys ends at 102.
    EXPECT_EQ(gedcomField(QStringLiteral("Uniquekey"), QStringLiteral("O'Brien")).toInt(), keyBefore + 1);
    EXPECT_EQ(gedcomField(QStringLiteral("Uniquekey"), QStringLiteral("Évrard")).toInt(), keyBefore + 2);
}

// Refusing the version question leaves the table as it was. Import stays enabled, so the user can
// start it again.
TEST_F(GedcomWindowTest, NoToTheVersionQuestionImportsNothing) {
    const QString path = writeFile(QStringLiteral("small.ged"), kSmall);
    records::frmGrid& grid = open(QStringLiteral("GD"));
    const long before = gedcomCount();
    Gedimp w(mod(), *grid.Data1(), &grid);
    w.show();
    dialogs().fileNext(path);
    click(w, "cmdSelect");
    dialogs().answerNext(ui::Answer::No);
    click(w, "cmdImport");
    EXPECT_EQ(gedcomCount(), before);
    EXPECT_TRUE(child<QPushButton>(w, "cmdImport")->isEnabled());
}

// A zero-byte file is rejected by Select itself, so no header pass and no import can follow.
TEST_F(GedcomWindowTest, AnEmptyFileIsRefusedBeforeAnyPass) {
    const QString path = writeFile(QStringLiteral("empty.ged"), QByteArray());
    records::frmGrid& grid = open(QStringLiteral("GD"));
    Gedimp w(mod(), *grid.Data1(), &grid);
    w.show();
    dialogs().fileNext(path);
    // The OK is queued for the critical box that Select raises.
    dialogs().answerNext(ui::Answer::OK);
    click(w, "cmdSelect");
    ASSERT_EQ(dialogs().shown().size(), 2u);
    EXPECT_EQ(dialogs().shown()[1].text, QStringLiteral("No records in import file"));
    EXPECT_EQ(dialogs().shown()[1].title, QStringLiteral("Import file suspect"));
    EXPECT_EQ(dialogs().shown()[1].icon, ui::Icon::Critical);
    EXPECT_FALSE(child<QPushButton>(w, "cmdImport")->isEnabled());
    // The report stays empty because no pass ran.
    EXPECT_EQ(results(w), QString());
}

// The file uses bare LF line ends and has a malformed line inside @I2@. This shows that the import
// keeps the individuals completed before the error.
TEST_F(GedcomWindowTest, AnErrorKeepsItsStatusAndTheRecordsBeforeItStay) {
    const QString path = writeFile(QStringLiteral("bad.ged"),
                                   "0 HEAD\n1 GEDC\n2 VERS 5.5\n0 @I1@ INDI\n1 NAME Ann /O'Brien/\n0 @I2@ INDI\nnot a line\n0 TRLR\n");
    records::frmGrid& grid = open(QStringLiteral("GD"));
    const long before = gedcomCount();
    Gedimp w(mod(), *grid.Data1(), &grid);
    w.show();
    dialogs().fileNext(path);
    // The answer is queued before the click because the box is raised inside the Select handler.
    dialogs().answerNext(ui::Answer::OK);   // the header pass meets the bad line
    click(w, "cmdSelect");
    ASSERT_EQ(dialogs().shown().size(), 2u);
    EXPECT_EQ(dialogs().shown()[1].title, QStringLiteral("Read_File"));
    // The read error box names the file being read.
    EXPECT_TRUE(dialogs().shown()[1].text.contains(path)) << dialogs().shown()[1].text.toStdString();
    EXPECT_EQ(status(w), QStringLiteral("ERROR ...."));
    // An error in the header pass leaves Import enabled; the same bad line is met again when the
    // import runs.
    ASSERT_TRUE(child<QPushButton>(w, "cmdImport")->isEnabled());
    dialogs().answerNext(ui::Answer::OK);
    click(w, "cmdImport");   // version 5.5: no question; the pass meets the bad line again
    ASSERT_EQ(dialogs().shown().size(), 3u);
    EXPECT_EQ(dialogs().shown()[2].title, QStringLiteral("Read_File"));
    EXPECT_EQ(status(w), QStringLiteral("ERROR ...."));
    // Only @I1@ is stored. @I2@ is cut short by the bad line and is not added.
    EXPECT_EQ(gedcomCount(), before + 1);   // committed with the pass's end
    EXPECT_EQ(gedcomField(QStringLiteral("Forename"), QStringLiteral("O'Brien")), QStringLiteral("Ann "));
}

// Seeds GEDCOM records straight into the table.
void seed(dao::Database& db, const QList<QHash<QString, QString>>& records) {
    // Opens the Gedcom table directly, bypassing the record window, so the grid must be refreshed
    // before it sees these rows.
    auto rs = db.OpenRecordset(QStringLiteral("Gedcom"), dao::dbOpenDynaset);
    // Keys are numbered from 9001 on each call, in list order. MasterKeys is not touched.
    int key = 9000;
    for (const auto& r : records) {
        rs->AddNew();
        rs->Fields(QStringLiteral("Uniquekey")) = ++key;
        // Each hash key must be a column name of the Gedcom table.
        for (auto it = r.begin(); it != r.end(); ++it) rs->Fields(it.key()) = it.value();
        rs->Update();
    }
}

// Exports two seeded records with the submitter box checked. It checks the file name shown, the
// report, and the lines written.
TEST_F(GedcomWindowTest, ExportWritesTheRecordsOfTheWindowAndAddsTheExtension) {
    {
        auto db = recordDb(QStringLiteral("GD"));
        seed(*db, {{{"Forename", "Seán"}, {"Surname", "O'Brien"}, {"SEX", "M"}, {"MARRdate", "4 JUN 1872"}},
                   {{"Forename", "Élise"}, {"Surname", "Évrard"}, {"SEX", "F"}, {"Notes", "a\r\nb"}}});
    }
    records::frmGrid& grid = open(QStringLiteral("GD"));
    // Without the refresh, the grid's recordset would not include the rows just seeded.
    grid.Data1()->Refresh();
    Gedexp w(mod(), *grid.Data1(), &grid);
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Export GEDCOM"));
    EXPECT_EQ(status(w), QStringLiteral("Please Select a new Gedcom file."));
    const QString chosen = file(QStringLiteral("FAMILY.GED"));
    dialogs().fileNext(chosen);
    click(w, "cmdSelect");
    // ".ged" is appended even though the chosen name ends in ".GED", so the file becomes
    // FAMILY.GED.ged.
    EXPECT_EQ(results(w), chosen + QStringLiteral(".ged"));
    EXPECT_EQ(status(w), QStringLiteral("Click Export button to begin."));
    child<QCheckBox>(w, "chkSubmitter")->setChecked(true);
    // Export runs to completion inside this click, so the status and report are final once it
    // returns.
    click(w, "cmdExport");
    EXPECT_EQ(status(w), QStringLiteral("Complete."));
    EXPECT_FALSE(child<QPushButton>(w, "cmdExport")->isEnabled());
    // The header names the file by its path as chosen.
    EXPECT_TRUE(results(w).contains(QStringLiteral("1 FILE ") + chosen +
                                    QStringLiteral(".ged\n1 GEDC\n2 VERS 5.5\nSTATISTICS\nHEAD 1 - INDI 2 - FAM 1\nSOUR 1 - REPO 0 - NOTE 1")))
        << results(w).toStdString();
    QFile f(chosen + QStringLiteral(".ged"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(text.startsWith(QStringLiteral("0 HEAD\r\n1 SOUR Tallyhold II\r\n")));
    // The checked submitter box adds a SUBM pointer in the header and a @U1@ SUBM record.
    EXPECT_TRUE(text.contains(QStringLiteral("1 SUBM @U1@\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("0 @U1@ SUBM\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("1 NAME Seán /O'Brien/\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("1 NAME Élise /Évrard/\r\n")));
    // The CR-LF inside Notes splits the text into a NOTE record line and a CONT line. This is the
    // one NOTE counted in the report.
    EXPECT_TRUE(text.contains(QStringLiteral("0 @N1@ NOTE a\r\n1 CONT b\r\n")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("0 TRLR\r\n")));
}

// Fifty records are enough for the export to still be writing individuals when the deferred Abort
// click arrives.
TEST_F(GedcomWindowTest, AbortStopsTheExportAtTheNextRecordAndStillEndsTheFile) {
    {
        QList<QHash<QString, QString>> many;
        // Every record names the same source title, which the file is expected to hold as @S1@.
        for (int i = 0; i < 50; ++i) many.append({{"Surname", QStringLiteral("O'Brien%1").arg(i)}, {"BIRTsource", "Cork register"}});
        auto db = recordDb(QStringLiteral("GD"));
        seed(*db, many);
    }
    records::frmGrid& grid = open(QStringLiteral("GD"));
    grid.Data1()->Refresh();
    Gedexp w(mod(), *grid.Data1(), &grid);
    w.show();
    const QString chosen = file(QStringLiteral("part.ged"));
    dialogs().fileNext(chosen);
    click(w, "cmdSelect");
    // Abort is pressed as soon as the export lets events run.
    QTimer::singleShot(0, &w, [&] { click(w, "CMDabort"); });
    click(w, "cmdExport");
    EXPECT_TRUE(results(w).contains(QStringLiteral("ABORTED ")));
    // The name already ends in ".ged", so no extension is added and the file is opened as chosen.
    QFile f(chosen);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    // Fewer than 50 individuals shows that the export stopped before the end, yet the trailer is
    // still written.
    EXPECT_LT(text.count(QStringLiteral(" INDI\r\n")), 50);
    EXPECT_TRUE(text.contains(QStringLiteral("0 @S1@ SOUR\r\n")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("0 TRLR\r\n")));
}

// The export goes to a temporary file as it is written: a write that fails (a full disk) leaves the
// file that was there before, says so, and keeps "ERROR ...." as the status; the close box used
// while an export runs stops it at the next record and closes the window once the file is ended.
TEST_F(GedcomWindowTest, AFailedExportLeavesTheOldFileAndTheCloseBoxStopsARunningOne) {
    {
        QList<QHash<QString, QString>> many;
        for (int i = 0; i < 50; ++i) many.append({{"Surname", QStringLiteral("O'Brien%1").arg(i)}, {"BIRTplace", "Cork"}});
        auto db = recordDb(QStringLiteral("GD"));
        seed(*db, many);
    }
    records::frmGrid& grid = open(QStringLiteral("GD"));
    grid.Data1()->Refresh();
    // The existing file gives the failed export something to leave in place.
    const QString chosen = writeFile(QStringLiteral("old.ged"), "0 HEAD\r\n0 TRLR\r\n");
    {
        // The inner block destroys the first window, and ends the fault scope, before the second
        // export starts.
        Gedexp w(mod(), *grid.Data1(), &grid);
        w.show();
        dialogs().fileNext(chosen);
        click(w, "cmdSelect");
        // Every Write step fails with ENOSPC while the scope lives; other steps succeed.
        files::FaultScope full([](const QString&, files::Step step) { return step == files::Step::Write ? ENOSPC : 0; });
        // The OK is for the SetExportFile error box raised during the export.
        dialogs().answerNext(ui::Answer::OK);
        click(w, "cmdExport");
        ASSERT_EQ(dialogs().shown().size(), 2u);
        EXPECT_EQ(dialogs().shown()[1].title, QStringLiteral("SetExportFile"));
        EXPECT_EQ(status(w), QStringLiteral("ERROR ...."));
        QFile f(chosen);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // The old bytes are unchanged, so the failed export did not overwrite the file.
        EXPECT_EQ(f.readAll(), QByteArray("0 HEAD\r\n0 TRLR\r\n"));
    }
    Gedexp w(mod(), *grid.Data1(), &grid);
    w.show();
    dialogs().fileNext(chosen);
    click(w, "cmdSelect");
    // close() here acts as the close box, pressed while the export is running.
    QTimer::singleShot(0, &w, [&] { w.close(); });
    click(w, "cmdExport");
    EXPECT_TRUE(results(w).contains(QStringLiteral("ABORTED ")));
    // Closing is completed only after the export returns, so pending events must run before
    // checking visibility.
    QCoreApplication::processEvents();
    EXPECT_FALSE(w.isVisible()) << "the window stayed after its close box";
    QFile f(chosen);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    EXPECT_LT(text.count(QStringLiteral(" INDI\r\n")), 50);
    EXPECT_TRUE(text.endsWith(QStringLiteral("0 TRLR\r\n")));
}

// With the Gedcom table empty, Export reports the empty selection in an Export_to_file box and
// writes only the trailer, with no header.
TEST_F(GedcomWindowTest, AnEmptySelectionGivesTheReportAndOnlyTheTrailer) {
    records::frmGrid& grid = open(QStringLiteral("GD"));
    ASSERT_EQ(gedcomCount(), 0);
    Gedexp w(mod(), *grid.Data1(), &grid);
    w.show();
    const QString chosen = file(QStringLiteral("empty.ged"));
    dialogs().fileNext(chosen);
    click(w, "cmdSelect");
    dialogs().answerNext(ui::Answer::OK);
    click(w, "cmdExport");
    ASSERT_EQ(dialogs().shown().size(), 2u);
    EXPECT_EQ(dialogs().shown()[1].title, QStringLiteral("Export_to_file"));
    QFile f(chosen);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("0 TRLR\r\n"));
}

TEST_F(GedcomWindowTest, CancellingTheFileDialogClosesTheWindow) {
    records::frmGrid& grid = open(QStringLiteral("GD"));
    // Runs the same check on the import window and then on the export window.
    for (int which = 0; which < 2; ++which) {
        SCOPED_TRACE(which);
        std::unique_ptr<QDialog> w;
        if (which == 0) w = std::make_unique<Gedimp>(mod(), *grid.Data1(), &grid);
        else w = std::make_unique<Gedexp>(mod(), *grid.Data1(), &grid);
        w->show();
        // The file dialog is made to return no file. Select then rejects the window.
        dialogs().cancelNext();
        click(*w, "cmdSelect");
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(w->result(), QDialog::Rejected);
    }
}

// The record window's File items open the windows by name, modally, on its own recordset. The windows
// leave the program folder current after their file dialogs; once closed, the data folder is current
// again, so Default Databases and the Tools programs still find the user's files.
TEST_F(GedcomWindowTest, TheFileItemsOpenTheWindowsOnTheRecordWindow) {
    // A main window is built so the File items can reach windows registered by name.
    core::frmMain main(mod());
    // The no-op stops the program's exit routine from running when the main window is closed
    // during the test.
    main.exitProgram = [] {};
    exchange::registerExchangeWindows(main.windows(), mod());
    main.show();
    // The grid opens inside the main window's MDI area, as it does when a user opens a record
    // window.
    auto* grid = qobject_cast<records::frmGrid*>(records::openGridWindow(mod(), QStringLiteral("GD"), main.mdiArea()));
    ASSERT_NE(grid, nullptr);
    // The guard closes the child windows even when an ASSERT returns early.
    const auto closeAll = qScopeGuard([&] { main.Close_child_windows(); });
    for (const char* item : {"menGEDCOMimport", "menGEDCOMexport"}) {
        SCOPED_TRACE(item);
        QString opened;
        // Runs when the item's modal window appears. It records the window's name, then changes
        // the current folder to the temp folder. Rejecting lets trigger() return.
        test::whenModal<QDialog>([&](QDialog* d) {
            opened = d->objectName();
            QDir::setCurrent(QDir::tempPath());
            d->reject();
        });
        grid->findChild<QAction*>(QString::fromLatin1(item))->trigger();
        // The current folder is back at the data folder even though the callback changed it while
        // the window was open.
        EXPECT_EQ(core::withSlash(QDir::currentPath()), mod().Data_folder);
        EXPECT_EQ(opened, QString::fromLatin1(item) == QLatin1String("menGEDCOMimport") ? QStringLiteral("Gedimp") : QStringLiteral("Gedexp"));
    }
}

}  // namespace
