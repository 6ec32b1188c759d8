#pragma once
// The writers of the master index: one MasterIndex row per person named in a record, identified by
// the record's Uniquekey and the Tag (the record field that holds the person's name).

#include "core/MasterEntry.h"

#include <QString>

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace dao {
class Recordset;
}

namespace core {

class TallosMod;

// Adds, updates or (when surname and forename are both blank) deletes the entry of (Uniquekey, Tag).
// Year is cut to its last four characters, "?" when they are not a number, and handed back so.
// False when the engine refused the entry (the error is reported); a refused key writes nothing
// either and is reported, but is no error of the files.
bool Write_master_entry(TallosMod& mod, MasterEntry& entry);

// A record's entries of which some could not be written: each was reported as it failed, the
// others are written. The save that wrote them is not whole until they are written again.
class EntriesNotWritten : public std::runtime_error {
public:
    EntriesNotWritten(std::int32_t uniquekey, int failed);
    std::int32_t uniquekey;
    int failed;     // how many entries the engine refused
};

// The entries of one record written, each as Write_master_entry writes it, in one transaction of
// the master database: a program stopped meanwhile leaves the entries as they were. An entry that
// fails is reported and the others are written and committed, and then EntriesNotWritten is
// thrown; a commit that fails is reported and thrown.
void Write_master_entries(TallosMod& mod, std::vector<MasterEntry>& entries);

// Adds or updates an entry typed by hand, found by surname, forename, key and tag. Never deletes;
// stores Year as it is.
void Write_master_entry_by_name(TallosMod& mod, MasterEntry& entry);

// Removes every entry of a record, hand-made ones included. Reports nothing.
void Delete_master_entries(TallosMod& mod, std::int32_t uniquekey);

// Looks for the entry of (Uniquekey, Tag) on a master-index recordset, as every writer does: found,
// it is current; NoMatch() says whether there is one. The criteria are read once per recordset and
// the two values bound at each search.
void findEntry(dao::Recordset& rs, const MasterEntry& e);

// Sets the sixteen fields of the entry being added or edited on a master-index recordset, saves it
// and makes it current; on a failure the pending change is cancelled and the error goes on.
void Store_master_entry(dao::Recordset& rs, const MasterEntry& e);

// The stored form of a year: its last four characters, or "?" when they are not a number.
QString Master_year(const QString& year);

}  // namespace core
