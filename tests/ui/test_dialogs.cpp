/*
 * Tests the message box style decoding, MsgBox and InputBox, the conversion of "text|pattern"
 * filters to Qt filters, CommonDialog open, save and font, and fitting boxes to their titles.
 * Answers, input texts, files and fonts are queued on the scripted dialogs and used in call order,
 * and every box shown is recorded for checking. A box with no queued answer fails the test without
 * stopping it and returns its default button's answer.
 */
#include "ScriptedDialogs.h"
#include "TestFolders.h"
#include "ui/Dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QMessageBox>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using namespace ui;

namespace {

// The style is a sum of vb constants. It decodes to a button set, an icon and a 1-based default
// button, and defaultAnswer() maps that button to its answer.
struct StyleCase {
    int style;
    Buttons buttons;
    Icon icon;
    int defaultButton;
    Answer defaultAnswer;
};

// The default number picks a button by its position in the set: vbAbortRetryIgnore with
// vbDefaultButton2 gives Retry, and vbYesNoCancel with vbDefaultButton3 gives Cancel.
constexpr StyleCase kStyles[] = {
    {vbOKOnly, Buttons::OK, Icon::None, 1, Answer::OK},
    {vbYesNo + vbQuestion, Buttons::YesNo, Icon::Question, 1, Answer::Yes},
    {vbYesNo + vbInformation + vbDefaultButton2, Buttons::YesNo, Icon::Information, 2, Answer::No},
    {vbOKCancel + vbInformation + vbDefaultButton2, Buttons::OKCancel, Icon::Information, 2, Answer::Cancel},
    {vbYesNoCancel + vbExclamation + vbDefaultButton3, Buttons::YesNoCancel, Icon::Exclamation, 3, Answer::Cancel},
    {vbAbortRetryIgnore + vbCritical + vbDefaultButton2, Buttons::AbortRetryIgnore, Icon::Critical, 2, Answer::Retry},
    {vbRetryCancel + vbCritical, Buttons::RetryCancel, Icon::Critical, 1, Answer::Retry},
    // A default past the last button falls back to the first.
    {vbOKOnly + vbDefaultButton3, Buttons::OK, Icon::None, 1, Answer::OK},
};

}  // namespace

TEST(MessageStyle, DecodesButtonsIconAndDefault) {
    for (const auto& c : kStyles) {
        SCOPED_TRACE(c.style);
        MessageRequest r = MessageRequest::fromStyle("text", c.style, "title");
        EXPECT_EQ(r.buttons, c.buttons);
        EXPECT_EQ(r.icon, c.icon);
        EXPECT_EQ(r.defaultButton, c.defaultButton);
        EXPECT_EQ(r.defaultAnswer(), c.defaultAnswer);
    }
}

class DialogsTest : public test::TempFolderTest {};

TEST_F(DialogsTest, BoxesAreRecordedAndAnsweredInOrder) {
    // Both answers are queued before either box opens and are used first in, first out: No goes to
    // the save question and Cancel to the printer question.
    dialogs().answerNext(Answer::No);
    dialogs().answerNext(Answer::Cancel);
    EXPECT_EQ(MsgBox("Do you want to save the changes?", vbYesNo + vbInformation + vbDefaultButton2, "Record has changed!"),
              Answer::No);
    EXPECT_EQ(MsgBox("Is your printer ready?", vbOKCancel + vbInformation + vbDefaultButton2, "Print Form"), Answer::Cancel);
    ASSERT_EQ(dialogs().shown().size(), 2u);
    const auto& first = dialogs().shown()[0];
    EXPECT_EQ(first.text, "Do you want to save the changes?");
    EXPECT_EQ(first.title, "Record has changed!");
    EXPECT_EQ(first.buttons, Buttons::YesNo);
    EXPECT_EQ(first.icon, Icon::Information);
    EXPECT_EQ(first.defaultButton, 2);
    EXPECT_EQ(dialogs().shown()[1].title, "Print Form");
}

TEST_F(DialogsTest, BoxWithoutTitleCarriesTheProgramTitle) {
    // A box given no title takes the program title. Clearing it right after keeps later tests from
    // getting it.
    setAppTitle("Talzip Backup/Restore");
    dialogs().answerNext(Answer::OK);
    MsgBox("Done");
    setAppTitle(QString());
    ASSERT_EQ(dialogs().shown().size(), 1u);
    EXPECT_EQ(dialogs().shown()[0].title, "Talzip Backup/Restore");
}

TEST_F(DialogsTest, UnscriptedBoxFailsTheTestAndGetsItsDefault) {
    Answer a = Answer::OK;
    // The statement sits inside the macro, which passes only if a nonfatal failure containing
    // "Unscripted box" is raised. The box still returns No, its second button.
    EXPECT_NONFATAL_FAILURE(a = MsgBox("Are you Sure?", vbYesNo + vbQuestion + vbDefaultButton2, "Decision Time"),
                            "Unscripted box");
    EXPECT_EQ(a, Answer::No);
}

TEST_F(DialogsTest, AnswerThatTheBoxLacksFailsTheTest) {
    dialogs().answerNext(Answer::Yes);
    // Yes is not a button of an OK-only box, and the failure message must contain "no button".
    EXPECT_NONFATAL_FAILURE(MsgBox("Saved", vbOKOnly, "Done"), "no button");
}

TEST_F(DialogsTest, InputBoxGivesTheTextOrEmptyOnCancel) {
    dialogs().inputNext("O'Brien");
    // The cancel is used by the second InputBox, which returns empty rather than the default
    // "Smith". The default is still recorded with the box.
    dialogs().cancelNext();
    EXPECT_EQ(InputBox("Surname?", "Find", "Smith"), "O'Brien");
    EXPECT_EQ(InputBox("Surname?", "Find", "Smith"), "");
    ASSERT_EQ(dialogs().shown().size(), 2u);
    EXPECT_EQ(dialogs().shown()[0].defaultText, "Smith");
}

