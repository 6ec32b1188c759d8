#pragma once
// The master-index writers of every record type as data: for each form code, one row per person
// that a record names, saying which cells give each value of the person's entry. The few
// rules that a row cannot say (a person written only when a cell is filled, the IGI type letter,
// the mothers' surnames of the vital records) are kinds of value source, spelt out in FeedTable.cpp.

#include "core/MasterEntry.h"
#include "core/Names.h"
#include "records/rules/FeedRows.h"
#include "records/rules/NamedFields.h"

#include <QString>

#include <vector>

namespace records::rules {

// The writer of a form code ("CX_Index", ...), or an empty text when the code has none.
QString Feed_writer_of(const QString& code);

// The entries of a record, person by person in the writer's order, as they go to
// Write_master_entry; none for a code without a writer, nor for a keyless record of a writer that
// needs its key.
std::vector<core::MasterEntry> Feed_entries(const QString& code, const QString& description, const FeedCell& cell,
                                            const core::NameOptions& options);
// The same over a record of named fields; a field the record lacks gives an empty text.
std::vector<core::MasterEntry> Feed_entries(const QString& code, const QString& description, const NamedFields& record,
                                            const core::NameOptions& options);

}  // namespace records::rules
