#include "Migrate/MasterIndexBuilders.h"

#include "Migrate/Engine.h"
#include "Migrate/NameHelpers.h"
#include "Migrate/Resume.h"
#include "core/ErrorText.h"
#include "core/Files.h"
#include "core/Messages.h"
#include "core/cby.h"
#include "dao/Database.h"
#include "dao/Workspace.h"
#include "dao/Recordset.h"
#include "dao/Format.h"
#include "ui/Dialogs.h"

#include <stdexcept>
#include <vector>

namespace migrate {

namespace {

const QString kWriterTitle = QStringLiteral("Error writing Master Index");
const QString kByNameTitle = QStringLiteral("Error writing Master Index (Username)");

// ---------------------------------------------------------------------------------------------
// The values of an entry and where each comes from

struct Source {
    enum Kind {
        Text,           // the literal text
        New,            // a field of the stored record
        Old,            // a field of the old record just copied
        Grid,           // a column of the grid's current Control row
        SurnamePart,    // the surname part of a whole name in a field of the stored record
        ForenamesPart,  // its forenames part
        Filled,         // the first field when it holds at least one character, else the second
        Trimmed,        // a field of the stored record without leading and trailing blanks
        YearOfDate,     // the year of a date written in a field of the stored record (a birth year)
    } kind = Text;
    const char* name = "";
    const char* other = "";
};

constexpr Source text(const char* t) { return {Source::Text, t}; }
constexpr Source field(const char* f) { return {Source::New, f}; }
constexpr Source old(const char* f) { return {Source::Old, f}; }
constexpr Source grid(const char* c) { return {Source::Grid, c}; }
constexpr Source surnameOf(const char* f) { return {Source::SurnamePart, f}; }
constexpr Source forenamesOf(const char* f) { return {Source::ForenamesPart, f}; }
constexpr Source filled(const char* f, const char* otherwise) { return {Source::Filled, f, otherwise}; }
constexpr Source trimmed(const char* f) { return {Source::Trimmed, f}; }
constexpr Source yearOfDate(const char* f) { return {Source::YearOfDate, f}; }

class Values;
using Rule = void (*)(const Values& record, core::MasterEntry& entry);

// One person of a record: one entry. Values not given are those most builders use.
struct Person {
    Source participant;
    const char* tag;
    Source surname = field("Surname");
    Source forename = field("Forename");
    Source maidenname = text(" ");
    Source age = text(" ");
    Source birthYear = text("0");            // a number field (Null as 0) or a text read as a year
    Source place;
    Source familyref = field("Familyref");
    Source personalref = field("Personalref");
    Source relative = field("Relative");
    const char* writtenWhen = nullptr;       // the entry is written when this field has a length
    const char* deceased = nullptr;          // a Yes/No field: True appends " (Deceased)"
    Source year = field("Year");
    Source sourcetype = grid("Description");
    Rule rule = nullptr;                     // what the list cannot say, run on the read values
    // Participant, place, age and birth year are read step by step: one that cannot be read (a
    // field the table lacks) leaves its default (empty, empty, a blank, 0) and the person is still
    // written, as the main program's own feed writes such a record.
    bool stepwise = false;
};

struct Builder {
    std::vector<const char*> codes;
    std::vector<Person> persons;
    bool byName = false;                     // written by the by-name writer
};

// The records a builder reads. A field the table lacks raises the engine's 3265; a Null reads as
// an empty text, or as 0 where a number is wanted.
class Values {
public:
    explicit Values(Engine& engine) : m_engine(engine) {}

    QVariant newValue(const QString& name) const { return m_engine.rsNew->Fields(name).Value(); }

