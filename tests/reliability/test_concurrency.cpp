// Many programs on one data folder at once, seeded: writers saving records (a record row and its two
// master-index entries), an import, an outside program writing the master through plain SQLite,
// backups, restores and Squeezer, started at random moments and some killed (SIGKILL) at random
// moments. Each program is this test program started again on ConcurrencyActor.Run, and says what
// it did in one shared log. After each run the folder must be wholly one state: every file passes
// SQLite's check, no journal, no old file and no staging folder is left, every record whose save was
// reported is there with all its entries (or, after a restore reported, gone with all of them when
// the backup did not hold it), and a program that reported success did the work.
//
// CI runs the fixed seeds of FixedSeeds. scripts/concurrency-long runs random ones: it sets
// TALLYHOLD_CONCURRENCY_SEEDS to a list of seeds (and TALLYHOLD_CONCURRENCY_ACTORS to how many
// programs a run starts).

#include "FileHolder.h"
#include "ModuleFixture.h"
#include "RawSqliteTwin.h"
#include "core/BackupRestore.h"
#include "dao/Database.h"
#include "dao/Field.h"
#include "dao/Recordset.h"
#include "dao/TableDef.h"
#include "dao/Workspace.h"
#include "files/FolderLock.h"
#include "files/ReplaceFile.h"
#include "squeezer/Squeezer.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace {

const QString kMaster = QStringLiteral("Ruravar.mdb");
const QString kRecords = QStringLiteral("Gencivil.mdb");

QString env(const char* name) { return qEnvironmentVariable(name); }

