// The designer's page printing, printed to PDF and read back: a table of the page loop's edge
// cases, the abort question's three answers, and Exit while printing.

#include "PdfText.h"
#include "ReportDesignerFixture.h"
#include "ScriptedDialogs.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QTimer>

#include <functional>
#include <QProcess>

namespace {

using designertest::DesignerTest;
using designertest::Entry;
using printing::frmQprint;

// The text of each page of a PDF.
QStringList pages(const QString& text) {
    // Splits the extracted text into pages at form feeds and drops the empty pages at the end, so
    // the count equals the pages printed.
    QStringList p = text.split(QLatin1Char('\f'));
    while (!p.isEmpty() && p.last().trimmed().isEmpty()) p.removeLast();
    return p;
}

// The left edge, in points, of the first word of a PDF that equals the word; -1 when absent.
double leftOf(const QString& pdfPath, const QString& word) {
    // Runs pdftotext with -bbox, which prints each word with its box; gives up with -1 if it has
    // not finished after 30 seconds.
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdfPath, QStringLiteral("-")});
    if (!p.waitForFinished(30000)) return -1;
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    // Captures each word's xMin and its text, and returns the xMin of the first word that matches
    // exactly.
    const QRegularExpression re(QStringLiteral("<word xMin=\"([0-9.]+)\"[^>]*>([^<]*)</word>"));
    for (auto it = re.globalMatch(out); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(2) == word) return m.captured(1).toDouble();
    }
    return -1;
}

// Builds numbered words such as "w001 w002", each four characters and a blank, so word n ends at
// character 5n − 1.
QString words(int from, int to) {
    QStringList w;
    for (int i = from; i <= to; ++i) w << QStringLiteral("w%1").arg(i, 3, 10, QLatin1Char('0'));
    return w.join(QLatin1Char(' '));
}

// A print case: an optional seed (three rows when null), a setup on the open designer, and a check
// of the printed pages.
struct PrintCase {
    const char* name;
    std::function<void(DesignerTest&)> seed;
    std::function<void(frmQprint&)> setup;
    std::function<void(frmQprint&, const QStringList& pages)> check;
};

class ReportPrintTest : public DesignerTest {
protected:
    friend struct Cases;
    void seedEntries(const QList<Entry>& e) { seed(e); }
    void seedRows(int n) { seedCount(n); }
    // Print runs the whole print before returning; Printing_flag must be 0 again afterwards.
    QStringList printed(frmQprint& w) {
        press("Print");
        EXPECT_EQ(w.Printing_flag, 0);
        return pages(test::pdfText(pdf()));
    }
};

// Lines_per_page is text with spaces around it; trimmed, it is parsed as a number.
long linesPerPage(frmQprint& w) { return w.Lines_per_page().trimmed().toLong(); }

