// The date and age class: reading and formatting typed dates, event years and birth years.

#include "core/cby.h"

#include "DateReadingCases.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

using core::cby;
using core::DateError;

namespace {

// A date class fixed to a day in April 2025 (a month of 30 days), recording its Errors events.
class DateClass : public ::testing::Test {
protected:
    // Fixing today lets partial texts such as "15.3" or "31" be completed against a known month
    // and year. Every Errors event is recorded in order as a code and description pair for the
    // tests to inspect.
    void SetUp() override {
        dates.setToday(QDate(2025, 4, 10));
        dates.setErrorsHandler([this](int code, const QString& desc) { events.push_back({code, desc}); });
    }
    // Keeps only the event numbers, in order, so a test can compare a whole sequence such as {10,
    // 1} at once.
    std::vector<int> codes() const {
        std::vector<int> out;
        for (const auto& e : events) out.push_back(e.first);
        return out;
    }
    cby dates;
    std::vector<std::pair<int, QString>> events;
};

// A value offered to all four setters, with what the day, month and delimiter options must hold
// afterwards. The rows show day accepting "d" and "dd", month accepting "mm", "mmm" and "mmmm",
// and the delimiter accepting " " and "/".
struct OptionCase {
    const char* value;
    const char* day;
    const char* month;
    const char* delim;
};

// What each setter keeps of a value offered to all four options.
constexpr OptionCase kOptions[] = {
    {"d", "d", "mmm", " "},     {"dd", "dd", "mmm", " "},   {"ddd", "dd", "mmm", " "},
    {"mm", "dd", "mm", " "},    {"mmmm", "dd", "mmmm", " "}, {"m", "dd", "mmm", " "},
    {"/", "dd", "mmm", "/"},    {"-", "dd", "mmm", " "},    {"", "dd", "mmm", " "},
    {"yy", "dd", "mmm", " "},
};

}  // namespace

TEST(DateOptions, NewInstanceHoldsTheDefaults) {
    cby d;
    EXPECT_EQ(d.Optdayformat(), "dd");
    EXPECT_EQ(d.Optmonthformat(), "mmm");
    EXPECT_EQ(d.Optyearformat(), "yyyy");
    EXPECT_EQ(d.Optdatedelim(), " ");
}

// A refused value resets the option to its default rather than keeping the earlier setting. After
// "d", "mmmm" and "/" are set, offering "ddd" leaves "dd", "mmm" and " ". No offered value changes
// the year option from "yyyy".
TEST(DateOptions, SettersKeepOnlyAllowedValues) {
    for (const auto& c : kOptions) {
        SCOPED_TRACE(c.value);
        cby d;
        d.setOptdayformat("d");  // a previous value must not survive a refused one
        d.setOptmonthformat("mmmm");
        d.setOptdatedelim("/");
        d.setOptdayformat(c.value);
        d.setOptmonthformat(c.value);
        d.setOptyearformat(c.value);
        d.setOptdatedelim(c.value);
        EXPECT_EQ(d.Optdayformat(), c.day);
        EXPECT_EQ(d.Optmonthformat(), c.month);
        EXPECT_EQ(d.Optyearformat(), "yyyy");
        EXPECT_EQ(d.Optdatedelim(), c.delim);
    }
}

namespace {

// The rewritten field is what FormatDate leaves in its argument: outer blanks trimmed and each
// "/", "-" or "." turned into a blank, while inner blanks are kept. For example, "  18 - 04 - 1997
// " becomes "18   04   1997" even though the return value is "18 Apr 1997".
struct FormatCase {
    const char* typed;
    const char* shown;
    const char* rewritten;  // the caller's argument afterwards
};

// Defaults "dd", "mmm", "yyyy", " "; today is 10 Apr 2025.
const FormatCase kFormatDefaults[] = {
    {"18/4/1997", "18 Apr 1997", "18 4 1997"},
    {"  18 - 04 - 1997  ", "18 Apr 1997", "18   04   1997"},
    {"5.6.1997", "05 Jun 1997", "5 6 1997"},
    {"12 march 1850", "12 Mar 1850", "12 march 1850"},
    {"12 SEPTEMBER 1850", "12 Sep 1850", "12 SEPTEMBER 1850"},
    {"3 Sept 1850", "03 Sep 1850", "3 Sept 1850"},
    {"3 April, 1850", "03 Apr 1850", "3 April, 1850"},   // read as SQL's IsDate reads it
    {"sept/1850", "Sep 1850", "sept 1850"},
    {"29/2/2000", "29 Feb 2000", "29 2 2000"},
    {"1 1 29", "01 Jan 2029", "1 1 29"},
    {"1 1 30", "01 Jan 1930", "1 1 30"},
    {"1 Jan 05", "01 Jan 2005", "1 Jan 05"},
    // One number: a year, a month or a day.
    {"1850", "1850", "1850"},
    {"32", "1932", "32"},
    {"4", "Apr", "4"},
    {"20", "20", "20"},
    {"0", "0", "0"},
    {"31", "31", "31"},        // April has no 31st
    {"12345", "12345", "12345"},
    // Two words: day and month, or month and year.
    {"15.3", "15 Mar", "15 3"},
    {"15 march", "15 Mar", "15 march"},
    {"Apr/1850", "Apr 1850", "Apr 1850"},
    {"april 50", "Apr 1950", "april 50"},
    {"15 Sept", "15 Sep", "15 Sept"},
    // Qualified dates stay as typed, separators apart.
    {"ABT 1850", "ABT 1850", "ABT 1850"},
    {"abt-1850", "abt 1850", "abt 1850"},
    {"c.1850", "c 1850", "c 1850"},
    {"Circa 3/4/1850", "Circa 3 4 1850", "Circa 3 4 1850"},
    {"BEF 1 Jan 1850", "BEF 1 Jan 1850", "BEF 1 Jan 1850"},
    // No date: the text comes back unformatted.
    {"March", "March", "March"},
    {"1850?", "1850?", "1850?"},
    {"31/2/1850", "31/2/1850", "31 2 1850"},
    {"29 Feb 1900", "29 Feb 1900", "29 Feb 1900"},
    {"12 Mar 1850 extra", "12 Mar 1850 extra", "12 Mar 1850 extra"},
    {"1st Jan 1850", "1st Jan 1850", "1st Jan 1850"},
    {"12 Mar 99999", "12 Mar 99999", "12 Mar 99999"},
    {" 4/1850 ", "4/1850", "4 1850"},
};

}  // namespace

