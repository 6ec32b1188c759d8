/*
 * Table-driven rules for the buttons that grid cells carry in the record windows: which columns
 * open a person dialog or a note editor, and how a person's dialog boxes are filled from and
 * written back to named record fields. Each PersonButton row names a column, its two reference
 * columns, the fields that fill the forename and surname boxes on some form codes, whether the
 * boxes are joined back into the column, the fields the boxes go back into on some form codes, and
 * whether the column holds a maiden name. fillPersonBoxes and writePersonBoxes read one row in
 * both directions, and the IGI relatives follow a separate, shorter path that also rewrites the
 * name. Form codes are matched against space-separated lists, which also choose the place and
 * source-type fields of a link.
 */
#include "records/rules/CellButtons.h"

#include "core/Steps.h"
#include "records/rules/RecordRules.h"

#include <QHash>
#include <QStringList>

namespace records::rules {

namespace {

// personButton scans these rows in order, ignoring case. Rows with only seven values leave the
// rest null or false, so they split the column's name and write back only the joined name and
// references. Example: Fathername on code PR finds PR in "PR PY", so its boxes come from
// FatherForename and Fathersurname; on code OR the full name in Fathername is split instead.
constexpr PersonButton kPersonButtons[] = {
    {"Fullname", "Familyref", "Personalref", nullptr, nullptr, nullptr, true, "Forename", "Surname", nullptr, false},
    {"HusbandName", "HusbandFamilyref", "HusbandPersonalref", nullptr, nullptr, nullptr, true, "HusbandForename",
     "HusbandSurname", nullptr, false},
    {"WifeName", "WifeFamilyref", "WifePersonalref", nullptr, nullptr, nullptr, true, "WifeForename", "WifeSurname",
     nullptr, false},
    {"Spousename", "SpouseFamilyref", "SpousePersonalref", "SpouseForename", "SpouseSurname", "PY", true,
     "SpouseForename", "SpouseSurname", nullptr, false},
    {"Fathername", "FatherFamilyref", "FatherPersonalref", "FatherForename", "Fathersurname", "PR PY", true,
     "FatherForename", "Fathersurname", "PR PY", false},
    {"Mothername", "MotherFamilyref", "MotherPersonalref", "MotherForename", "Mothersurname", "PR PY", true,
     "MotherForename", "Mothersurname", "PR PY", false},
    {"MothersFather", "MothersFatherFamilyref", "MothersFatherPersonalref", nullptr, nullptr, nullptr, true},
    {"HusbandsFather", "HusbandsFatherFamilyref", "HusbandsFatherPersonalref", nullptr, nullptr, nullptr, true},
    {"HusbandsMother", "HusbandsMotherFamilyref", "HusbandsMotherPersonalref", nullptr, nullptr, nullptr, true},
    {"WifesFather", "WifesFatherFamilyref", "WifesFatherPersonalref", nullptr, nullptr, nullptr, true},
    {"WifesMother", "WifesMotherFamilyref", "WifesMotherPersonalref", nullptr, nullptr, nullptr, true},
    {"MotherMaidenname", "MotherFamilyref", "MotherPersonalref", "MotherForename", "Surname", nullptr, false,
     "MotherForename", "Surname", nullptr, true},
    {"Parentname", "ParentFamilyref", "ParentPersonalref", nullptr, nullptr, nullptr, true},
    {"Mastersname", "MastersFamilyref", "MastersPersonalref", nullptr, nullptr, nullptr, true},
    {"Executor1", "Executor1Familyref", "Executor1Personalref", nullptr, nullptr, nullptr, true},
    {"Executor2", "Executor2Familyref", "Executor2Personalref", nullptr, nullptr, nullptr, true},
    {"Executor3", "Executor3Familyref", "Executor3Personalref", nullptr, nullptr, nullptr, true},
    {"Nextofkin", "NextofkinFamilyref", "NextofkinPersonalref", nullptr, nullptr, nullptr, true},
    {"Groomsname", "GroomsFamilyref", "GroomsPersonalref", nullptr, nullptr, nullptr, true},
    {"Bridesname", "BridesFamilyref", "BridesPersonalref", nullptr, nullptr, nullptr, true},
    {"Witness1name", "Witness1Familyref", "Witness1Personalref", nullptr, nullptr, nullptr, true},
    {"Witness2name", "Witness2Familyref", "Witness2Personalref", nullptr, nullptr, nullptr, true},
    {"Witness3name", "Witness3Familyref", "Witness3Personalref", nullptr, nullptr, nullptr, true},
    {"Sponsor1name", "Sponsor1Familyref", "Sponsor1Personalref", nullptr, nullptr, nullptr, true},
    {"Sponsor2name", "Sponsor2Familyref", "Sponsor2Personalref", nullptr, nullptr, nullptr, true},
    {"Forename", "Familyref", "Personalref", "Forename", "Surname", nullptr, false, "Forename", "Surname", nullptr, false},
    // A parent's or spouse's forename column: the surname box starts from the record's surname
    // unless the person's own surname column holds one, and goes back into that column.
    {"FatherForename", "FatherFamilyref", "FatherPersonalref", "FatherForename", "Surname", nullptr, false,
     "FatherForename", "Fathersurname", nullptr, false},
    {"MotherForename", "MotherFamilyref", "MotherPersonalref", "MotherForename", "Surname", nullptr, false,
     "MotherForename", "Mothersurname", nullptr, false},
    {"SpouseForename", "SpouseFamilyref", "SpousePersonalref", "SpouseForename",
     "Surname", nullptr, false, "SpouseForename", "SpouseSurname", nullptr, false},
    {"SpouseSurname", "SpouseFamilyref", "SpousePersonalref", "SpouseForename", "SpouseSurname", nullptr, false,
     "SpouseForename", "SpouseSurname", nullptr, false},
};

// Each row gives a name column, the two reference columns that go with it, and a fourth string
// that this file never reads.
constexpr IgiRelative kIgiRelatives[] = {
    {"Fathername", "FatherFamilyref", "FatherPersonalref", "IGI Father Details"},
    {"Mothername", "MotherFamilyref", "MotherPersonalref", "IGI Mother Details"},
    {"Spousename", "SpouseFamilyref", "SpousePersonalref", "IGI Spouse Details"},
};

// The field of a form code that names the record's place, and the one that gives its source type.
struct CodeField {
    // A space-separated list of form codes, as onCodes reads it.
    const char* codes;
    const char* field;
};

// A code in none of these lists gets Regdistrict from linkPlaceField. Example: MI falls in "MI
// PR", so the place field is VillageorTown.
constexpr CodeField kPlaceFields[] = {
    {"OR JM TP", "Place"},      {"CT", "PlaceofCourt"},   {"PT", "Parish"},          {"MI PR", "VillageorTown"},
    {"MJ", "CityorTown"},       {"PB", "Residence"},      {"PC", "Wheredied"},       {"TY", "Placeifregional"},
    {"TX", "Address"},          {"UC", "Nameofunion"},    {"FG", "Whereburied"},
};

// There is no fallback here: an unlisted code gets QString::fromLatin1(nullptr), an empty string.
constexpr CodeField kSourceTypeFields[] = {
    {"TX", "NameofDirectory"}, {"CT UC PT WL", "TypeofRecord"}, {"OR TZ", "NameofSource"}};

// The first row whose list holds the code wins, and the match is exact and case-sensitive.
template <std::size_t N>
QString fieldFor(const CodeField (&table)[N], const QString& code, const char* otherwise) {
    for (const CodeField& c : table)
        if (onCodes(c.codes, code)) return QString::fromLatin1(c.field);
    return QString::fromLatin1(otherwise);
}

QString name(const char* field) { return QString::fromLatin1(field); }

// A box from a field; a field the record lacks (or none named) leaves the box as it was.
void fill(const NamedFields& record, const char* field, QString& box) {
    if (field) core::step([&] { box = record.text(name(field)); });
}

void write(NamedFields& record, const char* field, const QString& text) {
    // With no field named, nothing is written. Otherwise the text goes into the record through
    // core::step, like the reads in fill.
    if (field) core::step([&] { record.setText(name(field), text); });
}

// The note columns (and the flag columns of notes) whose button opens the note editor, with the
// letter that tells the editor which column it edits.
const QHash<QString, QString>& noteLetters() {
    // The table is built once, on the first call, and shared by every later call.
    static const QHash<QString, QString> letters{
        {QStringLiteral("Flag"), QStringLiteral("N")},           {QStringLiteral("Willflag"), QStringLiteral("W")},
        {QStringLiteral("Documenttext"), QStringLiteral("D")},   {QStringLiteral("Indenture"), QStringLiteral("I")},
        {QStringLiteral("Inscription"), QStringLiteral("M")},    {QStringLiteral("Licence"), QStringLiteral("L")},
        {QStringLiteral("Newspaperentry"), QStringLiteral("X")}, {QStringLiteral("Publicationtext"), QStringLiteral("Z")},
        {QStringLiteral("Additionalinfo"), QStringLiteral("A")},
    };
    return letters;
}

}  // namespace

// The match ignores case, and null means the column has no person row.
const PersonButton* personButton(const QString& field) {
    for (const PersonButton& b : kPersonButtons)
        if (field.compare(QLatin1String(b.column), Qt::CaseInsensitive) == 0) return &b;
    return nullptr;
}

// A null list matches every code. Otherwise the list is split on single spaces and compared
// case-sensitively: "PR PY" holds "PY" but not "py".
bool onCodes(const char* codes, const QString& code) {
    return codes == nullptr || QString::fromLatin1(codes).split(QLatin1Char(' ')).contains(code);
}

void fillPersonBoxes(const PersonButton& b, const NamedFields& record, const QString& code,
                     const core::NameOptions& names, PersonBoxes& boxes) {
    fill(record, b.familyref, boxes.familyref);
    fill(record, b.personalref, boxes.personalref);
    // The column's own text is split whenever the row names no fill fields, or the record's code
    // is not on the row's fill codes.
    const bool split = b.fillForename == nullptr || !onCodes(b.fillCodes, code);
    if (split) {
        core::step([&] {
            const NameParts parts = splitName(record.text(name(b.column)), names);
            boxes.forename = parts.forenames;
            boxes.surname = parts.surname;
        });
    } else {
        fill(record, b.fillForename, boxes.forename);
        fill(record, b.fillSurname, boxes.surname);
        // The person's own surname, where the record keeps one apart from the record's surname.
        if (b.backSurname && b.fillSurname && qstrcmp(b.backSurname, b.fillSurname) != 0) {
            // This runs only where the back surname field differs from the fill field. For
            // MotherForename, the box first gets the record's Surname, then Mothersurname if that
            // is not blank. For Fathername, both fields are Fathersurname, so the step is skipped.
            core::step([&] {
                const QString own = record.text(name(b.backSurname));
                if (!own.trimmed().isEmpty()) boxes.surname = own;
            });
        }
    }
    // Maiden rows copy the column itself into the maiden name box and show that box; all other
    // rows hide it.
    if (b.maiden) fill(record, b.column, boxes.maidenname);
    boxes.showMaidenname = b.maiden;
}

void writePersonBoxes(const PersonButton& b, NamedFields& record, const QString& code, const PersonBoxes& boxes) {
    write(record, b.familyref, boxes.familyref);
    write(record, b.personalref, boxes.personalref);
    // Joined rows rebuild the column as forename, one space, surname. "John" and "Smith" give
    // "John Smith"; an empty forename gives " Smith".
    if (b.joined) write(record, b.column, boxes.forename + QLatin1Char(' ') + boxes.surname);
    // The separate forename and surname fields are written only on the row's back codes, and a
    // null list means every code.
    if (onCodes(b.backCodes, code)) {
        write(record, b.backForename, boxes.forename);
        write(record, b.backSurname, boxes.surname);
    }
    if (b.maiden) write(record, b.column, boxes.maidenname);
}

std::span<const IgiRelative> igiRelatives() { return kIgiRelatives; }

// An empty name column leaves the boxes and the record untouched and returns false. Otherwise the
// column is rewritten with nameRewrite, while the boxes are split from the text as it was before
// the rewrite.
bool fillIgiRelative(const IgiRelative& r, NamedFields& record, const core::NameOptions& names, PersonBoxes& boxes) {
    QString full;
    core::step([&] { full = record.text(name(r.name)); });
    if (full.isEmpty()) return false;
    core::step([&] { record.setText(name(r.name), nameRewrite(full, names)); });
    fill(record, r.familyref, boxes.familyref);
    fill(record, r.personalref, boxes.personalref);
    const NameParts parts = splitName(full, names);
    boxes.forename = parts.forenames;
    boxes.surname = parts.surname;
    boxes.showMaidenname = false;
    return true;
}

void writeIgiRelative(const IgiRelative& r, NamedFields& record, const PersonBoxes& boxes) {
    write(record, r.familyref, boxes.familyref);
    write(record, r.personalref, boxes.personalref);
    // The name column gets the boxes joined with one space, whatever the rewrite left there.
    write(record, r.name, boxes.forename + QLatin1Char(' ') + boxes.surname);
}

QString linkPlaceField(const QString& code) { return fieldFor(kPlaceFields, code, "Regdistrict"); }

QString linkSourceTypeField(const QString& code) { return fieldFor(kSourceTypeFields, code, nullptr); }

// FMS carries a person button even though no table row describes it.
bool hasPersonButton(const QString& field) {
    return personButton(field) != nullptr || field.compare(QLatin1String("FMS"), Qt::CaseInsensitive) == 0;
}

// The table is scanned rather than looked up, so that the column name matches whatever its case:
// "willflag" gives "W". An unknown column gives an empty letter.
QString noteLetter(const QString& field) {
    for (auto it = noteLetters().constBegin(); it != noteLetters().constEnd(); ++it)
        if (it.key().compare(field, Qt::CaseInsensitive) == 0) return it.value();
    return {};
}

// Imageflag has a button but no letter, so noteLetter returns empty for it.
bool hasNoteButton(const QString& field) {
    return !noteLetter(field).isEmpty() || field.compare(QLatin1String("Imageflag"), Qt::CaseInsensitive) == 0;
}

}  // namespace records::rules
