// The Squeezer compacts every database of a data folder that has free pages, keeps every record,
// leaves files that pass the engine's check, and touches nothing while another program has one of
// them open. The other program is this test program started again on a helper test.

#include "ReadsInFull.h"
#include "DataFolderTest.h"
#include "FileHolder.h"
#include "FullDisk.h"
#include "ScriptedDialogs.h"
#include "dao/Database.h"
#include "dao/Workspace.h"
#include "squeezer/Squeezer.h"
#include "squeezer/frmSqueezer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QThread>
#include <QTreeWidget>

#include <map>

namespace {

using squeezer::Outcome;

long countOf(dao::Database& db, const QString& table) {
    auto rs = db.OpenRecordset(QStringLiteral("Select Count(*) From [%1]").arg(table));
    return rs->Fields(0).Value().toLongLong();
}

class SqueezerTest : public test::DataFolderTest {
protected:
    QString path(const char* name) const { return dataFolder() + QLatin1String(name); }

    // Fills a table of the master database with long rows and deletes most of them again, so the
    // file keeps many free pages.
    void leaveFreePages(bool deleteRows = true) {
        auto db = dao::OpenDatabase(path("Ruravar.mdb"));
        db->Execute(QStringLiteral("Create Table Scratch (Id Long, Note Memo)"));
        const QString note(800, QLatin1Char('x'));
        {
            dao::Transaction txn;
            for (int i = 0; i < 1500; ++i)
                db->Execute(QStringLiteral("Insert Into Scratch (Id, Note) Values (?, ?)"), {i, note + QString::number(i)});
            txn.commit();
        }
        if (deleteRows) db->Execute(QStringLiteral("Delete * From Scratch Where Id >= 10"));
    }

    // Rows of every table of every database of the folder.
    std::map<QString, long> counts() {
        std::map<QString, long> all;
        for (const QString& name : squeezer::databasesOf(dataFolder())) {
            auto db = dao::OpenDatabase(dataFolder() + name, false, true);
            for (int i = 0; i < db->TableDefs().Count(); ++i) {
                const QString table = db->TableDefs(i).Name();
                all[name + QLatin1Char('/') + table] = countOf(*db, table);
            }
        }
        return all;
    }

};

}  // namespace

// Run by the tests below as the other program: holds a database open (shared) until told to stop.
TEST(SqueezerHelper, HoldOpen) {
    test::holdWhileAsked("SQUEEZER_HOLD_FILE", [](const QString& f) { return dao::OpenDatabase(f); });
}

TEST_F(SqueezerTest, CompactsEveryDatabaseKeepingEveryRecord) {
    leaveFreePages();
    const qint64 before = QFileInfo(path("Ruravar.mdb")).size();
    const auto rows = counts();
    ASSERT_EQ(rows.at(QStringLiteral("Ruravar.mdb/Scratch")), 10);

    const squeezer::FolderReport report = squeezer::compactFolder(dataFolder());
    EXPECT_FALSE(report.refused);
    ASSERT_EQ(report.files.size(), static_cast<std::size_t>(squeezer::databasesOf(dataFolder()).size()));
    for (const auto& f : report.files) {
        SCOPED_TRACE(f.file.toStdString());
        // A file without free pages may come out no smaller; it is then left as it was.
        if (f.file == QStringLiteral("Ruravar.mdb")) EXPECT_EQ(f.outcome, Outcome::Compacted);
        else EXPECT_TRUE(f.outcome == Outcome::Compacted || f.outcome == Outcome::Unchanged);
        EXPECT_TRUE(f.details.isEmpty()) << f.details.join(QLatin1Char(' ')).toStdString();
        EXPECT_LE(f.after, f.before);
    }
    const qint64 after = QFileInfo(path("Ruravar.mdb")).size();
    EXPECT_LT(after, before / 4);
    EXPECT_EQ(counts(), rows);
    auto db = dao::OpenDatabase(path("Ruravar.mdb"));
    EXPECT_TRUE(db->IntegrityCheck().isEmpty());
    auto rs = db->OpenRecordset(QStringLiteral("Select Note From Scratch Where Id = 7"));
    EXPECT_EQ(rs->Fields(0).Value().toString(), QString(800, QLatin1Char('x')) + QStringLiteral("7"));
    // No temporary copy is left beside the databases.
    EXPECT_EQ(QDir(dataFolder()).entryList(QDir::Files).filter(QStringLiteral(".mdb.")).size(), 0);
}

