#include "DaoAccess.h"

#include "ReportError.h"
#include "dao/Database.h"
#include "dao/Workspace.h"

#include <QFileInfo>

namespace report {

namespace {

QString daoText(const dao::DaoError& e) { return QStringLiteral("%1 %2").arg(e.number).arg(e.description); }

// The rows of one open recordset, read in order; the database stays open while they are read.
class DaoRows final : public RowSource {
public:
    DaoRows(std::unique_ptr<dao::Database> db, std::unique_ptr<dao::Recordset> rs, QString query)
        : m_db(std::move(db)), m_rs(std::move(rs)), m_query(std::move(query)) {
        for (const dao::Field& f : m_rs->Fields()) {
            m_names << f.Name();
            m_yesNo.push_back(f.Type() == dao::dbBoolean);
        }
    }

    QStringList fieldNames() const override { return m_names; }

    bool nextRow(QVariantList& values) override {
        try {
            if (m_started) m_rs->MoveNext();
            m_started = true;
            if (m_rs->isEOF()) return false;
            values.clear();
            for (int i = 0; i < m_names.size(); ++i) {
                QVariant v;
                try {
                    v = m_rs->Fields(i).Value();
                } catch (const dao::DaoError& e) {
                    // A value the query could not work out for this row alone: the row prints with
                    // the mark the grid shows for it, and the rest of the report goes on.
                    if (!dao::raisedByRowValues(e)) throw;
                    values.append(QStringLiteral("#Error"));
                    continue;
                }
                if (m_yesNo[static_cast<std::size_t>(i)] && v.isValid()) v = QVariant(v.toInt() != 0);
                values.append(v);
            }
            return true;
        } catch (const dao::DaoError& e) {
            throw ReportError(errQueryFailed, QStringLiteral("The query %1 could not be read: %2").arg(m_query, daoText(e)));
        }
    }

private:
    std::unique_ptr<dao::Database> m_db;
    std::unique_ptr<dao::Recordset> m_rs;
    QString m_query;
    QStringList m_names;
    std::vector<bool> m_yesNo;
    bool m_started = false;
};

class DaoAccess final : public DataAccess {
public:
    std::unique_ptr<RowSource> openQuery(const QString& dataFile, const QString& query) override {
        if (!QFileInfo(dataFile).isFile())
            throw ReportError(errDataFileMissing, QStringLiteral("The data file %1 was not found").arg(dataFile));
        std::unique_ptr<dao::Database> db;
        try {
            db = dao::OpenDatabase(dataFile, false, true);
        } catch (const dao::DaoError& e) {
            throw ReportError(errDataFileMissing, QStringLiteral("The data file %1 could not be opened: %2").arg(dataFile, daoText(e)));
        }
        bool known = false;
        try {
            known = db->QueryDefs().contains(query) || db->TableDefs().contains(query);
        } catch (const dao::DaoError& e) {
            throw ReportError(errQueryFailed, QStringLiteral("The queries of %1 could not be read: %2").arg(dataFile, daoText(e)));
        }
        if (!known)
            throw ReportError(errQueryMissing, QStringLiteral("The data file %1 has no query %2").arg(QFileInfo(dataFile).fileName(), query));
        try {
            auto rs = db->OpenRecordset(query, dao::dbOpenSnapshot);
            return std::make_unique<DaoRows>(std::move(db), std::move(rs), query);
        } catch (const dao::DaoError& e) {
            throw ReportError(errQueryFailed, QStringLiteral("The query %1 could not be read: %2").arg(query, daoText(e)));
        }
    }
};

}  // namespace

std::unique_ptr<DataAccess> makeDatabaseAccess() { return std::make_unique<DaoAccess>(); }

QList<FieldInfo> fieldInfos(const dao::Fields& fields) {
    QList<FieldInfo> out;
    for (const dao::Field& f : fields) {
        FieldInfo info;
        info.name = f.Name();
        switch (f.Type()) {
        case dao::dbText: info.kind = FieldKind::Text; info.size = static_cast<int>(f.Size()); break;
        case dao::dbMemo: info.kind = FieldKind::Memo; break;
        case dao::dbBoolean: info.kind = FieldKind::YesNo; break;
        case dao::dbDate: info.kind = FieldKind::Date; break;
        case dao::dbBinary:
        case dao::dbLongBinary: info.kind = FieldKind::Binary; break;
        default: info.kind = FieldKind::Number; break;
        }
        out << info;
    }
    return out;
}

}  // namespace report
