/*
 * Measures a plain Qt window against ours doing the same work. While one of our windows opens,
 * linker-wrapped SQLite calls are noted into a SqlTrace and the window's widgets are snapshotted
 * into a FormShot; StockForm then rebuilds those widgets as stock Qt ones and replays the trace
 * call by call. recordTwin opens ours twice and records only the second opening, so statements our
 * layer keeps show up as already prepared. StockForm's constructor picks the statements whose
 * columns feed the main table, and it reopens what the recording found already open, outside the
 * timed part. Each open() builds the widgets, replays the trace, then hands the rows read to a
 * QTableView model, and runTwin times open and close and reports counts.
 */
#include "StockQtTwin.h"

#include "BenchSupport.h"

#include "dao/detail/Engine.h"
#include "grid/Column.h"
#include "grid/Grid.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>

#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <cstring>
#include <unordered_map>

namespace bench {

// ---------------------------------------------------------------------------------------------
// The recording

struct SqlEvent {
    enum Kind { Open, Close, Prepare, BindNull, BindInt, BindDouble, BindText, BindBlob, Step, Reset, ClearBindings,
                Finalize, Exec };
    Kind kind;
    // connection is set for Open, Close, Prepare and Exec, and statement for Prepare and every
    // call taking a statement; whichever does not apply stays -1.
    int connection = -1;
    int statement = -1;
    int index = 0;          // a bind's parameter; an open's or a prepare's flags; a step's answer
    qint64 integer = 0;
    double real = 0;
    QByteArray bytes;       // a path, a statement's text, a bound text or blob
};

// Connection and statement ids count from 0 in order of first sight during one recording and index
// the vectors below. events holds the calls in the order they were made.
struct SqlTrace {
    std::vector<SqlEvent> events;
    // Connections and statements the recording met already open: their path and read-only flag,
    // their connection and text.
    struct Earlier {
        int connection = -1;
        QByteArray text;
        bool readOnly = false;
    };
    std::vector<Earlier> earlierConnections;   // by connection id, text = path (empty when opened within)
    std::vector<Earlier> earlierStatements;    // by statement id, text empty when prepared within
    std::vector<QStringList> columnNames;      // by statement id
    std::vector<int> rowsOf;                   // rows stepped, by statement id
    int connectionCount = 0;
    int statementCount = 0;
};

namespace {

// The recording in progress, or null when none runs. Every wrapper tests it first, so calls
// outside a recording pass straight through. The two maps turn live handles into this recording's
// ids, and they are cleared when a recording begins and ends.
SqlTrace* g_recording = nullptr;
std::unordered_map<sqlite3*, int> g_connections;
std::unordered_map<sqlite3_stmt*, int> g_statements;

// A connection met without its open being noted was opened before the recording. It gets the next
// id, and its path and read-only flag are kept so the twin can open the same file beforehand. A
// connection with no filename gets an empty path, which the twin's constructor skips.
int connectionId(sqlite3* db) {
    auto it = g_connections.find(db);
    if (it != g_connections.end()) return it->second;
    const int id = g_recording->connectionCount++;
    g_connections[db] = id;
    const char* path = sqlite3_db_filename(db, "main");
    g_recording->earlierConnections.resize(static_cast<size_t>(id) + 1);
    g_recording->earlierConnections[static_cast<size_t>(id)] = {id, QByteArray(path ? path : ""),
                                                                sqlite3_db_readonly(db, "main") == 1};
    return id;
}

// Grows the per-statement vectors to hold id and keeps the column names, which SQLite knows once
// the statement is prepared. These names are what the twin matches against the grid's fields. An
// entry grown here with no text marks a statement prepared within the recording.
void noteStatement(int id, sqlite3_stmt* stmt) {
    g_recording->earlierStatements.resize(static_cast<size_t>(id) + 1);
    g_recording->columnNames.resize(static_cast<size_t>(id) + 1);
    g_recording->rowsOf.resize(static_cast<size_t>(id) + 1);
    QStringList names;
    for (int c = 0; c < sqlite3_column_count(stmt); ++c) names << QString::fromUtf8(sqlite3_column_name(stmt, c));
    g_recording->columnNames[static_cast<size_t>(id)] = names;
}

int statementId(sqlite3_stmt* stmt) {
    auto it = g_statements.find(stmt);
    if (it != g_statements.end()) return it->second;
    // Prepared before the recording began and kept by our layer.
    const int id = g_recording->statementCount++;
    g_statements[stmt] = id;
    noteStatement(id, stmt);
    // Its text, from sqlite3_sql, and its connection's id let the twin prepare the same statement
    // before replaying.
    g_recording->earlierStatements[static_cast<size_t>(id)] = {connectionId(sqlite3_db_handle(stmt)), QByteArray(sqlite3_sql(stmt)),
                                                               false};
    return id;
}

void note(SqlEvent e) { g_recording->events.push_back(std::move(e)); }

}  // namespace

// Only one recorder may run, since the wrappers write to the single g_recording. The maps are
// cleared so the new trace's ids start from 0.
SqlRecorder::SqlRecorder() : m_trace(std::make_shared<SqlTrace>()) {
    if (g_recording) qFatal("one SQLite recording at a time");
    g_connections.clear();
    g_statements.clear();
    g_recording = m_trace.get();
}

// Clears the global only while it still points at this trace, as finish() may have ended the
// recording already.
SqlRecorder::~SqlRecorder() {
    if (g_recording == m_trace.get()) g_recording = nullptr;
}

// Ends the recording and hands out the trace; the shared pointer keeps it alive after the recorder
// is gone.
std::shared_ptr<const SqlTrace> SqlRecorder::finish() {
    g_recording = nullptr;
    g_connections.clear();
    g_statements.clear();
    return m_trace;
}

// rows counts the steps that answered SQLITE_ROW; all three counts are those of the single
// recorded opening.
SqlTraceCounts countsOf(const SqlTrace& trace) {
    SqlTraceCounts c;
    for (const SqlEvent& e : trace.events) {
        if (e.kind == SqlEvent::Prepare) ++c.prepares;
        if (e.kind == SqlEvent::Step) {
            ++c.steps;
            if (e.index == SQLITE_ROW) ++c.rows;
        }
    }
    return c;
}

}  // namespace bench

