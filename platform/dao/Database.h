#pragma once
// Database: one open database file, and the engine-level functions that open, create and compact.
//
// Files keep the names the windows give them (Ruravar.mdb, Gencivil.mdb, ...) and are SQLite 3
// databases. All Database objects on one file in this process share one SQLite connection, and no
// statement stays open between calls, so several windows may hold the same file open at once.
//
// SQL given to Execute, OpenRecordset and saved queries is the engine's dialect (bracketed names,
// Like with * ? # [..], #m/d/yyyy# dates, &, True/False, Delete * from, SELECT ... INTO,
// INSERT INTO ... IN 'path' or [;database=path].table, ALTER TABLE, Top n, the built-in functions);
// the layer translates it, and one call never runs more than one statement.

#include "Constants.h"
#include "DaoError.h"
#include "Field.h"
#include "QueryDef.h"
#include "Recordset.h"
#include "TableDef.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>

namespace dao {

class Workspace;
namespace foreign {
class SelectStream;
}
namespace detail {
struct DatabaseState;
struct RecordsetSource;
struct TableInfo;
}

// Execute's options, a sum of the db... constants. Made from an int only by a constructor, so that a
// braced lone number meant as the one bound value ({key}) is refused as ambiguous by the compiler
// instead of being taken for the options with the ? left unbound.
struct ExecuteOptions {
    ExecuteOptions(int options = 0) : value(options) {}  // NOLINT(google-explicit-constructor): 0, dbFailOnError
    int value;
};

class Database {
public:
    ~Database();   // closes the database and every recordset still open on it
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    QString Name() const;             // the path as opened
    QString Connect() const;
    bool Updatable() const;           // false when opened read-only

    // Runs one action statement (UPDATE, DELETE, INSERT, SELECT ... INTO, CREATE, ALTER, DROP) or a
    // saved action query by name. Without dbFailOnError a row that breaks a rule (duplicate key,
    // size, Null) is passed over and the rest are changed, as the engine did; with it the whole
    // statement is undone and its error raised. Errors of the statement itself always raise.
    void Execute(const QString& sql, ExecuteOptions options = {});
    // The same with bound values for the ? marks of the text.
    void Execute(const QString& sql, const QVariantList& parameters, int options = 0);
    long RecordsAffected() const;

    // A table name, a saved query name or a SELECT text: for the program's own sources.
    std::unique_ptr<Recordset> OpenRecordset(const QString& source, int type = dbOpenDefault, int options = 0);
    // A table by its name exactly as given, for names that come from files (a table of a file, a
    // caption, a file's name): whatever the name holds (blanks, brackets, quotes, SQL words), it is
    // only looked up as a table, never read as SQL or as a saved query. 3078 when the database has
    // no such table (3011 for another program's files).
    std::unique_ptr<Recordset> OpenTable(const QString& name, int type = dbOpenDefault, int options = 0);
    std::unique_ptr<Recordset> OpenRecordset(const QString& sql, const QVariantList& parameters,
                                             int type = dbOpenDynaset, int options = 0);

    dao::TableDefs& TableDefs();
    TableDef& TableDefs(int index) { return TableDefs().Item(index); }
    TableDef& TableDefs(const QString& name) { return TableDefs().Item(name); }
    dao::QueryDefs& QueryDefs();
    QueryDef& QueryDefs(int index) { return QueryDefs().Item(index); }
    QueryDef& QueryDefs(const QString& name) { return QueryDefs().Item(name); }

    std::unique_ptr<TableDef> CreateTableDef(const QString& name = {});
    // A named query is stored at once and joins QueryDefs; an unnamed one is temporary and lives
    // until the database closes.
    QueryDef& CreateQueryDef(const QString& name = {}, const QString& sql = {});

    // Changes the database password ("" for none); the old one must match (3031).
    void NewPassword(const QString& oldPassword, const QString& newPassword);

    // The engine's check of the whole file: empty when it is sound, else each fault it found (a
    // file too damaged to be read through gives the error that stopped the check).
    QStringList IntegrityCheck();

    void Close();                     // closing twice is harmless
    bool isOpen() const;

private:
    friend class Workspace;
    friend class WriteLock;
    friend class Lookup;
    friend class foreign::SelectStream;
    explicit Database(std::shared_ptr<detail::DatabaseState> state);
    detail::DatabaseState& state() const;
    std::unique_ptr<Recordset> openTable(const detail::TableInfo& info, const QString& source, int type, int options);
    std::unique_ptr<Recordset> adoptRecordset(const detail::RecordsetSource& source, int type, int options);
    DaoError tableNotFound(const QString& name) const;

    std::shared_ptr<detail::DatabaseState> m_state;
    dao::TableDefs m_tableDefs;
    dao::QueryDefs m_queryDefs;
};

// Holds the file's write lock from construction to commit(), so that reading a record and writing
// it back (the next record key) cannot interleave with another program doing the same. Another
// writer is waited for as by any statement (3218 when it keeps the lock too long); a program that
// takes it again and again lets one that waits for it have its turn first. Inside a
// workspace transaction it is a savepoint, and the transaction's own locks decide. Without commit()
// its changes are undone when it goes.
class WriteLock {
public:
    explicit WriteLock(Database& database);
    ~WriteLock();
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;
    void commit();

private:
    std::shared_ptr<detail::DatabaseState> m_state;
    bool m_outermost = false;
    bool m_open = true;
};

}  // namespace dao
