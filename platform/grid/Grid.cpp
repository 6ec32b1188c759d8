/*
 * Shows a recordset taken from a data control as an editable table, painting its rows itself
 * rather than through the item view's own rows. Columns are the sections of a header: logical
 * indexes name columns and visual indexes give display order. Rows all share one stride, and the
 * vertical scroll bar's value is the top row. A typed cell goes from its editor through commitCell
 * into a per-row buffer, and commitRow writes that buffer to the recordset between the Before and
 * After events. followRecordset moves the current cell to wherever the recordset now stands; the
 * m_following and m_writing counters, with m_followPending, keep these two directions from feeding
 * back into each other.
 */
#include "grid/Grid.h"

#include "dao/Constants.h"
#include "dao/DaoError.h"
#include "dao/Field.h"
#include "dao/Recordset.h"
#include "datactl/Values.h"
#include "grid/DropDown.h"
#include "grid/Format.h"
#include "grid/GridErrors.h"
#include "grid/GridParts.h"
#include "grid/KeyCodes.h"
#include "grid/PrintInfo.h"
#include "ui/Dialogs.h"
#include "ui/TextLimit.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTimer>
#include <QToolTip>

#include <algorithm>

namespace grid {

namespace {

// The square where the headings meet the record selectors: an empty, idle header.
class CornerSquare : public QWidget {
public:
    // The square is disabled and takes no focus, so clicks and keys never stop on it; paintEvent
    // draws it without State_Enabled for the same reason.
    explicit CornerSquare(QWidget* parent) : QWidget(parent) {
        setFocusPolicy(Qt::NoFocus);
        setEnabled(false);
    }

protected:
    // Draws one complete header section with the widget style, so the corner matches the headings
    // beside it and below it, and it follows their active or inactive look.
    void paintEvent(QPaintEvent*) override {
        QStyleOptionHeader opt;
        opt.initFrom(this);
        QStyle::State state = QStyle::State_None;
        if (isEnabled()) state |= QStyle::State_Enabled;
        if (isActiveWindow()) state |= QStyle::State_Active;
        opt.state = state;
        opt.rect = rect();
        opt.position = QStyleOptionHeader::OnlyOneSection;
        QPainter painter(this);
        style()->drawControl(QStyle::CE_Header, &opt, &painter, this);
    }
};

// True only for a QString variant. Text still waiting to be parsed into its field's type is told
// apart this way from a value that already has that type.
bool isText(const QVariant& v) { return v.typeId() == QMetaType::QString; }

// A typed value that the column's field cannot hold: the error names the field and the value.
dao::DaoError conversionError(const Column& column, const QString& typed) {
    // An unbound column is named by its caption instead. For example, typing "abc" into an unbound
    // column captioned "Total" gives an error naming "Total" and "abc".
    const QString field = column.DataField().isEmpty() ? column.Caption() : column.DataField();
    return dao::DaoError(kErrConversion, dao::conversionErrorText(field, typed), QStringLiteral("Grid"));
}

// Marks the key event being handled, so that the same event passed on to the cell's editor does
// not raise KeyDown and KeyPress a second time.
struct HandlingKey {
    // Saves the slot's previous event and restores it on destruction, even during an exception. A
    // key re-sent from inside a handler therefore marks only its own dispatch and then gives the
    // outer mark back.
    HandlingKey(QKeyEvent*& slot, QKeyEvent* event) : m_slot(slot), m_previous(slot) { m_slot = event; }
    ~HandlingKey() { m_slot = m_previous; }
    QKeyEvent*& m_slot;
    QKeyEvent* m_previous;
};

}  // namespace

// ---- SelBookmarks ----------------------------------------------------------------------------

QByteArray SelBookmarks::Item(int index) const {
    // Valid indexes run from 0 to Count()-1. With three bookmarks, index 3 or -1 raises
    // kErrItemNotFound.
    if (index < 0 || index >= Count()) throw gridError(kErrItemNotFound);
    return m_items[index];
}

void SelBookmarks::Add(const QByteArray& bookmark) {
    // Empty and duplicate bookmarks are ignored. Each real addition looks up the row of every
    // stored bookmark again, through resolveHighlights.
    if (bookmark.isEmpty() || m_items.contains(bookmark)) return;
    m_items.append(bookmark);
    m_grid->resolveHighlights();
}

void SelBookmarks::Remove(int index) {
    // The bookmark is removed from the list, and the whole set of highlighted rows is worked out
    // again from the bookmarks that remain.
    if (index < 0 || index >= Count()) throw gridError(kErrItemNotFound);
    m_items.removeAt(index);
    m_grid->resolveHighlights();
}

// Both lists are emptied directly, with no lookup, and the cells and record selectors are then
// repainted.
void SelBookmarks::Clear() {
    m_items.clear();
    m_grid->m_highlightRows.clear();
    m_grid->viewport()->update();
    m_grid->m_selectors->update();
}

// ---- Construction ----------------------------------------------------------------------------

Grid::Grid(QWidget* parent) : QAbstractItemView(parent) {
    // These are kept from before any style sets the widget's font or palette. They are the values
    // a style chain ends on in resolvedFont and resolvedBackColor.
    m_baseFont = QWidget::font();
    m_defaultBase = palette().color(QPalette::Base);
    m_columns.reset(new grid::Columns(this));
    m_styles.reset(new grid::Styles(this));
    m_selBookmarks.reset(new grid::SelBookmarks(this));

    // The columns are the sections of the heading row; the rows have no sections: the grid places
    // them itself (rowAt, rowViewportPosition) and the record selectors paint from that.
    m_hHeader = new GridHeader(this);
    // The first section may be dragged as well, so any column can be moved into the leftmost
    // place.
    m_hHeader->setFirstSectionMovable(true);
    m_selectors = new RecordSelectorBar(this);
    m_corner = new CornerSquare(this);
    m_model = new GridModel(this);
    m_hHeader->setModel(m_model);
    QAbstractItemView::setModel(m_model);
    // The view and the header both move to GridSelectionModel. The model that setModel made is
    // deleted only once nothing uses it any more.
    QItemSelectionModel* old = selectionModel();
    auto* selection = new GridSelectionModel(m_model, this);
    m_hHeader->setSelectionModel(selection);
    setSelectionModel(selection);
    delete old;
    m_delegate = new CellDelegate(this);
    setItemDelegate(m_delegate);

    // The view's own selection stays off. Highlighted rows (m_highlightRows) and the selected
    // column range (m_selStartCol to m_selEndCol) are kept by the grid itself.
    setSelectionMode(QAbstractItemView::NoSelection);
    // Typing, a double click or the platform's edit key may open a cell. The overriding edit()
    // then checks whether the cell may really be edited.
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    setTabKeyNavigation(true);
    // With scrolling per item, the vertical scroll bar counts rows. verticalOffset turns that
    // count into pixels by multiplying by the stride.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_hHeader->setSectionsMovable(true);
    m_hHeader->setStretchLastSection(false);
    // Mouse tracking sends moves with no button held to mouseMoveEvent, and that is what starts
    // the cell-tip timer.
    viewport()->setMouseTracking(true);

    // Any change in the model's number of rows lays out the scroll ranges again and repaints.
    connect(m_model, &QAbstractItemModel::rowsInserted, this, [this] { rowCountChanged(); });
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, [this] { rowCountChanged(); });
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] { rowCountChanged(); });
    connect(m_hHeader, &QHeaderView::sectionCountChanged, this, [this] {
        updateGeometries();
        viewport()->update();
    });
    connect(m_hHeader, &QHeaderView::geometriesChanged, this, [this] { updateGeometries(); });
    // m_applyingGeometry marks the grid's own resizes, so only a drag by the user reaches
    // noteResize, together with its old size. The layout itself is queued, so a drag across many
    // pixels lays out once for each pass of the event loop.
    connect(m_hHeader, &QHeaderView::sectionResized, this, [this](int section, int oldSize, int) {
        if (!m_applyingGeometry) m_hHeader->noteResize(section, oldSize);
        if (m_props.multipleLines) applyRecordLines();
        scheduleGeometries();
        viewport()->update();
    });
    // Moves made by the grid itself, in applyColumnGeometry or when a ColMove is cancelled, skip
    // userMovedColumn, so ColMove is not raised for them.
    connect(m_hHeader, &QHeaderView::sectionMoved, this, [this](int logical, int oldVisual, int newVisual) {
        if (!m_applyingGeometry) userMovedColumn(logical, oldVisual, newVisual);
        if (m_props.multipleLines) applyRecordLines();
        updateGeometries();
        viewport()->update();
    });
    // Walks up from the widget that now has focus to see whether it is the grid or lies inside it,
    // as the cell editor does. GotFocus and LostFocus are raised only on a change, so focus
    // passing from the grid to its editor raises neither.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        bool within = false;
        for (QWidget* w = now; w; w = w->parentWidget())
            if (w == this) within = true;
        // A drop-down list of this grid keeps the grid's focus.
        if (!within && QApplication::activePopupWidget()) return;
        if (within == m_focusWithin) return;
        m_focusWithin = within;
        if (within && GotFocus) GotFocus();
        if (!within && LostFocus) LostFocus();
    });

    // A single shot that every mouse move starts again. A tip therefore appears only once the
    // pointer has rested for cellTipsDelay.
    m_tipTimer = new QTimer(this);
    m_tipTimer->setSingleShot(true);
    connect(m_tipTimer, &QTimer::timeout, this, [this] { showPendingTip(); });

    // The caption bar fills its own background, so the Caption style's back colour, set as its
    // Window colour in updateGeometries, shows. It stays hidden until a caption is set.
    m_captionBar = new QLabel(this);
    m_captionBar->setObjectName(QStringLiteral("GridCaption"));
    m_captionBar->setAlignment(Qt::AlignCenter);
    m_captionBar->setAutoFillBackground(true);
    m_captionBar->hide();

    // The Normal style's font and row height are applied before the first layout. The selectors,
    // headings and caption then take their visibility from the properties.
    styleChanged();
    applySelectorsAndHeaders();
}

Grid::~Grid() {
    // Unregisters from the data control, so the control does not go on notifying this grid once it
    // is destroyed.
    if (m_data) m_data->removeView(this);
}

// ---- Binding ---------------------------------------------------------------------------------

void Grid::setDataSource(datactl::DataControl* data) {
    // Binding the same control again does nothing. Any other call, null included, moves the
    // registration and rebuilds the rows and columns through recordsetReplaced.
    if (m_data == data) return;
    if (m_data) m_data->removeView(this);
    m_data = data;
    if (m_data) m_data->addView(this);
    recordsetReplaced();
}

// The data control's current recordset, which can be swapped under the grid; recordsetReplaced and
// recordsetChanged are how the grid hears about it.
dao::Recordset* Grid::recordset() const { return m_data ? m_data->currentRecordset() : nullptr; }

// Writable only when there is a recordset, the control is not ReadOnly and the recordset says it
// is Updatable. An error while asking counts as read-only.
bool Grid::updatableSource() const {
    dao::Recordset* rs = recordset();
    if (!rs || (m_data && m_data->ReadOnly())) return false;
    try {
        return rs->Updatable();
    } catch (const dao::DaoError&) {
        return false;
    }
}

// The model's rows are the records plus, when shown, one add-new row at index records(); with 10
// records that row is index 10.
bool Grid::showsAddNewRow() const { return m_model->hasAddNewRow(); }

long Grid::rowCountOfRecords() const { return m_model->records(); }

// -1 when there is no current cell, for example before the first followRecordset or when the grid
// has no rows.
long Grid::currentRow() const { return currentIndex().isValid() ? currentIndex().row() : -1; }

void Grid::recordsetReplaced() {
    {
        // While m_following is raised, currentChanged leaves the recordset where it is and
        // recordsetChanged only marks a follow as pending. The scope guard lowers the counter even
        // when something throws.
        ++m_following;
        const auto followed = qScopeGuard([this] { --m_following; });
        closeCellEditor();
        m_buffer = RowBuffer{};
        m_selBookmarks->m_items.clear();
        m_highlightRows.clear();
        dao::Recordset* rs = recordset();
        long records = 0;
        bool addNew = false;
        m_generation = 0;
        if (rs) {
            try {
                // If the count cannot be read, the grid shows no records.
                records = rs->rowCount();
                m_generation = rs->generation();
            } catch (const dao::DaoError&) {
                records = 0;
            }
            // The add-new row appears only when adding is allowed and the source can be written.
            addNew = m_props.allowAddNew && updatableSource();
        }
        bindColumns();
        m_model->reset(records, addNew);
        applyColumnGeometry();
        // Forgetting the last row and column makes the coming followRecordset raise RowColChange,
        // even if it lands on the same row and column numbers as before.
        m_lastRow = -1;
        m_lastCol = -1;
        m_lastBookmark.clear();
    }
    // Followed once the grid stands on the new rows; a handler that throws from here leaves the
    // grid free to edit.
    followRecordset();
}

void Grid::recordsetChanged() {
    // During a write or a follow, a change is only noted. commitRow and the loop in
    // followRecordset follow it once they are done, so the grid never moves in the middle of its
    // own work.
    if (m_writing || m_following) {
        m_followPending = true;
        return;
    }
    followRecordset();
}

// Automatic columns are made again from the new recordset's fields. Columns the window set itself
// are kept and only looked up again by name.
void Grid::bindColumns() {
    if (recordset() && m_autoColumns) makeDefaultColumns();
    resolveFields();
}

void Grid::resolveFields() {
    dao::Recordset* rs = recordset();
    // Every column is cleared first. A column whose field is missing from the new recordset
    // therefore shows nothing and takes no typing, because cellEditable refuses a bound field that
    // is not updatable.
    for (auto& c : m_columns->m_items) {
        c->m_fieldIndex = -1;
        c->m_fieldType = 0;
        c->m_fieldSize = 0;
        c->m_allowZeroLength = false;
        c->m_fieldUpdatable = false;
        if (!rs || c->m_spec.dataField.isEmpty()) continue;
        try {
            const int index = rs->Fields().indexOf(c->m_spec.dataField);
            if (index < 0) continue;
            const dao::Field& f = rs->Fields(index);
            c->m_fieldIndex = index;
            c->m_fieldType = f.Type();
            c->m_fieldSize = f.Size();
            c->m_allowZeroLength = f.AllowZeroLength();
            c->m_fieldUpdatable = f.DataUpdatable();
        } catch (const dao::DaoError&) {
            c->m_fieldIndex = -1;
        }
    }
}

// Replaces every column with the default layout of the recordset's fields. If the fields cannot be
// read, the existing columns stay as they are.
void Grid::makeDefaultColumns() {
    dao::Recordset* rs = recordset();
    if (!rs) return;
    GridLayout g;
    try {
        g = defaultLayout(fieldInfos(rs->Fields()));
    } catch (const dao::DaoError&) {
        return;
    }
    m_columns->m_items.clear();
    for (ColumnLayout item : g.columns) {
        item.width = 0;   // automatic, from the field
        m_columns->m_items.push_back(std::unique_ptr<Column>(new Column(this, item)));
    }
    // Marks the columns as automatic, so the next bindColumns makes them again for whatever
    // recordset is current then.
    m_autoColumns = true;
}

void Grid::ReBind() {
    // Any open editor and buffered row are dropped without their events before the recordset is
    // bound again.
    closeCellEditor();
    m_buffer = RowBuffer{};
    recordsetReplaced();
}

