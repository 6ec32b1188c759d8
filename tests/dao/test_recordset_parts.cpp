// The keyset and the row cache of a recordset, each alone on a small file: no Database, no
// Recordset, only a connection, the statements of a RecordsetSql and, for the row cache, a keyset
// read whole. What they give is checked against the same query run directly.

#include "TestFolders.h"

#include "dao/Constants.h"
#include "dao/detail/Engine.h"
#include "dao/detail/Keyset.h"
#include "dao/detail/RecordsetSql.h"
#include "dao/detail/RowCache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <numeric>
#include <vector>

using dao::detail::CachedRow;
using dao::detail::Connection;
using dao::detail::Keyset;
using dao::detail::RecordsetSql;
using dao::detail::RowCache;
using dao::detail::Stmt;

namespace {

const QString kSource = QStringLiteral("test");
constexpr int kRows = 2000;   // several reads of the keyset, many blocks of rows

// Row i (id i + 1): a name whose order is a scramble of the ids.
QString nameOf(int i) { return QStringLiteral("N%1").arg((i * 7919) % kRows, 5, 10, QLatin1Char('0')); }

class PartsTest : public test::TempFolderTest {
protected:
    void SetUp() override {
        test::TempFolderTest::SetUp();
        Connection::OpenRequest create;
        create.create = true;
        c = Connection::acquire(file("parts.db"), create);
        c->exec(QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT, kind INTEGER)"));
        c->exec(QStringLiteral("CREATE INDEX t_name ON t (name)"));
        c->exec(QStringLiteral("BEGIN"));
        Stmt insert(*c, QStringLiteral("INSERT INTO t (id, name, kind) VALUES (?1, ?2, ?3)"));
        for (int i = 0; i < kRows; ++i) {
            insert.bindInt64(1, i + 1);
            insert.bind(2, nameOf(i));
            insert.bindInt64(3, i % 3);
            insert.run();
            insert.reset();
        }
        c->exec(QStringLiteral("COMMIT"));
    }
    void TearDown() override {
        c.reset();
        test::TempFolderTest::TearDown();
    }

    // The statements of a recordset over t.
    static RecordsetSql sqlOf(const QString& where, const QString& order, long long limit = -1) {
        RecordsetSql sql;
        sql.baseTable = QStringLiteral("t");
        sql.fromSql = QStringLiteral("\"t\"");
        sql.rowidSql = QStringLiteral("\"t\".rowid");
        sql.fetchItems = {QStringLiteral("\"t\".\"name\""), QStringLiteral("\"t\".\"kind\"")};
        sql.fetchList = sql.fetchItems.join(QStringLiteral(", "));
        sql.whereSql = where;
        sql.orderSql = order;
        if (!order.isEmpty()) sql.totalOrder = order + QStringLiteral(", \"t\".rowid");
        sql.limit = limit;
        return sql;
    }
    std::unique_ptr<Keyset> keysetOf(const RecordsetSql& sql) {
        auto k = std::make_unique<Keyset>(sql, parameters, [this]() -> Connection& { return *c; }, kSource);
        k->restart(false);
        return k;
    }
    // The ids the keyset's query gives, read directly.
    std::vector<qint64> idsOf(const RecordsetSql& sql) {
        std::vector<qint64> ids;
        QString text = sql.keysetSql();
        if (sql.limit >= 0) text += QStringLiteral(" LIMIT %1").arg(sql.limit);
        Stmt s(*c, text, false);
        while (s.step()) ids.push_back(s.int64(0));
        return ids;
    }
    static std::vector<qint64> keysOf(const Keyset& k) { return {k.keys.begin(), k.keys.end()}; }
    void write(const QString& sql) {
        Stmt s(*c, sql, false, dao::detail::ErrorContext::Action);
        s.run();
    }

