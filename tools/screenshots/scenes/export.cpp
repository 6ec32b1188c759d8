// The export window on the 1881 census: three columns chosen (Year, Surname, Forename) and delimited
// text chosen as the type, ready to export.

#include "MainProgram.h"

#include "dao/Database.h"
#include "dao/Recordset.h"
#include "dao/Workspace.h"
#include "exchange/frmexport.h"

#include <QListWidget>

namespace {

// Six rows are added to table 1881 of Gencensus.mdb through a dynaset recordset: for each row,
// AddNew, then the fields, then Update.
void addCensusRows(const QString& dataFolder) {
    auto db = dao::OpenDatabase(dataFolder + QStringLiteral("Gencensus.mdb"));
    auto rs = db->OpenRecordset(QStringLiteral("1881"), dao::dbOpenDynaset);
    // The accented names are decoded with fromUtf8, so they reach the table as the same
    // characters.
    const char* const rows[][5] = {{"O'Brien", "Seán", "Head", "Cork", "Labourer"},        {"O'Brien", "Mary", "Wife", "Cork", ""},
                                   {"Évrard", "Élise", "Lodger", "Liège", "Lace maker"},   {"Cole", "Ann", "Head", "Leeds", "Dressmaker"},
                                   {"Cole", "Thomas", "Son", "Leeds", "Scholar"},          {"Hart", "William", "Head", "York", "Carter"}};
    // The key is incremented before each use, so the six rows get keys 901 to 906.
    int key = 900;
    for (const auto& r : rows) {
        rs->AddNew();
        rs->Fields(QStringLiteral("Uniquekey")) = ++key;
        rs->Fields(QStringLiteral("Year")) = QStringLiteral("1881");
        rs->Fields(QStringLiteral("Surname")) = QString::fromUtf8(r[0]);
        rs->Fields(QStringLiteral("Forename")) = QString::fromUtf8(r[1]);
        rs->Fields(QStringLiteral("Relationtohead")) = QString::fromUtf8(r[2]);
        rs->Fields(QStringLiteral("Whereborn")) = QString::fromUtf8(r[3]);
        rs->Fields(QStringLiteral("Occupation")) = QString::fromUtf8(r[4]);
        rs->Update();
    }
}

QWidget* exportWindow(screenshots::Stage& stage) {
    const screenshots::MainProgram program = screenshots::startMainProgram(stage);
    if (!program.window) return nullptr;
    addCensusRows(stage.dataFolder());
    // This runs before the export window is built. Its result is not checked, so the window is
    // still shown if there is no C8 row.
    program.mod->Find_control_row(QStringLiteral("C8"));
    auto& window = stage.keep(std::make_unique<exchange::frmexport>(*program.mod, program.window));
    window.show();
    auto* fields = window.findChild<QListWidget*>(QStringLiteral("Listfields"));
    // Each name is compared with the trimmed item text, and every matching row is passed to
    // Listfields_Click as if it were clicked. A missing list skips the loop.
    for (const char* name : {"Surname", "Forename"})
        for (int i = 0; fields && i < fields->count(); ++i)
            if (fields->item(i)->text().trimmed() == QLatin1String(name)) window.Listfields_Click(i);
    // The answer is queued before the type is chosen, so the next file dialog is answered with
    // census1881.csv in the scratch folder instead of being cancelled.
    stage.answerFileDialog(stage.workFolder() + QStringLiteral("census1881.csv"));
    auto* types = window.findChild<QListWidget*>(QStringLiteral("lstTypes"));
    // The item must read exactly "Text (CSV)". Both the list's current row and the click handler
    // are set, so the selection and the window's own response agree.
    for (int i = 0; types && i < types->count(); ++i)
        if (types->item(i)->text() == QLatin1String("Text (CSV)")) {
            types->setCurrentRow(i);
            window.lstTypes_Click(i);
        }
    // The export window itself is returned, not the main window behind it.
    return &window;
}

// Initialising this flag registers the scene under export.png.
const bool added = screenshots::addScene(QStringLiteral("export.png"),
                                         QStringLiteral("the export window on the 1881 census with three columns, ready to export to delimited text"),
                                         exportWindow);

}  // namespace
