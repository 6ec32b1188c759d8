// The GEDCOM windows on a generated UTF-8 file of 50,000 people (TALLYHOLD_GEDCOM_PEOPLE sets
// another size): accented names; births, baptisms, deaths and burials with dates and places; 20,000
// marriages; 5,000 sources and 5,000 notes; CONC and CONT lines. Each benchmark has the peer
// program's command line as its twin, run on the same file in the same run:
//   - import: Select and Import through the import window into the GEDCOM table of a fresh data
//     folder. Twin: `gramps -C <new tree> -i <file>`, its home a scratch folder.
//   - export: the imported records written by the export window, hidden and shown (the record
//     window's grid on the screen, offscreen or not). Twin: `gramps -O <tree> -e <file>` on the
//     tree the twin imported.
// The peer's start-up is part of its figure, as it is of a user's.
//
// Peak resident memory: ours is the process's high-water mark, set back before each benchmark so
// that the export's figure is its own; the peer's is its process's, as GNU time reports it.

#include "BenchSupport.h"
#include "ModuleBench.h"
#include "QuietDialogs.h"
#include "basemaker/Fixture.h"
#include "core/TallosMod.h"
#include "dao/Recordset.h"
#include "datactl/DataControl.h"
#include "exchange/Gedexp.h"
#include "exchange/Gedimp.h"
#include "records/frmGrid.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <memory>

namespace {

// The high-water mark of resident memory starts again from what is resident now.
void resetPeakRss() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly)) f.write("5");
}

// The process's peak resident memory since the last reset, in MB.
double peakRssSinceReset() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return bench::peakRssMegabytes();
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return bench::peakRssMegabytes();
}

double peerPeakMB = 0;   // the last peer run's peak resident memory

int people() {
    const int n = qEnvironmentVariableIntValue("TALLYHOLD_GEDCOM_PEOPLE");
    return n > 0 ? n : 50000;
}

// The generated file, made once per process.
const QString& gedcomFile() {
    static QString path;
    if (!path.isEmpty()) return path;
    path = bench::scratchFolder() + QStringLiteral("people.ged");
    const int n = people();
    const int marriages = n * 2 / 5, sources = n / 10, notes = n / 10;
    static const char* const kGiven[] = {"Seán", "Élise", "Zoë", "François", "Ann", "Jürgen", "Siobhán", "José"};
    static const char* const kSurname[] = {"O'Brien", "Évrard", "Ødegård", "Müller", "Cole", "Núñez", "Łukasz", "Smith"};
    static const char* const kPlace[] = {"Cork", "Liège", "Saint-Étienne", "Bergen", "Köln", "York"};
    static const char* const kMonth[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    auto date = [&](int i, int year) { return QStringLiteral("%1 %2 %3").arg(i % 28 + 1).arg(QLatin1String(kMonth[i % 12])).arg(year); };
    QString out;
    out.reserve(n * 300);
    out += QStringLiteral("0 HEAD\r\n1 SOUR BENCH\r\n1 GEDC\r\n2 VERS 5.5\r\n2 FORM LINEAGE-LINKED\r\n1 CHAR UTF-8\r\n");
    for (int s = 1; s <= sources; ++s)
        out += QStringLiteral("0 @S%1@ SOUR\r\n1 TITL Parish register of %2 volume %1\r\n1 AUTH The clerk of %2\r\n")
                   .arg(s)
                   .arg(QString::fromUtf8(kPlace[s % 6]));
    for (int k = 1; k <= notes; ++k)
        out += QStringLiteral("0 @N%1@ NOTE Emigrated in the year %1 with the whole family, as the letters of that summer te\r\n"
                              "1 CONC ll at some length\r\n1 CONT and came back ten years later.\r\n")
                   .arg(k);
    for (int f = 1; f <= marriages; ++f)
        out += QStringLiteral("0 @F%1@ FAM\r\n1 HUSB @I%2@\r\n1 WIFE @I%3@\r\n1 MARR\r\n2 DATE %4\r\n2 PLAC %5\r\n2 SOUR @S%6@\r\n")
                   .arg(f)
                   .arg(2 * f - 1)
                   .arg(2 * f)
                   .arg(date(f, 1860 + f % 40))
                   .arg(QString::fromUtf8(kPlace[f % 6]))
                   .arg(f % sources + 1);
    for (int i = 1; i <= n; ++i) {
        const int year = 1800 + i % 80;
        out += QStringLiteral("0 @I%1@ INDI\r\n1 NAME %2 /%3/\r\n1 SEX %4\r\n").arg(i).arg(QString::fromUtf8(kGiven[i % 8]))
                   .arg(QString::fromUtf8(kSurname[(i / 8) % 8])).arg(i % 2 ? QLatin1Char('M') : QLatin1Char('F'));
        const char* const events[] = {"BIRT", "BAPM", "DEAT", "BURI"};
        const int offsets[] = {0, 0, 60, 60};
        for (int e = 0; e < 4; ++e)
            out += QStringLiteral("1 %1\r\n2 DATE %2\r\n2 PLAC %3\r\n").arg(QLatin1String(events[e])).arg(date(i + e, year + offsets[e]))
                       .arg(QString::fromUtf8(kPlace[(i + e) % 6]));
        if (i % 10 == 0) out += QStringLiteral("1 NOTE @N%1@\r\n").arg(i / 10 % notes + 1);
        if (i <= 2 * marriages) out += QStringLiteral("1 FAMS @F%1@\r\n").arg((i + 1) / 2);
    }
    out += QStringLiteral("0 TRLR\r\n");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(path));
    file.write(out.toUtf8());
    return path;
}

