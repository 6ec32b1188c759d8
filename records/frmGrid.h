#pragma once
// frmGrid: the general record window, a child of the main window's QMdiArea that shows one record
// type without a window of its own (some seventy form codes) in a bound grid.
//
// It loads from the record-type descriptor (a copy of the type's Control row), binds Data1 to the
// saved query <Tb>Query of the record database and the grid to Data1, and loads the type's grid
// layout (a missing or unreadable layout leaves the grid's own one column per field). The grid's
// events carry the cell rules (names, coded values, dates), the save rules (key, census year, year
// from the dates, calculated birth years) and, after each write, the master-index feed. Layouts of
// earlier versions gain their columns at load. It stands on the record window base (RecordWindow),
// which owns its activation, close protocol, record commands, Select, Sort, Goto and Style.
//
// Sources: frmGrid.cpp (set-up, window events), frmGridRules.cpp (cell and save rules),
// frmGridUpgrades.cpp (layout upgrades), frmGridCheck.cpp (the index check); the rule tables are in
// RuleTables.h.

#include "records/MasterIndexFeed.h"
#include "records/RecordWindow.h"
#include "records/SourceTypeInfo.h"
#include "records/rules/RecordRules.h"

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <memory>

class QAction;
class QMdiArea;
class QMenu;
class QMenuBar;
class QPushButton;
class QTabWidget;

namespace core {
class Family;
class PendingSave;
class TallosMod;
class cby;
class frmStyles;
struct NameOptions;
}  // namespace core
namespace datactl {
class DataControl;
}
namespace report {
class Report;
}
namespace grid {
class Column;
class DropDown;
class Grid;
}  // namespace grid

namespace records {

class frmGrid : public RecordWindow {
    Q_OBJECT
public:
    // Loads on the record type of the current Control row (the caller has positioned rsControl
    // with Find_control_row).
    explicit frmGrid(core::TallosMod& mod, QWidget* parent = nullptr);
    // Loads on a descriptor made by the caller.
    frmGrid(core::TallosMod& mod, const records::SourceTypeInfo& type, QWidget* parent = nullptr);
    ~frmGrid() override;

    // ---- What other windows and the feed read, beyond the base's ----
    core::cby& Alldates() const { return *m_Alldates; }

    int Defaults_apply = 0;              // -1 while default-values mode is on
    MasterIndexFeed Masterindex_feed = defaultMasterIndexFeed();

    // ---- Procedures ----
    void Setup_fields();
    void Auto_Search();
    void Recordcount();
    int Column_exists(const QString& name);
    void Do_masterindex();
    void Get_year();
    void Menlaysave_Click() { saveLayout(); }   // Save Layout

    // The grid's own commands of the Edit menu and File's Close (frmGridCommands.cpp); New, Save,
    // Undo, Delete and Duplicate are the base's.
    void Menclear_Click();
    void Mendefaults_Click();
    void Menclose_Click();
    void Grid_KeyDown(int keyCode, int shift);
    void Grid_BeforeDelete(bool& cancel);
    void Grid_DblClick();
    void Replicate();

    // ---- Person-name cell buttons, IGI relatives and the link context (frmGridPersons.cpp) ----
    void Grid_ButtonClick(int colIndex);         // the grid's ButtonClick: acts by the column's field
    bool Person_button(const QString& field);    // false when the field is no person-name column
    void IGI_FMS();
    void Setup_Links();
    core::Family& personPicker();                // the person picker, made at its first use and kept
private:
    core::Family* m_Family = nullptr;            // owned as a child of the window
public:
    // ---- end of person-name cell buttons ----

    // Select and Goto, as the base runs them.
    void Menselect_Click() { Select(); }
    void Mengoto_Click() { Goto(); }

    // ---- Note and picture buttons and cell tips (frmGridNotes.cpp) ----
    bool Notes_ButtonClick(int colIndex);   // true when the column's button opens a note or the picture
private:
    // Writes the current row before a note or the picture opens on it; newRowToo makes a record of
    // the new-record row, typed or not, and stays on it. False after a box saying why it failed.
    bool writeRowForButton(int colIndex, bool newRowToo);
public:
    void Grid_FetchCellTips(int colIndex, long row, QString& cellTip);

    // The grid's events, as the grid raises them.
    void Grid_BeforeColUpdate(int colIndex, const QVariant& oldValue, bool& cancel);
    void Grid_AfterColUpdate(int colIndex);
    // keepHeldNames: a stored record checked again keeps the names it holds apart (RecordContext).
    void Grid_AfterColEdit(int colIndex, bool keepHeldNames = false);
    void Grid_OnAddNew();
    void Grid_BeforeInsert(bool& cancel);
    void Grid_AfterInsert();
    void Grid_BeforeUpdate(bool& cancel);
    void Grid_AfterUpdate();
    void Grid_AfterDelete();
    void Grid_Error(int dataError, int& response) override;
    void Data1_Error(int dataErr, int& response) override;
    void Alldates_Errors(int errCode, const QString& errDesc);