    std::shared_ptr<Connection> c;
    QVariantList parameters;
};

struct Source {
    const char* name;
    QString where;
    QString order;
    long long limit;
};

std::vector<Source> sources() {
    return {
        {"table order", {}, {}, -1},
        {"ordered by an index", {}, QStringLiteral("\"t\".\"name\""), -1},
        {"ordered descending", {}, QStringLiteral("\"t\".\"name\" DESC"), -1},
        {"filtered, table order", QStringLiteral("\"t\".\"kind\" = 1"), {}, -1},
        {"filtered and ordered", QStringLiteral("\"t\".\"kind\" <> 2"), QStringLiteral("\"t\".\"name\""), -1},
        {"top", {}, QStringLiteral("\"t\".\"name\""), 700},
        {"top in table order", {}, {}, 300},
    };
}

// ---- the keyset alone

// However the ids are reached (a step at a time, a jump, all at once), they are the query's, in its
// order, each once; and reaching a position reads only so far.
TEST_F(PartsTest, KeysetGivesTheQuerysIdsInOrderHoweverReached) {
    for (const Source& source : sources()) {
        SCOPED_TRACE(source.name);
        const RecordsetSql sql = sqlOf(source.where, source.order, source.limit);
        const std::vector<qint64> expected = idsOf(sql);
        ASSERT_FALSE(expected.empty());

        auto stepping = keysetOf(sql);
        std::vector<qint64> walked;
        for (long p = stepping->nextVisible(0); p >= 0; p = stepping->nextVisible(p + 1)) walked.push_back(stepping->key(p));
        EXPECT_EQ(walked, expected);
        EXPECT_TRUE(stepping->complete);

        auto jumping = keysetOf(sql);
        const long middle = static_cast<long>(expected.size() / 2);
        jumping->readKeysThrough(middle);
        EXPECT_GT(jumping->size(), middle);
        if (expected.size() > 1000) {
            EXPECT_LT(jumping->size(), static_cast<long>(expected.size())) << "read no further than needed";
        }
        EXPECT_EQ(jumping->key(middle), expected[static_cast<size_t>(middle)]);
        EXPECT_EQ(jumping->findKey(expected.back()), static_cast<long>(expected.size()) - 1);

        auto whole = keysetOf(sql);
        EXPECT_EQ(whole->visibleCount(), static_cast<long>(expected.size()));
        EXPECT_EQ(keysOf(*whole), expected);
        EXPECT_EQ(whole->previousVisible(whole->size()), static_cast<long>(expected.size()) - 1);
    }
}

// Ids spread far apart or in another order than their own are still found by id, by scanning
// first and then through a map, and an id that is not there is not found.
TEST_F(PartsTest, KeysetFindsEveryPositionById) {
    for (const bool spread : {false, true}) {
        // Ids close together are mapped directly, ids far apart through a sorted map.
        if (spread) write(QStringLiteral("UPDATE t SET id = id + 10000000 WHERE kind = 0"));
        for (const Source& source : sources()) {
        SCOPED_TRACE(QStringLiteral("%1%2").arg(QLatin1String(source.name), spread ? QStringLiteral(", ids far apart") : QString()).toStdString());
        const RecordsetSql sql = sqlOf(source.where, source.order, source.limit);
        const std::vector<qint64> expected = idsOf(sql);
        auto k = keysetOf(sql);
        k->readAllKeys();
        for (size_t i = 0; i < expected.size(); i += 7) EXPECT_EQ(k->positionOfKey(expected[i]), static_cast<long>(i));
        EXPECT_EQ(k->positionOfKey(expected.back()), static_cast<long>(expected.size()) - 1);
        EXPECT_EQ(k->positionOfKey(999999999), -1);
        EXPECT_EQ(k->positionOfKey(-1), -1);
        }
    }
}

// Positions deleted through the recordset are skipped by every count and walk, and ranks and
// positions convert both ways around them.
TEST_F(PartsTest, KeysetSkipsDeletedPositions) {
    const RecordsetSql sql = sqlOf({}, QStringLiteral("\"t\".\"name\""));
    auto k = keysetOf(sql);
    k->readKeysThrough(10);
    for (long p : {0L, 3L, 4L, 9L}) k->markDeleted(p);
    EXPECT_EQ(k->nextVisible(0), 1);
    EXPECT_EQ(k->nextVisible(3), 5);
    EXPECT_EQ(k->previousVisible(4), 2);
    EXPECT_EQ(k->visibleIn(0, 9), 6);
    struct Case {
        long rank, position;
    };
    for (const Case& t : std::vector<Case>{{0, 1}, {1, 2}, {2, 5}, {5, 8}, {6, 10}}) {
        EXPECT_EQ(k->positionOfRank(t.rank), t.position) << t.rank;
        EXPECT_EQ(k->visibleRank(t.position), t.rank) << t.position;
    }
    EXPECT_EQ(k->visibleCount(), kRows - 4);
}

// A keyset half read when rows move in the file goes on from the whole order: no id is lost and
// none is read twice, and a row added meanwhile comes after those read.
TEST_F(PartsTest, KeysetHalfReadNeitherLosesNorRepeatsWhenTheFileChanges) {
    for (const Source& source : sources()) {
        if (source.limit >= 0) continue;
        SCOPED_TRACE(source.name);
        const RecordsetSql sql = sqlOf(source.where, source.order);
        std::vector<qint64> before = idsOf(sql);
        auto k = keysetOf(sql);
        k->readKeysThrough(0);
        const long read = k->size();
        ASSERT_LT(read, static_cast<long>(before.size()));
        // The first row in order moves to the end; a row sorting first is added.
        write(QStringLiteral("UPDATE t SET name = 'Z' WHERE id = %1").arg(before.front()));
        write(QStringLiteral("INSERT INTO t (id, name, kind) VALUES (%1, 'A', 1)").arg(kRows + 100));
        k->readAllKeys();
        std::vector<qint64> got = keysOf(*k);
        EXPECT_EQ(std::vector<qint64>(got.begin(), got.begin() + read), std::vector<qint64>(before.begin(), before.begin() + read));
        std::vector<qint64> after = idsOf(sql);
        std::sort(got.begin(), got.end());
        std::sort(after.begin(), after.end());
        EXPECT_EQ(got, after);
        // The file as it was, for the next source.
        write(QStringLiteral("UPDATE t SET name = '%1' WHERE id = %2").arg(nameOf(static_cast<int>(before.front() - 1))).arg(before.front()));
        write(QStringLiteral("DELETE FROM t WHERE id = %1").arg(kRows + 100));
    }
}

// A keyset waiting for its first read reads it before this connection first writes, so it holds
// the file as it was when it was started.
TEST_F(PartsTest, KeysetWaitingForItsFirstReadReadsItBeforeAWrite) {
    const RecordsetSql sql = sqlOf({}, QStringLiteral("\"t\".\"name\""));
    const qint64 first = idsOf(sql).front();
    auto k = keysetOf(sql);
    k->compileFirstRead();
    k->waitForFirstRead();
    EXPECT_EQ(k->size(), 0);
    write(QStringLiteral("INSERT INTO t (id, name, kind) VALUES (%1, 'A', 1)").arg(kRows + 100));
    const long firstRead = k->size();
    ASSERT_GT(firstRead, 0);
    EXPECT_EQ(k->key(0), first);
    k->readAllKeys();
    EXPECT_EQ(k->size(), kRows + 1);
    EXPECT_GE(k->positionOfKey(kRows + 100), firstRead) << "the row added after the first read comes after it";
}

// ---- the row cache alone

// The fields of t's rows (name, kind), counting the rows read.
struct Reader {
    int rowsRead = 0;
    RowCache::FieldReader read() {
        return {[this](Stmt& s, std::vector<QVariant>& values) {
                    ++rowsRead;
                    values = {s.value(1, dao::dbText), s.value(2, dao::dbLong)};
                },
                [](Stmt& s, int field) { return s.value(0, field == 0 ? dao::dbText : dao::dbLong); }, [] { return size_t(2); }};
    }
};

// Every way of reading gives each position's own row; reading in sequence, either way, reads
// each row once, a jump reads the one row, and a row read again from the cache reads nothing.
TEST_F(PartsTest, RowCacheGivesEachPositionsRowReadingEachOnceInSequence) {
    struct Case {
        const char* name;
        QString order;
        std::function<std::vector<long>(long)> positions;
        int mostReads;   // rows read from the file, at most
    };
    const std::vector<Case> cases = {
        {"forwards, table order", {}, [](long n) { std::vector<long> v(n); std::iota(v.begin(), v.end(), 0); return v; }, kRows},
        {"forwards, name order", QStringLiteral("\"t\".\"name\""),
         [](long n) { std::vector<long> v(n); std::iota(v.begin(), v.end(), 0); return v; }, kRows},
        {"backwards, name order", QStringLiteral("\"t\".\"name\""),
         [](long n) { std::vector<long> v(n); std::iota(v.rbegin(), v.rend(), 0); return v; }, kRows},
        {"jumps", QStringLiteral("\"t\".\"name\""), [](long n) { return std::vector<long>{n / 2, 7, n - 1, 300}; }, 4},
        {"the same row again", {}, [](long) { return std::vector<long>{5, 5, 5, 5}; }, 1},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        const RecordsetSql sql = sqlOf({}, t.order);
        auto k = keysetOf(sql);
        k->readAllKeys();
        Reader reader;
        RowCache rows(*k, sql, [this]() -> Connection& { return *c; }, reader.read(), kSource);
        for (long p : t.positions(k->size())) {
            const CachedRow& r = rows.row(p);
            ASSERT_FALSE(r.missing) << p;
            const qint64 id = k->key(p);
            EXPECT_EQ(r.values.at(0).toString(), nameOf(static_cast<int>(id - 1))) << p;
            EXPECT_EQ(r.values.at(1).toInt(), static_cast<int>((id - 1) % 3)) << p;
        }
        EXPECT_LE(reader.rowsRead, t.mostReads);
    }
}

// A cached row stands until it is forgotten; forgetting one reads that row alone again and leaves
// its neighbours cached; a row deleted in the file reads as missing.
TEST_F(PartsTest, RowCacheReadsAForgottenRowAloneAgain) {
    const RecordsetSql sql = sqlOf({}, {});
    auto k = keysetOf(sql);
    k->readAllKeys();
    Reader reader;
    RowCache rows(*k, sql, [this]() -> Connection& { return *c; }, reader.read(), kSource);
    rows.row(9);
    for (long p = 10; p < 20; ++p) rows.row(p);
    const int afterBlock = reader.rowsRead;
    write(QStringLiteral("UPDATE t SET name = 'changed' WHERE id IN (%1, %2)").arg(k->key(12)).arg(k->key(13)));
    write(QStringLiteral("DELETE FROM t WHERE id = %1").arg(k->key(14)));
    EXPECT_EQ(rows.row(12).values.at(0).toString(), nameOf(12)) << "still cached";
    rows.forget(12);
    rows.forget(14);
    EXPECT_EQ(rows.row(12).values.at(0).toString(), QStringLiteral("changed"));
    EXPECT_EQ(rows.row(13).values.at(0).toString(), nameOf(13)) << "its neighbour stays cached";
    EXPECT_TRUE(rows.row(14).missing);
    EXPECT_EQ(reader.rowsRead, afterBlock + 1) << "one row read again; the deleted one gives none";
    CachedRow alone;
    rows.readOne(k->key(13), alone);
    EXPECT_EQ(alone.values.at(0).toString(), QStringLiteral("changed"));
    rows.readOne(k->key(14), alone);
    EXPECT_TRUE(alone.missing);
}

// Reading past what the cache holds drops the oldest blocks, and a row dropped is read again.
TEST_F(PartsTest, RowCacheDropsTheOldestBlocks) {
    const RecordsetSql sql = sqlOf({}, QStringLiteral("\"t\".\"name\""));
    auto k = keysetOf(sql);
    k->readAllKeys();
    Reader reader;
    RowCache rows(*k, sql, [this]() -> Connection& { return *c; }, reader.read(), kSource);
    const long held = RowCache::kBlockSize * static_cast<long>(RowCache::kCachedBlocks);
    ASSERT_GT(k->size(), held + RowCache::kBlockSize);
    for (long p = 0; p <= held; ++p) rows.row(p);
    const int read = reader.rowsRead;
    rows.row(held);   // the newest: cached
    EXPECT_EQ(reader.rowsRead, read);
    const qint64 id = k->key(0);
    EXPECT_EQ(rows.row(0).values.at(0).toString(), nameOf(static_cast<int>(id - 1)));
    EXPECT_EQ(reader.rowsRead, read + 1) << "the oldest block was dropped";
}

}  // namespace
