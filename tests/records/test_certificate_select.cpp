// The certificate windows' Select, Sort and Goto on Data1: the selection dialog's run and Quit, a
// refused selection, the sort on the field of the box with the focus (its shortcut typed in the box),
// an ordering written in any case, a refused order, Goto with the shared cases, and the save
// question these commands ask first of a record holding an unsaved edit.

#include "CertificateFixture.h"
#include "GotoCases.h"
#include "SelectDialog.h"
#include "core/Selectit.h"
#include "records/certificates/CertTyping.h"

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
        // The counter counts every record chosen before any move.
        EXPECT_EQ(window().Data1()->Caption(), QStringLiteral("Record  1 of  %1").arg(c.shown.size()));
        EXPECT_EQ(shown("Surname"), c.shown);
        ASSERT_EQ(dialogs().shown().size(), c.box ? 1u : 0u);
        if (c.box) { EXPECT_EQ(dialogs().shown()[0].title, c.box); }
        EXPECT_EQ(window().Lpen()->caption(), " ");
    }
}

// Select with a box holding an unsaved change, in every window: the save question first. No drops
// the change and the selection dialog opens on the stored record; Yes on a record its window refuses
// to save keeps the user on it with the change, and no dialog opens.
TEST_F(CertSelectTest, SelectAsksWhetherToSaveAnUnsavedEditFirst) {
    struct Case {
        const char* code;
        ui::Answer answer;
        bool opens;
    };
    const Case cases[] = {{"CB", ui::Answer::No, true},  {"CD", ui::Answer::No, true},  {"CM", ui::Answer::No, true},
                          {"SB", ui::Answer::No, true},  {"SD", ui::Answer::No, true},  {"SM", ui::Answer::No, true},
                          {"IB", ui::Answer::No, true},  {"ID", ui::Answer::No, true},  {"PZ", ui::Answer::No, true},
                          {"BB", ui::Answer::No, true},  {"CB", ui::Answer::Yes, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + (c.answer == ui::Answer::Yes ? " Yes" : " No"));
        const char* surname = QLatin1String(c.code) == QLatin1String("BB") ? "GroomSurname" : "Surname";
        seed(c.code, surname, {"Baker"});
        open(c.code);
        QWidget* box = boxOf(surname) ? boxOf(surname) : someBoundBox();
        const QString before = certs::boxText(box).toLower();
        typeInto(box, "s");
        ASSERT_TRUE(window().Check_for_edit());
        dialogs().clearShown();
        dialogs().answerNext(c.answer);
        // The birth's Yes is refused for its missing forename ("Update delayed").
        if (c.answer == ui::Answer::Yes) dialogs().answerNext(ui::Answer::OK);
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
        ASSERT_GE(dialogs().shown().size(), 1u);
        EXPECT_EQ(dialogs().shown()[0].text, "Do you want to save the changes?");
        EXPECT_EQ(dialogs().shown()[0].title, "Record has changed!");
        EXPECT_EQ(opened, c.opens);
        // A surname box may take its letters as capitals: the case is the options'.
        if (c.opens) {
            EXPECT_EQ(certs::boxText(box).toLower(), before);
        } else {
            EXPECT_EQ(certs::boxText(box).size(), before.size() + 1);
        }
        EXPECT_EQ(window().Check_for_edit(), !c.opens);
        closeWindow();
        database(c.code)->Execute(QStringLiteral("DELETE FROM [%1]").arg(table(c.code)));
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
        EXPECT_EQ(window().Data1()->Caption(), QStringLiteral("Record  1 of  %1").arg(c.shown.size()));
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

// Sort and Goto with a box holding an unsaved change: the save question first. No drops the change
// and the command runs; Yes saves it, as leaving the record does, and the command runs.
TEST_F(CertSelectTest, SortAndGotoAskWhetherToSaveAnUnsavedEditFirst) {
    struct Case {
        const char* command;
        ui::Answer answer;
    };
    const Case cases[] = {{"Mensortasc", ui::Answer::No}, {"Mensortasc", ui::Answer::Yes},
                          {"menGoto", ui::Answer::No}, {"menGoto", ui::Answer::Yes}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + (c.answer == ui::Answer::Yes ? " Yes" : " No"));
        seed("CB", "Surname", kSurnames);
        open("CB");
        const QString key = current("Uniquekey");
        const QString before = current("Surname");
        // The birth saves once it has a forename.
        window().fields().setText("Forename", "Ann");
        QWidget* surname = boxOf("Surname");
        typeInto(surname, "x");
        const QString typed = certs::boxText(surname);
        ASSERT_NE(typed, before);
        dialogs().clearShown();
        dialogs().answerNext(c.answer);
        const bool gotoCommand = QLatin1String(c.command) == QLatin1String("menGoto");
        if (gotoCommand) dialogs().inputNext("Surname = 'Jones'");
        window().findChild<QAction*>(c.command)->trigger();
        ASSERT_GE(dialogs().shown().size(), 1u);
        EXPECT_EQ(dialogs().shown()[0].text, "Do you want to save the changes?");
        EXPECT_FALSE(window().Check_for_edit());
        if (gotoCommand) {
            EXPECT_EQ(current("Surname"), "Jones");
        } else {
            EXPECT_EQ(window().Data1()->RecordSource(), "Select * from BirthCertificate  order by Surname ASC");
        }
        auto db = database("CB");
        auto rs = db->OpenRecordset("Select Surname from BirthCertificate where Uniquekey = " + key, dao::dbOpenSnapshot);
        EXPECT_EQ(rs->Fields(0).Value().toString(), c.answer == ui::Answer::Yes ? typed : before);
        closeWindow();
        database("CB")->Execute("DELETE FROM BirthCertificate");
    }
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

// A Sort or a Select reads the records again, the first of them only so far: Goto numbers them all
// as the counter does, the last included, and says "Record Not Found" only past the last.
TEST_F(CertSelectTest, GotoANumberAfterASortOrASelectReachesThatRecord) {
    struct Case {
        const char* command;   // a sort item, or a selection run
        const char* typed;
        const char* landsOn;   // the surname reached; empty: "Record Not Found", the first stays
    };
    const Case cases[] = {{"Mensortasc", "2", "Jones"},  {"Mensortdesc", "5", "Adams"}, {"Mensortasc", "6", ""},
                          {"Where Surname <> 'Jones'", "3", "O'Brien"}, {"Where Surname <> 'Jones'", "5", ""}};
    seed("CB", "Surname", kSurnames);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + c.typed);
        open("CB");
        if (QLatin1String(c.command).startsWith(QLatin1String("Mensort"))) {
            boxOf("Surname")->setFocus();
            QApplication::processEvents();
            sort(c.command);
        } else {
            select(QLatin1String(c.command));
        }
        const QString first = current("Surname");
        dialogs().clearShown();
        dialogs().inputNext(QLatin1String(c.typed));
        if (!*c.landsOn) dialogs().answerNext(ui::Answer::OK);
        window().findChild<QAction*>("menGoto")->trigger();
        const auto boxes = dialogs().shownOf(test::Shown::MessageBox);
        if (*c.landsOn) {
            EXPECT_TRUE(boxes.empty()) << boxes[0].text.toStdString();
            EXPECT_EQ(current("Surname"), QLatin1String(c.landsOn));
        } else {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text, "Record Not Found");
            EXPECT_EQ(current("Surname"), first);
        }
        closeWindow();
    }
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

