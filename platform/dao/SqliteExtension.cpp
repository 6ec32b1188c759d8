// The loadable SQLite extension "jettext": the collation every text column of our files is declared
// with, and the layer's SQL functions that saved queries and indexes call, for other SQLite tools
// (the sqlite3 shell's .load, DB Browser for SQLite's extension setting, Python's
// load_extension). The same code as the layer's, compiled to call SQLite through the extension API.

#include "detail/SqliteApi.h"

SQLITE_EXTENSION_INIT1

namespace dao::detail {
int registerFunctions(sqlite3* db);
}

extern "C" __attribute__((visibility("default"))) int sqlite3_jettext_init(sqlite3* db, char** error,
                                                                           const sqlite3_api_routines* api) {
    SQLITE_EXTENSION_INIT2(api);
    const int rc = dao::detail::registerFunctions(db);
    if (rc != SQLITE_OK && error) *error = sqlite3_mprintf("jettext: %s", sqlite3_errstr(rc));
    return rc;
}
