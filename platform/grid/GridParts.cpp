/*
 * Provides the pieces the Grid puts on Qt's model/view classes. GridModel reports the row and
 * column counts and asks the grid for each cell's text. CellDelegate paints cells and opens a line
 * edit or combo editor. GridHeader and RecordSelectorBar draw and handle the column headings and
 * the row markers. GridSelectionModel lets the grid approve each move of the current cell. Each
 * piece keeps a pointer to its Grid and reads the grid's columns, styles and properties directly.
 * Because the model stores only a record count and an add-new flag, the grid must call reset,
 * setRows, rowChanged or allChanged whenever its records change.
 */
#include "grid/GridParts.h"

#include "dao/Constants.h"
#include "grid/Grid.h"

#include "ui/Dialogs.h"
#include "ui/TextLimit.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QScopeGuard>
#include <QStyleOptionButton>

#include <memory>

namespace grid {

// The editor's length cap is the column's DataWidth when that is positive, otherwise the line
// edit's 32767. A text field's smaller size lowers it further: DataWidth 0 on a dbText field of
// size 50 gives 50, and so does DataWidth 80 on the same field.
int cellCharacterLimit(const Column& column) {
    constexpr int kLineEditLimit = 32767;
    int limit = column.DataWidth() > 0 ? column.DataWidth() : kLineEditLimit;
    if (column.fieldType() == dao::dbText && column.fieldSize() > 0 && column.fieldSize() < limit)
        limit = static_cast<int>(column.fieldSize());
    return limit;
}

namespace {

// Characters that lay out one to one as glyphs of the font itself: printable ASCII and Latin-1,
// no soft hyphen. Nothing here breaks, joins, runs right to left or calls on a fallback font.
bool plainLatin(const QString& text) {
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        // This rejects control characters, 0x7F to 0x9F, the soft hyphen and anything above
        // Latin-1. An empty string passes.
        if (u < 0x20 || (u > 0x7E && u < 0xA0) || u == 0xAD || u > 0xFF) return false;
    }
    return true;
}

// The ground of a heading or a record selector, with the dividers at its right and at its foot.
void paintHeadingGround(QPainter* painter, const QRect& rect, const QColor& back, const Grid& grid) {
    painter->fillRect(rect, back);
    // Both dividers are drawn darker(130) than the row-divider colour, so the edges of headings
    // and selectors differ from the lines between cells.
    painter->setPen(grid.RowDividerColor().darker(130));
    painter->drawLine(rect.topRight(), rect.bottomRight());
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
}

}  // namespace

void drawCellLine(QPainter& painter, const QRect& rect, Qt::Alignment alignment, const QString& text) {
    // AlignAbsolute is masked off, so AlignLeft|AlignAbsolute still counts as from the left. No
    // horizontal flag at all also counts as from the left.
    const Qt::Alignment across = alignment & (Qt::AlignHorizontal_Mask & ~Qt::AlignAbsolute);
    const Qt::Alignment down = alignment & Qt::AlignVertical_Mask;
    const bool fromLeft = across == Qt::Alignment() || across == Qt::AlignLeft;
    // Plain Latin text runs left to right, so a painter left to decide the direction by the text
    // sets it from the left too. A line through or over the text is placed by its own rounding.
    const QFont& font = painter.font();
    // Any other alignment, a right-to-left painter, baseline alignment, a line drawn through or
    // over the text, or non-Latin text goes through drawText's own single-line layout.
    if (!fromLeft || painter.layoutDirection() == Qt::RightToLeft || (down & Qt::AlignBaseline) || font.strikeOut() ||
        font.overline() || !plainLatin(text)) {
        painter.drawText(rect, int(alignment) | Qt::TextSingleLine, text);
        return;
    }
    // As the paragraph lays out its one line: as high as the font's ascent and descent, placed in
    // the rectangle by the vertical alignment, its baseline the ascent below its top.
    const QFontMetricsF metrics(font, painter.device());
    const qreal height = metrics.ascent() + metrics.descent();
    qreal top = 0;
    // Worked example: with ascent 12, descent 3 and a 20-pixel-high rectangle, AlignVCenter gives
    // top 2.5 and a baseline 14.5 below the rectangle's top. AlignTop leaves top at 0 and the
    // baseline at 12.
    if (down & Qt::AlignBottom) top = rect.height() - height;
    else if (down & Qt::AlignVCenter) top = (rect.height() - height) / 2;
    // Text drawn at a point is not bounded by rect, so the caller's clip rectangle is what cuts
    // off long text.
    painter.drawText(QPointF(rect.x(), rect.y() + top + metrics.ascent()), text);
}

// ---- GridModel -------------------------------------------------------------------------------

GridModel::GridModel(Grid* grid) : QAbstractTableModel(grid), m_grid(grid) {}

int GridModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    // The add-new row adds one row at the end: 10 records shown with the add-new row give 11 rows.
    return static_cast<int>(m_records) + (m_addNew ? 1 : 0);
}