TEST_F(SqueezerTest, RefusesWhileAnotherProgramHasADatabaseOpen) {
    leaveFreePages();
    const qint64 before = QFileInfo(path("Ruravar.mdb")).size();
    test::FileHolder other("SqueezerHelper.HoldOpen", "SQUEEZER_HOLD_FILE", path("Gencensus.mdb"));
    ASSERT_TRUE(other.holding());

    const squeezer::FolderReport report = squeezer::compactFolder(dataFolder());
    EXPECT_TRUE(report.refused);
    for (const auto& f : report.files) {
        SCOPED_TRACE(f.file.toStdString());
        EXPECT_EQ(f.outcome, f.file == QStringLiteral("Gencensus.mdb") ? Outcome::InUse : Outcome::NotStarted);
    }
    EXPECT_EQ(QFileInfo(path("Ruravar.mdb")).size(), before);

    other.release();
    // Once the other program has let go, the same folder is compacted.
    const squeezer::FolderReport again = squeezer::compactFolder(dataFolder());
    EXPECT_FALSE(again.refused);
    EXPECT_LT(QFileInfo(path("Ruravar.mdb")).size(), before);
}

TEST_F(SqueezerTest, ADamagedDatabaseIsReportedAndLeftAsItIs) {
    leaveFreePages(false);
    {
        auto db = dao::OpenDatabase(path("Ruravar.mdb"));
        db->Execute(QStringLiteral("Create Index ScratchId On Scratch (Id)"));
    }
    // Overwrites the middle of the file, where the table and index pages are.
    QFile file(path("Ruravar.mdb"));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const qint64 size = file.size();
    file.seek(size / 2);
    file.write(QByteArray(static_cast<int>(size / 4), '\x5a'));
    file.close();
    const QByteArray damaged = [&] { QFile f(path("Ruravar.mdb")); f.open(QIODevice::ReadOnly); return f.readAll(); }();

    const squeezer::FolderReport report = squeezer::compactFolder(dataFolder());
    const auto it = std::find_if(report.files.begin(), report.files.end(),
                                 [](const auto& f) { return f.file == QStringLiteral("Ruravar.mdb"); });
    ASSERT_NE(it, report.files.end());
    EXPECT_TRUE(it->outcome == Outcome::Damaged || it->outcome == Outcome::Failed);
    EXPECT_FALSE(it->details.isEmpty());
    QFile after(path("Ruravar.mdb"));
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), damaged);
    // The others were compacted all the same.
    const auto census = std::find_if(report.files.begin(), report.files.end(),
                                     [](const auto& f) { return f.file == QStringLiteral("Gencensus.mdb"); });
    ASSERT_NE(census, report.files.end());
    EXPECT_TRUE(census->outcome == Outcome::Compacted || census->outcome == Outcome::Unchanged);
}

