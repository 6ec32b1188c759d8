// A prepared look-up run for many keys against one table.

#include "DaoFixture.h"
#include "dao/Lookup.h"

namespace daotest {

// Fixture that seeds MasterIndex before each test, so every look-up below runs against the same
// known rows.
class LookupTest : public DaoTest {
protected:
    void SetUp() override {
        DaoTest::SetUp();
        test::seedMasterIndex(*db);
    }
};

TEST_F(LookupTest, FindsTheKeysThatAreThereAndNoOthers) {
    dao::Lookup found(*db, "Select Uniquekey From MasterIndex Where Uniquekey = ?");
    // The last case repeats key 10, so reusing the prepared look-up for a key it already answered
    // must give the same result.
    const struct { int key; bool there; } kCases[] = {{10, true}, {14, true}, {9, false}, {15, false}, {10, true}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(found.exists({c.key}), c.there);
    }
}

TEST_F(LookupTest, TakesTextValuesAndEngineCriteria) {
    // The ? is filled with a text value: one with an apostrophe, and one with a Like pattern using
    // *.
    dao::Lookup found(*db, "Select * From [MasterIndex] Where Surname Like ? And Tag = 'Forename'");
    EXPECT_TRUE(found.exists({"O'Brien"}));
    EXPECT_TRUE(found.exists({"Sm*"}));
    EXPECT_FALSE(found.exists({"Smyth"}));   // its entry is the mother's
}

TEST_F(LookupTest, SeesRowsChangedBetweenCalls) {
    dao::Lookup found(*db, "Select Uniquekey From MasterIndex Where Uniquekey = ?");
    EXPECT_TRUE(found.exists({12}));
    // The row is deleted between calls, so the second call must read the table again rather than
    // reuse the earlier answer.
    db->Execute("Delete * From MasterIndex Where Uniquekey = 12");
    EXPECT_FALSE(found.exists({12}));
}

TEST_F(LookupTest, AMissingTableOrFieldRaisesWhenMade) {
    EXPECT_EQ(errorOf([&] { dao::Lookup l(*db, "Select Uniquekey From Nowhere Where Uniquekey = ?"); }), 3078);
    // A missing field only has to raise some error, so any nonzero code passes.
    EXPECT_NE(errorOf([&] { dao::Lookup l(*db, "Select Uniquekey From MasterIndex Where Nokey = ?"); }), 0);
}

TEST_F(LookupTest, AClosedDatabaseRaises) {
    dao::Lookup found(*db, "Select Uniquekey From MasterIndex Where Uniquekey = ?");
    // The look-up was made while the database was open, so the error must come from the call.
    db->Close();
    EXPECT_EQ(errorOf([&] { found.exists({10}); }), 3420);
}

}  // namespace daotest
