// The import window's Import Now on generated files (TALLYHOLD_IMPORT_ROWS sets another size):
//   - census: a 100,000-row CSV in Windows-1252 with accents, apostrophes, ages and notes, mapped
//     onto the 1851 census table (C5). Twin: raw SQLite parsing the same file and inserting the
//     same rows (names formatted, birth year, flag, key) with one prepared statement in one
//     transaction.
//   - census then check: the same file through the general record window's File "Import", then the
//     step after it (the imported rows found and each written again with its master-index entries).
//   - VRI: a 20,000-record British Isles christening file read by the VRI reader into its table.
//   - large text files chosen in the import window: one with a field of hundreds of megabytes
//     (refused as soon as it passes the limit) and one of 1,500,000 rows (read a block at a time).
// Memory: peak resident size after the run, for both; of the benchmark alone for the large files.

#include "BenchSupport.h"
#include "ShownWindow.h"
#include "ModuleBench.h"
#include "QuietDialogs.h"
#include "RawSqliteTwin.h"
#include "basemaker/Fixture.h"
#include "core/TallosMod.h"
#include "dao/Field.h"
#include "dao/Recordset.h"
#include "dao/Workspace.h"
#include "datactl/DataControl.h"
#include "exchange/import/frmimport.h"
#include "records/frmGrid.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <memory>