TEST_F(SqueezerTest, WindowCompactsAndReportsEachDatabase) {
    leaveFreePages();
    dialogs().answerNext(ui::Answer::OK);
    squeezer::frmSqueezer w(dataFolder());
    w.show();
    auto* list = w.findChild<QTreeWidget*>(QStringLiteral("lstFiles"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->topLevelItemCount(), squeezer::databasesOf(dataFolder()).size());
    w.findChild<QPushButton*>(QStringLiteral("cmdCompact"))->click();
    ASSERT_EQ(dialogs().shown().size(), 1u);
    EXPECT_EQ(dialogs().shown()[0].title, QStringLiteral("Squeezer"));
    EXPECT_TRUE(dialogs().shown()[0].text.contains(QStringLiteral("Ruravar.mdb: compacted from")));
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        EXPECT_TRUE(list->topLevelItem(i)->text(3) == QStringLiteral("Compacted") ||
                    list->topLevelItem(i)->text(3) == QStringLiteral("Already compact"));
}

TEST_F(SqueezerTest, WindowSaysWhichDatabaseIsInUse) {
    test::FileHolder other("SqueezerHelper.HoldOpen", "SQUEEZER_HOLD_FILE", path("GenProbate.mdb"));
    ASSERT_TRUE(other.holding());
    dialogs().answerNext(ui::Answer::OK);
    squeezer::frmSqueezer w(dataFolder());
    w.findChild<QPushButton*>(QStringLiteral("cmdCompact"))->click();
    other.release();
    ASSERT_EQ(dialogs().shown().size(), 1u);
    EXPECT_TRUE(dialogs().shown()[0].text.startsWith(QStringLiteral("Nothing was compacted: GenProbate.mdb is open")))
        << dialogs().shown()[0].text.toStdString();
}

// The window's title and its first sentence read in full.
TEST_F(SqueezerTest, TheTitleAndThePromptReadInFull) {
    squeezer::frmSqueezer w(dataFolder());
    w.show();
    const QStringList cut = test::cutOffTexts(w).filter(QRegularExpression(QStringLiteral("^(title|lblPrompt):")));
    EXPECT_EQ(cut, QStringList());
}

TEST_F(SqueezerTest, ACompactionThatFindsTheDiskFullLeavesNoJournalNorCopyBehind) {
    // The master with 2 MB of rows it keeps and 1 MB of free pages, on a disk with 1 MB free: its
    // compacted copy cannot be written.
    {
        auto db = dao::OpenDatabase(path("Ruravar.mdb"));
        db->Execute(QStringLiteral("Create Table Scratch (Id Long, Note Memo)"));
        dao::Transaction txn;
        for (int i = 0; i < 3600; ++i)
            db->Execute(QStringLiteral("Insert Into Scratch (Id, Note) Values (?, ?)"), {i, QString(800, QLatin1Char('x')) + QString::number(i)});
        txn.commit();
        db->Execute(QStringLiteral("Delete * From Scratch Where Id >= 2400"));
    }
    qint64 bytes = 1 << 20;
    for (const QFileInfo& f : QDir(dataFolder()).entryInfoList(QDir::Files)) bytes += (f.size() + 4095) / 4096 * 4096;
    test::FullDisk disk(bytes);
    if (!disk.mounted()) GTEST_SKIP() << "needs a small disk of its own (run as root)";
    const QString data = disk.file(QStringLiteral("Data/"));
    QDir().mkpath(data);
    for (const QString& name : QDir(dataFolder()).entryList(QDir::Files)) ASSERT_TRUE(QFile::copy(dataFolder() + name, data + name));
    const QByteArray master = [&] {
        QFile f(data + QStringLiteral("Ruravar.mdb"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();

    const squeezer::FolderReport report = squeezer::compactFolder(data);
    for (const auto& f : report.files)
        if (f.file == QStringLiteral("Ruravar.mdb"))
            EXPECT_EQ(f.outcome, Outcome::Failed) << report.holder.toStdString() << report.journal.toStdString() << " "
                                                  << f.details.join(QLatin1Char(' ')).toStdString();
    // Only the folder's own files are left, the master as it was.
    for (const QString& name : QDir(data).entryList(QDir::Files | QDir::Hidden)) {
        EXPECT_FALSE(name.endsWith(QStringLiteral("-journal"))) << name.toStdString();
        EXPECT_FALSE(name.contains(QStringLiteral(".tallyhold-"))) << name.toStdString();
    }
    QFile f(data + QStringLiteral("Ruravar.mdb"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll() == master);
}
