// The page printer: texts placed in twips land where they were put, pages break where NewPage
// says, and KillDoc prints nothing, read back from the PDF with pdftotext.

#include "PdfText.h"
#include "TestFolders.h"
#include "ui/Printing.h"

#include <QFile>
#include <QPageLayout>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// The page number is counted from the page tags pdftotext writes, so the first page is 1.
struct Word {
    int page;
    double x, y;   // points from the paper's top left
    QString text;
};

// Every word of the PDF with its page and its box's top left, through pdftotext -bbox.
QList<Word> pdfWords(const QString& pdf) {
    QProcess p;
    // pdftotext writes its HTML box listing to standard output, given as "-". If it hasn't
    // finished within 60 seconds, the list is empty, and the find below then fails.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(60000)) return {};
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    // The pattern matches either a page's opening tag or a whole word element, capturing the
    // word's left, top and text. Matches come in document order, so each word gets the count of
    // page tags seen before it.
    static const QRegularExpression item(
        QStringLiteral("<page |<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" yMax=\"[0-9.]+\">([^<]*)</word>"));
    QList<Word> words;
    int page = 0;
    for (auto it = item.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0).startsWith(QLatin1String("<page"))) ++page;
        else words.append({page, m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3)});
    }
    return words;
}

// Printing goes to pages.pdf in the test's own folder while the test runs. The empty path in
// TearDown ends that before the folder is removed.
class PagePrinterTest : public test::TempFolderTest {
protected:
    void SetUp() override {
        test::TempFolderTest::SetUp();
        pdf = file(QStringLiteral("pages.pdf"));
        ui::printToFile(pdf);
    }
    void TearDown() override {
        ui::printToFile(QString());
        test::TempFolderTest::TearDown();
    }
    QString pdf;
};

}  // namespace

TEST_F(PagePrinterTest, TextsLandAtTheirTwipsOnTheirPagesWithPageNumbers) {
    // Print starting at 0,0 moves CurrentY down by the text's height and returns CurrentX to 0.
    // Positions are twips from the printable area's top left, so 2880 twips sit 144 points in.
    // NewPage puts Y back at the top, and EndDoc starts the count again at page 1.
    ui::PagePrinter printer;
    printer.setPaperSize(ui::PagePrinter::paperA4);
    printer.setFontName(QStringLiteral("DejaVu Sans"));
    printer.setFontSize(12);
    // Expected points are this printable area's top left plus twips / 20. For "Beta", that is
    // paint.left() + 144 and paint.top() + 72.
    const QRectF paint = printer.printer().pageLayout().paintRect(QPageLayout::Point);
    EXPECT_EQ(printer.Page(), 1);
    printer.Print(QStringLiteral("Alpha"));
    EXPECT_EQ(printer.CurrentX(), 0);
    EXPECT_EQ(printer.CurrentY(), printer.TextHeight(QStringLiteral("Alpha")));
    printer.setCurrentX(2880);
    printer.setCurrentY(1440);
    printer.Print(QStringLiteral("Beta"));
    printer.NewPage();
    EXPECT_EQ(printer.Page(), 2);
    EXPECT_EQ(printer.CurrentY(), 0);
    printer.setCurrentX(1440);
    printer.setCurrentY(720);
    printer.Print(QStringLiteral("Page: %1").arg(printer.Page()));
    ASSERT_TRUE(printer.EndDoc());
    EXPECT_EQ(printer.Page(), 1);   // a new document starts at page 1

    ASSERT_EQ(test::pdfPageCount(pdf), 2);
    const struct {
        const char* text;
        int page;
        int xTwips, yTwips;
    } cases[] = {{"Alpha", 1, 0, 0}, {"Beta", 1, 2880, 1440}, {"Page:", 2, 1440, 720}, {"2", 2, -1, 720}};
    const QList<Word> words = pdfWords(pdf);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The first word with matching text is taken, and the four texts are distinct in this
        // document.
        const auto found = std::find_if(words.begin(), words.end(), [&](const Word& w) { return w.text == QLatin1String(c.text); });
        ASSERT_NE(found, words.end());
        EXPECT_EQ(found->page, c.page);
        // A word's box starts at the pen, give or take the font's side bearing and leading.
        if (c.xTwips >= 0) {
            EXPECT_NEAR(found->x, paint.left() + c.xTwips / 20.0, 2.0);
        }
        EXPECT_NEAR(found->y, paint.top() + c.yTwips / 20.0, 4.0);
    }
}

