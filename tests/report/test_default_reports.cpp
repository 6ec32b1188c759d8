/*
 * Checks the default reports in two ways: listing and detail definitions built from a list of
 * fields are inspected directly, and default report files are written, read and printed through
 * the fixture's in-memory rows so the PDF text can be checked. The two helpers measure the room
 * across the page and the room the columns take, both in millimetres, so the listing tests can
 * assert that the columns fit. Mailing labels are written, read back with readReportFile and
 * printed, which tests the file format and the printer together.
 */
#include "ReportFixture.h"
#include "report/DefaultReports.h"
#include "report/ReportFile.h"
#include "dao/DateValue.h"

#include <QPageSize>
#include <QSizeF>
#include <gtest/gtest.h>

using namespace report;
using reporttest::ReportTest;

namespace {

// One field of each kind used here; the Binary Picture field is the one the listing and detail
// tests expect to be left out.
const QList<FieldInfo> kBirthFields = {
    {"Uniquekey", FieldKind::Number, 0},   {"Surname", FieldKind::Text, 50},   {"Forenames", FieldKind::Text, 100},
    {"Year", FieldKind::Text, 4},          {"Registered", FieldKind::Date, 0}, {"Deceased", FieldKind::YesNo, 0},
    {"Notes", FieldKind::Memo, 0},         {"Picture", FieldKind::Binary, 0},
};

// The width inside the left and right margins; in landscape the paper's height runs across the
// page, so A4 landscape with 15 mm margins on each side gives 297 − 30 = 267 mm.
double printableWidth(const ReportDefinition& d) {
    const QSizeF page = QPageSize(d.paper).size(QPageSize::Millimeter);
    return (d.orientation == QPageLayout::Landscape ? page.height() : page.width()) - d.margins.left() - d.margins.right();
}

// Adds a 2 mm gap between neighbouring columns and none after the last: four columns of 30 mm take
// 120 + 3 × 2 = 126 mm.
double columnsWidth(const ReportDefinition& d) {
    double total = 2.0 * (d.columns.size() - 1);
    for (const auto& c : d.columns) total += c.width;
    return total;
}

}  // namespace

TEST(DefaultReports, ListingHasAColumnPerFieldThatFitsThePage) {
    // The first four fields fit in portrait; the number field is expected to be right aligned, the
    // text fields left aligned, and no sort is added by default.
    const ReportDefinition few = defaultListing("Birth Certificates", "ReportBirths", kBirthFields.mid(0, 4));
    EXPECT_EQ(few.orientation, QPageLayout::Portrait);
    ASSERT_EQ(few.columns.size(), 4);
    EXPECT_EQ(few.columns[0].field, "Uniquekey");
    EXPECT_EQ(few.columns[0].align, Align::Right);
    EXPECT_EQ(few.columns[1].heading, "Surname");
    EXPECT_EQ(few.columns[1].align, Align::Left);
    EXPECT_LE(columnsWidth(few), printableWidth(few));
    EXPECT_TRUE(few.sort.isEmpty());

    QList<FieldInfo> many = kBirthFields;
    // Eight more 100-character fields make the listing too wide for portrait, so it is expected to
    // turn to landscape and still fit.
    for (int i = 1; i <= 8; ++i) many.append({QString("Witness%1").arg(i), FieldKind::Text, 100});
    const ReportDefinition wide = defaultListing("Marriages", "ReportMarriages", many);
    EXPECT_EQ(wide.orientation, QPageLayout::Landscape);
    // The count is one less than the fields because the Binary picture gets no column.
    EXPECT_EQ(wide.columns.size(), many.size() - 1);   // the picture has no column
    // The 0.01 mm allowance absorbs rounding when the column widths are shrunk to share the
    // printable width.
    EXPECT_LE(columnsWidth(wide), printableWidth(wide) + 0.01);
}

