/*
 * Tests the report file format: parseReport turns text into a ReportDefinition, formatReport
 * writes a definition back as text, and readReportFile reads a file from disk. One test reads
 * every key of a grouped listing. A table of bad texts checks that each one gives
 * errReportFileInvalid and names the file, and the line where one applies. Other tests allow
 * comments, blank lines, Windows line ends and keys in any case. The round-trip tests require that
 * text formatted from a definition, read and formatted again is the same, including values that
 * hold control characters.
 */
#include "report/ReportError.h"
#include "report/ReportFile.h"

#include "TestFolders.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace report;

namespace {

// Returns the error that was thrown; if parsing succeeds it returns number 0, which fails the
// errReportFileInvalid check in the caller.
ReportError parseError(const QString& text) {
    try {
        parseReport(text, "census.rpt");
    } catch (const ReportError& e) {
        return e;
    }
    return ReportError(0, "no error");
}

}  // namespace

TEST(ReportFile, ReadsEveryKeyOfAGroupedListing) {
    // Keys are matched in any case ("query"), Heading and Sort may repeat and keep their order,
    // and an empty alignment or width part takes its default.
    const ReportDefinition d = parseReport(R"(# Census households
Tallyhold report 1

query = ReportCensus
DataFile = 1
Title = Census of 1881
Heading = Households
Heading = of the parish
Orientation = Landscape
Paper = Letter
MarginTop = 20
MarginLeft = 12.5
MarginRight = 10
MarginBottom = 8
FontName = DejaVu Serif
FontSize = 10.5
Footer = No
Body = Listing
Sort = Surname
Sort = Age desc
Group = Householdref
GroupHeading = Household {Householdref}: {{{Address}}}
Column = Surname
Column = Forename | First name | 40 | Left
Column = Age | | 12 | right
Column = Relation | Rel. |  | Centre
)",
                                           "census.rpt");
    EXPECT_EQ(d.fileName, "census.rpt");
    EXPECT_EQ(d.query, "ReportCensus");
    EXPECT_EQ(d.dataFile, 1);
    EXPECT_EQ(d.title, "Census of 1881");
    EXPECT_EQ(d.headings, QStringList({"Households", "of the parish"}));
    EXPECT_EQ(d.orientation, QPageLayout::Landscape);
    EXPECT_EQ(d.paper, QPageSize::Letter);
    // QMarginsF takes left, top, right and bottom, so MarginLeft 12.5 comes first and MarginTop 20
    // second.
    EXPECT_EQ(d.margins, QMarginsF(12.5, 20, 10, 8));
    EXPECT_EQ(d.fontName, "DejaVu Serif");
    EXPECT_DOUBLE_EQ(d.fontSize, 10.5);
    EXPECT_FALSE(d.footer);
    EXPECT_EQ(d.body, BodyKind::Listing);
    ASSERT_EQ(d.sort.size(), 2);
    EXPECT_EQ(d.sort[0].field, "Surname");
    EXPECT_FALSE(d.sort[0].descending);
    EXPECT_EQ(d.sort[1].field, "Age");
    EXPECT_TRUE(d.sort[1].descending);
    EXPECT_EQ(d.groupField, "Householdref");
    // Doubled braces stand for literal braces, so "{{{Address}}}" is a brace, the field Address
    // and a brace, and it formats back unchanged.
    EXPECT_EQ(formatTemplate(d.groupHeading), "Household {Householdref}: {{{Address}}}");
    EXPECT_EQ(d.groupHeading.fieldNames(), QStringList({"Householdref", "Address"}));
    ASSERT_EQ(d.columns.size(), 4);
    EXPECT_EQ(d.columns[0].field, "Surname");
    // A Column with only a field name gets an empty heading and width 0.
    EXPECT_EQ(d.columns[0].heading, "");
    EXPECT_EQ(d.columns[0].width, 0);
    EXPECT_EQ(d.columns[1].heading, "First name");
    EXPECT_EQ(d.columns[1].width, 40);
    // Alignment words match in any case ("right").
    EXPECT_EQ(d.columns[2].align, Align::Right);
    EXPECT_EQ(d.columns[3].align, Align::Centre);
    EXPECT_EQ(d.columns[3].line, 26);
}