int GridModel::columnCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    return m_grid->m_columns->Count();
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.column() >= m_grid->m_columns->Count()) return {};
    switch (role) {
    case Qt::DisplayRole:
        // The text is fetched from the grid on every request, because the model stores no cell
        // values.
        return m_grid->cellText(index.row(), index.column());
    case Qt::TextAlignmentRole: {
        const Column& c = m_grid->m_columns->Item(index.column());
        Qt::Alignment h = Qt::AlignLeft;
        switch (c.Alignment()) {
        case alignRight: h = Qt::AlignRight; break;
        case alignCenter: h = Qt::AlignHCenter; break;
        // General alignment follows the field type: the six numeric types sit at the right and all
        // others at the left.
        case alignGeneral: {
            const int t = c.fieldType();
            const bool numeric = t == dao::dbByte || t == dao::dbInteger || t == dao::dbLong || t == dao::dbSingle ||
                                 t == dao::dbDouble || t == dao::dbCurrency;
            h = numeric ? Qt::AlignRight : Qt::AlignLeft;
            break;
        }
        default: break;
        }
        return QVariant::fromValue(h | Qt::AlignVCenter);
    }
    default:
        return {};
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Horizontal && section >= 0 && section < m_grid->m_columns->Count())
        return m_grid->m_columns->Item(section).Caption();
    return {};
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Editable is set only where the grid's cellEditable allows it, so the view opens no editor
    // elsewhere.
    if (m_grid->cellEditable(index.row(), index.column())) f |= Qt::ItemIsEditable;
    return f;
}

// A full reset for when the records are replaced; views drop their rows and ask again.
void GridModel::reset(long records, bool addNew) {
    beginResetModel();
    m_records = records;
    m_addNew = addNew;
    endResetModel();
}

// Only the change in total rows at the end of the table is announced, not a reset. Going from 10
// records plus the add-new row (11 rows) to 12 plus the add-new row (13) inserts rows 11 and 12;
// going back removes those same two.
void GridModel::setRows(long records, bool addNew) {
    const long oldTotal = m_records + (m_addNew ? 1 : 0);
    const long newTotal = records + (addNew ? 1 : 0);
    if (newTotal > oldTotal) {
        beginInsertRows(QModelIndex(), static_cast<int>(oldTotal), static_cast<int>(newTotal - 1));
        m_records = records;
        m_addNew = addNew;
        endInsertRows();
    } else if (newTotal < oldTotal) {
        beginRemoveRows(QModelIndex(), static_cast<int>(newTotal), static_cast<int>(oldTotal - 1));
        m_records = records;
        m_addNew = addNew;
        endRemoveRows();
    } else {
        // When the total is unchanged, for example one more record but no add-new row, no row
        // signal is sent, so changed text still needs rowChanged or allChanged.
        m_records = records;
        m_addNew = addNew;
    }
}

// Only tells views that a column appeared at this index; the grid's column collection must already
// count it when this is called.
void GridModel::insertColumnAt(int column) {
    beginInsertColumns(QModelIndex(), column, column);
    endInsertColumns();
}

// Removal is split into two calls so the grid can take the column out of its collection between
// the begin and the end.
void GridModel::beginRemoveColumnAt(int column) { beginRemoveColumns(QModelIndex(), column, column); }
void GridModel::endRemoveColumn() { endRemoveColumns(); }

void GridModel::rowChanged(long row) {
    // Rows outside the model and a grid with no columns are ignored, since no valid index range
    // exists for them.
    if (row < 0 || row >= rowCount() || columnCount() == 0) return;
    emit dataChanged(index(static_cast<int>(row), 0), index(static_cast<int>(row), columnCount() - 1), {Qt::DisplayRole});
}

void GridModel::allChanged() {
    if (rowCount() == 0 || columnCount() == 0) return;
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::DisplayRole});
}

// ---- CellDelegate ----------------------------------------------------------------------------

