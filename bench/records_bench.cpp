// The general record window on the 1851 census table of a fresh data folder, filled with 100,000
// and 200,000 generated rows, each benchmark beside a twin that does the same with a bare data
// control and grid on the same saved query:
//   - open: the window loaded on the record type (descriptor, data controls, layout, upgrade,
//     activation), the last row made current and the grid painted there. Twin: a data control on
//     1851Query and a grid bound to it, refreshed, moved to the last row and painted.
//   - save: 2,000 new rows typed into the grid (a full name and an age, Return after each cell)
//     and written one by one, with the window's cell rules, save rules and master-index seam, into
//     tables of 1,000 and 100,000 rows. Twin: the same keys into the bare grid, which only writes
//     them. The counters compare the rows typed first with those typed last.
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

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QMap>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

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

// Types rows into the grid's new-record row, each written before the next starts, and returns the
// seconds spent on each of them.
std::vector<double> typeRows(grid::Grid* g, int rows) {
    const int fullname = g->Columns().indexOf(QStringLiteral("Fullname"));
    const int age = g->Columns().indexOf(QStringLiteral("Ageformale"));
    std::vector<double> seconds;
    seconds.reserve(static_cast<size_t>(rows));
    QElapsedTimer clock;
    for (int i = 0; i < rows; ++i) {
        clock.start();
        g->setRow(g->rowCountOfRecords());
        g->setCol(fullname);
        QTest::keyClicks(g, QStringLiteral("john smith%1").arg(i % 100));
        QTest::keyClick(g, Qt::Key_Return);
        g->setCol(age);
        QTest::keyClicks(g, QString::number(i % 90));
        QTest::keyClick(g, Qt::Key_Return);
        g->Update();
        // What the event loop does between the user's keys: closed cell editors are deleted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        seconds.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e9);
    }
    return seconds;
}

// The mean time of a run of typed rows, in milliseconds.
double meanMs(const std::vector<double>& seconds, size_t from, size_t count) {
    double sum = 0;
    for (size_t i = from; i < from + count && i < seconds.size(); ++i) sum += seconds[i];
    return 1000.0 * sum / static_cast<double>(std::max<size_t>(1, std::min(count, seconds.size() - from)));
}

// Opening: make the grid (the window or its twin), show its last row, paint it.
template <typename Open>
void openShowLast(benchmark::State& state, Open open) {
    bench::application();
    bench::AnswerDialogs answers;
    const QString& folder = dataFolder(static_cast<int>(state.range(0)));
    auto mod = openModule(folder);
    for (auto _ : state) {
        auto target = open(*mod);
        grid::Grid* g = target->grid();
        g->MoveLast();
        paint(g);
        benchmark::DoNotOptimize(target->data()->Recordset()->AbsolutePosition());
    }
    if (answers.boxes() > 0) state.SkipWithError("a box was shown");
    state.counters["peak_rss_MB"] = bench::peakRssMegabytes();
}

// Saving: state.range(1) rows typed into the grid of a table of state.range(0) rows. The counters
// give the mean time of a row at the start and at the end of the run, which should not differ.
template <typename Open>
void saveTypedRows(benchmark::State& state, Open open) {
    bench::application();
    bench::AnswerDialogs answers;
    const QString& folder = dataFolder(static_cast<int>(state.range(0)));
    const int typed = static_cast<int>(state.range(1));
    auto mod = openModule(folder);
    std::vector<double> seconds;
    for (auto _ : state) {
        auto target = open(*mod);
        const long before = target->grid()->rowCountOfRecords();
        seconds = typeRows(target->grid(), typed);
        if (target->grid()->rowCountOfRecords() != before + typed) state.SkipWithError("not every typed row was written");
        if (!target->checkWritten(typed)) state.SkipWithError("not every row reached the feed");
    }
    if (answers.boxes() > 0) state.SkipWithError("a box was shown");
    const size_t tenth = std::max<size_t>(1, seconds.size() / 10);
    state.counters["first_tenth_ms_per_row"] = meanMs(seconds, 0, tenth);
    state.counters["last_tenth_ms_per_row"] = meanMs(seconds, seconds.size() - tenth, tenth);
    state.counters["ms_per_row"] = meanMs(seconds, 0, seconds.size());
    state.counters["peak_rss_MB"] = bench::peakRssMegabytes();
}

// The window on the 1851 census with its master-index feed counted instead of written.
struct WindowTarget {
    std::unique_ptr<records::frmGrid> window;
    int fed = 0;
    explicit WindowTarget(core::TallosMod& mod) : window(openWindow(mod)) {
        window->Masterindex_feed = [this](records::frmGrid&) { ++fed; };
    }
    grid::Grid* grid() { return window->Grid(); }
    datactl::DataControl* data() { return window->Data1(); }
    bool checkWritten(int rows) const { return fed == rows; }
};

// The bare grid, its new keys given by OnAddNew as the window gives them.
struct BareTarget {
    BareGrid bare;
    int key = 10'000'000;
    explicit BareTarget(core::TallosMod& mod) : bare(mod.Data_folder) {
        bare.grid->OnAddNew = [this] { bare.grid->Columns(QStringLiteral("Uniquekey")).setValue(++key); };
    }
    grid::Grid* grid() { return bare.grid; }
    datactl::DataControl* data() { return bare.data; }
    bool checkWritten(int) const { return true; }
};

template <typename Target>
std::unique_ptr<Target> make(core::TallosMod& mod) {
    return std::make_unique<Target>(mod);
}

void BM_WindowOpenShowLast(benchmark::State& state) { openShowLast(state, make<WindowTarget>); }
void BM_BareControlOpenShowLast(benchmark::State& state) { openShowLast(state, make<BareTarget>); }
void BM_WindowSaveTypedRows(benchmark::State& state) { saveTypedRows(state, make<WindowTarget>); }
void BM_BareControlSaveTypedRows(benchmark::State& state) { saveTypedRows(state, make<BareTarget>); }

}  // namespace

BENCHMARK(BM_WindowOpenShowLast)->Arg(100'000)->Arg(200'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareControlOpenShowLast)->Arg(100'000)->Arg(200'000)->Unit(benchmark::kMillisecond);
// 2,000 rows typed into tables of 1,000 and 100,000 rows: the time of a row depends on neither.
BENCHMARK(BM_WindowSaveTypedRows)->Args({1'000, 2'000})->Args({100'000, 2'000})->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareControlSaveTypedRows)->Args({1'000, 2'000})->Args({100'000, 2'000})->Iterations(1)->Unit(benchmark::kMillisecond);
