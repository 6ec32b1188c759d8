#pragma once
// Grid: the bound grid of the record windows, an item view over the recordset of a data control.
//
// Rows are the recordset's rows in its order, read through the recordset's cache for the rows on
// the screen only; below them, when new records are allowed, stands the new-record row. Columns
// come from a layout (LoadLayout) or from code (Columns().Add); a grid without columns shows one
// per field. Sizes the windows set are in twips.
//
// Editing works as in the windows' grid component. Typing in a cell opens its editor (the typed
// key replaces the cell's text; F2, a double click or EditActive keep it). Return commits the cell
// and moves to the next cell, on to the next row at the end of one; Tab does as TabAction says;
// Up, Down, PageUp and PageDown commit it and change rows; Esc restores the cell, a second Esc the
// row. All of these act at once, inside the key press, so a test that types a value and presses
// Tab or Return finds the events run when the key press returns; keys may be sent to the grid or
// to the cell's editor alike. Leaving a changed row writes it; past the end of the new-record row
// the new record is written and another can start. Clicking a record selector makes its row
// current and highlights it (MultiSelect); Del deletes the current row when it is highlighted.
// A heading click selects the column (SelStartCol) and raises HeadClick; a cell click clears
// both selections.
//
// The grid follows moves made through the data control's recordset: the data control tells it
// inside the move, so the grid shows the new current row when the move returns.
//
// Events are std::function members named as the component's events; a window sets those it
// handles. In the order they come:
//   one cell:   BeforeColEdit(col, keyAscii, cancel) when editing starts, OnAddNew() when the
//               first change starts a new record; then, when the edited text is committed and
//               differs from the cell's text, BeforeColUpdate(col, oldValue, cancel) with
//               Columns(col).Text() already the new text (a handler may change it or cancel, which
//               keeps the editor open), the value checked against the field's type (a refusal
//               raises Error 3421 and keeps the editor open), AfterColUpdate(col); and at the end
//               of every edit AfterColEdit(col).
//   one row:    BeforeInsert(cancel) (new records only), BeforeUpdate(cancel), the write,
//               AfterUpdate(), AfterInsert() (new records only). Cancelling either Before event
//               writes nothing and raises Error 6160.
//   deleting:   BeforeDelete(cancel), the delete, AfterDelete(); cancelling raises Error 6159.
//   others:     HeadClick(col), ColResize(col, cancel), RowResize(cancel), ColMove(col, position,
//               cancel), RowColChange(lastBookmark, lastCol), SelChange(cancel), KeyDown(keyCode,
//               shift), KeyPress(keyAscii), KeyUp(keyCode, shift) with the desktop's key codes
//               (KeyCodes.h; set keyCode or keyAscii to 0 to swallow the key), Click(), DblClick(),
//               ButtonClick(col), FetchCellTips(col, row, tip, fullyDisplayed), GotFocus(),
//               LostFocus(), and Error(dataError, response) for anything the grid refuses from the
//               user: response starts as vbDataErrDisplay; set it to vbDataErrContinue and the
//               grid shows no message of its own. ErrorText() holds the error's text.
// Methods called by code (Update, Delete, setText, LoadLayout, ...) throw dao::DaoError instead
// of raising Error.

#include "datactl/DataControl.h"
#include "grid/Column.h"
#include "grid/Layout.h"
#include "grid/Style.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QAbstractItemView>
#include <QHeaderView>

#include <functional>
#include <map>
#include <memory>

class QLabel;
class QTimer;

namespace dao {
class DaoError;
class Recordset;
}

namespace grid {

class DropDown;
class PrintInfo;
class GridModel;
class CellDelegate;
class GridHeader;
class RecordSelectorBar;

// AddNewMode: where the grid stands with the new-record row.
enum AddNewModeValue : int {
    addNewNone = 0,      // the current row is a record
    addNewCurrent = 1,   // the current row is the new-record row, nothing typed yet
    addNewPending = 2,   // a new record has been started and not yet written
};

// The highlighted rows, as bookmarks in the order they were highlighted.
class SelBookmarks {
public:
    int Count() const { return static_cast<int>(m_items.size()); }
    QByteArray Item(int index) const;
    QByteArray operator[](int index) const { return Item(index); }
    void Add(const QByteArray& bookmark);
    void Remove(int index);
    void Clear();
    bool contains(const QByteArray& bookmark) const { return m_items.contains(bookmark); }

private:
    friend class Grid;
    explicit SelBookmarks(Grid* grid) : m_grid(grid) {}
    Grid* m_grid;
    QList<QByteArray> m_items;
};

class Grid : public QAbstractItemView, public datactl::BoundView {
    Q_OBJECT
public:
    explicit Grid(QWidget* parent = nullptr);
    ~Grid() override;

