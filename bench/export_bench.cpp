// The export window's work on 100,000 generated rows of the births-index layout (Year, Quarter,
// names, the mother's names, district, volume, page; made once per process with a fixed seed), each
// beside a twin that reads the same rows with raw SQLite and writes them with the same library:
// - dBase IV, Text (CSV) and Excel 97: the target of the type's file kind (FileKind::exportTarget) and
//   the engine's SELECT ... INTO with the window's select list of six text columns. Twins: shapelib's
//   DBFWrite*, a plain CSV writer in UTF-8, libxlsxwriter in constant-memory mode; each into a
//   temporary file renamed into place.
// - FreeBMD (births): the window's record source and writeFreeBmd stepping its select. Twin: the same
//   select with the mother's names joined in SQLite, the lines made and encoded by hand and written
//   in large blocks to a temporary file renamed into place.

#include "BenchSupport.h"
#include "RawShapelibTwin.h"
#include "RawSqliteTwin.h"
#include "dao/Constants.h"
#include "dao/Database.h"
#include "dao/Recordset.h"
#include "dao/Workspace.h"
#include "dao/foreign/SelectInto.h"
#include "dao/foreign/SelectedRows.h"
#include "dao/foreign/TextDecoder.h"
#include "exchange/FreeBmd.h"
#include "exchange/kinds/FileKinds.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <xlsxwriter.h>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <random>

