// The keyset of a dynaset read as far as the records are reached: every way of moving, counting and
// finding gives the records of the whole query in its order, whether or not their ids were read yet,
// and changes made while it is half read neither lose nor repeat a record.

#include "DaoFixture.h"

#include "RawSqliteTwin.h"

#include <QSet>

#include <algorithm>
#include <limits>

using daotest::DaoTest;
using daotest::errorOf;

namespace {

constexpr int kRows = 3000;   // several reads of the keyset

// Row i: Uniquekey i, a surname whose order is a scramble of i, two rows per surname.
QString surnameOf(int i) { return QStringLiteral("S%1").arg((i / 2 * 7919) % (kRows / 2), 5, 10, QLatin1Char('0')); }

class KeysetTest : public DaoTest {
protected:
    void SetUp() override {
        DaoTest::SetUp();
        test::makeMasterIndex(*db);
        db.reset();
        {
            bench::RawDatabase raw(file("Ruravar.mdb"));
            raw.exec(QStringLiteral("BEGIN"));
            raw.insertRows(QStringLiteral("INSERT INTO MasterIndex (Uniquekey, Surname, Forename, Year, Tag) VALUES (?1, ?2, ?3, ?4, ?5)"),
                           kRows, [](int i, QVariantList& v) {
                               v << i << surnameOf(i) << (i % 2 ? QStringLiteral("Mary") : QStringLiteral("John"))
                                 << QString::number(1800 + i % 100) << (i % 2 ? QStringLiteral("Mother") : QStringLiteral("Forename"));
                           });
            raw.exec(QStringLiteral("COMMIT"));
        }
        db = dao::OpenDatabase(file("Ruravar.mdb"));
    }

    struct Source {
        const char* name;
        QString sql;
        std::vector<int> keys;   // the Uniquekeys in the query's order
    };

    static std::vector<Source> sources() {
        std::vector<int> all(kRows);
        for (int i = 0; i < kRows; ++i) all[static_cast<size_t>(i)] = i;
        auto bySurname = all;
        std::stable_sort(bySurname.begin(), bySurname.end(), [](int a, int b) { return surnameOf(a) < surnameOf(b); });
        auto descending = bySurname;
        std::reverse(descending.begin(), descending.end());
        std::vector<int> mothers;
        for (int k : bySurname)
            if (k % 2) mothers.push_back(k);
        // A condition an index serves, in table order: the index gives the rows in another order.
        // (It takes the blank surname of the row some tests add, and none of the rows that the
        // sources before it delete and write again at the end of the table.)
        std::vector<int> fromS01;
        for (int k : all)
            if (surnameOf(k) >= QLatin1String("S01")) fromS01.push_back(k);
        return {
            {"table order", QStringLiteral("Select * from MasterIndex"), all},
            {"ordered by an index", QStringLiteral("Select * from MasterIndex order by Surname, Uniquekey"), bySurname},
            {"filtered through an index",
             QStringLiteral("Select * from MasterIndex where Surname >= 's01' or Surname = ' '"), fromS01},
            {"ordered descending", QStringLiteral("Select * from MasterIndex order by Surname desc, Uniquekey desc"), descending},
            {"filtered and ordered", QStringLiteral("Select * from MasterIndex where Tag = 'Mother' order by Surname"), mothers},
            {"top", QStringLiteral("Select top 700 * from MasterIndex order by Surname, Uniquekey"),
             std::vector<int>(bySurname.begin(), bySurname.begin() + 700)},
        };
    }

    static int key(dao::Recordset& rs) { return rs.Fields(QStringLiteral("Uniquekey")).Value().toInt(); }
};

}  // namespace

TEST_F(KeysetTest, OpeningReadsOnlyTheFirstIds) {
    for (const Source& s : sources()) {
        SCOPED_TRACE(s.name);
        auto rs = db->OpenRecordset(s.sql, dao::dbOpenDynaset);
        EXPECT_LT(dao::detail::keysRead(*rs), 1000);
        EXPECT_EQ(key(*rs), s.keys.front());
        rs->MoveLast();
        EXPECT_EQ(dao::detail::keysRead(*rs), static_cast<long>(s.keys.size()));
    }
}

