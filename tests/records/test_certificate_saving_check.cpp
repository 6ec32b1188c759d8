// The certificate windows' index check over the records shown: keys given to records without one,
// entries written, the progress bar, the abort answered No then Yes, a selection, an empty set, the
// own-abort kind; Show Names and Multiple Update around it.

#include "AnswerPickers.h"
#include "CertSavingFixture.h"

#include "core/Indexnames.h"
#include "core/Updateit.h"
#include "core/frmchkindex.h"

#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

namespace certsavetest {
namespace {

class CertCheckTest : public CertSavingTest {
protected:
    // Births keyed 0 (no key) or their number, surnames Hill.
    void births(const std::vector<int>& keys) {
        int n = 0;
        for (int key : keys)
            exec(QStringLiteral("CB"), QStringLiteral("INSERT INTO %1 (Uniquekey, Forename, Surname, [Year]) VALUES (%2, 'Kid%3', 'Hill', '1880')")
                                           .replace(QStringLiteral("%2"), key ? QString::number(key) : QStringLiteral("NULL"))
                                           .replace(QStringLiteral("%3"), QString::number(++n)));
    }
    // Runs once, at the first time events run with the condition true (the check under way).
    void atFirstPump(std::function<void()> act, std::function<bool()> when = {}) {
        if (!when) when = [this] { return progress() != nullptr; };
        auto* timer = new QTimer(m_window.get());
        timer->setInterval(0);
        QObject::connect(timer, &QTimer::timeout, m_window.get(), [timer, act, when] {
            if (!when()) return;
            timer->stop();
            timer->deleteLater();
            act();
        });
        timer->start();
    }
    core::frmchkindex* progress() { return m_window->findChild<core::frmchkindex*>(); }
    // Indexnames, Updateit: answered as soon as they show.
    template <class Dialog>
    QTimer* whenShown(std::function<void(Dialog&)> act) {
        auto* timer = new QTimer(m_window.get());
        timer->setInterval(5);
        QObject::connect(timer, &QTimer::timeout, m_window.get(), [timer, act] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<Dialog*>(w); d && d->isVisible()) {
                    timer->stop();
                    act(*d);
                    d->reject();
                    timer->deleteLater();
                    return;
                }
        });
        timer->start();
        return timer;
    }
};

TEST_F(CertCheckTest, ChecksEveryRecordWithTheBar) {
    births({11, 0, 13, 14});
    open(QStringLiteral("CB"));
    const int start = counter();
    std::vector<int> bar;
    atFirstPump([&] {
        ASSERT_NE(progress(), nullptr);
        EXPECT_TRUE(progress()->isVisible());
        QObject::connect(progress()->ProgressBar1(), &QProgressBar::valueChanged, [&](int v) { bar.push_back(v); });
    });
    dialogs().answerNext(ui::Answer::Yes);
    m_window->Menindex_Click();
    EXPECT_EQ(dialogs().shown()[0].title, QStringLiteral("Index Integrity Check"));
    EXPECT_EQ(bar, (std::vector<int>{25, 50, 75}));
    EXPECT_EQ(progress(), nullptr) << "the progress window is gone";
    EXPECT_EQ(counter(), start + 1);
    for (int key : {11, start + 1, 13, 14}) EXPECT_EQ(masterEntries(mod(), key).size(), 1u) << key;
    EXPECT_EQ(masterEntries(mod(), start + 1).at(QStringLiteral("Forename")), QStringLiteral("Birth|Hill|Kid2| | |1880||CB"));
    EXPECT_EQ(field("Forename").toString(), QStringLiteral("Kid1")) << "the first record is current again";
    EXPECT_EQ(mod().Cancel_flag, 0);
}

TEST_F(CertCheckTest, RefusedWhileEditingAndNoStops) {
    births({11});
    open(QStringLiteral("CB"));
    rs().Edit();
    dialogs().answerNext(ui::Answer::OK);
    m_window->Menindex_Click();
    ASSERT_EQ(dialogs().shown().size(), 1u);
    EXPECT_EQ(dialogs().shown()[0].text, QStringLiteral("Record being updated, please complete first"));
    EXPECT_EQ(dialogs().shown()[0].title, QStringLiteral("Record being updated"));
    rs().CancelUpdate();
    dialogs().answerNext(ui::Answer::No);
    m_window->Menindex_Click();
    EXPECT_TRUE(masterEntries(mod(), 11).empty());
}