    // Binding.
    void setDataSource(datactl::DataControl* data);
    datactl::DataControl* DataSource() const { return m_data; }
    // Binds the columns to the recordset's fields again (a grid without columns from a layout or
    // code gets one column per field again) and reads the rows afresh.
    void ReBind();
    // Reads the rows on the screen again and repaints.
    void Refresh();

    grid::Columns& Columns() { return *m_columns; }
    Column& Columns(int index) { return m_columns->Item(index); }
    Column& Columns(const QString& name) { return m_columns->Item(name); }
    grid::Styles& Styles() { return *m_styles; }
    Style& Styles(const QString& name) { return m_styles->Item(name); }

    // Switches and sizes.
    bool AllowAddNew() const { return m_props.allowAddNew; }
    void setAllowAddNew(bool allow);
    bool AllowUpdate() const { return m_props.allowUpdate; }
    void setAllowUpdate(bool allow);
    bool AllowDelete() const { return m_props.allowDelete; }
    void setAllowDelete(bool allow);
    bool AllowRowSizing() const { return m_props.allowRowSizing; }
    void setAllowRowSizing(bool allow);
    bool AllowColMove() const { return m_props.allowColMove; }
    void setAllowColMove(bool allow);
    bool AllowColSelect() const { return m_props.allowColSelect; }
    void setAllowColSelect(bool allow);
    int HeadLines() const { return m_props.headLines; }
    void setHeadLines(int lines);
    int RowHeight() const;                    // twips
    void setRowHeight(int twips);
    bool CellTips() const { return m_props.cellTips; }
    void setCellTips(bool on);
    int CellTipsDelay() const { return m_props.cellTipsDelay; }
    void setCellTipsDelay(int milliseconds);
    int TabAction() const { return m_props.tabAction; }
    void setTabAction(int action);
    bool WrapCellPointer() const { return m_props.wrapCellPointer; }
    void setWrapCellPointer(bool wrap);
    bool TabAcrossSplits() const { return m_props.tabAcrossSplits; }
    void setTabAcrossSplits(bool on);
    int MultiSelect() const { return m_props.multiSelect; }
    void setMultiSelect(int mode);
    bool RecordSelectors() const { return m_props.recordSelectors; }
    void setRecordSelectors(bool show);
    bool ColumnHeaders() const { return m_props.columnHeaders; }
    void setColumnHeaders(bool show);
    // A record shown over as many lines as its columns need: with it on, the columns in display
    // order fill a line as wide as the grid shows and go on at the left of the next line, the
    // headings likewise, and each row is as high as its lines. RowHeight stays one line's height.
    // Kept and saved with the layout.
    bool MultipleLines() const { return m_props.multipleLines; }
    void setMultipleLines(bool on);
    QString Caption() const { return m_props.caption; }
    void setCaption(const QString& caption);
    int DefColWidth() const { return m_props.defColWidth; }
    void setDefColWidth(int twips);
    bool AlternatingRowStyle() const { return m_props.alternatingRows; }
    void setAlternatingRowStyle(bool on);
    QColor BackColor() const;                 // the empty area beyond the rows and columns
    void setBackColor(const QColor& colour);
    QColor RowDividerColor() const;
    void setRowDividerColor(const QColor& colour);
    QFont Font() const;                       // the "Normal" style's font
    void setFont(const QFont& font);

