// The grid styles window over a directory record window whose rows alternate in two colours.

#include "../Scene.h"
#include "core/TallosMod.h"
#include "core/frmMain.h"
#include "core/frmStyles.h"
#include "grid/Grid.h"
#include "grid/Style.h"
#include "records/frmGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QTest>

namespace {

QWidget* gridStyles(screenshots::Stage& stage) {
    QApplication::setApplicationName(QStringLiteral("TallosII"));
    auto& mod = stage.keep(std::make_unique<core::TallosMod>());
    mod.End_program = [] {};
    auto& window = stage.keep(std::make_unique<core::frmMain>(mod));
    if (!window.Form_Load()) return nullptr;
    window.showMaximized();
    records::frmGrid* records = records::openGridWindow(mod, QStringLiteral("TX"), window.mdiArea());
    if (!records) return &window;
    grid::Grid* grid = records->Grid();
    const QList<QStringList> rows = {{"Baker", "william"}, {"O'Brien", "james"}, {"Cole", "mary"}, {"Ward", "sarah"}};
    for (const QStringList& row : rows) {
        grid->setRow(grid->rowCountOfRecords());
        for (const auto& [field, text] : {std::pair{QStringLiteral("Surname"), row[0]}, std::pair{QStringLiteral("Forename"), row[1]}}) {
            grid->setCol(grid->Columns().indexOf(field));
            QTest::keyClicks(grid, text);
            QTest::keyClick(grid, Qt::Key_Return);
        }
        grid->Update();
    }
    records->Menstyle_Click();
    core::frmStyles* styles = records->Styleswindow;
    if (!styles) return &window;
    styles->findChild<QCheckBox*>(QStringLiteral("chkAlternate"))->click();
    grid->Styles(QStringLiteral("OddRow")).setBackColor(QColor(0xE8, 0xF0, 0xFF));
    grid->Styles(QStringLiteral("EvenRow")).setBackColor(QColor(0xFF, 0xF8, 0xE0));
    return styles;
}

const bool added = screenshots::addScene(QStringLiteral("grid-styles.png"),
                                         QStringLiteral("the grid styles window of a directory record window"), gridStyles);

}  // namespace