// ABORT CHECK answered No: the check goes on to the end, asking once. Answered Yes: it stops
// after the record in hand, the first record current and what was written kept.
TEST_F(CertCheckTest, AbortNoThenYes) {
    births({11, 12, 13});
    for (const ui::Answer answer : {ui::Answer::No, ui::Answer::Yes}) {
        SCOPED_TRACE(answer == ui::Answer::No ? "No" : "Yes");
        open(QStringLiteral("CB"));
        recordstest::masterCount(mod());
        mod().dbMaster->Execute(QStringLiteral("Delete * from MasterIndex"));
        atFirstPump([&] { progress()->Command1()->click(); });
        dialogs().clearShown();
        dialogs().answerNext(answer);
        m_window->Check_index();
        ASSERT_EQ(dialogs().shown().size(), 1u);
        EXPECT_EQ(dialogs().shown()[0].title, QStringLiteral("Decision Time"));
        EXPECT_EQ(recordstest::masterCount(mod()), answer == ui::Answer::No ? 3 : 1);
        EXPECT_EQ(field("Forename").toString(), QStringLiteral("Kid1"));
        EXPECT_EQ(mod().Cancel_flag, 0);
    }
}

// The check walks the records shown: a selection's, or none.
TEST_F(CertCheckTest, SelectionAndEmptySet) {
    births({11, 12, 13, 14, 15});
    open(QStringLiteral("CB"));
    m_window->Data1()->setRecordSource(QStringLiteral("Select * from %1 where Uniquekey in (12, 14, 15)").arg(table(QStringLiteral("CB"))));
    m_window->Data1()->Refresh();
    bool shown = false;
    atFirstPump([&] { shown = progress() != nullptr; });
    m_window->Check_index();
    EXPECT_TRUE(shown);
    EXPECT_EQ(recordstest::masterCount(mod()), 3);
    EXPECT_TRUE(masterEntries(mod(), 11).empty());
    EXPECT_EQ(field("Uniquekey").toInt(), 12);

    m_window->Data1()->setRecordSource(QStringLiteral("Select * from %1 where Uniquekey = 99").arg(table(QStringLiteral("CB"))));
    m_window->Data1()->Refresh();
    m_window->Check_index();
    EXPECT_EQ(recordstest::masterCount(mod()), 3);
    EXPECT_EQ(progress(), nullptr);
}

// MCertUK shows its Abort button beside the data control while it checks, and asks on it.
TEST_F(CertCheckTest, OwnAbortButton) {
    exec(QStringLiteral("CM"), QStringLiteral("INSERT INTO %1 (Uniquekey, Forename, Surname, Forename1, Surname1, [Year]) VALUES (NULL, 'Abel', 'Cole', 'Rose', 'Bell', '1860')"));
    exec(QStringLiteral("CM"), QStringLiteral("INSERT INTO %1 (Uniquekey, Forename, Surname, Forename1, Surname1, [Year]) VALUES (31, 'Cain', 'Cole', 'Iva', 'Oak', '1861')"));
    open(QStringLiteral("CM"));
    auto* abort = m_window->findChild<QPushButton*>(QStringLiteral("cmdAbort"));
    ASSERT_NE(abort, nullptr);
    EXPECT_FALSE(abort->isVisible());
    bool visible = false;
    atFirstPump(
        [&] {
            visible = abort->isVisible();
            abort->click();
        },
        [&] { return abort->isVisible(); });
    dialogs().answerNext(ui::Answer::Yes);
    const int start = counter();
    m_window->Check_index();
    EXPECT_TRUE(visible);
    EXPECT_FALSE(abort->isVisible());
    EXPECT_EQ(dialogs().shown().back().text, QStringLiteral("Are you Sure?"));
    EXPECT_EQ(masterEntries(mod(), start + 1).size(), 2u);
    EXPECT_TRUE(masterEntries(mod(), 31).empty()) << "stopped after the first record";
    EXPECT_EQ(progress(), nullptr);
}

