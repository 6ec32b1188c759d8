#pragma once
// The master-index writers of the ten certificate windows (CB_Index ... BB_Index) as rows: which
// fields of the stored record give each person's entry. Turned into entries by the same code as the
// general record window's writers (records/rules/FeedRows.h).

#include "core/MasterEntry.h"
#include "core/Names.h"
#include "records/rules/FeedTable.h"

#include <QString>

#include <vector>

namespace dao {
class Recordset;
}
namespace core {
class TallosMod;
}

namespace certs {

// The writer of a certificate form code ("CB_Index"), or an empty text.
QString Cert_writer_of(const QString& code);

// The entries of a record, person by person in the writer's order, as they go to
// Write_master_entry. None for a code without a writer, and none for a record without a key:
// its persons cannot be told from those of other keyless records.
std::vector<core::MasterEntry> Cert_entries(const QString& code, const QString& description,
                                            const records::rules::FeedCell& cell, const core::NameOptions& options);

}  // namespace certs
