// The index check of the England and Wales birth certificate window: every record of a generated
// BirthCertificate table (child, mother and father named, so three entries a record) fed into a
// master index that already holds 1,000,000 entries of other records. The twin does the same work
// with SQLite's C API: for each record it reads the row, and for each of its three persons looks
// the entry up by key and tag and adds or updates it, with prepared statements in one transaction.
// Each benchmark runs once on a data folder of its own, generated before the clock starts.

#include "BenchSupport.h"
#include "ModuleBench.h"
#include "RawSqliteTwin.h"
#include "basemaker/Fixture.h"
#include "core/TallosMod.h"
#include "records/certificates/CertTable.h"
#include "records/certificates/CertWindow.h"
#include "records/certificates/CertWindows.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>

#include <memory>

namespace {

const int kOtherEntries = bench::sized(1'000'000);

// Each record count gets a folder of its own, named from the name and the count (for example
// "Cert2000"), generated afresh. The recursive WITH counts x from 1 to rows, so the Uniquekeys run
// 1..rows, and Mothername holds a forename, a space and the surname, which the twin splits at the
// last space.
QString makeFolder(const QString& name, int rows) {
    const QString folder = bench::freshDataFolder(name + QString::number(rows));   // a repetition starts afresh
    bench::RawDatabase births(folder + QStringLiteral("Gencivil.mdb"));
    births.exec(QStringLiteral(
                    "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < %1) "
                    "INSERT INTO BirthCertificate (Uniquekey, Year, Forename, Surname, Mothername, MotherMaidenname, "
                    "Fatherforename, Registrationdistrict, County, Relative) "
                    "SELECT x, 1837 + x % 80, 'Given' || (x % 97), 'SURNAME' || (x * 7919 % 9973), "
                    "'Mother' || (x % 31) || ' SURNAME' || (x * 7919 % 9973), 'MAIDEN' || (x % 613), "
                    "'Father' || (x % 41), 'District' || (x % 50), 'KEN', '' FROM n")
                    .arg(rows));
    // The seed's third argument is rows + 1000, a number above every birth key here, since those
    // run 1..rows.
    bench::seedOtherEntries(folder, kOtherEntries, rows + 1000);
    return folder;
}

// Counts the entries with Formcode 'CB'. After the run it must equal three per birth record:
// child, mother and father.
int birthEntries(const QString& folder) {
    bench::RawDatabase master(folder + QStringLiteral("Ruravar.mdb"));
    return master.run(QStringLiteral("SELECT count(*) FROM MasterIndex WHERE Formcode = 'CB'"), {}).value(0).toInt();
}

// range(0) is the record count from Arg, scaled by sized. The folder is made before the loop, so
// its generation is not timed. Opening the module and setting up the window are timed along with
// Check_index.
void BM_CertificateIndexCheck(benchmark::State& state) {
    bench::application();
    const int rows = bench::sized(static_cast<int>(state.range(0)));
    const QString folder = makeFolder(QStringLiteral("Cert"), rows);
    for (auto _ : state) {
        auto mod = bench::openModule(folder);
        mod->Find_control_row(QStringLiteral("CB"));
        std::unique_ptr<certs::CertWindow> window(certs::createWindow(*mod, *certs::tableFor(QStringLiteral("BCertUK"))));
        // Without this, close() would delete the window on its own while the unique_ptr still owns
        // it.
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->resize(1000, 700);
        window->show();
        window->Form_Activate();
        window->Form_Paint();
        // Form_Activate and Form_Paint run first, as when the window is shown, so Check_index
        // starts from the state they leave.
        window->Check_index();
        window->close();
    }
    if (birthEntries(folder) != 3 * rows) state.SkipWithError("not every person got an entry");
    // kIsIterationInvariantRate multiplies rows by the iterations and divides by the time, giving
    // records per second.
    state.counters["records_per_s"] = benchmark::Counter(rows, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["peak_rss_MB"] = bench::peakRssMegabytes();
    // Removed so the next Arg's large folder does not pile up on disk.
    QDir(folder).removeRecursively();
}

void BM_RawSqliteTwin(benchmark::State& state) {
    bench::application();
    const int rows = bench::sized(static_cast<int>(state.range(0)));
    const QString folder = makeFolder(QStringLiteral("CertTwin"), rows);
    for (auto _ : state) {
        bench::RawDatabase births(folder + QStringLiteral("Gencivil.mdb"));
        bench::RawDatabase master(folder + QStringLiteral("Ruravar.mdb"));
        // Read once per run from the Control row for 'CB'. Each entry carries it next to the tag.
        const QString description =
            master.run(QStringLiteral("SELECT Description FROM Control WHERE Code = 'CB'"), {}).value(0).toString();
        // Only the master connection is in a transaction. The births are only read, one row per
        // rowid, as a recordset steps through them.
        master.exec(QStringLiteral("BEGIN"));
        for (qint64 rowid : births.keys(QStringLiteral("SELECT rowid FROM BirthCertificate"))) {
            const QVariantList r = births.run(
                QStringLiteral("SELECT Uniquekey, Year, Forename, Surname, Mothername, MotherMaidenname, Fatherforename, "
                               "Registrationdistrict, County, Relative FROM BirthCertificate WHERE rowid = ?1"),
                {rowid});
            const QString year = r.value(1).toString();
            const QString mother = r.value(4).toString();
            // For "Mother5 SURNAME12" split is 7, so mid gives "SURNAME12" and left gives
            // "Mother5". With no space, split is -1, and both give the whole string.
            const int split = mother.lastIndexOf(QLatin1Char(' '));
            // Each person is participant, tag, surname, forename, maiden name and birth-year
            // value. The father takes the child's surname, and only the child gets a year; the
            // parents get 0.
            const QString persons[3][6] = {
                {QStringLiteral("Birth"), QStringLiteral("Forename"), r.value(3).toString(), r.value(2).toString(),
                 QStringLiteral(" "), year},
                {QStringLiteral("Mother"), QStringLiteral("Mother"), mother.mid(split + 1), mother.left(split),
                 r.value(5).toString(), QStringLiteral("0")},
                {QStringLiteral("Father"), QStringLiteral("Father"), r.value(3).toString(), r.value(6).toString(),
                 QStringLiteral(" "), QStringLiteral("0")}};
            for (const auto& p : persons) {
                const QVariantList entry{QStringLiteral(" "), QStringLiteral(" "), p[2], p[3], p[4], QStringLiteral(" "),
                                         p[0], year, p[5].toInt(), r.value(7).toString(), r.value(8).toString(),
                                         r.value(9).toString(), r.value(0), p[1], description, QStringLiteral("CB")};
                bench::writeMasterEntry(master, entry);
            }
        }
        // One COMMIT for every entry of the run.
        master.exec(QStringLiteral("COMMIT"));
    }
    if (birthEntries(folder) != 3 * rows) state.SkipWithError("not every person got an entry");
    state.counters["records_per_s"] = benchmark::Counter(rows, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["peak_rss_MB"] = bench::peakRssMegabytes();
    QDir(folder).removeRecursively();
}

}  // namespace

// Each size runs once, because the check changes the folder's master index and the folder is
// removed afterwards.
BENCHMARK(BM_CertificateIndexCheck)->Arg(2'000)->Arg(20'000)->Arg(100'000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawSqliteTwin)->Arg(2'000)->Arg(20'000)->Arg(100'000)->Iterations(1)->Unit(benchmark::kMillisecond);
