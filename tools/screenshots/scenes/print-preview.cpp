// The preview of the 1851 census index report: a household printed from its record window.

#include "../Scene.h"
#include "core/TallosMod.h"
#include "core/frmMain.h"
#include "grid/Grid.h"
#include "records/frmGrid.h"
#include "report/Report.h"

#include <QAction>
#include <QApplication>
#include <QPrintPreviewDialog>
#include <QTest>

namespace {

QWidget* printPreview(screenshots::Stage& stage) {
    QApplication::setApplicationName(QStringLiteral("TallosII"));
    auto& mod = stage.keep(std::make_unique<core::TallosMod>());
    mod.End_program = [] {};
    auto& window = stage.keep(std::make_unique<core::frmMain>(mod));
    if (!window.Form_Load()) return nullptr;
    window.showMaximized();
    records::frmGrid* records = records::openGridWindow(mod, QStringLiteral("C5"), window.mdiArea());
    if (!records) return &window;
    grid::Grid* grid = records->Grid();
    const QList<QList<std::pair<QString, QString>>> household = {
        {{"Householdref", "H1"}, {"Parish", "Tenterden"}, {"County", "ken"}, {"Fullname", "william thomas baker"},
         {"Relationtohead", "Head"}, {"Condition", "Mar"}, {"Ageformale", "42"}, {"Occupation", "Wheelwright"}},
        {{"Householdref", "H1"}, {"Parish", "Tenterden"}, {"County", "ken"}, {"Fullname", "sarah baker"},
         {"Relationtohead", "Wife"}, {"Condition", "Mar"}, {"Ageforfemale", "39"}},
        {{"Householdref", "H2"}, {"Parish", "Tenterden"}, {"County", "ken"}, {"Fullname", "james o'brien"},
         {"Relationtohead", "Lodger"}, {"Condition", "Unm"}, {"Ageformale", "23"}, {"Occupation", "Ag Lab"}},
    };
    for (const auto& row : household) {
        grid->setRow(grid->rowCountOfRecords());
        for (const auto& [field, text] : row) {
            grid->setCol(grid->Columns().indexOf(field));
            QTest::keyClicks(grid, text);
            QTest::keyClick(grid, Qt::Key_Return);
        }
        grid->Update();
    }
    // As after "All Records" and "Preview" in the print dialog.
    records->Menprint_Click();
    records->findChild<QAction*>(QStringLiteral("Menprtindex"))->setChecked(true);
    mod.print = {-1, -1, 0, 0};
    records->Printout();
    QPrintPreviewDialog* preview = records->Report().previewWindow();
    if (!preview) return &window;
    preview->resize(1000, 720);
    return preview;
}

const bool added = screenshots::addScene(QStringLiteral("print-preview.png"),
                                         QStringLiteral("the preview of the 1851 census index report"), printPreview);

}  // namespace