TEST_F(ReportPrintTest, ThePageLoopPrintsEachEdgeCase) {
    const PrintCase cases[] = {
        {"no rows: title and headings on one page, no footer", nullptr,
         [this](frmQprint& w) {
             // The records went after the designer opened; Build reads the empty table.
             dao::OpenDatabase(dataFolder() + QStringLiteral("Ruravar.mdb"))->Execute(QStringLiteral("Delete * from MasterIndex"));
             press("Build");
             w.findChild<QListWidget*>(QStringLiteral("Pagenumber"))->setCurrentRow(2);
         },
         [](frmQprint&, const QStringList& p) {
             ASSERT_EQ(p.size(), 1);
             test::expectInOrder(p[0], {QStringLiteral("Master Index"), QStringLiteral("Surname"), QStringLiteral("Forename")});
             EXPECT_FALSE(p[0].contains(QStringLiteral("Page:")));
         }},
        {"a footer on the last page, none without page numbers", nullptr,
         [](frmQprint& w) { w.findChild<QListWidget*>(QStringLiteral("Pagenumber"))->setCurrentRow(1); },
         [](frmQprint&, const QStringList& p) {
             ASSERT_EQ(p.size(), 1);
             test::expectInOrder(p[0], {QStringLiteral("Surname0001"), QStringLiteral("Surname0003"), QStringLiteral("Page: 1")});
         }},
        {"no page numbers: nothing at the foot", nullptr, [](frmQprint&) {},
         [](frmQprint&, const QStringList& p) {
             ASSERT_EQ(p.size(), 1);
             EXPECT_FALSE(p[0].contains(QStringLiteral("Page")));
         }},
        {"an empty title: no title line", nullptr, [](frmQprint& w) { w.Gd()->setCaption(QString()); },
         [](frmQprint&, const QStringList& p) {
             ASSERT_EQ(p.size(), 1);
             EXPECT_FALSE(p[0].contains(QStringLiteral("Master Index")));
             EXPECT_TRUE(p[0].trimmed().startsWith(QStringLiteral("Surname")));
         }},
        {"zero allowed lines: no cell text, the rows still advance", nullptr,
         [](frmQprint& w) { w.Gd()->setRowHeight(45); },
         [](frmQprint&, const QStringList& p) {
             ASSERT_EQ(p.size(), 1);
             EXPECT_TRUE(p[0].contains(QStringLiteral("Forename")));
             EXPECT_FALSE(p[0].contains(QStringLiteral("Surname0001")));
         }},
        {"a column beyond the limit prints nothing, one crossing it is clipped", nullptr,
         [this](frmQprint& w) {
             build({QStringLiteral("Surname"), QStringLiteral("Forename"), QStringLiteral("Year")});
             const int limit = w.Print_limit();
             // Surname ends 100 twips short of the limit; Forename crosses it and is clipped to
             // those 100 twips; Year lies beyond it.
             w.Gd()->Columns(1).setWidth(limit - 567 - 2 - 100);
             w.Gd()->Columns(2).setWidth(1500);
         },
         [](frmQprint&, const QStringList& p) {
             ASSERT_EQ(p.size(), 1);
             EXPECT_TRUE(p[0].contains(QStringLiteral("Surname0001")));
             EXPECT_FALSE(p[0].contains(QStringLiteral("Ann")));
             EXPECT_FALSE(p[0].contains(QStringLiteral("Forename")));
             EXPECT_FALSE(p[0].contains(QStringLiteral("Year")));
             EXPECT_FALSE(p[0].contains(QStringLiteral("1881")));
         }},
    };
    for (const PrintCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The PDF is removed first so that a file from an earlier case cannot satisfy the checks.
        QFile::remove(pdf());
        // Each case on a fresh data folder's master index of three entries, or none.
        {
            auto db = dao::OpenDatabase(dataFolder() + QStringLiteral("Ruravar.mdb"));
            db->Execute(QStringLiteral("Delete * from MasterIndex"));
        }
        if (c.seed) c.seed(*this);
        else seedRows(3);
        auto& w = open();
        // A case with its own seed may leave the designer closed; such a case is skipped. No case
        // here has one.
        if (c.seed && !w.isVisible()) continue;
        c.setup(w);
        c.check(w, printed(w));
    }
}

