// RecordWindow: the skeleton every record window stands on (set-up, activation, close protocol,
// layout, Select, Sort, Goto, Style) and the record commands of the Edit menu.

#include "records/RecordWindow.h"

#include "core/Updateit.h"

#include "core/ErrorInfo.h"
#include "core/ErrorText.h"
#include "core/NameBoxes.h"
#include "core/GridWindow.h"
#include "core/MasterIndex.h"
#include "core/Messages.h"
#include "core/Steps.h"
#include "core/TallosMod.h"
#include "core/WindowFactory.h"
#include "core/WindowHelpers.h"
#include "core/frmMain.h"
#include "core/frmStyles.h"
#include "dao/DaoError.h"
#include "dao/Recordset.h"
#include "datactl/Constants.h"
#include "datactl/DataControl.h"
#include "datactl/ReportedError.h"
#include "grid/Column.h"
#include "grid/DropDown.h"
#include "grid/Grid.h"
#include "grid/KeyCodes.h"
#include "report/Report.h"
#include "ui/Dialogs.h"
#include "ui/Twips.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMenu>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScopeGuard>
#include <QTabWidget>

namespace records {

const QString RecordWindow::kLayoutQuestion = QStringLiteral("Do you want to save the Layout?");
const QString RecordWindow::kLayoutQuestionTitle = QStringLiteral("Layout has changed");

namespace {

// Measures of the window's controls, in twips.
constexpr int kGridTop = 120;
constexpr int kData1Width = 5400;

constexpr int kKeyDeleteCommand = 43;   // stored by Delete so that the grid's own event does not ask again

}  // namespace

RecordWindow::RecordWindow(core::TallosMod& mod, const QString& objectName, QWidget* parent)
    : QWidget(parent), m_mod(mod) {
    setObjectName(objectName);
    setAttribute(Qt::WA_DeleteOnClose);
    m_menuBar = new QMenuBar(this);
    m_menuBar->setObjectName(QStringLiteral("menuBar"));
    m_SSTab1 = ui::make<QTabWidget>(this, QStringLiteral("SSTab1"), {50, 0, 9000, 6000});
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("SSTab1(0)"));
    m_SSTab1->addTab(page, QString());
    m_Grid = ui::make<grid::Grid>(page, QStringLiteral("Grid"), {50, kGridTop, 8800, 4800});
    m_Data1 = ui::make<datactl::DataControl>(page, QStringLiteral("Data1"), {1800, 5000, kData1Width, 360});
    m_Data1->resize(m_Data1->width(), m_Data1->sizeHint().height());
    m_Grid->setDataSource(m_Data1);
    core::Follow_page_resize(m_SSTab1, [this] { Form_Resize(); });
}

RecordWindow::~RecordWindow() = default;

bool Find_record_type(core::TallosMod& mod, const QString& code) {
    if (mod.Find_control_row(code)) return true;
    ui::MsgBox(QStringLiteral("The record type ") + code + QStringLiteral(" has no row in the record-type table."), ui::vbCritical,
               QStringLiteral("Record Type Error"));
    return false;
}

void RecordWindow::reportRefused(const QStringList& refused) {
    for (const QString& name : refused) ui::MsgBox(name, ui::vbCritical, QStringLiteral("Record Type Error"));
}

void RecordWindow::openDropDownSources() {
    bindDropDownSources();
    core::step([&] { m_Data2->Refresh(); });
    core::step([&] { m_Data3->Refresh(); });
}

void RecordWindow::bindDropDownSources() {
    m_Data2->setDatabaseName(m_mod.Data_folder + QStringLiteral("Deruzir.mdb"));
    m_Data3->setDatabaseName(m_mod.Data_folder + m_mod.Master_db_name);
}

void RecordWindow::makeDropDowns() {
    m_Data2 = ui::make<datactl::DataControl>(this, QStringLiteral("Data2"), {0, 0, 1200, 360});
    m_Data2->setRecordSource(QStringLiteral("Correspondents"));
    m_Data2->setVisible(false);
    m_Data3 = ui::make<datactl::DataControl>(this, QStringLiteral("Data3"), {0, 0, 1200, 360});
    m_Data3->setRecordSource(QStringLiteral("Counties"));
    m_Data3->setVisible(false);
    auto* correspondents = new grid::DropDown(this);
    correspondents->setObjectName(QStringLiteral("TDBcorrespondent"));
    correspondents->setDataField(QStringLiteral("Reference"));
    correspondents->setDataSource(m_Data2);
    auto* counties = new grid::DropDown(this);
    counties->setObjectName(QStringLiteral("TDBcounty"));
    counties->setDataField(QStringLiteral("CountyCode"));
    counties->setDataSource(m_Data3);
    m_Grid->addDropDown(correspondents);
    m_Grid->addDropDown(counties);
    // A source not opened with the window (bindDropDownSources) opens when its list is first needed;
    // one that cannot be opened leaves the list empty, as at load.
    for (grid::DropDown* list : {correspondents, counties}) {
        list->BeforeList = [list] {
            datactl::DataControl* data = list->DataSource();
            if (data && !data->Recordset() && !data->DatabaseName().isEmpty()) core::step([&] { data->Refresh(); });
        };
    }
}