struct BadFileCase {
    const char* text;
    const char* message;   // what the error text must contain
};

// Errors tied to one line name it; those found after the whole text is read, such as a missing
// key, no Column or margins that are too wide, name only the file, as does the empty text.
const BadFileCase kBadFiles[] = {
    {"Query = ReportCensus\n", "census.rpt, line 1: the file does not begin with the line \"Tallyhold report 1\""},
    {"", "census.rpt: the file does not begin with the line"},
    {"Tallyhold report 2\nQuery = Q\n", "census.rpt, line 1: report file version \"2\" is not known"},
    {"Tallyhold report 1\nQuery = Q\nBody = Listing\n\nColour = red\nColumn = A\n", "census.rpt, line 5: unknown key \"Colour\""},
    {"Tallyhold report 1\nQuery = Q\nBody = Listing\nColumn A\n", "census.rpt, line 4: \"Column A\" is not of the form Key = value"},
    {"Tallyhold report 1\nTitle = A\nTitle = B\n", "census.rpt, line 3: Title is given twice (first on line 2)"},
    {"Tallyhold report 1\nBody = Listing\nColumn = A\n", "census.rpt: the Query key is missing"},
    {"Tallyhold report 1\nQuery = Q\nColumn = A\n", "census.rpt: the Body key is missing"},
    {"Tallyhold report 1\nQuery = Q\nBody = Listing\n", "census.rpt: a listing needs at least one Column"},
    {"Tallyhold report 1\nQuery = Q\nBody = Detail\nField = A\nColumn = A\n", "census.rpt, line 5: Column is not used in a detail report"},
    {"Tallyhold report 1\nQuery = Q\nLine = {A}\nAcross = 2\nBody = Listing\nColumn = A\n", "census.rpt, line 4: Across is not used in a listing"},
    {"Tallyhold report 1\nQuery = Q\nBody = Listing\nColumn = A | B | wide\n", "census.rpt, line 4: The column width must be a number of millimetres"},
    {"Tallyhold report 1\nQuery = Q\nBody = Listing\nColumn = A | B | 10 | Justify\n", "line 4: The column alignment must be Left, Right or Centre"},
    {"Tallyhold report 1\nQuery = Q\nBody = Listing\nColumn = A | B | 10 | Left | {C} | x\n", "line 4: Column has more than five parts"},
    {"Tallyhold report 1\nQuery = Q\nBody = Listing\nColumn = A | B | 10 | Left | {C\n", "line 4: Column: "},
    {"Tallyhold report 1\nQuery = Q\nBody = Labels\nLine = {Town {Postcode}\n", "line 4: Line: "},
    {"Tallyhold report 1\nQuery = Q\nBody = Labels\nLine = Town}\n", "line 4: Line: a brace is closed that was not opened"},
    {"Tallyhold report 1\nQuery = Q\nBody = Labels\nAcross = 0\nLine = {A}\n", "line 4: Across must be a whole number from 1 to 20"},
    {"Tallyhold report 1\nQuery = Q\nBody = Listing\nOrientation = Sideways\nColumn = A\n", "line 4: Orientation must be Portrait or Landscape"},
    {"Tallyhold report 1\nQuery = Q\nBody = Listing\nFooter = maybe\nColumn = A\n", "line 4: Footer must be Yes or No"},
    {"Tallyhold report 1\nQuery = Q\nBody = Sideways\n", "line 3: Body must be Listing, Detail or Labels"},
    {"Tallyhold report 1\nQuery = Q\nBody = Listing\nGroupHeading = {A}\nColumn = A\n", "line 4: GroupHeading is given without Group"},
    {"Tallyhold report 1\nQuery =\nBody = Listing\nColumn = A\n", "line 2: Query needs a value"},
    {"Tallyhold report 1\nQuery = Q\nBody = Listing\nColumn = A\nMarginLeft = 150\nMarginRight = 50\n", "census.rpt: the margins leave no room on the page"},
};

