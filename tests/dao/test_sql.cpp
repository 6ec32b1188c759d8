// The engine's SQL: the texts the windows build, run against tables of the same shape. Each table of
// cases holds the texts as the procedures write them (Str()'s leading blank, double blanks, numeric
// table names, brackets), and what the engine gave for them.

#include "DaoFixture.h"

#include "dao/JetSql.h"
#include "dao/Sql.h"

using daotest::DaoTest;
using daotest::errorOf;

namespace {

// A fixture that gives every test the base fixture's database with MasterIndex seeded and the
// tables below added. Each test sees the same rows, so the expected counts and first values in the
// case tables can be worked out from the seed alone.
class SqlTest : public DaoTest {
protected:
    // The base SetUp runs first so that db and the test folder exist before seed writes to them.
    void SetUp() override {
        DaoTest::SetUp();
        seed(*db);
    }

    // Static and taking the database as a parameter so that reset() can seed a freshly created
    // database the same way SetUp seeds the first one. The transaction is committed only after
    // every statement has run.
    static void seed(dao::Database& d) {
        dao::Transaction txn;   // one write to the disk for the whole set-up
        test::seedMasterIndex(d);
        // Only keys 10 and 11 get a Personalref, so the window query on Personalref <> '' yields
        // two rows, and finding Personalref = 'P2' lands on 11.
        d.Execute(QStringLiteral("Update MasterIndex Set Personalref = 'P1' Where Uniquekey = 10"));
        d.Execute(QStringLiteral("Update MasterIndex Set Personalref = 'P2' Where Uniquekey = 11"));
        // The rows are chosen so that each case has one clear answer. Control's ZZ row keeps Tb as
        // ' 280', with a leading blank. [1851] holds H1 twice, so H1 gives 2 rows and the table
        // gives 3. In Notes, Id 1 is '' dated #5/12/1990#, which is 12 May read month first. Id 2
        // is Null in both fields. Id 3 holds Like's special characters, dated 5 December. Id 4
        // holds a doubled quote and a 13:45 time.
        const char* const statements[] = {
            "Create Table Control (Code Text(2), Db Text(50), Tb Text(50), Mainsource Text(100), Description Text(50))",
            "Insert Into Control Values ('ZZ', 'ZZ', ' 280', Null, Null)",
            "Insert Into Control Values ('MS', 'Ruravar.mdb', 'MasterIndex', 'Master Index', 'Index')",
            "Insert Into Control Values ('CB', 'Gencivil.mdb', 'BirthIndex', 'Birth Index', 'Births')",
            "Insert Into Control Values ('C1', 'Gencensus.mdb', '1851', '1851 Census', 'Census 1851')",
            "Create Table Baptism (Surname Text(50), Fatherforename Text(50), Fathersurname Text(50), Fathername Text(100))",
            "Insert Into Baptism (Surname, Fatherforename) Values ('Smith', 'Thomas')",
            "Insert Into Baptism (Surname, Fatherforename) Values ('Jones', '  ')",
            "Create Table Addressbook (Reference Text(10), Organisation Text(50))",
            "Create Table Activitybook (Reference Text(10), Activity Text(50))",
            "Insert Into Addressbook Values ('R1', 'Record Office')",
            "Insert Into Addressbook Values ('R2', 'Library')",
            "Insert Into Activitybook Values ('R1', 'Letter')",
            "Insert Into Activitybook Values ('R1', 'Visit')",
            "Create Table Names (Surname Text(50), Forename Text(50), Pickey Long)",
            "Create Table Pictures (Uniquekey Long, Caption Text(50))",
            "Insert Into Names Values ('Smith', 'John', 1)",
            "Insert Into Names Values ('Brown', 'Jane', 2)",
            "Insert Into Pictures Values (1, 'Church')",
            "Create Table Counties (CountyCode Text(3), Description Text(50))",
            "Insert Into Counties Values ('KEN', 'Kent')",
            "Insert Into Counties Values ('MDX', 'Middlesex')",
            "Create Table Mapping (Code Text(2), Column1 Text(20))",
            "Insert Into Mapping Values ('CB', 'SURNAME')",
            "Create Table [1851] (Householdref Text(10), Surname Text(50), Year Text(4))",
            "Insert Into [1851] Values ('H1', 'Smith', '1851')",
            "Insert Into [1851] Values ('H1', 'Smith', '1851')",
            "Insert Into [1851] Values ('H2', 'Jones', '1851')",
            "Create Table BirthIndex (Year Text(4), Quarter Text(3), Surname Text(50), Forename Text(50), MotherForename Text(50), "
            "MotherMaidenname Text(50), RegistrationDistrict Text(50), Volume Text(5), Page Text(5))",
            "Insert Into BirthIndex Values ('1851', 'Mar', 'Smith', 'John', 'Ann', 'Jones', 'Dover', '5a', '101')",
            "Insert Into BirthIndex (Year, Surname, MotherForename) Values ('1852', 'Brown', 'Jane')",
            "Create Table PublishedIndex (Surname Text(50), Forename Text(50), Year Text(4), County Text(50))",
            "Insert Into PublishedIndex Values ('Smith', 'John', '1851', 'Kent')",
            "Insert Into PublishedIndex Values ('Smithers', 'Ann', '1841', 'KENT')",
            "Insert Into PublishedIndex Values ('Smith', 'Mary', '1861', 'Essex')",
            "Create Table Research (Date Text(20), Repository Text(50))",
            "Insert Into Research Values ('12 May 1990', 'Kew')",
            "Create Table Births (Surname Text(50), Born DateTime, Baptised YesNo)",
            "Insert Into Births Values ('Smith', #3/30/1851#, True)",
            "Insert Into Births Values ('Jones', #12/31/1851 10:30 PM#, False)",
            "Insert Into Births Values ('Brown', #1/5/1860#, No)",
            "Create Table Notes (Id Long, Note Text(50), Seen DateTime)",
            "Insert Into Notes Values (1, '', #5/12/1990#)",
            "Insert Into Notes Values (2, Null, Null)",
            "Insert Into Notes Values (3, '50% [draft]', #12/5/1990#)",
            "Insert Into Notes Values (4, 'It''s done', #1/2/2000 13:45#)",
        };
        // dbFailOnError makes a statement that breaks a rule raise instead of passing rows over,
        // so a broken seed stops the test instead of leaving a partly filled table.
        for (const char* s : statements) d.Execute(QString::fromUtf8(s), dao::dbFailOnError);
        txn.commit();
    }

