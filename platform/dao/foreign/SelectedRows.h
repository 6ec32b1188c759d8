#pragma once
// The rows of a select on the engine's own database, for a writer of another kind of file.
//
// SelectStream steps the select's one SQLite statement and hands out a row at a time, so a writer
// that writes each row as it comes holds one row whatever the selection's size. The fields carry
// the names, types and sizes a snapshot of the same select gives: a column of a table keeps its
// table's type and size; a calculated column takes the type of its first value, as a recordset's
// field does.

#include "../Database.h"
#include "ForeignDatabase.h"

#include <memory>

namespace dao::foreign {

class SelectStream {
public:
    // Prepares select with its ? values; the engine's errors of the statement raise here.
    SelectStream(Database& database, const QString& select, const QVariantList& parameters);
    ~SelectStream();
    SelectStream(const SelectStream&) = delete;
    SelectStream& operator=(const SelectStream&) = delete;

    const std::vector<FieldInfo>& fields() const;
    // The next row's values, one per field; false after the last row.
    bool next(QVariantList& row);
    // True when next() has no row left to give.
    bool atEnd();
    // Back to before the first row, for a writer that must read the rows twice.
    void rewind();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

struct SelectedRows {
    std::vector<FieldInfo> fields;
    std::vector<QVariantList> rows;
};

// Every row at once, for the writers whose library takes the table whole.
SelectedRows readSelect(Database& database, const QString& select, const QVariantList& parameters);

}  // namespace dao::foreign
