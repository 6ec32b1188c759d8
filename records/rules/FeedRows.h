#pragma once
// The rows of the master-index writers: for each writer its place, county and source type, and one
// row per person saying where each value of the person's entry comes from. One table serves every
// record type: FeedTable.cpp holds the rows of the general record window's types, CertFeeds.cpp
// those of the forms of their own, and FeedTable.cpp looks a code up in both.

#include "core/MasterEntry.h"
#include "core/Names.h"

#include <QString>

#include <functional>
#include <map>
#include <vector>

namespace records::rules {

// The text of a record field of the row just written; an empty text for a field the row lacks or
// that holds nothing.
using FeedCell = std::function<QString(const QString& field)>;

}  // namespace records::rules

namespace records::rules::feed {

// Where a value of an entry comes from.
enum class From {
    Fixed,                    // the text itself
    Cell,                     // the cell as it stands
    Trimmed,                  // the cell, leading and trailing blanks removed
    RecordSurname,            // the main person's Surname cell, trimmed
    SplitSurname,             // Surname_of the cell (its last word)
    SplitForenames,           // Forenames_of the cell (the words before the last)
    SplitSurnameElseRecord,   // Surname_of the cell, or the Surname cell when the cell is one word
    AgeMaleElseFemale,        // the Ageformale cell when it holds any text, else Ageforfemale
    YearOfDate,               // the four-digit year of the cell read as a day-month-year date
    IgiRole,                  // the main person's role by the Type letter
    IgiSourcetype,            // the record type's title, a blank and the event of the Type letter
    IgiMotherSurname,         // the father's surname when it differs from the mother's own
    IgiMotherMaiden,          // the mother's own surname when the father's differs from it
    Default,                  // the writer's value (Place, Sourcetype)
    CellElseForename,         // the cell when it holds any text, else the Forename cell
};

struct Src {
    From from = From::Default;
    const char* text = "";
};

constexpr Src Fix(const char* text) { return {From::Fixed, text}; }
constexpr Src Cell(const char* field) { return {From::Cell, field}; }
constexpr Src Trim(const char* field) { return {From::Trimmed, field}; }
constexpr Src SplitS(const char* field) { return {From::SplitSurname, field}; }
constexpr Src SplitF(const char* field) { return {From::SplitForenames, field}; }
constexpr Src RecSurname{From::RecordSurname, "Surname"};
constexpr Src Blank = Fix(" ");
constexpr Src Empty = Fix("");
constexpr Src Zero = Fix("");
constexpr Src Default{};

// How a person's "written only when" cell is tested.
enum class Filled { Always, Trimmed, Untrimmed };

// One person of a record: the entry's values and where each comes from. refs is the prefix of the
// person's two reference cells (MotherFamilyref, MotherPersonalref; empty for the main person).
struct Person {
    Src participant;
    const char* tag;
    Src surname;
    Src forename;
    Src maidenname = Blank;
    const char* refs = "";
    Src birthYear = Zero;
    Src age = Blank;
    Src place = Default;            // the writer's place unless the person has one of its own
    const char* onlyWhen = nullptr; // names passed empty when this cell is blank
    Filled test = Filled::Always;
    const char* deceased = nullptr; // a Yes/No cell: when set, " (Deceased)" follows the role
    const char* relative = "Relative";
};

struct Writer {
    const char* name;
    std::vector<const char*> codes;
    Src place;
    const char* county;
    Src sourcetype;
    std::vector<Person> persons;
    // No entries for a record without a key: its persons could not be told from those of other
    // keyless records (the forms of their own).
    bool keyed = false;
};

// The main person, named by the Surname and Forename cells.
inline Person Main(Src role, const char* tag = "Forename", Src birthYear = Zero, Src age = Blank, Src place = Default) {
    return {role, tag, Cell("Surname"), Cell("Forename"), Blank, "", birthYear, age, place};
}
// The main person with the record's calculated birth year and age.
inline Person MainAged(Src role, const char* age = "Age", const char* tag = "Forename") {
    return Main(role, tag, Cell("CalculatedBirthYear"), Cell(age));
}
// A person whose full name stands in one cell.
inline Person Split(const char* role, const char* tag, const char* cell, const char* refs, Src place = Default) {
    return {Fix(role), tag, SplitS(cell), SplitF(cell), Blank, refs, Zero, Blank, place};
}
// A person written only when the cell is filled (tested trimmed unless said otherwise).
inline Person Only(Person p, const char* cell, Filled test = Filled::Trimmed) {
    p.onlyWhen = cell;
    p.test = test;
    return p;
}
inline Person Aged(Person p, const char* birthYearCell, const char* ageCell) {
    p.birthYear = Cell(birthYearCell);
    p.age = Cell(ageCell);
    return p;
}
inline Person Deceased(Person p, const char* flagCell) {
    p.deceased = flagCell;
    return p;
}
inline Person RelativeFrom(Person p, const char* cell) {
    p.relative = cell;
    return p;
}

// The writer of a form code in the table the function gives, compared exactly, or nullptr. Each
// table is indexed by code once, at its first look-up.
template <const std::vector<Writer>& (*Table)()>
const Writer* writerFor(const QString& code) {
    static const std::map<QString, const Writer*> byCode = [] {
        std::map<QString, const Writer*> map;
        for (const Writer& w : Table())
            for (const char* c : w.codes) map.emplace(QString::fromLatin1(c), &w);
        return map;
    }();
    const auto it = byCode.find(code);
    return it == byCode.end() ? nullptr : it->second;
}

// The rows of the forms of their own (CertFeeds.cpp), every one keyed.
const std::vector<Writer>& certificateWriters();

// The writer whose own row lists the code (not that of a type the code is indexed as), or nullptr.
// The migration aid reads its persons from here for the types it indexes alike.
const Writer* Writer_listing(const QString& code);

// The entries of a record by the writer's rows, person by person, under the form code given. A
// birth year that is no 16-bit whole number is passed as 0.
std::vector<core::MasterEntry> Feed_entries(const Writer& writer, const QString& code, const QString& description,
                                            const FeedCell& cell, const core::NameOptions& options);

}  // namespace records::rules::feed
