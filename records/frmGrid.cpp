// frmGrid: set-up and the window events of its own.

#include "records/frmGrid.h"
#include "core/PendingSave.h"
#include "records/ReportDesigner.h"
#include "core/Steps.h"

#include "core/DataErrorText.h"
#include "core/ErrorInfo.h"
#include "core/ErrorText.h"
#include "core/GridWindow.h"
#include "core/Messages.h"
#include "core/NameBoxes.h"
#include "core/TallosMod.h"
#include "core/WindowHelpers.h"
#include "core/frmMain.h"
#include "core/cby.h"
#include "dao/Constants.h"
#include "dao/Recordset.h"
#include "datactl/Constants.h"
#include "datactl/DataControl.h"
#include "grid/Grid.h"
#include "grid/GridErrors.h"
#include "grid/KeyCodes.h"
#include "report/Report.h"
#include "core/frmStyles.h"
#include "ui/Dialogs.h"
#include "ui/Twips.h"

#include <QAction>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QToolBar>

namespace records {

namespace {

// What a column's cell takes, said under a refusal of a value typed into it: the range of a
// quarter, else the kind of value its field holds. Empty when there is nothing more to say.
QString whatTheColumnTakes(const grid::Column& column) {
    // Falls back to the caption when no field is bound. That one name is both matched against
    // Quarter and put into the message.
    const QString name = column.DataField().isEmpty() ? column.Caption() : column.DataField();
    // The match ignores case and comes before the field type, so a Quarter column gets the range
    // sentence whatever type it holds.
    if (name.compare(QLatin1String("Quarter"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("The column Quarter takes 1 to 4 (or M, J, S or D for the quarter's month).");
    QString kind;
    // For example, a Long column bound to Year gives "The column Year takes a whole number."
    switch (column.fieldType()) {
    case dao::dbByte:
    case dao::dbInteger:
    case dao::dbLong: kind = QStringLiteral("a whole number"); break;
    case dao::dbCurrency:
    case dao::dbSingle:
    case dao::dbDouble: kind = QStringLiteral("a number"); break;
    case dao::dbDate: kind = QStringLiteral("a date"); break;
    case dao::dbBoolean: kind = QStringLiteral("Yes or No"); break;
    // Text, memo and any other type return empty, so Grid_Error adds no line.
    default: return {};
    }
    return QStringLiteral("The column %1 takes %2.").arg(name, kind);
}

}  // namespace

// Builds the window for the type read through rsControl: Master_control fills m_type and m_refused
// before load runs. m_Alldates is made in the initializer, so the body's calls find it.
frmGrid::frmGrid(core::TallosMod& mod, QWidget* parent)
    : RecordWindow(mod, QStringLiteral("frmGrid"), parent), m_Alldates(std::make_unique<core::cby>()) {
    Master_control();
    load();
}

// Takes the type as given and does not call Master_control, so rsControl is not read and m_refused
// keeps its initial value.
frmGrid::frmGrid(core::TallosMod& mod, const records::SourceTypeInfo& type, QWidget* parent)
    : RecordWindow(mod, QStringLiteral("frmGrid"), parent), m_Alldates(std::make_unique<core::cby>()) {
    m_type = type;
    load();
}

frmGrid::~frmGrid() = default;

void frmGrid::buildControls() {
    QMenu* file = m_menuBar->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    m_Menimport = file->addAction(QStringLiteral("Import"));
    m_Menimport->setObjectName(QStringLiteral("Menimport"));
    m_menGEDCOMimport = file->addAction(QStringLiteral("Import from GEDCOM"));
    m_menGEDCOMimport->setObjectName(QStringLiteral("menGEDCOMimport"));
    m_menGEDCOMexport = file->addAction(QStringLiteral("Export to GEDCOM"));
    m_menGEDCOMexport->setObjectName(QStringLiteral("menGEDCOMexport"));
    // The export window lives with the other exchange windows and opens by name on this window.
    QAction* menexport = file->addAction(QStringLiteral("Export"));
    menexport->setObjectName(QStringLiteral("Menexport"));
    connect(menexport, &QAction::triggered, this, [this] { core::step([&] { openOnOwnType(QStringLiteral("frmexport")); }); });
    m_Menaddon = file->addAction(QStringLiteral("Addon"));
    m_Menaddon->setObjectName(QStringLiteral("Menaddon"));
    QMenu* print = m_menuBar->addMenu(QStringLiteral("&Print"));
    print->setObjectName(QStringLiteral("mnuPrint"));
    m_Menprtindex = print->addAction(QStringLiteral("Index Report"));
    m_Menprtindex->setObjectName(QStringLiteral("Menprtindex"));
    m_Menprtdetail = print->addAction(QStringLiteral("Detail Report"));
    m_Menprtdetail->setObjectName(QStringLiteral("Menprtdetail"));
    QAction* design = print->addAction(QStringLiteral("Report Designer"));
    design->setObjectName(QStringLiteral("Mendesign"));
    // m_type.Code is read when the item is clicked, not when it is built.
    connect(design, &QAction::triggered, this, [this] { Open_report_designer(*this, m_type.Code); });
    addSelectItem("Menselect");
    addSortMenu("Mensort", "Menascending", "Mendescending", true);
    addGotoItem("Mengoto");

    QWidget* page = m_SSTab1->widget(0);
    // Hidden at first; Form_Resize moves it beside the data rectangle that layOut returns.
    m_cmdAbort = ui::make<QPushButton>(page, QStringLiteral("cmdAbort"), {7200, 5000, 1000, 360}, QStringLiteral("Abort"));
    m_cmdAbort->setVisible(false);

    makeDropDowns();
    buildCommands();
    buildIndexCheck();
}

void frmGrid::connectEvents() {
    // The GEDCOM windows live with the other exchange windows and open by name on this window.
    for (auto [action, name] : {std::pair{m_menGEDCOMimport, "Gedimp"}, std::pair{m_menGEDCOMexport, "Gedexp"}})
        connect(action, &QAction::triggered, this, [this, name] {
            core::step([&] {
                if (core::frmMain* main = core::mainWindowOf(this)) main->windows().openFor(QLatin1String(name), this);
            });
        });
    connect(m_Menimport, &QAction::triggered, this, [this] { Menimport_Click(); });
    grid::Grid* g = m_Grid;
    // Each grid event forwards to the handler of the same name; FetchCellTips drops its last flag.
    g->BeforeColUpdate = [this](int col, const QVariant& old, bool& cancel) { Grid_BeforeColUpdate(col, old, cancel); };
    g->AfterColUpdate = [this](int col) { Grid_AfterColUpdate(col); };
    g->AfterColEdit = [this](int col) { Grid_AfterColEdit(col); };
    g->OnAddNew = [this] { Grid_OnAddNew(); };
    g->BeforeInsert = [this](bool& cancel) { Grid_BeforeInsert(cancel); };
    g->AfterInsert = [this] { Grid_AfterInsert(); };
    g->BeforeUpdate = [this](bool& cancel) { Grid_BeforeUpdate(cancel); };
    g->AfterUpdate = [this] { Grid_AfterUpdate(); };
    g->AfterDelete = [this] { Grid_AfterDelete(); };
    g->ButtonClick = [this](int col) { Grid_ButtonClick(col); };
    g->FetchCellTips = [this](int col, long row, QString& tip, bool) { Grid_FetchCellTips(col, row, tip); };
    // The data control's Validate does nothing: every record rule belongs to the grid.
    m_Alldates->setErrorsHandler([this](int code, const QString& text) { Alldates_Errors(code, text); });
}

void frmGrid::Master_control() {
    core::step([&] {
        // With no control recordset, m_type stays as it was and nothing is refused.
        if (!m_mod.rsControl) return;
        m_type = records::Master_control(*m_mod.rsControl, m_mod.Data_folder, &m_refused);
    });
}

void frmGrid::Form_Load() {
    Adding_record = 0;
    reportRefused(m_refused);
    setWindowTitle(m_type.Mainsource);
    // The recordset opens on the query named after the type's table, so a table T gives TQuery.
    // This comes ahead of the layout and the column lookups below.
    openData1(m_type.Tb + QStringLiteral("Query"));
    openDropDownSources();
    m_SSTab1->setTabText(0, m_type.Description);
    loadGridLayout();
    // Both spellings are tried; column returns null for a name the layout lacks, and that name is
    // skipped.
    for (const char* name : {"Documentheld", "DocumentHeld", "Dateseen"})
        if (grid::Column* c = column(QString::fromLatin1(name))) c->setNumberFormat(QString());
    m_Grid->setTabAcrossSplits(true);
    m_Grid->setTabAction(grid::tabAlongRows);
    m_Grid->setWrapCellPointer(true);
    Layout_changed = 0;
    // Runs after loadGridLayout, on the loaded columns, and after Layout_changed is cleared.
    applyLayoutUpgrade();
    Selectrange.clear();

    // The detail item shows only for types with a detail report; type RD keeps both print items
    // under other captions.
    m_Menprtdetail->setVisible(!m_type.Detailreport.isEmpty());
    if (m_type.Code == QLatin1String("RD")) {
        m_Menprtindex->setText(QStringLiteral("My Interests"));
        m_Menprtdetail->setText(QStringLiteral("Members Interests"));
    }
    m_Menaddon->setVisible(!m_type.Addonprogram.isEmpty());
    m_menGEDCOMimport->setVisible(m_type.Code == QLatin1String("GD"));
    m_menGEDCOMexport->setVisible(m_type.Code == QLatin1String("GD"));

    // The date object learns the type's code before Set_date_options works on it.
    m_Alldates->setForm_code(m_type.Code);
    core::Set_date_options(m_mod, *m_Alldates);
}

void frmGrid::applyLayoutUpgrade() {
    const QString& code = m_type.Code;
    auto any = [&](std::initializer_list<const char*> codes) {
        for (const char* c : codes)
            if (code == QLatin1String(c)) return true;
        return false;
    };
    // Each upgrade reports or swallows its own failures; the load goes on either way.
    core::step([&] {
        // Only the first matching branch runs, so a code gets at most one upgrade path, and a code
        // not listed gets none.
        if (any({"C5", "C8"})) {
            Update_230_34();
        } else if (code == QLatin1String("SZ")) {
            // SZ first binds its Mothername column to the field of that name, in a step of its
            // own, then gets the same update as SX and SY.
            core::step([&] { m_Grid->Columns(QStringLiteral("Mothername")).setDataField(QStringLiteral("Mothername")); });
            Update_237_1();
        } else if (code == QLatin1String("FG")) {
            Update_234_1();
        } else if (any({"LA", "LB"})) {
            Update_236_1();
        } else if (any({"SX", "SY"})) {
            Update_237_1();
        } else if (code == QLatin1String("TY")) {
            Update_237_2();
        } else if (any({"RB", "RC"})) {
            Update_234_2();
        } else if (code == QLatin1String("PR")) {
            Update_250_1();
        } else if (code == QLatin1String("PY")) {
            Update_250_2();
        } else if (code == QLatin1String("NB")) {
            Update_251_1();
        }
    });
}

void frmGrid::activated() {
    // Runs on every activation, not just the first, so field widths are set again each time.
    core::step([&] { Setup_fields(); });
    core::step([&] {
        dao::Recordset* rs = m_Data1->Recordset();
        if (!rs) return;
        // Moving last then first leaves the recordset on its first row with every row read
        // through, so its record count is complete.
        rs->MoveLast();
        rs->MoveFirst();
    });
    if (m_mod.Find_on_open) core::step([&] { Auto_Search(); });
    // Opened, the window has the keys in its grid, in the current cell (the new row's first on an
    // empty table): what the user types first goes there, not to the tab around it. Later
    // activations leave the keys where the user had them.
    if (!m_opened) {
        m_opened = true;
        m_Grid->setFocus();
    }
}

void frmGrid::Setup_fields() {
    dao::Recordset* rs = m_Data1->Recordset();
    // Column 0 is skipped, and the loop does nothing when the data control has no recordset. Each
    // column is handled in its own step, apart from the rest.
    for (int i = 1; rs && i < m_Grid->Columns().Count(); ++i) {
        core::step([&] {
            grid::Column& c = m_Grid->Columns(i);
            const dao::Field& f = rs->Fields(c.DataField());
            switch (f.Type()) {
            case dao::dbText:
                // A text field's width is its size, so a 50-character field gives a data width of
                // 50. Memo gets 0 with wrapping.
                c.setDataWidth(static_cast<int>(f.Size()));
                c.setWrapText(true);
                break;
            case dao::dbMemo:
                c.setDataWidth(0);
                c.setWrapText(true);
                break;
            case dao::dbInteger:
                // Integer fields get a data width of 4 and the format #, so no decimal places
                // show.
                c.setDataWidth(4);
                c.setNumberFormat(QStringLiteral("#"));
                break;
            default:
                c.setDataWidth(0);
                break;
            }
        });
    }
    Clicked_column = 0;
}

void frmGrid::Auto_Search() {
    findSelectedKey();
    // Maximizes only when the window sits in an MDI subwindow that is not already maximized.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()); sub && !sub->isMaximized()) sub->showMaximized();
    core::Reset_pointer();
}

void frmGrid::Recordcount() {
    core::step([&] {
        dao::Recordset* rs = m_Data1->Recordset();
        if (!rs) return;
        rs->MoveLast();
        rs->MoveFirst();
    });
}

// Returns -1 when the column exists and 0 when Columns(name) throws. Setting the visibility to its
// own value only touches the column and changes nothing.
int frmGrid::Column_exists(const QString& name) {
    try {
        grid::Column& c = m_Grid->Columns(name);
        c.setVisible(c.Visible());
        return -1;
    } catch (const std::exception&) {
        return 0;   // no such column
    }
}

void frmGrid::Do_masterindex() {
    if (Masterindex_feed) Masterindex_feed(*this);
}

// Leaves response as it came. The message is the number, its data-error text and a newline; a
// too-few-parameters error adds a hint about the query.
void frmGrid::Data1_Error(int dataErr, int& /*response*/) {
    QString text = core::Str(dataErr) + QLatin1Char(' ') + core::dataErrorText(dataErr) + QLatin1Char('\n');
    if (dataErr == dao::errTooFewParameters) text += QStringLiteral("please check your resident query!");
    ui::MsgBox(text, ui::vbCritical, QStringLiteral("Data1 Error"));
}

void frmGrid::Grid_Error(int dataError, int& response) {
    // A row that could not be written leaves nothing to complete.
    m_pendingSave.reset();
    // A -1 swallows exactly one error, since the flag goes back to 0 at once.
    if (m_mod.Suppress_grid_error == -1) {
        response = datactl::vbDataErrContinue;
        m_mod.Suppress_grid_error = 0;
        return;
    }
    if (dataError == grid::kErrDeleteCancelled) {
        response = datactl::vbDataErrContinue;
        return;
    }
    if (response == datactl::vbDataErrDisplay) {
        // Set to continue before the box shows, so only this message appears for the error.
        response = datactl::vbDataErrContinue;
        // The number stands apart from the grid's text, which names the field and the value; a
        // line under it says what the column takes.
        QString text = core::Str(dataError) + QLatin1Char(' ') + m_Grid->ErrorText() + QLatin1Char('\n') +
                       QStringLiteral("Error in your data which must be corrected.");
        const int col = m_Grid->ErrorColumn();
        // The column line is added only for a conversion error whose column index lies inside the
        // grid; a negative or out-of-range index adds nothing.
        if (dataError == grid::kErrConversion && col >= 0 && col < m_Grid->Columns().Count())
            if (const QString takes = whatTheColumnTakes(m_Grid->Columns(col)); !takes.isEmpty())
                text += QLatin1Char('\n') + takes;
        // A row the engine could not write names its file (a full disk, a file made read-only).
        core::ErrorInfo error;
        error.file = m_Grid->ErrorFile();
        ui::MsgBox(error.withFile(text), ui::vbQuestion, QStringLiteral("Data validation"));
    }
}

// Ignores the code and text; any date error sets the out-year back to 0.
void frmGrid::Alldates_Errors(int, const QString&) { m_Alldates->setOutyear(0); }

void frmGrid::Form_Resize() {
    // Nothing is laid out while minimized. The Abort button goes to the right edge of the data
    // rectangle, level with its top, and stays put when layOut returns an empty one.
    if (isMinimized()) return;
    const QRect data = layOut();
    if (!data.isEmpty()) m_cmdAbort->move(data.x() + data.width(), data.y());
}

// A running index check holds the window; Abort stops it first.
bool frmGrid::mayClose() { return !m_checkRunning; }

// The base unload runs first. Then the module's changed flag is cleared and the date handler
// removed, so no later date error calls into this window.
void frmGrid::Form_Unload() {
    RecordWindow::Form_Unload();
    m_mod.Data_changed = 0;
    m_Alldates->setErrorsHandler({});
}

frmGrid* openGridWindow(core::TallosMod& mod, const QString& code, QMdiArea* area) {
    // An unknown code opens nothing and returns null. The window is built by the constructor that
    // reads its type through Master_control; code only decides whether it opens.
    if (!Find_record_type(mod, code)) return nullptr;
    auto* window = new frmGrid(mod);
    window->showInArea(area);
    return window;
}

}  // namespace records
