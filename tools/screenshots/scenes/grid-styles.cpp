// The grid styles window of a directory record window whose rows alternate in two colours.

#include "../RecordScenes.h"
#include "core/frmStyles.h"
#include "grid/Style.h"

#include <QCheckBox>

namespace {

// Opens the TX record window, types three rows, opens its styles window and sets the two row
// colours.
QWidget* gridStyles(screenshots::Stage& stage) {
    const screenshots::RecordScene scene = screenshots::openRecordScene(stage, QStringLiteral("TX"));
    if (!scene.records) return scene.main;
    grid::Grid* grid = scene.records->Grid();
    // The forenames are given in lower case and go through the grid's own typing path.
    screenshots::typeRows(grid, {{{"Surname", "Baker"}, {"Forename", "william"}},
                                 {{"Surname", "O'Brien"}, {"Forename", "james"}},
                                 {{"Surname", "Cole"}, {"Forename", "mary"}}});
    scene.records->Menstyle_Click();
    core::frmStyles* styles = scene.records->Styleswindow;
    // If Menstyle_Click left no styles window, the main window is returned instead.
    if (!styles) return scene.main;
    // The alternate-rows box is clicked first, and then the OddRow and EvenRow styles get their
    // background colours.
    styles->findChild<QCheckBox*>(QStringLiteral("chkAlternate"))->click();
    grid->Styles(QStringLiteral("OddRow")).setBackColor(QColor(0xE8, 0xF0, 0xFF));
    grid->Styles(QStringLiteral("EvenRow")).setBackColor(QColor(0xFF, 0xF8, 0xE0));
    return styles;
}

const bool added = screenshots::addScene(QStringLiteral("grid-styles.png"),
                                         QStringLiteral("the grid styles window of a directory record window"), gridStyles);

}  // namespace
