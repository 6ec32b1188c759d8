/*
 * Prints reports from a real database file made through the dao layer, not from rows held in
 * memory. SetUp builds a Census table, adds five people and saves the ReportCensus query that the
 * report files name; rpt reads that file and prints to out.pdf. Tests change the saved query's SQL
 * through db, which stays open, between prints, so each print has to read the query again. Other
 * tests check the error number and text for a missing query, field or data file, the field kinds
 * read from a table definition, and that a value failing in one row marks only that cell.
 */
#include "PdfText.h"
#include "TestFolders.h"
#include "dao/Database.h"
#include "dao/Workspace.h"
#include "report/DaoAccess.h"
#include "report/DefaultReports.h"
#include "report/Report.h"
#include "dao/DateValue.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace report;
using test::expectInOrder;

namespace {

// One census row; the QVariant members may be null, which the tests use as empty values.
struct Person {
    int key;
    const char* house;
    const char* surname;
    const char* forename;
    QVariant age;
    const char* relation;
    bool deceased;
    QVariant born;
    QVariant notes;
};

// A record database with a census table, its record source and the saved query that reports read.
class ReportDatabaseTest : public test::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        // Making the temporary folder current lets the tests name report files without a folder in
        // ReportFileName.
        QDir::setCurrent(path());
        db = dao::CreateDatabase(file("Gencensus.mdb"));
        auto td = db->CreateTableDef("Census");
        // Text and memo fields allow zero length, so an empty string can be stored as well as a
        // null.
        auto add = [&](const char* name, int type, long size = 0) {
            auto f = td->CreateField(name, type, size);
            if (type == dao::dbText || type == dao::dbMemo) f->setAllowZeroLength(true);
            td->Fields().Append(std::move(f));
        };
        add("Uniquekey", dao::dbLong);
        add("Householdref", dao::dbText, 10);
        add("Surname", dao::dbText, 50);
        add("Forename", dao::dbText, 50);
        add("Age", dao::dbInteger);
        add("Relation", dao::dbText, 20);
        add("Deceased", dao::dbBoolean);
        add("Born", dao::dbDate);
        add("Notes", dao::dbMemo);
        db->TableDefs().Append(std::move(td));
        // Households H1 and H2 each hold several people; only Jane has a birth date and notes and
        // Tom's age is null, which the detail tests rely on.
        insert({{1, "H1", "O'BRIEN", "Patrick", 44, "Head", false, QVariant(), QVariant()},
                {2, "H2", "ABBOTT", "Jane", 61, "Head", false, dao::dateValue(QDate(1820, 5, 1)), "Widow of the miller"},
                {3, "H1", "O'BRIEN", "Bridget", 40, "Wife", true, QVariant(), QVariant()},
                {4, "H1", "O'BRIEN", "Sean", 6, "Son", false, QVariant(), QVariant()},
                {5, "H2", "ABBOTT", "Tom", QVariant(), "Son", false, QVariant(), QVariant()}});
        db->CreateQueryDef("CensusQuery", "Select * from Census");
        // ReportCensus is the query the report files here name; the tests change its SQL, never
        // the report files.
        db->CreateQueryDef("ReportCensus", "Select * from Census");
        rpt.DataFiles(0) = file("Gencensus.mdb");
        // A fixed print date keeps any dated page text the same from run to run.
        rpt.PrintDate = QDate(2024, 3, 9);
        rpt.Destination = Output::File;
        rpt.PrintFileName = file("out.pdf");
    }
    void TearDown() override {
        // The connection is closed before the base TearDown so the database file can be removed
        // with the temporary folder.
        db.reset();
        TempFolderTest::TearDown();
    }

    void insert(const QList<Person>& people) {
        auto rs = db->OpenRecordset("Census", dao::dbOpenDynaset);
        for (const auto& p : people) {
            rs->AddNew();
            rs->Fields("Uniquekey") = p.key;
            rs->Fields("Householdref") = p.house;
            rs->Fields("Surname") = p.surname;
            rs->Fields("Forename") = p.forename;
            rs->Fields("Age") = p.age;
            rs->Fields("Relation") = p.relation;
            // The yes/no field is written as -1 for true and 0 for false.
            rs->Fields("Deceased") = p.deceased ? -1 : 0;
            rs->Fields("Born") = p.born;
            rs->Fields("Notes") = p.notes;
            // Update stores the row begun by AddNew; each person needs both calls.
            rs->Update();
        }
    }

    void writeFile(const QString& name, const QString& text) {
        QFile f(file(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toUtf8());
    }

    // Prints and returns the PDF's text; empty (and a failure) when nothing was printed.
    QString print(const QString& reportFile) {
        // Removing the old PDF first means a print that fails cannot pass on the previous output.
        QFile::remove(file("out.pdf"));
        rpt.ReportFileName = reportFile;
        EXPECT_EQ(rpt.PrintReport(), 0) << rpt.LastErrorString().toStdString();
        return QFile::exists(file("out.pdf")) ? test::pdfText(file("out.pdf")) : QString();
    }

    std::unique_ptr<dao::Database> db;   // the caller's own connection, open while the report prints
    Report rpt;
};

}  // namespace