// A design of one wide column over a text field: the cell rules of wrapping and line breaks.
TEST_F(ReportPrintTest, CellTextFollowsTheLineRules) {
    struct CellCase {
        const char* name;
        QString place;
        bool ignoreBreaks;
        int lines;          // row height in lines of the cell font
        int width;          // of the Place column, twips
        int alignment;
        bool wrap;          // the column's word wrap, for the rules that keep line breaks
        QStringList present;
        QStringList absent;
        std::function<void(const QString& page)> more;
    };
    const CellCase cases[] = {
        {"CR/LF ignored, one line: both parts on one line", QStringLiteral("Line one\r\nLine two"), true, 1, 6000, 0, false,
         {QStringLiteral("Line one Line two")}, {}, nullptr},
        {"CR/LF kept, one line: only the part before the break", QStringLiteral("Line one\r\nLine two"), false, 1, 6000, 0, false,
         {QStringLiteral("Line one")}, {QStringLiteral("Line two")}, nullptr},
        {"CR/LF kept, two lines: each part on its line", QStringLiteral("Line one\r\nLine two"), false, 2, 6000, 0, false,
         {QStringLiteral("Line one"), QStringLiteral("Line two")}, {QStringLiteral("Line one Line two")}, nullptr},
        {"words wrapped over the allowed lines, the rest dropped", words(1, 30), true, 2, 2000, 0, false,
         {QStringLiteral("w001")}, {QStringLiteral("w030")}, nullptr},
        {"a text too wide is cut, and right-aligned it ends at the column's edge", QStringLiteral("Abcdefghijklmnopqrstuvwxyz"), true, 1, 900,
         1, false, {QStringLiteral("Abc")}, {QStringLiteral("xyz")}, nullptr},
        {"CR/LF kept, word wrap on: a line that reaches the width breaks after its last blank",
         QStringLiteral("Alpha Bravo Charlie Delta"), false, 3, 0, 0, true,
         {QStringLiteral("Alpha Bravo"), QStringLiteral("Charlie")}, {QStringLiteral("Bravo Charlie"), QStringLiteral("Charl\n")}, nullptr},
        {"CR/LF kept, word wrap off: the rest of a line that reaches the width is dropped",
         QStringLiteral("Alpha Bravo Charlie Delta\r\nEcho"), false, 3, 0, 0, false,
         {QStringLiteral("Echo")}, {QStringLiteral("Delta")}, nullptr},
    };
    for (const CellCase& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(pdf());
        {
            auto db = dao::OpenDatabase(dataFolder() + QStringLiteral("Ruravar.mdb"));
            db->Execute(QStringLiteral("Delete * from MasterIndex"));
        }
        // At most 255 characters of the place are stored.
        seedEntries({{QStringLiteral("Smith"), QStringLiteral("Ann"), QStringLiteral("1881"), c.place.left(255)}});
        auto& w = open();
        build({QStringLiteral("Place")});
        w.findChild<QCheckBox*>(QStringLiteral("chkNOCRLF"))->setChecked(c.ignoreBreaks);
        // The printer takes the Normal style's font so that the widths and heights below are
        // measured in the cell font.
        w.Printer().setFont(w.Gd()->Styles(QStringLiteral("Normal")).Font());
        // A width of 0: as wide as "Alpha Bravo Ch", so that the line reaches it inside "Charlie".
        w.Gd()->Columns(1).setWidth(c.width ? c.width : w.Printer().TextWidth(QStringLiteral("Alpha Bravo Ch")));
        w.Gd()->Columns(1).setAlignment(c.alignment);
        w.Gd()->Columns(1).setWrapText(c.wrap);
        // The row height is a whole number of lines of the cell font, which sets how many lines
        // each cell may print.
        w.Gd()->setRowHeight(w.Printer().TextHeight(QStringLiteral("TEST")) * c.lines);
        const QStringList p = printed(w);
        ASSERT_EQ(p.size(), 1);
        for (const QString& s : c.present) EXPECT_TRUE(p[0].contains(s)) << s.toStdString() << "\n" << p[0].toStdString();
        for (const QString& s : c.absent) EXPECT_FALSE(p[0].contains(s)) << s.toStdString() << "\n" << p[0].toStdString();
        if (c.more) c.more(p[0]);
    }
}

TEST_F(ReportPrintTest, RowsFillAPageExactlyAndTheNextStartsAnother) {
    seedRows(1);
    auto& w = open();
    w.findChild<QListWidget*>(QStringLiteral("Pagenumber"))->setCurrentRow(3);
    // One more row than Lines_per_page fills a page, so perPage is the row count that fills page
    // one exactly.
    const long perPage = linesPerPage(w) + 1;
    ASSERT_GT(perPage, 5);
    for (long extra : {0L, 1L}) {
        SCOPED_TRACE(extra);
        {
            auto db = dao::OpenDatabase(dataFolder() + QStringLiteral("Ruravar.mdb"));
            db->Execute(QStringLiteral("Delete * from MasterIndex"));
        }
        // First exactly a page of rows, then one row more, which must start a second page.
        seedRows(static_cast<int>(perPage + extra));
        auto& d = open();
        d.findChild<QListWidget*>(QStringLiteral("Pagenumber"))->setCurrentRow(3);
        const QStringList p = printed(d);
        ASSERT_EQ(p.size(), extra ? 2 : 1);
        // Rows are named Surname0001 upwards; with no extra row the page's last row,
        // Surname{perPage}, is on page one.
        EXPECT_TRUE(p[0].contains(QStringLiteral("Surname%1").arg(perPage, 4, 10, QLatin1Char('0'))) == !extra || extra);
        EXPECT_TRUE(p[0].contains(QStringLiteral("Page: 1")));
        if (extra) {
            // The second page repeats the title and headings.
            test::expectInOrder(p[1], {QStringLiteral("Master Index"), QStringLiteral("Surname"),
                                       QStringLiteral("Surname%1").arg(perPage + 1, 4, 10, QLatin1Char('0')), QStringLiteral("Page: 2")});
            EXPECT_FALSE(p[1].contains(QStringLiteral("Surname0001")));
        }
    }
}

