#pragma once
// The dBase benchmark's twin: the same work done with shapelib directly, so that foreign_dbf_bench
// can put the engine's figures beside the library's own loop in the same run. Besides the raw-SQLite
// twin, the only file outside platform/ that reaches a C library.

#include <QString>

namespace bench {

class RawDatabase;

struct RawDbfRead {
    int rows = 0;              // records not deleted
    qint64 characters = 0;     // of every value read, as text
};

// Reads every record that is not deleted of a dBase table with DBFRead*, each memo from the dBase III
// memo file by a plain loop over its blocks, and makes every value a QString.
RawDbfRead readDbfWithShapelib(const QString& dbfPath, const QString& dbtPath);

// Writes the rows of the benchmark's select of people (Surname, Forename, Born, Age, Weight, Alive,
// Place, Notes), read by a prepared SQLite statement, as base.dbf with DBFCreateEx / DBFWrite* and
// base.dbt with the memos appended by hand; returns the number of rows.
int writeDbfWithShapelib(RawDatabase& database, const QString& select, const QString& base);

}  // namespace bench
