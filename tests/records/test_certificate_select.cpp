// The certificate windows' Select, Sort and Goto on Data1: the selection dialog's run and Quit, a
// refused selection, the sort on the field of the box with the focus (its shortcut typed in the box),
// an ordering written in any case, a refused order, Goto with the shared cases, and the commands
// that wait while a box holds an unsaved edit.

#include "CertificateFixture.h"
#include "GotoCases.h"
#include "SelectDialog.h"
#include "core/Selectit.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

namespace certstest {
namespace {

const QStringList kSurnames = {"Smith", "Smyth", "O'Brien", "Jones", "Adams"};

class CertSelectTest : public CertCommandTest {
protected:
    certs::CertWindow& openBirths() {
        seed("CB", "Surname", kSurnames);
        return open("CB");
    }
    void select(const QString& tail, const char* button = "cmdRun") {
        test::answerSelectNext(tail, button);
        window().findChild<QAction*>("Mensearch")->trigger();
    }
    void sort(const char* item) { window().findChild<QAction*>(item)->trigger(); }
};

}  // namespace

TEST_F(CertSelectTest, SelectRunsTheTailQuitKeepsItAndARefusedOneShowsAll) {
    openBirths();
    struct Case {
        const char* tail;
        const char* button;
        const char* selectrange;   // the window's selection afterwards
        const char* source;        // Data1's record source afterwards
        QStringList shown;
        const char* box;           // title of the box shown, if any
    };
    const Case cases[] = {
        {"Where Surname Like \"Sm*\"", "cmdRun", "Where Surname Like \"Sm*\"",
         "Select * from BirthCertificate Where Surname Like \"Sm*\"", {"Smith", "Smyth"}, nullptr},
        // Quit: the records shown stay, and so does the selection they were chosen by.
        {"", "cmdQuit", "Where Surname Like \"Sm*\"", "Select * from BirthCertificate Where Surname Like \"Sm*\"",
         {"Smith", "Smyth"}, nullptr},
        // An empty selection run: all records in table order, the statement with its trailing blank.
        {"", "cmdRun", "", "Select * from BirthCertificate ", kSurnames, nullptr},
        {"Where Surname = 'O''Brien'", "cmdRun", "Where Surname = 'O''Brien'",
         "Select * from BirthCertificate Where Surname = 'O''Brien'", {"O'Brien"}, nullptr},
        // Refused: the query box, then all records; the refused text is offered next time.
        {"Where Nosuchfield = 1", "cmdRun", "Where Nosuchfield = 1", "Select * from BirthCertificate", kSurnames,
         "There is a probem with your query"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tail);
        dialogs().clearShown();
        if (c.box) dialogs().answerNext(ui::Answer::OK);
        select(c.tail, c.button);
        EXPECT_EQ(window().Selectrange, c.selectrange);
        EXPECT_EQ(window().Data1()->RecordSource(), c.source);
        EXPECT_EQ(shown("Surname"), c.shown);
        ASSERT_EQ(dialogs().shown().size(), c.box ? 1u : 0u);
        if (c.box) { EXPECT_EQ(dialogs().shown()[0].title, c.box); }
        EXPECT_EQ(window().Lpen()->caption(), " ");
    }
}

TEST_F(CertSelectTest, SelectWaitsForAnUnsavedEditExceptOnTheScottishBirth) {
    struct Case {
        const char* code;
        bool opens;
    };
    const Case cases[] = {{"CB", false}, {"CD", false}, {"CM", false}, {"SB", true}, {"SD", false},
                          {"SM", false}, {"IB", false}, {"ID", false}, {"PZ", false}, {"BB", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const char* surname = QLatin1String(c.code) == QLatin1String("BB") ? "GroomSurname" : "Surname";
        seed(c.code, surname, {"Baker"});
        open(c.code);
        typeInto(someBoundBox(), "s");
        ASSERT_TRUE(window().Check_for_edit());
        // The dialog, should it open, is closed with Quit; the watch ends with the command.
        bool opened = false;
        QTimer watch;
        watch.setInterval(5);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            auto* d = qobject_cast<core::Selectit*>(QApplication::activeModalWidget());
            if (!d || !d->isVisible()) return;
            opened = true;
            watch.stop();
            d->findChild<QPushButton*>("cmdQuit")->click();
        });
        watch.start();
        window().findChild<QAction*>("Mensearch")->trigger();
        watch.stop();
        EXPECT_EQ(opened, c.opens);
        closeWindow();
    }
}