TEST_F(KeysetTest, AnOpenWithoutAConditionReadsNoIdsAndAChangeHereFindsThemAsTheyWere) {
    for (const Source& s : sources()) {
        SCOPED_TRACE(s.name);
        const bool plain = s.sql.contains(QLatin1String("where"), Qt::CaseInsensitive) == false;
        auto rs = db->OpenRecordset(s.sql, dao::dbOpenDynaset);
        EXPECT_EQ(dao::detail::keysRead(*rs) == 0, plain);   // a condition is tried on the first rows at once
        rs->FindFirst(QStringLiteral("Uniquekey = %1").arg(s.keys[5]));
        if (plain && !s.sql.contains(QLatin1String("top"))) {
            EXPECT_EQ(dao::detail::keysRead(*rs), 0);   // straight to the record
        }
        EXPECT_EQ(key(*rs), s.keys[5]);
    }
    // A record deleted and one added by this program after the open: the recordset holds the
    // records it opened on, the deleted one reading as deleted.
    for (const Source& s : sources()) {
        SCOPED_TRACE(s.name);
        auto rs = db->OpenRecordset(s.sql, dao::dbOpenDynaset);
        int listened = 0;
        rs->addMoveListener([&] { ++listened; });
        // (Added before the delete, so that the new row cannot take the deleted one's id.)
        db->Execute(QStringLiteral("Insert into MasterIndex (Uniquekey, Surname, Tag) values (%1, ' ', 'Mother')").arg(kRows + 1));
        db->Execute(QStringLiteral("Delete * from MasterIndex where Uniquekey = %1").arg(s.keys[1]));
        EXPECT_EQ(key(*rs), s.keys[0]);
        rs->MoveNext();
        EXPECT_EQ(errorOf([&] { key(*rs); }), 3167);
        rs->MoveNext();
        EXPECT_EQ(key(*rs), s.keys[2]);
        EXPECT_EQ(listened, 2);   // the two moves; reading the ids is none
        rs->Requery();
        rs->MoveLast();
        EXPECT_EQ(rs->RecordCount(), static_cast<long>(s.keys.size()));   // one record fewer, one more
        // As it was, for the next source.
        db->Execute(QStringLiteral("Delete * from MasterIndex where Uniquekey = %1").arg(kRows + 1));
        db->Execute(QStringLiteral("Insert into MasterIndex (Uniquekey, Surname, Forename, Year, Tag) values (%1, '%2', '%3', '%4', '%5')")
                        .arg(s.keys[1])
                        .arg(surnameOf(s.keys[1]), s.keys[1] % 2 ? QStringLiteral("Mary") : QStringLiteral("John"),
                             QString::number(1800 + s.keys[1] % 100), s.keys[1] % 2 ? QStringLiteral("Mother") : QStringLiteral("Forename")));
    }
}

TEST_F(KeysetTest, EveryWayOfMovingSeesTheWholeQueryInOrder) {
    for (const Source& s : sources()) {
        SCOPED_TRACE(s.name);
        const long n = static_cast<long>(s.keys.size());
        {   // in sequence; RecordCount counts what was reached
            auto rs = db->OpenRecordset(s.sql, dao::dbOpenDynaset);
            std::vector<int> seen;
            for (; !rs->isEOF(); rs->MoveNext()) {
                seen.push_back(key(*rs));
                if (seen.size() == 500) {
                    EXPECT_EQ(rs->RecordCount(), 500);
                }
            }
            EXPECT_EQ(seen, s.keys);
            EXPECT_EQ(rs->RecordCount(), n);
        }
        {   // jumps, relative moves and the last record on fresh recordsets
            auto rs = db->OpenRecordset(s.sql, dao::dbOpenDynaset);
            rs->setAbsolutePosition(n - 3);
            EXPECT_EQ(key(*rs), s.keys[static_cast<size_t>(n - 3)]);
            EXPECT_EQ(errorOf([&] { rs->setAbsolutePosition(n); }), 3001);
            auto moved = db->OpenRecordset(s.sql, dao::dbOpenDynaset);
            moved->Move(n / 2);
            EXPECT_EQ(key(*moved), s.keys[static_cast<size_t>(n / 2)]);
            moved->Move(n);
            EXPECT_TRUE(moved->isEOF());
            auto last = db->OpenRecordset(s.sql, dao::dbOpenDynaset);
            last->MoveLast();
            EXPECT_EQ(key(*last), s.keys.back());
            EXPECT_EQ(last->RecordCount(), n);
            EXPECT_EQ(last->rowCount(), n);
        }
    }
}