    // Rebuilds the database from nothing for tests whose statements change the seeded rows. The
    // database object is dropped before its file is removed, and a new database is then created
    // under the same name and seeded again.
    void reset() {
        db.reset();
        QFile::remove(file("Ruravar.mdb"));
        db = dao::CreateDatabase(file("Ruravar.mdb"));
        seed(*db);
    }
};

// One query text and what it must give. When field is null or rows is zero, no first-row value is
// compared, because the result has no row to read.
struct QueryCase {
    const char* sql;
    // Compared with RecordCount after moving to the last row, so it is the full size of the
    // result.
    long rows;
    const char* field;   // checked on the first row
    const char* first;
};

// Texts the windows build, as they build them.
constexpr QueryCase kWindowQueries[] = {
    {"Select Description From Control Where code not in ('ZZ', 'MK', 'MS', 'MU')", 2, "Description", "Births"},
    {"Select * from MasterIndex Where Surname Like 'Sm*' Order by Forename", 3, "Forename", "Alice"},
    {"Select * from MasterIndex  order by Surname ASC", 5, "Surname", "Jones"},
    {"Select * from MasterIndex where uniquekey = 12", 1, "Surname", "Smyth"},
    {"Select * from MasterIndex ", 5, "Surname", "Smith"},
    {"Select * from MasterIndex Where Year = '1851'  Order by Forename DESC", 2, "Forename", "John"},
    {"Select Personalref, forename + ' ' + surname as name from Masterindex where Personalref <> '' order by Personalref", 2, "name", "John Smith"},
    {"Select * from Masterindex where Formcode = 'CB' and Uniquekey =  12", 1, "Tag", "Mother"},
    {"Select * from Addressbook INNER JOIN Activitybook ON Addressbook.Reference = Activitybook.Reference where Addressbook.Reference = 'R1'", 2, "Activity", "Letter"},
    {"select * from ActivityBook where Reference = 'R1'", 2, "Activity", "Letter"},
    {"Select * from Addressbook Where Addressbook.Reference = 'R2'", 1, "Organisation", "Library"},
    {"Select * from Names INNER JOIN Pictures ON Names.Pickey = Pictures.Uniquekey;", 1, "Caption", "Church"},
    {"Select Reference, Organisation from Addressbook", 2, "Organisation", "Record Office"},
    {"Select  * From Mapping where Code = 'CB'", 1, "Column1", "SURNAME"},
    {"Select Year, Quarter, Surname, Forename, MotherForename + ' ' + MotherMaidenname As Mother, RegistrationDistrict, Volume, Page from BirthIndex Where Year = '1851'", 1, "Mother", "Ann Jones"},
    {"Select * From PublishedIndex  Where Surname Like 'Smi*' and County Like 'Kent'  Order by Year Asc,Surname Desc", 2, "Surname", "Smithers"},
    {"Select * from 1851 where Householdref = 'H1'", 2, "Surname", "Smith"},
    {"Select * from 1851 ", 3, "Householdref", "H1"},
    {"Select Date, Repository from Research", 1, "Date", "12 May 1990"},
    {"Select Year, Place, County from MasterIndex Where Year = '1861'", 1, "Year", "1861"},
    {"Select * from MasterIndex where Surname = 'O''Brien'", 1, "Forename", "Mary"},
    {"Select * from MasterIndex where Surname = \"O'Brien\"", 1, "Forename", "Mary"},
    {"Select * from MasterIndex Where Year Between '1851' And '1861' Order by Uniquekey", 3, "Uniquekey", "10"},
    {"Select * from MasterIndex Where Surname = 'SMITH' Order by Uniquekey", 2, "Forename", "John"},
    {"Select * from MasterIndex Where Surname = \"smith\" And Not Forename = 'alice'", 1, "Forename", "John"},
    {"Select * from MasterIndex Where Uniquekey = -5", 0, nullptr, nullptr},
    {"Select  Surname,Forename from MasterIndex Where Year = '1851'", 2, "Forename", "John"},
    {"Select Surname, Forename from MasterIndex Where Year = '1851' Order by Forename", 2, "Forename", "Anne"},
    {"Select Year, Quarter, Surname, Forename, RegistrationDistrict, Volume, Page from BirthIndex Order by Year DESC", 2, "Surname", "Brown"},
    {"Select * from Addressbook INNER JOIN Activitybook ON Addressbook.Reference = Activitybook.Reference Order by Activity DESC", 2, "Activity", "Visit"},
    {"Select * From PublishedIndex  Order by Year Asc,Surname Desc", 3, "Surname", "Smithers"},
};

// Null against empty text, Like's own characters, and dates, on a table that holds each kind.
constexpr QueryCase kValues[] = {
    {"Select * from Notes where Note = ''", 1, "Id", "1"},
    {"Select * from Notes where Note Is Null", 1, "Id", "2"},
    {"Select * from Notes where Note <> '' order by Id", 2, "Id", "3"},
    {"Select * from Notes where Len(Note) = 0", 1, "Id", "1"},
    {"Select * from Notes where Note & 'x' = 'x' order by Id", 2, "Id", "1"},
    {"Select * from Notes where Note Like '*' order by Id", 3, "Id", "1"},
    {"Select * from Notes where Note Like '*[[]*'", 1, "Id", "3"},
    {"Select * from Notes where Note Like '*[[]draft]'", 1, "Id", "3"},
    {"Select * from Notes where Note Like '*]'", 1, "Id", "3"},
    {"Select * from Notes where Note Like '50[%]*'", 1, "Id", "3"},
    {"Select * from Notes where Note Like '5_%*'", 0, nullptr, nullptr},
    {"Select * from Notes where Note Like '50%*'", 1, "Id", "3"},
    {"Select * from Notes where Note Like '*''*'", 1, "Id", "4"},
    {"Select * from Notes where Note Like 'IT['']S*'", 1, "Id", "4"},
    {"Select * from Notes where Note Like \"It's*\"", 1, "Id", "4"},
    {"Select * from Notes where Seen = #5/12/1990#", 1, "Id", "1"},
    {"Select * from Notes where Seen = #12/5/1990#", 1, "Id", "3"},
    {"Select * from Notes where Seen > #1/1/2000#", 1, "Id", "4"},
    {"Select * from Notes where Seen = #1/2/2000 1:45:00 PM#", 1, "Id", "4"},
    {"Select * from Notes where Seen Is Null", 1, "Id", "2"},
    {"Select * from Notes where Seen between #5/1/1990# and #5/31/1990#", 1, "Id", "1"},
    {"Select * from Notes where Year(Seen) = 1990 order by Seen desc", 2, "Id", "3"},
    {"Select * from Notes where Seen < #1/1/2000# order by Seen", 2, "Id", "1"},
    {"Select Format(Seen, 'm/d/yyyy') As F from Notes where Id = 3", 1, "F", "12/5/1990"},
    {"Select * from Notes where Seen = CVDate('5/12/1990')", 1, "Id", "3"},   // text is read day first, a #date# month first
    // Text against a Date field is read as a date, day first, as CDate reads it.
    {"Select * from Notes where Seen = '5/12/1990'", 1, "Id", "3"},
    {"Select * from Notes where '12 May 1990' = Seen", 1, "Id", "1"},
    {"Select * from Notes where Notes.Seen = \"1990-05-12\"", 1, "Id", "1"},
    {"Select * from Notes where Seen > '1/1/1995'", 1, "Id", "4"},
    {"Select * from Notes where Seen <> '12/5/1990' order by Id", 2, "Id", "3"},
    {"Select * from Notes where Seen <= '2/1/2000 13:45' order by Seen desc", 3, "Id", "4"},
    {"Select * from Notes where Seen Between '1/5/1990' And '31/5/1990'", 1, "Id", "1"},
    {"Select * from Notes where Seen Not Between '1/5/1990' And '31/5/1990' order by Id", 2, "Id", "3"},
    {"Select * from Notes where Seen In ('5/12/1990', '2/1/2000 13:45:00') order by Id", 2, "Id", "3"},
    {"Select * from Notes where Id In (Select Id from Notes where Seen = '12/5/1990')", 1, "Id", "1"},
    {"Select * from Notes As N where N.Seen = '5/12/1990'", 1, "Id", "3"},
    {"Select * from Notes where Seen = Null", 0, nullptr, nullptr},
    {"Select N.Id from Notes As N, Notes As M where N.Seen < M.Seen order by N.Id", 3, "Id", "1"},
    {"Select * from Births, Notes where Born < Seen And Notes.Id = 1", 3, "Id", "1"},
    // A text field keeps comparing as text, whatever its text looks like.
    {"Select * from Research where Date = '12 May 1990'", 1, "Repository", "Kew"},
    {"Select * from Research where Date = '12/5/1990'", 0, nullptr, nullptr},
    {"Select * from Research where Date > '1/1/1995'", 1, "Repository", "Kew"},
    {"Select * from Notes where Note = '50% [draft]'", 1, "Id", "3"},
};

// The rest of the dialect.
constexpr QueryCase kDialect[] = {
    {"Select [Surname], [Forename] from [MasterIndex] where [Year] = '1851'", 2, "Surname", "Smith"},
    {"Select * from Births where Born = #3/30/1851#", 1, "Surname", "Smith"},
    {"Select * from Births where Born between #1/1/1851# and #12/31/1851 11:00 PM# order by Born", 2, "Surname", "Smith"},
    {"Select * from Births where Born > #30 March 1851#", 2, "Surname", "Jones"},
    {"Select * from Births where Born < #1852-01-01#", 2, "Surname", "Smith"},
    {"Select * from Births where Baptised = True", 1, "Surname", "Smith"},
    {"Select * from Births where Baptised = No", 2, "Surname", "Jones"},
    {"Select * from Births where Not Baptised", 2, "Surname", "Jones"},
    {"Select Surname & ', ' & Forename As Name from MasterIndex where Uniquekey = 10", 1, "Name", "Smith, John"},
    {"Select Surname & Maidenname As Name from MasterIndex where Uniquekey = 10", 1, "Name", "Smith"},
    {"Select Surname + Maidenname As Name from MasterIndex where Uniquekey = 10", 1, "Name", ""},
    {"Select Uniquekey + 1 As K from MasterIndex where Uniquekey = 10", 1, "K", "11"},
    {"Select Top 2 * from MasterIndex order by Uniquekey", 2, "Uniquekey", "10"},
    {"Select Top 40 Percent * from MasterIndex order by Uniquekey desc", 2, "Uniquekey", "14"},
    {"Select Distinct Year from MasterIndex order by Year", 4, "Year", "1851"},
    {"Select DistinctRow Surname from MasterIndex where Year = '1861'", 1, "Surname", "O'Brien"},
    {"Select * from MasterIndex Where Surname Like '[!S]*'", 2, "Surname", "O'Brien"},
    {"Select * from MasterIndex Where Surname Like '[a-n]*' Order By Surname", 1, "Surname", "Jones"},
    {"Select * from MasterIndex Where Year Like '18#1'", 5, "Year", "1851"},
    {"Select * from MasterIndex Where Surname Like 'O''B*'", 1, "Forename", "Mary"},
    {"Select * from MasterIndex Where Surname Not Like 'S*'", 2, "Surname", "O'Brien"},
    {"Select * from MasterIndex Where Surname Like 'SM?TH' and Forename Like '*n'", 1, "Forename", "John"},
    {"Select Names.Surname, Pictures.Caption from Names LEFT JOIN Pictures ON Names.Pickey = Pictures.Uniquekey order by Names.Surname", 2, "Surname", "Brown"},
    {"Select N.Surname from Names As N Where N.Pickey = 2", 1, "Surname", "Brown"},
    {"Select Year(Born) As Y, Month(Born) As M, Day(Born) As D from Births where Surname = 'Smith'", 1, "M", "3"},
    {"Select Val(Year) + 1 As V from MasterIndex where Uniquekey = 10", 1, "V", "1852"},
    {"Select Val(' 12 34 x') As V from MasterIndex where Uniquekey = 10", 1, "V", "1234"},
    {"Select Str(CalculatedBirthYear) As S from MasterIndex where Uniquekey = 10", 1, "S", " 0"},
    {"Select Trim('  a b  ') & '|' As T from MasterIndex where Uniquekey = 10", 1, "T", "a b|"},
    {"Select UCase(Surname) As U, LCase(Surname) As L from MasterIndex where Uniquekey = 11", 1, "U", "O'BRIEN"},
    {"Select Left(Surname, 2) As A, Right(Surname, 3) As B, Mid(Surname, 2, 3) As C, Len(Surname) As N from MasterIndex where Uniquekey = 11", 1, "C", "'Br"},
    {"Select IIf(Year = '1851', 'Census', 'Other') As K from MasterIndex where Uniquekey = 12", 1, "K", "Census"},
    {"Select Format(Born, 'dd/mm/yyyy') As F from Births where Surname = 'Smith'", 1, "F", "30/03/1851"},
    {"Select Format(Born, 'd mmmm yyyy hh:nn') As F from Births where Surname = 'Jones'", 1, "F", "31 December 1851 22:30"},
    {"Select Format(Uniquekey, '0000') As F from MasterIndex where Uniquekey = 10", 1, "F", "0010"},
    {"Select Count(*) As N from MasterIndex where len(trim(Forename)) > 0", 1, "N", "5"},
    {"Select Year, Count(*) As N from MasterIndex Group By Year Having Count(*) > 1", 1, "Year", "1851"},
    {"Select * from MasterIndex Where Uniquekey In (10, 12) And Not (Year = '1861')", 2, "Uniquekey", "10"},
    {"Select * from MasterIndex Where Uniquekey In (Select Pickey From Names) ", 0, nullptr, nullptr},
    {"Select * from MasterIndex Where Maidenname Is Null And Uniquekey Mod 2 = 0", 3, "Uniquekey", "10"},
    {"Select Uniquekey \\ 4 As Q, Uniquekey / 4 As R from MasterIndex where Uniquekey = 10", 1, "R", "2.5"},
    {"Select Surname from MasterIndex where Uniquekey = 10 Union Select Surname from Names order by Surname", 2, "Surname", "Brown"},
    {"Select Surname from MasterIndex where Uniquekey = 10 Union All Select Surname from Names", 3, "Surname", "Smith"},
};

// Runs each text as a dynaset and checks its first row and its size. SCOPED_TRACE labels every
// failure with the text that caused it. An engine error is turned into a test failure carrying its
// number and description, so the loop goes on and one bad text cannot hide the cases after it.
void checkQueries(dao::Database& d, const QueryCase* cases, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const QueryCase& c = cases[i];
        SCOPED_TRACE(c.sql);
        try {
            auto rs = d.OpenRecordset(QString::fromUtf8(c.sql), dao::dbOpenDynaset);
            // The first row's value is read right after opening, while the first row is current
            // and before MoveLast moves away from it.
            if (c.field && c.rows > 0) {
                EXPECT_EQ(rs->Fields(QString::fromUtf8(c.field)).Value().toString(), QString::fromUtf8(c.first));
            }
            // The count is taken after reaching the last row, so it covers the whole result. On an
            // empty result there is no row to move to, so MoveLast is skipped.
            if (!rs->isEOF()) rs->MoveLast();
            EXPECT_EQ(rs->RecordCount(), c.rows);
        } catch (const dao::DaoError& e) {
            // The number is printed so that the engine's error code shows in the failure, not only
            // its text.
            ADD_FAILURE() << e.number << " " << e.description.toStdString();
        }
    }
}

}  // namespace