// Goto from a new record with nothing typed in it: a record number goes to that record, one past the
// last says so and leaves the new record as it was; neither is an error.
TEST_F(CertSelectTest, GotoFromANewRecordGoesToTheRecordOrSaysItIsNotFound) {
    struct Case {
        const char* answer;
        const char* surname;   // the record shown after; empty: still the new record
        const char* box;       // the box shown, or nullptr
    };
    const Case cases[] = {{"2", "Jones", nullptr}, {"99", "", "Record Not Found"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        openBirths();
        window().newRecord();
        ASSERT_EQ(window().Data1()->EditMode(), dao::dbEditAdd);
        dialogs().clearShown();
        dialogs().inputNext(QLatin1String(c.answer));
        if (c.box) dialogs().answerNext(ui::Answer::OK);
        window().findChild<QAction*>("menGoto")->trigger();
        const auto boxes = dialogs().shownOf(test::Shown::MessageBox);
        if (c.box) {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text, QLatin1String(c.box));
            EXPECT_EQ(window().Data1()->EditMode(), dao::dbEditAdd);
        } else {
            EXPECT_TRUE(boxes.empty()) << boxes[0].text.toStdString();
            EXPECT_EQ(current("Surname"), QLatin1String(c.surname));
        }
    }
}

// Goto from a new record fills the boxes no field is bound to (the parties' names, shown composed
// from their fields) with the record found, as a move does: a box left empty there would be saved
// as it stands.
TEST_F(CertSelectTest, GotoFromANewRecordShowsTheNamesOfTheRecordFound) {
    database("SM")->Execute(QStringLiteral("INSERT INTO [%1] (Uniquekey, Forename, Surname, Forename1, Surname1, [Year]) "
                                           "VALUES (1, 'Tom', 'O''Brien', 'Mary', 'Hale', '1865')")
                                .arg(table("SM")));
    open("SM");
    window().newRecord();
    ASSERT_EQ(window().Data1()->EditMode(), dao::dbEditAdd);
    ASSERT_TRUE(certs::boxText(window().box("Text1(3)")).trimmed().isEmpty());
    dialogs().clearShown();
    dialogs().inputNext(QStringLiteral("1"));
    window().findChild<QAction*>("menGoto")->trigger();
    EXPECT_TRUE(dialogs().shownOf(test::Shown::MessageBox).empty());
    ASSERT_EQ(current("Surname"), "O'Brien");
    EXPECT_EQ(certs::boxText(window().box("Text1(3)")), "Tom O'Brien");
    EXPECT_EQ(certs::boxText(window().box("Text1(12)")), "Mary Hale");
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
