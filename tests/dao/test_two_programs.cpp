// Two programs on one data folder: keys drawn at once never repeat, an edit never overwrites what
// another program changed meanwhile, a lock held too long is reported as locked, and a program that
// ends with a transaction open ends cleanly. The other program is this test program started again
// on one helper test (they skip themselves unless started so), or plain SQLite through the twin.

#include "DaoFixture.h"
#include "FileHolder.h"

#include "RawSqliteTwin.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <algorithm>
#include <set>

using daotest::DaoTest;
using daotest::errorOf;

namespace {

using test::startHelper;

bool waitForFile(const QString& path, int ms = 30000) {
    QElapsedTimer timer;
    timer.start();
    while (!QFile::exists(path) && timer.elapsed() < ms) QThread::msleep(10);
    return QFile::exists(path);
}

class TwoProgramsTest : public DaoTest {
protected:
    void SetUp() override {
        DaoTest::SetUp();
        test::makeMasterIndex(*db);
        test::addEntries(*db, {{"Smith", "John", "1851", 10, "Forename"}, {"smith", "Mary", "1861", 11, "Mother"}});
        db->Execute(QStringLiteral("Create Table MasterKeys (Uniquekey Long)"));
        db->Execute(QStringLiteral("Insert Into MasterKeys (Uniquekey) Values (0)"));
    }
    static QString forename(dao::Database& d, int key) {
        auto rs = d.OpenRecordset(QStringLiteral("Select Forename from MasterIndex where Uniquekey = %1").arg(key));
        return rs->isEOF() ? QStringLiteral("(none)") : rs->Fields(0).Value().toString();
    }
};

}  // namespace

// Run by DrawingKeysAtOnceNeverGivesOneKeyTwice: draws keys as the main program does, each after
// the last one saved, and writes them down.
TEST(DaoTwoProgramsHelper, DrawKeys) {
    const QString target = qEnvironmentVariable("DAO_KEYS_FILE");
    if (target.isEmpty()) GTEST_SKIP() << "only run as a helper process";
    const bool lock = qEnvironmentVariable("DAO_KEYS_LOCK") == QLatin1String("1");
    // How long each draw keeps the lock before it commits (a slow disk, a busy machine).
    const int hold = qEnvironmentVariableIntValue("DAO_KEYS_HOLD_MS");
    auto d = dao::OpenDatabase(target);
    auto rs = d->OpenRecordset(QStringLiteral("MasterKeys"), dao::dbOpenTable);
    QFile out(qEnvironmentVariable("DAO_KEYS_OUT"));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // Both programs start drawing once both are open.
    QFile ready(out.fileName() + QStringLiteral(".open"));
    ASSERT_TRUE(ready.open(QIODevice::WriteOnly));
    ready.close();
    for (const QString& other : qEnvironmentVariable("DAO_KEYS_OTHERS").split(QLatin1Char(';')))
        ASSERT_TRUE(waitForFile(other + QStringLiteral(".open")));
    // With a stop file named, the helper draws back to back, without a pause, until it appears
    // (looked for every 64 draws, or at every draw when each draw is held).
    const QString stop = qEnvironmentVariable("DAO_KEYS_UNTIL");
    for (int drawn = 0; stop.isEmpty() ? drawn < 200 : (hold == 0 && drawn % 64 != 0) || !QFile::exists(stop);) {
        try {
            std::unique_ptr<dao::WriteLock> held;
            if (lock) held = std::make_unique<dao::WriteLock>(*d);
            rs->Edit();
            const int next = rs->Fields(0).Value().toInt() + 1;
            rs->Fields(0) = next;
            rs->Update();
            if (hold > 0) QThread::msleep(static_cast<unsigned long>(hold));
            if (held) held->commit();
            out.write(QByteArray::number(next) + '\n');
            ++drawn;
            if (stop.isEmpty()) QThread::msleep(1);   // a person saves records a little apart
        } catch (const dao::DaoError& e) {
            // Without the lock another program's key in between is refused, never overwritten: try again.
            ASSERT_TRUE(!lock && e.number == 3197) << e.number << " " << e.what();
        }
    }
}