TEST_F(CertSelectTest, SortOrdersByTheFocusedBoxsFieldKeepingTheCondition) {
    openBirths();
    QWidget* surname = boxOf("Surname");
    struct Case {
        const char* selectrange;
        const char* item;
        const char* source;
        QStringList shown;
    };
    const Case cases[] = {
        {"", "Mensortasc", "Select * from BirthCertificate  order by Surname ASC", {"Adams", "Jones", "O'Brien", "Smith", "Smyth"}},
        {"", "Mensortdesc", "Select * from BirthCertificate  order by Surname DESC", {"Smyth", "Smith", "O'Brien", "Jones", "Adams"}},
        // The condition stays, its ordering gives way, whatever the case it is written in.
        {"Where Surname Like \"Sm*\" Order by Uniquekey", "Mensortdesc",
         "Select * from BirthCertificate Where Surname Like \"Sm*\"  Order by Surname DESC", {"Smyth", "Smith"}},
        {"Where Surname Like \"Sm*\" order by Uniquekey", "Mensortdesc",
         "Select * from BirthCertificate Where Surname Like \"Sm*\"  Order by Surname DESC", {"Smyth", "Smith"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.selectrange) + " " + c.item);
        window().Selectrange = c.selectrange;
        surname->setFocus();
        QApplication::processEvents();
        sort(c.item);
        EXPECT_TRUE(dialogs().shown().empty());
        EXPECT_EQ(window().Data1()->RecordSource(), c.source);
        EXPECT_EQ(shown("Surname"), c.shown);
        EXPECT_EQ(window().Selectrange, c.selectrange);
    }
}

TEST_F(CertSelectTest, ALaterSelectOffersTheSelectionASortKept) {
    openBirths();
    select("Where Surname Like \"Sm*\" Order by Uniquekey");
    boxOf("Surname")->setFocus();
    QApplication::processEvents();
    sort("Mensortdesc");
    QString offered;
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<core::Selectit*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        offered = d->Text1()->toPlainText();
        d->findChild<QPushButton*>("cmdQuit")->click();
    });
    window().findChild<QAction*>("Mensearch")->trigger();
    EXPECT_EQ(offered, "Where Surname Like \"Sm*\" Order by Uniquekey");
    EXPECT_EQ(shown("Surname"), QStringList({"Smyth", "Smith"}));
}

