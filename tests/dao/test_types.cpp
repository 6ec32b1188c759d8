// Field types, sizes and values: what is written is what reads back, and values that do not fit
// are refused with the engine's numbers.

#include "DaoFixture.h"

#include "RawSqliteTwin.h"
#include "dao/DateValue.h"
#include "dao/Format.h"
#include "dao/Sql.h"

#include <QDateTime>

#include <ctime>
#include <string>
#include <vector>

using daotest::DaoTest;
using daotest::errorOf;

namespace {

// One field of the Sample table: size is what is passed to CreateField, with 0 leaving the type's
// own size; expectedSize is what Size() must read back, 0 for Memo and Long Binary.
struct TypeCase {
    const char* name;
    int type;
    long size;
    long expectedSize;
};

constexpr TypeCase kTypes[] = {
    {"Flag", dao::dbBoolean, 0, 1},       {"Small", dao::dbByte, 0, 1},    {"Count", dao::dbInteger, 0, 2},
    {"Key", dao::dbLong, 0, 4},           {"Price", dao::dbCurrency, 0, 8}, {"Ratio", dao::dbSingle, 0, 4},
    {"Measure", dao::dbDouble, 0, 8},     {"Born", dao::dbDate, 0, 8},     {"Surname", dao::dbText, 50, 50},
    {"Note", dao::dbMemo, 0, 0},          {"Picture", dao::dbLongBinary, 0, 0},
};

class TypesTest : public DaoTest {
protected:
    void SetUp() override {
        DaoTest::SetUp();
        auto td = db->CreateTableDef(QStringLiteral("Sample"));
        // Fields are appended in kTypes order and the counter ID comes last, so the table has 11 +
        // 1 = 12 fields; the Count() check in FieldNamesAreFoundWithoutRegardToCase depends on
        // this.
        for (const auto& c : kTypes) td->Fields().Append(td->CreateField(QString::fromLatin1(c.name), c.type, c.size));
        auto counter = td->CreateField(QStringLiteral("ID"), dao::dbLong);
        counter->setAttributes(dao::dbAutoIncrField);
        td->Fields().Append(std::move(counter));
        db->TableDefs().Append(std::move(td));
        // Each TypesTest begins with an empty Sample table and an open dynaset on it.
        rs = db->OpenRecordset(QStringLiteral("Sample"), dao::dbOpenDynaset);
    }
    std::unique_ptr<dao::Recordset> rs;
};

}  // namespace

TEST_F(TypesTest, TypeAndSizeReadBackFromTheFile) {
    // Through a fresh connection, so nothing comes from the objects that made the table.
    rs.reset();
    // The recordset is dropped before the database so that nothing still holds the connection when
    // it closes.
    db.reset();
    auto again = dao::OpenDatabase(file("Ruravar.mdb"));
    // The table is looked up as "sample" though it was made as "Sample", so this lookup also shows
    // that table names ignore case.
    dao::TableDef& td = again->TableDefs(QStringLiteral("sample"));
    for (const auto& c : kTypes) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(td.Fields(QString::fromLatin1(c.name)).Type(), c.type);
        EXPECT_EQ(td.Fields(QString::fromLatin1(c.name)).Size(), c.expectedSize);
    }
    EXPECT_EQ(td.Fields(QStringLiteral("ID")).Type(), dao::dbLong);
    EXPECT_TRUE(td.Fields(QStringLiteral("ID")).Attributes() & dao::dbAutoIncrField);
    auto view = again->OpenRecordset(QStringLiteral("Select Surname, Born from Sample"));
    EXPECT_EQ(view->Fields(QStringLiteral("SURNAME")).Type(), dao::dbText);
    EXPECT_EQ(view->Fields(QStringLiteral("surname")).Size(), 50);
    // Index 1 is the second column of the select list, Born.
    EXPECT_EQ(view->Fields(1).Type(), dao::dbDate);
}

