#include "records/rules/RuleTables.h"

#include <algorithm>
#include <array>

namespace records::rules {

namespace {

bool is(const char* name, const QString& field) { return name && field == QLatin1String(name); }

constexpr std::array kYearFromDate = {
    YearFromDate{"Date", YearWhen::Always, nullptr},
    YearFromDate{"DateProved", YearWhen::Always, nullptr},
    YearFromDate{"Date1", YearWhen::Always, nullptr},
    YearFromDate{"Marriagedate", YearWhen::Always, nullptr},
    YearFromDate{"Dateofdocument", YearWhen::Always, nullptr},
    YearFromDate{"Dateofcommission", YearWhen::Always, nullptr},
    YearFromDate{"Dateawarded", YearWhen::Always, nullptr},
    YearFromDate{"Dateofdeath", YearWhen::Always, nullptr},
    YearFromDate{"DateofDeath", YearWhen::Always, nullptr},
    YearFromDate{"Birthdate", YearWhen::Always, nullptr},
    YearFromDate{"DateofBaptism", YearWhen::Always, nullptr},
    YearFromDate{"ChrDate", YearWhen::WhenEmpty, nullptr},
    YearFromDate{"Dateofburial", YearWhen::WhenEmpty, nullptr},
    YearFromDate{"DateofBurial", YearWhen::WhenEmpty, nullptr},
    YearFromDate{"Dateofbirth", YearWhen::WhenEmpty, nullptr},
    YearFromDate{"DateofBirth", YearWhen::WhenEmpty, nullptr},
    YearFromDate{"DateofAdmission", YearWhen::Always, "WA"},
};

constexpr std::array kNameColumns = {
    NameColumnRule{"Fullname", NameRule::SplitInto, "Forename", "Surname"},
    NameColumnRule{"HusbandName", NameRule::SplitInto, "HusbandForename", "HusbandSurname"},
    NameColumnRule{"WifeName", NameRule::SplitInto, "WifeForename", "WifeSurname"},
    // The IGI and VRI tables keep the spouse as one name (their feeds split it); only the burials
    // have the spouse's forename and surname columns beside it.
    NameColumnRule{"Spousename", NameRule::SplitIntoIfPresent, "SpouseForename", "SpouseSurname"},
    NameColumnRule{"Fathername", NameRule::SplitIntoIfPresent, "FatherForename", "Fathersurname"},
    NameColumnRule{"Mothername", NameRule::SplitIntoIfPresent, "MotherForename", "Mothersurname"},
    NameColumnRule{"Parentname", NameRule::Rewrite},
    NameColumnRule{"Mastersname", NameRule::Rewrite},
    NameColumnRule{"Executor1", NameRule::Rewrite},
    NameColumnRule{"Executor2", NameRule::Rewrite},
    NameColumnRule{"Executor3", NameRule::Rewrite},
    NameColumnRule{"Nextofkin", NameRule::Rewrite},
    NameColumnRule{"MothersFather", NameRule::Rewrite},
    NameColumnRule{"HusbandsFather", NameRule::Rewrite},
    NameColumnRule{"HusbandsMother", NameRule::Rewrite},
    NameColumnRule{"WifesFather", NameRule::Rewrite},
    NameColumnRule{"WifesMother", NameRule::Rewrite},
    NameColumnRule{"Groomsname", NameRule::Rewrite},
    NameColumnRule{"Bridesname", NameRule::Rewrite},
    NameColumnRule{"Witness1name", NameRule::Rewrite},
    NameColumnRule{"Witness2name", NameRule::Rewrite},
    NameColumnRule{"Witness3name", NameRule::Rewrite},
    NameColumnRule{"Sponsor1name", NameRule::Rewrite},
    NameColumnRule{"Sponsor2name", NameRule::Rewrite},
    NameColumnRule{"MotherMaidenname", NameRule::FormatSurname},
    NameColumnRule{"Forename", NameRule::ForenameWords},
    NameColumnRule{"Surname", NameRule::FormatSurname},
    NameColumnRule{"SpouseSurname", NameRule::FormatSurname},
    NameColumnRule{"Fathersurname", NameRule::FamilySurname},
    NameColumnRule{"Mothersurname", NameRule::FamilySurname},
    NameColumnRule{"Spousesurname", NameRule::FamilySurname},
    NameColumnRule{"County", NameRule::Capitals},
    NameColumnRule{"Regstate", NameRule::Capitals},
    NameColumnRule{"PRorBT", NameRule::Capitals},
    NameColumnRule{"State", NameRule::Capitals},
};

const QStringList kYesNoFields = {"DIV", "Done", "Iffound", "Irishspeaking", "Read", "Write"};
const QStringList kYesTexts = {"Y", "y", "Yes", "YES", "yes"};

struct CensusYear {
    const char* code;
    const char* year;
};
constexpr std::array kCensusYears = {
    CensusYear{"I2", "1821"}, CensusYear{"I3", "1831"}, CensusYear{"C4", "1841"}, CensusYear{"I4", "1841"},
    CensusYear{"C5", "1851"}, CensusYear{"I5", "1851"}, CensusYear{"C6", "1861"}, CensusYear{"C7", "1871"},
    CensusYear{"C8", "1881"}, CensusYear{"C9", "1891"}, CensusYear{"C0", "1901"}, CensusYear{"I0", "1901"},
    CensusYear{"I1", "1911"},
};

// The text "0" as an input rather than a column.
constexpr const char* kAgeZero = "=0";

struct BirthYearRule {
    QStringList codes;
    enum { Any, WithDateofbirth, WithoutDateofbirth } when;
    QList<BirthYearPass> passes;
};
const QList<BirthYearRule>& birthYearRules() {
    static const QList<BirthYearRule> rules = {
        {{"C4", "C5", "C6", "C7", "C8", "C9", "C0"}, BirthYearRule::Any,
         {{"Ageformale", nullptr, nullptr, "Ageforfemale", "CalculatedBirthYear"}}},
        {{"NB", "VB", "SZ", "UA", "I2", "I4", "I5", "I0", "I1", "VC"}, BirthYearRule::Any,
         {{"Age", "Year", nullptr, nullptr, "CalculatedBirthYear"}}},
        {{"CZ", "IZ"}, BirthYearRule::WithDateofbirth, {{kAgeZero, "Dateofbirth", nullptr, "Year", "CalculatedBirthYear"}}},
        {{"CZ", "IZ"}, BirthYearRule::WithoutDateofbirth, {{"Age", "Year", nullptr, nullptr, "CalculatedBirthYear"}}},
        {{"LA", "LB"}, BirthYearRule::Any,
         {{"Groomsage", "Date", nullptr, nullptr, "CalculatedBirthYear"},
          {"Bridesage", "Date", nullptr, nullptr, "CalculatedBirthYear1"}}},
        {{"PY"}, BirthYearRule::Any, {{"Age", "DateofDeath", "DateofBurial", nullptr, "CalculatedBirthYear"}}},
        {{"MJ"}, BirthYearRule::Any, {{"Ageatdeath", "Dateofdeath", "Dateofburial", nullptr, "CalculatedBirthYear"}}},
        {{"FG"}, BirthYearRule::Any, {{"Age", "Dateofdeath", nullptr, nullptr, "CalculatedBirthYear"}}},
        {{"VE", "VG"}, BirthYearRule::Any,
         {{"HusbandAge", "Year", nullptr, nullptr, "HusbandCalculatedBirthYear"},
          {"WifeAge", "Year", nullptr, nullptr, "WifeCalculatedBirthYear"}}},
    };
    return rules;
}

struct YearSourceRow {
    QStringList codes;
    YearSource source;
};
const QList<YearSourceRow>& yearSources() {
    static const QList<YearSourceRow> rows = {
        {{"BA", "BD"}, {"Date", nullptr}},
        {{"PR"}, {"DateofBaptism", "DateofBirth"}},
        {{"PY"}, {"DateofBurial", "DateofDeath"}},
    };
    return rows;
}

}  // namespace

std::span<const YearFromDate> yearFromDateRules() { return kYearFromDate; }

const YearFromDate* yearFromDateRule(const QString& field, const QString& code) {
    for (const YearFromDate& r : kYearFromDate)
        if (is(r.field, field) && (!r.onlyCode || code == QLatin1String(r.onlyCode))) return &r;
    return nullptr;
}

std::span<const NameColumnRule> nameColumnRules() { return kNameColumns; }

const NameColumnRule* nameColumnRule(const QString& field) {
    for (const NameColumnRule& r : kNameColumns)
        if (is(r.field, field)) return &r;
    return nullptr;
}

bool isYesNoField(const QString& field) { return kYesNoFields.contains(field); }
bool isYesText(const QString& text) { return kYesTexts.contains(text); }

const QList<FixedChoices>& fixedChoiceRules() {
    static const QList<FixedChoices> rules = {
        {{"ChrorBrth", "ChrorBirth"}, {{{"C", "c", "Ch", "Chr", "Christening"}, "Christening"}}, OtherText::Fixed, "Birth"},
        {{"Sex"}, {{{"M", "m", "Male", "B", "Boy"}, "Male"}, {{"F", "f", "Female", "G", "Girl"}, "Female"}}, OtherText::Keep, {}},
        {{"Insideoroutside"}, {{{"I", "In", "Ins", "Inside"}, "Inside"}, {{"O", "Ou", "Out", "Outside"}, "Outside"}},
         OtherText::Empty, {}},
        {{"Illegitamacy"}, {{{"L", "Le", "Leg"}, "Legitimate"}, {{"I", "Il", "Ill"}, "Illegitimate"}}, OtherText::Keep, {}},
    };
    return rules;
}

const FixedChoices* fixedChoices(const QString& field) {
    for (const FixedChoices& r : fixedChoiceRules())
        if (r.fields.contains(field)) return &r;
    return nullptr;
}

QString applyChoices(const FixedChoices& rule, const QString& text) {
    for (const Choice& c : rule.choices)
        if (c.texts.contains(text)) return c.becomes;
    switch (rule.other) {
    case OtherText::Keep: return text;
    case OtherText::Empty: return QString();
    case OtherText::Fixed: return rule.otherText;
    }
    return text;
}

QString quarterNumber(const QString& text) {
    static const QStringList letters = {"M", "J", "S", "D"};
    const qsizetype i = letters.indexOf(text.toUpper());
    return text.size() == 1 && i >= 0 ? QString::number(i + 1) : QString();
}

QString censusYear(const QString& code) {
    for (const CensusYear& c : kCensusYears)
        if (code == QLatin1String(c.code)) return QString::fromLatin1(c.year);
    return {};
}

QList<BirthYearPass> birthYearPasses(const QString& code, bool hasDateofbirth) {
    for (const BirthYearRule& r : birthYearRules()) {
        if (!r.codes.contains(code)) continue;
        if (r.when == BirthYearRule::WithDateofbirth && !hasDateofbirth) continue;
        if (r.when == BirthYearRule::WithoutDateofbirth && hasDateofbirth) continue;
        return r.passes;
    }
    return {};
}

const YearSource* yearSource(const QString& code) {
    for (const YearSourceRow& r : yearSources())
        if (r.codes.contains(code)) return &r.source;
    return nullptr;
}

}  // namespace records::rules