void RecordWindow::load() {
    buildControls();
    connectBaseEvents();
    connectEvents();
    Form_Load();
    m_loaded = true;
}

void RecordWindow::connectBaseEvents() {
    grid::Grid* g = m_Grid;
    g->Error = [this](int dataError, int& response) { Grid_Error(dataError, response); };
    g->HeadClick = [this](int col) { Clicked_column = col; };
    g->ColResize = [this](int, bool&) { Layout_changed = -1; };
    g->RowResize = [this](bool&) { Layout_changed = -1; };
    g->KeyUp = [this](int& keyCode, int) { core::Send_function_key(m_mod, keyCode); };
    m_Data1->Reposition = [this] { Data1_Reposition(); };
    m_Data1->Error = [this](int dataErr, int& response) { Data1_Error(dataErr, response); };
    m_Data1->Validate = [this](int& action, bool& save) { Data1_Validate(action, save); };
}

void RecordWindow::openData1(const QString& recordSource) {
    try {
        m_Data1->setDatabaseName(m_type.Database);
        m_Data1->setRecordSource(recordSource);
        if (!m_type.Database.isEmpty()) m_Data1->Refresh();
    } catch (const dao::DaoError& e) {
        int response = datactl::vbDataErrDisplay;
        const datactl::ReportingError reporting(e);
        Data1_Error(e.number, response);
    }
}

void RecordWindow::loadGridLayout() {
    core::step([&] {
        m_Grid->setLayoutFileName(m_type.LayoutFile);
        m_Grid->setLayoutName(layoutName());
        m_Grid->LoadLayout();   // a layout that cannot be read leaves one column per field
    });
    m_Grid->setCellTipsDelay(4000);
    core::step([&] { m_Grid->Styles(QStringLiteral("Heading")).setWrapText(true); });
}

void RecordWindow::saveLayout() {
    try {
        m_Grid->setLayoutFileName(m_type.LayoutFile.trimmed());
        m_Grid->SaveLayout(layoutName());
        Layout_changed = 0;
    } catch (const std::exception& e) {
        core::Show_error_box(core::ErrorInfo::from(e), QStringLiteral("ERROR - Saving Layout"));
    }
}

void RecordWindow::findSelectedKey() {
    m_mod.Find_on_open = 0;
    core::step([&] {
        dao::Recordset* rs = m_Data1->Recordset();
        if (!rs) return;
        rs->FindFirst(QStringLiteral("Uniquekey = %1").arg(m_mod.Selected_key));
        if (rs->NoMatch()) rs->MoveFirst();
    });
}

// ---- Activation, events ----

bool RecordWindow::event(QEvent* e) {
    // A window of its own becomes active here; inside the main window's area showInArea follows
    // the area's activation instead.
    if (e->type() == QEvent::WindowActivate && isWindow() && m_loaded) Form_Activate();
    return QWidget::event(e);
}

void RecordWindow::Form_Activate() {
    if (m_activating) return;   // a box shown from here re-activates the window
    ++m_activating;
    const auto activating = qScopeGuard([this] { --m_activating; });
    activated();
}

void RecordWindow::showInArea(QMdiArea* area) {
    core::Show_area_window(this, area, [this] { Form_Activate(); });
}

void RecordWindow::Data1_Reposition() { core::Show_record_counter(*m_Data1); }

void RecordWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Form_Resize();
}

void RecordWindow::Form_Resize() {
    if (isMinimized()) return;
    layOut();
}

QRect RecordWindow::layOut() { return core::Lay_out_grid_window(this, m_menuBar, m_SSTab1, m_Grid, m_Data1); }

void RecordWindow::keyReleaseEvent(QKeyEvent* event) {
    core::Send_function_key(m_mod, grid::keyCode(event));
    QWidget::keyReleaseEvent(event);
}

void RecordWindow::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    // What follows a paint runs once the paint is over, never inside it.
    QMetaObject::invokeMethod(this, [this] { Form_Paint(); }, Qt::QueuedConnection);
}

