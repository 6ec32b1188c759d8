#pragma once
// The tables behind the cell and save rules of the general record grid. Field names and typed
// texts are compared with exact case wherever these tables are read: a record type gets a rule by
// having a column bound to a field of exactly that name.

#include <QString>
#include <QStringList>

#include <span>

namespace records::rules {

// ---- Cell rules ----

// The record's Year taken from a date typed into one of these fields.
enum class YearWhen {
    Always,          // Year is replaced
    WhenEmpty,       // Year is filled only while it is empty
};
struct YearFromDate {
    const char* field;
    YearWhen when;
    const char* onlyCode;   // the rule holds for this form code only; nullptr for every code
};
std::span<const YearFromDate> yearFromDateRules();
const YearFromDate* yearFromDateRule(const QString& field, const QString& code);

// What AfterColEdit does with a name column.
enum class NameRule {
    SplitInto,           // name rewrite; then the forename and surname columns get its two parts
    SplitIntoIfPresent,  // the same, but only when the grid has the forename column
    Rewrite,             // name rewrite only
    FormatSurname,       // the cell formatted as a surname
    ForenameWords,       // every word capitalised, then the record's Surname formatted as a surname
    FamilySurname,       // the cell replaced by the record's Surname, formatted as a surname
    Capitals,            // the cell in capitals
};
struct NameColumnRule {
    const char* field;
    NameRule rule;
    const char* forenameColumn = nullptr;   // SplitInto and SplitIntoIfPresent
    const char* surnameColumn = nullptr;
};
std::span<const NameColumnRule> nameColumnRules();
const NameColumnRule* nameColumnRule(const QString& field);

// Yes/no columns: one of the yes texts stores 1, anything else 0.
bool isYesNoField(const QString& field);
bool isYesText(const QString& text);

// Columns whose typed text is one of a few fixed choices.
enum class OtherText { Keep, Empty, Fixed };
struct Choice {
    QStringList texts;
    QString becomes;
};
struct FixedChoices {
    QStringList fields;
    QList<Choice> choices;
    OtherText other;          // what any other text becomes
    QString otherText;        // for OtherText::Fixed
};
const QList<FixedChoices>& fixedChoiceRules();
const FixedChoices* fixedChoices(const QString& field);
// The text a column of fixed choices ends with.
QString applyChoices(const FixedChoices& rule, const QString& text);

// Quarter letters of the civil registration indexes: M, J, S, D give 1 to 4; nothing else matches.
QString quarterNumber(const QString& text);

// ---- Save rules ----

// The census year written into every record of a census type, or an empty text.
QString censusYear(const QString& code);

// One pass of the calculated birth year: the date class's inputs, read from these columns (an
// empty name leaves that input empty; a name in quotes is that text itself), and the column that
// receives the year.
struct BirthYearPass {
    const char* age;
    const char* indate;
    const char* alternatedate;
    const char* alternateage;
    const char* result;
};
// The passes for a record type. hasDateofbirth tells, for the death indexes, whether the record's
// Dateofbirth holds anything.
QList<BirthYearPass> birthYearPasses(const QString& code, bool hasDateofbirth);

// The dates Get_year reads for a record type with an empty Year.
struct YearSource {
    const char* indate;
    const char* alternatedate;
};
const YearSource* yearSource(const QString& code);

}  // namespace records::rules
