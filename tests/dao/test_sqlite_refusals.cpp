// SQLite refusing a setting every connection of the engine relies on (its extended result codes,
// double-quoted words taken only as names, the wait for a lock), the file's data version, or the end
// of a copy's read transaction: each call made to fail in turn, the open, the read or the copy fails
// with the engine's error naming the file, and does not go on without it (a refused copy leaves no
// file). The linker's --wrap puts the wrappers below between the engine and SQLite
// (tests/dao/CMakeLists.txt); they refuse the call named in g_refused and pass every other on.

#include "DaoFixture.h"

#include "dao/DaoError.h"
#include "dao/Recordset.h"
#include "dao/Workspace.h"

#include <QFileInfo>

#include <QString>

#include <cstdarg>
#include <cstring>

struct sqlite3;

namespace {

constexpr int kSqliteOk = 0;
constexpr int kSqliteError = 1;   // SQLITE_ERROR, the generic refusal

const char* g_refused = nullptr;

bool refused(const char* call) { return g_refused && std::strcmp(g_refused, call) == 0; }

}  // namespace

extern "C" {

int __real_sqlite3_extended_result_codes(sqlite3* db, int on);
int __wrap_sqlite3_extended_result_codes(sqlite3* db, int on) {
    return refused("extended_result_codes") ? kSqliteError : __real_sqlite3_extended_result_codes(db, on);
}

// The engine sets only the double-quoted-string switches, each with an int and an int pointer.
int __real_sqlite3_db_config(sqlite3* db, int op, ...);
int __wrap_sqlite3_db_config(sqlite3* db, int op, ...) {
    va_list args;
    va_start(args, op);
    const int value = va_arg(args, int);
    int* result = va_arg(args, int*);
    va_end(args);
    if (refused("db_config")) return kSqliteError;
    return __real_sqlite3_db_config(db, op, value, result);
}

int __real_sqlite3_busy_handler(sqlite3* db, int (*handler)(void*, int), void* context);
int __wrap_sqlite3_busy_handler(sqlite3* db, int (*handler)(void*, int), void* context) {
    return refused("busy_handler") ? kSqliteError : __real_sqlite3_busy_handler(db, handler, context);
}

// The copy's end of its read transaction, refused where the test says "commit".
int __real_sqlite3_exec(sqlite3* db, const char* sql, int (*callback)(void*, int, char**, char**), void* context, char** error);
int __wrap_sqlite3_exec(sqlite3* db, const char* sql, int (*callback)(void*, int, char**, char**), void* context, char** error) {
    if (refused("commit") && std::strcmp(sql, "COMMIT") == 0) return kSqliteError;
    return __real_sqlite3_exec(db, sql, callback, context, error);
}

int __real_sqlite3_file_control(sqlite3* db, const char* schema, int op, void* arg);
int __wrap_sqlite3_file_control(sqlite3* db, const char* schema, int op, void* arg) {
    return refused("file_control") ? kSqliteError : __real_sqlite3_file_control(db, schema, op, arg);
}

}  // extern "C"

namespace {

class SqliteRefusals : public daotest::DaoTest {
protected:
    void TearDown() override {
        g_refused = nullptr;
        DaoTest::TearDown();
    }
};

TEST_F(SqliteRefusals, ASettingRefusedStopsTheOpenNamingTheFile) {
    db->Execute(QStringLiteral("CREATE TABLE People (Surname TEXT(50))"));
    db.reset();   // the file's one connection closed: the next open makes it afresh
    for (const char* call : {"extended_result_codes", "db_config", "busy_handler"}) {
        SCOPED_TRACE(call);
        g_refused = call;
        try {
            dao::OpenDatabase(file("Ruravar.mdb"));
            ADD_FAILURE() << "opened without it";
        } catch (const dao::DaoError& e) {
            EXPECT_EQ(e.file, file("Ruravar.mdb"));
        }
        // Nothing of the refused open is left to stand in the way of the next.
        g_refused = nullptr;
        auto again = dao::OpenDatabase(file("Ruravar.mdb"));
        EXPECT_TRUE(again->TableDefs().contains(QStringLiteral("People")));
    }
}

TEST_F(SqliteRefusals, ADataVersionRefusedStopsTheReadNamingTheFile) {
    db->Execute(QStringLiteral("CREATE TABLE People (Surname TEXT(50))"));
    db->Execute(QStringLiteral("INSERT INTO People (Surname) VALUES ('O''Brien')"));
    g_refused = "file_control";
    try {
        auto rs = db->OpenRecordset(QStringLiteral("People"), dao::dbOpenDynaset);
        rs->MoveLast();
        rs->Requery();
        rs->FindFirst(QStringLiteral("Surname = 'O''Brien'"));
        ADD_FAILURE() << "read without knowing whether another program wrote";
    } catch (const dao::DaoError& e) {
        EXPECT_EQ(e.file, file("Ruravar.mdb"));
    }
}

TEST_F(SqliteRefusals, ACopyWhoseReadCannotEndIsRefusedAndLeavesNoFile) {
    db->Execute(QStringLiteral("CREATE TABLE People (Surname TEXT(50))"));
    db.reset();
    g_refused = "commit";
    try {
        dao::CopyDatabase(file("Ruravar.mdb"), file("Copy.mdb"), 1000);
        ADD_FAILURE() << "copied without ending its read";
    } catch (const dao::DaoError& e) {
        EXPECT_EQ(e.file, file("Ruravar.mdb"));
    }
    EXPECT_FALSE(QFileInfo::exists(file("Copy.mdb")));
}

}  // namespace