// The linker's --wrap of the calls our layer makes: each is noted while a recording runs, then
// passed on to SQLite.
extern "C" {
// Declared here and resolved by the linker to SQLite's own functions when --wrap is given for each
// name.
int __real_sqlite3_open_v2(const char*, sqlite3**, int, const char*);
int __real_sqlite3_close_v2(sqlite3*);
int __real_sqlite3_prepare_v3(sqlite3*, const char*, int, unsigned int, sqlite3_stmt**, const char**);
int __real_sqlite3_bind_null(sqlite3_stmt*, int);
int __real_sqlite3_bind_int64(sqlite3_stmt*, int, sqlite3_int64);
int __real_sqlite3_bind_double(sqlite3_stmt*, int, double);
int __real_sqlite3_bind_text(sqlite3_stmt*, int, const char*, int, void (*)(void*));
int __real_sqlite3_bind_blob64(sqlite3_stmt*, int, const void*, sqlite3_uint64, void (*)(void*));
int __real_sqlite3_step(sqlite3_stmt*);
int __real_sqlite3_reset(sqlite3_stmt*);
int __real_sqlite3_clear_bindings(sqlite3_stmt*);
int __real_sqlite3_finalize(sqlite3_stmt*);
int __real_sqlite3_exec(sqlite3*, const char*, int (*)(void*, int, char**, char**), void*, char**);

using bench::SqlEvent;
using bench::g_recording;

// Only successful opens are noted. The connection's earlier entry is grown but left empty, so the
// twin's constructor skips it and the Open event opens it during replay.
int __wrap_sqlite3_open_v2(const char* file, sqlite3** db, int flags, const char* vfs) {
    const int rc = __real_sqlite3_open_v2(file, db, flags, vfs);
    if (g_recording && rc == SQLITE_OK) {
        const int id = g_recording->connectionCount++;
        bench::g_connections[*db] = id;
        g_recording->earlierConnections.resize(static_cast<size_t>(id) + 1);
        bench::note({SqlEvent::Open, id, -1, flags, 0, 0, QByteArray(file)});
    }
    return rc;
}

// Noted before the real close, while the handle is still valid for connectionId. The mapping is
// erased so a later connection given the same address gets a new id.
int __wrap_sqlite3_close_v2(sqlite3* db) {
    if (g_recording) {
        bench::note({SqlEvent::Close, bench::connectionId(db), -1, 0, 0, 0, {}});
        bench::g_connections.erase(db);
    }
    return __real_sqlite3_close_v2(db);
}

int __wrap_sqlite3_prepare_v3(sqlite3* db, const char* sql, int bytes, unsigned int flags, sqlite3_stmt** stmt,
                              const char** tail) {
    const int rc = __real_sqlite3_prepare_v3(db, sql, bytes, flags, stmt, tail);
    // Noted only when a statement came back; an empty text gives none.
    if (g_recording && rc == SQLITE_OK && *stmt) {
        const int id = g_recording->statementCount++;
        bench::g_statements[*stmt] = id;
        bench::noteStatement(id, *stmt);
        // The text kept is just the first statement: up to the tail when one is asked for, else
        // the byte count given, or the whole nul-terminated text when bytes is negative. Example:
        // for 'SELECT 1; SELECT 2' with a tail, the tail sits at byte 9, so 'SELECT 1;' is noted.
        const int used = tail && *tail ? static_cast<int>(*tail - sql) : (bytes < 0 ? static_cast<int>(std::strlen(sql)) : bytes);
        bench::note({SqlEvent::Prepare, bench::connectionId(db), id, static_cast<int>(flags), 0, 0, QByteArray(sql, used)});
    }
    return rc;
}

int __wrap_sqlite3_bind_null(sqlite3_stmt* s, int i) {
    if (g_recording) bench::note({SqlEvent::BindNull, -1, bench::statementId(s), i, 0, 0, {}});
    return __real_sqlite3_bind_null(s, i);
}

int __wrap_sqlite3_bind_int64(sqlite3_stmt* s, int i, sqlite3_int64 v) {
    if (g_recording) bench::note({SqlEvent::BindInt, -1, bench::statementId(s), i, v, 0, {}});
    return __real_sqlite3_bind_int64(s, i, v);
}

int __wrap_sqlite3_bind_double(sqlite3_stmt* s, int i, double v) {
    if (g_recording) bench::note({SqlEvent::BindDouble, -1, bench::statementId(s), i, 0, v, {}});
    return __real_sqlite3_bind_double(s, i, v);
}

// A negative byte count means the text runs to its nul, so strlen measures it. The bytes are
// copied into the event so the replay can bind them again.
int __wrap_sqlite3_bind_text(sqlite3_stmt* s, int i, const char* text, int bytes, void (*destructor)(void*)) {
    if (g_recording)
        bench::note({SqlEvent::BindText, -1, bench::statementId(s), i, 0, 0,
                     QByteArray(text, bytes < 0 ? static_cast<int>(std::strlen(text)) : bytes)});
    return __real_sqlite3_bind_text(s, i, text, bytes, destructor);
}

int __wrap_sqlite3_bind_blob64(sqlite3_stmt* s, int i, const void* data, sqlite3_uint64 bytes, void (*destructor)(void*)) {
    if (g_recording)
        bench::note({SqlEvent::BindBlob, -1, bench::statementId(s), i, 0, 0,
                     QByteArray(static_cast<const char*>(data), static_cast<qsizetype>(bytes))});
    return __real_sqlite3_bind_blob64(s, i, data, bytes, destructor);
}

// The real step runs first so its answer can be noted. Steps answering SQLITE_ROW are counted per
// statement, and those counts decide which statements may feed the twin's table.
int __wrap_sqlite3_step(sqlite3_stmt* s) {
    const int rc = __real_sqlite3_step(s);
    if (g_recording) {
        const int id = bench::statementId(s);
        if (rc == SQLITE_ROW) ++g_recording->rowsOf[static_cast<size_t>(id)];
        bench::note({SqlEvent::Step, -1, id, rc, 0, 0, {}});
    }
    return rc;
}

int __wrap_sqlite3_reset(sqlite3_stmt* s) {
    // sqlite3_reset and sqlite3_finalize accept a null statement; such calls are passed on but not
    // noted.
    if (g_recording && s) bench::note({SqlEvent::Reset, -1, bench::statementId(s), 0, 0, 0, {}});
    return __real_sqlite3_reset(s);
}

int __wrap_sqlite3_clear_bindings(sqlite3_stmt* s) {
    if (g_recording) bench::note({SqlEvent::ClearBindings, -1, bench::statementId(s), 0, 0, 0, {}});
    return __real_sqlite3_clear_bindings(s);
}

int __wrap_sqlite3_finalize(sqlite3_stmt* s) {
    if (g_recording && s) {
        bench::note({SqlEvent::Finalize, -1, bench::statementId(s), 0, 0, 0, {}});
        // The mapping is erased so a later statement given the same address gets a new id.
        bench::g_statements.erase(s);
    }
    return __real_sqlite3_finalize(s);
}

int __wrap_sqlite3_exec(sqlite3* db, const char* sql, int (*callback)(void*, int, char**, char**), void* arg, char** error) {
    // Noted as one event with its whole text; the twin replays it with a single sqlite3_exec.
    if (g_recording) bench::note({SqlEvent::Exec, bench::connectionId(db), -1, 0, 0, 0, QByteArray(sql)});
    return __real_sqlite3_exec(db, sql, callback, arg, error);
}
}

namespace bench {

// ---------------------------------------------------------------------------------------------
// The snapshot

namespace {

// Gives an icon's picture at its first listed size, or at 16×16 when it lists none. A null icon
// gives a null image, which iconOf turns back into an empty icon.
QImage pictureOf(const QIcon& icon) {
    if (icon.isNull()) return {};
    const QList<QSize> sizes = icon.availableSizes();
    return icon.pixmap(sizes.isEmpty() ? QSize(16, 16) : sizes.first()).toImage();
}

// Declared ahead because menuShot and actionShot call each other for submenus.
ActionShot actionShot(QAction* a, FormShot& shot);

// The menu's slot is pushed before its actions are read, because a submenu pushes its own entries
// during the loop and may reallocate shot.menus. So the actions are gathered in a local vector and
// stored by index afterwards, never through a reference held across the loop. Menus are thus
// numbered parent first.
int menuShot(QMenu* menu, FormShot& shot) {
    const int index = static_cast<int>(shot.menus.size());
    shot.menus.push_back({menu->title(), {}});
    std::vector<ActionShot> actions;
    for (QAction* a : menu->actions()) actions.push_back(actionShot(a, shot));
    shot.menus[static_cast<size_t>(index)].actions = std::move(actions);
    return index;
}

ActionShot actionShot(QAction* a, FormShot& shot) {
    ActionShot s;
    s.text = a->text();
    s.shortcut = a->shortcut().toString();
    s.separator = a->isSeparator();
    s.checkable = a->isCheckable();
    s.checked = a->isChecked();
    s.enabled = a->isEnabled();
    s.icon = pictureOf(a->icon());
    // submenu is set only for an action with a menu, to that menu's index in shot.menus.
    if (a->menu()) s.submenu = menuShot(a->menu(), shot);
    return s;
}

// Only visible columns are kept, in the grid's order, so captions, dataFields and columnWidths
// stay aligned column by column. Widths and the row height are divided by 15, so a width of 1500
// is stored as 100.
void gridShot(grid::Grid* g, WidgetShot& s) {
    s.kind = WidgetShot::Table;
    for (int c = 0; c < g->Columns().Count(); ++c) {
        const grid::Column& column = g->Columns()[c];
        if (!column.Visible()) continue;
        s.captions << column.Caption();
        s.dataFields << column.DataField();
        s.columnWidths.push_back(column.Width() / 15);
    }
    s.rowHeight = g->RowHeight() / 15;
    // The row count comes from the model when the grid has one, else from the grid's own count of
    // records.
    s.rows = g->model() ? g->model()->rowCount() : g->rowCountOfRecords();
    s.firstRow = g->FirstRow();
    s.rowHeader = g->RecordSelectors();
}

// Walks the children of parent depth-first and records each visible, non-window widget with its
// rectangle mapped into top's coordinates, so the twin can place every box directly on one window.
// The first matching cast decides the kind, so order matters. QListWidget is tested before
// QAbstractItemView, from which it derives, and QFrame comes last because labels, text edits and
// item views are frames too. Only group boxes, shaped frames and plain containers are descended
// into, and of a tab widget only its current page.
void walk(QWidget* parent, QWidget* top, grid::Grid* mainGrid, FormShot& shot) {
    for (QObject* o : parent->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->isWindow() || !w->isVisibleTo(top)) continue;
        WidgetShot s;
        s.rect = QRect(w->mapTo(top, QPoint(0, 0)), w->size());
        s.enabled = w->isEnabled();
        // A font is kept only when it was set on the widget itself, not inherited.
        if (w->testAttribute(Qt::WA_SetFont)) s.font = w->font();
        bool descend = false;
        if (auto* g = qobject_cast<grid::Grid*>(w)) {
            gridShot(g, s);
            s.main = g == mainGrid;
        } else if (auto* bar = qobject_cast<QMenuBar*>(w)) {
            s.kind = WidgetShot::MenuBar;
            for (QAction* a : bar->actions()) s.actions.push_back(actionShot(a, shot));
        } else if (auto* tools = qobject_cast<QToolBar*>(w)) {
            s.kind = WidgetShot::ToolBar;
            for (QAction* a : tools->actions()) s.actions.push_back(actionShot(a, shot));
        } else if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
            s.kind = WidgetShot::TabWidget;
            for (int i = 0; i < tabs->count(); ++i) s.items << tabs->tabText(i);
        } else if (auto* label = qobject_cast<QLabel*>(w)) {
            s.kind = WidgetShot::Label;
            s.text = label->text();
            s.wordWrap = label->wordWrap();
            s.alignment = static_cast<int>(label->alignment());
            s.frameStyle = label->frameStyle();
            if (!label->pixmap().isNull()) s.pixmap = label->pixmap().toImage();
        } else if (auto* line = qobject_cast<QLineEdit*>(w)) {
            s.kind = WidgetShot::LineEdit;
            s.text = line->text();
            s.readOnly = line->isReadOnly();
            s.alignment = static_cast<int>(line->alignment());
        } else if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) {
            s.kind = WidgetShot::PlainTextEdit;
            s.text = plain->toPlainText();
            s.readOnly = plain->isReadOnly();
        } else if (auto* rich = qobject_cast<QTextEdit*>(w)) {
            s.kind = WidgetShot::TextEdit;
            s.text = rich->toHtml();
            s.readOnly = rich->isReadOnly();
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            s.kind = WidgetShot::ComboBox;
            for (int i = 0; i < combo->count(); ++i) s.items << combo->itemText(i);
            s.text = combo->currentText();
            s.readOnly = !combo->isEditable();
        } else if (auto* check = qobject_cast<QCheckBox*>(w)) {
            s.kind = WidgetShot::CheckBox;
            s.text = check->text();
            s.checked = check->isChecked();
        } else if (auto* radio = qobject_cast<QRadioButton*>(w)) {
            s.kind = WidgetShot::RadioButton;
            s.text = radio->text();
            s.checked = radio->isChecked();
        } else if (auto* push = qobject_cast<QPushButton*>(w)) {
            s.kind = WidgetShot::PushButton;
            s.text = push->text();
            s.pixmap = pictureOf(push->icon());
        } else if (auto* tool = qobject_cast<QToolButton*>(w)) {
            s.kind = WidgetShot::ToolButton;
            s.text = tool->text();
            s.alignment = static_cast<int>(tool->arrowType());
            s.pixmap = pictureOf(tool->icon());
        } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
            s.kind = WidgetShot::GroupBox;
            s.text = group->title();
            descend = true;
        } else if (auto* list = qobject_cast<QListWidget*>(w)) {
            s.kind = WidgetShot::ListWidget;
            for (int i = 0; i < list->count(); ++i) s.items << list->item(i)->text();
        } else if (qobject_cast<QAbstractItemView*>(w)) {
            s.kind = WidgetShot::Table;
        } else if (qobject_cast<QAbstractSpinBox*>(w)) {
            s.kind = WidgetShot::SpinBox;
        } else if (qobject_cast<QProgressBar*>(w)) {
            s.kind = WidgetShot::ProgressBar;
        } else if (auto* frame = qobject_cast<QFrame*>(w); frame && frame->frameShape() != QFrame::NoFrame) {
            s.kind = WidgetShot::Frame;
            s.frameStyle = frame->frameStyle();
            descend = true;
        } else {
            // A container or a box of our own: its boxes are made; it stands as a plain widget.
            s.kind = WidgetShot::Plain;
            descend = true;
        }
        // A plain widget with children is left out, since its children are recorded in its place;
        // a childless one is kept as a box.
        if (s.kind != WidgetShot::Plain || w->children().isEmpty()) shot.widgets.push_back(std::move(s));
        if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
            if (tabs->currentWidget()) walk(tabs->currentWidget(), top, mainGrid, shot);
        } else if (descend) {
            walk(w, top, mainGrid, shot);
        }
    }
}

}  // namespace