TEST_F(TwoProgramsTest, DrawingKeysAtOnceNeverGivesOneKeyTwice) {
    db.reset();
    for (const char* lock : {"1", "0"}) {
        SCOPED_TRACE(lock);
        for (int i = 0; i < 2; ++i) QFile::remove(file(QStringLiteral("keys%1.txt.open").arg(i)));
        {
            auto d = dao::OpenDatabase(file("Ruravar.mdb"));
            d->Execute(QStringLiteral("Update MasterKeys Set Uniquekey = 0"));
        }
        std::vector<std::unique_ptr<QProcess>> helpers;
        for (int i = 0; i < 2; ++i)
            helpers.push_back(startHelper("DaoTwoProgramsHelper.DrawKeys",
                                          {{QStringLiteral("DAO_KEYS_FILE"), file("Ruravar.mdb")},
                                           {QStringLiteral("DAO_KEYS_LOCK"), QString::fromLatin1(lock)},
                                           {QStringLiteral("DAO_KEYS_OUT"), file(QStringLiteral("keys%1.txt").arg(i))},
                                           {QStringLiteral("DAO_KEYS_OTHERS"), file(QStringLiteral("keys%1.txt").arg(1 - i))}}));
        std::multiset<int> keys;
        for (int i = 0; i < 2; ++i) {
            ASSERT_TRUE(helpers[static_cast<size_t>(i)]->waitForFinished(120000));
            EXPECT_EQ(helpers[static_cast<size_t>(i)]->exitCode(), 0);
            QFile in(file(QStringLiteral("keys%1.txt").arg(i)));
            ASSERT_TRUE(in.open(QIODevice::ReadOnly));
            for (const QByteArray& line : in.readAll().split('\n'))
                if (!line.isEmpty()) keys.insert(line.toInt());
        }
        EXPECT_EQ(keys.size(), 400u);
        EXPECT_EQ(std::set<int>(keys.begin(), keys.end()).size(), keys.size()) << "a key was drawn twice";
        auto d = dao::OpenDatabase(file("Ruravar.mdb"));
        auto rs = d->OpenRecordset(QStringLiteral("MasterKeys"));
        EXPECT_EQ(rs->Fields(0).Value().toInt(), 400);
    }
}

