// Printing from the general record window through the print dialog and the report component
// (read back from the PDF it prints), Multiple Update, and the add-on program.

#include "PdfText.h"
#include "MasterIndexReader.h"
#include "RecordsFixture.h"
#include "WhenModal.h"
#include "core/Printrec.h"
#include "core/Selectit.h"
#include "core/Updateit.h"
#include "dao/QueryDef.h"
#include "report/Report.h"
#include "ui/Settings.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTimer>

using namespace recordstest;

namespace {

class PrintTest : public RecordWindowTest {
protected:
    void seedDirectory() {
        auto db = recordDb("TX");
        int key = 1;
        for (const char* s : {"Smith", "O'Brien", "Jones"})
            db->Execute("INSERT INTO Directories (Uniquekey, Surname, Forename) VALUES (?, ?, ?)", {key++, QString(s), QString("Ann")});
    }
    void seedCensus() {
        auto db = recordDb("C5");
        struct Person { int key; const char* household; const char* surname; const char* forename; };
        const Person people[] = {{1, "O'Neill 1", "Baker", "William"}, {2, "O'Neill 1", "Baker", "Sarah"},
                                 {3, "O'Neill 2", "Cole", "James"}, {4, "H3", "Ward", "Mary"}};
        for (const auto& p : people)
            db->Execute("INSERT INTO [1851] (Uniquekey, Householdref, Surname, Forename) VALUES (?, ?, ?, ?)",
                        {p.key, QString(p.household), QString(p.surname), QString(p.forename)});
    }
    // The print dialog's answers, chosen as the user clicks them; "" leaves a choice as it opens.
    struct Choice {
        const char* records = "";      // "optCURRENTRECORD", "optALLRECORD", "optQUERY"
        const char* where = "optPRINTER";
        const char* button = "cmdPRINT";
    };
    // Prints the index or detail report through the dialog, to a PDF as the printer's output.
    QString print(const char* menu, const Choice& c) {
        const QString pdf = file(QStringLiteral("print%1.pdf").arg(++m_prints));
        QPrinter& printer = window().Report().printer();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        test::whenModal<core::Printrec>([=](core::Printrec* d) {
            if (*c.records) d->findChild<QRadioButton*>(c.records)->click();
            if (*c.where) d->findChild<QRadioButton*>(c.where)->click();
            d->findChild<QPushButton*>(c.button)->click();
        });
        window().findChild<QAction*>(menu)->trigger();
        return pdf;
    }
    QString reportSql(const QString& code, const QString& query) {
        auto db = recordDb(code);
        return db->QueryDefs(query).SQL();
    }
    int m_prints = 0;
};

}  // namespace

TEST_F(PrintTest, IndexAndDetailReportsOfAllAndOfTheCurrentRecord) {
    seedDirectory();
    open("TX");
    const QString all = test::pdfText(print("Menprtindex", {"optALLRECORD"}));
    for (const char* name : {"Smith", "O'Brien", "Jones"}) EXPECT_TRUE(all.contains(name)) << name;
    EXPECT_TRUE(dialogs().shown().empty());

    grid()->setRow(1);
    const QString one = test::pdfText(print("Menprtdetail", {"optCURRENTRECORD"}));
    EXPECT_TRUE(one.contains("O'Brien"));
    EXPECT_FALSE(one.contains("Smith"));
    EXPECT_TRUE(window().findChild<QAction*>("Menprtdetail")->isChecked());
    EXPECT_FALSE(window().findChild<QAction*>("Menprtindex")->isChecked());
    // The item not chosen shows no box for a mark, nor does any other item of the menu.
    EXPECT_FALSE(window().findChild<QAction*>("Menprtindex")->isCheckable());
    EXPECT_FALSE(window().findChild<QAction*>("Menprintform")->isCheckable());
    EXPECT_EQ(reportSql("TX", "ReportDirectories"), "Select * from [Directories] where Uniquekey = 2");
}

