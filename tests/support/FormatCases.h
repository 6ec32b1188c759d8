#pragma once
// One table of the engine's Format cases, run through every route that formats: the engine itself,
// SQL Format(), a grid column's number format and the date class. Each case says which routes can
// carry its value (a Yes/No value has no type of its own in SQL; the date class takes dates and the
// patterns its display options make).

#include "dao/DateValue.h"

#include <QDateTime>
#include <QVariant>

#include <ostream>
#include <vector>

namespace test {

enum FormatRoute { kEngine = 1, kSql = 2, kGridColumn = 4, kDateClass = 8, kEveryRoute = 15 };

struct FormatCase {
    QVariant value;
    const char* format;
    const char* text;
    int routes = kEngine | kSql | kGridColumn;
};

inline void PrintTo(const FormatCase& c, std::ostream* os) {
    *os << c.value.toString().toStdString() << " under '" << c.format << "'";
}

inline const std::vector<FormatCase>& formatCases() {
    const QDateTime day = dao::dateValue(QDate(1851, 3, 12), QTime(0, 0));          // a Wednesday, day 71 of its year
    const QDateTime afternoon = dao::dateValue(QDate(1851, 3, 12), QTime(14, 5, 9));
    const QDateTime sunday = dao::dateValue(QDate(1851, 1, 5), QTime(0, 0));        // the year began on a Wednesday
    const QDateTime teaTime = dao::dateValue(QDate(1899, 12, 30), QTime(16, 30));   // a time alone
    static const std::vector<FormatCase> cases = {
        // Dates, as the date class's display options write them.
        {day, "dd/mm/yyyy", "12/03/1851", kEveryRoute},
        {day, "d mmm yyyy", "12 Mar 1851", kEveryRoute},
        {day, "dd mmmm yyyy", "12 March 1851", kEveryRoute},
        {day, "mm yyyy", "03 1851", kEveryRoute},
        {day, "d/m/yyyy", "12/3/1851", kEveryRoute},
        // The rest of the date language.
        {day, "yy", "51"},
        {day, "ddd dddd", "Wed Wednesday"},
        {day, "ddddd", "12/03/1851"},                     // the short date
        {day, "dddddd", "Wednesday, 12 March 1851"},      // the long date
        {day, "yyy", "5171"},                             // yy, then y: the day of the year
        {day, "y q", "71 1"},
        {sunday, "w ww", "1 2"},                          // Sunday is day 1; the week of 1 January is week 1
        {afternoon, "h:m:s", "14:5:9"},
        {afternoon, "hh:mm:ss", "14:05:09"},              // m after an hour is the minute
        {afternoon, "m:ss", "3:09"},                      // and otherwise the month
        {afternoon, "h:nn AM/PM", "2:05 PM"},
        {afternoon, "hh \"o'clock\" \\a\\n\\d nn", "14 o'clock and 05"},
        {afternoon, "Short Date", "12/03/1851"},
        {afternoon, "Long Date", "Wednesday, 12 March 1851"},
        {afternoon, "Medium Date", "12-Mar-51"},
        {afternoon, "Long Time", "14:05:09"},
        {afternoon, "ttttt", "14:05:09"},
        {afternoon, "c", "12/03/1851 14:05:09"},
        {afternoon, "", "12/03/1851 14:05:09"},
        {day, "", "12/03/1851"},                          // no time at midnight
        {day, "General Date", "12/03/1851"},
        {teaTime, "", "16:30:00"},
        {2.5, "dd/mm/yyyy hh:nn", "01/01/1900 12:00"},   // a number under a date pattern is a day number
        {day, "0", "-17825"},                             // and a date under a number pattern the day number
        // Numbers.
        {1234567.891, "#,##0.00", "1,234,567.89"},
        {-3.5, "0.0", "-3.5"},
        {-3.5, "0.0;(0.0)", "(3.5)"},
        {0.0, "0.0;(0.0);\"nil\"", "nil"},
        {-0.001, "0.00", "0.00"},                         // no sign on what rounds to nothing
        {0.256, "0.0%", "25.6%"},
        {7, "000", "007"},
        {0, "#", ""},
        {-7, "000", "-007"},                              // digit placeholders alone, whole numbers
        {12, "0000", "0012"},
        {1851, "####", "1851"},
        {0, "#0", "0"},
        {123456789012345.0, "#", "123456789012345"},
        {2.5, "0", "3"},                                  // not whole: rounded
        {5, "#.##", "5."},                                // the decimal point is always shown
        {0.5, "#.00", ".50"},
        {2.675, "0.00", "2.68"},                          // rounded as written, not as stored in binary
        {5551234567.0, "(###) ###-####", "(555) 123-4567"},
        {1234567, "#,", "1235"},                          // a comma ending the digits divides by a thousand
        {1234.5, "Fixed", "1234.50"},
        {1234.5, "Standard", "1,234.50"},
        {-1234.5, "Currency", "-\xC2\xA3" "1,234.50"},
        {0.125, "Percent", "12.50%"},
        {12345.678, "Scientific", "1.23E+04"},
        {0.000123, "0.0E-00", "1.2E-04"},
        {2.5, "", "2.5"},
        {2.5, "General Number", "2.5"},
        {1e15, "", "1E+15", kEngine | kGridColumn},
        // Texts: formatted as what they read as, else as text.
        {QStringLiteral("O'Brien"), ">", "O'BRIEN"},
        {QStringLiteral("O'Brien"), "<", "o'brien"},
        {QStringLiteral("abc"), "@@@@@", "  abc"},
        {QStringLiteral("abc"), "!@@@@@", "abc  "},
        {QStringLiteral("abc"), "&&&&&", "abc"},
        {QStringLiteral("5551234"), "@@@-@@@@", "555-1234"},
        {QStringLiteral("12 Mar 1851"), "dd/mm/yyyy", "12/03/1851"},
        {QStringLiteral("aft 1850"), "dd mmm yyyy", "aft 1850"},
        {QStringLiteral("3 April, 1850"), "dd/mm/yyyy", "03/04/1850"},
        {QStringLiteral("1850-04-03"), ">", "1850-04-03"},      // a text stays text unless the format asks for a date
        {QStringLiteral("1850-04-03"), "dd mmm yyyy", "03 Apr 1850"},
        {day, ">", "12/03/1851"},                                // a date under a text format: its short date
        {QStringLiteral("3.30"), "hh:mm:ss", "03:30:00"},        // a text that reads as a time, under a time format
        {QStringLiteral("10.15"), "hh:mm:ss", "10:15:00"},
        {QStringLiteral("10.15.20 PM"), "Long Time", "22:15:20"},
        {QStringLiteral("3.30"), "dd/mm", "3.30"},               // under a date format it reads as no date: it stays
        {QStringLiteral("1,234.5"), "0.00", "1234.50"},
        {QStringLiteral("soon"), "0.00", "soon"},
        {QStringLiteral("O'Brien"), "", "O'Brien"},
        // Yes/No: SQL has no such type, so only the named formats go through it.
        {true, "Yes/No", "Yes"},
        {false, "On/Off", "Off"},
        {true, "True/False", "True"},
        {true, "", "True", kEngine | kGridColumn},
        {true, "0", "-1", kEngine | kGridColumn},
    };
    return cases;
}

}  // namespace test
