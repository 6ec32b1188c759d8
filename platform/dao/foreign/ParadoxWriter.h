#pragma once
// Writing a Paradox table (the export to "Paradox 3.X", "Paradox 4.X" and "Paradox 5.X") through
// pxlib: the file <table>.db in the folder, with <table>.mb beside it when the table has memos or
// binary fields.
//
// pxlib writes every table with the header of Paradox 7 (version byte 0x0C), whichever of the three
// kinds is asked for; the field types used are those Paradox 5 already reads. Text is written in
// Windows-1252, and the header declares code page 1252.
//
// Types: Text as Alpha of its size (widened up to 255 where a value is longer, and a Memo beyond
// that, so that nothing is cut), Memo as a memo in the .mb file, Yes/No as Logical, Byte and Integer
// as Short, Long as Long, Currency as Money, Single and Double as Number, Date as Date (Timestamp
// when a value has a time of day), binary as a memo of its bytes (pxlib leaves binary fields unwritten). Names are cut to 25 characters, and
// clashes are numbered.
//
// The table is written whole or not at all: pxlib writes into a scratch folder, the result is read
// back and checked, and only then do the files take their names in the target folder.

#include "ForeignDatabase.h"
#include "SelectInto.h"

namespace dao::foreign {

// Writes fields and rows as the table; 3010 when the folder has a .db or .mb file of that name in
// any case (nothing is touched), 3044 for a folder that is not there, 3125 for a name that is no
// plain file name, 3043 when the files cannot be written.
void writeParadoxTable(const QString& folder, const QString& table, const std::vector<FieldInfo>& fields,
                       const std::vector<QVariantList>& rows);

// SELECT ... INTO a Paradox table: runs select on database and writes its rows; returns how many.
long selectIntoParadox(Database& database, const QString& select, const ExportTarget& target, const QVariantList& parameters);

}  // namespace dao::foreign
