// The engine's Format language and Basic conversions: the shared table of format cases through the
// engine and through SQL Format(), the conversions through both, dates turned into text by
// statements, and numbers that stand for no date or no whole number.

#include "DaoFixture.h"
#include "DateReadingCases.h"
#include "FormatCases.h"

#include "dao/Format.h"
#include "dao/Recordset.h"
#include "dao/Sql.h"
#include "dao/DateValue.h"

#include <cmath>
#include <functional>
#include <string>
#include <utility>

using daotest::DaoTest;
using daotest::errorOf;

namespace {

// The one value a statement gives, or the text of the error it raised.
QVariant selectOne(dao::Database& db, const QString& expression) {
    // The statement has no From clause, so the expression is evaluated once and its value read
    // from the single column V; an error raised while opening the recordset is not caught here, so
    // it reaches the caller, which is how the overflow test's catch and errorOf see it.
    auto rs = db.OpenRecordset(QStringLiteral("Select ") + expression + QStringLiteral(" As V"), dao::dbOpenSnapshot);
    return rs->Fields(0).Value();
}

// The SQL literal of a case's value: Yes/No values as the numbers SQL holds them in.
QString sqlLiteral(const QVariant& v) {
    // Bool is tested before falling through to dao::literal, so true is written as -1 and false as
    // 0, the same numbers IsDate returns below.
    if (v.typeId() == QMetaType::Bool) return v.toBool() ? QStringLiteral("-1") : QStringLiteral("0");
    // Seventeen significant digits let SQL read back exactly the same double: 0.1 is written as
    // 0.10000000000000001 rather than a rounded 0.1.
    if (v.typeId() == QMetaType::Double) return QString::number(v.toDouble(), 'g', 17);
    return dao::literal(v);
}

}  // namespace

// Only the cases whose routes include kEngine run here. The format and the expected text are
// stored as UTF-8 byte strings and decoded for each case.
TEST(EngineFormat, GivesEachCaseItsText) {
    for (const auto& c : test::formatCases()) {
        if (!(c.routes & test::kEngine)) continue;
        // The trace prints the whole case, so a failure names its row of the shared table; EXPECT
        // rather than ASSERT lets the loop go on to the remaining rows.
        SCOPED_TRACE(testing::PrintToString(c));
        EXPECT_EQ(dao::Format(c.value, QString::fromUtf8(c.format)), QString::fromUtf8(c.text));
    }
}

TEST_F(DaoTest, SqlFormatGivesEachCaseTheSameText) {
    for (const auto& c : test::formatCases()) {
        if (!(c.routes & test::kSql)) continue;
        SCOPED_TRACE(testing::PrintToString(c));
        // The call is built as Format(<value literal>, <quoted format>), so the same value and
        // format reach the SQL Format that the engine test passes to dao::Format directly.
        const QString call = QStringLiteral("Format(%1, %2)").arg(sqlLiteral(c.value), dao::quote(QString::fromUtf8(c.format)));
        EXPECT_EQ(selectOne(*db, call).toString(), QString::fromUtf8(c.text));
    }
}

// For a text that names no date, c.date is compared as it stands with what readDate returns, so
// readable and unreadable texts share one check.
TEST(EngineDateReading, ReadsEachSharedCase) {
    for (const auto& c : test::dateReadingCases()) {
        if (!(c.routes & test::kReadEngine)) continue;
        SCOPED_TRACE(testing::PrintToString(c));
        EXPECT_EQ(dao::readDate(QString::fromUtf8(c.text)), c.date);
    }
}

// IsDate and CDate in SQL read as the engine reads: the shared table of texts read as dates.
TEST_F(DaoTest, SqlIsDateAndCDateReadEachSharedCaseAsTheEngineDoes) {
    for (const auto& c : test::dateReadingCases()) {
        if (!(c.routes & test::kReadSql)) continue;
        SCOPED_TRACE(testing::PrintToString(c));
        const QString text = dao::quote(QString::fromUtf8(c.text));
        // IsDate answers with SQL's Yes/No numbers, -1 or 0, and the expected one follows from
        // whether the case holds a valid date.
        EXPECT_EQ(selectOne(*db, QStringLiteral("IsDate(%1)").arg(text)).toInt(), c.date.isValid() ? -1 : 0);
        if (c.date.isValid()) {
            // dateValue turns the value SQL gives into the same form as c.date before comparing.
            EXPECT_EQ(dao::dateValue(selectOne(*db, QStringLiteral("CDate(%1)").arg(text))), c.date);
        } else {
            // A text that IsDate rejects must make CDate raise; any error number other than 0 from
            // errorOf passes.
            EXPECT_NE(errorOf([&] { selectOne(*db, QStringLiteral("CDate(%1)").arg(text)); }), 0);
        }
    }
}