    QString textOf(const Source& s) const {
        switch (s.kind) {
        case Source::Text: return QString::fromLatin1(s.name);
        case Source::New: return plain(newValue(QLatin1String(s.name)));
        case Source::Old: return plain(m_engine.rsOld->value(QLatin1String(s.name)));
        case Source::Grid: return m_engine.gridColumn(QLatin1String(s.name));
        case Source::SurnamePart: {
            QString copy = textOf(field(s.name));
            return Surname_of(copy);
        }
        case Source::ForenamesPart: {
            QString copy = textOf(field(s.name));
            return Forenames_of(copy);
        }
        case Source::Filled: {
            // A failing test counts as passed: the first field is taken, and fails in turn.
            const bool first = testPasses([&] { return hasLength(s.name); });
            return textOf(field(first ? s.name : s.other));
        }
        case Source::Trimmed: return textOf(field(s.name)).trimmed();
        case Source::YearOfDate: return QString::number(birthYearOf(s));
        }
        return {};
    }

    // A birth year: a number field as it stands, or a text that is a year; Null, an empty text or
    // a text that is no number give 0, as does a number beyond 16 bits.
    int birthYearOf(const Source& s) const {
        if (s.kind == Source::Text) return QString::fromLatin1(s.name).toInt();
        if (s.kind == Source::YearOfDate) {
            // 0 when the field is empty or does not read as a date.
            const auto date = core::readDayMonthYear(plain(newValue(QLatin1String(s.name))));
            return date ? date->year() : 0;
        }
        const QVariant v = newValue(QLatin1String(s.name));
        if (v.isNull()) return 0;
        const QString t = v.toString();
        if (!core::isNumeric(t)) return 0;
        try {
            return CInt16(dao::Val(t));
        } catch (const Overflow&) {
            return 0;   // no birth year can be read from it; the person is indexed all the same
        }
    }

    bool hasLength(const char* name) const { return !plain(newValue(QLatin1String(name))).isEmpty(); }

    bool isTrue(const char* name) const {
        const QVariant v = newValue(QLatin1String(name));
        return !v.isNull() && v.toInt() != 0;
    }

    std::int32_t key() const {
        const QVariant v = newValue(QStringLiteral("Uniquekey"));
        // Without its key an entry cannot be found again; such a person is not written.
        if (v.isNull()) throw std::runtime_error("Invalid use of Null");
        return v.toInt();
    }

