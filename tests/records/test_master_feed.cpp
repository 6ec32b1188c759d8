// Records typed into the general record window and saved enter the master index person by person;
// saving again replaces the entries, an emptied name deletes its entry, a deleted record takes its
// entries with it.

#include "MasterIndexReader.h"
#include "RecordsFixture.h"

#include <QAction>

namespace {

using recordstest::masterCount;
using recordstest::RecordWindowTest;
using Entries = std::map<QString, QString>;

class MasterFeedTest : public RecordWindowTest {
protected:
    void SetUp() override {
        RecordWindowTest::SetUp();
        setSetting("Uniquekey", 500);
    }
    // The entries of a record. (After a new record is written the window moves on to the
    // new-record row, where the data control has no current record: the key is the test's own.)
    Entries entries(int key) { return recordstest::masterEntries(mod(), key); }
    // Makes the last record the grid's current row again, to edit it.
    void backToLastRecord() { grid()->setRow(grid()->rowCountOfRecords() - 1); }
    QAction* action(const char* name) { return window().findChild<QAction*>(QString::fromLatin1(name)); }
};

// One record typed in per kind of writer: a plain index, a census household member, the IGI.
TEST_F(MasterFeedTest, ARecordTypedAndSavedEntersTheMasterIndex) {
    struct Case {
        const char* code;
        QList<std::pair<QString, QString>> cells;
        Entries expected;
    };
    const Case cases[] = {
        {"CY",
         {{"Surname", "O'BRIEN"}, {"Forename", "Pat"}, {"RegistrationDistrict", "Bath"}, {"SpouseSurname", "KELLY"},
          {"SpouseForename", "Ann"}},
         {{"Forename", "Marriage|O'BRIEN|Pat| | |0|Bath|CY"}, {"SpouseSurname", "Spouse|KELLY|Ann| | |0|Bath|CY"}}},
        {"C5",
         {{"Surname", "WARD"}, {"Forename", "Mary"}, {"Relationtohead", "Wife"}, {"Ageforfemale", "30"},
          {"CityTownorVillage", "Frome"}},
         {{"Forename", "Wife|WARD|Mary| |30|1821|Frome|C5"}}},
        {"IG",
         {{"Type", "C"}, {"Surname", "DEAN"}, {"Forename", "Abel"}, {"Townparish", "Wells"}, {"Fathername", "John Dean"},
          {"Mothername", "Sarah Cole"}},
         {{"Forename", "Child|DEAN|Abel| | |0|Wells|IG"},
          {"Father", "Father|DEAN|John| | |0|Wells|IG"},
          {"Mother", "Mother|DEAN|Sarah|COLE| |0|Wells|IG"}}},
    };
    int key = 500;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        ++key;
        open(QString::fromLatin1(c.code));
        const int before = masterCount(mod());
        typeNewRow(c.cells);
        EXPECT_EQ(entries(key), c.expected);
        EXPECT_EQ(masterCount(mod()), before + static_cast<int>(c.expected.size()));

        // Saved again through the Edit menu with one name changed: the same entries, updated in place.
        backToLastRecord();
        type(QStringLiteral("Forename"), QString());
        type(QStringLiteral("Forename"), QStringLiteral("Eli"));
        action("Mensave")->trigger();
        EXPECT_EQ(masterCount(mod()), before + static_cast<int>(c.expected.size()));
        EXPECT_EQ(entries(key).size(), c.expected.size());
        EXPECT_TRUE(entries(key)[QStringLiteral("Forename")].contains(QStringLiteral("|Eli|")));
    }
}

TEST_F(MasterFeedTest, EmptiedNamesDeleteTheirEntryAndADeletedRecordTakesItsEntries) {
    open(QStringLiteral("CY"));
    typeNewRow({{"Surname", "O'BRIEN"}, {"Forename", "Pat"}, {"SpouseSurname", "KELLY"}, {"SpouseForename", "Ann"}});
    ASSERT_EQ(entries(501).size(), 2u);
    backToLastRecord();
    type(QStringLiteral("SpouseSurname"), QString());
    type(QStringLiteral("SpouseForename"), QString());
    grid()->Update();
    EXPECT_EQ(entries(501), (Entries{{"Forename", "Marriage|O'BRIEN|Pat| | |0||CY"}}));
    EXPECT_EQ(masterCount(mod(), QStringLiteral("KELLY")), 0);

    dialogs().answerNext(ui::Answer::Yes);
    action("Mendelete")->trigger();
    EXPECT_EQ(masterCount(mod(), QStringLiteral("O'BRIEN")), 0);
    EXPECT_EQ(masterCount(mod()), 0);
}

TEST_F(MasterFeedTest, CodesWithoutAWriterWriteNothing) {
    open(QStringLiteral("RA"));
    typeNewRow({{"Subject", "NOBODY"}});
    ASSERT_EQ(stored("RA", "SELECT count(*) FROM ResearchNotes").toInt(), 1);
    EXPECT_EQ(masterCount(mod()), 0);
}

TEST_F(MasterFeedTest, AHiddenColumnStillGivesItsStoredValue) {
    open(QStringLiteral("CY"));
    typeNewRow({{"Surname", "REID"}, {"Forename", "Ian"}, {"SpouseSurname", "KAY"}, {"SpouseForename", "Isa"}});
    ASSERT_EQ(entries(501).size(), 2u);
    grid()->Columns(QStringLiteral("SpouseSurname")).setVisible(false);
    backToLastRecord();
    type(QStringLiteral("Forename"), QString());
    type(QStringLiteral("Forename"), QStringLiteral("Iain"));
    grid()->Update();
    EXPECT_EQ(entries(501),
              (Entries{{"Forename", "Marriage|REID|Iain| | |0||CY"}, {"SpouseSurname", "Spouse|KAY|Isa| | |0||CY"}}));
}

}  // namespace
