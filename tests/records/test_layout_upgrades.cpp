// Layouts saved by earlier versions gain their columns once; the baptism and burial names are
// converted once, whatever becomes of the layout.

#include "RecordsFixture.h"
#include "grid/Layout.h"

#include <QFile>

using namespace recordstest;

namespace {

// Fixture that reads and writes named layouts in layout files of the data folder, with helpers
// that find columns by their data field.
class UpgradeTest : public RecordWindowTest {
protected:
    grid::GridLayout layout(const QString& file, const QString& name) { return grid::LayoutFile::load(dataFolder() + file, name); }
    void saveLayout(const QString& file, const QString& name, const grid::GridLayout& l) {
        grid::LayoutFile::save(dataFolder() + file, name, l);
    }
    static int count(const grid::GridLayout& l, const QString& field) {
        return static_cast<int>(std::count_if(l.columns.begin(), l.columns.end(), [&](const grid::ColumnLayout& c) {
            // Data fields are matched without regard to case, so a column saved as fathername
            // counts as Fathername.
            return c.dataField.compare(field, Qt::CaseInsensitive) == 0;
        }));
    }
    static const grid::ColumnLayout* find(const grid::GridLayout& l, const QString& field) {
        for (const auto& c : l.columns)
            if (c.dataField.compare(field, Qt::CaseInsensitive) == 0) return &c;
        return nullptr;
    }
    // A shipped layout without the columns of some fields, as an earlier version saved it.
    void removeColumns(const QString& file, const QString& name, const QStringList& fields) {
        grid::GridLayout l = layout(file, name);
        // Here the match is exact in case, unlike count and find, so fields must be named as the
        // layout stores them.
        l.columns.erase(std::remove_if(l.columns.begin(), l.columns.end(),
                                       [&](const grid::ColumnLayout& c) { return fields.contains(c.dataField); }),
                        l.columns.end());
        saveLayout(file, name, l);
    }
};

}  // namespace