TEST_F(KeysetTest, FindFirstOnAFreshRecordsetGoesStraightToTheRecordAndKnowsItsPlace) {
    for (const Source& s : sources()) {
        SCOPED_TRACE(s.name);
        const size_t at = s.keys.size() * 9 / 10;
        const int sought = s.keys[at];
        auto rs = db->OpenRecordset(s.sql, dao::dbOpenDynaset);
        rs->FindFirst(QStringLiteral("Uniquekey = %1").arg(sought));
        ASSERT_FALSE(rs->NoMatch());
        EXPECT_LT(dao::detail::keysRead(*rs), 1000);   // only the found row was read
        EXPECT_EQ(key(*rs), sought);
        EXPECT_EQ(rs->Fields(QStringLiteral("Surname")).Value().toString(), surnameOf(sought));
        // Its place in the order is found when asked for.
        EXPECT_EQ(rs->AbsolutePosition(), static_cast<long>(at));
        const QByteArray mark = rs->Bookmark();
        rs->MoveNext();
        EXPECT_EQ(key(*rs), s.keys[at + 1]);
        rs->setBookmark(mark);
        EXPECT_EQ(key(*rs), sought);

        auto other = db->OpenRecordset(s.sql, dao::dbOpenDynaset);
        other->FindFirst(QStringLiteral("Uniquekey = %1").arg(sought));
        other->MovePrevious();
        EXPECT_EQ(key(*other), s.keys[at - 1]);
        // Searching on from a found record keeps to the order.
        const auto matches = [&](int k) { return k >= sought; };
        const auto first = std::find_if(s.keys.begin(), s.keys.end(), matches);
        const auto second = std::find_if(first + 1, s.keys.end(), matches);
        auto next = db->OpenRecordset(s.sql, dao::dbOpenDynaset);
        next->FindFirst(QStringLiteral("Uniquekey >= %1").arg(sought));
        EXPECT_EQ(key(*next), *first);
        next->FindNext(QStringLiteral("Uniquekey >= %1").arg(sought));
        if (second == s.keys.end()) {
            EXPECT_TRUE(next->NoMatch());
        } else {
            EXPECT_EQ(key(*next), *second);
        }
        auto none = db->OpenRecordset(s.sql, dao::dbOpenDynaset);
        none->FindFirst(QStringLiteral("Uniquekey = -5"));
        EXPECT_TRUE(none->NoMatch());
        EXPECT_EQ(key(*none), s.keys.front());
    }
}

