#pragma once
// The stock-Qt twin of a window-opening benchmark: the same window made of Qt's own widgets over a
// stock QTableView, its rows read by the very SQLite calls our layers made.
//
// It is made from one opening of our window, outside the timed part:
//   - SqlRecorder notes every call our code makes into SQLite while it lives (opens, prepares,
//     binds, steps, resets, finalizes, closes, exec), in order, with the values bound and what each
//     step answered. The benchmark programs that use it are linked with the linker's --wrap of those
//     calls (tallyhold_stock_twin in bench/CMakeLists.txt); outside a recording the wrappers only
//     pass the call on, for our code and the twin alike.
//   - snapshotForm reads the window's boxes once: the class, place, text and font of every visible
//     label, box, list, button, menu bar and tool bar, and of the grid its captions, widths, row
//     height, row count and first row on the screen.
// StockForm then builds the same set of stock widgets (one QWidget, every box placed where ours is)
// and, when it opens, replays the recording with plain SQLite calls: the same statements, prepared
// where ours prepared them and kept where ours kept them, bound to the same values and stepped as
// often; a row of one whole number (a row id) is kept in a vector of ids, as a keyset keeps it,
// every other row a step yields is read into QVariants, and the rows of the statement that fed the
// grid fill the stock table's model. So the twin reads the same rows, counts the same count and
// paints the same boxes, with nothing of our layers in between.

#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

namespace benchmark {
class State;
}

class QTableView;
class QWidget;

namespace grid {
class Grid;
}

namespace bench {

struct SqlTrace;

// Records the SQLite calls made while it lives. One at a time.
class SqlRecorder {
public:
    SqlRecorder();
    ~SqlRecorder();
    SqlRecorder(const SqlRecorder&) = delete;
    SqlRecorder& operator=(const SqlRecorder&) = delete;
    // Ends the recording and hands it over.
    std::shared_ptr<const SqlTrace> finish();

private:
    std::shared_ptr<SqlTrace> m_trace;
};

// How many statements were prepared and how many rows stepped in a recording.
struct SqlTraceCounts {
    int prepares = 0;
    int steps = 0;
    int rows = 0;
};
SqlTraceCounts countsOf(const SqlTrace& trace);

// One action of a menu or tool bar.
struct ActionShot {
    QString text;
    QString shortcut;
    bool separator = false;
    bool checkable = false;
    bool checked = false;
    bool enabled = true;
    int submenu = -1;    // index into FormShot::menus
    QImage icon;         // the icon's picture, empty for none
};

struct MenuShot {
    QString title;
    std::vector<ActionShot> actions;
};

// One box of the window as the stock twin makes it again.
struct WidgetShot {
    enum Kind { Label, LineEdit, TextEdit, PlainTextEdit, ComboBox, PushButton, ToolButton, CheckBox, RadioButton,
                GroupBox, Frame, ListWidget, Table, MenuBar, ToolBar, TabWidget, SpinBox, ProgressBar, Plain };
    Kind kind = Plain;
    QRect rect;           // in the window's coordinates
    QString text;
    QStringList items;    // a list's or a combo box's items, a tab widget's tab captions
    QFont font;
    bool readOnly = false;
    bool checked = false;
    bool enabled = true;
    bool wordWrap = false;
    int frameStyle = 0;
    int alignment = 0;
    std::vector<ActionShot> actions;   // a menu bar's menus (submenu set) or a tool bar's actions
    QImage pixmap;                     // a label's picture
    // A grid: its visible columns and rows.
    QStringList captions;
    QStringList dataFields;
    std::vector<int> columnWidths;     // pixels
    int rowHeight = 0;                 // pixels
    int headerHeight = 0;
    long rows = 0;
    long firstRow = 0;
    bool rowHeader = false;
    bool main = false;                 // the grid the recorded rows feed
};

struct FormShot {
    QString title;
    QSize size;
    QFont font;
    std::vector<WidgetShot> widgets;
    std::vector<MenuShot> menus;
};

// The boxes of window as they are now. mainGrid is the grid whose rows the twin's table shows.
FormShot snapshotForm(QWidget* window, grid::Grid* mainGrid);

class StockForm {
public:
    StockForm(const FormShot& shot, std::shared_ptr<const SqlTrace> trace);
    ~StockForm();
    StockForm(const StockForm&) = delete;
    StockForm& operator=(const StockForm&) = delete;

    // Builds the widgets, replays the recorded SQLite calls into the table's model and shows the
    // window at its first row on the screen (or the row given).
    // Connections and statements that were open before the recording began (the module's master
    // database, statements our layer kept) are opened when the StockForm is made, untimed, as ours
    // had them open.
    void open();
    // Closes and deletes the window, as ours is closed.
    void close();
    QWidget* window() const;
    QTableView* table() const;    // the main grid's twin, null when the window has none
    long rowCount() const;        // rows of the table's model
    int boxCount() const;         // widgets made from the snapshot
    // Steps whose answer (a row, or the end) differed from the recording's; 0 when the twin read
    // exactly what ours read.
    int mismatches() const;
    const SqlTrace* trace() const;
    // The SQLite error of a replayed call that failed, empty when none did.
    QString error() const;

private:
    struct Data;
    std::unique_ptr<Data> d;
};

// Hands snapshotForm's arguments over while our window is open.
using TakeSnapshot = std::function<void(QWidget* window, grid::Grid* mainGrid)>;

// The twin of one opening of ours: openOurs opens our window, makes it show what the timed part
// shows, calls take with it, and closes it. It runs twice, the second time recorded, so that the
// recording is of an opening like the timed ones (not the process's first).
std::unique_ptr<StockForm> recordTwin(const std::function<void(const TakeSnapshot& take)>& openOurs);

// The timed loop of a twin: opened, then shown as ours is shown (shown: painting, a jump), closed.
// Fails the benchmark when the twin's reads differed from ours.
void runTwin(benchmark::State& state, StockForm& twin, const std::function<void(StockForm&)>& shown);

}  // namespace bench