void Grid::Refresh() {
    // Only repaints from the current values. The number of rows is not read again; resetRows or
    // followRecordset do that.
    m_model->allChanged();
    viewport()->update();
    m_selectors->update();
}

// ---- Following the recordset -----------------------------------------------------------------

void Grid::followRecordset() {
    // A move made while the grid followed (by a RowColChange handler) is followed in turn.
    do {
        // The loop runs again only when a move was noted during this pass and no outer follow or
        // write is under way; otherwise the outer one follows it when it ends.
        followRecordsetOnce();
    } while (m_followPending && !m_following && !m_writing);
}

void Grid::followRecordsetOnce() {
    // Cleared before anything else, so a change noted while this pass runs makes the loop go round
    // once more.
    m_followPending = false;
    dao::Recordset* rs = recordset();
    ++m_following;
    const auto followed = qScopeGuard([this] { --m_following; });
    // With no recordset the grid shows no rows at all, not even an add-new row.
    if (!rs) {
        m_model->setRows(0, false);
        return;
    }
    long records = 0;
    quint64 generation = 0;
    long position = -1;
    int mode = dao::dbEditNone;
    bool eof = false;
    // The recordset's state is read once, up front. If any part of it fails, the grid stays
    // exactly as it was.
    try {
        records = rs->rowCount();
        generation = rs->generation();
        position = rs->AbsolutePosition();
        mode = rs->EditMode();
        eof = rs->isEOF();
    } catch (const dao::DaoError&) {
        return;
    }
    const bool addNew = m_props.allowAddNew && updatableSource();
    // A new generation means the rows were read again. recount covers rows added or removed, and
    // the add-new row appearing or going away.
    const bool reread = generation != m_generation;
    const bool recount = records != m_model->records() || addNew != m_model->hasAddNewRow();
    m_generation = generation;
    if (reread) {
        // The rows were read again: row numbers no longer mean what they meant.
        closeCellEditor();
        m_buffer = RowBuffer{};
        m_selBookmarks->m_items.clear();
        m_highlightRows.clear();
    }
    // The model is resized only when something changed, so an ordinary move does not reset the
    // rows.
    if (recount || reread) m_model->setRows(records, addNew);
    // Rows were added or removed but not read again, so the bookmarks still hold while their row
    // numbers may have shifted; they are looked up again.
    if (recount && !reread && !m_selBookmarks->m_items.isEmpty()) resolveHighlights();
    viewport()->update();
    m_selectors->update();

    // The row to stand on. A recordset that is adding goes to the add-new row; a valid position
    // goes to that row; at EOF or with no records it goes to the add-new row. With 10 records and
    // the recordset in AddNew, the target is 10.
    long target = -1;
    if (mode == dao::dbEditAdd && addNew) target = records;
    else if (position >= 0 && position < records) target = position;
    else if ((eof || records == 0) && addNew) target = records;
    if (target < 0 || target == currentRow()) return;
    // Going to another row drops the open editor and any buffered values of the row the recordset
    // has left, with no events.
    if (m_buffer.row != target) {
        closeCellEditor();
        m_buffer = RowBuffer{};
    }
    // The column is kept. Without a current cell the first focusable column is used, and column 0
    // when none can take focus.
    int col = currentIndex().isValid() ? currentIndex().column() : firstFocusableColumn();
    if (col < 0) col = 0;
    if (col >= m_columns->Count()) return;
    const QModelIndex index = m_model->index(static_cast<int>(target), col);
    // m_following is raised, so currentChanged does not set the recordset's position back to this
    // row; only the current index changes, and no selection with it.
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    scrollTo(index);
}

void Grid::scrollTo(const QModelIndex& index, ScrollHint hint) {
    // While updates are off the scroll waits; showCurrentRow does it once painting is on again.
    if (!updatesEnabled()) {
        m_scrollWaiting = true;
        return;
    }
    m_scrollWaiting = false;
    // Hidden columns and indexes of another model are not scrolled to.
    if (!index.isValid() || index.model() != m_model || isColumnHidden(index.column())) return;

    // Across, pixel by pixel.
    const int viewportWidth = viewport()->width();
    const int horizontalPosition = m_hHeader->sectionPosition(index.column());
    const int cellWidth = m_hHeader->sectionSize(index.column());
    if (hint == PositionAtCenter) {
        // Centres the cell. A cell 100 pixels wide at 1000 in a viewport 400 wide puts the scroll
        // bar at 1000 - 150 = 850.
        horizontalScrollBar()->setValue(horizontalPosition - ((viewportWidth - cellWidth) / 2));
    } else {
        // A cell cut off on the left, or one wider than the view, is lined up on the left edge;
        // one cut off on the right is lined up on the right. With offset 0, a viewport 400 wide
        // and a cell at 350 that is 100 wide, the value becomes 50.
        if (horizontalPosition - horizontalOffset() < 0 || cellWidth > viewportWidth)
            horizontalScrollBar()->setValue(horizontalPosition);
        else if (horizontalPosition - horizontalOffset() + cellWidth > viewportWidth)
            horizontalScrollBar()->setValue(horizontalPosition - viewportWidth + cellWidth);
    }

    // Down, row by row: the scroll bar's value is the top row.
    const int viewportHeight = viewport()->height();
    const int stride = rowStride();
    const int row = index.row();
    // Worked out in long long, because row times stride can pass INT_MAX on a large recordset.
    const long long top = static_cast<long long>(row) * stride - verticalOffset();
    if (top < 0 || stride > viewportHeight) {
        if (hint == EnsureVisible) hint = PositionAtTop;
    } else if (top + stride > viewportHeight) {
        if (hint == EnsureVisible) hint = PositionAtBottom;
    }
    // first is the new top row. With a viewport 200 high, a stride of 20 and row 50 at the bottom,
    // (200 - 20) / 20 = 9 rows fit above, so the top is 41. Centred, the room is 100, 4 rows fit
    // above, and the top is 46.
    int first = row;
    if (hint == PositionAtBottom || hint == PositionAtCenter) {
        const int room = hint == PositionAtCenter ? viewportHeight / 2 : viewportHeight;
        // The rows above that fit with this one below them.
        first = row - qMin(row, qMax(0, (room - stride) / stride));
    }
    // EnsureVisible for a row already fully in view leaves the scroll bar alone.
    if (hint == PositionAtBottom || hint == PositionAtCenter || hint == PositionAtTop) verticalScrollBar()->setValue(first);
    update(index);
}

void Grid::showCurrentRow() {
    // Called once updates are on again, to carry out a scroll that scrollTo put off.
    if (m_scrollWaiting && updatesEnabled() && currentIndex().isValid()) scrollTo(currentIndex());
}

// Reads the count and generation again and resizes the model. Nothing is cleared, and the current
// row does not move the recordset, because m_following is raised.
void Grid::resetRows() {
    dao::Recordset* rs = recordset();
    ++m_following;
    const auto followed = qScopeGuard([this] { --m_following; });
    long records = 0;
    try {
        records = rs ? rs->rowCount() : 0;
        if (rs) m_generation = rs->generation();
    } catch (const dao::DaoError&) {
        records = 0;
    }
    m_model->setRows(records, rs && m_props.allowAddNew && updatableSource());
    viewport()->update();
    m_selectors->update();
}

// ---- Values ----------------------------------------------------------------------------------

QVariant Grid::storedValue(long row, const Column& column) const {
    dao::Recordset* rs = recordset();
    // Reads by row number without moving the recordset. Unbound columns, rows past the records
    // (the add-new row among them) and read errors all give a null value.
    if (!rs || column.m_fieldIndex < 0 || row < 0 || row >= m_model->records()) return {};
    try {
        return rs->valueAt(row, column.m_fieldIndex);
    } catch (const dao::DaoError&) {
        return {};
    }
}

QVariant Grid::cellValue(long row, int col) const {
    const Column& c = m_columns->Item(col);
    if (row < 0) return {};
    // On the current row, a value under BeforeColUpdate comes first, then the text of an open
    // editor, then the buffered value, then the stored one.
    if (row == currentRow()) {
        if (col == m_pendingCol) return m_pendingValue;
        if (m_editor && col == m_editCol) return editorText();
    }
    if (m_buffer.row == row) {
        auto it = m_buffer.values.find(col);
        if (it != m_buffer.values.end()) return it->second;
    }
    return storedValue(row, c);
}

QString Grid::cellText(long row, int col) const {
    if (col < 0 || col >= m_columns->Count() || row < 0) return {};
    const Column& c = m_columns->Item(col);
    // The editor's text is shown as typed, never formatted.
    if (row == currentRow() && m_editor && col == m_editCol) return editorText();
    // A deleted record shows "#Deleted", unless the grid holds a buffered value for that cell.
    const bool buffered = m_buffer.row == row && m_buffer.values.count(col);
    if (!buffered && row < m_model->records()) {
        dao::Recordset* rs = recordset();
        try {
            if (rs && rs->rowDeleted(row)) return QStringLiteral("#Deleted");
        } catch (const dao::DaoError&) {
            return QStringLiteral("#Error");
        }
    }
    const QVariant v = cellValue(row, col);
    // Translated columns show the display text that matches the value's plain text.
    if (c.m_spec.translateItems && !v.isNull()) return c.m_items.displayOf(datactl::valueText(v, c.m_fieldType));
    // Text not yet written to a field of another type, such as a typed number still in the buffer,
    // is shown exactly as typed and not through NumberFormat. An unknown field type (0) is
    // formatted.
    if (isText(v) && c.m_fieldType != dao::dbText && c.m_fieldType != dao::dbMemo && c.m_fieldType != 0) return v.toString();
    return formatValue(v, c.m_spec.numberFormat, c.m_fieldType);
}

QString Grid::editorText() const {
    // Only combo boxes and line edits give text; any other editor reads as empty.
    if (auto* combo = qobject_cast<QComboBox*>(m_editor.data())) return combo->currentText();
    if (auto* line = qobject_cast<QLineEdit*>(m_editor.data())) return line->text();
    return {};
}

void Grid::setEditorText(const QString& text) {
    if (auto* combo = qobject_cast<QComboBox*>(m_editor.data())) combo->setEditText(text);
    else if (auto* line = qobject_cast<QLineEdit*>(m_editor.data())) line->setText(text);
}

bool Grid::cellEditable(long row, int col) const {
    // Refused when the column is locked or cannot take focus, or when it is bound to a field that
    // cannot be updated. An unbound column can be edited wherever the row allows it.
    if (col < 0 || col >= m_columns->Count() || !recordset()) return false;
    const Column& c = m_columns->Item(col);
    if (c.m_spec.locked || !c.m_spec.allowFocus) return false;
    if (c.m_fieldIndex >= 0 && !c.m_fieldUpdatable) return false;
    // The add-new row follows AllowAddNew, and the record rows follow AllowUpdate. Both also need
    // a source that can be written.
    if (isAddNewRow(row)) return m_props.allowAddNew && updatableSource();
    if (row < 0 || row >= m_model->records()) return false;
    return m_props.allowUpdate && updatableSource();
}

bool Grid::isFocusable(int col) const {
    if (col < 0 || col >= m_columns->Count()) return false;
    const Column& c = m_columns->Item(col);
    // Needs the column visible and focusable, and its header section not hidden.
    return c.m_spec.visible && c.m_spec.allowFocus && !isColumnHidden(col);
}

int Grid::firstFocusableColumn() const {
    // Goes through the columns in display order and gives the logical index, so the leftmost
    // column on the screen wins.
    for (int v = 0; v < m_hHeader->count(); ++v) {
        const int logical = m_hHeader->logicalIndex(v);
        if (isFocusable(logical)) return logical;
    }
    return -1;
}

QVariant Grid::currentValue(const Column& column) {
    return cellValue(currentRow(), column.ColIndex());
}

QString Grid::currentText(const Column& column) {
    const int col = column.ColIndex();
    // While BeforeColUpdate runs, a handler reading this column sees the text being committed, not
    // what is stored.
    if (col == m_pendingCol) return m_pendingValue.toString();
    return cellText(currentRow(), col);
}

bool Grid::startAddingIfNeeded() {
    const long row = currentRow();
    // A new record starts only once: only on the add-new row, and only when no record is already
    // being added. It starts with an empty buffer.
    if (m_buffer.adding || !isAddNewRow(row)) return false;
    m_buffer = RowBuffer{};
    m_buffer.adding = true;
    m_buffer.row = row;
    m_selectors->update();
    // OnAddNew is raised after the buffer is marked as adding, so a handler already sees
    // AddNewMode as pending.
    if (OnAddNew) OnAddNew();
    return true;
}

bool Grid::typedValue(const Column& column, const QString& text, const QString& shown, const QVariant& shownValue,
                      QVariant& value) const {
    // Memo and text fields always go through parseText, so their zero-length rule is applied to
    // every commit.
    const bool textField = column.m_fieldType == dao::dbText || column.m_fieldType == dao::dbMemo;
    // Unchanged text keeps the exact stored value. A Double 1.23456 shown as "1.23" under the
    // format "0.00" stays 1.23456 rather than being read back as 1.23.
    if (!textField && text == shown && !isText(shownValue)) {
        value = shownValue;
        return true;
    }
    return datactl::parseText(text, column.m_fieldType, column.m_allowZeroLength, value);
}

void Grid::setCurrentValue(Column& column, const QVariant& value, bool typed) {
    const int col = column.ColIndex();
    // While BeforeColUpdate of this column runs, the assignment replaces the value being
    // committed, and commitCell goes on with it.
    if (col == m_pendingCol) {
        m_pendingValue = value;
        return;
    }
    const long row = currentRow();
    // The row must be a record or the add-new row; there must also be a recordset.
    if (row < 0 || (!isAddNewRow(row) && row >= m_model->records())) throw gridError(kErrNoCurrentRow);
    if (!recordset()) throw gridError(kErrNoDataSource);
    QVariant v = value;
    // Typed text is compared with what the cell shows now, so assigning the text it already shows
    // keeps the stored value.
    if (typed && column.m_fieldIndex >= 0 &&
        !typedValue(column, value.toString(), cellText(row, col), cellValue(row, col), v))
        throw conversionError(column, value.toString());
    if (m_editor && col == m_editCol && row == m_editRow) {
        // The cell is being edited: the change goes into its editor, as if typed.
        setEditorText(typed ? value.toString() : datactl::valueText(v, column.m_fieldType));
        // Forced, so that commitCell writes the cell even when the text matches what the editor
        // opened with.
        m_editForced = true;
        return;
    }
    // A value set from code on the add-new row starts the new record, with OnAddNew.
    startAddingIfNeeded();
    // The buffer belongs to one row. Moving it to another row drops that row's values and its
    // mark, but the adding flag stays.
    if (m_buffer.row != row) {
        m_buffer.values.clear();
        m_buffer.marked = false;
        m_buffer.row = row;
    }
    m_buffer.values[col] = v;
    m_model->rowChanged(row);
    m_selectors->update();
}

// ---- Columns, styles and geometry ------------------------------------------------------------

int Grid::twipsToPixels(int twips) const { return (twips + 7) / 15; }

int Grid::automaticColumnWidth(const Column& column) const {
    // A default column width, when set, is used for every automatic column; otherwise the width
    // comes from the caption and the field's type and size.
    if (m_props.defColWidth > 0) return m_props.defColWidth;
    return automaticWidth(column.m_spec.caption, column.m_fieldType, column.m_fieldSize);
}