// Another program draws keys back to back, each under the write lock: every key this one draws
// meanwhile is drawn, never refused as locked, and no key is drawn twice. When the other program
// keeps each draw's lock for a while, the lock is free only for the instant between its draws, a
// few times in the wait's whole limit, which the waiting program's tries seldom catch: it gets its
// turn because the other lets it go first.
TEST_F(TwoProgramsTest, AKeyDrawnWhileAnotherProgramDrawsBackToBackIsNeverRefused) {
    db.reset();
    struct Case {
        const char* name;
        int holdMs;   // how long the other program keeps each draw's lock
        int draws;    // how many keys this program draws meanwhile
    };
    const Case cases[] = {
        {"quick draws", 0, 200},
        {"each draw held 300 ms", 300, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString theirs = file(QStringLiteral("keys-%1.txt").arg(c.holdMs));
        const QString mine = file(QStringLiteral("mine-%1.txt").arg(c.holdMs));
        const QString stop = file(QStringLiteral("keys-%1.stop").arg(c.holdMs));
        auto helper = startHelper("DaoTwoProgramsHelper.DrawKeys", {{QStringLiteral("DAO_KEYS_FILE"), file("Ruravar.mdb")},
                                                                    {QStringLiteral("DAO_KEYS_LOCK"), QStringLiteral("1")},
                                                                    {QStringLiteral("DAO_KEYS_HOLD_MS"), QString::number(c.holdMs)},
                                                                    {QStringLiteral("DAO_KEYS_OUT"), theirs},
                                                                    {QStringLiteral("DAO_KEYS_OTHERS"), mine},
                                                                    {QStringLiteral("DAO_KEYS_UNTIL"), stop}});
        auto d = dao::OpenDatabase(file("Ruravar.mdb"));
        auto rs = d->OpenRecordset(QStringLiteral("MasterKeys"), dao::dbOpenTable);
        {
            QFile ready(mine + QStringLiteral(".open"));
            ASSERT_TRUE(ready.open(QIODevice::WriteOnly));
        }
        ASSERT_TRUE(waitForFile(theirs + QStringLiteral(".open")));
        QThread::msleep(200);   // the other program is drawing by now
        std::multiset<int> keys;
        int refused = 0;
        for (int i = 0; i < c.draws; ++i) {
            try {
                dao::WriteLock held(*d);
                rs->Edit();
                const int next = rs->Fields(0).Value().toInt() + 1;
                rs->Fields(0) = next;
                rs->Update();
                held.commit();
                keys.insert(next);
            } catch (const dao::DaoError& e) {
                ++refused;
                ADD_FAILURE() << e.number << " " << e.what();
                if (refused > 3) break;
            }
        }
        {
            QFile done(stop);
            ASSERT_TRUE(done.open(QIODevice::WriteOnly));
        }
        ASSERT_TRUE(helper->waitForFinished(60000));
        EXPECT_EQ(helper->exitCode(), 0);
        EXPECT_EQ(keys.size(), static_cast<size_t>(c.draws));
        QFile in(theirs);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        size_t drawnByThem = 0;
        for (const QByteArray& line : in.readAll().split('\n'))
            if (!line.isEmpty()) {
                keys.insert(line.toInt());
                ++drawnByThem;
            }
        EXPECT_GT(drawnByThem, 0u);
        EXPECT_EQ(std::set<int>(keys.begin(), keys.end()).size(), keys.size()) << "a key was drawn twice";
    }
}

TEST_F(TwoProgramsTest, AnEditNeverOverwritesWhatAnotherProgramChangedMeanwhile) {
    struct Case {
        const char* name;
        const char* mine;        // the forename this program sets ("John" is the stored one)
        const char* other;       // what the other program does between Edit and Update
        int error;
        const char* forenameAfter;
    };
    const Case cases[] = {
        // This edit writes nothing of its own, and is refused all the same.
        {"changed, mine the stored value", "John", "UPDATE MasterIndex SET Surname = 'Jones' WHERE Uniquekey = 10", 3197, "John"},
        {"deleted, mine the stored value", "John", "DELETE FROM MasterIndex WHERE Uniquekey = 10", 3167, "(none)"},
        {"changed", "Mine", "UPDATE MasterIndex SET Forename = 'Other' WHERE Uniquekey = 10", 3197, "Other"},
        {"changed in capitals only", "Mine", "UPDATE MasterIndex SET Surname = 'SMITH' WHERE Uniquekey = 10", 3197, "John"},
        {"deleted", "Mine", "DELETE FROM MasterIndex WHERE Uniquekey = 10", 3167, "(none)"},
        // A new row written under the deleted row's id (which other tools are asked not to do) is taken
        // for the row changed: the update is refused all the same.
        {"deleted and another added", "Mine", "DELETE FROM MasterIndex WHERE Uniquekey = 10; "
                                      "INSERT INTO MasterIndex (rowid, Surname, Forename, Uniquekey) VALUES (1, 'Jones', 'New', 10)",
         3197, "New"},
    };
    for (const auto& [source, type] : {std::pair{"Select * from MasterIndex order by Surname", dao::dbOpenDynaset},
                                       std::pair{"MasterIndex", dao::dbOpenTable}})
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << ", " << source);
        {
            bench::RawDatabase setup(file("Ruravar.mdb"));
            setup.exec(QStringLiteral("DELETE FROM MasterIndex"));
            setup.exec(QStringLiteral("INSERT INTO MasterIndex (rowid, Surname, Forename, Uniquekey) VALUES (1, 'Smith', 'John', 10)"));
        }
        auto rs = db->OpenRecordset(QString::fromLatin1(source), type);
        rs->Edit();
        rs->Fields(QStringLiteral("Forename")) = QString::fromLatin1(c.mine);
        {
            bench::RawDatabase other(file("Ruravar.mdb"));
            for (const QString& sql : QString::fromLatin1(c.other).split(QStringLiteral("; "))) other.exec(sql);
        }
        EXPECT_EQ(errorOf([&] { rs->Update(); }), c.error);
        EXPECT_EQ(rs->EditMode(), dao::dbEditNone);
        EXPECT_EQ(forename(*db, 10), QString::fromLatin1(c.forenameAfter));
    }
    // Unchanged by anyone else, the edit is written.
    auto rs = db->OpenRecordset(QStringLiteral("MasterIndex"), dao::dbOpenDynaset);
    rs->Edit();
    rs->Fields(QStringLiteral("Forename")) = QStringLiteral("Mine");
    rs->Update();
    EXPECT_EQ(forename(*db, 10), QStringLiteral("Mine"));
}