    // Position. Rows count from 0; the new-record row is Row() == rowCountOfRecords().
    QByteArray Bookmark();                    // empty on the new-record row
    void setBookmark(const QByteArray& bookmark);   // empty moves to the new-record row
    long Row();
    void setRow(long row);
    int Col() const;
    void setCol(int col);
    long FirstRow() const;                    // the top row on the screen
    void setFirstRow(long row);
    int LeftCol() const;                      // the leftmost column on the screen
    void setLeftCol(int col);
    int VisibleRows() const;
    long rowCountOfRecords() const;
    QByteArray RowBookmark(long row);
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    void MoveRelative(long offset);

    // Editing.
    bool EditActive() const;
    void setEditActive(bool active);          // true opens the current cell's editor, false commits it
    bool DataChanged() const;
    // false drops the row's unsaved changes; true marks the current record's row as changed, so
    // that Update writes it (and raises BeforeUpdate and AfterUpdate) even when no cell differs.
    void setDataChanged(bool changed);
    int AddNewMode() const;
    // Writes the current row when it has changes (committing an open cell first).
    void Update();
    // Deletes the current record.
    void Delete();

    // Highlighted rows and selected columns.
    grid::SelBookmarks& SelBookmarks() { return *m_selBookmarks; }
    int SelStartCol() const { return m_selStartCol; }
    void setSelStartCol(int col);             // -1 clears the column selection
    int SelEndCol() const { return m_selEndCol; }
    void setSelEndCol(int col);
    bool isRowHighlighted(long row) const;

    // Layouts.
    QString LayoutFileName() const { return m_layoutFileName; }
    void setLayoutFileName(const QString& path);
    QString LayoutName() const { return m_layoutName; }
    void setLayoutName(const QString& name);
    // Loads LayoutName from LayoutFileName. When that fails the grid keeps the columns it had
    // (one per field when it had none) and the error is raised.
    void LoadLayout();
    // Saves the current layout into LayoutFileName under a name (LayoutName when empty),
    // replacing a layout of that name.
    void SaveLayout(const QString& name = QString());
    GridLayout currentLayout() const;
    void applyLayout(const GridLayout& layout);

    // Drop-down lists that layouts may attach by name.
    void addDropDown(DropDown* dropDown);
    DropDown* findDropDown(const QString& name) const;
    // Opens the current column's drop-down list under the current cell.
    bool openDropDown();

    // Errors, tips, geometry and printing.
    QString ErrorText() const { return m_errorText; }
    // The column whose cell was being written when the last error was raised; -1 for an error of
    // the row or of the grid as a whole.
    int ErrorColumn() const { return m_errorColumn; }
    // The database file the engine named in the last error raised; empty when it named none (an
    // error of the grid's own, a value no column takes).
    QString ErrorFile() const { return m_errorFile; }
    // The tip for a cell: the cell's text, then whatever FetchCellTips makes of it.
    QString fetchCellTip(int col, long row);
    // Where the current row's cell button (or drop-down arrow) of a column is, in viewport pixels.
    QRect cellButtonRect(int col) const;
    // The height of a cell button: one line of the grid's text, however tall its row.
    int buttonLineHeight() const;
    // Twips from the top of the grid to the top of a row on the screen (0 the top row shown).
    int RowTop(int displayRow) const;
    // Twips from the top of the grid to the top of the column headings (below the caption bar).
    int HeadingTop() const;
    // The column whose heading spans x (twips from the grid's left edge), or -1 when none does.
    // With a record shown over several lines, the column on the first line.
    int ColContaining(int x) const;
    // The same on the line under y (twips from the grid's top): in the headings, a heading's line;
    // in the rows, the line of the record under y. Above the headings, the first line.
    int ColContaining(int x, int y) const;
    // The lines each record is shown over: 1 unless MultipleLines wraps the columns.
    int RecordLines() const;
    grid::PrintInfo& PrintInfo();

