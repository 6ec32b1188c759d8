#pragma once
// The grid's inner parts: its model, cell delegate, headers and selection model. Not for window
// code; Grid.h is the grid's interface.

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QStyledItemDelegate>

#include <functional>

class QLineEdit;

namespace grid {

class Column;
class Grid;

// The most characters a cell of the column takes: its data width, and never more than a text
// field holds. QLineEdit's own limit when nothing narrower applies.
int cellCharacterLimit(const Column& column);

// What a change of a column's property touches.
enum ColumnChange : int {
    kChangeHeader = 1,      // caption, heading alignment
    kChangeGeometry = 2,    // width, visibility, sizing
    kChangeBinding = 4,     // data field
    kChangeDisplay = 8,     // format, wrap, alignment, button, drop-down, value items
    kChangeEditor = 16,     // locked, focus, data width
};

// The rows of the recordset and the new-record row, as many as the view was last told about.
class GridModel : public QAbstractTableModel {
public:
    explicit GridModel(Grid* grid);
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    long records() const { return m_records; }
    bool hasAddNewRow() const { return m_addNew; }
    // Starts the view afresh (the columns were replaced).
    void reset(long records, bool addNew);
    // Another number of rows: rows are added or taken away at the end, and the view keeps its
    // columns; what the rows show is read again when they are painted.
    void setRows(long records, bool addNew);
    void insertColumnAt(int column);
    void beginRemoveColumnAt(int column);
    void endRemoveColumn();
    void rowChanged(long row);
    void allChanged();

private:
    Grid* m_grid;
    long m_records = 0;
    bool m_addNew = false;
};

// Draws one line of a cell's text exactly as QPainter::drawText(rect, alignment | Qt::TextSingleLine,
// text) draws it. Set from the left in plain Latin characters, the text is drawn at its baseline
// directly: drawn into a rectangle it is first laid out as a paragraph, which adds about a fifth to
// the cost of drawing it. Any other text goes the rectangle's way.
void drawCellLine(QPainter& painter, const QRect& rect, Qt::Alignment alignment, const QString& text);

class CellDelegate : public QStyledItemDelegate {
public:
    explicit CellDelegate(Grid* grid);
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The part of a cell's rectangle that its button or drop-down arrow takes: at the cell's top
    // right, no taller than one line of text (lineHeight) however tall the row is.
    static QRect buttonRect(const QRect& cell, int lineHeight);
    bool selectAllOnOpen = false;

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    // A paste into the cell's line edit that would take it past its limit: refused with a box that
    // names the field and its size. True when the event was such a paste and is done with.
    bool refuseLongPaste(QLineEdit* line, QEvent* event);
    void showPasteMenu(QLineEdit* line, const QPoint& globalPos);
    bool pasteFits(QLineEdit* line, const QString& pasted, bool replacesSelection);
    Grid* m_grid;
    bool m_refusing = false;   // the refusal's box is up: the cell keeps its editor meanwhile
};

// Column headings (Heading style, several lines, wrapped).
class GridHeader : public QHeaderView {
public:
    explicit GridHeader(Grid* grid);
    QSize sizeHint() const override;
    // A section changed size; while the user drags it, the first old size is kept until release.
    void noteResize(int section, int oldSize);
    bool userIsPressing() const { return m_pressed; }

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    // With a record over several lines the headings wrap as the cells do: a point on the wrapped
    // headings is handed to the base class where that heading stands in one line. While a button
    // is held the shift of the press is kept, so a drag resizes the heading it started on.
    int wrappedLines() const;
    QPoint toOneLine(const QPoint& point, bool pressing);
    bool dispatchOneLine(QMouseEvent* event, bool pressing, const std::function<void(QMouseEvent*)>& handle);
    Grid* m_grid;
    int m_shiftX = 0;
    int m_shiftY = 0;
    bool m_shiftHeld = false;
    bool m_pressed = false;
    int m_resizeSection = -1;
    int m_resizeOldSize = 0;
};

// The record selectors: a narrow bar at the left of the rows, painted for the rows on the screen from
// the grid's row geometry. It marks the current row (an arrow, a pencil while the row has unsaved
// changes) and the new-record row (a star); a click highlights the row, a drag on the boundary
// between two rows sets the height of every row (RowResize).
class RecordSelectorBar : public QWidget {
public:
    explicit RecordSelectorBar(Grid* grid);
    QSize sizeHint() const override;
    // Itself: the bar paints on its own surface (code that repaints the selectors calls viewport()).
    QWidget* viewport() { return this; }
    // Where a row's selector stands, in the bar's pixels, and how high it is (-1 and 0 off the rows).
    int rowPosition(int row) const;
    int rowSize(int row) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void paintSelector(QPainter* painter, const QRect& rect, int row) const;
    // The row whose lower boundary y is on (near a row's top, the row above), or -1.
    int boundaryAt(int y) const;
    Grid* m_grid;
    int m_resizeRow = -1;        // the row whose boundary is being dragged
    int m_pressY = 0;
    int m_originalSize = 0;
    int m_dragSize = 0;
};

// Lets the grid refuse or redirect a change of the current cell (an unsaved row it cannot write).
class GridSelectionModel : public QItemSelectionModel {
public:
    GridSelectionModel(QAbstractItemModel* model, Grid* grid);
    void setCurrentIndex(const QModelIndex& index, QItemSelectionModel::SelectionFlags command) override;

private:
    Grid* m_grid;
};

}  // namespace grid
