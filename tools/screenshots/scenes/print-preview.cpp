// The preview of the 1851 census index report: the households printed from their record window.

#include "../RecordScenes.h"
#include "report/Report.h"

#include <QAction>
#include <QPrintPreviewDialog>

namespace {

QWidget* printPreview(screenshots::Stage& stage) {
    const screenshots::RecordScene scene = screenshots::openRecordScene(stage, QStringLiteral("C5"));
    if (!scene.records) return scene.main;
    screenshots::typeRows(scene.records->Grid(), screenshots::censusHouseholds());
    // As after "All Records" and "Preview" in the print dialog.
    scene.records->Menprint_Click();
    scene.records->findChild<QAction*>(QStringLiteral("Menprtindex"))->setChecked(true);
    scene.mod->print = {-1, -1, 0, 0};
    scene.records->Printout();
    QPrintPreviewDialog* preview = scene.records->Report().previewWindow();
    if (!preview) return scene.main;
    preview->resize(1000, 720);
    return preview;
}

const bool added = screenshots::addScene(QStringLiteral("print-preview.png"),
                                         QStringLiteral("the preview of the 1851 census index report"), printPreview);

}  // namespace
