// frmGrid: the Edit menu (the record commands New, Save, Undo, Delete and Duplicate Row; the grid's own Clear
// highlighted records and default-values mode), File's Close, and the grid events that go with
// them (key memory and Ctrl+R, the Del key, a column's default value by double click).

#include "records/frmGrid.h"
#include "core/Steps.h"

#include "core/ErrorText.h"
#include "core/MasterIndex.h"
#include "core/Messages.h"
#include "core/TallosMod.h"
#include "core/WindowHelpers.h"
#include "dao/DaoError.h"
#include "dao/Recordset.h"
#include "datactl/DataControl.h"
#include "grid/Column.h"
#include "grid/Grid.h"
#include "ui/Dialogs.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScopeGuard>
#include <QTabWidget>

#include <utility>

namespace records {

namespace {

constexpr int kKeyDel = 46;
constexpr int kKeyR = 82;
constexpr int kShiftMask = 1;
constexpr int kCtrlMask = 2;
constexpr int kAltMask = 4;

}  // namespace

void frmGrid::buildCommands() {
    QMenu* edit = new QMenu(QStringLiteral("&Edit"), m_menuBar);
    edit->setObjectName(QStringLiteral("mnuEdit"));
    // The Edit menu stands between File and Print.
    const QList<QAction*> top = m_menuBar->actions();
    m_menuBar->insertMenu(top.size() > 1 ? top.at(1) : nullptr, edit);
    addRecordCommands(edit);
    addMenuItem(edit, "&Clear highlighted records", "Menclear", [this] { Menclear_Click(); });
    m_Mendefaults = addMenuItem(edit, "Add De&fault Values", "Mendefaults", [this] { Mendefaults_Click(); },
                                QKeySequence(Qt::CTRL | Qt::Key_F));
    m_Mendefaults->setCheckable(true);
    addMenuItem(edit, "Duplicate Row", "Menduplicate", [this] { duplicateRecord(); }, QKeySequence(Qt::CTRL | Qt::Key_Z));
    QMenu* file = top.isEmpty() ? nullptr : top.at(0)->menu();
    if (file) addMenuItem(file, "Close", "Menclose", [this] { Menclose_Click(); });
    buildColumnMenus();
    buildPrintMenus();

    grid::Grid* g = m_Grid;
    // The grid's own KeyUp (function keys) stays; KeyDown, BeforeDelete and DblClick are the commands'.
    g->KeyDown = [this](int& keyCode, int shift) { Grid_KeyDown(keyCode, shift); };
    g->BeforeDelete = [this](bool& cancel) { Grid_BeforeDelete(cancel); };
    g->DblClick = [this] { Grid_DblClick(); };
}

void frmGrid::Grid_BeforeDelete(bool& cancel) {
    if (Last_keycode != kKeyDel) return;
    if (core::Ask_delete() != ui::Answer::Yes) {
        cancel = true;
        return;
    }
    core::step([&] { deleteIndexEntries(); });
}

void frmGrid::Menclear_Click() {
    grid::SelBookmarks& marks = m_Grid->SelBookmarks();
    const int count = marks.Count();
    for (int i = 0; i < count; ++i) core::step([&] { marks.Remove(0); });
}

void frmGrid::Mendefaults_Click() {
    Defaults_apply = Defaults_apply ? 0 : -1;
    const bool on = Defaults_apply != 0;
    if (m_Mendefaults->isChecked() != on) m_Mendefaults->setChecked(on);
    m_SSTab1->setTabText(0, on ? m_type.Description + QStringLiteral("  - Defaults apply") : m_type.Description);
}

void frmGrid::Grid_DblClick() {
    if (m_Grid->SelStartCol() < 0) return;
    core::step([&] {
        grid::Column& c = m_Grid->Columns(Clicked_column);
        // Cancel returns an empty text, which clears the default: what the box returns is the default.
        c.setDefaultValue(ui::InputBox(QStringLiteral("Enter New Default Value"), QStringLiteral("New Default Value"),
                                       c.DefaultValue()));
    });
}

void frmGrid::Grid_KeyDown(int keyCode, int shift) {
    Last_keycode = keyCode;
    if (keyCode != kKeyR || (shift & (kCtrlMask | kShiftMask | kAltMask)) != kCtrlMask) return;
    try {
        if (Adding_record) {
            Replicate();
            return;
        }
        const int col = m_Grid->Col();
        const long row = m_Grid->Row();
        if (row <= 0) return;
        // The grid's plain text of the cell above, without leaving the current row and its edits:
        // its tip with the window's own additions to tips held back meanwhile.
        QString above;
        {
            auto tips = std::exchange(m_Grid->FetchCellTips, nullptr);
            const auto putBack = qScopeGuard([&] { m_Grid->FetchCellTips = std::move(tips); });
            above = m_Grid->fetchCellTip(col, row - 1);
        }
        m_Grid->Columns(col).setText(above);
        Grid_AfterColEdit(col);
        Grid_AfterColUpdate(col);
    } catch (const dao::DaoError& e) {
        ui::MsgBox(core::standardErrorText(e.number), ui::vbCritical, QStringLiteral("Replicate error"));
    }
}

void frmGrid::Replicate() {
    core::step([&] {
        const QString field = m_Grid->Columns(m_Grid->Col()).DataField();
        std::unique_ptr<dao::Recordset> clone = m_Data1->Recordset()->OpenRecordset();
        clone->MoveLast();
        m_Grid->Columns(m_Grid->Col()).setValue(clone->Fields(field).Value());
    });
}

void frmGrid::Menclose_Click() { closeWindow(); }

}  // namespace records