// One line of the shared log, written whole by one call (O_APPEND), so that lines of programs
// running at once never mix and a killed program's lines so far are all there.
void logLine(const QString& line) {
    const QByteArray bytes = (line + QLatin1Char('\n')).toUtf8();
    const int fd = ::open(QFile::encodeName(env("CONC_LOG")).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return;
    [[maybe_unused]] const ssize_t written = ::write(fd, bytes.constData(), size_t(bytes.size()));
    ::close(fd);
}

QString firstTable(const QString& file) {
    auto db = dao::OpenDatabase(file);
    return db->TableDefs(0).Name();
}

// ---- What each program does --------------------------------------------------------------------

// Saves records one by one, opening the folder's databases for a few saves at a time as a program
// does that is started, works a little and ends. Each save: the record, then its two entries, each
// in a transaction; reported once both are committed.
void runWriter(const QString& folder, int id, int count, int perOpening) {
    int refusals = 0;
    for (int i = 0; i < count && refusals < 40;) {
        try {
            const QString table = firstTable(folder + kRecords);
            auto records = dao::OpenDatabase(folder + kRecords);
            auto master = dao::OpenDatabase(folder + kMaster);
            for (int n = 0; n < perOpening && i < count; ++n, ++i) {
                const qint64 key = qint64(id) * 100000 + i;
                logLine(QStringLiteral("begin %1").arg(key));
                try {
                    {
                        dao::Transaction txn;
                        records->Execute(QStringLiteral("Insert Into [%1] (Uniquekey) Values (?)").arg(table), QVariantList{key});
                        txn.commit();
                    }
                    {
                        dao::Transaction txn;
                        for (const char* forename : {"First", "Second"})
                            master->Execute(QStringLiteral("Insert Into MasterIndex (Surname, Forename, Uniquekey) Values ('O''Brien', ?, ?)"),
                                            QVariantList{QString::fromLatin1(forename), key});
                        txn.commit();
                    }
                    logLine(QStringLiteral("saved %1").arg(key));
                } catch (const std::exception& e) {
                    logLine(QStringLiteral("failed %1 %2").arg(key).arg(QString::fromLocal8Bit(e.what())));
                }
            }
        } catch (const std::exception& e) {
            // Whole-folder work of another program holds the folder: tried again a little later.
            logLine(QStringLiteral("refused writer %1").arg(QString::fromLocal8Bit(e.what())));
            ++refusals;
            QThread::msleep(100);
        }
    }
}

// An import: many records in one transaction, then all their entries in another.
void runImport(const QString& folder, int id, int count) {
    std::vector<qint64> keys;
    for (int i = 0; i < count; ++i) keys.push_back(qint64(id) * 100000 + i);
    for (qint64 key : keys) logLine(QStringLiteral("begin %1").arg(key));
    try {
        const QString table = firstTable(folder + kRecords);
        auto records = dao::OpenDatabase(folder + kRecords);
        auto master = dao::OpenDatabase(folder + kMaster);
        {
            dao::Transaction txn;
            for (qint64 key : keys) records->Execute(QStringLiteral("Insert Into [%1] (Uniquekey) Values (?)").arg(table), QVariantList{key});
            txn.commit();
        }
        {
            dao::Transaction txn;
            for (qint64 key : keys)
                for (const char* forename : {"First", "Second"})
                    master->Execute(QStringLiteral("Insert Into MasterIndex (Surname, Forename, Uniquekey) Values ('Import', ?, ?)"),
                                    QVariantList{QString::fromLatin1(forename), key});
            txn.commit();
        }
        for (qint64 key : keys) logLine(QStringLiteral("saved %1").arg(key));
    } catch (const std::exception& e) {
        logLine(QStringLiteral("refused import %1").arg(QString::fromLocal8Bit(e.what())));
    }
}

// A program outside ours (a script through plain SQLite): keeps the master open and writes one
// entry per transaction, each transaction held open a while. It knows no folder lock.
void runOutsideWriter(const QString& folder, int id, int count) {
    try {
        bench::RawDatabase raw(folder + kMaster);
        raw.exec(QStringLiteral("PRAGMA busy_timeout=20000"));
        for (int i = 0; i < count; ++i) {
            const qint64 key = qint64(id) * 100000 + i;
            logLine(QStringLiteral("begin %1").arg(key));
            raw.exec(QStringLiteral("BEGIN IMMEDIATE"));
            raw.exec(QStringLiteral("INSERT INTO MasterIndex (Surname, Forename, Uniquekey) VALUES ('Outside', 'Only', %1)").arg(key));
            QThread::msleep(150);
            raw.exec(QStringLiteral("COMMIT"));
            logLine(QStringLiteral("saved outside %1").arg(key));
            QThread::msleep(50);
        }
    } catch (const std::exception& e) {
        logLine(QStringLiteral("refused outside %1").arg(QString::fromLocal8Bit(e.what())));
    }
}

// A backup's copies, kept in the store as a folder of their own once all are made. The backup holds
// the folder as it was when its copies were staged, not as it is when it says it is done: saves
// reported while the copies go on to the store are not in it. So it says "staged" while it still
// holds the folder, before any program can save again.
void runBackup(const QString& folder, const QString& store, int id) {
    auto staging = core::makeFolderBeside(folder);
    QStringList files;
    std::optional<files::FolderUse> hold(std::in_place, folder, files::FolderAccess::Exclusive);
    std::optional<core::ReplaceFailure> failure;
    if (!staging) failure = core::ReplaceFailure{folder, QStringLiteral("no staging folder")};
    else if (!hold->take(files::kFolderWaitMs)) failure = core::ReplaceFailure{folder, QStringLiteral("in use by ") + hold->holder()};
    else failure = core::prepareBackup(folder, kMaster, staging->path(), files, 5000);
    if (failure) {
        logLine(QStringLiteral("refused backup %1 %2").arg(failure->file, failure->reason));
        return;
    }
    logLine(QStringLiteral("staged %1").arg(id));
    hold.reset();
    const QString partial = store + QStringLiteral("partial-%1/").arg(id);
    QDir().mkpath(partial);
    for (const QString& f : files)
        if (!core::copyWhole(f, partial + QFileInfo(f).fileName(), false)) return;
    QDir().rename(partial, store + QStringLiteral("b%1").arg(id));
    logLine(QStringLiteral("backup %1").arg(id));
}

// A restore of a backup of the store, as the restore window does it: the files laid out in a
// staging folder beside the data folder, then swapped in.
void runRestore(const QString& folder, const QString& store, int id, int from) {
    auto staging = core::makeFolderBeside(folder);
    if (!staging) {
        logLine(QStringLiteral("refused restore %1 no staging folder").arg(id));
        return;
    }
    const QString source = store + QStringLiteral("b%1/").arg(from);
    for (const QString& name : QDir(source).entryList(QDir::Files))
        if (!core::copyWhole(source + name, QDir(staging->path()).filePath(name), false)) {
            logLine(QStringLiteral("refused restore %1 could not copy %2").arg(id).arg(name));
            return;
        }
    // The restore says it begins and how it ended while it holds the folder, as the backup says it
    // staged: no work of another program of ours comes in between, so the log's order is the order
    // in which the folder changed. Only a restore killed in between leaves open whether it swapped.
    files::FolderUse hold(folder, files::FolderAccess::Exclusive);
    if (!hold.take(files::kFolderWaitMs)) {
        logLine(QStringLiteral("refused restore %1 in use by %2").arg(id).arg(hold.holder()));
        return;
    }
    logLine(QStringLiteral("restoring %1 %2").arg(id).arg(from));
    const auto failure = core::replaceFolderFiles(staging->path(), folder);
    if (failure) logLine(QStringLiteral("refused restore %1 %2 %3").arg(id).arg(failure->file, failure->reason));
    else logLine(QStringLiteral("restored %1").arg(id));
}

void runSqueezer(const QString& folder) {
    const squeezer::FolderReport report = squeezer::compactFolder(folder);
    logLine(report.refused ? QStringLiteral("refused squeezer %1").arg(report.holder) : QStringLiteral("squeezed"));
}

// ---- The runs --------------------------------------------------------------------------------

enum class Role { Writer, Import, Outside, Backup, Restore, Squeezer };

struct Actor {
    Role role;
    int id;
    int startMs;
    int killMs;   // after its start; -1: never
};

// The folder states a log allows: each a set of keys that must be there whole and a set that must
// not be there at all. A restore killed before it said how it ended splits every state in two.
struct State {
    std::set<qint64> present;
    std::set<qint64> absent;
    std::map<int, std::set<qint64>> staged;    // what each backup's copies held when staged
    std::map<int, std::set<qint64>> backups;   // what each reported backup holds
    std::map<int, bool> restoreEnded;          // each restore begun: whether it replaced the folder here
};

class ConcurrencyTest : public test::ModuleFixture {
protected:
    QString logPath() const { return file(QStringLiteral("log.txt")); }
    QString store() const { return file(QStringLiteral("Store/")); }

    std::unique_ptr<QProcess> start(const Actor& a, int from) {
        static const char* const roles[] = {"writer", "import", "outside", "backup", "restore", "squeezer"};
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment settings = QProcessEnvironment::systemEnvironment();
        settings.insert(QStringLiteral("CONC_ROLE"), QString::fromLatin1(roles[int(a.role)]));
        settings.insert(QStringLiteral("CONC_FOLDER"), dataFolder());
        settings.insert(QStringLiteral("CONC_LOG"), logPath());
        settings.insert(QStringLiteral("CONC_STORE"), store());
        settings.insert(QStringLiteral("CONC_ID"), QString::number(a.id));
        settings.insert(QStringLiteral("CONC_FROM"), QString::number(from));
        process->setProcessEnvironment(settings);
        // What the programs say is in the log; their test output would only bury the run's.
        process->setStandardOutputFile(QProcess::nullDevice());
        process->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=ConcurrencyActor.Run")});
        return process;
    }

    // The backups the log reports so far.
    std::vector<int> backupsSoFar() const {
        std::vector<int> found;
        QFile f(logPath());
        if (!f.open(QIODevice::ReadOnly)) return found;
        for (const QByteArray& line : f.readAll().split('\n'))
            if (line.startsWith("backup ")) found.push_back(line.mid(7).toInt());
        return found;
    }

    static std::vector<Actor> plan(quint32 seed, int count) {
        QRandomGenerator random(seed);
        std::vector<Actor> actors;
        // Every run has a backup first, a restore met by an outside writer and Squeezer, and a
        // late restore when the rest has quietened, met by Squeezer and followed by a writer: the
        // meetings that matter most happen in every run.
        actors.push_back({Role::Backup, 1, 0, -1});
        actors.push_back({Role::Outside, 2, 1200 + int(random.bounded(400)), -1});
        actors.push_back({Role::Restore, 3, 1400 + int(random.bounded(600)), random.bounded(3) == 0 ? 5 + int(random.bounded(400)) : -1});
        actors.push_back({Role::Squeezer, 4, 1400 + int(random.bounded(600)), -1});
        actors.push_back({Role::Restore, 5, 6000 + int(random.bounded(300)), random.bounded(3) == 0 ? 5 + int(random.bounded(300)) : -1});
        actors.push_back({Role::Squeezer, 6, 6000 + int(random.bounded(300)), -1});
        actors.push_back({Role::Writer, 7, 7000 + int(random.bounded(500)), -1});
        static const Role others[] = {Role::Writer, Role::Writer, Role::Writer, Role::Import, Role::Backup, Role::Restore, Role::Squeezer};
        for (int i = int(actors.size()); i < count; ++i) {
            const Role role = others[random.bounded(int(std::size(others)))];
            const int startMs = int(random.bounded(4000));
            const int killMs = random.bounded(4) == 0 ? int(random.bounded(1500)) : -1;
            actors.push_back({role, i + 1, startMs, killMs});
        }
        std::stable_sort(actors.begin(), actors.end(), [](const Actor& a, const Actor& b) { return a.startMs < b.startMs; });
        return actors;
    }

    // Runs the actors, each started at its moment and killed at its own if it is still running.
    void run(const std::vector<Actor>& actors) {
        struct Running {
            Actor actor;
            std::unique_ptr<QProcess> process;
            qint64 startedAt = 0;
        };
        std::vector<Running> running;
        QElapsedTimer clock;
        clock.start();
        size_t next = 0;
        while (next < actors.size() || std::any_of(running.begin(), running.end(), [](const Running& r) {
                   return r.process->state() != QProcess::NotRunning;
               })) {
            while (next < actors.size() && clock.elapsed() >= actors[next].startMs) {
                Actor a = actors[next++];
                int from = 0;
                if (a.role == Role::Restore) {
                    const auto found = backupsSoFar();
                    if (found.empty()) a.role = Role::Squeezer;
                    else from = found[size_t(a.id) % found.size()];
                }
                running.push_back({a, start(a, from), clock.elapsed()});
            }
            for (Running& r : running) {
                if (r.actor.killMs >= 0 && r.process->state() != QProcess::NotRunning && clock.elapsed() >= r.startedAt + r.actor.killMs) {
                    r.process->kill();
                    r.process->waitForFinished(10000);
                }
                if (r.process->state() != QProcess::NotRunning) r.process->waitForFinished(5);
            }
            ASSERT_LT(clock.elapsed(), 240000) << "the programs did not end";
        }
    }

    // The states the log allows, read in its order.
    std::vector<State> allowedStates(std::set<qint64>& exempt) const {
        std::vector<State> states(1);
        std::set<qint64> begun, saved, outside;
        std::set<int> inFlight;   // restores begun that have not said how they ended
        QFile f(logPath());
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = f.readAll().split('\n');
        for (const QByteArray& raw : lines) {
            const QString line = QString::fromUtf8(raw);
            const QStringList w = line.split(QLatin1Char(' '));
            if (w[0] == QLatin1String("begin")) {
                begun.insert(w[1].toLongLong());
            } else if (w[0] == QLatin1String("saved")) {
                const bool isOutside = w[1] == QLatin1String("outside");
                const qint64 key = w[isOutside ? 2 : 1].toLongLong();
                saved.insert(key);
                // A restore killed before it said how it ended swapped the files, or had them put
                // back, at a moment the log does not show: a save reported since may have come
                // before (and be gone) or after.
                if (!inFlight.empty()) exempt.insert(key);
                if (isOutside) outside.insert(key);
                for (State& s : states) {
                    s.present.insert(key);
                    s.absent.erase(key);
                }
            } else if (w[0] == QLatin1String("staged")) {
                for (State& s : states) s.staged[w[1].toInt()] = s.present;
            } else if (w[0] == QLatin1String("backup")) {
                // What the folder held when the copies were staged: saves reported since, while
                // the copies went to the store, are not in it.
                for (State& s : states) s.backups[w[1].toInt()] = s.staged.at(w[1].toInt());
            } else if (w[0] == QLatin1String("restoring")) {
                // Until the restore says how it ended (it may be killed first), the folder may be as
                // it was or wholly the backup's.
                const int restore = w[1].toInt();
                const int from = w[2].toInt();
                inFlight.insert(restore);
                std::vector<State> next;
                for (const State& s : states) {
                    State old = s;
                    old.restoreEnded[restore] = false;
                    State restored = s;
                    restored.restoreEnded[restore] = true;
                    const std::set<qint64>& held = s.backups.at(from);
                    for (qint64 key : saved)
                        if (!held.count(key)) restored.absent.insert(key);
                    restored.present = held;
                    for (qint64 key : held) restored.absent.erase(key);
                    next.push_back(old);
                    next.push_back(restored);
                }
                states = next;
            } else if (w[0] == QLatin1String("restored") || (w[0] == QLatin1String("refused") && w.value(1) == QLatin1String("restore"))) {
                const bool restoredIt = w[0] == QLatin1String("restored");
                const int restore = w[restoredIt ? 1 : 2].toInt();
                inFlight.erase(restore);
                std::vector<State> next;
                for (const State& s : states) {
                    const auto it = s.restoreEnded.find(restore);
                    if (it == s.restoreEnded.end() ? !restoredIt : it->second == restoredIt) next.push_back(s);
                }
                states = next;
            }
        }
        for (qint64 key : begun)
            if (!saved.count(key)) exempt.insert(key);
        // An outside write committed near a backup's copy of the master may be in it or not.
        for (qint64 key : outside) exempt.insert(key);
        return states;
    }

    // The keys in the folder: the record rows, and the number of entries of each key.
    void readKeys(std::set<qint64>& records, std::map<qint64, int>& entries) {
        {
            auto db = dao::OpenDatabase(dataFolder() + kRecords);
            auto rs = db->OpenRecordset(QStringLiteral("Select Uniquekey From [%1] Where Uniquekey >= 100000").arg(firstTable(dataFolder() + kRecords)));
            for (; !rs->isEOF(); rs->MoveNext()) records.insert(rs->Fields(0).Value().toLongLong());
        }
        auto db = dao::OpenDatabase(dataFolder() + kMaster);
        auto rs = db->OpenRecordset(QStringLiteral("Select Uniquekey From MasterIndex Where Uniquekey >= 100000"));
        for (; !rs->isEOF(); rs->MoveNext()) ++entries[rs->Fields(0).Value().toLongLong()];
    }

    // Whether the folder is wholly one of the states the log allows; the first mismatch of each in *why.
    bool matchesOne(const std::vector<State>& states, const std::set<qint64>& exempt, QStringList& why) {
        std::set<qint64> records;
        std::map<qint64, int> entries;
        readKeys(records, entries);
        auto isWhole = [&](qint64 key) { return records.count(key) && entries[key] == 2; };
        auto isGone = [&](qint64 key) { return !records.count(key) && entries[key] == 0; };
        // Every record that is there has both its entries, and no entry is there without its record.
        for (qint64 key : records)
            if (!exempt.count(key) && !isWhole(key)) why << QStringLiteral("record %1 has %2 entries").arg(key).arg(entries[key]);
        for (const auto& [key, n] : entries)
            if (n && !exempt.count(key) && !records.count(key)) why << QStringLiteral("%1 entries of %2 without the record").arg(n).arg(key);
        if (!why.isEmpty()) return false;
        for (const State& s : states) {
            QString miss;
            for (qint64 key : s.present)
                if (!exempt.count(key) && !isWhole(key)) {
                    miss = QStringLiteral("saved %1 is not there whole").arg(key);
                    break;
                }
            for (qint64 key : s.absent)
                if (miss.isEmpty() && !exempt.count(key) && !isGone(key)) {
                    miss = QStringLiteral("%1 is there after a restore of a backup without it").arg(key);
                    break;
                }
            if (miss.isEmpty()) return true;
            why << miss;
        }
        // Outside writes after the last restore must be there: checked apart, since they are
        // exempt above only for the backups' sake.
        return false;
    }

    void checkRun(quint32 seed, const std::vector<Actor>& actors) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        // The next program to open the folder settles whatever a killed one left.
        EXPECT_NE(core::finishInterruptedSwap(dataFolder()), core::SwapRecovery::Damaged);
        core::removeLeftoverStaging(dataFolder());
        EXPECT_FALSE(QFileInfo::exists(dataFolder() + core::kSwapJournalName));
        EXPECT_TRUE(QDir(dataFolder()).entryList({QStringLiteral("*.tyold")}, QDir::Files | QDir::Hidden).isEmpty());
        EXPECT_TRUE(QDir(file(QString())).entryList({QStringLiteral(".Data-restore-*")}, QDir::Dirs | QDir::Hidden).isEmpty());
        for (const QString& name : squeezer::databasesOf(dataFolder())) {
            auto db = dao::OpenDatabase(dataFolder() + name);
            const QStringList faults = db->IntegrityCheck();
            EXPECT_TRUE(faults.isEmpty()) << name.toStdString() << ": " << faults.join(QLatin1Char(' ')).toStdString();
        }
        std::set<qint64> exempt;
        const std::vector<State> states = allowedStates(exempt);
        // What the run came to, for whoever reads the output: how much of each kind was done.
        {
            QFile f(logPath());
            f.open(QIODevice::ReadOnly);
            std::map<QString, int> done;
            for (const QByteArray& line : f.readAll().split('\n'))
                if (!line.isEmpty() && !line.startsWith("begin")) ++done[QString::fromUtf8(line).section(QLatin1Char(' '), 0, line.startsWith("refused") ? 1 : 0)];
            std::string summary;
            for (const auto& [what, n] : done) summary += what.toStdString() + " " + std::to_string(n) + ", ";
            std::cout << "seed " << seed << ": " << summary << states.size() << " allowed states\n";
            if (qEnvironmentVariableIsSet("TALLYHOLD_CONCURRENCY_VERBOSE")) {
                f.seek(0);
                std::cout << f.readAll().toStdString();
            }
        }
        QStringList why;
        EXPECT_TRUE(matchesOne(states, exempt, why)) << why.join(QStringLiteral("; ")).toStdString();
        // Outside writes reported after the last restore that said how it ended are there.
        checkOutsideWritesAfterRestores();
        if (HasFailure()) {
            QFile f(logPath());
            f.open(QIODevice::ReadOnly);
            std::string plan;
            for (const Actor& a : actors)
                plan += std::to_string(int(a.role)) + "@" + std::to_string(a.startMs) + (a.killMs >= 0 ? "k" + std::to_string(a.killMs) : "") + " ";
            ADD_FAILURE() << "plan (role@start[kill]): " << plan << "\nlog:\n" << f.readAll().toStdString();
        }
    }

    void checkOutsideWritesAfterRestores() {
        QFile f(logPath());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        std::set<qint64> after;
        for (const QByteArray& line : f.readAll().split('\n')) {
            if (line.startsWith("restored ") || line.startsWith("refused restore ")) after.clear();
            if (line.startsWith("saved outside ")) after.insert(line.mid(14).toLongLong());
        }
        auto db = dao::OpenDatabase(dataFolder() + kMaster);
        for (qint64 key : after) {
            auto rs = db->OpenRecordset(QStringLiteral("Select Count(*) From MasterIndex Where Uniquekey = %1").arg(key));
            EXPECT_EQ(rs->Fields(0).Value().toInt(), 1) << "the outside program's save of " << key << " was reported but is not there";
        }
    }

    void runSeed(quint32 seed, int actorCount) {
        // The programs start in the test's folder, which outlives the data folder made afresh.
        QDir::setCurrent(file(QString()));
        QDir(dataFolder()).removeRecursively();
        QDir(store()).removeRecursively();
        QFile::remove(logPath());
        for (const QString& name : QDir(file(QString())).entryList({QStringLiteral(".Data-restore-*")}, QDir::Dirs | QDir::Hidden))
            QDir(file(name)).removeRecursively();
        makeDataFolder(dataFolder());
        QDir().mkpath(store());
        const std::vector<Actor> actors = plan(seed, actorCount);
        run(actors);
        checkRun(seed, actors);
    }
};

}  // namespace

