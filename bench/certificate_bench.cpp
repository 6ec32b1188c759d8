// The England and Wales birth certificate window (BCertUK) on a Gencivil.mdb whose birth
// certificates are 100,000 generated records, each benchmark beside a twin that does exactly the
// window's work on the database with a bare data control and a grid bound to it:
//   - select: the Select command, its dialog answered Where Surname Like "Sm*" and Run pressed
//     (record source set, data control refreshed, the window repainted; no count, as the window
//     makes none). Twin: the same record source set on the bare data control and refreshed.
//   - sort: Sort ascending with the focus in the surname box (record source "... order by Surname
//     ASC", refreshed). Twin: that record source on the bare data control, refreshed.
//   - open: the window opened on the table and its first record shown (Form_Load, Form_Activate's
//     set-up, last and first record). Twin: a bare data control and grid opened on the same
//     record source, moved to the last and first record.
//   - open from the master index: the same with Find_on_open set on a key near the end, so the
//     window finds it (Auto_Search). Twin: the same moves, then FindFirst "Uniquekey = n".
//   - open, stock-Qt twins (bench/StockQtTwin.h): the window, and the bare control with its grid,
//     made again of stock Qt widgets over a stock QTableView whose rows come from the same SQLite
//     calls ours made, recorded from one opening of ours.
// The data folder is generated once per process in a scratch folder.

#include "BenchSupport.h"
#include "ModuleBench.h"
#include "RawSqliteTwin.h"
#include "StockQtTwin.h"
#include "basemaker/Fixture.h"
#include "core/Selectit.h"
#include "core/TallosMod.h"
#include "dao/Field.h"
#include "dao/Recordset.h"
#include "datactl/DataControl.h"
#include "grid/Grid.h"
#include "records/certificates/CertTable.h"
#include "records/certificates/CertWindow.h"
#include "records/certificates/CertWindows.h"

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace {

const int kRows = bench::sized(100'000);
const QString kSelection = QStringLiteral("Where Surname Like \"Sm*\"");

// A surname for row x: one of ten stems (three of them match Like "Sm*") and a number.
const QString kSurname = QStringLiteral(
    "trim(substr('SMITH JONES BROWN TAYLORSMYTH WALKERSMART HUGHESEVANS WHITE ', (x * 7919 % 9973) % 10 * 6 + 1, 6)) "
    "|| (x * 7919 % 9973)");

const QString& dataFolder() {
    static const QString folder = [] {
        const QString f = bench::scratchFolder() + QStringLiteral("Data/");
        QDir().mkpath(f);
        QString error;
        if (!basemaker::makeFixtureDataFolder(f, &error)) qFatal("%s", qPrintable(error));
        bench::RawDatabase raw(f + QStringLiteral("Gencivil.mdb"));
        raw.exec(QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < %1) "
                                "INSERT INTO BirthCertificate (Uniquekey, Year, Forename, Surname, Registrationdistrict, "
                                "Whenborn, Whereborn, Sex, Fatherforename, MotherName) "
                                "SELECT x, '1881', 'Given' || (x % 97), s, 'Hull', '1 Jan 1881', 'Hull', 'M', 'John', "
                                "'Mary' FROM (SELECT x, %2 AS s FROM n)")
                     .arg(kRows)
                     .arg(kSurname));
        bench::RawDatabase(f + QStringLiteral("Ruravar.mdb")).exec(QStringLiteral("UPDATE MasterKeys SET Uniquekey = %1").arg(kRows));
        return f;
    }();
    return folder;
}

std::unique_ptr<core::TallosMod> openModule() { return bench::openModule(dataFolder()); }

// The window on the birth certificates, shown and activated as the toolbar opens it.
std::unique_ptr<certs::CertWindow> openWindow(core::TallosMod& mod) {
    mod.Find_control_row(QStringLiteral("CB"));
    std::unique_ptr<certs::CertWindow> w(certs::createWindow(mod, *certs::tableFor(QStringLiteral("BCertUK"))));
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->resize(1000, 700);
    w->show();
    w->Form_Activate();
    return w;
}

// The twin: a data control on the same database and a grid bound to it, nothing else.
struct BareControl {
    QWidget window;
    grid::Grid* grid;
    datactl::DataControl* data;
    BareControl() {
        auto* layout = new QVBoxLayout(&window);
        grid = new grid::Grid(&window);
        data = new datactl::DataControl(&window);
        layout->addWidget(grid);
        layout->addWidget(data);
        data->setDatabaseName(dataFolder() + QStringLiteral("Gencivil.mdb"));
        data->setRecordSource(QStringLiteral("BirthCertificateQuery"));
        grid->setDataSource(data);
        data->Refresh();
        window.resize(1000, 700);
        window.show();
    }
};

void BM_WindowSelect(benchmark::State& state) {
    bench::application();
    bench::AnswerDialogs answers;
    auto mod = openModule();
    auto w = openWindow(*mod);
    QAction* select = w->findChild<QAction*>(QStringLiteral("Mensearch"));
    for (auto _ : state) {
        QTimer::singleShot(0, [] {
            auto* d = qobject_cast<core::Selectit*>(QApplication::activeModalWidget());
            if (!d) qFatal("the selection dialog did not open");
            d->Text1()->setPlainText(kSelection);
            d->findChild<QPushButton*>(QStringLiteral("cmdRun"))->click();
        });
        select->trigger();
        benchmark::DoNotOptimize(w->Data1()->Recordset()->AbsolutePosition());
    }
    if (answers.boxes() > 0) state.SkipWithError("a box was shown");
    state.counters["peak_rss_MB"] = bench::peakRssMegabytes();
}

