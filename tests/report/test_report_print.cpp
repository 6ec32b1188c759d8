/*
 * Drives report printing end to end through the ReportTest fixture: each test registers a query's
 * fields and rows, writes a report definition file, prints it and checks the text that pdftotext
 * pulls from the result. The census field list and the person helper build rows in that field
 * order, and pages splits the extracted text at form feeds so that each page can be checked on its
 * own. Later tests set the Report object's properties directly to check error numbers and
 * messages, the printer and preview destinations, and the preview's PDF export. The last three
 * tests call the page layout, value formatting and field lookup functions without printing a whole
 * report.
 */
#include "ReportFixture.h"
#include "ScriptedDialogs.h"
#include "report/ReportPainter.h"
#include "ui/Printing.h"
#include "dao/DateValue.h"

#include <QAction>
#include <QApplication>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

using namespace report;
using reporttest::ReportTest;
using test::expectInOrder;

namespace {

// Column names in the order person builds each row; every census test assigns this list to its
// query's fields, so the position of a value names its field.
const QStringList kCensusFields = {"Uniquekey", "Householdref", "Surname", "Forename", "Age", "Relation", "Address", "Notes"};

// Forename, age and notes are QVariant so that a test can pass a null value, and notes is null
// when it is left out.
QVariantList person(int key, const QString& house, const QString& surname, const QVariant& forename, const QVariant& age,
                    const QString& relation, const QString& address, const QVariant& notes = QVariant()) {
    return {key, house, surname, forename, age, relation, address, notes};
}

// The pages of pdftotext's output.
QStringList pages(const QString& text) {
    QStringList p = text.split('\f');
    // pdftotext ends each page with a form feed, so the split leaves a blank last part; dropping
    // it makes the size equal the page count, e.g. two pages split into three parts and two are
    // kept.
    if (!p.isEmpty() && p.last().trimmed().isEmpty()) p.removeLast();
    return p;
}

// A four-column listing shared by several tests: each Column line gives field, heading, width and
// alignment separated by bars, and the Relation column gives no width.
const char* kListing = R"(Tallyhold report 1
Query = ReportCensus
Title = Census of 1881
Heading = Parish of St Mary
Body = Listing
Column = Surname | Surname | 35
Column = Forename | Forenames | 40
Column = Age | Age | 12 | Right
Column = Relation | Relation to head
)";

}  // namespace

TEST_F(ReportTest, ListingPrintsTitleHeadingsColumnsAndValuesInQueryOrder) {
    auto& q = query("ReportCensus");
    q.fields = kCensusFields;
    q.rows = {person(1, "H1", "O'BRIEN", "Patrick", 44, "Head", "1 Mill Lane"),
              person(2, "H1", "O'BRIEN", QVariant(), QVariant(), "Wife", "1 Mill Lane"),
              person(3, "H2", "ABBOTT", "Jane", 3.5, "Daur", "Church Street")};
    writeFile("census.rpt", kListing);
    const QString text = printToPdf("census.rpt");
    // The headings must come before every value, and the rows must keep the order the query
    // returned them in, not a sorted one.
    expectInOrder(text, {"Census of 1881", "Parish of St Mary", "Surname", "Forenames", "Age", "Relation to head",
                         "O'BRIEN", "Patrick", "44", "Head", "O'BRIEN", "Wife", "ABBOTT", "Jane", "3.5", "Daur",
                         "09/03/2024", "Page 1 of 1"});
    EXPECT_EQ(test::pdfPageCount(file("out.pdf")), 1);
    // Null prints as nothing: the wife's line holds her surname and relation only.
    const QStringList lines = text.split('\n');
    // The line holding the relation is checked on its own; simplified collapses the column gaps,
    // so the line must hold exactly the two values that are not null.
    const auto wife = std::find_if(lines.begin(), lines.end(), [](const QString& l) { return l.contains("Wife"); });
    ASSERT_NE(wife, lines.end());
    EXPECT_EQ(wife->simplified(), "O'BRIEN Wife");
}

// A column heading breaks between its words, never inside one: a word wider than its column (a
// field name used as the heading) prints smaller and stays whole.
TEST_F(ReportTest, ColumnHeadingsBreakBetweenWordsAndLongWordsShrinkWhole) {
    auto& q = query("ReportCensus");
    q.fields = kCensusFields;
    q.rows = {person(1, "H1", "O'BRIEN", "Patrick", 44, "Head", "1 Mill Lane")};
    // Relationtohead and Ageforfemale are single words wider than their columns of 16 and 14, and
    // the last heading has several words in a column of 12, so it must wrap between them.
    writeFile("narrow.rpt", R"(Tallyhold report 1
Query = ReportCensus
Title = Narrow columns
Body = Listing
Column = Surname | Surname | 30
Column = Relation | Relationtohead | 16
Column = Age | Ageforfemale | 14 | Right
Column = Address | Address of the household | 12
)");
    const QString text = printToPdf("narrow.rpt");
    // Each word must be found whole; a heading broken inside a word would leave only its parts in
    // the text.
    for (const char* word : {"Relationtohead", "Ageforfemale", "Address", "household"})
        EXPECT_TRUE(text.contains(QLatin1String(word))) << word << " is broken in:\n" << text.toStdString();
    expectInOrder(text, {"Narrow columns", "Surname", "O'BRIEN"});
}