// With every id read (after MoveLast), FindFirst still finds the first match in the query's order
// and its place, as it does after a change to the file and after deleting that match here.
TEST_F(KeysetTest, FindFirstAfterMoveLastFindsTheFirstMatchInOrderAndKnowsItsPlace) {
    for (const Source& s : sources()) {
        SCOPED_TRACE(s.name);
        const int sought = s.keys[s.keys.size() * 3 / 4];
        const QString criteria = QStringLiteral("Uniquekey >= %1").arg(sought);
        auto firstFrom = [&](size_t from) {
            return std::find_if(s.keys.begin() + static_cast<long>(from), s.keys.end(), [&](int k) { return k >= sought; });
        };
        auto rs = db->OpenRecordset(s.sql, dao::dbOpenDynaset);
        rs->MoveLast();
        rs->FindFirst(criteria);
        ASSERT_FALSE(rs->NoMatch());
        const auto first = firstFrom(0);
        EXPECT_EQ(key(*rs), *first);
        EXPECT_EQ(rs->AbsolutePosition(), static_cast<long>(first - s.keys.begin()));
        rs->FindNext(criteria);
        const auto second = firstFrom(static_cast<size_t>(first - s.keys.begin()) + 1);
        ASSERT_NE(second, s.keys.end());
        EXPECT_EQ(key(*rs), *second);
        EXPECT_EQ(rs->AbsolutePosition(), static_cast<long>(second - s.keys.begin()));

        // The file changed elsewhere (a row that is no match), then the first match deleted here;
        // rolled back, so that every source sees the same rows.
        dao::DefaultWorkspace().BeginTrans();
        db->Execute(QStringLiteral("Update MasterIndex Set Forename = 'Changed' Where Uniquekey = %1").arg(s.keys.front()));
        rs->FindFirst(criteria);
        EXPECT_EQ(key(*rs), *first);
        EXPECT_EQ(rs->AbsolutePosition(), static_cast<long>(first - s.keys.begin()));
        rs->Delete();
        rs->FindFirst(criteria);
        EXPECT_EQ(key(*rs), *second);
        EXPECT_EQ(rs->AbsolutePosition(), static_cast<long>(second - s.keys.begin()) - 1);
        rs->FindFirst(QStringLiteral("Uniquekey = -5"));
        EXPECT_TRUE(rs->NoMatch());
        rs.reset();
        dao::DefaultWorkspace().Rollback();
    }
}

TEST_F(KeysetTest, AFoundRecordIsEditedAndDeletedWhereItIs) {
    const std::vector<Source> all = sources();
    const Source& s = all[1];
    const int sought = s.keys[2500];
    auto rs = db->OpenRecordset(s.sql, dao::dbOpenDynaset);
    rs->FindFirst(QStringLiteral("Uniquekey = %1").arg(sought));
    rs->Edit();
    rs->Fields(QStringLiteral("Forename")) = QStringLiteral("Edited");
    rs->Update();
    EXPECT_EQ(rs->Fields(QStringLiteral("Forename")).Value().toString(), QStringLiteral("Edited"));
    rs->setBookmark(rs->LastModified());
    EXPECT_EQ(key(*rs), sought);
    rs->Delete();
    rs->MoveLast();
    EXPECT_EQ(rs->RecordCount(), kRows - 1);
}