void Grid::columnChanged(Column* column, int what) {
    const int col = column->ColIndex();
    if (col < 0) return;
    // A change of binding looks up every column's field again, since indexes may have moved, and
    // repaints every cell.
    if (what & kChangeBinding) {
        resolveFields();
        m_model->allChanged();
    }
    if (what & kChangeGeometry) {
        // Raised, so that the header's sectionResized signal does not take these resizes for a
        // drag by the user.
        m_applyingGeometry = true;
        const auto applied = qScopeGuard([this] { m_applyingGeometry = false; });
        setColumnHidden(col, !column->m_spec.visible);
        // Widths are held in twips: twipsToPixels rounds (twips + 7) / 15, so 1440 gives 96 pixels
        // and 22 gives 1. A hidden column keeps the section size it had.
        if (column->m_spec.visible) m_hHeader->resizeSection(col, twipsToPixels(column->Width()));
        m_hHeader->setSectionResizeMode(col, column->m_spec.allowSizing ? QHeaderView::Interactive : QHeaderView::Fixed);
    }
    if (what & kChangeHeader) m_hHeader->viewport()->update();
    if (what & (kChangeDisplay | kChangeEditor | kChangeBinding)) viewport()->update();
    // An open editor of this column takes the column's new character limit at once.
    if ((what & kChangeEditor) && m_editor && m_editCol == col) {
        if (auto* line = qobject_cast<QLineEdit*>(m_editor.data())) ui::setCharacterLimit(line, cellCharacterLimit(*column));
    }
}

void Grid::columnsInserted(int index) {
    {
        ++m_following;
        const auto followed = qScopeGuard([this] { --m_following; });
        // The model gains the column while m_following is raised, so a current index that shifts
        // does not move the recordset.
        m_model->insertColumnAt(index);
        resolveFields();
        applyColumnGeometry();
    }
    // When there was no current cell before, for example before any column existed, the grid now
    // takes one from the recordset's position.
    if (!currentIndex().isValid()) followRecordset();
}

void Grid::removeColumn(int index, const std::function<void()>& erase) {
    {
        ++m_following;
        const auto followed = qScopeGuard([this] { --m_following; });
        // erase runs between beginning and ending the removal, so the model's count of columns
        // matches the Columns list whenever views ask.
        m_model->beginRemoveColumnAt(index);
        // Guards are destroyed in reverse order: endRemoveColumn runs before m_following is
        // lowered, even if erase throws.
        const auto removed = qScopeGuard([this] { m_model->endRemoveColumn(); });
        erase();
    }
    resolveFields();
    applyColumnGeometry();
    if (!currentIndex().isValid()) followRecordset();
}

void Grid::applyColumnGeometry() {
    // Raised for the whole pass, so that neither ColResize nor ColMove fires for geometry the grid
    // applies itself.
    m_applyingGeometry = true;
    const auto applied = qScopeGuard([this] { m_applyingGeometry = false; });
    const int n = m_columns->Count();
    for (int i = 0; i < n; ++i) {
        const Column& c = *m_columns->m_items[static_cast<std::size_t>(i)];
        // Every section is placed, hidden ones included: a hidden column keeps its width for when
        // it is shown again.
        setColumnHidden(i, !c.m_spec.visible);
        m_hHeader->resizeSection(i, twipsToPixels(c.Width()));
        m_hHeader->setSectionResizeMode(i, c.m_spec.allowSizing ? QHeaderView::Interactive : QHeaderView::Fixed);
    }
    // Display positions: the columns that have one take it, lowest first.
    std::vector<std::pair<int, int>> orders;
    // Columns with no order (-1) stay wherever the moves of the others leave them.
    for (int i = 0; i < n; ++i) {
        const int order = m_columns->m_items[static_cast<std::size_t>(i)]->m_spec.order;
        if (order >= 0) orders.emplace_back(order, i);
    }
    // Sorted by order, so that each move lands where it was asked for. With order 0 for column 2
    // and 1 for column 0, column 2 moves first and column 0 then goes in beside it.
    std::sort(orders.begin(), orders.end());
    for (const auto& [order, logical] : orders) {
        const int from = m_hHeader->visualIndex(logical);
        // An order past the end is clamped to the last place; with 5 columns, an order of 9
        // becomes 4.
        const int to = qMin(order, n - 1);
        if (from >= 0 && from != to) m_hHeader->moveSection(from, to);
    }
    // Once the moves are done, every column's order becomes its actual place, so the stored orders
    // agree with what is shown.
    noteColumnOrders();
    if (m_props.multipleLines || m_recordLines > 1) applyRecordLines();
}

void Grid::noteColumnOrders() {
    // Every column's order becomes its current visual index, so a layout saved afterwards keeps
    // the order the user arranged.
    for (int i = 0; i < m_columns->Count(); ++i) m_columns->m_items[static_cast<std::size_t>(i)]->m_spec.order = m_hHeader->visualIndex(i);
}

void Grid::userResizedColumn(int col, int oldSize) {
    if (col < 0 || col >= m_columns->Count()) return;
    // The handler sees the new width (a page-width marker is placed by the widths), and
    // cancelling puts the old one back.
    Column& c = m_columns->Item(col);
    const int oldWidth = c.m_spec.width;
    // The new width is stored in twips, pixels times 15, before ColResize, so the handler can read
    // it through the column.
    c.m_spec.width = m_hHeader->sectionSize(col) * 15;
    bool cancel = false;
    if (ColResize) ColResize(col, cancel);
    // Checked again, because a ColResize handler may have removed columns.
    if (cancel && col < m_columns->Count()) {
        m_columns->Item(col).m_spec.width = oldWidth;
        m_applyingGeometry = true;
        const auto applied = qScopeGuard([this] { m_applyingGeometry = false; });
        m_hHeader->resizeSection(col, oldSize);
    }
}

void Grid::userResizedRow(int size) {
    bool cancel = false;
    // The handler may set cancel; the heights are applied only when it leaves it false.
    if (RowResize) RowResize(cancel);
    // A cancelled drag leaves the rows as they were; letting go of it has painted them so already.
    if (cancel) return;
    // Every row takes the new height; a record over several lines shares it among its lines.
    m_props.rowHeight = size * 15 / qMax(1, m_recordLines);
    // The height in twips has just been stored: dragging to 60 pixels with 3 lines to a record
    // gives 300 twips. Clearing m_rowPx stops applyRowHeight from skipping it as unchanged.
    m_rowPx = -1;
    applyRowHeight();
}

void Grid::userMovedColumn(int logical, int oldVisual, int newVisual) {
    bool cancel = false;
    // ColMove receives the logical column and its new visual place, and may cancel.
    if (ColMove) ColMove(logical, newVisual, cancel);
    // The move back is made while m_applyingGeometry is raised, so the header's sectionMoved does
    // not raise ColMove again.
    if (cancel) {
        m_applyingGeometry = true;
        const auto applied = qScopeGuard([this] { m_applyingGeometry = false; });
        m_hHeader->moveSection(newVisual, oldVisual);
    }
    // The orders are noted whether or not the move stood.
    noteColumnOrders();
}

// No height when the headings are hidden.
int Grid::headerHeight() const { return m_hHeader->isVisible() ? m_hHeader->sizeHint().height() : 0; }

void Grid::applyRowHeight() {
    // An explicit height in twips, at least one pixel; otherwise the Normal style's font height
    // plus 4. A height of 300 twips gives (300 + 7) / 15 = 20 pixels.
    const int px = m_props.rowHeight > 0 ? qMax(1, twipsToPixels(m_props.rowHeight))
                                         : QFontMetrics(m_styles->Item(QStringLiteral("Normal")).Font()).height() + 4;
    const int lines = RecordLines();
    // Nothing changed: the geometry and the offset are left alone.
    if (px == m_rowPx && lines == m_recordLines) return;
    m_rowPx = px;
    m_recordLines = lines;
    updateGeometries();
    // The viewport shows the same top row at the new height: what was on it is painted afresh.
    m_vOffset = verticalOffset();
    updateEditorGeometries();
    viewport()->update();
    m_selectors->update();
}

// ---- A record over several lines -------------------------------------------------------------

QList<Grid::LinePlace> Grid::linePlaces(int* lines) const {
    const int n = m_columns->Count();
    QList<LinePlace> places(n);
    const int room = viewport()->width();
    int line = 0;
    int x = 0;
    for (int visual = 0; visual < n; ++visual) {
        const int logical = m_hHeader->logicalIndex(visual);
        // Columns are placed in display order, skipping hidden sections.
        if (logical < 0 || logical >= n || m_hHeader->isSectionHidden(logical)) continue;
        const int w = m_hHeader->sectionSize(logical);
        // A column that does not fit goes on at the left of the next line; a line holds at least one.
        if (m_props.multipleLines && x > 0 && x + w > room) {
            ++line;
            x = 0;
        }
        places[logical] = LinePlace{line, x};
        x += w;
    }
    // The number of lines is the last line used plus one.
    if (lines) *lines = line + 1;
    return places;
}

int Grid::RecordLines() const {
    // A record takes a single line unless multipleLines is on.
    if (!m_props.multipleLines) return 1;
    int lines = 1;
    linePlaces(&lines);
    return lines;
}

int Grid::columnOnLine(int line, int x) const {
    const QList<LinePlace> places = linePlaces();
    // Line places run from the record's left edge, so the scroll offset is added to the viewport x
    // before comparing.
    const int px = x + horizontalOffset();
    for (int i = 0; i < places.size(); ++i) {
        const LinePlace& p = places[i];
        if (p.line == line && px >= p.x && px < p.x + m_hHeader->sectionSize(i)) return i;
    }
    return -1;
}

void Grid::applyRecordLines() {
    // Returns when the count is unchanged, or when a call is already applying it; applyRowHeight
    // reaches updateGeometries, which calls here again.
    if (m_applyingLines || RecordLines() == m_recordLines) return;
    m_applyingLines = true;
    const auto applied = qScopeGuard([this] { m_applyingLines = false; });
    m_rowPx = -1;   // applied afresh with the new number of lines
    applyRowHeight();
    m_hHeader->updateGeometry();
    updateGeometries();
    m_hHeader->viewport()->update();
}

// ---- Row and column geometry ------------------------------------------------------------------

int Grid::rowAt(int y) const {
    // rowAt adds the vertical offset to y and divides by the stride; y above the first row gives
    // -1.
    long long at = static_cast<long long>(y) + verticalOffset();
    if (at < 0) return -1;
    const int stride = rowStride();
    long long row = at / stride;
    // Rows below a previewed row shift by its extra size. With stride 20, row 5 previewed at 50
    // and a position of 170: 170 - 100 = 70 is past 50, so the row is 5 + 1 + 20 / 20 = 7.
    if (m_previewRow >= 0 && row >= m_previewRow) {
        at -= static_cast<long long>(m_previewRow) * stride;
        row = at < m_previewSize ? m_previewRow : m_previewRow + 1 + (at - m_previewSize) / stride;
    }
    // A position past the last row gives -1.
    return row < m_model->rowCount() ? static_cast<int>(row) : -1;
}

int Grid::rowViewportPosition(int row) const {
    // Rows outside the model give -1.
    if (row < 0 || row >= m_model->rowCount()) return -1;
    long long top = static_cast<long long>(row) * rowStride() - verticalOffset();
    // Rows after the previewed one move down by its size minus the stride.
    if (m_previewRow >= 0 && row > m_previewRow) top += m_previewSize - rowStride();
    return static_cast<int>(top);
}

int Grid::rowHeight(int row) const {
    if (row < 0 || row >= m_model->rowCount()) return 0;
    // Only the previewed row has another height; every other row has the stride.
    return row == m_previewRow ? m_previewSize : rowStride();
}

int Grid::firstRowFrom(int y) const {
    // Worked out from the offset, never searched for.
    const int row = rowAt(y);
    if (row >= 0) return row;
    // A y above the first row starts painting at row 0; one below the last row paints nothing.
    return static_cast<long long>(y) + verticalOffset() < 0 ? 0 : -1;
}

// The division counts the rows that fit whole; the +1 counts a row cut off at the bottom.
int Grid::rowsOnScreen() const { return viewport()->height() / rowStride() + 1; }

// The caption bar's height is the Caption style's font height plus 6 pixels.
int Grid::captionBarHeight() const { return QFontMetrics(m_styles->Item(QStringLiteral("Caption")).Font()).height() + 6; }

void Grid::previewRowSize(int row, int size) {
    // Shows one row at another size without changing the stride of the others; rowAt,
    // rowViewportPosition and rowHeight all use it.
    m_previewRow = row;
    m_previewSize = qMax(1, size);
    updateEditorGeometries();
    viewport()->update();
    m_selectors->update();
}

// Columns are the header's sections, so positions, widths and hidden states all come from the
// header in logical indexes.
int Grid::columnAt(int x) const { return m_hHeader->logicalIndexAt(x); }
int Grid::columnViewportPosition(int column) const { return m_hHeader->sectionViewportPosition(column); }
int Grid::columnWidth(int column) const { return m_hHeader->sectionSize(column); }
void Grid::setColumnWidth(int column, int width) { m_hHeader->resizeSection(column, width); }
bool Grid::isColumnHidden(int column) const { return m_hHeader->isSectionHidden(column); }
void Grid::setColumnHidden(int column, bool hide) { m_hHeader->setSectionHidden(column, hide); }
QHeaderView* Grid::horizontalHeader() const { return m_hHeader; }

// The header's offset is the horizontal scroll, in pixels.
int Grid::horizontalOffset() const { return m_hHeader->offset(); }

int Grid::verticalOffset() const {
    // The scroll bar counts rows, so the pixel offset is its value times the stride, capped at
    // INT_MAX for very long recordsets.
    return static_cast<int>(qMin<long long>(static_cast<long long>(verticalScrollBar()->value()) * rowStride(), INT_MAX));
}

bool Grid::isIndexHidden(const QModelIndex& index) const { return isColumnHidden(index.column()); }

QRect Grid::visualRect(const QModelIndex& index) const {
    // Indexes of any other model have no rectangle.
    if (!index.isValid() || index.model() != m_model) return {};
    // With one line to a record, a cell is its column's section across and its row down; a hidden
    // column has no rectangle.
    if (m_recordLines <= 1) {
        const int col = index.column();
        if (isColumnHidden(col)) return {};
        return QRect(columnViewportPosition(col), rowViewportPosition(index.row()), columnWidth(col), rowHeight(index.row()));
    }
    const QList<LinePlace> places = linePlaces();
    const int col = index.column();
    if (col < 0 || col >= places.size() || places[col].line < 0) return {};
    const LinePlace& p = places[col];
    return QRect(p.x - horizontalOffset(), rowViewportPosition(index.row()) + p.line * m_rowPx, m_hHeader->sectionSize(col), m_rowPx);
}

QModelIndex Grid::indexAt(const QPoint& point) const {
    // Rows come first; y outside every row gives no index.
    const int row = rowAt(point.y());
    if (row < 0) return {};
    if (m_recordLines <= 1) {
        const int col = columnAt(point.x());
        return col < 0 ? QModelIndex() : m_model->index(row, col);
    }
    // The line within the record comes from y less the row's top, divided by the line height.
    const int line = (point.y() - rowViewportPosition(row)) / qMax(1, m_rowPx);
    const int col = columnOnLine(line, point.x());
    return col < 0 ? QModelIndex() : m_model->index(row, col);
}

