#pragma once
// The migration's connection to the new master database, its two master-index writers, and the
// dispatch of each copied record to the builder of its form code. A builder is a list of persons
// (which fields give each entry value), with code only for the rules a list cannot say; the types
// the main program's feed indexes alike take their lists from the feed's table.

#include "core/MasterIndex.h"

#include <QString>

#include <memory>

namespace dao {
class Database;
class Recordset;
}  // namespace dao

namespace migrate {

class Engine;

struct NewMaster {
    NewMaster();
    ~NewMaster();
    std::unique_ptr<dao::Database> db;
    std::unique_ptr<dao::Recordset> rsMasterIndex;
    std::unique_ptr<dao::Recordset> rsControl;
    // Set when the new master could not be opened: nothing is indexed in this run, and the run's
    // end box says so.
    bool notBuilt = false;
};

// Opens the new folder's Ruravar.mdb with its MasterIndex and Control tables; 3024 when it is missing.
void Open_new_master(Engine& engine);
// Closes what Open_new_master opened; never fails.
void Close_master(Engine& engine);

// Adds, updates or (for a person without names) deletes the entry of (Uniquekey, Tag), storing every
// value as given. A Tag or Formcode of one blank, and any error of the engine, is reported in a box
// titled "Error writing Master Index"; nothing is written then. Does nothing once indexing stopped.
void Write_migrated_entry(Engine& engine, const core::MasterEntry& entry);

// Adds or updates the entry found by surname, forename, year, key, participant and tag, every text
// first cut to the size of its field; never deletes. A person without names is not written.
void Write_migrated_entry_by_name(Engine& engine, const core::MasterEntry& entry);

// Writes the master-index entries of the record on which the run's rsNew stands (and, for the
// by-name record types, of the old record on which rsOld stands). Errors stay inside.
void Master_index(Engine& engine, const QString& cd);

}  // namespace migrate
