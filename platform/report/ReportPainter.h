#pragma once
// Laying a report out on pages and painting it with QPainter.
//
// ReportData reads the rows once, checks that every field the report names is among them, and puts
// them in printing order (sort keys, then groups in the order their first row comes). ReportPainter
// paginates that for one paged device, a printer, a preview's printer or a PDF writer, and paints
// it: the title and heading lines and any column headings at the top of every page, the print
// date and "Page n of m" at the foot. Long texts wrap; a row that does not fit moves to the next
// page whole, and only a row taller than a page is split between pages. Null prints as empty.

#include "report/ReportFile.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <vector>

class QPagedPaintDevice;

namespace report {

class RowSource;

// How a value prints: Null empty, Yes/No as "Yes" and "No", dates as dd/mm/yyyy (with the time
// when there is one), numbers without a trailing ".0".
QString displayText(const QVariant& value);

// Orders values as the database does: Null first, numbers by value, dates by date, text without
// regard to case. Negative, zero or positive.
int compareValues(const QVariant& a, const QVariant& b);

class ReportData {
public:
    // Reads every row of the source. Throws ReportError errFieldMissing, naming the report file, the
    // line, the field and queryName, when the report uses a field that the rows do not have.
    ReportData(const ReportDefinition& def, RowSource& source, const QString& queryName);

    struct Group {
        QVariant key;
        QString heading;
        std::vector<int> rows;             // indexes into rows(), in printing order
    };

    const QStringList& fieldNames() const { return m_fields; }
    const std::vector<QVariantList>& rows() const { return m_rows; }
    // Every row in printing order as one group, or one group per value of the group field.
    const std::vector<Group>& groups() const { return m_groups; }
    // The position of a field by name without regard to case; a name of the query's own such as
    // "Addressbook.Reference" is also found by its last part when that is not ambiguous. -1 if absent.
    int fieldIndex(const QString& name) const;
    QString fieldText(int row, const QString& name) const;
    QString expand(const Template& t, int row) const;   // the template with the row's values

private:
    QStringList m_fields;
    std::vector<QVariantList> m_rows;
    std::vector<Group> m_groups;
};

struct RenderOptions {
    int marginTop = 0;       // twips; 0 keeps the report file's own top margin
    QDate printDate;         // the date in the footer; invalid: today
    QString documentTitle;   // the title a PDF carries
};

class ReportPainter {
public:
    ReportPainter(const ReportDefinition& def, const ReportData& data, RenderOptions options = {});

    // Sets the device's paper, orientation and margins from the report.
    void applyPageLayout(QPagedPaintDevice& device) const;
    // Lays the report out for the device and paints every page; returns the number of pages.
    // Throws ReportError errPrintFailed when the device cannot be painted on.
    int paint(QPagedPaintDevice& device) const;

private:
    const ReportDefinition& m_def;
    const ReportData& m_data;
    RenderOptions m_options;
};

}  // namespace report
