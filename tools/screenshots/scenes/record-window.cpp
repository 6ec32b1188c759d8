// The general record window of the 1851 census in the main window, with a household typed into its
// grid as the user types it (names split and capitalised, the census year and birth years given).

#include "../RecordScenes.h"

namespace {

QWidget* recordWindow(screenshots::Stage& stage) {
    const screenshots::RecordScene scene = screenshots::openRecordScene(stage, QStringLiteral("C5"));
    if (!scene.records) return scene.main;
    grid::Grid* grid = scene.records->Grid();
    screenshots::typeRows(grid, screenshots::censusHouseholds());
    scene.records->Form_Activate();
    grid->setLeftCol(grid->Columns().indexOf(QStringLiteral("County")));   // the names in view
    return scene.main;
}

const bool added = screenshots::addScene(QStringLiteral("record-window.png"),
                                         QStringLiteral("the general record window of the 1851 census with a household typed in"),
                                         recordWindow);

}  // namespace
