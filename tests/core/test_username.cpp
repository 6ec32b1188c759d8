// Username: hand-made master-index entries of a record, added and deleted by name.

#include "PersonFixture.h"
#include "core/Username.h"
#include "core/frmPersonalIndex.h"
#include "grid/Grid.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

using test::PersonDialogsTest;

namespace {

class UsernameTest : public PersonDialogsTest {
protected:
    void SetUp() override {
        PersonDialogsTest::SetUp();
        auto& l = mod().link;
        l = core::LinkContext{};
        // Link_key is the record the entries belong to; a different key in a test makes the same
        // name a different entry.
        l.Link_key = 1001;
        l.Link_formcode = "OR";
        l.Link_sourcetype = "Parish chest";
        l.Link_place = "Hull";
        l.Link_county = "YKS";
        // CalculatedBirthYear is this year less the age: age 40 gives 1841 and age 41 gives 1840.
        l.Link_year = "1881";
        l.Link_participant = "Informant";
    }
    // Opens the dialog on a selected name; `inside` acts on it while it is up and ends with a button.
    void run(const QString& name, const std::function<void(core::Username&)>& inside) {
        mod().link.Link_name = name;
        core::Username d(mod());
        bool ran = false;
        // A zero timer fires only once exec() runs its event loop, so inside() works on the dialog
        // while it is modal.
        QTimer::singleShot(0, [&] {
            ran = true;
            activate(&d);
            inside(d);
            // If inside() left the dialog open, Quit closes it so that exec() returns and the test
            // does not hang.
            if (d.isVisible()) d.findChild<QPushButton*>("cmdQuit")->click();
        });
        d.exec();
        // Shows that the callback ran at all; without it a dialog that never opened would pass
        // every check.
        EXPECT_TRUE(ran);
    }
    static void click(core::Username& d, const char* button) { d.findChild<QPushButton*>(button)->click(); }
    QStringList usernameEntries() {
        // Access-style & joins the fields with '|', so each entry compares as one string; ordering
        // by Forename gives a fixed order.
        return column("Select Forename & '|' & Surname & '|' & Familyref & '|' & Personalref & '|' & Age & '|' & "
                      "CalculatedBirthYear & '|' & Formcode & '|' & Sourcetype & '|' & Place from MasterIndex "
                      "where Tag = 'Username' order by Forename");
    }
};

}  // namespace

