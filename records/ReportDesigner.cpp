#include "records/ReportDesigner.h"

#include "core/Steps.h"
#include "core/TallosMod.h"
#include "core/WindowFactory.h"
#include "core/frmMain.h"
#include "dao/Recordset.h"
#include "datactl/DataControl.h"
#include "records/RecordWindow.h"

namespace records {

void Open_report_designer(RecordWindow& caller, const QString& code) {
    core::step([&] {
        dao::Recordset* rs = caller.Data1() ? caller.Data1()->Recordset() : nullptr;
        if (!rs || (rs->isBOF() && rs->isEOF())) return;
        core::TallosMod& mod = caller.mod();
        // The designer reads the current Control row: with two record windows open, the row of
        // whichever opened last would otherwise give the other window's table.
        if (!mod.Find_control_row(code)) return;
        mod.Report_selectrange = caller.Selectrange;
        if (core::frmMain* main = core::mainWindowOf(&caller)) main->windows().openFor(QStringLiteral("frmQprint"), &caller);
    });
}

}  // namespace records
