#pragma once
// The report files and grid layout files that a data folder starts with: for every row of the
// master database's Control table, the layout file it names (holding the layout of that name) and
// each report file it names. Like the databases, a file that is already there, under any case of
// its name, is left alone and reported, and a file is given its name only when it is complete.

#include "basemaker/Basemaker.h"
#include "grid/Layout.h"
#include "report/DefaultReports.h"
#include "report/ReportFile.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

namespace basemaker {

// The five columns of a Control row that name report files, in the table's order.
enum class ReportColumn { Indexreport, Detailreport, Specialreport, Otherreport, Fifthreport };
inline constexpr int kReportColumns = 5;

struct ControlRow {
    QString code, db, tb, mainsource, description, layoutFile, layoutName;
    std::array<QString, kReportColumns> reports;   // by ReportColumn; a Null column reads as empty
    const QString& report(ReportColumn c) const { return reports[static_cast<std::size_t>(c)]; }
};

// The Control rows of a master database, in the table's order. Throws dao::DaoError.
QList<ControlRow> readControlRows(const QString& masterDatabasePath);

// The columns of a record type's index listing as data/reports.txt lists them; empty for a code
// it does not list.
QStringList indexColumns(const QString& code);

// What a report of a Control row prints, by the window that prints it and the print item it
// prints for: the record type's title, the caption of that print item, and the body.
struct DefaultReportPlan {
    QString query;            // the saved query of the record database that the report reads
    int dataFile = 0;         // which data file of the report component holds it
    QString caption;          // the print item, printed under the title
    enum Body {
        IndexListing,         // the record type's main fields, a household to a group for the census
        AllFields,            // every field but the record key, one block per record
        CertificateOnly,      // what the certificate itself says, without references and notes
        Certificate1969,      // the boxes of the death certificate used from 1969, labelled as printed
        Certificate1969Detail,   // those boxes, then the references and notes
        MailingLabels,        // name and address, three across and seven down
        ActivitiesByEntry,    // the address book's activities under each entry
        InterestsByMember,    // research interests under each member
    } body = AllFields;
};
DefaultReportPlan planFor(const ControlRow& row, ReportColumn column);

// The report of that plan for a row, from the fields of the query the report reads (for the
// address book's activities the joined query; otherwise the record table).
report::ReportDefinition defaultReport(const ControlRow& row, const DefaultReportPlan& plan,
                                       const QList<report::FieldInfo>& fields);

// The default grid layout of a row's table: one column per field in table order, captioned by the
// field name, `Uniquekey` hidden (grid::defaultLayout). The master index has the columns of its
// window, in the window's order and with its captions, and then any further fields of the table.
grid::GridLayout defaultLayoutFor(const ControlRow& row, const QList<grid::FieldInfo>& fields);

// Writes into the folder every layout and report file that the Control rows of its master
// database name and that is not there yet, and says what became of each, in the order of the rows.
// A master database that cannot be read gives one Failed entry.
QList<FileOutcome> makeReportsAndLayouts(const QString& folder);

}  // namespace basemaker