FormShot snapshotForm(QWidget* window, grid::Grid* mainGrid) {
    FormShot shot;
    shot.title = window->windowTitle();
    shot.size = window->size();
    if (window->testAttribute(Qt::WA_SetFont)) shot.font = window->font();
    // The walk starts at the window, with the window itself as the reference for all rectangles.
    walk(window, window, mainGrid, shot);
    return shot;
}

// ---------------------------------------------------------------------------------------------
// The twin

namespace {

// The stock table's model: the rows that the recorded grid statement yielded, in the order they
// were read, shown from the first row on the screen.
class RowsModel : public QAbstractTableModel {
public:
    QStringList captions;
    // rows is the grid's row count from the snapshot and may exceed the rows fetched. firstRow is
    // the grid's first shown row.
    long rows = 0;
    long firstRow = 0;
    std::vector<QVariantList> fetched;
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : static_cast<int>(rows); }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(captions.size());
    }
    // Rows wrap around the fetched ones, with firstRow mapped to the first fetched row: k = ((row
    // − firstRow) mod n + n) mod n. With 3 rows fetched and firstRow 10, row 10 shows fetched[0],
    // row 12 fetched[2], row 13 fetched[0] and row 9 fetched[2]. The added n keeps a negative
    // remainder in range.
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole || fetched.empty()) return {};
        const long n = static_cast<long>(fetched.size());
        const long k = ((index.row() - firstRow) % n + n) % n;
        const QVariantList& row = fetched[static_cast<size_t>(k)];
        return index.column() < row.size() ? row[index.column()] : QVariant();
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (role != Qt::DisplayRole) return {};
        if (orientation == Qt::Horizontal) return section < captions.size() ? captions[section] : QVariant();
        return {};
    }
};

