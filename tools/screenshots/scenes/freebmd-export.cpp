// The export window on the England and Wales birth index with FreeBMD chosen as the type: the
// columns of the upload file, ready to export.

#include "MainProgram.h"

#include "dao/Database.h"
#include "dao/Recordset.h"
#include "dao/Workspace.h"
#include "exchange/frmexport.h"

#include <QListWidget>

namespace {

// Writes five births into the BirthIndex table of Gencivil.mdb in the given data folder, one
// AddNew and Update pair per row.
void addBirths(const QString& dataFolder) {
    auto db = dao::OpenDatabase(dataFolder + QStringLiteral("Gencivil.mdb"));
    auto rs = db->OpenRecordset(QStringLiteral("BirthIndex"), dao::dbOpenDynaset);
    struct Birth { const char* year; int quarter; const char* surname; const char* forename; const char* mother; const char* district; const char* volume; const char* page; };
    const Birth births[] = {{"1911", 1, "BAKER", "Alfred", "Ellen", "Tenterden", "2a", "1021"},
                            {"1911", 1, "O'BRIEN", "Kathleen", "Mary", "Hastings", "2b", "87"},
                            {"1911", 2, "WEBB", "Henry James", "Alice", "Rye", "2b", "212"},
                            {"1911", 2, "WRIGHT", "Dorothy", "Edith", "Cranbrook", "2a", "960"},
                            {"1911", 3, "CARTER", "Thomas", "Jane", "Tenterden", "2a", "1188"}};
    // The key is pre-incremented before each use, so the five rows get Uniquekey 801 to 805.
    int key = 800;
    for (const Birth& b : births) {
        rs->AddNew();
        rs->Fields(QStringLiteral("Uniquekey")) = ++key;
        // Year, Volume and Page hold only ASCII and are read with fromLatin1, while the name
        // fields go through fromUtf8.
        rs->Fields(QStringLiteral("Year")) = QString::fromLatin1(b.year);
        rs->Fields(QStringLiteral("Quarter")) = b.quarter;
        rs->Fields(QStringLiteral("Surname")) = QString::fromUtf8(b.surname);
        rs->Fields(QStringLiteral("Forename")) = QString::fromUtf8(b.forename);
        rs->Fields(QStringLiteral("MotherForename")) = QString::fromUtf8(b.mother);
        // The mother's maiden name is filled from the child's surname, so the BAKER row has BAKER
        // in both fields.
        rs->Fields(QStringLiteral("MotherMaidenname")) = QString::fromUtf8(b.surname);
        rs->Fields(QStringLiteral("RegistrationDistrict")) = QString::fromUtf8(b.district);
        rs->Fields(QStringLiteral("Volume")) = QString::fromLatin1(b.volume);
        rs->Fields(QStringLiteral("Page")) = QString::fromLatin1(b.page);
        // Each field set since AddNew is written to the table here; without Update the row would
        // not be stored.
        rs->Update();
    }
}

QWidget* freeBmdExport(screenshots::Stage& stage) {
    const screenshots::MainProgram program = screenshots::startMainProgram(stage);
    if (!program.window) return nullptr;
    // The births are added only after the main program has started, into the folder that the stage
    // reports.
    addBirths(stage.dataFolder());
    // Looks up the control row for CX before the export window is built from the module. The
    // master-index scene pairs CX with the birth index.
    program.mod->Find_control_row(QStringLiteral("CX"));
    auto& window = stage.keep(std::make_unique<exchange::frmexport>(*program.mod, program.window));
    window.show();
    // The answer is set before any button asks for a file, so the export goes to births1911.txt in
    // the work folder.
    stage.answerFileDialog(stage.workFolder() + QStringLiteral("births1911.txt"));
    auto* types = window.findChild<QListWidget*>(QStringLiteral("lstTypes"));
    // The type is found by its text, not by a fixed index. If lstTypes is missing, no type is
    // chosen. The loop does not break, so the last item reading FreeBMD wins.
    for (int i = 0; types && i < types->count(); ++i)
        if (types->item(i)->text() == QLatin1String("FreeBMD")) {
            types->setCurrentRow(i);
            // The row is set and the click handler is called directly, so both the highlight and
            // the handler's effects show.
            window.lstTypes_Click(i);
        }
    return &window;
}

// Registers the scene during static initialisation. The bool exists only so the call can run at
// namespace scope.
const bool added = screenshots::addScene(QStringLiteral("freebmd-export.png"),
                                         QStringLiteral("the export window on the birth index with FreeBMD chosen, ready to export"),
                                         freeBmdExport);

}  // namespace