namespace {

using dao::foreign::TextDecoder;

const int kRows = bench::sized(100'000);
// The select list the window builds from its columns, and the same columns for the twins.
const QString kSelect = QStringLiteral("Select  Year,Surname,Forename,RegistrationDistrict,Volume,Page from BirthIndex ");
const QString kRawSelect = QStringLiteral("SELECT Year, Surname, Forename, RegistrationDistrict, Volume, Page FROM BirthIndex");
const QStringList kNames = {"Year", "Surname", "Forename", "RegistrationDistrict", "Volume", "Page"};
const QList<int> kWidths = {10, 50, 100, 100, 10, 10};

// The twins make their files as durable as ours: ours sync the new file, rename it over the old
// one and sync the folder.
void syncToDisk(const QString& path) {
    // Syncs the file and then its folder, so the rename made before the call reaches the disk as
    // well as the bytes. A path that fails to open is passed over without a report.
    for (const QString& p : {path, QFileInfo(path).absolutePath()}) {
        const int fd = ::open(QFile::encodeName(p).constData(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            ::fsync(fd);
            ::close(fd);
        }
    }
}

// The engine's database and the raw SQLite twins open this same file, so both sides read identical
// rows.
QString databasePath() { return bench::scratchFolder() + QStringLiteral("export/Gencivil.mdb"); }

// Makes the folder on every call, so a benchmark still runs after the scratch folder has been
// cleared.
QString outputFolder() {
    const QString folder = bench::scratchFolder() + QStringLiteral("export/out/");
    QDir().mkpath(folder);
    return folder;
}

// Built once per process by the static initialiser, so every benchmark after the first finds the
// table already filled.
dao::Database& birthsDb() {
    static std::unique_ptr<dao::Database> db = [] {
        QDir(bench::scratchFolder()).mkpath(QStringLiteral("export"));
        auto made = dao::CreateDatabase(databasePath());
        made->Execute(QStringLiteral("Create Table BirthIndex (Uniquekey Long, Year Text(10), Quarter Short, Surname Text(50), Forename Text(100), "
                                     "MotherForename Text(100), MotherMaidenname Text(50), RegistrationDistrict Text(100), Volume Text(10), "
                                     "Page Text(10), Notes Memo)"));
        // Closes the engine's handle before raw SQLite writes to the same file, so the two never
        // hold it open at once.
        made.reset();
        bench::RawDatabase raw(databasePath());
        // A fixed seed gives the same rows in every process. Since C++17 the chained << operands
        // are evaluated left to right, so the rng() draws also keep their order.
        std::mt19937 rng(1911);
        static const char* const kSurnames[] = {"Ashby", "O'Brien", "Évrard", "Clarke", "Dalley", "Everett", "Fairfax", "Gilbert"};
        static const char* const kForenames[] = {"John", "Mary", "William", "Elizabeth", "Thomas", "Ann", "James", "Sarah"};
        static const char* const kDistricts[] = {"Canterbury", "Colchester", "Guildford", "York", "Lancaster", "Exeter"};
        raw.exec(QStringLiteral("BEGIN"));
        raw.insertRows(QStringLiteral("INSERT INTO BirthIndex (Uniquekey, Year, Quarter, Surname, Forename, MotherForename, "
                                      "MotherMaidenname, RegistrationDistrict, Volume, Page, Notes) "
                                      "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, NULL)"), kRows, [&](int i, QVariantList& v) {
            // In year and quarter order, as an upload is sorted: a period line every few hundred rows.
            const int period = i * 400 / kRows;
            // Each period covers kRows/400 rows. With 100,000 rows that is 250: i = 1000 gives
            // period 4, so Year "1891" and Quarter 1. The mother's forename is NULL when rng() % 5
            // is 0, about one row in five.
            v << i + 1 << QString::number(1890 + period / 4) << 1 + period % 4 << QString::fromUtf8(kSurnames[rng() % 8])
              << QString::fromLatin1(kForenames[rng() % 8]) << (rng() % 5 ? QVariant(QString::fromLatin1(kForenames[rng() % 8])) : QVariant())
              << QString::fromUtf8(kSurnames[rng() % 8]) << QString::fromLatin1(kDistricts[rng() % 6])
              << QStringLiteral("%1%2").arg(1 + rng() % 11).arg(QChar(QLatin1Char('a' + rng() % 4))) << QString::number(1 + rng() % 900);
        });
        // The rows go in as one transaction, committed here. The database is then reopened through
        // the engine so the exports read it that way.
        raw.exec(QStringLiteral("COMMIT"));
        return dao::OpenDatabase(databasePath());
    }();
    return *db;
}

// One type through the window's own target and the engine.
void exportAs(benchmark::State& state, const char* type, const QString& fileName) {
    dao::Database& db = birthsDb();
    // The type name must match a file kind. The pointer is dereferenced without a check.
    const exchange::FileKindRow& kind = *exchange::fileKind(QString::fromLatin1(type));
    for (auto _ : state) {
        // The target is built and the previous output removed while the clock is paused, so each
        // timed pass measures only the select into a new file.
        state.PauseTiming();
        const QString path = outputFolder() + fileName;
        const dao::foreign::ExportTarget target = kind.files.exportTarget(kind, path, QStringLiteral("BirthIndex"));
        // Removes the file by the name the kind gives for this path, which may differ from the
        // path passed in.
        QFile::remove(kind.files.exportFile(path));
        state.ResumeTiming();
        // The count returned is the number of rows written, and it must equal the rows generated.
        const long rows = dao::foreign::selectInto(db, kSelect, target);
        if (rows != kRows) state.SkipWithError("wrong count");
    }
    state.counters["peak_rss_MB"] = bench::peakRssMegabytes();
}

// These three pass only the file kind's name and an output name. The windows' shared path does the
// rest.
void BM_ExportDbf(benchmark::State& state) { exportAs(state, "dBase IV", QStringLiteral("ours.dbf")); }
void BM_ExportCsv(benchmark::State& state) { exportAs(state, "Text (CSV)", QStringLiteral("ours.csv")); }
void BM_ExportXlsx(benchmark::State& state) { exportAs(state, "Excel 97", QStringLiteral("ours.xlsx")); }

void BM_ExportDbfTwin(benchmark::State& state) {
    birthsDb();
    bench::RawDatabase raw(databasePath());
    for (auto _ : state) {
        // The widths match the Text sizes in the table's definition, so the twin's DBF fields are
        // as wide as the columns.
        const int rows = bench::writeTextDbfWithShapelib(raw, kRawSelect, kNames, kWidths, outputFolder() + QStringLiteral("twin.dbf"));
        // Syncs the result so the twin pays the same durability cost as the engine's export.
        syncToDisk(outputFolder() + QStringLiteral("twin.dbf"));
        if (rows != kRows) state.SkipWithError("wrong count");
    }
    state.counters["peak_rss_MB"] = bench::peakRssMegabytes();
}

void BM_ExportCsvTwin(benchmark::State& state) {
    birthsDb();
    bench::RawDatabase raw(databasePath());
    const QString out = outputFolder() + QStringLiteral("twin.csv");
    for (auto _ : state) {
        // Written as the rows come, in blocks, as ours is.
        QFile f(out + QStringLiteral(".tmp"));
        // The header is a byte-order mark, then the column names quoted and joined with "," and
        // ended by CRLF, for example "Year","Surname",...
        if (!f.open(QIODevice::WriteOnly)) state.SkipWithError("cannot write");
        QByteArray pending = TextDecoder::byteOrderMark(TextDecoder::Encoding::Utf8) +
                             TextDecoder::encode(QLatin1Char('"') + kNames.join(QStringLiteral("\",\"")) + QStringLiteral("\"\r\n"),
                                                 TextDecoder::Encoding::Utf8);
        QString line;
        // Passing nullptr asks for no column names, since the header is already built from kNames.
        const long rows = raw.eachRow(kRawSelect, nullptr, [&](const QVariantList& row) {
            bench::csvLine(row, line);
            pending += TextDecoder::encode(line, TextDecoder::Encoding::Utf8);
            // Encoded rows collect in memory and are written once they reach 64 KiB. The remainder
            // is written after the last row.
            if (pending.size() >= 64 * 1024) {
                f.write(pending);
                pending.clear();
            }
        });
        f.write(pending);
        f.close();
        // Written to .tmp and renamed over the previous output, then synced, like the engine's own
        // writer.
        std::rename(QFile::encodeName(f.fileName()).constData(), QFile::encodeName(out).constData());
        syncToDisk(out);
        if (rows != kRows) state.SkipWithError("wrong count");
    }
    state.counters["peak_rss_MB"] = bench::peakRssMegabytes();
}

void BM_ExportXlsxTwin(benchmark::State& state) {
    birthsDb();
    bench::RawDatabase raw(databasePath());
    const QString out = outputFolder() + QStringLiteral("twin.xlsx");
    for (auto _ : state) {
        const QByteArray temp = QFile::encodeName(out + QStringLiteral(".tmp"));
        lxw_workbook_options options{};
        // Constant-memory mode makes libxlsxwriter write rows in order as they come rather than
        // holding the sheet in memory. The rows from the select arrive in that order.
        options.constant_memory = LXW_TRUE;
        lxw_workbook* book = workbook_new_opt(temp.constData(), &options);
        lxw_worksheet* ws = workbook_add_worksheet(book, "BirthIndex");
        // The header goes in row 0.
        for (lxw_col_t c = 0; c < 6; ++c) worksheet_write_string(ws, 0, c, kNames[c].toLatin1().constData(), nullptr);
        // r is bumped before each row is written, so data starts at row 1 and r ends equal to the
        // number of rows read.
        lxw_row_t r = 0;
        raw.eachRow(kRawSelect, [&](const bench::RawRow& row) {
            ++r;
            for (lxw_col_t c = 0; c < 6; ++c)
                if (!row.isNull(c)) worksheet_write_string(ws, r, c, row.text(c), nullptr);
        });
        workbook_close(book);
        std::rename(temp.constData(), QFile::encodeName(out).constData());
        syncToDisk(out);
        if (r != kRows) state.SkipWithError("wrong count");
    }
    state.counters["peak_rss_MB"] = bench::peakRssMegabytes();
}

void BM_ExportFreeBmd(benchmark::State& state) {
    dao::Database& db = birthsDb();
    const QStringList lineFields = {"Surname", "Forename", "Mother", "RegistrationDistrict", "Volume", "Page"};
    for (auto _ : state) {
        // The window's record source for "CX" has the table name appended to make the select that
        // writeFreeBmd steps through.
        dao::foreign::SelectStream rows(db, exchange::freeBmdRecordSource(QStringLiteral("CX")) + QStringLiteral("BirthIndex "), {});
        const exchange::FreeBmdRun run =
            exchange::writeFreeBmd(rows, QStringLiteral("CX"), lineFields, {QStringLiteral("me@example.org"), QStringLiteral("pw"), QStringLiteral("SEQUENCED")},
                                   outputFolder() + QStringLiteral("ours.txt"));
        if (run.written != kRows) state.SkipWithError("wrong count");
    }
    state.counters["peak_rss_MB"] = bench::peakRssMegabytes();
}

void BM_ExportFreeBmdTwin(benchmark::State& state) {
    birthsDb();
    bench::RawDatabase raw(databasePath());
    const QString out = outputFolder() + QStringLiteral("twin.txt");
    for (auto _ : state) {
        QFile f(out + QStringLiteral(".tmp"));
        f.open(QIODevice::WriteOnly);
        // The +INFO line carries the same three values passed to writeFreeBmd, followed by BIRTH.
        QByteArray buffer = "+INFO,me@example.org,pw,SEQUENCED,BIRTH\r\n";
        QString lastYear;
        qint64 lastQuarter = 0;
        long rows = 0;
        // When either mother column is NULL, the SQLite || join makes column 4 NULL as a whole,
        // and the field is left empty.
        raw.eachRow(QStringLiteral("SELECT Year, Quarter, Surname, Forename, MotherForename || ' ' || MotherMaidenname, RegistrationDistrict, "
                                   "Volume, Page FROM BirthIndex"),
                    [&](const bench::RawRow& row) {
                        const QString year = QString::fromUtf8(row.text(0));
                        const qint64 quarter = row.integer(1);
                        // lastQuarter starts at 0, so the first row always writes a period line. A
                        // change of year or quarter writes another. For example, 1891 quarter 2
                        // after 1891 quarter 1 gives "+U,1891,Jun".
                        if (year != lastYear || quarter != lastQuarter) {
                            static const char* const kMonths[] = {"Mar", "Jun", "Sep", "Dec"};
                            // Quarter runs from 1 to 4 as generated, so quarter − 1 indexes the
                            // four months.
                            buffer += "+U," + year.toLatin1() + ',' + kMonths[quarter - 1] + "\r\n";
                            lastYear = year;
                            lastQuarter = quarter;
                        }
                        QString line;
                        // Columns 2 to 7 are the surname, forename, mother, district, volume and
                        // page.
                        for (int c = 2; c < 8; ++c) {
                            // Years before 1911 leave out the mother field altogether, not just
                            // its value. The comparison is on text, which orders four-digit years
                            // as numbers.
                            if (c == 4 && year < QLatin1String("1911")) continue;
                            if (!row.isNull(c)) line += QString::fromUtf8(row.text(c));
                            line += QLatin1Char(',');
                        }
                        // Drops the comma left after the last field.
                        line.chop(1);
                        // Lines are encoded in Windows-1252, so a name such as Évrard becomes a
                        // single byte, unlike the UTF-8 CSV twin.
                        buffer += TextDecoder::encode(line, TextDecoder::Encoding::Cp1252) + "\r\n";
                        if (buffer.size() >= 64 * 1024) {
                            f.write(buffer);
                            buffer.clear();
                        }
                        ++rows;
                    });
        f.write(buffer);
        f.close();
        std::rename(QFile::encodeName(f.fileName()).constData(), QFile::encodeName(out).constData());
        syncToDisk(out);
        if (rows != kRows) state.SkipWithError("wrong count");
    }
    state.counters["peak_rss_MB"] = bench::peakRssMegabytes();
}

// Each benchmark runs three timed passes in milliseconds. Each engine benchmark is registered just
// before its twin so the two report side by side.
BENCHMARK(BM_ExportDbf)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ExportDbfTwin)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ExportCsv)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ExportCsvTwin)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ExportXlsx)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ExportXlsxTwin)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ExportFreeBmd)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ExportFreeBmdTwin)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
