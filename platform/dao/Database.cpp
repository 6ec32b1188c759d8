#include "Database.h"

#include "Sql.h"

#include "detail/Engine.h"
#include "foreign/ForeignDatabase.h"
#include "foreign/ForeignInto.h"

namespace dao {

namespace {
const QString kSource = QStringLiteral("DAO.Database");

// A SELECT text, as opposed to the name of a table or saved query.
bool isSqlText(const QString& source) {
    const QString s = source.trimmed();
    for (const char* word : {"SELECT", "TRANSFORM", "PARAMETERS", "INSERT", "UPDATE", "DELETE", "CREATE", "ALTER", "DROP", "("}) {
        if (s.startsWith(QLatin1String(word), Qt::CaseInsensitive)) {
            const int n = static_cast<int>(qstrlen(word));
            if (word[0] == '(' || s.size() == n || !s[n].isLetterOrNumber()) return true;
        }
    }
    return false;
}
}  // namespace

Database::Database(std::shared_ptr<detail::DatabaseState> state) : m_state(std::move(state)) {
    m_state->owner = this;
    m_tableDefs.m_db = m_state.get();
    m_queryDefs.m_db = m_state.get();
}

Database::~Database() {
    m_state->owner = nullptr;
    try {
        Close();
    } catch (...) {
    }
}

detail::DatabaseState& Database::state() const {
    m_state->conn(kSource);
    return *m_state;
}

QString Database::Name() const { return m_state->name; }
QString Database::Connect() const { return m_state->connect; }
bool Database::Updatable() const { return !m_state->readOnly && m_state->connection && !m_state->connection->readOnlyFile(); }
bool Database::isOpen() const { return !m_state->closed; }

void Database::Execute(const QString& sql, ExecuteOptions options) { Execute(sql, {}, options.value); }

void Database::Execute(const QString& sql, const QVariantList& parameters, int options) {
    // SELECT ... INTO another program's file, its target written in the statement, goes to that
    // kind's writer with the target as values; the select itself runs as any other.
    // A saved query named alone runs its text, which may be such a statement too.
    detail::DatabaseState& db = state();
    if (foreign::executeForeignInto(*this, detail::actionText(db.conn(), sql), parameters, &m_state->recordsAffected)) return;
    detail::executeAction(state(), sql, parameters, options);
}

long Database::RecordsAffected() const { return m_state->recordsAffected; }

std::unique_ptr<Recordset> Database::OpenRecordset(const QString& source, int type, int options) {
    detail::DatabaseState& db = state();
    if (isSqlText(source)) {
        if (type == dbOpenTable) throw makeError(errInvalidOperation, QStringLiteral("DAO.Recordset"));
        detail::RecordsetSource s;
        s.name = source;
        s.jetSql = source;
        return adoptRecordset(s, type, options);
    }
    // A name is the table's as written: " census" is no name of census.
    QString name = source;
    if (name.startsWith(QLatin1Char('[')) && name.endsWith(QLatin1Char(']'))) name = name.mid(1, name.size() - 2);
    if (const detail::TableInfo* info = db.conn().table(name); info && !info->view) return openTable(*info, source, type, options);
    const QString saved = detail::savedQueryText(db.conn(), name);
    if (saved.isEmpty()) throw tableNotFound(name);
    if (type == dbOpenTable) throw makeError(errInvalidOperation, QStringLiteral("DAO.Recordset"));
    detail::RecordsetSource s;
    s.name = source;
    s.jetSql = saved;
    return adoptRecordset(s, type, options);
}

std::unique_ptr<Recordset> Database::OpenTable(const QString& name, int type, int options) {
    const detail::TableInfo* info = state().conn().table(name);
    if (!info || info->view) throw tableNotFound(name);
    return openTable(*info, name, type, options);
}

std::unique_ptr<Recordset> Database::openTable(const detail::TableInfo& info, const QString& source, int type, int options) {
    detail::RecordsetSource s;
    s.name = source;
    if (type == dbOpenDefault || type == dbOpenTable) s.table = info.name;
    else s.jetSql = QStringLiteral("SELECT * FROM ") + quoteName(info.name);
    return adoptRecordset(s, type, options);
}

std::unique_ptr<Recordset> Database::adoptRecordset(const detail::RecordsetSource& source, int type, int options) {
    std::unique_ptr<Recordset> rs(new Recordset(m_state, source, type, options));
    m_state->recordsets.push_back(rs.get());
    return rs;
}

DaoError Database::tableNotFound(const QString& name) const {
    // Another program's files name a table they lack as an object not found.
    return makeError(foreign::ForeignDatabase::isForeignConnect(m_state->connect) ? errObjectNotFound : errInputTableNotFound, kSource, {name});
}

std::unique_ptr<Recordset> Database::OpenRecordset(const QString& sql, const QVariantList& parameters, int type, int options) {
    state();
    if (type == dbOpenTable) throw makeError(errInvalidOperation, QStringLiteral("DAO.Recordset"));
    detail::RecordsetSource s;
    s.name = sql;
    s.jetSql = sql;
    s.parameters = parameters;
    return adoptRecordset(s, type, options);
}

dao::TableDefs& Database::TableDefs() {
    state();
    return m_tableDefs;
}

dao::QueryDefs& Database::QueryDefs() {
    state();
    return m_queryDefs;
}

std::unique_ptr<TableDef> Database::CreateTableDef(const QString& name) {
    state();
    return std::make_unique<TableDef>(name);
}

QueryDef& Database::CreateQueryDef(const QString& name, const QString& sql) {
    detail::DatabaseState& db = state();
    if (name.isEmpty()) {
        if (!sql.trimmed().isEmpty()) detail::checkStatement(sql, db.conn().path());
        db.temporaryQueries.push_back(std::unique_ptr<QueryDef>(new QueryDef(&db, QString(), sql, false)));
        return *db.temporaryQueries.back();
    }
    detail::storeQuery(db, name, sql, false);
    return m_queryDefs.Item(name);
}

void Database::NewPassword(const QString& oldPassword, const QString& newPassword) {
    detail::DatabaseState& db = state();
    db.requireWritable();
    detail::Connection& c = db.conn();
    const QString stored = c.systemValue(QStringLiteral("password"), QString());
    const bool matches = stored.isEmpty() ? oldPassword.isEmpty() : detail::passwordMatches(oldPassword, stored);
    if (!matches) throw makeError(errInvalidPassword, kSource);
    if (newPassword.isEmpty()) c.removeSystemValue(QStringLiteral("password"), QString());
    else c.setSystemValue(QStringLiteral("password"), QString(), detail::hashPassword(newPassword));
}

QStringList Database::IntegrityCheck() {
    detail::Connection& c = state().conn();
    QStringList faults;
    try {
        detail::Stmt check(c, QStringLiteral("PRAGMA integrity_check"), false, detail::ErrorContext::Query, kSource);
        while (check.step()) {
            const QString line = check.text(0);
            if (line != QLatin1String("ok")) faults << line;
        }
    } catch (const DaoError& e) {
        faults << QString::number(e.number) + QLatin1Char(' ') + e.description;
    }
    return faults;
}

void Database::Close() {
    if (!m_state || m_state->closed) return;
    // The engine closes every recordset of a database with it.
    const std::vector<Recordset*> open = m_state->recordsets;
    for (Recordset* rs : open) rs->Close();
    m_state->closed = true;
    m_state->connection.reset();
}

// Inside a workspace transaction the lock is this savepoint. It cannot be the Savepoint guard: the
// database may be closed while the lock lives, and the outermost lock is a transaction of its own.
const QString kWriteLockSavepoint = QStringLiteral("dao_writelock");

WriteLock::WriteLock(Database& database) : m_state(database.m_state) {
    detail::Connection& c = m_state->conn(kSource);
    m_state->requireWritable(kSource);
    m_outermost = !c.inTransaction();
    if (m_outermost) c.yieldToWaiting();
    if (m_outermost) c.exec(QStringLiteral("BEGIN IMMEDIATE"), detail::ErrorContext::Action, kSource);
    else c.beginSavepoint(kWriteLockSavepoint, detail::ErrorContext::Action, kSource);
}

WriteLock::~WriteLock() {
    if (!m_open || m_state->closed || !m_state->connection) return;
    try {
        if (m_outermost) {
            m_state->connection->exec(QStringLiteral("ROLLBACK"));
        } else {
            m_state->connection->rollbackSavepoint(kWriteLockSavepoint);
        }
    } catch (const DaoError&) {
        // A failed rollback leaves the file as SQLite left it; a destructor has no one to tell.
    }
}

void WriteLock::commit() {
    if (!m_open) return;
    detail::Connection& c = m_state->conn(kSource);
    if (m_outermost) c.exec(QStringLiteral("COMMIT"), detail::ErrorContext::Action, kSource);
    else c.releaseSavepoint(kWriteLockSavepoint, detail::ErrorContext::Action, kSource);
    m_open = false;
}

}  // namespace dao