// Keeps the texts exactly as the windows send them. That includes doubled blanks and trailing
// blanks. It also includes a bare numeric table name, where "Select * from 1851 " must reach
// [1851] and count its 3 rows.
TEST_F(SqlTest, TheWindowsQueriesRun) { checkQueries(*db, kWindowQueries, std::size(kWindowQueries)); }

// Covers Jet functions and keywords. For example, Str(0) comes back as " 0" with its sign blank.
// Top 40 Percent of the 5 MasterIndex rows, by key descending, gives 2 rows starting at 14.
// Surname + a Null Maidenname gives empty text, while & gives "Smith".
TEST_F(SqlTest, TheDialectTranslates) { checkQueries(*db, kDialect, std::size(kDialect)); }

// Worked against Notes. Note = '' finds only Id 1 and Is Null only Id 2. Note & 'x' = 'x' finds
// both, because & treats Null as empty. Text compared with Seen is read day first, so '5/12/1990'
// is 5 December and finds Id 3.
TEST_F(SqlTest, NullsEmptyTextLikeCharactersAndDates) { checkQueries(*db, kValues, std::size(kValues)); }

// Each criteria text is searched with FindFirst on a recordset ordered by Uniquekey, so the record
// expected is the lowest key that meets it. For example, "[Surname] = 'Jones' Or Year = '1861'"
// finds 11, the 1861 row, before Jones at 13. Case is ignored: 'SMITH' and 'alice' find 14.
TEST_F(SqlTest, CriteriaOfFindUseTheSameDialect) {
    struct FindCase {
        const char* criteria;
        int uniquekey;   // of the record found, 0 for no match
    };
    // A key of 0 means the criteria must leave NoMatch set. Maidenname = '' finds nothing, because
    // an empty-text test does not match a Null field.
    constexpr FindCase kFinds[] = {
        {"Uniquekey =  12 and Tag = 'Mother'", 12},
        {"Surname = 'Smith' and Forename = 'John'  and Uniquekey =  10 and Tag = 'Forename'", 10},
        {"Personalref = 'P2'", 11},
        {"Uniquekey = 13", 13},
        {"Surname Like '*th' and Year > '1851'", 14},
        {"[Surname] = 'Jones' Or Year = '1861'", 11},
        {"Surname = 'O''Brien' and Tag = 'Username'", 0},
        {"Year Like '18[67]1'", 11},
        {"Maidenname Is Null and CalculatedBirthYear = 0 and Formcode = 'CB'", 10},
        {"UCase(Left(Surname, 1)) = 'J'", 13},
        {"Surname = 'SMITH' and Forename = 'alice'", 14},
        {"Year Between '1861' And '1871' and Surname <> 'Jones'", 11},
        {"Maidenname = ''", 0},
    };
    // A plain OpenRecordset call, with no type given; the order by Uniquekey is what makes "first"
    // well defined for every case.
    auto rs = db->OpenRecordset(QStringLiteral("Select * from MasterIndex order by Uniquekey"));
    for (const auto& c : kFinds) {
        SCOPED_TRACE(c.criteria);
        rs->MoveFirst();
        rs->FindFirst(QString::fromUtf8(c.criteria));
        // NoMatch must be set exactly when the case expects no record.
        EXPECT_EQ(rs->NoMatch(), c.uniquekey == 0);
        if (c.uniquekey) {
            EXPECT_EQ(rs->Fields("Uniquekey").Value().toInt(), c.uniquekey);
        }
    }
    // The criteria is built by joining pieces, as a window does with user input. '*sex*' matches
    // Middlesex and not Kent.
    auto counties = db->OpenRecordset(QStringLiteral("Counties"), dao::dbOpenDynaset);
    counties->FindFirst(QStringLiteral("Description like '*") + QStringLiteral("sex") + QStringLiteral("*'"));
    EXPECT_EQ(counties->Fields("CountyCode").Value().toString(), QStringLiteral("MDX"));
    auto control = db->OpenRecordset(QStringLiteral("Control"), dao::dbOpenDynaset);
    // Shows that the leading blank stored in Tb comes back unchanged through a find.
    control->FindFirst(QStringLiteral("Code = 'ZZ'"));
    EXPECT_EQ(control->Fields("Tb").Value().toString(), QStringLiteral(" 280"));
    // Criteria typed by the user are read as one expression: a second statement after it is a syntax
    // error, and a bare word is a field the engine does not know.
    EXPECT_EQ(errorOf([&] { control->FindFirst(QStringLiteral("Code = 'x'; Delete * from Control")); }), 3077);
    // A bare word on the right side is read as a field name the engine does not know, not as text.
    EXPECT_EQ(errorOf([&] { control->FindNext(QStringLiteral("Code = MS")); }), 3070);
    // Control still counts its four seeded rows, so the Delete after the semicolon in the refused
    // criteria never ran.
    control->MoveLast();
    EXPECT_EQ(control->RecordCount(), 4);
}

