#include "records/ReportPrint.h"

#include "core/ErrorInfo.h"
#include "core/Printrec.h"
#include "core/TallosMod.h"
#include "core/Messages.h"
#include "dao/Database.h"
#include "dao/DaoError.h"
#include "dao/ErrorNumbers.h"
#include "dao/QueryDef.h"
#include "dao/Sql.h"
#include "report/Report.h"
#include "ui/Dialogs.h"

namespace records {

// The statement built for a current record without a key has an empty value: the engine's own
// number for it stands for "no record".
const int kNoRecordSelected = dao::errSyntaxInQueryExpression;

bool Ask_print(core::TallosMod& mod, report::Report& report, QWidget* parent) {
    {
        core::Printrec dialog(mod, &report.printer(), parent);
        dialog.exec();
    }
    return mod.print.Printrec_ok == -1;
}

void Settle_displayed(core::PrintChoice& choice, const QString& recordSource) {
    if (choice.Printrec_displayed == -1 && !recordSource.trimmed().startsWith(QLatin1String("Select "), Qt::CaseInsensitive)) {
        choice.Printrec_displayed = 0;
        choice.Printrec_current = 0;
    }
}

QString Print_sql(const QString& tb, const core::PrintChoice& choice, const QVariant& currentKey,
                  const QString& recordSource) {
    if (choice.Printrec_displayed == -1) return recordSource;
    QString sql = QStringLiteral("Select * from ") + dao::quoteName(tb);
    if (choice.Printrec_current == -1) {
        if (currentKey.isNull() || currentKey.toString().trimmed().isEmpty())
            throw dao::makeError(kNoRecordSelected, QStringLiteral("DAO.QueryDef"), {QString()});
        sql += QStringLiteral(" where Uniquekey = ") + QString::number(currentKey.toLongLong());
    }
    return sql;
}

void Print_job(report::Report& report, dao::Database& db, const PrintJob& job, const core::PrintChoice& choice) {
    for (int i = 0; i < job.dataFiles.size(); ++i) report.DataFiles(i) = job.dataFiles.at(i);
    report.WindowTitle = job.title;
    report.ReportFileName = job.reportFile;
    report.MarginTop = job.marginTop;
    dao::QueryDef* query = nullptr;
    try {
        query = &db.QueryDefs(job.query);
    } catch (const dao::DaoError& e) {
        if (e.number != dao::errItemNotFound) throw;
        // The report would read whatever its design names: say which query is missing, and where.
        throw dao::DaoError(e.number, e.description + QStringLiteral("\n") + job.query + QStringLiteral(" in ") + db.Name(),
                            e.source);
    }
    query->setSQL(job.sql);
    report.Destination = choice.Printrec_preview == 0 ? report::Output::Printer : report::Output::Window;
    report.Action(1);
}

void Show_print_error() {
    core::ErrorInfo e;
    try {
        throw;
    } catch (const report::ReportError& r) {
        e = {r.number, r.description, QStringLiteral("Report")};
    } catch (...) {
        e = core::ErrorInfo::fromCurrent();
    }
    if (e.number == kNoRecordSelected)
        ui::MsgBox(QStringLiteral("No Record Selected"), ui::vbQuestion, QStringLiteral("Print Request in error"));
    else
        ui::MsgBox(core::Str(e.number) + QStringLiteral("-") + e.description, ui::vbCritical,
                   QStringLiteral("Print Request Error"));
}

}  // namespace records