TEST_F(CertSelectTest, SortShortcutTypedInABoxSortsOnItsField) {
    openBirths();
    QWidget* surname = boxOf("Surname");
    QApplication::setActiveWindow(&window());
    surname->setFocus();
    QApplication::processEvents();
    QTest::keyClick(surname, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(window().Data1()->RecordSource(), "Select * from BirthCertificate  order by Surname DESC");
    EXPECT_EQ(QApplication::focusWidget(), surname);
}

TEST_F(CertSelectTest, SortWithoutABoxFieldAsksForOne) {
    struct Case {
        const char* code;
        const char* focus;   // objectName of the widget with the focus
    };
    // MCertSCO's boxes 3 and 12 show names composed of two fields, bound to none.
    const Case cases[] = {{"CB", "Grid"}, {"CB", "SSTab1"}, {"SM", "Text1(3)"}, {"SM", "Text1(12)"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + c.focus);
        seed(c.code, "Surname", {"Baker"});
        open(c.code);
        const QString before = window().Data1()->RecordSource();
        QWidget* w = window().box(c.focus);
        if (!w) w = window().findChild<QWidget*>(c.focus);
        ASSERT_NE(w, nullptr);
        w->setFocus();
        QApplication::processEvents();
        // The grid's focus starts an edit of the record, which is no unsaved change.
        dialogs().clearShown();
        dialogs().answerNext(ui::Answer::OK);
        sort("Mensortasc");
        ASSERT_EQ(dialogs().shown().size(), 1u);
        EXPECT_EQ(dialogs().shown()[0].text, "No sort field selected");
        EXPECT_EQ(dialogs().shown()[0].title, "Quick sort");
        EXPECT_EQ(dialogs().shown()[0].icon, ui::Icon::Question);
        EXPECT_EQ(window().Data1()->RecordSource(), before);
        closeWindow();
        database(c.code)->Execute("DELETE FROM [" + table(c.code) + "]");
    }
}

TEST_F(CertSelectTest, ARefusedOrderIsShownAndTheRecordsStayAsTheyWere) {
    openBirths();
    test::answerSelectNext("Where Surname Like \"Sm*\"");
    window().findChild<QAction*>("Mensearch")->trigger();
    const QString before = window().Data1()->RecordSource();
    // A selection whose text the engine refuses once an ordering follows it.
    window().Selectrange = "Where Surname Like \"Sm*\" Group";
    boxOf("Surname")->setFocus();
    QApplication::processEvents();
    dialogs().answerNext(ui::Answer::OK);
    sort("Mensortasc");
    ASSERT_EQ(dialogs().shown().size(), 1u);
    EXPECT_EQ(dialogs().shown()[0].title, "Quicksort Error");
    EXPECT_EQ(window().Data1()->RecordSource(), before);
    EXPECT_EQ(shown("Surname"), QStringList({"Smith", "Smyth"}));
}

TEST_F(CertSelectTest, SortAndGotoWaitForAnUnsavedEdit) {
    openBirths();
    const QString before = window().Data1()->RecordSource();
    QWidget* surname = boxOf("Surname");
    typeInto(surname, "x");
    ASSERT_TRUE(window().Check_for_edit());
    sort("Mensortasc");
    window().findChild<QAction*>("menGoto")->trigger();
    EXPECT_TRUE(dialogs().shown().empty());
    EXPECT_EQ(window().Data1()->RecordSource(), before);
}

TEST_F(CertSelectTest, GotoTakesAConditionARecordNumberOrAValueOfTheGridsColumn) {
    openBirths();
    test::runGotoCases(
        dialogs(), mod().Last_goto, [&] { window().findChild<QAction*>("menGoto")->trigger(); },
        [&] { return current("Surname"); }, [&] { return shown("Surname"); },
        [&] { grid()->setCol(grid()->Columns().indexOf("Surname")); });
    // The pen shows the record reached, not being edited.
    EXPECT_EQ(window().Lpen()->caption(), " ");
}

TEST_F(CertSelectTest, GotoCancelledMovesNothingAndTheNextBoxOpensEmpty) {
    openBirths();
    mod().Last_goto = "Surname = 'Jones'";
    dialogs().cancelNext();
    window().findChild<QAction*>("menGoto")->trigger();
    EXPECT_EQ(current("Surname"), "Adams");   // the first in the saved query's order
    EXPECT_EQ(mod().Last_goto, "");
    ASSERT_EQ(dialogs().shown().size(), 1u);
    dialogs().inputNext("");
    window().findChild<QAction*>("menGoto")->trigger();
    ASSERT_EQ(dialogs().shown().size(), 2u);
    EXPECT_EQ(dialogs().shown()[1].defaultText, "");
}

TEST_F(CertSelectTest, OpenedFromTheIndexForADeletedRecordShowsTheFirst) {
    seed("CB", "Surname", kSurnames);
    mod().Find_on_open = -1;
    mod().Selected_key = 99;
    open("CB");
    EXPECT_EQ(current("Surname"), "Adams");   // the first in the saved query's order
    EXPECT_EQ(mod().Find_on_open, 0);
}

}  // namespace certstest