TEST_F(UsernameTest, AddsFindsAndDeletesAHandMadeEntryForANameWithAnApostrophe) {
    bool deleteEnabled = true;
    run("Mary Ann O'Brien", [&](core::Username& d) {
        EXPECT_EQ(d.box("Forename")->text(), "Mary Ann");
        EXPECT_EQ(d.box("Surname")->text(), "O'Brien");
        EXPECT_EQ(d.box("Year")->text(), "1881");
        EXPECT_EQ(d.box("Participant")->text(), "Informant");
        // Read here, for a name with no entry yet, and checked after the dialog has closed.
        deleteEnabled = d.findChild<QPushButton*>("cmdDelete")->isEnabled();
        d.box("Family")->setText("F'1");
        d.box("Personal")->setText("P'1");
        d.box("Age")->setText("40");
        click(d, "cmdAdd");
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_FALSE(deleteEnabled);
    // Apostrophes in the name and references are stored as typed, and the age 40 against year 1881
    // gives 1841.
    EXPECT_EQ(usernameEntries(), QStringList{"Mary Ann|O'Brien|F'1|P'1|40|1841|OR|Parish chest|Hull"});
    EXPECT_EQ(mod().link.Link_familyref, "F'1");
    EXPECT_EQ(mod().link.Link_personalref, "P'1");

    // The same name again on the same record: the entry is found and can be deleted.
    mod().link.Link_familyref.clear();
    mod().link.Link_personalref.clear();
    run("Mary Ann O'Brien", [&](core::Username& d) {
        EXPECT_EQ(d.box("Family")->text(), "F'1");
        EXPECT_EQ(d.box("Personal")->text(), "P'1");
        EXPECT_EQ(d.box("Age")->text(), "40");
        EXPECT_TRUE(d.findChild<QPushButton*>("cmdDelete")->isEnabled());
        click(d, "cmdDelete");
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_TRUE(usernameEntries().isEmpty());
    EXPECT_TRUE(dialogs().shown().empty());
}

TEST_F(UsernameTest, TheSameNameAddedTwiceUpdatesTheOneEntry) {
    for (const char* age : {"40", "41"}) {
        run("John Smith", [&](core::Username& d) {
            d.box("Age")->setText(age);
            click(d, "cmdAdd");
        });
    }
    // One entry with the last age only: 41 against 1881 gives 1840, and the unset references stay
    // empty.
    EXPECT_EQ(usernameEntries(), QStringList{"John|Smith|||41|1840|OR|Parish chest|Hull"});
}

TEST_F(UsernameTest, ANameOnAnotherRecordIsNotFound) {
    seed("John", "Smith", 1001, "Username", "OR", "P5", "F5");
    // The seeded entry belongs to record 1001, so for record 1002 nothing is found.
    mod().link.Link_key = 1002;
    mod().link.Link_familyref = "F0";
    run("John Smith", [&](core::Username& d) {
        EXPECT_TRUE(d.box("Family")->text().isEmpty());
        EXPECT_TRUE(d.box("Personal")->text().isEmpty());
        EXPECT_FALSE(d.findChild<QPushButton*>("cmdDelete")->isEnabled());
    });
    // Leaving with no entry found clears the reference carried over in the link context.
    EXPECT_TRUE(mod().link.Link_familyref.isEmpty());
}

TEST_F(UsernameTest, DeleteOfAChangedNameFindsNothingAndStays) {
    seed("John", "Smith", 1001, "Username", "OR", "P5", "F5");
    run("John Smith", [&](core::Username& d) {
        d.box("Personal")->setText("P6");
        // The Personal box no longer matches the entry, so Delete finds nothing and the dialog
        // stays up.
        click(d, "cmdDelete");
        EXPECT_TRUE(d.isVisible());
    });
    EXPECT_EQ(usernameEntries().size(), 1);
}

TEST_F(UsernameTest, TypedNamesFollowTheCaseOptions) {
    setSetting("Optsurname", true);
    setSetting("Optcapital", true);
    run("", [&](core::Username& d) {
        d.box("Forename")->setFocus();
        QTest::keyClicks(d.box("Forename"), "mary ann");
        // With Optcapital the forename is capitalised when its box loses focus; with Optsurname
        // the surname is held in capitals.
        d.box("Surname")->setFocus();   // leaving the forename box capitalises its words
        QTest::keyClicks(d.box("Surname"), "o'brien");
        d.box("Family")->setFocus();
        EXPECT_EQ(d.box("Forename")->text(), "Mary Ann");
        EXPECT_EQ(d.box("Surname")->text(), "O'BRIEN");
        click(d, "cmdAdd");
    });
    ASSERT_EQ(usernameEntries().size(), 1);
    EXPECT_TRUE(usernameEntries()[0].startsWith("Mary Ann|O'BRIEN|"));
}

TEST_F(UsernameTest, TheDotsButtonListsThePersonalReferences) {
    seed("Mary", "O'BRIEN", 1001, "Forename", "CB", "P2");
    seed("Ann", "SMITH", 1002, "Forename", "CB", "P1");
    seed("Tom", "JONES", 1003, "Forename", "CB", "");
    QStringList listed;
    run("", [&](core::Username& d) {
        // Queued before the click, so it fires inside the modal loop of the list that cmdPersonal
        // opens.
        QTimer::singleShot(0, [&] {
            auto* list = qobject_cast<core::frmPersonalIndex*>(QApplication::activeModalWidget());
            ASSERT_NE(list, nullptr);
            grid::Grid* g = list->Grid1();
            for (long r = 0; r < g->rowCountOfRecords(); ++r)
                listed << g->Columns(0).CellText(r) + '=' + g->Columns(1).CellText(r);
            list->close();
        });
        click(d, "cmdPersonal");
    });
    // Sorted by reference, each with forename and surname; Tom Jones, with an empty reference, is
    // not listed.
    EXPECT_EQ(listed, (QStringList{"P1=Ann SMITH", "P2=Mary O'BRIEN"}));
}
