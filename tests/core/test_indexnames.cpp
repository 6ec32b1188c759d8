// Indexnames: a record's master-index entries, listed and deleted.

#include "PersonFixture.h"
#include "core/Indexnames.h"
#include "grid/Grid.h"
#include "grid/GridParts.h"

#include <QHeaderView>
#include <QApplication>
#include <QTest>
#include <QTimer>

using test::PersonDialogsTest;

namespace {

class IndexnamesTest : public PersonDialogsTest {
protected:
    void SetUp() override {
        PersonDialogsTest::SetUp();
        // Key 1001 has two CB entries and one PR entry, key 1002 one CB entry; the cases below
        // show the default record type is CB.
        seed("Mary", "O'BRIEN", 1001, "Forename");
        seed("Patrick", "O'BRIEN", 1001, "Fathername");
        seed("Ann", "SMITH", 1002, "Forename");
        seed("John", "O'BRIEN", 1001, "Mothername", "PR");   // same key, another record type
    }
    QStringList listed(core::Indexnames& w) {
        QStringList out;
        grid::Grid* g = w.Grid1();
        for (long r = 0; r < g->rowCountOfRecords(); ++r)
            out << g->Columns("Forename").CellText(r) + ' ' + g->Columns("Surname").CellText(r);
        return out;
    }
    // Highlights a row by its record selector and presses Del, as the user does.
    void deleteRow(core::Indexnames& w, int row) {
        grid::Grid* g = w.Grid1();
        // Clearing bookmarks first leaves only the clicked row highlighted, so Del removes that
        // row alone.
        g->SelBookmarks().Clear();
        grid::RecordSelectorBar* selectors = g->selectorBar();
        // The centre of the row's record selector, where a click highlights the whole row.
        const QPoint at(selectors->width() / 2, selectors->rowPosition(row) + selectors->rowSize(row) / 2);
        QTest::mouseClick(selectors, Qt::LeftButton, {}, at);
        ASSERT_TRUE(g->isRowHighlighted(row));
        QTest::keyClick(g, Qt::Key_Delete);
    }
};

}  // namespace

TEST_F(IndexnamesTest, ListsTheEntriesOfTheSelectedRecordOnly) {
    struct Case { const char* formcode; int key; QStringList names; };
    const Case cases[] = {{"CB", 1001, {"Patrick O'BRIEN", "Mary O'BRIEN"}},
                          {"PR", 1001, {"John O'BRIEN"}},
                          {"CB", 1002, {"Ann SMITH"}},
                          {"CB", 999, {}},
                          {"C'B", 1001, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.formcode) + " " + std::to_string(c.key));
        mod().Selected_formcode = c.formcode;
        mod().Selected_key = c.key;
        core::Indexnames w(mod());
        w.show();
        QStringList names = listed(w);
        names.sort();
        QStringList expected = c.names;
        expected.sort();
        EXPECT_EQ(names, expected);
        // The fifth column's caption is checked on every case.
        EXPECT_EQ(w.Grid1()->Columns(4).Caption(), "Calculated Birth Year");
    }
    EXPECT_TRUE(dialogs().shown().empty());
}

TEST_F(IndexnamesTest, ActivationReadsTheEntriesAgain) {
    mod().Selected_formcode = "CB";
    mod().Selected_key = 1002;
    core::Indexnames w(mod());
    w.show();
    EXPECT_EQ(listed(w), QStringList{"Ann SMITH"});
    // Added after the list was filled; it only appears once activation reads the entries again.
    seed("Ann", "SMITH", 1002, "Mothername");
    w.Form_Activate();
    EXPECT_EQ(listed(w).size(), 2);
}

TEST_F(IndexnamesTest, DelAsksAndYesRemovesThatEntryOnly) {
    mod().Selected_formcode = "CB";
    mod().Selected_key = 1001;
    core::Indexnames w(mod());
    w.show();
    ASSERT_EQ(listed(w).size(), 2);
    const QString first = listed(w)[0];

    dialogs().answerNext(ui::Answer::No);
    deleteRow(w, 0);
    ASSERT_EQ(dialogs().shown().size(), 1u);
    EXPECT_EQ(dialogs().shown()[0].title, "Delete Confirmation");
    // After No all three entries of key 1001, both record types, are still there.
    EXPECT_EQ(entriesOf(1001).size(), 3);

    dialogs().answerNext(ui::Answer::Yes);
    deleteRow(w, 0);
    EXPECT_EQ(dialogs().shown().size(), 2u);   // the question, and no error after it
    EXPECT_EQ(listed(w).size(), 1);
    QStringList left = entriesOf(1001);
    EXPECT_EQ(left.size(), 2);
    // The listing order isn't fixed by the test, so the removed entry's field is chosen from its
    // name.
    EXPECT_FALSE(left.contains(first + (first.startsWith("Mary") ? "/Forename" : "/Fathername")));
    EXPECT_TRUE(left.contains("John O'BRIEN/Mothername"));   // the other record type keeps its entry
}

TEST_F(IndexnamesTest, AMissingMasterDatabaseShowsTheShownamesBox) {
    mod().Data_folder = dataFolder() + "nosuchfolder/";
    mod().Selected_formcode = "CB";
    mod().Selected_key = 1001;
    // The OK is queued before the window is built, since the error box can come while it is
    // created or shown.
    dialogs().answerNext(ui::Answer::OK);
    core::Indexnames w(mod());
    w.show();
    ASSERT_EQ(dialogs().shown().size(), 1u);
    EXPECT_EQ(dialogs().shown()[0].title, "Shownames");
    EXPECT_EQ(dialogs().shown()[0].icon, ui::Icon::Critical);
}

// Escape closes the list wherever the keyboard is in it, as it closes every other dialog.
TEST_F(IndexnamesTest, EscapeClosesTheList) {
    mod().Selected_formcode = "CB";
    mod().Selected_key = 1001;
    core::Indexnames w(mod());
    QWidget* focused = nullptr;
    QTimer::singleShot(0, [&] {
        QApplication::setActiveWindow(&w);
        w.Grid1()->setFocus();
        focused = QApplication::focusWidget();
        QTest::keyClick(focused ? focused : w.Grid1(), Qt::Key_Escape);
    });
    // A fallback that ends the dialog with 99 after three seconds, so a missed Escape fails the
    // check below instead of hanging.
    QTimer::singleShot(3000, &w, [&] { w.done(99); });   // the key did nothing
    EXPECT_EQ(w.exec(), int(QDialog::Rejected));
    EXPECT_NE(focused, nullptr);
    EXPECT_FALSE(w.isVisible());
}

// Every heading reads whole above its column, and the columns fit the list without scrolling.
TEST_F(IndexnamesTest, EveryHeadingReadsWhole) {
    mod().Selected_formcode = "CB";
    mod().Selected_key = 1001;
    core::Indexnames w(mod());
    w.show();
    grid::Grid* g = w.Grid1();
    const QFontMetrics metrics(g->horizontalHeader()->font());
    int total = 0;
    for (int i = 0; i < g->Columns().Count(); ++i) {
        SCOPED_TRACE(g->Columns(i).Caption().toStdString());
        const int width = g->horizontalHeader()->sectionSize(i);
        // Six pixels beyond the caption's drawn width leaves room around the text.
        EXPECT_GE(width, metrics.horizontalAdvance(g->Columns(i).Caption()) + 6);
        total += width;
    }
    // The summed widths must fit the visible area, so no horizontal scrolling is needed.
    EXPECT_LE(total, g->viewport()->width());
}