void RecordWindow::Form_Paint() { core::Reset_pointer(); }

// ---- Closing ----

void RecordWindow::closeEvent(QCloseEvent* event) {
    if (!mayClose()) {
        event->ignore();
        return;
    }
    Form_QueryUnload();
    if (!unloadData1()) {
        event->ignore();
        return;
    }
    Form_Unload();
    event->accept();
}

void RecordWindow::Form_QueryUnload() {
    if (Layout_changed == 0) return;
    if (ui::MsgBox(kLayoutQuestion, ui::vbYesNo + ui::vbInformation + ui::vbDefaultButton2, kLayoutQuestionTitle) ==
        ui::Answer::Yes)
        saveLayout();
}

bool RecordWindow::unloadData1() {
    // Changes of the record are saved, dropped or kept with the window open as the question on
    // leaving decides (Data1_Validate).
    bool left = false;
    core::step([&] { left = m_Data1->Unload(); });
    return left;
}

bool RecordWindow::leavesRecord(int action) {
    switch (action) {
    case datactl::vbDataActionMoveFirst:
    case datactl::vbDataActionMovePrevious:
    case datactl::vbDataActionMoveNext:
    case datactl::vbDataActionMoveLast:
    case datactl::vbDataActionUnload:
        return true;
    default:
        return false;
    }
}

void RecordWindow::Data1_Validate(int& action, bool& save) {
    if (!save || !leavesRecord(action)) return;
    // Saved, or to be dropped: the data control has nothing left to write.
    if (leaveRecord(*this, action == datactl::vbDataActionUnload)) save = false;
    else action = datactl::vbDataActionCancel;
}

bool RecordWindow::leaveForCommand() {
    if (!hasUnsavedChanges()) return true;
    // As a move to the first record would leave it: the question, then the changes written or
    // dropped by the data control as the answer says.
    bool left = false;
    core::step([&] { left = m_Data1->validateMove(datactl::vbDataActionMoveFirst, nullptr); });
    return left;
}

bool RecordWindow::hasUnsavedChanges() const { return m_Data1->hasChanges(); }

bool RecordWindow::saveOnLeaving() {
    bool written = false;
    core::step([&] { written = !m_Grid->hasPendingChanges() || m_Grid->writePendingChanges(); });
    return written;
}

void RecordWindow::Form_Unload() {
    // The toolbar button that opened the record group comes up again.
    core::step([&] { core::Release_toolbar_button(this, m_mod); });
}

// ---- Menus ----

QAction* RecordWindow::addMenuItem(QMenu* menu, const char* caption, const char* name, std::function<void()> handler,
                                   const QKeySequence& key) {
    QAction* a = menu->addAction(QString::fromLatin1(caption));
    a->setObjectName(QString::fromLatin1(name));
    connect(a, &QAction::triggered, this, std::move(handler));
    if (!key.isEmpty()) {
        a->setShortcut(key);
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(a);
    }
    return a;
}

void RecordWindow::markChosen(const QList<QAction*>& items, QAction* chosen) {
    for (QAction* a : items) {
        a->setCheckable(a == chosen);
        a->setChecked(a == chosen);
    }
}

QList<QAction*> RecordWindow::addRecordCommands(QMenu* edit, const char* saveCaption, const char* saveName) {
    return {
        addMenuItem(edit, "&New", "Mennew", [this] { newRecord(); }, QKeySequence(Qt::CTRL | Qt::Key_N)),
        addMenuItem(edit, saveCaption, saveName, [this] { saveChanges(); }, QKeySequence(Qt::CTRL | Qt::Key_S)),
        addMenuItem(edit, "&Undo", "Menundo", [this] { undoChanges(); }, QKeySequence(Qt::CTRL | Qt::Key_U)),
        addMenuItem(edit, "&Delete", "Mendelete", [this] { deleteRecord(); }),
    };
}

void RecordWindow::addSelectItem(const char* name) {
    QAction* select = m_menuBar->addAction(QStringLiteral("&Select"));
    select->setObjectName(QString::fromLatin1(name));
    connect(select, &QAction::triggered, this, [this] { Select(); });
}

void RecordWindow::addSortMenu(const char* name, const char* ascending, const char* descending, bool onlyWithRecords) {
    QMenu* sort = m_menuBar->addMenu(QStringLiteral("S&ort"));
    sort->setObjectName(QString::fromLatin1(name));
    const auto sorter = [this, onlyWithRecords](const char* direction) {
        return [this, onlyWithRecords, direction] {
            if (!onlyWithRecords || m_Grid->rowCountOfRecords() > 0) Quicksort(QString::fromLatin1(direction));
        };
    };
    addMenuItem(sort, "Ascending", ascending, sorter("ASC"), QKeySequence(Qt::CTRL | Qt::Key_A));
    addMenuItem(sort, "Descending", descending, sorter("DESC"), QKeySequence(Qt::CTRL | Qt::Key_D));
}