TEST_F(PrintTest, TheBaptismIndexPrintsParentsFromWhicheverColumnsHoldThem) {
    // Parents typed as one name, or as forename and surname in their own columns.
    auto db = recordDb("PR");
    db->Execute("INSERT INTO Baptism (Uniquekey, Surname, Forename, Fathername, Mothername) VALUES (1, 'Baker', 'Al', "
                "'John Baker', 'Eve Baker')");
    db->Execute("INSERT INTO Baptism (Uniquekey, Surname, Forename, Fatherforename, Fathersurname, Motherforename, "
                "Mothersurname) VALUES (2, 'King', 'Bo', 'Tom', 'KING', 'Ann', 'O''Neill')");
    db->Execute("INSERT INTO Baptism (Uniquekey, Surname, Forename, Fathername, Fatherforename, Fathersurname) "
                "VALUES (3, 'Hill', 'Cy', 'Sam Hill', 'Samuel', 'HILL')");
    db.reset();
    open("PR");
    QString text = test::pdfText(print("Menprtindex", {"optALLRECORD"}));
    text.replace(QRegularExpression(" +"), " ");
    for (const char* parent : {"John Baker", "Eve Baker", "Tom KING", "Ann O'Neill", "Sam Hill"})
        EXPECT_TRUE(text.contains(parent)) << parent << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains("Samuel")) << "a whole name held is printed as it is";
}

TEST_F(PrintTest, TheCurrentCensusRecordPrintsItsWholeHousehold) {
    seedCensus();
    open("C5");
    grid()->setRow(1);
    ASSERT_EQ(cell("Householdref"), "O'Neill 1");
    const QString text = test::pdfText(print("Menprtindex", {"optCURRENTRECORD"}));
    for (const char* name : {"William", "Sarah"}) EXPECT_TRUE(text.contains(name)) << name;
    for (const char* name : {"James", "Mary"}) EXPECT_FALSE(text.contains(name)) << name;
    EXPECT_TRUE(dialogs().shown().empty());
}

TEST_F(PrintTest, DisplayedRecordsFollowTheSelectionAndSort) {
    seedDirectory();
    open("TX");
    window().Selectrange = "Where Surname <> 'Jones' Order by Surname";
    window().Data1()->setRecordSource("Select * from Directories " + window().Selectrange);
    window().Data1()->Refresh();
    const QString text = test::pdfText(print("Menprtindex", {"optQUERY"}));
    test::expectInOrder(text, {"O'Brien", "Smith"});
    EXPECT_FALSE(text.contains("Jones"));
}

TEST_F(PrintTest, DisplayedRecordsWithoutASelectionAreAllRecords) {
    seedDirectory();
    open("TX");
    const QString text = test::pdfText(print("Menprtindex", {"optQUERY"}));
    for (const char* name : {"Smith", "O'Brien", "Jones"}) EXPECT_TRUE(text.contains(name)) << name;
    EXPECT_EQ(mod().print.Printrec_displayed, 0);
    EXPECT_EQ(mod().print.Printrec_current, 0);
}

TEST_F(PrintTest, TheNewRecordRowIsNoRecord) {
    seedDirectory();
    open("TX");
    grid()->setRow(grid()->rowCountOfRecords());
    dialogs().answerNext(ui::Answer::OK);
    const QString pdf = print("Menprtindex", {"optCURRENTRECORD"});
    ASSERT_EQ(dialogs().shown().size(), 1u);
    EXPECT_EQ(dialogs().shown()[0].text, "No Record Selected");
    EXPECT_EQ(dialogs().shown()[0].title, "Print Request in error");
    EXPECT_EQ(dialogs().shown()[0].icon, ui::Icon::Question);
    EXPECT_FALSE(QFile::exists(pdf));
}

TEST_F(PrintTest, ABadReportSqlIsNoRecordSelected) {
    seedDirectory();
    open("TX");
    window().Data1()->setRecordSource("Select * from Directories Where Surname =");
    dialogs().answerNext(ui::Answer::OK);
    const QString pdf = print("Menprtindex", {"optQUERY"});
    ASSERT_EQ(dialogs().shown().size(), 1u);
    EXPECT_EQ(dialogs().shown()[0].title, "Print Request in error");
    EXPECT_FALSE(QFile::exists(pdf));
}

TEST_F(PrintTest, AMissingReportFileIsAPrintRequestError) {
    seedDirectory();
    open("TX");
    QFile::remove(dataFolder() + "TXix.rpt");
    dialogs().answerNext(ui::Answer::OK);
    print("Menprtindex", {"optALLRECORD"});
    ASSERT_EQ(dialogs().shown().size(), 1u);
    EXPECT_EQ(dialogs().shown()[0].title, "Print Request Error");
    EXPECT_EQ(dialogs().shown()[0].icon, ui::Icon::Critical);
    EXPECT_TRUE(dialogs().shown()[0].text.startsWith(" 21001-"));
}

TEST_F(PrintTest, CancelPrintsNothingAndLeavesTheQuery) {
    seedDirectory();
    open("TX");
    const QString before = reportSql("TX", "ReportDirectories");
    const QString pdf = print("Menprtindex", {"optQUERY", "optPRINTER", "cmdCANCEL"});
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_EQ(reportSql("TX", "ReportDirectories"), before);
    EXPECT_EQ(mod().print.Printrec_displayed, 0);
}

