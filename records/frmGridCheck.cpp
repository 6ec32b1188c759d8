// frmGrid: the index check. Its walk (runIndexCheck) writes the highlighted records, or every record
// the window shows, again through the grid (with the cell rules, or with the save rules only), so
// that the grid's AfterUpdate runs the master-index feed for each of them; the Abort button stops it
// between records.

#include "records/frmGrid.h"
#include "records/rules/RuleTables.h"
#include "core/Steps.h"

#include "core/Indexnames.h"
#include "core/Messages.h"
#include "core/cby.h"
#include "core/TallosMod.h"
#include "core/WindowHelpers.h"
#include "dao/Field.h"
#include "dao/Constants.h"
#include "dao/Recordset.h"
#include "dao/Workspace.h"
#include "datactl/DataControl.h"
#include "grid/Column.h"
#include "grid/Grid.h"
#include "ui/Dialogs.h"
#include "ui/Pointer.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScopeGuard>

#include <utility>

namespace records {

namespace {

// Runs `work` (a box over the grid, or the events of a pump) with the grid painting meanwhile,
// during a walk as outside one, scrolled to the record the walk has reached.
template <class Work>
void showingGrid(grid::Grid* grid, Work&& work) {
    const bool painting = grid->updatesEnabled();
    grid->setUpdatesEnabled(true);
    const auto restore = qScopeGuard([&] { grid->setUpdatesEnabled(painting); });
    grid->showCurrentRow();
    work();
}

// A whole-name column that is empty: its rule would empty the forename and surname columns it
// fills, and so erase names that a record keeps in those columns alone.
bool emptyWholeName(const grid::Column& c) {
    using rules::NameRule;
    const rules::NameColumnRule* rule = rules::nameColumnRule(c.DataField());
    return rule && (rule->rule == NameRule::SplitInto || rule->rule == NameRule::SplitIntoIfPresent) &&
           core::trimBlanks(c.Text()).isEmpty();
}

}  // namespace

void frmGrid::buildIndexCheck() {
    QMenu* file = m_menuBar->findChild<QMenu*>(QStringLiteral("mnuFile"));
    if (!file) return;
    m_menindex = new QMenu(QStringLiteral("Index Check"), file);
    m_menindex->setObjectName(QStringLiteral("menindex"));
    m_menindexwith = m_menindex->addAction(QStringLiteral("With Record Validation"));
    m_menindexwith->setObjectName(QStringLiteral("menindexwith"));
    m_menindexwith->setCheckable(true);
    m_menindexwithout = m_menindex->addAction(QStringLiteral("No Record Validation"));
    m_menindexwithout->setObjectName(QStringLiteral("menindexwithout"));
    m_menindexwithout->setCheckable(true);
    // The entry stands before Close, where there is one.
    QAction* close = nullptr;
    for (QAction* a : file->actions())
        if (a->objectName() == QLatin1String("Menclose")) close = a;
    file->insertMenu(close, m_menindex);

    connect(m_menindex, &QMenu::aboutToShow, this, [this] {
        // Refused, the entry closes again once the box is answered.
        if (!Menindex_Click()) QMetaObject::invokeMethod(m_menindex, &QMenu::hide, Qt::QueuedConnection);
    });
    connect(m_menindexwith, &QAction::triggered, this, [this] { menindexwith_Click(); });
    connect(m_menindexwithout, &QAction::triggered, this, [this] { menindexwithout_Click(); });
    connect(m_cmdAbort, &QPushButton::clicked, this, [this] { CMDabort_Click(); });

    QAction* show = m_menuBar->addAction(QStringLiteral("Show &Names"));
    show->setObjectName(QStringLiteral("MenShow"));
    connect(show, &QAction::triggered, this, [this] { MenShow_Click(); });
}

void frmGrid::MenShow_Click() {
    core::step([&] { m_mod.Selected_key = m_Grid->Columns(QStringLiteral("Uniquekey")).Value().toInt(); });
    m_mod.Selected_formcode = m_type.Code;
    core::Indexnames names(m_mod, this);
    names.exec();
}

bool frmGrid::Menindex_Click() {
    bool editing = false;
    core::step([&] {
        const dao::Recordset* rs = m_Data1->Recordset();
        editing = rs && rs->EditMode() != dao::dbEditNone;
    });
    if (editing || m_Grid->DataChanged()) {
        ui::MsgBox(QStringLiteral("Record currently being updated please Save first!"), ui::vbExclamation,
                   QStringLiteral("Index Check Cannot Proceed"));
        return false;
    }
    m_menindexwith->setChecked(false);
    m_menindexwithout->setChecked(false);
    return true;
}

void frmGrid::menindexwith_Click() { startIndexCheck(m_menindexwith, m_menindexwithout); }

void frmGrid::menindexwithout_Click() { startIndexCheck(m_menindexwithout, m_menindexwith); }

void frmGrid::startIndexCheck(QAction* chosen, QAction* other) {
    if (m_checkRunning) return;   // the event pump of a running check let the menu through
    chosen->setChecked(true);
    other->setChecked(false);
    m_mod.Cancel_flag = 0;
    if (core::Ask_index_check() != ui::Answer::Yes) return;
    Check_index();
}

void frmGrid::CMDabort_Click() { m_mod.Abort_flag = -1; }

void frmGrid::Check_index() {
    if (m_checkRunning) return;
    m_checkRunning = true;
    const auto running = qScopeGuard([this] { m_checkRunning = false; });
    const auto closing = qScopeGuard([this] {
        m_cmdAbort->setVisible(false);
        core::Reset_pointer();
        m_mod.Cancel_flag = 0;
        m_mod.Abort_flag = 0;
        m_menindexwith->setChecked(false);
        m_menindexwithout->setChecked(false);
    });
    if (m_Grid->rowCountOfRecords() == 0) return;
    core::Set_hourglass();
    m_cmdAbort->setVisible(true);
    m_Grid->setUpdatesEnabled(false);
    const auto painting = qScopeGuard([this] {
        m_Grid->setUpdatesEnabled(true);
        m_Grid->showCurrentRow();
    });
    runIndexCheck(*this);
}

bool frmGrid::checkFirst() {
    m_checkRows.clear();
    m_checkRow = -1;
    grid::SelBookmarks& marks = m_Grid->SelBookmarks();
    if (!m_importedRows.isEmpty()) m_checkRows = m_importedRows;
    else
        for (int i = 0; i < marks.Count(); ++i) m_checkRows.append(marks.Item(i));
    return m_checkRows.isEmpty() ? RecordWindow::checkFirst() : checkNext();
}

bool frmGrid::checkNext() {
    if (!m_checkRows.isEmpty()) {
        // A highlighted row gone meanwhile is passed over.
        while (++m_checkRow < m_checkRows.size()) {
            bool placed = false;
            core::step([&] {
                m_Grid->setBookmark(m_checkRows.at(m_checkRow));
                placed = true;
            });
            if (placed) return true;
        }
        return false;
    }
    return RecordWindow::checkNext();
}

void frmGrid::checkDone() {
    if (!m_checkRows.isEmpty()) core::step([&] { m_Grid->ReBind(); });
    m_checkRows.clear();
    RecordWindow::checkDone();
}

// The grid paints only here, showing the record the walk has reached; between times its moves
// from row to row neither scroll nor repaint it.
void frmGrid::showWalk(const std::function<void()>& work) { showingGrid(m_Grid, work); }

int& frmGrid::checkAbortFlag() { return m_mod.Abort_flag; }

void frmGrid::checkRecord() {
    dao::Recordset* rs = m_Data1->Recordset();
    try {
        if (!rs) return;
        // The grid's current row is the record of the data control, in step with it.
        if (rs->AbsolutePosition() >= 0 && m_Grid->Row() != rs->AbsolutePosition()) m_Grid->setRow(rs->AbsolutePosition());
        rs->Edit();
        const QVariant key = rs->Fields(QStringLiteral("Uniquekey")).Value();
        if (key.isNull() || key.toString().isEmpty()) {
            // Given through the grid, which writes its row over the record's fields.
            m_Grid->Columns(QStringLiteral("Uniquekey")).setValue(m_mod.Next_uniquekey());
        }
        if (!m_menindexwithout->isChecked()) {
            for (int i = 0; i < m_Grid->Columns().Count(); ++i) {
                m_mod.Suppress_grid_error = -1;
                const grid::Column& c = m_Grid->Columns(i);
                if (!c.Visible() || !c.AllowFocus() || c.DataField() == QLatin1String("Quarter") || c.DataWidth() <= 0)
                    continue;
                if (emptyWholeName(c)) continue;
                Grid_AfterColEdit(i, true);
                Grid_AfterColUpdate(i);
            }
        }
        // The row is written even when no rule changed a cell, so every record is fed again.
        m_Grid->setDataChanged(true);
        if (m_menindexwithout->isChecked()) {
            bool cancel = false;
            Grid_BeforeUpdate(cancel);
        }
        m_mod.Suppress_grid_error = -1;
        m_Grid->Update();
        m_mod.Suppress_grid_error = 0;
    } catch (const std::exception& e) {
        m_mod.Suppress_grid_error = 0;
        showingGrid(m_Grid, [&] {
            core::Show_error_box(core::ErrorInfo::from(e), QStringLiteral("Index Check Error"), ui::vbInformation);
        });
        // The stored values come back into the grid and the record's changes are dropped.
        core::step([&] { m_Grid->setDataChanged(false); });
        core::step([&] {
            if (rs && rs->EditMode() != dao::dbEditNone) rs->CancelUpdate();
        });
        core::step([&] { m_Data1->UpdateControls(); });
    }
}

void frmGrid::Menimport_Click() {
    if (m_checkRunning) return;
    m_importedKeys.clear();
    core::step([&] { openOnOwnType(QStringLiteral("frmimport")); });
    QDir::setCurrent(m_mod.Data_folder);
    core::step([&] { m_Data1->Refresh(); });
    if (m_mod.Data_changed != 0) Check_imported();
    m_mod.Data_changed = 0;
}

void frmGrid::Check_imported() {
    const QSet<std::int32_t> keys = std::exchange(m_importedKeys, {});
    dao::Recordset* rs = m_Data1->Recordset();
    if (keys.isEmpty() || !rs || m_checkRunning) return;
    grid::SelBookmarks& marks = m_Grid->SelBookmarks();
    marks.Clear();
    // The imported rows are found in one pass over the window's records, which for a large table
    // takes a while of its own: the window shows Abort and takes events meanwhile, as the check
    // that follows does.
    QList<QByteArray> imported;
    bool stopped = false;
    {
        m_checkRunning = true;
        const auto closing = qScopeGuard([this] {
            m_checkRunning = false;
            m_cmdAbort->setVisible(false);
            core::Reset_pointer();
            m_mod.Abort_flag = 0;
        });
        m_mod.Abort_flag = 0;
        m_cmdAbort->setVisible(true);
        core::Set_hourglass();
        core::step([&] {
            datactl::DataControl::Hold hold(m_Data1);
            const int key = rs->Fields().indexOf(QStringLiteral("Uniquekey"));
            if (key < 0) return;
            imported.reserve(keys.size());
            QElapsedTimer sincePump;
            for (rs->MoveFirst(); !rs->isEOF(); rs->MoveNext()) {
                if (keys.contains(rs->Fields(key).Value().toInt())) imported.append(rs->Bookmark());
                if (!sincePump.isValid() || sincePump.elapsed() >= checkPumpMilliseconds()) {
                    ui::DoEvents();
                    sincePump.start();
                }
                if (m_mod.Abort_flag == -1) {
                    m_mod.Abort_flag = 0;
                    if (core::Ask_sure() == ui::Answer::Yes) {
                        stopped = true;
                        break;
                    }
                }
            }
            rs->MoveFirst();
        });
    }
    // The check walks them as it walks highlighted rows, in the table's order.
    if (!stopped && !imported.isEmpty()) {
        m_importedRows = std::move(imported);
        const auto done = qScopeGuard([this] { m_importedRows.clear(); });
        Check_index();
    }
    core::step([&] { m_Grid->Refresh(); });
}

}  // namespace records