struct FilterCase {
    const char* filter;
    const char* qt;
    int entries;
};

// Each "text|patterns" pair is one entry, and entries are joined with ";;". If the text doesn't
// already end in its patterns in parentheses, they are appended: "Notes (old)|*.txt" becomes
// "Notes (old) (*.txt)". Semicolons between patterns become spaces, and an empty filter gives no
// entries.
constexpr FilterCase kFilters[] = {
    {"Databases (*.mdb)|*.mdb", "Databases (*.mdb)", 1},
    {"Tallyhold Databases (Gen*.mdb)|Gen*.mdb|All Files (*.*)|*.*", "Tallyhold Databases (Gen*.mdb);;All Files (*.*)", 2},
    {"Notes (old)|*.txt", "Notes (old) (*.txt)", 1},
    {"Zip Files|*.zip|All Files|*.*", "Zip Files (*.zip);;All Files (*.*)", 2},
    {"Pictures|*.bmp;*.jpg;*.gif", "Pictures (*.bmp *.jpg *.gif)", 1},
    {"", "", 0},
};

TEST(FileFilter, SplitsTextAndPatterns) {
    for (const auto& c : kFilters) {
        SCOPED_TRACE(c.filter);
        EXPECT_EQ(parseFilter(c.filter).size(), c.entries);
        EXPECT_EQ(qtFilter(c.filter), c.qt);
    }
    const auto entries = parseFilter("Pictures|*.bmp;*.jpg");
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].patterns, QStringList({"*.bmp", "*.jpg"}));
}

TEST_F(DialogsTest, OpenMovesToTheChosenFilesFolder) {
    QDir().mkpath(file("Data/Sub"));
    const QString chosen = file("Data/Sub/Ruravar.mdb");
    QFile(chosen).open(QIODevice::WriteOnly);
    // ShowOpen returns the chosen full path in FileName and only the name in FileTitle, and it
    // makes the file's folder the current one. currentPath has no trailing slash, so one is added
    // before comparing.
    dialogs().fileNext(chosen);
    CommonDialog dlg;
    dlg.DialogTitle = "Open Database";
    dlg.Filter = "Databases|*.mdb";
    ASSERT_TRUE(dlg.ShowOpen());
    EXPECT_EQ(dlg.FileName, chosen);
    EXPECT_EQ(dlg.FileTitle, "Ruravar.mdb");
    EXPECT_EQ(QDir::currentPath() + '/', file("Data/Sub/"));
    ASSERT_EQ(dialogs().shown().size(), 1u);
    EXPECT_EQ(dialogs().shown()[0].kind, test::Shown::OpenFile);
    EXPECT_EQ(dialogs().shown()[0].title, "Open Database");
}

TEST_F(DialogsTest, CancelLeavesTheFolderAndReportsAsAsked) {
    const QString before = QDir::currentPath();
    // Two cancels are queued: ShowSave uses the first and returns false, leaving FileName
    // untouched. With CancelError set, ShowOpen uses the second and throws instead, and neither
    // cancel changes the current folder.
    dialogs().cancelNext();
    dialogs().cancelNext();
    CommonDialog dlg;
    dlg.FileName = "old.zip";
    EXPECT_FALSE(dlg.ShowSave());
    EXPECT_EQ(dlg.FileName, "old.zip");
    dlg.CancelError = true;
    EXPECT_THROW(dlg.ShowOpen(), CancelError);
    EXPECT_EQ(QDir::currentPath(), before);
}

TEST_F(DialogsTest, SaveAddsTheDefaultExtension) {
    // A chosen name with no extension gets DefaultExt: "Tybackup" becomes "Tybackup.zip".
    dialogs().fileNext(file("Tybackup"));
    CommonDialog dlg;
    dlg.DefaultExt = "zip";
    ASSERT_TRUE(dlg.ShowSave());
    EXPECT_EQ(dlg.FileName, file("Tybackup.zip"));
}

TEST_F(DialogsTest, FontDialogHandsBackTheChoice) {
    dialogs().fontNext({"DejaVu Sans", 10, true, false});
    CommonDialog dlg;
    ASSERT_TRUE(dlg.ShowFont());
    EXPECT_EQ(dlg.FontName, "DejaVu Sans");
    EXPECT_EQ(dlg.FontSize, 10);
    EXPECT_TRUE(dlg.FontBold);
    EXPECT_FALSE(dlg.FontItalic);
    // With no FontName set, the record holds the font the dialog started from, "MS Sans Serif".
    EXPECT_EQ(dialogs().shown()[0].text, "MS Sans Serif");
}

TEST(DialogTitles, BoxesAreWideEnoughForTheirTitles) {
    // A short question under a long title: the title bar would cut the title short.
    const QString title = QStringLiteral("Run Confirmation of a rather long title");
    QMessageBox box(QMessageBox::Question, title, QStringLiteral("Are you sure?"), QMessageBox::Yes | QMessageBox::No);
    // fitTitle must widen the box to at least widthForTitle. processEvents lets the shown box
    // finish its layout before its width is read.
    ui::fitTitle(&box);
    box.show();
    QApplication::processEvents();
    EXPECT_GE(box.width(), ui::widthForTitle(title));
    QInputDialog input;
    input.setWindowTitle(QStringLiteral("Enter your search, a title longer than its prompt"));
    input.setLabelText(QStringLiteral("Goto"));
    ui::fitTitle(&input);
    input.show();
    QApplication::processEvents();
    EXPECT_GE(input.width(), ui::widthForTitle(input.windowTitle()));
}
