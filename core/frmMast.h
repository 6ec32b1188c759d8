#pragma once
// frmMast: the master index window, a child of the main window's area that shows the entries of
// MasterIndex in a read-only grid. There is one instance; closing the record windows leaves it
// open. From it the user selects, sorts and finds entries, deletes single entries, prints the
// index listing, saves the grid layout, opens the record of an entry in its own window, checks the
// index against the record tables and publishes it.
//
// Sources: frmMast.cpp (set-up, window events, commands), frmMastCheck.cpp (Index Check, Publish).

#include <QString>
#include <QPointer>
#include <QWidget>

#include <memory>

class QAction;
class QMdiArea;
class QMenu;
class QMenuBar;
class QTabWidget;

namespace datactl {
class DataControl;
}
namespace grid {
class Grid;
}
namespace report {
class Report;
}

namespace core {

class TallosMod;
class WindowFactory;
class frmchkindex;

class frmMast : public QWidget {
    Q_OBJECT
public:
    explicit frmMast(TallosMod& mod, QWidget* parent = nullptr);
    ~frmMast() override;

    // The copy of the "MS" Control row that the window works from.
    struct MasterSource {
        QString Db, Code, Tb, Mainsource, Description, LayoutFile, LayoutName, Indexreport, Detailreport;
    };
    const MasterSource& SourceTypeInfo() const { return m_type; }
    grid::Grid* Grid() const { return m_Grid; }
    datactl::DataControl* Data1() const { return m_Data1; }

    QString Selectrange;                 // the current selection (WHERE and ORDER BY text)
    int Select_cancel = 0;               // the selection dialog's last answer (-1 Quit)
    int Clicked_column = -1;             // the column whose heading was clicked last
    int Index_check_running = 0;         // -1 while the index check runs: deletes ask nothing
    int Layout_changed = 0;              // -1 once the grid's layout changed since load or save
    QPointer<QWidget> Styleswindow;      // the grid styles window while it is open

    // ---- Procedures ----
    void Form_Activate();
    void Form_Paint();                   // the first paint counts the entries
    void Auto_Search();
    void Quicksort(const QString& direction);   // "ASC" or "DESC"
    void Printmaster();

    // ---- Commands ----
    void mnuSELECT_Click();
    void mnuGoto_Click();
    void Menrefresh_Click();
    void Menreloadlayout_Click();
    void Mensavelayout_Click();
    void Menprintform_Click();
    void Menprtindex_Click();            // Index Listing: the print dialog, then Printmaster
    void Menstyle_Click();               // Style: the grid styles window on this grid, modeless
    void mnuClose_Click();
    void Menindexcheck_Click();          // frmMastCheck.cpp
    void mnuFilepublish_Click();         // frmMastCheck.cpp

    // ---- Events ----
    void Grid_RowColChange();
    void Grid_DblClick();
    void Grid_BeforeDelete(bool& cancel);
    void Grid_Error(int dataError, int& response);
    void Data1_Reposition();
    void Data1_Error(int dataErr, int& response);

    // The progress window while the index check runs, else null.
    frmchkindex* progressWindow() const { return m_progress; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void buildControls();                // creates and names every control
    void connectEvents();                // the one place the controls' events meet the handlers
    void Form_Load();
    void Master_control();
    void Form_Resize();
    void Form_QueryUnload();
    void Form_Unload();
    void mnuPrint_AboutToShow();
    report::Report& Report();

    TallosMod& m_mod;
    MasterSource m_type;
    int m_firstPaint = -1;
    int m_activating = 0;
    std::unique_ptr<report::Report> m_ownReport;   // outside a main window only
    frmchkindex* m_progress = nullptr;

    QMenuBar* m_menuBar = nullptr;
    QMenu* m_mnuPrint = nullptr;
    QTabWidget* m_SSTab1 = nullptr;
    grid::Grid* m_Grid = nullptr;
    datactl::DataControl* m_Data1 = nullptr;
};

// Opens the master index window in the main window's area, maximised, or brings the open one
// forward; returns it.
frmMast* openMasterIndex(TallosMod& mod, QMdiArea* area);
// Registers the window under `frmMast`.
void registerMasterIndexWindow(WindowFactory& windows, TallosMod& mod, QMdiArea* area);

}  // namespace core