TEST_F(KeysetTest, ChangesWhileTheKeysetIsHalfReadNeitherLoseNorRepeatARecord) {
    const std::vector<Source> all = sources();
    const Source& s = all[1];   // ordered by surname
    auto rs = db->OpenRecordset(s.sql, dao::dbOpenDynaset);
    // The first record moves to the end of the order, another program deletes one further on, and
    // a record is added through the recordset.
    rs->Edit();
    rs->Fields(QStringLiteral("Surname")) = QStringLiteral("ZZZ");
    rs->Update();
    {
        bench::RawDatabase other(file("Ruravar.mdb"));
        other.exec(QStringLiteral("DELETE FROM MasterIndex WHERE Uniquekey = %1").arg(s.keys[2000]));
    }
    rs->AddNew();
    rs->Fields(QStringLiteral("Surname")) = QStringLiteral("AAA");
    rs->Fields(QStringLiteral("Uniquekey")) = kRows;
    rs->Update();
    std::vector<int> seen;
    int deletedSeen = 0;
    for (rs->MoveFirst(); !rs->isEOF(); rs->MoveNext()) {
        if (errorOf([&] { key(*rs); }) == 3167) {
            ++deletedSeen;
            continue;
        }
        seen.push_back(key(*rs));
    }
    std::vector<int> expected = s.keys;
    expected.erase(std::find(expected.begin(), expected.end(), s.keys[2000]));
    expected.push_back(kRows);
    std::vector<int> sorted = seen;
    std::sort(sorted.begin(), sorted.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(sorted, expected);   // each record once; the one deleted elsewhere, if at all, as deleted
    EXPECT_LE(deletedSeen, 1);
    EXPECT_EQ(seen.front(), s.keys.front());   // the edited record keeps its place until Requery
    EXPECT_EQ(seen.back(), kRows);             // the added one comes last
}

TEST_F(KeysetTest, AWrittenOrRefreshedRecordIsReadAgainWhileItsNeighboursStayCached) {
    for (const Source& s : sources()) {
        SCOPED_TRACE(s.name);
        auto rs = db->OpenRecordset(s.sql, dao::dbOpenDynaset);
        // A walk that writes each record in turn, as an index check does, sees each new value.
        for (int i = 0; i < 300 && !rs->isEOF(); ++i, rs->MoveNext()) {
            rs->Edit();
            rs->Fields(QStringLiteral("Place")) = QStringLiteral("P%1").arg(i);
            rs->Update();
            ASSERT_EQ(rs->Fields(QStringLiteral("Place")).Value().toString(), QStringLiteral("P%1").arg(i));
            ASSERT_EQ(key(*rs), s.keys[static_cast<size_t>(i)]);
        }
        rs->MoveFirst();
        for (int i = 0; i < 300 && !rs->isEOF(); ++i, rs->MoveNext())
            ASSERT_EQ(rs->Fields(QStringLiteral("Place")).Value().toString(), QStringLiteral("P%1").arg(i));

        // Another program changes the current record and deletes the next: a refresh of the current
        // record reads it afresh, and the deleted one is reported once it is edited.
        rs->MoveFirst();
        const int first = s.keys[0];
        const int second = s.keys[1];
        {
            bench::RawDatabase other(file("Ruravar.mdb"));
            other.exec(QStringLiteral("UPDATE MasterIndex SET Place = 'Elsewhere' WHERE Uniquekey = %1").arg(first));
            other.exec(QStringLiteral("DELETE FROM MasterIndex WHERE Uniquekey = %1").arg(second));
        }
        rs->Move(0);
        EXPECT_EQ(rs->Fields(QStringLiteral("Place")).Value().toString(), QStringLiteral("Elsewhere"));
        rs->MoveNext();
        EXPECT_EQ(errorOf([&] { rs->Edit(); }), 3167);
        // Put back for the next source.
        rs.reset();
        db->Execute(QStringLiteral("UPDATE MasterIndex SET Place = NULL"));
        db->Execute(QStringLiteral("INSERT INTO MasterIndex (Uniquekey, Surname, Forename, Year, Tag) VALUES (%1, '%2', '%3', '%4', '%5')")
                        .arg(second)
                        .arg(surnameOf(second), second % 2 ? QStringLiteral("Mary") : QStringLiteral("John"),
                             QString::number(1800 + second % 100), second % 2 ? QStringLiteral("Mother") : QStringLiteral("Forename")));
    }
}

// ---- Reading every id at once: whatever way the ids are laid out in the table, the keyset holds
// the query's rows in its order, counts them and ends on the last one, large keysets included.

namespace {

class WholeKeysetTest : public DaoTest {
protected:
    void SetUp() override {
        DaoTest::SetUp();
        test::makeMasterIndex(*db);
        db.reset();
    }

    // The table emptied and filled with rows of the given row ids (Uniquekey numbers them in the
    // order they were written), then the database opened again.
    void reseed(const std::vector<qint64>& rowids) {
        db.reset();
        {
            bench::RawDatabase raw(file("Ruravar.mdb"));
            raw.exec(QStringLiteral("BEGIN"));
            raw.exec(QStringLiteral("DELETE FROM MasterIndex"));
            // The table starts afresh: the largest id it gave is forgotten, so each row gets the id asked for.
            raw.exec(QStringLiteral("DELETE FROM DaoSystem WHERE Kind = 'rowid'"));
            raw.insertRows(QStringLiteral("INSERT INTO MasterIndex (rowid, Uniquekey, Tag) VALUES (?1, ?2, 'Forename')"),
                           static_cast<int>(rowids.size()), [&](int i, QVariantList& v) { v << rowids[static_cast<size_t>(i)] << i; });
            raw.exec(QStringLiteral("COMMIT"));
        }
        db = dao::OpenDatabase(file("Ruravar.mdb"));
    }
    std::vector<qint64> expected(const QString& rawSql) {
        bench::RawDatabase raw(file("Ruravar.mdb"));
        return raw.keys(rawSql);
    }
    static qint64 key(dao::Recordset& rs) { return rs.Fields(QStringLiteral("Uniquekey")).Value().toLongLong(); }
};

std::vector<qint64> run(qint64 from, qint64 count) {
    std::vector<qint64> ids(static_cast<size_t>(count));
    for (qint64 i = 0; i < count; ++i) ids[static_cast<size_t>(i)] = from + i;
    return ids;
}

}  // namespace

TEST_F(WholeKeysetTest, TheLastRowAndTheCountAreRightHoweverTheIdsLie) {
    constexpr qint64 kLarge = 300'000;   // more ids than fit in 2 MB
    struct Case {
        const char* name;
        std::vector<qint64> rowids;
    };
    std::vector<qint64> gap = run(1, 10);
    gap.back() = 11;   // as many ids as 1 to 10, not all of them
    std::vector<qint64> largeWithGap = run(1, kLarge);
    largeWithGap[kLarge / 2] = kLarge + 7;
    std::vector<qint64> sparse = run(1, kLarge);
    for (qint64& id : sparse) id *= 10;   // spread apart, as deletions leave them
    const Case cases[] = {
        {"ids from 1 without a gap", run(1, 10)},
        {"ids from 5 without a gap", run(5, 10)},
        {"negative ids without a gap", run(-4, 10)},
        {"one id missing, one beyond", gap},
        {"the smallest and the largest id", {std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()}},
        {"a single row", {42}},
        {"a large table without a gap", run(1, kLarge)},
        {"a large table with a gap", largeWithGap},
        {"a large table of ids far apart", sparse},
    };
    const struct {
        const char* name;
        QString sql;
        QString rawSql;
    } sources[] = {
        {"table order", QStringLiteral("Select * from MasterIndex"), QStringLiteral("SELECT Uniquekey FROM MasterIndex ORDER BY rowid")},
        {"ordered by an index", QStringLiteral("Select * from MasterIndex order by Uniquekey desc"),
         QStringLiteral("SELECT Uniquekey FROM MasterIndex ORDER BY Uniquekey DESC")},
        {"with a condition", QStringLiteral("Select * from MasterIndex where Uniquekey >= 1"),
         QStringLiteral("SELECT Uniquekey FROM MasterIndex WHERE Uniquekey >= 1 ORDER BY rowid")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reseed(c.rowids);
        for (const auto& s : sources) {
            SCOPED_TRACE(s.name);
            const std::vector<qint64> keys = expected(s.rawSql);
            const long n = static_cast<long>(keys.size());
            auto rs = db->OpenRecordset(s.sql, dao::dbOpenDynaset);
            if (keys.empty()) {
                EXPECT_TRUE(rs->isEOF());
                continue;
            }
            rs->MoveLast();
            EXPECT_EQ(key(*rs), keys.back());
            EXPECT_EQ(rs->RecordCount(), n);
            EXPECT_EQ(rs->AbsolutePosition(), n - 1);
            rs->setAbsolutePosition(n / 2);
            EXPECT_EQ(key(*rs), keys[static_cast<size_t>(n / 2)]);
            rs->MovePrevious();
            if (n > 1) {
                EXPECT_EQ(key(*rs), keys[static_cast<size_t>(n / 2 - 1)]);
            }
            // The rest of the ids after the first ones were read.
            auto later = db->OpenRecordset(s.sql, dao::dbOpenDynaset);
            EXPECT_EQ(key(*later), keys.front());
            later->MoveLast();
            EXPECT_EQ(key(*later), keys.back());
            EXPECT_EQ(later->RecordCount(), n);
            later->setAbsolutePosition(n / 2);
            EXPECT_EQ(key(*later), keys[static_cast<size_t>(n / 2)]);
            // The bound views' count reads the same ids.
            auto again = db->OpenRecordset(s.sql, dao::dbOpenDynaset);
            EXPECT_EQ(again->rowCount(), n);
            EXPECT_EQ(again->valueAt(n - 1, again->Fields().indexOf(QStringLiteral("Uniquekey"))).toLongLong(), keys.back());
            // Every id, in order, for the tables small enough to walk.
            if (n <= 10) {
                std::vector<qint64> seen;
                for (rs->MoveFirst(); !rs->isEOF(); rs->MoveNext()) seen.push_back(key(*rs));
                EXPECT_EQ(seen, keys);
            }
        }
    }
}

TEST_F(WholeKeysetTest, RowsAddedAndDeletedHereAfterTheWholeKeysetWasRead) {
    const struct {
        const char* name;
        std::vector<qint64> rowids;
    } cases[] = {{"ids without a gap", run(1, 5)}, {"ids with a gap", {1, 2, 3, 9, 10}}, {"an empty table", {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reseed(c.rowids);
        auto rs = db->OpenRecordset(QStringLiteral("Select * from MasterIndex"), dao::dbOpenDynaset);
        const long n = static_cast<long>(c.rowids.size());
        EXPECT_EQ(rs->rowCount(), n);
        rs->AddNew();
        rs->Fields(QStringLiteral("Uniquekey")).setValue(100);
        rs->Fields(QStringLiteral("Tag")).setValue(QStringLiteral("Mother"));
        rs->Update();
        rs->MoveLast();
        EXPECT_EQ(key(*rs), 100);
        EXPECT_EQ(rs->RecordCount(), n + 1);
        if (n > 0) {
            rs->MoveFirst();
            rs->Delete();
            rs->MoveLast();
            EXPECT_EQ(rs->RecordCount(), n);
            rs->Requery();
            rs->MoveLast();
            EXPECT_EQ(key(*rs), 100);
            EXPECT_EQ(rs->RecordCount(), n);
        }
    }
}

// The first ids read, another program changes the table, then the rest is read: the ids read
// stay (a deleted one shows as deleted), and every id now beyond them follows.
TEST_F(WholeKeysetTest, TheRestOfTheIdsFollowWhatWasReadAfterChangesElsewhere) {
    const struct {
        const char* name;
        const char* change;
    } cases[] = {
        {"the first row deleted", "DELETE FROM MasterIndex WHERE rowid = 1"},
        {"a row read already deleted", "DELETE FROM MasterIndex WHERE rowid = 100"},
        {"a row not yet read deleted", "DELETE FROM MasterIndex WHERE rowid = 500"},
        {"the last row deleted", "DELETE FROM MasterIndex WHERE rowid = 1000"},
        {"a row added", "INSERT INTO MasterIndex (rowid, Uniquekey, Tag) VALUES (1001, 1000, 'Forename')"},
        {"nothing", "SELECT 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reseed(run(1, 1000));
        auto rs = db->OpenRecordset(QStringLiteral("Select * from MasterIndex"), dao::dbOpenDynaset);
        ASSERT_EQ(key(*rs), 0);   // the first ids are read
        std::vector<qint64> read = run(1, 256);
        {
            bench::RawDatabase other(file("Ruravar.mdb"));
            other.exec(QString::fromLatin1(c.change));
        }
        for (qint64 id : expected(QStringLiteral("SELECT rowid FROM MasterIndex WHERE rowid > 256 ORDER BY rowid"))) read.push_back(id);
        rs->MoveLast();
        EXPECT_EQ(rs->RecordCount(), static_cast<long>(read.size()));
        EXPECT_EQ(key(*rs), read.back() - 1);   // Uniquekey numbers the rows from 0
        rs->setAbsolutePosition(600);
        EXPECT_EQ(key(*rs), read[600] - 1);
    }
}

TEST_F(WholeKeysetTest, AnOpenThatFailsOnARowLeavesNothingForTheNextChangeToRead) {
    db = dao::OpenDatabase(file("Ruravar.mdb"));
    db->Execute(QStringLiteral("Create Table Notes (Id Long, Seen DateTime)"));
    db->Execute(QStringLiteral("Insert Into Notes Values (1, #5/12/1990#)"));
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(errorOf([&] { db->OpenRecordset(QStringLiteral("Select * from Notes where Seen = 'hello'")); }), 3464);
        // Each change first reads the keysets still waiting; the failed one must not be among them.
        db->Execute(QStringLiteral("Insert Into Notes Values (%1, Null)").arg(i + 2));
    }
    auto rs = db->OpenRecordset(QStringLiteral("Select * from Notes"), dao::dbOpenDynaset);
    EXPECT_EQ(rs->rowCount(), 21);
}