TEST_F(TypesTest, ValuesReadBackWithTheirTypes) {
    // Holds a time as well as a date, so a stored date must keep both parts.
    const QDateTime born = dao::dateValue(QDate(1851, 3, 30), QTime(14, 5, 0));
    rs->AddNew();
    rs->Fields("Flag") = true;
    rs->Fields("Small") = 200;
    rs->Fields("Count") = -32768;
    rs->Fields("Key") = 2147483647;
    // Currency keeps four places, so 12.34567 is rounded to 12.3457, which is the value checked
    // below.
    rs->Fields("Price") = 12.34567;
    rs->Fields("Ratio") = 0.5;
    rs->Fields("Measure") = 1.0 / 3.0;
    rs->Fields("Born") = born;
    rs->Fields("Surname") = QStringLiteral("O'Brien");
    rs->Fields("Note") = QString(1000, QLatin1Char('x'));
    rs->Fields("Picture") = QByteArray("\x00\x01\x02", 3);
    rs->Update();
    // Moves to the record just added so that the reads below see what was stored, not the values
    // still in the edit buffer.
    rs->setBookmark(rs->LastModified());
    // Yes/No reads back as -1, not as true or 1.
    EXPECT_EQ(rs->Fields("Flag").Value(), QVariant(-1));
    EXPECT_EQ(rs->Fields("Small").Value().toInt(), 200);
    EXPECT_EQ(rs->Fields("Count").Value().toInt(), -32768);
    EXPECT_EQ(rs->Fields("Key").Value().toInt(), 2147483647);
    EXPECT_DOUBLE_EQ(rs->Fields("Price").Value().toDouble(), 12.3457);
    EXPECT_FLOAT_EQ(rs->Fields("Ratio").Value().toFloat(), 0.5f);
    EXPECT_DOUBLE_EQ(rs->Fields("Measure").Value().toDouble(), 1.0 / 3.0);
    EXPECT_EQ(rs->Fields("Born").Value().toDateTime(), born);
    EXPECT_EQ(rs->Fields("Surname").Value().toString(), QStringLiteral("O'Brien"));
    EXPECT_EQ(rs->Fields("Note").Value().toString().size(), 1000);
    EXPECT_EQ(rs->Fields("Picture").Value().toByteArray(), QByteArray("\x00\x01\x02", 3));
    // The counter's first value in a new table is 1.
    EXPECT_EQ(rs->Fields("ID").Value().toInt(), 1);
    // Yes/No and dates are stored as the layer promises, so SQL sees them the same way; a date that
    // SQL turns into text is the short date, as every date turned into text is.
    auto raw = db->OpenRecordset(QStringLiteral("Select Flag + 0 As F, Born & '' As B, Born = #3/30/1851 2:05 PM# As D From Sample"));
    // Flag + 0 turns Yes into the number -1 in SQL as well.
    EXPECT_EQ(raw->Fields("F").Value().toInt(), -1);
    // Born & '' makes the date text; the expected form is day/month/year with a 24-hour time.
    EXPECT_EQ(raw->Fields("B").Value().toString(), QStringLiteral("30/03/1851 14:05:00"));
    EXPECT_NE(raw->Fields("D").Value().toInt(), 0);
}

