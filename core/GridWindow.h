#pragma once
// What the windows with a bound grid share: the master index window and the general record window
// narrow, order and search their rows the same way, show the same record counter and lay out their
// tab, grid and data control alike.

#include <QRect>
#include <QString>

#include <functional>
#include <span>

class QMdiArea;
class QMenuBar;
class QTabWidget;
class QWidget;

namespace dao {
class Recordset;
}
namespace datactl {
class DataControl;
}
namespace grid {
class Grid;
}

namespace core {

class TallosMod;

// One column of a grid made in code: its heading, its field and its width in twips.
struct GridColumnDef {
    const char* caption;
    const char* field;
    int width;
};
// Adds the columns to the grid, after those it has, in the order given.
void addColumns(grid::Grid& grid, std::span<const GridColumnDef> columns);

// A window's data control and grid, the table its SQL texts select from, and its selection.
struct GridRecords {
    TallosMod& mod;
    datactl::DataControl& data;
    grid::Grid& grid;
    QString table;          // goes into "Select * from <table> " unchanged
    QString& Selectrange;   // the window's public selection
};

// Select: the selection dialog on the window's table, then the rows it picks. A query that fails
// shows the query-problem box and runs its step again on all rows; a second failure ends it.
// Quit leaves the window's selection and rows as they were. Returns the dialog's answer (-1 Quit).
// countAndFocus: the last and first rows are reached, so that the counter knows the count, and the
// grid gets the focus (the certificate windows do neither).
int Select_records(const GridRecords& w, QWidget* parent, bool countAndFocus = true);
// Sort on the data field of the column whose heading was clicked last, keeping the selection's
// condition; the selection itself is not changed.
void Quicksort_records(const GridRecords& w, int clickedColumn, const QString& direction);
// The record source of a sort on field: the selection's condition kept and its ordering replaced
// ("Order by" found in any letter case), or the ordering added.
QString Sort_source(const QString& table, const QString& selectrange, const QString& field, const QString& direction);
// Sets and refreshes the sorted record source. An order the engine refuses shows "Quicksort Error"
// and sets and refreshes fallback instead; false then.
bool Apply_sort(datactl::DataControl& data, const QString& source, const QString& fallback);
// What Goto searches for, from what the user typed: a condition for the engine (what compares:
// "Surname = 'Smith'", "Year Like '18*'"); a bare whole number, the record of that number as the
// counter counts them; any other bare text, that value in the field of the column the cursor
// stands in (a pattern with * or ? matched by Like). Without a current column a bare text goes to
// the engine as it was typed.
struct GotoSearch {
    enum Kind { Condition, RecordNumber } kind = Condition;
    QString criteria;   // the condition, for Condition
    long record = 0;    // from 1, for RecordNumber
};
GotoSearch Goto_search(const QString& answer, const QString& currentField);
// Goto: the next row after the current one that meets what the user types (Goto_search), or the
// record of the number typed.
void Goto_record(const GridRecords& w);

// A calculated birth year that could not be worked out is stored as 0; the birth-year columns of
// the grid (those whose field begins "CalculatedBirthYear") show it as an empty cell.
void Show_unknown_birth_years_empty(grid::Grid& grid);

// The records of a recordset as the counter counts them and Goto numbers them: every one it has,
// whether or not it has been read to its end.
long Record_count(dao::Recordset& rs);

// The data control's caption: "Record " & Str(position + 1) & " of " & Str(count).
void Show_record_counter(datactl::DataControl& data);

// Lays out the window's menu bar, tab control, grid and data control for the window's size: the
// tab 50 twips in with 200 and 400 twips less than the window, the grid across the tab's page above
// the data control, the data control centred 100 twips above the page's bottom. Returns where the
// data control went, in pixels of the page; an empty rectangle when the window is too small.
QRect Lay_out_grid_window(QWidget* window, QMenuBar* menuBar, QTabWidget* tab, grid::Grid* grid,
                          datactl::DataControl* data);

// Runs layOut again whenever the tab's first page changes size. The page takes its size from the
// tab after the window's own resize has run, so a layout read from the page's old size (a window
// just maximised in the main window's area) is put right as soon as the page has its new one.
void Follow_page_resize(QTabWidget* tab, std::function<void()> layOut);

// Puts a record window into the main window's area as a maximised child that deletes itself when
// closed, makes it the active one, and runs activate each time the area activates it.
void Show_area_window(QWidget* window, QMdiArea* area, std::function<void()> activate);

}  // namespace core
