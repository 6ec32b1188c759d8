#pragma once
// frmMast: the master index window, a child of the main window's area that shows the entries of
// MasterIndex in a read-only grid. There is one instance; closing the record windows leaves it
// open. From it the user selects, sorts and finds entries, deletes single entries, prints the
// index listing, saves the grid layout, opens the record of an entry in its own window, checks the
// index against the record tables and publishes it.
//
// It stands on the record window base (RecordWindow), which owns its activation, close protocol,
// layout, Select, Sort, Goto and Style.
//
// Sources: frmMast.cpp (set-up, window events, commands), frmMastCheck.cpp (Index Check, Publish).

#include "records/RecordWindow.h"

#include <QString>

#include <memory>

class QMdiArea;
class QMenu;

namespace core {
class TallosMod;
class WindowFactory;
class frmchkindex;
class IndexIntegrity;
}  // namespace core

namespace records {

class frmMast : public RecordWindow {
    Q_OBJECT
public:
    explicit frmMast(core::TallosMod& mod, QWidget* parent = nullptr);
    ~frmMast() override;

    int Index_check_running = 0;         // -1 while the index check runs: deletes ask nothing

    // ---- Procedures ----
    void Form_Paint() override;          // the first paint counts the entries
    void Auto_Search();
    void Printmaster();

    // ---- Commands ----
    void mnuSELECT_Click() { Select(); }
    void mnuGoto_Click() { Goto(); }
    void Menrefresh_Click();
    void Menreloadlayout_Click();
    void Mensavelayout_Click() { saveLayout(); }
    void Menprintform_Click();
    void Menprtindex_Click();            // Index Listing: the print dialog, then Printmaster
    void mnuClose_Click();
    void Menindexcheck_Click();          // frmMastCheck.cpp
    void mnuFilepublish_Click();         // frmMastCheck.cpp

    // ---- Events ----
    void Grid_RowColChange();
    void Grid_DblClick();
    void Grid_BeforeDelete(bool& cancel);
    void Grid_Error(int dataError, int& response) override;
    void Data1_Error(int dataErr, int& response) override;

    // The index check's walk: each entry whose record is gone is deleted.
    bool checkFirst() override;
    bool checkNext() override;
    void checkRecord() override;
    void checkDone() override;

    // The progress window while the index check runs, else null.
    core::frmchkindex* progressWindow() const { return m_progress; }

protected:
    void buildControls() override;       // creates and names every control of its own, and its menus
    void connectEvents() override;       // the one place its controls' events meet the handlers
    void Form_Load() override;
    void activated() override;           // the entry sought, when one is
    void Form_Unload() override;         // the Index button comes up
    QString layoutName() const override;

private:
    void Master_control();
    void mnuPrint_AboutToShow();

    int m_firstPaint = -1;
    core::frmchkindex* m_progress = nullptr;
    core::IndexIntegrity* m_integrity = nullptr;         // while the index check runs
    std::unique_ptr<dao::Recordset> m_checkRows;         // the entries it walks
    long m_checkCount = 0;
    long m_checkPosition = 0;
    long m_checkDeleted = 0;
    int m_shownPercent = -1;
};

// Opens the master index window in the main window's area, maximised, or brings the open one
// forward; returns it.
frmMast* openMasterIndex(core::TallosMod& mod, QMdiArea* area);
// Registers the window under `frmMast`.
void registerMasterIndexWindow(core::WindowFactory& windows, core::TallosMod& mod, QMdiArea* area);

}  // namespace records