TEST_F(ReportPrintTest, WhenNoRowFitsEveryRecordHasAPageOfItsOwn) {
    seedRows(2);
    auto& w = open();
    // A row as tall as the printable height leaves Lines_per_page negative.
    w.Gd()->setRowHeight(w.Printer().ScaleHeight());
    ASSERT_LT(linesPerPage(w), 0);
    const QStringList p = printed(w);
    // The first page has only the headings, then each of the two records gets a page of its own:
    // three pages.
    ASSERT_EQ(p.size(), 3);
    EXPECT_FALSE(p[0].contains(QStringLiteral("Surname0001")));
    EXPECT_TRUE(p[0].contains(QStringLiteral("Forename")));
    EXPECT_TRUE(p[1].contains(QStringLiteral("Surname0001")));
    EXPECT_TRUE(p[2].contains(QStringLiteral("Surname0002")));
}

TEST_F(ReportPrintTest, AHeadingWrapsOverTheHeadingLines) {
    seedRows(1);
    auto& w = open();
    w.Gd()->Columns(1).setCaption(QStringLiteral("Family surname"));
    w.Printer().setFont(w.Gd()->Styles(QStringLiteral("Heading")).Font());
    // The column is 100 twips narrower than the heading text in the Heading font, so the heading
    // cannot fit on one line.
    w.Gd()->Columns(1).setWidth(w.Printer().TextWidth(QStringLiteral("Family surname")) - 100);
    struct Case { int lines; QStringList present; QStringList absent; };
    for (const Case& c : {Case{2, {QStringLiteral("Family"), QStringLiteral("surname")}, {QStringLiteral("Family surname")}},
                          Case{1, {QStringLiteral("Family surna")}, {QStringLiteral("Family surname")}}}) {
        SCOPED_TRACE(c.lines);
        w.Gd()->setHeadLines(c.lines);
        const QStringList p = printed(w);
        ASSERT_EQ(p.size(), 1);
        for (const QString& s : c.present) EXPECT_TRUE(p[0].contains(s)) << p[0].toStdString();
        for (const QString& s : c.absent) EXPECT_FALSE(p[0].contains(s)) << p[0].toStdString();
    }
}

TEST_F(ReportPrintTest, ThePageNumberStandsWhereItsListSays) {
    seedRows(1);
    auto& w = open();
    QList<double> lefts;
    double cells = -1;
    // Pagenumber rows 1, 2 and 3 place the page number left, centred and right; the left edge of
    // "Page:" is read from each PDF.
    for (int position : {1, 2, 3}) {
        w.findChild<QListWidget*>(QStringLiteral("Pagenumber"))->setCurrentRow(position);
        const QStringList p = printed(w);
        ASSERT_EQ(p.size(), 1);
        EXPECT_TRUE(p[0].contains(QStringLiteral("Page: 1")));
        lefts << leftOf(pdf(), QStringLiteral("Page:"));
        cells = leftOf(pdf(), QStringLiteral("Surname0001"));
    }
    // Left at the left margin, where the first column's cells start; centred in the band from the
    // left margin to the printable area's right edge; right against that edge.
    const double pageWidth = w.Printer().ScaleWidth() / 20.0;   // points
    const double margin = 567 / 20.0;
    ASSERT_GE(lefts[0], 0);
    EXPECT_NEAR(lefts[0], cells, 1.0);
    // The left-placed number starts at the left margin, so taking the margin away gives the
    // printable area's left edge.
    const double origin = lefts[0] - margin;   // the printable area's left edge on the paper
    // The right-placed number ends at the printable right edge, so that edge minus its start is
    // the text's width.
    const double width = origin + pageWidth - lefts[2];   // of "Page: 1", placed right
    // Centred means the text's middle lies halfway along the band from the left margin to the
    // right edge.
    EXPECT_NEAR(lefts[1], origin + margin + (pageWidth - margin) / 2 - width / 2, 1.0);
    EXPECT_GT(width, 10.0);
    EXPECT_LT(width, 60.0);
}