// Converts one column by SQLite's type: integers as qint64, floats as double, blobs as QByteArray
// and text as QString with its exact byte length.
QVariant columnValue(sqlite3_stmt* s, int c) {
    switch (sqlite3_column_type(s, c)) {
    case SQLITE_NULL: return {};
    case SQLITE_INTEGER: return QVariant(static_cast<qint64>(sqlite3_column_int64(s, c)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(s, c));
    case SQLITE_BLOB: {
        const void* data = sqlite3_column_blob(s, c);
        return QVariant(QByteArray(static_cast<const char*>(data), sqlite3_column_bytes(s, c)));
    }
    default: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, c));
        return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(s, c)));
    }
    }
}

QIcon iconOf(const QImage& image) { return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image)); }

}  // namespace

struct StockForm::Data {
    FormShot shot;
    std::shared_ptr<const SqlTrace> trace;
    std::unique_ptr<QWidget> window;
    QTableView* table = nullptr;
    RowsModel* model = nullptr;
    std::vector<int> columnWidths;
    // Statements whose rows feed the table, and for each the column of every visible grid column.
    std::unordered_map<int, std::vector<int>> feeds;
    // These are the handles the constructor opened outside the timed part, indexed by connection
    // and statement id. An entry is null for a connection opened or a statement prepared within
    // the recording.
    std::vector<sqlite3*> earlierConnections;
    std::vector<sqlite3_stmt*> earlierStatements;
    // mismatches counts steps whose answer differed from the recorded one; error keeps the first
    // SQLite message.
    int mismatches = 0;
    QString error;

    // Only the first message is kept; later failures leave it as it is.
    void fail(sqlite3* db) {
        if (error.isEmpty()) error = QString::fromUtf8(sqlite3_errmsg(db));
    }
    void build();
    void replay();
    QMenu* makeMenu(int index, QWidget* parent);
    void addActions(QWidget* owner, const std::vector<ActionShot>& actions);
};

StockForm::StockForm(const FormShot& shot, std::shared_ptr<const SqlTrace> trace) : d(std::make_unique<Data>()) {
    d->shot = shot;
    d->trace = std::move(trace);
    const SqlTrace& t = *d->trace;
    // The statements whose columns hold most of the main grid's fields feed the table.
    const WidgetShot* main = nullptr;
    for (const WidgetShot& w : d->shot.widgets)
        if (w.main) main = &w;
    if (main) {
        // best starts at 1, so a statement matching no field never feeds. A statement with fewer
        // matches or no rows read is skipped, one with more clears those kept so far, and ties are
        // all kept. Example: with grid fields Surname and Age, a statement with columns id,
        // Surname, Age gives columns [1, 2] and found 2, replacing an earlier one that matched
        // Surname alone.
        int best = 1;
        for (size_t id = 0; id < t.columnNames.size(); ++id) {
            std::vector<int> columns;
            int found = 0;
            for (const QString& field : main->dataFields) {
                int c = -1;
                // Matches are case-insensitive and take the first column of that name. A field
                // with none gets -1 and later shows as Null.
                for (int k = 0; k < t.columnNames[id].size() && c < 0; ++k)
                    if (t.columnNames[id][k].compare(field, Qt::CaseInsensitive) == 0) c = k;
                columns.push_back(c);
                if (c >= 0) ++found;
            }
            if (found < best || t.rowsOf[id] == 0) continue;
            if (found > best) d->feeds.clear();
            best = found;
            d->feeds[static_cast<int>(id)] = columns;
        }
    }
    // What the recording found already open is opened now, outside the timed part, as ours had it.
    d->earlierConnections.assign(static_cast<size_t>(t.connectionCount), nullptr);
    for (const SqlTrace::Earlier& c : t.earlierConnections) {
        if (c.connection < 0 || c.text.isEmpty()) continue;
        sqlite3* db = nullptr;
        // The connection is opened in the same read-only or read-write mode as the recorded one.
        const int flags = (c.readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI;
        if (sqlite3_open_v2(c.text.constData(), &db, flags, nullptr) != SQLITE_OK) qFatal("the twin cannot open %s", c.text.constData());
        // The layer's functions are registered so that statements calling them prepare as they did
        // for ours.
        dao::detail::registerFunctions(db);
        d->earlierConnections[static_cast<size_t>(c.connection)] = db;
    }
    d->earlierStatements.assign(static_cast<size_t>(t.statementCount), nullptr);
    // Statements the recording met already prepared are prepared again, as persistent, on the
    // connections opened above. One whose connection was opened within the recording has no such
    // connection, and stops the program.
    for (size_t id = 0; id < t.earlierStatements.size(); ++id) {
        const SqlTrace::Earlier& s = t.earlierStatements[id];
        if (s.text.isEmpty()) continue;
        sqlite3* db = d->earlierConnections[static_cast<size_t>(s.connection)];
        if (!db) qFatal("a kept statement of a connection opened within the recording");
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v3(db, s.text.constData(), static_cast<int>(s.text.size()), SQLITE_PREPARE_PERSISTENT, &stmt,
                               nullptr) != SQLITE_OK)
            qFatal("the twin cannot prepare %s", s.text.constData());
        d->earlierStatements[id] = stmt;
    }
}