    // The record-type upgrades of older layouts, run by the load.
    void Update_230_34();
    void Update_237_1();
    void Update_234_1();
    void Update_236_1();
    void Update_237_2();
    void Update_234_2();
    void Update_250_1();
    void Update_250_2();
    void Update_251_1();

protected:
    void buildControls() override;       // creates and names every control of its own, and its menus
    void connectEvents() override;       // the one place its controls' events meet the handlers
    void Form_Load() override;
    void activated() override;           // Setup_fields, the count, the entry sought; the grid takes the keys when opened
    bool mayClose() override;            // not while an index check runs
    void Form_Resize() override;         // the base's layout, and Abort beside Data1
    void Form_Unload() override;

private:
    void Master_control();
    void applyLayoutUpgrade();           // step 10 of the load: one upgrade by form code
    void buildCommands();                // the Edit menu, Close and the grid events they use

    // Rules shared by the cell and save events.
    grid::Column* column(const QString& name) const;     // by caption or data field, or null
    QString cellText(const QString& name) const;         // raises 3265 when there is no such column
    void setCellText(const QString& name, const QString& text);
    void setColumnText(grid::Column& column, const QString& text);
    QString nameRewrite(const QString& text) const;
    rules::RecordContext ruleContext() const;            // the record rules' form code, name options and dates
    bool upgradeAddsColumns(const char* missingField);   // true when the layout lacks that data field
    grid::Column& addColumn(const QString& field, const QString& caption, int dataWidth);
    void convertParentNames(bool withSpouse);            // Update_250_1 and Update_250_2

    QStringList m_refused;               // descriptor files that were not plain file names
    std::unique_ptr<core::cby> m_Alldates;
    // The row being written, marked from BeforeUpdate until its entries are written in AfterUpdate.
    std::unique_ptr<core::PendingSave> m_pendingSave;

    QPushButton* m_cmdAbort = nullptr;
    QAction* m_menGEDCOMimport = nullptr;
    QAction* m_menGEDCOMexport = nullptr;
    QAction* m_Menaddon = nullptr;
    QAction* m_Menprtindex = nullptr;
    QAction* m_Menprtdetail = nullptr;
    QAction* m_Mendefaults = nullptr;

    // ---- Index check: File's "Index Check", the Abort button and Show Names (frmGridCheck.cpp) ----
public:
    bool Menindex_Click();               // false when a record is being edited (the entry refuses)
    void menindexwith_Click();
    void menindexwithout_Click();
    void Check_index();                  // the highlighted rows, or all rows; also run by import
    // The walk: the highlighted rows, or all rows, each written again through the grid.
    bool checkFirst() override;
    bool checkNext() override;
    void checkRecord() override;
    void checkDone() override;
    void showWalk(const std::function<void()>& work) override;
    int& checkAbortFlag() override;
    // Repainting the grid for every record would cost more than writing it.
    int checkPumpMilliseconds() const override { return 100; }
    void CMDabort_Click();
    void MenShow_Click();                // the current record's entries, in Indexnames
    bool checkRunning() const { return m_checkRunning; }
    // File "Import": the import window on this window's record type; afterwards the rows it
    // imported get their master-index entries.
    void Menimport_Click();
    // The record keys of the rows the import window added (handed back by its opener).
    void recordsImported(const QSet<std::int32_t>& keys) override { m_importedKeys = keys; }
    // The index check over the rows whose keys the last import gave.
    void Check_imported();

private:
    QAction* m_Menimport = nullptr;
    QSet<std::int32_t> m_importedKeys;
    QList<QByteArray> m_importedRows;    // while the check after an import runs: the rows it walks
    void buildIndexCheck();
    void startIndexCheck(QAction* chosen, QAction* other);
    QList<QByteArray> m_checkRows;       // the highlighted rows the walk visits, or none: all rows
    qsizetype m_checkRow = -1;
    QMenu* m_menindex = nullptr;
    QAction* m_menindexwith = nullptr;
    QAction* m_menindexwithout = nullptr;
    bool m_checkRunning = false;         // a check is walking the records
    bool m_opened = false;               // activated once: the grid has had the keys

    // ---- User columns, layouts, styles and printing (frmGridColumns.cpp, frmGridPrint.cpp) ----
public:
    void Menlayload_Click();             // Load Layout
    void Menaddcol_Click();              // Add new Column
    void Mendelcol_Click();              // Delete Column
    void Meneditcol_Click();             // Edit Columns: the column features window, modal
    void Menprint_Click();               // opening the Print menu
    void Menprtindex_Click();            // Index Report
    void Menprtdetail_Click();           // Detail Report
    void Printout();                     // prints the marked report with the print dialog's choices
    void Menprintform_Click();           // Print Form
    void Menmultiupdate_Click();         // Multiple Update
    void Menaddon_Click();               // runs the record type's add-on program
    // The settings section that remembers which add-on command lines the user let start from
    // which data folder.
    static const QString kAddonSection;

private:
    void buildColumnMenus();             // layouts, styles and user columns
    void buildPrintMenus();              // printing, Multiple Update and the add-on
    void printReport(QAction* chosen);   // Index Report and Detail Report
    bool addonAllowed(const QString& commandLine);
    // ---- end of user columns, layouts, styles and printing ----
};

// Opens the general record window of a form code in the main window's area, maximised, as the
// toolbar and the navigator do: positions rsControl on the code's row and loads the window on it.
// Returns the window, or null (after a box) when the code has no Control row.
frmGrid* openGridWindow(core::TallosMod& mod, const QString& code, QMdiArea* area);

}  // namespace records