TEST_F(ReportTest, LongListingBreaksPagesAndNumbersThem) {
    auto& q = query("ReportCensus");
    q.fields = kCensusFields;
    // The surnames are padded to three digits, e.g. row 7 gives SURNAME007, so the pattern below
    // matches each once and text order matches numeric order.
    for (int i = 1; i <= 200; ++i)
        q.rows.append(person(i, "H" + QString::number(i), QString("SURNAME%1").arg(i, 3, 10, QChar('0')), "Forename", 20 + i % 50,
                             "Head", "Street"));
    writeFile("census.rpt", kListing);
    const QString text = printToPdf("census.rpt");
    const int count = test::pdfPageCount(file("out.pdf"));
    ASSERT_GE(count, 3);
    const QStringList p = pages(text);
    // The extracted text must split into one part per PDF page, or the per-page checks below would
    // look at the wrong text.
    ASSERT_EQ(p.size(), count);
    int printedRows = 0;
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(i);
        // Every page repeats the title and column headings and carries its own number.
        EXPECT_TRUE(p[i].contains("Census of 1881"));
        EXPECT_TRUE(p[i].contains("Relation to head"));
        EXPECT_TRUE(p[i].contains(QString("Page %1 of %2").arg(i + 1).arg(count)));
        printedRows += p[i].count(QRegularExpression("SURNAME\\d{3}"));
    }
    // The rows counted over all pages total 200, so no row is lost or printed twice at a page
    // break.
    EXPECT_EQ(printedRows, 200);
    QStringList all;
    for (int i = 1; i <= 200; ++i) all << QString("SURNAME%1").arg(i, 3, 10, QChar('0'));
    expectInOrder(text, all);
}

TEST_F(ReportTest, GroupedListingPrintsEachHouseholdUnderItsHeading) {
    auto& q = query("ReportCensus");
    q.fields = kCensusFields;
    // Households come interleaved from the query; each prints once, where its first row came.
    q.rows = {person(1, "H7", "SMITH", "John", 40, "Head", "2 High St"),
              person(2, "H3", "JONES", "Ann", 61, "Head", "Low Farm"),
              person(3, "h7", "SMITH", "Mary", 38, "Wife", "2 High St"),
              person(4, "H3", "JONES", "Tom", 30, "Son", "Low Farm"),
              person(5, "H7", "SMITH", "Alice", 2, "Daur", "2 High St")};
    // Sort = Age Desc orders the rows before grouping: Ann at 61 comes first, so H3's heading
    // prints first even though an H7 row came first from the query. John, Mary, Alice can only
    // follow one another if the h7 row joins H7's group.
    writeFile("house.rpt", R"(Tallyhold report 1
Query = ReportCensus
Title = Households
Body = Listing
Sort = Age Desc
Group = Householdref
GroupHeading = Household {Householdref} at {Address}
Column = Forename
Column = Age | | 10 | Right
Column = Relation
)");
    const QString text = printToPdf("house.rpt");
    expectInOrder(text, {"Households", "Forename", "Age", "Relation",
                         "Household H3 at Low Farm", "Ann", "61", "Tom", "30",
                         "Household H7 at 2 High St", "John", "40", "Mary", "38", "Alice", "2"});
    EXPECT_EQ(text.count("Household H"), 2);
}