TEST(DefaultReports, DetailHasEveryFieldButPictures) {
    const ReportDefinition d = defaultDetail("Birth Certificates", "ReportBirths", kBirthFields);
    EXPECT_EQ(d.body, BodyKind::Detail);
    QStringList names;
    for (const auto& f : d.fields) names << f.field;
    EXPECT_EQ(names, QStringList({"Uniquekey", "Surname", "Forenames", "Year", "Registered", "Deceased", "Notes"}));
    EXPECT_FALSE(d.hideEmpty);
}

class DefaultReportFiles : public ReportTest {};

TEST_F(DefaultReportFiles, WrittenDefaultsReadBackAndPrint) {
    auto& q = query("ReportBirths");
    q.fields = {"Uniquekey", "Surname", "Forenames", "Year", "Registered", "Deceased", "Notes", "Picture"};
    // The QByteArray fills the Picture field, which neither layout prints; true is expected to
    // print as Yes and the date as 03/04/1881.
    q.rows = {{17, "O'BRIEN", "Mary Ann", "1881", dao::dateValue(QDate(1881, 4, 3)), true, "Baptised at St Mary", QByteArray("x")}};
    writeDefaultReport(file("cbindex.rpt"), DefaultReport::Listing, "Birth Certificates", "ReportBirths", kBirthFields);
    writeDefaultReport(file("cbdetail.rpt"), DefaultReport::Detail, "Birth Certificates", "ReportBirths", kBirthFields);

    // Each report goes to its own PDF name, so the second print cannot be mistaken for the first.
    const QString listing = printToPdf("cbindex.rpt", "index.pdf");
    for (const char* s : {"Birth Certificates", "Uniquekey", "Surname", "Forenames", "Registered", "17", "O'BRIEN", "Mary Ann",
                          "03/04/1881", "Yes", "Page 1 of 1"})
        EXPECT_TRUE(listing.contains(s)) << s << "\n" << listing.toStdString();
    const QString detail = printToPdf("cbdetail.rpt", "detail.pdf");
    for (const char* s : {"Birth Certificates", "Notes", "Baptised at St Mary", "Deceased", "Yes"}) EXPECT_TRUE(detail.contains(s)) << s << "\n" << detail.toStdString();
}

TEST_F(DefaultReportFiles, MailingLabelsPrintOneLinePerField) {
    auto& q = query("ReportAddressbook");
    q.fields = {"Reference", "Contactname", "Address1", "Address2", "Town", "Postcode"};
    q.rows = {{"R1", "Mrs O'Brien", "1 Mill Lane", QVariant(), "York", "YO1 1AA"},
              {"R2", "Mr Abbott", "2 Church St", "Upper Side", "Leeds", "LS1 1AA"}};
    const QList<FieldInfo> address = {{"Contactname", FieldKind::Text, 255}, {"Address1", FieldKind::Text, 100},
                                      {"Address2", FieldKind::Text, 100},    {"Town", FieldKind::Text, 100},
                                      {"Postcode", FieldKind::Text, 50}};
    // Labels are written with no title; the file read back must hold 3 across, 7 down, one line
    // per address field and no footer.
    writeDefaultReport(file("ablabels.rpt"), DefaultReport::Labels, QString(), "ReportAddressbook", address);
    const ReportDefinition back = readReportFile(file("ablabels.rpt"));
    EXPECT_EQ(back.body, BodyKind::Labels);
    EXPECT_EQ(back.across, 3);
    EXPECT_EQ(back.down, 7);
    EXPECT_EQ(back.lines.size(), 5);
    EXPECT_FALSE(back.footer);
    const QString text = printToPdf("ablabels.rpt");
    // Labels sit side by side, so each PDF text line joins the same line of both labels; the first
    // label's null Address2 is dropped and its Town moves up, which is why York pairs with Upper
    // Side and the first postcode with Leeds.
    const QStringList lines = text.split('\n', Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines[0].simplified(), "Mrs O'Brien Mr Abbott");
    EXPECT_EQ(lines[1].simplified(), "1 Mill Lane 2 Church St");
    EXPECT_EQ(lines[2].simplified(), "York Upper Side");
    EXPECT_EQ(lines[3].simplified(), "YO1 1AA Leeds");
}