// Selects the rectangle between the two corners in display order, skipping hidden columns.
void Grid::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) {
    const QModelIndex from = indexAt(rect.topLeft());
    const QModelIndex to = indexAt(rect.bottomRight());
    if (!from.isValid() || !to.isValid()) return;
    const int top = qMin(from.row(), to.row());
    const int bottom = qMax(from.row(), to.row());
    // Visual indexes are compared, so a column dragged across keeps its screen order in the range.
    const int left = qMin(m_hHeader->visualIndex(from.column()), m_hHeader->visualIndex(to.column()));
    const int right = qMax(m_hHeader->visualIndex(from.column()), m_hHeader->visualIndex(to.column()));
    QItemSelection selection;
    for (int visual = left; visual <= right; ++visual) {
        const int col = m_hHeader->logicalIndex(visual);
        if (col >= 0 && !isColumnHidden(col)) selection.select(m_model->index(top, col), m_model->index(bottom, col));
    }
    selectionModel()->select(selection, command);
}

QRegion Grid::visualRegionForSelection(const QItemSelection& selection) const {
    QRegion region;
    // Only the rows on the screen are measured. Each column's first and last cells are joined and
    // clipped to the viewport.
    const QRect room = viewport()->rect();
    for (const QItemSelectionRange& range : selection) {
        const int top = qMax(range.top(), qMax(0, rowAt(0)));
        const int bottom = qMin(range.bottom(), top + rowsOnScreen());
        for (int col = range.left(); col <= range.right(); ++col) {
            const QRect first = visualRect(m_model->index(top, col));
            // A range above the screen still gives a rectangle: bottom is raised to top.
            const QRect last = visualRect(m_model->index(qMax(top, bottom), col));
            region += (first | last) & room;
        }
    }
    return region;
}

void Grid::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) {
    // The base class measures every cell of a changed range for the area to repaint; a change of
    // every row is narrowed to the rows on the screen (and the row of an open editor), the rest
    // being painted afresh when they come into view.
    if (!topLeft.isValid() || !bottomRight.isValid() || topLeft.row() == bottomRight.row()) {
        QAbstractItemView::dataChanged(topLeft, bottomRight, roles);
        return;
    }
    // The top row is the scroll bar's value. With rows 0 to 999 changed and row 100 at the top,
    // only rows 100 to 100 + rowsOnScreen() are measured.
    const int top = verticalScrollBar()->value();
    const int first = qMax(topLeft.row(), top);
    const int last = qMin(bottomRight.row(), top + rowsOnScreen());
    if (first <= last)
        QAbstractItemView::dataChanged(m_model->index(first, topLeft.column()), m_model->index(last, bottomRight.column()), roles);
    // The row of an open editor is passed on too, even when it is off the screen.
    const int edited = static_cast<int>(m_editRow);
    if (m_editor && edited >= topLeft.row() && edited <= bottomRight.row() && (edited < first || edited > last))
        QAbstractItemView::dataChanged(m_model->index(edited, topLeft.column()), m_model->index(edited, bottomRight.column()), roles);
}

void Grid::initViewItemOption(QStyleOptionViewItem* option) const {
    QAbstractItemView::initViewItemOption(option);
    // The selected look covers the whole cell, decoration included.
    option->showDecorationSelected = true;
}

void Grid::paintCells(QPaintEvent* event) {
    QPainter painter(viewport());
    // Over several lines a record can leave gaps, for example after a short line, so the
    // background is filled first.
    if (m_recordLines > 1) painter.fillRect(event->rect(), viewport()->palette().color(QPalette::Base));
    const int rows = m_model->rowCount();
    const int cols = m_hHeader->count();
    if (rows == 0 || cols == 0) return;
    const int height = viewport()->height();
    const QRect area = event->rect();
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    // When enabled, cells are painted in the normal colour group even if the window is inactive.
    if (option.state & QStyle::State_Enabled) option.palette.setCurrentColorGroup(QPalette::Normal);
    const QModelIndex current = currentIndex();
    const bool focus = (hasFocus() || viewport()->hasFocus()) && current.isValid();
    // The first row is worked out from the top of the area, and the loop stops at the first row
    // below it.
    const int first = firstRowFrom(area.top());
    if (first < 0) return;
    for (int row = first; row < rows; ++row) {
        const int top = rowViewportPosition(row);
        // Rows are in order, so the first one below the area or the viewport ends the loop.
        if (top >= height || top > area.bottom()) break;
        if (top + rowHeight(row) <= area.top()) continue;
        for (int visual = 0; visual < cols; ++visual) {
            const int col = m_hHeader->logicalIndex(visual);
            if (col < 0 || isColumnHidden(col)) continue;
            const QModelIndex index = m_model->index(row, col);
            const QRect rect = visualRect(index);
            if (!rect.isValid() || !rect.intersects(area)) continue;
            QStyleOptionViewItem cell = option;
            cell.rect = rect;
            // The focus frame is drawn on the current cell only while the grid or its viewport has
            // focus.
            if (index == current && focus) cell.state |= QStyle::State_HasFocus;
            m_delegate->paint(&painter, cell, index);
        }
    }
}

void Grid::applySelectorsAndHeaders() {
    // Applies the visibility properties and the back colour. The layout follows, since the margins
    // depend on what is shown.
    m_selectors->setVisible(m_props.recordSelectors);
    m_hHeader->setVisible(m_props.columnHeaders);
    m_hHeader->setSectionsMovable(m_props.allowColMove);
    m_captionBar->setText(m_props.caption);
    m_captionBar->setVisible(!m_props.caption.isEmpty());
    // The grid's back colour is the viewport's Base colour, the one that paintCells fills with.
    QPalette p = viewport()->palette();
    p.setColor(QPalette::Base, BackColor());
    viewport()->setPalette(p);
    updateGeometries();
    m_hHeader->updateGeometry();
    viewport()->update();
}

void Grid::scheduleGeometries() {
    // A layout already queued covers this request too.
    if (m_geometriesPending) return;
    m_geometriesPending = true;
    QTimer::singleShot(0, this, [this] {
        // layoutTable clears the flag, so a layout done in between makes the queued one do
        // nothing.
        if (!m_geometriesPending) return;
        m_geometriesPending = false;
        updateGeometries();
        viewport()->update();
    });
}

void Grid::rowCountChanged() {
    updateGeometries();
    // m_vOffset is kept in step, so the next scrollContentsBy measures its shift from the new
    // offset.
    m_vOffset = verticalOffset();
    viewport()->update();
    m_selectors->update();
}

void Grid::layoutTable() {
    // Setting the margins resizes the viewport, which can bring layout back here; the guard stops
    // that.
    if (m_layingOut) return;
    m_layingOut = true;
    const auto done = qScopeGuard([this] { m_layingOut = false; });
    // A layout now satisfies any queued one.
    m_geometriesPending = false;

    // The record selectors take their preferred width on the left; the headings take their height,
    // within their minimum and maximum, on top.
    const int left = m_selectors->isHidden() ? 0 : m_selectors->sizeHint().width();
    int top = 0;
    if (!m_hHeader->isHidden())
        top = qMin(qMax(m_hHeader->minimumHeight(), m_hHeader->sizeHint().height()), m_hHeader->maximumHeight());
    // Room for the caption bar above the headings.
    const int caption = m_captionBar && !m_captionBar->isHidden() ? captionBarHeight() : 0;
    // The top margin holds the caption bar above the headings.
    setViewportMargins(left, top + caption, 0, 0);
    const QRect vg = viewport()->geometry();
    m_selectors->setGeometry(vg.left() - left, vg.top(), left, vg.height());
    m_hHeader->setGeometry(vg.left(), vg.top() - top, vg.width(), top);
    // Called by name because the header's updateGeometries is not public; it lets a hidden header
    // still place its sections, which scrolling and the line places read.
    if (m_hHeader->isHidden()) QMetaObject::invokeMethod(m_hHeader, "updateGeometries");
    // The corner shows only when both the headings and the record selectors are there.
    if (m_hHeader->isHidden() || m_selectors->isHidden()) {
        m_corner->setHidden(true);
    } else {
        m_corner->setHidden(false);
        m_corner->setGeometry(vg.left() - left, vg.top() - top, left, top);
    }

    // The scroll bars: across by pixels, down by rows.
    QSize room = viewport()->size();
    const QSize most = maximumViewportSize();
    const int across = m_hHeader->length();
    const int rows = m_model->rowCount();
    const int stride = rowStride();
    // When all the columns and rows fit into the largest viewport, the scroll bars would only take
    // room of their own, so that largest size is used.
    if (most.width() >= across && static_cast<long long>(most.height()) >= static_cast<long long>(rows) * stride) room = most;
    int columnsInView = 0;
    // Counts how many of the last columns fit, from the right end. The single step is the room
    // divided by that count plus one, at least 2 pixels; with room 600 and the last columns 200,
    // 200 and 250, two fit and a step is 200.
    for (int width = 0, visual = m_hHeader->count() - 1; visual >= 0; --visual) {
        const int logical = m_hHeader->logicalIndex(visual);
        if (m_hHeader->isSectionHidden(logical)) continue;
        width += m_hHeader->sectionSize(logical);
        if (width > room.width()) break;
        ++columnsInView;
    }
    // At least one column, so the division below never gives more than the room.
    columnsInView = qMax(columnsInView, 1);
    horizontalScrollBar()->setPageStep(room.width());
    horizontalScrollBar()->setRange(0, across - room.width());
    horizontalScrollBar()->setSingleStep(qMax(room.width() / (columnsInView + 1), 2));

    // The rows that fit, at least 1 and at most the rows there are. With 100 rows, 400 pixels and
    // a stride of 20, 20 fit and the range is 0 to 80.
    const int rowsInView = qMax(1, qMin(rows, room.height() / stride));
    verticalScrollBar()->setRange(0, rows - rowsInView);
    verticalScrollBar()->setPageStep(rowsInView);
    // This holds only with no rows (rowsInView 1, rows 0); the view then goes back to the top.
    if (rowsInView > rows) verticalScrollBar()->setValue(0);
    verticalScrollBar()->setSingleStep(1);
    // The header follows the horizontal scroll bar's value.
    m_hHeader->setOffset(horizontalScrollBar()->value());
    m_selectors->update();
}

void Grid::scrollContentsBy(int dx, int dy) {
    if (dx) m_hHeader->setOffset(horizontalScrollBar()->value());
    if (dy) {
        // The base class's dy counts rows; it is replaced by the change in pixels. Going from row
        // 3 to row 5 with a stride of 20 gives 60 - 100 = -40.
        const int now = verticalOffset();
        // The pixel offset is kept, so the next scroll measures from here.
        dy = m_vOffset - now;
        m_vOffset = now;
        m_selectors->update();
    }
    // The viewport moves its contents and its children, an open cell editor with its cell.
    viewport()->scroll(dx, dy);
}

void Grid::updateGeometries() {
    // The grid's own layout comes first, then the base class's geometry of editors and scroll
    // bars.
    layoutTable();
    QAbstractItemView::updateGeometries();
    // A change of the room or the columns may wrap a record over more or fewer lines.
    if (m_props.multipleLines || m_recordLines > 1) {
        applyRecordLines();
        if (m_recordLines > 1) {
            // Every line starts at the left: the view scrolls sideways only for a column wider
            // than the grid.
            int widest = 0;
            const QList<LinePlace> places = linePlaces();
            for (int i = 0; i < places.size(); ++i)
                if (places[i].line >= 0) widest = qMax(widest, places[i].x + m_hHeader->sectionSize(i));
            horizontalScrollBar()->setRange(0, qMax(0, widest - viewport()->width()));
        }
    }
    // The rest only styles and places a visible caption bar.
    if (!m_captionBar || m_captionBar->isHidden()) return;
    // The caption bar above the headings (layoutTable left room for it).
    m_captionBar->setGeometry(frameWidth(), frameWidth(), width() - 2 * frameWidth(), captionBarHeight());
    // The Caption style gives the bar its colours, font and alignment.
    const Style& caption = m_styles->Item(QStringLiteral("Caption"));
    QPalette p = m_captionBar->palette();
    p.setColor(QPalette::Window, caption.BackColor());
    p.setColor(QPalette::WindowText, caption.ForeColor());
    m_captionBar->setPalette(p);
    m_captionBar->setFont(caption.Font());
    // Left and right alignments are kept; any other gives centred text.
    const int align = caption.Alignment();
    m_captionBar->setAlignment(Qt::AlignVCenter | (align == alignLeft    ? Qt::AlignLeft
                                                   : align == alignRight ? Qt::AlignRight
                                                                         : Qt::AlignHCenter));
}

const Grid::Look& Grid::look(int which) const {
    // The four looks are read once and kept until styleChanged clears m_looksValid; which indexes
    // them in the order of names.
    if (!m_looksValid) {
        static const char* const names[] = {"Normal", "EvenRow", "OddRow", "Selected"};
        for (int i = 0; i < 4; ++i) {
            const Style& s = m_styles->Item(QString::fromLatin1(names[i]));
            m_looks[i] = Look{s.Font(), s.ForeColor(), s.BackColor(), s.WrapText()};
        }
        m_looksValid = true;
    }
    // which must be 0 to 3: Normal, EvenRow, OddRow, Selected.
    return m_looks[which];
}

void Grid::styleChanged() {
    // The cached looks are dropped; look reads them again when next used.
    m_looksValid = false;
    const QFont normal = m_styles->Item(QStringLiteral("Normal")).Font();
    {
        // The widget's font is set while m_applyingFont is raised, so changeEvent does not take it
        // as a new Normal font.
        m_applyingFont = true;
        const auto applied = qScopeGuard([this] { m_applyingFont = false; });
        QWidget::setFont(normal);
    }
    // A new font may give a new automatic row height.
    applyRowHeight();
    updateGeometries();
    viewport()->update();
    m_hHeader->viewport()->update();
    m_selectors->update();
}

void Grid::changeEvent(QEvent* event) {
    QAbstractItemView::changeEvent(event);
    // Only a font set from outside the grid goes into the Normal style.
    if (event->type() == QEvent::FontChange && !m_applyingFont) {
        // Someone set the widget's font: it is the grid's font.
        m_styles->Item(QStringLiteral("Normal")).m_spec.font = QWidget::font();
        styleChanged();
    }
}

QFont Grid::resolvedFont(const Style& style) const {
    // A style's own font wins; otherwise the parent chain is followed up to a style without a
    // parent, which ends on the font the widget had when the grid was made.
    if (style.m_spec.font) return *style.m_spec.font;
    const QString parent = style.parentName();
    if (parent.isEmpty()) return m_baseFont;
    return resolvedFont(m_styles->Item(parent));
}

QColor Grid::resolvedForeColor(const Style& style) const {
    if (style.m_spec.foreColor) return *style.m_spec.foreColor;
    // Names are compared in lower case. Heading and Selected or HighlightRow, without a colour of
    // their own, take palette colours before any parent's, so a Selected style under a red Normal
    // still shows HighlightedText.
    const QString n = style.m_spec.name.toLower();
    if (n == "heading") return palette().color(QPalette::ButtonText);
    if (n == "selected" || n == "highlightrow") return palette().color(QPalette::HighlightedText);
    const QString parent = style.parentName();
    if (parent.isEmpty()) return palette().color(QPalette::Text);
    return resolvedForeColor(m_styles->Item(parent));
}

QColor Grid::resolvedBackColor(const Style& style) const {
    // The same order as the fore colour. A chain that ends without a colour takes the Base colour
    // the grid was made with.
    if (style.m_spec.backColor) return *style.m_spec.backColor;
    const QString n = style.m_spec.name.toLower();
    if (n == "heading") return palette().color(QPalette::Button);
    if (n == "selected" || n == "highlightrow") return palette().color(QPalette::Highlight);
    const QString parent = style.parentName();
    if (parent.isEmpty()) return m_defaultBase;
    return resolvedBackColor(m_styles->Item(parent));
}

