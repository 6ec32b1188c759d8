// The general record window of the 1851 census in the main window, with a household typed into its
// grid as the user types it (names split and capitalised, the census year and birth years given).

#include "../MainProgram.h"
#include "core/TallosMod.h"
#include "core/frmMain.h"
#include "grid/Grid.h"
#include "records/frmGrid.h"

#include <QApplication>
#include <QTest>

namespace {

void typeRow(grid::Grid* grid, const QList<std::pair<QString, QString>>& cells) {
    grid->setRow(grid->rowCountOfRecords());
    for (const auto& [field, text] : cells) {
        grid->setCol(grid->Columns().indexOf(field));
        QTest::keyClicks(grid, text);
        QTest::keyClick(grid, Qt::Key_Return);
    }
    grid->Update();
}

QWidget* recordWindow(screenshots::Stage& stage) {
    const auto program = screenshots::openMainProgram(stage);
    if (!program) return nullptr;
    core::TallosMod& mod = program->mod;
    core::frmMain& window = program->window;
    records::frmGrid* records = records::openGridWindow(mod, QStringLiteral("C5"), window.mdiArea());
    if (!records) return &window;
    grid::Grid* grid = records->Grid();
    const QList<QList<std::pair<QString, QString>>> household = {
        {{"Householdref", "H1"}, {"Parish", "Tenterden"}, {"County", "ken"}, {"Fullname", "william thomas baker"},
         {"Relationtohead", "Head"}, {"Condition", "Mar"}, {"Ageformale", "42"}, {"Occupation", "Wheelwright"}},
        {{"Householdref", "H1"}, {"Parish", "Tenterden"}, {"County", "ken"}, {"Fullname", "sarah baker"},
         {"Relationtohead", "Wife"}, {"Condition", "Mar"}, {"Ageforfemale", "39"}},
        {{"Householdref", "H1"}, {"Parish", "Tenterden"}, {"County", "ken"}, {"Fullname", "mary ann baker"},
         {"Relationtohead", "Daur"}, {"Ageforfemale", "12"}, {"Occupation", "Scholar"}},
        {{"Householdref", "H2"}, {"Parish", "Tenterden"}, {"County", "ken"}, {"Fullname", "james o'brien"},
         {"Relationtohead", "Lodger"}, {"Condition", "Unm"}, {"Ageformale", "23"}, {"Occupation", "Ag Lab"}},
    };
    for (const auto& row : household) typeRow(grid, row);
    records->Form_Activate();
    grid->setLeftCol(grid->Columns().indexOf(QStringLiteral("County")));   // the names in view
    return &window;
}

const bool added = screenshots::addScene(QStringLiteral("record-window.png"),
                                         QStringLiteral("the general record window of the 1851 census with a household typed in"),
                                         recordWindow);

}  // namespace
