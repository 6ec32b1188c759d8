#pragma once
// The conversion-type lists of the import and export windows: their types fill the list's height
// from the top, column after column.

class QListWidget;

namespace exchange {

// Lays the list's items out in columns that together fit its width, as many rows to a column as its
// height holds, so that every type reads in full without sideways scrolling. Where the longest type
// would not fit such a column the list is left as it is, with its scroll bar. Called once the list
// holds its types.
void fitTypeColumns(QListWidget* list);

}  // namespace exchange