bool Grid::resolvedWrap(const Style& style) const {
    // Text does not wrap unless some style in the chain says so.
    if (style.m_spec.wrapText) return *style.m_spec.wrapText;
    const QString parent = style.parentName();
    if (parent.isEmpty()) return false;
    return resolvedWrap(m_styles->Item(parent));
}

// ---- Properties ------------------------------------------------------------------------------

void Grid::setAllowAddNew(bool allow) {
    m_props.allowAddNew = allow;
    // Turning adding off while a new record is under way drops its buffered values.
    if (!allow && m_buffer.adding) discardRow();
    // The rows are counted again, which adds or removes the add-new row.
    resetRows();
}
void Grid::setAllowUpdate(bool allow) {
    m_props.allowUpdate = allow;
    viewport()->update();
}
void Grid::setAllowDelete(bool allow) { m_props.allowDelete = allow; }
void Grid::setAllowRowSizing(bool allow) {
    m_props.allowRowSizing = allow;
    applySelectorsAndHeaders();
}
void Grid::setAllowColMove(bool allow) {
    m_props.allowColMove = allow;
    applySelectorsAndHeaders();
}
void Grid::setAllowColSelect(bool allow) {
    m_props.allowColSelect = allow;
    // Turning column selection off clears any column selected so far.
    if (!allow) setSelStartCol(-1);
}
void Grid::setHeadLines(int lines) {
    // A negative number of heading lines becomes 0.
    m_props.headLines = qMax(0, lines);
    updateGeometries();
    m_hHeader->updateGeometry();
    m_hHeader->viewport()->update();
}
// With an automatic height, the height applied is reported in twips; 20 pixels gives 300.
int Grid::RowHeight() const { return m_props.rowHeight > 0 ? m_props.rowHeight : m_rowPx * 15; }
void Grid::setRowHeight(int twips) {
    m_props.rowHeight = qMax(0, twips);
    applyRowHeight();
}
void Grid::setCellTips(bool on) { m_props.cellTips = on; }
void Grid::setCellTipsDelay(int milliseconds) { m_props.cellTipsDelay = qMax(0, milliseconds); }
void Grid::setTabAction(int action) { m_props.tabAction = action; }
void Grid::setWrapCellPointer(bool wrap) { m_props.wrapCellPointer = wrap; }
void Grid::setTabAcrossSplits(bool on) { m_props.tabAcrossSplits = on; }
void Grid::setMultiSelect(int mode) {
    m_props.multiSelect = mode;
    // Turning multiple selection off clears the highlighted rows.
    if (mode == multiSelectNone) m_selBookmarks->Clear();
}
void Grid::setRecordSelectors(bool show) {
    m_props.recordSelectors = show;
    applySelectorsAndHeaders();
}
void Grid::setColumnHeaders(bool show) {
    m_props.columnHeaders = show;
    applySelectorsAndHeaders();
}
void Grid::setCaption(const QString& caption) {
    m_props.caption = caption;
    applySelectorsAndHeaders();
}
void Grid::setDefColWidth(int twips) {
    m_props.defColWidth = qMax(0, twips);
    applyColumnGeometry();
}
void Grid::setAlternatingRowStyle(bool on) {
    m_props.alternatingRows = on;
    viewport()->update();
}
// Without a colour of its own, the grid uses the Base colour it was made with.
QColor Grid::BackColor() const { return m_props.backColor.value_or(m_defaultBase); }
void Grid::setBackColor(const QColor& colour) {
    m_props.backColor = colour;
    applySelectorsAndHeaders();
}
void Grid::setMultipleLines(bool on) {
    m_props.multipleLines = on;
    applyRecordLines();
    viewport()->update();
}
// Without a colour of their own, row dividers are light grey.
QColor Grid::RowDividerColor() const { return m_props.rowDividerColor.value_or(QColor(192, 192, 192)); }
void Grid::setRowDividerColor(const QColor& colour) {
    m_props.rowDividerColor = colour;
    viewport()->update();
}
// The grid's font is the Normal style's font; setting it sets that style's font.
QFont Grid::Font() const { return m_styles->Item(QStringLiteral("Normal")).Font(); }
void Grid::setFont(const QFont& font) { m_styles->Item(QStringLiteral("Normal")).setFont(font); }

// ---- Position --------------------------------------------------------------------------------

QByteArray Grid::RowBookmark(long row) {
    // Reads the bookmark of any record row without moving the recordset; the add-new row and rows
    // out of range give an empty one.
    dao::Recordset* rs = recordset();
    if (!rs || row < 0 || row >= m_model->records()) return {};
    return rs->bookmarkAt(row);
}

long Grid::rowOfBookmark(const QByteArray& bookmark) {
    dao::Recordset* rs = recordset();
    // An empty bookmark gives -1 without asking the recordset.
    if (!rs || bookmark.isEmpty()) return -1;
    return rs->rowOf(bookmark);
}

QByteArray Grid::Bookmark() {
    const long row = currentRow();
    // Empty on the add-new row, where there is no record yet.
    if (row < 0 || row >= m_model->records()) return {};
    return RowBookmark(row);
}

void Grid::setBookmark(const QByteArray& bookmark) {
    // An empty bookmark means the add-new row; a grid without one raises kErrNoCurrentRow.
    if (bookmark.isEmpty()) {
        if (!showsAddNewRow()) throw gridError(kErrNoCurrentRow);
        moveTo(addNewRow(), -1, Origin::Code);
        return;
    }
    dao::Recordset* rs = recordset();
    if (!rs) throw gridError(kErrNoDataSource);
    // The open cell and the row are committed and the data control asked first; if any of them
    // refuses, the bookmark is left unset with no error.
    if (!prepareMove(Origin::Code)) return;
    rs->setBookmark(bookmark);
    // The recordset moves first, and the grid follows it.
    followRecordset();
}

long Grid::Row() {
    return currentRow();
}

void Grid::setRow(long row) { moveTo(row, -1, Origin::Code); }

int Grid::Col() const { return currentIndex().isValid() ? currentIndex().column() : -1; }

void Grid::setCol(int col) {
    if (col < 0 || col >= m_columns->Count()) throw gridError(kErrItemNotFound);
    // Keeps the row; with no current row it goes to row 0.
    long row = currentRow();
    if (row < 0) row = 0;
    moveTo(row, col, Origin::Code);
}

long Grid::FirstRow() const { return rowAt(0); }

// The scroll bar clamps the value, so a row past the end shows the last page.
void Grid::setFirstRow(long row) { verticalScrollBar()->setValue(static_cast<int>(row)); }

int Grid::LeftCol() const { return columnAt(0); }

void Grid::setLeftCol(int col) {
    if (col < 0 || col >= m_columns->Count()) throw gridError(kErrItemNotFound);
    // The column's pixel position in the header becomes the horizontal scroll.
    horizontalScrollBar()->setValue(m_hHeader->sectionPosition(col));
}

// Whole records that fit; 400 pixels with 20-pixel lines and 2 lines to a record gives 10. It is 0
// before a row height is known.
int Grid::VisibleRows() const { return m_rowPx > 0 ? viewport()->height() / (m_rowPx * m_recordLines) : 0; }

void Grid::MoveFirst() { moveTo(0, -1, Origin::Code); }
void Grid::MoveLast() {
    // The last record, never the add-new row; with no records the row is -1, and moveTo raises an
    // error.
    moveTo(m_model->records() - 1, -1, Origin::Code);
}
void Grid::MoveNext() { MoveRelative(1); }
void Grid::MovePrevious() { MoveRelative(-1); }
void Grid::MoveRelative(long offset) {
    // Counts from the current row, or from 0 when there is none.
    moveTo(qMax(0L, currentRow()) + offset, -1, Origin::Code);
}

bool Grid::prepareMove(Origin origin) {
    // The open cell first, then the row's buffer (or a new record even when empty), then the data
    // control's approval; the first refusal stops the move.
    if (m_editor && !commitCell(origin)) return false;
    if ((m_buffer.dirty() || m_buffer.adding) && !commitRow(origin)) return false;
    if (m_data && !m_data->validateMove(datactl::vbDataActionBookmark, this)) return false;
    return true;
}

bool Grid::moveTo(long row, int col, Origin origin) {
    // A row outside the model is an error for code; for the user it is only refused.
    if (row < 0 || row >= m_model->rowCount()) {
        if (origin == Origin::Code) throw gridError(kErrNoCurrentRow);
        return false;
    }
    // Column -1 keeps the current column, or takes the first focusable one.
    if (col < 0) col = currentIndex().isValid() ? currentIndex().column() : firstFocusableColumn();
    if (col < 0) col = 0;
    if (col >= m_columns->Count()) return false;
    const bool toAddNew = isAddNewRow(row);
    // Only a move to another row commits the row. Within the row, only a move to another column
    // commits the cell.
    if (row != currentRow()) {
        if (!prepareMove(origin)) return false;
        // Committing may have written a new record, which moves the add-new row down by one, so
        // its index is read again.
        if (toAddNew) row = addNewRow();
    } else if (m_editor && col != m_editCol && !commitCell(origin)) {
        return false;
    }
    const QModelIndex target = m_model->index(static_cast<int>(row), col);
    {
        // Marks the move as already approved, so approveCurrentChange lets it through unchanged.
        m_moveApproved = true;
        const auto approved = qScopeGuard([this] { m_moveApproved = false; });
        selectionModel()->setCurrentIndex(target, QItemSelectionModel::NoUpdate);
    }
    // The new cell is scrolled into view.
    scrollTo(target);
    return true;
}

QModelIndex Grid::approveCurrentChange(const QModelIndex& target) {
    // Moves made while following, moves already approved and a null target pass unchanged.
    if (m_following || m_moveApproved || !target.isValid()) return target;
    long toRow = target.row();
    int toCol = target.column();
    // A column that cannot take focus gives way to the current column, or the first focusable one;
    // when there is none, the move is refused.
    if (!isFocusable(toCol)) {
        const int cur = currentIndex().isValid() ? currentIndex().column() : -1;
        toCol = isFocusable(cur) ? cur : firstFocusableColumn();
        if (toCol < 0) return {};
    }
    // Any refusal gives an invalid index, and the current cell stays.
    if (m_editor && !commitCell(Origin::User)) return {};
    if (toRow != currentRow()) {
        const bool toAddNew = isAddNewRow(toRow);
        if (!prepareMove(Origin::User)) return {};
        if (toAddNew) toRow = addNewRow();
        // Committing can remove rows, so the target is clamped to the last row.
        toRow = qMin(toRow, static_cast<long>(m_model->rowCount()) - 1);
        if (toRow < 0) return {};
    }
    return m_model->index(static_cast<int>(toRow), toCol);
}

void Grid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    // Every change of the current cell repaints the selectors and cells.
    QAbstractItemView::currentChanged(current, previous);
    m_selectors->update();
    viewport()->update();
    if (!current.isValid()) return;
    // A move made by the user or by code places the recordset on the new row; a move that follows
    // the recordset leaves it where it is.
    if (!m_following && current.row() != previous.row()) positionRecordset(current.row());
    emitRowColChange();
}

void Grid::positionRecordset(long row) {
    dao::Recordset* rs = recordset();
    if (!rs) return;
    try {
        // The position is set only when it differs, so no needless move reaches the recordset.
        if (row < m_model->records()) {
            if (rs->AbsolutePosition() != row) rs->setAbsolutePosition(row);
        } else if (isAddNewRow(row) && rs->rowCount() > 0 && !rs->isEOF()) {
            // Reached when moving onto the add-new row while the recordset still stands on a
            // record.
            rs->Move(rs->rowCount() + 1);   // past the last record from anywhere, in one move
        }
    } catch (const dao::DaoError& e) {
        // The error goes to the user through the Error event; the grid's row stays where it is.
        raiseError(e);
    }
}

void Grid::emitRowColChange() {
    const long row = currentRow();
    const int col = Col();
    // Raised once for each real change of row or column.
    if (row == m_lastRow && col == m_lastCol) return;
    // The handler gets the bookmark and column the grid has left.
    const QByteArray lastBookmark = m_lastBookmark;
    const int lastCol = m_lastCol;
    m_lastRow = row;
    m_lastCol = col;
    dao::Recordset* rs = recordset();
    m_lastBookmark.clear();
    try {
        // The bookmark is read only when the recordset stands on this row, so reading it never
        // moves the recordset.
        if (rs && row >= 0 && row < m_model->records() && rs->AbsolutePosition() == row) m_lastBookmark = rs->Bookmark();
    } catch (const dao::DaoError&) {
        m_lastBookmark.clear();
    }
    if (RowColChange) RowColChange(lastBookmark, lastCol);
}

QModelIndex Grid::nextCell(const QModelIndex& from, bool forward, bool wrapRows) const {
    const int rows = m_model->rowCount();
    const int cols = m_hHeader->count();
    if (rows == 0 || cols == 0) return {};
    // With no current cell, the search starts just before the first column (forward) or just after
    // the last (back).
    int row = from.isValid() ? from.row() : 0;
    int visual = from.isValid() ? m_hHeader->visualIndex(from.column()) : (forward ? -1 : cols);
    // At most two rows' worth of columns are looked at, so a row with no focusable column ends the
    // search.
    for (int guard = 0; guard < 2 * cols + 2; ++guard) {
        visual += forward ? 1 : -1;
        // Past either end, the search goes on at the far end of the next or previous row, or stops
        // without wrapping. Forward from the last of 3 columns in row 0, it goes on at visual 0 of
        // row 1.
        if (visual >= cols || visual < 0) {
            if (!wrapRows) return {};
            row += forward ? 1 : -1;
            if (row < 0 || row >= rows) return {};
            visual = forward ? 0 : cols - 1;
        }
        const int logical = m_hHeader->logicalIndex(visual);
        if (isFocusable(logical)) return m_model->index(row, logical);
    }
    return {};
}

QModelIndex Grid::moveInTable(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) const {
    // Up and down by rows, by a page of the view, to the first or last shown column (with Ctrl the
    // first or last row too), as a table view moves.
    const int bottom = m_model->rowCount() - 1;
    // The rightmost shown column, in visual order.
    int right = m_hHeader->count() - 1;
    while (right >= 0 && isColumnHidden(m_hHeader->logicalIndex(right))) --right;
    // With no rows or no shown columns there is nowhere to go.
    if (bottom < 0 || right < 0) return {};
    auto firstShown = [&] {
        int visual = 0;
        while (visual < right && isColumnHidden(m_hHeader->logicalIndex(visual))) ++visual;
        return visual;
    };
    const QModelIndex current = currentIndex();
    // With no current cell, the first shown column of row 0.
    if (!current.isValid()) return m_model->index(0, m_hHeader->logicalIndex(firstShown()));
    int row = qMin(current.row(), bottom);
    int visual = qMin(m_hHeader->visualIndex(current.column()), right);
    switch (cursorAction) {
    case MoveUp:
        if (row > 0) --row;
        break;
    case MoveDown:
        if (row < bottom) ++row;
        break;
    case MoveHome:
        visual = firstShown();
        if (modifiers & Qt::ControlModifier) row = 0;
        break;
    case MoveEnd:
        visual = right;
        if (modifiers & Qt::ControlModifier) row = bottom;
        break;
    case MovePageUp: {
        // A page up is the row one viewport height above the current cell's bottom, or row 0 when
        // that lies above the first.
        const int to = rowAt(visualRect(current).bottom() - viewport()->height());
        return m_model->index(to < 0 ? 0 : to, current.column());
    }
    case MovePageDown: {
        // A page down is the row one viewport height below the current cell's top, or the last row
        // when that lies past the end.
        const int to = rowAt(visualRect(current).top() + viewport()->height());
        return m_model->index(to < 0 ? bottom : to, current.column());
    }
    default:
        break;
    }
    // Up, down, Home and End end on a shown column.
    const int col = m_hHeader->logicalIndex(visual);
    if (col < 0 || isColumnHidden(col)) return {};
    return m_model->index(row, col);
}

