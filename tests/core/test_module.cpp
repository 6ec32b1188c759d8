// The shared module: keys, settings row, boxes, function keys, paths and note printing.

#include "ModuleFixture.h"
#include "PdfText.h"
#include "core/ErrorText.h"
#include "core/Files.h"
#include "core/Messages.h"
#include "core/TallosMod.h"
#include "core/WindowHelpers.h"
#include "dao/Database.h"
#include "dao/Workspace.h"
#include "ui/Printing.h"

#include <QApplication>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QLocale>
#include <QPrinter>
#include <gtest/gtest.h>

#include <functional>

using namespace core;

namespace {

// Exercises the shared TallosMod module through an open-module fixture: drawing keys, defaulting
// settings, looking up Control rows, error and confirmation boxes, function keys, splitting paths,
// finding files and printing notes. The setSetting helper writes one field of the settings row
// through the module's own rsMasterKeys recordset, calling Edit, then assigning, then Update, so
// the module reads the new value straight back. No box appears on screen. Each expected answer is
// queued with answerNext before the call that raises the box, and shown() keeps every box in order
// so its title, text, icon, buttons and default can be checked. The printing tests write PDF files
// into the fixture's folder and read their text back.
class ModuleTest : public test::OpenModuleFixture {
protected:
    void setSetting(const QString& field, const QVariant& value) {
        mod().rsMasterKeys->Edit();
        mod().rsMasterKeys->Fields(field) = value;
        mod().rsMasterKeys->Update();
    }
};

}  // namespace

TEST_F(ModuleTest, KeysAreDrawnAndSavedAtOnce) {
    // Starting from 41, each call returns the counter plus one and stores it, so the second call
    // gives 43. Reopening the file through a separate connection shows that 43 reached the file
    // and is not only held in the recordset.
    setSetting("Uniquekey", 41);
    EXPECT_EQ(mod().Next_uniquekey(), 42);
    EXPECT_EQ(mod().Next_uniquekey(), 43);
    auto db = dao::OpenDatabase(dataFolder() + "Ruravar.mdb");
    auto rs = db->OpenRecordset("MasterKeys");
    EXPECT_EQ(rs->Fields("Uniquekey").Value().toInt(), 43);
}

TEST_F(ModuleTest, NullKeyCounterFailsWithoutChangingIt) {
    setSetting("Uniquekey", QVariant());
    // A Null counter makes Next_uniquekey throw. The next two checks show that the recordset is
    // left out of edit mode (EditMode 0) and the stored value is still Null.
    EXPECT_ANY_THROW(mod().Next_uniquekey());
    EXPECT_EQ(mod().rsMasterKeys->EditMode(), 0);
    EXPECT_TRUE(mod().settingsValue("Uniquekey").isNull());
}

TEST_F(ModuleTest, DateDelimiterDefaultsOnlyWhenNull) {
    setSetting("Optdatedelim", QVariant());
    // With a Null delimiter the default of one blank is written. Once a value such as "/" is
    // stored, a second call keeps it.
    mod().Default_date_delimiter();
    EXPECT_EQ(mod().settingsValue("Optdatedelim").toString(), " ");
    setSetting("Optdatedelim", "/");
    mod().Default_date_delimiter();
    EXPECT_EQ(mod().settingsValue("Optdatedelim").toString(), "/");
}

TEST_F(ModuleTest, FindControlRowQuotesTheCode) {
    // ZZ and CB are rows of the fixture's Control table and QQ is not. After a hit, rsControl sits
    // on the row it found.
    EXPECT_TRUE(mod().Find_control_row("ZZ"));
    EXPECT_EQ(mod().rsControl->Fields("Code").Value().toString(), "ZZ");
    EXPECT_TRUE(mod().Find_control_row("CB"));
    EXPECT_FALSE(mod().Find_control_row("QQ"));
    // Codes that hold an apostrophe are compared as plain text. They find no row and raise no
    // error, so the lookup must quote the code rather than paste it into the condition.
    EXPECT_FALSE(mod().Find_control_row("O'"));
    EXPECT_FALSE(mod().Find_control_row("' or '1'='1"));
}

TEST_F(ModuleTest, CloseMasterTwiceIsHarmless) {
    // The first close leaves dbMaster null, and a second close on that null connection must not
    // throw.
    mod().Close_master();
    mod().Close_master();
    EXPECT_EQ(mod().dbMaster, nullptr);
}