CellDelegate::CellDelegate(Grid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

// Returns the cell's button area. It is as high as one line, or as the cell if that is lower, and
// two pixels wider than high, but no wider than half the cell (and no narrower than 8). A 100×40
// cell at x 0 with 18-pixel lines gives a 20×18 button from x 80 to 99, at the cell's top.
QRect CellDelegate::buttonRect(const QRect& cell, int lineHeight) {
    const int h = qMin(cell.height(), lineHeight);
    const int w = qMin(h + 2, qMax(8, cell.width() / 2));
    return QRect(cell.right() - w + 1, cell.top(), w, h);
}

QWidget* CellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const {
    const Column& c = m_grid->m_columns->Item(index.column());
    QWidget* editor = nullptr;
    if (c.ValueItems().Presentation() == presentList || c.ValueItems().Presentation() == presentSortedList) {
        auto* combo = new QComboBox(parent);
        combo->setEditable(true);
        QStringList values;
        for (const ValueItemLayout& item : c.layout().valueItems) values << item.value;
        // The sorted list is ordered without regard to case; the unsorted one keeps the value
        // items' order.
        if (c.ValueItems().Presentation() == presentSortedList) values.sort(Qt::CaseInsensitive);
        combo->addItems(values);
        // Text typed into the combo is never added to its list.
        combo->setInsertPolicy(QComboBox::NoInsert);
        ui::setCharacterLimit(combo->lineEdit(), cellCharacterLimit(c));
        // The view watches the combo; its line edit, where pastes land, is watched here too.
        combo->lineEdit()->installEventFilter(const_cast<CellDelegate*>(this));
        editor = combo;
    } else {
        auto* line = new QLineEdit(parent);
        line->setFrame(false);
        ui::setCharacterLimit(line, cellCharacterLimit(c));
        editor = line;
    }
    editor->setObjectName(QStringLiteral("CellEditor"));
    editor->setFont(m_grid->m_styles->Item(QStringLiteral("Editor")).Font());
    // The grid keeps the open editor in m_editor. paint and eventFilter test it to know a cell is
    // being edited and which widget is the editor.
    m_grid->m_editor = editor;
    return editor;
}

void CellDelegate::setEditorData(QWidget* editor, const QModelIndex&) const {
    // The editor starts from the text the grid saved when editing began, not from the model index.
    const QString text = m_grid->m_editOriginalText;
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        combo->setEditText(text);
        if (selectAllOnOpen) combo->lineEdit()->selectAll();
    } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        line->setText(text);
        if (selectAllOnOpen) line->selectAll();
        else line->setCursorPosition(static_cast<int>(text.size()));
    }
}

void CellDelegate::setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const {
    // The grid commits cells itself (Grid::commitCell), with its events.
}

void CellDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QRect r = option.rect.adjusted(0, 0, -1, -1);
    const Column& c = m_grid->m_columns->Item(index.column());
    // The editor stops one pixel left of the cell's button so the button stays visible and
    // clickable.
    if (c.Button() || c.DropDown()) r.setRight(buttonRect(option.rect, m_grid->buttonLineHeight()).left() - 1);
    editor->setGeometry(r);
}

void CellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const long row = index.row();
    const int col = index.column();
    const Column& c = m_grid->m_columns->Item(col);

    // The row's look: Normal, or EvenRow / OddRow over it, or Selected for highlights.
    const Grid::Look* look = &m_grid->look(Grid::LookNormal);
    // Later choices win: alternating rows override Normal, and a highlighted row or selected
    // column overrides both with Selected.
    if (m_grid->m_props.alternatingRows) look = &m_grid->look(row % 2 == 0 ? Grid::LookEvenRow : Grid::LookOddRow);
    if (m_grid->isRowHighlighted(row) || m_grid->isColumnSelected(col)) look = &m_grid->look(Grid::LookSelected);

    painter->save();
    painter->fillRect(option.rect, look->back);
    const bool current = m_grid->currentIndex() == index;
    // The button or drop-down arrow shows on this column's cell in every column of the current
    // row, not only in the current cell.
    const bool withButton = m_grid->currentIndex().row() == row && (c.Button() || c.DropDown());
    QRect textRect = option.rect.adjusted(3, 1, -3, -1);
    if (withButton) textRect.setRight(buttonRect(option.rect, m_grid->buttonLineHeight()).left() - 2);
    // The add-new row stays blank until the grid's buffer starts adding a record.
    const bool onNewRow = m_grid->isAddNewRow(row) && !m_grid->m_buffer.adding;
    // The current cell's text is skipped while an editor is open, since the editor covers it.
    if (!onNewRow && !(current && m_grid->m_editor)) {
        const QString text = m_grid->cellText(row, col);
        if (!text.isEmpty()) {
            const Qt::Alignment alignment = Qt::Alignment(m_grid->m_model->data(index, Qt::TextAlignmentRole).toInt());
            const bool wrap = c.WrapText() || look->wrap;
            painter->setFont(look->font);
            painter->setPen(look->fore);
            painter->setClipRect(textRect);
            if (wrap) {
                // Text of more lines than the cell holds starts at its top: centred, its first line
                // would be cut at the top and the bottom.
                Qt::Alignment flow = alignment;
                // Wrapped text keeps its vertical alignment when it fits. Taller text is moved to
                // the top so its first line shows whole.
                if (painter->boundingRect(textRect, int(alignment) | Qt::TextWordWrap, text).height() > textRect.height())
                    flow = (alignment & ~Qt::AlignVertical_Mask) | Qt::AlignTop;
                painter->drawText(textRect, int(flow) | Qt::TextWordWrap, text);
            }
            else drawCellLine(*painter, textRect, alignment, text);
            painter->setClipping(false);
        }
    }
    if (withButton) {
        QStyleOptionButton b;
        b.rect = buttonRect(option.rect, m_grid->buttonLineHeight());
        b.state = QStyle::State_Enabled | QStyle::State_Raised;
        b.text = c.DropDown() ? QString() : QStringLiteral("...");
        b.palette = option.palette;
        QApplication::style()->drawControl(QStyle::CE_PushButton, &b, painter);
        if (c.DropDown()) {
            QStyleOption arrow;
            arrow.rect = b.rect.adjusted(3, 3, -3, -3);
            arrow.palette = option.palette;
            arrow.state = QStyle::State_Enabled;
            QApplication::style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, painter);
        }
    }
    // Cell dividers in the grid's row-divider colour (a solid one black and two pixels wide), and
    // the current cell's frame. The dividers are filled as rectangles: drawn as lines they cost as
    // much as the cell's text.
    const QRect& r = option.rect;
    const QColor divider = m_grid->RowDividerColor();
    // Every cell gets a one-pixel line at its bottom. The right edge gets a two-pixel black bar
    // for the solid style, one pixel in the divider colour for any other style, and nothing for
    // dividerNone.
    painter->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), divider);
    if (c.DividerStyle() == dividerSolid) painter->fillRect(QRect(r.right() - 1, r.top(), 2, r.height()), Qt::black);
    else if (c.DividerStyle() != dividerNone) painter->fillRect(QRect(r.right(), r.top(), 1, r.height()), divider);
    if (current) {
        QPen frame(look->fore);
        // The frame is dotted while the grid does not have focus, so the current cell stays
        // visible without claiming the keyboard.
        frame.setStyle(m_grid->hasFocus() ? Qt::SolidLine : Qt::DotLine);
        painter->setPen(frame);
        painter->drawRect(option.rect.adjusted(0, 0, -2, -2));
    }
    painter->restore();
}