// Each row checks both the return value and the rewritten argument. Two-digit years 00 to 29 go to
// the 2000s and 30 to 99 to the 1900s ("1 1 29" gives 2029, "1 1 30" gives 1930). No row raises an
// event, so a text that comes back unformatted is not an error for FormatDate.
TEST_F(DateClass, FormatDateWithTheDefaultOptions) {
    for (const auto& c : kFormatDefaults) {
        SCOPED_TRACE(c.typed);
        QString typed = c.typed;
        EXPECT_EQ(dates.FormatDate(typed), c.shown);
        EXPECT_EQ(typed, c.rewritten);
    }
    EXPECT_TRUE(events.empty());
}

namespace {

// Day, month and delimiter options paired with a typed text and the text FormatDate must return
// under them.
struct OptionFormatCase {
    const char* day;
    const char* month;
    const char* delim;
    const char* typed;
    const char* shown;
};

// "05 04 1997" gives "5/April/1997", so the day loses its leading zero under "d". A qualified date
// only has its separators turned into blanks and does not take the "/" delimiter.
const OptionFormatCase kFormatOptions[] = {
    {"d", "mmmm", "/", "18/4/1997", "18/April/1997"},
    {"d", "mmmm", "/", "05 04 1997", "5/April/1997"},
    {"d", "mmmm", "/", "Apr 1850", "April/1850"},
    {"d", "mmmm", "/", "5.3", "5/March"},
    {"d", "mmmm", "/", "1850", "1850"},
    {"d", "mmmm", "/", "4", "April"},
    {"d", "mmmm", "/", "ABT 5/3/1850", "ABT 5 3 1850"},
    {"dd", "mm", "/", "5 Mar 1850", "05/03/1850"},
    {"dd", "mm", " ", "5 Mar 1850", "05 03 1850"},
    {"dd", "mm", "/", "4", "04"},
    {"d", "mmm", " ", "5 Mar 1850", "5 Mar 1850"},
};

}  // namespace

// The fixture keeps its options from row to row, so every row sets all three before formatting.
TEST_F(DateClass, FormatDateFollowsTheDisplayOptions) {
    for (const auto& c : kFormatOptions) {
        SCOPED_TRACE(std::string(c.typed) + " as " + c.day + c.delim + c.month);
        dates.setOptdayformat(c.day);
        dates.setOptmonthformat(c.month);
        dates.setOptdatedelim(c.delim);
        QString typed = c.typed;
        EXPECT_EQ(dates.FormatDate(typed), c.shown);
    }
}

// Texts a family historian types that are no dates: none is completed with an invented day or
// year, and a birth year worked from one reports the unreadable date.
TEST_F(DateClass, TypedTextsThatAreNoDatesStayAsTyped) {
    const char* const kNoDates[] = {"aft 1850", "about 1850", "Spring 1850", "1850-1851", "4/1850",
                                    "3,4,1850", "1,Jan,1850", "Jan 1850 or 1851", "Michaelmas"};
    for (const char* typed : kNoDates) {
        SCOPED_TRACE(typed);
        QString text = typed;
        EXPECT_EQ(dates.FormatDate(text), typed);
        EXPECT_TRUE(events.empty());

        // Outyear is primed with 1234, so the check for 0 proves Birthyear cleared it instead of
        // leaving a stale year. Indate keeps the typed text, and exactly one event, code 1, is
        // raised for each text.
        dates.setOutyear(1234);
        dates.setIndate(typed);
        dates.setAge("30");
        dates.Birthyear();
        EXPECT_EQ(dates.Outyear().toInt(), 0);
        EXPECT_EQ(dates.Indate().toString(), typed);
        EXPECT_EQ(codes(), std::vector<int>{1});
        // Cleared so that the next text's checks see only its own events.
        events.clear();
    }
}

// Every save formats the date columns again, so what FormatDate gave must come back unchanged
// under the same options, whichever options they are.
TEST_F(DateClass, FormattingWhatItGaveChangesNothing) {
    // A mix of readable, partial, qualified and unreadable texts. The loops below try each against
    // all twelve option combinations (2 day × 3 month × 2 delimiter).
    const char* const kTyped[] = {"18/4/1997", "5.6.1997", "1 1 29", "3 Sept 1850", "Jan 1850", "Apr/1850",
                                  "april 50", "sept 1850", "15.3", "15 march", "1850", "32", "4", "20", "0", "31",
                                  "ABT 1850", "abt-1850", "c.1850", "Circa 3/4/1850", "aft 1850", "4/1850",
                                  "1850-1851", "3,4,1850", "March", "31/2/1850", "Spring 1850"};
    for (const char* day : {"d", "dd"})
        for (const char* month : {"mm", "mmm", "mmmm"})
            for (const char* delim : {" ", "/"}) {
                dates.setOptdayformat(day);
                dates.setOptmonthformat(month);
                dates.setOptdatedelim(delim);
                for (const char* typed : kTyped) {
                    SCOPED_TRACE(std::string(typed) + " as " + day + delim + month);
                    QString text = typed;
                    // The result is copied into its own string because FormatDate rewrites its
                    // argument. Formatting that copy must return the same text.
                    const QString once = dates.FormatDate(text);
                    QString again = once;
                    EXPECT_EQ(dates.FormatDate(again), once);
                }
            }
    EXPECT_TRUE(events.empty());
}