TEST_F(DaoTest, ConversionsGiveTheSameThroughSqlAndTheEngine) {
    // The function name chooses both the engine call and the SQL function, and argument and result
    // are QVariants so one table holds texts, whole numbers and doubles.
    struct Case {
        const char* function;
        QVariant argument;
        QVariant result;
    };
    const Case cases[] = {
        {"Val", QStringLiteral(" 12 34 x"), 1234.0},
        {"Val", QStringLiteral("&H1F"), 31.0},
        {"Val", QStringLiteral("1.5D2"), 150.0},
        {"Val", QStringLiteral("abc"), 0.0},
        {"Str", 5, QStringLiteral(" 5")},
        {"Str", -2.5, QStringLiteral("-2.5")},
        {"CInt", 2.5, 2},                  // halves go to the even number
        {"CInt", 3.5, 4},
        {"CInt", QStringLiteral("1,234"), 1234},
        {"CLng", -70000.5, -70000},
        {"IsNumeric", QStringLiteral(" 1,234.5 "), -1},
        {"IsNumeric", QStringLiteral("1e3"), -1},
        {"IsNumeric", QStringLiteral("&HFF"), -1},
        {"IsNumeric", QStringLiteral("3,4,1850"), 0},   // commas stand between groups of three digits
        {"IsNumeric", QStringLiteral("12 Mar 1851"), 0},
        {"IsNumeric", QStringLiteral("nan"), 0},
        {"IsNumeric", QStringLiteral("inf"), 0},
        {"IsNumeric", QStringLiteral(""), 0},
        {"IsNumeric", QStringLiteral(" -12 "), -1},
        {"IsNumeric", QStringLiteral("+7"), -1},
        {"IsNumeric", QStringLiteral("1234567890123456789"), -1},   // more digits than a whole number holds exactly
        {"IsNumeric", QStringLiteral("4 2"), 0},
        {"IsNumeric", QStringLiteral("-"), 0},
        {"IsNumeric", QStringLiteral("+"), 0},
        {"CLng", QStringLiteral("-0012"), -12},
    };
    // Example: Val(" 12 34 x") skips the spaces between digits and stops at x, giving 1234; Str(5)
    // gives " 5", keeping a place for the sign.
    for (const auto& c : cases) {
        const QString function = QString::fromLatin1(c.function);
        SCOPED_TRACE(c.function + (" of " + c.argument.toString().toStdString()));
        QVariant engine;
        if (function == QLatin1String("Val")) engine = dao::Val(c.argument.toString());
        else if (function == QLatin1String("Str")) engine = dao::Str(c.argument.toDouble());
        else if (function == QLatin1String("CInt")) engine = dao::CInt(c.argument);
        else if (function == QLatin1String("CLng")) engine = dao::CLng(c.argument);
        else engine = dao::IsNumeric(c.argument) ? -1 : 0;
        // Comparing as text lets an int result match a double one: 1234.0 and 1234 both print as
        // "1234".
        EXPECT_EQ(engine.toString(), c.result.toString());
        // The SQL argument is written with dao::literal, not sqlLiteral, since no argument here is
        // a bool.
        const QVariant sql = selectOne(*db, function + QLatin1Char('(') + dao::literal(c.argument) + QLatin1Char(')'));
        EXPECT_EQ(sql.toString(), c.result.toString());
    }
}

