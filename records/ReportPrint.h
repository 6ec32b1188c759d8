#pragma once
// How a record window prints a report: the print dialog asked, then one print job. A window says
// what it prints (its data files, title, report file, the saved query the report reads and that
// query's new SQL); the job sets all of it on the report component every time, rewrites the query
// and runs the report. The general record window, the certificate windows and the address book
// print this way.
//
//     if (!records::Ask_print(mod, report, this)) return;
//     records::PrintJob job{{dbFile}, description, reportFile, 1134,
//                           "Report" + tb, records::Print_sql(tb, mod.print, key, recordSource)};
//     records::Print_job(report, db, job, mod.print);   // throws; see Show_print_error

#include <QString>
#include <QStringList>
#include <QVariant>

class QWidget;

namespace core {
class TallosMod;
struct PrintChoice;
}  // namespace core
namespace dao {
class Database;
}
namespace report {
class Report;
}

namespace records {

struct PrintJob {
    QStringList dataFiles;   // the report component's data files, from data file 0 (the record database)
    QString title;           // the preview window's title: the record type's Description
    QString reportFile;      // the report file of the item chosen
    int marginTop = 0;       // the report's top margin in twips; 0 keeps the report file's own
    QString query;           // the saved query the report reads, rewritten first ("Report" & Tb)
    QString sql;             // its new SQL
};

// Shows the print dialog (Printrec) modally; true when the user pressed Print. The answers are in
// mod.print.
bool Ask_print(core::TallosMod& mod, report::Report& report, QWidget* parent);

// With no selection or sort in force the data control's record source is a saved query's name,
// no statement: "Display Records" then means all records, as the dialog's answers now say.
void Settle_displayed(core::PrintChoice& choice, const QString& recordSource);

// The SQL of the dialog's choice over table tb: the current record by its key, all records, or
// the displayed records (the record source). A current record without a key (a new record not yet
// written) is no record: throws kNoRecordSelected.
QString Print_sql(const QString& tb, const core::PrintChoice& choice, const QVariant& currentKey,
                  const QString& recordSource);
extern const int kNoRecordSelected;

// Sets the data files, title, report file and top margin, rewrites the query in db (a query that
// is missing is an error, never a silent print of whatever the report's design names), and prints
// to the preview window or the printer as the dialog chose. Throws dao::DaoError or
// report::ReportError; nothing is printed after a failure.
void Print_job(report::Report& report, dao::Database& db, const PrintJob& job, const core::PrintChoice& choice);

// Inside a catch block around a print: "No Record Selected" for a current record that is none,
// otherwise the error's number and text, titled "Print Request Error".
void Show_print_error();

}  // namespace records
