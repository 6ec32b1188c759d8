// Publishing the master index into the published index that the viewer reads.

#include "DataFolderTest.h"
#include "basemaker/Fixture.h"
#include "core/PublishedIndex.h"
#include "dao/Database.h"
#include "dao/Workspace.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Builds a program folder and a master database holding three index rows, then publishes
// selections of them into a separate file that is read back through publishedIndexConnect.
// Publish_index takes the master, the target file and a Where/Order text applied to its query. The
// tests check which rows and author details arrive, the published field list and its types, and
// that a second publish replaces both tables. They also check that a failed publish keeps the
// earlier tables and that its error text never contains the file's password.
class PublishedIndexTest : public test::DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        QString error;
        ASSERT_TRUE(basemaker::makeFixtureProgramFolder(file("Program/"), &error)) << error.toStdString();
        master = dao::OpenDatabase(dataFolder() + "Ruravar.mdb");
        // Three people, two of them in Kent and one with an apostrophe in the surname. Their keys
        // run 1 to 3 through the post-increment.
        const char* const people[][3] = {{"SMITH", "John", "Kent"}, {"O'BRIEN", "Patrick", "London"}, {"ADAMS", "Ann", "Kent"}};
        int key = 1;
        for (const auto& p : people)
            master->Execute("INSERT INTO MasterIndex (Surname, Forename, Maidenname, Age, Participant, Year, CalculatedBirthYear, "
                            "Place, County, Relative, Uniquekey, Tag, Sourcetype, Formcode) "
                            "VALUES (?, ?, ' ', '30', 'Head', '1881', 1851, 'Ashford', ?, ' ', ?, 'Forename', 'Census', 'C8')",
                            {p[0], p[1], p[2], key++});
    }
    void TearDown() override {
        master.reset();
        DataFolderTest::TearDown();
    }
    QString published() const { return file("Program/tyhPublisher.mdb"); }
    std::unique_ptr<dao::Database> openPublished() {
        return dao::OpenDatabase(published(), false, true, core::publishedIndexConnect());
    }
    QStringList rows(dao::Database& db, const QString& sql, const QString& field) {
        QStringList out;
        auto rs = db.OpenRecordset(sql, dao::dbOpenSnapshot);
        for (; !rs->isEOF(); rs->MoveNext()) out << rs->Fields(field).Value().toString();
        return out;
    }
    std::unique_ptr<dao::Database> master;
};

TEST_F(PublishedIndexTest, PublishesTheSelectionInItsOrderWithTheAuthor) {
    // The doubled apostrophe escapes the quote inside a quoted SQL literal, so the stored name
    // holds a single apostrophe.
    master->Execute("UPDATE Masteruser SET Reguser = 'Margaret O''Brien', Regemail = 'mob@example.org'");
    core::Publish_index(*master, published(), "Where County = 'Kent' Order by Surname");
    auto db = openPublished();
    EXPECT_EQ(rows(*db, "Select * From PublishedIndex", "Surname"), (QStringList{"ADAMS", "SMITH"}));
    EXPECT_EQ(rows(*db, "Select * From Author", "Reguser"), QStringList{"Margaret O'Brien"});
    EXPECT_EQ(rows(*db, "Select * From Author", "Regemail"), QStringList{"mob@example.org"});

    QStringList fields;
    auto rs = db->OpenRecordset("PublishedIndex");
    for (int i = 0; i < rs->Fields().Count(); ++i) fields << rs->Fields(i).Name();
    // Only these ten fields are published, in this order. Relative, Uniquekey, Tag and Formcode
    // stay in the master.
    EXPECT_EQ(fields.join(',').toLower(), "surname,forename,maidenname,age,participant,year,calculatedbirthyear,place,county,sourcetype");
    EXPECT_EQ(rs->Fields("CalculatedBirthYear").Type(), dao::dbInteger);
    EXPECT_EQ(rs->Fields("Surname").Type(), dao::dbText);
    EXPECT_EQ(rs->Fields("Surname").Size(), 255);
}

TEST_F(PublishedIndexTest, PublishingAgainReplacesBothTables) {
    core::Publish_index(*master, published(), "");
    master->Execute("UPDATE Masteruser SET Reguser = 'Second'");
    // A selection matching one row must leave only that row and the new author, not add them to
    // what the first publish wrote.
    core::Publish_index(*master, published(), "Where Surname Like 'O''B*'");
    auto db = openPublished();
    EXPECT_EQ(rows(*db, "Select * From PublishedIndex", "Forename"), QStringList{"Patrick"});
    EXPECT_EQ(rows(*db, "Select * From Author", "Reguser"), QStringList{"Second"});
}

TEST_F(PublishedIndexTest, AnAuthorTableWithoutItsRowGetsOne) {
    core::Publish_index(*master, published(), "");
    {
        auto db = dao::OpenDatabase(published(), false, false, core::publishedIndexConnect());
        // Emptying Author keeps the table but leaves no row, so the next publish must add a row
        // and not only update one.
        db->Execute("Delete * from Author");
    }
    master->Execute("UPDATE Masteruser SET Reguser = 'Again'");
    core::Publish_index(*master, published(), "Where County = 'London'");
    auto db = openPublished();
    EXPECT_EQ(rows(*db, "Select * From Author", "Reguser"), QStringList{"Again"});
    EXPECT_EQ(rows(*db, "Select * From PublishedIndex", "Surname"), QStringList{"O'BRIEN"});
}

TEST_F(PublishedIndexTest, AFailedPublishLeavesThePreviousIndexWhole) {
    core::Publish_index(*master, published(), "Where County = 'Kent'");
    // One case gives a selection the engine rejects, with a lambda that breaks nothing. The other
    // deletes the master's user row, so no author can be filled.
    const struct { const char* name; const char* selection; std::function<void()> breakIt; } kCases[] = {
        {"a selection the engine refuses", "Where ((", [] {}},
        {"no user row", "", [&] { master->Execute("Delete * from Masteruser"); }},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        c.breakIt();
        try {
            core::Publish_index(*master, published(), c.selection);
            ADD_FAILURE() << "published";
        } catch (const dao::DaoError& e) {
            // Neither the description nor what() may contain the published file's password.
            EXPECT_FALSE(e.description.contains(core::publishedIndexPassword())) << e.description.toStdString();
            EXPECT_FALSE(QString::fromUtf8(e.what()).contains(core::publishedIndexPassword()));
        }
        auto db = openPublished();
        EXPECT_EQ(rows(*db, "Select * From PublishedIndex Order By Surname", "Surname"), (QStringList{"ADAMS", "SMITH"}));
        // After a failure the index still holds the two Kent rows from the first publish, and no
        // table named kPendingPublishedIndex is left behind.
        EXPECT_FALSE(db->TableDefs().contains(core::kPendingPublishedIndex));
    }
}

}  // namespace
