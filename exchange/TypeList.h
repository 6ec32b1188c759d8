#pragma once
// The conversion-type lists of the import and export windows: their types fill the list's height
// from the top, column after column.

class QListWidget;

namespace exchange {

// Lays the list's items out in columns that together fit its width, as many rows to a column as its
// height holds, so that every type reads in full without sideways scrolling. Where the types would
// not fit across so, the list grows by the rows they need, and the controls under it in its window
// move down with it, the window growing as much. Called once the list holds its types, before the
// window is shown.
void fitTypeColumns(QListWidget* list);

}  // namespace exchange
