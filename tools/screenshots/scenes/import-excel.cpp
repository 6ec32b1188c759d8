// The import window on its workbook tab: a workbook of the 1851 census, its sheet chosen, its
// columns listed beside the fields they go to.

#include "../RecordScenes.h"

#include "dao/Constants.h"
#include "dao/Database.h"
#include "dao/Workspace.h"
#include "dao/foreign/XlsxWriter.h"
#include "exchange/import/frmImpTbls.h"
#include "exchange/import/frmimport.h"

#include <QListWidget>
#include <QTimer>

namespace {

// A workbook of a few people, written by the export's own workbook writer.
QString makeWorkbook(const QString& folder) {
    auto db = dao::CreateDatabase(folder + QStringLiteral("people.mdb"), QLatin1String(dao::dbLangGeneral), 0);
    db->Execute(QStringLiteral("CREATE TABLE People (Surname TEXT(50), Forename TEXT(50), Age LONG, Born TEXT(50))"));
    const char* const rows[][4] = {{"O'Brien", "Seán", "34", "Cork, Ireland"}, {"O'Brien", "Élise", "31", "Liège"},
                                   {"Cole", "Anne", "62", "Saint-Étienne"},   {"Müller", "Jürgen", "41", "Köln"}};
    for (const auto& r : rows)
        db->Execute(QStringLiteral("INSERT INTO People VALUES (?, ?, ?, ?)"),
                    {QString::fromUtf8(r[0]), QString::fromUtf8(r[1]), QString::fromUtf8(r[2]).toInt(), QString::fromUtf8(r[3])});
    const QString workbook = folder + QStringLiteral("census.xlsx");
    dao::foreign::selectIntoWorkbook(*db, QStringLiteral("SELECT * FROM People"),
                                     {QStringLiteral("Excel 8.0"), workbook, QStringLiteral("Census")}, {});
    return workbook;
}

QWidget* importExcel(screenshots::Stage& stage) {
    const screenshots::RecordScene scene = screenshots::openRecordScene(stage, QStringLiteral("C5"));
    if (!scene.records) return scene.main;
    QString workbook;
    try {
        workbook = makeWorkbook(stage.workFolder());
    } catch (...) {
        return scene.main;
    }
    scene.mod->Find_control_row(QStringLiteral("C5"));
    auto& window = stage.keep(std::make_unique<exchange::frmimport>(*scene.mod, scene.records));
    window.show();
    stage.answerFileDialog(workbook);
    // The sheet is chosen in the table chooser as soon as it shows.
    auto* chooser = new QTimer(&window);
    QObject::connect(chooser, &QTimer::timeout, chooser, [chooser] {
        auto* tables = qobject_cast<exchange::frmImpTbls*>(QApplication::activeModalWidget());
        if (!tables || tables->lstTables()->count() == 0) return;
        chooser->stop();
        tables->lstTables()->setCurrentRow(0);
        tables->lstTables_Click();
    });
    chooser->start(50);
    window.lstTypes_Click(12);   // Excel 97
    return &window;
}

const bool added = screenshots::addScene(QStringLiteral("import-excel.png"),
                                         QStringLiteral("the import window's workbook tab: the columns of a worksheet to map"),
                                         importExcel);

}  // namespace
