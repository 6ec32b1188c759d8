// dBase tables through the engine beside shapelib doing the same work (RawShapelibTwin), on a
// generated table of 100,000 people, nine in ten with a memo (made once per process, fixed seed):
// - read: open the folder with "dBASE IV;", open the table, MoveLast, then walk every row from the
//   first reading every field. Twin: DBFOpen, and for every record that is not deleted DBFRead* of
//   each field, its memo read from the .dbt by a plain loop, text made a QString. The back end alone
//   (DbfTable without the engine) is measured too.
// - write: SELECT ... INTO a dBase table of the engine's table. Twin: the same rows read by a SQLite
//   statement and written by DBFCreateEx / DBFWrite*, the memos appended to a .dbt by hand.

#include "BenchSupport.h"
#include "ForeignReadBench.h"
#include "RawShapelibTwin.h"
#include "RawSqliteTwin.h"
#include "dao/Constants.h"
#include "dao/Database.h"
#include "dao/Field.h"
#include "dao/Recordset.h"
#include "dao/Workspace.h"
#include "dao/foreign/DbfDatabase.h"
#include "dao/foreign/SelectInto.h"

#include <benchmark/benchmark.h>

#include <QDate>
#include <QDir>
#include <QFile>

#include <random>

namespace {

const int kRows = bench::sized(100000);
const char* const kSelect = "Select Surname, Forename, Born, Age, Weight, Alive, Place, Notes From People";

QString engineFile() { return bench::scratchFolder() + QStringLiteral("people.mdb"); }
QString tableFolder() { return bench::scratchFolder() + QStringLiteral("dbf"); }

// The engine's table of people, then the same rows written as people.dbf with its .dbt.
void makeData() {
    static const bool made = [] {
        std::mt19937 rng(1881);
        static const char* const surnames[] = {"Smith", "O'Brien", "Évrard", "Taylor", "Jones", "Łukasz", "Brown", "Wilson"};
        static const char* const forenames[] = {"Mary", "John", "René", "Ann", "William", "Elizabeth", "Thomas", "Sarah"};
        static const char* const words[] = {"baptised", "at", "St Mary", "parish", "labourer", "of", "Yorkshire", "witness", "1851"};
        auto db = dao::CreateDatabase(engineFile());
        db->Execute(QStringLiteral("Create Table People (Surname Text(40), Forename Text(40), Born Date, Age Long, Weight Double, "
                                   "Alive YesNo, Place Text(60), Notes Memo)"));
        dao::DefaultWorkspace().BeginTrans();
        for (int i = 0; i < kRows; ++i) {
            QString notes;
            const int n = 10 + static_cast<int>(rng() % 50);
            for (int w = 0; w < n; ++w) notes += QString::fromUtf8(words[rng() % 9]) + QLatin1Char(' ');
            db->Execute(QStringLiteral("Insert Into People Values (?, ?, ?, ?, ?, ?, ?, ?)"),
                        {QString::fromUtf8(surnames[rng() % 8]), QString::fromUtf8(forenames[rng() % 8]),
                         QDate(1800, 1, 1).addDays(static_cast<qint64>(rng() % 50000)), static_cast<int>(rng() % 100),
                         (rng() % 10000) / 100.0, (rng() % 2) ? -1 : 0, QStringLiteral("Parish ") + QString::number(rng() % 1000),
                         rng() % 10 ? QVariant(notes) : QVariant()});
        }
        dao::DefaultWorkspace().CommitTrans();
        QDir().mkpath(tableFolder());
        dao::foreign::selectInto(*db, QString::fromLatin1(kSelect), {QStringLiteral("dBase IV"), tableFolder(), QStringLiteral("people")});
        return true;
    }();
    (void)made;
}

void BM_EngineReadDbf(benchmark::State& state) {
    makeData();
    bench::readTableThroughEngine(state, tableFolder(), QStringLiteral("dBASE IV;"), QStringLiteral("people.dbf"), kRows);
}

// The back end alone, without the engine above it: every row of the table as values.
void BM_BackEndReadDbf(benchmark::State& state) {
    makeData();
    qint64 chars = 0;
    for (auto _ : state) {
        auto t = dao::foreign::DbfTable::open(tableFolder() + QStringLiteral("/people.dbf"), QStringLiteral("people.dbf"));
        if (t->rowCount() != kRows) state.SkipWithError("wrong count");
        for (long r = 0; r < t->rowCount(); ++r)
            for (const QVariant& v : t->row(r)) chars += v.toString().size();
    }
    benchmark::DoNotOptimize(chars);
}

void BM_ShapelibReadDbf(benchmark::State& state) {
    makeData();
    qint64 chars = 0;
    double grown = 0;
    for (auto _ : state) {
        const double before = bench::residentMegabytes();
        const bench::RawDbfRead read = bench::readDbfWithShapelib(tableFolder() + QStringLiteral("/people.dbf"),
                                                                 tableFolder() + QStringLiteral("/people.dbt"));
        if (read.rows != kRows) state.SkipWithError("wrong count");
        chars += read.characters;
        grown = std::max(grown, bench::residentMegabytes() - before);
    }
    benchmark::DoNotOptimize(chars);
    state.counters["rss_growth_MB"] = grown;
}

void removeTable(const QString& base) {
    QFile::remove(base + QStringLiteral(".dbf"));
    QFile::remove(base + QStringLiteral(".dbt"));
}

void BM_EngineWriteDbf(benchmark::State& state) {
    makeData();
    auto db = dao::OpenDatabase(engineFile(), false, true);
    const QString out = bench::scratchFolder() + QStringLiteral("out");
    QDir().mkpath(out);
    for (auto _ : state) {
        const long rows = dao::foreign::selectInto(*db, QString::fromLatin1(kSelect), {QStringLiteral("dBase IV"), out, QStringLiteral("written")});
        if (rows != kRows) state.SkipWithError("wrong count");
        state.PauseTiming();
        removeTable(out + QStringLiteral("/written"));
        state.ResumeTiming();
    }
    state.counters["peak_rss_MB"] = bench::peakRssMegabytes();
}

void BM_ShapelibWriteDbf(benchmark::State& state) {
    makeData();
    bench::RawDatabase raw(engineFile());
    const QString base = bench::scratchFolder() + QStringLiteral("out/twin");
    QDir().mkpath(bench::scratchFolder() + QStringLiteral("out"));
    for (auto _ : state) {
        if (bench::writeDbfWithShapelib(raw, QString::fromLatin1(kSelect), base) != kRows) state.SkipWithError("wrong count");
        state.PauseTiming();
        removeTable(base);
        state.ResumeTiming();
    }
    state.counters["peak_rss_MB"] = bench::peakRssMegabytes();
}

}  // namespace

BENCHMARK(BM_EngineReadDbf)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BackEndReadDbf)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ShapelibReadDbf)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EngineWriteDbf)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ShapelibWriteDbf)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
