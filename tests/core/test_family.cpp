// Family: the person picker filled by its caller, its first showing and its lookup.

#include "PersonFixture.h"
#include "core/Family.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

using test::PersonDialogsTest;

namespace {

class FamilyTest : public PersonDialogsTest {
protected:
    // Shows the dialog modally; `inside` acts on it while it is up, then OK (or the close box).
    void run(core::Family& d, const std::function<void()>& inside, bool closeBox = false) {
        QTimer::singleShot(0, [&] {
            EXPECT_EQ(QApplication::activeModalWidget(), &d);
            activate(&d);
            inside();
            if (closeBox) d.close();
            else d.findChild<QPushButton*>("cmdOk")->click();
        });
        d.exec();
        EXPECT_FALSE(d.isVisible());
    }
    void fill(core::Family& d, const QString& family, const QString& personal, const QString& forename,
              const QString& surname) {
        d.familyBox()->setText(family);
        d.personalBox()->setText(personal);
        d.forenameBox()->setText(forename);
        d.surnameBox()->setText(surname);
    }
};

}  // namespace

TEST_F(FamilyTest, FirstShowingFormatsTheNamesAndLooksUpTheQuotedReference) {
    seed("Mary", "O'BRIEN", 1001, "Forename", "CB", "P'7", "F'2");
    setSetting("Optcapital", true);
    core::Family d(mod());
    fill(d, "", "P'7", "mary ann", "o'brien");
    QString status;
    run(d, [&] {
        status = d.statusText();
        EXPECT_TRUE(d.familyBox()->hasFocus());
    });
    EXPECT_EQ(status, "F'2 P'7 Mary O'BRIEN Birth Certificate 1881");
    EXPECT_EQ(d.forenameBox()->text(), "mary Ann");   // the first letter stays as the caller gave it
    EXPECT_EQ(d.surnameBox()->text(), "O'Brien");
    EXPECT_TRUE(dialogs().shown().empty());
}

TEST_F(FamilyTest, LookupOnLeavingThePersonalReference) {
    // Entries without references, of people the picker was not opened for, come first.
    seed("Sarah", "BAKER", 1000, "Forename", "CB", "", "");
    seed("Ann", "BAKER", 1002, "Forename", "CB", " ", " ");
    seed("Mary", "O'BRIEN", 1001, "Forename", "CB", "P7", "F2");
    core::Family d(mod());
    fill(d, "", "", "", "");
    QStringList seen;
    run(d, [&] {
        seen << d.statusText();                           // an empty reference names no one
        d.personalBox()->setFocus();
        QTest::keyClicks(d.personalBox(), "P7");
        d.familyBox()->setFocus();                        // leaving the box looks it up
        seen << d.statusText();
        d.personalBox()->setFocus();
        d.personalBox()->clear();
        d.familyBox()->setFocus();                        // an empty box is not looked up
        seen << d.statusText();
    });
    // Opened again for a person whose reference is a blank: still no one.
    fill(d, "", " ", "", "");
    run(d, [&] { seen << d.statusText(); });
    EXPECT_EQ(seen, (QStringList{"", "F2 P7 Mary O'BRIEN Birth Certificate 1881",
                                 "F2 P7 Mary O'BRIEN Birth Certificate 1881", ""}));
}

TEST_F(FamilyTest, TheCloseBoxKeepsTheValuesAsOkDoes) {
    for (bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox ? "close box" : "OK");
        core::Family d(mod());
        fill(d, "", "", "John", "SMITH");
        run(d, [&] {
            d.familyBox()->setText("F9");
            d.surnameBox()->setText("SMYTHE");
        }, closeBox);
        EXPECT_EQ(d.familyBox()->text(), "F9");
        EXPECT_EQ(d.surnameBox()->text(), "SMYTHE");
        EXPECT_EQ(d.forenameBox()->text(), "John");
        // Shown again, its first-showing work runs again.
        d.surnameBox()->setText("smythe");
        run(d, [] {});
        EXPECT_EQ(d.surnameBox()->text(), "smythe");   // without the case options the surname stays as typed
    }
}

TEST_F(FamilyTest, TypedLettersFollowTheCaseOptions) {
    struct Case { bool optsurname, optcapital; const char* surname; const char* forename; };
    const Case cases[] = {{true, true, "O'BRIEN", "Mary Ann"}, {false, false, "o'brien", "mary ann"},
                          {true, false, "O'BRIEN", "mary ann"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.surname);
        setSetting("Optsurname", c.optsurname);
        setSetting("Optcapital", c.optcapital);
        core::Family d(mod());
        d.showMaidenname(true);
        run(d, [&] {
            QTest::keyClicks(d.surnameBox(), "o'brien");
            QTest::keyClicks(d.forenameBox(), "mary ann");
            QTest::keyClicks(d.maidennameBox(), "o'brien");
        });
        EXPECT_EQ(d.surnameBox()->text(), c.surname);
        EXPECT_EQ(d.maidennameBox()->text(), c.surname);
        EXPECT_EQ(d.forenameBox()->text(), c.forename);
    }
}

TEST_F(FamilyTest, TheMaidenNameAndDeceasedShowOnlyWhenTheCallerAsks) {
    core::Family d(mod());
    bool shown[4] = {};
    run(d, [&] {
        shown[0] = d.maidennameBox()->isVisible();
        shown[1] = d.findChild<QLabel*>("lblMaidenname")->isVisible();
    });
    d.showMaidenname(true);
    d.showDeceased(true);
    run(d, [&] {
        shown[2] = d.maidennameBox()->isVisible() && d.findChild<QLabel*>("lblMaidenname")->isVisible();
        shown[3] = d.Chkdeceased()->isVisible();
        d.Chkdeceased()->setChecked(true);
    });
    EXPECT_FALSE(shown[0]);
    EXPECT_FALSE(shown[1]);
    EXPECT_TRUE(shown[2]);
    EXPECT_TRUE(shown[3]);
    EXPECT_TRUE(d.Chkdeceased()->isChecked());
}