// The body of every program of a run; skipped unless started by one.
TEST(ConcurrencyActor, Run) {
    const QString role = env("CONC_ROLE");
    if (role.isEmpty()) GTEST_SKIP() << "only run as a program of a concurrency run";
    const QString folder = env("CONC_FOLDER");
    const int id = env("CONC_ID").toInt();
    if (role == QLatin1String("writer")) runWriter(folder, id, 12, 4);
    else if (role == QLatin1String("import")) runImport(folder, id, 300);
    else if (role == QLatin1String("outside")) runOutsideWriter(folder, id, 10);
    else if (role == QLatin1String("backup")) runBackup(folder, env("CONC_STORE"), id);
    else if (role == QLatin1String("restore")) runRestore(folder, env("CONC_STORE"), id, env("CONC_FROM").toInt());
    else if (role == QLatin1String("squeezer")) runSqueezer(folder);
}

TEST_F(ConcurrencyTest, FixedSeeds) {
    QList<quint32> seeds{11, 23, 37};
    int actors = 12;
    if (!env("TALLYHOLD_CONCURRENCY_SEEDS").isEmpty()) {
        seeds.clear();
        for (const QString& s : env("TALLYHOLD_CONCURRENCY_SEEDS").split(QLatin1Char(','), Qt::SkipEmptyParts)) seeds << s.toUInt();
    }
    if (!env("TALLYHOLD_CONCURRENCY_ACTORS").isEmpty()) actors = env("TALLYHOLD_CONCURRENCY_ACTORS").toInt();
    for (quint32 seed : seeds) {
        runSeed(seed, actors);
        if (HasFailure()) break;
    }
}