TEST_F(DaoTest, NumbersThatStandForNoDateOrNoWholeNumberRaiseInsteadOfReadingAnywhere) {
    // Each statement must fail with the overflow rather than give a day name, month or remainder
    // read from beyond the range.
    const char* const statements[] = {
        "Format(-22222222222222, 'dddd')",
        "Format(1e27, 'mmmm')",
        "Format(1e308, 'yyyy')",
        "8 Mod 999999999999999999999",
        "999999999999999999999 \\ 7",
        "CInt(1e300)",
        "CLng(3000000000)",
        "CByte(256)",
        "DateSerial(1e20, 1, 1)",
        "DateSerial(1851, 1e12, 1)",
        "DateSerial(99999, 1, 1)",
        "DateAdd('d', 1e20, #3/12/1851#)",
        "DateAdd('d', -1e20, #3/12/1851#)",
        "DateAdd('yyyy', 8000, #3/12/2001#)",
        "DateAdd('m', 2147483647, #3/12/1851#)",
        "DateAdd('q', -1e9, #3/12/1851#)",
        "DateAdd('ww', 9e18, #3/12/1851#)",
        "DateAdd('s', 1e15, #3/12/1851#)",
        "DateAdd('h', 1e300, #3/12/1851#)",
        "DateAdd('d', -1, #1/1/100#)",
    };
    // Every statement must throw; if selectOne returns instead, ADD_FAILURE records the value it
    // gave so the failure shows what was read.
    for (const char* s : statements) {
        SCOPED_TRACE(s);
        try {
            const QVariant v = selectOne(*db, QString::fromLatin1(s));
            ADD_FAILURE() << "gave " << v.toString().toStdString();
        } catch (const dao::DaoError& e) {
            // Either error number 6 or a description mentioning overflow is accepted.
            EXPECT_TRUE(e.number == 6 || e.description.contains(QLatin1String("overflow"), Qt::CaseInsensitive))
                << e.number << " " << e.description.toStdString();
        }
    }
    // Ordinary operands still give results: 8 Mod 3 is 2, and month 14 of 1851 is 12 + 2, so it
    // rolls over into February 1852.
    EXPECT_EQ(selectOne(*db, QStringLiteral("8 Mod 3")).toInt(), 2);
    EXPECT_EQ(selectOne(*db, QStringLiteral("DateSerial(1851, 14, 1)")).toDateTime().date(), QDate(1852, 2, 1));
    // Counts that stay among the dates there are still move the date.
    const std::pair<const char*, QDateTime> added[] = {
        {"DateAdd('yyyy', 7998, #3/12/2001#)", dao::dateValue(QDate(9999, 3, 12))},
        {"DateAdd('m', -1, #3/31/1851#)", dao::dateValue(QDate(1851, 2, 28))},
        {"DateAdd('d', 2958465 - 2, #1/1/1900#)", dao::dateValue(QDate(9999, 12, 31))},
        {"DateAdd('n', 90, #3/12/1851 23:00#)", dao::dateValue(QDate(1851, 3, 13), QTime(0, 30))},
        {"DateAdd('h', 1, #3/26/2023 0:30#)", dao::dateValue(QDate(2023, 3, 26), QTime(1, 30))},   // a change of the clocks moves nothing
        {"DateAdd('ww', -2.7, #3/12/1851#)", dao::dateValue(QDate(1851, 2, 26))},
    };
    // Example: 1/1/1900 is serial 2, so adding 2958465 - 2 days lands on serial 2958465, 31
    // December 9999. Adding 7998 years reaches 9999 while 8000 overflows. Adding -2.7 weeks moves
    // 14 days back to 26 February, so the fraction is dropped toward zero. A month back from 31
    // March ends on 28 February.
    for (const auto& [expression, date] : added) {
        SCOPED_TRACE(expression);
        EXPECT_EQ(dao::dateValue(selectOne(*db, QString::fromLatin1(expression))), date);
    }

    // The engine calls raise the same error number 6 that the SQL statements may give; CInt of
    // 40000 and of NaN both give 6.
    EXPECT_EQ(errorOf([] { dao::Format(1e27, QStringLiteral("mmmm")); }), 6);
    EXPECT_EQ(errorOf([] { dao::Format(-22222222222222.0, QStringLiteral("dddd")); }), 6);
    EXPECT_EQ(errorOf([] { dao::CInt(40000); }), 6);
    EXPECT_EQ(errorOf([] { dao::CInt(std::nan("")); }), 6);
    // Text that is no number gives 13 rather than the overflow number.
    EXPECT_EQ(errorOf([] { dao::CInt(QStringLiteral("old")); }), 13);
    // A serial far past 31 December 9999 gives an invalid QDateTime instead of raising.
    EXPECT_FALSE(dao::fromSerialDate(1e27).isValid());
    EXPECT_FALSE(dao::fromSerialDate(-657435).isValid());   // the day before 1 January 100
    // Serial -657434 is 1 January 100, the earliest date; one less is invalid, as the line above
    // shows.
    EXPECT_EQ(dao::fromSerialDate(-657434).date(), QDate(100, 1, 1));
    // The fraction is the time of day: .5 is 12:00, even on the last valid day.
    EXPECT_EQ(dao::fromSerialDate(2958465.5), dao::dateValue(QDate(9999, 12, 31), QTime(12, 0)));
    // For a negative serial the whole part and the fraction count separately: -1 is 29 December
    // 1899 and .25 adds 6:00 forward, rather than going 1.25 days back to 28 December 18:00.
    EXPECT_EQ(dao::fromSerialDate(-1.25), dao::dateValue(QDate(1899, 12, 29), QTime(6, 0)));
    // toSerialDate maps the same instant back to -1.25, the inverse of the line above.
    EXPECT_EQ(dao::toSerialDate(dao::dateValue(QDate(1899, 12, 29), QTime(6, 0))), -1.25);
}

