// Database files: opening and its failures, passwords, compacting, saved queries, other databases
// named in SQL, changing tables, transactions, and several openers of one file.

#include "DaoFixture.h"
#include "FileHolder.h"
#include "RawSqliteTwin.h"

#include "dao/Sql.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

using daotest::DaoTest;
using daotest::errorOf;

namespace {

// A braced lone number is meant as the one bound value; it must not compile as the options.
template <typename Db>
concept TakesBracedNumberAsOptions = requires(Db& db) { db.Execute(QString(), {1}); };
// The braced form {1} must bind one value, so the options overload may not accept a braced lone
// number; this assertion fails the build if it ever does.
static_assert(!TakesBracedNumberAsOptions<dao::Database>);
// Both spelled-out forms must still compile: a QVariantList gives the bound values, and a plain
// option such as dbFailOnError gives the options.
static_assert(requires(dao::Database& db) {
    db.Execute(QString(), QVariantList{1});
    db.Execute(QString(), dao::dbFailOnError);
});

// Each test starts from the fixture's fresh Ruravar.mdb with a seeded MasterIndex, so the counts
// of 3 used throughout come from this seed.
class DatabaseTest : public DaoTest {
protected:
    void SetUp() override {
        DaoTest::SetUp();
        // Three rows are seeded; the tests below rely on Uniquekey values 10, 11 and 12, the
        // surnames Smith, Smyth and O'Brien, and two rows from Year 1851.
        test::seedMasterIndex(*db, 3);
    }
    // ASSERT_TRUE in this void helper only returns from the helper, so a test that calls it goes
    // on even when the file could not be written.
    void writeFile(const QString& name, const QByteArray& bytes) {
        QFile f(file(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Moves to the last row before reading RecordCount, so the count covers every row and not only
    // those read so far. An empty result returns 0 without moving, since MoveLast has no row to go
    // to.
    static long count(dao::Database& d, const QString& sql) {
        auto rs = d.OpenRecordset(sql);
        if (rs->isEOF()) return 0;
        rs->MoveLast();
        return rs->RecordCount();
    }
};

}  // namespace

// Each failure to open carries its own engine number: a missing file, a missing folder, and a file
// that is not a database.
TEST_F(DatabaseTest, OpeningFailsWithTheEngineNumbers) {
    EXPECT_EQ(errorOf([&] { dao::OpenDatabase(file("Gencivil.mdb")); }), 3024);
    // path() already ends in a separator, so this names a file inside a folder that does not
    // exist.
    EXPECT_EQ(errorOf([&] { dao::OpenDatabase(path() + QStringLiteral("nofolder/Gencivil.mdb")); }), 3044);
    writeFile(QStringLiteral("Notes.mdb"), "This is a text file, not a database.\n");
    // A text file and an empty file both get 3343: any file the engine cannot read as a database
    // gets that number, whatever its size.
    EXPECT_EQ(errorOf([&] { dao::OpenDatabase(file("Notes.mdb")); }), 3343);
    writeFile(QStringLiteral("Empty.mdb"), QByteArray());
    EXPECT_EQ(errorOf([&] { dao::OpenDatabase(file("Empty.mdb")); }), 3343);
    // Repeats the missing-file case to check the text and source of the error as well as its
    // number.
    try {
        dao::OpenDatabase(file("Gencivil.mdb"));
    } catch (const dao::DaoError& e) {
        // The message quotes the full path that was asked for.
        EXPECT_EQ(e.description, QStringLiteral("Could not find file '") + file("Gencivil.mdb") + QStringLiteral("'."));
        EXPECT_EQ(e.source, QStringLiteral("DAO.Workspace"));
    }
    // Creating over a file that is already there is refused; the fixture has just created
    // Ruravar.mdb.
    EXPECT_EQ(errorOf([&] { dao::CreateDatabase(file("Ruravar.mdb")); }), 3204);
}

// The fixture's connection is released first, so that only the file's permissions decide what
// happens.
TEST_F(DatabaseTest, AReadOnlyFileGives3051UnlessOpenedReadOnly) {
    db.reset();
    // Write permission is removed for everyone, leaving read access only.
    QFile::setPermissions(file("Ruravar.mdb"), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    try {
        dao::OpenDatabase(file("Ruravar.mdb"));
        ADD_FAILURE() << "opened a read-only file for writing";
    } catch (const dao::DaoError& e) {
        EXPECT_EQ(e.number, 3051);
        EXPECT_EQ(e.description, QStringLiteral("The database engine cannot open the file '") + file("Ruravar.mdb") +
                                     QStringLiteral("'. It is already opened exclusively by another user, or you need permission to view its data."));
    }
    // The third argument asks for read-only use, which succeeds on the same file that gave 3051
    // for writing.
    auto reader = dao::OpenDatabase(file("Ruravar.mdb"), false, true);
    EXPECT_FALSE(reader->Updatable());
    EXPECT_EQ(count(*reader, QStringLiteral("Select * from MasterIndex")), 3);
    // A read-only connection refuses writes both through SQL and through an Edit on a recordset,
    // with the same number 3027.
    EXPECT_EQ(errorOf([&] { reader->Execute(QStringLiteral("Delete * from MasterIndex")); }), 3027);
    auto rs = reader->OpenRecordset(QStringLiteral("MasterIndex"), dao::dbOpenDynaset);
    EXPECT_EQ(errorOf([&] { rs->Edit(); }), 3027);
    // Gives the owner write access back, so the file is left writable once the test ends.
    QFile::setPermissions(file("Ruravar.mdb"), QFile::ReadOwner | QFile::WriteOwner);
}

// Run in a second process by the tests below: holds a database open, exclusively or shared, until
// told to stop.
TEST(DaoLockHelper, HoldExclusive) {
    // Opens the file named by DAO_LOCK_FILE exclusively and keeps it open until the parent test
    // says to release it.
    test::holdWhileAsked("DAO_LOCK_FILE", [](const QString& f) { return dao::OpenDatabase(f, true); });
}
// The same as the helper above, but opened for shared use.
TEST(DaoLockHelper, HoldShared) {
    test::holdWhileAsked("DAO_SHARED_FILE", [](const QString& f) { return dao::OpenDatabase(f); });
}

// The exclusive holder here is a separate process, started by FileHolder, which runs the
// HoldExclusive helper test above.
TEST_F(DatabaseTest, AFileHeldExclusivelyByAnotherProcessGives3051) {
    db.reset();
    test::FileHolder other("DaoLockHelper.HoldExclusive", "DAO_LOCK_FILE", file("Ruravar.mdb"));
    ASSERT_TRUE(other.holding());
    // While the other process holds the file exclusively, even a shared open is refused.
    EXPECT_EQ(errorOf([&] { dao::OpenDatabase(file("Ruravar.mdb")); }), 3051);
    // After the helper has closed the file, an ordinary open works and reads the three seeded
    // rows.
    other.release();
    auto again = dao::OpenDatabase(file("Ruravar.mdb"));
    EXPECT_EQ(count(*again, QStringLiteral("MasterIndex")), 3);
}

// A program that has the file open holds no lock between statements; exclusive use is refused all
// the same, and granted once it has closed the file. Shared use beside it stays possible.
TEST_F(DatabaseTest, ExclusiveUseOfAFileOpenElsewhereGives3045) {
    // The other process opens the file for shared use only.
    db.reset();
    test::FileHolder other("DaoLockHelper.HoldShared", "DAO_SHARED_FILE", file("Ruravar.mdb"));
    ASSERT_TRUE(other.holding());
    try {
        // The second argument asks for exclusive use.
        dao::OpenDatabase(file("Ruravar.mdb"), true);
        ADD_FAILURE() << "opened exclusively a file another program has open";
    } catch (const dao::DaoError& e) {
        EXPECT_EQ(e.number, 3045);
        // This message names the file by its canonical path, not by the path that was given.
        EXPECT_EQ(e.description, QStringLiteral("Could not use '") + QFileInfo(file("Ruravar.mdb")).canonicalFilePath() +
                                     QStringLiteral("'; file already in use."));
    }
    {
        // Shared beside it is fine, and asking for exclusive use of that connection is refused too.
        auto shared = dao::OpenDatabase(file("Ruravar.mdb"));
        EXPECT_EQ(count(*shared, QStringLiteral("MasterIndex")), 3);
        // Exclusive use is refused again even though the only other opener in this process is a
        // shared one.
        EXPECT_EQ(errorOf([&] { dao::OpenDatabase(file("Ruravar.mdb"), true); }), 3045);
    }
    // Once the helper process has closed the file and the shared connection above has gone out of
    // scope, exclusive use is granted.
    other.release();
    auto mine = dao::OpenDatabase(file("Ruravar.mdb"), true);
    EXPECT_EQ(count(*mine, QStringLiteral("MasterIndex")), 3);
}

// A file replaced while this program ran (compacted, restored) is marked afresh: a program that
// opens the new file exclusively still sees this one there.
TEST_F(DatabaseTest, AReplacedFileIsMarkedAfresh) {
    // Releases the fixture's connection so the file can be compacted, deleted and replaced below.
    db.reset();
    dao::OpenDatabase(file("Ruravar.mdb")).reset();   // the marks' descriptor is on the first file
    const QString copy = file("Copy.mdb");
    // Compacting writes a new file; after the remove and rename the original path names that new
    // file, not the one opened first.
    dao::CompactDatabase(file("Ruravar.mdb"), copy);
    ASSERT_TRUE(QFile::remove(file("Ruravar.mdb")));
    ASSERT_TRUE(QFile::rename(copy, file("Ruravar.mdb")));
    // This open has to mark the replaced file, so that the helper process sees it as in use.
    auto open = dao::OpenDatabase(file("Ruravar.mdb"));
    QProcess helper;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DAO_EXCLUSIVE_TRY"), file("Ruravar.mdb"));
    helper.setProcessEnvironment(env);
    // Runs this same test program again as a child, filtered to the TryExclusive helper, with the
    // file's path passed in the environment.
    helper.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=DaoLockHelper.TryExclusive")});
    // Waits up to 30 seconds for the helper to finish before the test fails.
    ASSERT_TRUE(helper.waitForFinished(30000));
    EXPECT_EQ(helper.exitCode(), 0);
    QFile answer(file("Ruravar.mdb.answer"));
    ASSERT_TRUE(answer.open(QIODevice::ReadOnly));
    // The helper writes the error number it got into a file beside the database; 3045 means the
    // exclusive open was refused while this process held the file open.
    EXPECT_EQ(answer.readAll(), QByteArray("3045"));
}

// Run in a second process by the test above: tries exclusive use and writes down the error number.
TEST(DaoLockHelper, TryExclusive) {
    const QString target = qEnvironmentVariable("DAO_EXCLUSIVE_TRY");
    // Without the variable this test is being run as part of the normal suite, so it skips itself.
    if (target.isEmpty()) GTEST_SKIP() << "only run as the helper process of AReplacedFileIsMarkedAfresh";
    // Stays 0 if the exclusive open succeeds, so the answer file then holds "0" and the parent's
    // check fails.
    int number = 0;
    try {
        // The database returned is dropped at once; only whether the open throws matters here.
        dao::OpenDatabase(target, true);
    } catch (const dao::DaoError& e) {
        number = e.number;
    }
    // The answer goes to the database path plus ".answer", which is where the parent test reads it
    // from.
    QFile answer(target + QStringLiteral(".answer"));
    ASSERT_TRUE(answer.open(QIODevice::WriteOnly));
    answer.write(QByteArray::number(number));
}

// A sound file reports nothing, and a file with part of its bytes overwritten reports at least one
// fault.
TEST_F(DatabaseTest, IntegrityCheckFindsNothingInASoundFileAndFaultsInADamagedOne) {
    db->Execute(QStringLiteral("Create Table Notes (Id Long, Note Memo)"));
    db->Execute(QStringLiteral("Create Index NotesId On Notes (Id)"));
    // 400 rows, each with a 300-character memo, make the file large enough that its middle lies
    // inside stored data and index pages.
    for (int i = 0; i < 400; ++i)
        db->Execute(QStringLiteral("Insert Into Notes (Id, Note) Values (?, ?)"), {i, QString(300, QLatin1Char('n'))});
    EXPECT_TRUE(db->IntegrityCheck().isEmpty());
    // The connection is closed before the raw write, so no open handle covers the damaged bytes.
    db.reset();
    QFile raw(file("Ruravar.mdb"));
    ASSERT_TRUE(raw.open(QIODevice::ReadWrite));
    // Overwrites a quarter of the file, starting from its middle, with one repeated byte.
    raw.seek(raw.size() / 2);
    raw.write(QByteArray(static_cast<int>(raw.size() / 4), '\x5a'));
    raw.close();
    // The damaged file still opens; only the integrity check reports the damage.
    auto damaged = dao::OpenDatabase(file("Ruravar.mdb"));
    EXPECT_FALSE(damaged->IntegrityCheck().isEmpty());
}

TEST_F(DatabaseTest, APasswordIsCheckedAtOpenAndKeptInTheFile) {
    // The password follows the locale string after ";pwd=".
    auto published = dao::CreateDatabase(file("tyhPublisher.mdb"), dao::dbLangGeneral + QStringLiteral(";pwd=abcdefghij"));
    published->Execute(QStringLiteral("Create Table Author (Reguser Text(50))"));
    published.reset();
    // Opening without a password, or with a wrong one, is refused with the same number 3031.
    EXPECT_EQ(errorOf([&] { dao::OpenDatabase(file("tyhPublisher.mdb")); }), 3031);
    EXPECT_EQ(errorOf([&] { dao::OpenDatabase(file("tyhPublisher.mdb"), false, false, QStringLiteral(";pwd=wrong")); }), 3031);
    published = dao::OpenDatabase(file("tyhPublisher.mdb"), false, false, QStringLiteral(";pwd=abcdefghij"));
    // Changing the password needs the current one; a wrong old password leaves the password as it
    // was.
    EXPECT_EQ(errorOf([&] { published->NewPassword(QStringLiteral("wrong"), QStringLiteral("other")); }), 3031);
    published->NewPassword(QStringLiteral("abcdefghij"), QStringLiteral("klmnopqrst"));
    published.reset();
    // After the change the old password no longer opens the file.
    EXPECT_EQ(errorOf([&] { dao::OpenDatabase(file("tyhPublisher.mdb"), false, false, QStringLiteral(";pwd=abcdefghij")); }), 3031);
    // The key is matched in any case, so ";PWD=" works as well as ";pwd=".
    dao::OpenDatabase(file("tyhPublisher.mdb"), false, false, QStringLiteral(";PWD=klmnopqrst"));
    QFile raw(file("tyhPublisher.mdb"));
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    EXPECT_FALSE(raw.readAll().contains("klmnopqrst"));   // the file holds a salted hash, not the password
}

// A hash stored by an earlier build (or any SHA-256: round 1 over salt + password, each later round
// over the previous digest + salt + password) still opens the file, and only with its password.
TEST_F(DatabaseTest, AStoredPasswordHashFromAnotherSha256StillMatches) {
    // The file is first created with the password "other", which the row written below then
    // replaces.
    auto published = dao::CreateDatabase(file("tyhPublisher.mdb"), dao::dbLangGeneral + QStringLiteral(";pwd=other"));
    published->Execute(QStringLiteral("Create Table Author (Reguser Text(50))"));
    published.reset();
    {
        // Writes the password row directly through a raw connection to the file, not through the
        // dao layer.
        bench::RawDatabase raw(file("tyhPublisher.mdb"));
        raw.exec(QStringLiteral("UPDATE DaoSystem SET Value = 'sha256$20000$000102030405060708090a0b0c0d0e0f$"
                                "1f79562261d87a5e48958c05f041f9df03ebc1433dffb871aebc0ce440f00822' WHERE Kind = 'password'"));
    }
    // The password the file was created with no longer opens it once the stored row is replaced.
    EXPECT_EQ(errorOf([&] { dao::OpenDatabase(file("tyhPublisher.mdb"), false, false, QStringLiteral(";pwd=other")); }), 3031);
    // A password one character short of the right one is refused.
    EXPECT_EQ(errorOf([&] { dao::OpenDatabase(file("tyhPublisher.mdb"), false, false, QStringLiteral(";pwd=abcdefghi")); }), 3031);
    // Only the password that belongs to the stored hash opens the file.
    EXPECT_TRUE(dao::OpenDatabase(file("tyhPublisher.mdb"), false, false, QStringLiteral(";pwd=abcdefghij")));
}

TEST_F(DatabaseTest, CompactingWritesACopy) {
    // Deleting key 11 leaves two of the three seeded rows, which is the count the copy must show.
    db->Execute(QStringLiteral("Delete * from MasterIndex where Uniquekey = 11"));
    db->CreateQueryDef(QStringLiteral("MasterIndexQuery"), QStringLiteral("Select * from MasterIndex order by Surname"));
    // The copy carries the saved query as well as the tables.
    dao::CompactDatabase(file("Ruravar.mdb"), file("Compact.mdb"));
    // Compacting onto a target that already exists is refused, as creating over one is.
    EXPECT_EQ(errorOf([&] { dao::CompactDatabase(file("Ruravar.mdb"), file("Compact.mdb")); }), 3204);
    auto copy = dao::OpenDatabase(file("Compact.mdb"));
    EXPECT_EQ(count(*copy, QStringLiteral("MasterIndexQuery")), 2);
    // Field sizes are kept in the copy: Surname stays Text(50).
    EXPECT_EQ(copy->TableDefs(QStringLiteral("MasterIndex")).Fields(QStringLiteral("Surname")).Size(), 50);
    // A password for the copy comes with the locale argument.
    dao::CompactDatabase(file("Ruravar.mdb"), file("Locked.mdb"), dao::dbLangGeneral + QStringLiteral(";pwd=secret"));
    EXPECT_EQ(errorOf([&] { dao::OpenDatabase(file("Locked.mdb")); }), 3031);
    dao::OpenDatabase(file("Locked.mdb"), false, false, QStringLiteral(";pwd=secret"));
}

TEST_F(DatabaseTest, SavedQueriesKeepTheirTextAndWriteThroughToTheirTable) {
    // The doubled space shows that the saved text comes back as written, not rebuilt from the
    // parsed query.
    const QString text = QStringLiteral("Select * from MasterIndex Where Year = '1851'  order by Surname");
    db->CreateQueryDef(QStringLiteral("MasterIndexQuery"), text);
    db.reset();
    db = dao::OpenDatabase(file("Ruravar.mdb"));
    // The query is looked up in lower case, so names of saved queries are matched without regard
    // to case.
    EXPECT_EQ(db->QueryDefs(QStringLiteral("masterindexquery")).SQL(), text);
    auto rs = db->OpenRecordset(QStringLiteral("MasterIndexQuery"));
    // A saved query over one table opens as a dynaset when no type is given, and can be updated.
    EXPECT_EQ(rs->Type(), dao::dbOpenDynaset);
    ASSERT_TRUE(rs->Updatable());
    // The first row is Smith, the first by Surname among the 1851 rows.
    EXPECT_EQ(rs->Fields("Surname").Value().toString(), QStringLiteral("Smith"));
    rs->Edit();
    rs->Fields("Surname") = QStringLiteral("Smithson");
    rs->Update();
    rs->AddNew();
    rs->Fields("Surname") = QStringLiteral("Adams");
    rs->Fields("Year") = QStringLiteral("1851");
    // Uniquekey is given so that the count below finds the new row by its key.
    rs->Fields("Uniquekey") = 20;
    rs->Update();
    EXPECT_EQ(count(*db, QStringLiteral("Select * from MasterIndex where Surname = 'Smithson'")), 1);
    EXPECT_EQ(count(*db, QStringLiteral("Select * from MasterIndex where Uniquekey = 20")), 1);
    // Other SQL may name the query as it names a table.
    EXPECT_EQ(count(*db, QStringLiteral("Select * from MasterIndexQuery where Surname Like 'S*'")), 2);
    // A join opens read-only.
    db->Execute(QStringLiteral("Create Table Pictures (Uniquekey Long, Caption Text(50))"));
    db->CreateQueryDef(QStringLiteral("JoinQuery"),
                       QStringLiteral("Select * from MasterIndex INNER JOIN Pictures ON MasterIndex.Uniquekey = Pictures.Uniquekey"));
    // Only JoinQuery has a join; the saved query over one table above could be edited.
    EXPECT_FALSE(db->OpenRecordset(QStringLiteral("JoinQuery"))->Updatable());
    // Two saved queries: MasterIndexQuery and JoinQuery.
    EXPECT_EQ(db->QueryDefs().Count(), 2);
    // A new query may not take the name of a table or of an existing query.
    EXPECT_EQ(errorOf([&] { db->CreateQueryDef(QStringLiteral("MasterIndex"), text); }), 3012);
    EXPECT_EQ(errorOf([&] { db->CreateQueryDef(QStringLiteral("JoinQuery"), text); }), 3012);
    EXPECT_EQ(errorOf([&] { db->QueryDefs(QStringLiteral("NoSuchQuery")); }), 3265);
    db->QueryDefs().Delete(QStringLiteral("JoinQuery"));
    // Once deleted, the query name is unknown, as a table that is not there would be.
    EXPECT_EQ(errorOf([&] { db->OpenRecordset(QStringLiteral("JoinQuery")); }), 3078);
}

TEST_F(DatabaseTest, AReportQueryIsRewrittenBeforeEachPrint) {
    dao::QueryDef& report = db->CreateQueryDef(QStringLiteral("ReportMasterIndex"), QStringLiteral("Select * from MasterIndex"));
    // Opened before the text changes, to show that an open recordset is not affected by setSQL.
    auto open = db->OpenRecordset(QStringLiteral("ReportMasterIndex"));
    // Each print sets new text on the same saved query rather than creating a new one.
    report.setSQL(QStringLiteral("Select * from MasterIndex where uniquekey = 12"));
    EXPECT_EQ(count(*db, QStringLiteral("ReportMasterIndex")), 1);
    // A text the engine refuses (a new record without a key) leaves the previous one in place.
    EXPECT_EQ(errorOf([&] { report.setSQL(QStringLiteral("Select * from MasterIndex where Uniquekey = ")); }), 3075);
    // After the refused text, the saved SQL is still the earlier one, lower-case uniquekey
    // included.
    EXPECT_EQ(db->QueryDefs(QStringLiteral("ReportMasterIndex")).SQL(), QStringLiteral("Select * from MasterIndex where uniquekey = 12"));
    EXPECT_EQ(count(*db, QStringLiteral("Select * from ReportMasterIndex")), 1);
    open->MoveLast();
    EXPECT_EQ(open->RecordCount(), 3);   // a recordset already open keeps what it read
}

TEST_F(DatabaseTest, SavedActionQueriesRun) {
    dao::QueryDef& clear = db->CreateQueryDef(QStringLiteral("ClearMothers"), QStringLiteral("Delete * from MasterIndex where Tag = 'Mother'"));
    // The seed has a single row tagged Mother, so one row is affected.
    clear.Execute();
    EXPECT_EQ(clear.RecordsAffected(), 1);
    db->CreateQueryDef(QStringLiteral("RenameSmith"), QStringLiteral("Update MasterIndex Set Surname = 'Smythe' Where Surname = 'Smith'"));
    // Execute given a saved query's name runs that query.
    db->Execute(QStringLiteral("RenameSmith"));
    EXPECT_EQ(db->RecordsAffected(), 1);
    // An empty name makes a temporary query, which is not saved: the count below stays at the two
    // named ones.
    dao::QueryDef& temporary = db->CreateQueryDef(QString(), QStringLiteral("Select * from MasterIndex"));
    EXPECT_EQ(temporary.OpenRecordset()->Fields("Surname").Value().toString(), QStringLiteral("Smythe"));
    EXPECT_EQ(db->QueryDefs().Count(), 2);
}

TEST_F(DatabaseTest, BoundParametersTakeAnyText) {
    // The quote and semicolon are stored as ordinary text; the count below still reads
    // MasterIndex, so nothing else was run.
    db->Execute(QStringLiteral("Update MasterIndex Set Surname = ? Where Uniquekey = ?"), {QStringLiteral("D'Arcy; Drop Table MasterIndex"), 10});
    // The same text bound as a parameter finds the row written above.
    auto rs = db->OpenRecordset(QStringLiteral("Select * from MasterIndex where Surname = ?"), {QStringLiteral("D'Arcy; Drop Table MasterIndex")});
    EXPECT_EQ(rs->Fields("Uniquekey").Value().toInt(), 10);
    rs->Edit();
    rs->Fields("Forename") = QStringLiteral("Jean");
    rs->Update();
    // dao::quote writes a literal into SQL text; here it checks that the edit through the
    // bound-parameter recordset was saved.
    EXPECT_EQ(count(*db, QStringLiteral("Select * from MasterIndex where Forename = ") + dao::quote(QStringLiteral("Jean"))), 1);
}

TEST_F(DatabaseTest, OtherDatabasesNamedInSql) {
    // An old database whose table has its fields in another order, one of them unknown to the new table.
    {
        auto old = dao::CreateDatabase(file("Old.mdb"));
        // OldIndex has the same four field names as MasterIndex but in another order, so the copy
        // below must match fields by name.
        old->Execute(QStringLiteral("Create Table OldIndex (Tag Text(20), Uniquekey Long, Surname Text(50), Forename Text(50))"));
        // Two rows, keys 30 and 31, so the insert below affects 2.
        old->Execute(QStringLiteral("Insert Into OldIndex Values ('Forename', 30, 'Brown', 'Jane')"));
        old->Execute(QStringLiteral("Insert Into OldIndex Values ('Forename', 31, 'Green', 'Tom')"));
    }
    db->Execute(QStringLiteral("Insert into MasterIndex select * from [;database=") + file("Old.mdb") + QStringLiteral("].OldIndex"));
    EXPECT_EQ(db->RecordsAffected(), 2);
    // Key 31 lands with Surname Green and Tag Forename, which holds only if fields are matched by
    // name and not by position.
    EXPECT_EQ(count(*db, QStringLiteral("Select * from MasterIndex where Uniquekey = 31 and Surname = 'Green' and Tag = 'Forename'")), 1);
    // The IN clause names the file written to, so this statement adds key 10 to OldIndex in
    // Old.mdb.
    db->Execute(QStringLiteral("INSERT INTO OldIndex IN '") + file("Old.mdb") +
                QStringLiteral("' SELECT Surname, Forename, Uniquekey, Tag FROM MasterIndex WHERE Uniquekey = 10"));
    db->Execute(QStringLiteral("Select * into Copied from OldIndex IN '") + file("Old.mdb") + QStringLiteral("'"));
    // Copied gets three rows: the two first rows plus key 10 added just above.
    EXPECT_EQ(count(*db, QStringLiteral("Copied")), 3);
    EXPECT_EQ(count(*db, QStringLiteral("Select * from [;database=") + file("Old.mdb") + QStringLiteral("].OldIndex where Uniquekey = 10")), 1);
    // A missing file named in SQL gives the same number as opening a missing file.
    EXPECT_EQ(errorOf([&] { db->Execute(QStringLiteral("Insert into MasterIndex select * from [;database=") + file("Missing.mdb") + QStringLiteral("].OldIndex")); }),
              3024);
    // A transaction on the default workspace is open for the rest of the test.
    dao::Transaction txn;
    // Creating a table in another database by Select Into is refused while that transaction is
    // open.
    EXPECT_EQ(errorOf([&] { db->Execute(QStringLiteral("Select * into Again from OldIndex IN '") + file("Old.mdb") + QStringLiteral("'")); }), 3246);
}

// A name handed over as a name (a table of a file someone sent, a file's name) is only looked up as
// a table, whatever it holds; in SQL text a name in brackets takes a doubled ] as one ] of it.
TEST_F(DatabaseTest, ATableOpenedByNameIsOnlyEverAName) {
    // Names that read as SQL, start with a bracket or hold quotes; each table also stores its own
    // name as its one row.
    const QStringList names = {QStringLiteral("Select list"), QStringLiteral("Update 1851"), QStringLiteral("(copy) census"),
                               QStringLiteral("O'Brien \"x\""), QStringLiteral("Delete")};
    for (const QString& name : names) {
        db->Execute(QStringLiteral("Create Table ") + dao::quoteName(name) + QStringLiteral(" (Surname Text(50))"));
        db->Execute(QStringLiteral("Insert into ") + dao::quoteName(name) + QStringLiteral(" values (") + dao::quote(name) + QLatin1Char(')'));
    }
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        for (const int type : {dao::dbOpenTable, dao::dbOpenDynaset, dao::dbOpenSnapshot}) {
            // OpenTable takes the name only as a table name, with all three recordset types.
            auto rs = db->OpenTable(name, type);
            EXPECT_EQ(rs->Fields(QStringLiteral("Surname")).Value().toString(), name);
        }
        // In SQL text, quoteName brackets the name so it is read as a single identifier.
        auto rs = db->OpenRecordset(QStringLiteral("Select * from ") + dao::quoteName(name), dao::dbOpenSnapshot);
        EXPECT_EQ(rs->Fields(QStringLiteral("Surname")).Value().toString(), name);
    }
    // SQL, brackets or nothing given as a name is a table that is not there, never a statement.
    for (const QString& notATable : {QStringLiteral("SELECT * FROM MasterIndex"), QStringLiteral("(SELECT * FROM MasterIndex)"),
                                     QStringLiteral("[MasterIndex]"), QStringLiteral(" MasterIndex"), QString()})
        EXPECT_EQ(errorOf([&] { db->OpenTable(notATable, dao::dbOpenSnapshot); }), 3078) << notATable.toStdString();
    // A ] inside a name is doubled within the brackets.
    EXPECT_EQ(dao::quoteName(QStringLiteral("a]b")), QStringLiteral("[a]]b]"));
    auto aliased = db->OpenRecordset(QStringLiteral("Select Surname As ") + dao::quoteName(QStringLiteral("a]b ] x")) + QStringLiteral(" from MasterIndex"),
                                     dao::dbOpenSnapshot);
    // An alias that holds ] and spaces comes back as the exact field name.
    EXPECT_EQ(aliased->Fields(0).Name(), QStringLiteral("a]b ] x"));
}

// The engine tells table names apart as SQLite does: "ÄRZTE" and "ärzte", "Kin" with the Kelvin
// sign and "kin" are two tables each, listed apart, and each name opens its own, whichever was
// opened first; letters A to Z still match in any case.
TEST_F(DatabaseTest, TablesWhoseNamesDifferBeyondAsciiCaseAreTwo) {
    // The first two differ only outside ASCII case; the third starts with the Kelvin sign, which
    // is not the letter K.
    const QString names[] = {QStringLiteral("\u00C4RZTE"), QStringLiteral("\u00E4rzte"), QStringLiteral("\u212Ain"), QStringLiteral("kin")};
    for (const QString& name : names) {
        db->Execute(QStringLiteral("Create Table ") + dao::quoteName(name) + QStringLiteral(" (Surname Text(50))"));
        db->Execute(QStringLiteral("Insert into ") + dao::quoteName(name) + QStringLiteral(" values (") + dao::quote(name) + QLatin1Char(')'));
    }
    QStringList listed;
    // Lists every table, the seeded MasterIndex included, to check that each name appears exactly
    // once.
    for (int i = 0; i < db->TableDefs().Count(); ++i) listed << db->TableDefs(i).Name();
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(listed.count(name), 1);
        EXPECT_EQ(db->TableDefs(name).Name(), name);
        for (const int type : {dao::dbOpenTable, dao::dbOpenDynaset, dao::dbOpenSnapshot}) {
            auto rs = db->OpenTable(name, type);
            EXPECT_EQ(rs->Fields(QStringLiteral("Surname")).Value().toString(), name);
        }
        // OpenRecordset with a bare name opens the matching table too.
        EXPECT_EQ(db->OpenRecordset(name)->Fields(0).Value().toString(), name);
    }
    // An ASCII-only difference in case still finds the table, and KIN goes to "kin", not to the
    // Kelvin-sign name.
    EXPECT_EQ(db->TableDefs(QStringLiteral("KIN")).Name(), QStringLiteral("kin"));
    EXPECT_EQ(db->OpenTable(QStringLiteral("KIN"), dao::dbOpenSnapshot)->Fields(0).Value().toString(), QStringLiteral("kin"));
    // Ä matches Ä exactly and "rzte" matches "RZTE" by ASCII case, so this finds ÄRZTE and not
    // ärzte.
    EXPECT_EQ(db->TableDefs(QStringLiteral("\u00C4rzte")).Name(), QStringLiteral("\u00C4RZTE"));
    EXPECT_EQ(db->TableDefs(QStringLiteral("\u00E4RZTE")).Name(), QStringLiteral("\u00E4rzte"));
}

// A file opened first only to be read, then by one who writes: the two share the file, the writer
// writes and the reader sees it.
TEST_F(DatabaseTest, AReaderFirstThenAWriterShareTheFile) {
    // Releases the fixture's connection, so the reader below is the first opener of the file.
    db.reset();
    // The third argument opens the file read-only.
    auto reader = dao::OpenDatabase(file("Ruravar.mdb"), false, true);
    EXPECT_EQ(count(*reader, QStringLiteral("Select * from MasterIndex")), 3);
    EXPECT_EQ(errorOf([&] { reader->Execute(QStringLiteral("Delete * from MasterIndex")); }), 3027);
    // A writer opened after the reader still gets a connection that can update.
    auto writer = dao::OpenDatabase(file("Ruravar.mdb"));
    EXPECT_TRUE(writer->Updatable());
    writer->Execute(QStringLiteral("Delete * from MasterIndex"));
    EXPECT_EQ(writer->RecordsAffected(), 3);
    // The reader sees the writer's delete on its next query.
    EXPECT_EQ(count(*reader, QStringLiteral("Select * from MasterIndex")), 0);
    // The reader stays read-only after the writer has joined.
    EXPECT_FALSE(reader->Updatable());
}

TEST_F(DatabaseTest, PublishingIntoAPasswordProtectedDatabase) {
    // The new file is created with a password, and its connection is closed at once.
    dao::CreateDatabase(file("tyhPublisher.mdb"), dao::dbLangGeneral + QStringLiteral(";pwd=abcdefghij"));
    const QString selectrange = QStringLiteral("Where Year = '1851' Order by Surname");
    // The bracketed connect part gives the path and password of the target file; Select Into
    // creates PublishedIndex there.
    const QString sql = QStringLiteral("Select Surname, Forename,Maidenname,Age,Participant,Year,CalculatedBirthYear,place,County,Sourcetype") +
                        QStringLiteral(" into") + QStringLiteral("[;database=") + path() + QStringLiteral("/tyhPublisher.mdb;pwd=abcdefghij") +
                        QStringLiteral("].PublishedIndex from Masterindex ") + selectrange;
    db->Execute(sql);
    // Two rows from Year 1851 are copied.
    EXPECT_EQ(db->RecordsAffected(), 2);
    auto published = dao::OpenDatabase(file("tyhPublisher.mdb"), false, false, QStringLiteral(";pwd=abcdefghij"));
    dao::TableDef& td = published->TableDefs(QStringLiteral("PublishedIndex"));
    // The new table has the ten fields of the select list, in that order.
    ASSERT_EQ(td.Fields().Count(), 10);
    // Field 7 keeps the lower-case spelling used in the select list.
    EXPECT_EQ(td.Fields(7).Name(), QStringLiteral("place"));
    EXPECT_EQ(td.Fields(QStringLiteral("Surname")).Type(), dao::dbText);
    EXPECT_EQ(td.Fields(QStringLiteral("Surname")).Size(), 50);
    EXPECT_EQ(td.Fields(QStringLiteral("CalculatedBirthYear")).Type(), dao::dbInteger);
    // Select Into copies fields and rows but no indexes.
    EXPECT_EQ(td.Indexes().Count(), 0);
    auto rs = published->OpenRecordset(QStringLiteral("Select * From PublishedIndex "));
    EXPECT_EQ(rs->Fields("Surname").Value().toString(), QStringLiteral("Smith"));
    // Publishing again drops the table first, while the viewer's database stays open.
    published->TableDefs().Delete(QStringLiteral("PublishedIndex"));
    db->Execute(sql);
    // The viewer's open connection sees the table made again through the other connection.
    EXPECT_EQ(count(*published, QStringLiteral("PublishedIndex")), 2);
    const QString wrong = QString(sql).replace(QStringLiteral("pwd=abcdefghij"), QStringLiteral("pwd=guess"));
    published->TableDefs().Delete(QStringLiteral("PublishedIndex"));
    // With a wrong password in the connect part the statement is refused, and PublishedIndex stays
    // deleted.
    EXPECT_EQ(errorOf([&] { db->Execute(wrong); }), 3031);
}

TEST_F(DatabaseTest, ColumnsAddedAndDroppedByTheWindows) {
    // Add new Column: a text field that allows zero-length text, then a date field.
    dao::TableDef& td = db->TableDefs(QStringLiteral("MasterIndex"));
    // The field is written to the file when appended, not when created.
    auto user = td.CreateField(QStringLiteral("UserNotes"), dao::dbText, 30);
    td.Fields().Append(std::move(user));
    // Allowing zero-length text is set after the append and is still written to the file; the
    // second opener below sees it.
    td.Fields(QStringLiteral("UserNotes")).setAllowZeroLength(true);
    td.Fields().Append(td.CreateField(QStringLiteral("UserSeen"), dao::dbDate));
    // A second connection reads the changed definition back from the file.
    auto again = dao::OpenDatabase(file("Ruravar.mdb"));
    dao::Field& notes = again->TableDefs(QStringLiteral("MasterIndex")).Fields(QStringLiteral("UserNotes"));
    EXPECT_EQ(notes.Size(), 30);
    EXPECT_TRUE(notes.AllowZeroLength());
    EXPECT_EQ(again->TableDefs(QStringLiteral("MasterIndex")).Fields(QStringLiteral("UserSeen")).Type(), dao::dbDate);
    auto rs = db->OpenRecordset(QStringLiteral("MasterIndex"), dao::dbOpenDynaset);
    rs->Edit();
    // An empty string is accepted because UserNotes allows zero-length text.
    rs->Fields("UserNotes") = QString();
    rs->Fields("UserSeen") = QDate(1990, 5, 12);
    rs->Update();
    // An existing field made to allow zero-length text, as the version upgrade does.
    td.Fields(QStringLiteral("Formcode")).setAllowZeroLength(false);
    EXPECT_FALSE(dao::OpenDatabase(file("Ruravar.mdb"))->TableDefs(QStringLiteral("MasterIndex")).Fields(QStringLiteral("Formcode")).AllowZeroLength());
    // Once zero-length text is refused, an empty value fails with 3315 through SQL.
    EXPECT_EQ(errorOf([&] { db->Execute(QStringLiteral("Update MasterIndex Set Formcode = ''"), dao::dbFailOnError); }), 3315);
    auto fresh = db->OpenRecordset(QStringLiteral("MasterIndex"), dao::dbOpenDynaset);
    fresh->Edit();
    // Through a recordset it fails when the field is assigned, before Update.
    EXPECT_EQ(errorOf([&] { fresh->Fields("Formcode") = QString(); }), 3315);
    // Ends the open edit so the recordset holds no pending change.
    fresh->CancelUpdate();
    // Allowing zero-length text again makes the same update succeed.
    td.Fields(QStringLiteral("Formcode")).setAllowZeroLength(true);
    db->Execute(QStringLiteral("Update MasterIndex Set Formcode = ''"), dao::dbFailOnError);
    // Delete Column, while a saved query names the column.
    db->CreateQueryDef(QStringLiteral("NotesQuery"), QStringLiteral("Select Surname, UserNotes from MasterIndex"));
    // The column is dropped while a saved query still names it.
    db->Execute(QStringLiteral("ALTER TABLE MasterIndex DROP COLUMN UserNotes;"));
    // td was taken before the drop and still reflects it.
    EXPECT_FALSE(td.Fields().contains(QStringLiteral("UserNotes")));
    // The saved query keeps its text unchanged after the drop.
    EXPECT_EQ(db->QueryDefs(QStringLiteral("NotesQuery")).SQL(), QStringLiteral("Select Surname, UserNotes from MasterIndex"));
    // Opening that query then fails, since the column it names is gone.
    EXPECT_EQ(errorOf([&] { db->OpenRecordset(QStringLiteral("NotesQuery")); }), 3061);
    EXPECT_EQ(errorOf([&] { db->Execute(QStringLiteral("ALTER TABLE MasterIndex DROP COLUMN Uniquekey;")); }), 3280);   // indexed
    // Dropping a column through the Fields collection works as well as through SQL.
    td.Fields().Delete(QStringLiteral("UserSeen"));
    EXPECT_EQ(td.Fields().Count(), 16);
    // Dropping columns keeps every row.
    EXPECT_EQ(count(*db, QStringLiteral("MasterIndex")), 3);
}

TEST_F(DatabaseTest, TablesAndIndexesReadBack) {
    // A table definition is only built in memory until it is appended to TableDefs below.
    auto td = db->CreateTableDef(QStringLiteral("Control"));
    auto code = td->CreateField(QStringLiteral("Code"), dao::dbText, 2);
    td->Fields().Append(std::move(code));
    td->Fields().Append(td->CreateField(QStringLiteral("Tb"), dao::dbText, 50));
    auto primary = td->CreateIndex(QStringLiteral("PrimaryKey"));
    // The index is primary; it reads back as unique too.
    primary->setPrimary(true);
    primary->Fields().Append(primary->CreateField(QStringLiteral("Code")));
    td->Indexes().Append(std::move(primary));
    db->TableDefs().Append(std::move(td));
    EXPECT_EQ(errorOf([&] {
                  // A name that differs only in case from Control counts as a duplicate.
                  auto dup = db->CreateTableDef(QStringLiteral("control"));
                  dup->Fields().Append(dup->CreateField(QStringLiteral("X")));
                  db->TableDefs().Append(std::move(dup));
              }),
              3010);
    // A table definition with no fields cannot be appended.
    EXPECT_EQ(errorOf([&] { db->TableDefs().Append(db->CreateTableDef(QStringLiteral("Nofields"))); }), 3264);
    auto again = dao::OpenDatabase(file("Ruravar.mdb"));
    QStringList names;
    for (dao::TableDef& t : again->TableDefs()) names << t.Name();
    EXPECT_EQ(names, (QStringList{QStringLiteral("Control"), QStringLiteral("MasterIndex")}));   // by name, as the engine lists them
    dao::Index& pk = again->TableDefs(QStringLiteral("Control")).Indexes()[QStringLiteral("PrimaryKey")];
    EXPECT_TRUE(pk.Primary());
    EXPECT_TRUE(pk.Unique());
    EXPECT_EQ(pk.Fields()[0].Name(), QStringLiteral("Code"));
    // MasterIndex comes from the seed with two indexes and three rows.
    EXPECT_EQ(again->TableDefs(QStringLiteral("MasterIndex")).Indexes().Count(), 2);
    EXPECT_EQ(again->TableDefs(QStringLiteral("MasterIndex")).RecordCount(), 3);
    again->TableDefs().Delete(QStringLiteral("Control"));
    // Deleting the same table twice gives the not-found number 3265 the second time.
    EXPECT_EQ(errorOf([&] { again->TableDefs().Delete(QStringLiteral("Control")); }), 3265);
    // The fixture's connection sees the delete made through the other connection.
    EXPECT_FALSE(db->TableDefs().contains(QStringLiteral("Control")));
}

TEST_F(DatabaseTest, TransactionsCoverEveryDatabaseOfTheWorkspace) {
    dao::Workspace ws;
    // Both databases are opened through the same workspace, so one transaction spans them.
    auto master = ws.OpenDatabase(file("Ruravar.mdb"));
    // The second file is created with its table by its own connection, which is closed at once.
    dao::CreateDatabase(file("Gencivil.mdb"))->Execute(QStringLiteral("Create Table BirthIndex (Surname Text(50))"));
    auto records = ws.OpenDatabase(file("Gencivil.mdb"));
    try {
        // The transaction object is left by the throw without commit, which undoes the work in
        // both databases.
        dao::Transaction txn(ws);
        master->Execute(QStringLiteral("Delete * from MasterIndex"));
        records->Execute(QStringLiteral("Insert Into BirthIndex Values ('Smith')"));
        throw std::runtime_error("an import step failed");
    } catch (const std::runtime_error&) {
    }
    // All three MasterIndex rows are back, and the insert into BirthIndex is gone.
    EXPECT_EQ(count(*master, QStringLiteral("MasterIndex")), 3);
    EXPECT_EQ(count(*records, QStringLiteral("BirthIndex")), 0);
    {
        dao::Transaction txn(ws);
        records->Execute(QStringLiteral("Insert Into BirthIndex Values ('Smith')"));
        // A nested level inside the guarded transaction; Rollback undoes only the delete made at
        // this level.
        ws.BeginTrans();
        master->Execute(QStringLiteral("Delete * from MasterIndex where Uniquekey = 10"));
        ws.Rollback();
        EXPECT_EQ(ws.transactionLevel(), 1);
        // Committing the outer level keeps the insert into BirthIndex.
        txn.commit();
    }
    EXPECT_EQ(count(*records, QStringLiteral("BirthIndex")), 1);
    EXPECT_EQ(count(*master, QStringLiteral("MasterIndex")), 3);
    // Committing with no open transaction is refused.
    EXPECT_EQ(errorOf([&] { ws.CommitTrans(); }), 3034);
    // Five nested levels are allowed; beginning a sixth is refused with 3003.
    for (int i = 0; i < 5; ++i) ws.BeginTrans();
    EXPECT_EQ(errorOf([&] { ws.BeginTrans(); }), 3003);
    // Closing the workspace ends every open level, so the level goes back to 0.
    ws.Close();
    EXPECT_EQ(ws.transactionLevel(), 0);
}

TEST_F(DatabaseTest, ManyOpenersOfOneFileNeverBlockOneAnother) {
    // The master connection, the settings window and a record window on one file, all at once.
    auto settings = dao::OpenDatabase(file("Ruravar.mdb"));
    // Three connections to one file, plus the fixture's own, all open at once.
    auto window = dao::OpenDatabase(file("Ruravar.mdb"));
    auto masterIndex = db->OpenRecordset(QStringLiteral("MasterIndex"), dao::dbOpenDynaset);
    auto list = window->OpenRecordset(QStringLiteral("Select Surname from MasterIndex order by Surname"), dao::dbOpenSnapshot);
    dao::Transaction txn;   // the default workspace's transaction spans them all
    // Changes through three connections inside one transaction must not block one another.
    settings->Execute(QStringLiteral("Update MasterIndex Set County = 'Kent'"));
    masterIndex->Edit();
    masterIndex->Fields("Place") = QStringLiteral("Dover");
    masterIndex->Update();
    list->MoveLast();
    // The snapshot was read before the window's insert, so it holds the three seeded rows.
    EXPECT_EQ(list->RecordCount(), 3);
    // The window's insert takes the count to 4 once committed.
    window->Execute(QStringLiteral("Insert into MasterIndex (Surname, Uniquekey) Values ('Green', 40)"));
    txn.commit();
    // The update from one connection and the edit from another both apply to the same row.
    EXPECT_EQ(count(*settings, QStringLiteral("Select * from MasterIndex where County = 'Kent' and Place = 'Dover'")), 1);
    EXPECT_EQ(count(*db, QStringLiteral("MasterIndex")), 4);
    window->Close();
    EXPECT_EQ(count(*settings, QStringLiteral("MasterIndex")), 4);   // closing one opener leaves the others working
}

TEST_F(DatabaseTest, DeclaredRelationsAreEnforced) {
    // Reference is the primary key of Correspondents, through a constraint named PrimaryKey.
    db->Execute(QStringLiteral("Create Table Correspondents (Reference Text(10) Constraint PrimaryKey Primary Key, Organisation Text(50))"));
    // Activitylog refers to Correspondents and is deleted along with it.
    db->Execute(QStringLiteral("Create Table Activitylog (Reference Text(10) Constraint Correspondent References Correspondents (Reference) "
                               "On Delete Cascade, Activity Text(50))"));
    db->Execute(QStringLiteral("Insert Into Correspondents Values ('R1', 'Record Office')"));
    db->Execute(QStringLiteral("Insert Into Activitylog Values ('R1', 'Letter')"));
    // A reference with no matching correspondent is refused with 3201.
    EXPECT_EQ(errorOf([&] { db->Execute(QStringLiteral("Insert Into Activitylog Values ('R9', 'Visit')"), dao::dbFailOnError); }), 3201);
    db->Execute(QStringLiteral("Delete * From Correspondents"));
    // Deleting the correspondent removed its log row too.
    EXPECT_EQ(count(*db, QStringLiteral("Activitylog")), 0);
    // The constraint reads back as the table's primary index.
    EXPECT_TRUE(db->TableDefs(QStringLiteral("Correspondents")).Indexes()[QStringLiteral("PrimaryKey")].Primary());
}

TEST_F(DatabaseTest, ConnectStringsOfOtherFileKindsNeedADriverTheEngineLacks) {
    // Connect strings of other file kinds are refused whether the name is a folder or a database
    // file.
    for (const char* connect : {"Lotus WK3;", "Lotus WK1;HDR=NO"}) {
        SCOPED_TRACE(connect);
        EXPECT_EQ(errorOf([&] { dao::OpenDatabase(path(), false, false, QString::fromLatin1(connect)); }), 3170);
        EXPECT_EQ(errorOf([&] { dao::OpenDatabase(file("Ruravar.mdb"), false, false, QString::fromLatin1(connect)); }), 3170);
    }
    // An empty password is accepted for a file that has none.
    EXPECT_NO_THROW(dao::OpenDatabase(file("Ruravar.mdb"), false, false, QStringLiteral(";pwd=")));
}

TEST_F(DatabaseTest, ANameWithoutExtensionOpensTheDatabaseFile) {
    // path() ends with a separator; with no extension given, ".mdb" is added to the name.
    auto byBaseName = dao::OpenDatabase(path() + QStringLiteral("Ruravar"));
    // Name reports the full path with the extension that was added.
    EXPECT_EQ(byBaseName->Name(), file("Ruravar.mdb"));
    EXPECT_EQ(count(*byBaseName, QStringLiteral("MasterIndex")), 3);
    try {
        dao::OpenDatabase(path() + QStringLiteral("Gencivil"));
        ADD_FAILURE() << "opened a file that is not there";
    } catch (const dao::DaoError& e) {
        EXPECT_EQ(e.number, 3024);
        // The error for a missing file names the path with ".mdb" added.
        EXPECT_TRUE(e.description.contains(file("Gencivil.mdb"))) << e.what();
    }
}

TEST_F(DatabaseTest, ErrorsAboutFilesNameTheFileOrFolder) {
    struct Case {
        const char* name;
        std::function<void()> call;
        int error;
        QString named;
    };
    // path() ends with a separator, so this folder lies directly inside the test folder.
    const QString missingFolder = path() + QStringLiteral("nofolder");
    // Every error about a missing file or folder names it in single quotes, whether the call
    // opens, creates or names another database in SQL.
    const Case cases[] = {
        {"missing file", [&] { dao::OpenDatabase(file("Gencivil.mdb")); }, 3024, file("Gencivil.mdb")},
        {"missing folder", [&] { dao::OpenDatabase(missingFolder + QStringLiteral("/Gencivil.mdb")); }, 3044, missingFolder},
        {"new file in a missing folder", [&] { dao::CreateDatabase(missingFolder + QStringLiteral("/Gencivil.mdb")); }, 3044, missingFolder},
        {"other database named in SQL", [&] { db->Execute(QStringLiteral("Insert Into MasterIndex In '%1' Select * From MasterIndex").arg(file("Other.mdb"))); },
         3024, file("Other.mdb")},
        {"other database in a missing folder",
         [&] { db->Execute(QStringLiteral("Insert Into MasterIndex In '%1/Other.mdb' Select * From MasterIndex").arg(missingFolder)); },
         3044, missingFolder},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.call();
            ADD_FAILURE() << "no error";
        } catch (const dao::DaoError& e) {
            EXPECT_EQ(e.number, c.error);
            // The name is checked together with its quotes, so a longer path that only contains it
            // does not pass.
            EXPECT_TRUE(e.description.contains(QLatin1Char('\'') + c.named + QLatin1Char('\''))) << e.what();
        }
    }
}

TEST_F(DatabaseTest, SeekReportsAKeyTheIndexFieldCannotHold) {
    auto rs = db->OpenRecordset(QStringLiteral("MasterIndex"), dao::dbOpenTable);
    // The table-type recordset seeks through the index named Uniquekey.
    rs->setIndex(QStringLiteral("Uniquekey"));
    // The braced lone number is the one key value, as the static_assert at the top of the file
    // requires.
    rs->Seek(QStringLiteral("="), {11});
    ASSERT_FALSE(rs->NoMatch());
    // A key of the wrong type gives 3421.
    EXPECT_EQ(errorOf([&] { rs->Seek(QStringLiteral("="), {QStringLiteral("eleven")}); }), 3421);
    // A number too large for the key field gives 6, which differs from the number for a text key.
    EXPECT_EQ(errorOf([&] { rs->Seek(QStringLiteral(">="), {1e12}); }), 6);
    EXPECT_EQ(rs->Fields(QStringLiteral("Uniquekey")).Value().toInt(), 11);   // still where it was
}

TEST_F(DatabaseTest, AFailedRequeryOfAReadOnceRecordsetLeavesItsRows) {
    // The recordset is opened with no type, computes CLng(Year) and groups the rows, so every row
    // is read when it opens.
    auto rs = db->OpenRecordset(QStringLiteral("Select Surname, CLng(Year) As Born From MasterIndex Group By Surname, CLng(Year) Order By Surname"));
    rs->MoveLast();
    ASSERT_EQ(rs->RecordCount(), 3);
    // 'abcd' cannot be converted by CLng, so running the query again fails.
    db->Execute(QStringLiteral("Update MasterIndex Set Year = 'abcd' Where Uniquekey = 12"));
    // Any error will do here; the test checks what is left after it, not its number.
    EXPECT_NE(errorOf([&] { rs->Requery(); }), 0);
    rs->MoveFirst();
    QStringList names;
    // The three rows read before the failed Requery are still there, in the same order.
    for (; !rs->isEOF(); rs->MoveNext()) names << rs->Fields(QStringLiteral("Surname")).Value().toString();
    EXPECT_EQ(names, (QStringList{QStringLiteral("O'Brien"), QStringLiteral("Smith"), QStringLiteral("Smyth")}));
    // Putting a convertible year back lets Requery succeed and read three rows again.
    db->Execute(QStringLiteral("Update MasterIndex Set Year = '1900' Where Uniquekey = 12"));
    rs->Requery();
    rs->MoveLast();
    EXPECT_EQ(rs->RecordCount(), 3);
}
