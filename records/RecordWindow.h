#pragma once
// RecordWindow: what every record window does, so that a window says only what is its own.
//
// The base holds the module state, the window's record-type descriptor (SourceTypeInfo), its data
// control (Data1) and grid on the first page of its tab control, and the menu bar above them. It
// owns activation under one re-entry guard, function keys on key release, the layout and the
// pointer on resize and paint, the counter caption, and the close protocol: Form_QueryUnload (the
// layout question), Data1's unload (a changed row that cannot be written is not dropped without
// asking), Form_Unload (the toolbar button comes up again). It carries the record commands New,
// Save, Undo, Delete (the record's index entries first) and Duplicate, Select, Sort and Goto
// through core/GridWindow, Save Layout and the grid styles window. The record commands and the
// index check are those of RecordEditing; the base answers them for a record that is the grid's
// current row, and a window whose record is shown otherwise (in boxes) answers them itself.
//
// A window builds its own controls and menus (buildControls), connects its own events
// (connectEvents), loads (Form_Load) and may answer the hooks: mayClose, Form_Paint, Form_Resize,
// Form_Unload, layoutName. Its constructor runs load() last, which runs those in that order.

#include "records/ExchangeCaller.h"
#include "records/RecordEditing.h"
#include "records/SourceTypeInfo.h"
#include "grid/GridErrors.h"

#include <QKeySequence>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class QMdiArea;
class QMenu;
class QMenuBar;
class QTabWidget;

namespace core {
class TallosMod;
class frmStyles;
}  // namespace core
namespace dao {
class Recordset;
}
namespace datactl {
class DataControl;
}
namespace grid {
class Grid;
}
namespace report {
class Report;
}

namespace records {

class RecordWindow : public QWidget, public RecordEditing, public ExchangeCaller {
    Q_OBJECT
public:
    ~RecordWindow() override;

    // ---- What other windows, the feeds and the tests read ----
    const records::SourceTypeInfo& SourceTypeInfo() const override { return m_type; }
    grid::Grid* Grid() const { return m_Grid; }
    datactl::DataControl* Data1() const override { return m_Data1; }
    QString selection() const override { return Selectrange; }
    core::TallosMod& mod() const override { return m_mod; }
    dao::Recordset* record() const override;
    core::NameOptions nameOptions() const override;

    QString Selectrange;                 // the current selection (WHERE and ORDER BY text)
    int Select_cancel = 0;               // the selection dialog's last answer (-1 Quit, 0 Run)
    int Clicked_column = 0;              // the column whose heading was clicked last
    int Layout_changed = 0;              // -1 once the grid's layout changed since load or save
    int Adding_record = 0;               // -1 while a new record is being added
    int Last_keycode = 0;                // the grid's last key down (the Del key asks before a delete)
    QPointer<core::frmStyles> Styleswindow;   // the grid styles window while it is open

    // Activation: runs activated() unless it is already running (a box shown from there
    // re-activates the window).
    void Form_Activate();
    // Once a paint is over: the pointer comes back.
    virtual void Form_Paint();
    // The counter caption of Data1.
    void Data1_Reposition();

    // ---- Record commands, on the grid's current row ----
    void newRecord() override;           // the new-record row, on its first column open to typing
    bool saveChanges() override;         // writes the current row
    void undoChanges() override;         // the row's edits undone, after asking
    void deleteRecord() override;        // the highlighted records, or the current one, after asking
    void duplicateRecord() override;     // a copy of the highlighted row under a new key

    // ---- Leaving the record: the grid's changed row is written without asking ----
    bool hasUnsavedChanges() const override;   // Data1's boxes or the grid's row
    bool asksToSave() const override { return false; }
    bool saveOnLeaving() override;             // the grid writes its row, reporting a refusal itself

    // ---- The index check's walk: every record of Data1, from the first; back on it at the end.
    // A window with an index check gives checkRecord, and the steps it walks otherwise.
    bool checkFirst() override;
    bool checkNext() override;            // a move that fails ends the walk
    void checkRecord() override {}
    void checkDone() override;
    int& checkAbortFlag() override;

    // ---- Select, Sort, Goto, Style ----
    virtual void Select();               // the selection dialog on the window's table
    virtual void Quicksort(const QString& direction);   // "ASC" or "DESC", on the column clicked last
    virtual void Goto();
    void Menstyle_Click();               // the grid styles window on this grid, modeless
    // File Close: inside the main window's area the sub-window that frames this window is closed
    // (it asks this window first), so no empty frame is left behind; a window of its own closes.
    void closeWindow();

    // The report component the window prints through: the main window's, or the window's own
    // when it stands outside a main window.
    report::Report& Report();

    // Puts the window into the main window's area, maximised, activating it as the area does.
    void showInArea(QMdiArea* area);

    // Texts of the close protocol's boxes.
    static const QString kLayoutQuestion;
    static const QString kLayoutQuestionTitle;
    // The number of a write that a handler refused and has already reported: no second box.
    static constexpr int kNoMessageError = grid::kErrUpdateCancelled;

protected:
    // Makes the menu bar, the tab control with one page, the grid and Data1 on it.
    RecordWindow(core::TallosMod& mod, const QString& objectName, QWidget* parent);

    // The window's own part, run by load() in this order.
    virtual void buildControls() = 0;    // its menus and its own controls
    virtual void connectEvents() = 0;    // the events it handles beyond the base's
    virtual void Form_Load() = 0;
    // Runs from the window's constructor, last.
    void load();

