/*
 * Drives SQLite's C API directly for the benchmarks and tests. RawDatabase owns one connection,
 * opened read-write with the layer's text collation registered, and each method prepares, binds,
 * steps and reads in the plainest way a program would. Most methods prepare a statement per call
 * through the Prepared guard. readRows keeps one statement while its text repeats, and run() keeps
 * one per distinct text in m_kept; the destructor finalizes both kinds before the connection
 * closes. Reading methods total the bytes they read so the work counts, eachRow hands rows out as
 * RawRow views or QVariant lists, and csvLine formats such a list as one delimited line.
 */
#include "RawSqliteTwin.h"

#include "dao/detail/Engine.h"
#include "dao/TextCollation.h"

#include <QByteArray>

#include <sqlite3.h>

#include <algorithm>
#include <numeric>

#include <stdexcept>

namespace bench {

namespace {

// Owns one prepared statement for the length of a scope. A failed prepare throws from the
// constructor, and copies are deleted so no two guards finalize the same statement.
class Prepared {
public:
    Prepared(sqlite3* db, const QString& sql) {
        const QByteArray utf8 = sql.toUtf8();
        // The byte length is passed so SQLite need not look for the terminating nul. The tail is
        // not asked for, so only the first statement of sql is compiled.
        if (sqlite3_prepare_v2(db, utf8.constData(), static_cast<int>(utf8.size()), &m_stmt, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
    }
    ~Prepared() { sqlite3_finalize(m_stmt); }
    Prepared(const Prepared&) = delete;
    Prepared& operator=(const Prepared&) = delete;
    sqlite3_stmt* get() const { return m_stmt; }

private:
    sqlite3_stmt* m_stmt = nullptr;
};

// Reads every column of the current row and totals a rough byte count. An integer counts 8 when it
// is nonzero and 0 when it is zero. Every other type is read as text and counts its UTF-8 length,
// and a Null (no text pointer) counts 0. For example, the row (42, 'abc', NULL) counts 8 + 3 + 0 =
// 11.
qint64 readColumns(sqlite3_stmt* s) {
    qint64 bytes = 0;
    const int n = sqlite3_column_count(s);
    for (int i = 0; i < n; ++i) {
        if (sqlite3_column_type(s, i) == SQLITE_INTEGER) {
            bytes += sqlite3_column_int64(s, i) != 0 ? 8 : 0;
        } else {
            const unsigned char* text = sqlite3_column_text(s, i);
            bytes += text ? sqlite3_column_bytes(s, i) : 0;
        }
    }
    return bytes;
}

// Binds values to ?1, ?2, … in order, since SQLite's parameters start at 1. Int and LongLong bind
// as 64-bit integers, and every other type binds as the text of QVariant::toString.
// SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because text is destroyed at the
// end of each iteration.
void bindAll(sqlite3_stmt* s, const QVariantList& values) {
    for (int k = 0; k < values.size(); ++k) {
        const QVariant& v = values[k];
        if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong) {
            sqlite3_bind_int64(s, k + 1, v.toLongLong());
        } else {
            const QByteArray text = v.toString().toUtf8();
            sqlite3_bind_text(s, k + 1, text.constData(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        }
    }
}

}  // namespace

RawDatabase::RawDatabase(const QString& path) {
    const QByteArray file = path.toUtf8();
    if (sqlite3_open_v2(file.constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK)
        throw std::runtime_error("cannot open the database");
    // Opened without SQLite's mutexes, as the engine opens its files (one thread uses each).
    // Our files declare their text columns with the layer's collation, which any reader must know.
    if (dao::detail::registerTextCollation(m_db) != SQLITE_OK) throw std::runtime_error("cannot register the collation");
    exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
    exec(QStringLiteral("PRAGMA synchronous=FULL"));
}

// Every kept statement and the per-key statement are finalized before the connection is closed.
// sqlite3_finalize on a null m_rowStatement, left when readRows was never called, does nothing.
RawDatabase::~RawDatabase() {
    for (auto& [sql, statement] : m_kept) sqlite3_finalize(statement);
    sqlite3_finalize(m_rowStatement);
    sqlite3_close_v2(m_db);
}

// Runs one or more statements with no row callback. SQLite's message is copied into the exception
// before sqlite3_free releases it.
void RawDatabase::exec(const QString& sql) {
    char* message = nullptr;
    if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &message) != SQLITE_OK) {
        const std::string text = message ? message : "error";
        sqlite3_free(message);
        throw std::runtime_error(text);
    }
}

// Collects column 0 of each row, stepping until SQLite stops answering SQLITE_ROW.
std::vector<qint64> RawDatabase::keys(const QString& sql) {
    Prepared s(m_db, sql);
    std::vector<qint64> out;
    while (sqlite3_step(s.get()) == SQLITE_ROW) out.push_back(sqlite3_column_int64(s.get(), 0));
    return out;
}

// Example: 5 rows with ids 10 to 14 give 14 − 10 = 4 = 5 − 1, so iota fills in ids 10…14 without a
// second query. Ids 10, 11 and 15 (3 rows spanning 5) fall through to reading each rowid in order.
// An empty table has count 0 and Null min and max, read as 0, so it falls through and the second
// query returns nothing.
std::vector<qint64> RawDatabase::tableKeys(const QString& table) {
    std::vector<qint64> out;
    {
        Prepared s(m_db, QStringLiteral("SELECT (SELECT count(*) FROM \"%1\"), (SELECT min(rowid) FROM \"%1\"), "
                                        "(SELECT max(rowid) FROM \"%1\")").arg(table));
        if (sqlite3_step(s.get()) != SQLITE_ROW) return out;
        const qint64 rows = sqlite3_column_int64(s.get(), 0);
        const qint64 low = sqlite3_column_int64(s.get(), 1);
        const qint64 high = sqlite3_column_int64(s.get(), 2);
        if (rows > 0 && high - low == rows - 1) {
            out.resize(static_cast<size_t>(rows));
            std::iota(out.begin(), out.end(), low);
            return out;
        }
        out.reserve(static_cast<size_t>(std::max<qint64>(rows, 0)));
    }
    Prepared s(m_db, QStringLiteral("SELECT rowid FROM \"%1\" ORDER BY rowid").arg(table));
    while (sqlite3_step(s.get()) == SQLITE_ROW) out.push_back(sqlite3_column_int64(s.get(), 0));
    return out;
}

qint64 RawDatabase::readRows(const QString& sql, qint64 key) {
    // Prepared once per text, as a program reading rows by id would.
    if (m_rowSql != sql) {
        sqlite3_finalize(m_rowStatement);
        // The pointer is cleared before preparing, so a failed prepare leaves no finalized pointer
        // behind. m_rowSql is set only on success, so the next call tries the prepare again.
        m_rowStatement = nullptr;
        const QByteArray utf8 = sql.toUtf8();
        if (sqlite3_prepare_v2(m_db, utf8.constData(), static_cast<int>(utf8.size()), &m_rowStatement, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(m_db));
        m_rowSql = sql;
    }
    // Only ?1 is bound. The reset after the rows lets the next call bind a new key on the same
    // statement.
    sqlite3_bind_int64(m_rowStatement, 1, key);
    qint64 bytes = 0;
    while (sqlite3_step(m_rowStatement) == SQLITE_ROW) bytes += readColumns(m_rowStatement);
    sqlite3_reset(m_rowStatement);
    return bytes;
}

// Only the first step is taken; the Prepared guard finalizes the statement whatever rows remain.
qint64 RawDatabase::firstKey(const QString& sql) {
    Prepared s(m_db, sql);
    return sqlite3_step(s.get()) == SQLITE_ROW ? sqlite3_column_int64(s.get(), 0) : -1;
}

qint64 RawDatabase::scan(const QString& sql) {
    Prepared s(m_db, sql);
    qint64 bytes = 0;
    while (sqlite3_step(s.get()) == SQLITE_ROW) bytes += readColumns(s.get());
    return bytes;
}

int RawRow::count() const { return sqlite3_column_count(m_statement); }
bool RawRow::isNull(int column) const { return sqlite3_column_type(m_statement, column) == SQLITE_NULL; }
qint64 RawRow::integer(int column) const { return sqlite3_column_int64(m_statement, column); }
double RawRow::real(int column) const { return sqlite3_column_double(m_statement, column); }
const char* RawRow::text(int column, int* bytes) const {
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    if (bytes) *bytes = sqlite3_column_bytes(m_statement, column);
    return t ? t : "";
}

qint64 RawDatabase::eachRow(const QString& sql, const std::function<void(const RawRow&)>& row) {
    Prepared s(m_db, sql);
    qint64 count = 0;
    // r is a view of the statement itself, so what the callback reads is the row just stepped, and
    // it is valid only during that call.
    const RawRow r(s.get());
    while (sqlite3_step(s.get()) == SQLITE_ROW) {
        row(r);
        ++count;
    }
    return count;
}

long RawDatabase::eachRow(const QString& sql, QStringList* names, const std::function<void(const QVariantList&)>& row) {
    Prepared s(m_db, sql);
    // Column names are read before the first step, since SQLite knows them once the statement is
    // prepared. names is cleared first, so it holds only this statement's names.
    const int columns = sqlite3_column_count(s.get());
    if (names) {
        names->clear();
        for (int i = 0; i < columns; ++i) *names << QString::fromUtf8(sqlite3_column_name(s.get(), i));
    }
    long count = 0;
    QVariantList values;
    while (sqlite3_step(s.get()) == SQLITE_ROW) {
        values.clear();
        for (int i = 0; i < columns; ++i) {
            switch (sqlite3_column_type(s.get(), i)) {
            case SQLITE_NULL: values << QVariant(); break;
            case SQLITE_INTEGER: values << static_cast<qint64>(sqlite3_column_int64(s.get(), i)); break;
            case SQLITE_FLOAT: values << sqlite3_column_double(s.get(), i); break;
            default:
                // Text and blobs are read as text with their exact byte length, so bytes after an
                // embedded nul are kept.
                values << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s.get(), i)), sqlite3_column_bytes(s.get(), i));
            }
        }
        row(values);
        ++count;
    }
    return count;
}

// The same statement serves every row. row(i, values) fills a cleared list and bindAll binds it.
// The step must answer SQLITE_DONE or the call throws, and the reset readies the statement for the
// next row. Bindings are not cleared between rows, so a parameter that the next row leaves unbound
// keeps its previous value.
void RawDatabase::insertRows(const QString& sql, int count, const std::function<void(int, QVariantList&)>& row) {
    Prepared s(m_db, sql);
    QVariantList values;
    for (int i = 0; i < count; ++i) {
        values.clear();
        row(i, values);
        bindAll(s.get(), values);
        if (sqlite3_step(s.get()) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(m_db));
        sqlite3_reset(s.get());
    }
}

QVariantList RawDatabase::run(const QString& sql, const QVariantList& values) {
    // m_kept[sql] creates an entry on first sight and returns a reference to it, so the prepare
    // stores straight into the map.
    sqlite3_stmt*& s = m_kept[sql];
    if (!s) {
        const QByteArray utf8 = sql.toUtf8();
        if (sqlite3_prepare_v2(m_db, utf8.constData(), static_cast<int>(utf8.size()), &s, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(m_db));
    }
    bindAll(s, values);
    QVariantList first;
    int rc = sqlite3_step(s);
    // Only the first row's columns are converted, and floats come through the default branch as
    // text. Any further rows are still stepped and read by readColumns, so all the statement's
    // work is done.
    if (rc == SQLITE_ROW) {
        for (int i = 0; i < sqlite3_column_count(s); ++i) {
            switch (sqlite3_column_type(s, i)) {
            case SQLITE_INTEGER: first << QVariant(static_cast<qint64>(sqlite3_column_int64(s, i))); break;
            case SQLITE_NULL: first << QVariant(); break;
            default: first << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, i)));
            }
        }
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) readColumns(s);
    }
    // Reset and cleared bindings come before the error check, so the kept statement is ready for
    // the next call even when this one throws.
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    if (rc != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(m_db));
    return first;
}