QModelIndex Grid::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) {
    const QModelIndex cur = currentIndex();
    switch (cursorAction) {
    case QAbstractItemView::MoveLeft:
    case QAbstractItemView::MoveRight: {
        // Left and right wrap to the next row only when WrapCellPointer is on; without a cell to
        // go to, the current one stays.
        const QModelIndex next = nextCell(cur, cursorAction == QAbstractItemView::MoveRight, m_props.wrapCellPointer);
        return next.isValid() ? next : cur;
    }
    // Tab-style moves always wrap across rows.
    case QAbstractItemView::MoveNext:
    case QAbstractItemView::MovePrevious: {
        const QModelIndex next = nextCell(cur, cursorAction == QAbstractItemView::MoveNext, true);
        return next.isValid() ? next : cur;
    }
    // Every other move keeps to a focusable column.
    default: {
        QModelIndex next = moveInTable(cursorAction, modifiers);
        if (next.isValid() && !isFocusable(next.column())) {
            const int col = isFocusable(cur.column()) ? cur.column() : firstFocusableColumn();
            if (col >= 0) next = m_model->index(next.row(), col);
        }
        return next;
    }
    }
}

// ---- Editing ---------------------------------------------------------------------------------

bool Grid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    // Only the current cell opens, never while following or while an editor is open.
    if (m_following || m_editor || !index.isValid() || index != currentIndex()) return false;
    // Triggers other than typing, a double click or the edit key (AllEditTriggers aside) do not
    // open a cell.
    if (trigger != AllEditTriggers && !(trigger & (AnyKeyPressed | DoubleClicked | EditKeyPressed))) return false;
    const long row = index.row();
    const int col = index.column();
    if (!cellEditable(row, col)) return false;
    // keyAscii is the first character typed, or 0 when the cell is opened without a key.
    int keyAscii = 0;
    if (event && event->type() == QEvent::KeyPress) {
        const QString text = static_cast<QKeyEvent*>(event)->text();
        if (!text.isEmpty()) keyAscii = text.at(0).unicode();
    }
    bool cancel = false;
    if (BeforeColEdit) BeforeColEdit(col, keyAscii, cancel);
    // A BeforeColEdit handler may cancel, or open the editor itself.
    if (cancel || m_editor) return false;
    // Typing starts a new record at once; a double click or the edit key starts it only when the
    // cell is committed.
    if (keyAscii) startAddingIfNeeded();
    m_editCol = col;
    m_editRow = row;
    // The text and value at opening are what commitCell compares with, and what BeforeColUpdate
    // gets as the old value.
    m_editOriginalText = cellText(row, col);
    m_editOldValue = cellValue(row, col);
    m_editForced = false;
    m_delegate->selectAllOnOpen = trigger == AnyKeyPressed;
    const bool opened = QAbstractItemView::edit(index, trigger, event);
    // If the base class did not open an editor, the cell is marked as not being edited.
    if (!opened) {
        m_editor = nullptr;
        m_editCol = -1;
        m_editRow = -1;
    }
    m_selectors->update();
    return opened;
}

bool Grid::EditActive() const { return m_editor != nullptr; }

void Grid::setEditActive(bool active) {
    if (active) {
        // Opening here uses every trigger; it still has to pass the checks in edit.
        if (!m_editor) edit(currentIndex(), AllEditTriggers, nullptr);
    } else if (m_editor) {
        // Closing commits the cell, with errors raised as from code.
        commitCell(Origin::Code);
    }
}

bool Grid::hasPendingChanges() const {
    // Pending means buffered values, or an editor whose text differs from its opening text or was
    // set from code.
    if (m_buffer.dirty()) return true;
    return m_editor && (m_editForced || editorText() != m_editOriginalText);
}

bool Grid::DataChanged() const { return hasPendingChanges(); }

void Grid::setDataChanged(bool changed) {
    // False throws away the open cell and the whole buffered row, without events.
    if (!changed) {
        discardPendingChanges();
        return;
    }
    const long row = currentRow();
    if (row < 0 || row >= rowCountOfRecords()) return;   // the new-record row has no record to write
    if (m_buffer.row != row) {
        m_buffer = RowBuffer{};
        m_buffer.row = row;
    }
    // A marked row with no values is still written by commitRow.
    m_buffer.marked = true;
    m_selectors->update();
}

int Grid::AddNewMode() const {
    // Pending while a new record is buffered; current while standing on the add-new row before
    // anything is typed.
    if (m_buffer.adding) return addNewPending;
    if (isAddNewRow(currentRow())) return addNewCurrent;
    return addNewNone;
}

// Writes as the user would, so errors are shown and not thrown.
bool Grid::writePendingChanges() { return commitRow(Origin::User); }

void Grid::discardPendingChanges() {
    // The cell first, then the row.
    closeCellEditor();
    discardRow();
}

void Grid::closeCellEditor() {
    if (!m_editor) {
        m_editCol = -1;
        m_editRow = -1;
        return;
    }
    QWidget* editor = m_editor;
    // The fields are cleared before the editor closes, so code run while it closes already sees no
    // editor.
    m_editor = nullptr;
    m_editCol = -1;
    m_editRow = -1;
    m_editForced = false;
    // An editor closed while its window waits for the keyboard back (Yes to Undo's question, the
    // box just gone) hands it to the grid, as closing an editor that has the keyboard does: else
    // the keys typed next would reach no control.
    QWidget* keyboard = editor->window()->focusWidget();
    const bool waiting = !editor->hasFocus() && keyboard && (keyboard == editor || editor->isAncestorOf(keyboard));
    QAbstractItemView::closeEditor(editor, QAbstractItemDelegate::NoHint);
    // The keyboard goes to the grid only if it can take focus.
    if (waiting && focusPolicy() != Qt::NoFocus) setFocus(Qt::OtherFocusReason);
    m_selectors->update();
}

void Grid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    // The grid's own editor is committed, and closes there only if the commit succeeds.
    if (editor && editor == m_editor) {
        // The view or the delegate wants the cell closed: commit it like any other way out.
        commitCell(Origin::User);
        return;
    }
    QAbstractItemView::closeEditor(editor, hint);
}

void Grid::commitData(QWidget*) {
    // Cells are committed by commitCell with their events, never by the delegate alone.
}

bool Grid::report(const dao::DaoError& error, Origin origin) {
    // From code the error is thrown to the caller; from the user it is shown, and false is
    // returned so callers can end with return report(...).
    if (origin == Origin::Code) throw error;
    // raiseError goes through the Error event and, unless the handler says otherwise, a message
    // box.
    raiseError(error);
    return false;
}

void Grid::raiseError(const dao::DaoError& error) {
    m_errorText = error.description;
    m_errorFile = error.file;
    // The error's column is the edited one, or -1 with no editor.
    m_errorColumn = m_editor ? m_editCol : -1;
    int response = datactl::vbDataErrDisplay;
    if (Error) Error(error.number, response);
    // The handler may set vbDataErrContinue to stop the message box.
    if (response != datactl::vbDataErrContinue) ui::MsgBox(error.description, ui::vbExclamation);
}

bool Grid::commitCell(Origin origin) {
    if (!m_editor) return true;
    if (m_pendingCol >= 0) return false;   // BeforeColUpdate of this cell is still running
    const int col = m_editCol;
    const long row = m_editRow;
    const QString text = editorText();
    // Text unchanged and not forced: the editor closes with AfterColEdit only, and nothing is
    // buffered.
    if (!m_editForced && text == m_editOriginalText) {
        closeCellEditor();
        if (AfterColEdit) AfterColEdit(col);
        return true;
    }
    // Raised for the commit, so recordset changes raised by handlers wait until it ends.
    ++m_writing;
    const auto wrote = qScopeGuard([this] { --m_writing; });
    Column& c = m_columns->Item(col);
    startAddingIfNeeded();
    // The typed text becomes the cell's pending value. A handler that reads or sets this column
    // sees and changes it through cellValue, currentText and setCurrentValue.
    m_pendingCol = col;
    m_pendingValue = text;
    bool cancel = false;
    try {
        if (BeforeColUpdate) BeforeColUpdate(col, m_editOldValue, cancel);
    } catch (...) {
        // A handler that throws leaves nothing pending.
        m_pendingCol = -1;
        throw;
    }
    // The pending value as the handler left it.
    const QVariant pending = m_pendingValue;
    m_pendingCol = -1;
    m_pendingValue = QVariant();
    // A cancelled update keeps the editor open, with focus back in it.
    if (cancel) {
        if (m_editor) m_editor->setFocus();
        return false;
    }
    QVariant value = pending;
    // A value set by the handler is already typed; only text is parsed, compared against the
    // opening text and value.
    if (isText(pending) && c.m_fieldIndex >= 0 &&
        !typedValue(c, pending.toString(), m_editOriginalText, m_editOldValue, value)) {
        report(conversionError(c, pending.toString()), origin);
        if (m_editor) m_editor->setFocus();
        return false;
    }
    // A column that validates its items takes only values in its list; a null value is let
    // through.
    if (c.m_spec.validateItems && !value.isNull() && !c.m_items.contains(datactl::valueText(value, c.m_fieldType))) {
        report(gridError(kErrNotInList, {datactl::valueText(value, c.m_fieldType)}), origin);
        if (m_editor) m_editor->setFocus();
        return false;
    }
    // A row other than the buffered one starts its buffer afresh, but keeps the adding flag.
    if (m_buffer.row != row) {
        m_buffer.values.clear();
        m_buffer.marked = false;
        m_buffer.row = row;
    }
    m_buffer.values[col] = value;
    // The editor closes before the After events, so handlers see the buffered value through
    // cellValue.
    closeCellEditor();
    m_model->rowChanged(row);
    // AfterColUpdate, then AfterColEdit.
    if (AfterColUpdate) AfterColUpdate(col);
    if (AfterColEdit) AfterColEdit(col);
    return true;
}

void Grid::cancelCell() {
    if (!m_editor) return;
    const int col = m_editCol;
    closeCellEditor();
    // Escape in a new record with nothing buffered abandons the record.
    if (m_buffer.adding && !m_buffer.dirty()) discardRow();
    if (AfterColEdit) AfterColEdit(col);
}

void Grid::discardRow() {
    const long row = m_buffer.row;
    // Clears the buffer and repaints the row it held.
    m_buffer = RowBuffer{};
    if (row >= 0) m_model->rowChanged(row);
    m_selectors->update();
}

bool Grid::commitRow(Origin origin) {
    // The open cell is committed first; if it is refused, the row is not written.
    if (m_editor && !commitCell(origin)) return false;
    // A new record with nothing typed is simply dropped.
    if (!m_buffer.dirty()) {
        if (m_buffer.adding) discardRow();
        return true;
    }
    dao::Recordset* rs = recordset();
    // With no recordset the buffered row is lost and the error reported.
    if (!rs) {
        discardRow();
        return report(gridError(kErrNoDataSource), origin);
    }
    bool adding = false;
    {
        // The data control reports the write once, after AfterUpdate and AfterInsert.
        datactl::DataControl::Hold hold(m_data);
        ++m_writing;
        const auto wrote = qScopeGuard([this] { --m_writing; });
        // Read now, because the handlers below may change the buffer.
        adding = m_buffer.adding;
        bool cancel = false;
        // BeforeInsert (for a new record), then BeforeUpdate; a cancel is reported as
        // kErrUpdateCancelled, and the buffer is kept.
        if (adding && BeforeInsert) BeforeInsert(cancel);
        if (!cancel && BeforeUpdate) BeforeUpdate(cancel);
        if (cancel) return report(gridError(kErrUpdateCancelled), origin);
        // A handler that cleared the buffer ends the write without error.
        if (!m_buffer.dirty()) {
            // A handler dropped the changes.
            discardRow();
            return true;
        }
        // Notes whether this call began the AddNew or Edit, so that a failure cancels only an edit
        // begun here.
        bool started = false;
        try {
            if (adding) {
                if (rs->EditMode() != dao::dbEditAdd) {
                    rs->AddNew();
                    started = true;
                }
            } else {
                // An existing record is written at its own row: the recordset moves there and
                // enters Edit mode if it is not editing already.
                if (rs->AbsolutePosition() != m_buffer.row) rs->setAbsolutePosition(m_buffer.row);
                if (rs->EditMode() == dao::dbEditNone) {
                    rs->Edit();
                    started = true;
                }
            }
            for (const auto& [col, value] : m_buffer.values) {
                const Column& c = m_columns->Item(col);
                // Unbound columns and fields that cannot be updated are left out.
                if (c.m_fieldIndex < 0 || !c.m_fieldUpdatable) continue;
                QVariant v = value;
                // A value buffered as text for a field of another type is parsed here; a failure
                // ends the whole write.
                if (isText(v) && c.m_fieldType != dao::dbText && c.m_fieldType != dao::dbMemo &&
                    !datactl::parseText(value.toString(), c.m_fieldType, c.m_allowZeroLength, v))
                    throw conversionError(c, value.toString());
                rs->Fields(c.m_fieldIndex).setValue(v);
            }
            rs->Update();
        } catch (const dao::DaoError& e) {
            // On failure, an edit begun here is cancelled. The buffer stays, so the user can
            // correct it.
            if (started) {
                try {
                    if (rs->EditMode() != dao::dbEditNone) rs->CancelUpdate();
                } catch (const dao::DaoError&) {
                }
            }
            return report(e, origin);
        }
        // The written row, kept for repainting after the buffer is cleared.
        const long written = m_buffer.row;
        m_buffer = RowBuffer{};
        {
            // Rows are recounted while following, so a new add-new row does not move the
            // recordset.
            ++m_following;
            const auto followed = qScopeGuard([this] { --m_following; });
            long records = m_model->records();
            try {
                records = rs->rowCount();
                m_generation = rs->generation();
            } catch (const dao::DaoError&) {
            }
            m_model->setRows(records, m_props.allowAddNew && updatableSource());
        }
        // Events come after the grid shows the written values.
        m_model->rowChanged(written);
        m_selectors->update();
        if (AfterUpdate) AfterUpdate();
        if (adding && AfterInsert) AfterInsert();
    }
    // A recordset move noted during the write is followed once it is finished.
    if (m_followPending) followRecordset();
    return true;
}

void Grid::Update() {
    // Errors are thrown to the caller.
    commitRow(Origin::Code);
}

void Grid::Delete() {
    deleteCurrentRow(Origin::Code);
}