// The window goes first; then the kept statements are finalized before their connections are
// closed.
StockForm::~StockForm() {
    d->window.reset();
    for (sqlite3_stmt* s : d->earlierStatements)
        if (s) sqlite3_finalize(s);
    for (sqlite3* db : d->earlierConnections)
        if (db) sqlite3_close_v2(db);
}

QMenu* StockForm::Data::makeMenu(int index, QWidget* parent) {
    const MenuShot& m = shot.menus[static_cast<size_t>(index)];
    // The menu is parented to parent so Qt deletes it with its owner.
    auto* menu = new QMenu(m.title, parent);
    addActions(menu, m.actions);
    return menu;
}

// Rebuilds actions in their recorded order. Separators become separator actions, and submenus are
// made from shot.menus by index and attached as the owner's kind allows. Plain actions get their
// icon, shortcut, check state and enabled state, the shortcut parsed back from the text
// QKeySequence wrote.
void StockForm::Data::addActions(QWidget* owner, const std::vector<ActionShot>& actions) {
    for (const ActionShot& a : actions) {
        if (a.separator) {
            auto* separator = new QAction(owner);
            separator->setSeparator(true);
            owner->addAction(separator);
            continue;
        }
        if (a.submenu >= 0) {
            QMenu* menu = makeMenu(a.submenu, owner);
            if (auto* bar = qobject_cast<QMenuBar*>(owner)) bar->addMenu(menu);
            else if (auto* parentMenu = qobject_cast<QMenu*>(owner)) parentMenu->addMenu(menu);
            else owner->addAction(menu->menuAction());
            continue;
        }
        auto* action = new QAction(iconOf(a.icon), a.text, owner);
        if (!a.shortcut.isEmpty()) action->setShortcut(QKeySequence(a.shortcut));
        action->setCheckable(a.checkable);
        action->setChecked(a.checked);
        action->setEnabled(a.enabled);
        owner->addAction(action);
    }
}

