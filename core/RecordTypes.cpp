/*
 * Keeps the table of record types: a list built once from the shipped entries on first use, then
 * read, looked up by code, and extended or replaced by registration. The helpers build entries,
 * and the wrappers adjust single fields. grid makes a type shown in frmGrid, form makes one with
 * its own window and a notes column, and from, unindexed and noted set the old code, the absence
 * from the master index window, and a note. All the public functions go through table(), so a
 * registered type is seen by every later lookup. A pointer from recordTypeOf should not be held
 * across a registration of a new code, since push_back may move the vector's elements.
 */
#include "core/RecordTypes.h"

#include <algorithm>

namespace core {

namespace {

// One row per record type, in the order of the Control rows; the navigator lists a group's choices
// in this order.
RecordType grid(const char* code, const char* group, int column, const char* caption) {
    // Fields not named here keep the defaults that RecordType itself gives them.
    return {.code = QString::fromLatin1(code), .window = QStringLiteral("frmGrid"), .group = QString::fromLatin1(group),
            .column = column, .caption = QString::fromLatin1(caption)};
}
// A type shown on a form of its own, which keeps the record's notes in its Notes column.
RecordType form(const char* code, const char* window, const char* group, int column, const char* caption) {
    return {.code = QString::fromLatin1(code), .window = QString::fromLatin1(window), .group = QString::fromLatin1(group),
            .column = column, .caption = QString::fromLatin1(caption), .notesColumn = true};
}
// Several types can share one old code: C4 to C0 all come from "CS", and AC and AC1 both come from
// "ML".
RecordType from(RecordType type, const char* oldCode) {
    type.migratedFrom = QString::fromLatin1(oldCode);
    return type;
}
// A type the master index window does not open: its records have no entries there.
RecordType unindexed(RecordType type) {
    type.fromIndex = false;
    return type;
}
// Only FG carries a note in the shipped list.
RecordType noted(RecordType type, const char* note) {
    type.note = QString::fromLatin1(note);
    return type;
}

// A few old codes are also current codes: "SM" belongs to the Scottish marriage form, and "IM" to
// the Catholic marriage. recordTypeOf("SM") therefore finds that form, not FC, which migrated from
// it. The AC1 entry names only its code and its old code.
std::vector<RecordType> shipped() {
    return {
        grid("CX", "Civil", 0, "Birth"),
        grid("CY", "Civil", 0, "Marriage"),
        grid("CZ", "Civil", 0, "Death"),
        grid("SX", "Civil", 0, "Birth"),
        grid("SY", "Civil", 0, "Marriage"),
        grid("SZ", "Civil", 0, "Death"),
        grid("IX", "Civil", 0, "Birth"),
        grid("IY", "Civil", 0, "Marriage"),
        grid("IZ", "Civil", 0, "Death"),
        form("CB", "BCertUK", "Civil", 1, "Birth"),
        form("CM", "MCertUK", "Civil", 1, "Marriage"),
        form("CD", "DCertUK", "Civil", 1, "Death"),
        form("SB", "BCertSCO", "Civil", 1, "Birth"),
        form("SM", "MCertSCO", "Civil", 1, "Marriage"),
        form("SD", "DCertSCO", "Civil", 1, "Death"),
        form("IB", "BCertIRE", "Civil", 1, "Birth"),
        form("IN", "MCertUK", "Civil", 1, "Marriage C of I"),
        form("IM", "MCertUK", "Civil", 1, "Marriage Catholic"),
        form("ID", "DCertIRE", "Civil", 1, "Death"),
        from(unindexed({.code = QStringLiteral("AC"), .window = QStringLiteral("Address"), .group = QStringLiteral("Address"),
                        .caption = QStringLiteral("Correspondents")}),
             "ML"),
        unindexed({.code = QStringLiteral("AB"), .window = QStringLiteral("Address"), .group = QStringLiteral("Address"),
                   .caption = QStringLiteral("Address Book")}),
        grid("IG", "IGI", 0, "IGI"),
        grid("VF", "IGI", 1, "Christening/Births"),
        grid("VG", "IGI", 1, "Marriages"),
        grid("VD", "IGI", 2, "Christening/Births"),
        grid("VE", "IGI", 2, "Marriages"),
        grid("VA", "IGI", 3, "Christening/Births"),
        grid("VC", "IGI", 3, "Marriages"),
        grid("VB", "IGI", 3, "Deaths"),
        grid("PB", "Probate", 0, "Pre-1858 Indexes and wills"),
        grid("PC", "Probate", 0, "1858+ Indexes and Wills"),
        from(grid("WA", "School", 0, "Admission Registers"), "SA"),
        from(grid("WL", "School", 0, "Log Books"), "SL"),
        grid("MI", "Monument", 0, "Church/Churchyard MI's"),
        grid("MJ", "Monument", 0, "Cemetery Records/MI's"),
        grid("LA", "Licence", 0, "Allegations"),
        grid("LB", "Licence", 0, "Bonds"),
        unindexed(grid("RA", "Research", 0, "Research Notes")),
        unindexed(grid("RB", "Research", 0, "To Do List")),
        unindexed(grid("RC", "Research", 0, "Library")),
        unindexed(grid("RD", "Research", 0, "Members Interests")),
        grid("UA", "Poorlaw", 0, "Workhouse Register of Admissions"),
        grid("UB", "Poorlaw", 0, "Workhouse Register of Births"),
        grid("UC", "Poorlaw", 0, "Other Poor Law Union Records"),
        grid("TX", "Published", 0, "Directories"),
        grid("TY", "Published", 0, "Newspapers"),
        grid("TZ", "Published", 0, "Other Publications"),
        from(grid("CP", "Census", 0, "Pre - 1841"), "CS"),
        from(grid("C4", "Census", 0, "1841"), "CS"),
        from(grid("C5", "Census", 0, "1851"), "CS"),
        from(grid("C6", "Census", 0, "1861"), "CS"),
        from(grid("C7", "Census", 0, "1871"), "CS"),
        from(grid("C8", "Census", 0, "1881"), "CS"),
        from(grid("C9", "Census", 0, "1891"), "CS"),
        from(grid("C0", "Census", 0, "1901"), "CS"),
        grid("I2", "Census", 1, "1821"),
        grid("I3", "Census", 1, "1831"),
        grid("I4", "Census", 1, "1841"),
        grid("I5", "Census", 1, "1851"),
        grid("I0", "Census", 1, "1901"),
        grid("I1", "Census", 1, "1911"),
        grid("FA", "Service", 0, "Army Lists"),
        from(grid("FH", "Service", 0, "Other Documents"), "SR"),
        grid("FD", "Service", 1, "Navy Lists"),
        grid("FI", "Service", 1, "Other Documents"),
        grid("FB", "Service", 2, "All Documents"),
        grid("FF", "Service", 3, "All Documents"),
        from(grid("FC", "Service", 4, "All Documents"), "SM"),
        grid("FE", "Service", 5, "Medal Rolls"),
        noted(grid("FG", "Service", 5, "Commonwealth War Graves"), "(Commission Debt of Honour Register)"),
        grid("PR", "Parish", 0, "Baptisms"),
        grid("PY", "Parish", 0, "Burials"),
        form("PZ", "frmBanns", "Parish", 0, "Banns"),
        grid("PT", "Parish", 0, "Parish Chest"),
        grid("BA", "Parish", 1, "Marriages Pre-1754"),
        form("BB", "frmparmar", "Parish", 1, "Marriages 1754 - 1837"),
        form("BC", "MCertUK", "Parish", 1, "Marriages 1837+"),
        grid("BD", "Parish", 1, "Marriage Indexes"),
        grid("NB", "Parish", 1, "National Burials Index"),
        // Offered by the toolbar's own buttons, not by the navigator.
        grid("CT", "Court", 0, ""),
        grid("TP", "Taxpop", 0, ""),
        grid("DD", "Deeds", 0, ""),
        grid("AP", "Apprentice", 0, ""),
        grid("OR", "Other", 0, ""),
        from(grid("JM", "Pictures", 0, ""), "IM"),
        grid("GD", "Gedcom", 0, ""),
        // The correspondents' activities, shown in the address book's window.
        from(unindexed({.code = QStringLiteral("AC1")}), "ML"),
    };
}

// A function-local static, built from shipped() on the first call. It is the only copy that
// registration changes.
std::vector<RecordType>& table() {
    static std::vector<RecordType> types = shipped();
    return types;
}

}  // namespace

// The reference stays valid, and later registrations show through it.
const std::vector<RecordType>& recordTypes() { return table(); }

// A linear search that returns the first match. An unknown code gives null.
const RecordType* recordTypeOf(const QString& code) {
    for (const RecordType& t : table())
        if (t.code == code) return &t;
    return nullptr;
}

// A known code is replaced in place and keeps its position. A new one goes to the end: registering
// "ZZ" lands after AC1, while re-registering "CB" stays in its original place.
void registerRecordType(const RecordType& type) {
    auto& types = table();
    const auto it = std::find_if(types.begin(), types.end(), [&](const RecordType& t) { return t.code == type.code; });
    if (it == types.end()) types.push_back(type);
    else *it = type;
}

// Falls back to the code itself when the type is unknown or its indexedAs is empty. For an
// unregistered "XX" it returns "XX".
QString indexedAs(const QString& code) {
    const RecordType* t = recordTypeOf(code);
    return t && !t->indexedAs.isEmpty() ? t->indexedAs : code;
}

}  // namespace core
