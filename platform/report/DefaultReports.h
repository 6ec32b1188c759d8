#pragma once
// Default report files made from a table's fields: the index listing, the detail report and
// mailing labels that a fresh data folder starts with. The result is an ordinary report in the
// format of ReportFile.h, so a caller may change it before writing it out.

#include "report/ReportFile.h"

#include <QList>
#include <QString>

namespace report {

// What the default layouts need to know of a field.
enum class FieldKind { Text, Memo, Number, Date, YesNo, Binary };

struct FieldInfo {
    QString name;
    FieldKind kind = FieldKind::Text;
    int size = 0;              // characters of a Text field; ignored for the other kinds
};

enum class DefaultReport { Listing, Detail, Labels };

// A listing of the given fields in that order, one column each, sized from the fields and turned
// to landscape when they do not fit across an upright page. No sort: the rows print in the
// query's order.
ReportDefinition defaultListing(const QString& title, const QString& query, const QList<FieldInfo>& fields);
// One block per record with every given field (binary fields left out) under its name.
ReportDefinition defaultDetail(const QString& title, const QString& query, const QList<FieldInfo>& fields);
// Address labels three across and seven down on A4 (63.5 by 38.1 mm), one line per given field;
// an empty line closes up.
ReportDefinition defaultLabels(const QString& query, const QList<FieldInfo>& fields);

// Makes one of the three and writes it to path. Throws ReportError errPrintFailed when the file
// cannot be written.
void writeDefaultReport(const QString& path, DefaultReport kind, const QString& title, const QString& query,
                        const QList<FieldInfo>& fields);

}  // namespace report
