// The published-index viewer (its main window, data control and grid, through the database layer)
// on a generated tyhPublisher.mdb of 1,000,000 entries, each benchmark beside a raw-SQLite twin doing
// the same work in the same run:
//   - open: the main window is built and shown, finds and opens the index at its first activation
//     (password check, a dynaset on PublishedIndex, MoveLast, the Author row, the column layout),
//     paints the first page, then shows the last row. Twin: the same statements on the same rows:
//     the password checked with the same stretch, the count and span of the index's ids and the
//     author's (the ids written out, as the dynaset keeps them), a page of rows as the grid paints
//     it at the top, the author's row, a page at the foot.
//   - open, stock-Qt twin (bench/StockQtTwin.h): the main window made again of stock Qt widgets
//     over a stock QTableView whose rows come from the SQLite calls the viewer made, with the same
//     password stretch, shown at the last row.
//   - the window alone: built, shown and painted once without opening anything, the part of the
//     open that the twin cannot have.
//   - sort: Sort Now by Surname Asc,Forename Asc (the query made afresh, MoveLast, MoveFirst, the
//     layout). Twin: the row ids in that order (in the engine's text order), the first row read.
//   - select: Select Now with Surname Like 'Sm*'. Twin: the row ids of LIKE 'Sm%', the first row read.
// The index is made once per process in a scratch folder, with a fixed pattern of names.

#include "BenchSupport.h"
#include "Publish/frmPublish.h"
#include "basemaker/Basemaker.h"
#include "core/PublishedIndex.h"
#include "dao/Database.h"
#include "dao/Workspace.h"
#include "RawSqliteTwin.h"
#include "StockQtTwin.h"
#include "datactl/DataControl.h"
#include "grid/Grid.h"
#include "ui/Settings.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>

#include <memory>