// Dates are calendar dates and times of day in no time zone: a midnight that the machine's clock
// skipped (London's on 1 December 1847, Sao Paulo's on 4 November 2018) is stored, read back,
// typed in SQL and formatted as that date.
TEST_F(TypesTest, DatesAreTheSameWhateverTheMachinesTimeZone) {
    // TZ is saved here and restored after the loops; EXPECT rather than ASSERT is used inside them
    // so a failing check does not return before the restore.
    const QByteArray saved = qgetenv("TZ");
    const char* const kZones[] = {"Europe/London", "America/Sao_Paulo"};
    const QDate kDays[] = {{1847, 12, 1}, {2018, 11, 4}};
    for (const char* zone : kZones) {
        SCOPED_TRACE(zone);
        qputenv("TZ", zone);
        // The C library reads TZ again only when tzset() is called, so without this the new zone
        // would have no effect.
        tzset();
        for (const QDate& day : kDays) {
            SCOPED_TRACE(day.toString(Qt::ISODate).toStdString());
            rs->AddNew();
            // A QDate is assigned with no time, so the stored value must be that date at midnight.
            rs->Fields("Born") = day;
            rs->Update();
            rs->setBookmark(rs->LastModified());
            const QDateTime stored = rs->Fields("Born").Value().toDateTime();
            EXPECT_TRUE(stored.isValid());
            EXPECT_EQ(stored.date(), day);
            EXPECT_EQ(stored.time(), QTime(0, 0));
            // Builds a #month/day/year# literal, the order the engine reads dates in, as in the
            // Quoting test.
            const QString literal = QStringLiteral("#%1/%2/%3#").arg(day.month()).arg(day.day()).arg(day.year());
            auto typed = db->OpenRecordset(QStringLiteral("Select ") + literal + QStringLiteral(" As D, Format(") + literal +
                                           QStringLiteral(", 'd mmm yyyy') As F From Sample"));
            EXPECT_EQ(typed->Fields("D").Value().toDateTime().date(), day);
            // The engine's 'mmm' and Qt's 'MMM' both give the short month name, so the two strings
            // can be compared.
            EXPECT_EQ(typed->Fields("F").Value().toString(), day.toString(QStringLiteral("d MMM yyyy")));
            EXPECT_EQ(dao::Format(day, QStringLiteral("d mmm yyyy")), day.toString(QStringLiteral("d MMM yyyy")));
        }
    }
    if (saved.isNull()) qunsetenv("TZ");
    else qputenv("TZ", saved);
    tzset();
}

TEST_F(TypesTest, NullAndEmptyTextStayApart) {
    auto td = db->CreateTableDef(QStringLiteral("Notes"));
    auto allows = td->CreateField(QStringLiteral("Loose"), dao::dbText, 10);
    // Only Loose accepts zero-length text; Strict keeps the default, which refuses it.
    allows->setAllowZeroLength(true);
    td->Fields().Append(std::move(allows));
    td->Fields().Append(td->CreateField(QStringLiteral("Strict"), dao::dbText, 10));
    db->TableDefs().Append(std::move(td));
    auto notes = db->OpenRecordset(QStringLiteral("Notes"), dao::dbOpenDynaset);
    notes->AddNew();
    // A default-constructed QString is written as empty text in Loose; the checks below show it is
    // not stored as Null.
    notes->Fields("Loose") = QString();   // empty text, not Null
    notes->Update();
    notes->AddNew();
    notes->Update();                       // nothing set: both Null
    notes->MoveFirst();
    EXPECT_FALSE(notes->Fields("Loose").isNull());
    EXPECT_EQ(notes->Fields("Loose").Value().toString(), QString());
    // Strict was not set in the first record, so it is Null there.
    EXPECT_TRUE(notes->Fields("Strict").isNull());
    notes->MoveNext();
    EXPECT_TRUE(notes->Fields("Loose").isNull());
    // A field that does not allow zero-length text refuses it, also through SQL.
    notes->AddNew();
    // Assigning "" to Strict fails at once, before Update, with the number 3315.
    EXPECT_EQ(errorOf([&] { notes->Fields("Strict") = QStringLiteral(""); }), 3315);
    // Drops the record begun by AddNew so that no third row is added.
    notes->CancelUpdate();
    EXPECT_EQ(errorOf([&] { db->Execute(QStringLiteral("Insert Into Notes (Strict) Values ('')"), dao::dbFailOnError); }), 3315);
    auto counted = db->OpenRecordset(QStringLiteral("Select Count(*) As N From Notes Where Loose Is Null"));
    // Only the second record has a Null Loose; neither refused attempt added a row, so the count
    // is 1.
    EXPECT_EQ(counted->Fields("N").Value().toInt(), 1);
}

