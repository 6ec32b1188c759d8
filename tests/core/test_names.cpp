// Name splitting and capitalising, the IGI relatives reader and the two date helpers.

#include "ScriptedDialogs.h"
#include "TestFolders.h"
#include "core/NameBoxes.h"
#include "core/Names.h"
#include "core/cby.h"

#include <gtest/gtest.h>

using core::NameOptions;

namespace {

// Checks the name helpers, the IGI relatives reader, the full-date parser and the event-year box
// against tables of cases. Each row sets the two NameOptions flags, the first for capitalising and
// the second for upper-case surnames, and gives the expected result. For the helpers that take a
// QString by reference, the row also gives what each one leaves in the caller's variable.
// Get_event_year is the only helper here that shows a box, so its test runs in a temporary-folder
// fixture that queues the answer and records the boxes.
struct SplitCase {
    const char* name;
    bool capital;
    bool surnameCaps;
    const char* surname;
    const char* forenames;
    const char* nameAfterSurname;    // the caller's variable after Surname_of
    const char* nameAfterForenames;  // the caller's variable after Forenames_of
};

// Surname_of takes the last word and Forenames_of the words before it, keeping inner runs of
// blanks. With capital set, forenames after the first gain a capital, so "mary ann" becomes "mary
// Ann". Surname_of leaves the caller's text trimmed, or a single blank when there is no surname.
// Forenames_of leaves it trimmed.
const SplitCase kSplit[] = {
    {"mary ann baker", true, true, "BAKER", "mary Ann", "mary ann baker", "mary ann baker"},
    {"Mary ann baker", true, true, "BAKER", "Mary Ann", "Mary ann baker", "Mary ann baker"},
    {"mary ann baker", true, false, "Baker", "mary Ann", "mary ann baker", "mary ann baker"},
    {"mary ann baker", false, true, "BAKER", "mary ann", "mary ann baker", "mary ann baker"},
    {"mary ann baker", false, false, "baker", "mary ann", "mary ann baker", "mary ann baker"},
    {"  mary   ann   baker  ", true, false, "Baker", "mary   Ann", "mary   ann   baker", "mary   ann   baker"},
    {"mary ann o'brien", true, true, "O'BRIEN", "mary Ann", "mary ann o'brien", "mary ann o'brien"},
    {"mary-ann o'brien", true, false, "O'Brien", "mary-Ann", "mary-ann o'brien", "mary-ann o'brien"},
    {"john smith-jones", true, false, "Smith-Jones", "john", "john smith-jones", "john smith-jones"},
    // One word: a forename without a surname.
    {"mary", true, true, "", "mary", " ", "mary"},
    {"  MARY  ", false, false, "", "MARY", " ", "MARY"},
    {"", true, true, "", "", " ", ""},
    {"   ", true, true, "", "", " ", ""},
};

}  // namespace

TEST(NameSplit, SurnameAndForenamesByTheCaseOptions) {
    for (const auto& c : kSplit) {
        SCOPED_TRACE(std::string(c.name) + (c.capital ? " capital" : "") + (c.surnameCaps ? " surname" : ""));
        const NameOptions options{c.capital, c.surnameCaps};
        // Each function gets its own copy of the name, since each one may change the text it is
        // given.
        QString forSurname = c.name;
        QString forForenames = c.name;
        EXPECT_EQ(core::Surname_of(forSurname, options), c.surname);
        EXPECT_EQ(core::Forenames_of(forForenames, options), c.forenames);
        EXPECT_EQ(forSurname, c.nameAfterSurname);
        EXPECT_EQ(forForenames, c.nameAfterForenames);
    }
}

namespace {

struct CaseRuleCase {
    const char* text;
    bool capital;
    bool surnameCaps;
    const char* surname;     // Format_surname
    const char* words;       // Capitalise_words
    const char* first;       // Capitalise_first
};

// Format_surname trims the text. With surnameCaps set it upper-cases everything. With capital
// alone it raises the first letter and each letter after a hyphen or after an apostrophe that
// follows a one-letter word, so "john's farm" keeps its "s" lower. Capitalise_first raises only
// the very first character and trims nothing, so " baker " comes back unchanged.
const CaseRuleCase kCaseRules[] = {
    {" baker ", true, false, "Baker", "Baker", " baker "},
    {" baker ", false, false, "baker", " baker ", " baker "},
    {"baker", false, true, "BAKER", "baker", "baker"},
    {"mary ann", true, false, "Mary ann", "mary Ann", "Mary ann"},
    {"  mary ann  ", false, false, "mary ann", "  mary ann  ", "  mary ann  "},
    {"mary  ann-jane smith", true, false, "Mary  ann-Jane smith", "mary  Ann-Jane Smith", "Mary  ann-jane smith"},
    // Capitals after a hyphen and after the apostrophe of a one-letter prefix.
    {"o'brien", true, false, "O'Brien", "o'Brien", "O'brien"},
    {"smith-jones", true, false, "Smith-Jones", "smith-Jones", "Smith-jones"},
    {"d'arcy-o'neill", true, false, "D'Arcy-O'Neill", "d'Arcy-O'Neill", "D'arcy-o'neill"},
    {"o\u2019brien", true, false, "O\u2019Brien", "o\u2019Brien", "O\u2019brien"},
    {"mary o'brien", true, false, "Mary o'Brien", "mary O'Brien", "Mary o'brien"},
    {"john's farm", true, false, "John's farm", "john's Farm", "John's farm"},
    {"o'brien-", true, false, "O'Brien-", "o'Brien-", "O'brien-"},
    {"o'brien", false, true, "O'BRIEN", "o'brien", "o'brien"},
    {"smith-jones", false, false, "smith-jones", "smith-jones", "smith-jones"},
    {"de la mare", true, true, "DE LA MARE", "de La Mare", "De la mare"},
    {"straße", true, true, "STRAßE", "straße", "Straße"},  // a letter stays one letter
    {"élise", true, false, "Élise", "élise", "Élise"},
    {"", true, true, "", "", ""},
};

}  // namespace