bool RawDatabase::passwordMatches(const QString& connect) {
    // Reads the stored value through run(), so the lookup statement is prepared once and kept. The
    // result is false when no row holds a value.
    const QVariantList stored = run(QStringLiteral("SELECT Value FROM \"DaoSystem\" WHERE Kind = ?1 AND Name = ?2"),
                                    {QStringLiteral("password"), QString()});
    return !stored.isEmpty() && passwordMatches(connect, stored.front().toString());
}

bool RawDatabase::passwordMatches(const QString& connect, const QString& storedHash) {
    return dao::detail::passwordMatches(dao::detail::passwordFromConnect(connect), storedHash);
}

QString RawDatabase::compileError(const QString& sql) {
    // Registers the layer's functions on this connection first, so statements calling them
    // compile.
    dao::detail::registerFunctions(m_db);
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt* statement = nullptr;
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v2(m_db, utf8.constData(), static_cast<int>(utf8.size()), &statement, &tail);
    // The statement is finalized at once; only the prepare's result and its tail matter.
    sqlite3_finalize(statement);
    if (rc != SQLITE_OK) return QString::fromUtf8(sqlite3_errmsg(m_db));
    // Example: 'SELECT 1; SELECT 2' leaves the tail ' SELECT 2', which is not blank after
    // trimming, so the answer is "more than one statement". 'SELECT 1;  ' leaves only spaces and
    // gives an empty answer.
    if (!QByteArray(tail, utf8.constData() + utf8.size() - tail).trimmed().isEmpty())
        return QStringLiteral("more than one statement");
    return {};
}

// Example: the row ('say "hi"', 3, Null) gives "say ""hi""",3, followed by CR LF. A Null still
// gets its comma, so every line has the same number of fields.
void csvLine(const QVariantList& row, QString& line) {
    line.clear();
    for (qsizetype i = 0; i < row.size(); ++i) {
        if (i) line += QLatin1Char(',');
        const QVariant& v = row[i];
        if (v.isNull()) continue;
        if (v.typeId() == QMetaType::QString) line += QLatin1Char('"') + v.toString().replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
        else line += v.toString();
    }
    line += QStringLiteral("\r\n");
}

}  // namespace bench
