// The general record window on the 1851 census table of a fresh data folder, filled with 100,000
// and 200,000 generated rows, each benchmark beside a twin that does the same with a bare data
// control and grid on the same saved query:
//   - open: the window loaded on the record type (descriptor, data controls, layout, upgrade,
//     activation), the last row made current and the grid painted there. Twin: a data control on
//     1851Query and a grid bound to it, refreshed, moved to the last row and painted.
//   - save: 10,000 new rows typed into the grid (a full name and an age, Return after each cell)
//     and written, with the window's cell rules, save rules and master-index seam. Twin: the same
//     keys into the bare grid, which only writes them.
// The data folders are generated once per process in a scratch folder.

#include "BenchSupport.h"
#include "basemaker/Fixture.h"
#include "core/TallosMod.h"
#include "dao/Database.h"
#include "RawSqliteTwin.h"
#include "dao/Recordset.h"
#include "dao/Workspace.h"
#include "datactl/DataControl.h"
#include "grid/Grid.h"
#include "records/frmGrid.h"
#include "ui/Dialogs.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMap>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace {

constexpr int kTypedRows = 10'000;

QApplication& app() {
    static int argc = 1;
    static char name[] = "records_bench";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* application = new QApplication(argc, argv);   // never destroyed, as in grid_bench
    return *application;
}

// A data folder whose 1851 census table holds that many rows.
const QString& dataFolder(int rows) {
    static QMap<int, QString> folders;
    if (!folders.contains(rows)) {
        const QString folder = bench::scratchFolder() + QStringLiteral("Data%1/").arg(rows);
        QDir().mkpath(folder);
        QString error;
        if (!basemaker::makeFixtureDataFolder(folder, &error)) qFatal("%s", qPrintable(error));
        bench::RawDatabase raw(folder + QStringLiteral("Gencensus.mdb"));
        raw.exec(QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < %1) "
                                "INSERT INTO [1851] (Uniquekey, Householdref, Year, Fullname, Forename, Surname, County, "
                                "Ageformale, CalculatedBirthYear, Occupation) "
                                "SELECT x, 'H' || (x / 5), '1851', 'Given' || (x % 97) || ' SURNAME' || (x * 7919 % 9973), "
                                "'Given' || (x % 97), 'SURNAME' || (x * 7919 % 9973), 'KEN', x % 90, 1851 - x % 90, "
                                "'Labourer' FROM n")
                     .arg(rows));
        bench::RawDatabase(folder + QStringLiteral("Ruravar.mdb"))
            .exec(QStringLiteral("UPDATE MasterKeys SET Uniquekey = %1").arg(rows));
        folders.insert(rows, folder);
    }
    return folders[rows];
}

// The shared module opened on a data folder, as after start-up.
std::unique_ptr<core::TallosMod> openModule(const QString& folder) {
    auto mod = std::make_unique<core::TallosMod>();
    mod->Data_folder = folder;
    if (!mod->Open_master()) qFatal("the master database did not open");
    mod->Open_settings();
    return mod;
}

void paint(QWidget* grid) {
    QImage canvas(grid->size(), QImage::Format_ARGB32_Premultiplied);
    grid->render(&canvas);
    benchmark::DoNotOptimize(canvas.bits());
}

// A bare data control on the census query and a grid bound to it, as the twin of the window.
struct BareGrid {
    QWidget window;
    grid::Grid* grid;
    datactl::DataControl* data;
    explicit BareGrid(const QString& folder) {
        auto* layout = new QVBoxLayout(&window);
        grid = new grid::Grid(&window);
        data = new datactl::DataControl(&window);
        layout->addWidget(grid);
        layout->addWidget(data);
        data->setDatabaseName(folder + QStringLiteral("Gencensus.mdb"));
        data->setRecordSource(QStringLiteral("1851Query"));
        grid->setDataSource(data);
        grid->setTabAction(grid::tabAlongRows);
        data->Refresh();
        window.resize(1000, 600);
        window.show();
    }
};

// The record window on the 1851 census, shown and activated as the toolbar opens it.
std::unique_ptr<records::frmGrid> openWindow(core::TallosMod& mod) {
    mod.Find_control_row(QStringLiteral("C5"));
    auto w = std::make_unique<records::frmGrid>(mod);
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->resize(1000, 600);
    w->show();
    w->Form_Activate();
    return w;
}

void typeRows(grid::Grid* g, int rows) {
    const int fullname = g->Columns().indexOf(QStringLiteral("Fullname"));
    const int age = g->Columns().indexOf(QStringLiteral("Ageformale"));
    for (int i = 0; i < rows; ++i) {
        g->setRow(g->rowCountOfRecords());
        g->setCol(fullname);
        QTest::keyClicks(g, QStringLiteral("john smith%1").arg(i % 100));
        QTest::keyClick(g, Qt::Key_Return);
        g->setCol(age);
        QTest::keyClicks(g, QString::number(i % 90));
        QTest::keyClick(g, Qt::Key_Return);
        g->Update();
    }
}

void BM_WindowOpenShowLast(benchmark::State& state) {
    app();
    const QString& folder = dataFolder(static_cast<int>(state.range(0)));
    auto mod = openModule(folder);
    for (auto _ : state) {
        auto window = openWindow(*mod);
        records::frmGrid& w = *window;
        w.Grid()->MoveLast();
        paint(w.Grid());
        benchmark::DoNotOptimize(w.Data1()->Recordset()->AbsolutePosition());
    }
    state.counters["peak_rss_MB"] = bench::peakRssMegabytes();
}

void BM_BareControlOpenShowLast(benchmark::State& state) {
    app();
    const QString& folder = dataFolder(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        BareGrid bare(folder);
        bare.grid->MoveLast();
        paint(bare.grid);
        benchmark::DoNotOptimize(bare.data->Recordset()->AbsolutePosition());
    }
    state.counters["peak_rss_MB"] = bench::peakRssMegabytes();
}

void BM_WindowSaveTypedRows(benchmark::State& state) {
    app();
    const QString& folder = dataFolder(static_cast<int>(state.range(0)));
    auto mod = openModule(folder);
    for (auto _ : state) {
        auto window = openWindow(*mod);
        records::frmGrid& w = *window;
        int fed = 0;
        w.Masterindex_feed = [&](records::frmGrid&) { ++fed; };
        typeRows(w.Grid(), kTypedRows);
        if (fed != kTypedRows) state.SkipWithError("not every row reached the feed");
    }
    state.counters["rows_per_s"] = benchmark::Counter(kTypedRows, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["peak_rss_MB"] = bench::peakRssMegabytes();
}

void BM_BareControlSaveTypedRows(benchmark::State& state) {
    app();
    const QString& folder = dataFolder(static_cast<int>(state.range(0)));
    int key = 10'000'000;
    for (auto _ : state) {
        BareGrid bare(folder);
        bare.grid->OnAddNew = [&] { bare.grid->Columns(QStringLiteral("Uniquekey")).setValue(++key); };
        typeRows(bare.grid, kTypedRows);
    }
    state.counters["rows_per_s"] = benchmark::Counter(kTypedRows, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["peak_rss_MB"] = bench::peakRssMegabytes();
}

}  // namespace

BENCHMARK(BM_WindowOpenShowLast)->Arg(100'000)->Arg(200'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareControlOpenShowLast)->Arg(100'000)->Arg(200'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowSaveTypedRows)->Arg(100'000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareControlSaveTypedRows)->Arg(100'000)->Iterations(1)->Unit(benchmark::kMillisecond);