bool CellDelegate::pasteFits(QLineEdit* line, const QString& pasted, bool replacesSelection) {
    // Counts the text after the paste, subtracting the selection only when the paste replaces it.
    // 40 characters with 10 selected and a 15-character paste give 45 for Ctrl+V, and 55 for a
    // middle-click or a drop.
    const qsizetype after = ui::characterCount(line->text()) - (replacesSelection ? ui::characterCount(line->selectedText()) : 0) +
                            ui::characterCount(pasted);
    const int limit = ui::characterLimit(line);
    // A limit of zero or less means no cap, so every paste fits.
    if (limit <= 0 || after <= limit) return true;
    const int col = m_grid->m_editCol;
    QString field;
    if (col >= 0 && col < m_grid->m_columns->Count()) {
        const Column& c = m_grid->m_columns->Item(col);
        // The message names the column's data field, or its caption when it has none; an
        // out-of-range column leaves the name empty.
        field = c.DataField().isEmpty() ? c.Caption() : c.DataField();
    }
    // m_refusing stays set while the message box holds the keyboard, so eventFilter's focus-out
    // does not commit the cell. The scope guard clears it on return.
    m_refusing = true;
    const auto done = qScopeGuard([this] { m_refusing = false; });
    ui::MsgBox(QStringLiteral("The field ") + field + QStringLiteral(" holds no more than ") +
                   QString::number(limit) + QStringLiteral(" characters; the text pasted would make it ") +
                   QString::number(after) + QStringLiteral(". Nothing was pasted."),
               ui::vbExclamation, QStringLiteral("Text too long"));
    // Focus goes back to the editor only if the editor is still shown after the box closes.
    if (line->isVisible()) line->setFocus();
    return false;
}

bool CellDelegate::refuseLongPaste(QLineEdit* line, QEvent* event) {
    // A read-only editor takes no paste, so nothing is refused there.
    if (line->isReadOnly()) return false;
    QClipboard* clipboard = QGuiApplication::clipboard();
    switch (event->type()) {
    case QEvent::KeyPress:
        // Only a key matching the platform's Paste sequence is tested; other keys pass on.
        if (!static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste)) return false;
        return !pasteFits(line, clipboard->text(QClipboard::Clipboard), true);
    case QEvent::MouseButtonRelease:
        // On X11 the middle button pastes the selection where the pointer is.
        if (static_cast<QMouseEvent*>(event)->button() != Qt::MiddleButton || !clipboard->supportsSelection()) return false;
        return !pasteFits(line, clipboard->text(QClipboard::Selection), false);
    case QEvent::Drop: {
        const QMimeData* data = static_cast<QDropEvent*>(event)->mimeData();
        if (!data || !data->hasText()) return false;
        return !pasteFits(line, data->text(), false);
    }
    case QEvent::ContextMenu:
        // The editor's context menu is always replaced by showPasteMenu, and the original event is
        // swallowed.
        showPasteMenu(line, static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    default:
        return false;
    }
}

