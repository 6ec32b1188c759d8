#include "Migrate/MasterIndexBuilders.h"

#include "Migrate/Engine.h"
#include "Migrate/NameHelpers.h"
#include "Migrate/Resume.h"
#include "core/ErrorText.h"
#include "core/Files.h"
#include "core/Messages.h"
#include "core/RecordTypes.h"
#include "core/cby.h"
#include "dao/Database.h"
#include "dao/Workspace.h"
#include "dao/Recordset.h"
#include "dao/Format.h"
#include "records/rules/FeedRows.h"
#include "ui/Dialogs.h"
#include "ui/TextLimit.h"

#include <stdexcept>
#include <string>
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
    std::string name;
    std::string other;

    QLatin1String nameText() const { return QLatin1String(name.c_str()); }
};

Source text(const char* t) { return {Source::Text, t}; }
Source field(std::string f) { return {Source::New, std::move(f)}; }
Source old(const char* f) { return {Source::Old, f}; }
Source grid(const char* c) { return {Source::Grid, c}; }
Source surnameOf(const char* f) { return {Source::SurnamePart, f}; }
Source forenamesOf(const char* f) { return {Source::ForenamesPart, f}; }
Source filled(const char* f, const char* otherwise) { return {Source::Filled, f, otherwise}; }
Source trimmed(const char* f) { return {Source::Trimmed, f}; }
Source yearOfDate(const char* f) { return {Source::YearOfDate, f}; }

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
    Source county = field("County");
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
        case Source::Text: return s.nameText();
        case Source::New: return plain(newValue(s.nameText()));
        case Source::Old: return plain(m_engine.rsOld->value(s.nameText()));
        case Source::Grid: return m_engine.gridColumn(s.nameText());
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
            const bool first = testPasses([&] { return hasLength(s.name.c_str()); });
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
        if (s.kind == Source::Text) return QString(s.nameText()).toInt();
        if (s.kind == Source::YearOfDate) {
            // 0 when the field is empty or does not read as a date.
            const auto date = core::readDayMonthYear(plain(newValue(s.nameText())));
            return date ? date->year() : 0;
        }
        const QVariant v = newValue(s.nameText());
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

// The builders
//
// The types that the migration indexes as the main program's feed does read their persons from the
// feed's one table (records/rules/FeedTable.cpp, CertFeeds.cpp), translated below. What the migration
// does otherwise is kept here:
// - after a builder's principal persons, a person is written only when its name field holds text,
//   and a person skipped so keeps the entry an earlier run wrote (the feed writes every person and
//   lets an unnamed one's entry go);
// - the migration reads each value by itself, skipping a person whose value cannot be read, and its
//   birth years are 16-bit numbers as the engine converts them;
// - the witnesses of a 1754-1837 marriage are "Parish Marriage Witness"; a civil marriage also names
//   its four witnesses, and a probate from 1858 its testator alone (the executors are added by the
//   first index check of a migrated record).

namespace feed = records::rules::feed;

// A value of a feed row as the migration reads it; Default is the writer's value given.
Source fromFeed(const feed::Src& s, const Source& writerValue = {}) {
    switch (s.from) {
    case feed::From::Default: return writerValue;
    case feed::From::Fixed: return text(s.text);
    case feed::From::Cell: return field(s.text);
    case feed::From::Trimmed: return trimmed(s.text);
    case feed::From::RecordSurname: return trimmed("Surname");
    case feed::From::SplitSurname: return surnameOf(s.text);
    case feed::From::SplitForenames: return forenamesOf(s.text);
    case feed::From::AgeMaleElseFemale: return filled("Ageformale", "Ageforfemale");
    case feed::From::YearOfDate: return yearOfDate(s.text);
    case feed::From::CellElseForename: return filled(s.text, "Forename");
    case feed::From::SplitSurnameElseRecord:
    case feed::From::IgiRole:
    case feed::From::IgiSourcetype:
    case feed::From::IgiMotherSurname:
    case feed::From::IgiMotherMaiden: break;
    }
    // The types whose rows use these values have builders of their own below.
    throw std::logic_error("a feed value the migration does not read");
}

// The field whose text decides whether a person after the principals is written: the row's own
// test, else the field its whole name stands in.
const char* nameFieldOf(const feed::Person& p) {
    if (p.onlyWhen) return p.onlyWhen;
    if (p.surname.from == feed::From::SplitSurname) return p.surname.text;
    throw std::logic_error("a feed person without a name field");
}

Person personOf(const feed::Writer& w, const feed::Person& p, bool principal) {
    const std::string refs = p.refs;
    Person m{.participant = fromFeed(p.participant), .tag = p.tag};
    m.surname = fromFeed(p.surname);
    m.forename = fromFeed(p.forename);
    m.maidenname = fromFeed(p.maidenname);
    m.age = fromFeed(p.age);
    m.birthYear = fromFeed(p.birthYear);
    m.place = fromFeed(p.place, fromFeed(w.place));
    m.familyref = field(refs + "Familyref");
    m.personalref = field(refs + "Personalref");
    m.relative = field(p.relative);
    m.deceased = p.deceased;
    m.county = field(w.county);
    m.sourcetype = fromFeed(w.sourcetype, grid("Description"));
    if (!principal) m.writtenWhen = nameFieldOf(p);
    return m;
}

