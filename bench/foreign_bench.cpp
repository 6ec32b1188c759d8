// Other programs' files through the engine, each beside a twin that does the same work plainly:
//   - read: a generated 100,000-row delimited text file (eight fields, some quoted with commas and
//     line breaks, names in Windows-1252) opened through "Text;", a dynaset (and a snapshot) on it,
//     MoveLast, then every row walked from the first with all eight fields read. Twin: the file read
//     whole, split into lines and the lines into fields, every field decoded (the same decoding
//     class). The resident memory is sampled during the walk: the reader keeps only an index of row
//     offsets and maps the file, so it should stay flat.
//   - write: the same 100,000 rows, held in a table of the engine's own database, written to a new
//     delimited text file by selectInto (SELECT ... INTO "Text"). Twin: SQLite reads the table and
//     a plain writer quotes the fields and writes the file in UTF-8 with its byte-order mark.
//   - short rows: a delimited text file of 2 GB (TALLYHOLD_SHORT_ROWS_MB; 4 MB in the brief run)
//     of short rows of two fields ("Smith,34"), opened through the text back end and every row read
//     with its fields, and through the engine as the import reads it (a snapshot, MoveLast, every
//     row walked). What the reader keeps grows with the rows, not the bytes: peak_MB against file_MB
//     is the figure. Twin: the same file read the plain way, a block at a time, each line split at
//     its commas and every field decoded, nothing kept.
// The files are generated once per process in a scratch folder.

#include "BenchSupport.h"
#include "ForeignReadBench.h"
#include "RawSqliteTwin.h"
#include "dao/Database.h"
#include "dao/Recordset.h"
#include "dao/Workspace.h"
#include "dao/foreign/CsvTable.h"
#include "dao/foreign/SelectInto.h"
#include "dao/foreign/TextDecoder.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <cstdio>
#include <random>
#include <unistd.h>