TEST_F(ReportTest, AGroupHeadingNeverEndsAPage) {
    auto& q = query("ReportCensus");
    q.fields = kCensusFields;
    // Households of one to five people whose head has a note of three lines.
    int key = 0;
    // Household h has h % 5 + 1 people, e.g. household 4 has five and household 5 one, and each
    // head's note of three lines makes rows of different heights.
    for (int h = 1; h <= 60; ++h)
        for (int m = 0; m <= h % 5; ++m) {
            ++key;   // before the call: its arguments are read in no fixed order
            q.rows.append(person(key, QString("H%1").arg(h, 2, 10, QChar('0')), "SURNAME", QString("Member%1").arg(key), 30,
                                 m == 0 ? "Head" : "Child", "", m == 0 ? QVariant("first\nsecond\nthird") : QVariant()));
        }
    writeFile("house.rpt", R"(Tallyhold report 1
Query = ReportCensus
Body = Listing
Group = Householdref
GroupHeading = Household {Householdref}
Column = Forename | | 40
Column = Notes | | 40
)");
    const QStringList p = pages(printToPdf("house.rpt"));
    ASSERT_GE(p.size(), 3);
    int headings = 0;
    for (const QString& page : p) {
        QStringList lines = page.split('\n', Qt::SkipEmptyParts);
        // Footer and blank lines are dropped, so the last line left is the last thing printed in
        // the page's body.
        lines.removeIf([](const QString& l) { return l.contains("Page ") || l.trimmed().isEmpty(); });
        ASSERT_FALSE(lines.isEmpty());
        SCOPED_TRACE(lines.last().toStdString());
        // A page whose body ended on a group heading would part that heading from its first row.
        EXPECT_FALSE(lines.last().trimmed().startsWith("Household"));
        headings += static_cast<int>(page.count("Household H"));
    }
    // Sixty headings in all: each household's heading prints once, and so is not repeated on a
    // page where its rows continue.
    EXPECT_EQ(headings, 60);
}

TEST_F(ReportTest, DetailReportPrintsLabelledBlocksAndWrapsLongTexts) {
    auto& q = query("ReportCensus");
    q.fields = kCensusFields;
    QStringList words;
    for (int i = 1; i <= 120; ++i) words << QString("word%1").arg(i);
    q.rows = {person(1, "H1", "O'BRIEN", "Patrick", 44, "Head", "1 Mill Lane", words.join(' ')),
              person(2, "H2", "ABBOTT", "Jane", QVariant(), "Daur", "Church Street")};
    // HideEmpty = Yes leaves out a field with no value; the second record has a null age and no
    // note.
    writeFile("detail.rpt", R"(Tallyhold report 1
Query = ReportCensus
Title = Census detail
Body = Detail
HideEmpty = Yes
Field = Surname | Surname of person
Field = Age
Field = Notes | Notes
)");
    const QString text = printToPdf("detail.rpt");
    expectInOrder(text, {"Census detail", "Surname of person", "O'BRIEN", "Age", "44", "Notes", "word1", "word120",
                         "Surname of person", "ABBOTT"});
    // The note wraps over several lines and loses no word.
    QStringList wrapped = words;
    expectInOrder(text, wrapped);
    // The space after word1 keeps it from matching word10 to word119; three or more line breaks
    // between the first and last word show that the note wrapped.
    const qsizetype first = text.indexOf("word1 ");
    const qsizetype last = text.indexOf("word120");
    EXPECT_GE(text.mid(first, last - first).count('\n'), 3);
    // The second record's empty age and note are left out.
    EXPECT_EQ(text.count("Age"), 1);
    EXPECT_EQ(text.count("Notes"), 1);
}

TEST_F(ReportTest, LabelsFillThePageAcrossThenDownAndCloseUpEmptyLines) {
    auto& q = query("ReportAddressbook");
    q.fields = {"Reference", "Contactname", "Address1", "Address2", "Town", "Postcode"};
    for (int i = 1; i <= 25; ++i)
        q.rows.append({QString("R%1").arg(i), QString("Contact %1").arg(i, 2, 10, QChar('0')), QString("%1 Long Road").arg(i),
                       i == 2 ? QVariant() : QVariant("Upper Side"), "Leeds", QString("LS%1 1AA").arg(i)});
    // Three across and seven down make 21 labels a page, so 25 rows fill the first page and leave
    // four for the second; Footer = No drops the page number.
    writeFile("labels.rpt", R"(Tallyhold report 1
Query = ReportAddressbook
Body = Labels
Footer = No
MarginTop = 15
MarginLeft = 7
MarginRight = 7
MarginBottom = 10
Across = 3
Down = 7
LabelWidth = 63.5
LabelHeight = 38.1
GapAcross = 2.5
Line = {Contactname}
Line = {Address1}
Line = {Address2}
Line = {Town} {Postcode}
)");
    const QString text = printToPdf("labels.rpt");
    EXPECT_EQ(test::pdfPageCount(file("out.pdf")), 2);
    const QStringList p = pages(text);
    ASSERT_EQ(p.size(), 2);
    EXPECT_EQ(p[0].count("Contact "), 21);
    EXPECT_EQ(p[1].count("Contact "), 4);
    EXPECT_FALSE(p[0].contains("Page 1"));
    // The first row of labels reads across: 1, 2, 3 side by side on one line.
    const QString firstLine = p[0].section('\n', 0, 0, QString::SectionSkipEmpty);
    expectInOrder(firstLine, {"Contact 01", "Contact 02", "Contact 03"});
    // Label 2 has no second address line: its town follows its first line directly.
    const QStringList lines = p[0].split('\n', Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 3);
    expectInOrder(lines[1], {"1 Long Road", "2 Long Road", "3 Long Road"});
    // The third line reads the first row of labels across: labels 1 and 3 print their second
    // address line there, while label 2, whose Address2 is null, moves its town and postcode up
    // into it.
    expectInOrder(lines[2], {"Upper Side", "Leeds LS2 1AA", "Upper Side"});
}