void BM_BareControlSelect(benchmark::State& state) {
    bench::application();
    BareControl bare;
    for (auto _ : state) {
        bare.data->setRecordSource(QStringLiteral("Select * from BirthCertificate ") + kSelection);
        bare.data->Refresh();
        benchmark::DoNotOptimize(bare.data->Recordset()->AbsolutePosition());
    }
}

void BM_WindowSortBox(benchmark::State& state) {
    bench::application();
    bench::AnswerDialogs answers;
    auto mod = openModule();
    auto w = openWindow(*mod);
    QWidget* surname = w->box(QStringLiteral("Text2(5)"));
    surname->setFocus();
    QAction* ascending = w->findChild<QAction*>(QStringLiteral("Mensortasc"));
    for (auto _ : state) {
        ascending->trigger();
        benchmark::DoNotOptimize(w->Data1()->Recordset()->AbsolutePosition());
    }
    if (w->Data1()->RecordSource() != QStringLiteral("Select * from BirthCertificate  order by Surname ASC"))
        state.SkipWithError("the sort did not run on the surname box");
    if (answers.boxes() > 0) state.SkipWithError("a box was shown");
    state.counters["peak_rss_MB"] = bench::peakRssMegabytes();
}

void BM_BareControlSortBox(benchmark::State& state) {
    bench::application();
    BareControl bare;
    for (auto _ : state) {
        bare.data->setRecordSource(QStringLiteral("Select * from BirthCertificate  order by Surname ASC"));
        bare.data->Refresh();
        benchmark::DoNotOptimize(bare.data->Recordset()->AbsolutePosition());
    }
}

// A key near the end of the table, as the master index hands one on.
const int kChosenKey = kRows - 17;

// Opens the window, shows the first record (or the chosen one) and closes it again.
void openAndShow(benchmark::State& state, bool fromIndex) {
    bench::application();
    bench::AnswerDialogs answers;
    auto mod = openModule();

    for (auto _ : state) {
        if (fromIndex) {
            mod->Find_on_open = -1;
            mod->Selected_key = kChosenKey;
        }
        auto w = openWindow(*mod);
        QApplication::processEvents();
        dao::Recordset* rs = w->Data1()->Recordset();
        const bool shown = fromIndex ? rs->Fields(QStringLiteral("Uniquekey")).Value().toInt() == kChosenKey
                                     : rs->AbsolutePosition() == 0;
        if (!shown) state.SkipWithError("the window did not show the record asked for");
        w->close();
    }
    if (answers.boxes() > 0) state.SkipWithError("a box was shown");
    state.counters["peak_rss_MB"] = bench::peakRssMegabytes();
}

void bareOpenAndShow(benchmark::State& state, bool fromIndex) {
    bench::application();
    dataFolder();   // made before the timing, as the window's module makes it
    for (auto _ : state) {
        BareControl bare;
        dao::Recordset* rs = bare.data->Recordset();
        rs->MoveLast();
        rs->MoveFirst();
        if (fromIndex) rs->FindFirst(QStringLiteral("Uniquekey = %1").arg(kChosenKey));
        QApplication::processEvents();
        benchmark::DoNotOptimize(rs->Fields(QStringLiteral("Uniquekey")).Value());
    }
    state.counters["peak_rss_MB"] = bench::peakRssMegabytes();
}

void BM_WindowOpen(benchmark::State& state) { openAndShow(state, false); }
void BM_BareControlOpen(benchmark::State& state) { bareOpenAndShow(state, false); }
void BM_WindowOpenFromMasterIndex(benchmark::State& state) { openAndShow(state, true); }
void BM_BareControlOpenFindFirst(benchmark::State& state) { bareOpenAndShow(state, true); }

// The stock-Qt twins of the two openings above: shown and painted as ours are, then closed.
void BM_StockTwinOfWindowOpen(benchmark::State& state) {
    bench::application();
    bench::AnswerDialogs answers;
    auto mod = openModule();
    auto twin = bench::recordTwin([&](const bench::TakeSnapshot& take) {
        auto w = openWindow(*mod);
        QApplication::processEvents();
        take(w.get(), w->Grid());
        w->close();
    });
    bench::runTwin(state, *twin, [](bench::StockForm&) { QApplication::processEvents(); });
}

void BM_StockTwinOfBareControlOpen(benchmark::State& state) {
    bench::application();
    dataFolder();
    auto twin = bench::recordTwin([&](const bench::TakeSnapshot& take) {
        BareControl bare;
        dao::Recordset* rs = bare.data->Recordset();
        rs->MoveLast();
        rs->MoveFirst();
        QApplication::processEvents();
        take(&bare.window, bare.grid);
    });
    bench::runTwin(state, *twin, [](bench::StockForm&) { QApplication::processEvents(); });
}

}  // namespace

BENCHMARK(BM_WindowSelect)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareControlSelect)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowSortBox)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareControlSortBox)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareControlOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowOpenFromMasterIndex)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareControlOpenFindFirst)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StockTwinOfWindowOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StockTwinOfBareControlOpen)->Unit(benchmark::kMillisecond);
