// The database layer on a generated master index of 1,000,000 entries in the shipped master database
// (its table, indexes and saved queries as Basemaker makes them), each benchmark beside a raw-SQLite
// twin doing the same work in the same run:
//   - open a dynaset, MoveLast, RecordCount (and read the last record);
//   - open the saved MasterIndexQuery and show its last record;
//   - the first FindFirst on a freshly opened MasterIndexQuery, and later ones on an open one;
//   - open a table of 100,000 records and find one key in it, 10,000 times;
//   - 10,000 jumps to random AbsolutePositions, reading all sixteen fields;
//   - reading 100,000 records in sequence from a random start;
//   - FindFirst on the indexed key, as the master-index writer searches ("Uniquekey = n and Tag = 't'");
//   - 100,000 AddNew/Update inside one transaction.
// The table is generated once per process with a fixed seed in a scratch folder.

#include "BenchSupport.h"
#include "RawSqliteTwin.h"
#include "basemaker/Basemaker.h"
#include "basemaker/Script.h"
#include "dao/Database.h"
#include "dao/Workspace.h"

#include <benchmark/benchmark.h>

#include <QString>
#include <QVariantList>

#include <memory>
#include <random>
#include <vector>

namespace {

const int kRows = bench::sized(1'000'000);
const int kJumps = bench::sized(10'000);
const int kScroll = bench::sized(100'000);
const int kAdds = bench::sized(100'000);
const int kTableRows = bench::sized(100'000);
const int kFinds = bench::sized(10'000);

const char* const kFields[] = {"Familyref", "Personalref", "Surname", "Forename", "Maidenname", "Age",
                               "Participant", "Year", "CalculatedBirthYear", "Place", "County", "Relative",
                               "Uniquekey", "Tag", "Sourcetype", "Formcode"};
constexpr long kSizes[] = {20, 20, 50, 50, 50, 12, 50, 4, 0, 50, 50, 100, 0, 20, 50, 2};

QString syllables(std::mt19937& rng, int parts) {
    static const char* const kParts[] = {"Ash", "ber", "Brad", "ton", "Clar", "ke", "Dal", "ley", "Ever", "ett",
                                         "Fair", "fax", "Gil", "bert", "Har", "ris", "Ing", "ram", "Jen", "kins",
                                         "Kel", "ly", "Lang", "ford", "Mor", "gan", "Nor", "ris", "O'", "Brien"};
    QString out;
    for (int i = 0; i < parts; ++i) out += QString::fromLatin1(kParts[rng() % 30]);
    return out;
}

// One master-index entry, in field order; two entries per record key, as a record names two people.
void entry(int i, std::mt19937& rng, QVariantList& v) {
    static const char* const kForenames[] = {"John", "Mary", "William", "Elizabeth", "Thomas", "Ann", "James", "Sarah"};
    static const char* const kRoles[] = {"Birth", "Mother", "Groom", "Bride", "Testator", "Head", "Wife", "Son"};
    static const char* const kCounties[] = {"Kent", "Essex", "Surrey", "Yorkshire", "Lancashire", "Devon"};
    const int year = 1837 + static_cast<int>(rng() % 75);
    v << QStringLiteral("F%1").arg(rng() % 50000) << QStringLiteral("P%1").arg(i) << syllables(rng, 2)
      << QString::fromLatin1(kForenames[rng() % 8]) << (rng() % 3 == 0 ? syllables(rng, 2) : QStringLiteral(" "))
      << QString::number(rng() % 90) << QString::fromLatin1(kRoles[rng() % 8]) << QString::number(year)
      << static_cast<int>(year - rng() % 60) << syllables(rng, 1) + QStringLiteral("ham")
      << QString::fromLatin1(kCounties[rng() % 6]) << QStringLiteral(" ") << i / 2
      << QString::fromLatin1(i % 2 ? "Mother" : "Forename") << QStringLiteral("Births") << QStringLiteral("CB");
}

QString insertSql() {
    QStringList names, marks;
    for (int f = 0; f < 16; ++f) {
        names << QString::fromLatin1(kFields[f]);
        marks << QStringLiteral("?%1").arg(f + 1);
    }
    return QStringLiteral("INSERT INTO MasterIndex (%1) VALUES (%2)").arg(names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
}

// A shipped database made as Basemaker makes it, in the scratch folder.
void makeShippedDatabase(const QString& name) {
    auto db = dao::CreateDatabase(bench::scratchFolder() + name);
    basemaker::runScript(*db, basemaker::definition(name));
}

// The generated master database: the shipped definition, the rows written with raw SQLite in one
// transaction.
const QString& masterIndexFile() {
    static const QString path = [] {
        makeShippedDatabase(QStringLiteral("Ruravar.mdb"));
        const QString file = bench::scratchFolder() + QStringLiteral("Ruravar.mdb");
        bench::RawDatabase raw(file);
        std::mt19937 rng(1851);
        raw.exec(QStringLiteral("PRAGMA cache_size = -400000"));
        raw.exec(QStringLiteral("BEGIN"));
        raw.insertRows(insertSql(), kRows, [&](int i, QVariantList& v) { entry(i, rng, v); });
        raw.exec(QStringLiteral("COMMIT"));
        return file;
    }();
    return path;
}

// The civil registration database with 100,000 birth certificates (key, names, year).
const QString& certificatesFile() {
    static const QString path = [] {
        makeShippedDatabase(QStringLiteral("Gencivil.mdb"));
        const QString file = bench::scratchFolder() + QStringLiteral("Gencivil.mdb");
        bench::RawDatabase raw(file);
        std::mt19937 rng(1837);
        raw.exec(QStringLiteral("BEGIN"));
        raw.insertRows(QStringLiteral("INSERT INTO BirthCertificate (Uniquekey, Surname, Forename, Year) VALUES (?1, ?2, ?3, ?4)"),
                       kTableRows, [&](int i, QVariantList& v) {
                           v << i + 1 << syllables(rng, 2) << QStringLiteral("John") << QString::number(1837 + i % 75);
                       });
        raw.exec(QStringLiteral("COMMIT"));
        return file;
    }();
    return path;
}

dao::Database& masterIndexDb() {
    static std::unique_ptr<dao::Database> db = dao::OpenDatabase(masterIndexFile());
    return *db;
}

bench::RawDatabase& rawDb() {
    static bench::RawDatabase raw(masterIndexFile());
    return raw;
}

const QString kRowById = QStringLiteral("SELECT * FROM MasterIndex WHERE rowid = ?1");

void finish(benchmark::State& state, int itemsPerIteration) {
    state.SetItemsProcessed(state.iterations() * itemsPerIteration);
    state.counters["peak_rss_MB"] = bench::peakRssMegabytes();
}

void readAll(dao::Recordset& rs) {
    for (int f = 0; f < 16; ++f) benchmark::DoNotOptimize(rs.Fields(f).Value());
}

// ---- open a dynaset, MoveLast, RecordCount

void BM_DynasetOpenMoveLast(benchmark::State& state) {
    auto& db = masterIndexDb();
    for (auto _ : state) {
        auto rs = db.OpenRecordset(QStringLiteral("MasterIndex"), dao::dbOpenDynaset);
        rs->MoveLast();
        benchmark::DoNotOptimize(rs->RecordCount());
        readAll(*rs);
    }
    finish(state, 1);
}
BENCHMARK(BM_DynasetOpenMoveLast)->Unit(benchmark::kMillisecond);

void BM_Raw_DynasetOpenMoveLast(benchmark::State& state) {
    auto& raw = rawDb();
    for (auto _ : state) {
        // What the dynaset reads: the count and span of the ids, which run without a gap here.
        const auto keys = raw.tableKeys(QStringLiteral("MasterIndex"));
        benchmark::DoNotOptimize(keys.size());
        benchmark::DoNotOptimize(raw.readRows(kRowById, keys.back()));
    }
    finish(state, 1);
}
BENCHMARK(BM_Raw_DynasetOpenMoveLast)->Unit(benchmark::kMillisecond);

void BM_DynasetOrderedOpenMoveLast(benchmark::State& state) {
    auto& db = masterIndexDb();
    for (auto _ : state) {
        auto rs = db.OpenRecordset(QStringLiteral("Select * from MasterIndex order by Surname, Forename"), dao::dbOpenDynaset);
        rs->MoveLast();
        benchmark::DoNotOptimize(rs->RecordCount());
        readAll(*rs);
    }
    finish(state, 1);
}
BENCHMARK(BM_DynasetOrderedOpenMoveLast)->Unit(benchmark::kMillisecond);

void BM_Raw_DynasetOrderedOpenMoveLast(benchmark::State& state) {
    auto& raw = rawDb();
    for (auto _ : state) {
        const auto keys = raw.keys(QStringLiteral("SELECT rowid FROM MasterIndex ORDER BY Surname, Forename"));
        benchmark::DoNotOptimize(keys.size());
        benchmark::DoNotOptimize(raw.readRows(kRowById, keys.back()));
    }
    finish(state, 1);
}
BENCHMARK(BM_Raw_DynasetOrderedOpenMoveLast)->Unit(benchmark::kMillisecond);

// ---- random AbsolutePosition reads

void BM_RandomAbsolutePosition(benchmark::State& state) {
    auto rs = masterIndexDb().OpenRecordset(QStringLiteral("MasterIndex"), dao::dbOpenDynaset);
    rs->MoveLast();
    std::mt19937 rng(7);
    for (auto _ : state) {
        for (int i = 0; i < kJumps; ++i) {
            rs->setAbsolutePosition(static_cast<long>(rng() % kRows));
            readAll(*rs);
        }
    }
    finish(state, kJumps);
}
BENCHMARK(BM_RandomAbsolutePosition)->Unit(benchmark::kMillisecond);

void BM_Raw_RandomAbsolutePosition(benchmark::State& state) {
    auto& raw = rawDb();
    const auto keys = raw.keys(QStringLiteral("SELECT rowid FROM MasterIndex ORDER BY rowid"));
    std::mt19937 rng(7);
    for (auto _ : state) {
        for (int i = 0; i < kJumps; ++i) benchmark::DoNotOptimize(raw.readRows(kRowById, keys[rng() % kRows]));
    }
    finish(state, kJumps);
}
BENCHMARK(BM_Raw_RandomAbsolutePosition)->Unit(benchmark::kMillisecond);

// ---- reading in sequence

void BM_ScrollInSequence(benchmark::State& state) {
    auto rs = masterIndexDb().OpenRecordset(QStringLiteral("MasterIndex"), dao::dbOpenDynaset);
    std::mt19937 rng(11);
    for (auto _ : state) {
        rs->setAbsolutePosition(static_cast<long>(rng() % (kRows - kScroll)));
        for (int i = 0; i < kScroll; ++i) {
            readAll(*rs);
            rs->MoveNext();
        }
    }
    finish(state, kScroll);
}
BENCHMARK(BM_ScrollInSequence)->Unit(benchmark::kMillisecond);

void BM_Raw_ScrollInSequence(benchmark::State& state) {
    auto& raw = rawDb();
    const auto keys = raw.keys(QStringLiteral("SELECT rowid FROM MasterIndex ORDER BY rowid"));
    std::mt19937 rng(11);
    for (auto _ : state) {
        const qint64 from = keys[rng() % (kRows - kScroll)];
        benchmark::DoNotOptimize(raw.scan(QStringLiteral("SELECT * FROM MasterIndex WHERE rowid >= %1 ORDER BY rowid LIMIT %2").arg(from).arg(kScroll)));
    }
    finish(state, kScroll);
}
BENCHMARK(BM_Raw_ScrollInSequence)->Unit(benchmark::kMillisecond);

// ---- FindFirst on the indexed key

void BM_FindFirstIndexed(benchmark::State& state) {
    auto rs = masterIndexDb().OpenRecordset(QStringLiteral("MasterIndex"), dao::dbOpenDynaset);
    std::mt19937 rng(13);
    for (auto _ : state) {
        const int key = static_cast<int>(rng() % (kRows / 2));
        rs->FindFirst(QStringLiteral("Uniquekey = %1 and Tag = 'Mother'").arg(key));
        if (rs->NoMatch()) state.SkipWithError("no match");
        readAll(*rs);
    }
    finish(state, 1);
}
BENCHMARK(BM_FindFirstIndexed)->Unit(benchmark::kMicrosecond);

void BM_Raw_FindFirstIndexed(benchmark::State& state) {
    auto& raw = rawDb();
    const auto keys = raw.keys(QStringLiteral("SELECT rowid FROM MasterIndex ORDER BY rowid"));
    std::mt19937 rng(13);
    for (auto _ : state) {
        const int key = static_cast<int>(rng() % (kRows / 2));
        const qint64 rowid = raw.firstKey(QStringLiteral("SELECT rowid FROM MasterIndex WHERE Uniquekey = %1 AND Tag = 'Mother'").arg(key));
        const auto at = std::lower_bound(keys.begin(), keys.end(), rowid);
        if (at == keys.end()) state.SkipWithError("no match");
        benchmark::DoNotOptimize(raw.readRows(kRowById, *at));
    }
    finish(state, 1);
}
BENCHMARK(BM_Raw_FindFirstIndexed)->Unit(benchmark::kMicrosecond);

// ---- AddNew/Update in one transaction (rolled back, so every run starts from the same table)

void BM_AddNewUpdate(benchmark::State& state) {
    auto& db = masterIndexDb();
    std::mt19937 rng(17);
    QVariantList values;
    for (auto _ : state) {
        auto rs = db.OpenRecordset(QStringLiteral("MasterIndex"), dao::dbOpenDynaset, dao::dbAppendOnly);
        dao::Transaction txn;
        for (int i = 0; i < kAdds; ++i) {
            values.clear();
            entry(kRows + i, rng, values);
            rs->AddNew();
            for (int f = 0; f < 16; ++f) rs->Fields(f) = values[f];
            rs->Update();
        }
    }
    finish(state, kAdds);
}
BENCHMARK(BM_AddNewUpdate)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Raw_AddNewUpdate(benchmark::State& state) {
    auto& raw = rawDb();
    std::mt19937 rng(17);
    const QString sql = insertSql();
    for (auto _ : state) {
        raw.exec(QStringLiteral("BEGIN"));
        raw.insertRows(sql, kAdds, [&](int i, QVariantList& v) { entry(kRows + i, rng, v); });
        raw.exec(QStringLiteral("ROLLBACK"));
    }
    finish(state, kAdds);
}
BENCHMARK(BM_Raw_AddNewUpdate)->Unit(benchmark::kMillisecond)->Iterations(3);

// ---- the shipped MasterIndexQuery: open and show the last record

const QString kMasterOrder = QStringLiteral("Surname, Forename, Year, rowid");

void BM_MasterIndexQueryOpenLast(benchmark::State& state) {
    auto& db = masterIndexDb();
    for (auto _ : state) {
        auto rs = db.OpenRecordset(QStringLiteral("MasterIndexQuery"), dao::dbOpenDynaset);
        rs->MoveLast();
        readAll(*rs);
    }
    finish(state, 1);
}
BENCHMARK(BM_MasterIndexQueryOpenLast)->Unit(benchmark::kMillisecond);

void BM_Raw_MasterIndexQueryOpenLast(benchmark::State& state) {
    auto& raw = rawDb();
    for (auto _ : state) {
        const auto keys = raw.keys(QStringLiteral("SELECT rowid FROM MasterIndex ORDER BY ") + kMasterOrder);
        benchmark::DoNotOptimize(raw.readRows(kRowById, keys.back()));
    }
    finish(state, 1);
}
BENCHMARK(BM_Raw_MasterIndexQueryOpenLast)->Unit(benchmark::kMillisecond);

// ---- FindFirst on MasterIndexQuery: the first on a freshly opened recordset, then later ones

QString findCriteria(int key) { return QStringLiteral("Uniquekey = %1 and Tag = 'Mother'").arg(key); }

void BM_MasterIndexQueryFirstFind(benchmark::State& state) {
    auto& db = masterIndexDb();
    std::mt19937 rng(19);
    for (auto _ : state) {
        auto rs = db.OpenRecordset(QStringLiteral("MasterIndexQuery"), dao::dbOpenDynaset);
        rs->FindFirst(findCriteria(static_cast<int>(rng() % (kRows / 2))));
        if (rs->NoMatch()) state.SkipWithError("no match");
        readAll(*rs);
    }
    finish(state, 1);
}
BENCHMARK(BM_MasterIndexQueryFirstFind)->Unit(benchmark::kMicrosecond);

void BM_MasterIndexQueryLaterFind(benchmark::State& state) {
    auto rs = masterIndexDb().OpenRecordset(QStringLiteral("MasterIndexQuery"), dao::dbOpenDynaset);
    rs->FindFirst(findCriteria(1));
    std::mt19937 rng(23);
    for (auto _ : state) {
        rs->FindFirst(findCriteria(static_cast<int>(rng() % (kRows / 2))));
        if (rs->NoMatch()) state.SkipWithError("no match");
        readAll(*rs);
    }
    finish(state, 1);
}
BENCHMARK(BM_MasterIndexQueryLaterFind)->Unit(benchmark::kMicrosecond);

// The first FindFirst after MoveLast, which holds every id of the query in its order: the open and
// the move are not timed. Its twin is the same find as the others'.
void BM_MasterIndexQueryFindAfterMoveLast(benchmark::State& state) {
    auto& db = masterIndexDb();
    std::mt19937 rng(29);
    for (auto _ : state) {
        state.PauseTiming();
        auto rs = db.OpenRecordset(QStringLiteral("MasterIndexQuery"), dao::dbOpenDynaset);
        rs->MoveLast();
        state.ResumeTiming();
        rs->FindFirst(findCriteria(static_cast<int>(rng() % (kRows / 2))));
        if (rs->NoMatch()) state.SkipWithError("no match");
        readAll(*rs);
        benchmark::DoNotOptimize(rs->AbsolutePosition());
        state.PauseTiming();
        rs.reset();
        state.ResumeTiming();
    }
    finish(state, 1);
}
BENCHMARK(BM_MasterIndexQueryFindAfterMoveLast)->Unit(benchmark::kMicrosecond)->Iterations(20);

// The twin of these: the first match in the query's order, then its row.
qint64 rawFind(bench::RawDatabase& raw, int key) {
    const qint64 rowid = raw.firstKey(QStringLiteral("SELECT rowid FROM MasterIndex WHERE Uniquekey = %1 AND Tag = 'Mother' ORDER BY %2 LIMIT 1")
                                          .arg(key)
                                          .arg(kMasterOrder));
    if (rowid >= 0) benchmark::DoNotOptimize(raw.readRows(kRowById, rowid));
    return rowid;
}

void BM_Raw_MasterIndexQueryFind(benchmark::State& state) {
    auto& raw = rawDb();
    std::mt19937 rng(19);
    for (auto _ : state) {
        if (rawFind(raw, static_cast<int>(rng() % (kRows / 2))) < 0) state.SkipWithError("no match");
    }
    finish(state, 1);
}
BENCHMARK(BM_Raw_MasterIndexQueryFind)->Unit(benchmark::kMicrosecond);

// The twin of the find after MoveLast: the same find right after every id of the query has been
// read in its order on the same connection (not timed), as MoveLast reads them. That read leaves
// SQLite's page cache holding the pages of the order's index rather than those the find needs,
// for the twin as for the layer.
void BM_Raw_MasterIndexQueryFindAfterAllKeys(benchmark::State& state) {
    auto& raw = rawDb();
    std::mt19937 rng(29);
    for (auto _ : state) {
        state.PauseTiming();
        auto keys = std::make_unique<std::vector<qint64>>(raw.keys(QStringLiteral("SELECT rowid FROM MasterIndex ORDER BY ") + kMasterOrder));
        state.ResumeTiming();
        if (rawFind(raw, static_cast<int>(rng() % (kRows / 2))) < 0) state.SkipWithError("no match");
        state.PauseTiming();
        keys.reset();
        state.ResumeTiming();
    }
    finish(state, 1);
}
BENCHMARK(BM_Raw_MasterIndexQueryFindAfterAllKeys)->Unit(benchmark::kMicrosecond)->Iterations(20);

// ---- open a table of 100,000 records and find one key in it, 10,000 times

void BM_OpenTableFindOneKey(benchmark::State& state) {
    auto db = dao::OpenDatabase(certificatesFile());
    std::mt19937 rng(29);
    for (auto _ : state) {
        for (int i = 0; i < kFinds; ++i) {
            auto rs = db->OpenRecordset(QStringLiteral("BirthCertificate"), dao::dbOpenDynaset);
            rs->FindFirst(QStringLiteral("Uniquekey = %1").arg(1 + rng() % kTableRows));
            if (rs->NoMatch()) state.SkipWithError("no match");
            benchmark::DoNotOptimize(rs->Fields(QStringLiteral("Surname")).Value());
        }
    }
    finish(state, kFinds);
}
BENCHMARK(BM_OpenTableFindOneKey)->Unit(benchmark::kMillisecond);

void BM_Raw_OpenTableFindOneKey(benchmark::State& state) {
    bench::RawDatabase raw(certificatesFile());
    std::mt19937 rng(29);
    for (auto _ : state) {
        for (int i = 0; i < kFinds; ++i) {
            const qint64 rowid = raw.firstKey(QStringLiteral("SELECT rowid FROM BirthCertificate WHERE Uniquekey = %1").arg(1 + rng() % kTableRows));
            if (rowid < 0) state.SkipWithError("no match");
            benchmark::DoNotOptimize(raw.readRows(QStringLiteral("SELECT * FROM BirthCertificate WHERE rowid = ?1"), rowid));
        }
    }
    finish(state, kFinds);
}
BENCHMARK(BM_Raw_OpenTableFindOneKey)->Unit(benchmark::kMillisecond);

}  // namespace