TEST_F(ReportTest, ARowThatDoesNotFitMovesToTheNextPageWhole) {
    auto& q = query("ReportCensus");
    q.fields = kCensusFields;
    writeFile("notes.rpt", R"(Tallyhold report 1
Query = ReportCensus
Body = Listing
Column = Surname | Surname | 30
Column = Notes | Notes | 40
)");
    // How many one-line rows fill the first page.
    for (int i = 1; i <= 150; ++i) q.rows.append(person(i, "H", QString("ROW%1").arg(i, 3, 10, QChar('0')), "", 1, "", ""));
    // The probe prints to a file of its own, apart from the output of the real print below.
    const QStringList probe = pages(printToPdf("notes.rpt", "probe.pdf"));
    ASSERT_GE(probe.size(), 2);
    const int perPage = static_cast<int>(probe[0].count(QRegularExpression("ROW\\d{3}")));
    ASSERT_GT(perPage, 10);

    // A row of ten lines placed two rows before the end of the first page.
    QStringList note;
    for (int i = 1; i <= 10; ++i) note << QString("line%1 of the note").arg(i);
    q.rows.clear();
    // There are perPage + 5 rows, with the ten-line note on row perPage - 1; e.g. with 40 rows a
    // page the note is on row 39, two rows before the page ends.
    for (int i = 1; i <= perPage + 5; ++i)
        q.rows.append(person(i, "H", QString("ROW%1").arg(i, 3, 10, QChar('0')), "", 1, "", "",
                             i == perPage - 1 ? QVariant(note.join('\n')) : QVariant()));
    const QStringList p = pages(printToPdf("notes.rpt"));
    ASSERT_EQ(p.size(), 2);
    const QString moved = QString("ROW%1").arg(perPage - 1, 3, 10, QChar('0'));
    // Neither the row's surname nor the first line of its note is on page one, so the row was not
    // started there and continued.
    EXPECT_FALSE(p[0].contains(moved));
    EXPECT_FALSE(p[0].contains("line1 of"));
    // On page two the surname comes first, then all ten note lines in order.
    expectInOrder(p[1], QStringList{moved} + note);
}

TEST_F(ReportTest, ARowTallerThanAPageIsSplitAcrossPages) {
    auto& q = query("ReportCensus");
    q.fields = kCensusFields;
    QStringList note;
    for (int i = 1; i <= 150; ++i) note << QString("para%1").arg(i);
    // A note of 150 lines is taller than a page, so the row cannot move whole and must be split.
    q.rows = {person(1, "H", "FIRST", "", 1, "", "", note.join('\n')), person(2, "H", "SECOND", "", 1, "", "")};
    writeFile("notes.rpt", R"(Tallyhold report 1
Query = ReportCensus
Body = Listing
Column = Surname | Surname | 30
Column = Notes | Notes | 40
)");
    const QString text = printToPdf("notes.rpt");
    EXPECT_GE(test::pdfPageCount(file("out.pdf")), 3);
    // The note keeps its line order across the page breaks, and the second row follows it.
    expectInOrder(text, QStringList{"FIRST"} + note + QStringList{"SECOND"});
}