namespace {

int censusRows() {
    const int n = qEnvironmentVariableIntValue("TALLYHOLD_IMPORT_ROWS");
    return n > 0 ? n : 100000;
}
int vriRecords() { return censusRows() / 5; }

const char* const kGiven[] = {"se\xE1n", "\xE9lise", "zo\xEB", "fran\xE7ois", "ann", "j\xFCrgen", "siobh\xE1n", "jos\xE9"};
const char* const kSurname[] = {"O'Brien", "\xC9vrard", "M\xFCller", "Cole", "N\xFA\xF1\x65z", "Smith", "D'Arcy", "Jones"};
const char* const kPlace[] = {"Cork", "Li\xE8ge", "Saint-\xC9tienne", "Bergen", "York"};

// The census file, made once per process: Surname, Forename, Ageformale, Whereborn, Notes.
QString censusFile() {
    int i = 0;
    return bench::generatedFile(QStringLiteral("import/census.csv"), [&](QByteArray& out) {
        if (i == 0) out += "Surname,Forename,Ageformale,Whereborn,Notes\r\n";
        out += kSurname[i % 8];
        out += ',';
        out += kGiven[i % 7];
        out += ',';
        out += QByteArray::number(i % 90 + 1);
        out += ',';
        out += kPlace[i % 5];
        out += ',';
        if (i % 4 == 0) out += "\"Lodger, from the parish's register\"";
        out += "\r\n";
        return ++i < censusRows();
    });
}

QString vriFile() {
    int i = 0;
    return bench::generatedFile(QStringLiteral("import/vri.txt"), [&](QByteArray& out) {
        out += QByteArray(kSurname[i % 8]).toUpper() + ", " + kGiven[i % 8] + "\r\n";
        out += "Gender:\tMale\r\nChristening\r\nChristening Date:\t03 APR " + QByteArray::number(1800 + i % 90) + "\r\n";
        out += "Father:\tThomas\r\nMother:\tAnn\r\nRecorded in:\tSt Finbarr, Cork, Ireland\r\n";
        return ++i < vriRecords();
    });
}

using Installed = bench::InstalledFileDialogs;

// A fresh data folder (named name) whose module is on the record type code, with every file dialog
// answering file: where the import window starts.
struct ImportScene {
    QString folder;
    std::unique_ptr<core::TallosMod> mod;
    Installed handler;
    ImportScene(const QString& name, const QString& code, const QString& file)
        : folder(bench::freshDataFolder(name)), mod(bench::openModuleOn(folder, code)) {
        handler.dialogs->path = file;
    }
};

long tableCount(const QString& folder, const QString& db, const QString& table) {
    auto d = dao::OpenDatabase(folder + db);
    return d->OpenRecordset(QStringLiteral("Select Count(*) from [") + table + QLatin1Char(']'), dao::dbOpenSnapshot)->Fields(0).Value().toLongLong();
}

void BM_ImportCensusCsv(benchmark::State& state) {
    bench::application();
    const QString file = censusFile();
    for (auto _ : state) {
        state.PauseTiming();
        ImportScene scene(QStringLiteral("import_ours"), QStringLiteral("C5"), file);
        exchange::frmimport window(*scene.mod);
        window.lstTypes_Click(13);   // the mapping: every column is named like its field
        window.cmdRETRY_Click();
        state.ResumeTiming();
        window.cmdIMPORT_Click();
        state.PauseTiming();
        if (tableCount(scene.folder, QStringLiteral("Gencensus.mdb"), QStringLiteral("1851")) != censusRows())
            state.SkipWithError("not every row was imported");
        state.ResumeTiming();
    }
    state.counters["rows"] = censusRows();
    state.counters["peak_rss_MB"] = bench::peakRssMegabytes();
}
BENCHMARK(BM_ImportCensusCsv)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// The same import through the general record window's File "Import", and the step after it: the
// imported rows found among the window's records and each written again with its master-index
// entries (the index check over them). Times: the whole; import_s and check_s its two halves.
void BM_ImportCensusCsvThenCheck(benchmark::State& state) {
    bench::application();
    const QString file = censusFile();
    double importSeconds = 0;
    double checkSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ImportScene scene(QStringLiteral("import_check"), QStringLiteral("C5"), file);
        auto grid = bench::showWindow<records::frmGrid>(*scene.mod);
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        {
            exchange::frmimport window(*scene.mod);
            window.lstTypes_Click(13);
            window.cmdRETRY_Click();
            window.cmdIMPORT_Click();
            grid->recordsImported(window.importedKeys());
        }
        grid->Data1()->Refresh();
        importSeconds += clock.restart() / 1000.0;
        grid->Check_imported();
        checkSeconds += clock.elapsed() / 1000.0;
        state.PauseTiming();
        grid->close();
        bench::RawDatabase master(scene.folder + QStringLiteral("Ruravar.mdb"));
        if (master.run(QStringLiteral("SELECT count(DISTINCT Uniquekey) FROM MasterIndex WHERE Formcode = 'C5'"), {}).value(0).toInt() !=
            censusRows())
            state.SkipWithError("not every imported row got its entries");
        state.ResumeTiming();
    }
    state.counters["rows"] = censusRows();
    state.counters["import_s"] = benchmark::Counter(importSeconds, benchmark::Counter::kAvgIterations);
    state.counters["check_s"] = benchmark::Counter(checkSeconds, benchmark::Counter::kAvgIterations);
    state.counters["peak_rss_MB"] = bench::peakRssMegabytes();
}
BENCHMARK(BM_ImportCensusCsvThenCheck)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// The twin: the same file parsed by hand (quotes, Windows-1252) and the same rows inserted.
QString cp1252(const QByteArray& bytes) {
    static const char16_t high[32] = {0x20AC, 0x81,   0x201A, 0x192,  0x201E, 0x2026, 0x2020, 0x2021, 0x2C6,  0x2030, 0x160,
                                      0x2039, 0x152,  0x8D,   0x17D,  0x8F,   0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                      0x2013, 0x2014, 0x2DC,  0x2122, 0x161,  0x203A, 0x153,  0x9D,   0x17E,  0x178};
    QString s;
    s.reserve(bytes.size());
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        s += b >= 0x80 && b < 0xA0 ? QChar(high[b - 0x80]) : QChar(b);
    }
    return s;
}

QStringList splitCsv(const QByteArray& line) {
    QStringList out;
    QByteArray field;
    bool quoted = false;
    for (int i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') field += '"', ++i;
            else if (c == '"') quoted = false;
            else field += c;
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            out << cp1252(field);
            field.clear();
        } else {
            field += c;
        }
    }
    out << cp1252(field);
    return out;
}

QString capitalised(const QString& words) {
    QString s = words;
    for (int i = 0; i < s.size(); ++i)
        if (i == 0 || s[i - 1] == QLatin1Char(' ')) s[i] = s[i].toUpper();
    return s;
}

void BM_ImportCensusCsvRawSqlite(benchmark::State& state) {
    bench::application();
    const QString file = censusFile();
    for (auto _ : state) {
        state.PauseTiming();
        const QString folder = bench::freshDataFolder(QStringLiteral("import_twin"));
        state.ResumeTiming();
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly)) qFatal("cannot read %s", qPrintable(file));
        const QList<QByteArray> lines = f.readAll().split('\n');
        bench::RawDatabase db(folder + QStringLiteral("Gencensus.mdb"));
        db.exec(QStringLiteral("BEGIN"));
        const int n = static_cast<int>(lines.size()) - 2;   // the header and the empty end
        db.insertRows(QStringLiteral("INSERT INTO [1851] (Uniquekey, Surname, Forename, Fullname, Ageformale, CalculatedBirthYear, "
                                     "Whereborn, Notes, Flag) VALUES (?,?,?,?,?,?,?,?,?)"),
                      n, [&](int i, QVariantList& v) {
                          QByteArray line = lines[i + 1];
                          if (line.endsWith('\r')) line.chop(1);
                          const QStringList c = splitCsv(line);
                          const QString surname = c.value(0).trimmed();
                          const QString forename = c.value(1).trimmed();
                          const QString age = c.value(2).trimmed();
                          const QString notes = c.value(4).trimmed();
                          v << qint64(i + 1) << surname << forename << capitalised(forename) + QLatin1Char(' ') + surname.toUpper() << age
                            << qint64(1851 - age.toInt()) << c.value(3).trimmed() << notes
                            << (notes.isEmpty() ? QString() : QStringLiteral("X"));
                      });
        db.exec(QStringLiteral("COMMIT"));
    }
    state.counters["rows"] = censusRows();
    state.counters["peak_rss_MB"] = bench::peakRssMegabytes();
}
BENCHMARK(BM_ImportCensusCsvRawSqlite)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_ImportVriText(benchmark::State& state) {
    bench::application();
    const QString file = vriFile();
    for (auto _ : state) {
        state.PauseTiming();
        ImportScene scene(QStringLiteral("import_vri"), QStringLiteral("VF"), file);
        exchange::frmimport window(*scene.mod);
        window.lstTypes_Click(15);
        state.ResumeTiming();
        window.cmdIMPORT_Click();
        state.PauseTiming();
        if (tableCount(scene.folder, QStringLiteral("GenIGI.mdb"), QStringLiteral("VRIBICHRBRTH")) != vriRecords())
            state.SkipWithError("not every record was imported");
        state.ResumeTiming();
    }
    state.counters["records"] = vriRecords();
    state.counters["peak_rss_MB"] = bench::peakRssMegabytes();
}
BENCHMARK(BM_ImportVriText)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// Choosing a large text file in the import window (Text (CSV), type 13). The file of one long field
// (a header, then one row whose second field is TALLYHOLD_LONG_FIELD_MB megabytes of words, 300 by
// default) is refused with its box as soon as the field passes the longest a field can be; the
// counter read_MB says how much of the file was read by then. The large file (1,500,000 census
// rows, about 60 MB) is read: scanned and its rows counted as the choice does, then every row's
// fields read through the window's source as Import Now reads them. Both report the peak resident
// memory of the benchmark alone (peak_rss_MB) and the file's size.
qint64 bytesReadSoFar() {
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : io.readAll().split('\n'))
        if (line.startsWith("rchar: ")) return line.mid(7).toLongLong();
    return 0;
}

