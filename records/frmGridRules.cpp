// frmGrid: the cell rules (BeforeColUpdate, AfterColUpdate, AfterColEdit) and the save rules
// (OnAddNew, BeforeInsert, BeforeUpdate, AfterUpdate, AfterInsert, AfterDelete). The rules themselves
// are in records/rules/ over the named fields of the current row (GridRow); here is what only the
// grid knows: which column is a free-format date, the record's key and its default values.

#include "records/frmGrid.h"
#include "core/Steps.h"

#include "core/MasterIndex.h"
#include "core/Messages.h"
#include "core/NameBoxes.h"
#include "core/PendingSave.h"
#include "core/Names.h"
#include "core/TallosMod.h"
#include "core/WindowHelpers.h"
#include "core/cby.h"
#include "dao/Constants.h"
#include "dao/Recordset.h"
#include "datactl/DataControl.h"
#include "grid/Grid.h"
#include "records/GridRow.h"
#include "records/MasterIndexFeed.h"
#include "records/rules/RecordRules.h"

namespace records {

// ---- Helpers ----


grid::Column* frmGrid::column(const QString& name) const { return m_Grid->Columns().find(name); }

QString frmGrid::cellText(const QString& name) const { return m_Grid->Columns(name).Text(); }

void frmGrid::setCellText(const QString& name, const QString& text) { setColumnText(m_Grid->Columns(name), text); }

void frmGrid::setColumnText(grid::Column& c, const QString& text) {
    // Only a real change touches the row, so a rule that finds nothing to do leaves it unchanged.
    if (c.Text() != text) c.setText(text);
}

QString frmGrid::nameRewrite(const QString& text) const { return rules::nameRewrite(text, nameOptions()); }

rules::RecordContext frmGrid::ruleContext() const { return {m_type.Code, nameOptions(), *m_Alldates}; }

// ---- Cell rules ----

void frmGrid::Grid_BeforeColUpdate(int colIndex, const QVariant&, bool&) {
    grid::Column* c = nullptr;
    core::step([&] { c = &m_Grid->Columns(colIndex); });
    if (!c) return;
    GridRow row(*m_Grid, c);
    rules::beforeCellUpdate(row, c->DataField());
}

void frmGrid::Grid_AfterColUpdate(int colIndex) {
    grid::Column* c = nullptr;
    core::step([&] { c = &m_Grid->Columns(colIndex); });
    if (!c || c->DataWidth() != 20) return;   // not a free-format date
    GridRow row(*m_Grid, c);
    rules::afterDateUpdate(row, c->DataField(), ruleContext());
}

void frmGrid::Grid_AfterColEdit(int colIndex, bool keepHeldNames) {
    grid::Column* edited = nullptr;
    core::step([&] { edited = &m_Grid->Columns(colIndex); });
    if (!edited) return;
    const QString field = edited->DataField();
    GridRow row(*m_Grid, edited);
    try {
        rules::RecordContext context = ruleContext();
        context.keepHeldNames = keepHeldNames;
        rules::afterCellEdit(row, field, context, edited->DataWidth() == 20);
    } catch (const std::exception& e) {
        core::Report_error(core::ErrorInfo::from(e), QStringLiteral("Grid_AfterColEdit"), field);
    }
}

// ---- Save rules ----

void frmGrid::Grid_OnAddNew() {
    if (m_Grid->AddNewMode() != grid::addNewPending) return;
    core::step([&] { m_Grid->Columns(QStringLiteral("Uniquekey")).setValue(m_mod.Next_uniquekey()); });
}

void frmGrid::Grid_BeforeInsert(bool&) { Adding_record = -1; }

void frmGrid::Grid_BeforeUpdate(bool&) {
    core::step([&] {
        grid::Column& key = m_Grid->Columns(QStringLiteral("Uniquekey"));
        QVariant value = key.Value();
        if (!value.isNull() && value.typeId() == QMetaType::QString && value.toString().isEmpty())
            key.setValue(m_mod.Next_uniquekey());
        if (key.Value().isNull()) key.setValue(m_mod.Next_uniquekey());
    });
    if (Defaults_apply == -1) {
        for (int i = 0; i < m_Grid->Columns().Count(); ++i) {
            core::step([&] {
                grid::Column& c = m_Grid->Columns(i);
                if (!c.Text().isEmpty()) return;
                // A column without a default is left alone: its cell rules would rewrite an empty
                // whole name as one blank and split that over the name columns typed apart.
                if (c.DefaultValue().isEmpty()) return;
                c.setText(c.DefaultValue());
                Grid_AfterColEdit(i);
            });
        }
    }
    GridRow row(*m_Grid);
    rules::beforeSave(row, ruleContext());
    // The row is written next and its entries after it (AfterUpdate): a program stopped between the
    // two has the save completed when the data folder is next opened.
    m_pendingSave.reset();
    core::step([&] {
        const QVariant key = m_Grid->Columns(QStringLiteral("Uniquekey")).Value();
        if (!key.isNull()) m_pendingSave = std::make_unique<core::PendingSave>(m_mod, m_type.Code, key.toInt());
    });
}

void frmGrid::Get_year() {
    GridRow row(*m_Grid);
    rules::yearFromEventDates(row, ruleContext());
}

void frmGrid::Grid_AfterUpdate() {
    if (m_pendingSave) m_pendingSave->firstFileWritten();
    core::step([&] {
        dao::Recordset* rs = m_Data1->Recordset();
        rs->setBookmark(rs->LastModified());
    });
    bool fed = false;
    core::step([&] {
        try {
            Do_masterindex();
            fed = true;
        } catch (const core::EntriesNotWritten& e) {
            // The row is stored; its mark stays and completes the entries.
            if (m_pendingSave && m_pendingSave->marked()) Report_entries_not_written(m_type.Code, e);
        }
    });
    if (fed && m_pendingSave) m_pendingSave->done();
    m_pendingSave.reset();
    m_Grid->setFocus();
}

void frmGrid::Grid_AfterInsert() {
    Adding_record = 0;
    core::step([&] { toFirstEditableColumn(); });
    core::step([&] { m_Grid->MoveNext(); });
    // The pointer is put back once the grid's write is over, never from inside it.
    QMetaObject::invokeMethod(this, [] { core::Reset_pointer(); }, Qt::QueuedConnection);
    m_Grid->setFocus();
}

void frmGrid::Grid_AfterDelete() { m_Grid->setFocus(); }

}  // namespace records
