// The engine's Format language and Basic conversions: the shared table of format cases through the
// engine and through SQL Format(), the conversions through both, dates turned into text by
// statements, and numbers that stand for no date or no whole number.

#include "DaoFixture.h"
#include "FormatCases.h"

#include "dao/Format.h"
#include "dao/Recordset.h"
#include "dao/Sql.h"

#include <cmath>

using daotest::DaoTest;
using daotest::errorOf;

namespace {

// The one value a statement gives, or the text of the error it raised.
QVariant selectOne(dao::Database& db, const QString& expression) {
    auto rs = db.OpenRecordset(QStringLiteral("Select ") + expression + QStringLiteral(" As V"), dao::dbOpenSnapshot);
    return rs->Fields(0).Value();
}

// The SQL literal of a case's value: Yes/No values as the numbers SQL holds them in.
QString sqlLiteral(const QVariant& v) {
    if (v.typeId() == QMetaType::Bool) return v.toBool() ? QStringLiteral("-1") : QStringLiteral("0");
    if (v.typeId() == QMetaType::Double) return QString::number(v.toDouble(), 'g', 17);
    return dao::literal(v);
}

}  // namespace

TEST(EngineFormat, GivesEachCaseItsText) {
    for (const auto& c : test::formatCases()) {
        if (!(c.routes & test::kEngine)) continue;
        SCOPED_TRACE(testing::PrintToString(c));
        EXPECT_EQ(dao::Format(c.value, QString::fromUtf8(c.format)), QString::fromUtf8(c.text));
    }
}

TEST_F(DaoTest, SqlFormatGivesEachCaseTheSameText) {
    for (const auto& c : test::formatCases()) {
        if (!(c.routes & test::kSql)) continue;
        SCOPED_TRACE(testing::PrintToString(c));
        const QString call = QStringLiteral("Format(%1, %2)").arg(sqlLiteral(c.value), dao::quote(QString::fromUtf8(c.format)));
        EXPECT_EQ(selectOne(*db, call).toString(), QString::fromUtf8(c.text));
    }
}

TEST_F(DaoTest, ConversionsGiveTheSameThroughSqlAndTheEngine) {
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
    for (const auto& c : cases) {
        const QString function = QString::fromLatin1(c.function);
        SCOPED_TRACE(c.function + (" of " + c.argument.toString().toStdString()));
        QVariant engine;
        if (function == QLatin1String("Val")) engine = dao::Val(c.argument.toString());
        else if (function == QLatin1String("Str")) engine = dao::Str(c.argument.toDouble());
        else if (function == QLatin1String("CInt")) engine = dao::CInt(c.argument);
        else if (function == QLatin1String("CLng")) engine = dao::CLng(c.argument);
        else engine = dao::IsNumeric(c.argument) ? -1 : 0;
        EXPECT_EQ(engine.toString(), c.result.toString());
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
    };
    for (const char* s : statements) {
        SCOPED_TRACE(s);
        try {
            const QVariant v = selectOne(*db, QString::fromLatin1(s));
            ADD_FAILURE() << "gave " << v.toString().toStdString();
        } catch (const dao::DaoError& e) {
            EXPECT_TRUE(e.number == 6 || e.description.contains(QLatin1String("overflow"), Qt::CaseInsensitive))
                << e.number << " " << e.description.toStdString();
        }
    }
    EXPECT_EQ(selectOne(*db, QStringLiteral("8 Mod 3")).toInt(), 2);
    EXPECT_EQ(selectOne(*db, QStringLiteral("DateSerial(1851, 14, 1)")).toDateTime().date(), QDate(1852, 2, 1));

    EXPECT_EQ(errorOf([] { dao::Format(1e27, QStringLiteral("mmmm")); }), 6);
    EXPECT_EQ(errorOf([] { dao::Format(-22222222222222.0, QStringLiteral("dddd")); }), 6);
    EXPECT_EQ(errorOf([] { dao::CInt(40000); }), 6);
    EXPECT_EQ(errorOf([] { dao::CInt(std::nan("")); }), 6);
    EXPECT_EQ(errorOf([] { dao::CInt(QStringLiteral("old")); }), 13);
    EXPECT_FALSE(dao::fromSerialDate(1e27).isValid());
    EXPECT_FALSE(dao::fromSerialDate(-657435).isValid());   // the day before 1 January 100
    EXPECT_EQ(dao::fromSerialDate(-657434).date(), QDate(100, 1, 1));
    EXPECT_EQ(dao::fromSerialDate(2958465.5), QDateTime(QDate(9999, 12, 31), QTime(12, 0)));
    EXPECT_EQ(dao::fromSerialDate(-1.25), QDateTime(QDate(1899, 12, 29), QTime(6, 0)));
    EXPECT_EQ(dao::toSerialDate(QDateTime(QDate(1899, 12, 29), QTime(6, 0))), -1.25);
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
        EXPECT_EQ(selectOne(*db, QString::fromLatin1(c.expression)).toString(), QString::fromLatin1(c.text));
    }
    // A Date field met with text in the criteria reads as the short date.
    auto rs = db->OpenRecordset(QStringLiteral("Select Id From Events Where Happened & '' = '12/03/1851 10:30:00'"),
                                dao::dbOpenSnapshot);
    ASSERT_FALSE(rs->isEOF());
    EXPECT_EQ(rs->Fields("Id").Value().toInt(), 2);

    // A bulk update and an insert write dates into a text field as the short date.
    db->Execute(QStringLiteral("Update Events Set Written = CVDate('12/3/1851') Where Id = 1"));
    db->Execute(QStringLiteral("Update Events Set Written = Happened Where Id = 2"));
    db->Execute(QStringLiteral("Insert Into Events (Id, Written) Values (3, DateSerial(1901, 3, 31))"));
    auto written = db->OpenRecordset(QStringLiteral("Select Written From Events Order By Id"), dao::dbOpenSnapshot);
    QStringList texts;
    for (; !written->isEOF(); written->MoveNext()) texts << written->Fields(0).Value().toString();
    EXPECT_EQ(texts, QStringList({"12/03/1851", "12/03/1851 10:30:00", "31/03/1901"}));
    // A date field still compares with dates as before.
    EXPECT_EQ(selectOne(*db, QStringLiteral("(Select Count(*) From Events Where Happened = CVDate('12/3/1851'))")).toInt(), 1);
}