TEST_F(UpgradeTest, AnOlderLayoutGainsItsColumnsOnce) {
    struct Case {
        const char* code;
        const char* file;
        const char* name;
        const char* field;
        const char* caption;
        int dataWidth;
    };
    const Case cases[] = {
        {"C5", "LayC5.grx", "1851", "Pieceno", "Piece Number", 10},
        {"SX", "LaySX.grx", "BirthIndex", "Timeofevent", "Time of Event", 14},
        {"LA", "LayLA.grx", "Allegations", "CalculatedBirthYear1", "Calculated Birth Year Bride", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        QStringList missing = {c.field};
        // The LA layout loses CalculatedBirthYear as well as the field under test.
        if (QString(c.code) == "LA") missing << "CalculatedBirthYear";
        removeColumns(c.file, c.name, missing);
        // Round 0 opens the older layout, which gains the column and is saved on close. Round 1
        // opens the saved one, which must not gain it a second time, so the count stays 1.
        for (int round = 0; round < 2; ++round) {
            open(c.code);
            // The upgrade leaves no change flagged while the window is open.
            EXPECT_EQ(window().Layout_changed, 0);
            closeWindow();
            const grid::GridLayout saved = layout(c.file, c.name);
            EXPECT_EQ(count(saved, c.field), 1);
            const grid::ColumnLayout* added = find(saved, c.field);
            ASSERT_NE(added, nullptr);
            EXPECT_EQ(added->caption, c.caption);
        }
    }
    // No round of any case showed a box.
    EXPECT_TRUE(dialogs().shown().empty());
}

TEST_F(UpgradeTest, TheNewspaperLayoutLosesItsListAtEveryLoadAndNeverAsks) {
    grid::GridLayout old = layout("LayTY.grx", "Newspapers");
    for (auto& c : old.columns) {
        if (c.dataField != "RegionalorNational") continue;
        // Gives the column a value list with validation, the state the load is meant to strip.
        c.valueItems = {{"R", "Regional"}, {"N", "National"}};
        c.presentation = grid::presentList;
        c.validateItems = true;
    }
    saveLayout("LayTY.grx", "Newspapers", old);
    open("TY");
    closeWindow();
    const grid::GridLayout upgraded = layout("LayTY.grx", "Newspapers");
    const grid::ColumnLayout* column = find(upgraded, "RegionalorNational");
    ASSERT_NE(column, nullptr);
    // The list, its presentation and its validation are all gone after one open and close.
    EXPECT_TRUE(column->valueItems.isEmpty());
    EXPECT_EQ(column->presentation, grid::presentPlain);
    EXPECT_FALSE(column->validateItems);
    EXPECT_TRUE(dialogs().shown().empty());
}

TEST_F(UpgradeTest, AFailingUpgradeStepLeavesTheLayoutAndTheWindowOpens) {
    // The war-graves upgrade turns off a button of a column this layout lacks: nothing is saved.
    removeColumns("LayFG.grx", "Wargraves", {"Additionalinfo", "AdditionalDetails"});
    // Kept to compare with the file after the window closes.
    const grid::GridLayout before = layout("LayFG.grx", "Wargraves");
    open("FG");
    // The title shows that the window opened despite the failed step.
    EXPECT_EQ(window().windowTitle(), "Service Records - Commonwealth War Graves");
    closeWindow();
    // GridLayout equality: the file holds the layout exactly as before.
    EXPECT_EQ(layout("LayFG.grx", "Wargraves"), before);
    EXPECT_TRUE(dialogs().shown().empty());
}

namespace {

// The baptism layout as versions before the full-name columns saved it.
class ParentNamesTest : public UpgradeTest {
protected:
    // Drops the four full-name and surname columns, gives the forename columns their old captions
    // and saves that. A copy is kept in m_oldLayout so a test can write the old layout back.
    void makeOldBaptismLayout() {
        grid::GridLayout l = layout("LayPR.grx", "Baptism");
        l.columns.erase(std::remove_if(l.columns.begin(), l.columns.end(),
                                       [](const grid::ColumnLayout& c) {
                                           return QStringList{"Fathername", "Fathersurname", "Mothername", "Mothersurname"}
                                               .contains(c.dataField);
                                       }),
                        l.columns.end());
        for (auto& c : l.columns) {
            if (c.dataField == "Fatherforename") c.caption = "Father Forename";
            if (c.dataField == "Motherforename") c.caption = "Mother Forename";
        }
        saveLayout("LayPR.grx", "Baptism", l);
        m_oldLayout = l;
    }
    void addBaptism(int key, const QVariant& surname, const QVariant& father, const QVariant& fatherName) {
        // Motherforename is always Ann; a null QVariant stores NULL, standing for an absent full
        // name.
        recordDb("PR")->Execute("INSERT INTO Baptism (Uniquekey, Surname, Fatherforename, Fathername, Motherforename) "
                                "VALUES (?, ?, ?, ?, 'Ann')",
                                {key, surname, father, fatherName});
    }
    QVariant field(int key, const QString& name) {
        // The field name goes into brackets and the key goes as a number straight into the SQL.
        return stored("PR", QString("SELECT [%1] FROM Baptism WHERE Uniquekey = %2").arg(name).arg(key));
    }
    grid::GridLayout m_oldLayout;
};

}  // namespace

TEST_F(ParentNamesTest, AnOldBaptismLayoutGetsFullNameColumnsAndTheRecordsTheirNames) {
    makeOldBaptismLayout();
    // Key 1 has a father forename and no full name, so the conversion builds one from the forename
    // and the record's surname.
    addBaptism(1, "O'Brien", "Patrick", QVariant());
    // Key 2's father forename is blank and its full name is already set: the full name is kept and
    // no father surname is stored.
    addBaptism(2, "Smith", "  ", "kept as it was");
    // The index of the old father forename column, found by its old caption; the new full-name
    // column must take that position.
    const int fatherPosition = [&] {
        for (int i = 0; i < m_oldLayout.columns.size(); ++i)
            if (m_oldLayout.columns[i].caption == "Father Forename") return i;
        return -1;
    }();
    open("PR");
    // Forename, a space, then the record's surname.
    EXPECT_EQ(field(1, "Fathername").toString(), "Patrick O'Brien");
    EXPECT_EQ(field(1, "Fathersurname").toString(), "O'Brien");
    // The mother's full name takes the record's surname too: Ann, a space, then the surname.
    EXPECT_EQ(field(1, "Mothername").toString(), "Ann O'Brien");
    EXPECT_EQ(field(2, "Fathername").toString(), "kept as it was");
    EXPECT_TRUE(field(2, "Fathersurname").isNull());

    grid::Column& full = grid()->Columns("Fathers Fullname");
    EXPECT_EQ(full.DataField(), "Fathername");
    EXPECT_TRUE(full.Visible());
    EXPECT_TRUE(full.Button());
    EXPECT_EQ(full.DataWidth(), 100);
    EXPECT_EQ(full.Order(), fatherPosition);
    // The separate surname and forename columns stay in the grid, hidden.
    EXPECT_FALSE(grid()->Columns("Father Surname").Visible());
    EXPECT_TRUE(grid()->Columns("Father Surname").Locked());
    EXPECT_FALSE(grid()->Columns("Father Forename").Visible());
    EXPECT_EQ(grid()->Columns("Mothers Fullname").DataField(), "Mothername");
    // The grid shows the converted names.
    EXPECT_EQ(full.CellText(0), "Patrick O'Brien");
    closeWindow();
    // Saved on close with exactly one Fathername column.
    EXPECT_EQ(count(layout("LayPR.grx", "Baptism"), "Fathername"), 1);
    EXPECT_TRUE(dialogs().shown().empty());
}

TEST_F(ParentNamesTest, TheConversionRunsOnceEvenWhenTheLayoutWasNotSaved) {
    makeOldBaptismLayout();
    addBaptism(1, "Smith", "John", QVariant());
    open("PR");
    closeWindow();
    EXPECT_EQ(field(1, "Fathername").toString(), "John Smith");
    // The user corrects the name; then the layout is old again, as when its save failed.
    recordDb("PR")->Execute("UPDATE Baptism SET Fathername = 'Jonathan Smith' WHERE Uniquekey = 1");
    saveLayout("LayPR.grx", "Baptism", m_oldLayout);
    open("PR");
    // The edit survives: the conversion did not run again, though the layout again lacked the new
    // columns.
    EXPECT_EQ(field(1, "Fathername").toString(), "Jonathan Smith");
    // The columns are still added to the old layout.
    EXPECT_TRUE(window().Column_exists("Fathers Fullname"));
    EXPECT_TRUE(dialogs().shown().empty());
}

TEST_F(ParentNamesTest, AFailedConversionIsUndoneAndTriedAgainAtTheNextLoad) {
    makeOldBaptismLayout();
    addBaptism(1, "Smith", "John", QVariant());
    // A father whose full name would not fit its field stops the conversion.
    addBaptism(2, "Smith", QString(99, 'T'), QVariant());
    // OK answers the error box that the failed conversion shows.
    dialogs().answerNext(ui::Answer::OK);
    open("PR");
    ASSERT_EQ(dialogs().shown().size(), 1u);
    EXPECT_EQ(dialogs().shown()[0].title, "Error in update 250 1");
    EXPECT_TRUE(dialogs().shown()[0].text.startsWith("Error "));
    // Key 1, whose name would fit, is null again: the whole conversion was rolled back.
    EXPECT_TRUE(field(1, "Fathername").isNull()) << "nothing of the conversion stays";
    // The layout did not gain its column either.
    EXPECT_FALSE(window().Column_exists("Fathers Fullname"));
    closeWindow();
    // With the long name gone, the next open converts the records.
    recordDb("PR")->Execute("DELETE FROM Baptism WHERE Uniquekey = 2");
    open("PR");
    EXPECT_EQ(field(1, "Fathername").toString(), "John Smith");
}
