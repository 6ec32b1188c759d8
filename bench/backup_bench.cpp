// Backup and restore of a data folder whose master index holds 1,000,000 entries and whose record
// databases hold 300,000 records, each beside Info-ZIP doing the same work on the same folder in
// the same run: zip -r -6 for the backup, unzip -o into the folder for the restore. Ours runs what
// the windows run: the backup's file list and add, the restore's extraction beside the data folder
// and the replace of the folder's files.

#include "BenchSupport.h"
#include "basemaker/Basemaker.h"
#include "core/BackupRestore.h"
#include "dao/Database.h"
#include "dao/Workspace.h"
#include "zip/ZipComponent.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <random>

namespace {

const long kEntries = bench::sized(1'000'000);
const long kRecordsPerTable = bench::sized(100'000);   // three record tables: 300,000 records

const char* const kSurnames[] = {"SMITH", "JONES", "BAKER", "O'BRIEN", "TAYLOR", "BROWN", "WILSON", "EVANS"};
const char* const kForenames[] = {"John", "Mary", "William", "Elizabeth", "Thomas", "Ann", "James", "Sarah"};

void fill(const QString& file, const QString& sql, long n, std::mt19937& random, bool entry) {
    auto db = dao::OpenDatabase(file);
    dao::Transaction txn;
    for (long i = 0; i < n; ++i) {
        QVariantList values{kSurnames[random() % 8], QStringLiteral("%1 %2").arg(kForenames[random() % 8]).arg(random() % 5000),
                            QString::number(1837 + random() % 80), qint32(i)};
        if (entry) values << (i % 3 == 0 ? "Forename" : (i % 3 == 1 ? "Mother" : "Father"));
        db->Execute(sql, values);
    }
    txn.commit();
}

// The data folder, made by Basemaker and filled once per process.
const QString& dataFolder() {
    static const QString folder = [] {
        const QString f = bench::scratchFolder() + QStringLiteral("Data/");
        basemaker::makeDataFolder(f);
        std::mt19937 random(42);
        fill(f + "Ruravar.mdb",
             "INSERT INTO MasterIndex (Surname, Forename, Year, Uniquekey, Tag, Formcode, CalculatedBirthYear) "
             "VALUES (?, ?, ?, ?, ?, 'CB', 1850)",
             kEntries, random, true);
        fill(f + "Gencensus.mdb", "INSERT INTO [1881] (Surname, Forename, Year, Uniquekey) VALUES (?, ?, ?, ?)", kRecordsPerTable,
             random, false);
        fill(f + "Gencivil.mdb", "INSERT INTO BirthIndex (Surname, Forename, Year, Uniquekey) VALUES (?, ?, ?, ?)",
             kRecordsPerTable, random, false);
        fill(f + "Zavudedud.mdb", "INSERT INTO Baptism (Surname, Forename, Year, Uniquekey) VALUES (?, ?, ?, ?)",
             kRecordsPerTable, random, false);
        return f;
    }();
    return folder;
}

qint64 folderBytes(const QStringList& files) {
    qint64 total = 0;
    for (const QString& f : files) total += QFileInfo(f).size();
    return total;
}

bool runTool(const QString& program, const QStringList& args, const QString& folder) {
    QProcess p;
    p.setWorkingDirectory(folder);
    p.start(program, args);
    return p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

QString archive(const char* who) { return bench::scratchFolder() + QStringLiteral("%1/Tybackup.zip").arg(who); }

// cpuStart: cpuSecondsWithChildren() before the benchmark's loop, so that cpu_ms is the processor
// time of one iteration, the tools a twin runs included.
void report(benchmark::State& state, const QString& zipFile, double cpuStart) {
    state.counters["cpu_ms"] = (bench::cpuSecondsWithChildren() - cpuStart) * 1000.0 / double(std::max<int64_t>(1, state.iterations()));
    const QStringList files = core::backupFileList(dataFolder(), "Ruravar.mdb");
    state.counters["folder_MB"] = double(folderBytes(files)) / (1024.0 * 1024.0);
    state.counters["archive_MB"] = double(QFileInfo(zipFile).size()) / (1024.0 * 1024.0);
    state.counters["peak_rss_MB"] = bench::peakRssMegabytes();
    state.SetBytesProcessed(int64_t(state.iterations()) * folderBytes(files));
}

// What the backup window runs: a copy of each database under its shared lock, beside the data
// folder, then the copies and the other files into the archive.
void ourBackup(const QString& zipFile) {
    auto snapshots = core::makeFolderBeside(dataFolder());
    QStringList files;
    if (!snapshots || core::prepareBackup(dataFolder(), "Ruravar.mdb", snapshots->path(), files)) std::abort();
    archive::ZipComponent zip;
    zip.setZipFilename(zipFile);
    zip.setClearDisks(true);
    zip.setMultidiskMode(true);
    for (const QString& path : files) zip.addFileToProcess(path);
    if (zip.add(archive::AddMode::Add) != archive::Result::Success) std::abort();
}

void BM_Backup(benchmark::State& state) {
    dataFolder();
    const QString zipFile = archive("ours");
    QDir().mkpath(QFileInfo(zipFile).path());
    const double cpuStart = bench::cpuSecondsWithChildren();
    for (auto _ : state) ourBackup(zipFile);
    report(state, zipFile, cpuStart);
}

void BM_InfoZipBackup(benchmark::State& state) {
    const QString folder = dataFolder();
    const QString zipFile = archive("infozip");
    QDir().mkpath(QFileInfo(zipFile).path());
    const double cpuStart = bench::cpuSecondsWithChildren();
    for (auto _ : state) {
        QFile::remove(zipFile);
        if (!runTool("zip", {"-q", "-r", "-6", zipFile, "."}, folder)) state.SkipWithError("zip failed");
    }
    report(state, zipFile, cpuStart);
}

// The twin of equal work: cp of the databases into a folder beside the data folder, then zip -6 of
// the copies and the other files, stored under their names.
void BM_CopyAndInfoZipBackup(benchmark::State& state) {
    const QString folder = dataFolder();
    const QString zipFile = archive("infozip-copy");
    const QString copies = bench::scratchFolder() + QStringLiteral("copies/");
    QDir().mkpath(QFileInfo(zipFile).path());
    const QStringList files = core::backupFileList(folder, "Ruravar.mdb");
    const double cpuStart = bench::cpuSecondsWithChildren();
    for (auto _ : state) {
        QFile::remove(zipFile);
        QDir(copies).removeRecursively();
        QDir().mkpath(copies);
        QStringList databases, args{"-q", "-j", "-6", zipFile};
        for (const QString& f : files) {
            if (f.endsWith(".mdb")) {
                databases << f;
                args << copies + QFileInfo(f).fileName();
            } else {
                args << f;
            }
        }
        if (!runTool("cp", databases + QStringList{copies}, folder)) state.SkipWithError("cp failed");
        if (!runTool("zip", args, folder)) state.SkipWithError("zip failed");
    }
    QDir(copies).removeRecursively();
    report(state, zipFile, cpuStart);
}

const QString& backupToRestore() {
    static const QString zipFile = [] {
        const QString f = archive("restore");
        QDir().mkpath(QFileInfo(f).path());
        ourBackup(f);
        return f;
    }();
    return zipFile;
}

void BM_Restore(benchmark::State& state) {
    const QString zipFile = backupToRestore();
    const double cpuStart = bench::cpuSecondsWithChildren();
    for (auto _ : state) {
        auto staging = core::makeFolderBeside(dataFolder());
        archive::ZipComponent zip;
        zip.setZipFilename(zipFile);
        zip.setMultidiskMode(true);
        zip.setOverwrite(archive::Overwrite::Always);
        zip.setTargetFolder(staging->path());
        if (zip.extract() != archive::Result::Success) state.SkipWithError("extract failed");
        if (core::replaceFolderFiles(staging->path(), dataFolder())) state.SkipWithError("replace failed");
    }
    report(state, zipFile, cpuStart);
}

void BM_UnzipRestore(benchmark::State& state) {
    const QString zipFile = backupToRestore();
    const double cpuStart = bench::cpuSecondsWithChildren();
    for (auto _ : state)
        if (!runTool("unzip", {"-q", "-o", zipFile, "-d", dataFolder()}, bench::scratchFolder())) state.SkipWithError("unzip failed");
    report(state, zipFile, cpuStart);
}

// The same with the extracted files brought to the disk before it ends, as the restore does before
// it renames them over the folder's files: the twin of equal durability.
void BM_UnzipSyncRestore(benchmark::State& state) {
    const QString zipFile = backupToRestore();
    const double cpuStart = bench::cpuSecondsWithChildren();
    for (auto _ : state) {
        if (!runTool("unzip", {"-q", "-o", zipFile, "-d", dataFolder()}, bench::scratchFolder())) state.SkipWithError("unzip failed");
        if (!runTool("sync", {"-f", dataFolder()}, bench::scratchFolder())) state.SkipWithError("sync failed");
    }
    report(state, zipFile, cpuStart);
}

}  // namespace

BENCHMARK(BM_Backup)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_InfoZipBackup)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CopyAndInfoZipBackup)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Restore)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_UnzipRestore)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_UnzipSyncRestore)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