// Every way a Date field's value becomes text gives the same short date, the time only when it is
// not midnight; and what one writes into a text field is read back as the same date.
TEST_F(DaoTest, EveryRouteFromADateToTextGivesTheShortDate) {
    // Written is a Text field and Note a Memo field, so the recordset route can check that both
    // kinds of text field receive the same text.
    db->Execute(QStringLiteral("Create Table Events (Id Long, Happened DateTime, Written Text(30), Note Memo)"));
    db->Execute(QStringLiteral("Insert Into Events (Id, Happened) Values (1, #3/12/1851#)"));
    db->Execute(QStringLiteral("Insert Into Events (Id, Happened) Values (2, #3/12/1851 10:30:00#)"));
    // EventDates gives the routes a saved query to read Happened through, besides the table
    // itself.
    db->CreateQueryDef(QStringLiteral("EventDates"), QStringLiteral("Select Id, Happened From Events"));
    // Indexed by id - 1: row 1 is at midnight, so its text has no time; row 2 keeps 10:30:00.
    const QString texts[] = {QStringLiteral("12/03/1851"), QStringLiteral("12/03/1851 10:30:00")};
    using Route = std::function<QString(int id)>;
    // sql is copied into the returned route because the argument is a temporary that is gone by
    // the time the route runs; %1 is filled with the row's id.
    auto select = [&](const QString& sql) {
        return [&, sql](int id) {
            auto rs = db->OpenRecordset(sql.arg(id), dao::dbOpenSnapshot);
            return rs->Fields(0).Value().toString();
        };
    };
    auto written = [&](int id) {
        auto rs = db->OpenRecordset(QStringLiteral("Select Written From Events Where Id = %1").arg(id), dao::dbOpenSnapshot);
        return rs->Fields(0).Value().toString();
    };
    // The raw QVariant is returned so the engine routes get the date itself, not text.
    auto happened = [&](int id) {
        auto rs = db->OpenRecordset(QStringLiteral("Select Happened From Events Where Id = %1").arg(id), dao::dbOpenSnapshot);
        return rs->Fields(0).Value();
    };
    const std::pair<const char*, Route> routes[] = {
        {"SQL CStr", select(QStringLiteral("Select CStr(Happened) From Events Where Id = %1"))},
        {"SQL &", select(QStringLiteral("Select Happened & '' From Events Where Id = %1"))},
        {"SQL Format with no format", select(QStringLiteral("Select Format(Happened, '') From Events Where Id = %1"))},
        {"SQL Format General Date", select(QStringLiteral("Select Format(Happened, 'General Date') From Events Where Id = %1"))},
        {"SQL CStr over a saved query", select(QStringLiteral("Select CStr(Happened) From EventDates Where Id = %1"))},
        {"SQL & over a saved query", select(QStringLiteral("Select Happened & '' From EventDates Where Id = %1"))},
        {"SQL CStr of a subquery's column", select(QStringLiteral("Select CStr(H) From (Select Id, Happened As H From Events) Where Id = %1"))},
        {"dao::CStr", [&](int id) { return dao::CStr(happened(id)); }},
        {"dao::Format with no format", [&](int id) { return dao::Format(happened(id)); }},
        {"UPDATE of a text field", [&](int id) {
             // This route writes the date into the text field and then reads back what was stored.
             db->Execute(QStringLiteral("Update Events Set Written = Happened Where Id = %1").arg(id));
             return written(id);
         }},
        {"UPDATE from a saved query's column", [&](int id) {
             // The subquery's %1 and the outer Where's %1 both take the same id, so a row copies
             // its own date.
             db->Execute(QStringLiteral("Update Events Set Written = (Select E.Happened From EventDates As E Where E.Id = %1) Where Id = %1").arg(id));
             return written(id);
         }},
        {"a recordset's text field given the date", [&](int id) {
             // A dynaset is opened because the row is edited in place; Edit must come before the
             // setValue calls and Update stores them.
             auto rs = db->OpenRecordset(QStringLiteral("Select * From Events Where Id = %1").arg(id), dao::dbOpenDynaset);
             rs->Edit();
             rs->Fields(QStringLiteral("Written")).setValue(rs->Fields(QStringLiteral("Happened")).Value());
             rs->Fields(QStringLiteral("Note")).setValue(rs->Fields(QStringLiteral("Happened")).Value());
             rs->Update();
             auto note = db->OpenRecordset(QStringLiteral("Select Note From Events Where Id = %1").arg(id), dao::dbOpenSnapshot);
             // The Memo field must hold the same text as the Text field.
             EXPECT_EQ(note->Fields(0).Value().toString(), written(id));
             return written(id);
         }},
        {"INSERT ... SELECT into a text field", [&](int id) {
             // The copy goes into a new row with id + 100, so it cannot overwrite rows 1 and 2
             // that later routes read.
             db->Execute(QStringLiteral("Insert Into Events (Id, Written) Select Id + 100, Happened From Events Where Id = %1").arg(id));
             return written(id + 100);
         }},
    };
    for (const auto& [name, route] : routes)
        for (int id : {1, 2}) {
            SCOPED_TRACE(std::string(name) + " of row " + std::to_string(id));
            // Written is cleared before each run so text left by an earlier route cannot pass for
            // this one.
            db->Execute(QStringLiteral("Update Events Set Written = Null"));
            const QString text = route(id);
            EXPECT_EQ(text, texts[id - 1]);
            // The text reads back as the same date.
            EXPECT_EQ(dao::readDate(text), happened(id).toDateTime());
        }
}