TEST_F(PrintTest, AnEmptyGridPrintsNothing) {
    open("TX");
    window().findChild<QAction*>("Menprtindex")->trigger();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(dialogs().shown().empty());
}

TEST_F(PrintTest, PreviewOpensTheReportWindowTitledWithTheDescription) {
    seedDirectory();
    open("TX");
    window().findChild<QMenu*>("mnuPrint")->popup({0, 0});
    window().findChild<QMenu*>("mnuPrint")->close();
    print("Menprtindex", {"optALLRECORD", "optPREVIEW"});
    QPrintPreviewDialog* preview = window().Report().previewWindow();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->windowTitle(), window().SourceTypeInfo().Description);
    preview->close();
}

TEST_F(PrintTest, MultipleUpdateRefreshesTheWindowWhenItChangedRecords) {
    seedDirectory();
    open("TX");
    test::whenModal<core::Updateit>([&](core::Updateit* d) {
        d->Text1()->setPlainText("UPDATE Directories SET Forename = 'Bess' WHERE Surname = 'O''Brien'");
        dialogs().answerNext(ui::Answer::Yes);
        dialogs().answerNext(ui::Answer::OK);
        d->cmdOK_Click();
        d->close();
    });
    window().findChild<QAction*>("Menmultiupdate")->trigger();
    EXPECT_EQ(mod().Data_changed, 0);
    EXPECT_EQ(mod().Query_table, "Directories");
    grid()->setRow(1);
    EXPECT_EQ(cell("Forename"), "Bess");
    // The index check that follows writes the changed record's entry.
    const auto entries = recordstest::masterEntries(mod(), 2);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_TRUE(entries.begin()->second.contains("|Bess|")) << entries.begin()->second.toStdString();
}

namespace {

class AddonTest : public RecordWindowTest {
protected:
    void openWithAddon(const QString& commandLine) {
        mod().dbMaster->Execute("UPDATE Control SET Addonprogram = ? WHERE Code = 'TX'", {commandLine});
        mod().rsControl->Requery();
        open("TX");
        mod().App_folder = file("Program/");
        QDir().mkpath(mod().App_folder);
    }
    void makeProgram(const QString& path) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n");
        f.close();
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    }
};

}  // namespace

TEST_F(AddonTest, TheFirstStartFromAFolderAsksAndTheAnswerIsKept) {
    openWithAddon("mapper --county \"West Riding\"");
    makeProgram(mod().App_folder + "mapper");
    dialogs().answerNext(ui::Answer::Yes);
    window().findChild<QAction*>("Menaddon")->trigger();
    ASSERT_EQ(dialogs().shown().size(), 2u);
    EXPECT_EQ(dialogs().shown()[0].title, "Tallyhold Addon");
    EXPECT_TRUE(dialogs().shown()[0].text.contains("mapper --county \"West Riding\""));
    EXPECT_EQ(dialogs().shown()[1].kind, test::Shown::StartProgram);
    EXPECT_EQ(dialogs().shown()[1].text, mod().App_folder + "mapper");
    EXPECT_EQ(dialogs().shown()[1].arguments, (QStringList{"--county", "West Riding"}));
    dialogs().clearShown();
    window().Menaddon_Click();
    ASSERT_EQ(dialogs().shown().size(), 1u);
    EXPECT_EQ(dialogs().shown()[0].kind, test::Shown::StartProgram);
}

TEST_F(AddonTest, ARefusedCommandLineIsNotStarted) {
    openWithAddon("mapper");
    makeProgram(mod().App_folder + "mapper");
    dialogs().answerNext(ui::Answer::No);
    window().Menaddon_Click();
    window().Menaddon_Click();
    ASSERT_EQ(dialogs().shown().size(), 1u);
    EXPECT_EQ(dialogs().shown()[0].kind, test::Shown::MessageBox);
}

TEST_F(AddonTest, AMissingProgramShowsTheProgramFolder) {
    openWithAddon("nosuchmapper-xyz");
    dialogs().answerNext(ui::Answer::Yes);
    dialogs().answerNext(ui::Answer::OK);
    window().Menaddon_Click();
    ASSERT_EQ(dialogs().shown().size(), 2u);
    EXPECT_EQ(dialogs().shown()[1].text,
              "nosuchmapper-xyz can not be found at this \n" + mod().App_folder + "\nLocation");
    EXPECT_EQ(dialogs().shown()[1].icon, ui::Icon::Information);
    EXPECT_EQ(dialogs().shown()[1].title, "Tallyhold Addon");
}
