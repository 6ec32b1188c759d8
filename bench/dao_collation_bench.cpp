// The text order on names with accents: a table of 1,000,000 people (Surname, Forename, Place), a
// third of the surnames and forenames with accents or letters such as Ł and ß, an index on
// (Surname, Forename). Each benchmark beside a raw-SQLite twin doing the same work in the same run:
//   - open a dynaset ordered by Surname, Forename (the index gives the order), MoveLast, read the row;
//   - FindFirst on an accented prefix (Surname Like 'Év*'), as a search box does;
//   - sorting 1,000,000 places without an index, once with plain ASCII names and once with accented
//     ones: the layer's collation beside SQLite's own NOCASE, the order text columns had before.
// The table is generated once per process with a fixed seed in a scratch folder.

#include "BenchSupport.h"
#include "dao/Database.h"
#include "RawSqliteTwin.h"
#include "dao/Workspace.h"

#include <benchmark/benchmark.h>

#include <QString>
#include <QVariantList>

#include <random>

namespace {

const int kRows = bench::sized(1'000'000);

QString name(std::mt19937& rng, bool accented) {
    static const char* const kPlain[] = {"Ash", "ber", "Brad", "ton", "Clar", "ke", "Dal", "ley", "Ever", "ett",
                                         "Fair", "fax", "Gil", "bert", "Har", "ris", "Ing", "ram", "O'", "Brien"};
    static const char* const kAccented[] = {"É", "vrard", "Ł", "ukasz", "Ó", "rla", "Strau", "ß", "Mü", "ller",
                                            "Ž", "ak", "Å", "berg", "Ç", "elik", "Ø", "rsted", "Ñ", "úñez"};
    QString out;
    for (int i = 0; i < 2; ++i) out += QString::fromUtf8((accented ? kAccented : kPlain)[rng() % 20]);
    return out;
}

const QString& peopleFile() {
    static const QString path = [] {
        const QString file = bench::scratchFolder() + QStringLiteral("People.mdb");
        {
            auto db = dao::CreateDatabase(file);
            db->Execute(QStringLiteral("Create Table People (Surname Text(50), Forename Text(50), Place Text(50), "
                                       "AsciiPlace Text(50), Uniquekey Long)"));
        }
        {
            bench::RawDatabase raw(file);
            std::mt19937 rng(1851);
            raw.exec(QStringLiteral("BEGIN"));
            raw.insertRows(QStringLiteral("INSERT INTO People (Surname, Forename, Place, AsciiPlace, Uniquekey) VALUES (?1, ?2, ?3, ?4, ?5)"), kRows, [&](int i, QVariantList& v) {
                const bool accented = rng() % 3 == 0;
                v << name(rng, accented) << name(rng, rng() % 3 == 0) << name(rng, true) << name(rng, false) << i;
            });
            raw.exec(QStringLiteral("COMMIT"));
        }
        auto db = dao::OpenDatabase(file);
        db->Execute(QStringLiteral("Create Index Names On People (Surname, Forename)"));
        return file;
    }();
    return path;
}

dao::Database& peopleDb() {
    static std::unique_ptr<dao::Database> db = dao::OpenDatabase(peopleFile());
    return *db;
}

bench::RawDatabase& rawDb() {
    static bench::RawDatabase raw(peopleFile());
    return raw;
}

const QString kRowById = QStringLiteral("SELECT * FROM People WHERE rowid = ?1");

void finish(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations());
    state.counters["peak_rss_MB"] = bench::peakRssMegabytes();
}

void readAll(dao::Recordset& rs) {
    for (int f = 0; f < 5; ++f) benchmark::DoNotOptimize(rs.Fields(f).Value());
}

// ---- sorted open