// findQueryPlan yields the engine's plan for the query a find would run. The test requires an
// index to be used and no full scan. Like 'Sm*' qualifies because it is turned into a range on the
// first letters, as the Translation test shows.
TEST_F(SqlTest, FindOnAnIndexedFieldRunsAsAnIndexedQuery) {
    auto rs = db->OpenRecordset(QStringLiteral("Select * from MasterIndex order by Surname"));
    for (const char* criteria : {"Uniquekey =  12 and Tag = 'Mother'", "Surname Like 'Sm*'", "Surname = 'Smith' and Forename = 'John'"}) {
        SCOPED_TRACE(criteria);
        const QString plan = dao::detail::findQueryPlan(*rs, QString::fromUtf8(criteria));
        EXPECT_TRUE(plan.contains(QStringLiteral("INDEX"))) << plan.toStdString();
        EXPECT_FALSE(plan.contains(QStringLiteral("SCAN"))) << plan.toStdString();
    }
}

// Names the four find directions so that one case table can drive all of them.
enum class Find { First, Next, Last, Previous };

// Dispatches to the recordset's find method for the chosen direction, with the same criteria text.
void find(dao::Recordset& rs, Find how, const QString& criteria) {
    switch (how) {
    case Find::First: rs.FindFirst(criteria); break;
    case Find::Next: rs.FindNext(criteria); break;
    case Find::Last: rs.FindLast(criteria); break;
    case Find::Previous: rs.FindPrevious(criteria); break;
    }
}