// Run by AnEditOfARowAnotherProgramDeletedNeverLandsOnItsNewRow: deletes the entry of one key and
// adds an entry of another through the engine, as another copy of the program would.
TEST(DaoTwoProgramsHelper, DeleteAndAdd) {
    const QString target = qEnvironmentVariable("DAO_SWAP_FILE");
    if (target.isEmpty()) GTEST_SKIP() << "only run as a helper process";
    auto d = dao::OpenDatabase(target);
    d->Execute(QStringLiteral("Delete * from MasterIndex where Uniquekey = ") + qEnvironmentVariable("DAO_SWAP_DELETE"));
    test::addEntries(*d, {{"New", "Other", "1900", qEnvironmentVariableIntValue("DAO_SWAP_ADD"), "Forename"}});
}

TEST_F(TwoProgramsTest, AnEditOfARowAnotherProgramDeletedNeverLandsOnItsNewRow) {
    int next = 100;
    for (const bool editFirst : {true, false}) {
        SCOPED_TRACE(editFirst ? "edit, then the other program" : "the other program, then edit");
        const int victim = next++;
        const int added = next++;
        test::addEntries(*db, {{"Zeal", "Last", "1900", victim, "Forename"}});   // the largest id
        auto rs = db->OpenRecordset(QStringLiteral("Select * from MasterIndex where Uniquekey >= 100"), dao::dbOpenDynaset);
        rs->MoveLast();
        ASSERT_EQ(rs->Fields(QStringLiteral("Uniquekey")).Value().toInt(), victim);
        if (editFirst) {
            rs->Edit();
            rs->Fields(QStringLiteral("Forename")) = QStringLiteral("Mine");
        }
        auto helper = startHelper("DaoTwoProgramsHelper.DeleteAndAdd", {{QStringLiteral("DAO_SWAP_FILE"), file("Ruravar.mdb")},
                                                                         {QStringLiteral("DAO_SWAP_DELETE"), QString::number(victim)},
                                                                         {QStringLiteral("DAO_SWAP_ADD"), QString::number(added)}});
        ASSERT_TRUE(helper->waitForFinished(30000));
        ASSERT_EQ(helper->exitCode(), 0);
        EXPECT_EQ(errorOf([&] {
            if (!editFirst) {
                rs->Edit();
                rs->Fields(QStringLiteral("Forename")) = QStringLiteral("Mine");
            }
            rs->Update();
        }), 3167);
        EXPECT_EQ(forename(*db, added), QStringLiteral("Other"));
        EXPECT_EQ(forename(*db, victim), QStringLiteral("(none)"));
    }
}

// Edit reads the record afresh, and the recordset shows what it read from then on, a cancelled
// edit included, rather than what it had read before.
TEST_F(TwoProgramsTest, AnEditShowsTheRecordAsStoredWhenItStarted) {
    for (const auto& [source, type] : {std::pair{"Select * from MasterIndex order by Surname", dao::dbOpenDynaset},
                                       std::pair{"MasterIndex", dao::dbOpenTable}}) {
        SCOPED_TRACE(source);
        {
            bench::RawDatabase setup(file("Ruravar.mdb"));
            setup.exec(QStringLiteral("UPDATE MasterIndex SET Forename = 'John' WHERE Uniquekey = 10"));
        }
        auto rs = db->OpenRecordset(QString::fromLatin1(source), type);
        rs->MoveFirst();   // the entry of key 10, first in either order
        ASSERT_EQ(rs->Fields(QStringLiteral("Forename")).Value().toString(), QStringLiteral("John"));
        {
            bench::RawDatabase other(file("Ruravar.mdb"));
            other.exec(QStringLiteral("UPDATE MasterIndex SET Forename = 'Other' WHERE Uniquekey = 10"));
        }
        rs->Edit();
        EXPECT_EQ(rs->Fields(QStringLiteral("Forename")).Value().toString(), QStringLiteral("Other"));
        rs->CancelUpdate();
        EXPECT_EQ(rs->Fields(QStringLiteral("Forename")).Value().toString(), QStringLiteral("Other"));
        rs->MoveLast();
        rs->MoveFirst();
        EXPECT_EQ(rs->Fields(QStringLiteral("Forename")).Value().toString(), QStringLiteral("Other"));
    }
}

