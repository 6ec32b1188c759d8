#include "records/MasterIndexFeed.h"

#include "core/MasterIndex.h"
#include "core/NameBoxes.h"
#include "core/Steps.h"
#include "core/TallosMod.h"
#include "dao/Constants.h"
#include "dao/Database.h"
#include "dao/Field.h"
#include "dao/Recordset.h"
#include "dao/Workspace.h"
#include "datactl/DataControl.h"
#include "records/SourceTypeInfo.h"
#include "records/RecordEditing.h"
#include "records/rules/FeedTable.h"
#include "records/rules/RecordsetFields.h"
#include "ui/Dialogs.h"

namespace records {

void Feed_master_index(RecordEditing& window) {
    dao::Recordset* rs = window.record();
    if (!rs) return;
    // The record just written, read by field name from the recordset, so that a column the layout
    // hides or lacks, or a field no box shows, still gives the stored value.
    const rules::RecordsetFields record(*rs);
    auto entries = Index_entries(window.SourceTypeInfo().Code, window.SourceTypeInfo().Description, record, window.nameOptions());
    // A person whose write fails does not stop the persons after it; the writer reports it.
    core::Write_master_entries(window.mod(), entries);
}

void Report_entries_not_written(const QString& code, const core::EntriesNotWritten& error) {
    ui::MsgBox(QStringLiteral("The record ") + code + QLatin1Char(' ') + QString::number(error.uniquekey) + QStringLiteral(" is saved, but ") +
                   QString::number(error.failed) + QStringLiteral(" of its Master Index entries could not be written.\r\n") +
                   QStringLiteral("They are written from the record when it is saved again or when the data folder is next opened."),
               ui::vbExclamation, QStringLiteral("Error writing Master Index"));
}

MasterIndexFeed defaultMasterIndexFeed() { return Feed_master_index; }

std::vector<core::MasterEntry> Index_entries(const QString& code, const QString& description, const rules::NamedFields& record,
                                             const core::NameOptions& options) {
    return rules::Feed_entries(code, description, record, options);
}

void Complete_save(core::TallosMod& mod, const QString& code, std::int32_t key) {
    if (!mod.Find_control_row(code)) return;
    const SourceTypeInfo type = Master_control(*mod.rsControl, mod.Data_folder);
    auto db = dao::OpenDatabase(type.Database);
    auto rs = db->OpenRecordset(type.Tb, dao::dbOpenDynaset);
    rs->FindFirst(QStringLiteral("Uniquekey = ?"), {key});
    if (rs->NoMatch()) {
        core::Delete_master_entries(mod, key);
        return;
    }
    const rules::RecordsetFields record(*rs);
    auto entries = Index_entries(code, type.Description, record, core::Name_options(mod));
    core::Write_master_entries(mod, entries);
}

}  // namespace records
