#pragma once
// The dBase benchmark's twin: the same work done with shapelib directly, so that foreign_dbf_bench
// can put the engine's figures beside the library's own loop in the same run. Besides the raw-SQLite
// twin, the only file outside platform/ that reaches a C library.

#include <QList>
#include <QString>
#include <QStringList>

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

// Writes every row of select, read by a prepared SQLite statement, with DBFCreateEx / DBFWrite* as
// a table of character fields (the names and widths given, one per column of the select), text in
// Windows-1252, into a temporary file renamed over path; returns the number of rows.
int writeTextDbfWithShapelib(RawDatabase& database, const QString& select, const QStringList& names, const QList<int>& widths,
                             const QString& path);

}  // namespace bench