void BM_AccentedSortedOpenMoveLast(benchmark::State& state) {
    auto& db = peopleDb();
    for (auto _ : state) {
        auto rs = db.OpenRecordset(QStringLiteral("Select * from People Order By Surname, Forename"), dao::dbOpenDynaset);
        rs->MoveLast();
        benchmark::DoNotOptimize(rs->RecordCount());
        readAll(*rs);
    }
    finish(state);
}
BENCHMARK(BM_AccentedSortedOpenMoveLast)->Unit(benchmark::kMillisecond);

void BM_Raw_AccentedSortedOpenMoveLast(benchmark::State& state) {
    auto& raw = rawDb();
    for (auto _ : state) {
        const auto keys = raw.keys(QStringLiteral("SELECT rowid FROM People ORDER BY Surname, Forename"));
        benchmark::DoNotOptimize(keys.size());
        benchmark::DoNotOptimize(raw.readRows(kRowById, keys.back()));
    }
    finish(state);
}
BENCHMARK(BM_Raw_AccentedSortedOpenMoveLast)->Unit(benchmark::kMillisecond);

// ---- an accented prefix

void BM_AccentedPrefixFindFirst(benchmark::State& state) {
    auto rs = peopleDb().OpenRecordset(QStringLiteral("Select * from People Order By Surname, Forename"), dao::dbOpenDynaset);
    // Two spellings of one search, in turn, so that no search reuses the last one's result.
    const QString criteria[] = {QStringLiteral("Surname Like 'évr*' And Forename Like 'ó*'"),
                                QStringLiteral("Surname Like 'ÉVR*' And Forename Like 'Ó*'")};
    int turn = 0;
    for (auto _ : state) {
        rs->FindFirst(criteria[turn++ % 2]);
        benchmark::DoNotOptimize(rs->NoMatch());
    }
    finish(state);
}
BENCHMARK(BM_AccentedPrefixFindFirst)->Unit(benchmark::kMillisecond);

void BM_Raw_AccentedPrefixFindFirst(benchmark::State& state) {
    auto& raw = rawDb();
    for (auto _ : state) {
        benchmark::DoNotOptimize(raw.firstKey(QStringLiteral(
            "SELECT rowid FROM People WHERE Surname >= 'evr' AND Surname < 'evs' AND Surname LIKE 'évr%' "
            "AND Forename LIKE 'ó%' ORDER BY Surname, Forename")));
    }
    finish(state);
}
BENCHMARK(BM_Raw_AccentedPrefixFindFirst)->Unit(benchmark::kMillisecond);

// ---- the order itself: sorting without an index, ours beside NOCASE

void sortBy(benchmark::State& state, const char* sql) {
    auto& raw = rawDb();
    for (auto _ : state) benchmark::DoNotOptimize(raw.firstKey(QString::fromLatin1(sql)));
    finish(state);
}

void BM_SortAsciiNames(benchmark::State& state) {
    sortBy(state, "SELECT count(*) FROM (SELECT AsciiPlace FROM People ORDER BY AsciiPlace COLLATE JETTEXT)");
}
BENCHMARK(BM_SortAsciiNames)->Unit(benchmark::kMillisecond);

void BM_Raw_SortAsciiNamesNocase(benchmark::State& state) {
    sortBy(state, "SELECT count(*) FROM (SELECT AsciiPlace FROM People ORDER BY AsciiPlace COLLATE NOCASE)");
}
BENCHMARK(BM_Raw_SortAsciiNamesNocase)->Unit(benchmark::kMillisecond);

void BM_SortAccentedNames(benchmark::State& state) {
    sortBy(state, "SELECT count(*) FROM (SELECT Place FROM People ORDER BY Place COLLATE JETTEXT)");
}
BENCHMARK(BM_SortAccentedNames)->Unit(benchmark::kMillisecond);

void BM_Raw_SortAccentedNamesNocase(benchmark::State& state) {
    sortBy(state, "SELECT count(*) FROM (SELECT Place FROM People ORDER BY Place COLLATE NOCASE)");
}
BENCHMARK(BM_Raw_SortAccentedNamesNocase)->Unit(benchmark::kMillisecond);

}  // namespace