bool Grid::deleteCurrentRow(Origin origin) {
    dao::Recordset* rs = recordset();
    const long row = currentRow();
    // The add-new row has no record to delete.
    if (!rs || row < 0 || row >= m_model->records()) return report(gridError(kErrNoCurrentRow), origin);
    // The user's Delete key is ignored without AllowDelete; code still deletes.
    if (origin == Origin::User && !m_props.allowDelete) return false;
    if (!updatableSource()) return report(gridError(kErrNotUpdatable), origin);
    closeCellEditor();
    // The row's buffered changes are dropped before the delete.
    if (m_buffer.row == row) discardRow();
    {
        // The data control reports the delete once, after AfterDelete.
        datactl::DataControl::Hold hold(m_data);
        ++m_writing;
        const auto wrote = qScopeGuard([this] { --m_writing; });
        // The data control may refuse the delete quietly.
        if (m_data && !m_data->validateMove(datactl::vbDataActionDelete, this)) return false;
        bool cancel = false;
        if (BeforeDelete) BeforeDelete(cancel);
        // A BeforeDelete cancel is reported as kErrDeleteCancelled.
        if (cancel) return report(gridError(kErrDeleteCancelled), origin);
        QByteArray bookmark;
        try {
            if (rs->AbsolutePosition() != row) rs->setAbsolutePosition(row);
            // The bookmark is read before deleting, so the record can be taken out of the
            // selection.
            bookmark = rs->Bookmark();
            rs->Delete();
        } catch (const dao::DaoError& e) {
            return report(e, origin);
        }
        // The deleted record leaves the selection.
        m_selBookmarks->m_items.removeAll(bookmark);
        try {
            // The recordset stands on the same row number, or on the last record; deleting row 9
            // of 10 leaves row 8.
            const long left = rs->rowCount();
            if (left > 0) rs->setAbsolutePosition(qMin(row, left - 1));
        } catch (const dao::DaoError&) {
        }
        // Rows are recounted, and the highlighted rows are found again by bookmark.
        resetRows();
        resolveHighlights();
        if (AfterDelete) AfterDelete();
    }
    // After AfterDelete, the grid follows wherever the recordset now stands.
    followRecordset();
    return true;
}

// ---- Keys and mouse --------------------------------------------------------------------------

bool Grid::fireKey(QKeyEvent* event, bool down) {
    // A key re-sent to the editor does not raise KeyDown a second time.
    if (down && event == m_firedKeyEvent) return false;
    int code = keyCode(event);
    const int shift = shiftState(event);
    if (down && KeyDown) KeyDown(code, shift);
    if (!down && KeyUp) KeyUp(code, shift);
    // A handler that sets the code to 0 swallows a real key.
    if (code == 0 && keyCode(event) != 0) {
        event->accept();
        return true;
    }
    return false;
}

bool Grid::fireKeyPress(QKeyEvent* event, QObject* target) {
    const QString text = event->text();
    // Only printable characters raise KeyPress.
    if (text.isEmpty() || !text.at(0).isPrint() || !KeyPress) return false;
    // A key the grid already passed to the base class does not raise KeyPress again.
    if (event == m_pressedKeyEvent) return false;
    int ascii = text.at(0).unicode();
    const int original = ascii;
    KeyPress(ascii);
    // A handler that sets ascii to 0 swallows the key.
    if (ascii == 0) return true;
    // A changed character is sent as a new event to the target, marked as both fired and pressed,
    // so neither KeyDown nor KeyPress fires for it again.
    if (ascii != original && target) {
        QKeyEvent replaced(QEvent::KeyPress, event->key(), event->modifiers(), QString(QChar(ascii)));
        HandlingKey fired(m_firedKeyEvent, &replaced);
        HandlingKey pressed(m_pressedKeyEvent, &replaced);
        QCoreApplication::sendEvent(target, &replaced);
        return true;
    }
    return false;
}

bool Grid::cameFromEditor(QKeyEvent* event) {
    // Matches only the same event object, type and key as the one noted; a match is used up.
    if (event != m_fromEditor.event || int(event->type()) != m_fromEditor.type || event->key() != m_fromEditor.key) return false;
    m_fromEditor = EditorKey{};
    return true;
}

void Grid::noteEditorKey(QKeyEvent* event) {
    // A key typed into the editor that it does not take comes up to the grid next; the grid has
    // raised its events for it already.
    if (event == m_forwardedKeyEvent || event == m_firedKeyEvent) return;
    // Kept until the same event reaches the grid, or a release ends it.
    m_fromEditor = EditorKey{event, int(event->type()), event->key()};
}

bool Grid::editorKeyPress(QKeyEvent* event) {
    // Noted first, so the grid skips the event if it comes up from the editor.
    noteEditorKey(event);
    // KeyDown runs before the editor's own handling.
    if (fireKey(event, true)) return true;
    // Marked as fired, so the event is not raised again if it is re-sent.
    HandlingKey fired(m_firedKeyEvent, event);
    const bool alt = event->modifiers() & Qt::AltModifier;
    switch (event->key()) {
    case Qt::Key_Tab:
        navigateFromCell(Move::Next, true);
        return true;
    case Qt::Key_Backtab:
        navigateFromCell(Move::Previous, true);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        navigateFromCell(Move::Next, false);
        return true;
    case Qt::Key_Escape:
        cancelCell();
        return true;
    case Qt::Key_Up:
        navigateFromCell(Move::Up, false);
        return true;
    case Qt::Key_Down:
        // Alt+Down opens a drop-down; plain Down moves down a row.
        if (alt) {
            openDropDown();
            return true;
        }
        navigateFromCell(Move::Down, false);
        return true;
    case Qt::Key_PageUp:
        navigateFromCell(Move::PageUp, false);
        return true;
    case Qt::Key_PageDown:
        navigateFromCell(Move::PageDown, false);
        return true;
    case Qt::Key_F4:
        // Without a drop-down, F4 opens a combo editor's own list.
        if (!openDropDown())
            if (auto* combo = qobject_cast<QComboBox*>(m_editor.data())) combo->showPopup();
        return true;
    default: {
        // Other keys raise KeyPress; the editor takes the key unless it was swallowed or replaced.
        const bool swallowed = fireKeyPress(event, m_editor);
        return swallowed;
    }
    }
}

void Grid::navigateFromCell(Move move, bool byTab) {
    const QModelIndex cur = currentIndex();
    QModelIndex target;
    switch (move) {
    case Move::Next:
    case Move::Previous: {
        // Tab with tabLeavesGrid commits the cell, then moves focus out.
        if (byTab && m_props.tabAction == tabLeavesGrid) {
            if (commitCell(Origin::User)) QWidget::focusNextPrevChild(move == Move::Next);
            return;
        }
        // Enter always wraps across rows; Tab wraps when it moves along rows or WrapCellPointer is
        // on.
        const bool wrap = !byTab || m_props.tabAction == tabAlongRows || m_props.wrapCellPointer;
        target = nextCell(cur, move == Move::Next, wrap);
        // Past the last cell of the add-new row, the record is written instead.
        if (!target.isValid() && wrap && move == Move::Next && cur.isValid() && isAddNewRow(cur.row())) {
            // Past the end of a new record: it is written, and a new one can start below it.
            writeNewRecordAndStartAnother();
            return;
        }
        // At the end, the cell is committed; Tab with tabAlongRow then moves focus on.
        if (!target.isValid()) {
            if (!commitCell(Origin::User)) return;
            // The cell stays committed even if focus cannot move.
            if (byTab && m_props.tabAction == tabAlongRow) QWidget::focusNextPrevChild(move == Move::Next);
            return;
        }
        break;
    }
    case Move::Up:
    case Move::Down:
    case Move::PageUp:
    case Move::PageDown: {
        // A page is one row less than the visible rows, at least 1; with 20 visible rows it is 19.
        const int page = qMax(1, VisibleRows() - 1);
        long row = cur.isValid() ? cur.row() : 0;
        if (move == Move::Up) row -= 1;
        else if (move == Move::Down) row += 1;
        else if (move == Move::PageUp) row -= page;
        else row += page;
        // Moving down from the add-new row writes the new record.
        if (cur.isValid() && row > cur.row() && isAddNewRow(cur.row())) {
            writeNewRecordAndStartAnother();
            return;
        }
        // The target is clamped to the rows there are.
        row = qBound(0L, row, static_cast<long>(m_model->rowCount()) - 1);
        // Going nowhere commits the cell only.
        if (!cur.isValid() || row == cur.row()) {
            commitCell(Origin::User);
            return;
        }
        target = m_model->index(static_cast<int>(row), cur.column());
        break;
    }
    case Move::None:
        commitCell(Origin::User);
        return;
    }
    // Only the current index changes, never a selection.
    selectionModel()->setCurrentIndex(target, QItemSelectionModel::NoUpdate);
    if (currentIndex().isValid()) scrollTo(currentIndex());
}

void Grid::writeNewRecordAndStartAnother() {
    // The cell is committed first; nothing happens if it is refused.
    if (!commitCell(Origin::User)) return;
    // Nothing typed: no record is written.
    if (!m_buffer.adding && !m_buffer.dirty()) return;
    if (!commitRow(Origin::User)) return;
    const int col = firstFocusableColumn();
    // After writing, the grid goes to the new add-new row at its first focusable column.
    if (showsAddNewRow() && col >= 0) moveTo(addNewRow(), col, Origin::User);
}

bool Grid::forwardToEditor(QKeyEvent* event) {
    // Keys sent to the grid while a cell is edited belong to the cell. A key the editor does not
    // take comes back up to the grid, and goes on from here to the grid's parents.
    if (!m_editor) return false;
    // The key came back up from the editor; ignoring it passes it on to the grid's parents.
    if (event == m_forwardedKeyEvent) {
        event->ignore();
        return true;
    }
    // Marks the event as forwarded while the editor handles it.
    HandlingKey forwarding(m_forwardedKeyEvent, event);
    QCoreApplication::sendEvent(m_editor, event);
    return true;
}

void Grid::keyPressEvent(QKeyEvent* event) {
    // A key already handled in the editor goes on up, unhandled.
    if (cameFromEditor(event)) {
        event->ignore();
        return;
    }
    // KeyDown first; a swallowed key ends here.
    if (fireKey(event, true)) return;
    // Marked, so a re-send to the editor does not raise KeyDown again.
    HandlingKey fired(m_firedKeyEvent, event);
    // With an editor open, every other key goes to it.
    if (forwardToEditor(event)) return;
    const bool alt = event->modifiers() & Qt::AltModifier;
    switch (event->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // With tabLeavesGrid, an ignored Tab lets focus leave the grid.
        if (m_props.tabAction == tabLeavesGrid) {
            event->ignore();
            return;
        }
        navigateFromCell(event->key() == Qt::Key_Tab ? Move::Next : Move::Previous, true);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        navigateFromCell(Move::Next, false);
        return;
    case Qt::Key_Escape:
        // With nothing to undo the key is the window's: a dialog closes with it.
        if (m_buffer.dirty() || m_buffer.adding) discardRow();
        else event->ignore();
        return;
    case Qt::Key_F4:
        openDropDown();
        return;
    case Qt::Key_Down:
        if (alt) {
            openDropDown();
            return;
        }
        break;
    case Qt::Key_Delete:
        // Delete acts only on a highlighted current row, and only with AllowDelete.
        if (m_props.allowDelete && isRowHighlighted(currentRow())) deleteCurrentRow(Origin::User);
        return;
    default:
        break;
    }
    // KeyPress may swallow or replace the key before the base class acts on it.
    if (fireKeyPress(event, this)) return;
    // A key the base class passes to a new editor does not raise KeyPress twice.
    HandlingKey pressed(m_pressedKeyEvent, event);
    QAbstractItemView::keyPressEvent(event);
}

void Grid::keyReleaseEvent(QKeyEvent* event) {
    // A release the editor did not take goes on up.
    if (cameFromEditor(event)) {
        event->ignore();
        return;
    }
    m_fromEditor = EditorKey{};   // a key pressed in the editor and taken by it is over
    // With an editor open, the release belongs to it.
    if (forwardToEditor(event)) return;
    // KeyUp may swallow the release.
    if (fireKey(event, false)) return;
    // A KeyUp handler ends the release here.
    if (KeyUp) {
        // The grid's KeyUp has had the key: it is the grid's, and goes no further up to a parent
        // that would act on the same release again (a function key's text typed twice).
        event->accept();
        return;
    }
    QAbstractItemView::keyReleaseEvent(event);
}

bool Grid::focusNextPrevChild(bool next) {
    // With tabLeavesGrid and no editor, focus moves as usual.
    if (m_props.tabAction == tabLeavesGrid && !m_editor) return QWidget::focusNextPrevChild(next);
    // A focus step becomes a Tab or Shift+Tab press, so the grid's own navigation applies.
    QKeyEvent tab(QEvent::KeyPress, next ? Qt::Key_Tab : Qt::Key_Backtab, next ? Qt::NoModifier : Qt::ShiftModifier);
    keyPressEvent(&tab);
    // An ignored Tab lets focus move on.
    if (tab.isAccepted()) return true;
    return QWidget::focusNextPrevChild(next);
}

void Grid::mousePressEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    const QModelIndex index = indexAt(pos);
    // A left click on the current row may hit a button or a drop-down arrow.
    if (event->button() == Qt::LeftButton && index.isValid() && index.row() == currentRow()) {
        const Column& c = m_columns->Item(index.column());
        // Only the button area counts; elsewhere, the click edits the cell.
        if ((c.Button() || c.DropDown()) && cellButtonRect(index.column()).contains(pos)) {
            // The grid moves to the clicked column first.
            if (index.column() != Col()) moveTo(index.row(), index.column(), Origin::User);
            if (c.DropDown()) {
                openDropDown();
            } else {
                // ButtonClick comes only after the open cell is committed.
                if (m_editor && !commitCell(Origin::User)) return;
                if (ButtonClick) ButtonClick(index.column());
            }
            return;
        }
    }
    // A click without Ctrl clears the row and column selections, if SelChange lets it.
    if (index.isValid() && (!m_highlightRows.isEmpty() || !m_selBookmarks->m_items.isEmpty() || m_selStartCol >= 0) &&
        !(event->modifiers() & Qt::ControlModifier)) {
        if (confirmSelChange()) {
            m_selBookmarks->m_items.clear();
            m_highlightRows.clear();
            m_selStartCol = m_selEndCol = -1;
            m_hHeader->viewport()->update();
            m_selectors->update();
            viewport()->update();
        }
    }
    // The base class then moves the current cell and may open an editor.
    QAbstractItemView::mousePressEvent(event);
}

void Grid::mouseReleaseEvent(QMouseEvent* event) {
    QAbstractItemView::mouseReleaseEvent(event);
    // Click comes after the base class's handling.
    if (event->button() == Qt::LeftButton && Click) Click();
}

void Grid::mouseDoubleClickEvent(QMouseEvent* event) {
    // DblClick comes before the base class opens an editor.
    if (DblClick) DblClick();
    QAbstractItemView::mouseDoubleClickEvent(event);
}

void Grid::mouseMoveEvent(QMouseEvent* event) {
    QAbstractItemView::mouseMoveEvent(event);
    const QModelIndex index = indexAt(event->position().toPoint());
    // Moving to another cell hides the tip shown.
    if (index != m_tipIndex) {
        QToolTip::hideText();
        m_tipIndex = index;
    }
    m_tipPos = event->globalPosition().toPoint();
    // The timer restarts while the pointer moves over a cell.
    if (m_props.cellTips && index.isValid()) m_tipTimer->start(m_props.cellTipsDelay);
    else m_tipTimer->stop();
}

bool Grid::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) return true;   // the grid shows its own cell tips
    if (event->type() == QEvent::Leave) {
        // Leaving the viewport cancels a pending tip.
        m_tipTimer->stop();
        m_tipIndex = QModelIndex();
    }
    return QAbstractItemView::viewportEvent(event);
}