void RecordWindow::addGotoItem(const char* name) {
    QAction* go = m_menuBar->addAction(QStringLiteral("&Goto"));
    go->setObjectName(QString::fromLatin1(name));
    connect(go, &QAction::triggered, this, [this] { Goto(); });
}

void RecordWindow::Select() {
    if (!leaveForCommand()) return;
    Select_cancel = core::Select_records({m_mod, *m_Data1, *m_Grid, m_type.Tb, Selectrange}, this);
}

void RecordWindow::Quicksort(const QString& direction) {
    if (!leaveForCommand()) return;
    core::Quicksort_records({m_mod, *m_Data1, *m_Grid, m_type.Tb, Selectrange}, Clicked_column, direction);
}

void RecordWindow::Goto() {
    if (!leaveForCommand()) return;
    core::Goto_record({m_mod, *m_Data1, *m_Grid, m_type.Tb, Selectrange});
}

void RecordWindow::Menstyle_Click() {
    if (Styleswindow) {
        Styleswindow->raise();
        Styleswindow->activateWindow();
    } else {
        // The window styles this grid whether or not it stands in a main window.
        auto* styles = new core::frmStyles(this, [this](const QString&) { return m_Grid; });
        styles->Tag = m_type.Code;
        Styleswindow = styles;
        styles->show();
    }
    Layout_changed = -1;
}

void RecordWindow::closeWindow() {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->close();
    else close();
}

report::Report& RecordWindow::Report() {
    if (core::frmMain* main = core::mainWindowOf(this)) return main->Report();
    if (!m_ownReport) m_ownReport = std::make_unique<report::Report>(this);
    return *m_ownReport;
}

// ---- Record commands ----

dao::Recordset* RecordWindow::record() const { return m_Data1 ? m_Data1->currentRecordset() : nullptr; }

core::NameOptions RecordWindow::nameOptions() const { return core::Name_options(m_mod); }

int& RecordWindow::checkAbortFlag() { return m_mod.Cancel_flag; }

namespace {

// Moves the recordset and tells whether it stands on a record. A move that fails ends the walk
// rather than writing the same record for ever.
bool movedOntoRecord(dao::Recordset* rs, void (dao::Recordset::*move)()) {
    if (!rs) return false;
    bool atEnd = true;
    core::step([&] {
        (rs->*move)();
        atEnd = rs->isEOF();
    });
    return !atEnd;
}

}  // namespace

bool RecordWindow::checkFirst() { return movedOntoRecord(record(), &dao::Recordset::MoveFirst); }

bool RecordWindow::checkNext() { return movedOntoRecord(record(), &dao::Recordset::MoveNext); }

void RecordWindow::checkDone() {
    core::step([&] {
        if (dao::Recordset* rs = record()) rs->MoveFirst();
    });
}

void RecordWindow::newRecord() {
    // The row being changed is written (or the user stays on it) before the recordset moves:
    // following the move, the grid would drop its edits.
    if (!leaveForCommand()) return;
    Adding_record = -1;
    core::step([&] { m_Data1->Recordset()->MoveLast(); });
    core::step([&] { m_Grid->setRow(m_Grid->rowCountOfRecords()); });
    core::step([&] { toFirstEditableColumn(); });
    m_Grid->setFocus();
}

void RecordWindow::toFirstEditableColumn() {
    for (int i = 0; i < m_Grid->Columns().Count(); ++i) {
        const grid::Column& c = m_Grid->Columns(i);
        if (c.Visible() && c.AllowFocus() && !c.Locked()) {
            m_Grid->setCol(i);
            return;
        }
    }
}

bool RecordWindow::saveChanges() {
    bool saved = false;
    try {
        m_Grid->Update();
        m_Grid->setFocus();
        Adding_record = 0;
        saved = true;
    } catch (const dao::DaoError& e) {
        if (e.number != kNoMessageError)
            ui::MsgBox(core::ErrorInfo::from(e).withFile(core::standardErrorText(e.number)), ui::vbCritical,
                       QStringLiteral("An update error has occurred."));
    }
    core::Reset_pointer();
    return saved;
}

