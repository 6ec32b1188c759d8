// Every way out of the main program and of its windows, with a changed row in a record window:
// the row is written (or the user is asked) before anything closes, and the tool windows that go
// away inside their own handlers are never deleted under themselves.

#include "ScriptedDialogs.h"
#include "core/Options.h"
#include "core/TallosMod.h"
#include "dao/Database.h"
#include "dao/Recordset.h"
#include "dao/Sql.h"
#include "grid/Column.h"
#include "grid/Grid.h"
#include "records/MainWindowFixture.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QtTest/QTest>

#include <functional>

namespace {

using test::MainWindowTest;

class LeavingTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        useOwnProgramFolder();
    }
    // The main program as after start-up again, after a case closed it.
    void reopen() {
        main().show();
        ASSERT_TRUE(mod().dbMaster || mod().Open_master());
        if (!mod().rsMasterKeys) mod().Open_settings();
    }
    // A court record typed into the new-record row of a fresh Court window, its cell committed
    // and the row not yet written.
    records::frmGrid* typeCourtRow(const QString& court) {
        click(QStringLiteral("Court"));
        records::frmGrid* w = activeGrid();
        if (!w) return nullptr;
        grid::Grid* g = w->Grid();
        g->setRow(g->rowCountOfRecords());
        g->setCol(g->Columns().indexOf(QStringLiteral("NameofCourt")));
        g->setFocus();
        QTest::keyClicks(g, court);
        QTest::keyClick(g, Qt::Key_Return);
        return w;
    }
    int courtsNamed(const QString& court) {
        auto db = dao::OpenDatabase(dataFolder() + QStringLiteral("GenOther.mdb"));
        auto rs = db->OpenRecordset(QStringLiteral("SELECT Count(*) FROM Court WHERE NameofCourt = ") + dao::quote(court),
                                    dao::dbOpenSnapshot);
        return rs->Fields(0).Value().toInt();
    }
    QAction* action(const char* name) { return main().findChild<QAction*>(QLatin1String(name)); }
};

// Each way out writes the row typed in a record window before the window goes.
TEST_F(LeavingTest, EveryWayOutWritesTheChangedRow) {
    install("Squeezer");
    install("Talzip");
    const struct {
        const char* name;
        std::function<void()> leave;
        bool exits;   // the program ends
    } kCases[] = {
        {"the main window's close box", [this] { main().close(); }, false},
        {"the record window's close box", [this] { main().mdiArea()->activeSubWindow()->close(); }, false},
        {"Tools Compact",
         [this] {
             dialogs().answerNext(ui::Answer::Yes);
             action("Mencompact")->trigger();
         },
         true},
        {"Tools Talzip",
         [this] {
             dialogs().answerNext(ui::Answer::Yes);
             action("Mentalzip")->trigger();
         },
         true},
        // Last: after Exit the program is on its way out, and a close skips the shut-down steps.
        {"File Exit", [this] { action("MenExit")->trigger(); }, true},
        {"Ctrl+X on a selected cell",
         [this] { QTest::keyClick(activeGrid()->Grid(), Qt::Key_X, Qt::ControlModifier); }, true},
    };
    int n = 0;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        reopen();
        m_exits = 0;
        const QString court = QStringLiteral("O'Brien's Court %1").arg(++n);
        ASSERT_TRUE(typeCourtRow(court));
        ASSERT_EQ(courtsNamed(court), 0) << "not written before the way out";
        c.leave();
        QApplication::processEvents();
        EXPECT_EQ(courtsNamed(court), 1);
        EXPECT_TRUE(main().mdiArea()->subWindowList().isEmpty());
        EXPECT_EQ(m_exits, c.exits ? 1 : 0);
    }
}

// A changed row that cannot be written is not dropped in silence: after the grid's own box the
// user is asked, and No keeps the window and the program open.
TEST_F(LeavingTest, ARowThatCannotBeWrittenIsAskedAboutBeforeExit) {
    records::frmGrid* w = typeCourtRow(QStringLiteral("Assizes"));
    ASSERT_TRUE(w);
    // More than the field holds, put in by code as typing cannot: the table refuses the row.
    w->Grid()->Columns(QStringLiteral("PlaceofCourt")).setText(QString(300, 'p'));
    for (ui::Answer answer : {ui::Answer::No, ui::Answer::Yes}) {
        SCOPED_TRACE(answer == ui::Answer::Yes ? "Yes" : "No");
        dialogs().clearShown();
        dialogs().answerNext(ui::Answer::OK);   // the grid's report of the failed write
        dialogs().answerNext(answer);
        action("MenExit")->trigger();
        QApplication::processEvents();
        ASSERT_EQ(dialogs().shown().size(), 2u);
        EXPECT_EQ(dialogs().shown()[1].text, records::frmGrid::kUnsavedQuestion);
        EXPECT_EQ(dialogs().shown()[1].icon, ui::Icon::Exclamation);
        const bool leaves = answer == ui::Answer::Yes;
        EXPECT_EQ(main().mdiArea()->subWindowList().isEmpty(), leaves);
        EXPECT_EQ(m_exits, leaves ? 1 : 0);
    }
    EXPECT_EQ(courtsNamed(QStringLiteral("Assizes")), 0);
}

// The settings window and the navigator go away inside their own handlers (a button of the one, a
// choice of the other). Painting them must not let other events run: the window's own deletion
// could run under its paint, as it did on a real display after Exit or Save and Exit.
TEST_F(LeavingTest, PaintingTheToolWindowsLetsNoOtherEventRun) {
    const struct {
        const char* button;
        const char* window;
    } kCases[] = {{"Option", "Options"}, {"Census", "frmNav"}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.window);
        click(QString::fromLatin1(c.button));
        auto* w = main().findChild<QWidget*>(QLatin1String(c.window));
        ASSERT_TRUE(w);
        QApplication::processEvents();
        bool ran = false;
        QMetaObject::invokeMethod(qApp, [&] { ran = true; }, Qt::QueuedConnection);
        w->repaint();
        EXPECT_FALSE(ran) << "an event ran inside the paint";
        QApplication::processEvents();
        EXPECT_TRUE(ran);
        w->close();
        QApplication::processEvents();
    }
}

// Exit and Save and Exit of the settings window clicked as a user clicks them: the window goes,
// the program stays, and Save and Exit has written the row.
TEST_F(LeavingTest, TheSettingsWindowsButtonsCloseItAndTheProgramGoesOn) {
    for (const char* button : {"cmdExit", "cmdSave"}) {
        SCOPED_TRACE(button);
        click(QStringLiteral("Option"));
        QPointer<core::Options> w = main().findChild<core::Options*>(QStringLiteral("Options"));
        ASSERT_TRUE(w);
        auto* f1 = w->findChild<QLineEdit*>(QStringLiteral("Text1(0)"));
        f1->clear();
        QTest::keyClicks(f1, QString::fromLatin1(button));
        QApplication::processEvents();
        auto* b = w->findChild<QPushButton*>(QLatin1String(button));
        QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
        EXPECT_TRUE(w.isNull());
        EXPECT_TRUE(main().isVisible());
        EXPECT_EQ(m_exits, 0);
        const bool saved = QLatin1String(button) == QLatin1String("cmdSave");
        EXPECT_EQ(mod().settingsValue(QStringLiteral("FunctionF1")).toString() == QLatin1String("cmdSave"), saved);
    }
}

}  // namespace
