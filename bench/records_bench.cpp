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
//   - open, stock-Qt twins (bench/StockQtTwin.h): the window, and the bare grid, made again of stock
//     Qt widgets over a stock QTableView whose rows come from the SQLite calls ours made.
//   - select, sort and goto on 1,000,000 rows: the Select command with Surname Like "Sm*" and the
//     record count shown; Sort ascending by the Surname column; Goto from the first record to criteria
//     met near the end. Twins: the same statements run through raw SQLite (row ids into a vector; for
//     Goto the first match after the first row, then that row read).
// The data folders are generated once per process in a scratch folder.

#include "BenchSupport.h"
#include "ShownWindow.h"
#include "ModuleBench.h"
#include "QuietDialogs.h"
#include "basemaker/Fixture.h"
#include "core/Selectit.h"
#include "core/TallosMod.h"
#include "dao/Database.h"
#include "RawSqliteTwin.h"
#include "StockQtTwin.h"
#include "dao/Recordset.h"
#include "dao/Workspace.h"
#include "datactl/DataControl.h"
#include "grid/Grid.h"
#include "records/frmGrid.h"
#include "ui/Dialogs.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QMap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace {

// A surname for row x: one of ten stems of six letters or blanks (three of them match Like "Sm*")
// and a number, x * 7919 % 9973, whose last digit picks the stem.
const QString kStems = QStringLiteral("SMITH JONES BROWN TAYLORSMYTH WALKERSMART HUGHESEVANS WHITE ");
const QString kSurname =
    QStringLiteral("trim(substr('%1', (x * 7919 % 9973) % 10 * 6 + 1, 6)) || (x * 7919 % 9973)").arg(kStems);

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
                                "SELECT x, 'H' || (x / 5), '1851', 'Given' || (x % 97) || ' ' || s, 'Given' || (x % 97), s, "
                                "'KEN', x % 90, 1851 - x % 90, 'Labourer' FROM (SELECT x, %2 AS s FROM n)")
                     .arg(rows)
                     .arg(kSurname));
        bench::RawDatabase(folder + QStringLiteral("Ruravar.mdb"))
            .exec(QStringLiteral("UPDATE MasterKeys SET Uniquekey = %1").arg(rows));
        folders.insert(rows, folder);
    }
    return folders[rows];
}

// The shared module opened on a data folder, as after start-up.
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
    return bench::showWindow<records::frmGrid>(mod);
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
    const QString& folder = dataFolder(bench::sized(static_cast<int>(state.range(0))));
    auto mod = bench::openModule(folder);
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
    const QString& folder = dataFolder(bench::sized(static_cast<int>(state.range(0))));
    const int typed = bench::sized(static_cast<int>(state.range(1)));
    auto mod = bench::openModule(folder);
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
        window->Masterindex_feed = [this](records::RecordEditing&) { ++fed; };
    }
    grid::Grid* grid() { return window->Grid(); }
    datactl::DataControl* data() { return window->Data1(); }
    QWidget* top() { return window.get(); }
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
    QWidget* top() { return &bare.window; }
    bool checkWritten(int) const { return true; }
};

template <typename Target>
std::unique_ptr<Target> make(core::TallosMod& mod) {
    return std::make_unique<Target>(mod);
}

void BM_WindowOpenShowLast(benchmark::State& state) { openShowLast(state, make<WindowTarget>); }
void BM_BareControlOpenShowLast(benchmark::State& state) { openShowLast(state, make<BareTarget>); }

// The stock-Qt twin of an opening (bench/StockQtTwin.h): the window or the bare grid made again of
// stock widgets over a stock QTableView fed by the SQLite calls ours made, at the last row, its
// table painted as ours is.
template <typename Target>
void stockTwinOpenShowLast(benchmark::State& state) {
    bench::application();
    bench::AnswerDialogs answers;
    auto mod = bench::openModule(dataFolder(bench::sized(static_cast<int>(state.range(0)))));
    auto twin = bench::recordTwin([&](const bench::TakeSnapshot& take) {
        auto target = make<Target>(*mod);
        grid::Grid* g = target->grid();
        g->MoveLast();
        paint(g);
        take(target->top(), g);
    });
    bench::runTwin(state, *twin, [](bench::StockForm& t) { paint(t.table()); });
    if (answers.boxes() > 0) state.SkipWithError("a box was shown");
}
void BM_StockTwinOfWindowOpenShowLast(benchmark::State& state) { stockTwinOpenShowLast<WindowTarget>(state); }
void BM_StockTwinOfBareControlOpenShowLast(benchmark::State& state) { stockTwinOpenShowLast<BareTarget>(state); }
void BM_WindowSaveTypedRows(benchmark::State& state) { saveTypedRows(state, make<WindowTarget>); }
void BM_BareControlSaveTypedRows(benchmark::State& state) { saveTypedRows(state, make<BareTarget>); }

// Goto's input box gets the criteria set here; nobody is at the keyboard.
bench::QuietDialogs& answering() {
    static bench::QuietDialogs* handler = [] {
        auto owned = std::make_unique<bench::QuietDialogs>();
        bench::QuietDialogs* h = owned.get();
        ui::setDialogHandler(std::move(owned));
        return h;
    }();
    return *handler;
}

const int kSelectRows = bench::sized(1'000'000);
const QString kSelection = QStringLiteral("Where Surname Like \"Sm*\"");
// Goto's record: near the end, a ten-thousandth of the rows before the last (999,900 of a million).
// Its full name and age, fields without an index, are met by no other row: a full name comes again
// only 967,381 rows on (97 and 9,973 are primes), where the age (x % 90) differs by 61.
const int kGotoKey = kSelectRows - kSelectRows / 10'000;
const QString kGotoCriteria = [] {
    const qint64 number = qint64(kGotoKey) * 7919 % 9973;
    const QString surname = kStems.mid(int(number % 10) * 6, 6).trimmed() + QString::number(number);
    return QStringLiteral("Fullname = 'Given%1 %2' And Ageformale = '%3'").arg(kGotoKey % 97).arg(surname).arg(kGotoKey % 90);
}();

