/*
 * Tests the grid's printing through grid::PrintInfo: PDF pages with header, footer and repeated
 * headings, hidden columns left out, the preview dialog's caption and page indicator, and printing
 * to the file set through ui::printToFile. The fixture adds people with keys 4 to 150 so the
 * output runs to several pages. printTo sends the grid to a PDF through a high-resolution printer
 * and returns the page count that PrintData gives.
 */
#include "GridFixture.h"

#include "PdfText.h"
#include "grid/PrintInfo.h"
#include "ui/Printing.h"

#include <QDialog>
#include <QLabel>
#include <QPrinter>

using namespace gridtest;

class PrintTest : public GridTest {
protected:
    void SetUp() override {
        // Runs the base setup first, so db is open before the rows are added.
        GridTest::SetUp();
        // Enough people for several pages.
        for (int i = 4; i <= 150; ++i)
            db->Execute("INSERT INTO People (Uniquekey, Surname, Forename, Age) VALUES (?, ?, ?, ?)",
                        {i, QStringLiteral("Person%1").arg(i), QStringLiteral("Given%1").arg(i), i % 90});
    }
    int printTo(const QString& pdf) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return grid->PrintInfo().PrintData(printer);
    }
};

TEST_F(PrintTest, PagesCarryTheHeaderFooterAndRepeatedHeadings) {
    openGrid();
    grid->Columns(QStringLiteral("Born")).setVisible(false);
    grid->Columns(QStringLiteral("Notes")).setVisible(false);
    grid::PrintInfo& info = grid->PrintInfo();
    // "\\t" is a backslash then t in the text. The text after it must appear on every page.
    info.setPageHeader(QStringLiteral("14 Dec 2026 \\tIndex supplied by O'Brien"));
    // "\\p" and "\\P" become the page number and the page count, so page 2 of 5 reads "Page 2 of 5
    // Pages.".
    info.setPageFooter(QStringLiteral("Produced by the viewer\\tPage \\p of \\P Pages.\\tRight"));
    info.setRepeatColumnHeaders(true);
    // Orientation 2 gives landscape, as the last test reads back from the printer.
    info.setOrientation(2);
    info.setMarginLeft(1200);
    info.setMarginTop(1200);
    info.setMarginRight(1200);
    info.setMarginBottom(1200);

    const QString pdf = file(QStringLiteral("people.pdf"));
    const int pages = printTo(pdf);
    ASSERT_GT(pages, 1);
    EXPECT_EQ(test::pdfPageCount(pdf), pages);
    // The extracted text separates pages with form feeds, so index p is page p + 1.
    const QStringList text = test::pdfText(pdf).split('\f');
    for (int p = 0; p < pages; ++p) {
        SCOPED_TRACE(p + 1);
        const QString page = text.value(p);
        EXPECT_TRUE(page.contains(QStringLiteral("Index supplied by O'Brien")));
        EXPECT_TRUE(page.contains(QStringLiteral("Page %1 of %2 Pages.").arg(p + 1).arg(pages)));
        EXPECT_TRUE(page.contains(QStringLiteral("Surname")));   // the headings on every page
        EXPECT_FALSE(page.contains(QStringLiteral("Born")));     // hidden columns are not printed
    }
    EXPECT_TRUE(text.value(0).contains(QStringLiteral("Abbot")));
    EXPECT_TRUE(text.value(pages - 1).contains(QStringLiteral("Person150")));

    info.setRepeatColumnHeaders(false);
    const QString once = file(QStringLiteral("once.pdf"));
    const int again = printTo(once);
    const QStringList onceText = test::pdfText(once).split('\f');
    EXPECT_TRUE(onceText.value(0).contains(QStringLiteral("Forename")));
    // Forenames in the data are "Given..." or the fixture's own names, so "Forename" on a page can
    // only be the heading. With repeating off, the heading is absent from the last page.
    EXPECT_FALSE(onceText.value(again - 1).contains(QStringLiteral("Forename")));
}

TEST_F(PrintTest, ThePreviewShowsItsCaptionAndPageIndicator) {
    openGrid();
    grid::PrintInfo& info = grid->PrintInfo();
    info.setPreviewCaption(QStringLiteral("Preview Tallyhold Published Index Viewer"));
    info.setPreviewPageOf(QStringLiteral("\\p of \\P Page(s)"));
    QDialog* preview = info.PrintPreview();
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->windowTitle(), QStringLiteral("Preview Tallyhold Published Index Viewer"));
    auto* indicator = preview->findChild<QLabel*>(QStringLiteral("PageIndicator"));
    ASSERT_TRUE(indicator);
    // The indicator is filled after the preview opens, so the test waits for it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return indicator->text().startsWith(QStringLiteral("1 of ")); }));
    EXPECT_TRUE(indicator->text().endsWith(QStringLiteral(" Page(s)")));
    // The page count must be known by then, not zero.
    EXPECT_NE(indicator->text(), QStringLiteral("1 of 0 Page(s)"));
    preview->close();
}

TEST_F(PrintTest, ItsPrinterPrintsToTheFileSetForPrints) {
    openGrid();
    const QString pdf = file(QStringLiteral("prints.pdf"));
    ui::printToFile(pdf);
    grid::PrintInfo& info = grid->PrintInfo();
    info.setOrientation(2);
    info.setPageFooter(QStringLiteral("\\tPage \\p of \\P"));
    // Without an argument, PrintData prints through the grid's own printer, which goes to the file
    // set above.
    const int pages = info.PrintData();
    // An empty name clears the print file again, so later prints don't go to this PDF.
    ui::printToFile(QString());
    ASSERT_GT(pages, 0);
    EXPECT_EQ(test::pdfPageCount(pdf), pages);
    EXPECT_TRUE(test::pdfText(pdf).contains(QStringLiteral("Page 1 of %1").arg(pages)));
    EXPECT_EQ(info.printer().pageLayout().orientation(), QPageLayout::Landscape);
}