TEST_F(ReportTest, FailuresGiveTheirNumberAndPrintNothing) {
    auto& q = query("ReportCensus");
    q.fields = kCensusFields;
    q.rows = {person(1, "H1", "SMITH", "John", 40, "Head", "")};
    writeFile("census.rpt", kListing);
    writeFile("badfield.rpt", "Tallyhold report 1\nQuery = ReportCensus\nBody = Listing\nColumn = Surname\n\nColumn = Occupation\n");
    writeFile("otherquery.rpt", "Tallyhold report 1\nQuery = ReportParish\nBody = Listing\nColumn = Surname\n");
    // DataFile = 1 asks for a second data file, and the expected message reports it as not given.
    writeFile("secondfile.rpt", "Tallyhold report 1\nQuery = ReportCensus\nDataFile = 1\nBody = Listing\nColumn = Surname\n");
    writeFile("broken.rpt", "Tallyhold report 1\nQuery = ReportCensus\nBody = Listing\nColumn = Surname\nWidth = 3\n");

    struct Case {
        const char* reportFile;
        Output destination;
        int number;
        const char* text;
    };
    // Each case pairs a report file and destination with the number PrintReport must return and
    // part of the message; an empty file name also gives the missing-file number.
    const Case cases[] = {
        {"missing.rpt", Output::File, errReportFileMissing, "The report file missing.rpt was not found in "},
        {"", Output::File, errReportFileMissing, "No report file was named"},
        {"broken.rpt", Output::File, errReportFileInvalid, "broken.rpt, line 5: unknown key \"Width\""},
        {"badfield.rpt", Output::File, errFieldMissing,
         "The report file badfield.rpt names the field Occupation (line 6), which the query ReportCensus does not have"},
        {"otherquery.rpt", Output::File, errQueryMissing, "ReportParish"},
        {"secondfile.rpt", Output::File, errDataFileMissing, "The report secondfile.rpt reads data file 1, which was not given"},
        {"census.rpt", Output::Printer, errNoPrinter, "The pages could not be printed on the default printer: no printer is set up on this computer."},
        {"badfield.rpt", Output::Window, errFieldMissing, "Occupation"},
    };
    // No printer: a printer without a system printer behind it and no file to write to.
    rpt.printer().setOutputFormat(QPrinter::PdfFormat);
    // With PDF format and an empty file name the printer has nowhere to print, which gives
    // errNoPrinter in the census case.
    rpt.printer().setOutputFileName(QString());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reportFile);
        rpt.ReportFileName = c.reportFile;
        rpt.Destination = c.destination;
        rpt.PrintFileName = file("out.pdf");
        // PrintReport returns the error number rather than throwing, and keeps the number and
        // message for LastErrorNumber and LastErrorString.
        EXPECT_EQ(rpt.PrintReport(), c.number);
        EXPECT_EQ(rpt.LastErrorNumber(), c.number);
        EXPECT_TRUE(rpt.LastErrorString().contains(QString::fromUtf8(c.text))) << rpt.LastErrorString().toStdString();
        try {
            // Action(1) must report the same failure by throwing a ReportError that carries the
            // same number and message.
            rpt.Action(1);
            ADD_FAILURE() << "Action did not throw";
        } catch (const ReportError& e) {
            EXPECT_EQ(e.number, c.number);
            EXPECT_EQ(e.description, rpt.LastErrorString());
        }
        // A failure writes no output file and opens no preview, even for the Window destination.
        EXPECT_FALSE(QFile::exists(file("out.pdf")));
        EXPECT_EQ(rpt.previewWindow(), nullptr);
    }
    const auto tops = QApplication::topLevelWidgets();
    // After all the failures no print preview dialog is left among the top-level widgets.
    EXPECT_TRUE(std::none_of(tops.begin(), tops.end(), [](QWidget* w) { return qobject_cast<QPrintPreviewDialog*>(w) != nullptr; }));
    // A print that works clears the last error.
    rpt.ReportFileName = "census.rpt";
    rpt.Destination = Output::File;
    EXPECT_EQ(rpt.PrintReport(), 0);
    EXPECT_EQ(rpt.LastErrorNumber(), 0);
    EXPECT_EQ(rpt.LastErrorString(), "");
}

TEST_F(ReportTest, TheReportFileIsFoundInTheCurrentDirectoryWhateverItsCase) {
    auto& q = query("ReportCensus");
    q.fields = kCensusFields;
    q.rows = {person(1, "H1", "SMITH", "John", 40, "Head", "")};
    writeFile("msmasix.rpt", kListing);
    // The name has spaces around it and is in capitals, and it still finds the lower-case file in
    // the current directory.
    EXPECT_TRUE(printToPdf(" MSMASIX.RPT ").contains("SMITH"));
    // Another folder as the current directory: the file is no longer found.
    test::TempFolder elsewhere;
    // Once the current directory changes, the same name no longer finds the file, so the search is
    // made in whatever directory is current at that moment.
    QDir::setCurrent(elsewhere.path());
    rpt.ReportFileName = "msmasix.rpt";
    EXPECT_EQ(rpt.PrintReport(), errReportFileMissing);
}