// MCertUK formats the cells again of a record the check gives a key to; a keyed record is left.
TEST_F(CertCheckTest, MarriageKeyedWithItsCellsFormattedAgain) {
    exec(QStringLiteral("CM"), QStringLiteral("INSERT INTO %1 (Uniquekey, Forename, Surname, Surname1, [Year], County) VALUES (NULL, 'abel', 'Cole', 'Bell', '1860', 'kent')"));
    exec(QStringLiteral("CM"), QStringLiteral("INSERT INTO %1 (Uniquekey, Forename, Surname, Surname1, [Year], County) VALUES (31, 'cain', 'Cole', 'Oak', '1861', 'kent')"));
    open(QStringLiteral("CM"));
    const int start = counter();
    m_window->Check_index();
    auto db = database(QStringLiteral("CM"));
    auto stored = db->OpenRecordset(QStringLiteral("Select Uniquekey, County from %1 order by Forename").arg(table(QStringLiteral("CM"))),
                                    dao::dbOpenSnapshot);
    EXPECT_EQ(stored->Fields("Uniquekey").Value().toInt(), start + 1);
    EXPECT_EQ(stored->Fields("County").Value().toString(), QStringLiteral("KENT"));
    stored->MoveNext();
    EXPECT_EQ(stored->Fields("Uniquekey").Value().toInt(), 31);
    EXPECT_EQ(stored->Fields("County").Value().toString(), QStringLiteral("kent"));
    EXPECT_EQ(masterEntries(mod(), start + 1).size(), 2u);
}

// While a check runs the window cannot close and its commands are refused; only the abort acts.
TEST_F(CertCheckTest, HeldWhileChecking) {
    births({11, 12});
    open(QStringLiteral("CB"));
    bool closed = true;
    bool menuEnabled = true;
    atFirstPump([&] {
        closed = m_window->close();
        menuEnabled = m_window->findChild<QAction*>(QStringLiteral("Mennew"))->isEnabled();
        m_window->deleteRecord();   // refused without asking
    }, [&] { return m_window->checkRunning(); });
    m_window->Check_index();
    EXPECT_FALSE(closed);
    EXPECT_FALSE(menuEnabled);
    EXPECT_TRUE(m_window->findChild<QAction*>(QStringLiteral("Mennew"))->isEnabled());
    EXPECT_EQ(recordstest::masterCount(mod()), 2);
}

// Show Names lists the record's entries, and entries deleted there are gone; a record without a
// key lists none.
TEST_F(CertCheckTest, ShowNames) {
    births({11, 0});
    exec(QStringLiteral("CB"), QStringLiteral("UPDATE %1 SET Fatherforename = 'Jo'"));
    open(QStringLiteral("CB"));
    m_window->Master_index_feed();
    mod().dbMaster->Execute(QStringLiteral("INSERT INTO MasterIndex (Uniquekey, Tag, Formcode, Surname, Forename) VALUES (0, 'Forename', 'CB', 'Old', 'Entry')"));
    long listed = -1;
    whenShown<core::Indexnames>([&](core::Indexnames& d) { listed = d.Data1()->currentRecordset()->rowCount(); });
    m_window->MenShow_Click();
    EXPECT_EQ(listed, 2);
    EXPECT_EQ(mod().Selected_formcode, QStringLiteral("CB"));
    rs().MoveNext();
    listed = -1;
    whenShown<core::Indexnames>([&](core::Indexnames& d) { listed = d.Data1()->currentRecordset()->rowCount(); });
    m_window->MenShow_Click();
    EXPECT_EQ(listed, 0);
}