void RecordWindow::undoChanges() {
    if (core::Ask_restore() == ui::Answer::No) return;
    core::step([&] {
        if (m_Grid->EditActive()) m_Grid->setEditActive(false);
    });
    core::step([&] { m_Grid->setDataChanged(false); });
    core::step([&] { m_Data1->UpdateControls(); });
    Adding_record = 0;
    core::step([&] { m_Grid->setLeftCol(0); });
    core::Reset_pointer();
}

void RecordWindow::multipleUpdate(const std::function<void()>& check) {
    if (!leaveForCommand()) return;
    m_mod.Query_database = m_Data1->DatabaseName();
    m_mod.Query_table = m_type.Tb;
    {
        ++m_ownDialogOpen;
        const auto closed = qScopeGuard([this] { --m_ownDialogOpen; });
        core::step([&] {
            core::Updateit dialog(m_mod, this);
            dialog.exec();
        });
    }
    if (m_mod.Data_changed != 0) {
        core::step([&] { m_Data1->Refresh(); });
        check();
    }
    m_mod.Data_changed = 0;
}

void RecordWindow::openOnOwnType(const QString& window) {
    if (!m_mod.Find_control_row(m_type.Code)) return;
    ++m_ownDialogOpen;
    const auto closed = qScopeGuard([this] { --m_ownDialogOpen; });
    if (core::frmMain* main = core::mainWindowOf(this)) main->windows().openFor(window, this);
}

void RecordWindow::deleteIndexEntries() {
    const QVariant key = m_Grid->Columns(QStringLiteral("Uniquekey")).Value();
    if (!key.isNull()) core::Delete_master_entries(m_mod, key.toInt());
}

void RecordWindow::deleteRecord() {
    Last_keycode = kKeyDeleteCommand;
    if (m_Grid->rowCountOfRecords() == 0) return;
    grid::SelBookmarks& marks = m_Grid->SelBookmarks();
    if (marks.Count() > 0) {
        if (ui::MsgBox(QStringLiteral("Do you want to delete highlighted records?"), ui::vbYesNo | ui::vbQuestion,
                       QStringLiteral("Delete Confirmation")) == ui::Answer::Yes) {
            QList<QByteArray> rows;
            for (int i = 0; i < marks.Count(); ++i) rows.append(marks.Item(i));
            for (const QByteArray& row : rows) {
                core::step([&] {
                    m_Grid->setBookmark(row);
                    deleteIndexEntries();
                    m_Grid->Delete();
                });
            }
            core::step([&] { marks.Clear(); });
            core::step([&] { m_Grid->ReBind(); });
        }
        core::step([&] { m_Grid->Refresh(); });
        m_Grid->setFocus();
        return;
    }
    if (core::Ask_delete() != ui::Answer::Yes) return;
    core::step([&] { deleteIndexEntries(); });
    core::step([&] { m_Grid->Delete(); });
    core::step([&] { m_Grid->Refresh(); });
    m_Grid->setFocus();
}

void RecordWindow::duplicateRecord() {
    grid::SelBookmarks& marks = m_Grid->SelBookmarks();
    if (marks.Count() == 0) {
        // Which row to copy is told by highlighting it; without one the user is told so.
        ui::MsgBox(QStringLiteral("No Record Selected"), ui::vbQuestion, QStringLiteral("Duplicate Confirmation"));
        return;
    }
    if (ui::MsgBox(QStringLiteral("Do you want to duplicate this record?"), ui::vbYesNo | ui::vbQuestion,
                   QStringLiteral("Duplicate Confirmation")) != ui::Answer::Yes)
        return;
    QApplication::processEvents();
    // The row copied is the highlighted one (the first highlighted when there are several), not
    // whichever row the cursor happens to be on.
    const int count = m_Grid->Columns().Count();
    QVariantList values;
    core::step([&] { m_Grid->setBookmark(marks.Item(0)); });
    for (int i = 1; i < count; ++i) {
        QVariant v;
        core::step([&] { v = m_Grid->Columns(i).Value(); });
        values.append(v);
    }
    core::step([&] { m_Grid->Refresh(); });
    core::step([&] { m_Grid->setRow(m_Grid->rowCountOfRecords()); });
    for (int i = 1; i < count; ++i) {
        core::step([&] {
            grid::Column& c = m_Grid->Columns(i);
            const QVariant& v = values.at(i - 1);
            if (v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty())) return;
            c.setValue(v);
        });
    }
    core::step([&] { m_Grid->Columns(QStringLiteral("Uniquekey")).setValue(m_mod.Next_uniquekey()); });
    core::step([&] { m_Grid->Update(); });
    core::step([&] { m_Grid->Refresh(); });
}

}  // namespace records