void CellDelegate::showPasteMenu(QLineEdit* line, const QPoint& globalPos) {
    // The line edit's own menu, whose Paste goes through the same test as Ctrl+V.
    std::unique_ptr<QMenu> menu(line->createStandardContextMenu());
    QPointer<QLineEdit> target(line);
    for (QAction* a : menu->actions()) {
        if (a->objectName() != QLatin1String("edit-paste")) continue;
        // The action's own connections are cut so that only the length-checked paste below runs.
        a->disconnect();
        connect(a, &QAction::triggered, this, [this, target] {
            // The QPointer turns to null if the editor is destroyed while the menu is open, so no
            // paste reaches a deleted widget.
            if (target && pasteFits(target, QGuiApplication::clipboard()->text(QClipboard::Clipboard), true)) target->paste();
        });
    }
    menu->exec(globalPos);
}

namespace {

// Whether the key is the shortcut of an action of the widget or of a widget it stands in. The
// editing keys every text box has (select all, copy, cut, paste, undo, redo) stay the editor's.
bool windowShortcut(const QWidget* widget, const QKeyEvent* key) {
    for (const auto editing : {QKeySequence::SelectAll, QKeySequence::Copy, QKeySequence::Cut, QKeySequence::Paste,
                               QKeySequence::Undo, QKeySequence::Redo})
        if (key->matches(editing)) return false;
    const QKeySequence typed(key->keyCombination());
    // Walks from the widget up through every ancestor; any enabled action whose shortcut matches
    // exactly claims the key.
    for (const QWidget* w = widget; w; w = w->parentWidget())
        for (const QAction* a : w->actions())
            if (a->isEnabled() && a->shortcut().matches(typed) == QKeySequence::ExactMatch) return true;
    return false;
}

}  // namespace

bool CellDelegate::eventFilter(QObject* object, QEvent* event) {
    auto* editor = qobject_cast<QWidget*>(object);
    // Pastes land in the line edit: the editor itself, or the line edit of a combo editor, whose
    // keys reach it through the combo.
    QLineEdit* line = qobject_cast<QLineEdit*>(object);
    // Key presses reach the combo, not its line edit, so for them the paste test looks at the
    // combo's line edit.
    if (auto* combo = qobject_cast<QComboBox*>(object); combo && event->type() == QEvent::KeyPress) line = combo->lineEdit();
    // Only the grid's open editor, or a child of it, is checked for pastes that are too long.
    if (line && m_grid->m_editor && (line == m_grid->m_editor || line->parentWidget() == m_grid->m_editor) &&
        refuseLongPaste(line, event)) {
        event->accept();
        return true;
    }
    // Objects other than the open editor go to the base delegate's handling.
    if (!editor || editor != m_grid->m_editor) return QStyledItemDelegate::eventFilter(object, event);
    switch (event->type()) {
    case QEvent::ShortcutOverride: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Accepting the override for these keys makes them arrive as key presses, which
        // editorKeyPress then handles, instead of firing window shortcuts.
        if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab ||
            key == Qt::Key_Backtab || key == Qt::Key_F4) {
            event->accept();
            return true;
        }
        // A shortcut of the window the grid stands in is the window's, not one of the editor's
        // own keys (a line edit on X11 takes Ctrl+U to erase its text): left unaccepted, it goes
        // to the window's action.
        if (windowShortcut(m_grid, static_cast<QKeyEvent*>(event))) return true;
        return false;
    }
    case QEvent::KeyPress:
        // Every key press in the editor goes to the grid, which decides whether the editor sees
        // it.
        return m_grid->editorKeyPress(static_cast<QKeyEvent*>(event));
    case QEvent::KeyRelease: {
        auto* k = static_cast<QKeyEvent*>(event);
        m_grid->noteEditorKey(k);
        // Key releases are noted by the grid and passed to its key event; the result decides
        // whether the editor sees them.
        return m_grid->fireKey(k, false);
    }
    case QEvent::FocusOut: {
        // No commit while the grid is writing or a paste is being refused, since both can move
        // focus themselves.
        if (m_grid->m_writing || m_refusing) return false;
        // A menu or the menu bar, a box of the program (a question) or another program taking the
        // keyboard leaves the cell open: the keyboard comes back to it when they have gone.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::PopupFocusReason || reason == Qt::MenuBarFocusReason || reason == Qt::ActiveWindowFocusReason ||
            QApplication::activePopupWidget())
            return false;
        // Focus that moved to a widget inside the editor, such as a part of the combo, keeps the
        // cell open.
        for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
            if (w == editor) return false;
        // Any other loss of focus commits the cell as though the user finished it.
        m_grid->commitCell(Grid::Origin::User);
        return false;
    }
    default:
        return false;
    }
}

// ---- GridHeader ------------------------------------------------------------------------------

GridHeader::GridHeader(Grid* grid) : QHeaderView(Qt::Horizontal, grid), m_grid(grid) {
    setSectionsClickable(true);
    setHighlightSections(false);
    // Sections can be narrowed to two pixels.
    setMinimumSectionSize(2);
}

