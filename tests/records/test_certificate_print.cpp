// The certificate windows' Print menu: every report item of every window printing its report file
// for the current, all and the displayed records (read back from the PDF it prints), the record
// type's data file, title and top margin set on every print, a new record that is no record, a
// missing report query, the starting check marks, and Print Form.

#include "CertificateFixture.h"
#include "PdfText.h"
#include "SelectDialog.h"
#include "WhenModal.h"
#include "core/Printrec.h"
#include "dao/Constants.h"
#include "dao/QueryDef.h"
#include "report/Report.h"
#include "ui/Printing.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>

namespace certstest {
namespace {

// The report field of the record type's row that each item prints, by window, as its Print menu
// says; DCertUK's two certificate items print the opposite fields from the others.
struct ItemReport {
    // Prints every report of the certificate windows to PDF files and reads the text back to check
    // which records each print holds. It also checks the report component's settings and the
    // messages shown. expectedReports maps each window's object name to its Print menu items and
    // to the control-row field naming each item's report file. CertPrintTest::print points the
    // report component's printer at a fresh PDF, scripts the modal print dialog to choose the
    // records and press a button, then triggers the item. controlField positions the control
    // recordset on a form code's row and reads one field from it.
    const char* item;
    const char* field;
};
struct WindowReports {
    const char* window;
    std::vector<ItemReport> items;
};
// Rows are found by the open window's object name, so several form codes opening the same window
// are checked against the same row.
const std::vector<WindowReports>& expectedReports() {
    static const std::vector<WindowReports> table = {
        {"BCertUK", {{"Menprtindex", "Indexreport"}, {"Menprtcert", "Specialreport"}, {"Menprtdetail", "Detailreport"}}},
        {"BCertIRE", {{"Menprtindex", "Indexreport"}, {"Menprtcert", "Specialreport"}, {"Menprtdetail", "Detailreport"}}},
        {"MCertUK", {{"Menprtindex", "Indexreport"}, {"Menprtcert", "Specialreport"}, {"Menprtdetail", "Detailreport"}}},
        {"BCertSCO", {{"Menprtindex", "Indexreport"}, {"Menprtdetail", "Detailreport"}, {"Menprtcert", "Specialreport"}}},
        {"MCertSCO", {{"Menprtindex", "Indexreport"}, {"Menprtcert", "Specialreport"}, {"Menprtdetail", "Detailreport"}}},
        {"DCertSCO", {{"Menprtindex", "Indexreport"}, {"Menprtdetail", "Specialreport"}, {"Menprtcert", "Detailreport"}}},
        {"DCertIRE",
         {{"Menprtindex", "Indexreport"}, {"Menprtdetail", "Specialreport"}, {"Menprtcert", "Detailreport"},
          {"Menprtspecial", "Otherreport"}, {"Menprtspecial1", "Fifthreport"}}},
        {"DCertUK",
         {{"Menprtindex", "Indexreport"}, {"Menprtdetail", "Detailreport"}, {"Menprtcert", "Specialreport"},
          {"Menprtspecial", "Otherreport"}, {"Menprtspecial1", "Fifthreport"}}},
        {"frmBanns", {{"Menprtindex", "Indexreport"}, {"Menprtdetail", "Detailreport"}}},
        {"frmparmar", {{"Menprtindex", "Indexreport"}, {"Menprtdetail", "Detailreport"}}},
    };
    return table;
}

class CertPrintTest : public CertCommandTest {
protected:
    // Clears the print-to-file target that Print Form sets, so it does not carry into later tests.
    void TearDown() override {
        ui::printToFile(QString());
        CertCommandTest::TearDown();
    }
    struct Choice {
        const char* records = "optCURRENTRECORD";   // "optCURRENTRECORD", "optALLRECORD", "optQUERY"
        const char* button = "cmdPRINT";
    };
    // Chooses the item and answers the print dialog, printing to a PDF through the printer.
    QString print(const QString& item, const Choice& c) {
        // A counter gives each print its own file, so a print that writes nothing leaves no
        // earlier PDF to be mistaken for it.
        const QString pdf = file(QStringLiteral("print%1.pdf").arg(++m_prints));
        QPrinter& printer = window().Report().printer();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        // Registered before the trigger because the Printrec dialog is modal; the records option
        // and printer output are both clicked before the chosen button.
        test::whenModal<core::Printrec>([=](core::Printrec* d) {
            d->findChild<QRadioButton*>(c.records)->click();
            d->findChild<QRadioButton*>("optPRINTER")->click();
            d->findChild<QPushButton*>(c.button)->click();
        });
        window().findChild<QAction*>(item)->trigger();
        return pdf;
    }
    QString controlField(const QString& code, const char* field) {
        // Moves rsControl onto the code's row; the field read that follows depends on this step
        // coming first.
        mod().Find_control_row(code);
        return mod().rsControl->Fields(QLatin1String(field)).Value().toString().trimmed();
    }
    int m_prints = 0;
};

}  // namespace

TEST_F(CertPrintTest, EveryItemPrintsItsReportForTheCurrentAllAndDisplayedRecords) {
    for (const CodeSurname& c : kCertificateCodes) {
        SCOPED_TRACE(c.code);
        seed(c.code, c.surname, {"Abbott", "O'Brien", "Carter"});
        open(c.code);
        // The displayed records: a selection with an ordering of its own.
        test::answerSelectNext(QStringLiteral("Where %1 <> 'Carter' Order by %1 DESC").arg(c.surname));
        // The selection drops Carter and sorts descending, so the displayed records are O'Brien
        // then Abbott and the current record is O'Brien.
        window().findChild<QAction*>("Mensearch")->trigger();
        ASSERT_EQ(current(c.surname), "O'Brien");
        const WindowReports* expected = nullptr;
        for (const WindowReports& w : expectedReports())
            if (QLatin1String(w.window) == window().objectName()) expected = &w;
        ASSERT_NE(expected, nullptr);
        int printed = 0;
        for (const ItemReport& item : expected->items) {
            SCOPED_TRACE(item.item);
            QAction* a = window().findChild<QAction*>(item.item);
            ASSERT_NE(a, nullptr);
            // A hidden item is allowed only for BC's certificate; it is skipped and not counted.
            if (!a->isVisible()) {
                // Parish marriages from 1837 print no certificate.
                EXPECT_EQ(QLatin1String(c.code), QLatin1String("BC"));
                EXPECT_EQ(QLatin1String(item.item), QLatin1String("Menprtcert"));
                continue;
            }
            // The report file of each item is the one named in the record type's control row,
            // trimmed of padding.
            const QString reportFile = controlField(c.code, item.field);
            ASSERT_FALSE(reportFile.isEmpty());
            const QString one = test::pdfText(print(item.item, {"optCURRENTRECORD"}));
            EXPECT_EQ(window().Report().ReportFileName.trimmed(), reportFile);
            // After a print, the item just used is checked, and every other item is neither
            // checkable nor checked.
            EXPECT_TRUE(a->isChecked());
            // Only the chosen report is marked; the others show no box for a mark.
            for (QAction* other : window().findChild<QMenu*>("Menprint")->actions())
                if (other != a) { EXPECT_FALSE(other->isCheckable() || other->isChecked()) << other->text().toStdString(); }
            EXPECT_TRUE(one.contains("O'Brien")) << one.toStdString();
            EXPECT_FALSE(one.contains("Abbott"));
            EXPECT_FALSE(one.contains("Carter"));
            // All records ignores the selection, while the displayed records keep both its filter
            // and its descending order.
            const QString all = test::pdfText(print(item.item, {"optALLRECORD"}));
            for (const char* name : {"Abbott", "O'Brien", "Carter"}) EXPECT_TRUE(all.contains(name)) << name;
            const QString shown = test::pdfText(print(item.item, {"optQUERY"}));
            test::expectInOrder(shown, {"O'Brien", "Abbott"});
            EXPECT_FALSE(shown.contains("Carter"));
            ++printed;
        }
        // BC prints one item fewer than its window's row lists, because its certificate item is
        // hidden.
        EXPECT_EQ(printed, QLatin1String(c.code) == QLatin1String("BC") ? 2 : static_cast<int>(expected->items.size()));
        EXPECT_TRUE(dialogs().shown().empty());
        // Each print sets the top margin and takes the title from the control row's Description.
        EXPECT_EQ(window().Report().MarginTop, 1134);
        EXPECT_EQ(window().Report().WindowTitle, controlField(c.code, "Description"));
        closeWindow();
    }
}

TEST_F(CertPrintTest, CertificateOnlyOfTheDeathCertificatesPrintsItsOwnFile) {
    struct Case {
        const char* code;
        const char* item;
        const char* file;
    };
    // The Certificate Only item of each death form prints its own report file, compared here
    // without trimming.
    const Case cases[] = {{"CD", "Menprtdetail", "CDct.rpt"}, {"SD", "Menprtdetail", "SDct.rpt"}, {"ID", "Menprtdetail", "IDct.rpt"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        seed(c.code, "Surname", {"O'Brien"});
        open(c.code);
        EXPECT_EQ(window().findChild<QAction*>(c.item)->text(), "Certificate Only");
        const QString text = test::pdfText(print(c.item, {"optCURRENTRECORD"}));
        EXPECT_EQ(window().Report().ReportFileName, c.file);
        EXPECT_TRUE(text.contains("O'Brien"));
        closeWindow();
    }
}

TEST_F(CertPrintTest, DisplayedRecordsWithoutASelectionAreAllRecords) {
    seed("SB", "Surname", {"Abbott", "O'Brien"});
    open("SB");
    const QString text = test::pdfText(print("Menprtindex", {"optQUERY"}));
    for (const char* name : {"Abbott", "O'Brien"}) EXPECT_TRUE(text.contains(name)) << name;
    // With no selection made, the displayed choice prints every record, and Printrec_displayed
    // stays 0.
    EXPECT_EQ(mod().print.Printrec_displayed, 0);
}

TEST_F(CertPrintTest, ANewRecordIsNoRecordAndNothingPrints) {
    // An empty table starts a new record; MCertUK gives it a key at once, but it is not stored.
    for (const char* code : {"CB", "CM"}) {
        SCOPED_TRACE(code);
        open(code);
        // An empty table leaves the window adding a new record, so printing the current record
        // must be refused.
        ASSERT_EQ(window().Data1()->Recordset()->EditMode(), dao::dbEditAdd);
        auto db = database(code);
        // The report query's SQL is saved here to show that a refused print leaves it unchanged.
        const QString before = db->QueryDefs("Report" + table(code)).SQL();
        dialogs().answerNext(ui::Answer::OK);
        const QString pdf = print("Menprtindex", {"optCURRENTRECORD"});
        ASSERT_EQ(dialogs().shown().size(), 1u);
        EXPECT_EQ(dialogs().shown()[0].text, "No Record Selected");
        EXPECT_EQ(dialogs().shown()[0].title, "Print Request in error");
        EXPECT_FALSE(QFile::exists(pdf));
        EXPECT_EQ(database(code)->QueryDefs("Report" + table(code)).SQL(), before);
        dialogs().clearShown();
        closeWindow();
    }
}

TEST_F(CertPrintTest, EachPrintGivesTheComponentThisWindowsDatabaseAndTitle) {
    seed("CB", "Surname", {"O'Brien"});
    seed("SB", "Surname", {"Abbott"});
    open("SB");
    // Another record type printed last, and the Print menu opened while a box holds an edit: the
    // menu leaves the component as it was, the print sets it.
    window().Report().DataFiles(0) = dataFolder() + "Gencivil.mdb";
    window().Report().WindowTitle = "Other";
    window().Report().MarginTop = 0;
    typeInto(boxOf("Forename"), "x");
    QMenu* menu = window().findChild<QMenu*>("Menprint");
    // Emitting aboutToShow runs the menu's own handler as if the user had opened it.
    emit menu->aboutToShow();
    EXPECT_EQ(window().Report().WindowTitle, "Other");
    const QString text = test::pdfText(print("Menprtindex", {"optALLRECORD"}));
    EXPECT_TRUE(text.contains("Abbott"));
    EXPECT_FALSE(text.contains("O'Brien"));
    // The print must replace the other data file and title with this window's own, whatever was
    // set before.
    EXPECT_EQ(window().Report().DataFiles(0), window().Data1()->DatabaseName());
    EXPECT_EQ(window().Report().WindowTitle, controlField("SB", "Description"));
    dialogs().allowUnscripted();
}

TEST_F(CertPrintTest, AMissingReportQueryIsReportedAndNothingPrints) {
    seed("PZ", "Surname", {"O'Brien"});
    // The report query is deleted before the window opens, so the print must fail with a message
    // naming ReportBanns.
    database("PZ")->QueryDefs().Delete("Report" + table("PZ"));
    open("PZ");
    dialogs().answerNext(ui::Answer::OK);
    const QString pdf = print("Menprtdetail", {"optALLRECORD"});
    ASSERT_EQ(dialogs().shown().size(), 1u);
    EXPECT_EQ(dialogs().shown()[0].title, "Print Request Error");
    EXPECT_TRUE(dialogs().shown()[0].text.contains("ReportBanns")) << dialogs().shown()[0].text.toStdString();
    EXPECT_FALSE(QFile::exists(pdf));
}

TEST_F(CertPrintTest, CancelPrintsNothing) {
    seed("IB", "Surname", {"O'Brien"});
    open("IB");
    // Cancel prints nothing, yet the item stays marked as chosen.
    const QString pdf = print("Menprtcert", {"optALLRECORD", "cmdCANCEL"});
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_TRUE(window().findChild<QAction*>("Menprtcert")->isChecked());
}

TEST_F(CertPrintTest, PrintMenusAndTheirStartingMarks) {
    struct Case {
        const char* code;
        QStringList items;     // in menu order, visible ones
        const char* checked;   // the item checked on opening, if any
    };
    // Visible items are listed in menu order: BC and BB have no certificate item, only CD among
    // these codes lists the two special items, and only SB and SM open with an item already
    // checked.
    const Case cases[] = {
        {"CB", {"Menprtindex", "Menprtcert", "Menprtdetail", "Mendesign", "Menprintform"}, nullptr},
        {"IB", {"Menprtindex", "Menprtcert", "Menprtdetail", "Mendesign", "Menprintform"}, nullptr},
        {"BC", {"Menprtindex", "Menprtdetail", "Mendesign", "Menprintform"}, nullptr},
        {"SB", {"Menprtindex", "Menprtdetail", "Menprtcert", "Mendesign", "Menprintform"}, "Menprtindex"},
        {"SM", {"Menprtindex", "Menprtcert", "Menprtdetail", "Mendesign", "Menprintform"}, "Menprtindex"},
        {"CD", {"Menprtindex", "Menprtdetail", "Menprtcert", "Menprtspecial", "Menprtspecial1", "Mendesign", "Menprintform"}, nullptr},
        {"BB", {"Menprtindex", "Menprtdetail", "Mendesign", "Menprintform"}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        open(c.code);
        QStringList items;
        QString checked;
        for (QAction* a : window().findChild<QMenu*>("Menprint")->actions()) {
            if (!a->isVisible() || a->isSeparator()) continue;
            items << a->objectName();
            if (a->isChecked()) checked = a->objectName();
        }
        EXPECT_EQ(items, c.items);
        EXPECT_EQ(checked, c.checked ? QString(c.checked) : QString());
        closeWindow();
    }
}

TEST_F(CertPrintTest, PrintFormAsksThenPrintsTheWindow) {
    seed("CB", "Surname", {"O'Brien"});
    open("CB");
    const QString pdf = file("form.pdf");
    ui::printToFile(pdf);
    // The first run is cancelled at the printer-ready question and must leave no file; the second
    // is confirmed and must print the window as one page.
    dialogs().answerNext(ui::Answer::Cancel);
    window().findChild<QAction*>("Menprintform")->trigger();
    EXPECT_FALSE(QFile::exists(pdf));
    dialogs().answerNext(ui::Answer::OK);
    window().findChild<QAction*>("Menprintform")->trigger();
    // Two questions were asked in all, one per run; the second is the one checked.
    ASSERT_EQ(dialogs().shown().size(), 2u);
    EXPECT_EQ(dialogs().shown()[1].text, "Is your printer ready?");
    EXPECT_EQ(dialogs().shown()[1].title, "Print Form");
    EXPECT_EQ(test::pdfPageCount(pdf), 1);
}

}  // namespace certstest
