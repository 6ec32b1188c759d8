#pragma once
// SELECT ... INTO a table of a database file of the engine's own format ("[;database=file].table",
// the export's Access target).
//
// A file that is not there is created first as an empty database of the engine's own format, with
// the general locale, as CreateDatabase makes one. A genuine Jet file (a version-1 installation's)
// is only ever read, through the migration back end: writing into it raises the read-only error
// (3027) and leaves it as it was. A table of the same name, in any case, raises 3010. The new table
// takes the select's fields with their types and sizes (its text fields take empty text, which the
// record tables hold), and it is made and filled in one transaction, so that a failure leaves the file as it was (and removes a file made for it).

#include "SelectInto.h"

namespace dao::foreign {

// True when the kind of an export target names the engine's own format: nothing, "Access" or
// "MS Access".
bool isAccessKind(const QString& kind);

// True when the file starts with the header of a genuine Jet database.
bool isGenuineJetFile(const QString& path);

long selectIntoAccess(Database& database, const QString& select, const ExportTarget& target, const QVariantList& parameters);

}  // namespace dao::foreign