QSize GridHeader::sizeHint() const {
    // The header's depth is the grid's own (heading lines, record selectors); the base class would
    // measure the contents of up to two hundred sections for it each time it is asked, and the
    // view asks at every change of the rows.
    const QFontMetrics fm(m_grid->m_styles->Item(QStringLiteral("Heading")).Font());
    // Worked example: two heading lines of 15-pixel spacing give 36 pixels per line of headings,
    // and three wrapped record lines make the header 108 pixels deep.
    return QSize(defaultSectionSize(), (qMax(1, m_grid->m_props.headLines) * fm.lineSpacing() + 6) * wrappedLines());
}

void GridHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    if (!rect.isValid()) return;
    const Style& heading = m_grid->m_styles->Item(QStringLiteral("Heading"));
    painter->save();
    const bool selected = m_grid->isColumnSelected(logicalIndex);
    // A selected column uses the Selected style's colours, but the text always uses the Heading
    // style's font.
    const Style& look = selected ? m_grid->m_styles->Item(QStringLiteral("Selected")) : heading;
    paintHeadingGround(painter, rect, look.BackColor(), *m_grid);
    if (logicalIndex >= 0 && logicalIndex < m_grid->m_columns->Count()) {
        const Column& c = m_grid->m_columns->Item(logicalIndex);
        int flags = Qt::AlignVCenter;
        switch (c.HeadAlignment()) {
        case alignRight: flags |= Qt::AlignRight; break;
        case alignCenter: flags |= Qt::AlignHCenter; break;
        default: flags |= Qt::AlignLeft; break;
        }
        // Headings wrap onto as many lines as the grid gives them.
        if (m_grid->m_props.headLines > 1 || heading.WrapText()) flags |= Qt::TextWordWrap;
        painter->setFont(heading.Font());
        painter->setPen(look.ForeColor());
        painter->drawText(rect.adjusted(3, 1, -3, -1), flags, c.Caption());
    }
    painter->restore();
}

// The header has as many rows as the grid's record lines, and at least one.
int GridHeader::wrappedLines() const { return qMax(1, m_grid->m_recordLines); }

void GridHeader::paintEvent(QPaintEvent* event) {
    const int lines = wrappedLines();
    if (lines <= 1) {
        QHeaderView::paintEvent(event);
        return;
    }
    QPainter painter(viewport());
    painter.fillRect(event->rect(), m_grid->BackColor());
    // Each section is drawn at the x and line given by the grid's linePlaces and is one line high.
    // A place whose line is negative is not drawn.
    const int lineHeight = viewport()->height() / lines;
    const QList<Grid::LinePlace> places = m_grid->linePlaces();
    for (int i = 0; i < places.size(); ++i) {
        if (places[i].line < 0) continue;
        const QRect rect(places[i].x - offset(), places[i].line * lineHeight, sectionSize(i), lineHeight);
        if (rect.intersects(event->rect())) paintSection(&painter, rect, i);
    }
}

// Maps a point on the multi-line header to where the base QHeaderView, which lays sections out in
// a single row, keeps that section, so the base class's hit tests, clicks and resizing work
// unchanged. The shift found at a press is kept and reused until release, so a drag stays with the
// section it started on.
QPoint GridHeader::toOneLine(const QPoint& point, bool pressing) {
    if (m_shiftHeld) return point + QPoint(m_shiftX, m_shiftY);
    const int lines = wrappedLines();
    const int lineHeight = qMax(1, viewport()->height() / lines);
    const int line = qBound(0, point.y() / lineHeight, lines - 1);
    const QList<Grid::LinePlace> places = m_grid->linePlaces();
    // The heading under the point, or the one whose right edge it is just past (its divider).
    const int handle = 4;
    int found = -1;
    int edge = -1;
    for (int i = 0; i < places.size(); ++i) {
        if (places[i].line != line) continue;
        const int start = places[i].x - offset();
        const int end = start + sectionSize(i);
        if (point.x() >= start && point.x() < end) found = i;
        else if (point.x() >= end && point.x() < end + handle) edge = i;
    }
    // A point on a heading wins; failing that, a point within four pixels past a heading's right
    // edge takes that heading, so its divider can be grabbed.
    if (found < 0) found = edge;
    int shiftX = 0;
    if (found >= 0) shiftX = sectionViewportPosition(found) - (places[found].x - offset());
    else shiftX = length() + 10 * handle - point.x();   // beyond every heading: nothing is hit
    const int shiftY = -line * lineHeight;
    if (pressing) {
        m_shiftX = shiftX;
        m_shiftY = shiftY;
        m_shiftHeld = true;
    }
    return point + QPoint(shiftX, shiftY);
}

