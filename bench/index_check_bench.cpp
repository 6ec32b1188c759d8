// The index check of the general record window on the 1851 census: every record of a generated
// table written again through the grid (save rules only, or the cell rules too) and fed into a
// master index that already holds 1,000,000 entries of other records. The twin does the same work
// with SQLite's C API: for each record it reads the row, writes it back with its census year and
// birth year, looks its person up in the master index by key and tag, and adds or updates the
// entry, with prepared statements in one transaction per database.
// Each benchmark runs once on a data folder of its own, generated before the clock starts and
// removed afterwards. A census record names one person, so each record gives one entry.

#include "BenchSupport.h"
#include "ShownWindow.h"
#include "ModuleBench.h"
#include "RawSqliteTwin.h"
#include "basemaker/Fixture.h"
#include "core/TallosMod.h"
#include "dao/Recordset.h"
#include "datactl/DataControl.h"
#include "grid/Grid.h"
#include "records/frmGrid.h"

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QDir>

#include <memory>

namespace {

const int kOtherEntries = bench::sized(1'000'000);

// A fresh data folder: `rows` census records (keys 1..rows) with no entries of their own, and the
// master index holding kOtherEntries entries of other records.
QString makeFolder(const QString& name, int rows) {
    const QString folder = bench::freshDataFolder(name + QString::number(rows));   // a repetition starts afresh
    bench::RawDatabase census(folder + QStringLiteral("Gencensus.mdb"));
    census.exec(QStringLiteral(
                    "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < %1) "
                    "INSERT INTO [1851] (Uniquekey, Householdref, Year, Fullname, Forename, Surname, County, "
                    "Relationtohead, Ageformale, Ageforfemale, CalculatedBirthYear, CityTownorVillage, Occupation) "
                    "SELECT x, 'H' || (x / 5), '1851', 'Given' || (x % 97) || ' SURNAME' || (x * 7919 % 9973), "
                    "'Given' || (x % 97), 'SURNAME' || (x * 7919 % 9973), 'KEN', "
                    "CASE x % 5 WHEN 0 THEN 'Head' WHEN 1 THEN 'Wife' ELSE 'Son' END, "
                    "CASE WHEN x % 5 = 1 THEN '' ELSE x % 90 END, CASE WHEN x % 5 = 1 THEN x % 90 ELSE '' END, "
                    "1851 - x % 90, 'Town' || (x % 50), 'Labourer' FROM n")
                    .arg(rows));
    bench::seedOtherEntries(folder, kOtherEntries, rows + 1000);
    return folder;
}

int censusEntries(const QString& folder) {
    bench::RawDatabase master(folder + QStringLiteral("Ruravar.mdb"));
    return master.run(QStringLiteral("SELECT count(*) FROM MasterIndex WHERE Formcode = 'C5'"), {}).value(0).toInt();
}

void runCheck(benchmark::State& state, bool validation) {
    bench::application();
    const int rows = bench::sized(static_cast<int>(state.range(0)));
    const QString folder = makeFolder(validation ? QStringLiteral("With") : QStringLiteral("Without"), rows);
    for (auto _ : state) {
        auto mod = bench::openModuleOn(folder, QStringLiteral("C5"));
        auto window = bench::showWindow<records::frmGrid>(*mod);
        // As the user's choice of item leaves it before the check starts.
        window->findChild<QAction*>(QStringLiteral("menindexwithout"))->setChecked(!validation);
        window->Check_index();
        window->close();
    }
    if (censusEntries(folder) != rows) state.SkipWithError("not every record got its entry");
    state.counters["records_per_s"] = benchmark::Counter(rows, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["peak_rss_MB"] = bench::peakRssMegabytes();
    QDir(folder).removeRecursively();
}

void BM_IndexCheckNoValidation(benchmark::State& state) { runCheck(state, false); }
void BM_IndexCheckWithValidation(benchmark::State& state) { runCheck(state, true); }

void BM_RawSqliteTwin(benchmark::State& state) {
    bench::application();
    const int rows = bench::sized(static_cast<int>(state.range(0)));
    const QString folder = makeFolder(QStringLiteral("Twin"), rows);
    for (auto _ : state) {
        bench::RawDatabase census(folder + QStringLiteral("Gencensus.mdb"));
        bench::RawDatabase master(folder + QStringLiteral("Ruravar.mdb"));
        const QString description =
            master.run(QStringLiteral("SELECT Description FROM Control WHERE Code = 'C5'"), {}).value(0).toString();
        census.exec(QStringLiteral("BEGIN"));
        master.exec(QStringLiteral("BEGIN"));
        for (qint64 rowid : census.keys(QStringLiteral("SELECT rowid FROM [1851]"))) {
            const QVariantList r = census.run(
                QStringLiteral("SELECT Uniquekey, Surname, Forename, Relationtohead, Ageformale, Ageforfemale, "
                               "CityTownorVillage, County, Relative, Familyref, Personalref FROM [1851] WHERE rowid = ?1"),
                {rowid});
            const QString age = r.value(4).toString().trimmed().isEmpty() ? r.value(5).toString() : r.value(4).toString();
            const int birthYear = 1851 - age.toInt();
            census.run(QStringLiteral("UPDATE [1851] SET Year = ?1, CalculatedBirthYear = ?2 WHERE rowid = ?3"),
                       {QStringLiteral("1851"), birthYear, rowid});
            const QVariantList entry{r.value(9).toString(), r.value(10).toString(), r.value(1).toString(),
                                     r.value(2).toString(), QStringLiteral(" "), age, r.value(3).toString(),
                                     QStringLiteral("1851"), birthYear, r.value(6).toString(), r.value(7).toString(),
                                     r.value(8).toString(), r.value(0), QStringLiteral("Forename"), description,
                                     QStringLiteral("C5")};
            bench::writeMasterEntry(master, entry);
        }
        census.exec(QStringLiteral("COMMIT"));
        master.exec(QStringLiteral("COMMIT"));
    }
    if (censusEntries(folder) != rows) state.SkipWithError("not every record got its entry");
    state.counters["records_per_s"] = benchmark::Counter(rows, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["peak_rss_MB"] = bench::peakRssMegabytes();
    QDir(folder).removeRecursively();
}

}  // namespace

BENCHMARK(BM_IndexCheckNoValidation)->Arg(2'000)->Arg(20'000)->Arg(100'000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IndexCheckWithValidation)->Arg(2'000)->Arg(20'000)->Arg(100'000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawSqliteTwin)->Arg(2'000)->Arg(20'000)->Arg(100'000)->Iterations(1)->Unit(benchmark::kMillisecond);
