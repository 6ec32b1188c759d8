// The select dialog's patterns and the sort dialog's keys, each checked against the rows shown,
// and each keeping what the other did.

#include "PublishFixture.h"

#include "Publish/dlgSort.h"
#include "Publish/frmSelect.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest/QTest>

#include <algorithm>

using namespace test;

namespace {

QStringList sorted(QStringList l) {
    l.sort();
    return l;
}

QStringList items(QListWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
    return texts;
}

}  // namespace

class SortSelectTest : public PublishTest {
protected:
    void SetUp() override {
        PublishTest::SetUp();
        publish(people());
        openViewer();
    }
    publish::frmSelect& select() {
        if (!w().selectDialog()) w().findChild<QAction*>(QStringLiteral("Search"))->trigger();
        return *w().selectDialog();
    }
    publish::dlgSort& sort() {
        if (!w().sortDialog()) w().findChild<QAction*>(QStringLiteral("Sort"))->trigger();
        return *w().sortDialog();
    }
    // Types the patterns into the boxes of index 0 to 5 and presses Select Now.
    void selectWith(const QStringList& patterns) {
        for (int i = 0; i < 6; ++i) {
            select().box(i)->clear();
            QTest::keyClicks(select().box(i), patterns.value(i));
        }
        QTest::mouseClick(select().findChild<QPushButton*>(QStringLiteral("cmdSelect")), Qt::LeftButton);
    }
    QListWidget* list(const char* name) { return sort().findChild<QListWidget*>(QString::fromLatin1(name)); }
    void click(const char* button) { QTest::mouseClick(sort().findChild<QPushButton*>(QString::fromLatin1(button)), Qt::LeftButton); }
    // Chooses a field in the left list and moves it over with a direction button.
    void addKey(const QString& field, const char* button) {
        const auto found = list("lstFrom")->findItems(field, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << field.toStdString();
        list("lstFrom")->setCurrentItem(found[0]);
        click(button);
    }
    QString counterFor(int rows) { return rows ? QStringLiteral("Record 1 of %1").arg(rows) : QStringLiteral("No records"); }
};

TEST_F(SortSelectTest, SelectNowShowsTheEntriesThatMatchEveryFilledBox) {
    struct Case {
        QStringList boxes;   // Surname, Forenames, Place, County, Source, Maidenname
        QStringList names;
    };
    const QStringList all = sorted(names());
    const QStringList smiths = {"SMITH John", "SMITH Mary", "smith William"};
    const Case cases[] = {
        {{"Smith"}, smiths},                                    // whole value, any case
        {{"  sMITH  "}, smiths},                                // trimmed
        {{"Sm*"}, {"SMITH John", "SMITH Mary", "SMITHSON George", "Smit Jan", "Smythe Anne", "smith William"}},
        {{"Sm?th"}, smiths},
        {{"Sm[iy]th*"}, {"SMITH John", "SMITH Mary", "SMITHSON George", "Smythe Anne", "smith William"}},
        {{"Sm[!i]*"}, {"Smythe Anne"}},
        {{"", "", "", "", "Census 18#1"}, {"Smit Jan", "Smythe Anne", "smith William"}},
        {{"O'Brien"}, {"O'BRIEN Patrick"}},
        {{"x' or 'a'='a"}, {}},
        {{"S*", "", "", "Kent"}, {"SMITH John", "SMITH Mary", "Smythe Anne"}},
        {{"", "", "", "", "", "smith"}, {"BROWN Sarah"}},
        {{"", "M*", "Ash*"}, {"SMITH Mary"}},
        {{"", "", "swan*", "glam*"}, {"BROWN Sarah", "EVANS Thomas"}},
        {{"   ", "   "}, all},                                  // blanks only: no condition
        {{}, all},                                               // every box blank: the whole index
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.boxes.join('|').toStdString());
        selectWith(c.boxes);
        EXPECT_EQ(sorted(names()), sorted(c.names));
        EXPECT_EQ(w().recordCounter(), counterFor(c.names.size()));
    }
}

TEST_F(SortSelectTest, TheConditionQuotesEachPatternAndEnterPressesSelectNow) {
    const char* const surname = "O'Bri*";
    QTest::keyClicks(select().box(0), QString::fromLatin1(surname));
    QTest::keyClicks(select().box(3), QStringLiteral("London"));
    QTest::keyClick(select().box(3), Qt::Key_Return);
    EXPECT_EQ(w().module().Where_clause, QStringLiteral(" Where Surname Like 'O''Bri*' and County Like 'London' "));
    EXPECT_EQ(names(), QStringList{"O'BRIEN Patrick"});
    EXPECT_TRUE(select().isVisible());   // the dialog stays open

    selectWith({});
    EXPECT_EQ(w().module().Where_clause, QString());
}

TEST_F(SortSelectTest, TheSelectBoxesTabInTheirOwnOrder) {
    select().show();
    QStringList order;
    QWidget* start = select().box(0);
    QWidget* wgt = start;
    for (int i = 0; i < 7; ++i) {
        order << wgt->objectName();
        wgt = wgt->nextInFocusChain();
        while (wgt->focusPolicy() == Qt::NoFocus || !qobject_cast<QLineEdit*>(wgt) && !qobject_cast<QPushButton*>(wgt))
            wgt = wgt->nextInFocusChain();
    }
    EXPECT_EQ(order, (QStringList{"Text1(0)", "Text1(1)", "Text1(2)", "Text1(3)", "Text1(4)", "cmdSelect", "Text1(5)"}));
}