// Next starts after the current record, and a fresh recordset is on Id 1. So "Seen > '1/1/1990'"
// skips Id 1, passes the Null date of Id 2, and stops at Id 3. Previous starts from the last
// record, Id 4. Going back, "Between 1 May and 31 May" reaches Id 1.
TEST_F(SqlTest, FindReadsTextAgainstADateFieldAsADate) {
    struct FindCase {
        const char* source;
        Find how;          // Next runs from the first record, Previous from the last
        const char* criteria;
        const char* field;
        const char* found;   // nullptr for no match
    };
    constexpr const char* kNotes = "Select * from Notes order by Id";
    constexpr FindCase kFinds[] = {
        {kNotes, Find::First, "Seen = '5/12/1990'", "Id", "3"},
        {kNotes, Find::First, "Seen = '12 May 1990'", "Id", "1"},
        {kNotes, Find::Next, "Seen > '1/1/1990'", "Id", "3"},
        {kNotes, Find::Last, "Seen > '1/1/1990'", "Id", "4"},
        {kNotes, Find::Last, "Seen Between '1/5/1990' And '31/12/1990'", "Id", "3"},
        {kNotes, Find::Previous, "Seen Between '1/5/1990' And '31/5/1990'", "Id", "1"},
        {kNotes, Find::Previous, "Seen < '1/1/2000' And Note <> ''", "Id", "3"},
        {kNotes, Find::First, "Seen In ('2/1/2000 13:45', '5/12/1990')", "Id", "3"},
        {kNotes, Find::First, "Notes.Seen = '5/12/1990'", "Id", "3"},
        {kNotes, Find::First, "Id In (Select Id from Notes where Seen = '12/5/1990')", "Id", "1"},
        // A #date# literal is still read month first; Null, a field and other fields are left alone.
        {kNotes, Find::First, "Seen = #5/12/1990#", "Id", "1"},
        {kNotes, Find::First, "Seen = Null", nullptr, nullptr},
        {kNotes, Find::First, "Seen Is Null", "Id", "2"},
        {kNotes, Find::Last, "Seen = Seen", "Id", "4"},
        {kNotes, Find::First, "Note = '50% [draft]'", "Id", "3"},
        // The field by the name the recordset gives it, or by its own.
        {"Select Id, Seen As Visited from Notes order by Id", Find::First, "Visited = '5/12/1990'", "Id", "3"},
        {"Select Id, Seen As Visited from Notes order by Id", Find::Last, "Seen < '1/1/1995'", "Id", "3"},
        // A recordset read once (not over a table's keys) knows its fields the same way.
        {"Select Distinct Id, Seen from Notes order by Id", Find::First, "Seen = '5/12/1990'", "Id", "3"},
        {"Select Distinct Id, Seen from Notes order by Id", Find::Last, "Seen <= '5/12/1990'", "Id", "3"},
        // A text field holding a date-like text compares as text.
        {"Select * from Research", Find::First, "Date = '12 May 1990'", "Repository", "Kew"},
        {"Select * from Research", Find::First, "Date = '12/5/1990'", nullptr, nullptr},
    };
    // A new recordset for each case, so no position or NoMatch state carries over from the case
    // before.
    for (const auto& c : kFinds) {
        SCOPED_TRACE(std::string(c.source) + " / " + c.criteria);
        auto rs = db->OpenRecordset(QString::fromUtf8(c.source), dao::dbOpenDynaset);
        // FindPrevious searches backward from the current record, so the recordset is moved to its
        // end first.
        if (c.how == Find::Previous) rs->MoveLast();
        find(*rs, c.how, QString::fromUtf8(c.criteria));
        // A null found marks the cases that must end with NoMatch set.
        EXPECT_EQ(rs->NoMatch(), c.found == nullptr);
        if (c.found) {
            EXPECT_EQ(rs->Fields(QString::fromUtf8(c.field)).Value().toString(), QString::fromUtf8(c.found));
        }
    }
}

