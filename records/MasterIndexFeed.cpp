#include "records/MasterIndexFeed.h"

#include "core/MasterIndex.h"
#include "dao/Recordset.h"
#include "datactl/DataControl.h"
#include "records/rules/FeedTable.h"
#include "records/rules/RecordsetFields.h"
#include "core/Steps.h"
#include "records/frmGrid.h"

namespace records {

MasterIndexFeed defaultMasterIndexFeed() {
    return [](frmGrid& window) {
        dao::Recordset* rs = window.Data1()->Recordset();
        if (!rs) return;
        // The record just written, read by field name from the recordset, so that a column the
        // layout hides or lacks still gives the stored value.
        const rules::RecordsetFields record(*rs);
        const auto entries =
            rules::Feed_entries(window.SourceTypeInfo().Code, window.SourceTypeInfo().Description, record, window.nameOptions());
        for (core::MasterEntry entry : entries) {
            // A person whose write fails does not stop the persons after it; the writer reports it.
            core::step([&] { core::Write_master_entry(window.mod(), entry); });
        }
    };
}

}  // namespace records
