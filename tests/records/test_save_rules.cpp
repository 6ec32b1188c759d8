// The save rules of the general record window: what a row typed into the grid is written with.

#include "RecordsFixture.h"

using namespace recordstest;

namespace {

struct SaveCase {
    const char* code;
    const char* table;
    std::vector<std::pair<const char*, const char*>> typed;
    std::vector<std::pair<const char*, QVariant>> stored;
};

class SaveRulesTest : public RecordWindowTest {
protected:
    void SetUp() override {
        RecordWindowTest::SetUp();
        setSetting("Uniquekey", 100);
    }
    // Types the case's row into the open window, writes it and reads back what was stored.
    void typeAndCheck(const SaveCase& c) {
        QList<std::pair<QString, QString>> cells;
        for (const auto& [field, text] : c.typed) cells.append(std::pair<QString, QString>(field, text));
        typeNewRow(cells);
        const int key = mod().settingsValue("Uniquekey").toInt();
        for (const auto& [field, value] : c.stored) {
            const QVariant got = stored(c.code, QString("SELECT [%1] FROM [%2] WHERE Uniquekey = %3").arg(field, c.table).arg(key));
            if (value.typeId() == QMetaType::Int)
                EXPECT_EQ(got.toInt(), value.toInt()) << field;
            else
                EXPECT_EQ(got.toString(), value.toString()) << field;
        }
    }
};

void PrintTo(const SaveCase& c, std::ostream* os) { *os << c.code; }

}  // namespace

TEST_F(SaveRulesTest, RowsAreWrittenWithTheirCensusYearYearAndBirthYears) {
    const SaveCase cases[] = {
        // A census record always carries its census year; the birth year comes from the census day.
        {"C8", "1881", {{"Fullname", "ann lee"}, {"Year", "1900"}, {"Ageforfemale", "31"}},
         {{"Year", "1881"}, {"CalculatedBirthYear", 1850}}},
        {"C5", "1851", {{"Fullname", "tom lee"}, {"Ageformale", "30"}}, {{"Year", "1851"}, {"CalculatedBirthYear", 1821}}},
        // A census year but no birth-year rule.
        {"I3", "Ireland1831", {{"Fullname", "pat ryan"}}, {{"Year", "1831"}, {"CalculatedBirthYear", 0}}},
        // Death indexes: a date of birth wins over the age.
        {"CZ", "DeathIndex", {{"Fullname", "eli ward"}, {"Year", "1901"}, {"Age", "10"}, {"Dateofbirth", "12 mar 1850"}},
         {{"CalculatedBirthYear", 1850}}},
        {"CZ", "DeathIndex", {{"Fullname", "eli ward"}, {"Year", "1901"}, {"Age", "51"}}, {{"CalculatedBirthYear", 1850}}},
        // No age: the class gives up and the year is 0.
        {"CZ", "DeathIndex", {{"Fullname", "eli ward"}, {"Year", "1901"}}, {{"CalculatedBirthYear", 0}}},
        // Licences: a year for each party.
        {"LA", "Allegations", {{"Groomsname", "al bee"}, {"Date", "1 jun 1800"}, {"Groomsage", "25"}, {"Bridesage", "20"}},
         {{"Year", "1800"}, {"CalculatedBirthYear", 1775}, {"CalculatedBirthYear1", 1780}}},
        // Parish registers: the year from the dates when Year is empty.
        {"PR", "Baptism", {{"Fullname", "jo cox"}, {"DateofBirth", "2 feb 1799"}}, {{"Year", "1799"}}},
        {"PR", "Baptism", {{"Fullname", "jo cox"}, {"Year", "1800"}, {"DateofBirth", "2 feb 1799"}}, {{"Year", "1800"}}},
        {"BA", "MarriagePre1754", {{"Groomsname", "al bee"}}, {{"Year", ""}}},
    };
    for (const SaveCase& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c));
        open(c.code);
        typeAndCheck(c);
        EXPECT_TRUE(dialogs().shown().empty());
    }
}