TEST_F(DaoTest, ADateTurnedIntoTextIsAShortDate) {
    db->Execute(QStringLiteral("Create Table Events (Id Long, Happened DateTime, Written Text(30))"));
    db->Execute(QStringLiteral("Insert Into Events (Id, Happened) Values (1, #3/12/1851#)"));
    db->Execute(QStringLiteral("Insert Into Events (Id, Happened) Values (2, #3/12/1851 10:30:00#)"));
    struct Case {
        const char* expression;
        const char* text;
    };
    const Case cases[] = {
        {"CVDate('12/3/1851') & ''", "12/03/1851"},
        {"'Born ' & CVDate('12/3/1851 10:30')", "Born 12/03/1851 10:30:00"},
        {"CStr(CDate('12 Mar 1851'))", "12/03/1851"},
        {"DateSerial(1851, 3, 12) & ''", "12/03/1851"},
        {"#3/12/1851# & ''", "12/03/1851"},
        {"'12/3/1851' & ''", "12/3/1851"},                 // a text stays as it was typed
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expression);
        // Only dates are turned into the short day-first date; the text in the last case stays as
        // typed.
        EXPECT_EQ(selectOne(*db, QString::fromLatin1(c.expression)).toString(), QString::fromLatin1(c.text));
    }
    // A Date field met with text in the criteria reads as the short date.
    auto rs = db->OpenRecordset(QStringLiteral("Select Id From Events Where Happened & '' = '12/03/1851 10:30:00'"),
                                dao::dbOpenSnapshot);
    // ASSERT stops the test here, so no field is read from an empty recordset.
    ASSERT_FALSE(rs->isEOF());
    EXPECT_EQ(rs->Fields("Id").Value().toInt(), 2);

    // A bulk update and an insert write dates into a text field as the short date.
    db->Execute(QStringLiteral("Update Events Set Written = CVDate('12/3/1851') Where Id = 1"));
    // Row 3 is inserted with Written only, so its Happened stays Null.
    db->Execute(QStringLiteral("Update Events Set Written = Happened Where Id = 2"));
    db->Execute(QStringLiteral("Insert Into Events (Id, Written) Values (3, DateSerial(1901, 3, 31))"));
    auto written = db->OpenRecordset(QStringLiteral("Select Written From Events Order By Id"), dao::dbOpenSnapshot);
    QStringList texts;
    for (; !written->isEOF(); written->MoveNext()) texts << written->Fields(0).Value().toString();
    // The rows come back ordered by Id; 31/03/1901 shows the day before the month.
    EXPECT_EQ(texts, QStringList({"12/03/1851", "12/03/1851 10:30:00", "31/03/1901"}));
    // A date field still compares with dates as before.
    EXPECT_EQ(selectOne(*db, QStringLiteral("(Select Count(*) From Events Where Happened = CVDate('12/3/1851'))")).toInt(), 1);
}