void Grid::paintEvent(QPaintEvent* event) {
    // Ask the recordset for the rows on the screen in one go before they are painted.
    if (dao::Recordset* rs = recordset()) {
        // The rows from the top to the bottom of the viewport are asked for in one call; rows 40
        // to 59 give prefetch(40, 20).
        const int first = rowAt(0);
        if (first >= 0 && first < m_model->records()) {
            int last = rowAt(viewport()->height() - 1);
            // With no row at the bottom, the range runs to the last record.
            if (last < 0) last = static_cast<int>(m_model->records()) - 1;
            try {
                // Prefetch errors are ignored; the cells read their values one by one.
                rs->prefetch(first, qMin<long>(last, m_model->records() - 1) - first + 1);
            } catch (const dao::DaoError&) {
            }
        }
    }
    paintCells(event);
}

// ---- Selection -------------------------------------------------------------------------------

bool Grid::isRowHighlighted(long row) const { return row >= 0 && m_highlightRows.contains(row); }

bool Grid::isColumnSelected(int col) const {
    if (m_selStartCol < 0 || col < 0) return false;
    // The range runs in visual order between start and end, so it follows moved columns.
    const int a = m_hHeader->visualIndex(m_selStartCol);
    const int b = m_hHeader->visualIndex(m_selEndCol < 0 ? m_selStartCol : m_selEndCol);
    const int v = m_hHeader->visualIndex(col);
    return v >= qMin(a, b) && v <= qMax(a, b);
}

void Grid::setSelStartCol(int col) {
    // An out-of-range column clears the selection.
    m_selStartCol = col < 0 || col >= m_columns->Count() ? -1 : col;
    // A start with no end selects one column.
    if (m_selStartCol < 0) m_selEndCol = -1;
    else if (m_selEndCol < 0) m_selEndCol = m_selStartCol;
    m_hHeader->viewport()->update();
    viewport()->update();
}

void Grid::setSelEndCol(int col) {
    m_selEndCol = col < 0 || col >= m_columns->Count() ? -1 : col;
    // An end with no start begins the range there.
    if (m_selStartCol < 0) m_selStartCol = m_selEndCol;
    m_hHeader->viewport()->update();
    viewport()->update();
}

bool Grid::confirmSelChange() {
    bool cancel = false;
    // SelChange may cancel a change of selection.
    if (SelChange) SelChange(cancel);
    return !cancel;
}

void Grid::headerClicked(int logical, Qt::KeyboardModifiers modifiers) {
    // The open cell is committed first.
    if (m_editor && !commitCell(Origin::User)) return;
    if (m_props.allowColSelect && confirmSelChange()) {
        // Shift extends from the start column; otherwise a single column is selected.
        if ((modifiers & Qt::ShiftModifier) && m_selStartCol >= 0) {
            m_selEndCol = logical;
        } else {
            m_selStartCol = logical;
            m_selEndCol = logical;
        }
        // A column selection clears the row selection.
        m_selBookmarks->m_items.clear();
        m_highlightRows.clear();
        m_hHeader->viewport()->update();
        m_selectors->update();
        viewport()->update();
    }
    // HeadClick is raised even when selection is off or refused.
    if (HeadClick) HeadClick(logical);
}

void Grid::toggleRowHighlight(long row, Qt::KeyboardModifiers modifiers) {
    if (row < 0 || row >= m_model->rowCount()) return;
    // The grid moves to the row first; a refused move ends here.
    if (row != currentRow() && !moveTo(row, -1, Origin::User)) return;
    // The add-new row cannot be highlighted.
    if (m_props.multiSelect == multiSelectNone || row >= m_model->records()) return;
    const QByteArray bookmark = RowBookmark(row);
    // SelChange may cancel.
    if (bookmark.isEmpty() || !confirmSelChange()) return;
    auto add = [this](long r, const QByteArray& bm) {
        if (!m_selBookmarks->m_items.contains(bm)) m_selBookmarks->m_items.append(bm);
        m_highlightRows.insert(r, bm);
    };
    // In extended mode, Shift adds the range from the anchor, and a plain click selects one row.
    const bool extended = m_props.multiSelect == multiSelectExtended;
    // Rows from the anchor to this row are added; with the anchor at 3 and a click on 6, rows 3 to
    // 6.
    if (extended && (modifiers & Qt::ShiftModifier) && m_anchorRow >= 0) {
        // A range of rows, their bookmarks read without moving the recordset.
        const long from = qMin(m_anchorRow, row);
        const long to = qMax(m_anchorRow, row);
        for (long r = from; r <= to && r < m_model->records(); ++r) {
            const QByteArray bm = RowBookmark(r);
            if (!bm.isEmpty()) add(r, bm);
        }
    } else if (extended && !(modifiers & Qt::ControlModifier)) {
        // A plain click in extended mode selects only this row.
        m_selBookmarks->m_items.clear();
        m_highlightRows.clear();
        add(row, bookmark);
        m_anchorRow = row;
    } else if (m_highlightRows.contains(row)) {
        // A row already highlighted is toggled off.
        m_selBookmarks->m_items.removeAll(bookmark);
        m_highlightRows.remove(row);
        m_anchorRow = row;
    } else {
        add(row, bookmark);
        m_anchorRow = row;
    }
    // A row selection clears the column selection.
    m_selStartCol = m_selEndCol = -1;
    m_hHeader->viewport()->update();
    m_selectors->update();
    viewport()->update();
}

void Grid::resolveHighlights() {
    // Rows are found again from the bookmarks, each with rowOfBookmark.
    m_highlightRows.clear();
    for (const QByteArray& bm : m_selBookmarks->m_items) {
        const long row = rowOfBookmark(bm);
        // A bookmark whose row cannot be found stays in the list but lights no row.
        if (row >= 0) m_highlightRows.insert(row, bm);
    }
    viewport()->update();
    m_selectors->update();
}

// ---- Tips, buttons, drop-downs ---------------------------------------------------------------

QString Grid::fetchCellTip(int col, long row) {
    // No tip outside the rows and columns.
    if (col < 0 || col >= m_columns->Count() || row < 0 || row >= m_model->rowCount()) return {};
    QString tip = cellText(row, col);
    const QRect rect = visualRect(m_model->index(static_cast<int>(row), col));
    // fully is true when the text fits the cell with 6 pixels to spare.
    const bool fully = QFontMetrics(Font()).horizontalAdvance(tip) + 6 <= rect.width();
    // FetchCellTips may replace the text; an empty text shows no tip.
    if (FetchCellTips) FetchCellTips(col, row, tip, fully);
    return tip;
}

void Grid::showPendingTip() {
    if (!m_tipIndex.isValid()) return;
    const QString tip = fetchCellTip(m_tipIndex.column(), m_tipIndex.row());
    if (!tip.isEmpty()) QToolTip::showText(m_tipPos, tip, viewport(), visualRect(m_tipIndex));
}

QRect Grid::cellButtonRect(int col) const {
    // Buttons show only on the current row.
    if (col < 0 || col >= m_columns->Count() || currentRow() < 0) return {};
    const Column& c = m_columns->Item(col);
    if (!c.Button() && !c.DropDown()) return {};
    const QRect cell = visualRect(m_model->index(static_cast<int>(currentRow()), col));
    if (!cell.isValid()) return {};
    // The delegate places the button within the cell, one line high.
    return CellDelegate::buttonRect(cell, buttonLineHeight());
}

// A button line is the font height plus 6.
int Grid::buttonLineHeight() const { return fontMetrics().height() + 6; }

int Grid::HeadingTop() const {
    // In twips, 15 to a pixel.
    if (m_hHeader->isVisible()) return m_hHeader->geometry().top() * 15;
    return viewport()->geometry().top() * 15;
}

int Grid::ColContaining(int x) const {
    // x is in twips, measured across the grid; it becomes pixels within the viewport.
    const int px = x / 15 - viewport()->geometry().left();
    if (px < 0) return -1;
    if (m_recordLines > 1) return columnOnLine(0, px);
    return m_hHeader->logicalIndexAt(px);
}

int Grid::ColContaining(int x, int y) const {
    if (m_recordLines <= 1) return ColContaining(x);
    // Over several lines, y picks the line the column is on.
    const int px = x / 15 - viewport()->geometry().left();
    if (px < 0) return -1;
    const int py = y / 15;
    const QRect heads = m_hHeader->isVisible() ? m_hHeader->geometry() : QRect();
    const QRect rows = viewport()->geometry();
    int line = 0;
    // In the headings, each line has an equal band.
    if (heads.isValid() && py >= heads.top() && py < heads.bottom() + 1) {
        line = (py - heads.top()) / qMax(1, heads.height() / m_recordLines);
    } else if (py >= rows.top()) {
        line = ((py - rows.top()) % (qMax(1, m_rowPx) * m_recordLines)) / qMax(1, m_rowPx);
    }
    // Clamped to the last line.
    return columnOnLine(qMin(line, m_recordLines - 1), px);
}

int Grid::RowTop(int displayRow) const {
    // The row's top is the viewport's top plus whole records, in twips.
    const int top = viewport()->geometry().top() + displayRow * qMax(1, m_rowPx) * m_recordLines;
    return top * 15;
}

void Grid::addDropDown(DropDown* dropDown) {
    // Each drop-down is added once.
    if (dropDown && !m_dropDowns.contains(dropDown)) m_dropDowns.append(dropDown);
}

DropDown* Grid::findDropDown(const QString& name) const {
    // An empty name finds nothing.
    if (name.isEmpty()) return nullptr;
    // Registered drop-downs come first, then any DropDown in the window; names match without
    // regard to case.
    for (const QPointer<DropDown>& d : m_dropDowns)
        if (d && d->objectName().compare(name, Qt::CaseInsensitive) == 0) return d;
    // Any DropDown in the window is found by name.
    for (DropDown* d : window()->findChildren<DropDown*>())
        if (d->objectName().compare(name, Qt::CaseInsensitive) == 0) return d;
    return nullptr;
}

bool Grid::openDropDown() {
    const long row = currentRow();
    const int col = Col();
    // There must be a current cell.
    if (row < 0 || col < 0) return false;
    Column& c = m_columns->Item(col);
    DropDown* dropDown = c.DropDown();
    // Only an editable cell with a drop-down opens it.
    if (!dropDown || !cellEditable(row, col)) return false;
    // The cell's editor is opened first, so a choice goes into it.
    if (!m_editor && !edit(currentIndex(), AllEditTriggers, nullptr)) return false;
    const QRect cell = visualRect(currentIndex());
    // The list drops down under the cell, in global coordinates.
    const QPoint below = viewport()->mapToGlobal(cell.bottomLeft());
    // The list opens on the editor's text.
    dropDown->popup(this, QRect(below, QSize(cell.width(), cell.height())), editorText());
    return true;
}

void Grid::dropDownChosen(const QVariant& value) {
    // A choice with no open editor is ignored.
    if (!m_editor) return;
    const Column& c = m_columns->Item(m_editCol);
    // The value goes into the editor as text, as if typed.
    setEditorText(datactl::valueText(value, c.m_fieldType));
    // Forced, so the choice is committed even if it matches the opening text.
    m_editForced = true;
    m_editor->setFocus();
}

grid::PrintInfo& Grid::PrintInfo() {
    // Made when first asked for.
    if (!m_printInfo) m_printInfo.reset(new grid::PrintInfo(this));
    return *m_printInfo;
}

// ---- Layouts ---------------------------------------------------------------------------------

void Grid::setLayoutFileName(const QString& path) { m_layoutFileName = path.trimmed(); }
// The name of the layout in the layout file.
void Grid::setLayoutName(const QString& name) { m_layoutName = name; }

GridLayout Grid::currentLayout() const {
    // The properties, with the styles and columns written below.
    GridLayout g = m_props;
    g.styles.clear();
    g.columns.clear();
    for (const auto& s : m_styles->m_items) {
        const StyleLayout& item = s->m_spec;
        const bool builtIn = Styles::builtInNames().contains(item.name);
        // Built-in styles are saved only when they set something of their own; every other style
        // is saved as it is.
        if (!builtIn || item.font || item.foreColor || item.backColor || item.wrapText || item.alignment) g.styles.append(item);
    }
    for (int i = 0; i < m_columns->Count(); ++i) {
        ColumnLayout item = m_columns->m_items[static_cast<std::size_t>(i)]->m_spec;
        // Each column's order is its place on the screen now.
        item.order = m_hHeader->visualIndex(i);
        g.columns.append(item);
    }
    return g;
}

void Grid::applyLayout(const GridLayout& layout) {
    // The open cell and buffer are dropped without events.
    closeCellEditor();
    m_buffer = RowBuffer{};
    m_props = layout;
    m_props.styles.clear();
    m_props.columns.clear();
    // Styles start from the built-in ones; each layout style is added and keeps the name the
    // Styles list gave it.
    m_styles->resetAll();
    for (const StyleLayout& s : layout.styles) {
        Style& style = m_styles->Add(s.name);
        const QString name = style.m_spec.name;
        style.m_spec = s;
        // The name stays as the list holds it.
        style.m_spec.name = name;
    }
    {
        ++m_following;
        const auto followed = qScopeGuard([this] { --m_following; });
        m_columns->m_items.clear();
        // Columns are made afresh while following, so nothing moves the recordset.
        for (const ColumnLayout& item : layout.columns) m_columns->m_items.push_back(std::unique_ptr<Column>(new Column(this, item)));
        // A layout without columns shows one column per field.
        m_autoColumns = layout.columns.isEmpty();
        // An empty layout makes automatic columns here.
        bindColumns();
        dao::Recordset* rs = recordset();
        long records = 0;
        try {
            records = rs ? rs->rowCount() : 0;
        } catch (const dao::DaoError&) {
        }
        // Rows are counted again, with an add-new row if allowed.
        m_model->reset(records, rs && m_props.allowAddNew && updatableSource());
        applyColumnGeometry();
    }
    // Every row already has the height last applied: the header is walked again (one section per
    // row) only when the layout's height or font gives another.
    styleChanged();
    // The visibility properties and the back colour follow the layout.
    applySelectorsAndHeaders();
    // The last row and column are forgotten, so RowColChange is raised once.
    m_lastRow = -1;
    m_lastCol = -1;
    // The grid follows the recordset into the new layout.
    followRecordset();
}

void Grid::LoadLayout() {
    GridLayout layout;
    try {
        // Without a file name, this raises kErrLayoutFileMissing.
        if (m_layoutFileName.isEmpty()) throw gridError(kErrLayoutFileMissing, {m_layoutFileName});
        layout = LayoutFile::load(m_layoutFileName, m_layoutName);
    } catch (const dao::DaoError&) {
        // A failed load leaves a grid without columns with automatic ones, before the error is
        // rethrown.
        if (m_columns->Count() == 0) {
            m_autoColumns = true;
            recordsetReplaced();
        }
        // The error always reaches the caller.
        throw;
    }
    // Applied only after a full load.
    applyLayout(layout);
    // LayoutReady follows a successful load only.
    if (LayoutReady) LayoutReady();
}

void Grid::SaveLayout(const QString& name) {
    // Saving needs a file name.
    if (m_layoutFileName.isEmpty()) throw gridError(kErrLayoutWrite, {m_layoutFileName, QStringLiteral("no layout file is named")});
    // An empty name saves under the current layout name.
    LayoutFile::save(m_layoutFileName, name.isEmpty() ? m_layoutName : name, currentLayout());
}

}  // namespace grid