TEST(NameCase, SurnameWordsAndFirstLetter) {
    for (const auto& c : kCaseRules) {
        SCOPED_TRACE(std::string(c.text) + (c.capital ? " capital" : "") + (c.surnameCaps ? " surname" : ""));
        const NameOptions options{c.capital, c.surnameCaps};
        EXPECT_EQ(core::Format_surname(c.text, options), c.surname);
        EXPECT_EQ(core::Capitalise_words(c.text, options), c.words);
        QString text = c.text;
        EXPECT_EQ(core::Capitalise_first(text, options), c.first);
        EXPECT_EQ(text, c.first);  // the caller's variable changes too
    }
}

namespace {

struct RelativeCase {
    const char* text;
    const char* role;
    const char* type;
    const char* part;
};

// For type C, Father is the text before the first slash and Mother is everything after it, so a
// second slash stays in the mother's part. Type B reads the same way. For type M only Spouse gives
// text, taking the first part. Role names must match in case, so "father" gives nothing.
const RelativeCase kRelatives[] = {
    {"Thomas/Ann", "Father", "C", "Thomas"},
    {"Thomas/Ann", "Mother", "C", "Ann"},
    {"Thomas/Ann", "Spouse", "C", ""},
    {"Thomas/Ann", "Spouse", "M", "Thomas"},
    {"Thomas/Ann", "Father", "M", ""},
    {"Thomas/Ann", "Mother", "M", ""},
    {"Thomas", "Father", "C", "Thomas"},
    {"Thomas", "Mother", "C", ""},
    {"/Ann", "Mother", "B", "Ann"},
    {"/Ann", "Father", "B", ""},
    {"  Thomas Smith/Ann Jones  ", "Mother", "C", "Ann Jones"},
    {"Thomas/Ann/Jane", "Mother", "C", "Ann/Jane"},
    {"Thomas/Ann", "father", "C", ""},
};

}  // namespace

TEST(IgiRelative, PartOfTheRelativesTextForEachRole) {
    for (const auto& c : kRelatives) {
        SCOPED_TRACE(std::string(c.text) + " " + c.role + " " + c.type);
        QString text = c.text;
        EXPECT_EQ(core::IGI_relative(text, c.role, c.type), c.part);
        // The text argument comes back trimmed of outer blanks, whatever the role.
        EXPECT_EQ(text, QString(c.text).trimmed());
    }
}

TEST(FullDateValue, OnlyAFullDateOfThreeWords) {
    core::cby dates;
    // Three words, giving the day, the month and the year, make a date. The month may be a name or
    // a number, and the result is a QDate held in a QVariant.
    EXPECT_EQ(core::Full_date_value("12 Mar 1850", dates), QVariant(QDate(1850, 3, 12)));
    EXPECT_EQ(core::Full_date_value("  03 04 1881 ", dates), QVariant(QDate(1881, 4, 3)));
    // Two words, an impossible day, slashes, a lone year, empty text, a leading qualifier or a
    // fourth word each give an invalid QVariant.
    const char* noDates[] = {"Mar 1850", "31 Feb 1850", "12/03/1850", "1850", "", "ABT 12 1850", "12 Mar 1850 x"};
    for (const char* text : noDates) {
        SCOPED_TRACE(text);
        const QVariant value = core::Full_date_value(text, dates);
        EXPECT_FALSE(value.isValid());
    }
}

class EventYearBox : public test::TempFolderTest {};

TEST_F(EventYearBox, GivesTheYearOrShowsTheErrorAndQuestionMark) {
    // The year comes back from a full date and from a qualified year alike, and no box is shown.
    EXPECT_EQ(core::Get_event_year("3 Apr 1881"), "1881");
    EXPECT_EQ(core::Get_event_year("ABT 1850"), "1850");
    EXPECT_TRUE(dialogs().shown().empty());

    dialogs().answerNext(ui::Answer::OK);
    // Empty text raises a critical OK box reporting an invalid use of Null under the event-year
    // title, and "?" is returned in place of a year.
    EXPECT_EQ(core::Get_event_year(""), "?");
    ASSERT_EQ(dialogs().shown().size(), 1u);
    const auto& box = dialogs().shown()[0];
    EXPECT_EQ(box.text, " 94 Invalid use of Null");
    EXPECT_EQ(box.title, "Building Event Year");
    EXPECT_EQ(box.icon, ui::Icon::Critical);
    EXPECT_EQ(box.buttons, ui::Buttons::OK);
}
