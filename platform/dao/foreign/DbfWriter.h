#pragma once
// The dBase writer of SELECT ... INTO: every dBase and FoxPro kind is written as a dBase III table,
// which each of them reads, in Windows-1252, declared by the table's language byte.
//
// - Names are cut to 10 characters; a name that an earlier field already has (in any case) ends
//   in a number instead, 1, 2, ... as needed.
// - Fields keep their types and sizes: Text(n) is C of width n; Yes/No is L; Date is D (the day;
//   a time of day is not kept); Byte, Integer and Long are N of 3, 6 and 11 digits; Currency is
//   N(20, 4); Single and Double are N(20, 5), written with every digit they
//   need; Memo, Binary and Long Binary are M; other types
//   are written as text. A text whose width is not known takes the width of its longest value.
// - Text that does not fit its character field makes that field a memo (M), so nothing is cut.
//   Memos go into a .dbt file beside the table, written here as dBase III writes it: blocks of
//   512 bytes, each memo ended by two end-of-text bytes. A table with memos has version byte 0x83,
//   one without 0x03.
// - Null is written blank (a Yes/No field as '?'); an empty text is blank as well.
// - A character that Windows-1252 lacks becomes '?'.

#include "../Database.h"
#include "ForeignDatabase.h"
#include "SelectInto.h"

#include <QByteArray>
#include <QDate>

namespace dao::foreign {

// The bytes of the two files of a table: the .dbf and its .dbt (empty when no field is a memo).
struct DbfFiles {
    QByteArray table;
    QByteArray memo;
};

// fields: each column's name, engine type and size (0 when not known); rows: one value per field.
DbfFiles dbfFiles(const std::vector<FieldInfo>& fields, const std::vector<QVariantList>& rows, const QDate& written = QDate::currentDate());

// The field names as a dBase table holds them: at most 10 characters, no two alike in any case.
QStringList dbfFieldNames(const QStringList& names);

// SELECT ... INTO a dBase or FoxPro kind: target.location is the folder, target.table the table
// name without its extension (".dbf" is added; a name that ends in ".dbf" keeps it). The table's
// .dbf existing (in any case) raises 3010 and it stays as it was; a .dbt left without its table is
// replaced when the new table has memos. Both files are written whole or not at all. Returns the
// number of rows.
long selectIntoDbf(Database& database, const QString& select, const ExportTarget& target, const QVariantList& parameters = {});

}  // namespace dao::foreign