// A Control table that cannot be searched is an error for the caller, not a code without a row.
TEST_F(ModuleTest, FindControlRowPassesFailuresToTheCaller) {
    // Each case breaks the open master in its own way and gives the DaoError number it expects. A
    // number of 0 checks only that an error with a description comes out.
    struct Case {
        const char* what;
        std::function<void(TallosMod&, const QString& folder)> breakIt;
        int number;
    };
    const Case cases[] = {
        {"master closed", [](TallosMod& m, const QString&) { m.Close_master(); }, 91},
        {"connection closed under the recordset", [](TallosMod& m, const QString&) { m.dbMaster->Close(); }, 3420},
        {"table gone", [](TallosMod&, const QString& folder) {
             // The table is dropped through a second connection to the same file while the
             // module's own connection stays open.
             dao::OpenDatabase(folder + "Ruravar.mdb")->Execute("Drop Table Control");
         }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each round closes and reopens the master first, so a case starts from a working
        // connection whatever the case before it broke.
        mod().Close_master();
        ASSERT_TRUE(mod().Open_master());
        c.breakIt(mod(), dataFolder());
        try {
            mod().Find_control_row("ZZ");
            // Reaching this line means the failure was swallowed and treated as a code with no
            // row.
            ADD_FAILURE() << "no error";
        } catch (const dao::DaoError& e) {
            if (c.number) {
                EXPECT_EQ(e.number, c.number);
            }
            EXPECT_FALSE(e.description.isEmpty());
        }
    }
}

TEST_F(ModuleTest, ErrorReportBoxHasItsExactLines) {
    ErrorInfo e{3022, "The changes you requested were not successful.", "DAO.Recordset"};
    dialogs().answerNext(ui::Answer::Cancel);
    // With a buttons flag of -1 the box offers OK and Cancel, and the queued Cancel comes back as
    // 2. With flag 0, only OK is offered and the queued OK gives 1.
    EXPECT_EQ(Report_error(e, "Save_record", "Saving CB", -1), 2);
    ASSERT_EQ(dialogs().shown().size(), 1u);
    const auto& box = dialogs().shown()[0];
    EXPECT_EQ(box.title, "Save_record");
    EXPECT_EQ(box.icon, ui::Icon::Critical);
    EXPECT_EQ(box.buttons, ui::Buttons::OKCancel);
    // Lines are joined with a carriage return and line feed, and the number follows two blanks.
    // The text must match character for character, including the support address taken from
    // supportEmail().
    EXPECT_EQ(box.text,
              "An error has occurred.\r\n\r\n"
              "If you need to report this error please provide as much\r\n"
              "detail as possible and the following error details.\r\n"
              "Error Number -  3022\r\n"
              "Description - The changes you requested were not successful.\r\n"
              "Further information - Saving CB\r\n"
              "Object - DAO.Recordset\r\n\r\n"
              "email: " + supportEmail() + "\r\n\r\n"
              "Thankyou");
    dialogs().answerNext(ui::Answer::OK);
    EXPECT_EQ(Report_error(e, "x", "", 0), 1);
    EXPECT_EQ(dialogs().shown()[1].buttons, ui::Buttons::OK);
}

TEST_F(ModuleTest, Error6166ShowsNothing) {
    // Number 6166 is passed over. Nothing is shown and 0 is returned, even with the OK/Cancel flag
    // of -1.
    EXPECT_EQ(Report_error(ErrorInfo{6166, "silent", "grid"}, "x", "", -1), 0);
    EXPECT_TRUE(dialogs().shown().empty());
}

TEST_F(ModuleTest, ConfirmationsHaveTheirTextsIconsAndDefaults) {
    // Each entry of ask is one of the module's confirmation functions and takes no arguments. Only
    // Ask_save differs from the rest, with an Information icon and a default of 2.
    struct Case {
        ui::Answer (*ask)();
        const char* text;
        const char* title;
        ui::Icon icon;
        int defaultButton;
    };
    const Case cases[] = {
        {Ask_restore, "Restore Original Data?", "Edit Record", ui::Icon::Question, 1},
        {Ask_sure, "Are you Sure?", "Decision Time", ui::Icon::Question, 1},
        {Ask_delete, "Are you sure that you want to delete this record?", "Delete Confirmation", ui::Icon::Question, 1},
        {Ask_save, "Do you want to save the changes?", "Record has changed!", ui::Icon::Information, 2},
        {Ask_index_check,
         "The Index Check could run for some time, Are you Sure?\r\n(Selecting the records to check would be quicker.)",
         "Index Integrity Check", ui::Icon::Question, 1},
        {Ask_resume, "You have not saved your record.\r\nDo you want to resume (yes) or quit(no) changes.",
         "Update Confirmation", ui::Icon::Question, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // The record is cleared each round, so shown()[0] is always this round's box. The queued
        // No is what each function must hand back.
        dialogs().clearShown();
        dialogs().answerNext(ui::Answer::No);
        EXPECT_EQ(c.ask(), ui::Answer::No);
        ASSERT_EQ(dialogs().shown().size(), 1u);
        const auto& box = dialogs().shown()[0];
        EXPECT_EQ(box.text, c.text);
        EXPECT_EQ(box.title, c.title);
        EXPECT_EQ(box.buttons, ui::Buttons::YesNo);
        EXPECT_EQ(box.icon, c.icon);
        EXPECT_EQ(box.defaultButton, c.defaultButton);
    }
}

TEST_F(ModuleTest, QueryErrorShowsTheStandardText) {
    dialogs().answerNext(ui::Answer::OK);
    // The box text is compared with standardErrorText for the same number. This checks that the
    // two are wired together and that the text is not empty, not any particular wording.
    Show_query_error(3075);
    ASSERT_EQ(dialogs().shown().size(), 1u);
    EXPECT_EQ(dialogs().shown()[0].title, "There is a probem with your query");
    EXPECT_EQ(dialogs().shown()[0].icon, ui::Icon::Exclamation);
    EXPECT_EQ(dialogs().shown()[0].text, standardErrorText(3075));
    EXPECT_FALSE(dialogs().shown()[0].text.isEmpty());
}

TEST_F(ModuleTest, FunctionKeysTypeTheirTexts) {
    struct Case {
        int key;
        QVariant stored;
        QString typed;
    };
    // A stored "&date" types today's date in the system locale's short format, so the expected
    // text is built the same way when the test runs.
    const QString today = QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
    const Case cases[] = {
        {114, "&date", today},                 // F3: the whole short date
        {115, "  Smith", "Smith"},            // leading blanks go
        {116, QVariant(), ""},                // Null types nothing
        {117, "", ""},
        {111, "ignored", ""},                 // not a function key
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Key codes from 112 upward map to FunctionF1 onward, so 114 reads FunctionF3 and 117
        // reads FunctionF6. Code 111 stores nothing and must type nothing.
        if (c.key >= 112) setSetting(QStringLiteral("FunctionF%1").arg(c.key - 111), c.stored);
        // A fresh line edit is shown, made the active window and focused, so that it is the widget
        // holding focus when the key's text is typed.
        QLineEdit edit;
        edit.show();
        edit.activateWindow();
        edit.setFocus();
        QApplication::setActiveWindow(&edit);
        Send_function_key(mod(), c.key);
        EXPECT_EQ(edit.text(), c.typed);
    }
}

TEST(Paths, PathAndFileParts) {
    // With flag 0 the folder keeps its trailing slash and the file keeps its extension. With flag
    // 1 both are dropped.
    struct Case {
        const char* path;
        int flag;
        const char* folder;
        const char* file;
    };
    const Case cases[] = {
        {"/data/Gen.mdb", 0, "/data/", "Gen.mdb"},
        {"/data/Gen.mdb", 1, "/data", "Gen"},
        {"/a/b.c.d", 1, "/a", "b"},
        {"Gen.mdb", 0, "", ""},
        {"Gen.mdb", 1, "", ""},
        {"/data/", 1, "/data", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // A bare name with no folder gives empty text for both parts under either flag. "/a/b.c.d"
        // with flag 1 cuts the file at its first dot, giving "b".
        EXPECT_EQ(Get_path(c.path, c.flag), c.folder);
        EXPECT_EQ(Get_file(c.path, c.flag), c.file);
    }
}

TEST_F(ModuleTest, FilesAreFoundWithoutRegardToCase) {
    // Opening in Append mode creates an empty file spelt exactly this way, for the differently
    // cased lookups to find.
    QFile(dataFolder() + "Ravudod.mdb").open(QIODevice::Append);
    EXPECT_EQ(findFile(dataFolder(), "RavUdod.mdb"), dataFolder() + "Ravudod.mdb");
    EXPECT_EQ(findFile(dataFolder(), "ruravar.MDB"), dataFolder() + "Ruravar.mdb");
    // A name with no match comes back joined to the folder as given.
    EXPECT_EQ(findFile(dataFolder(), "Missing.mdb"), dataFolder() + "Missing.mdb");
    // A folder passed without its trailing slash still gets one in the result.
    EXPECT_EQ(findFile(dataFolder().chopped(1), "Ruravar.mdb"), dataFolder() + "Ruravar.mdb");
}

TEST(NotePrinting, BreakAtLineEndOrLastBlank) {
    struct Case {
        const char* line;
        int result;
        const char* after;
    };
    const Case cases[] = {
        {"ab\r\ncd", 4, "ab  cd"},
        {"one two three", 8, "one two three"},
        {"nospace", 7, "nospace"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        QString line = c.line;
        // Note_break returns a break position and edits the line. For "ab\r\ncd" it returns 4,
        // just past the line end, and turns both line-end characters into blanks. With no line end
        // it returns the position after the last blank, 8 in "one two three", or the whole length,
        // 7, when there is no blank.
        EXPECT_EQ(Note_break(line), c.result);
        EXPECT_EQ(line, c.after);
    }
}

TEST_F(ModuleTest, ShortNotePrintsAsOneLine) {
    mod().note.Note_print_text = "Baptised at St Mary's";
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file("note.pdf"));
    // Print_note sets Note_line_total and Note_line_chars while it lays out the text. A text this
    // short fits on one line that holds more than ten characters.
    Print_note(mod(), printer);
    EXPECT_EQ(mod().note.Note_line_total, 1);
    EXPECT_GT(mod().note.Note_line_chars, 10);
    // pdfText pulls the text out of the written PDF so the printed words can be compared.
    EXPECT_TRUE(test::pdfText(file("note.pdf")).contains("Baptised at St Mary's"));
}

TEST_F(ModuleTest, LongNoteBreaksAtBlanksAndLineEnds) {
    QString text;
    // Sixty words with blanks, then a line end, are far more than one line holds. The note must
    // break at a blank at least once and again at the line end, and no word may be lost.
    for (int i = 0; i < 60; ++i) text += QStringLiteral("word%1 ").arg(i);
    text += "\r\nLast line";
    mod().note.Note_print_text = text;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file("long.pdf"));
    Print_note(mod(), printer);
    EXPECT_GE(mod().note.Note_line_total, 3);
    const QString printed = test::pdfText(file("long.pdf"));
    EXPECT_TRUE(printed.contains("word59"));
    EXPECT_TRUE(printed.contains("Last line"));
}

TEST_F(ModuleTest, NoteWithoutAPrinterStopsWithThePrinterError) {
    mod().note.Note_print_text = "Text";
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);   // no file: nothing can be printed
    dialogs().answerNext(ui::Answer::OK);
    // The failure does not throw. One box with a fixed title shows " 482 Printer error", then the
    // printer's reason on the next line.
    Print_note(mod(), printer);
    ASSERT_EQ(dialogs().shown().size(), 1u);
    EXPECT_EQ(dialogs().shown()[0].title, "Error Printing Note!");
    EXPECT_EQ(dialogs().shown()[0].text,
              " 482 Printer error\r\nThe pages could not be printed on the default printer: no printer is set up on this computer.");
}

// A print that cannot reach its printer says so, naming the printer and why: a form's picture and a
// note alike.
TEST_F(ModuleTest, APrintThatFailsNamesThePrinterAndWhy) {
    const QString unwritable = file("no such folder/out.pdf");
    const QString why = "The pages could not be printed on the file '" + unwritable + "': the file could not be written.";
    // printToFile sends the prints that follow to this file, whose folder does not exist, so every
    // write fails. It is reset to an empty name afterwards so later tests print normally.
    ui::printToFile(unwritable);
    QLineEdit form;
    form.setText("Mary BAKER");
    form.resize(300, 40);
    dialogs().answerNext(ui::Answer::OK);   // Is your printer ready?
    dialogs().answerNext(ui::Answer::OK);
    Ask_print_form(&form);
    mod().note.Note_print_text = "Text";
    dialogs().answerNext(ui::Answer::OK);
    Print_note(mod());
    ui::printToFile(QString());
    // There are three boxes: the readiness question, the form's failure box and the note's failure
    // box. The form box carries the reason alone, and the note box puts the number and name before
    // the same reason.
    ASSERT_EQ(dialogs().shown().size(), 3u);
    EXPECT_EQ(dialogs().shown()[1].text, why);
    EXPECT_EQ(dialogs().shown()[1].title, "Print Form");
    EXPECT_EQ(dialogs().shown()[1].icon, ui::Icon::Critical);
    EXPECT_EQ(dialogs().shown()[2].text, " 482 Printer error\r\n" + why);
    EXPECT_EQ(dialogs().shown()[2].title, "Error Printing Note!");
    EXPECT_FALSE(QFileInfo::exists(unwritable));
}

TEST_F(ModuleTest, PrintFormAsksFirst) {
    QLineEdit form;
    form.setText("Mary BAKER");
    form.resize(300, 40);
    ui::printToFile(file("form.pdf"));
    // Cancel on the readiness question stops before anything is printed, so the file does not
    // exist yet.
    dialogs().answerNext(ui::Answer::Cancel);
    Ask_print_form(&form);
    EXPECT_FALSE(QFile::exists(file("form.pdf")));
    dialogs().answerNext(ui::Answer::OK);
    Ask_print_form(&form);
    ui::printToFile(QString());
    EXPECT_TRUE(QFile::exists(file("form.pdf")));
    // Both calls show the same question, so the first box stands for both.
    const auto& box = dialogs().shown()[0];
    EXPECT_EQ(box.text, "Is your printer ready?");
    EXPECT_EQ(box.title, "Print Form");
    EXPECT_EQ(box.buttons, ui::Buttons::OKCancel);
    EXPECT_EQ(box.icon, ui::Icon::Information);
    EXPECT_EQ(box.defaultButton, 2);
}