TEST_F(ReportTest, AReportMayReadTheSecondDataFile) {
    // The first data file is the master database, the second the record database.
    rpt.DataFiles(0) = file("Ruravar.mdb");
    rpt.DataFiles(1) = file("Genresearch.mdb");
    // The query is registered against the second data file's path, so its rows are found only if
    // DataFile = 1 selects DataFiles(1).
    auto& q = query("ReportResearch", file("Genresearch.mdb"));
    q.fields = {"Surname", "Topic"};
    q.rows = {{"O'BRIEN", "Emigration"}};
    writeFile("research.rpt", "Tallyhold report 1\nQuery = ReportResearch\nDataFile = 1\nBody = Listing\nColumn = Surname\nColumn = Topic\n");
    expectInOrder(printToPdf("research.rpt"), {"O'BRIEN", "Emigration"});
    // Setting index 1 leaves index 0 as it was, and an index never set reads as an empty string.
    EXPECT_EQ(rpt.DataFiles(0), file("Ruravar.mdb"));
    EXPECT_EQ(rpt.DataFiles(5), "");
}

TEST_F(ReportTest, PrinterDestinationPrintsOnThePrinterSetUp) {
    auto& q = query("ReportCensus");
    q.fields = kCensusFields;
    q.rows = {person(1, "H1", "SMITH", "John", 40, "Head", "")};
    writeFile("census.rpt", kListing);
    // The printer dialog's choice stands for the next prints; here it writes to a file.
    rpt.printer().setOutputFormat(QPrinter::PdfFormat);
    // The printer set up on rpt writes to a PDF file, so the printed pages can be read back as
    // text.
    rpt.printer().setOutputFileName(file("printer.pdf"));
    rpt.ReportFileName = "census.rpt";
    rpt.Destination = Output::Printer;
    rpt.WindowTitle = "1881 Census";
    ASSERT_EQ(rpt.PrintReport(), 0) << rpt.LastErrorString().toStdString();
    expectInOrder(test::pdfText(file("printer.pdf")), {"Census of 1881", "SMITH", "John", "Page 1 of 1"});
    // Printing to the printer opens no preview, even though a window title is set.
    EXPECT_EQ(rpt.previewWindow(), nullptr);
}

TEST_F(ReportTest, PrinterDestinationTakesTheProgramsPrinterUntilOneIsSetUp) {
    auto& q = query("ReportCensus");
    q.fields = kCensusFields;
    q.rows = {person(1, "H1", "SMITH", "John", 40, "Head", "")};
    writeFile("census.rpt", kListing);
    // A new Report that has no printer of its own set up and shares the fixture's data.
    Report fresh;
    fresh.setDataAccess(std::make_unique<reporttest::SharedData>(*m_data));
    fresh.DataFiles(0) = file("Gencensus.mdb");
    fresh.ReportFileName = "census.rpt";
    fresh.Destination = Output::Printer;
    // The program-wide printer is pointed at a file and is reset before the assertion, so an early
    // return from ASSERT_EQ cannot leave it set for later tests.
    ui::printToFile(file("program.pdf"));
    const int result = fresh.PrintReport();
    ui::printToFile(QString());
    ASSERT_EQ(result, 0) << fresh.LastErrorString().toStdString();
    EXPECT_TRUE(test::pdfText(file("program.pdf")).contains("SMITH"));
}

TEST_F(ReportTest, PreviewWindowIsTitledAndExportsAPdf) {
    auto& q = query("ReportCensus");
    q.fields = kCensusFields;
    q.rows = {person(1, "H1", "SMITH", "John", 40, "Head", "")};
    writeFile("census.rpt", kListing);
    // The widget passed to the Report becomes the preview's parent, as checked below.
    QWidget mainWindow;
    Report windowed(&mainWindow);
    windowed.setDataAccess(std::make_unique<reporttest::SharedData>(*m_data));
    windowed.DataFiles(0) = file("Gencensus.mdb");
    windowed.ReportFileName = "census.rpt";
    windowed.WindowTitle = "1881 Census";
    windowed.Destination = Output::Window;
    ASSERT_EQ(windowed.PrintReport(), 0) << windowed.LastErrorString().toStdString();
    QPrintPreviewDialog* preview = windowed.previewWindow();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->windowTitle(), "1881 Census");
    EXPECT_TRUE(preview->isVisible());
    // The preview is shown without being modal, so PrintReport returns while it stays open.
    EXPECT_FALSE(preview->isModal());
    EXPECT_EQ(preview->parentWidget(), &mainWindow);
    // The page comes from the report file: the preview offers no page set-up of its own.
    int pageSetups = 0;
    for (QAction* a : preview->findChildren<QAction*>()) {
        // The & of a keyboard mnemonic is removed before comparing; exactly one page set-up action
        // must exist, and it must be hidden.
        if (a->text().remove('&') != "Page setup") continue;
        ++pageSetups;
        EXPECT_FALSE(a->isVisible());
    }
    EXPECT_EQ(pageSetups, 1);

    // The rows were read when the report ran: a later change of the query does not reach the preview.
    q.rows.clear();
    auto* exportPdf = preview->findChild<QAction*>("previewExportPdf");
    ASSERT_NE(exportPdf, nullptr);
    // The scripted save dialog answers with a name that has no extension, and the export must
    // still write exported.pdf.
    dialogs().fileNext(file("exported"));
    exportPdf->trigger();
    const auto asked = dialogs().shownOf(test::Shown::SaveFile);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].title, "Export to PDF");
    expectInOrder(test::pdfText(file("exported.pdf")), {"Census of 1881", "SMITH", "Page 1 of 1"});

    // Printing from the preview asks for the printer through the common dialogs.
    auto* print = preview->findChild<QAction*>("previewPrint");
    ASSERT_NE(print, nullptr);
    QPrinter* previewPrinter = preview->printer();
    previewPrinter->setOutputFormat(QPrinter::PdfFormat);
    previewPrinter->setOutputFileName(file("fromPreview.pdf"));
    // The scripted print dialog is accepted, and the preview's own printer writes to a PDF file.
    dialogs().printerNext(true);
    print->trigger();
    EXPECT_TRUE(test::pdfText(file("fromPreview.pdf")).contains("SMITH"));

    preview->close();
    // The dialog is deleted through posted deferred-delete events; these two calls process them so
    // previewWindow can report null.
    QTest::qWait(0);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(windowed.previewWindow(), nullptr);
}