bool GridHeader::dispatchOneLine(QMouseEvent* event, bool pressing, const std::function<void(QMouseEvent*)>& handle) {
    static bool dispatching = false;
    // The static flag stops recursion: the handlers pass their own override as handle, and with
    // the flag set that inner call takes the normal single-row path. A single-line header is
    // dispatched only while a press shift is still held.
    if (dispatching || (wrappedLines() <= 1 && !m_shiftHeld)) return false;
    dispatching = true;
    const auto done = qScopeGuard([] { dispatching = false; });
    const QPoint local = toOneLine(event->position().toPoint(), pressing);
    QMouseEvent moved(event->type(), QPointF(local), event->scenePosition(), event->globalPosition(), event->button(),
                      event->buttons(), event->modifiers(), event->pointingDevice());
    handle(&moved);
    // The base handler's acceptance of the moved event is copied back to the original.
    event->setAccepted(moved.isAccepted());
    return true;
}

void GridHeader::mouseMoveEvent(QMouseEvent* event) {
    if (dispatchOneLine(event, false, [this](QMouseEvent* e) { QHeaderView::mouseMoveEvent(e); })) return;
    QHeaderView::mouseMoveEvent(event);
}

void GridHeader::mousePressEvent(QMouseEvent* event) {
    if (dispatchOneLine(event, true, [this](QMouseEvent* e) { mousePressEvent(e); })) return;
    const int pos = event->position().toPoint().x();
    const int section = logicalIndexAt(pos);
    // A press on a section's edge resizes it; anywhere else it picks the column or the row.
    const int handle = 4;
    const int start = sectionViewportPosition(section);
    const int end = start + sectionSize(section);
    // A press within four pixels of either edge of the section counts as on its edge.
    const bool onEdge = section >= 0 && (pos - start < handle || end - pos < handle);
    m_pressed = true;
    m_resizeSection = -1;
    // Only a left press away from an edge reports a click to the grid; the base class still gets
    // every press, for resizing and selection.
    if (section >= 0 && !onEdge && event->button() == Qt::LeftButton) m_grid->headerClicked(section, event->modifiers());
    QHeaderView::mousePressEvent(event);
}

void GridHeader::mouseReleaseEvent(QMouseEvent* event) {
    if (dispatchOneLine(event, false, [this](QMouseEvent* e) { mouseReleaseEvent(e); })) {
        // The held shift is dropped after the moved release has been handled, so the next press
        // computes a new one.
        m_shiftHeld = false;
        return;
    }
    QHeaderView::mouseReleaseEvent(event);
    m_pressed = false;
    // A resize is reported once, on release, with the section's size from before the drag.
    if (m_resizeSection >= 0) {
        const int section = m_resizeSection;
        m_resizeSection = -1;
        m_grid->userResizedColumn(section, m_resizeOldSize);
    }
}

void GridHeader::mouseDoubleClickEvent(QMouseEvent* event) {
    if (dispatchOneLine(event, true, [this](QMouseEvent* e) { mouseDoubleClickEvent(e); })) return;
    QHeaderView::mouseDoubleClickEvent(event);
    if (m_grid->DblClick) m_grid->DblClick();
}

void GridHeader::noteResize(int section, int oldSize) {
    // Resizes outside a mouse press are not recorded. During a drag, only the first section and
    // its starting size are kept.
    if (!m_pressed) return;
    if (m_resizeSection < 0) {
        m_resizeSection = section;
        m_resizeOldSize = oldSize;
    }
}

// ---- RecordSelectorBar -----------------------------------------------------------------------

RecordSelectorBar::RecordSelectorBar(Grid* grid) : QWidget(grid), m_grid(grid) {
    setObjectName(QStringLiteral("RecordSelectors"));
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
}

// The bar is 16 pixels wide and one row stride high.
QSize RecordSelectorBar::sizeHint() const { return QSize(16, m_grid->rowStride()); }

int RecordSelectorBar::rowPosition(int row) const { return m_grid->rowViewportPosition(row); }

int RecordSelectorBar::rowSize(int row) const { return m_grid->rowHeight(row); }

void RecordSelectorBar::paintSelector(QPainter* painter, const QRect& rect, int row) const {
    const Style& heading = m_grid->m_styles->Item(QStringLiteral("Heading"));
    painter->save();
    paintHeadingGround(painter, rect, heading.BackColor(), *m_grid);
    if (m_grid->isRowHighlighted(row))
        painter->fillRect(rect.adjusted(0, 0, -1, -1), m_grid->m_styles->Item(QStringLiteral("Selected")).BackColor());
    // The current row's marker: an arrow, a pencil mark while it has unsaved changes; a star on
    // the new-record row.
    QString mark;
    const bool isCurrent = m_grid->currentIndex().isValid() && m_grid->currentIndex().row() == row;
    if (isCurrent) mark = m_grid->hasPendingChanges() ? QStringLiteral("\u270E") : QStringLiteral("\u25B6");
    else if (m_grid->showsAddNewRow() && row == m_grid->rowCountOfRecords()) mark = QStringLiteral("*");
    if (!mark.isEmpty()) {
        painter->setPen(heading.ForeColor());
        painter->setFont(heading.Font());
        painter->drawText(rect, Qt::AlignCenter, mark);
    }
    painter->restore();
}