    // Form_Load's common steps: the descriptor files refused as no plain file names, each in its
    // box; and the drop-downs' sources opened, the correspondents (Deruzir.mdb) and the master index.
    static void reportRefused(const QStringList& refused);
    void openDropDownSources();
    // The drop-downs' sources given their databases, each opened only when its list is first needed
    // (dropped down, or its columns asked for), so that a window opens no more databases than it shows.
    void bindDropDownSources();
    // The two lists that layouts attach to their columns, each on a hidden data control: the
    // correspondents (Data2) and the counties (Data3), added to the grid as its drop-downs.
    void makeDropDowns();

    // Hooks.
    virtual void activated() {}          // what activation does, under the re-entry guard
    virtual bool mayClose() { return true; }   // false holds the window open, without a box
    virtual void Form_Resize();          // lays the window out (layOut)
    virtual void Form_Unload();          // the toolbar button that opened the record group comes up
    virtual QString layoutName() const { return m_type.LayoutName; }
    virtual void Grid_Error(int dataError, int& response) = 0;
    virtual void Data1_Error(int dataErr, int& response) = 0;
    // Data1's validation before it leaves or closes the record: for a move or the unload over
    // changes, the question on leaving (leaveRecord); staying cancels the move.
    virtual void Data1_Validate(int& action, bool& save);
    // The Validate actions that leave the record: a move to the first, previous, next or last, the unload.
    static bool leavesRecord(int action);
    // Before a command that reads the records again or moves off the one shown (Select, Sort, Goto,
    // Multiple Update): its unsaved changes are saved or dropped as leaving it does (leaveRecord), or,
    // when the user stays on it, false and the command does not run.
    bool leaveForCommand();

    // Helpers of the windows' own parts.
    QRect layOut();                      // the layout of core::Lay_out_grid_window; where Data1 went
    // Data1 on the descriptor's database and the record source given; a failure goes to Data1_Error.
    void openData1(const QString& recordSource);
    // The grid's layout from the descriptor's file, its cell tips and wrapped headings.
    void loadGridLayout();
    void saveLayout();                   // Save Layout: the grid's layout under layoutName()
    // Add New Column: the new-column dialog, then the user field made in the record table of Data1's
    // database (closed meanwhile and opened again after) and its column appended, saved into the
    // layout. A field that cannot be made (a clashing name, a database held elsewhere) adds nothing:
    // the box names the field and the file. lockLinked: a field named "User" & an existing column's
    // field gets a locked column.
    void addUserColumn(bool lockLinked);
    // Delete Column: the selected grid column's own user field dropped, after a confirmation naming
    // it; the column leaves the grid and the layout is saved when saveNow says so. A drop the engine
    // refuses is reported, and the column stays.
    void deleteUserColumn(const std::function<bool()>& saveNow);
    void findSelectedKey();              // Data1 on the module's selected key, else its first row
    void deleteIndexEntries();           // the current row's master-index entries
    void toFirstEditableColumn();        // the cursor to the first column open to typing
    // Multiple Update: the bulk-update dialog on the window's table; when it changed records,
    // Data1 is refreshed and the window's check runs without asking. Data_changed ends 0.
    void multipleUpdate(const std::function<void()>& check);
    // Opens the exchange window named (frmimport, frmexport) modally on this window. Those windows
    // read their record type from the shared Control row, which another window may have moved, so
    // it is put on this window's own code first. A failure is thrown to the caller.
    void openOnOwnType(const QString& window);
    // True while Multiple Update's dialog or a window opened by openOnOwnType is up. Its run owns the
    // shared Data_changed flag until it returns: the focus coming back to a box as it closes repaints
    // the pen, which must not clear what the run set.
    bool ownDialogOpen() const { return m_ownDialogOpen > 0; }
    // A menu item named name with its handler; a shortcut works anywhere in the window.
    QAction* addMenuItem(QMenu* menu, const char* caption, const char* name, std::function<void()> handler,
                         const QKeySequence& key = {});
    // The record commands New, Save (under the caption and name the window's menu gives it), Undo
    // and Delete, at the end of the menu, each with its shortcut; returned in that order.
    QList<QAction*> addRecordCommands(QMenu* edit, const char* saveCaption = "&Save", const char* saveName = "Mensave");
    void addSelectItem(const char* name);
    // Marks the chosen report of a Print menu with a check mark and clears the others' marks. Only a
    // marked item is checkable, so the others show no empty box beside them.
    static void markChosen(const QList<QAction*>& items, QAction* chosen);
    void addSortMenu(const char* name, const char* ascending, const char* descending, bool onlyWithRecords);
    void addGotoItem(const char* name);

    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

    core::TallosMod& m_mod;
    records::SourceTypeInfo m_type;
    QMenuBar* m_menuBar = nullptr;
    QTabWidget* m_SSTab1 = nullptr;
    datactl::DataControl* m_Data2 = nullptr;   // made by makeDropDowns, for the windows that have them
    datactl::DataControl* m_Data3 = nullptr;
    grid::Grid* m_Grid = nullptr;
    datactl::DataControl* m_Data1 = nullptr;

private:
    void connectBaseEvents();
    void Form_QueryUnload();
    bool unloadData1();                  // false when the user stays to mend a row that was not written

    bool m_loaded = false;
    int m_activating = 0;                // Form_Activate is running
    int m_ownDialogOpen = 0;             // Multiple Update's dialog or openOnOwnType's window is up
    std::unique_ptr<report::Report> m_ownReport;
};

// Positions the module's record-type rows (rsControl) on the code's row before its window opens;
// without one, says so and returns false.
bool Find_record_type(core::TallosMod& mod, const QString& code);

}  // namespace records
