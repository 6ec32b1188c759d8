// The GEDCOM export window over the general record window of the GEDCOM table, after Export: the
// header written and the statistics of the file.

#include "../RecordScenes.h"

#include "dao/Database.h"
#include "dao/Recordset.h"
#include "dao/Workspace.h"
#include "exchange/Gedexp.h"

namespace {

// Writes four people into the Gedcom table of GenGedcom.mdb, with keys 701 to 704 from the
// pre-incremented counter.
void addGedcomRows(const QString& dataFolder) {
    auto db = dao::OpenDatabase(dataFolder + QStringLiteral("GenGedcom.mdb"));
    auto rs = db->OpenRecordset(QStringLiteral("Gedcom"), dao::dbOpenDynaset);
    struct Person { const char* forename; const char* surname; const char* sex; const char* born; const char* place; const char* married; };
    const Person people[] = {{"William Thomas", "Baker", "M", "3 MAR 1809", "Tenterden", "12 JUN 1834"},
                             {"Sarah", "Baker", "F", "1812", "Rolvenden", "12 JUN 1834"},
                             {"Mary Ann", "Baker", "F", "ABT 1839", "Tenterden", ""},
                             {"James", "O'Brien", "M", "1828", "Cork", ""}};
    int key = 700;
    for (const Person& p : people) {
        rs->AddNew();
        rs->Fields(QStringLiteral("Uniquekey")) = ++key;
        rs->Fields(QStringLiteral("Forename")) = QString::fromUtf8(p.forename);
        rs->Fields(QStringLiteral("Surname")) = QString::fromUtf8(p.surname);
        // Fullname joins forename and surname with one space, so the first row gets "William
        // Thomas Baker".
        rs->Fields(QStringLiteral("Fullname")) = QString::fromUtf8(p.forename) + QLatin1Char(' ') + QString::fromUtf8(p.surname);
        rs->Fields(QStringLiteral("SEX")) = QString::fromUtf8(p.sex);
        // Birth dates stay GEDCOM-style text. The rows cover a full date, a bare year and an
        // approximate "ABT 1839".
        rs->Fields(QStringLiteral("BIRTdate")) = QString::fromUtf8(p.born);
        rs->Fields(QStringLiteral("BIRTplace")) = QString::fromUtf8(p.place);
        // An empty married string skips both marriage fields. Only the first two rows get the
        // marriage date and the fixed place Tenterden.
        if (*p.married) {
            rs->Fields(QStringLiteral("MARRdate")) = QString::fromUtf8(p.married);
            rs->Fields(QStringLiteral("MARRplace")) = QStringLiteral("Tenterden");
        }
        rs->Update();
    }
}

QWidget* gedcomExport(screenshots::Stage& stage) {
    // The rows are written before the GD record scene opens.
    addGedcomRows(stage.dataFolder());
    const screenshots::RecordScene scene = screenshots::openRecordScene(stage, QStringLiteral("GD"));
    // If no record window opened, the main window is returned instead of the export window.
    if (!scene.records) return scene.main;
    // Gedexp takes the module, the record window's Data1 object and the record window itself.
    auto& window = stage.keep(std::make_unique<exchange::Gedexp>(*scene.mod, *scene.records->Data1(), scene.records));
    window.show();
    // The file answer must be set before Select runs. The steps then go Select, then Export, as in
    // the window.
    stage.answerFileDialog(stage.workFolder() + QStringLiteral("baker.ged"));
    window.cmdSelect_Click();
    window.cmdExport_Click();
    return &window;
}

// Registers the scene at namespace scope through the bool's initialiser.
const bool added = screenshots::addScene(QStringLiteral("gedcom-export.png"),
                                         QStringLiteral("the GEDCOM export window after Export: the header and the statistics"),
                                         gedcomExport);

}  // namespace
