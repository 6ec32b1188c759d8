#pragma once
// One table of texts read as dates, run through every route that reads one: the engine's reading
// itself, SQL's IsDate and CDate, a grid's Date column taking typed text, and the date class. Each
// case says which routes it is for: the date class reads whole dates only (a day, a month and a
// year, without a time of day).

#include "dao/DateValue.h"

#include <QDateTime>

#include <ostream>
#include <vector>

namespace test {

enum DateReadingRoute { kReadEngine = 1, kReadSql = 2, kReadGridColumn = 4, kReadDateClass = 8, kReadEveryRoute = 15 };

struct DateReadingCase {
    const char* text;
    QDateTime date;   // invalid: the text is no date
    int routes = kReadEveryRoute;
};

inline void PrintTo(const DateReadingCase& c, std::ostream* os) { *os << "'" << c.text << "'"; }

inline const std::vector<DateReadingCase>& dateReadingCases() {
    auto on = [](int y, int m, int d, int h = 0, int mi = 0, int s = 0) { return dao::dateValue(QDate(y, m, d), QTime(h, mi, s)); };
    const int timed = kReadEngine | kReadSql | kReadGridColumn;
    static const std::vector<DateReadingCase> cases = {
        {"12 Mar 1851", on(1851, 3, 12)},
        {"12/Mar/1851", on(1851, 3, 12)},                  // what a column formatted dd/mmm/yyyy shows
        {"12-Mar-1851", on(1851, 3, 12)},
        {"12 Sept 1851", on(1851, 9, 12)},
        {"12 SEPTEMBER 1851", on(1851, 9, 12)},
        {"3 April, 1850", on(1850, 4, 3)},                 // a comma as it is written after a word
        {"April 3, 1850", on(1850, 4, 3)},
        {"Wednesday, 12 March 1851", on(1851, 3, 12)},     // the Long Date
        {"Wed 12 Mar 1851", on(1851, 3, 12)},
        {"12/03/1851", on(1851, 3, 12)},                   // the short date: day before month
        {"12.3.1851", on(1851, 3, 12)},
        {"1851-03-12", on(1851, 3, 12)},
        {"1851 Mar 12", on(1851, 3, 12)},
        {"  1  dec  0850 ", on(850, 12, 1)},
        {"1 1 29", on(2029, 1, 1)},                        // the one window for years of two digits
        {"1 1 30", on(1930, 1, 1)},
        {"12-Mar-51", on(1951, 3, 12)},
        {"12/03/1851 14:05:09", on(1851, 3, 12, 14, 5, 9), timed},
        {"12 Mar 1851 2:05 PM", on(1851, 3, 12, 14, 5), timed},
        {"1851-03-12 14:05:09", on(1851, 3, 12, 14, 5, 9), timed},
        {"16:30", on(1899, 12, 30, 16, 30), timed},        // a time alone is on the zero date
        {"3 PM", on(1899, 12, 30, 15, 0), timed},
        // No dates.
        {"3,4,1850", {}},                                  // a comma between two characters
        {"1,Jan,1850", {}},
        {"31/2/1850", {}},
        {"12/13/1851", {}},                                // no thirteenth month, and no guess at another order
        {"29 Feb 1900", {}},
        {"12 Mar 99999", {}},
        {"1 1 099", {}},                                   // the year 99 is before the first there is
        {"aft 1850", {}},
        {"1st Jan 1850", {}},
        {"Spring 1850", {}},
        {"12 Mar 1851 extra", {}},
        {"O'Brien", {}},
        {"13:75", {}},
        {"13 PM", {}},
    };
    return cases;
}

}  // namespace test