TEST_F(ReportDatabaseTest, PrintsEachKindOfReportFromTheSavedQuery) {
    // Each case is written as <name>.rpt, and its expected strings must appear in the PDF text in
    // that order.
    struct Case {
        const char* name;
        const char* text;
        QStringList expected;
    };
    // The listing sets Age to 12 mm, right aligned. The grouped case names the query in lower
    // case, so names must match in any case; sorting by Uniquekey descending puts key 5 of H2
    // first, so household H2 and Tom come before H1 and Jane.
    const Case cases[] = {
        {"listing",
         "Tallyhold report 1\nQuery = ReportCensus\nTitle = Census\nBody = Listing\nColumn = Surname\nColumn = Forename\n"
         "Column = Age | | 12 | Right\n",
         {"Census", "Surname", "Forename", "Age", "O'BRIEN", "Patrick", "44", "ABBOTT", "Jane", "61", "O'BRIEN", "Bridget",
          "O'BRIEN", "Sean", "ABBOTT", "Tom", "Page 1 of 1"}},
        {"grouped",
         "Tallyhold report 1\nQuery = reportcensus\nTitle = Households\nBody = Listing\nGroup = Householdref\n"
         "GroupHeading = Household {Householdref}: {Surname}\nSort = Uniquekey Desc\nColumn = Forename\nColumn = Relation\n",
         {"Households", "Household H2: ABBOTT", "Tom", "Son", "Jane", "Head", "Household H1: O'BRIEN", "Sean", "Bridget", "Patrick"}},
        {"detail",
         "Tallyhold report 1\nQuery = ReportCensus\nTitle = Census detail\nBody = Detail\nHideEmpty = Yes\nField = Forename\n"
         "Field = Deceased | Dead\nField = Born | Date of birth\nField = Notes\n",
         {"Census detail", "Patrick", "Dead", "No", "Jane", "Dead", "No", "Date of birth", "01/05/1820", "Notes",
          "Widow of the miller", "Bridget", "Dead", "Yes", "Sean", "Tom"}},
        {"labels",
         "Tallyhold report 1\nQuery = ReportCensus\nBody = Labels\nFooter = No\nAcross = 2\nDown = 5\n"
         "Line = {Forename} {Surname}\nLine = Household {Householdref}\n",
         {"Patrick O'BRIEN", "Jane ABBOTT", "Household H1", "Household H2", "Bridget O'BRIEN", "Sean O'BRIEN", "Tom ABBOTT"}},
    };
    // With HideEmpty, Patrick's null Born and Notes are left out so Dead follows him at once,
    // while Jane shows both; with two labels across, Patrick and Jane share a row, so both names
    // print before either household line.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(QString("%1.rpt").arg(c.name), QString::fromUtf8(c.text));
        expectInOrder(print(QString("%1.rpt").arg(c.name)), c.expected);
    }
}

