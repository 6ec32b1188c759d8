#include "QueryDef.h"

#include "DaoError.h"
#include "detail/Engine.h"
#include "foreign/ForeignInto.h"
#include "Recordset.h"

#include <algorithm>

namespace dao {

namespace {
const QString kSource = QStringLiteral("DAO.QueryDef");
}

QueryDef::QueryDef(detail::DatabaseState* db, const QString& name, const QString& sql, bool stored)
    : m_db(db), m_name(name), m_sql(sql), m_stored(stored) {}

QueryDef::~QueryDef() = default;

void QueryDef::setSQL(const QString& sql) {
    detail::Connection& c = m_db->conn(kSource);
    if (m_stored) detail::storeQuery(*m_db, m_name, sql, true);
    else if (!sql.trimmed().isEmpty()) detail::checkStatement(sql, c.path());
    m_sql = sql;
}

std::unique_ptr<Recordset> QueryDef::OpenRecordset(int type, int options) {
    m_db->conn(kSource);
    if (type == dbOpenTable) throw makeError(errInvalidOperation, kSource);
    detail::RecordsetSource source;
    source.name = m_name.isEmpty() ? m_sql : m_name;
    source.jetSql = m_sql;
    std::unique_ptr<Recordset> rs(new Recordset(m_db->shared_from_this(), source, type == dbOpenDefault ? dbOpenDynaset : type, options));
    m_db->recordsets.push_back(rs.get());
    return rs;
}

void QueryDef::Execute(int options) {
    // SELECT ... INTO another program's file goes to that kind's writer, as Database::Execute sends it.
    if (m_db->owner && foreign::executeForeignInto(*m_db->owner, m_sql, {}, &m_recordsAffected)) return;
    m_recordsAffected = detail::executeAction(*m_db, m_sql, {}, options);
}

// -------------------------------------------------------------------------------------------------

void QueryDefs::refreshIfStale() const {
    if (!m_db || m_db->closed) return;
    detail::Connection& c = m_db->conn(QStringLiteral("DAO.QueryDefs"));
    const qint64 stamp = c.schemaVersion() * 1000003 + c.totalChanges();
    if (stamp == m_loadedVersion) return;
    std::vector<std::pair<QString, QString>> queries = c.systemValues(QStringLiteral("query"));
    for (const QString& view : c.objectNames(true)) {
        bool known = false;
        for (const auto& q : queries) known = known || q.first.compare(view, Qt::CaseInsensitive) == 0;
        if (!known) queries.emplace_back(view, detail::savedQueryText(c, view));
    }
    std::sort(queries.begin(), queries.end(), [](const auto& a, const auto& b) { return a.first.compare(b.first, Qt::CaseInsensitive) < 0; });
    std::vector<std::unique_ptr<QueryDef>> old = std::move(m_items);
    m_items.clear();
    for (const auto& [name, sql] : queries) {
        std::unique_ptr<QueryDef> qd;
        for (auto& o : old)
            if (o && o->m_name.compare(name, Qt::CaseInsensitive) == 0) qd = std::move(o);
        if (!qd) qd.reset(new QueryDef(m_db, name, sql, true));
        qd->m_name = name;
        qd->m_sql = sql;
        m_items.push_back(std::move(qd));
    }
    for (auto& o : old)
        if (o) m_retired.push_back(std::move(o));
    m_loadedVersion = stamp;
}

void QueryDefs::Refresh() const { refreshIfStale(); }

int QueryDefs::Count() const {
    refreshIfStale();
    return static_cast<int>(m_items.size());
}

QueryDef& QueryDefs::Item(int index) const {
    refreshIfStale();
    if (index < 0 || index >= static_cast<int>(m_items.size())) throw makeError(errItemNotFound, QStringLiteral("DAO.QueryDefs"));
    return *m_items[static_cast<size_t>(index)];
}

QueryDef& QueryDefs::Item(const QString& name) const {
    refreshIfStale();
    for (const auto& q : m_items)
        if (q->m_name.compare(name, Qt::CaseInsensitive) == 0) return *q;
    throw makeError(errItemNotFound, QStringLiteral("DAO.QueryDefs"));
}

bool QueryDefs::contains(const QString& name) const {
    refreshIfStale();
    for (const auto& q : m_items)
        if (q->m_name.compare(name, Qt::CaseInsensitive) == 0) return true;
    return false;
}

void QueryDefs::Delete(const QString& name) {
    detail::removeQuery(*m_db, name);
    refreshIfStale();
}

}  // namespace dao