namespace {

const int kRows = bench::sized(1'000'000);

// The folder of the generated published index, made the current folder.
const QString& indexFolder() {
    static const QString folder = [] {
        const QString f = bench::scratchFolder() + QStringLiteral("Program/");
        ui::setSettingsFolder(bench::scratchFolder());   // the password's default, not the user's settings
        basemaker::makeProgramFolder(f);
        bench::RawDatabase raw(f + QStringLiteral("tyhPublisher.mdb"));
        raw.exec(QStringLiteral(
            "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < %1) "
            "INSERT INTO PublishedIndex (Surname, Forename, Maidenname, Age, Participant, Year, CalculatedBirthYear, "
            "Place, County, Sourcetype) "
            "SELECT CASE x % 10 WHEN 0 THEN 'SMITH' WHEN 1 THEN 'Smythe' WHEN 2 THEN 'JONES' WHEN 3 THEN 'BROWN' "
            "WHEN 4 THEN 'TAYLOR' WHEN 5 THEN 'EVANS' WHEN 6 THEN 'WILSON' WHEN 7 THEN 'THOMAS' WHEN 8 THEN 'ROBERTS' "
            "ELSE 'WALKER' END || (x * 7919 % 997), 'Given' || (x % 97), ' ', x % 90, 'Head', 1837 + x % 75, "
            "1800 + x % 100, 'Place' || (x % 501), 'County' || (x % 40), 'Census' FROM n")
                     .arg(kRows));
        raw.exec(QStringLiteral("UPDATE Author SET Reguser = 'Bench Author'"));
        return f;
    }();
    QDir::setCurrent(folder);
    return folder;
}

// The viewer's main window, shown and opened on the generated index.
std::unique_ptr<publish::frmPublish> openViewer() {
    bench::application();
    indexFolder();
    auto w = std::make_unique<publish::frmPublish>();
    w->End_program = [] { std::abort(); };
    w->resize(1200, 800);
    w->show();
    w->activateWindow();
    while (w->awaitingActivation()) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return w;
}

void finish(benchmark::State& state) { state.counters["peak_rss_MB"] = bench::peakRssMegabytes(); }

const QString kRowById = QStringLiteral("SELECT * FROM PublishedIndex WHERE rowid = ?1");

// How many rows the viewer's grid shows in the benchmark's window: the twin reads pages of as many.
qint64 viewerPageRows() {
    static const qint64 rows = [] {
        auto w = openViewer();
        QApplication::processEvents();
        // The rows the grid paints, the one cut by its foot included.
        const grid::Grid& g = w->Gd();
        return static_cast<qint64>(g.rowAt(g.viewport()->height() - 1) - g.rowAt(0) + 1);
    }();
    return rows;
}

// ---- open and show the last row

void BM_ViewerOpenShowLast(benchmark::State& state) {
    bench::application();
    indexFolder();   // generated before the clock runs
    for (auto _ : state) {
        auto w = openViewer();
        QApplication::processEvents();   // the first page painted, as the user first sees it
        w->Gd().MoveLast();
        QApplication::processEvents();
        benchmark::DoNotOptimize(w->recordCounter());
    }
    finish(state);
}
BENCHMARK(BM_ViewerOpenShowLast)->Unit(benchmark::kMillisecond);

void BM_StockTwinOfViewerOpenShowLast(benchmark::State& state) {
    bench::application();
    indexFolder();
    auto twin = bench::recordTwin([&](const bench::TakeSnapshot& take) {
        auto w = openViewer();
        QApplication::processEvents();
        w->Gd().MoveLast();
        QApplication::processEvents();
        take(w.get(), &w->Gd());
    });
    // The stored hash is read by the replayed statements; the stretch the check runs on it is
    // work of ours that no SQLite call makes, so the twin runs it too.
    const QVariantList stored = bench::RawDatabase(indexFolder() + QStringLiteral("tyhPublisher.mdb"))
                                    .run(QStringLiteral("SELECT Value FROM \"DaoSystem\" WHERE Kind = ?1 AND Name = ?2"),
                                         {QStringLiteral("password"), QString()});
    const QString hash = stored.isEmpty() ? QString() : stored.front().toString();
    bool matched = true;
    bench::runTwin(state, *twin, [&](bench::StockForm&) {
        matched = matched && bench::RawDatabase::passwordMatches(core::publishedIndexConnect(), hash);
        QApplication::processEvents();
    });
    if (!matched) state.SkipWithError("the password was refused");
}
BENCHMARK(BM_StockTwinOfViewerOpenShowLast)->Unit(benchmark::kMillisecond);

// Held back from the window: its activation (so that nothing is opened), and told of its first paint.
class HoldActivation : public QObject {
public:
    bool painted = false;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) painted = true;
        return e->type() == QEvent::WindowActivate;
    }
};

void BM_ViewerWindowAlone(benchmark::State& state) {
    bench::application();
    indexFolder();
    for (auto _ : state) {
        HoldActivation hold;
        auto w = std::make_unique<publish::frmPublish>();
        w->installEventFilter(&hold);
        w->End_program = [] { std::abort(); };
        w->resize(1200, 800);
        w->show();
        w->activateWindow();
        while (!hold.painted) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        QApplication::processEvents();
        benchmark::DoNotOptimize(w->awaitingActivation());
    }
    finish(state);
}
BENCHMARK(BM_ViewerWindowAlone)->Unit(benchmark::kMillisecond);