// Each recorded box becomes a stock widget parented directly to the window at its recorded
// rectangle, which walk mapped into the window's coordinates. Group boxes and frames are made
// empty, since their contents were recorded as boxes of their own. Only the main grid's table gets
// a RowsModel, which is filled and attached later, in open().
void StockForm::Data::build() {
    window = std::make_unique<QWidget>();
    window->setWindowTitle(shot.title);
    if (shot.font != QFont()) window->setFont(shot.font);
    for (const WidgetShot& s : shot.widgets) {
        QWidget* w = nullptr;
        switch (s.kind) {
        case WidgetShot::Label: {
            auto* label = new QLabel(s.text, window.get());
            label->setWordWrap(s.wordWrap);
            label->setAlignment(Qt::Alignment(s.alignment));
            label->setFrameStyle(s.frameStyle);
            if (!s.pixmap.isNull()) label->setPixmap(QPixmap::fromImage(s.pixmap));
            w = label;
            break;
        }
        case WidgetShot::LineEdit: {
            auto* line = new QLineEdit(s.text, window.get());
            line->setReadOnly(s.readOnly);
            line->setAlignment(Qt::Alignment(s.alignment));
            w = line;
            break;
        }
        case WidgetShot::TextEdit: {
            auto* rich = new QTextEdit(window.get());
            rich->setHtml(s.text);
            rich->setReadOnly(s.readOnly);
            w = rich;
            break;
        }
        case WidgetShot::PlainTextEdit: {
            auto* plain = new QPlainTextEdit(s.text, window.get());
            plain->setReadOnly(s.readOnly);
            w = plain;
            break;
        }
        case WidgetShot::ComboBox: {
            auto* combo = new QComboBox(window.get());
            combo->setEditable(!s.readOnly);
            combo->addItems(s.items);
            if (!s.readOnly) combo->setEditText(s.text);
            else combo->setCurrentText(s.text);
            w = combo;
            break;
        }
        case WidgetShot::PushButton: w = new QPushButton(iconOf(s.pixmap), s.text, window.get()); break;
        case WidgetShot::ToolButton: {
            auto* tool = new QToolButton(window.get());
            tool->setText(s.text);
            tool->setArrowType(Qt::ArrowType(s.alignment));
            if (!s.pixmap.isNull()) tool->setIcon(iconOf(s.pixmap));
            w = tool;
            break;
        }
        case WidgetShot::CheckBox: {
            auto* check = new QCheckBox(s.text, window.get());
            check->setChecked(s.checked);
            w = check;
            break;
        }
        case WidgetShot::RadioButton: {
            auto* radio = new QRadioButton(s.text, window.get());
            radio->setChecked(s.checked);
            w = radio;
            break;
        }
        case WidgetShot::GroupBox: w = new QGroupBox(s.text, window.get()); break;
        case WidgetShot::Frame: {
            auto* frame = new QFrame(window.get());
            frame->setFrameStyle(s.frameStyle);
            w = frame;
            break;
        }
        case WidgetShot::ListWidget: {
            auto* list = new QListWidget(window.get());
            list->addItems(s.items);
            w = list;
            break;
        }
        case WidgetShot::Table: {
            auto* view = new QTableView(window.get());
            if (s.main) {
                // The model is parented to the view so it is deleted with the window; it is not
                // yet set on the view.
                model = new RowsModel;
                model->setParent(view);
                model->captions = s.captions;
                model->rows = s.rows;
                model->firstRow = s.firstRow;
                // The row height before the rows, as a form sets it up: set after them, the header
                // would resize every section.
                if (s.rowHeight > 0) view->verticalHeader()->setDefaultSectionSize(s.rowHeight);
                view->verticalHeader()->setVisible(s.rowHeader);
                // Widths are kept for open(), since a view has no columns to size until its model
                // is set.
                columnWidths = s.columnWidths;
                table = view;
            }
            w = view;
            break;
        }
        case WidgetShot::MenuBar: {
            auto* bar = new QMenuBar(window.get());
            addActions(bar, s.actions);
            w = bar;
            break;
        }
        case WidgetShot::ToolBar: {
            auto* tools = new QToolBar(window.get());
            addActions(tools, s.actions);
            w = tools;
            break;
        }
        case WidgetShot::TabWidget: {
            auto* tabs = new QTabWidget(window.get());
            // Tabs get empty pages; only the current page's boxes were recorded, and they are
            // placed on the window itself.
            for (const QString& caption : s.items) tabs->addTab(new QWidget, caption);
            w = tabs;
            break;
        }
        case WidgetShot::SpinBox: w = new QSpinBox(window.get()); break;
        case WidgetShot::ProgressBar: w = new QProgressBar(window.get()); break;
        case WidgetShot::Plain: w = new QWidget(window.get()); break;
        }
        // A font is set only when the snapshot kept one, so the other boxes inherit the window's.
        if (s.font != QFont()) w->setFont(s.font);
        w->setEnabled(s.enabled);
        w->setGeometry(s.rect);
    }
    window->resize(shot.size);
}

// Replays the trace on copies of the pre-opened handles, so every replay starts from the same
// connections and statements and each id reaches the same slot. Each event uses the statement or
// connection of its recorded id. Failures go to fail() and steps that answer differently count as
// mismatches, but the replay carries on.
void StockForm::Data::replay() {
    const SqlTrace& t = *trace;
    std::vector<sqlite3*> connections = earlierConnections;
    std::vector<sqlite3_stmt*> statements = earlierStatements;
    std::vector<QVariantList> rows;
    std::vector<qint64> ids;
    QVariantList row;
    for (const SqlEvent& e : t.events) {
        sqlite3_stmt* s = e.statement >= 0 ? statements[static_cast<size_t>(e.statement)] : nullptr;
        // earlier marks a statement prepared before the recording, which must outlive this replay.
        const bool earlier = e.statement >= 0 && earlierStatements[static_cast<size_t>(e.statement)] != nullptr;
        switch (e.kind) {
        case SqlEvent::Open: {
            sqlite3* db = nullptr;
            if (sqlite3_open_v2(e.bytes.constData(), &db, e.index, nullptr) != SQLITE_OK) fail(db);
            // The layer's functions are registered on each connection opened within the replay, as
            // on the pre-opened ones.
            dao::detail::registerFunctions(db);
            connections[static_cast<size_t>(e.connection)] = db;
            break;
        }
        case SqlEvent::Close:
            // Only connections opened within the recording are closed; pre-opened ones stay for
            // the next replay.
            if (!earlierConnections[static_cast<size_t>(e.connection)]) sqlite3_close_v2(connections[static_cast<size_t>(e.connection)]);
            break;
        case SqlEvent::Prepare: {
            sqlite3* db = connections[static_cast<size_t>(e.connection)];
            // The prepared statement is stored under its recorded id, so later binds and steps of
            // that id reach it.
            if (sqlite3_prepare_v3(db, e.bytes.constData(), static_cast<int>(e.bytes.size()), static_cast<unsigned>(e.index),
                                   &statements[static_cast<size_t>(e.statement)], nullptr) != SQLITE_OK)
                fail(db);
            break;
        }
        case SqlEvent::BindNull: sqlite3_bind_null(s, e.index); break;
        case SqlEvent::BindInt: sqlite3_bind_int64(s, e.index, e.integer); break;
        case SqlEvent::BindDouble: sqlite3_bind_double(s, e.index, e.real); break;
        case SqlEvent::BindText:
            sqlite3_bind_text(s, e.index, e.bytes.constData(), static_cast<int>(e.bytes.size()), SQLITE_TRANSIENT);
            break;
        case SqlEvent::BindBlob:
            sqlite3_bind_blob64(s, e.index, e.bytes.constData(), static_cast<sqlite3_uint64>(e.bytes.size()), SQLITE_TRANSIENT);
            break;
        case SqlEvent::Step: {
            const int rc = sqlite3_step(s);
            if (rc != e.index) ++mismatches;
            if (rc == SQLITE_ROW) {
                const int n = sqlite3_column_count(s);
                auto feed = feeds.find(e.statement);
                // A row of one integer column from a statement that does not feed the table is
                // taken as a key and kept in ids. Every other row is read column by column. Only
                // rows of feeding statements are kept, reordered to the grid's visible columns
                // with Null where a field had no column.
                if (feed == feeds.end() && n == 1 && sqlite3_column_type(s, 0) == SQLITE_INTEGER) {
                    // A row id, as a keyset holds it.
                    ids.push_back(sqlite3_column_int64(s, 0));
                    break;
                }
                row.clear();
                row.reserve(n);
                for (int c = 0; c < n; ++c) row.append(columnValue(s, c));
                if (feed != feeds.end()) {
                    QVariantList shown;
                    shown.reserve(static_cast<qsizetype>(feed->second.size()));
                    for (int c : feed->second) shown.append(c >= 0 ? row[c] : QVariant());
                    rows.push_back(std::move(shown));
                }
            } else if (rc != SQLITE_DONE) {
                fail(sqlite3_db_handle(s));
            }
            break;
        }
        case SqlEvent::Reset: sqlite3_reset(s); break;
        case SqlEvent::ClearBindings: sqlite3_clear_bindings(s); break;
        case SqlEvent::Finalize:
            // A statement kept from before the recording stays for the next opening, reset, as ours
            // would find it prepared again.
            if (earlier) sqlite3_reset(s);
            else sqlite3_finalize(s);
            break;
        case SqlEvent::Exec: {
            char* message = nullptr;
            if (sqlite3_exec(connections[static_cast<size_t>(e.connection)], e.bytes.constData(), nullptr, nullptr, &message) !=
                SQLITE_OK)
                fail(connections[static_cast<size_t>(e.connection)]);
            sqlite3_free(message);
            break;
        }
        }
    }
    // DoNotOptimize keeps the key reading from being dropped, so it stays part of what is timed.
    benchmark::DoNotOptimize(ids.data());
    // The model gets the rows in the order they were read.
    if (model) model->fetched = std::move(rows);
}