// The name the export proposes is made from the window's title; saved as proposed, in the folder the
// user is in, it is written, whatever characters the title holds.
TEST_F(ReportTest, ThePreviewsExportProposesANameThatCanBeSavedAsProposed) {
    auto& q = query("ReportCensus");
    q.fields = kCensusFields;
    q.rows = {person(1, "H1", "SMITH", "John", 40, "Head", "")};
    writeFile("census.rpt", kListing);
    // Each character the proposed name cannot hold becomes a hyphen, e.g. the colon, backslash,
    // angle brackets and question mark of the second title give Census 1881- Kent -
    // -Tenterden--.pdf; a title of only spaces and dots gives Report.pdf.
    const struct { const char* title; const char* proposed; } kCases[] = {
        {"Death Certificate England/Wales", "Death Certificate England-Wales.pdf"},
        {"Census 1881: Kent \\ <Tenterden>?", "Census 1881- Kent - -Tenterden--.pdf"},
        {"1881 Census", "1881 Census.pdf"},
        {" ... ", "Report.pdf"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.title);
        QWidget mainWindow;
        Report windowed(&mainWindow);
        windowed.setDataAccess(std::make_unique<reporttest::SharedData>(*m_data));
        windowed.DataFiles(0) = file("Gencensus.mdb");
        windowed.ReportFileName = "census.rpt";
        windowed.WindowTitle = QString::fromUtf8(c.title);
        windowed.Destination = Output::Window;
        ASSERT_EQ(windowed.PrintReport(), 0) << windowed.LastErrorString().toStdString();
        QPrintPreviewDialog* preview = windowed.previewWindow();
        ASSERT_NE(preview, nullptr);
        dialogs().clearShown();
        QString proposed;
        // The callback records the name the save dialog proposes and answers with that name in the
        // test folder, as a user who accepts it would.
        dialogs().onShown = [&](const test::ShownBox& box) {
            proposed = box.text;
            dialogs().fileNext(file("") + box.text);
        };
        preview->findChild<QAction*>("previewExportPdf")->trigger();
        dialogs().onShown = nullptr;
        EXPECT_EQ(proposed, QString::fromUtf8(c.proposed));
        // A message box here would mean the export could not write the file.
        EXPECT_TRUE(dialogs().shownOf(test::Shown::MessageBox).empty()) << "the export failed";
        EXPECT_TRUE(test::pdfText(file("") + proposed).contains("SMITH"));
        // The preview is deleted before the next case builds another one.
        delete preview;
    }
}

TEST_F(ReportTest, PreviewWithoutTheExportButton) {
    auto& q = query("ReportCensus");
    q.fields = kCensusFields;
    writeFile("census.rpt", kListing);
    rpt.ReportFileName = "census.rpt";
    rpt.Destination = Output::Window;
    rpt.WindowShowExportButton = false;
    // An empty query still prints and opens a preview.
    ASSERT_EQ(rpt.PrintReport(), 0);
    ASSERT_NE(rpt.previewWindow(), nullptr);
    EXPECT_EQ(rpt.previewWindow()->findChild<QAction*>("previewExportPdf"), nullptr);
    delete rpt.previewWindow();
}