void BM_Raw_OpenShowLast(benchmark::State& state) {
    const QString file = indexFolder() + QStringLiteral("tyhPublisher.mdb");
    const qint64 page = viewerPageRows();
    const QString columns = QStringLiteral("\"PublishedIndex\".rowid, \"Surname\", \"Forename\", \"Maidenname\", \"Age\", "
                                           "\"Participant\", \"Year\", \"CalculatedBirthYear\", \"Place\", \"County\", \"Sourcetype\"");
    const QString rows = QStringLiteral("SELECT %1 FROM \"PublishedIndex\" WHERE \"PublishedIndex\".rowid BETWEEN ?1 AND ?2").arg(columns);
    const QString span = QStringLiteral("SELECT (SELECT count(*) FROM \"%1\"), (SELECT min(rowid) FROM \"%1\"), (SELECT max(rowid) FROM \"%1\")");
    for (auto _ : state) {
        bench::RawDatabase raw(file);
        if (!raw.passwordMatches(core::publishedIndexConnect())) state.SkipWithError("the password was refused");
        // The count and span of the index's ids (they run without a gap: no id is read), the
        // author's likewise, then the first page of the index, the author's row and the last page.
        const std::vector<qint64> ids = raw.tableKeys(QStringLiteral("PublishedIndex"));
        const std::vector<qint64> authors = raw.tableKeys(QStringLiteral("Author"));
        benchmark::DoNotOptimize(raw.run(rows, {ids.front(), ids[static_cast<size_t>(page - 1)]}));
        benchmark::DoNotOptimize(raw.run(QStringLiteral("SELECT rowid, \"Reguser\", \"Regaddress\", \"Regtele\", \"Regfax\", "
                                                        "\"Regemail\" FROM \"Author\" WHERE rowid = ?1"),
                                         {authors.front()}));
        benchmark::DoNotOptimize(raw.run(rows, {ids[ids.size() - static_cast<size_t>(page)], ids.back()}));
    }
    finish(state);
}
BENCHMARK(BM_Raw_OpenShowLast)->Unit(benchmark::kMillisecond);

// The part of the open that is the password check (a deliberately slow hash): the database opened
// with the viewer's connect string and closed again. The open without the check is the viewer's
// figure less this one.
void BM_ViewerPasswordCheck(benchmark::State& state) {
    const QString file = indexFolder() + QStringLiteral("tyhPublisher.mdb");
    for (auto _ : state) dao::OpenDatabase(file, false, false, core::publishedIndexConnect()).reset();
    finish(state);
}
BENCHMARK(BM_ViewerPasswordCheck)->Unit(benchmark::kMillisecond);

// ---- sort and select

void requery(benchmark::State& state, const QString& where, const QString& order) {
    auto w = openViewer();
    for (auto _ : state) {
        w->module().Where_clause = where;
        w->module().Order_clause = order;
        if (!w->Requery()) state.SkipWithError("the query was refused");
        QApplication::processEvents();
    }
    finish(state);
}

void raw(benchmark::State& state, const QString& sql) {
    bench::RawDatabase db(indexFolder() + QStringLiteral("tyhPublisher.mdb"));
    for (auto _ : state) {
        const std::vector<qint64> keys = db.keys(sql);
        if (!keys.empty()) benchmark::DoNotOptimize(db.readRows(kRowById, keys.front()));
    }
    finish(state);
}

void BM_ViewerSortSurnameForename(benchmark::State& state) {
    requery(state, QString(), QStringLiteral(" Order by Surname Asc,Forename Asc"));
}
BENCHMARK(BM_ViewerSortSurnameForename)->Unit(benchmark::kMillisecond);

void BM_Raw_SortSurnameForename(benchmark::State& state) {
    raw(state, QStringLiteral("SELECT rowid FROM PublishedIndex ORDER BY Surname COLLATE JETTEXT, Forename COLLATE JETTEXT"));
}
BENCHMARK(BM_Raw_SortSurnameForename)->Unit(benchmark::kMillisecond);

void BM_ViewerSelectSurnameLikeSm(benchmark::State& state) {
    requery(state, QStringLiteral(" Where Surname Like 'Sm*' "), QString());
}
BENCHMARK(BM_ViewerSelectSurnameLikeSm)->Unit(benchmark::kMillisecond);

void BM_Raw_SelectSurnameLikeSm(benchmark::State& state) {
    raw(state, QStringLiteral("SELECT rowid FROM PublishedIndex WHERE Surname LIKE 'Sm%'"));
}
BENCHMARK(BM_Raw_SelectSurnameLikeSm)->Unit(benchmark::kMillisecond);

}  // namespace