// A criteria text that cannot be read as a date must raise 3464. It must also leave both the
// current record and NoMatch as they were. This is checked for all four directions, on a
// table-backed recordset and on a Distinct one, and from each of the two NoMatch states.
TEST_F(SqlTest, FindWithATextThatIsNoDateRaisesAndStaysWhereItWas) {
    for (const char* source : {"Select * from Notes order by Id", "Select Distinct Id, Seen from Notes order by Id"}) {
        SCOPED_TRACE(source);
        auto rs = db->OpenRecordset(QString::fromUtf8(source), dao::dbOpenDynaset);
        for (Find how : {Find::First, Find::Next, Find::Last, Find::Previous}) {
            for (bool noMatchBefore : {false, true}) {
                // Labels each pass with a single number: direction times two plus the NoMatch
                // flag. For example, Last with NoMatch set is 5.
                SCOPED_TRACE(static_cast<int>(how) * 2 + noMatchBefore);
                // Places the recordset on Id 3 before every pass, so the expected current record
                // is always the same.
                rs->FindFirst(QStringLiteral("Seen = '5/12/1990'"));   // Id 3, between others
                // A find that matches nothing sets NoMatch. The checks below still expect Id 3 to
                // be current afterwards.
                if (noMatchBefore) rs->FindNext(QStringLiteral("Id = 99"));
                ASSERT_EQ(rs->NoMatch(), noMatchBefore);
                // The bad text sits in three places: alone, as Between's upper bound, and as one
                // member of an In list. '31/31/1990' names no real day.
                for (const char* criteria : {"Seen = 'soon'", "Seen Between '1/1/1990' And 'later'", "Seen In ('5/12/1990', '31/31/1990')"}) {
                    SCOPED_TRACE(criteria);
                    EXPECT_EQ(errorOf([&] { find(*rs, how, QString::fromUtf8(criteria)); }), 3464);
                    EXPECT_EQ(rs->NoMatch(), noMatchBefore);
                    EXPECT_EQ(rs->Fields("Id").Value().toInt(), 3);
                }
            }
        }
        // The recordset goes on finding afterwards.
        rs->FindNext(QStringLiteral("Seen > '1/1/1995'"));
        // Id 4, dated in 2000, is the first record after Id 3 whose date is later than 1 January
        // 1995. So an error leaves the recordset able to find again.
        EXPECT_FALSE(rs->NoMatch());
        EXPECT_EQ(rs->Fields("Id").Value().toInt(), 4);
    }
}

// A filter is set on a recordset, and the filtered recordset is opened from it. Text against a
// date is read day first here too. "Seen > '1/6/1990'" means after 1 June, which keeps Id 3 and Id
// 4. On the Distinct source, ">= '12/5/1990'" means 12 May, which keeps Ids 1, 3 and 4.
TEST_F(SqlTest, FilterReadsTextAgainstADateFieldAsADate) {
    struct FilterCase {
        const char* source;
        const char* filter;
        // The size of the filtered recordset, counted after MoveLast.
        long rows;
        const char* field;
        const char* first;
    };
    constexpr const char* kNotes = "Select * from Notes order by Id";
    constexpr FilterCase kFilters[] = {
        {kNotes, "Seen = '5/12/1990'", 1, "Id", "3"},
        {kNotes, "Seen > '1/6/1990'", 2, "Id", "3"},
        {kNotes, "Seen Between '1/5/1990' And '31/12/1990'", 2, "Id", "1"},
        {kNotes, "Seen = #5/12/1990#", 1, "Id", "1"},
        {kNotes, "Seen = Null", 0, nullptr, nullptr},
        {"Select Id, Seen As Visited from Notes order by Id", "Seen < '1/6/1990'", 1, "Id", "1"},
        {"Select Distinct Id, Seen from Notes order by Id", "Seen >= '12/5/1990'", 3, "Id", "1"},
        {"Select * from Research", "Date = '12 May 1990'", 1, "Repository", "Kew"},
        {"Select * from Research", "Date = '12/5/1990'", 0, nullptr, nullptr},
    };
    for (const auto& c : kFilters) {
        SCOPED_TRACE(std::string(c.source) + " / " + c.filter);
        auto rs = db->OpenRecordset(QString::fromUtf8(c.source), dao::dbOpenDynaset);
        rs->setFilter(QString::fromUtf8(c.filter));
        auto filtered = rs->OpenRecordset();
        // First-row checks are skipped for filters that must leave no rows.
        if (c.field) {
            EXPECT_EQ(filtered->Fields(QString::fromUtf8(c.field)).Value().toString(), QString::fromUtf8(c.first));
        }
        if (!filtered->isEOF()) filtered->MoveLast();
        EXPECT_EQ(filtered->RecordCount(), c.rows);
        // After Requery the filter must still apply and give the same count.
        filtered->Requery();   // read again with the same filter
        if (!filtered->isEOF()) filtered->MoveLast();
        EXPECT_EQ(filtered->RecordCount(), c.rows);
    }
    // A filter with a non-date text is taken by setFilter without complaint. The error 3464 comes
    // only when the filtered recordset is opened. The source recordset stays on its first record,
    // Id 1.
    for (const char* source : {kNotes, "Select Distinct Id, Seen from Notes order by Id"}) {
        SCOPED_TRACE(source);
        auto rs = db->OpenRecordset(QString::fromUtf8(source), dao::dbOpenDynaset);
        rs->setFilter(QStringLiteral("Seen > 'next week'"));
        EXPECT_EQ(errorOf([&] { rs->OpenRecordset(); }), 3464);
        EXPECT_EQ(rs->Fields("Id").Value().toInt(), 1);
    }
}

