#pragma once
// The benchmarks' twin: the same work done with SQLite's C API directly, so that dao_bench can put
// each figure of the layer beside raw SQLite's in the same run. The engine's tests use it too, as
// another program writing the same file. The only file outside platform/ that reaches SQLite.

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace bench {

// One row that RawDatabase::eachRow hands out, read straight from the statement.
class RawRow {
public:
    int count() const;
    bool isNull(int column) const;
    qint64 integer(int column) const;
    double real(int column) const;
    // UTF-8 text, with its length in bytes.
    const char* text(int column, int* bytes = nullptr) const;

private:
    friend class RawDatabase;
    explicit RawRow(sqlite3_stmt* statement) : m_statement(statement) {}
    sqlite3_stmt* m_statement;
};

class RawDatabase {
public:
    explicit RawDatabase(const QString& path);
    ~RawDatabase();
    RawDatabase(const RawDatabase&) = delete;
    RawDatabase& operator=(const RawDatabase&) = delete;

    void exec(const QString& sql);
    // The first column of every row, as 64-bit integers.
    std::vector<qint64> keys(const QString& sql);
    // A table's row ids in their order as the layer reads them: its count and the span of its ids
    // first, the ids written out when they run without a gap, else read one by one.
    std::vector<qint64> tableKeys(const QString& table);
    // Runs sql with ?1 bound to key and reads every column of its rows; returns their byte total.
    qint64 readRows(const QString& sql, qint64 key);
    // Prepares sql afresh, steps once and gives the first column of the first row (-1 for none).
    qint64 firstKey(const QString& sql);
    // Reads every column of every row of sql; returns their byte total.
    qint64 scan(const QString& sql);
    // Steps through the rows of sql, handing each to row; returns how many there were.
    qint64 eachRow(const QString& sql, const std::function<void(const RawRow&)>& row);
    // Runs sql and hands every row to row() as its values (Null, whole numbers as qint64, other
    // numbers as double, text as QString); names receives the column names. Returns how many rows.
    long eachRow(const QString& sql, QStringList* names, const std::function<void(const QVariantList&)>& row);
    // Runs one prepared INSERT per row, with the values row() fills in.
    void insertRows(const QString& sql, int count, const std::function<void(int, QVariantList&)>& row);
    // Runs sql with ?1.. bound to values (whole numbers as integers, the rest as text), prepared
    // once per text and kept, as a program repeating the same statements would; returns the
    // columns of the first row (integers as qint64, the rest as text), empty when there is none.
    QVariantList run(const QString& sql, const QVariantList& values);
    // The check a password-protected file asks for on opening: its stored hash read and the same
    // deliberately slow stretch run on the password in connect.
    bool passwordMatches(const QString& connect);
    // The same check on a hash already read: the stretch alone.
    static bool passwordMatches(const QString& connect, const QString& storedHash);
    // Compiles sql without running it: empty when it is exactly one statement, else SQLite's
    // message (or "more than one statement"). With the layer's functions known, as a test needs.
    QString compileError(const QString& sql);

private:
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_rowStatement = nullptr;   // of readRows, kept while its text stays the same
    QString m_rowSql;
    std::map<QString, sqlite3_stmt*> m_kept;    // of run()
};

// One row as the delimited-text twins write it, replacing line: text in double quotes with its quotes
// doubled, other values as QVariant writes them, Null as nothing, CR LF at the end.
void csvLine(const QVariantList& row, QString& line);

}  // namespace bench