// The Print button pressed while the third page is being composed.
TEST_F(ReportPrintTest, AbortYesPrintsThePagesSoFarCancelNothingNoEverything) {
    seedRows(1);
    open().findChild<QListWidget*>(QStringLiteral("Pagenumber"))->setCurrentRow(2);
    // The rows per page are measured on a first designer, and then four pages of rows are seeded.
    const long perPage = linesPerPage(designer()) + 1;
    {
        auto db = dao::OpenDatabase(dataFolder() + QStringLiteral("Ruravar.mdb"));
        db->Execute(QStringLiteral("Delete * from MasterIndex"));
    }
    seedRows(static_cast<int>(perPage * 4));
    struct Case { ui::Answer answer; int pages; const char* status; };
    for (const Case& c : {Case{ui::Answer::Yes, 3, "Printing has finished ...."}, Case{ui::Answer::Cancel, 0, "Printing has finished ...."},
                          Case{ui::Answer::No, 4, "Printing has finished ...."}}) {
        SCOPED_TRACE(int(c.answer));
        QFile::remove(pdf());
        auto& w = open();
        w.findChild<QListWidget*>(QStringLiteral("Pagenumber"))->setCurrentRow(2);
        dialogs().answerNext(c.answer);
        bool pressed = false;
        QTimer watch;
        // A zero-interval timer runs during the printing loop's event handling; when the status
        // shows page 3 it presses Print again, which asks whether to abort.
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (!pressed && panel(1) == QStringLiteral("Printing page  3")) {
                pressed = true;
                press("Print");
            }
        });
        watch.start(0);
        press("Print");
        watch.stop();
        EXPECT_TRUE(pressed);
        ASSERT_FALSE(dialogs().shown().empty());
        EXPECT_EQ(dialogs().shown().back().text, QStringLiteral("Are you sure?"));
        EXPECT_EQ(dialogs().shown().back().title, QStringLiteral("Abort Printing"));
        EXPECT_EQ(dialogs().shown().back().buttons, ui::Buttons::YesNoCancel);
        EXPECT_EQ(panel(1), QString::fromLatin1(c.status));
        EXPECT_EQ(button("Print")->text(), QStringLiteral("Start Printing"));
        if (c.pages == 0) {
            EXPECT_FALSE(QFile::exists(pdf()));
            continue;
        }
        const QStringList p = pages(test::pdfText(pdf()));
        ASSERT_EQ(p.size(), c.pages);
        EXPECT_TRUE(p[1].contains(QStringLiteral("Page: 2")));
        // After Yes the unfinished last page has no footer.
        EXPECT_EQ(p.last().contains(QStringLiteral("Page: %1").arg(c.pages)), c.answer == ui::Answer::No);
        dialogs().clearShown();
    }
}

// Exit and the close box while printing stop printing, keep the pages so far, and close the window
// once the loop has ended.
TEST_F(ReportPrintTest, ExitWhilePrintingStopsThenCloses) {
    seedRows(1);
    // Three pages of rows, so printing is still running when page 2 starts.
    const long perPage = linesPerPage(open()) + 1;
    {
        auto db = dao::OpenDatabase(dataFolder() + QStringLiteral("Ruravar.mdb"));
        db->Execute(QStringLiteral("Delete * from MasterIndex"));
    }
    seedRows(static_cast<int>(perPage * 3));
    for (bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox);
        QFile::remove(pdf());
        auto& w = open();
        bool pressed = false;
        bool visibleWhenPressed = false;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (!pressed && panel(1) == QStringLiteral("Printing page  2")) {
                pressed = true;
                // The close box or Exit is used while the print loop is still running, and the
                // window must still be visible at that moment.
                if (closeBox) w.close();
                else press("Exit");
                visibleWhenPressed = w.isVisible();
            }
        });
        watch.start(0);
        press("Print");
        watch.stop();
        EXPECT_TRUE(pressed);
        EXPECT_TRUE(visibleWhenPressed);   // still open under the running loop
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(w.result(), QDialog::Rejected);
        // The pages printed before the stop are kept: two pages, and no box is asked.
        EXPECT_EQ(pages(test::pdfText(pdf())).size(), 2);
        EXPECT_TRUE(dialogs().shown().empty());
    }
}

}  // namespace