// Select through the window's command: the selection dialog opens, the tail is typed and Run pressed;
// the window then shows its record count.
void BM_WindowSelectCount(benchmark::State& state) {
    bench::application();
    auto mod = bench::openModule(dataFolder(kSelectRows));
    auto window = openWindow(*mod);
    records::frmGrid& w = *window;
    for (auto _ : state) {
        QTimer::singleShot(0, [] {
            auto* d = qobject_cast<core::Selectit*>(QApplication::activeModalWidget());
            if (!d) qFatal("the selection dialog did not open");
            d->Text1()->setPlainText(kSelection);
            d->findChild<QPushButton*>(QStringLiteral("cmdRun"))->click();
        });
        w.Menselect_Click();
        w.Recordcount();
        benchmark::DoNotOptimize(w.Data1()->Recordset()->RecordCount());
    }
    state.counters["rows"] = static_cast<double>(w.Data1()->Recordset()->RecordCount());
    state.counters["peak_rss_MB"] = bench::peakRssMegabytes();
}

void BM_Raw_SelectCount(benchmark::State& state) {
    bench::RawDatabase raw(dataFolder(kSelectRows) + QStringLiteral("Gencensus.mdb"));
    std::size_t rows = 0;
    for (auto _ : state) {
        // As the window reads it: the index range the prefix spans, each name tested, sorted by id.
        auto keys = raw.keys(QStringLiteral("SELECT rowid FROM [1851] WHERE Surname >= 'Sm' AND Surname < 'Sn' AND Surname LIKE 'Sm%'"));
        std::sort(keys.begin(), keys.end());
        rows = keys.size();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = static_cast<double>(rows);
}

// Sort ascending by the Surname column, clicked first, as the Sort menu does it.
void BM_WindowSortColumn(benchmark::State& state) {
    bench::application();
    auto mod = bench::openModule(dataFolder(kSelectRows));
    auto window = openWindow(*mod);
    records::frmGrid& w = *window;
    const int col = w.Grid()->Columns().indexOf(QStringLiteral("Surname"));
    w.Clicked_column = col;
    w.Grid()->setSelStartCol(col);
    for (auto _ : state) {
        w.Quicksort(QStringLiteral("ASC"));
        benchmark::DoNotOptimize(w.Data1()->Recordset()->RecordCount());
    }
    state.counters["peak_rss_MB"] = bench::peakRssMegabytes();
}

void BM_Raw_SortColumn(benchmark::State& state) {
    bench::RawDatabase raw(dataFolder(kSelectRows) + QStringLiteral("Gencensus.mdb"));
    for (auto _ : state) {
        const auto keys = raw.keys(QStringLiteral("SELECT rowid FROM [1851] ORDER BY Surname ASC"));
        benchmark::DoNotOptimize(keys.back());
    }
}

// Goto from the first record to criteria met only near the end of the table.
void BM_WindowGotoNearEnd(benchmark::State& state) {
    bench::application();
    answering().input = kGotoCriteria;
    auto mod = bench::openModule(dataFolder(kSelectRows));
    std::unique_ptr<records::frmGrid> window;
    for (auto _ : state) {
        // A fresh window each time, so that no earlier search is remembered.
        state.PauseTiming();
        window.reset();
        window = openWindow(*mod);
        records::frmGrid& w = *window;
        w.Data1()->Recordset()->MoveFirst();
        state.ResumeTiming();
        w.Mengoto_Click();
        if (w.Data1()->Recordset()->Fields(QStringLiteral("Uniquekey")).Value().toInt() != kGotoKey) {
            state.SkipWithError("Goto did not reach the record");
            break;
        }
        benchmark::DoNotOptimize(w.Data1()->Recordset()->Fields(QStringLiteral("Fullname")).Value());
    }
}

void BM_Raw_GotoNearEnd(benchmark::State& state) {
    bench::RawDatabase raw(dataFolder(kSelectRows) + QStringLiteral("Gencensus.mdb"));
    for (auto _ : state) {
        const qint64 rowid = raw.firstKey(QStringLiteral("SELECT rowid FROM [1851] WHERE Uniquekey > 1 AND ") + kGotoCriteria +
                                          QStringLiteral(" ORDER BY Uniquekey LIMIT 1"));
        benchmark::DoNotOptimize(raw.readRows(QStringLiteral("SELECT * FROM [1851] WHERE rowid = ?1"), rowid));
    }
}

}  // namespace

BENCHMARK(BM_WindowOpenShowLast)->Arg(100'000)->Arg(200'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareControlOpenShowLast)->Arg(100'000)->Arg(200'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StockTwinOfWindowOpenShowLast)->Arg(100'000)->Arg(200'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StockTwinOfBareControlOpenShowLast)->Arg(100'000)->Arg(200'000)->Unit(benchmark::kMillisecond);
// 2,000 rows typed into tables of 1,000 and 100,000 rows: the time of a row depends on neither.
BENCHMARK(BM_WindowSaveTypedRows)->Args({1'000, 2'000})->Args({100'000, 2'000})->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareControlSaveTypedRows)->Args({1'000, 2'000})->Args({100'000, 2'000})->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowSelectCount)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Raw_SelectCount)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowSortColumn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Raw_SortColumn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowGotoNearEnd)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Raw_GotoNearEnd)->Unit(benchmark::kMillisecond);
