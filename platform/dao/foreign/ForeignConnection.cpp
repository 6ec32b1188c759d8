// A foreign database behind the layer's Connection: an in-memory SQLite database whose tables are
// virtual tables over the back end's tables, so that table definitions, every kind of recordset, Find
// and criteria work on them as on the engine's own tables, and rows are read only when asked for.
//
// Each virtual table is made with the number of its table in the back end's list, never with the
// table's name; the name appears in the schema only as a quoted identifier. The tables declare no way
// to change a row, and the database is opened read-only, so every write raises 3027.

#include "../detail/Engine.h"
#include "../detail/SqliteApi.h"
#include "ForeignDatabase.h"

#include <QDate>
#include <QDateTime>

#include <cmath>
#include <cstdio>

namespace dao::detail {

namespace {

const char* const kModule = "dao_foreign";

// The back end and its tables, owned by the SQLite connection through the module.
struct ForeignSource {
    std::unique_ptr<foreign::ForeignDatabase> database;
    std::vector<std::unique_ptr<foreign::ForeignTable>> tables;
};

struct ForeignVtab : sqlite3_vtab {
    foreign::ForeignTable* table = nullptr;
};

struct ForeignCursor : sqlite3_vtab_cursor {
    long row = 0;
    long end = 0;
    bool loaded = false;
    QVariantList values;
};

foreign::ForeignTable* tableOf(sqlite3_vtab_cursor* cursor) { return static_cast<ForeignVtab*>(cursor->pVtab)->table; }

void setError(sqlite3_vtab* vtab, const DaoError& e) {
    sqlite3_free(vtab->zErrMsg);
    vtab->zErrMsg = sqlite3_mprintf("%s", e.description.toUtf8().constData());
}

int connect(sqlite3* db, void* aux, int argc, const char* const* argv, sqlite3_vtab** vtab, char** error) {
    auto* source = static_cast<ForeignSource*>(aux);
    const long index = argc > 3 ? QByteArray(argv[3]).toLong() : -1;
    if (index < 0 || index >= static_cast<long>(source->tables.size())) {
        *error = sqlite3_mprintf("no such foreign table");
        return SQLITE_ERROR;
    }
    foreign::ForeignTable* table = source->tables[static_cast<size_t>(index)].get();
    QStringList columns;
    for (const auto& f : table->fields()) columns << quoteIdentifier(f.name) + QLatin1Char(' ') + declaredType(f.type, f.size);
    const QByteArray schema = (QStringLiteral("CREATE TABLE x(") + columns.join(QStringLiteral(", ")) + QLatin1Char(')')).toUtf8();
    const int rc = sqlite3_declare_vtab(db, schema.constData());
    if (rc != SQLITE_OK) return rc;
    auto* v = new ForeignVtab();
    v->table = table;
    *vtab = v;
    return SQLITE_OK;
}

int disconnect(sqlite3_vtab* vtab) {
    delete static_cast<ForeignVtab*>(vtab);
    return SQLITE_OK;
}

// A row found by its row id (row number + 1), the rows between two row ids (as a recordset reads a
// block of a table in its own order), or every row in order. idxNum says which constraints were
// taken, in the order of their values: kEqual alone, or any of the bounds.
enum : int { kEqual = 1, kAtLeast = 2, kAbove = 4, kAtMost = 8, kBelow = 16 };

int bestIndex(sqlite3_vtab*, sqlite3_index_info* info) {
    for (int i = 0; i < info->nConstraint; ++i) {
        const auto& c = info->aConstraint[i];
        if (c.usable && c.iColumn == -1 && c.op == SQLITE_INDEX_CONSTRAINT_EQ) {
            info->aConstraintUsage[i].argvIndex = 1;
            info->aConstraintUsage[i].omit = 1;
            info->idxNum = kEqual;
            info->estimatedCost = 1;
            info->estimatedRows = 1;
            info->idxFlags = SQLITE_INDEX_SCAN_UNIQUE;
            return SQLITE_OK;
        }
    }
    // Bounds narrow the rows read; SQLite still checks them, so a bound that is no number only
    // leaves the rows unnarrowed.
    info->idxNum = 0;
    int taken[5] = {-1, -1, -1, -1, -1};   // the constraint of each bound, in the order filter reads them
    for (int i = 0; i < info->nConstraint; ++i) {
        const auto& c = info->aConstraint[i];
        if (!c.usable || c.iColumn != -1) continue;
        int bound = -1;
        switch (c.op) {
        case SQLITE_INDEX_CONSTRAINT_GE: bound = 1; break;
        case SQLITE_INDEX_CONSTRAINT_GT: bound = 2; break;
        case SQLITE_INDEX_CONSTRAINT_LE: bound = 3; break;
        case SQLITE_INDEX_CONSTRAINT_LT: bound = 4; break;
        default: continue;
        }
        if (taken[bound] < 0) taken[bound] = i;
    }
    int argument = 0;
    for (int bound = 1; bound <= 4; ++bound) {
        if (taken[bound] < 0) continue;
        info->idxNum |= 1 << bound;
        info->aConstraintUsage[taken[bound]].argvIndex = ++argument;
    }
    info->estimatedCost = argument == 0 ? 1e6 : argument == 1 ? 5e5 : 1e3;
    if (info->nOrderBy == 1 && info->aOrderBy[0].iColumn == -1 && !info->aOrderBy[0].desc) info->orderByConsumed = 1;
    return SQLITE_OK;
}

int openCursor(sqlite3_vtab*, sqlite3_vtab_cursor** cursor) {
    *cursor = new ForeignCursor();
    return SQLITE_OK;
}

int closeCursor(sqlite3_vtab_cursor* cursor) {
    delete static_cast<ForeignCursor*>(cursor);
    return SQLITE_OK;
}

int filter(sqlite3_vtab_cursor* cursor, int idxNum, const char*, int, sqlite3_value** argv) {
    auto* c = static_cast<ForeignCursor*>(cursor);
    c->loaded = false;
    try {
        const long count = tableOf(cursor)->rowCount();
        if (idxNum == kEqual) {
            const sqlite3_int64 id = sqlite3_value_int64(argv[0]);
            const bool there = sqlite3_value_numeric_type(argv[0]) == SQLITE_INTEGER && id >= 1 && id <= count;
            c->row = there ? static_cast<long>(id - 1) : 0;
            c->end = there ? c->row + 1 : 0;
        } else {
            // Row ids run from 1 to count; the bounds cut that range to [first, last].
            double first = 1;
            double last = static_cast<double>(count);
            int argument = 0;
            for (const int bound : {kAtLeast, kAbove, kAtMost, kBelow}) {
                if (!(idxNum & bound)) continue;
                sqlite3_value* v = argv[argument++];
                const int type = sqlite3_value_numeric_type(v);
                if (type != SQLITE_INTEGER && type != SQLITE_FLOAT) continue;
                const double x = sqlite3_value_double(v);
                if (bound == kAtLeast) first = std::max(first, std::ceil(x));
                else if (bound == kAbove) first = std::max(first, std::floor(x) + 1);
                else if (bound == kAtMost) last = std::min(last, std::floor(x));
                else last = std::min(last, std::ceil(x) - 1);
            }
            first = std::min(first, static_cast<double>(count) + 1);
            c->row = static_cast<long>(first - 1);
            c->end = first <= last ? static_cast<long>(last) : c->row;
        }
    } catch (const DaoError& e) {
        setError(cursor->pVtab, e);
        return SQLITE_IOERR;
    }
    return SQLITE_OK;
}

int next(sqlite3_vtab_cursor* cursor) {
    auto* c = static_cast<ForeignCursor*>(cursor);
    ++c->row;
    c->loaded = false;
    return SQLITE_OK;
}

int eof(sqlite3_vtab_cursor* cursor) {
    const auto* c = static_cast<ForeignCursor*>(cursor);
    return c->row >= c->end;
}

int column(sqlite3_vtab_cursor* cursor, sqlite3_context* context, int n) {
    auto* c = static_cast<ForeignCursor*>(cursor);
    if (!c->loaded) {
        try {
            c->values = tableOf(cursor)->row(c->row);
        } catch (const DaoError& e) {
            setError(cursor->pVtab, e);
            return SQLITE_IOERR;
        }
        c->loaded = true;
    }
    static const QVariant kNull;
    const QVariant& v = n >= 0 && n < c->values.size() ? c->values[n] : kNull;
    if (v.isNull()) {
        sqlite3_result_null(context);
        return SQLITE_OK;
    }
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: sqlite3_result_double(context, v.toDouble()); break;
    case QMetaType::Bool: sqlite3_result_int64(context, v.toBool() ? -1 : 0); break;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong: sqlite3_result_int64(context, v.toLongLong()); break;
    case QMetaType::QDate: {
        // The engine's text of a day at midnight, made without a QDateTime (whose local time asks
        // the system for its time zone at every value).
        const QDate d = v.toDate();
        char text[32];
        const int length = std::snprintf(text, sizeof text, "%04d-%02d-%02d 00:00:00", d.year(), d.month(), d.day());
        sqlite3_result_text(context, text, length, SQLITE_TRANSIENT);
        break;
    }
    case QMetaType::QDateTime: {
        const QByteArray text = isoDateTime(v.toDateTime()).toUtf8();
        sqlite3_result_text(context, text.constData(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        break;
    }
    case QMetaType::QByteArray: {
        const QByteArray bytes = v.toByteArray();
        sqlite3_result_blob(context, bytes.constData(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
        break;
    }
    default: {
        const QByteArray text = v.toString().toUtf8();
        sqlite3_result_text(context, text.constData(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        break;
    }
    }
    return SQLITE_OK;
}

int rowid(sqlite3_vtab_cursor* cursor, sqlite3_int64* id) {
    *id = static_cast<ForeignCursor*>(cursor)->row + 1;
    return SQLITE_OK;
}

sqlite3_module makeModule() {
    sqlite3_module m{};
    m.iVersion = 1;
    m.xCreate = connect;
    m.xConnect = connect;
    m.xBestIndex = bestIndex;
    m.xDisconnect = disconnect;
    m.xDestroy = disconnect;
    m.xOpen = openCursor;
    m.xClose = closeCursor;
    m.xFilter = filter;
    m.xNext = next;
    m.xEof = eof;
    m.xColumn = column;
    m.xRowid = rowid;
    return m;
}

const sqlite3_module kForeignModule = makeModule();

}  // namespace

std::shared_ptr<Connection> Connection::openForeign(std::unique_ptr<foreign::ForeignDatabase> database) {
    const QString source = QStringLiteral("DAO.Workspace");
    std::shared_ptr<Connection> c(new Connection);
    c->m_readOnlyFile = true;
    const int rc = sqlite3_open_v2(":memory:", &c->m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) c->raise(rc, ErrorContext::Open, source);
    OpenRequest request;
    request.readOnly = true;
    c->configure(request);

    auto* owned = new ForeignSource;
    owned->database = std::move(database);
    if (sqlite3_create_module_v2(c->m_db, kModule, &kForeignModule, owned,
                                 [](void* p) { delete static_cast<ForeignSource*>(p); }) != SQLITE_OK)
        c->raise(sqlite3_errcode(c->m_db), ErrorContext::Open, source);

    // A file that is not a table of its kind stays out of the list; opening it by name says so (3011).
    for (const QString& name : owned->database->tableNames()) {
        try {
            owned->tables.push_back(owned->database->openTable(name));
        } catch (const DaoError&) {
            continue;
        }
        const QString number = QString::number(owned->tables.size() - 1);
        try {
            c->exec(QStringLiteral("CREATE VIRTUAL TABLE main.") + quoteIdentifier(name) + QStringLiteral(" USING ") +
                        QLatin1String(kModule) + QLatin1Char('(') + number + QLatin1Char(')'),
                    ErrorContext::Open, source);
        } catch (const DaoError&) {
            // A name SQLite keeps for itself, or one that two files share in another case: the
            // first file of the name is the table.
        }
    }
    return c;
}

}  // namespace dao::detail
