// frmGrid: the record commands of the Edit menu (New, Save, Undo, Delete, Clear highlighted
// records, default-values mode, Duplicate Row), File's Close, and the grid events that go with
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
#include <QTabWidget>

#include <utility>

namespace records {

namespace {

constexpr int kKeyDel = 46;
constexpr int kKeyDeleteCommand = 43;   // stored by Delete so that the grid's own event does not ask again
constexpr int kKeyR = 82;
constexpr int kShiftMask = 1;
constexpr int kCtrlMask = 2;
constexpr int kAltMask = 4;
constexpr int kNoMessageError = 6160;   // an update the grid has already reported

}  // namespace

void frmGrid::buildCommands() {
    QMenu* edit = new QMenu(QStringLiteral("&Edit"), m_menuBar);
    edit->setObjectName(QStringLiteral("mnuEdit"));
    // The Edit menu stands between File and Print.
    const QList<QAction*> top = m_menuBar->actions();
    m_menuBar->insertMenu(top.size() > 1 ? top.at(1) : nullptr, edit);
    auto add = [&](QMenu* menu, const char* name, const char* caption, const QKeySequence& key, void (frmGrid::*slot)()) {
        QAction* a = menu->addAction(QString::fromLatin1(caption));
        a->setObjectName(QString::fromLatin1(name));
        if (!key.isEmpty()) {
            a->setShortcut(key);
            a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        }
        connect(a, &QAction::triggered, this, [this, slot] { (this->*slot)(); });
        addAction(a);
        return a;
    };
    add(edit, "Mennew", "&New", QKeySequence(Qt::CTRL | Qt::Key_N), &frmGrid::Mennew_Click);
    add(edit, "Mensave", "&Save", QKeySequence(Qt::CTRL | Qt::Key_S), &frmGrid::Mensave_Click);
    add(edit, "Menundo", "&Undo", QKeySequence(Qt::CTRL | Qt::Key_U), &frmGrid::Menundo_Click);
    add(edit, "Mendelete", "&Delete", {}, &frmGrid::Mendelete_Click);
    add(edit, "Menclear", "&Clear highlighted records", {}, &frmGrid::Menclear_Click);
    m_Mendefaults = add(edit, "Mendefaults", "Add De&fault Values", QKeySequence(Qt::CTRL | Qt::Key_F),
                        &frmGrid::Mendefaults_Click);
    m_Mendefaults->setCheckable(true);
    add(edit, "Menduplicate", "Duplicate Row", QKeySequence(Qt::CTRL | Qt::Key_Z), &frmGrid::Menduplicate_Click);
    QMenu* file = top.isEmpty() ? nullptr : top.at(0)->menu();
    if (file) add(file, "Menclose", "Close", {}, &frmGrid::Menclose_Click);
    buildColumnMenus();
    buildPrintMenus();

    grid::Grid* g = m_Grid;
    // The grid's own KeyUp (function keys) stays; KeyDown, BeforeDelete and DblClick are the commands'.
    g->KeyDown = [this](int& keyCode, int shift) { Grid_KeyDown(keyCode, shift); };
    g->BeforeDelete = [this](bool& cancel) { Grid_BeforeDelete(cancel); };
    g->DblClick = [this] { Grid_DblClick(); };
}

void frmGrid::Mennew_Click() {
    Adding_record = -1;
    core::step([&] { m_Data1->Recordset()->MoveLast(); });
    core::step([&] { m_Grid->setRow(m_Grid->rowCountOfRecords()); });
    core::step([&] {
        for (int i = 0; i < m_Grid->Columns().Count(); ++i) {
            const grid::Column& c = m_Grid->Columns(i);
            if (c.Visible() && c.AllowFocus() && !c.Locked()) {
                m_Grid->setCol(i);
                break;
            }
        }
    });
    m_Grid->setFocus();
}

void frmGrid::Mensave_Click() {
    try {
        m_Grid->Update();
        m_Grid->setFocus();
        Adding_record = 0;
    } catch (const dao::DaoError& e) {
        if (e.number != kNoMessageError)
            ui::MsgBox(core::standardErrorText(e.number), ui::vbCritical, QStringLiteral("An update error has occurred."));
    }
    core::Reset_pointer();
}

void frmGrid::Menundo_Click() {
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

void frmGrid::Mendelete_Click() {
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
                    const QVariant key = m_Grid->Columns(QStringLiteral("Uniquekey")).Value();
                    if (!key.isNull()) core::Delete_master_entries(m_mod, key.toInt());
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
    core::step([&] {
        const QVariant key = m_Grid->Columns(QStringLiteral("Uniquekey")).Value();
        if (!key.isNull()) core::Delete_master_entries(m_mod, key.toInt());
    });
    core::step([&] { m_Grid->Delete(); });
    core::step([&] { m_Grid->Refresh(); });
    m_Grid->setFocus();
}

void frmGrid::Grid_BeforeDelete(bool& cancel) {
    if (Last_keycode != kKeyDel) return;
    if (core::Ask_delete() != ui::Answer::Yes) {
        cancel = true;
        return;
    }
    core::step([&] {
        const QVariant key = m_Grid->Columns(QStringLiteral("Uniquekey")).Value();
        if (!key.isNull()) core::Delete_master_entries(m_mod, key.toInt());
    });
}

void frmGrid::Menduplicate_Click() {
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
        // The grid's plain text of the cell above, without leaving the current row and its edits.
        auto tips = std::exchange(m_Grid->FetchCellTips, nullptr);
        const QString above = m_Grid->fetchCellTip(col, row - 1);
        m_Grid->FetchCellTips = std::move(tips);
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

void frmGrid::Menclose_Click() { close(); }

}  // namespace records
