#pragma once
// SELECT ... INTO a spreadsheet ("Excel 8.0", "Excel 5.0", "Excel 4.0", ...): the rows go to a new
// .xlsx workbook written by libxlsxwriter, since no maintained writer of the older .xls exists.
//
// The workbook is the export file with its extension made .xlsx ("People.xls" becomes
// "People.xlsx"; a name without .xls or .xlsx gets .xlsx added), holding one sheet named after the
// table. Row 1 holds the field names; below it each field keeps its type: numbers as numbers,
// Yes/No as truth values, dates as dates shown "dd/mm/yyyy" (with the time when there is one),
// text as text, Null as an empty cell. The sheet cannot show a date before 1900 as a date, so
// such a date is written as text in the same form. A text is cut to the 32,767 characters that
// a cell holds, and characters the sheet may not hold in a name ([ ] : * ? / \, an apostrophe at
// either end) become '_', cut to 31 characters.
//
// The workbook is written whole or not at all, into a temporary file beside it that is renamed
// into place. A workbook that exists already raises 3010 and is left as it was: this writer makes
// new workbooks and never rewrites one, so another sheet cannot be added to it.

#include "SelectInto.h"

namespace dao::foreign {

// The workbook file that an export to location writes.
QString workbookFileFor(const QString& location);
// The sheet name that a table name becomes.
QString sheetNameFor(const QString& table);

// selectInto for the spreadsheet kinds: the same rules and errors.
long selectIntoWorkbook(Database& database, const QString& select, const ExportTarget& target, const QVariantList& parameters);

}  // namespace dao::foreign
