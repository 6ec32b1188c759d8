// Show Names over the general record window of the 1851 census: the master-index entries of the
// head of a household typed into its grid.

#include "../RecordScenes.h"

#include "core/Indexnames.h"

namespace {

QWidget* showNames(screenshots::Stage& stage) {
    const screenshots::RecordScene scene = screenshots::openRecordScene(stage, QStringLiteral("C5"));
    if (!scene.records) return scene.main;
    grid::Grid* grid = scene.records->Grid();
    screenshots::typeRows(grid, screenshots::censusHouseholds());
    scene.records->Form_Activate();
    grid->setRow(0);
    scene.mod->Selected_formcode = QStringLiteral("C5");
    scene.mod->Selected_key = grid->Columns(QStringLiteral("Uniquekey")).Value().toInt();
    auto& names = stage.keep(std::make_unique<core::Indexnames>(*scene.mod, scene.records));
    names.show();
    return &names;
}

const bool added = screenshots::addScene(QStringLiteral("show-names.png"),
                                         QStringLiteral("Show Names: the master-index entries of a census record"), showNames);

}  // namespace