TEST(ReportFile, MistakesNameTheFileAndLine) {
    for (const auto& c : kBadFiles) {
        SCOPED_TRACE(c.text);
        const ReportError e = parseError(QString::fromUtf8(c.text));
        EXPECT_EQ(e.number, errReportFileInvalid);
        // Only part of each message is checked, so a message may go on with more detail, such as
        // the template error after "Column: ".
        EXPECT_TRUE(e.description.contains(QString::fromUtf8(c.message))) << e.description.toStdString();
    }
}

TEST(ReportFile, CommentsBlankLinesAndWindowsLineEndsAreAllowed) {
    // The leading bytes, a ';' comment, blank lines, spaces around the version line and CRLF line
    // ends are all accepted, and keys and values such as detail and yes match in any case.
    const ReportDefinition d = parseReport(
        "\xEF\xBB\xBF; made by hand\r\n\r\n  Tallyhold report 1  \r\n# data\r\nQUERY = ReportBanns\r\nbody = detail\r\n"
        "field = Groom | Name of the groom\r\nFIELD = Bride\r\nhideempty = yes\r\nLabelColumn = 33\r\n",
        "banns.rpt");
    EXPECT_EQ(d.query, "ReportBanns");
    EXPECT_EQ(d.body, BodyKind::Detail);
    ASSERT_EQ(d.fields.size(), 2);
    EXPECT_EQ(d.fields[0].label, "Name of the groom");
    EXPECT_EQ(d.fields[1].field, "Bride");
    EXPECT_EQ(d.fields[1].line, 8);
    EXPECT_TRUE(d.hideEmpty);
    EXPECT_EQ(d.labelColumn, 33);
}

TEST(ReportFile, WrittenReportsReadBackTheSame) {
    ReportDefinition listing;
    listing.query = "ReportCensus";
    listing.dataFile = 1;
    listing.title = "Two\nlines";          // a line break cannot stand in one line of the file
    listing.headings = {"First", "{braces} stay"};
    listing.orientation = QPageLayout::Landscape;
    listing.paper = QPageSize::A5;
    listing.margins = QMarginsF(1, 2, 3, 4.5);
    listing.fontName = "DejaVu Sans Mono";
    listing.fontSize = 8.5;
    listing.footer = false;
    // The heading holds the "|" that separates a Column's parts.
    listing.columns = {Column{"Surname", "Sur|name", 30, Align::Left}, Column{"Age", "", 0, Align::Right}};
    listing.sort = {SortKey{"Surname", true}, SortKey{"Age", false}};
    listing.groupField = "Householdref";
    // The doubled braces make "{not a field}" literal text, so Householdref is the only field.
    parseTemplate("Household {Householdref} {{not a field}}", listing.groupHeading);

    ReportDefinition labels;
    labels.query = "ReportAddressbook";
    labels.body = BodyKind::Labels;
    labels.across = 2;
    labels.down = 8;
    labels.labelWidth = 99.1;
    labels.labelHeight = 33.9;
    labels.gapAcross = 2.5;
    labels.gapDown = 0.5;
    labels.lines = {LabelLine{}, LabelLine{}};
    parseTemplate("{Contactname}", labels.lines[0].text);
    parseTemplate("{Town} {Postcode}", labels.lines[1].text);

    ReportDefinition detail;
    detail.query = "ReportAddressbooklog";
    detail.body = BodyKind::Detail;
    detail.fields = {DetailField{"Notes", "Interests"}, DetailField{"Email", ""}};
    detail.hideEmpty = true;
    detail.labelColumn = 27.5;

    // Each body kind must give the same text when formatted, read and formatted again.
    for (const ReportDefinition* d : {&listing, &labels, &detail}) {
        const QString text = formatReport(*d);
        SCOPED_TRACE(text.toStdString());
        const ReportDefinition back = parseReport(text, "x.rpt");
        EXPECT_EQ(formatReport(back), text);
    }
    const ReportDefinition back = parseReport(formatReport(listing), "x.rpt");
    // The title's line break is written as a space and the heading's "|" as "/", so these values
    // come back changed, but stable after that.
    EXPECT_EQ(back.title, "Two lines");
    EXPECT_EQ(back.columns[0].heading, "Sur/name");
    // Braces in a heading are not a template and stay as they were written.
    EXPECT_EQ(back.headings[1], "{braces} stay");
    EXPECT_EQ(back.groupHeading.fieldNames(), QStringList({"Householdref"}));
    EXPECT_EQ(back.margins, listing.margins);
}