// Run by the lock tests: holds the file's write lock ("write") or the lock that keeps readers out
// while a writer commits ("commit") for the given time, as another program would.
TEST(DaoTwoProgramsHelper, HoldLock) {
    const QString target = qEnvironmentVariable("DAO_HOLD_FILE");
    if (target.isEmpty()) GTEST_SKIP() << "only run as a helper process";
    const bool commit = qEnvironmentVariable("DAO_HOLD_KIND") == QLatin1String("commit");
    bench::RawDatabase raw(target);
    if (commit) raw.exec(QStringLiteral("PRAGMA locking_mode=EXCLUSIVE"));
    raw.exec(commit ? QStringLiteral("BEGIN EXCLUSIVE") : QStringLiteral("BEGIN IMMEDIATE"));
    raw.exec(QStringLiteral("UPDATE MasterIndex SET Forename = 'Held' WHERE Uniquekey = 11"));
    QFile ready(target + QStringLiteral(".held"));
    ASSERT_TRUE(ready.open(QIODevice::WriteOnly));
    ready.close();
    QThread::msleep(qEnvironmentVariableIntValue("DAO_HOLD_MS"));
    raw.exec(QStringLiteral("COMMIT"));
    if (commit) {
        raw.exec(QStringLiteral("PRAGMA locking_mode=NORMAL"));
        raw.exec(QStringLiteral("SELECT 1 FROM MasterIndex"));   // gives the lock up
    }
}

TEST_F(TwoProgramsTest, ALockHeldElsewhereIsWaitedForThenReportedAsLocked) {
    struct Case {
        const char* kind;   // what the other program holds
        int holdMs;
        bool open;          // opening the file (else writing to it)
        int error;          // 0: done once the other program let go
    };
    const Case cases[] = {
        {"write", 300, false, 0},
        {"write", 8000, false, 3218},
        {"commit", 300, true, 0},
        {"commit", 8000, true, 3218},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.holdMs << (c.open ? " open" : " write"));
        QFile::remove(file("Ruravar.mdb.held"));
        if (c.open) db.reset();
        auto helper = startHelper("DaoTwoProgramsHelper.HoldLock", {{QStringLiteral("DAO_HOLD_FILE"), file("Ruravar.mdb")},
                                                                     {QStringLiteral("DAO_HOLD_KIND"), QString::fromLatin1(c.kind)},
                                                                     {QStringLiteral("DAO_HOLD_MS"), QString::number(c.holdMs)}});
        ASSERT_TRUE(waitForFile(file("Ruravar.mdb.held")));
        const int error = errorOf([&] {
            if (c.open) db = dao::OpenDatabase(file("Ruravar.mdb"));
            else db->Execute(QStringLiteral("Update MasterIndex Set Forename = 'Mine' Where Uniquekey = 10"));
        });
        EXPECT_EQ(error, c.error);
        helper->kill();
        helper->waitForFinished();
        if (!db) db = dao::OpenDatabase(file("Ruravar.mdb"));
    }
}

// Run by AProgramThatEndsInATransactionEndsCleanly: ends with a transaction of the default
// workspace still open.
TEST(DaoTwoProgramsHelper, EndInATransaction) {
    const QString target = qEnvironmentVariable("DAO_END_FILE");
    if (target.isEmpty()) GTEST_SKIP() << "only run as a helper process";
    auto d = dao::OpenDatabase(target);
    dao::DefaultWorkspace().BeginTrans();
    d->Execute(QStringLiteral("Delete * from MasterIndex"));
}

TEST_F(TwoProgramsTest, AProgramThatEndsInATransactionEndsCleanly) {
    db.reset();
    auto helper = startHelper("DaoTwoProgramsHelper.EndInATransaction", {{QStringLiteral("DAO_END_FILE"), file("Ruravar.mdb")}});
    ASSERT_TRUE(helper->waitForFinished(30000));
    EXPECT_EQ(helper->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(helper->exitCode(), 0);
    db = dao::OpenDatabase(file("Ruravar.mdb"));
    EXPECT_EQ(forename(*db, 10), QStringLiteral("John"));   // what it did was undone
}