TEST(ReportPage, TheMarginPropertySetsTheTopMarginInTwips) {
    // The file gives a top margin of 7 and a left margin of 11, which the checks below read in
    // millimetres.
    ReportDefinition def = parseReport("Tallyhold report 1\nQuery = Q\nBody = Listing\nColumn = A\nMarginTop = 7\nMarginLeft = 11\n", "m.rpt");
    MemoryRows rows({"A"}, {});
    const ReportData data(def, rows, "Q");
    struct Case {
        int marginTop;
        double expectedMm;
    };
    // marginTop is in twips, 1440 to the inch: 1134 twips is 1134 / 1440 × 25.4 ≈ 20.0 mm and 567
    // is 10.0 mm, while 0 leaves the file's 7 mm in place.
    for (const Case c : {Case{1134, 20.0}, Case{0, 7.0}, Case{567, 10.0}}) {
        SCOPED_TRACE(c.marginTop);
        test::TempFolder folder;
        QPdfWriter writer(folder.file("m.pdf"));
        RenderOptions options;
        options.marginTop = c.marginTop;
        ReportPainter(def, data, options).applyPageLayout(writer);
        const QMarginsF m = writer.pageLayout().margins(QPageLayout::Millimeter);
        EXPECT_NEAR(m.top(), c.expectedMm, 0.05);
        // The left margin stays the file's 11 mm in every case.
        EXPECT_NEAR(m.left(), 11.0, 0.05);
    }
}

TEST(ReportValues, PrintAndSortAsTheDatabaseDoes) {
    struct Shown {
        QVariant value;
        const char* text;
    };
    // Null and empty text show as nothing, booleans as Yes and No, dates as day/month/year with a
    // time only when one is set, whole doubles without a decimal point, and binary data as
    // nothing.
    const Shown shown[] = {
        {QVariant(), ""},
        {QVariant(QString()), ""},
        {QVariant(true), "Yes"},
        {QVariant(false), "No"},
        {QVariant(QDate(1881, 4, 3)), "03/04/1881"},
        {QVariant(dao::dateValue(QDate(1901, 3, 31))), "31/03/1901"},
        {QVariant(dao::dateValue(QDate(1901, 3, 31), QTime(14, 5, 9))), "31/03/1901 14:05:09"},
        {QVariant(2.5), "2.5"},
        {QVariant(3.0), "3"},
        {QVariant(-7), "-7"},
        {QVariant(QByteArray("\x89PNG")), ""},
        {QVariant(QString("O'Brien")), "O'Brien"},
    };
    for (const auto& s : shown) {
        SCOPED_TRACE(s.text);
        EXPECT_EQ(displayText(s.value), QString::fromUtf8(s.text));
    }

    struct Order {
        QVariant a, b;
        int sign;
    };
    // A null value sorts before empty text, numbers compare by value, text ignores case, and a
    // plain date compares with a database date value.
    const Order orders[] = {
        {QVariant(), QVariant(""), -1},
        {QVariant(), QVariant(), 0},
        {QVariant(9), QVariant(10), -1},            // numbers by value, not as text
        {QVariant(10.5), QVariant(10), 1},
        {QVariant("smith"), QVariant("SMITH"), 0},  // text without regard to case
        {QVariant("Abbott"), QVariant("brown"), -1},
        {QVariant(QDate(1900, 1, 2)), QVariant(dao::dateValue(QDate(1899, 12, 31))), 1},
    };
    for (const auto& o : orders) {
        SCOPED_TRACE(displayText(o.a).toStdString() + " / " + displayText(o.b).toStdString());
        const int c = compareValues(o.a, o.b);
        EXPECT_EQ(c < 0 ? -1 : c > 0 ? 1 : 0, o.sign);
        // Swapping the arguments must give the opposite sign, so the order holds both ways.
        const int back = compareValues(o.b, o.a);
        EXPECT_EQ(back < 0 ? -1 : back > 0 ? 1 : 0, -o.sign);
    }
}

TEST(ReportFields, JoinedQueryFieldsAreFoundByTheirLastPartUnlessAmbiguous) {
    const ReportDefinition def = parseReport("Tallyhold report 1\nQuery = Q\nBody = Listing\nColumn = Contactname\n", "j.rpt");
    // Two fields share the last part Reference, so the bare name Reference matches neither;
    // qualified names, and names whose last part is unique, match without regard to case.
    MemoryRows rows({"Addressbook.Reference", "Contactname", "Activitybook.Reference", "Activity"}, {});
    const ReportData data(def, rows, "Q");
    struct Case {
        const char* name;
        int index;
    };
    for (const Case c : {Case{"contactname", 1}, Case{"Activity", 3}, Case{"addressbook.reference", 0},
                         Case{"Activitybook.Reference", 2}, Case{"Reference", -1}, Case{"Town", -1}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(data.fieldIndex(c.name), c.index);
    }
}