namespace {

using dao::foreign::TextDecoder;

const int kRows = bench::sized(100'000);
constexpr int kFields = 8;

QString folder() {
    static const QString f = [] {
        const QString path = bench::scratchFolder() + QStringLiteral("foreign/");
        QDir().mkpath(path);
        return path;
    }();
    return f;
}

// The generated file: a row of names, then kRows rows.
const QString& csvFile() {
    static const QString path = [] {
        const QString p = folder() + QStringLiteral("people.csv");
        std::mt19937 rng(1851);
        static const char* const kSurnames[] = {"Smith", "O'Brien", "\xC9vrard", "Jones", "Brown", "M\xFCller", "Taylor", "Walker"};
        static const char* const kPlaces[] = {"Leeds", "Cork", "Bath", "Paris", "York", "Ely"};
        QByteArray out = "Surname,Forename,Year,Place,County,Ref,Note,Age\r\n";
        for (int i = 0; i < kRows; ++i) {
            out += kSurnames[rng() % 8];
            out += ",Given" + QByteArray::number(static_cast<int>(rng() % 97)) + ',' + QByteArray::number(1837 + static_cast<int>(rng() % 75)) + ',';
            out += kPlaces[rng() % 6];
            out += ",KEN,0" + QByteArray::number(i) + ',';
            switch (rng() % 4) {
            case 0: out += "\"seen at \"\"the Crown\"\", Leeds\""; break;
            case 1: out += "\"two\r\nlines\""; break;
            case 2: break;
            default: out += "plain note"; break;
            }
            out += ',' + QByteArray::number(static_cast<int>(rng() % 90)) + "\r\n";
        }
        QFile f(p);
        if (!f.open(QIODevice::WriteOnly) || f.write(out) != out.size()) qFatal("cannot write %s", qPrintable(p));
        return p;
    }();
    return path;
}

// The engine's database holding the same rows as the text file, read through the text back end.
const QString& databaseFile() {
    static const QString path = [] {
        csvFile();
        const QString p = folder() + QStringLiteral("Rows.mdb");
        auto db = dao::CreateDatabase(p);
        db->Execute(QStringLiteral("Create Table People (Surname Text(50), Forename Text(50), Year Text(4), Place Text(50), "
                                   "County Text(3), Ref Text(10), Note Memo, Age Long)"));
        auto text = dao::OpenDatabase(folder(), false, true, QStringLiteral("Text;"));
        auto rs = text->OpenRecordset(QStringLiteral("people.csv"), dao::dbOpenSnapshot);
        dao::Transaction transaction;
        for (; !rs->isEOF(); rs->MoveNext()) {
            QVariantList v;
            for (int i = 0; i < kFields; ++i) v << rs->Fields(i).Value();
            v[7] = v[7].toInt();
            db->Execute(QStringLiteral("Insert Into People Values (?, ?, ?, ?, ?, ?, ?, ?)"), v);
        }
        transaction.commit();
        return p;
    }();
    return path;
}

void walkEngine(benchmark::State& state, int type) {
    csvFile();
    double before = 0;
    double most = 0;
    for (auto _ : state) {
        before = bench::residentMegabytes();
        most = before;
        auto db = dao::OpenDatabase(folder(), false, true, QStringLiteral("Text;"));
        auto rs = db->OpenRecordset(QStringLiteral("people.csv"), type);
        rs->MoveLast();
        if (rs->RecordCount() != kRows) state.SkipWithError("wrong count");
        rs->MoveFirst();
        qint64 chars = 0;
        for (long n = 0; !rs->isEOF(); rs->MoveNext(), ++n) {
            for (int i = 0; i < kFields; ++i) chars += rs->Fields(i).Value().toString().size();
            if (n % 10'000 == 0) most = std::max(most, bench::residentMegabytes());
        }
        most = std::max(most, bench::residentMegabytes());
        benchmark::DoNotOptimize(chars);
    }
    state.counters["walk_growth_MB"] = most - before;
    state.counters["peak_MB"] = bench::peakRssMegabytes();
}

void BM_CsvRead_EngineDynaset(benchmark::State& state) { walkEngine(state, dao::dbOpenDynaset); }
void BM_CsvRead_EngineSnapshot(benchmark::State& state) { walkEngine(state, dao::dbOpenSnapshot); }

// The text back end alone, without the engine around it: the share of the reader in the figures above.
void BM_CsvRead_BackEndOnly(benchmark::State& state) {
    csvFile();
    for (auto _ : state) {
        auto table = dao::foreign::CsvTable::open(csvFile(), QStringLiteral("people.csv"));
        if (table->rowCount() != kRows) state.SkipWithError("wrong count");
        qint64 chars = 0;
        for (long r = 0; r < table->rowCount(); ++r)
            for (const QVariant& v : table->row(r)) chars += v.toString().size();
        benchmark::DoNotOptimize(chars);
    }
    state.counters["peak_MB"] = bench::peakRssMegabytes();
}

// The twin: the file read whole and split plainly, a quoted field kept whole.
void BM_CsvRead_PlainSplit(benchmark::State& state) {
    csvFile();
    double before = 0;
    double most = 0;
    for (auto _ : state) {
        before = bench::residentMegabytes();
        QFile f(csvFile());
        if (!f.open(QIODevice::ReadOnly)) state.SkipWithError("cannot open");
        const QByteArray bytes = f.readAll();
        std::vector<std::vector<QString>> rows;
        std::vector<QString> fields;
        QByteArray field;
        bool quoted = false;
        bool header = true;
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            const char c = bytes[i];
            if (quoted) {
                if (c == '"' && i + 1 < bytes.size() && bytes[i + 1] == '"') field += '"', ++i;
                else if (c == '"') quoted = false;
                else field += c;
            } else if (c == '"') {
                quoted = true;
            } else if (c == ',') {
                fields.push_back(TextDecoder::decode(field, TextDecoder::Encoding::Cp1252));
                field.clear();
            } else if (c == '\n') {
                fields.push_back(TextDecoder::decode(field, TextDecoder::Encoding::Cp1252));
                field.clear();
                if (!header) rows.push_back(std::move(fields));
                header = false;
                fields.clear();
            } else if (c != '\r') {
                field += c;
            }
        }
        if (rows.size() != static_cast<size_t>(kRows)) state.SkipWithError("wrong count");
        most = bench::residentMegabytes();
        qint64 chars = 0;
        for (const auto& row : rows)
            for (const QString& v : row) chars += v.size();
        benchmark::DoNotOptimize(chars);
    }
    state.counters["walk_growth_MB"] = most - before;
    state.counters["peak_MB"] = bench::peakRssMegabytes();
}

void BM_CsvWrite_SelectInto(benchmark::State& state) {
    databaseFile();
    auto db = dao::OpenDatabase(databaseFile());
    const QString out = folder() + QStringLiteral("out.csv");
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(out);
        state.ResumeTiming();
        const long rows = dao::foreign::selectInto(*db, QStringLiteral("Select * From People"), {QStringLiteral("Text"), folder(), QStringLiteral("out.csv")});
        if (rows != kRows) state.SkipWithError("wrong count");
    }
    state.counters["peak_MB"] = bench::peakRssMegabytes();
}

// The twin: SQLite reads the table, a plain writer quotes text and writes UTF-8 in blocks as
// the rows come, to a temporary file synced and renamed into place as ours is.
void BM_CsvWrite_SqlitePlainWriter(benchmark::State& state) {
    databaseFile();
    const QString out = folder() + QStringLiteral("twin.csv");
    for (auto _ : state) {
        bench::RawDatabase db(databaseFile());
        QStringList names;
        QFile f(out + QStringLiteral(".tmp"));
        if (!f.open(QIODevice::WriteOnly)) state.SkipWithError("cannot write");
        QByteArray pending;
        QString line;
        const long rows = db.eachRow(QStringLiteral("SELECT * FROM People"), &names, [&](const QVariantList& row) {
            if (pending.isEmpty() && f.pos() == 0)
                pending = TextDecoder::byteOrderMark(TextDecoder::Encoding::Utf8) +
                          TextDecoder::encode(QLatin1Char('"') + names.join(QStringLiteral("\",\"")) + QStringLiteral("\"\r\n"), TextDecoder::Encoding::Utf8);
            bench::csvLine(row, line);
            pending += TextDecoder::encode(line, TextDecoder::Encoding::Utf8);
            if (pending.size() >= 64 * 1024) {
                f.write(pending);
                pending.clear();
            }
        });
        f.write(pending);
        f.flush();
        ::fsync(f.handle());
        f.close();
        std::rename(QFile::encodeName(f.fileName()).constData(), QFile::encodeName(out).constData());
        if (rows != kRows) state.SkipWithError("wrong count");
    }
    state.counters["peak_MB"] = bench::peakRssMegabytes();
}

// The file of short rows: a row of names, then rows of a surname and an age, 9.6 bytes a row.
qint64 shortRowsBytes() {
    if (!qEnvironmentVariableIsEmpty("TALLYHOLD_BENCH_BRIEF")) return qint64(4) << 20;
    const QByteArray mb = qgetenv("TALLYHOLD_SHORT_ROWS_MB");
    return (mb.isEmpty() ? 2048 : mb.toLongLong()) << 20;
}
const QString& shortRowsFile() {
    static const QString path = [] {
        static const char* const kSurnames[] = {"Smith", "Jones", "Brown", "Ward", "Cole"};
        qint64 left = shortRowsBytes();
        qint64 i = 0;
        bool names = true;
        return bench::generatedFile(QStringLiteral("foreign/short.csv"), [&](QByteArray& block) {
            if (names) {
                block += "Surname,Age\r\n";
                names = false;
            }
            while (block.size() < (1 << 20)) {
                const qsizetype before = block.size();
                block += kSurnames[i % 5];
                block += ',';
                block += QByteArray::number(10 + i % 90);
                block += "\r\n";
                ++i;
                left -= block.size() - before;
                if (left <= 0) return false;
            }
            return true;
        });
    }();
    return path;
}

void shortRowsCounters(benchmark::State& state, long rows) {
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["file_MB"] = static_cast<double>(QFileInfo(shortRowsFile()).size()) / (1 << 20);
    state.counters["peak_MB"] = bench::peakRssSinceResetMegabytes();
}

void BM_CsvShortRows_BackEnd(benchmark::State& state) {
    shortRowsFile();
    long rows = 0;
    for (auto _ : state) {
        bench::resetPeakRss();
        auto table = dao::foreign::CsvTable::open(shortRowsFile(), QStringLiteral("short.csv"));
        rows = table->rowCount();
        qint64 chars = 0;
        for (long r = 0; r < rows; ++r)
            for (const QVariant& v : table->row(r)) chars += v.toString().size();
        benchmark::DoNotOptimize(chars);
    }
    shortRowsCounters(state, rows);
}

void BM_CsvShortRows_Engine(benchmark::State& state) {
    shortRowsFile();
    long rows = 0;
    for (auto _ : state) {
        bench::resetPeakRss();
        auto db = dao::OpenDatabase(QFileInfo(shortRowsFile()).absolutePath(), false, true, QStringLiteral("Text;"));
        auto rs = db->OpenRecordset(QStringLiteral("short.csv"), dao::dbOpenSnapshot);
        rs->MoveLast();
        rows = rs->RecordCount();
        qint64 chars = 0;
        for (rs->MoveFirst(); !rs->isEOF(); rs->MoveNext())
            for (int i = 0; i < 2; ++i) chars += rs->Fields(i).Value().toString().size();
        benchmark::DoNotOptimize(chars);
    }
    shortRowsCounters(state, rows);
}

// The twin: the file read a block at a time, split into lines and the lines into fields, each field
// decoded by the same class, nothing kept (the file is plain: no quotes).
void BM_CsvShortRows_PlainRead(benchmark::State& state) {
    shortRowsFile();
    long rows = 0;
    for (auto _ : state) {
        bench::resetPeakRss();
        QFile f(shortRowsFile());
        if (!f.open(QIODevice::ReadOnly)) state.SkipWithError("cannot open");
        qint64 chars = 0;
        long lines = 0;
        QByteArray carry;
        for (;;) {
            QByteArray block = f.read(dao::foreign::CsvTable::kBlock);
            if (block.isEmpty()) break;
            block.prepend(carry);
            qsizetype start = 0;
            for (qsizetype nl; (nl = block.indexOf('\n', start)) >= 0; start = nl + 1) {
                qsizetype end = nl;
                if (end > start && block[end - 1] == '\r') --end;
                if (lines++ > 0)
                    for (const QByteArray& field : QByteArrayView(block).sliced(start, end - start).toByteArray().split(','))
                        chars += TextDecoder::decode(field, TextDecoder::Encoding::Utf8).size();
            }
            carry = block.mid(start);
        }
        rows = lines - 1;
        benchmark::DoNotOptimize(chars);
    }
    shortRowsCounters(state, rows);
}

BENCHMARK(BM_CsvShortRows_BackEnd)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Iterations(1);
BENCHMARK(BM_CsvShortRows_Engine)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Iterations(1);
BENCHMARK(BM_CsvShortRows_PlainRead)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Iterations(1);
BENCHMARK(BM_CsvRead_EngineDynaset)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_CsvRead_EngineSnapshot)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_CsvRead_BackEndOnly)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_CsvRead_PlainSplit)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_CsvWrite_SelectInto)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_CsvWrite_SqlitePlainWriter)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace
