// The report designer over the 1851 census: a household typed into the record window, and a
// design of three columns (name, relation to the head, occupation) with its page settings.

#include "../RecordScenes.h"

#include "printing/frmQprint.h"

#include <QListWidget>

namespace {

QWidget* reportDesigner(screenshots::Stage& stage) {
    const screenshots::RecordScene scene = screenshots::openRecordScene(stage, QStringLiteral("C5"));
    if (!scene.records) return scene.main;
    screenshots::typeRows(scene.records->Grid(), screenshots::censusHouseholds());
    scene.mod->Find_control_row(QStringLiteral("C5"));
    scene.mod->Report_selectrange.clear();
    auto& designer = stage.keep(std::make_unique<printing::frmQprint>(*scene.mod, scene.records));
    designer.show();
    for (int i = 0; i < 100 && designer.windowTitle() == printing::frmQprint::kCaptionBefore; ++i) screenshots::Stage::wait(20);
    QListWidget* fields = designer.findChild<QListWidget*>(QStringLiteral("List1"));
    for (int i = 0; i < fields->count(); ++i) {
        const QString f = fields->item(i)->text();
        const bool on = f == QLatin1String("Fullname") || f == QLatin1String("Relationtohead") || f == QLatin1String("Occupation");
        fields->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
    designer.Build_report_sql(0);
    designer.Gd()->setCaption(QStringLiteral("Tenterden 1851"));
    designer.findChild<QListWidget*>(QStringLiteral("Pagenumber"))->setCurrentRow(2);
    designer.Form_Paint();
    return &designer;
}

const bool added = screenshots::addScene(QStringLiteral("report-designer.png"),
                                         QStringLiteral("the report designer with a three-column design over census records"),
                                         reportDesigner);

}  // namespace
