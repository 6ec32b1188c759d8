// The date class writes its dates through the engine's Format: the shared table of format cases.

#include "FormatCases.h"

#include "core/cby.h"

#include <gtest/gtest.h>

// Runs only the shared cases whose routes include kDateClass and passes the date part of each
// value to formatDateParts. The run counter and the check at the end make the test fail if that
// filter ever leaves no case, so it cannot pass with nothing checked.
TEST(DateClassFormat, GivesEachSharedCaseTheEnginesText) {
    int run = 0;
    for (const auto& c : test::formatCases()) {
        if (!(c.routes & test::kDateClass)) continue;
        SCOPED_TRACE(testing::PrintToString(c));
        EXPECT_EQ(core::formatDateParts(c.value.toDateTime().date(), QString::fromUtf8(c.format)), QString::fromUtf8(c.text));
        ++run;
    }
    EXPECT_GT(run, 0);
}

// Each row sets the three display options and then formats one typed text. For example, "Mar 1851"
// with "dd", "mm" and " " gives "03 1851": the month is padded to two digits and no day is added.
TEST(DateClassFormat, WritesTypedDatesInTheDisplayOptionsAsTheEngineFormatsThem) {
    struct Case {
        const char* day;
        const char* month;
        const char* delimiter;
        const char* typed;
        const char* shown;
    };
    const Case cases[] = {
        {"dd", "mm", "/", "12-3-1851", "12/03/1851"},
        {"d", "mmm", " ", "12.3.1851", "12 Mar 1851"},
        {"dd", "mmmm", " ", "12 march 1851", "12 March 1851"},
        {"dd", "mm", " ", "Mar 1851", "03 1851"},
        // Words apart by other blanks, as a date pasted from a web page or a table has them.
        {"dd", "mmm", " ", "1\u00a0Jan\u00a01850", "01 Jan 1850"},
        {"dd", "mmm", " ", "12\tMar\t1851", "12 Mar 1851"},
        {"d", "mmmm", " ", "12\r\nMarch\n1851", "12 March 1851"},
        {"dd", "mm", "/", " 3\u00a0-\tApr 1851\u00a0", "03/04/1851"},
        {"dd", "mmm", " ", "Jan\u00a01850", "Jan 1850"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // A fresh instance for each row, so options set by an earlier row cannot carry over.
        core::cby dates;
        dates.setToday(QDate(2025, 4, 10));
        dates.setOptdayformat(QString::fromLatin1(c.day));
        dates.setOptmonthformat(QString::fromLatin1(c.month));
        dates.setOptdatedelim(QString::fromLatin1(c.delimiter));
        // FormatDate rewrites the text it is given, so it gets a named string rather than a
        // temporary.
        QString typed = QString::fromUtf8(c.typed);
        EXPECT_EQ(dates.FormatDate(typed), QString::fromLatin1(c.shown));
    }
}