using bench::freshDataFolder;
using bench::openModule;
using Installed = bench::InstalledFileDialogs;

QString imported;   // the data folder the import benchmark filled, for the export

void BM_GedcomImportWindow(benchmark::State& state) {
    bench::application();
    const QString file = gedcomFile();
    resetPeakRss();
    for (auto _ : state) {
        state.PauseTiming();
        imported = freshDataFolder(QStringLiteral("Import"));
        auto mod = openModule(imported);
        mod->Find_control_row(QStringLiteral("GD"));
        records::frmGrid grid(*mod);
        Installed handler;
        handler.dialogs->path = file;
        exchange::Gedimp window(*mod, *grid.Data1(), &grid);
        state.ResumeTiming();
        window.cmdSelect_Click();
        window.cmdIMPORT_Click();
        state.PauseTiming();
        if (grid.Data1()->Recordset()->RecordCount() < people()) state.SkipWithError("not every person was imported");
        state.ResumeTiming();
    }
    state.counters["people"] = people();
    state.counters["peak_rss_MB"] = peakRssSinceReset();
}
BENCHMARK(BM_GedcomImportWindow)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

QProcessEnvironment peerEnvironment() {
    const QString home = bench::scratchFolder() + QStringLiteral("peerhome");
    QDir().mkpath(home);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"HOME", "GRAMPSHOME"}) env.insert(QString::fromLatin1(name), home);
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
    return env;
}

bool runPeer(const QStringList& arguments) {
    const QString gramps = QStandardPaths::findExecutable(QStringLiteral("gramps"));
    if (gramps.isEmpty()) return false;
    // GNU time, where there is one, gives the peer's peak resident memory.
    const QString time = QStandardPaths::findExecutable(QStringLiteral("time"), {QStringLiteral("/usr/bin")});
    const QString report = bench::scratchFolder() + QStringLiteral("peer-time.txt");
    QProcess p;
    p.setProcessEnvironment(peerEnvironment());
    p.setProcessChannelMode(QProcess::MergedChannels);
    if (time.isEmpty()) p.start(gramps, arguments);
    else p.start(time, QStringList{QStringLiteral("-f"), QStringLiteral("%M"), QStringLiteral("-o"), report, gramps} + arguments);
    const bool ok = p.waitForFinished(-1) && p.exitCode() == 0;
    QFile r(report);
    peerPeakMB = r.open(QIODevice::ReadOnly) ? r.readAll().trimmed().split('\n').last().toDouble() / 1024.0 : 0;
    return ok;
}

void BM_GedcomImportPeer(benchmark::State& state) {
    const QString file = gedcomFile();
    int tree = 0;
    for (auto _ : state)
        if (!runPeer({QStringLiteral("-C"), QStringLiteral("bench%1").arg(++tree), QStringLiteral("-i"), file}))
            state.SkipWithError("gramps is missing or failed");
    state.counters["people"] = people();
    state.counters["peak_rss_MB"] = peerPeakMB;
}
BENCHMARK(BM_GedcomImportPeer)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// The export window writing the imported records; shown: the record window and the export window
// are on the screen, as a user has them, and the grid the records are walked under must not follow
// each one.
void exportWindow(benchmark::State& state, bool shown) {
    bench::application();
    if (imported.isEmpty()) {
        state.SkipWithError("run with the import benchmark first");
        return;
    }
    resetPeakRss();
    for (auto _ : state) {
        state.PauseTiming();
        auto mod = openModule(imported);
        mod->Find_control_row(QStringLiteral("GD"));
        records::frmGrid grid(*mod);
        Installed handler;
        handler.dialogs->path = bench::scratchFolder() + QStringLiteral("ours.ged");
        exchange::Gedexp window(*mod, *grid.Data1(), &grid);
        if (shown) {
            grid.resize(1000, 700);
            grid.show();
            window.show();
            QCoreApplication::processEvents();
        }
        window.cmdSelect_Click();
        state.ResumeTiming();
        window.cmdExport_Click();
        if (shown) QCoreApplication::processEvents();   // what the grid still has to show of the walk
    }
    state.counters["peak_rss_MB"] = peakRssSinceReset();
}

void BM_GedcomExportWindow(benchmark::State& state) { exportWindow(state, false); }
BENCHMARK(BM_GedcomExportWindow)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

void BM_GedcomExportWindowShown(benchmark::State& state) { exportWindow(state, true); }
BENCHMARK(BM_GedcomExportWindowShown)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

void BM_GedcomExportPeer(benchmark::State& state) {
    for (auto _ : state)
        if (!runPeer({QStringLiteral("-O"), QStringLiteral("bench1"), QStringLiteral("-e"), bench::scratchFolder() + QStringLiteral("peer.ged")}))
            state.SkipWithError("gramps is missing or failed");
    state.counters["peak_rss_MB"] = peerPeakMB;
}
BENCHMARK(BM_GedcomExportPeer)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace
