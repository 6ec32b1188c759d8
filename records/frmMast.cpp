// frmMast: set-up, window events and the commands of the master index window.

#include "records/frmMast.h"

#include "core/Files.h"
#include "core/GridWindow.h"
#include "core/Messages.h"
#include "core/Printrec.h"
#include "core/RecordTypes.h"
#include "records/ReportDesigner.h"
#include "core/Steps.h"
#include "core/TallosMod.h"
#include "core/WindowFactory.h"
#include "core/WindowHelpers.h"
#include "core/frmMain.h"
#include "core/frmStyles.h"
#include "dao/DaoError.h"
#include "dao/Database.h"
#include "dao/QueryDef.h"
#include "dao/Recordset.h"
#include "datactl/Constants.h"
#include "datactl/DataControl.h"
#include "grid/Column.h"
#include "grid/Grid.h"
#include "grid/KeyCodes.h"
#include "report/Report.h"
#include "ui/Dialogs.h"
#include "ui/Pointer.h"
#include "ui/Twips.h"

#include <QAction>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScopeGuard>
#include <QTabWidget>
#include <QToolBar>

namespace records {

using namespace core;

namespace {

// layoutName() hands this name to the record window base. kMasterTable is the table Form_Load
// falls back to when no table is named.
const QString kLayoutName = QStringLiteral("MasterIndex");
const QString kMasterTable = QStringLiteral("MasterIndex");

// A null field gives an empty string, so empty columns read as "" throughout this file.
QString textOf(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

}  // namespace

// Clicked_column is set before load() runs, so anything reached during loading sees -1.
frmMast::frmMast(TallosMod& mod, QWidget* parent) : RecordWindow(mod, QStringLiteral("frmMast"), parent) {
    Clicked_column = -1;
    load();
}

frmMast::~frmMast() = default;

// The menu items are registered under object names that match their handlers. Select, Goto and the
// sort items come from the base helpers.
void frmMast::buildControls() {
    setWindowTitle(QStringLiteral("Master Index"));
    QMenu* file = m_menuBar->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    addMenuItem(file, "Load Layout", "Menreloadlayout", [this] { Menreloadlayout_Click(); });
    addMenuItem(file, "Save Layout", "Mensavelayout", [this] { Mensavelayout_Click(); });
    addMenuItem(file, "S&tyle", "Menstyle", [this] { Menstyle_Click(); });
    file->addSeparator();
    addMenuItem(file, "P&ublish", "mnuFilepublish", [this] { mnuFilepublish_Click(); });
    // The mapping export lives with the exchange windows and opens by name on this window.
    addMenuItem(file, "GenMap UK", "Mengenmap", [this] {
        step([&] {
            // With no main window above this one, nothing opens.
            if (core::frmMain* main = core::mainWindowOf(this)) main->windows().openFor(QStringLiteral("frmGenmap"), this);
        });
    });
    file->addSeparator();
    addMenuItem(file, "Refresh", "Menrefresh", [this] { Menrefresh_Click(); });
    addMenuItem(file, "Index Check", "Menindexcheck", [this] { Menindexcheck_Click(); });
    file->addSeparator();
    addMenuItem(file, "Close", "mnuClose", [this] { mnuClose_Click(); });

    addSelectItem("mnuSELECT");

    QMenu* print = m_menuBar->addMenu(QStringLiteral("&Print"));
    print->setObjectName(QStringLiteral("mnuPrint"));
    // The report's data file and title are set each time the Print menu opens, before any of its
    // items can run.
    connect(print, &QMenu::aboutToShow, this, [this] { mnuPrint_AboutToShow(); });
    addMenuItem(print, "Index Listing", "Menprtindex", [this] { Menprtindex_Click(); });
    addMenuItem(print, "Print Form", "Menprintform", [this] { Menprintform_Click(); }, QKeySequence(Qt::CTRL | Qt::Key_W));
    // The designer gets the same form code, MS, that Form_Load looks up as the control row.
    addMenuItem(print, "Report Designer", "Mendesign", [this] { Open_report_designer(*this, QStringLiteral("MS")); });

    addGotoItem("mnuGoto");
    addSortMenu("Mensort", "Mensortasc", "Mensortdesc", false);

    m_SSTab1->setTabText(0, QStringLiteral("Master Index"));
}

void frmMast::connectEvents() {
    grid::Grid* g = m_Grid;
    // The handlers are assigned to the grid's callback members. Moving a column marks the layout
    // changed, using -1 as true. A selection change puts the focus back on the grid.
    g->RowColChange = [this](const QByteArray&, int) { Grid_RowColChange(); };
    g->DblClick = [this] { Grid_DblClick(); };
    g->BeforeDelete = [this](bool& cancel) { Grid_BeforeDelete(cancel); };
    g->ColMove = [this](int, int, bool&) { Layout_changed = -1; };
    g->SelChange = [this](bool&) { m_Grid->setFocus(); };
}

void frmMast::Form_Load() {
    // A first paint of -1 makes the next Form_Paint count the entries. Find_on_open of 0 keeps
    // activated() from searching.
    m_firstPaint = -1;
    m_mod.Find_on_open = 0;
    m_mod.Selected_formcode.clear();
    Selectrange.clear();
    // When the MS control row is found, Master_control fills m_type from it. Otherwise the two
    // lines below supply Database and Tb only where they are empty.
    step([&] {
        if (m_mod.Find_control_row(QStringLiteral("MS"))) Master_control();
    });
    // The two strings are concatenated with no separator between them.
    if (m_type.Database.isEmpty()) m_type.Database = m_mod.Data_folder + m_mod.Master_db_name;
    if (m_type.Tb.isEmpty()) m_type.Tb = kMasterTable;
    openData1(QStringLiteral("MasterIndexQuery"));
    loadGridLayout();
    // Deletes are allowed, new rows are not, and every column is locked, so deleting whole rows is
    // the only edit left.
    m_Grid->setAllowDelete(true);
    m_Grid->setAllowAddNew(false);
    for (int i = 0; i < m_Grid->Columns().Count(); ++i) {
        grid::Column& c = m_Grid->Columns(i);
        c.setLocked(true);
        c.setWrapText(true);
    }
    Show_unknown_birth_years_empty(*m_Grid);
    // This is cleared last, so the layout load and column changes above do not count as the user's
    // changes.
    Layout_changed = 0;
}

// Reads the row rsControl is on, which is the one the last Find_control_row call found.
void frmMast::Master_control() {
    dao::Recordset& rs = *m_mod.rsControl;
    const auto field = [&](const char* name) { return textOf(rs.Fields(QLatin1String(name)).Value()); };
    // Always the master database, whatever the row names.
    m_type.Database = m_mod.Data_folder + m_mod.Master_db_name;
    m_type.Code = field("Code");
    m_type.Tb = field("Tb");
    m_type.Mainsource = field("Mainsource");
    m_type.Description = field("Description");
    // A name that is not a plain file of the data folder is not read: the grid keeps its columns.
    const QString layout = field("LayoutFile");
    m_type.LayoutFile = isPlainFileName(layout) ? findFile(m_mod.Data_folder, layout) : QString();
    m_type.LayoutName = field("LayoutName");
    m_type.Indexreport = field("Indexreport");
    m_type.Detailreport = field("Detailreport");
}

// In a DAO dynaset, RecordCount covers only the rows visited. Moving to the last row and back
// gives the full count and leaves the grid on the first entry.
void frmMast::Form_Paint() {
    if (m_firstPaint) {
        // The flag is cleared before the moves, so a repaint during them does not repeat them.
        m_firstPaint = 0;
        step([&] {
            if (dao::Recordset* rs = m_Data1->Recordset()) {
                rs->MoveLast();
                rs->MoveFirst();
            }
        });
    }
    Reset_pointer();
}

void frmMast::activated() {
    // Grid_DblClick sets Find_on_open to -1, so activation then looks for the selected entry.
    if (m_mod.Find_on_open) Auto_Search();
}

void frmMast::Auto_Search() { findSelectedKey(); }

QString frmMast::layoutName() const { return kLayoutName; }

// vbDataErrContinue, by the data control's convention, goes on without its own message.
void frmMast::Data1_Error(int, int& response) { response = datactl::vbDataErrContinue; }

// The current row's key and form code go into the shared module state, where Grid_DblClick and the
// record windows read them. With no current row, for example on an empty set, the previous
// selection stays.
void frmMast::Grid_RowColChange() {
    step([&] {
        dao::Recordset* rs = m_Data1->Recordset();
        if (!rs || rs->isEOF() || rs->isBOF()) return;
        // A null key becomes 0.
        m_mod.Selected_key = rs->Fields(QStringLiteral("Uniquekey")).Value().toInt();
        m_mod.Selected_formcode = textOf(rs->Fields(QStringLiteral("Formcode")).Value());
    });
}

void frmMast::Grid_DblClick() {
    // Rows without a form code do nothing.
    if (m_mod.Selected_formcode.trimmed().isEmpty()) return;
    ui::Hourglass busy;
    frmMain* main = mainWindowOf(this);
    // Every child window is closed, and every toolbar button except Index is released.
    if (main) main->Close_child_windows();
    if (main)
        for (QAction* a : main->toolbar()->actions())
            if (a->property("Key").toString() != QLatin1String("Index")) a->setChecked(false);
    // Set -1 so that the window about to open searches for the entry when it activates.
    m_mod.Find_on_open = -1;
    // The lambdas below use this copy, which is the code as it was at the double click.
    const QString code = m_mod.Selected_formcode;
    // Positions the control row on this record type for the window about to open.
    step([&] { m_mod.Find_control_row(code); });
    // The index goes down before the record's window opens, so that the record's window stays the
    // active one and finds the entry's record when it activates.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->showMinimized();
    else showMinimized();
    // The record type's toolbar group is pressed and its window opened.
    if (const RecordType* type = recordTypeOf(code); type && type->fromIndex && main) {
        // Only record types marked fromIndex open. For any other type, the index is minimised and
        // nothing opens. The pressed button's Index property goes into Toolbar_index.
        if (QAction* button = main->Button(type->group)) {
            button->setChecked(true);
            m_mod.Toolbar_index = button->property("Index").toInt();
        }
        const QString window = type->window;
        step([&] { main->windows().open(window, code); });
    }
}

// While the index check runs, deletes proceed without a question. A refusal cancels the delete and
// sets Cancel_flag, which Grid_Error reads next.
void frmMast::Grid_BeforeDelete(bool& cancel) {
    if (Index_check_running) return;
    if (Ask_delete() != ui::Answer::Yes) {
        cancel = true;
        m_mod.Cancel_flag = -1;
    }
}

// The error that follows a refused delete is passed over silently. The flag is cleared on every
// call, so it covers only that one error.
void frmMast::Grid_Error(int, int& response) {
    if (m_mod.Cancel_flag == -1) response = datactl::vbDataErrContinue;
    m_mod.Cancel_flag = 0;
}

void frmMast::Menrefresh_Click() {
    // After the refresh, Form_Paint is called directly, so the entries are counted now rather than
    // at the next paint.
    step([&] { m_Data1->Refresh(); });
    m_firstPaint = -1;
    m_mod.Find_on_open = 0;
    Form_Paint();
}

void frmMast::Menreloadlayout_Click() {
    step([&] { m_Grid->LoadLayout(); });
    // The columns are locked again after the reload; WrapText is not set here.
    for (int i = 0; i < m_Grid->Columns().Count(); ++i) m_Grid->Columns(i).setLocked(true);
    Show_unknown_birth_years_empty(*m_Grid);
    Form_Resize();
}

void frmMast::Menprintform_Click() { Ask_print_form(this); }

void frmMast::mnuClose_Click() {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->close();
    else close();
}

void frmMast::mnuPrint_AboutToShow() {
    Report().DataFiles(0) = m_Data1->DatabaseName();
    Report().WindowTitle = QStringLiteral("The Master Index");
}

// The dialog is scoped so that it closes before printing. Printmaster runs only when the dialog
// leaves Printrec_ok at -1.
void frmMast::Menprtindex_Click() {
    // The pointer stays busy through the dialog and the printing, and comes back on any exit.
    ui::Hourglass busy;
    {
        Printrec dialog(m_mod, &Report().printer(), this);
        dialog.exec();
    }
    if (m_mod.print.Printrec_ok == -1) Printmaster();
}

void frmMast::Printmaster() {
    report::Report& r = Report();
    r.DataFiles(0) = m_Data1->DatabaseName();
    r.ReportFileName = QStringLiteral("msmasix.rpt");
    // The test is case-sensitive. With the source MasterIndexQuery and displayed at -1, both flags
    // go to 0, so the whole table prints.
    const QString source = m_Data1->RecordSource();
    // Displayed records while the window still shows its saved query: that is every entry.
    if (m_mod.print.Printrec_displayed == -1 && !source.contains(QLatin1String("Select"))) {
        m_mod.print.Printrec_displayed = 0;
        m_mod.print.Printrec_current = 0;
    }
    try {
        dao::Database* db = m_Data1->Database();
        dao::Recordset* rs = m_Data1->Recordset();
        if (!db || !rs) return;
        // With Tb MasterIndex, current at -1 and key 42, this gives "Select * from MasterIndex
        // where uniquekey = 42". With displayed at -1, the grid's own source replaces it.
        QString sql = QStringLiteral("Select * from ") + m_type.Tb;
        if (m_mod.print.Printrec_current == -1)
            sql += QStringLiteral(" where uniquekey = ") + textOf(rs->Fields(QStringLiteral("Uniquekey")).Value());
        if (m_mod.print.Printrec_displayed == -1) sql = source;
        // The SQL is set on the saved query named Report plus the table name, for example
        // ReportMasterIndex.
        db->QueryDefs(QStringLiteral("Report") + m_type.Tb).setSQL(sql);
    } catch (const dao::DaoError&) {
        // No saved query to print from, or no current entry: the print shows nothing.
        return;
    }
    // A preview value of 0 prints; any other value shows the report in a window.
    r.Destination = m_mod.print.Printrec_preview == 0 ? report::Output::Printer : report::Output::Window;
    if (r.PrintReport() != 0) {
        // A printer that printed nothing says so; the rest (a missing report file) shows nothing.
        if (r.LastErrorNumber() == report::errNoPrinter || r.LastErrorNumber() == report::errPrintFailed)
            ui::MsgBox(r.LastErrorString(), ui::vbCritical, QStringLiteral("Index Listing"));
        else
            qWarning("Index Listing: %s", qPrintable(r.LastErrorString()));
    }
    update();
}

void frmMast::Form_Unload() {
    // The Index toolbar button is released when the window unloads.
    if (frmMain* main = mainWindowOf(this))
        if (QAction* index = main->Button(QStringLiteral("Index"))) index->setChecked(false);
}

// At most one index window is kept. An open one is maximised and activated; otherwise a new one is
// made with no parent and placed in the area.
frmMast* openMasterIndex(TallosMod& mod, QMdiArea* area) {
    for (QMdiSubWindow* sub : area->subWindowList())
        if (auto* open = qobject_cast<frmMast*>(sub->widget())) {
            sub->showMaximized();
            area->setActiveSubWindow(sub);
            return open;
        }
    auto* window = new frmMast(mod);
    window->showInArea(area);
    return window;
}

void registerMasterIndexWindow(WindowFactory& windows, TallosMod& mod, QMdiArea* area) {
    // mod is held by reference and area as a pointer, so both must outlive the factory entry. The
    // factory's string argument is ignored.
    windows.add(QStringLiteral("frmMast"), [&mod, area](const QString&) -> QWidget* { return openMasterIndex(mod, area); });
}

}  // namespace records
