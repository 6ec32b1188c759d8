// The archive tool under faults and the few texts it got wrong: an exception from a handler, the
// replace question of Add, the repair's status line, and the extract dialog's starting folder.

#include "TalzipFixture.h"

#include "Talzip/ExtractDialog.h"
#include "core/FolderChooser.h"
#include "ui/Dialogs.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QProcess>
#include <QtTest/QTest>
#include <QTreeView>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using test::TalzipTest;

// Forwards every box to the scripted handler, except that the first box whose text starts with
// failOn throws instead of showing: a window handler that fails half-way through an operation.
class ThrowOnce : public ui::DialogHandler {
public:
    // Takes ownership of the handler it forwards to; inner stays public so the test can move it
    // back out and reinstall it once the fault has been provoked.
    ThrowOnce(std::unique_ptr<ui::DialogHandler> inner, QString failOn) : inner(std::move(inner)), m_failOn(std::move(failOn)) {}
    ui::Answer messageBox(const ui::MessageRequest& r) override {
        // Only the first box whose prompt starts with the prefix throws; m_thrown latches, so a
        // later box with the same start reaches the inner handler as usual.
        if (!m_thrown && r.prompt.startsWith(m_failOn)) {
            m_thrown = true;
            throw std::runtime_error("the handler failed");
        }
        return inner->messageBox(r);
    }
    // Every other kind of dialog goes straight to the inner handler, so only message boxes can
    // fail.
    std::optional<QString> inputBox(const QString& p, const QString& t, const QString& d) override { return inner->inputBox(p, t, d); }
    ui::FileResult fileDialog(const ui::FileRequest& r) override { return inner->fileDialog(r); }
    ui::FontResult fontDialog(const QString& t, const ui::FontChoice& f) override { return inner->fontDialog(t, f); }
    ui::ColourResult colourDialog(const QString& t, const QColor& c) override { return inner->colourDialog(t, c); }
    bool printerDialog(QPrinter& p) override { return inner->printerDialog(p); }
    ui::FolderResult folderDialog(const QString& t, const QString& s) override { return inner->folderDialog(t, s); }
    bool startProgram(const QString& p, const QStringList& a, const QString& w) override { return inner->startProgram(p, a, w); }
    bool openDocument(const QString& p) override { return inner->openDocument(p); }

    std::unique_ptr<ui::DialogHandler> inner;

private:
    QString m_failOn;
    bool m_thrown = false;
};

TEST_F(TalzipTest, AHandlerThatThrowsIsReportedAndTheWindowStaysUsable) {
    write("a.bin", noise(10000, 1));
    write("b.bin", noise(10000, 2));
    QString archive = infoZip(QStringLiteral("flipped.zip"), {"a.bin", "b.bin"});
    {
        QFile f(archive);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // The 30-byte fixed part of a local header and the 5-byte name a.bin come before the
        // entry's data, so 5000 bytes further lands in a.bin's data; the damage makes Test raise a
        // "Can't process" box, the prefix ThrowOnce fails on.
        f.seek(30 + 5 + 5000);   // inside a.bin's data
        // The length is given so that the embedded zero byte is written too; as a plain C string
        // the write would stop before it.
        f.write("\xFF\x00\xFF", 3);
    }
    // setDialogHandler hands back the handler it replaces, here the scripted one, which becomes
    // the wrapper's inner handler; the raw pointer is kept because ownership passes on the next
    // line.
    auto* thrower = new ThrowOnce(ui::setDialogHandler(nullptr), QStringLiteral("Can't process"));
    ui::setDialogHandler(std::unique_ptr<ui::DialogHandler>(thrower));
    dialogs().fileNext(archive);
    dialogs().answerNext(ui::Answer::OK);   // the box that reports the handler's failure
    trigger("mnuFileTest");
    // The scripted handler is taken back out of the wrapper and reinstalled before the checks, so
    // dialogs() records the second half of the test again.
    ui::setDialogHandler(std::move(thrower->inner));
    // Only the failure report reached the scripted handler: the throwing box was never shown and
    // no Test result box followed, so the exception ended the command.
    EXPECT_EQ(messages(), QStringList{"the handler failed"});
    // A count of 0 shows the busy state was left even though the operation ended in an exception.
    EXPECT_EQ(w().busyCount(), 0);
    EXPECT_TRUE(action("mnuFile")->isEnabled());
    EXPECT_TRUE(list()->isEnabled());

    // The window and its component take the next command as usual.
    dialogs().clearShown();
    const QString sound = infoZip(QStringLiteral("sound.zip"), {"a.bin", "b.bin"});
    dialogs().fileNext(sound);
    dialogs().answerNext(ui::Answer::OK);
    trigger("mnuFileTest");
    EXPECT_EQ(messages(), QStringList{"All files in the archive are OK."});
    EXPECT_EQ(w().busyCount(), 0);
}

