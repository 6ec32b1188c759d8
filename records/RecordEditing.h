#pragma once
// RecordEditing: what every record window answers about the record it edits, whatever shows that
// record (the general window's grid row, a certificate's or the address book's boxes, the master
// index's read-only grid). The record commands (New, Save Changes, Undo, Delete, Duplicate), the
// master-index feeds, the question on leaving a changed record and the index check are written
// once over it; a window supplies only how its record is read, shown and written.
//
// leaveRecord is the one question on leaving a record (a move to another, the window closing) that
// holds unsaved changes. A window that asks (asksToSave: the box forms) asks Ask_save: No drops the
// changes, Yes saves them as the window does on leaving (saveOnLeaving), and a save that fails keeps
// the user on the record. A window that does not ask (the grid) writes them; when that fails as the
// window closes, the user chooses between losing them (kUnsavedQuestion) and staying.
//
// runIndexCheck is the one index check: a walk over the records a window names, in one
// transaction, letting events run now and then so that its Abort can be pressed and asking before
// it stops. The window says where the walk goes (checkFirst, checkNext), what it does at each
// record (checkRecord) and how it shows the record reached while events run (showWalk).

#include <QString>

#include <functional>

namespace core {
class TallosMod;
struct NameOptions;
}  // namespace core
namespace dao {
class Recordset;
}

namespace records {

struct SourceTypeInfo;

class RecordEditing {
public:
    // ---- The record, as the feeds and the rules read it ----
    virtual core::TallosMod& mod() const = 0;
    virtual const records::SourceTypeInfo& SourceTypeInfo() const = 0;
    // The recordset on the record the window shows (the one just written, after a save); null
    // before the window has its data.
    virtual dao::Recordset* record() const = 0;
    virtual core::NameOptions nameOptions() const = 0;   // the settings row's name case options

    // ---- The record commands ----
    virtual void newRecord() = 0;        // an empty record, open to typing
    virtual bool saveChanges() = 0;      // writes the record and its index entries; false when it stayed unsaved
    virtual void undoChanges() = 0;      // the record's edits undone, after asking
    virtual void deleteRecord() = 0;     // the record (or the highlighted ones) and its entries, after asking
    virtual void duplicateRecord() = 0;  // a copy of the highlighted record under a new key

    // ---- Leaving the record (leaveRecord) ----
    virtual bool hasUnsavedChanges() const = 0;   // typed and not yet written
    virtual bool asksToSave() const = 0;          // the user chooses whether they are saved
    // Writes them as leaving does; false when they stayed unwritten (the window has said why).
    virtual bool saveOnLeaving() = 0;
    // Asked as a window closes on changes that could not be written.
    static const QString kUnsavedQuestion;

    // ---- The index check's walk (runIndexCheck) ----
    virtual bool checkFirst() = 0;       // to the first record to check; false when there is none
    virtual bool checkNext() = 0;        // to the next; false at the end, or when the move failed
    virtual void checkRecord() = 0;      // the record reached written again with its entries
    virtual void checkDone() {}          // the walk is over (an Abort included), before its commit
    // Runs work (events, a question) with the window showing the record the walk has reached.
    virtual void showWalk(const std::function<void()>& work) { work(); }
    virtual int& checkAbortFlag() = 0;   // -1 once Abort was pressed
    // How often the walk lets events run: an Abort waits no longer than that.
    virtual int checkPumpMilliseconds() const { return 15; }

protected:
    ~RecordEditing() = default;
};

// The question on leaving the window's record: true when it may be left (its changes saved, or
// to be dropped by the caller), false when the user stays on it.
bool leaveRecord(RecordEditing& window, bool closing);

// The index check of a window: checkRecord for each record from checkFirst on, in one transaction
// committed at the end (an Abort included); a failed commit keeps nothing and is reported.
void runIndexCheck(RecordEditing& window);

}  // namespace records
