/*
 * Builds the general record window's table of master-index writers, joins it with the forms' rows,
 * and turns one record into MasterEntry values, one entry per person row. A lookup maps a form
 * code through core::indexedAs to its writer. Reader then resolves each Src of that writer's
 * Person rows against the caller's FeedCell, the NameOptions and the record type's description.
 * Every table and code index is a function-local static, built on its first use and read-only
 * afterwards, so the Writer pointers handed out stay valid. The NamedFields overload wraps the
 * record in a FeedCell and goes through the same code-based path.
 */
#include "records/rules/FeedTable.h"

#include "core/RecordTypes.h"
#include "core/Steps.h"
#include "core/cby.h"

#include <map>

namespace records::rules {

namespace {

using namespace feed;

// The parents and spouses of the vital-records writers.
Person VrFather() { return Split("Father", "Father", "Fathername", "Father"); }
// Example: Mothername "Mary Ann Smith" on a record whose Surname is "Jones" gives surname Jones,
// forenames from the words before the last, and Smith as maiden name. When Mothername is blank
// after trimming, only the two names are emptied; the maiden name is still read from the cell.
Person VaMother() {
    return Only({Fix("Mother"), "Mother", RecSurname, SplitF("Mothername"), SplitS("Mothername"), "Mother"}, "Mothername");
}
// One full-name cell gives both names, and its reference cells are MothersFatherFamilyref and
// MothersFatherPersonalref.
Person VrMothersFather() { return Split("Mothers Father", "MothersFather", "MothersFather", "MothersFather"); }
// The mother takes the child's surname cell and keeps her own last word as maiden name. The
// Untrimmed test means a cell holding only blanks still counts as filled and her names are
// written.
Person VeMother(const char* role, const char* tag, const char* childSurname, const char* cell) {
    return Only({Fix(role), tag, Cell(childSurname), SplitF(cell), SplitS(cell), cell}, cell, Filled::Untrimmed);
}

// Groom and bride each come from one full-name cell, with no birth year or age; BA and BD share
// this list.
std::vector<Person> marriageCouple() {
    return {Split("Groom", "Groomsname", "Groomsname", "Grooms"), Split("Bride", "Bridesname", "Bridesname", "Brides")};
}
// Each spouse gets its own calculated-birth-year and age cells, followed by two witnesses; LA and
// LB add their extra persons after these through with.
std::vector<Person> licenceCouple() {
    return {Aged(Split("Groom", "Groomsname", "Groomsname", "Grooms"), "CalculatedBirthYear", "Groomsage"),
            Aged(Split("Bride", "Bridesname", "Bridesname", "Brides"), "CalculatedBirthYear1", "Bridesage"),
            Split("Witness", "Witness1name", "Witness1name", "Witness1"),
            Split("Witness", "Witness2name", "Witness2name", "Witness2")};
}
// The vector is taken by value and the extra persons go at its end, so their entries follow the
// base persons' entries in the same order.
std::vector<Person> with(std::vector<Person> persons, std::initializer_list<Person> more) {
    persons.insert(persons.end(), more);
    return persons;
}
// The surname is the record's trimmed Surname; the maiden name is the MotherMaidenname cell
// untrimmed, and both names are emptied when that cell is blank after trimming.
Person CxMother() {
    return Only({Fix("Mother"), "MotherMaidenName", RecSurname, Trim("MotherForename"), Cell("MotherMaidenname"), "Mother"},
                "MotherMaidenname");
}

const std::vector<Writer>& writers() {
    // A row's name is what Feed_writer_of reports, so several rows share one name (Parish_Index,
    // Census_Index, Services_Index) while their code lists differ. A row's place Blank yields a
    // single blank as the place text.
    static const std::vector<Writer> table = {
        {"AP_Index", {"AP"}, Default, "County", Default,
         {Main(Fix("Apprentice"), "Forename", Zero, Blank, Cell("Mastersresidence")),
          Split("Parent", "Parent", "Parentname", "Parent", Cell("Parentresidence")),
          Split("Master", "Master", "Mastersname", "Masters", Cell("Mastersresidence"))}},
        {"Parish_Index", {"PR"}, Cell("VillageorTown"), "County", Default,
         {Main(Fix("Baptism"), "Forename", {From::YearOfDate, "DateofBirth"}),
          Only({Fix("Father"), "FatherForename", Trim("Fathersurname"), Trim("FatherForename"), Blank, "Father"},
               "FatherForename"),
          Only({Fix("Mother"), "MotherForename", Trim("Mothersurname"), Trim("MotherForename"), Cell("MotherMaidenname"),
                "Mother"},
               "MotherForename"),
          Split("Witness", "Witness1name", "Witness1name", "Witness1"),
          Split("Witness", "Witness2name", "Witness2name", "Witness2")}},
        {"Parish_Index", {"PY"}, Cell("VillageorTown"), "County", Default,
         {MainAged(Fix("Burial")),
          {Fix("Father"), "FatherForename", Trim("Fathersurname"), Trim("FatherForename"), Blank, "Father"},
          {Fix("Mother"), "MotherForename", Trim("Mothersurname"), Trim("MotherForename"), Blank, "Mother"},
          {Fix("Spouse"), "SpouseForename", Trim("Spousesurname"), Trim("SpouseForename"), Blank, "Spouse"}}},
        {"Parish_Index", {"BA"}, Cell("VillageorTown"), "County", Default, marriageCouple()},
        {"Parish_Index", {"BD"}, Cell("Parish"), "County", Cell("Nameofindex"), marriageCouple()},
        {"CX_Index", {"CX", "IX"}, Cell("RegistrationDistrict"), "County", Default,
         {Main(Fix("Birth"), "Forename", Cell("Year")), CxMother()}},
        {"CY_Index", {"CY", "IY"}, Cell("RegistrationDistrict"), "County", Default,
         {Main(Fix("Marriage")),
          {Fix("Spouse"), "SpouseSurname", Cell("SpouseSurname"), Cell("SpouseForename"), Blank, "Spouse"}}},
        {"CZ_Index", {"CZ", "IZ"}, Cell("RegistrationDistrict"), "County", Default, {MainAged(Fix("Death"))}},
        {"Census_Index", {"CP"}, Cell("Place"), "County", Default, {Main(Fix("Occupant"))}},
        {"Census_Index", {"C4"}, Cell("CityTownorVillage"), "County", Default,
         {Main(Fix("Occupant"), "Forename", Cell("CalculatedBirthYear"), {From::AgeMaleElseFemale, ""})}},
        {"Census_Index", {"C5", "C6", "C7", "C8", "C9", "C0"}, Cell("CityTownorVillage"), "County", Default,
         {Main(Cell("Relationtohead"), "Forename", Cell("CalculatedBirthYear"), {From::AgeMaleElseFemale, ""})}},
        {"IrishCensus_Index", {"I3"}, Cell("Townland"), "County", Default, {Main(Fix("Occupant"))}},
        {"IrishCensus_Index", {"I0", "I1", "I2", "I4", "I5"}, Cell("Townland"), "County", Default,
         {MainAged(Fix("Occupant"))}},
        {"Services_Index", {"FA", "FD", "FE"}, Blank, "County", Default,
         {Main(Fix("Serviceman"), "Forename", Zero, Empty)}},
        {"Services_Index", {"FB", "FC", "FF", "FH", "FI"}, Cell("Place"), "County", Default,
         {Main(Fix("Serviceman"), "Forename", Zero, Empty)}},
        {"Services_Index", {"FG"}, Cell("Whereburied"), "County", Default, {MainAged(Fix("War Death"))}},
        {"LA_Index", {"LA"}, Cell("Placeofmarriage"), "County", Default,
         with(licenceCouple(), {Split("Witness", "Witness3name", "Witness3name", "Witness3")})},
        {"LB_Index", {"LB"}, Cell("Placeofmarriage"), "County", Default,
         with(licenceCouple(), {Split("Sponsor", "Sponsor1name", "Sponsor1name", "Sponsor1"),
                                Split("Sponsor", "Sponsor2name", "Sponsor2name", "Sponsor2")})},
        {"SX_Index", {"SX"}, Cell("Districtname"), "County", Default,
         {Main(Fix("Birth"), "Forename", Cell("Year")), CxMother()}},
        {"SY_index", {"SY"}, Cell("Districtname"), "County", Default,
         {Main(Fix("Marriage")),
          {Fix("Spouse"), "Spouse", Cell("SpouseSurname"), Cell("SpouseForename"), Blank, "Spouse"}}},
        {"SZ_index", {"SZ"}, Cell("Districtname"), "County", Default,
         {MainAged(Fix("Death")),
          Only({Fix("Mother"), "Mother", RecSurname, Blank, Cell("MotherName"), "Mother"}, "MotherName")}},
        {"TX_Index", {"TX"}, Cell("Address"), "County", Default, {Main(Fix("Listed"))}},
        {"IG_Index", {"IG"}, Cell("Townparish"), "County", {From::IgiSourcetype, "Type"},
         {Main({From::IgiRole, "Type"}),
          Split("Father", "Father", "Fathername", "Father"),
          {Fix("Mother"), "Mother", {From::IgiMotherSurname, "Mothername"}, SplitF("Mothername"),
           {From::IgiMotherMaiden, "Mothername"}, "Mother"},
          Split("Spouse", "Spouse", "Spousename", "Spouse")}},
        {"GD_Index", {"GD"}, Cell("Place"), "County", Default, {Main(Fix("Entry"), "Main")}},
        {"MJ_Index", {"MJ"}, Cell("Cityortown"), "County", Default,
         {MainAged(Fix("Deceased"), "Ageatdeath"), Split("Next of Kin", "Nextofkin", "Nextofkin", "Nextofkin")}},
        {"PB_Index", {"PB"}, Cell("Residence"), "County", Default, {Main(Fix("Testator"))}},
        {"PC_Index", {"PC"}, Cell("Residence"), "County", Default,
         {Main(Fix("Testator")), Split("Executor", "Executor1", "Executor1", "Executor1", Cell("Executor1Residence")),
          Split("Executor", "Executor2", "Executor2", "Executor2", Cell("Executor2Residence")),
          Split("Executor", "Executor3", "Executor3", "Executor3", Cell("Executor3Residence"))}},
        {"TP_Index", {"TP"}, Cell("Place"), "County", Cell("NameofSource"), {Main(Fix("Resident"), "Main")}},
        {"UA_Index", {"UA"}, Cell("Homeparish"), "County", Default, {MainAged(Fix("Admission"))}},
        {"UB_Index", {"UB"}, Cell("Homeparish"), "County", Default,
         {Main(Fix("Birth"), "Forename", Cell("Year")), Split("Mother", "Mothername", "Mothername", "Mother"),
          Split("Father", "Fathername", "Fathername", "Father")}},
        {"VA_Index", {"VA"}, Cell("Parish"), "Regstate", Default,
         {Main(Cell("ChrorBirth")), VrFather(), VaMother(), VrMothersFather()}},
        {"VB_Index", {"VB"}, Cell("Parish"), "Regstate", Default,
         {MainAged(Fix("Death")), VrFather(), VaMother(),
          Only({Fix("Spouse"), "Spouse", RecSurname, SplitF("Spousename"), SplitS("Spousename"), "Spouse"}, "Spousename")}},
        {"VC_Index", {"VC"}, Cell("Parish"), "Regstate", Default,
         {Aged({Fix("Husband"), "Forename", Cell("HusbandSurname"), Cell("HusbandForename"), Blank, "Husband"},
               "CalculatedBirthYear", "Age"),
          Split("Spouse", "Spouse", "Spouse", "Spouse")}},
        {"VD_Index", {"VD"}, Cell("Recordedin"), "State", Default, {Main(Cell("ChrorBirth")), VrFather(), VaMother()}},
        {"VE_Index", {"VE"}, Cell("Parish"), "State", Default,
         {Aged({Fix("Husband"), "Forename", Cell("HusbandSurname"), Cell("HusbandForename"), Blank, "Husband"},
               "HusbandCalculatedBirthYear", "HusbandAge"),
          Aged({Fix("Wife"), "Wife", Cell("WifeSurname"), Cell("WifeForename"), Blank, "Wife"}, "WifeCalculatedBirthYear",
               "WifeAge"),
          Split("Husbands Father", "HusbandFather", "HusbandsFather", "HusbandsFather"),
          Split("Wifes Father", "WifeFather", "WifesFather", "WifesFather"),
          VeMother("Husbands Mother", "HusbandMother", "HusbandSurname", "HusbandsMother"),
          VeMother("Wifes Mother", "WifeMother", "WifeSurname", "WifesMother")}},
        {"VF_Index", {"VF"}, Cell("Recordedin"), "County", Default,
         {Main(Cell("ChrorBirth")), VrFather(),
          Only({Fix("Mother"), "Mother", {From::SplitSurnameElseRecord, "Mothername"}, SplitF("Mothername"), Empty,
                "Mother"},
               "Mothername"),
          VrMothersFather()}},
        {"VG_Index", {"VG"}, Cell("Parish"), "County", Default,
         {Aged({Fix("Groom"), "Forename", Cell("HusbandSurname"), Cell("HusbandForename"), Blank, "Husband"},
               "HusbandCalculatedBirthYear", "HusbandAge"),
          Aged({Fix("Bride"), "Wife", Cell("WifeSurname"), Cell("WifeForename"), Empty, "Wife"}, "WifeCalculatedBirthYear",
               "WifeAge"),
          Split("Husbands Father", "HusbandFather", "HusbandsFather", "HusbandsFather"),
          Split("Wifes Father", "WifeFather", "WifesFather", "WifesFather")}},
        {"WA_Index", {"WA"}, Cell("VillageorTown"), "County", Default,
         {Main(Fix("Admission")), Split("Parent", "Parent", "Parentname", "Parent")}},
        {"NB_Index", {"NB"}, Cell("Place"), "County", Default, {MainAged(Fix("Buried"), "Age", "Fullname")}},
    };
    return table;
}

// The general record window's rows and the forms' rows, one table.
const std::vector<Writer>& allWriters() {
    // General rows come first, then the forms' rows. writerFor indexes with map.emplace, which
    // keeps the first pointer for a code, so a code listed in both tables resolves to the general
    // row. The vector is never changed after this, so the stored pointers stay valid.
    static const std::vector<Writer> table = [] {
        std::vector<Writer> all = writers();
        const auto& forms = certificateWriters();
        all.insert(all.end(), forms.begin(), forms.end());
        return all;
    }();
    return table;
}

// The writer of each form code, compared exactly: its own, or that of the type it is indexed as.
const Writer* writerOf(const QString& code) {
    // Unlike Writer_listing, the code is first mapped through core::indexedAs, so a code indexed
    // as another type gets that type's row.
    return writerFor<allWriters>(core::indexedAs(code));
}

// The role and event of an IGI record's Type letter.
std::pair<QString, QString> igiType(const QString& type) {
    // Only a Type of exactly one character is looked up, upper-cased first: "c" gives Child and
    // Christening. An empty Type, a longer text such as "CX" or an unlisted letter gives
    // Miscellaneous for both role and event.
    static const std::map<QChar, std::pair<const char*, const char*>> letters = {
        {QLatin1Char('A'), {"Adult", "Adult Christening"}},
        {QLatin1Char('B'), {"Child", "Birth"}},
        {QLatin1Char('C'), {"Child", "Christening"}},
        {QLatin1Char('D'), {"Deceased", "Death or Burial"}},
        {QLatin1Char('F'), {"Child", "Birth or Christenening of First born child"}},
        {QLatin1Char('M'), {"Spouse", "Marriage"}},
        {QLatin1Char('N'), {"Census", "Census"}},
        {QLatin1Char('W'), {"Will", "Will"}},
    };
    if (type.size() == 1) {
        const auto it = letters.find(type.at(0).toUpper());
        if (it != letters.end()) return {QString::fromLatin1(it->second.first), QString::fromLatin1(it->second.second)};
    }
    return {QStringLiteral("Miscellaneous"), QStringLiteral("Miscellaneous")};
}

// A Yes/No cell read as text: set when it holds True.
bool isSet(const QString& text) {
    // Only "-1", "1" or any casing of "true" counts once blanks are trimmed; "Yes", "0" and an
    // empty cell all read as not set.
    const QString t = text.trimmed();
    return t == QLatin1String("-1") || t == QLatin1String("1") || t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

// Holds references to the caller's cell function, name options and description, so it lives only
// on the stack of one feed::Feed_entries call.
struct Reader {
    const FeedCell& cell;
    const core::NameOptions& options;
    const QString& description;

    // Works on a local copy of the text, leaving the caller's text as it is.
    QString surnameOf(const QString& text) const {
        QString copy = text;
        return core::Surname_of(copy, options);
    }
    QString forenamesOf(const QString& text) const {
        QString copy = text;
        return core::Forenames_of(copy, options);
    }
    // The IGI mother's surname and maiden name: the father's surname with her own as maiden name
    // when both are known and differ, else her own surname and no maiden name.
    std::pair<QString, QString> igiMother() const {
        // Example: Fathername "John Smith" and Mothername "Mary Brown" give surname Smith and
        // maiden name Brown. Mothername "Mary Smith" gives Smith and an empty maiden name, as does
        // an empty father's name.
        const QString father = surnameOf(cell(QStringLiteral("Fathername"))).trimmed();
        const QString mother = surnameOf(cell(QStringLiteral("Mothername"))).trimmed();
        if (!father.isEmpty() && !mother.isEmpty() && father != mother) return {father, mother};
        return {mother, QString()};
    }

    // A Default Src carries an empty text, so it resolves to an empty string here. The place and
    // the source type replace Default with the writer's value before they reach this.
    QString value(const Src& src) const {
        const QString field = QString::fromLatin1(src.text);
        switch (src.from) {
            case From::Default:
            case From::Fixed: return field;
            case From::Cell: return cell(field);
            case From::Trimmed: return cell(field).trimmed();
            case From::RecordSurname: return cell(QStringLiteral("Surname")).trimmed();
            case From::SplitSurname: return surnameOf(cell(field));
            case From::SplitForenames: return forenamesOf(cell(field));
            // The cell is trimmed before splitting. When the split gives nothing, the record's
            // Surname cell is returned untrimmed.
            case From::SplitSurnameElseRecord: {
                const QString own = surnameOf(cell(field).trimmed());
                return own.isEmpty() ? cell(QStringLiteral("Surname")) : own;
            }
            // The test is untrimmed: a male age of only blanks is returned rather than the female
            // age.
            case From::AgeMaleElseFemale: {
                const QString male = cell(QStringLiteral("Ageformale"));
                return male.isEmpty() ? cell(QStringLiteral("Ageforfemale")) : male;
            }
            case From::YearOfDate: {
                // A cell that does not read as a day-month-year date gives an empty text, which
                // number turns into 0 for a birth year.
                const auto date = core::readDayMonthYear(cell(field));
                return date ? QString::number(date->year()) : QString();
            }
            case From::IgiRole: return igiType(cell(field)).first;
            // Example: description "IGI" and Type "M" give "IGI Marriage"; an unknown Type gives
            // "IGI Miscellaneous".
            case From::IgiSourcetype: return description + QLatin1Char(' ') + igiType(cell(field)).second;
            case From::IgiMotherSurname: return igiMother().first;
            case From::IgiMotherMaiden: return igiMother().second;
            case From::CellElseForename: {
                const QString own = cell(field);
                return own.isEmpty() ? cell(QStringLiteral("Forename")) : own;
            }
        }
        // Reached only for a From value outside the listed cases.
        return {};
    }
    int number(const Src& src) const {
        bool ok = false;
        // The text is trimmed before toInt, so " 1850 " gives 1850, while "", "abt 1850" or
        // "1850?" fail and give 0.
        const int n = value(src).trimmed().toInt(&ok);
        return ok ? n : 0;
    }
};

}  // namespace

const feed::Writer* feed::Writer_listing(const QString& code) {
    // Looks up the code as given, without core::indexedAs, so only a row that lists the code
    // itself is found.
    return writerFor<allWriters>(code);
}

QString Feed_writer_of(const QString& code) {
    // The row's name, or an empty text when neither table has a writer for the code.
    const Writer* w = writerOf(code);
    return w ? QString::fromLatin1(w->name) : QString();
}

std::vector<core::MasterEntry> Feed_entries(const QString& code, const QString& description, const FeedCell& cell,
                                            const core::NameOptions& options) {
    const Writer* w = writerOf(code);
    // Only keyed rows, which are the forms' rows, refuse a record whose Uniquekey is blank after
    // trimming. General rows still give entries for such a record, with Uniquekey 0.
    if (!w || (w->keyed && cell(QStringLiteral("Uniquekey")).trimmed().isEmpty())) return {};
    return feed::Feed_entries(*w, code, description, cell, options);
}

std::vector<core::MasterEntry> feed::Feed_entries(const Writer& writer, const QString& code, const QString& description,
                                                  const FeedCell& cell, const core::NameOptions& options) {
    // One entry per Person row, in row order. A row is never skipped: onlyWhen only empties the
    // surname and forename.
    std::vector<core::MasterEntry> entries;
    const Writer* w = &writer;
    const Reader r{cell, options, description};
    for (const Person& p : w->persons) {
        core::MasterEntry e;
        const QString refs = QString::fromLatin1(p.refs);
        // The refs prefix is joined to the field names: an empty prefix reads Familyref and
        // Personalref, while "Mother" reads MotherFamilyref and MotherPersonalref.
        e.Familyref = cell(refs + QStringLiteral("Familyref"));
        e.Personalref = cell(refs + QStringLiteral("Personalref"));
        bool named = true;
        if (p.onlyWhen) {
            const QString test = cell(QString::fromLatin1(p.onlyWhen));
            // Trimmed tests treat a cell of blanks as empty; Untrimmed treats only a truly empty
            // cell as empty.
            named = !(p.test == Filled::Untrimmed ? test.isEmpty() : test.trimmed().isEmpty());
        }
        e.Surname = named ? r.value(p.surname) : QString();
        e.Forename = named ? r.value(p.forename) : QString();
        // The maiden name, participant, place, age and the other values are filled even when the
        // person is not named.
        e.Maidenname = r.value(p.maidenname);
        e.Participant = r.value(p.participant);
        // Example: a Mother row with a Motherdeceased cell of "-1" gets the participant "Mother
        // (Deceased)".
        if (p.deceased && isSet(cell(QString::fromLatin1(p.deceased)))) e.Participant += QStringLiteral(" (Deceased)");
        // Every person of the record takes the record's own Year cell, not a year of their own.
        e.Year = cell(QStringLiteral("Year"));
        // A person's own place (for example an executor's residence) wins; otherwise the writer's
        // place is resolved through Reader.
        e.Place = r.value(p.place.from == From::Default ? w->place : p.place);
        // The county is a cell named by the writer (County, Regstate or State), never fixed text.
        e.County = cell(QString::fromLatin1(w->county));
        e.Relative = cell(QString::fromLatin1(p.relative));
        // The entry's birth year is a 16-bit number: a year beyond it would make the write fail.
        const int year = r.number(p.birthYear);
        // Example: a birth year cell of 70000 or -40000 is stored as 0, while 1850 is kept.
        e.CalculatedBirthYear = year < -32768 || year > 32767 ? 0 : year;
        e.Age = r.value(p.age);
        // The key is read through number, so a blank or non-numeric key gives 0.
        e.Uniquekey = r.number(Cell("Uniquekey"));
        e.Tag = QString::fromLatin1(p.tag);
        // A Default source type is the record type's description; otherwise a cell (Nameofindex,
        // NameofSource) or the IGI title with its event is used.
        e.Sourcetype = w->sourcetype.from == From::Default ? description : r.value(w->sourcetype);
        e.Formcode = code;
        entries.push_back(std::move(e));
    }
    return entries;
}

std::vector<core::MasterEntry> Feed_entries(const QString& code, const QString& description, const NamedFields& record,
                                            const core::NameOptions& options) {
    // Each read starts from an empty text and returns what record.text set inside core::step. The
    // lambda holds a reference to record, so it is used only within this call.
    const FeedCell cell = [&record](const QString& field) {
        QString text;
        core::step([&] { text = record.text(field); });
        return text;
    };
    return Feed_entries(code, description, cell, options);
}

}  // namespace records::rules