// Each action statement runs on a freshly seeded database. It must report the expected
// RecordsAffected, and a check query must then return at least one row. "Having Count(*) = N"
// turns a count into the presence of a row. For example, the Insert Into Counties Select case
// matches columns by their alias. It yields CountyCode 'Gen' from Left(Db, 3), with Description
// 'CB'.
TEST_F(SqlTest, ActionStatementsChangeWhatTheySay) {
    struct ActionCase {
        const char* sql;
        // Statements that define tables or indexes report 0, while Select Into reports the rows it
        // copied, such as 2 for the 1851 rows.
        long affected;
        const char* check;   // a query that must then give one row
    };
    constexpr ActionCase kActions[] = {
        {"Update Baptism Set Fathersurname = surname,  Fathername = Fatherforename + ' ' + surname Where len(trim(Fatherforename)) > 0", 1,
         "Select * from Baptism where Fathername = 'Thomas Smith' and Fathersurname = 'Smith'"},
        {"Delete * from Masterindex where Uniquekey =  13", 1, "Select Count(*) As N from MasterIndex Having Count(*) = 4"},
        {"Delete * From Baptism  Where Surname = 'Nobody'", 0, "Select Count(*) As N from Baptism Having Count(*) = 2"},
        {"DELETE MasterIndex.* FROM MasterIndex WHERE Year = '1851'", 2, "Select Count(*) As N from MasterIndex Having Count(*) = 3"},
        {"Update MasterIndex Set County = 'Kent' Where Year = '1851'", 2, "Select Count(*) As N from MasterIndex Where County = 'KENT' Having Count(*) = 2"},
        {"Update [1851] Set Surname = 'Smithe' Where Householdref = 'H2'", 1, "Select * from 1851 where Surname = 'Smithe'"},
        {"Insert Into Counties (CountyCode, Description) Values ('SRY', 'Surrey')", 1, "Select * from Counties where CountyCode = 'SRY'"},
        {"Insert Into Counties Select Code As Description, Left(Db, 3) As CountyCode From Control Where Code = 'CB'", 1,
         "Select * from Counties where CountyCode = 'Gen' And Description = 'CB'"},
        {"ALTER TABLE Baptism ADD COLUMN UserNotes TEXT(30)", 0, "Select UserNotes from Baptism where Surname = 'Jones'"},
        {"Select Surname, Forename into Extract from MasterIndex where Year = '1851'", 2, "Select Count(*) As N from Extract Having Count(*) = 2"},
        {"Drop Table Names", 0, "Select Count(*) As N from Pictures"},
        {"Create Index Caption On Pictures (Caption)", 0, "Select * from Pictures where Caption = 'Church'"},
        {"Update MasterIndex Set Place = '' Where Surname Like 'Sm*'", 3, "Select Count(*) As N from MasterIndex Where Place = '' Having Count(*) = 3"},
        {"Update MasterIndex Set Age = \"30\" Where Year Between \"1851\" And \"1861\"", 3,
         "Select Count(*) As N from MasterIndex Where Age = '30' Having Count(*) = 3"},
        {"Delete * From MasterIndex Where Surname = \"O'Brien\"", 1, "Select Count(*) As N from MasterIndex Having Count(*) = 4"},
        {"Update Notes Set Seen = CVDATE( \"12/5/1990\") Where Id = 2", 1,
         "Select Count(*) As N from Notes Where Seen = #5/12/1990# Having Count(*) = 2"},
        {"Update Notes Set Note = Null Where Note = ''", 1, "Select Count(*) As N from Notes Where Note Is Null Having Count(*) = 2"},
        {"Select Year, Surname into Extract from 1851 Where Householdref = 'H1'", 2, "Select Count(*) As N from Extract Having Count(*) = 2"},
        {"Insert Into Notes Values (5, 'x', '5/12/1990')", 1, "Select * from Notes where Id = 5 And Seen = #12/5/1990#"},
        {"Insert Into Notes (Seen, Id) Values ('12 May 1990 10:30 PM', 5)", 1, "Select * from Notes where Id = 5 And Seen = #5/12/1990 22:30#"},
        {"Insert Into Notes (Id, Note, Seen) Values (5, '1/1/1995', Null)", 1,
         "Select * from Notes where Id = 5 And Seen Is Null And Note = '1/1/1995'"},
        {"Update Notes Set Seen = '1/2/2000' Where Id = 2", 1, "Select * from Notes where Id = 2 And Seen = #2/1/2000#"},
        {"Update Notes Set Seen = '5/12/1990' Where Seen = '12/5/1990'", 1,
         "Select Count(*) As N from Notes Where Seen = #12/5/1990# Having Count(*) = 2"},
        {"Update Notes Set Note = '5/12/1990', Seen = Null Where Id = 1", 1,
         "Select * from Notes where Id = 1 And Note = '5/12/1990' And Seen Is Null"},
    };
    for (const auto& c : kActions) {
        SCOPED_TRACE(c.sql);
        // The rebuild keeps cases independent. Deleting key 13 in one case must not change the
        // counts that later cases expect.
        reset();
        try {
            db->Execute(QString::fromUtf8(c.sql));
            EXPECT_EQ(db->RecordsAffected(), c.affected);
            auto check = db->OpenRecordset(QString::fromUtf8(c.check));
            // Text comparisons here ignore case. The Update that stores 'Kent' is found by County
            // = 'KENT'. A text date stored as '5/12/1990' is found as #12/5/1990#.
            EXPECT_FALSE(check->isEOF());
        } catch (const dao::DaoError& e) {
            ADD_FAILURE() << e.number << " " << e.description.toStdString();
        }
    }
}