void RecordSelectorBar::paintEvent(QPaintEvent* event) {
    const int rows = m_grid->m_model->rowCount();
    if (rows == 0) return;
    QPainter painter(this);
    const QRect area = event->rect();
    int bottom = -1;
    // Painting starts at the row under the damaged area's top and stops at the first row below it.
    for (int row = m_grid->firstRowFrom(area.top()); row >= 0 && row < rows; ++row) {
        const int top = rowPosition(row);
        if (top > area.bottom()) break;
        const QRect rect(0, top, width(), rowSize(row));
        bottom = rect.bottom();
        if (rect.intersects(area)) paintSelector(&painter, rect, row);
    }
    // Below the last row, the empty part of a header.
    if (bottom < area.bottom()) {
        QStyleOption opt;
        opt.initFrom(this);
        opt.state &= ~QStyle::State_Horizontal;
        opt.rect = QRect(0, bottom + 1, width(), height() - bottom - 1);
        style()->drawControl(QStyle::CE_HeaderEmptyArea, &opt, &painter, this);
    }
}

int RecordSelectorBar::boundaryAt(int y) const {
    const int row = m_grid->rowAt(y);
    if (row < 0) return -1;
    const int top = rowPosition(row);
    const int grip = style()->pixelMetric(QStyle::PM_HeaderGripMargin, nullptr, this);
    // Near a row's top, the boundary is the previous row's lower edge, so the first row's top edge
    // gives -1, meaning no boundary.
    if (y < top + grip) return row - 1;
    if (y > top + rowSize(row) - grip) return row;
    return -1;
}

void RecordSelectorBar::mousePressEvent(QMouseEvent* event) {
    const int y = event->position().toPoint().y();
    const int row = m_grid->rowAt(y);
    // A press near a row's edge resizes the rows; anywhere else it picks the row.
    const int handle = 4;
    const int start = rowPosition(row);
    const int end = start + rowSize(row);
    // The four-pixel edge zone is separate from boundaryAt's grip margin, so a press can both miss
    // the highlight and miss a boundary.
    const bool onEdge = row >= 0 && (y - start < handle || end - y < handle);
    if (row >= 0 && !onEdge && event->button() == Qt::LeftButton) m_grid->toggleRowHighlight(row, event->modifiers());
    if (event->button() != Qt::LeftButton || !m_grid->m_props.allowRowSizing) return;
    const int boundary = boundaryAt(y);
    if (boundary < 0) return;
    m_resizeRow = boundary;
    m_pressY = y;
    m_originalSize = m_grid->rowHeight(boundary);
    m_dragSize = m_originalSize;
}

void RecordSelectorBar::mouseMoveEvent(QMouseEvent* event) {
    const int y = event->position().toPoint().y();
    if (m_resizeRow >= 0) {
        // Worked example: a row of 20 pressed at y 100 and dragged to y 112 previews 32. The size
        // never drops below 1.
        const int size = qMax(1, m_originalSize + y - m_pressY);
        if (size != m_dragSize) {
            m_dragSize = size;
            // The preview is sent only when the size changes, not on every move.
            m_grid->previewRowSize(m_resizeRow, size);
        }
        return;
    }
    if (event->buttons() == Qt::NoButton && m_grid->m_props.allowRowSizing && boundaryAt(y) >= 0) setCursor(Qt::SplitVCursor);
    else unsetCursor();
}

void RecordSelectorBar::mouseReleaseEvent(QMouseEvent* event) {
    if (m_resizeRow < 0 || event->button() != Qt::LeftButton) return;
    const int size = m_dragSize;
    m_resizeRow = -1;
    // previewRowSize(-1, 0) ends the preview before the real change is made.
    m_grid->previewRowSize(-1, 0);
    // Only the new size is passed, and only when it differs from the size at the press.
    if (size != m_originalSize) m_grid->userResizedRow(size);
}

void RecordSelectorBar::mouseDoubleClickEvent(QMouseEvent*) {
    if (m_grid->DblClick) m_grid->DblClick();
}

void RecordSelectorBar::wheelEvent(QWheelEvent* event) {
    // The wheel scrolls the rows beside the bar, as it does over the cells and the headings.
    QCoreApplication::sendEvent(m_grid->viewport(), event);
}

// ---- GridSelectionModel ----------------------------------------------------------------------

GridSelectionModel::GridSelectionModel(QAbstractItemModel* model, Grid* grid) : QItemSelectionModel(model, grid), m_grid(grid) {}

void GridSelectionModel::setCurrentIndex(const QModelIndex& index, QItemSelectionModel::SelectionFlags command) {
    // The grid may redirect the move. An invalid target for a valid request means refusal, and the
    // current index stays as it was.
    const QModelIndex target = m_grid->approveCurrentChange(index);
    if (index.isValid() && !target.isValid()) return;
    QItemSelectionModel::setCurrentIndex(target, command);
}

}  // namespace grid
