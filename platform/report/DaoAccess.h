#pragma once
// The report component's rows from the database layer: the saved queries of database files.

#include "report/RowSource.h"

#include <memory>

namespace report {

// Opens each data file read-only, finds the saved query by name without regard to case and reads
// its rows; Yes/No fields come as true/false. Errors as DataAccess::openQuery says.
std::unique_ptr<DataAccess> makeDatabaseAccess();

}  // namespace report