TEST_F(TypesTest, ValuesThatDoNotFitAreRefused) {
    struct Case {
        const char* field;
        QVariant value;
        int error;
    };
    // Integer holds -32768 to 32767 and Byte 0 to 255, so 32768, -32769, 256 and -1 each fall one
    // past an end; 2147483648 is one past the largest Long and 51 characters is one past Surname's
    // 50. Text that cannot be read as the field's type gives 3421 instead.
    const Case cases[] = {
        {"Surname", QString(51, QLatin1Char('a')), 3163},
        {"Count", 32768, 6},
        {"Count", -32769, 6},
        {"Small", 256, 6},
        {"Small", -1, 6},
        {"Key", 2147483648.0, 6},
        {"Count", QStringLiteral("twelve"), 3421},
        {"Born", QStringLiteral("not a date"), 3421},
    };
    // One record stays open for every refused assignment; a refusal leaves it open, so the values
    // that fit are set on the same record below.
    rs->AddNew();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        EXPECT_EQ(errorOf([&] { rs->Fields(QString::fromLatin1(c.field)) = c.value; }), c.error);
    }
    rs->Fields("Surname") = QString(50, QLatin1Char('a'));   // exactly the size fits
    // Text is converted to the field's type, so "32767", the largest Integer, is accepted.
    rs->Fields("Count") = QStringLiteral("32767");
    rs->Fields("Born") = QStringLiteral("30 Mar 1851");
    rs->Update();
    // The same limits hold for SQL, which cannot go round them.
    EXPECT_EQ(errorOf([&] { db->Execute(QStringLiteral("Update Sample Set Surname = '") + QString(51, QLatin1Char('b')) + QStringLiteral("'"), dao::dbFailOnError); }),
              3163);
    // Through SQL an Integer overflow gives 3349, not the 6 that the field assignment gives.
    EXPECT_EQ(errorOf([&] { db->Execute(QStringLiteral("Update Sample Set Count = 40000"), dao::dbFailOnError); }), 3349);
    rs->MoveFirst();
    // The refused SQL updates changed nothing: the row still holds the values written above.
    EXPECT_EQ(rs->Fields("Count").Value().toInt(), 32767);
    EXPECT_EQ(rs->Fields("Born").Value().toDateTime().date(), QDate(1851, 3, 30));
}

// A text field's size counts characters, a character beyond the Basic Multilingual Plane (held by
// a QString as two UTF-16 units) as one, through a field and through SQL alike.
TEST_F(TypesTest, ATextFieldsSizeCountsCharactersNotUtf16Units) {
    // One code point outside the BMP; QString::size() counts it as 2.
    const QString emoji = QString::fromUcs4(U"\U0001F600");
    struct Case {
        const char* name;
        QString text;
        int error;   // 0: stored whole
    };
    // 49 letters and an emoji are 50 characters but 51 UTF-16 units, and 50 emoji are 50
    // characters but 100 units; both fit. 51 emoji and 50 letters with an emoji are 51 characters,
    // one more than the size of 50.
    const Case cases[] = {
        {"49 letters and an emoji", QString(49, QLatin1Char('A')) + emoji, 0},
        {"50 emoji", emoji.repeated(50), 0},
        {"51 emoji", emoji.repeated(51), 3163},
        {"50 letters and an emoji", QString(50, QLatin1Char('A')) + emoji, 3163},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from an empty table, so the snapshot below sees only the row that this
        // case's SQL insert added.
        db->Execute(QStringLiteral("Delete * From Sample"));
        rs->Requery();
        rs->AddNew();
        EXPECT_EQ(errorOf([&] { rs->Fields("Surname") = c.text; }), c.error);
        // The field assignment is only checked, never saved, so the row read back comes from the
        // insert alone.
        rs->CancelUpdate();
        EXPECT_EQ(errorOf([&] { db->Execute(QStringLiteral("Insert Into Sample (Surname) Values (?)"), {c.text}, dao::dbFailOnError); }),
                  c.error);
        if (c.error) continue;
        auto stored = db->OpenRecordset(QStringLiteral("Select Surname From Sample"), dao::dbOpenSnapshot);
        // Surname is the only column and this is the only row, so Fields(0) of the first record is
        // that text.
        EXPECT_EQ(stored->Fields(0).Value().toString(), c.text);
    }
}

