// frmMast: set-up, window events and the commands of the master index window.

#include "core/frmMast.h"

#include "core/Files.h"
#include "core/GridWindow.h"
#include "core/Messages.h"
#include "core/Printrec.h"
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

namespace core {

namespace {

constexpr int kGridTop = 120;
constexpr int kData1Width = 5400;

// The grid saves and loads its layout under this name, whatever file the control row gives. The
// selection dialog always works on kMasterTable, while sorting, Goto and printing use the table
// that the "MS" row names.
const QString kLayoutName = QStringLiteral("MasterIndex");
const QString kMasterTable = QStringLiteral("MasterIndex");

// Which toolbar button and window open the record of an entry, by its form code.
struct RecordWindow {
    const char* codes;       // blank-separated
    const char* button;
    const char* window;
};
// recordWindowOf looks through these rows in order, and the first row whose list holds the code
// wins. For example, "IM" falls in the second row, so the Civil button is checked and MCertUK
// opens. A code found in no row opens nothing.
constexpr RecordWindow kRecordWindows[] = {
    {"CB", "Civil", "BCertUK"},
    {"CM IM IN", "Civil", "MCertUK"},
    {"CD", "Civil", "DCertUK"},
    {"SB", "Civil", "BCertSCO"},
    {"SM", "Civil", "MCertSCO"},
    {"SD", "Civil", "DCertSCO"},
    {"IB", "Civil", "BCertIRE"},
    {"ID", "Civil", "DCertIRE"},
    {"CX CY CZ SX SY SZ IX IY IZ", "Civil", "frmGrid"},
    {"BC", "Parish", "MCertUK"},
    {"PZ", "Parish", "frmBanns"},
    {"BB", "Parish", "frmparmar"},
    {"PR PT PY BA BD NB", "Parish", "frmGrid"},
    {"LA LB", "Licence", "frmGrid"},
    {"UA UB UC", "Poorlaw", "frmGrid"},
    {"CP C0 C4 C5 C6 C7 C8 C9 I0 I1 I2 I3 I4 I5", "Census", "frmGrid"},
    {"MI MJ", "Monument", "frmGrid"},
    {"PB PC", "Probate", "frmGrid"},
    {"IG VA VB VC VD VE VF VG", "IGI", "frmGrid"},
    {"WA WL", "School", "frmGrid"},
    {"CT", "Court", "frmGrid"},
    {"FA FB FC FD FE FF FG FH FI", "Service", "frmGrid"},
    {"TP", "Taxpop", "frmGrid"},
    {"TX TY TZ", "Published", "frmGrid"},
    {"DD", "Deeds", "frmGrid"},
    {"AP", "Apprentice", "frmGrid"},
    {"OR", "Other", "frmGrid"},
    {"JM", "Pictures", "frmGrid"},
    {"GD", "Gedcom", "frmGrid"},
};

// Each list is split at single blanks and compared whole and case-sensitively. So "CB" matches,
// but "C", "cb" or an empty code match no row and give null.
const RecordWindow* recordWindowOf(const QString& code) {
    for (const RecordWindow& w : kRecordWindows)
        if (QString::fromLatin1(w.codes).split(QLatin1Char(' ')).contains(code)) return &w;
    return nullptr;
}

// A null field reads as an empty string, so comparisons and concatenation need no null check.
QString textOf(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

}  // namespace

// The order matters. Form_Load refreshes the data control and loads the grid's layout, so the
// controls and their handlers must exist first.
frmMast::frmMast(TallosMod& mod, QWidget* parent) : QWidget(parent), m_mod(mod) {
    buildControls();
    connectEvents();
    Form_Load();
}

frmMast::~frmMast() = default;

void frmMast::buildControls() {
    setObjectName(QStringLiteral("frmMast"));
    setWindowTitle(QStringLiteral("Master Index"));
    // The widget is deleted after it closes, so openMasterIndex then finds no open instance and
    // builds a new one.
    setAttribute(Qt::WA_DeleteOnClose);

    m_menuBar = new QMenuBar(this);
    m_menuBar->setObjectName(QStringLiteral("menuBar"));
    // Each action is connected with this window as context, so the connection ends with the
    // window. The action is returned so that callers can add shortcuts.
    const auto item = [this](QMenu* menu, const char* caption, const char* name, auto handler) {
        QAction* a = menu->addAction(QString::fromLatin1(caption));
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    QMenu* file = m_menuBar->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    item(file, "Load Layout", "Menreloadlayout", [this] { Menreloadlayout_Click(); });
    item(file, "Save Layout", "Mensavelayout", [this] { Mensavelayout_Click(); });
    item(file, "S&tyle", "Menstyle", [this] { Menstyle_Click(); });
    file->addSeparator();
    item(file, "P&ublish", "mnuFilepublish", [this] { mnuFilepublish_Click(); });
    file->addSeparator();
    item(file, "Refresh", "Menrefresh", [this] { Menrefresh_Click(); });
    item(file, "Index Check", "Menindexcheck", [this] { Menindexcheck_Click(); });
    file->addSeparator();
    item(file, "Close", "mnuClose", [this] { mnuClose_Click(); });

    QAction* select = m_menuBar->addAction(QStringLiteral("&Select"));
    select->setObjectName(QStringLiteral("mnuSELECT"));
    connect(select, &QAction::triggered, this, [this] { mnuSELECT_Click(); });

    m_mnuPrint = m_menuBar->addMenu(QStringLiteral("&Print"));
    m_mnuPrint->setObjectName(QStringLiteral("mnuPrint"));
    connect(m_mnuPrint, &QMenu::aboutToShow, this, [this] { mnuPrint_AboutToShow(); });
    item(m_mnuPrint, "Index Listing", "Menprtindex", [this] { Menprtindex_Click(); });
    QAction* form = item(m_mnuPrint, "Print Form", "Menprintform", [this] { Menprintform_Click(); });
    // The shortcut only fires while focus is inside this window. Adding the action to the widget
    // as well lets it fire while the Print menu is closed.
    form->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
    form->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(form);

    QAction* go = m_menuBar->addAction(QStringLiteral("&Goto"));
    go->setObjectName(QStringLiteral("mnuGoto"));
    connect(go, &QAction::triggered, this, [this] { mnuGoto_Click(); });

    QMenu* sort = m_menuBar->addMenu(QStringLiteral("S&ort"));
    sort->setObjectName(QStringLiteral("Mensort"));
    // Both sort commands pass the column whose heading was clicked last, which stays -1 until a
    // heading is clicked.
    QAction* asc = item(sort, "Ascending", "Mensortasc", [this] { Quicksort(QStringLiteral("ASC")); });
    asc->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    asc->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(asc);
    QAction* desc = item(sort, "Descending", "Mensortdesc", [this] { Quicksort(QStringLiteral("DESC")); });
    desc->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    desc->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(desc);

    m_SSTab1 = ui::make<QTabWidget>(this, QStringLiteral("SSTab1"), {50, 0, 9000, 6000});
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("SSTab1(0)"));
    m_SSTab1->addTab(page, QStringLiteral("Master Index"));
    m_Grid = ui::make<grid::Grid>(page, QStringLiteral("Grid"), {50, kGridTop, 8800, 4800});
    m_Data1 = ui::make<datactl::DataControl>(page, QStringLiteral("Data1"), {1800, 5000, kData1Width, 360});
    // The data control keeps its set width but takes the height it asks for.
    m_Data1->resize(m_Data1->width(), m_Data1->sizeHint().height());
    m_Data1->setRecordSource(QStringLiteral("MasterIndexQuery"));
    // Binding the grid to the data control makes its rows follow the control's recordset.
    m_Grid->setDataSource(m_Data1);
}

void frmMast::connectEvents() {
    grid::Grid* g = m_Grid;
    g->RowColChange = [this](const QByteArray&, int) { Grid_RowColChange(); };
    g->DblClick = [this] { Grid_DblClick(); };
    g->BeforeDelete = [this](bool& cancel) { Grid_BeforeDelete(cancel); };
    g->Error = [this](int dataError, int& response) { Grid_Error(dataError, response); };
    // Column resizes, moves and row resizes set Layout_changed to -1, and closing then offers to
    // save the layout.
    g->HeadClick = [this](int col) { Clicked_column = col; };
    g->ColResize = [this](int, bool&) { Layout_changed = -1; };
    g->ColMove = [this](int, int, bool&) { Layout_changed = -1; };
    g->RowResize = [this](bool&) { Layout_changed = -1; };
    g->SelChange = [this](bool&) { m_Grid->setFocus(); };
    g->KeyUp = [this](int& keyCode, int) { Send_function_key(m_mod, keyCode); };
    m_Data1->Reposition = [this] { Data1_Reposition(); };
    m_Data1->Error = [this](int dataErr, int& response) { Data1_Error(dataErr, response); };
}

void frmMast::Form_Load() {
    // m_firstPaint at -1 makes the first paint walk the recordset. Find_on_open and
    // Selected_formcode start clear, so no search or record opening carries over.
    m_firstPaint = -1;
    m_mod.Find_on_open = 0;
    m_mod.Selected_formcode.clear();
    Selectrange.clear();
    step([&] {
        if (m_mod.Find_control_row(QStringLiteral("MS"))) Master_control();
    });
    // Master_control always sets Db, so Db is empty only when no "MS" row was found. Tb can also
    // be empty when the row's Tb field is blank.
    if (m_type.Db.isEmpty()) m_type.Db = m_mod.Data_folder + m_mod.Master_db_name;
    if (m_type.Tb.isEmpty()) m_type.Tb = kMasterTable;
    try {
        m_Data1->setDatabaseName(m_type.Db);
        m_Data1->Refresh();
    } catch (const dao::DaoError& e) {
        int response = datactl::vbDataErrDisplay;
        Data1_Error(e.number, response);
    }
    step([&] {
        m_Grid->setLayoutFileName(m_type.LayoutFile);
        m_Grid->setLayoutName(kLayoutName);
        m_Grid->LoadLayout();   // a layout that cannot be read leaves one column per field
    });
    m_Grid->setCellTipsDelay(4000);
    m_Grid->setAllowDelete(true);
    m_Grid->setAllowAddNew(false);
    step([&] { m_Grid->Styles(QStringLiteral("Heading")).setWrapText(true); });
    // Every column is locked, with AddNew off and Delete on, so rows can only be removed, never
    // edited or added.
    for (int i = 0; i < m_Grid->Columns().Count(); ++i) {
        grid::Column& c = m_Grid->Columns(i);
        c.setLocked(true);
        c.setWrapText(true);
    }
    Show_unknown_birth_years_empty(*m_Grid);
    // Cleared after the layout load, so that only the user's later changes prompt a save on close.
    Layout_changed = 0;
}

void frmMast::Master_control() {
    // This needs rsControl on the "MS" row, which Form_Load's Find_control_row call has just
    // found.
    dao::Recordset& rs = *m_mod.rsControl;
    const auto field = [&](const char* name) { return textOf(rs.Fields(QLatin1String(name)).Value()); };
    // Always the master database, whatever the row names.
    m_type.Db = m_mod.Data_folder + m_mod.Master_db_name;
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

void frmMast::Form_Paint() {
    // This runs only once per load or refresh. MoveLast then MoveFirst makes the recordset reach
    // its end, which gives its full count, and leaves the first entry current.
    if (m_firstPaint) {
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

void frmMast::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    // The recordset is moved and the pointer put back once the paint is over, never inside it.
    QMetaObject::invokeMethod(this, [this] { Form_Paint(); }, Qt::QueuedConnection);
}

void frmMast::Form_Activate() {
    if (m_activating) return;   // a box shown from here re-activates the window
    ++m_activating;
    // The guard lowers the counter on every exit, so a later activation is not blocked by this
    // one.
    const auto activated = qScopeGuard([this] { --m_activating; });
    if (m_mod.Find_on_open) Auto_Search();
}

void frmMast::Auto_Search() {
    // The flag is cleared before searching, so another activation does not search again. For
    // example, a Selected_key of 42 searches "Uniquekey = 42", and if no entry matches, the first
    // entry becomes current.
    m_mod.Find_on_open = 0;
    step([&] {
        dao::Recordset* rs = m_Data1->Recordset();
        if (!rs) return;
        rs->FindFirst(QStringLiteral("Uniquekey = %1").arg(m_mod.Selected_key));
        if (rs->NoMatch()) rs->MoveFirst();
    });
}

void frmMast::Data1_Reposition() { Show_record_counter(*m_Data1); }

// Every data control error is answered with continue, so the control shows no message of its own.
void frmMast::Data1_Error(int, int& response) { response = datactl::vbDataErrContinue; }

void frmMast::Grid_RowColChange() {
    step([&] {
        dao::Recordset* rs = m_Data1->Recordset();
        // At BOF or EOF there is no current row, so the last selected key and form code stay as
        // they were.
        if (!rs || rs->isEOF() || rs->isBOF()) return;
        m_mod.Selected_key = rs->Fields(QStringLiteral("Uniquekey")).Value().toInt();
        m_mod.Selected_formcode = textOf(rs->Fields(QStringLiteral("Formcode")).Value());
    });
}

void frmMast::Grid_DblClick() {
    // A blank form code means no entry was selected, so the double-click does nothing.
    if (m_mod.Selected_formcode.trimmed().isEmpty()) return;
    // The busy pointer holds until the handler returns.
    ui::Hourglass busy;
    frmMain* main = mainWindowOf(this);
    if (main) main->Close_child_windows();
    if (main)
        for (QAction* a : main->toolbar()->actions())
            if (a->property("Key").toString() != QLatin1String("Index")) a->setChecked(false);
    // Setting -1 makes the window that activates next search for Selected_key. If the code opens
    // no window, the flag stays -1 until the index itself activates and runs Auto_Search.
    m_mod.Find_on_open = -1;
    const QString code = m_mod.Selected_formcode;
    step([&] { m_mod.Find_control_row(code); });
    // The index goes down before the record's window opens, so that the record's window stays the
    // active one and finds the entry's record when it activates.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->showMinimized();
    else showMinimized();
    if (const RecordWindow* w = recordWindowOf(code); w && main) {
        if (QAction* button = main->Button(QString::fromLatin1(w->button))) {
            button->setChecked(true);
            // The button's Index property is kept in the module as the current toolbar choice.
            m_mod.Toolbar_index = button->property("Index").toInt();
        }
        step([&] { main->windows().open(QString::fromLatin1(w->window), code); });
    }
}

void frmMast::Grid_BeforeDelete(bool& cancel) {
    // While the index check runs, deletes go ahead without asking.
    if (Index_check_running) return;
    if (Ask_delete() != ui::Answer::Yes) {
        cancel = true;
        // Cancel_flag at -1 lets Grid_Error answer the grid's error for the cancelled delete
        // without a message.
        m_mod.Cancel_flag = -1;
    }
}

void frmMast::Grid_Error(int, int& response) {
    if (m_mod.Cancel_flag == -1) response = datactl::vbDataErrContinue;
    // The flag is cleared on every error, so only the error right after a refusal is silenced.
    m_mod.Cancel_flag = 0;
}

void frmMast::mnuSELECT_Click() {
    Select_cancel = Select_records({m_mod, *m_Data1, *m_Grid, kMasterTable, Selectrange}, this);
}

void frmMast::Quicksort(const QString& direction) {
    Quicksort_records({m_mod, *m_Data1, *m_Grid, m_type.Tb, Selectrange}, Clicked_column, direction);
}

void frmMast::mnuGoto_Click() { Goto_record({m_mod, *m_Data1, *m_Grid, m_type.Tb, Selectrange}); }

void frmMast::Menrefresh_Click() {
    step([&] { m_Data1->Refresh(); });
    m_firstPaint = -1;
    m_mod.Find_on_open = 0;
    Form_Paint();
}

// Columns are locked again after the reload, so the grid stays uneditable, and the controls are
// laid out again for the new columns.
void frmMast::Menreloadlayout_Click() {
    step([&] { m_Grid->LoadLayout(); });
    for (int i = 0; i < m_Grid->Columns().Count(); ++i) m_Grid->Columns(i).setLocked(true);
    Show_unknown_birth_years_empty(*m_Grid);
    Form_Resize();
}

void frmMast::Mensavelayout_Click() {
    try {
        // If saving fails, Layout_changed keeps its value, so closing asks to save again.
        m_Grid->setLayoutFileName(m_type.LayoutFile.trimmed());
        m_Grid->SaveLayout(kLayoutName);
        Layout_changed = 0;
    } catch (const std::exception& e) {
        Show_error_box(ErrorInfo::from(e), QStringLiteral("ERROR - Saving Layout"));
    }
}

void frmMast::Menprintform_Click() { Ask_print_form(this); }

void frmMast::mnuClose_Click() {
    // Closing the sub-window closes this widget as well, so closeEvent runs either way.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->close();
    else close();
}

// Inside a main window that window's report is shared. Otherwise one report is created on first
// use and kept for the life of this window.
report::Report& frmMast::Report() {
    if (frmMain* main = mainWindowOf(this)) return main->Report();
    if (!m_ownReport) m_ownReport = std::make_unique<report::Report>(this);
    return *m_ownReport;
}

void frmMast::mnuPrint_AboutToShow() {
    Report().DataFiles(0) = m_Data1->DatabaseName();
    Report().WindowTitle = QStringLiteral("The Master Index");
}

void frmMast::Menprtindex_Click() {
    // The pointer stays busy through the dialog and the printing, and comes back on any exit.
    ui::Hourglass busy;
    {
        Printrec dialog(m_mod, &Report().printer(), this);
        dialog.exec();
    }
    // Printrec_ok at -1 means the dialog was confirmed. Any other value prints nothing.
    if (m_mod.print.Printrec_ok == -1) Printmaster();
}

void frmMast::Menstyle_Click() {
    // While the styles window exists it is brought forward, never opened twice. Either way the
    // layout counts as changed.
    if (Styleswindow) {
        Styleswindow->raise();
        Styleswindow->activateWindow();
    } else {
        // The window styles this grid whether or not it stands in a main window.
        auto* styles = new frmStyles(this, [this](const QString&) { return m_Grid; });
        styles->Tag = m_type.Code;
        Styleswindow = styles;
        styles->show();
    }
    Layout_changed = -1;
}

void frmMast::Printmaster() {
    report::Report& r = Report();
    r.DataFiles(0) = m_Data1->DatabaseName();
    r.ReportFileName = QStringLiteral("msmasix.rpt");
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
        QString sql = QStringLiteral("Select * from ") + m_type.Tb;
        // For example, key 42 on table MasterIndex gives "Select * from MasterIndex where
        // uniquekey = 42".
        if (m_mod.print.Printrec_current == -1)
            sql += QStringLiteral(" where uniquekey = ") + textOf(rs->Fields(QStringLiteral("Uniquekey")).Value());
        // This comes after the current-record case, so when both flags are -1 the displayed
        // records win.
        if (m_mod.print.Printrec_displayed == -1) sql = source;
        db->QueryDefs(QStringLiteral("Report") + m_type.Tb).setSQL(sql);
    } catch (const dao::DaoError&) {
        // No saved query to print from, or no current entry: the print shows nothing.
        return;
    }
    // A preview value of 0 sends the report to the printer. Any other value shows it in a window.
    r.Destination = m_mod.print.Printrec_preview == 0 ? report::Output::Printer : report::Output::Window;
    if (r.PrintReport() != 0)
        qWarning("Index Listing: %s", qPrintable(r.LastErrorString()));   // nothing to show, as a missing report file
    // The repaint queues Form_Paint, which puts the pointer back. m_firstPaint is 0 here, so the
    // entries are not recounted.
    update();
}

void frmMast::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Form_Resize();
}

void frmMast::Form_Resize() {
    // Nothing is laid out while minimised, so that controls are not resized to the minimised size.
    if (isMinimized()) return;
    Lay_out_grid_window(this, m_menuBar, m_SSTab1, m_Grid, m_Data1);
}

void frmMast::keyReleaseEvent(QKeyEvent* event) {
    // Key releases anywhere in the window, not only in the grid, reach the function-key handler.
    Send_function_key(m_mod, grid::keyCode(event));
    QWidget::keyReleaseEvent(event);
}

void frmMast::closeEvent(QCloseEvent* event) {
    // The layout prompt comes first, while the grid still holds its layout. The close is always
    // accepted, so answering No never keeps the window open.
    Form_QueryUnload();
    step([&] { m_Data1->Unload(); });
    Form_Unload();
    event->accept();
}

void frmMast::Form_QueryUnload() {
    if (Layout_changed == 0) return;
    // vbDefaultButton2 makes No the default button, so Enter leaves the layout unsaved.
    if (ui::MsgBox(QStringLiteral("Do you want to save the Layout?"), ui::vbYesNo + ui::vbInformation + ui::vbDefaultButton2,
                   QStringLiteral("Layout has changed")) == ui::Answer::Yes)
        Mensavelayout_Click();
}

void frmMast::Form_Unload() {
    if (frmMain* main = mainWindowOf(this))
        if (QAction* index = main->Button(QStringLiteral("Index"))) index->setChecked(false);
}

frmMast* openMasterIndex(TallosMod& mod, QMdiArea* area) {
    // There is at most one index window. An open one is maximised and made active instead of
    // building another.
    for (QMdiSubWindow* sub : area->subWindowList())
        if (auto* open = qobject_cast<frmMast*>(sub->widget())) {
            sub->showMaximized();
            area->setActiveSubWindow(sub);
            return open;
        }
    auto* window = new frmMast(mod);
    // Form_Activate is the activation callback, so a pending Find_on_open search runs when the
    // window first becomes active.
    Show_area_window(window, area, [window] { window->Form_Activate(); });
    return window;
}

void registerMasterIndexWindow(WindowFactory& windows, TallosMod& mod, QMdiArea* area) {
    // The code argument is ignored. mod is captured by reference, so it must outlive the factory
    // entry.
    windows.add(QStringLiteral("frmMast"), [&mod, area](const QString&) -> QWidget* { return openMasterIndex(mod, area); });
}

}  // namespace core