    static QString plain(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

private:
    Engine& m_engine;
};

// ---------------------------------------------------------------------------------------------
// Rules that the lists cannot say

// The IGI principal is christened when the record's kind is "C" or "c", else a spouse.
void igiPrincipal(const Values& r, core::MasterEntry& e) {
    const QString type = Values::plain(r.newValue(QStringLiteral("Type")));
    e.Participant = type == QLatin1String("C") || type == QLatin1String("c") ? QStringLiteral("Christening")
                                                                                : QStringLiteral("Spouse");
}

// The IGI mother takes the father's surname when both have one and they differ; her own surname
// then becomes her maiden name.
void igiMother(const Values& r, core::MasterEntry& e) {
    QString father;
    resumeNext([&] { father = r.textOf(surnameOf("Fathername")); });
    const QString mother = r.textOf(surnameOf("Mothername"));
    if (!father.isEmpty() && !mother.isEmpty() && core::trimBlanks(father) != core::trimBlanks(mother)) {
        e.Surname = father;
        e.Maidenname = mother;
    }
}

// ---------------------------------------------------------------------------------------------
// The builders

Person principal(const char* participant, Source place) {
    return {.participant = text(participant), .tag = "Forename", .place = place};
}

std::vector<Person> cmPersons() {
    const Source place = field("Subdistrict");
    std::vector<Person> p = {
        {.participant = text("Groom"), .tag = "Forename", .age = field("Age1"), .birthYear = field("CalculatedBirthYear"),
         .place = place},
        {.participant = text("Bride"), .tag = "Forename1", .surname = field("Surname1"), .forename = field("Forename1"),
         .age = field("Age2"), .birthYear = field("CalculatedBirthYear1"), .place = place,
         .familyref = field("Surname1Familyref"), .personalref = field("Surname1Personalref")},
        {.participant = text("Grooms father"), .tag = "Fathersname1", .surname = surnameOf("Fathersname1"),
         .forename = forenamesOf("Fathersname1"), .place = place, .familyref = field("Father1Familyref"),
         .personalref = field("Father1Personalref"), .writtenWhen = "Fathersname1", .deceased = "Father1deceased"},
        {.participant = text("Brides father"), .tag = "Fathersname2", .surname = surnameOf("Fathersname2"),
         .forename = forenamesOf("Fathersname2"), .place = place, .familyref = field("Father2Familyref"),
         .personalref = field("Father2Personalref"), .writtenWhen = "Fathersname2", .deceased = "Father2deceased"},
    };
    static const char* const kWitness[][4] = {
        {"Witness1", "Witness1Familyref", "Witness1Personalref"},
        {"Witness2", "Witness2Familyref", "Witness2Personalref"},
        {"Witness3", "Witness3Familyref", "Witness3Personalref"},
        {"Witness4", "Witness4Familyref", "Witness4Personalref"},
    };
    for (const auto& w : kWitness)
        p.push_back({.participant = text("Marriage Witness"), .tag = w[0], .surname = surnameOf(w[0]),
                     .forename = forenamesOf(w[0]), .place = place, .familyref = field(w[1]),
                     .personalref = field(w[2]), .writtenWhen = w[0]});
    return p;
}

std::vector<Person> bbPersons() {
    const Source place = field("VillageorTown");
    std::vector<Person> p = {
        {.participant = text("Groom"), .tag = "Groom", .surname = field("GroomSurname"),
         .forename = field("GroomForename"), .place = place, .familyref = field("GroomFamilyref"),
         .personalref = field("GroomPersonalref")},
        {.participant = text("Bride"), .tag = "Bride", .surname = field("BrideSurname"),
         .forename = field("BrideForename"), .place = place, .familyref = field("BrideFamilyref"),
         .personalref = field("BridePersonalref"), .relative = field("Relative1")},
    };
    static const char* const kWitness[][4] = {
        {"Witness1", "Witness1name", "Witness1Familyref", "Witness1Personalref"},
        {"Witness2", "Witness2name", "Witness2Familyref", "Witness2Personalref"},
        {"Witness3", "Witness3name", "Witness3Familyref", "Witness3Personalref"},
        {"Witness4", "Witness4name", "Witness4Familyref", "Witness4Personalref"},
    };
    for (const auto& w : kWitness)
        p.push_back({.participant = text("Parish Marriage Witness"), .tag = w[0], .surname = surnameOf(w[1]),
                     .forename = forenamesOf(w[1]), .place = place, .familyref = field(w[2]),
                     .personalref = field(w[3]), .writtenWhen = w[1]});
    return p;
}

// A relative of the principal who is indexed under the principal's surname.
Person relativeOf(const char* participant, const char* tag, const char* forename, Source familyref,
                  Source personalref, Source place, Source maidenname = text(" ")) {
    return {.participant = text(participant), .tag = tag, .forename = field(forename), .maidenname = maidenname,
            .place = place, .familyref = familyref, .personalref = personalref, .writtenWhen = forename};
}

// A relative whose whole name stands in one field, split into surname and forenames.
Person wholeNameOf(const char* participant, const char* tag, const char* name, Source familyref, Source personalref,
                   Source place) {
    Person p = relativeOf(participant, tag, name, familyref, personalref, place);
    p.surname = surnameOf(name);
    p.forename = forenamesOf(name);
    return p;
}

Person byName(Source participant, Source place, Source year, Source sourcetype) {
    return {.participant = participant, .tag = "Username", .surname = old("Surname"), .forename = old("Forename"),
            .place = place, .familyref = text(""), .personalref = text(""), .year = year,
            .sourcetype = sourcetype};
}

const std::vector<Builder>& builders() {
    static const std::vector<Builder> kBuilders = [] {
        const Source district = field("RegistrationDistrict");
        const Source village = field("VillageorTown");
        const Source townparish = field("Townparish");
        const Source parish = field("Parish");
        const Source ageOfCensus = filled("Ageformale", "Ageforfemale");
        std::vector<Builder> b;
        // Civil registration.
        b.push_back({{"CX"},
                     {{.participant = text("Birth"), .tag = "Forename", .birthYear = field("Year"), .place = district},
                      {.participant = text("Mother"), .tag = "MotherMaidenName", .forename = field("MotherForename"),
                       .maidenname = field("MotherMaidenname"), .place = district,
                       .familyref = field("MotherFamilyref"), .personalref = field("MotherPersonalref"),
                       .writtenWhen = "MotherMaidenname"}}});
        b.push_back({{"CY"},
                     {principal("Marriage", district),
                      {.participant = text("Spouse"), .tag = "SpouseSurname", .surname = field("SpouseSurname"),
                       .forename = field("SpouseForename"), .place = district, .familyref = field("SpouseFamilyref"),
                       .personalref = field("SpousePersonalref"), .writtenWhen = "SpouseSurname"}}});
        b.push_back({{"CZ"},
                     {{.participant = text("Death"), .tag = "Forename", .age = field("Age"),
                       .birthYear = field("CalculatedBirthYear"), .place = district}}});
        b.push_back({{"CB"},
                     {{.participant = text("Birth"), .tag = "Forename",
                       .forename = filled("Nameafterregistration", "Forename"), .birthYear = field("Year"),
                       .place = district},
                      {.participant = text("Mother"), .tag = "Mother", .surname = surnameOf("MotherName"),
                       .forename = forenamesOf("MotherName"), .maidenname = field("MotherMaidenname"),
                       .place = district, .familyref = field("MotherFamilyref"),
                       .personalref = field("MotherPersonalref"), .writtenWhen = "MotherName",
                       .deceased = "Motherdeceased"},
                      {.participant = text("Father"), .tag = "Father", .forename = field("Fatherforename"),
                       .place = district, .familyref = field("FatherFamilyref"),
                       .personalref = field("FatherPersonalref"), .writtenWhen = "Fatherforename",
                       .deceased = "Fatherdeceased"}}});
        b.push_back({{"CM", "BC"}, cmPersons()});
        b.push_back({{"CD"},
                     {{.participant = text("Death"), .tag = "Forename", .maidenname = field("Maidenname"),
                       .age = field("Age"), .birthYear = field("CalculatedBirthYear"), .place = field("Regdistrict")}}});
        // Census.
        // The place of a census from 1841 on is the city, town or village, as the main program's feed has it.
        const Source town = field("CityTownorVillage");
        b.push_back({{"CP"}, {{.participant = text("Occupant"), .tag = "Forename", .place = field("Place"), .stepwise = true}}});
        b.push_back({{"C4"},
                     {{.participant = text("Occupant"), .tag = "Forename", .age = ageOfCensus,
                       .birthYear = field("CalculatedBirthYear"), .place = town, .stepwise = true}}});
        b.push_back({{"C5", "C6", "C7", "C8", "C9", "C0"},
                     {{.participant = field("Relationtohead"), .tag = "Forename", .age = ageOfCensus,
                       .birthYear = field("CalculatedBirthYear"), .place = town, .stepwise = true}}});
        // Parish registers and banns.
        b.push_back({{"BA"},
                     {{.participant = text("Groom"), .tag = "Groomsname", .surname = surnameOf("Groomsname"),
                       .forename = forenamesOf("Groomsname"), .place = village, .familyref = field("GroomsFamilyref"),
                       .personalref = field("GroomsPersonalref")},
                      {.participant = text("Bride"), .tag = "Bridesname", .surname = surnameOf("Bridesname"),
                       .forename = forenamesOf("Bridesname"), .place = village, .familyref = field("BridesFamilyref"),
                       .personalref = field("BridesPersonalref")}}});
        // A baptism as the main program's feed indexes it: the child's birth year from the date of
        // birth, each parent under the surname of the parent's own field.
        Person baptismFather = relativeOf("Father", "FatherForename", "FatherForename", field("FatherFamilyref"),
                                          field("FatherPersonalref"), village);
        baptismFather.surname = trimmed("Fathersurname");
        baptismFather.forename = trimmed("FatherForename");
        Person baptismMother = relativeOf("Mother", "MotherForename", "MotherForename", field("MotherFamilyref"),
                                          field("MotherPersonalref"), village, field("MotherMaidenname"));
        baptismMother.surname = trimmed("Mothersurname");
        baptismMother.forename = trimmed("MotherForename");
        b.push_back({{"PR"},
                     {{.participant = text("Baptism"), .tag = "Forename", .birthYear = yearOfDate("DateofBirth"),
                       .place = village},
                      baptismFather, baptismMother,
                      wholeNameOf("Witness", "Witness1name", "Witness1name", field("Witness1Familyref"),
                                  field("Witness1Personalref"), village),
                      wholeNameOf("Witness", "Witness2name", "Witness2name", field("Witness2Familyref"),
                                  field("Witness2Personalref"), village)}});
        b.push_back({{"PY"},
                     {{.participant = text("Burial"), .tag = "Forename", .age = field("Age"),
                       .birthYear = field("CalculatedBirthYear"), .place = village},
                      relativeOf("Father", "FatherForename", "FatherForename", field("FatherFamilyref"), field("FatherPersonalref"), village),
                      relativeOf("Mother", "MotherForename", "MotherForename", field("MotherFamilyref"), field("MotherPersonalref"), village),
                      relativeOf("Spouse", "SpouseForename", "SpouseForename", field("SpouseFamilyref"), field("SpousePersonalref"), village)}});
        b.push_back({{"PZ"},
                     {principal("Groom", village),
                      {.participant = text("Bride"), .tag = "Forename1", .surname = field("Surname1"),
                       .forename = field("Forename1"), .place = village, .familyref = field("Forename1Familyref"),
                       .personalref = field("Forename1Personalref"), .relative = field("Relative1")}}});
        b.push_back({{"BB"}, bbPersons()});
        // IGI and school admissions.
        b.push_back({{"IG"},
                     {{.participant = text("Spouse"), .tag = "Forename", .place = townparish, .rule = igiPrincipal},
                      wholeNameOf("Father", "Father", "Fathername", field("FatherFamilyref"), field("FatherPersonalref"),
                                  townparish),
                      [&] {
                          Person p = wholeNameOf("Mother", "Mother", "Mothername", field("MotherFamilyref"),
                                             field("MotherPersonalref"), townparish);
                          p.rule = igiMother;
                          return p;
                      }(),
                      wholeNameOf("Spouse", "Spouse", "Spousename", field("SpouseFamilyref"), field("SpousePersonalref"),
                                  townparish)}});
        b.push_back({{"WA"},
                     {principal("Admission", village),
                      wholeNameOf("Parent", "Parent", "Parentname", field("ParentFamilyref"), field("ParentPersonalref"),
                                  village)}});
        // One entry each.
        b.push_back({{"PB", "PC"}, {principal("Testator", field("Residence"))}});
        b.push_back({{"FC", "FH"},
                     {{.participant = text("Serviceman"), .tag = "Forename", .place = field("Place"),
                       .sourcetype = field("Typeofdocument")}}});
        b.push_back({{"TP"},
                     {{.participant = text("Resident"), .tag = "Main", .place = field("Place"),
                       .sourcetype = field("NameofSource")}}});
        b.push_back({{"TX"}, {principal("Listed", field("Address"))}});
        b.push_back({{"GD"}, {{.participant = text("Entry"), .tag = "Main", .place = field("Place")}}});
        // By name, from the old record.
        const Source newYear = field("Year");
        const Source description = grid("Description");
        b.push_back({{"PT"}, {byName(text("?"), parish, newYear, field("Typeofrecord"))}, true});
        b.push_back({{"MI"}, {byName(text("?"), village, old("Year"), description)}, true});
        b.push_back({{"WL"}, {byName(text("?"), village, newYear, description)}, true});
        b.push_back({{"CT"}, {byName(text("?"), field("PlaceofCourt"), newYear, field("TypeofRecord"))}, true});
        b.push_back({{"TY"}, {byName(text("?"), field("Placeifregional"), newYear, description)}, true});
        b.push_back({{"TZ"}, {byName(text("?"), text(" "), field("Yearofpublication"), field("NameofSource"))}, true});
        b.push_back({{"OR"}, {byName(text("?"), text(" "), newYear, field("NameofSource"))}, true});
        b.push_back({{"JM"}, {byName(text("Subject"), field("Place"), newYear, description)}, true});
        return b;
    }();
    return kBuilders;
}

const Builder* builderOf(const QString& cd) {
    for (const auto& b : builders())
        for (const char* c : b.codes)
            if (cd == QLatin1String(c)) return &b;
    return nullptr;
}

// The entry of one person, every value read; throws when a value cannot be read.
core::MasterEntry entryOf(const Values& r, const Person& p) {
    core::MasterEntry e;
    // A value read step by step keeps its default when it cannot be read.
    auto step = [&](auto read, auto fallback) {
        if (!p.stepwise) return read();
        auto value = fallback;
        resumeNext([&] { value = read(); });
        return value;
    };
    e.Familyref = r.textOf(p.familyref);
    e.Personalref = r.textOf(p.personalref);
    e.Surname = r.textOf(p.surname);
    e.Forename = r.textOf(p.forename);
    e.Maidenname = r.textOf(p.maidenname);
    e.Participant = step([&] { return r.textOf(p.participant); }, QString());
    e.Year = r.textOf(p.year);
    e.Place = step([&] { return r.textOf(p.place); }, QString());
    e.County = r.textOf(field("County"));
    e.Relative = r.textOf(p.relative);
    e.CalculatedBirthYear = step([&] { return r.birthYearOf(p.birthYear); }, 0);
    e.Age = step([&] { return r.textOf(p.age); }, QStringLiteral(" "));
    e.Uniquekey = r.key();
    e.Tag = QString::fromLatin1(p.tag);
    e.Sourcetype = r.textOf(p.sourcetype);
    e.Formcode = r.textOf(grid("Code"));
    if (p.deceased) {
        // A flag that cannot be read leaves the plain role.
        resumeNext([&] {
            if (r.isTrue(p.deceased)) e.Participant += QStringLiteral(" (Deceased)");
        });
    }
    if (p.rule) p.rule(r, e);
    return e;
}

// ---------------------------------------------------------------------------------------------
// Writers

bool keyFieldMissing(const core::MasterEntry& e) {
    return e.Tag == QLatin1String(" ") || e.Formcode == QLatin1String(" ");
}

bool unnamed(const core::MasterEntry& e) {
    return core::trimBlanks(e.Surname).isEmpty() && core::trimBlanks(e.Forename).isEmpty();
}

void showWriterError(const QString& title) {
    const core::ErrorInfo error = core::ErrorInfo::fromCurrent();
    const QString standard = core::standardErrorText(error.number);
    ui::MsgBox(standard.isEmpty() ? error.description : standard, ui::vbCritical, title);
}

// The by-name search: the six values, each matched as a value. The criteria's text never changes,
// so the recordset reads it once for the whole run.
const QString kByNameCriteria =
    QStringLiteral("Surname = ? and Forename = ? and Year = ? and Uniquekey = ? and Participant = ? and Tag = ?");
QVariantList byNameValues(const core::MasterEntry& e) { return {e.Surname, e.Forename, e.Year, e.Uniquekey, e.Participant, e.Tag}; }

// Every text cut to the size of its field, so that what is searched is what is stored.
void cutToFieldSizes(dao::Recordset& rs, core::MasterEntry& e) {
    QString* texts[] = {&e.Familyref, &e.Personalref, &e.Surname,  &e.Forename, &e.Maidenname,
                        &e.Age,       &e.Participant, &e.Year,     &e.Place,    &e.County,
                        &e.Relative,  &e.Tag,         &e.Sourcetype, &e.Formcode};
    const char* names[] = {"Familyref", "Personalref", "Surname",  "Forename", "Maidenname",
                           "Age",       "Participant", "Year",     "Place",    "County",
                           "Relative",  "Tag",         "Sourcetype", "Formcode"};
    for (std::size_t i = 0; i < std::size(texts); ++i) {
        const dao::Field& f = rs.Fields(QLatin1String(names[i]));
        if (f.Type() != dao::dbText) continue;
        const long size = f.Size();
        if (size > 0 && texts[i]->size() > size) texts[i]->truncate(size);
    }
}

}  // namespace

NewMaster::NewMaster() = default;
NewMaster::~NewMaster() = default;

void Open_new_master(Engine& engine) {
    NewMaster& m = engine.master;
    m.notBuilt = true;
    // Opened in the run's workspace, so the entries are committed with the batch of records they
    // belong to rather than one disk flush each.
    const QString path = core::findFile(engine.New_folder, QStringLiteral("Ruravar.mdb"));
    m.db = engine.wsMigrate ? engine.wsMigrate->OpenDatabase(path) : dao::OpenDatabase(path);
    m.rsMasterIndex = m.db->OpenRecordset(QStringLiteral("MasterIndex"), dao::dbOpenDynaset);
    m.rsControl = m.db->OpenRecordset(QStringLiteral("Control"), dao::dbOpenDynaset);
    m.notBuilt = false;
}

void Close_master(Engine& engine) {
    NewMaster& m = engine.master;
    m.rsMasterIndex.reset();
    m.rsControl.reset();
    m.db.reset();
}

void Write_migrated_entry(Engine& engine, const core::MasterEntry& entry) {
    dao::Recordset* rs = engine.master.rsMasterIndex.get();
    if (!rs) return;   // indexing stopped when the new master could not be opened, with its one message
    try {
        if (keyFieldMissing(entry)) throw dao::makeError(800, QStringLiteral("Tallyshift"));
        core::findEntry(*rs, entry);
        const bool found = !rs->NoMatch();
        if (unnamed(entry)) {
            if (found) rs->Delete();
            return;
        }
        if (found) rs->Edit();
        else rs->AddNew();
        core::Store_master_entry(*rs, entry);
    } catch (const dao::DaoError& e) {
        if (e.number == 800) {
            ui::MsgBox(QStringLiteral("A key field is missing (Internal)"), ui::vbCritical, kWriterTitle);
            return;
        }
        showWriterError(kWriterTitle);
    } catch (const std::exception&) {
        showWriterError(kWriterTitle);
    }
}

void Write_migrated_entry_by_name(Engine& engine, const core::MasterEntry& entry) {
    dao::Recordset* rs = engine.master.rsMasterIndex.get();
    if (!rs) return;   // as above
    if (keyFieldMissing(entry)) {
        ui::MsgBox(QStringLiteral("A key field is missing (Internal)"), ui::vbCritical, kWriterTitle);
        return;
    }
    if (unnamed(entry)) return;
    try {
        core::MasterEntry e = entry;
        cutToFieldSizes(*rs, e);
        rs->FindFirst(kByNameCriteria, byNameValues(e));
        if (rs->NoMatch()) rs->AddNew();
        else rs->Edit();
        core::Store_master_entry(*rs, e);
    } catch (const std::exception&) {
        showWriterError(kByNameTitle);
    }
}

void Master_index(Engine& engine, const QString& cd) {
    const Builder* builder = builderOf(cd);
    if (!builder || !engine.master.rsMasterIndex) return;
    const Values record(engine);
    for (const Person& person : builder->persons) {
        if (person.writtenWhen && !testPasses([&] { return record.hasLength(person.writtenWhen); })) continue;
        // One person is one step: a value that cannot be read skips that person alone.
        resumeNext([&] {
            const core::MasterEntry entry = entryOf(record, person);
            if (builder->byName) Write_migrated_entry_by_name(engine, entry);
            else Write_migrated_entry(engine, entry);
        });
    }
}

}  // namespace migrate
