#include "records/MasterIndexFeed.h"

#include "core/MasterIndex.h"
#include "dao/Field.h"
#include "dao/Recordset.h"
#include "datactl/DataControl.h"
#include "records/FeedTable.h"
#include "core/Steps.h"
#include "records/frmGrid.h"

namespace records {

MasterIndexFeed defaultMasterIndexFeed() {
    return [](frmGrid& window) {
        dao::Recordset* rs = window.Data1()->Recordset();
        if (!rs) return;
        // The record just written, read by field name from the recordset, so that a column the
        // layout hides or lacks still gives the stored value.
        const FeedCell cell = [rs](const QString& field) {
            QString text;
            core::step([&] {
                const QVariant value = rs->Fields(field).Value();
                if (!value.isNull()) text = value.toString();
            });
            return text;
        };
        const auto entries =
            Feed_entries(window.SourceTypeInfo().Code, window.SourceTypeInfo().Description, cell, window.nameOptions());
        for (core::MasterEntry entry : entries) {
            // A person whose write fails does not stop the persons after it; the writer reports it.
            core::step([&] { core::Write_master_entry(window.mod(), entry); });
        }
    };
}

}  // namespace records