TEST_F(SortSelectTest, SortNowOrdersByEachKeyInTurn) {
    EXPECT_EQ(items(list("lstFrom")), (QStringList{"Surname", "Forename", "Maidenname", "Age", "Participant", "Year",
                                                   "CalculatedBirthYear", "place", "County", "Sourcetype"}));
    EXPECT_EQ(list("lstFrom")->currentRow(), 0);
    EXPECT_EQ(list("lstTo")->count(), 0);

    addKey(QStringLiteral("Year"), "cmdAddAsc");
    addKey(QStringLiteral("Surname"), "cmdAddDesc");
    EXPECT_EQ(items(list("lstTo")), (QStringList{"Year Asc", "Surname Desc"}));
    EXPECT_FALSE(items(list("lstFrom")).contains(QStringLiteral("Year")));
    click("cmdSort");
    EXPECT_EQ(w().module().Order_clause, QStringLiteral(" Order by Year Asc,Surname Desc"));
    EXPECT_EQ(list("lstTo")->currentRow(), 1);
    EXPECT_EQ(column(QStringLiteral("Year")),
              (QStringList{"1851", "1851", "1855", "1855", "1861", "1871", "1880", "1891", "1899", "1902"}));
    EXPECT_EQ(column(QStringLiteral("Surname")),
              (QStringList{"SMITH", "SMITH", "EVANS", "BROWN", "Smythe", "smith", "O'BRIEN", "Smit", "JONES", "SMITHSON"}));
    EXPECT_EQ(w().recordCounter(), QStringLiteral("Record 1 of 10"));

    // A selection keeps the order.
    selectWith({"S*"});
    EXPECT_EQ(column(QStringLiteral("Surname")), (QStringList{"SMITH", "SMITH", "Smythe", "smith", "Smit", "SMITHSON"}));
    EXPECT_EQ(w().recordCounter(), QStringLiteral("Record 1 of 6"));

    // A key put back and chosen again carries two blanks, and sorts the same.
    list("lstTo")->setCurrentRow(0);
    click("cmdRemove");
    EXPECT_EQ(items(list("lstFrom")).last(), QStringLiteral("Year "));
    EXPECT_EQ(items(list("lstTo")), QStringList{"Surname Desc"});
    addKey(QStringLiteral("Year "), "cmdAddAsc");
    click("cmdSort");
    EXPECT_EQ(w().module().Order_clause, QStringLiteral(" Order by Surname Desc,Year  Asc"));
    EXPECT_EQ(column(QStringLiteral("Surname")), (QStringList{"Smythe", "SMITHSON", "SMITH", "SMITH", "smith", "Smit"}));
    EXPECT_EQ(column(QStringLiteral("Year")), (QStringList{"1861", "1902", "1851", "1851", "1871", "1891"}));
}

TEST_F(SortSelectTest, ASortKeepsTheSelection) {
    selectWith({"", "", "", "Glam*"});
    addKey(QStringLiteral("CalculatedBirthYear"), "cmdAddDesc");
    click("cmdSort");
    EXPECT_EQ(w().module().Where_clause, QStringLiteral(" Where County Like 'Glam*' "));
    EXPECT_EQ(column(QStringLiteral("CalculatedBirthYear")), (QStringList{"1855", "1828", "1815"}));
    EXPECT_EQ(w().recordCounter(), QStringLiteral("Record 1 of 3"));
}

TEST_F(SortSelectTest, NothingChosenChangesNothing) {
    addKey(QStringLiteral("Year"), "cmdAddAsc");
    click("cmdSort");
    const QStringList before = names();
    // "> Asc" without a field chosen on the left, "<" without a key chosen on the right.
    list("lstFrom")->clearSelection();
    click("cmdAddAsc");
    list("lstTo")->clearSelection();
    click("cmdRemove");
    EXPECT_EQ(items(list("lstTo")), QStringList{"Year Asc"});
    EXPECT_EQ(list("lstFrom")->count(), 9);
    // Sort Now with an empty right-hand list.
    list("lstTo")->setCurrentRow(0);
    click("cmdRemove");
    click("cmdSort");
    EXPECT_EQ(w().module().Order_clause, QStringLiteral(" Order by Year Asc"));
    EXPECT_EQ(names(), before);
}

TEST_F(SortSelectTest, ClosedDialogsComeBackAsTheyWereLeft) {
    addKey(QStringLiteral("Age"), "cmdAddDesc");
    QTest::keyClicks(select().box(1), QStringLiteral("Mary"));
    sort().close();
    select().close();
    EXPECT_TRUE(sort().isHidden());
    EXPECT_TRUE(select().isHidden());
    w().Toolbar1_ButtonClick(QStringLiteral("Sort"));
    w().Toolbar1_ButtonClick(QStringLiteral("Search"));
    EXPECT_TRUE(sort().isVisible());
    EXPECT_EQ(items(list("lstTo")), QStringList{"Age Desc"});
    EXPECT_EQ(select().box(1)->text(), QStringLiteral("Mary"));
    // Both dialogs stay usable together with the grid.
    EXPECT_FALSE(sort().isModal());
    EXPECT_FALSE(select().isModal());
}