// Multiple Update: refused while a box holds an unsaved edit; when the dialog changed records the
// window refreshes and checks without asking, and Data_changed ends 0.
// A click into a box or into the grid starts an edit and changes nothing: Multiple Update opens its
// dialog.
TEST_F(CertCheckTest, MultipleUpdateRefusedOnlyOverAnUnsavedChange) {
    births({11});
    open(QStringLiteral("CB"));
    const std::pair<const char*, QWidget*> clicked[] = {{"a box", m_window->box(QStringLiteral("Text2(2)"))},
                                                        {"the grid", m_window->Grid()}};
    for (const auto& [name, target] : clicked) {
        SCOPED_TRACE(name);
        if (rs().EditMode() != dao::dbEditNone) rs().CancelUpdate();
        ASSERT_EQ(rs().EditMode(), dao::dbEditNone);
        QApplication::setActiveWindow(m_window.get());
        target->setFocus();
        QApplication::processEvents();
        ASSERT_EQ(rs().EditMode(), dao::dbEditInProgress) << "the click started an edit";
        bool opened = false;
        whenShown<core::Updateit>([&](core::Updateit&) { opened = true; });
        dialogs().clearShown();
        m_window->Menmultiple_Click();
        EXPECT_TRUE(opened);
        EXPECT_TRUE(dialogs().shown().empty());
        m_window->findChild<QTabWidget*>()->setFocus();
        QApplication::processEvents();
    }
}

// Multiple Update over a record holding a typed change asks "Record has changed!" as leaving the
// record does: No drops the change, Yes saves it; then the dialog opens. A run that changed records
// refreshes the window and checks it.
TEST_F(CertCheckTest, MultipleUpdate) {
    births({11, 0});
    open(QStringLiteral("CB"));
    bool opened = false;
    for (const ui::Answer answer : {ui::Answer::No, ui::Answer::Yes}) {
        SCOPED_TRACE(answer == ui::Answer::Yes ? "Yes" : "No");
        // The child's name box is left first: its picker, answered OK.
        const test::AnswerPickers pickers;
        rs().Edit();
        retype("Text2(2)", QStringLiteral("Kiddo"));
        opened = false;
        whenShown<core::Updateit>([&](core::Updateit&) { opened = true; });
        dialogs().clearShown();
        dialogs().answerNext(answer);
        m_window->Menmultiple_Click();
        QApplication::processEvents();
        EXPECT_TRUE(opened);
        ASSERT_GE(dialogs().shown().size(), 1u);
        EXPECT_EQ(dialogs().shown()[0].title, QStringLiteral("Record has changed!"));
        auto db = database(QStringLiteral("CB"));
        auto stored = db->OpenRecordset(
            QStringLiteral("Select Forename from %1 where Uniquekey = 11").arg(table(QStringLiteral("CB"))), dao::dbOpenSnapshot);
        EXPECT_EQ(stored->Fields(0).Value().toString(), answer == ui::Answer::Yes ? QStringLiteral("Kiddo") : QStringLiteral("Kid1"));
        EXPECT_FALSE(m_window->Check_for_edit());
    }

    // A run that changes records, then the window behind repainting while the dialog is still open
    // (as when the "Finished" box closes over it): its repaint clears the shared changed flag, and
    // the window must still refresh and check.
    whenShown<core::Updateit>([&](core::Updateit& d) {
        opened = true;
        d.Text1()->setPlainText(QStringLiteral("UPDATE %1 SET Surname = 'Dale'").arg(table(QStringLiteral("CB"))));
        dialogs().answerNext(ui::Answer::Yes);
        dialogs().answerNext(ui::Answer::OK);
        d.cmdOK_Click();
        m_window->Form_Paint();
    });
    const int start = counter();
    m_window->Menmultiple_Click();
    EXPECT_TRUE(opened);
    EXPECT_EQ(mod().Data_changed, 0);
    EXPECT_EQ(m_window->text(QStringLiteral("Text2(5)")), QStringLiteral("Dale")) << "refreshed";
    EXPECT_EQ(masterEntries(mod(), 11).at(QStringLiteral("Forename")), QStringLiteral("Birth|Dale|Kiddo| | |1880||CB"));
    EXPECT_EQ(masterEntries(mod(), start + 1).size(), 1u);
}

}  // namespace
}  // namespace certsavetest