TEST_F(ReportDatabaseTest, PrintsTheSelectionTheCallerWroteIntoTheQuery) {
    QList<Person> many;
    // Adds 200 lodgers with keys 100 to 299 and ages i % 90, giving 205 rows, enough for at least
    // three pages.
    for (int i = 100; i < 300; ++i) many.append({i, "H9", "MANY", "Person", i % 90, "Lodger", false, QVariant(), QVariant()});
    insert(many);
    writeFile("census.rpt", "Tallyhold report 1\nQuery = ReportCensus\nTitle = Census\nBody = Listing\n"
                            "Column = Uniquekey | Key | 15 | Right\nColumn = Surname\nColumn = Forename\n");

    // All records: 205 rows over several numbered pages.
    db->QueryDefs("ReportCensus").setSQL("Select * from Census");
    const QString all = print("census.rpt");
    // The page count is read from the PDF so that each "Page n of N" footer can be checked against
    // it.
    const int pages = test::pdfPageCount(file("out.pdf"));
    ASSERT_GE(pages, 3);
    // The surname MANY belongs only to the added rows, so it must print exactly 200 times.
    EXPECT_EQ(all.count("MANY"), 200);
    for (int p = 1; p <= pages; ++p) EXPECT_TRUE(all.contains(QString("Page %1 of %2").arg(p).arg(pages))) << p;

    // The caller's selections, each read afresh when the report runs.
    struct Case {
        const char* sql;
        QStringList printed;
        QStringList absent;
    };
    // In the third case the doubled quote stands for one quote inside the SQL string, and order by
    // Age prints Sean (6), Bridget (40), Patrick (44).
    const Case cases[] = {
        {"Select * from Census where Householdref = 'H2'", {"Jane", "Tom"}, {"Patrick", "MANY"}},
        {"Select * from Census where Uniquekey = 4", {"Sean"}, {"Patrick", "Bridget", "Jane", "MANY"}},
        {"Select * from Census where Surname = 'O''BRIEN' order by Age", {"Sean", "Bridget", "Patrick"}, {"Jane", "MANY"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        // Only the saved query's SQL changes between prints; rpt and census.rpt stay as they are,
        // so the new selection must be read at print time.
        db->QueryDefs("ReportCensus").setSQL(c.sql);
        const QString text = print("census.rpt");
        expectInOrder(text, c.printed);
        for (const auto& a : c.absent) EXPECT_FALSE(text.contains(a)) << a.toStdString();
        // Each selection has few enough rows to fit on one page.
        EXPECT_EQ(test::pdfPageCount(file("out.pdf")), 1);
        EXPECT_TRUE(text.contains("Page 1 of 1"));
    }
}

TEST_F(ReportDatabaseTest, MissingQueryFieldOrDataFileGiveTheirErrorsAndPrintNothing) {
    // ReportParish does not exist in the database, so this file gives errQueryMissing.
    writeFile("parish.rpt", "Tallyhold report 1\nQuery = ReportParish\nBody = Listing\nColumn = Surname\n");
    writeFile("occupation.rpt", "Tallyhold report 1\nQuery = ReportCensus\nBody = Listing\nColumn = Surname\nColumn = Occupation\n");
    writeFile("census.rpt", "Tallyhold report 1\nQuery = ReportCensus\nBody = Listing\nColumn = Surname\n");
    // The query is narrowed to two columns so the Occupation column has no field to read.
    db->QueryDefs("ReportCensus").setSQL("Select Uniquekey, Surname from Census");
    // A saved query whose table has gone since.
    db->Execute("Create Table Parish (Surname Text(50))");
    db->CreateQueryDef("ReportGone", "Select * from Parish");
    // Deleting the table after saving the query leaves a query that exists but fails when read,
    // giving errQueryFailed rather than errQueryMissing.
    db->TableDefs().Delete("Parish");
    writeFile("gone.rpt", "Tallyhold report 1\nQuery = ReportGone\nBody = Listing\nColumn = Surname\n");
    struct Case {
        const char* reportFile;
        QString dataFile;
        int number;
        QString text;
    };
    // The gone case checks only the start of the text, up to the colon after which the database's
    // own message follows; the data file case expects the full path as set in DataFiles(0).
    const Case cases[] = {
        {"parish.rpt", file("Gencensus.mdb"), errQueryMissing, "The data file Gencensus.mdb has no query ReportParish"},
        {"occupation.rpt", file("Gencensus.mdb"), errFieldMissing,
         "The report file occupation.rpt names the field Occupation (line 5), which the query ReportCensus does not have"},
        {"census.rpt", file("Gonecensus.mdb"), errDataFileMissing, "The data file " + file("Gonecensus.mdb") + " was not found"},
        {"gone.rpt", file("Gencensus.mdb"), errQueryFailed, "The query ReportGone could not be read: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reportFile);
        // census.rpt is pointed at Gonecensus.mdb, which is never created.
        rpt.DataFiles(0) = c.dataFile;
        rpt.ReportFileName = c.reportFile;
        EXPECT_EQ(rpt.PrintReport(), c.number);
        EXPECT_TRUE(rpt.LastErrorString().startsWith(c.text)) << rpt.LastErrorString().toStdString();
        // No PDF is printed in this test, so out.pdf must stay absent after every failing print.
        EXPECT_FALSE(QFile::exists(file("out.pdf")));
    }
}

TEST_F(ReportDatabaseTest, DefaultReportsFromTheTablesFieldsPrint) {
    // fieldInfos maps the dao types to kinds: the dbInteger Age becomes Number, dbBoolean YesNo,
    // dbDate Date and dbMemo Memo, and the text field keeps its size of 10.
    const QList<FieldInfo> fields = fieldInfos(db->TableDefs("Census").Fields());
    ASSERT_EQ(fields.size(), 9);
    EXPECT_EQ(fields[1].kind, FieldKind::Text);
    EXPECT_EQ(fields[1].size, 10);
    EXPECT_EQ(fields[4].kind, FieldKind::Number);
    EXPECT_EQ(fields[6].kind, FieldKind::YesNo);
    EXPECT_EQ(fields[7].kind, FieldKind::Date);
    EXPECT_EQ(fields[8].kind, FieldKind::Memo);

    // mid(1, 4) takes Householdref, Surname, Forename and Age and leaves out Uniquekey.
    writeDefaultReport(file("c8index.rpt"), DefaultReport::Listing, "1881 Census", "ReportCensus", fields.mid(1, 4));
    writeDefaultReport(file("c8detail.rpt"), DefaultReport::Detail, "1881 Census", "ReportCensus", fields);
    expectInOrder(print("c8index.rpt"), {"1881 Census", "Householdref", "Surname", "Forename", "Age", "H1", "O'BRIEN", "Patrick", "44"});
    // The default detail layout does not hide empty fields, so Born and Notes are labelled even
    // for record 1, which has no values for them.
    expectInOrder(print("c8detail.rpt"), {"1881 Census", "Uniquekey", "1", "Householdref", "H1", "Deceased", "No", "Born", "Notes",
                                          "Uniquekey", "2", "Born", "01/05/1820", "Notes", "Widow of the miller"});
}

// A value the saved query cannot work out for one row marks that row's cell; every other row prints.
TEST_F(ReportDatabaseTest, ARowWhoseValueFailsPrintsTheMarkAndTheRestPrints) {
    db->Execute("Create Table Years (Id Long, N Double)");
    for (int id = 1; id <= 12; ++id)
        db->Execute("Insert Into Years (Id, N) Values (?, ?)", {id, id == 5 ? 1e7 : 1851.0 + id});
    // Y is worked out by the query for each row, so a failure belongs to one row's value; the
    // WHERE clause drops row 10.
    db->CreateQueryDef("ReportYears", "SELECT Id, Format(N, 'yyyy') As Y FROM Years WHERE Id <> 10");
    writeFile("years.rpt", "Tallyhold report 1\nQuery = ReportYears\nTitle = Years\nBody = Listing\nColumn = Id\nColumn = Y\n");
    const QString text = print("years.rpt");
    // Each ordinary row is expected to show 1905, and only row 5's Y cell shows #Error, with the
    // rows after it still printing.
    expectInOrder(text, {"Years", "1", "1905", "4", "1905", "5", "#Error", "6", "1905", "11", "1905", "12", "1905"});
    EXPECT_EQ(text.count("#Error"), 1);
}