void BM_ChooseTextWithOneLongField(benchmark::State& state) {
    bench::application();
    const int mb = bench::sized(qEnvironmentVariableIntValue("TALLYHOLD_LONG_FIELD_MB") > 0 ? qEnvironmentVariableIntValue("TALLYHOLD_LONG_FIELD_MB") : 300);
    qint64 written = 0;
    const QString file = bench::generatedFile(QStringLiteral("import/longfield.csv"), [&](QByteArray& out) {
        if (written == 0) out += "Surname,Notes\r\nSmith,\"";
        const QByteArray words = QByteArray("a long note of the parish, ").repeated(1024);
        out += words;
        written += words.size();
        if (written < qint64(mb) << 20) return true;
        out += "\"\r\n";
        return false;
    });
    QString refusal;
    double readMb = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ImportScene scene(QStringLiteral("import_long"), QStringLiteral("C5"), file);
        scene.handler.dialogs->choose = [&](const ui::MessageRequest& r) {
            refusal = r.prompt;
            return ui::Answer::OK;
        };
        exchange::frmimport window(*scene.mod);
        bench::resetPeakRss();
        const qint64 before = bytesReadSoFar();
        state.ResumeTiming();
        window.lstTypes_Click(13);
        state.PauseTiming();
        readMb = static_cast<double>(bytesReadSoFar() - before) / (1 << 20);
        if (!refusal.contains(QStringLiteral("longer than the 65535 characters a field can hold"))) state.SkipWithError("the long field was not refused");
        state.ResumeTiming();
    }
    state.counters["file_MB"] = static_cast<double>(QFileInfo(file).size()) / (1 << 20);
    state.counters["read_MB"] = readMb;
    state.counters["peak_rss_MB"] = bench::peakRssSinceResetMegabytes();
}
BENCHMARK(BM_ChooseTextWithOneLongField)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_ChooseAndReadLargeText(benchmark::State& state) {
    bench::application();
    const int rows = bench::sized(1'500'000);
    int i = 0;
    const QString file = bench::generatedFile(QStringLiteral("import/large.csv"), [&](QByteArray& out) {
        if (i == 0) out += "Surname,Forename,Ageformale,Whereborn,Notes\r\n";
        out += kSurname[i % 8] + QByteArray::number(i) + ',' + kGiven[i % 7] + ',' + QByteArray::number(i % 90 + 1) + ',' + kPlace[i % 5] + ',';
        if (i % 4 == 0) out += "\"Lodger, from the parish's register\"";
        out += "\r\n";
        return ++i < rows;
    });
    long read = 0;
    double chooseSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ImportScene scene(QStringLiteral("import_large"), QStringLiteral("C5"), file);
        exchange::frmimport window(*scene.mod);
        bench::resetPeakRss();
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        window.lstTypes_Click(13);
        chooseSeconds = clock.elapsed() / 1000.0;
        auto* data = window.findChild<datactl::DataControl*>(QStringLiteral("Data1"));
        dao::Recordset* rs = data ? data->Recordset() : nullptr;
        read = 0;
        if (rs) {
            for (rs->MoveFirst(); !rs->isEOF(); rs->MoveNext()) {
                for (int f = 0; f < rs->Fields().Count(); ++f) benchmark::DoNotOptimize(rs->Fields(f).Value());
                ++read;
            }
        }
    }
    if (read != rows) state.SkipWithError("not every row was read");
    state.counters["rows"] = rows;
    state.counters["choose_s"] = chooseSeconds;
    state.counters["file_MB"] = static_cast<double>(QFileInfo(file).size()) / (1 << 20);
    state.counters["peak_rss_MB"] = bench::peakRssSinceResetMegabytes();
}
BENCHMARK(BM_ChooseAndReadLargeText)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace
