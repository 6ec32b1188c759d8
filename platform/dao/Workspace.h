#pragma once
// Workspaces, their transactions, and the engine-level functions.
//
// A workspace's transaction covers every database opened through it. Nested BeginTrans calls nest
// (up to five levels, as the engine allows). New code uses the guard:
//     dao::Transaction txn(ws);
//     ...                       // any exception leaves the files as they were
//     txn.commit();

#include "Database.h"

#include <QString>

#include <memory>
#include <vector>

namespace dao {

namespace detail {
struct WorkspaceState;
class Connection;
}

class Workspace;
std::unique_ptr<Database> CreateDatabase(const QString& name, const QString& locale, int options);

class Workspace {
public:
    Workspace();
    ~Workspace();
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;

    // Opens a database file. The connect string may carry the password (";pwd=secret").
    // A missing file raises 3024, a folder that does not exist 3044, a file that is not a database
    // 3343, a wrong or missing password 3031, a file that is read-only or held by another process
    // 3051 (unless opened read-only).
    std::unique_ptr<Database> OpenDatabase(const QString& name, bool exclusive = false, bool readOnly = false,
                                           const QString& connect = {});

    void BeginTrans();
    void CommitTrans();
    void Rollback();
    int transactionLevel() const;

    void Close();

private:
    friend std::unique_ptr<Database> CreateDatabase(const QString& name, const QString& locale, int options);
    std::unique_ptr<Database> adopt(std::shared_ptr<detail::Connection> connection, const QString& name, bool readOnly,
                                    const QString& connect);
    std::shared_ptr<detail::WorkspaceState> m_state;
};

// The default workspace of the process (the engine's Workspaces(0)).
Workspace& DefaultWorkspace();

// OpenDatabase through the default workspace.
std::unique_ptr<Database> OpenDatabase(const QString& name, bool exclusive = false, bool readOnly = false,
                                       const QString& connect = {});

// Creates a new, empty database file and opens it; 3204 if the file exists. The locale argument may
// carry a password (dbLangGeneral + ";pwd=secret").
std::unique_ptr<Database> CreateDatabase(const QString& name, const QString& locale = dbLangGeneral, int options = 0);

// Writes a compacted copy of a closed or open database to a new file (3204 if it exists). The
// password of the copy is the one in locale (";pwd=..."), else the source's.
void CompactDatabase(const QString& source, const QString& destination, const QString& locale = {}, int options = 0,
                     const QString& sourceConnect = {});

// Writes a copy of a database as it stood at one moment to a new file (3204 if it exists), inside
// one read transaction, as a reader sees it: a write that another program has begun and not
// committed is not in the copy, and one it is committing is waited for. A file in a rollback
// journal's mode is copied byte for byte under its shared lock; one that another program put in
// write-ahead-log mode is copied through SQLite page by page, with the rows committed into its log,
// and the copy is one whole file in a rollback journal's mode. 3218 when the database stays locked
// past waitMs; the new file is then removed.
void CopyDatabase(const QString& source, const QString& destination, int waitMs);

// A transaction on a workspace that rolls back when it goes out of scope without commit().
class Transaction {
public:
    explicit Transaction(Workspace& workspace = DefaultWorkspace());
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    Workspace& m_workspace;
    bool m_open = true;
};

}  // namespace dao
