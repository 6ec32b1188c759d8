#pragma once
// The report component's rows from the database layer: the saved queries of database files.

#include "report/DefaultReports.h"
#include "report/RowSource.h"

#include <QList>

#include <memory>

namespace dao {
class Fields;
}

namespace report {

// Opens each data file read-only, finds the saved query (or a table) by name without regard to
// case and reads its rows in the query's order; Yes/No fields come as true and false. Errors as
// DataAccess::openQuery says; the database's own number and text are part of the message.
std::unique_ptr<DataAccess> makeDatabaseAccess();

// The fields of a table or recordset as the default report writer takes them.
QList<FieldInfo> fieldInfos(const dao::Fields& fields);

}  // namespace report
