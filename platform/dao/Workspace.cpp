#include "Workspace.h"

#include "detail/Engine.h"
#include "foreign/AccessTarget.h"
#include "foreign/ForeignDatabase.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <sqlite3.h>

#include <algorithm>
#include <utility>

namespace dao {

namespace {
const QString kSource = QStringLiteral("DAO.Workspace");

void checkPassword(detail::Connection& c, const QString& connect) {
    const QString stored = c.systemValue(QStringLiteral("password"), QString());
    if (stored.isEmpty()) return;
    if (!detail::passwordMatches(detail::passwordFromConnect(connect), stored)) throw makeError(errInvalidPassword, kSource);
}
}  // namespace

std::unique_ptr<Database> Workspace::adopt(std::shared_ptr<detail::Connection> connection, const QString& name, bool readOnly,
                                           const QString& connect) {
    const auto& workspace = m_state;
    auto state = std::make_shared<detail::DatabaseState>();
    state->connection = std::move(connection);
    state->name = name;
    state->connect = connect;
    state->readOnly = readOnly;
    // A database opened inside a transaction takes part in it.
    for (auto& level : workspace->levels) {
        bool present = false;
        for (const auto& c : level) present = present || c == state->connection;
        if (!present) {
            state->connection->beginTransaction();
            level.push_back(state->connection);
        }
    }
    workspace->databases.push_back(state);
    return std::unique_ptr<Database>(new Database(state));
}

Workspace::Workspace() : m_state(std::make_shared<detail::WorkspaceState>()) {}

Workspace::~Workspace() {
    try {
        Close();
    } catch (...) {
    }
}

std::unique_ptr<Database> Workspace::OpenDatabase(const QString& name, bool exclusive, bool readOnly, const QString& connect) {
    // A connect string that names another kind of file ("Text;", "dBASE IV;") opens its read-only back
    // end; a kind without one raises 3170.
    if (foreign::ForeignDatabase::isForeignConnect(connect))
        return adopt(detail::Connection::openForeign(foreign::ForeignDatabase::open(name, connect)), name, true, connect);
    // A name without an extension means the database file of that name.
    QString file = name;
    const QFileInfo info(name);
    if (!name.trimmed().isEmpty() && info.suffix().isEmpty() && !info.exists()) file += QStringLiteral(".mdb");
    // A genuine Jet file (a version-1 installation's) is read through the Jet back end, read-only.
    if (foreign::isGenuineJetFile(file)) return adopt(detail::Connection::openForeign(foreign::openJetFile(file)), file, true, connect);
    detail::Connection::OpenRequest request;
    request.readOnly = readOnly;
    request.exclusive = exclusive;
    auto connection = detail::Connection::acquire(file, request);
    checkPassword(*connection, connect);
    return adopt(std::move(connection), file, readOnly, connect);
}

int Workspace::transactionLevel() const { return static_cast<int>(m_state->levels.size()); }

void Workspace::BeginTrans() {
    if (m_state->levels.size() >= 5) throw makeError(errTooManyTransactions, kSource);
    std::vector<std::shared_ptr<detail::Connection>> connections;
    auto& dbs = m_state->databases;
    dbs.erase(std::remove_if(dbs.begin(), dbs.end(), [](const auto& w) {
                  auto s = w.lock();
                  return !s || s->closed;
              }),
              dbs.end());
    for (const auto& weak : dbs) {
        auto s = weak.lock();
        if (!s || !s->connection) continue;
        if (std::find(connections.begin(), connections.end(), s->connection) == connections.end()) connections.push_back(s->connection);
    }
    std::vector<std::shared_ptr<detail::Connection>> begun;
    try {
        for (const auto& c : connections) {
            c->beginTransaction();
            begun.push_back(c);
        }
    } catch (...) {
        for (const auto& c : begun) c->rollbackTransaction();
        throw;
    }
    m_state->levels.push_back(std::move(begun));
}

void Workspace::CommitTrans() {
    if (m_state->levels.empty()) throw makeError(errNoTransaction, kSource);
    auto level = std::move(m_state->levels.back());
    m_state->levels.pop_back();
    for (const auto& c : level) c->commitTransaction();
}

void Workspace::Rollback() {
    if (m_state->levels.empty()) throw makeError(errNoTransaction, kSource);
    auto level = std::move(m_state->levels.back());
    m_state->levels.pop_back();
    std::exception_ptr first;
    for (const auto& c : level) {
        try {
            c->rollbackTransaction();
        } catch (...) {
            if (!first) first = std::current_exception();
        }
    }
    if (first) std::rethrow_exception(first);
}

void Workspace::Close() {
    while (!m_state->levels.empty()) Rollback();
}

Workspace& DefaultWorkspace() {
    static Workspace workspace;
    return workspace;
}

std::unique_ptr<Database> OpenDatabase(const QString& name, bool exclusive, bool readOnly, const QString& connect) {
    return DefaultWorkspace().OpenDatabase(name, exclusive, readOnly, connect);
}

std::unique_ptr<Database> CreateDatabase(const QString& name, const QString& locale, int options) {
    Q_UNUSED(options);
    detail::Connection::OpenRequest request;
    request.create = true;
    auto connection = detail::Connection::acquire(name, request);
    bool given = false;
    const QString password = detail::passwordFromConnect(locale, &given);
    if (given && !password.isEmpty()) connection->setSystemValue(QStringLiteral("password"), QString(), detail::hashPassword(password));
    return DefaultWorkspace().adopt(std::move(connection), name, false, given ? QStringLiteral(";pwd=") + password : QString());
}

void CompactDatabase(const QString& source, const QString& destination, const QString& locale, int options, const QString& sourceConnect) {
    Q_UNUSED(options);
    if (QFileInfo::exists(destination)) throw makeError(errDatabaseExists, kSource);
    detail::Connection::OpenRequest request;
    request.readOnly = true;
    auto connection = detail::Connection::acquire(source, request);
    const QString stored = connection->systemValue(QStringLiteral("password"), QString());
    if (!stored.isEmpty()) {
        bool given = false;
        QString password = detail::passwordFromConnect(sourceConnect, &given);
        if (!given) password = detail::passwordFromConnect(locale);
        if (!detail::passwordMatches(password, stored)) throw makeError(errInvalidPassword, kSource);
    }
    if (connection->inTransaction()) throw makeError(errNotInTransaction, kSource);
    {
        detail::Stmt vacuum(*connection, QStringLiteral("VACUUM INTO ?1"), false, detail::ErrorContext::Action, kSource);
        vacuum.bind(1, QFileInfo(destination).absoluteFilePath());
        vacuum.run();
    }
    bool given = false;
    const QString newPassword = detail::passwordFromConnect(locale, &given);
    if (given) {
        auto copy = detail::Connection::acquire(destination, detail::Connection::OpenRequest{});
        if (newPassword.isEmpty()) copy->removeSystemValue(QStringLiteral("password"), QString());
        else copy->setSystemValue(QStringLiteral("password"), QString(), detail::hashPassword(newPassword));
    }
}

void CopyDatabase(const QString& source, const QString& destination, int waitMs) {
    if (QFileInfo::exists(destination)) throw makeError(errDatabaseExists, kSource);
    const QFileInfo info(source);
    if (!info.isFile()) throw makeError(errFileNotFound, kSource, {source});
    auto fail = [&](int rc) -> DaoError {
        switch (rc & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED: return makeError(errLocked, kSource);
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT: return makeError(errUnrecognizedFormat, kSource, {source});
        case SQLITE_CANTOPEN: return makeError(errFileNotFound, kSource, {source});
        case SQLITE_NOMEM: return makeError(errResourcesExceeded, kSource);
        case SQLITE_FULL: return makeError(errDiskFull, kSource);
        default: return makeError(errDiskOrNetwork, kSource);
        }
    };
    struct Handle {
        sqlite3* db = nullptr;
        ~Handle() {
            if (db) sqlite3_close_v2(db);
        }
    } from, to;
    // The copy is removed unless it was made whole.
    bool done = false;
    struct RemoveUnlessDone {
        const QString& path;
        const bool& done;
        Handle& handle;
        ~RemoveUnlessDone() {
            if (done) return;
            if (handle.db) sqlite3_close_v2(std::exchange(handle.db, nullptr));
            for (const char* end : {"", "-journal", "-wal", "-shm"}) QFile::remove(path + QLatin1String(end));
        }
    };
    // Writable where it can be, so that a journal a crashed writer left is rolled back first.
    const int flags = info.isWritable() ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY;
    int rc = sqlite3_open_v2(QFile::encodeName(info.absoluteFilePath()).constData(), &from.db, flags, nullptr);
    if (rc != SQLITE_OK) throw fail(rc);
    // A read transaction: in a rollback journal's mode its shared lock keeps every program from
    // committing into the file while it is copied, and one that is committing is waited for until
    // the time is up; in write-ahead-log mode it reads the file and its log as they stood at its
    // start while others go on writing. What a writer has begun and not committed is not in it.
    rc = sqlite3_exec(from.db, "BEGIN", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) throw fail(rc);
    QElapsedTimer timer;
    timer.start();
    do {
        rc = sqlite3_exec(from.db, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr);
        if (rc != SQLITE_BUSY && rc != SQLITE_LOCKED) break;
        QThread::msleep(5);
    } while (timer.elapsed() < waitMs);
    if (rc != SQLITE_OK) throw fail(rc);
    RemoveUnlessDone cleanup{destination, done, to};
    QByteArray mode;
    rc = sqlite3_exec(
        from.db, "PRAGMA main.journal_mode",
        [](void* out, int, char** values, char**) {
            if (values[0]) *static_cast<QByteArray*>(out) = QByteArray(values[0]).toLower();
            return 0;
        },
        &mode, nullptr);
    if (rc != SQLITE_OK) throw fail(rc);
    if (mode != "wal") {
        // In a rollback journal's mode the file is the database: its bytes are copied as they are
        // while the shared lock holds it still.
        QFile in(info.absoluteFilePath());
        QFile out(destination);
        if (!in.open(QIODevice::ReadOnly)) throw makeError(errDiskOrNetwork, kSource);
        if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            throw makeError(out.error() == QFileDevice::ResourceError ? errDiskFull : errDiskOrNetwork, kSource);
        QByteArray chunk;
        while (!(chunk = in.read(1 << 20)).isEmpty())
            if (out.write(chunk) != chunk.size()) throw makeError(out.error() == QFileDevice::ResourceError ? errDiskFull : errDiskOrNetwork, kSource);
        if (in.error() != QFileDevice::NoError || !out.flush()) throw makeError(errDiskOrNetwork, kSource);
        out.close();
        if (out.error() != QFileDevice::NoError) throw makeError(errDiskOrNetwork, kSource);
        done = true;
        return;
    }
    // In write-ahead-log mode rows committed into the log are not in the file yet: the database is
    // copied through SQLite, page by page, inside that transaction.
    rc = sqlite3_open_v2(QFile::encodeName(destination).constData(), &to.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) throw fail(rc);
    // The copy is all new and nobody else's: it needs no journal of its own while it is written.
    rc = sqlite3_exec(to.db, "PRAGMA journal_mode=OFF", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) throw fail(rc);
    sqlite3_backup* copy = sqlite3_backup_init(to.db, "main", from.db, "main");
    if (!copy) throw fail(sqlite3_errcode(to.db));
    const int stepped = sqlite3_backup_step(copy, -1);
    rc = sqlite3_backup_finish(copy);
    if (stepped != SQLITE_DONE) throw fail(stepped);
    if (rc != SQLITE_OK) throw fail(rc);
    // The copy, in the log's mode as its first page says, becomes one whole file in a rollback
    // journal's mode, as every database of a backup is.
    rc = sqlite3_exec(to.db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) throw fail(rc);
    rc = sqlite3_close(std::exchange(to.db, nullptr));
    if (rc != SQLITE_OK) throw fail(rc);
    done = true;
}

Transaction::Transaction(Workspace& workspace) : m_workspace(workspace) { m_workspace.BeginTrans(); }

Transaction::~Transaction() {
    if (!m_open) return;
    try {
        m_workspace.Rollback();
    } catch (...) {
        // Nothing can be done here; the files keep whatever the failed rollback left.
    }
}

void Transaction::commit() {
    if (!m_open) return;
    m_workspace.CommitTrans();
    m_open = false;
}

}  // namespace dao
