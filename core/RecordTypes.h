#pragma once
// The record types, each described once: its form code, the window that shows its records, where
// the navigator offers it and which toolbar group the master index window presses for it, how the
// note editor finds its notes, whose master-index writer indexes it and which code of version 1 the
// migration aid copies it from. What a type keeps in its Control row (database and table, captions,
// layout and reports) is read from that row (records::Master_control), never written here.
//
// The navigator, the master index window, the note editor, the record windows' descriptors, the
// certificate tables, the master-index feeds and the migration aid all read this table: a record
// type is one row of RecordTypes.cpp beside its Control row in data/Ruravar.sql.

#include <QString>

#include <vector>

namespace core {

struct RecordType {
    QString code;           // the form code, as in its Control row
    QString window;         // the window that shows its records, opened by name (WindowFactory); empty for none
    QString group;          // the toolbar group: the navigator's frame and the button the master index presses
    int column = 0;         // the navigator's inner frame within the group, counted from 0
    QString caption;        // its choice in the navigator; empty when the navigator does not offer it
    QString note;           // a line the navigator shows under the choice; empty for none
    bool notesColumn = false;   // the note editor works on its Notes column whatever the memo's kind
    bool fromIndex = true;  // the master index window opens its records from their entries
    QString indexedAs;      // the form code whose master-index writer indexes it; empty for its own
    QString migratedFrom;   // the form code of version 1 its records are copied from; empty for its own
};

// Every record type: the shipped ones in the order of their Control rows, then those registered.
const std::vector<RecordType>& recordTypes();

// The type of a form code, compared exactly, or nullptr.
const RecordType* recordTypeOf(const QString& code);

// Adds a record type, or replaces the one of its code.
void registerRecordType(const RecordType& type);

// The form code whose master-index writer indexes a type: its indexedAs, else the code itself.
QString indexedAs(const QString& code);

}  // namespace core
