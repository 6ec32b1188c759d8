// A Paradox table through the engine beside pxlib doing the same work, on a generated table of
// 100,000 people (surname, forename, birth date, age, weight, place; names in Windows-1252, a
// fifth of the ages Null), written once per process by pxlib itself with a fixed seed:
// - ours: open the folder with "Paradox 4.X;", open the table (dbOpenTable), MoveLast, then walk
//   every row from the first reading every field as text. The back end alone (ParadoxTable, every
//   row as values) is measured too.
// - twin: pxlib's own loop, PX_open_file and PX_retrieve_record for every record, each value made
//   what the engine hands out (text decoded from Windows-1252 by the same class, a day as a date and
//   time, whole numbers and doubles) and read as text the same way.

#include "BenchSupport.h"
#include "ForeignReadBench.h"
#include "dao/Constants.h"
#include "dao/Database.h"
#include "dao/Field.h"
#include "dao/Recordset.h"
#include "dao/Workspace.h"
#include "dao/foreign/ParadoxDatabase.h"
#include "dao/foreign/ParadoxLibrary.h"
#include "dao/foreign/TextDecoder.h"
#include "dao/DateValue.h"

#include <benchmark/benchmark.h>

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>

#include <cstring>
#include <random>

namespace {

using dao::foreign::TextDecoder;

const int kRows = bench::sized(100000);
constexpr long kJulianDayBeforeYear1 = 1721425;

QString tableFolder() { return bench::scratchFolder() + QStringLiteral("paradox"); }
QString tableFile() { return tableFolder() + QStringLiteral("/People.DB"); }

void makeData() {
    static const bool made = [] {
        QDir().mkpath(tableFolder());
        QFile::remove(tableFile());
        std::mt19937 rng(1901);
        static const char* const surnames[] = {"Smith", "O'Brien", "\xC9vrard", "Taylor", "Jones", "M\xFCller", "Brown", "Wilson"};
        static const char* const forenames[] = {"Mary", "John", "Ren\xE9", "Ann", "William", "Elizabeth", "Thomas", "Sarah"};
        dao::foreign::detail::ParadoxHandle h;
        pxdoc_t* px = h.doc;
        const struct {
            const char* name;
            char type;
            int length;
        } fields[] = {{"Surname", pxfAlpha, 30}, {"Forename", pxfAlpha, 30}, {"Born", pxfDate, 4},
                      {"Age", pxfShort, 2},      {"Weight", pxfNumber, 8},   {"Place", pxfAlpha, 40}};
        const int count = 6;
        auto* f = static_cast<pxfield_t*>(px->malloc(px, sizeof(pxfield_t) * count, "fields"));
        for (int i = 0; i < count; ++i) {
            f[i].px_fname = PX_strdup(px, fields[i].name);
            f[i].px_ftype = fields[i].type;
            f[i].px_flen = fields[i].length;
            f[i].px_fdc = 0;
        }
        if (PX_create_file(px, f, count, QFile::encodeName(tableFile()).constData(), pxfFileTypNonIndexDB) != 0) qFatal("cannot make the table");
        h.opened = true;
        PX_set_value(px, "codepage", 1252);
        for (int r = 0; r < kRows; ++r) {
            QByteArray surname = surnames[rng() % 8];
            QByteArray forename = forenames[rng() % 8];
            QByteArray place = "Parish " + QByteArray::number(static_cast<int>(rng() % 1000));
            pxval_t vals[6];
            pxval_t* ptrs[6];
            for (int i = 0; i < count; ++i) {
                std::memset(&vals[i], 0, sizeof(pxval_t));
                vals[i].type = fields[i].type;
                ptrs[i] = &vals[i];
            }
            vals[0].value.str.val = surname.data(), vals[0].value.str.len = static_cast<int>(surname.size());
            vals[1].value.str.val = forename.data(), vals[1].value.str.len = static_cast<int>(forename.size());
            vals[2].value.lval = static_cast<long>(QDate(1800, 1, 1).addDays(static_cast<qint64>(rng() % 50000)).toJulianDay() - kJulianDayBeforeYear1);
            if (rng() % 5) vals[3].value.lval = static_cast<long>(rng() % 100);
            else vals[3].isnull = 1;
            vals[4].value.dval = (rng() % 10000) / 100.0;
            vals[5].value.str.val = place.data(), vals[5].value.str.len = static_cast<int>(place.size());
            if (PX_insert_record(px, ptrs) < 0) qFatal("cannot insert");
        }
        return true;
    }();
    (void)made;
}

void BM_EngineReadParadox(benchmark::State& state) {
    makeData();
    bench::readTableThroughEngine(state, tableFolder(), QStringLiteral("Paradox 4.X;"), QStringLiteral("People"), kRows);
}

void BM_BackEndReadParadox(benchmark::State& state) {
    makeData();
    qint64 chars = 0;
    for (auto _ : state) {
        auto t = dao::foreign::ParadoxTable::open(tableFile(), QStringLiteral("People"));
        if (t->rowCount() != kRows) state.SkipWithError("wrong count");
        for (long r = 0; r < t->rowCount(); ++r)
            for (const QVariant& v : t->row(r)) chars += v.toString().size();
    }
    benchmark::DoNotOptimize(chars);
}

void BM_PxlibReadParadox(benchmark::State& state) {
    makeData();
    qint64 chars = 0;
    double grown = 0;
    for (auto _ : state) {
        const double before = bench::residentMegabytes();
        pxdoc_t* px = PX_new();
        if (!px || PX_open_file(px, QFile::encodeName(tableFile()).constData()) < 0) {
            state.SkipWithError("cannot open");
            break;
        }
        const int records = PX_get_num_records(px);
        const int fields = PX_get_num_fields(px);
        if (records != kRows) state.SkipWithError("wrong count");
        for (int r = 0; r < records; ++r) {
            pxval_t** values = PX_retrieve_record(px, r);
            if (!values) continue;
            for (int f = 0; f < fields; ++f) {
                pxval_t* v = values[f];
                QVariant value;
                if (!v->isnull) {
                    switch (v->type) {
                    case pxfAlpha:
                        value = TextDecoder::decode(QByteArray(v->value.str.val, v->value.str.len), TextDecoder::Encoding::Cp1252);
                        break;
                    case pxfDate: value = dao::dateValue(QDate::fromJulianDay(v->value.lval + kJulianDayBeforeYear1)); break;
                    case pxfShort: value = static_cast<int>(v->value.lval); break;
                    case pxfNumber: value = v->value.dval; break;
                    default: break;
                    }
                }
                chars += value.toString().size();
                if (v->type == pxfAlpha && v->value.str.val) px->free(px, v->value.str.val);
                px->free(px, v);
            }
            px->free(px, values);
        }
        PX_close(px);
        PX_delete(px);
        grown = std::max(grown, bench::residentMegabytes() - before);
    }
    benchmark::DoNotOptimize(chars);
    state.counters["rss_growth_MB"] = grown;
}

}  // namespace

BENCHMARK(BM_EngineReadParadox)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BackEndReadParadox)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PxlibReadParadox)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