TEST(ReportFile, ValuesWithControlCharactersReadBackTheSameOnceWritten) {
    // A stray carriage return inside a line once read as part of the value, and was written back
    // as a space: the file read again was not the report that was written.
    struct Case {
        const char* value;     // as it stands in the Query and Title lines
        const char* read;      // the value read
    };
    // Each carriage return inside a value reads as one space and those at either end are dropped;
    // a tab and other control characters stay, as does a form feed inside the value, while a
    // trailing vertical tab is dropped.
    const Case kCases[] = {
        {"Report\rCensus", "Report Census"},
        {"\rReportCensus\r\r", "ReportCensus"},
        {"A\r\rB", "A  B"},
        {"Tab\there", "Tab\there"},
        {"Bell\x07 and \x1f stay", "Bell\x07 and \x1f stay"},
        {"Form\x0c feed\x0b", "Form\x0c feed"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.value);
        // The same value goes into the Query line, the Title line and a column heading.
        const QString text = QStringLiteral("Tallyhold report 1\nQuery = %1\nTitle = %1\nBody = Listing\nColumn = A | %1\n")
                                 .arg(QString::fromUtf8(c.value));
        const ReportDefinition first = parseReport(text, "x.rpt");
        EXPECT_EQ(first.query, QString::fromUtf8(c.read));
        EXPECT_EQ(first.title, QString::fromUtf8(c.read));
        const QString written = formatReport(first);
        const ReportDefinition again = parseReport(written, "x.rpt");
        EXPECT_EQ(again.query, first.query);
        EXPECT_EQ(again.title, first.title);
        ASSERT_EQ(again.columns.size(), 1);
        EXPECT_EQ(again.columns[0].heading, first.columns[0].heading);
        // Once the value has been read, the written text no longer changes.
        EXPECT_EQ(formatReport(again), written);
    }
}

class ReportFileOnDisk : public test::TempFolderTest {};

TEST_F(ReportFileOnDisk, MissingAndUnreadableFilesGiveTheirErrors) {
    try {
        // A missing file must throw errReportFileMissing with its name in the text.
        readReportFile(file("nothere.rpt"));
        ADD_FAILURE() << "no error";
    } catch (const ReportError& e) {
        EXPECT_EQ(e.number, errReportFileMissing);
        EXPECT_TRUE(e.description.contains("nothere.rpt"));
    }
    QFile bad(file("latin.rpt"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // The byte 0xE9 on its own is not valid UTF-8, so the file must be rejected rather than read
    // in some other encoding.
    bad.write("Tallyhold report 1\nTitle = Caf\xE9\n");
    bad.close();
    try {
        readReportFile(file("latin.rpt"));
        ADD_FAILURE() << "no error";
    } catch (const ReportError& e) {
        EXPECT_EQ(e.number, errReportFileInvalid);
        // The message names the file without its folder.
        EXPECT_EQ(e.description, "latin.rpt: the file is not UTF-8 text");
    }
}
