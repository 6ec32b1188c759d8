#pragma once
// SQLite's C API for the sources that the loadable extension (jettext) shares with the layer: in the
// layer they call SQLite directly; built into the extension they call it through the table of
// routines that the loading program hands over, as SQLite asks of an extension.

#ifdef DAO_SQLITE_EXTENSION
#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT3
#else
#include <sqlite3.h>
#endif