// Refused query texts are opened as recordsets. Refused action texts are run through Execute with
// dbFailOnError. Each must raise the engine's own error number. Afterwards the database is checked
// to show that nothing of a refused action was applied.
TEST_F(SqlTest, ErrorsKeepTheEngineNumbers) {
    struct ErrorCase {
        const char* sql;
        // Compared with the number that errorOf extracts from the raised error.
        int error;
    };
    constexpr ErrorCase kQueryErrors[] = {
        {"Select * from MasterIndex where Uniquekey = ", 3075},
        {"Select * from NoSuchTable", 3078},
        {"Select * from MasterIndex where Nosuchfield = 1", 3061},
        {"Select * from MasterIndex Where Surname = Smith", 3061},
        {"Select * from MasterIndex Where Surname Like 'Sm* Order by Forename", 3075},
        {"Select * from MasterIndex Where Year = '1851' and", 3075},
        {"Select * from MasterIndex Where Year = '1851' Order by", 3138},
        {"Select * fro MasterIndex", 3141},
        {"Select * from MasterIndex INNER JOIN Pictures", 3135},
        {"Select * from MasterIndex,", 3131},
        {"Select Frob(Surname) from MasterIndex", 3085},
        {"Select * from MasterIndex where Surname = 'x' junk", 3075},
        {"Select * from Births where Born = #31/31/1851#", 3075},
        {"Select * from MasterIndex Where Year = '1851' order by Surname order by Forename DESC", 3075},
        {"Select * from Addressbook INNER JOIN Activitybook ON Addressbook.Reference = Activitybook.Reference Where Reference = 'R1'", 3079},
        {"Select * from Notes where Seen = 'hello'", 3464},
        {"Select * from Notes where Seen Between '1/5/1990' And 'later'", 3464},
        {"Select * from Notes where Seen In ('5/12/1990', 'soon')", 3464},
    };
    // Each text is tried on its own, so one that wrongly succeeds does not affect the next.
    for (const auto& c : kQueryErrors) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(errorOf([&] { db->OpenRecordset(QString::fromUtf8(c.sql)); }), c.error);
    }
    constexpr ErrorCase kActionErrors[] = {
        {"Delete * from Masterindex where Uniquekey = 10; Delete * from Control", 3142},
        {"Drop Tabel X", 3295},
        {"Drop Table NoSuchTable", 3376},
        {"Frobnicate", 3129},
        {"Select * from MasterIndex", 3065},
        {"Select Year, Place, County into [dBase IV;database=/no/such/folder/].genmap from MasterIndex", 3044},
        {"Select Year, Place, County into [Lotus WK3;database=/no/such/folder/].genmap from MasterIndex", 3170},
        {"Insert into Counties (Nosuch) Values (1)", 3127},
        {"Insert into Counties Select Surname From MasterIndex", 3127},
        {"Update MasterIndex Surname = 'x'", 3144},
        {"Select Surname into Control from MasterIndex", 3010},
        {"ALTER TABLE Baptism DROP COLUMN Nosuch;", 3265},
        {"ALTER TABLE Baptism ADD COLUMN Surname TEXT(10)", 3380},
        {"Create Table Control (X Text)", 3010},
        {"Insert Into Counties (CountyCode) Values ('TOOLONG')", 3163},
        {"Delete * from MasterIndex where Nosuch = 1", 3061},
        {"Update MasterIndex Set Surname = 'x' Where Nosuch = 1", 3061},
        {"Update MasterIndex Set Surname = 'x' Where Surname = 'O'Brien'", 3075},
        {"Insert Into Notes Values (5, 'x', 'hello')", 3464},
        {"Insert Into Notes (Seen, Id) Values ('31/31/1990', 6)", 3464},
        {"Update Notes Set Seen = 'hello'", 3464},
        {"Update Notes Set Note = 'x' Where Seen = 'hello'", 3464},
    };
    for (const auto& c : kActionErrors) {
        SCOPED_TRACE(c.sql);
        // With dbFailOnError, a statement that breaks a rule raises instead of passing rows over,
        // so every case must produce its error.
        EXPECT_EQ(errorOf([&] { db->Execute(QString::fromUtf8(c.sql), dao::dbFailOnError); }), c.error);
    }
    // Nothing of a refused statement was run: the first half of the two statements above is undone.
    auto rs = db->OpenRecordset(QStringLiteral("Select * from MasterIndex where Uniquekey = 10"));
    EXPECT_FALSE(rs->isEOF());
    // Nor of the texts that are no dates: no row added, no date or note changed.
    auto notes = db->OpenRecordset(QStringLiteral("Select Count(*) As N from Notes where Note = 'x' Or Id > 4 Or Seen Is Null "
                                                  "Or Not Seen In (#5/12/1990#, #12/5/1990#, #1/2/2000 13:45#)"));
    // Unconditional changes would have raised this count. The Update setting Seen = 'hello' on
    // every row would have touched all four rows had it partly run. A stored Id 5 row would add
    // one more.
    EXPECT_EQ(notes->Fields(QStringLiteral("N")).Value().toInt(), 1);   // Id 2, the one without a date
    // An action statement is refused when it is opened as a recordset.
    EXPECT_EQ(errorOf([&] { db->OpenRecordset(QStringLiteral("Delete * from Control")); }), 3219);
    // Every name the engine cannot place counts as a parameter.
    try {
        // Yaer is used twice but counts once, and Surnam adds one, so the engine expects two
        // parameters.
        db->OpenRecordset(QStringLiteral("Select * from MasterIndex where Yaer = '1851' and Surnam = 'Smith' and Year = Yaer"));
        ADD_FAILURE() << "unknown names were accepted";
    } catch (const dao::DaoError& e) {
        // The description text is checked, not just the number, because it states how many names
        // were unplaced.
        EXPECT_EQ(e.description, QStringLiteral("Too few parameters. Expected 2."));
    }
}

// Five MasterIndex surnames cut to three letters give two keys that differ only in case. Without
// dbFailOnError, the duplicate is passed over silently and the other four are inserted.
TEST_F(SqlTest, WithoutFailOnErrorRowsThatBreakARuleArePassedOver) {
    db->Execute(QStringLiteral("Create Unique Index Code On Counties (CountyCode)"));
    db->Execute(QStringLiteral("Insert Into Counties (CountyCode, Description) Select Left(Surname, 3), Surname From MasterIndex"));
    // Smi, O'B, Smy, Jon; the second Smi ("smith") is the same key without regard to case.
    EXPECT_EQ(db->RecordsAffected(), 4);
    // KEN is already in the seeded Counties, so under the new unique index the same insert with
    // dbFailOnError raises 3022.
    EXPECT_EQ(errorOf([&] {
                  db->Execute(QStringLiteral("Insert Into Counties (CountyCode, Description) Values ('KEN', 'Again')"), dao::dbFailOnError);
              }),
              3022);
}

// translateCriteria turns a criteria text into the SQLite text the engine runs. A Like pattern
// that starts with letters gets a range on those letters, folded to lower case and without
// accents. The upper bound has its last letter raised by one, so 'Sm*' gives 'sm' up to 'sn' and
// 'Év?rd' gives 'ev' up to 'ew'. The jet_like call stays as the exact test.
TEST(Translation, LikeReachesAnIndexThroughTheRangeOfItsFirstLetters) {
    struct Case {
        const char* criteria;
        // The full SQLite text expected, quoting and COLLATE JETTEXT included.
        const char* sqlite;
    };
    constexpr Case kCases[] = {
        {"Surname Like 'Sm*'",
         "(\"Surname\" >= 'sm' COLLATE JETTEXT AND \"Surname\" < 'sn' COLLATE JETTEXT AND jet_like(\"Surname\", 'Sm*') <> 0)"},
        {"Surname Like 'Év?rd'",
         "(\"Surname\" >= 'ev' COLLATE JETTEXT AND \"Surname\" < 'ew' COLLATE JETTEXT AND jet_like(\"Surname\", 'Év?rd') <> 0)"},
        {"Surname Not Like 'Sm*'", "(jet_like(\"Surname\", 'Sm*') = 0)"},
        // A pattern that starts with a digit or a wildcard could match a number's text: no range.
        {"Code Like '100%'", "(jet_like(\"Code\", '100%') <> 0)"},
        {"Code Like '[*]*'", "(jet_like(\"Code\", '[*]*') <> 0)"},
        {"Year Like '18#1'", "(jet_like(\"Year\", '18#1') <> 0)"},
        {"[My Field] = #3/30/1851#", "(\"My Field\" = '1851-03-30 00:00:00')"},
        {"Flag = True", "(\"Flag\" = -1)"},
        {"Uniquekey = - -101", "(\"Uniquekey\" = 101)"},
        {"Uniquekey = 5 - -1", "(\"Uniquekey\" = (5 - -1))"},
        {"'a' = 'A'", "('a' = ('A') COLLATE JETTEXT)"},
    };
    // Compared as whole strings, so any change in spacing, quoting or parentheses shows up. Other
    // cases show more of the rules. Not Like gets no range. A #date# becomes ISO text and True
    // becomes -1. "- -101" folds to 101, while "5 - -1" stays a bracketed subtraction.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.criteria);
        EXPECT_EQ(dao::detail::translateCriteria(QString::fromUtf8(c.criteria)), QString::fromUtf8(c.sqlite));
    }
}
