// The Print window that a record window's Print menu opens, over the 1851 census with a household
// typed in: all records, to the preview.

#include "../RecordScenes.h"
#include "core/Printrec.h"
#include "ui/Printing.h"

#include <QPrinter>
#include <QRadioButton>

namespace {

QWidget* printDialog(screenshots::Stage& stage) {
    const screenshots::RecordScene scene = screenshots::openRecordScene(stage, QStringLiteral("C5"));
    if (!scene.records) return scene.main;
    screenshots::typeRows(scene.records->Grid(), screenshots::censusHouseholds());
    scene.records->Form_Activate();
    QPrinter& printer = stage.keep(ui::newPrinter());
    auto* dialog = new core::Printrec(*scene.mod, &printer, scene.records);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
    if (auto* all = dialog->findChild<QRadioButton*>(QStringLiteral("optALLRECORD"))) all->click();
    return scene.main;
}

const bool added = screenshots::addScene(QStringLiteral("print-dialog.png"),
                                         QStringLiteral("the Print window over the 1851 census"), printDialog);

}  // namespace
