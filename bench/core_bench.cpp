// The master-index writer on a large index: the time per entry must not grow with the index.

#include "BenchSupport.h"
#include "core/MasterIndex.h"
#include "core/TallosMod.h"
#include "dao/Database.h"
#include "dao/Workspace.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>

#include <random>

namespace {

// A master database holding only the MasterIndex table with its indexes, filled with n entries.
QString masterWithEntries(long n) {
    // One folder per entry count, for example master0/ or master1000000/.
    const QString folder = bench::scratchFolder() + QStringLiteral("master%1/").arg(n);
    // When the file exists the build is skipped, so a second call with the same n reuses the
    // folder, with any entries written into it since.
    if (QFile::exists(folder + "Ruravar.mdb")) return folder;
    QDir().mkpath(folder);
    auto db = dao::CreateDatabase(folder + "Ruravar.mdb");
    db->Execute(
        "CREATE TABLE [MasterIndex] ([Familyref] TEXT(50), [Personalref] TEXT(50), [Surname] TEXT(255), "
        "[Forename] TEXT(255), [Maidenname] TEXT(255), [Age] TEXT(50), [Participant] TEXT(255), [Year] TEXT(10), "
        "[CalculatedBirthYear] SHORT, [Place] TEXT(255), [County] TEXT(100), [Relative] TEXT(255), [Uniquekey] LONG, "
        "[Tag] TEXT(50), [Sourcetype] TEXT(255), [Formcode] TEXT(3))");
    // The (Uniquekey, Tag) index is the pair the writer searches by, so a lookup need not scan the
    // table.
    db->Execute("CREATE INDEX [MasterIndex_Key] ON [MasterIndex] ([Uniquekey], [Tag])");
    db->Execute("CREATE INDEX [MasterIndex_Name] ON [MasterIndex] ([Surname], [Forename])");
    db->Execute("CREATE TABLE [Control] ([Code] TEXT(3))");
    static const char* const kSurnames[] = {"SMITH", "JONES", "BAKER", "O'BRIEN", "TAYLOR", "BROWN", "WILSON", "EVANS"};
    dao::Transaction txn;
    std::mt19937 random(42);
    // i / 3 with the tags cycling Forename, Mother, Father gives each key three entries. For
    // example, i = 0, 1, 2 all go to key 0, so 1,000,000 entries use keys 0..333,333.
    for (long i = 0; i < n; ++i)
        db->Execute("INSERT INTO MasterIndex (Surname, Forename, Year, CalculatedBirthYear, Uniquekey, Tag, Formcode) "
                    "VALUES (?, ?, ?, ?, ?, ?, ?)",
                    {kSurnames[random() % 8], QStringLiteral("Name%1").arg(random() % 5000), "1881", 1850, qint32(i / 3),
                     i % 3 == 0 ? "Forename" : (i % 3 == 1 ? "Mother" : "Father"), "CB"});
    txn.commit();
    return folder;
}

// Opening the module is paused out of the timing, so only the writes and their commit are timed.
// Keys count up from 10,000,001 and persist across iterations, so no written key repeats.
void writeEntries(benchmark::State& state, long existing) {
    const QString folder = masterWithEntries(existing);
    const long perRound = bench::sized(static_cast<int>(state.range(0)));
    std::int32_t key = 10'000'000;
    for (auto _ : state) {
        state.PauseTiming();
        core::TallosMod mod;
        mod.Data_folder = folder;
        mod.Open_master();
        state.ResumeTiming();
        dao::Transaction txn;
        for (long i = 0; i < perRound; ++i) {
            core::MasterEntry e;
            e.Surname = QStringLiteral("WRITER");
            e.Forename = QStringLiteral("Entry%1").arg(i);
            e.Year = QStringLiteral("1881");
            e.Uniquekey = ++key;
            e.Tag = QStringLiteral("Forename");
            e.Formcode = QStringLiteral("CB");
            e.Sourcetype = QStringLiteral("Birth Certificate");
            core::Write_master_entry(mod, e);
        }
        txn.commit();
    }
    state.SetItemsProcessed(state.iterations() * perRound);
    // kIsRate divides the entries by the seconds and kInvert turns that into seconds per entry.
    // For example, 100,000 entries in 2 s gives 20 µs.
    state.counters["per_entry_us"] = benchmark::Counter(double(state.iterations() * perRound),
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["peak_rss_MB"] = bench::peakRssMegabytes();
}

// The empty and the million-entry index side by side: equal per-entry times mean the writer's cost
// does not grow with the index.
void BM_WriteMasterEntry_EmptyIndex(benchmark::State& state) { writeEntries(state, 0); }
void BM_WriteMasterEntry_MillionIndex(benchmark::State& state) { writeEntries(state, bench::sized(1'000'000)); }

}  // namespace

// 100,000 entries per round, scaled by sized, in a single timed round.
BENCHMARK(BM_WriteMasterEntry_EmptyIndex)->Arg(100'000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteMasterEntry_MillionIndex)->Arg(100'000)->Iterations(1)->Unit(benchmark::kMillisecond);
