// The bound grid on a generated People table (seven fields) of 100,000 and 1,000,000 rows, each
// benchmark beside a twin that makes the same reads straight on the recordset, without the view:
//   - open: a data control and a grid bound to it, shown, the dynaset opened, a jump to the last
//     row and the screen painted there. Twin: open the dynaset, MoveLast, read the rows of one
//     screen from the end.
//   - scroll: 1,000 pages down from the top, each painted. Twin: the same pages read with
//     prefetch and valueAt.
//   - open, stock-Qt twin (bench/StockQtTwin.h): a stock QTableView on the same rows read by the
//     SQLite calls the data control and grid made, at the last row, painted the same way.
// The tables are generated once per process in a scratch folder.

#include "BenchSupport.h"
#include "dao/Database.h"
#include "RawSqliteTwin.h"
#include "StockQtTwin.h"
#include "dao/Recordset.h"
#include "dao/Workspace.h"
#include "datactl/DataControl.h"
#include "grid/Grid.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QTableView>
#include <QMap>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

namespace {

constexpr int kPages = 1000;
constexpr int kFields = 7;

// A database file holding People with that many rows: the table made through the layer, the rows
// written by SQLite itself in one statement.
const QString& peopleFile(int rows) {
    static QMap<int, QString> files;
    if (!files.contains(rows)) {
        const QString file = bench::scratchFolder() + QStringLiteral("Genpeople%1.mdb").arg(rows);
        {
            auto db = dao::CreateDatabase(file);
            db->Execute(QStringLiteral("CREATE TABLE People (Uniquekey LONG, Surname TEXT(50), Forename TEXT(50), Year TEXT(4), "
                                       "Place TEXT(50), County TEXT(50), Age SHORT)"));
        }
        bench::RawDatabase raw(file);
        raw.exec(QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < %1) "
                                "INSERT INTO People (Uniquekey, Surname, Forename, Year, Place, County, Age) "
                                "SELECT x, 'Surname' || (x * 7919 % 9973), 'Given' || (x % 97), 1837 + x % 75, "
                                "'Place' || (x % 501), 'County' || (x % 40), x % 90 FROM n")
                     .arg(rows));
        files.insert(rows, file);
    }
    return files[rows];
}

// A shown window with a data control on People and a grid bound to it.
struct GridWindow {
    explicit GridWindow(int rows) {
        auto* layout = new QVBoxLayout(&window);
        grid = new grid::Grid(&window);
        data = new datactl::DataControl(&window);
        layout->addWidget(grid);
        layout->addWidget(data);
        data->setDatabaseName(peopleFile(rows));
        data->setRecordSource(QStringLiteral("People"));
        grid->setDataSource(data);
        window.resize(1000, 700);
        window.show();
        data->Refresh();
        QApplication::processEvents();
    }
    // Paints the whole grid, headings and rows, as the screen would show it.
    void paint() {
        if (canvas.size() != grid->size()) canvas = QImage(grid->size(), QImage::Format_ARGB32_Premultiplied);
        grid->render(&canvas);
    }
    QImage canvas;
    struct ApplicationFirst {
        ApplicationFirst() { bench::application(); }
    } application;   // widgets need the application object before they are made
    QWidget window;
    grid::Grid* grid = nullptr;
    datactl::DataControl* data = nullptr;
};

// The number of rows a screen of the grid shows.
int screenRows() {
    static const int rows = [] {
        GridWindow w(bench::sized(100'000));
        return w.grid->VisibleRows();
    }();
    return rows;
}

void finish(benchmark::State& state) { state.counters["peak_rss_MB"] = bench::peakRssMegabytes(); }

void readScreen(dao::Recordset& rs, long first, int count) {
    rs.prefetch(first, count);
    for (long r = first; r < first + count && r < rs.rowCount(); ++r)
        for (int f = 0; f < kFields; ++f) benchmark::DoNotOptimize(rs.valueAt(r, f));
}

// ---- open the grid and jump to the last row

void BM_GridOpenJumpToLast(benchmark::State& state) {
    const int rows = bench::sized(static_cast<int>(state.range(0)));
    peopleFile(rows);
    for (auto _ : state) {
        GridWindow w(rows);
        w.grid->MoveLast();
        w.paint();
        benchmark::DoNotOptimize(w.grid->Columns(1).Text());
    }
    finish(state);
}
BENCHMARK(BM_GridOpenJumpToLast)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

void BM_Recordset_OpenJumpToLast(benchmark::State& state) {
    const int rows = bench::sized(static_cast<int>(state.range(0)));
    const int screen = screenRows();
    auto db = dao::OpenDatabase(peopleFile(rows));
    for (auto _ : state) {
        auto rs = db->OpenRecordset(QStringLiteral("People"), dao::dbOpenDynaset);
        rs->MoveLast();
        readScreen(*rs, rs->rowCount() - screen, screen);
    }
    finish(state);
}
BENCHMARK(BM_Recordset_OpenJumpToLast)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

void BM_StockTableView_OpenJumpToLast(benchmark::State& state) {
    const int rows = bench::sized(static_cast<int>(state.range(0)));
    peopleFile(rows);
    bench::application();
    auto twin = bench::recordTwin([&](const bench::TakeSnapshot& take) {
        GridWindow w(rows);
        w.grid->MoveLast();
        w.paint();
        take(&w.window, w.grid);
    });
    QImage canvas;
    bench::runTwin(state, *twin, [&](bench::StockForm& t) {
        QApplication::processEvents();
        if (canvas.size() != t.table()->size()) canvas = QImage(t.table()->size(), QImage::Format_ARGB32_Premultiplied);
        t.table()->render(&canvas);
    });
}
BENCHMARK(BM_StockTableView_OpenJumpToLast)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// ---- scroll 1,000 pages

void BM_GridScroll1000Pages(benchmark::State& state) {
    const int rows = bench::sized(static_cast<int>(state.range(0)));
    GridWindow w(rows);
    const int page = w.grid->VisibleRows();
    for (auto _ : state) {
        for (int p = 0; p < kPages; ++p) {
            w.grid->setFirstRow(static_cast<long>(p) * page);
            w.paint();
        }
    }
    state.SetItemsProcessed(state.iterations() * kPages);
    finish(state);
}
BENCHMARK(BM_GridScroll1000Pages)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

void BM_Recordset_Scroll1000Pages(benchmark::State& state) {
    const int rows = bench::sized(static_cast<int>(state.range(0)));
    const int page = screenRows();
    auto db = dao::OpenDatabase(peopleFile(rows));
    auto rs = db->OpenRecordset(QStringLiteral("People"), dao::dbOpenDynaset);
    for (auto _ : state) {
        for (int p = 0; p < kPages; ++p) readScreen(*rs, static_cast<long>(p) * page, page);
    }
    state.SetItemsProcessed(state.iterations() * kPages);
    finish(state);
}
BENCHMARK(BM_Recordset_Scroll1000Pages)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

}  // namespace