void StockForm::open() {
    d->build();
    d->replay();
    // The model meets its view once its rows are read, as a model made on an open query does.
    if (d->table && d->model) {
        d->table->setModel(d->model);
        // Column widths can be applied only now that the model gives the view its columns.
        for (int c = 0; c < static_cast<int>(d->columnWidths.size()); ++c)
            d->table->setColumnWidth(c, d->columnWidths[static_cast<size_t>(c)]);
    }
    // A first row beyond 0 is brought to the top of the view, as the grid showed it.
    if (d->table && d->model && d->model->firstRow > 0)
        d->table->scrollTo(d->model->index(static_cast<int>(d->model->firstRow), 0), QAbstractItemView::PositionAtTop);
    d->window->show();
}

// Destroying the window deletes every widget parented to it, the table view and its model among
// them.
void StockForm::close() { d->window.reset(); }

QWidget* StockForm::window() const { return d->window.get(); }
QTableView* StockForm::table() const { return d->table; }
int StockForm::boxCount() const { return static_cast<int>(d->shot.widgets.size()); }
long StockForm::rowCount() const { return d->model ? d->model->rowCount() : 0; }
const SqlTrace* StockForm::trace() const { return d->trace.get(); }
int StockForm::mismatches() const { return d->mismatches; }
QString StockForm::error() const { return d->error; }

// openOurs must open our window and call take with it and its main grid. The first opening runs
// unrecorded with a take that does nothing, so statements our layer prepares and keeps are already
// prepared when the second, recorded opening reaches them. That opening's snapshot and trace make
// the twin, and the recording ends before the twin's constructor opens its own handles.
std::unique_ptr<StockForm> recordTwin(const std::function<void(const TakeSnapshot& take)>& openOurs) {
    openOurs([](QWidget*, grid::Grid*) {});
    FormShot shot;
    SqlRecorder recorder;
    openOurs([&](QWidget* window, grid::Grid* mainGrid) { shot = snapshotForm(window, mainGrid); });
    return std::make_unique<StockForm>(shot, recorder.finish());
}

// Each iteration opens the twin, lets shown act on it, reads its row count and closes it, so the
// timing covers building, replay and teardown. Errors and mismatches are checked once after the
// loop and mark the benchmark as skipped. prepares and steps are those of the single recording,
// not totals over iterations.
void runTwin(benchmark::State& state, StockForm& twin, const std::function<void(StockForm&)>& shown) {
    for (auto _ : state) {
        twin.open();
        shown(twin);
        benchmark::DoNotOptimize(twin.rowCount());
        twin.close();
    }
    if (!twin.error().isEmpty()) state.SkipWithError(qPrintable(QStringLiteral("the twin's SQLite failed: ") + twin.error()));
    if (twin.mismatches() > 0) state.SkipWithError("the twin's steps did not answer as ours did");
    const SqlTraceCounts counts = countsOf(*twin.trace());
    state.counters["prepares"] = counts.prepares;
    state.counters["steps"] = counts.steps;
    state.counters["rows"] = static_cast<double>(twin.rowCount());
    state.counters["boxes"] = twin.boxCount();
    state.counters["peak_rss_MB"] = peakRssMegabytes();
}

}  // namespace bench