TEST_F(PagePrinterTest, KillDocPrintsNothingAndTheNextDocumentOnlyItsOwnPages) {
    ui::PagePrinter printer;
    // Three killed pages are written before KillDoc. After it, no file may exist, and the page
    // count must be back at 1.
    for (int page = 1; page <= 3; ++page) {
        printer.Print(QStringLiteral("Killed %1").arg(page));
        printer.NewPage();
    }
    printer.KillDoc();
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_EQ(printer.Page(), 1);

    // Nothing printed: no job either.
    EXPECT_TRUE(printer.EndDoc());
    EXPECT_FALSE(QFile::exists(pdf));

    printer.Print(QStringLiteral("Kept"));
    ASSERT_TRUE(printer.EndDoc());
    const QString text = test::pdfText(pdf);
    EXPECT_TRUE(text.contains(QLatin1String("Kept")));
    EXPECT_FALSE(text.contains(QLatin1String("Killed")));
    EXPECT_EQ(test::pdfPageCount(pdf), 1);
}

TEST_F(PagePrinterTest, PageSettingsGiveThePrintableAreaAndResolution) {
    ui::PagePrinter printer;
    printer.setPaperSize(ui::PagePrinter::paperA4);
    // ScaleWidth is the printable width in twips. Full A4 is 210 / 25.4 × 1440 ≈ 11906 and Letter
    // is 8.5 × 1440 = 12240, and margins keep each below those.
    const int a4Width = printer.ScaleWidth();
    EXPECT_LT(a4Width, 11906);   // 210 mm less the margins
    EXPECT_GT(a4Width, 9000);
    printer.setPaperSize(ui::PagePrinter::paperLetter);
    EXPECT_EQ(printer.PaperSize(), ui::PagePrinter::paperLetter);
    EXPECT_GT(printer.ScaleWidth(), a4Width);   // 8.5 inches against 210 mm
    EXPECT_LT(printer.ScaleWidth(), 12240);
    const int portraitHeight = printer.ScaleHeight();
    printer.setOrientation(ui::PagePrinter::landscape);
    EXPECT_EQ(printer.Orientation(), ui::PagePrinter::landscape);
    EXPECT_GT(printer.ScaleWidth(), printer.ScaleHeight());
    // Landscape swaps the sides, so the width comes within an inch (1440 twips) of the portrait
    // height, allowing for margins that differ between the sides.
    EXPECT_NEAR(printer.ScaleWidth(), portraitHeight, 1440);

    const int width = printer.TextWidth(QStringLiteral("O'Brien of Kent"));
    const struct {
        int quality;
        int dpi;
    } qualities[] = {{-1, 150}, {-2, 300}, {-3, 600}, {-4, 1200}, {0, 1200}, {-5, 1200}};   // others leave it as it was
    for (const auto& q : qualities) {
        SCOPED_TRACE(q.quality);
        printer.setPrintQuality(q.quality);
        EXPECT_EQ(printer.printer().resolution(), q.dpi);
        // Twips are twips whatever the resolution.
        EXPECT_NEAR(printer.TextWidth(QStringLiteral("O'Brien of Kent")), width, width / 20 + 15);
    }
    printer.setColorMode(ui::PagePrinter::monochrome);
    EXPECT_EQ(printer.ColorMode(), ui::PagePrinter::monochrome);
    printer.setColorMode(ui::PagePrinter::colour);
    EXPECT_EQ(printer.ColorMode(), ui::PagePrinter::colour);
}
