#pragma once
// A record lives in its record database and its persons' entries in the master database: two
// files, each written in a transaction of its own (a save writes the record first, a deletion the
// entries). No write can reach both files at one instant, so a save marks its record in the data
// folder before writing either and takes the mark away once both are written. A program stopped between the two (killed, or the
// machine losing its power) leaves the mark; the next opening of the data folder completes the
// save from the record as it was stored: its entries written again, or removed when the record is
// not there. After any stop a record is there with all its entries, or neither is. An entry that
// the engine refuses while the program goes on (EntriesNotWritten) leaves the mark the same way: the
// window says so, and saving the record again or the next opening completes the entries.
//
// A save inside a workspace transaction (the index check's walk) makes no mark: the walk's own
// commit decides, and the next index check writes again whatever it did not reach.

#include <QString>

#include <cstdint>

namespace core {

class TallosMod;

class PendingSave {
public:
    // Marks the record of the form code and key as being saved. A mark that cannot be written is
    // thrown as its file's error: the save does not go on unguarded.
    PendingSave(const TallosMod& mod, const QString& formcode, std::int32_t key);
    // The mark goes, unless one file was written and the other was not: the next opening of the
    // folder completes that save.
    ~PendingSave();
    PendingSave(const PendingSave&) = delete;
    PendingSave& operator=(const PendingSave&) = delete;

    // One of the two files is written (a save's record, or a deletion's entries), the other not yet.
    void firstFileWritten();
    void done();            // both: the mark goes now
    // Whether a mark stands in the folder for this save (none inside a workspace transaction).
    bool marked() const { return !m_path.isEmpty(); }

private:
    QString m_path;         // empty when no mark was made
    bool m_written = false;
};

// Completes the saves that a stopped program left marked in the mod's data folder, each through
// mod.Complete_save, and takes their marks away. Run as a data folder is opened, with the settings
// row open (the entries take its name options), before any window writes.
void Complete_pending_saves(TallosMod& mod);

}  // namespace core