    // Events.
    std::function<void(int colIndex, int keyAscii, bool& cancel)> BeforeColEdit;
    std::function<void(int colIndex, const QVariant& oldValue, bool& cancel)> BeforeColUpdate;
    std::function<void(int colIndex)> AfterColUpdate;
    std::function<void(int colIndex)> AfterColEdit;
    std::function<void()> OnAddNew;
    std::function<void(bool& cancel)> BeforeInsert;
    std::function<void()> AfterInsert;
    std::function<void(bool& cancel)> BeforeUpdate;
    std::function<void()> AfterUpdate;
    std::function<void(bool& cancel)> BeforeDelete;
    std::function<void()> AfterDelete;
    std::function<void(int colIndex)> HeadClick;
    // After LoadLayout has applied a layout, once for each layout loaded.
    std::function<void()> LayoutReady;
    std::function<void(int colIndex, bool& cancel)> ColResize;
    std::function<void(bool& cancel)> RowResize;
    std::function<void(int colIndex, int position, bool& cancel)> ColMove;
    std::function<void(const QByteArray& lastRow, int lastCol)> RowColChange;
    std::function<void(bool& cancel)> SelChange;
    std::function<void(int& keyCode, int shift)> KeyDown;
    std::function<void(int& keyAscii)> KeyPress;
    std::function<void(int& keyCode, int shift)> KeyUp;
    std::function<void()> Click;
    std::function<void()> DblClick;
    std::function<void(int colIndex)> ButtonClick;
    std::function<void(int colIndex, long row, QString& cellTip, bool fullyDisplayed)> FetchCellTips;
    std::function<void(int dataError, int& response)> Error;
    std::function<void()> GotFocus;
    std::function<void()> LostFocus;

    // While the grid does not paint (updates off), moving the current row does not scroll it:
    // the scroll waits for showCurrentRow, which a caller that turns painting back on calls.
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    void showCurrentRow();
    // With a record over several lines the cells stand where their lines put them.
    QRect visualRect(const QModelIndex& index) const override;
    QModelIndex indexAt(const QPoint& point) const override;

    // Row and column geometry, in viewport pixels, named as the table views name it. A row out of
    // range is at -1 and 0 high; rowAt and columnAt give -1 where no row or column is.
    int rowAt(int y) const;
    int rowViewportPosition(int row) const;
    int rowHeight(int row) const;
    int columnAt(int x) const;
    int columnViewportPosition(int column) const;
    int columnWidth(int column) const;
    void setColumnWidth(int column, int width);
    bool isColumnHidden(int column) const;
    void setColumnHidden(int column, bool hide);
    QHeaderView* horizontalHeader() const;
    // The record selectors at the left of the rows.
    RecordSelectorBar* selectorBar() const { return m_selectors; }

    // datactl::BoundView
    bool hasPendingChanges() const override;
    bool writePendingChanges() override;
    void discardPendingChanges() override;
    void recordsetReplaced() override;
    void recordsetChanged() override;

protected:
    using QAbstractItemView::edit;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void updateGeometries() override;
    int horizontalOffset() const override;
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex& index) const override;
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
    QRegion visualRegionForSelection(const QItemSelection& selection) const override;
    void scrollContentsBy(int dx, int dy) override;
    void initViewItemOption(QStyleOptionViewItem* option) const override;
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles = QList<int>()) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void commitData(QWidget* editor) override;
    bool focusNextPrevChild(bool next) override;
    void keyboardSearch(const QString&) override {}   // no search by typing: it would read every row

