#pragma once
// The master-index feed of a record window: what Do_masterindex runs after the grid has written a
// row and made it the current record. It reads the window's record (RecordEditing::record) and its
// descriptor, and writes one master-index entry per person that the record names.
//
// The window holds the feed as a replaceable function (frmGrid::Masterindex_feed), so a test or a
// benchmark can watch it; every window starts with defaultMasterIndexFeed().

#include "core/MasterEntry.h"
#include "core/Names.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace core {
class EntriesNotWritten;
class TallosMod;
}

namespace records {

class RecordEditing;
namespace rules {
class NamedFields;
}

using MasterIndexFeed = std::function<void(RecordEditing& window)>;

// Writes the entries of the window's record (Index_entries) to the master index.
void Feed_master_index(RecordEditing& window);
// The feed every new general window gets: Feed_master_index.
MasterIndexFeed defaultMasterIndexFeed();

// The entries of a record of a form code as the writer of its record type makes them
// (records/rules/FeedTable.h).
std::vector<core::MasterEntry> Index_entries(const QString& code, const QString& description, const rules::NamedFields& record,
                                             const core::NameOptions& options);

// Tells the user that the record of the form code was written but some of its entries were not,
// and that the save's mark completes them: a save of the record again, or the next opening of the
// data folder, writes them from the stored record.
void Report_entries_not_written(const QString& code, const core::EntriesNotWritten& error);

// Completes a save that a stopped program left half done (core/PendingSave.h): the record of the
// form code and key read from its table, and its entries written again from it in one transaction;
// without the record, its entries are removed.
void Complete_save(core::TallosMod& mod, const QString& code, std::int32_t key);

}  // namespace records