namespace {

// A memo cell prints at most its first 500 characters: w001 to w100 of 120 five-character words.
TEST_F(ReportPrintTest, ACellPrintsAtMostItsFirst500Characters) {
    {
        auto db = dao::OpenDatabase(dataFolder() + QStringLiteral("GenGedcom.mdb"));
        auto rs = db->OpenRecordset(QStringLiteral("Gedcom"), dao::dbOpenDynaset);
        rs->AddNew();
        rs->Fields(QStringLiteral("Surname")) = QStringLiteral("O'Brien");
        // 120 five-character words make about 600 characters, more than the 500 a cell may print.
        rs->Fields(QStringLiteral("Notes")) = words(1, 120);
        rs->Fields(QStringLiteral("Uniquekey")) = 1;
        rs->Update();
    }
    auto& w = open(QStringLiteral("GD"));
    build({QStringLiteral("Notes")});
    // 9000 twips wide and 20 lines high, so the cell's space is not what cuts the text.
    w.Gd()->Columns(1).setWidth(9000);
    w.Printer().setFont(w.Gd()->Styles(QStringLiteral("Normal")).Font());
    w.Gd()->setRowHeight(w.Printer().TextHeight(QStringLiteral("TEST")) * 20);
    const QStringList p = printed(w);
    ASSERT_EQ(p.size(), 1);
    // 100 words of 5 characters end within the first 500 characters, so w100 prints and w101 does
    // not.
    EXPECT_TRUE(p[0].contains(QStringLiteral("w100"))) << p[0].toStdString();
    EXPECT_FALSE(p[0].contains(QStringLiteral("w101")));
    EXPECT_TRUE(p[0].contains(QStringLiteral("w001")));
}

}  // namespace

namespace {

// Start Print that reaches no printer says so in a box naming the printer and why, and the status
// does not say that printing finished.
TEST_F(ReportPrintTest, APrintThatFailsNamesThePrinterAndWhy) {
    seedRows(3);
    // A file inside a folder that does not exist, so it cannot be written.
    const QString unwritable = file(QStringLiteral("no such folder/report.pdf"));
    struct Case {
        const char* name;
        QString target;   // the file printed into; empty for the system's default printer
        QString text;
    };
    std::vector<Case> cases = {{"a file that cannot be written", unwritable,
                                QStringLiteral("The pages could not be printed on the file '") + unwritable +
                                    QStringLiteral("': the file could not be written.")}};
    // The default-printer case is added only on a machine with no printers.
    if (QPrinterInfo::availablePrinters().isEmpty())   // a machine with a printer would print on it
        cases.push_back({"no printer set up", QString(),
                         QStringLiteral("The pages could not be printed on the default printer: no printer is set up on this computer.")});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Sends the print into the given file; an empty target means the system's default printer.
        ui::printToFile(c.target);
        frmQprint& w = open();
        dialogs().clearShown();
        dialogs().answerNext(ui::Answer::OK);
        press("Print");
        ASSERT_EQ(dialogs().shown().size(), 1u);
        EXPECT_EQ(dialogs().shown()[0].text, c.text);
        EXPECT_EQ(dialogs().shown()[0].title, w.windowTitle());
        EXPECT_EQ(dialogs().shown()[0].icon, ui::Icon::Critical);
        EXPECT_EQ(panel(1), QStringLiteral("Printing has failed ...."));
        EXPECT_EQ(button("Print")->text(), QStringLiteral("Start Printing"));
        // The failed print must not have created the file.
        EXPECT_FALSE(QFileInfo::exists(unwritable));
    }
}

}  // namespace