TEST_F(SaveRulesTest, ANewRowGetsTheNextKeyAndAnEditedRowKeepsItsKey) {
    open("RA");
    typeNewRow({{"Subject", "Wills"}});
    EXPECT_EQ(stored("RA", "SELECT Uniquekey FROM ResearchNotes WHERE Subject = 'Wills'").toInt(), 101);
    typeNewRow({{"Subject", "O'Brien family"}});
    EXPECT_EQ(stored("RA", "SELECT Uniquekey FROM ResearchNotes WHERE Subject = 'O''Brien family'").toInt(), 102);
    grid()->setRow(0);
    type("Subject", "Wills of Kent");
    grid()->Update();
    EXPECT_EQ(stored("RA", "SELECT Uniquekey FROM ResearchNotes WHERE Subject = 'Wills of Kent'").toInt(), 101);
    EXPECT_EQ(mod().settingsValue("Uniquekey").toInt(), 102);
    // A row that has lost its key gets one when it is written again.
    recordDb("RA")->Execute("UPDATE ResearchNotes SET Uniquekey = Null WHERE Uniquekey = 101");
    window().Data1()->Refresh();
    grid()->setRow(0);
    type("Subject", "Wills again");
    grid()->Update();
    EXPECT_EQ(stored("RA", "SELECT Uniquekey FROM ResearchNotes WHERE Subject = 'Wills again'").toInt(), 103);
}

TEST_F(SaveRulesTest, AnAbandonedNewRowUsesUpItsKey) {
    open("RA");
    grid()->setRow(grid()->rowCountOfRecords());
    type("Subject", "Nothing");
    EXPECT_EQ(window().Adding_record, 0);
    QTest::keyClick(grid(), Qt::Key_Escape);
    QTest::keyClick(grid(), Qt::Key_Escape);
    EXPECT_EQ(mod().settingsValue("Uniquekey").toInt(), 101);
    typeNewRow({{"Subject", "Something"}});
    EXPECT_EQ(stored("RA", "SELECT Uniquekey FROM ResearchNotes").toInt(), 102);
}

TEST_F(SaveRulesTest, AfterTheWriteTheFeedSeesTheWrittenRecordAsCurrent) {
    auto db = recordDb("TX");
    for (const char* surname : {"Adams", "Young"})
        db->Execute("INSERT INTO Directories (Uniquekey, Surname) VALUES (?, ?)", {surname[0] == 'A' ? 1 : 2, QString(surname)});
    open("TX");
    QStringList fed;
    window().Masterindex_feed = [&](records::RecordEditing& w) {
        fed << window().Grid()->Columns("Surname").Text() + "@" + QString::number(w.record()->AbsolutePosition());
    };
    typeNewRow({{"Surname", "miller"}});
    grid()->setRow(0);
    type("Forename", "john");
    grid()->Update();
    // The saved query orders by surname, so the new record sits between the two.
    EXPECT_EQ(fed, QStringList({"MILLER@2", "ADAMS@0"}));
    EXPECT_EQ(window().Adding_record, 0);
}

TEST_F(SaveRulesTest, DefaultValuesFillEmptyCellsThroughTheCellRules) {
    open("C5");
    grid()->Columns("Fullname").setDefaultValue("jane doe");
    grid()->Columns("County").setDefaultValue("kent");
    window().Defaults_apply = -1;
    typeNewRow({{"Ageforfemale", "20"}});
    const int key = mod().settingsValue("Uniquekey").toInt();
    const QString where = QString(" FROM [1851] WHERE Uniquekey = %1").arg(key);
    EXPECT_EQ(stored("C5", "SELECT Fullname" + where).toString(), "Jane DOE");
    EXPECT_EQ(stored("C5", "SELECT Forename" + where).toString(), "Jane");
    EXPECT_EQ(stored("C5", "SELECT Surname" + where).toString(), "DOE");
    EXPECT_EQ(stored("C5", "SELECT County" + where).toString(), "KENT");
}

// With default-values mode on, a column that has no default is left as it is: an empty whole-name
// column must not be rewritten as a blank and split over the names typed in their own columns.
TEST_F(SaveRulesTest, DefaultValuesModeLeavesNamesTypedApartAlone) {
    const SaveCase cases[] = {
        {"C5", "1851", {{"Forename", "john"}, {"Surname", "smith"}, {"Ageformale", "30"}},
         {{"Forename", "John"}, {"Surname", "SMITH"}, {"Fullname", ""}}},
        {"PR", "Baptism",
         {{"Forename", "mary"}, {"Surname", "cox"}, {"Fatherforename", "william"}, {"Motherforename", "ann"}},
         {{"Forename", "Mary"}, {"Surname", "COX"}, {"Fatherforename", "William"}, {"Motherforename", "Ann"},
          {"Fullname", ""}, {"Fathername", ""}, {"Mothername", ""}}},
    };
    for (const SaveCase& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c));
        open(c.code);
        window().Mendefaults_Click();
        ASSERT_EQ(window().Defaults_apply, -1);
        typeAndCheck(c);
    }
}