// The persons of the feed writer of a code, the first `principals` of them always written.
std::vector<Person> feedPersons(const char* code, std::size_t principals = 1) {
    const feed::Writer* w = feed::Writer_listing(QLatin1String(code));
    if (!w) throw std::logic_error("a feed writer the migration reads is missing");
    std::vector<Person> persons;
    for (std::size_t i = 0; i < w->persons.size(); ++i) persons.push_back(personOf(*w, w->persons[i], i < principals));
    return persons;
}

// Persons that only the migration names, written as the feed's rows are.
Person migrationPerson(const feed::Writer& beside, const feed::Person& p) { return personOf(beside, p, false); }

// The rows of the types the migration indexes otherwise than the feed.

Person principal(const char* participant, Source place) {
    return {.participant = text(participant), .tag = "Forename", .place = place};
}

// A relative of the principal who is indexed under the principal's surname.
Person relativeOf(const char* participant, const char* tag, const char* forename, Source familyref,
                  Source personalref, Source place) {
    return {.participant = text(participant), .tag = tag, .forename = field(forename), .place = place,
            .familyref = familyref, .personalref = personalref, .writtenWhen = forename};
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
        std::vector<Builder> b;

        // As the feed indexes them.
        b.push_back({{"CZ"}, feedPersons("CZ")});
        b.push_back({{"CB"}, feedPersons("CB")});
        b.push_back({{"CD"}, feedPersons("CD")});
        b.push_back({{"BA"}, feedPersons("BA", 2)});
        b.push_back({{"PR"}, feedPersons("PR")});
        b.push_back({{"PZ"}, feedPersons("PZ", 2)});
        b.push_back({{"WA"}, feedPersons("WA")});
        b.push_back({{"TX"}, feedPersons("TX")});
        b.push_back({{"TP"}, feedPersons("TP")});
        b.push_back({{"GD"}, feedPersons("GD")});
        b.push_back({{"PB"}, feedPersons("PB")});
        // A probate from 1858: the testator alone.
        b.push_back({{"PC"}, {feedPersons("PC").front()}});
        // A census is read value by value: one that its table lacks (the place, age or birth year of
        // an old census) keeps its default and the person is still written.
        for (const std::vector<const char*>& codes : std::vector<std::vector<const char*>>{
                 {"CP"}, {"C4"}, {"C5", "C6", "C7", "C8", "C9", "C0"}}) {
            Builder census{codes, feedPersons(codes.front())};
            for (Person& p : census.persons) p.stepwise = true;
            b.push_back(census);
        }
        // The civil marriage with its four witnesses.
        {
            Builder marriage{{"CM", "BC"}, feedPersons("CM", 2)};
            const feed::Writer& w = *feed::Writer_listing(QStringLiteral("CM"));
            for (const char* witness : {"Witness1", "Witness2", "Witness3", "Witness4"})
                marriage.persons.push_back(
                    migrationPerson(w, feed::Split("Marriage Witness", witness, witness, witness)));
            b.push_back(marriage);
        }
        {
            Builder marriage{{"BB"}, feedPersons("BB", 2)};
            for (std::size_t i = 2; i < marriage.persons.size(); ++i)
                marriage.persons[i].participant = text("Parish Marriage Witness");
            b.push_back(marriage);
        }

        // The indexes of births and marriages: the mother under the record's surname as stored and
        // the spouse only when a surname is given, where the feed trims and writes every spouse.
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
        // A burial's relatives under the deceased's surname, where the feed reads their own columns.
        b.push_back({{"PY"},
                     {{.participant = text("Burial"), .tag = "Forename", .age = field("Age"),
                       .birthYear = field("CalculatedBirthYear"), .place = village},
                      relativeOf("Father", "FatherForename", "FatherForename", field("FatherFamilyref"), field("FatherPersonalref"), village),
                      relativeOf("Mother", "MotherForename", "MotherForename", field("MotherFamilyref"), field("MotherPersonalref"), village),
                      relativeOf("Spouse", "SpouseForename", "SpouseForename", field("SpouseFamilyref"), field("SpousePersonalref"), village)}});
        // The IGI: the principal christened or a spouse and the title alone as source, where the feed
        // reads both from the kind of record.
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
        // Service records: the type of document as source and a blank age, where the feed gives the
        // record type's title and no age.
        b.push_back({{"FC", "FH"},
                     {{.participant = text("Serviceman"), .tag = "Forename", .place = field("Place"),
                       .sourcetype = field("Typeofdocument")}}});
        // By name, from the old record: types the main program indexes only by hand, so no feed.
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

// The builder of a form code, or of the type its record-type row says it is indexed as.
const Builder* builderOf(const QString& cd) {
    const QString code = core::indexedAs(cd);
    for (const auto& b : builders())
        for (const char* c : b.codes)
            if (code == QLatin1String(c)) return &b;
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
    e.County = r.textOf(p.county);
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
        if (size > 0) *texts[i] = ui::leftCharacters(*texts[i], size);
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
        if (keyFieldMissing(entry)) throw dao::makeError(core::errKeyFieldMissing, QStringLiteral("Tallyshift"));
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
        if (e.number == core::errKeyFieldMissing) {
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