private:
    friend class Column;
    friend class Columns;
    friend class Style;
    friend class Styles;
    friend class SelBookmarks;
    friend class GridModel;
    friend class CellDelegate;
    friend class GridHeader;
    friend class RecordSelectorBar;
    friend class GridSelectionModel;
    friend class DropDown;
    friend class PrintInfo;

    enum class Origin { User, Code };
    enum class Move { None, Next, Previous, Up, Down, PageUp, PageDown };

    // The unsaved changes of one row.
    struct RowBuffer {
        bool adding = false;               // a new record started in the new-record row
        long row = -1;                     // the row the changes belong to
        std::map<int, QVariant> values;    // column index -> new value
        bool marked = false;               // set changed by code, with or without values
        bool dirty() const { return marked || !values.empty(); }
    };

    // The recordset and the rows the view knows about.
    dao::Recordset* recordset() const;
    bool updatableSource() const;
    bool showsAddNewRow() const;
    long addNewRow() const { return rowCountOfRecords(); }
    bool isAddNewRow(long row) const { return showsAddNewRow() && row == addNewRow(); }
    long currentRow() const;
    void followRecordset();
    void followRecordsetOnce();
    void resetRows();

    // Cells.
    QVariant storedValue(long row, const Column& column) const;
    QVariant cellValue(long row, int col) const;
    QString cellText(long row, int col) const;
    QString editorText() const;
    void setEditorText(const QString& text);
    bool cellEditable(long row, int col) const;
    bool isFocusable(int col) const;
    int firstFocusableColumn() const;
    QVariant currentValue(const Column& column);
    QString currentText(const Column& column);
    void setCurrentValue(Column& column, const QVariant& value, bool typed);
    // Typed text as a value of the column's field (false when the field cannot hold it). The text
    // the cell showed for its value stands for that value, so a date shown with a two-digit year
    // ("12-Mar-51" for 1851) is taken back as the same date; other text is read as the engine reads it.
    bool typedValue(const Column& column, const QString& text, const QString& shown, const QVariant& shownValue, QVariant& value) const;
    bool startAddingIfNeeded();

    // Columns, styles and geometry.
    void bindColumns();              // columns made from the fields again when they were, then resolveFields
    void resolveFields();            // each column's field looked up by its DataField
    void makeDefaultColumns();
    void columnChanged(Column* column, int what);
    void columnsInserted(int index);
    // Removes the column at index from the model around erase, which takes it out of the list.
    void removeColumn(int index, const std::function<void()>& erase);
    void applyColumnGeometry();
    void noteColumnOrders();
    void userResizedColumn(int col, int oldSize);
    void userResizedRow(int size);
    void userMovedColumn(int logical, int oldVisual, int newVisual);
    void styleChanged();
    QFont resolvedFont(const Style& style) const;
    QColor resolvedForeColor(const Style& style) const;
    QColor resolvedBackColor(const Style& style) const;
    bool resolvedWrap(const Style& style) const;
    int automaticColumnWidth(const Column& column) const;
    int twipsToPixels(int twips) const;
    int headerHeight() const;
    void applyRowHeight();
    // Where a column stands while a record is shown over several lines: its line, and pixels from
    // the record's left edge. Hidden columns get line -1.
    struct LinePlace {
        int line = -1;
        int x = 0;
    };
    QList<LinePlace> linePlaces(int* lines = nullptr) const;
    // The logical column on a line of the wrapped layout that spans x (viewport pixels), or -1.
    int columnOnLine(int line, int x) const;
    // Row heights and the headings' depth follow the number of lines a record takes.
    void applyRecordLines();
    void paintCells(QPaintEvent* event);
    // The pixels from one row's top to the next: a line's height times the lines of a record.
    int rowStride() const { return qMax(1, m_rowPx) * qMax(1, m_recordLines); }
    // The header, the record selectors and the scroll bars placed for the room and the rows.
    void layoutTable();
    void rowCountChanged();
    // While the user drags a row's lower boundary, that row alone is shown at the size dragged to
    // (-1: no row); letting go gives every row the new height.
    void previewRowSize(int row, int size);
    // The row at viewport y, or below it: 0 above the rows, -1 below them.
    int firstRowFrom(int y) const;
    // The rows the viewport can show, the one cut off at its foot included.
    int rowsOnScreen() const;
    int captionBarHeight() const;
    void scheduleGeometries();
    void applySelectorsAndHeaders();

    // The looks that cells are painted in, resolved from the styles once for each change of them.
    struct Look {
        QFont font;
        QColor fore;
        QColor back;
        bool wrap = false;
    };
    enum LookName { LookNormal = 0, LookEvenRow = 1, LookOddRow = 2, LookSelected = 3 };
    const Look& look(int which) const;

    // Editing, writing and moving.
    bool commitCell(Origin origin);
    void cancelCell();
    void closeCellEditor();
    bool commitRow(Origin origin);
    void discardRow();
    bool deleteCurrentRow(Origin origin);
    bool report(const dao::DaoError& error, Origin origin);
    void raiseError(const dao::DaoError& error);
    void navigateFromCell(Move move, bool byTab);
    void writeNewRecordAndStartAnother();
    QModelIndex nextCell(const QModelIndex& from, bool forward, bool wrapRows) const;
    QModelIndex moveInTable(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) const;
    bool prepareMove(Origin origin);
    bool moveTo(long row, int col, Origin origin);
    QModelIndex approveCurrentChange(const QModelIndex& target);
    void positionRecordset(long row);
    void emitRowColChange();
    long rowOfBookmark(const QByteArray& bookmark);

    // Keys.
    bool fireKey(QKeyEvent* event, bool down);
    bool fireKeyPress(QKeyEvent* event, QObject* target);
    bool editorKeyPress(QKeyEvent* event);
    bool forwardToEditor(QKeyEvent* event);
    void noteEditorKey(QKeyEvent* event);
    bool cameFromEditor(QKeyEvent* event);

    // Selection.
    bool isColumnSelected(int col) const;
    void toggleRowHighlight(long row, Qt::KeyboardModifiers modifiers);
    void resolveHighlights();
    void headerClicked(int logical, Qt::KeyboardModifiers modifiers);
    bool confirmSelChange();

    // Tips and drop-downs.
    void showPendingTip();
    void dropDownChosen(const QVariant& value);

    QPointer<datactl::DataControl> m_data;
    std::unique_ptr<grid::Columns> m_columns;
    std::unique_ptr<grid::Styles> m_styles;
    std::unique_ptr<grid::SelBookmarks> m_selBookmarks;
    std::unique_ptr<grid::PrintInfo> m_printInfo;
    GridModel* m_model = nullptr;
    CellDelegate* m_delegate = nullptr;
    GridHeader* m_hHeader = nullptr;
    RecordSelectorBar* m_selectors = nullptr;
    QWidget* m_corner = nullptr;
    int m_vOffset = 0;                   // the rows' offset the viewport was last scrolled to
    int m_previewRow = -1;
    int m_previewSize = 0;
    bool m_layingOut = false;
    bool m_geometriesPending = false;
    QLabel* m_captionBar = nullptr;
    GridLayout m_props;                  // the grid's switches (its styles and columns live apart)
    bool m_autoColumns = true;           // the columns were made from the fields, not a layout or code
    QString m_layoutFileName;
    QString m_layoutName;
    QList<QPointer<DropDown>> m_dropDowns;
    QFont m_baseFont;
    QColor m_defaultBase;
    int m_rowPx = -1;                    // one line of a row
    int m_recordLines = 1;               // lines of a record as last applied
    bool m_applyingLines = false;

    RowBuffer m_buffer;
    QPointer<QWidget> m_editor;
    int m_editCol = -1;
    long m_editRow = -1;
    QString m_editOriginalText;
    QVariant m_editOldValue;
    bool m_editForced = false;           // the editor's text was set by code or a drop-down choice
    int m_pendingCol = -1;               // while BeforeColUpdate runs: the cell being committed
    QVariant m_pendingValue;

    QHash<long, QByteArray> m_highlightRows;   // row -> bookmark of highlighted rows
    int m_selStartCol = -1;
    int m_selEndCol = -1;
    long m_anchorRow = -1;

    QByteArray m_lastBookmark;
    long m_lastRow = -1;
    int m_lastCol = -1;
    quint64 m_generation = 0;

    QString m_errorText;
    QString m_errorFile;
    int m_errorColumn = -1;
    QTimer* m_tipTimer = nullptr;
    QPoint m_tipPos;
    QModelIndex m_tipIndex;
    QKeyEvent* m_firedKeyEvent = nullptr;
    QKeyEvent* m_pressedKeyEvent = nullptr;
    QKeyEvent* m_forwardedKeyEvent = nullptr;
    struct EditorKey {
        QKeyEvent* event = nullptr;
        int type = 0;
        int key = 0;
    } m_fromEditor;   // the last key the editor saw itself

    int m_following = 0;                 // the grid follows the recordset instead of moving it
    int m_writing = 0;                   // a cell or row is being written, or its events run
    bool m_followPending = false;
    bool m_scrollWaiting = false;   // a scroll to the current cell put off while not painting
    bool m_moveApproved = false;
    bool m_applyingGeometry = false;
    bool m_applyingFont = false;
    bool m_focusWithin = false;
    mutable Look m_looks[4];
    mutable bool m_looksValid = false;
};

}  // namespace grid
