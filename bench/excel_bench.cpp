// SELECT ... INTO a spreadsheet: 100,000 rows of a generated table written to a new .xlsx through
// the engine, beside a twin that reads the same rows with raw SQLite and hands them to libxlsxwriter
// directly. Both write the same cells (text, numbers, truth values, dates with their format and
// dates before 1900 as text), in libxlsxwriter's constant-memory mode, into a temporary file that
// is synced and renamed into place, as the engine's writer does. The table (Surname, Forename,
// Place, Born, Age, Weight, Alive, Notes; a fifth of the notes Null) is generated once per process
// with a fixed seed in a scratch folder.

#include "BenchSupport.h"
#include "RawSqliteTwin.h"
#include "dao/Database.h"
#include "dao/Workspace.h"
#include "dao/foreign/SelectInto.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <xlsxwriter.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <random>

namespace {

const int kRows = bench::sized(100'000);
// Both benchmarks run this query, and the twin reads its columns by position in this order: 0
// Surname, 1 Forename, 2 Place, 3 Born, 4 Age, 5 Weight, 6 Alive, 7 Notes.
const char* const kSelect = "Select Surname, Forename, Place, Born, Age, Weight, Alive, Notes From People";

QString databasePath() { return bench::scratchFolder() + QStringLiteral("excel/People.mdb"); }

// The generated table, made at the first call.
dao::Database& peopleDb() {
    // The lambda runs only on the first call, so the table is generated once per process and every
    // later call returns the same open database.
    static std::unique_ptr<dao::Database> db = [] {
        QDir(bench::scratchFolder()).mkpath(QStringLiteral("excel"));
        auto made = dao::CreateDatabase(databasePath());
        made->Execute(QStringLiteral("Create Table People (Surname Text(50), Forename Text(50), Place Text(50), Born Date, Age Long, "
                                     "Weight Double, Alive YesNo, Notes Memo)"));
        // The engine's handle is released before the raw connection fills the table, and the file
        // is opened again through the engine at the end.
        made.reset();
        {
            bench::RawDatabase raw(databasePath());
            std::mt19937 rng(39);
            static const char* const kNames[] = {"Ashby", "O'Brien", "Évrard", "Clarke", "Dalley", "Everett", "Fairfax", "Gilbert"};
            static const char* const kForenames[] = {"John", "Mary", "William", "Elizabeth", "Thomas", "Ann", "James", "Sarah"};
            static const char* const kPlaces[] = {"Canterbury", "Colchester", "Guildford", "York", "Lancaster", "Exeter"};
            // One transaction around all inserts, committed only after the Null notes are set.
            raw.exec(QStringLiteral("BEGIN"));
            raw.insertRows(QStringLiteral("INSERT INTO People (Surname, Forename, Place, Born, Age, Weight, Alive, Notes) "
                                          "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)"), kRows, [&](int, QVariantList& v) {
                char born[32];
                // Years run 1837 to 1911, so some dates fall before 1900 and take the text path in
                // the twin. Days stop at 28, so every month is valid, and the time is always
                // midnight.
                std::snprintf(born, sizeof born, "%04u-%02u-%02u 00:00:00", static_cast<unsigned>(1837 + rng() % 75),
                              static_cast<unsigned>(1 + rng() % 12), static_cast<unsigned>(1 + rng() % 28));
                v << QString::fromUtf8(kNames[rng() % 8]) << QString::fromLatin1(kForenames[rng() % 8])
                  << QString::fromLatin1(kPlaces[rng() % 6]) << QString::fromLatin1(born) << static_cast<int>(rng() % 90)
                  << QString::number((rng() % 10000) / 100.0) << static_cast<int>(rng() % 2 ? -1 : 0)
                  << QStringLiteral("Baptised at the parish church; witnesses named in the register. ").repeated(1 + rng() % 3);
            });
            // Rows whose rowid is a multiple of 5 lose their notes, which is the fifth that are
            // Null.
            raw.exec(QStringLiteral("UPDATE People SET Notes = NULL WHERE rowid % 5 = 0"));
            raw.exec(QStringLiteral("COMMIT"));
        }
        return dao::OpenDatabase(databasePath());
    }();
    return *db;
}

QString outputFolder() {
    const QString folder = bench::scratchFolder() + QStringLiteral("excel/out/");
    // This runs on each call, including inside the timed loops, so the folder exists even after a
    // cleanup.
    QDir().mkpath(folder);
    return folder;
}

qint64 fileSize(const QString& path) { return QFileInfo(path).size(); }

void BM_SelectIntoXlsx(benchmark::State& state) {
    dao::Database& db = peopleDb();
    qint64 bytes = 0;
    for (auto _ : state) {
        // The engine is given a .xls name, and the file it leaves is that name with an x appended,
        // which is the path measured and removed below.
        const QString location = outputFolder() + QStringLiteral("ours.xls");
        const long rows = dao::foreign::selectInto(db, QString::fromLatin1(kSelect), {QStringLiteral("Excel 8.0"), location, QStringLiteral("People")});
        benchmark::DoNotOptimize(rows);
        // Measuring and removing the output is kept out of the timing. bytes keeps only the last
        // iteration's size.
        state.PauseTiming();
        bytes = fileSize(location + QLatin1Char('x'));
        QFile::remove(location + QLatin1Char('x'));
        state.ResumeTiming();
    }
    state.counters["file_MB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
    state.counters["peak_rss_MB"] = bench::peakRssMegabytes();
}
// A fixed count of five, since each iteration writes every row of the table.
BENCHMARK(BM_SelectIntoXlsx)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same rows with raw SQLite and libxlsxwriter, nothing in between.
void BM_SelectIntoXlsxTwin(benchmark::State& state) {
    // Called only for its side effect, so the table exists before the raw connection opens the
    // file.
    peopleDb();
    bench::RawDatabase raw(databasePath());
    qint64 bytes = 0;
    for (auto _ : state) {
        const QString target = outputFolder() + QStringLiteral("twin.xlsx");
        const QString temp = target + QStringLiteral(".tmp");
        lxw_workbook_options options{};
        // Constant-memory mode writes rows in order as they arrive, which matches the single
        // forward pass below.
        options.constant_memory = LXW_TRUE;
        const QByteArray tempName = QFile::encodeName(temp);
        lxw_workbook* book = workbook_new_opt(tempName.constData(), &options);
        lxw_worksheet* ws = workbook_add_worksheet(book, "People");
        lxw_format* dateFormat = workbook_add_format(book);
        format_set_num_format(dateFormat, "dd/mm/yyyy");
        lxw_format* dateTimeFormat = workbook_add_format(book);
        format_set_num_format(dateTimeFormat, "dd/mm/yyyy hh:mm:ss");
        const char* const names[] = {"Surname", "Forename", "Place", "Born", "Age", "Weight", "Alive", "Notes"};
        // The header is row 0. Data starts at row 1 because row is incremented before each write.
        for (lxw_col_t c = 0; c < 8; ++c) worksheet_write_string(ws, 0, c, names[c], nullptr);
        lxw_row_t row = 0;
        raw.eachRow(QString::fromLatin1(kSelect), [&](const bench::RawRow& r) {
            ++row;
            // Text columns by their position in kSelect. A Null leaves the cell empty.
            for (lxw_col_t c : {0, 1, 2, 7})
                if (!r.isNull(c)) worksheet_write_string(ws, row, c, r.text(c), nullptr);
            if (!r.isNull(3)) {
                // dt is zeroed first, so any field that sscanf does not parse stays 0.
                lxw_datetime dt{};
                std::sscanf(r.text(3), "%d-%d-%d %d:%d:%lf", &dt.year, &dt.month, &dt.day, &dt.hour, &dt.min, &dt.sec);
                const bool timed = dt.hour || dt.min || dt.sec != 0;
                // Dates before 1900 are written as day/month/year text instead, so 1851-03-07
                // becomes "07/03/1851".
                if (dt.year >= 1900) {
                    worksheet_write_datetime(ws, row, 3, &dt, timed ? dateTimeFormat : dateFormat);
                } else {
                    char text[32];
                    std::snprintf(text, sizeof text, "%02d/%02d/%04d", dt.day, dt.month, dt.year);
                    worksheet_write_string(ws, row, 3, text, nullptr);
                }
            }
            if (!r.isNull(4)) worksheet_write_number(ws, row, 4, static_cast<double>(r.integer(4)), nullptr);
            if (!r.isNull(5)) worksheet_write_number(ws, row, 5, r.real(5), nullptr);
            if (!r.isNull(6)) worksheet_write_boolean(ws, row, 6, r.integer(6) != 0, nullptr);
        });
        workbook_close(book);
        // The temporary file is synced before the rename makes it visible under the target name.
        // The directory is synced afterwards so the rename itself is durable.
        const int fd = ::open(tempName.constData(), O_RDONLY);
        ::fsync(fd);
        ::close(fd);
        std::rename(tempName.constData(), QFile::encodeName(target).constData());
        const int dir = ::open(QFile::encodeName(outputFolder()).constData(), O_RDONLY | O_DIRECTORY);
        ::fsync(dir);
        ::close(dir);
        // row ends as the number of data rows written, the twin's counterpart to the engine's
        // returned count.
        benchmark::DoNotOptimize(row);
        state.PauseTiming();
        bytes = fileSize(target);
        QFile::remove(target);
        state.ResumeTiming();
    }
    state.counters["file_MB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
    state.counters["peak_rss_MB"] = bench::peakRssMegabytes();
}
BENCHMARK(BM_SelectIntoXlsxTwin)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