// Under "mm", "Jan 1850" becomes "01 1850". That two-number text must be read again as a month and
// year so that a second save leaves it as it is.
TEST_F(DateClass, MonthAndYearInMonthNumbersSurvivesASecondSave) {
    dates.setOptmonthformat("mm");
    QString typed = "Jan 1850";
    QString first = dates.FormatDate(typed);
    EXPECT_EQ(first, "01 1850");
    EXPECT_EQ(dates.FormatDate(first), "01 1850");
}

// With today moved to 5 Dec 2031, "15.3" formats without a year. Birthyear with age 0 completes it
// to 15 Mar 2031. "31" is a valid day in December, so it completes to 31 Dec 2031, whereas under
// the fixture's April it comes back unchanged.
TEST_F(DateClass, FormatDateCompletesWithTheInjectedToday) {
    dates.setToday(QDate(2031, 12, 5));
    QString partial = "15.3";
    EXPECT_EQ(dates.FormatDate(partial), "15 Mar");
    dates.setAge("0");
    dates.setIndate("15.3");
    dates.Birthyear();
    EXPECT_EQ(dates.Outdate().toDate(), QDate(2031, 3, 15));
    QString day = "31";  // December has a 31st
    EXPECT_EQ(dates.FormatDate(day), "31");
    dates.setAge("0");
    dates.setIndate("31");
    dates.Birthyear();
    EXPECT_EQ(dates.Outyear().toInt(), 2031);
    EXPECT_EQ(dates.Outdate().toDate(), QDate(2031, 12, 31));
}

// A blank text returns "", the argument is trimmed to "", and one event is raised with code 10,
// the same code Getword raises when asked for a word past the last one.
TEST_F(DateClass, FormatDateOfAnEmptyTextRaisesCode10) {
    QString empty = "   ";
    EXPECT_EQ(dates.FormatDate(empty), "");
    EXPECT_EQ(empty, "");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].first, 10);
    EXPECT_EQ(events[0].second, "Index beyond last word in Sentence");
}

// Each step first applies its change to the shared instance, and the change persists into later
// steps. For example, the "/" set in step three still applies at "15.3". Under today in 2024
// "29.2" is read as 29 February, but under 2025 it comes back as typed with no event.
TEST_F(DateClass, TheSameTextFormattedAgainFollowsTheOptionsAndToday) {
    // One instance formats the same text over and over on a walk; each answer is that of a first call.
    struct Step {
        // Changes to the options or to today, applied before the step's text is formatted.
        std::function<void(cby&)> change;
        const char* typed;
        const char* shown;
        std::vector<int> events;
    };
    const std::vector<Step> steps = {
        {[](cby&) {}, "3/4/1881", "03 Apr 1881", {}},
        {[](cby&) {}, "3/4/1881", "03 Apr 1881", {}},
        {[](cby& d) { d.setOptdatedelim("/"); }, "3/4/1881", "03/Apr/1881", {}},
        {[](cby& d) { d.setOptmonthformat("mmmm"); }, "3/4/1881", "03/April/1881", {}},
        {[](cby& d) { d.setOptdayformat("d"); }, "3/4/1881", "3/April/1881", {}},
        {[](cby&) {}, "15.3", "15/March", {}},
        {[](cby& d) { d.setToday(QDate(2024, 6, 1)); }, "29.2", "29/February", {}},
        {[](cby& d) { d.setToday(QDate(2025, 6, 1)); }, "29.2", "29.2", {}},   // 2025 has no 29 February
        {[](cby&) {}, "  ", "", {10}},
        {[](cby&) {}, "  ", "", {10}},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.typed);
        s.change(dates);
        // Cleared before every call so codes() shows only that call's events. The two blank steps
        // each raise their own code 10.
        events.clear();
        QString typed = QString::fromLatin1(s.typed);
        EXPECT_EQ(dates.FormatDate(typed), s.shown);
        EXPECT_EQ(codes(), s.events);
    }
    // Birthyear works from the date it prepared, the census day as much as any.
    dates.setForm_code("C8");
    // From the 1881 census day, "35" gives 1846 and "6 M" gives 1880. Repeating "35" afterwards
    // gives 1846 again, so the month-based call leaves nothing behind.
    for (const auto& [age, born] : std::vector<std::pair<const char*, int>>{{"35", 1846}, {"6 M", 1880}, {"35", 1846}}) {
        dates.setAge(age);
        dates.Birthyear();
        EXPECT_EQ(dates.Outyear().toInt(), born) << age;
    }
}

// A null value does not throw here: FormatDate reports code 94 through the Errors handler and
// returns an empty text. Words, Getword and Translate throw instead.
TEST_F(DateClass, FormatDateOfNullRaisesTheErrorAndGivesEmpty) {
    QVariant nullDate;
    const QVariant shown = dates.FormatDate(nullDate);
    EXPECT_TRUE(shown.toString().isEmpty());
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].first, 94);
    EXPECT_EQ(events[0].second, "Invalid use of Null");
}

// A QDate value is written with the default options in day, month, year order.
TEST_F(DateClass, FormatDateReadsADateValueInDayMonthOrder) {
    QVariant value = QDate(1997, 4, 18);
    EXPECT_EQ(dates.FormatDate(value).toString(), "18 Apr 1997");
}

namespace {

// A text, how many words Words finds in it, and what Words leaves in its argument.
struct WordsCase {
    const char* text;
    int words;
    const char* trimmed;
};

// Runs of blanks count as one separator and outer blanks are trimmed, but inner blanks stay in the
// argument; a tab does not split words.
const WordsCase kWords[] = {
    {"", 0, ""},
    {"   ", 0, ""},
    {"a", 1, "a"},
    {"a  b", 2, "a  b"},
    {"  a   b  c ", 3, "a   b  c"},
    {"a\tb", 1, "a\tb"},  // only the blank separates words
};

}  // namespace

TEST_F(DateClass, WordsCountsBlankSeparatedWordsAndTrims) {
    for (const auto& c : kWords) {
        SCOPED_TRACE(c.text);
        QString text = c.text;
        EXPECT_EQ(dates.Words(text), c.words);
        EXPECT_EQ(text, c.trimmed);
    }
}

// Words are numbered from 1, and runs of blanks never make empty words ("   a    b   " word 2 is
// "b"). Index 0 gives "" with no event, while an index past the last word gives "" and raises code
// 10.
TEST_F(DateClass, GetwordPicksTheWordOrRaisesCode10) {
    EXPECT_EQ(dates.Getword(2, QString("   a    b   ")), "b");
    EXPECT_EQ(dates.Getword(1, QString("one two three")), "one");
    EXPECT_EQ(dates.Getword(3, QString("one two three")), "three");
    EXPECT_EQ(dates.Getword(0, QString("a b")), "");
    EXPECT_TRUE(events.empty());

    EXPECT_EQ(dates.Getword(3, QString("a b")), "");
    EXPECT_EQ(codes(), std::vector<int>{10});
}

namespace {

struct TranslateCase {
    const char* text;
    const char* from;
    const char* to;
    const char* result;
};

// Each From character is replaced across the whole text by the To character at the same position,
// one after another. For "abc" with "ab" to "bc", a→b gives "bbc", then b→c gives "ccc". An empty
// To deletes the characters, and "\r\n" to " " leaves two blanks.
const TranslateCase kTranslate[] = {
    {"18/4-1997.x", "/-.", "   ", "18 4 1997 x"},
    {"18/4-1997.x", "/-.", " ", "18 4 1997 x"},          // a short Intoo repeats its last character
    {"line1\r\nline2", "\r\n", " ", "line1  line2"},
    {"a-b", "-", "-", "a-b"},                             // mapped to itself: ends, unchanged
    {"a-b/c", "-/", "/-", "a-b-c"},                       // one character after the other
    {"abc", "ab", "bc", "ccc"},
    {"a-b", "-", "", "ab"},
    {"", "/", " ", ""},
};

}  // namespace

TEST_F(DateClass, TranslateReplacesCharacterByCharacter) {
    for (const auto& c : kTranslate) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(dates.Translate(QString(c.text), c.from, c.to), c.result);
    }
}

// A null text makes these three throw DateError 94 to the caller rather than going through the
// Errors handler, so no event is recorded.
TEST_F(DateClass, WordFunctionsPassANullTextToTheCaller) {
    QVariant nullText;
    try {
        dates.Words(nullText);
        FAIL() << "no error";
    } catch (const DateError& e) {
        EXPECT_EQ(e.number(), 94);
        EXPECT_EQ(e.description(), "Invalid use of Null");
    }
    EXPECT_THROW(dates.Getword(1, QVariant()), DateError);
    EXPECT_THROW(dates.Translate(QVariant(), "/", " "), DateError);
    EXPECT_TRUE(events.empty());
}

namespace {

// Indate and Alternatedate as given to the instance, and the text EventYear must return.
struct EventYearCase {
    QVariant indate;
    QVariant alternate;
    const char* year;
};

}  // namespace

// EventYear returns the last word of Indate after separators, so "12/03/1881" gives "1881".
// Two-digit years are not expanded ("Mar 81" gives "81"). Alternatedate is used only when Indate
// is empty, and a blank one gives "".
TEST_F(DateClass, EventYearIsTheEndOfTheLastWord) {
    const std::vector<EventYearCase> cases = {
        {"3 Apr 1881", "", "1881"},
        {"1881", "", "1881"},
        {"ABT 1850", "", "1850"},
        {"12/03/1881", "", "1881"},
        {"Mar 81", "", "81"},
        {"", "", ""},
        {"", "   ", ""},
        {"", "7 Jun 1841", "1841"},
        {"5 Apr 1891", "7 Jun 1841", "1891"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.indate.toString().toStdString() + " / " + c.alternate.toString().toStdString());
        dates.setIndate(c.indate);
        dates.setAlternatedate(c.alternate);
        EXPECT_EQ(dates.EventYear(), c.year);
    }
}

// A new instance's Alternatedate is empty, not null, so EventYear does not throw as it does at
// 487. Likewise an empty age with no alternate age raises code 2, not 94.
TEST(DateDefaults, AlternatesOfANewInstanceAreEmptyNotNull) {
    cby d;
    d.setIndate("");
    EXPECT_EQ(d.EventYear(), "");
    d.setAge("");
    d.setIndate("1 Jan 1850");
    int raised = 0;
    d.setErrorsHandler([&](int code, const QString&) { raised = code; });
    d.Birthyear();
    EXPECT_EQ(raised, 2);
    EXPECT_EQ(d.Outyear().toInt(), 0);
}

// A null Indate throws even when Alternatedate holds a year, and a null Alternatedate throws once
// Indate is empty.
TEST_F(DateClass, EventYearOfANullDateReachesTheCaller) {
    dates.setIndate("");
    dates.setAlternatedate(QVariant());
    EXPECT_THROW(dates.EventYear(), DateError);
    dates.setIndate(QVariant());
    dates.setAlternatedate("1850");
    EXPECT_THROW(dates.EventYear(), DateError);
}

namespace {

// The form code and the four inputs given to Birthyear, the year it must give, and the event codes
// the handler must see, in order.
struct BirthCase {
    const char* form;
    const char* indate;
    const char* alternatedate;
    const char* age;
    const char* alternateage;
    int outyear;
    std::vector<int> events;
};

// Half-years round to even: 2.5 counts as 2 (1848) and 3.5 as 4 (1846). Units go back by calendar:
// "2 weeks" from 15 Jan lands on 1 Jan 1900, and "24 hours" from 1 Jan lands in 1899. Ages such as
// "Infant", "35th" or "1/2" give 0 with no event, unlike "about 40" (code 3) or an empty age (code
// 2). With no date at all, codes 10 and then 1 are raised.
const BirthCase kBirth[] = {
    // Ages in years.
    {"", "3 Apr 1881", "", "35", "", 1846, {}},
    {"", "12 Mar 1850", "", "0", "", 1850, {}},
    {"", "1850", "", "30", "", 1820, {}},                  // a bare year is 31 December
    {"", "Jan 1850", "", "1", "", 1849, {}},               // month and year: the first of the month
    {"", "1 Jun 1850", "", "2.5", "", 1848, {}},           // halves round to the even number
    {"", "1 Jun 1850", "", "3.5", "", 1846, {}},
    {"", "1 Jun 1850", "", "0.5", "", 1850, {}},
    {"", "1 Jun 1850", "", "-5", "", 1845, {}},            // a negative age also goes back
    {"", "1 Jun 1850", "", "7 YRS", "", 1843, {}},         // any other unit word is years
    {"", "1 Jun 1850", "", "  40  ", "", 1810, {}},
    {"", "3 Apr 1881", "", "0035", "", 1846, {}},
    {"", "1 Jan 1850", "", "1750", "", 100, {}},         // the earliest birth year there is
    // Ages with a unit word.
    {"", "12 Jan 1900", "", "2 WKS", "", 1899, {}},
    {"", "15 Jan 1900", "", "2 weeks", "", 1900, {}},
    {"", "12 Jan 1900", "", "12 days", "", 1899, {}},
    {"", "12 Jan 1900", "", "11 D", "", 1900, {}},
    {"", "1 Jan 1900", "", "1 HR", "", 1899, {}},
    {"", "1 Jan 1900", "", "0 hrs", "", 1900, {}},
    {"", "2 Jan 1900", "", "24 H", "", 1900, {}},
    {"", "1 Jan 1900", "", "24 hours", "", 1899, {}},
    {"", "1 Feb 1900", "", "1 mth", "", 1900, {}},
    {"", "31 Jan 1900", "", "1 MO", "", 1899, {}},
    // Census days.
    {"C4", "", "", "41", "", 1800, {}},
    {"C4", "", "", "1 M", "", 1841, {}},
    {"C5", "1 Jan 1700", "", "1", "", 1850, {}},           // the census day replaces the typed date
    {"C5", "", "", "13 Months", "", 1850, {}},
    {"C5", "", "", "15 Months", "", 1849, {}},
    {"C6", "", "", "3 M", "", 1861, {}},
    {"C6", "", "", "4 M", "", 1860, {}},
    {"C7", "", "", "13 WKS", "", 1871, {}},
    {"C7", "", "", "14 Weeks", "", 1870, {}},
    {"C7", "", "", "91 dys", "", 1871, {}},
    {"C7", "", "", "92 DYS", "", 1870, {}},
    {"C8", "", "", "35", "", 1846, {}},
    {"C8", "", "", "6 M", "", 1880, {}},
    {"C9", "", "", "94 DAYS", "", 1891, {}},
    {"C9", "", "", "95 days", "", 1890, {}},
    {"C0", "", "", "90 day", "", 1900, {}},
    {"C0", "", "", "89 Dy", "", 1901, {}},
    {"C1", "1 Jan 1700", "", "1", "", 1699, {}},           // not a census with a census day
    {"c8", "1 Jan 1700", "", "1", "", 1699, {}},
    // The alternates stand in for empty inputs.
    {"", "", "3 Apr 1881", "", "35", 1846, {}},
    {"", "3 Apr 1881", "1 Jan 1700", "35", "10", 1846, {}},
    // Qualified dates work from the date after the qualifier.
    {"", "ABT 1850", "", "30", "", 1820, {}},
    {"", "c.1850", "", "30", "", 1820, {}},
    {"", "BEF Jan 1850", "", "1 M", "", 1849, {}},
    {"", "circa 3/4/1881", "", "35", "", 1846, {}},
    // No birth year.
    {"C8", "", "", "6 mo.", "", 1880, {}},
    {"C8", "", "", "6 mos", "", 1880, {}},
    {"C8", "", "", "6 mths", "", 1880, {}},
    {"C8", "", "", "6M", "", 1880, {}},
    {"C8", "", "", "35 yrs", "", 1846, {}},
    {"C8", "", "", "35y", "", 1846, {}},
    {"C8", "", "", "3/12", "", 1881, {}},
    {"C8", "", "", "6/12", "", 1880, {}},
    {"", "12 Jan 1900", "", "3 wks.", "", 1899, {}},
    {"", "12 Mar 1850", "", "Infant", "", 0, {}},
    {"", "12 Mar 1850", "", "35th", "", 0, {}},           // a joined word that names no unit
    {"", "12 Mar 1850", "", "1/2", "", 0, {}},
    {"", "12 Mar 1850", "", "3/12ths", "", 0, {}},
    {"", "12 Mar 1850", "", "", "", 0, {2}},
    {"", "12 Mar 1850", "", "about 40", "", 0, {3}},
    {"", "31 Feb 1850", "", "30", "", 0, {1}},
    {"", "Michaelmas 1850 probably", "", "30", "", 0, {1}},
    {"", "ABT", "", "30", "", 0, {1}},
    {"", "", "", "30", "", 0, {10, 1}},
};

}  // namespace

TEST_F(DateClass, BirthyearFromDateAndAge) {
    for (const auto& c : kBirth) {
        SCOPED_TRACE(std::string(c.form) + " | " + c.indate + " | " + c.alternatedate + " | " + c.age + " | " +
                     c.alternateage);
        // A fresh instance with its own handler for each row, so no option, form code or result
        // carries over from an earlier row.
        cby d;
        std::vector<int> raised;
        d.setErrorsHandler([&](int code, const QString&) { raised.push_back(code); });
        d.setForm_code(c.form);
        d.setIndate(c.indate);
        d.setAlternatedate(c.alternatedate);
        d.setAge(c.age);
        d.setAlternateage(c.alternateage);
        d.Birthyear();
        EXPECT_EQ(d.Outyear().toInt(), c.outyear);
        EXPECT_EQ(raised, c.events);
    }
}

// Birthyear rewrites Indate. Under C8 it becomes the census day in the default format, and 6
// months back from 3 Apr 1881 gives 3 Oct 1880. A qualified "abt-1850" only has its separator
// turned into a blank.
TEST_F(DateClass, BirthyearLeavesTheFormattedDateAndTheBirthDate) {
    dates.setForm_code("C8");
    dates.setIndate("1 Jan 1700");
    dates.setAge("6 M");
    dates.Birthyear();
    EXPECT_EQ(dates.Indate().toString(), "03 Apr 1881");
    EXPECT_EQ(dates.Outdate().toDate(), QDate(1880, 10, 3));
    EXPECT_EQ(dates.Outyear().toInt(), 1880);

    dates.setForm_code("");
    dates.setIndate("abt-1850");
    dates.setAge("30");
    dates.Birthyear();
    EXPECT_EQ(dates.Indate().toString(), "abt 1850");
    EXPECT_EQ(dates.Outyear().toInt(), 1820);
}

// The age "30" set here stays in place for the later calls, which change only Indate.
TEST_F(DateClass, BirthyearNeverReusesThePreviousCall) {
    dates.setIndate("1 Jan 1900");
    dates.setAge("10");
    dates.Birthyear();
    ASSERT_EQ(dates.Outyear().toInt(), 1890);

    // A qualified date works from its own year, not the last date prepared.
    dates.setIndate("ABT 1850");
    dates.setAge("30");
    dates.Birthyear();
    EXPECT_EQ(dates.Outyear().toInt(), 1820);
    EXPECT_TRUE(events.empty());

    // An unreadable date gives 0, not the year of the call before.
    dates.setIndate("31 Feb 1850");
    dates.Birthyear();
    EXPECT_EQ(dates.Outyear().toInt(), 0);
    EXPECT_EQ(codes(), std::vector<int>{1});

    // With age 30 still set, 1 Jan 1900 gives 1870, which proves the instance works normally again
    // after the failed call.
    dates.setIndate("1 Jan 1900");
    dates.Birthyear();
    ASSERT_EQ(dates.Outyear().toInt(), 1870);
    events.clear();
    // A null Indate does not throw from Birthyear: code 94 and then code 1 both go through the
    // handler.
    dates.setIndate(QVariant());
    dates.Birthyear();
    EXPECT_EQ(dates.Outyear().toInt(), 0);
    EXPECT_EQ(codes(), (std::vector<int>{94, 1}));
}

namespace {

struct UnitCase {
    const char* age;
    QDate born;
};

}  // namespace

// Hours are taken from midnight, so "2 h" lands on 14 Mar but "25 HRS" lands on 13 Mar. "3.5 WKS"
// rounds to 4 weeks, giving 28 days back to 15 Feb 1900. Unrecognised words such as "MONS" or
// "WEEKLY" count as years, and "n/12" counts n months.
TEST_F(DateClass, BirthyearMovesBackByEachUnitWord) {
    // From 15 Mar 1900: two months, weeks, days or hours back, any other word being years.
    const std::vector<UnitCase> cases = {
        {"2 M", QDate(1900, 1, 15)},      {"2 MO", QDate(1900, 1, 15)},    {"2 MONTH", QDate(1900, 1, 15)},
        {"2 months", QDate(1900, 1, 15)}, {"2 Mth", QDate(1900, 1, 15)},   {"2 MTHS", QDate(1900, 1, 15)},
        {"2 W", QDate(1900, 3, 1)},       {"2 wk", QDate(1900, 3, 1)},     {"2 WEEK", QDate(1900, 3, 1)},
        {"2 Weeks", QDate(1900, 3, 1)},   {"2 WKS", QDate(1900, 3, 1)},    {"2 d", QDate(1900, 3, 13)},
        {"2 DY", QDate(1900, 3, 13)},     {"2 DAY", QDate(1900, 3, 13)},   {"2 days", QDate(1900, 3, 13)},
        {"2 DYS", QDate(1900, 3, 13)},    {"2 h", QDate(1900, 3, 14)},     {"2 HOUR", QDate(1900, 3, 14)},
        {"2 Hours", QDate(1900, 3, 14)},  {"2 HR", QDate(1900, 3, 14)},    {"2 HRS", QDate(1900, 3, 14)},
        {"25 HRS", QDate(1900, 3, 13)},   {"2 YRS", QDate(1898, 3, 15)},   {"2 MONS", QDate(1898, 3, 15)},
        {"2 WEEKLY", QDate(1898, 3, 15)}, {"2.5 M", QDate(1900, 1, 15)},   {"3.5 WKS", QDate(1900, 2, 15)},
        {"-2 D", QDate(1900, 3, 13)},     {"2 M old", QDate(1900, 1, 15)},
        // Abbreviations as they are written, with and without a full stop or a blank.
        {"2 mo.", QDate(1900, 1, 15)},    {"2 mos", QDate(1900, 1, 15)},   {"2 MOS.", QDate(1900, 1, 15)},
        {"2 mths", QDate(1900, 1, 15)},   {"2 wks.", QDate(1900, 3, 1)},   {"2 wk.", QDate(1900, 3, 1)},
        {"2 yrs", QDate(1898, 3, 15)},    {"2 yrs.", QDate(1898, 3, 15)},  {"2 dys.", QDate(1900, 3, 13)},
        {"2M", QDate(1900, 1, 15)},       {"2mo.", QDate(1900, 1, 15)},    {"2mths", QDate(1900, 1, 15)},
        {"2y", QDate(1898, 3, 15)},       {"2Yrs", QDate(1898, 3, 15)},    {"2wks.", QDate(1900, 3, 1)},
        {"2W", QDate(1900, 3, 1)},        {"2d", QDate(1900, 3, 13)},      {"2hrs", QDate(1900, 3, 14)},
        {"2.5M", QDate(1900, 1, 15)},
        // A census infant's months over twelve.
        {"2/12", QDate(1900, 1, 15)},     {"11/12", QDate(1899, 4, 15)},   {"0/12", QDate(1900, 3, 15)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.age);
        dates.setIndate("15 Mar 1900");
        dates.setAge(c.age);
        dates.Birthyear();
        EXPECT_EQ(dates.Outdate().toDate(), c.born);
        EXPECT_EQ(dates.Outyear().toInt(), c.born.year());
    }
    EXPECT_TRUE(events.empty());
}

namespace {

struct CensusCase {
    const char* form;
    QDate day;
    const char* shown;
};

}  // namespace

// Under each census code, age 0 gives that census day whatever Indate held, and Indate is
// rewritten to the day in the default format. Age "1 D" then gives the day before.
TEST_F(DateClass, BirthyearTakesEachCensusDay) {
    const std::vector<CensusCase> cases = {
        {"C4", QDate(1841, 6, 6), "06 Jun 1841"},  {"C5", QDate(1851, 3, 30), "30 Mar 1851"},
        {"C6", QDate(1861, 4, 7), "07 Apr 1861"},  {"C7", QDate(1871, 4, 2), "02 Apr 1871"},
        {"C8", QDate(1881, 4, 3), "03 Apr 1881"},  {"C9", QDate(1891, 4, 5), "05 Apr 1891"},
        {"C0", QDate(1901, 3, 31), "31 Mar 1901"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        dates.setForm_code(c.form);
        dates.setIndate("1 Jan 1700");
        dates.setAge("0");
        dates.Birthyear();
        EXPECT_EQ(dates.Outdate().toDate(), c.day);
        EXPECT_EQ(dates.Indate().toString(), c.shown);
        dates.setAge("1 D");
        dates.Birthyear();
        EXPECT_EQ(dates.Outdate().toDate(), c.day.addDays(-1));
    }
}

// The date is checked before the age. A null age with an unreadable date raises only code 1
// through the handler and throws nothing, and the primed 1234 is reset to 0.
TEST_F(DateClass, BirthyearReportsAnUnreadableDateWhateverTheAge) {
    dates.setOutyear(1234);
    dates.setIndate("31 Feb 1850");
    dates.setAge(QVariant());
    EXPECT_NO_THROW(dates.Birthyear());
    EXPECT_EQ(dates.Outyear().toInt(), 0);
    EXPECT_EQ(codes(), std::vector<int>{1});
}

// The descriptions that go with codes 1, 2 and 3, in the order the three calls raise them.
TEST_F(DateClass, ErrorsEventCarriesItsDescriptions) {
    dates.setIndate("31 Feb 1850");
    dates.setAge("30");
    dates.Birthyear();
    dates.setIndate("1 Jan 1850");
    dates.setAge("");
    dates.Birthyear();
    dates.setAge("about 40");
    dates.Birthyear();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].second, "Invalid Date Format");
    EXPECT_EQ(events[1].second, "No age given");
    EXPECT_EQ(events[2].second, "Age not determined");
}

namespace {

struct FailureCase {
    const char* indate;
    QVariant age;
    int number;
};

}  // namespace

// These failures throw DateError instead of calling the Errors handler. 32767.5 rounds half to
// even up to 32768 and fails, while "32767 days" and "-32768 hours" still work. An age of 1751
// from 1850 fails, where 1750 gives year 100.
TEST_F(DateClass, BirthyearPassesOverflowAndRangeFailuresToTheCaller) {
    const std::vector<FailureCase> cases = {
        {"1 Jan 1850", "40000", 6},
        {"1 Jan 1850", "32767.5", 6},
        {"1 Jan 1850", "-32769 days", 6},
        {"1 Jan 1850", "5000", 5},
        {"1 Jan 1850", "1751", 5},
        {"1 Jan 1850", "99999", 6},
        {"1 Jan 1850", "32767 M", 5},
        {"1 Jan 1850", QVariant(), 94},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.age.toString().toStdString());
        cby d;
        d.setIndate(c.indate);
        d.setAge(c.age);
        d.setOutyear(1234);
        try {
            d.Birthyear();
            ADD_FAILURE() << "no error";
        } catch (const DateError& e) {
            EXPECT_EQ(e.number(), c.number);
        }
    }
    // The edge of 16 bits still works.
    dates.setIndate("1 Jan 1850");
    // 32767 days is about 89.7 years, so from 1 Jan 1850 it lands in 1760.
    dates.setAge("32767 days");
    dates.Birthyear();
    EXPECT_EQ(dates.Outyear().toInt(), 1760);
    // -32768 hours is about 1365 days. Like other negative ages it goes back, from 1 Jan 1850 into
    // 1846.
    dates.setAge("-32768 hours");
    dates.Birthyear();
    EXPECT_EQ(dates.Outyear().toInt(), 1846);
}

namespace {

struct ReadCase {
    const char* text;
    QDate date;
};

}  // namespace

// Only texts with exactly three parts give a date. Month-first and year-first orders are also
// read. A four-digit year may start with zero ("0850" gives 850), but "099" and 10000 fail, as do
// day 0, day 32, month 0 and month 13.
TEST(ReadDayMonthYear, ReadsWholeDatesOnly) {
    const std::vector<ReadCase> cases = {
        {"18 4 1997", QDate(1997, 4, 18)},
        {"18/04/1997", QDate(1997, 4, 18)},
        {"18-Apr-1997", QDate(1997, 4, 18)},
        {"18.april.1997", QDate(1997, 4, 18)},
        {"18 April, 1997", QDate(1997, 4, 18)},   // a comma where a blank follows it
        {"3,4,1850", QDate()},                    // a comma between two characters is none
        {"1,Jan,1850", QDate()},
        {"1 Sept 1850", QDate(1850, 9, 1)},
        {"1 Sep 1850", QDate(1850, 9, 1)},
        {"  1  dec  0850 ", QDate(850, 12, 1)},
        {"1 1 0", QDate(2000, 1, 1)},
        {"1 1 29", QDate(2029, 1, 1)},
        {"1 1 30", QDate(1930, 1, 1)},
        {"1 1 99", QDate(1999, 1, 1)},
        {"29 2 2000", QDate(2000, 2, 29)},
        {"29 2 1900", QDate()},
        {"0 1 1850", QDate()},
        {"32 1 1850", QDate()},
        {"1 13 1850", QDate()},
        {"1 0 1850", QDate()},
        {"Apr 18 1997", QDate(1997, 4, 18)},      // as SQL's IsDate reads it
        {"1997 04 18", QDate(1997, 4, 18)},
        {"1 1 10000", QDate()},
        {"1 1 099", QDate()},
        {"Apr 1850", QDate()},
        {"1 Apr 1850 12", QDate()},
        {"", QDate()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto date = core::readDayMonthYear(c.text);
        EXPECT_EQ(date.has_value(), c.date.isValid());
        // The has_value comparison above already catches a mismatch, so the dates are compared
        // only when both exist.
        if (date && c.date.isValid()) {
            EXPECT_EQ(*date, c.date);
        }
    }
}

// The date class reads dates as the engine does: the shared table of texts read as dates.
TEST(ReadDayMonthYear, ReadsEachSharedCaseAsTheEngineDoes) {
    // Runs only the shared cases marked kReadDateClass and compares with the date part of each
    // expected value. The run counter fails the test if no case is selected.
    int run = 0;
    for (const auto& c : test::dateReadingCases()) {
        if (!(c.routes & test::kReadDateClass)) continue;
        SCOPED_TRACE(testing::PrintToString(c));
        const auto date = core::readDayMonthYear(QString::fromUtf8(c.text));
        EXPECT_EQ(date.has_value(), c.date.isValid());
        if (date && c.date.isValid()) {
            EXPECT_EQ(*date, c.date.date());
        }
        ++run;
    }
    EXPECT_GT(run, 0);
}

// Accepted: outer blanks, a leading sign, a leading point and an exponent. Rejected: empty or
// blank text, a bare sign or exponent, a trailing mark, an inner blank and a second point.
TEST(IsNumeric, NumbersAsTheAgeAndYearRulesSeeThem) {
    const std::vector<std::pair<const char*, bool>> cases = {
        {"35", true},   {" 35 ", true}, {"-5", true},  {"+5", true},   {"2.5", true},  {".5", true},
        {"1e3", true},  {"1850?", false}, {"", false}, {"  ", false},  {"c1850", false}, {"1.2.3", false},
        {"e3", false},  {"1e", false},  {"3 4", false}, {"-", false},
    };
    for (const auto& [text, numeric] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(core::isNumeric(text), numeric);
    }
}