// A computed whole number that a Long cannot hold is a Double (a sum of Currency stays Currency),
// or the overflow of the function that gives it; it is never cut to 32 bits.
TEST_F(DaoTest, ComputedWholeNumbersNeverWrap) {
    // Uses the bare DaoTest fixture, so the table is made here by SQL and no Sample table exists.
    db->Execute(QStringLiteral("Create Table Amounts (Key Long, Price Currency)"));
    db->Execute(QStringLiteral("Insert Into Amounts Values (2000000000, 1)"));
    db->Execute(QStringLiteral("Insert Into Amounts Values (2000000000, 2)"));
    db->Execute(QStringLiteral("Insert Into Amounts Values (1, 3)"));
    struct Case {
        const char* sql;
        int type;        // 0: the overflow is raised
        double value;
    };
    // DateDiff in days gives 36524, which fits a Long; in minutes that is 36524 * 1440 = 52594560,
    // which also fits; in seconds it is 36524 * 86400 = 3155673600, beyond 2147483647, so that
    // case expects an overflow. Sum(Key) over the two rows of 2000000000 is 4000000000 and so must
    // come back as a Double.
    const Case cases[] = {
        {"Select 3000000000 As V", dao::dbDouble, 3000000000.0},
        {"Select 2147483647 + 1 As V", dao::dbDouble, 2147483648.0},
        {"Select -2147483648 - 1 As V", dao::dbDouble, -2147483649.0},
        {"Select 2147483647 As V", dao::dbLong, 2147483647.0},
        {"Select Sum(Key) As V From Amounts Where Key > 1", dao::dbDouble, 4000000000.0},
        {"Select Sum(Key) As V From Amounts Where Key = 1", dao::dbLong, 1.0},
        {"Select Sum(Price) As V From Amounts", dao::dbCurrency, 6.0},
        {"Select DateDiff('d', #1/1/1900#, #1/1/2000#) As V", dao::dbLong, 36524.0},
        {"Select DateDiff('s', #1/1/1900#, #1/1/2000#) As V", 0, 0},
        {"Select DateDiff('n', #1/1/1900#, #1/1/2000#) As V", dao::dbLong, 52594560.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        try {
            auto rs = db->OpenRecordset(QString::fromLatin1(c.sql), dao::dbOpenSnapshot);
            // A case that expects an overflow but opens without one fails here; ASSERT ends the
            // test, and the message shows the value that came back.
            ASSERT_NE(c.type, 0) << "gave " << rs->Fields(0).Value().toString().toStdString();
            EXPECT_EQ(rs->Fields(0).Value().toDouble(), c.value);
            EXPECT_EQ(rs->Fields(0).Type(), c.type);   // a computed field's type is known from its first value
        } catch (const dao::DaoError& e) {
            EXPECT_EQ(c.type, 0) << e.number << " " << e.description.toStdString();
            // Either the engine's overflow number or the word overflow in the description is
            // accepted.
            EXPECT_TRUE(e.number == dao::errOverflow || e.description.contains(QLatin1String("overflow"), Qt::CaseInsensitive))
                << e.number << " " << e.description.toStdString();
        }
    }
    // A later row beyond a Long, after rows that fit, keeps its value too.
    for (auto type : {dao::dbOpenSnapshot, dao::dbOpenDynaset}) {
        // Ordered by Key the rows give 1 * 2 = 2 and then 2000000000 * 2 = 4000000000, so the
        // first value fits a Long and the second does not.
        auto rs = db->OpenRecordset(QStringLiteral("Select Key * 2 As V From Amounts Order By Key"), type);
        EXPECT_EQ(rs->Fields(0).Value().toDouble(), 2.0);
        rs->MoveNext();
        EXPECT_EQ(rs->Fields(0).Value().toDouble(), 4000000000.0);
        EXPECT_EQ(rs->Fields(0).Type(), dao::dbDouble);
    }
}

// A computed column whose first value is whole takes the fractions of later rows as they are: its
// type is no guess that later values are rounded into, whether the column is a function of a
// field, an IIf or a union, and whatever kind of recordset reads it.
TEST_F(DaoTest, LaterFractionsOfAComputedColumnAreNeverRounded) {
    // T holds numbers as text for Val, and D holds the fractions that the union takes from its
    // second part.
    db->Execute(QStringLiteral("Create Table Texts (K Long, T Text(10), D Double)"));
    db->Execute(QStringLiteral("Insert Into Texts Values (1, '1', 1)"));
    db->Execute(QStringLiteral("Insert Into Texts Values (2, '2.5', 0.5)"));
    db->Execute(QStringLiteral("Insert Into Texts Values (3, '-0.75', 2.5)"));
    struct Case {
        const char* sql;
        std::vector<double> values;
    };
    // In each case the first value is whole and later ones are not, except the last, where 1 / 2
    // gives 0.5 first because / divides without rounding.
    const Case cases[] = {
        {"Select Val(T) As X From Texts Order By K", {1, 2.5, -0.75}},
        {"Select IIf(K = 1, 1, 2.5) As X From Texts Order By K", {1, 2.5, 2.5}},
        {"Select K As X From Texts Where K = 1 Union All Select D From Texts Where K > 1", {1, 0.5, 2.5}},
        {"Select K / 2 As X From Texts Order By K", {0.5, 1, 1.5}},
    };
    for (const Case& c : cases) {
        for (const int type : {dao::dbOpenSnapshot, dao::dbOpenDynaset}) {
            SCOPED_TRACE(std::string(c.sql) + (type == dao::dbOpenSnapshot ? " (snapshot)" : " (dynaset)"));
            std::unique_ptr<dao::Recordset> rs;
            try {
                // A query that cannot open as the asked type throws, and that pairing is skipped.
                rs = db->OpenRecordset(QString::fromLatin1(c.sql), type);
            } catch (const dao::DaoError&) {
                continue;   // a union is no dynaset
            }
            std::vector<double> read;
            for (; !rs->isEOF(); rs->MoveNext()) read.push_back(rs->Fields(0).Value().toDouble());
            // The values are compared exactly, with no tolerance, so any rounding fails the check.
            EXPECT_EQ(read, c.values);
        }
    }
}

// Money is reckoned exactly to four places, as whole ten-thousandths: ten amounts of 0.10 add up to
// 1, so that a group whose sum is 1 is found, and money taken from money leaves no binary dust.
TEST_F(DaoTest, SumsAndDifferencesOfMoneyAreExact) {
    db->Execute(QStringLiteral("Create Table Fees (Who Text(10), Fee Currency, Paid Currency)"));
    for (int i = 0; i < 10; ++i)
        db->Execute(QStringLiteral("Insert Into Fees Values ('Ann', 0.1, 0.2)"));
    db->Execute(QStringLiteral("Insert Into Fees Values ('Bob', 0.3, 0.1)"));
    // Bob's second fee is Null; Sum skips it, so his total is 0.3, and Fee + Paid on that row is
    // Null.
    db->Execute(QStringLiteral("Insert Into Fees Values ('Bob', Null, 0.2)"));
    struct Case {
        const char* sql;
        QStringList rows;   // each row's fields joined by '|'
    };
    // Ann's fees and payments sum to 1 + 2 = 3, and Bob's to 0.3 + 0.3 = 0.6, so only Ann has that
    // total of 3; each of Ann's rows has 0.1 + 0.2 = 0.3 and Bob's first row has 0.3 - 0.1 = 0.2;
    // Bob owes 0.3 - 0.3 = 0; a Null field reads as the empty string.
    const Case cases[] = {
        {"Select Who, Sum(Fee) As Total From Fees Group By Who Order By Who", {"Ann|1", "Bob|0.3"}},
        {"Select Who From Fees Group By Who Having Sum(Fee) = 1", {"Ann"}},
        {"Select Who From Fees Group By Who Having Sum(Fee) + Sum(Paid) = 3", {"Ann"}},
        {"Select Who From Fees Where Fee + Paid = 0.3 Group By Who", {"Ann"}},
        {"Select Who From Fees Where Fee - Paid = 0.2", {"Bob"}},
        {"Select Sum(Fee) - Sum(Paid) As Owed From Fees Where Who = 'Bob'", {"0"}},
        {"Select Fee + Paid As Both From Fees Where Who = 'Bob' And Fee Is Null", {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        auto rs = db->OpenRecordset(QString::fromLatin1(c.sql), dao::dbOpenSnapshot);
        QStringList rows;
        for (; !rs->isEOF(); rs->MoveNext()) {
            QStringList fields;
            // Null values become empty strings here, which gives the single empty row of the last
            // case.
            for (int i = 0; i < rs->Fields().Count(); ++i) fields << rs->Fields(i).Value().toString();
            rows << fields.join(QLatin1Char('|'));
        }
        EXPECT_EQ(rows, c.rows);
    }
    auto total = db->OpenRecordset(QStringLiteral("Select Sum(Fee) As Total From Fees Where Who = 'Ann'"), dao::dbOpenSnapshot);
    EXPECT_EQ(total->Fields(0).Value().toDouble(), 1.0);
    // A sum of Currency keeps the Currency type.
    EXPECT_EQ(total->Fields(0).Type(), dao::dbCurrency);
}

TEST_F(TypesTest, FieldNamesAreFoundWithoutRegardToCase) {
    rs->AddNew();
    rs->Fields("surNAME") = QStringLiteral("Smith");
    rs->Update();
    rs->MoveFirst();
    EXPECT_EQ(rs->Fields("SURNAME").Value().toString(), QStringLiteral("Smith"));
    // Eleven fields from kTypes plus ID make 12.
    EXPECT_EQ(rs->Fields().Count(), 12);
    EXPECT_EQ(errorOf([&] { rs->Fields("NoSuchField"); }), 3265);
    // Field positions run from 0 to 11, so 12 is past the end and gives the same 3265 as an
    // unknown name.
    EXPECT_EQ(errorOf([&] { rs->Fields(12); }), 3265);
    EXPECT_EQ(errorOf([&] { db->TableDefs(QStringLiteral("NoSuchTable")); }), 3265);
}

TEST_F(TypesTest, RequiredFieldsAndDefaultValues) {
    auto td = db->CreateTableDef(QStringLiteral("Keys"));
    auto code = td->CreateField(QStringLiteral("Code"), dao::dbText, 2);
    code->setRequired(true);
    td->Fields().Append(std::move(code));
    auto flag = td->CreateField(QStringLiteral("Active"), dao::dbBoolean);
    // The default is an expression, so True is written as text and the field then reads it as -1.
    flag->setDefaultValue(QStringLiteral("True"));
    td->Fields().Append(std::move(flag));
    auto title = td->CreateField(QStringLiteral("Title"), dao::dbText, 20);
    // The quotes make this default a text literal; the value read back has no quotes.
    title->setDefaultValue(QStringLiteral("\"Untitled\""));
    td->Fields().Append(std::move(title));
    db->TableDefs().Append(std::move(td));
    auto keys = db->OpenRecordset(QStringLiteral("Keys"), dao::dbOpenDynaset);
    keys->AddNew();
    EXPECT_EQ(keys->Fields("Active").Value().toInt(), -1);          // defaults show as soon as the record starts
    EXPECT_EQ(keys->Fields("Title").Value().toString(), QStringLiteral("Untitled"));
    // Code is required and still unset, so Update refuses with 3314 and the record stays open for
    // the assignment below.
    EXPECT_EQ(errorOf([&] { keys->Update(); }), 3314);
    keys->Fields("Code") = QStringLiteral("ZZ");
    keys->Update();
    EXPECT_EQ(db->TableDefs(QStringLiteral("Keys")).Fields(QStringLiteral("Code")).Required(), true);
    // AllowZeroLength was never set on Title, so it is false.
    EXPECT_EQ(db->TableDefs(QStringLiteral("Keys")).Fields(QStringLiteral("Title")).AllowZeroLength(), false);
}

TEST_F(TypesTest, ColumnsMadeByOtherSqlGetTheNearestType) {
    {
        // A direct SQLite connection makes a table that the DAO layer did not create; the block
        // closes it before the DAO side reads the file.
        bench::RawDatabase raw(file("Ruravar.mdb"));
        raw.exec(QStringLiteral("CREATE TABLE Other (a VARCHAR(30), b REAL, c INT, d, e BOOLEAN, f DATE, g TEXT, h NUMERIC(10,2), "
                                "i INTEGER PRIMARY KEY, j BLOB, k VARCHAR(1000))"));
        // i is left out, so the INTEGER PRIMARY KEY takes its value from SQLite, 1 for the first
        // row.
        raw.exec(QStringLiteral("INSERT INTO Other (a, b, c, d, e, f, g, h) VALUES ('x', 1.5, 2, 'free', 1, '1851-03-30', 'long', 3.25)"));
    }
    struct Case {
        const char* field;
        int type;
        long size;
    };
    // Each declared SQL type maps to the DAO type checked here: a column with no type, TEXT, and
    // VARCHAR(1000) all read as Memo, NUMERIC(10,2) reads as Double, and only VARCHAR(30) keeps a
    // Text size.
    constexpr Case kCases[] = {{"a", dao::dbText, 30}, {"b", dao::dbDouble, 8},  {"c", dao::dbLong, 4},
                               {"d", dao::dbMemo, 0},  {"e", dao::dbBoolean, 1}, {"f", dao::dbDate, 8},
                               {"g", dao::dbMemo, 0},  {"h", dao::dbDouble, 8},  {"i", dao::dbLong, 4},
                               {"j", dao::dbLongBinary, 0}, {"k", dao::dbMemo, 0}};
    auto other = db->OpenRecordset(QStringLiteral("Other"));
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.field);
        EXPECT_EQ(other->Fields(QString::fromLatin1(c.field)).Type(), c.type);
        EXPECT_EQ(other->Fields(QString::fromLatin1(c.field)).Size(), c.size);
    }
    // The 1 stored in a BOOLEAN column reads as Yes, that is -1.
    EXPECT_EQ(other->Fields("e").Value().toInt(), -1);
    EXPECT_EQ(other->Fields("f").Value().toDateTime().date(), QDate(1851, 3, 30));
    EXPECT_EQ(other->Fields("i").Value().toInt(), 1);
}

TEST(LikePattern, MatchesLikeTheEngine) {
    struct LikeCase {
        const char* pattern;
        const char* value;
        bool match;
    };
    // In these patterns # matches one digit, [!A] any character but A, [a-c] a range, [*] and [?]
    // the literal character, and % is an ordinary character; matching ignores case, ? needs
    // exactly one character, and an empty pattern matches only empty text.
    constexpr LikeCase kLike[] = {
        {"O'B*", "O'Brien", true}, {"Sm?th", "Smith", true},  {"Sm?th", "Smyth", true},   {"#*", "7th", true},
        {"#*", "Seventh", false},  {"[!A]*", "Abel", false},  {"[!A]*", "Baker", true},   {"[a-c]*", "Baker", true},
        {"[a-c]*", "Dale", false}, {"smi*", "SMITH", true},   {"*son", "Robertson", true}, {"*son", "Robertsons", false},
        {"[*]*", "*star", true},   {"[*]*", "star", false},   {"a[?]", "a?", true},      {"100%", "100%", true},
        {"", "", true},            {"*", "", true},           {"?", "", false},          {"Kent", "kent", true},
    };
    for (const auto& c : kLike) {
        SCOPED_TRACE(c.pattern);
        SCOPED_TRACE(c.value);
        EXPECT_EQ(dao::likeMatches(QString::fromUtf8(c.pattern), QString::fromUtf8(c.value)), c.match);
    }
}

TEST(Quoting, ValuesBecomeLiteralsOfTheEngine) {
    // An apostrophe inside the text is doubled and the whole is wrapped in single quotes.
    EXPECT_EQ(dao::quote(QStringLiteral("O'Brien")), QStringLiteral("'O''Brien'"));
    EXPECT_EQ(dao::literal(QVariant()), QStringLiteral("Null"));
    EXPECT_EQ(dao::literal(42), QStringLiteral("42"));
    // Dates become #month/day/year# literals, the same form used in the time-zone test.
    EXPECT_EQ(dao::literal(QDate(1851, 3, 30)), QStringLiteral("#3/30/1851#"));
    EXPECT_EQ(dao::literal(true), QStringLiteral("True"));
    // A name with a space is wrapped in square brackets.
    EXPECT_EQ(dao::quoteName(QStringLiteral("My field")), QStringLiteral("[My field]"));
}
