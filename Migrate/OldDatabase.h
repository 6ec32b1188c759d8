#pragma once
// The databases of a version-1 installation, read through one interface whatever they are: genuine
// Jet files written by the old program (read through the jet layer) or files of our own engine
// (the migration's tests and benchmarks build their installations that way). Everything is read
// forward and nothing is ever written. Errors are the engine's DaoError numbers.

#include "dao/DaoError.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

namespace migrate {

struct OldField {
    QString name;
    int type = 0;      // the engine's type number (dao::dbText, dao::dbDate, ...)
    long size = 0;
};

// One table, or the one join, read from its first row to its last.
class OldRows {
public:
    virtual ~OldRows() = default;
    virtual bool next() = 0;                         // false after the last row
    virtual const std::vector<OldField>& fields() const = 0;
    virtual QVariant value(int field) const = 0;     // Null as an invalid QVariant
    int fieldIndex(const QString& name) const;       // without regard to case; -1 when absent
    // The value of the field of that name; 3265 when there is none.
    QVariant value(const QString& name) const;
};

class OldDatabase {
public:
    virtual ~OldDatabase() = default;
    // Opens a file read-only: 3024 when it is missing, 3343 when it is no database.
    static std::unique_ptr<OldDatabase> open(const QString& path);

    virtual QStringList tableNames() const = 0;
    virtual std::vector<OldField> fields(const QString& table) const = 0;   // 3078 for an unknown table
    virtual long rowCount(const QString& table) const = 0;
    virtual std::unique_ptr<OldRows> read(const QString& table) const = 0;
    // The highest whole number in a field of a table, 0 when it holds none.
    virtual qint64 highestValue(const QString& table, const QString& field) const;

    // Every row of two tables matched on leftField = rightField, the fields of the left table
    // first: each pair that matches, then each row of either table that matches none, with the
    // other table's fields Null, so that no row of either is left out. A name that both tables
    // have is given as "table.field", as the engine names the columns of SELECT * over a join.
    std::unique_ptr<OldRows> readJoin(const QString& left, const QString& right, const QString& leftField,
                                      const QString& rightField) const;
};

}  // namespace migrate