TEST_F(TalzipTest, AddingAFileOverAnEntryOfTheSameNameAsksFirst) {
    const QString one = write("one/notes.txt", "first folder");
    const QString two = write("two/notes.txt", "second folder");
    const struct {
        ui::Answer answer;
        QByteArray kept;
    } cases[] = {{ui::Answer::No, "first folder"}, {ui::Answer::Yes, "second folder"}};
    int round = 0;
    for (const auto& c : cases) {
        // round++ after use names the archives notes0.zip and notes1.zip, so each answer works on
        // a fresh archive holding only the first notes.txt.
        const QString archive = file(QStringLiteral("notes%1.zip").arg(round++));
        newArchiveWith(archive, {one});
        dialogs().clearShown();
        dialogs().filesNext({two});
        // The single answer goes to the replace question, the only box Add is expected to show.
        dialogs().answerNext(c.answer);
        trigger("mnuEditAdd");
        EXPECT_EQ(messages(), QStringList{"The file 'notes.txt' already exists. Do you want to replace this file?"});
        EXPECT_EQ(w().busyCount(), 0);
        // The out folder is emptied each round so that a notes.txt left from the earlier round
        // cannot pass for this round's result.
        QDir(file("out")).removeRecursively();
        QDir().mkpath(file("out"));
        // The system unzip checks what the archive holds: -q keeps it quiet, -o overwrites without
        // asking, and exit code 0 means it extracted cleanly.
        ASSERT_EQ(QProcess::execute("unzip", {"-q", "-o", archive, "-d", file("out")}), 0);
        QFile f(file("out/notes.txt"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), c.kept);
        trigger("mnuFileClose");
    }
}

TEST_F(TalzipTest, EntryProgressRewritesOnlyALineThatShowsAPercentage) {
    const struct {
        void (talzip::frmMain::*begin)(const QString&);
        QString line;
    } fixing = {&talzip::frmMain::zipMain_Fixing, QStringLiteral(" Repairing file: src/f01")};
    (w().*fixing.begin)(QStringLiteral("src/f01"));
    // A repair line carries no percentage, so a status report of 100 must leave it as it is.
    w().zipMain_Status(100);
    EXPECT_EQ(w().statusText(), fixing.line);
    // 12300 bytes show as 12K by whole-KB division, and the percentage is right-aligned in three
    // places, giving " 45%" after the comma and space.
    w().zipMain_Adding(QStringLiteral("f01"), 12300);
    w().zipMain_Status(45);
    EXPECT_EQ(w().statusText(), QStringLiteral(" Adding file: f01 (12K,  45%)"));
}

TEST_F(TalzipTest, TheExtractDialogOpensOnTheTargetFolder) {
    const QString target = QDir::cleanPath(file("deep/er/target"));
    QDir().mkpath(target);
    // With the current folder at the root, a tree that opened on the current folder instead of the
    // target would be caught.
    QDir::setCurrent(QDir::rootPath());
    w().zipMain().setTargetFolder(target);
    talzip::ExtractDialog dialog(w().zipMain(), &w());
    dialog.show();
    auto* tree = dialog.findChild<QTreeView*>(QStringLiteral("dirExtract"));
    ASSERT_NE(tree, nullptr);
    auto* model = qobject_cast<core::FolderModel*>(tree->model());
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->filePath(tree->currentIndex()), target);
    // Every ancestor of the current folder must be expanded, otherwise the target row could be
    // current yet hidden.
    for (QModelIndex up = tree->currentIndex().parent(); up.isValid(); up = up.parent()) EXPECT_TRUE(tree->isExpanded(up));
    // The tree lays its rows out once it is painted: wait until the current folder shows.
    const auto shown = [&] { return tree->viewport()->rect().intersects(tree->visualRect(tree->currentIndex())); };
    // Waits up to 5000 ms for the row to fall inside the viewport; the result is checked below so
    // the diagnostics can still be printed.
    const bool inView = QTest::qWaitFor(shown, 5000);
    EXPECT_EQ(model->filePath(tree->currentIndex()), target);
    EXPECT_TRUE(inView)
        << tree->visualRect(tree->currentIndex()).y() << " in " << tree->viewport()->rect().height() << " top row " << model->filePath(tree->indexAt(QPoint(1, 1))).toStdString();
    // Puts the current folder back to the fixture's folder so that later tests do not run from the
    // root.
    QDir::setCurrent(path());
}

}  // namespace
