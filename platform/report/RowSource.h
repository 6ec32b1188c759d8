#pragma once
// Where a report's rows come from: a small interface the component reads, so that the report
// format, the layout and the painting know nothing of the database.
//
// A RowSource gives its field names once and then its rows in order. A DataAccess opens the rows
// of a saved query in a data file; the component's default one reads through the database layer
// (DaoAccess.h), tests may give their own.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <memory>

namespace report {

class RowSource {
public:
    virtual ~RowSource() = default;
    virtual QStringList fieldNames() const = 0;
    // The next row, one value per field (Null is an invalid QVariant); false after the last row.
    virtual bool nextRow(QVariantList& values) = 0;
};

// Rows held in memory.
class MemoryRows final : public RowSource {
public:
    MemoryRows(QStringList fields, QList<QVariantList> rows) : m_fields(std::move(fields)), m_rows(std::move(rows)) {}
    QStringList fieldNames() const override { return m_fields; }
    bool nextRow(QVariantList& values) override {
        if (m_next >= m_rows.size()) return false;
        values = m_rows[m_next++];
        return true;
    }

private:
    QStringList m_fields;
    QList<QVariantList> m_rows;
    qsizetype m_next = 0;
};

class DataAccess {
public:
    virtual ~DataAccess() = default;
    // The rows of the saved query `query` of the data file at `dataFile`. Throws ReportError:
    // errDataFileMissing when the file cannot be opened, errQueryMissing when it has no such query,
    // errQueryFailed when the query cannot be read.
    virtual std::unique_ptr<RowSource> openQuery(const QString& dataFile, const QString& query) = 0;
};

}  // namespace report
