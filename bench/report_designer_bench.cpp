// The report designer on generated master indexes: one of 10,000 entries for printing, one of
// 1,000,000 for opening. Each beside the work it is measured against:
//   - print: the designer prints a design of four columns (Surname, Forename, Year, Place; Place
//     wrapped over two lines) with page numbers to a PDF file. Against it: the report component
//     printing the same 10,000 rows as the master index listing (msmasix.rpt) to a PDF file.
//   - open: the designer opened and activated on the master index (the data source moved last to
//     complete its count, the fields listed, the default design built). Against it: the bare data
//     control opened on the same table and moved last (/0), and also opened on the default
//     design's source afterwards and moved last, as the designer's Build does and its grid counts
//     (/1).
//   - open, stock-Qt twin (bench/StockQtTwin.h): the designer made again of stock Qt widgets over a
//     stock QTableView whose rows come from the SQLite calls the designer made, recorded from one
//     opening of it.
// Memory: peak_rss_MB after each; pages are spooled to disk, so printing stays flat in pages.

#include "BenchSupport.h"
#include "QuietDialogs.h"
#include "RawSqliteTwin.h"
#include "StockQtTwin.h"
#include "basemaker/Fixture.h"
#include "core/TallosMod.h"
#include "dao/Recordset.h"
#include "datactl/DataControl.h"
#include "printing/frmQprint.h"
#include "grid/Grid.h"
#include "report/Report.h"
#include "ui/Dialogs.h"
#include "ui/Printing.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QToolBar>
#include <QAction>

#include <memory>
#include <random>
#include <cmath>

namespace {

const char* const kSurnames[] = {"Smith", "Jones", "Williams", "Taylor", "Brown", "Davies", "Evans", "Wilson", "O'Brien",
                                 "Thomas", "Johnson", "Roberts", "Robinson", "Thompson", "Wright", "Walker"};
const char* const kForenames[] = {"John", "William", "Mary", "Elizabeth", "Thomas", "James", "George", "Ann"};

void fill(const QString& folder, int entries) {
    bench::RawDatabase master(folder + QStringLiteral("Ruravar.mdb"));
    std::mt19937 random(1881);
    master.exec(QStringLiteral("BEGIN"));
    master.insertRows(QStringLiteral("INSERT INTO MasterIndex (Familyref, Personalref, Surname, Forename, Maidenname, Age, "
                                     "Participant, Year, CalculatedBirthYear, Place, County, Relative, Uniquekey, Tag, "
                                     "Sourcetype, Formcode) VALUES (' ', ' ', ?1, ?2, ' ', ' ', 'Birth', ?3, ?4, ?5, "
                                     "'SOM', ' ', ?6, 'Forename', 'Census 1881', 'C8')"),
                      entries, [&](int i, QVariantList& row) {
                          const int year = 1837 + static_cast<int>(random() % 75);
                          row = {QString::fromLatin1(kSurnames[random() % std::size(kSurnames)]),
                                 QString::fromLatin1(kForenames[random() % std::size(kForenames)]), QString::number(year),
                                 year - 30, QStringLiteral("Walcot Street, Bath, in the parish of Saint Swithin"), i + 1};
                      });
    master.exec(QStringLiteral("COMMIT"));
}

QString dataFolder(int entries) {
    const QString folder = bench::scratchFolder() + QStringLiteral("Data%1/").arg(entries);
    if (!QFile::exists(folder + QStringLiteral("Ruravar.mdb"))) {
        QDir().mkpath(folder);
        QString error;
        if (!basemaker::makeFixtureDataFolder(folder, &error)) qFatal("%s", qPrintable(error));
        fill(folder, entries);
    }
    return folder;
}

std::unique_ptr<core::TallosMod> module(int entries) {
    bench::application();
    static bool quiet = [] {
        auto answers = std::make_unique<bench::QuietDialogs>();
        answers->inputDefault = true;
        ui::setDialogHandler(std::move(answers));
        return true;
    }();
    (void)quiet;
    auto m = std::make_unique<core::TallosMod>();
    m->Data_folder = dataFolder(entries);
    QDir::setCurrent(m->Data_folder);
    if (!m->Open_master()) qFatal("the master database did not open");
    m->Open_settings();
    m->Find_control_row(QStringLiteral("MS"));
    return m;
}

std::unique_ptr<printing::frmQprint> openDesigner(core::TallosMod& mod) {
    auto w = std::make_unique<printing::frmQprint>(mod);
    w->show();
    while (w->windowTitle() == printing::frmQprint::kCaptionBefore) QApplication::processEvents();
    return w;
}

void BM_DesignerPrint10k(benchmark::State& state) {
    auto mod = module(bench::sized(10'000));
    const QString pdf = bench::scratchFolder() + QStringLiteral("designer.pdf");
    ui::printToFile(pdf);
    auto w = openDesigner(*mod);
    QListWidget* fields = w->findChild<QListWidget*>(QStringLiteral("List1"));
    for (int i = 0; i < fields->count(); ++i) {
        const QString f = fields->item(i)->text();
        const bool on = f == QLatin1String("Surname") || f == QLatin1String("Forename") || f == QLatin1String("Year") ||
                        f == QLatin1String("Place");
        fields->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
    w->Build_report_sql(0);
    w->Gd()->Columns(4).setWidth(3000);
    w->Printer().setFont(w->Gd()->Styles(QStringLiteral("Normal")).Font());
    w->Gd()->setRowHeight(w->Printer().TextHeight(QStringLiteral("TEST")) * 2);
    w->findChild<QListWidget*>(QStringLiteral("Pagenumber"))->setCurrentRow(2);
    QAction* print = w->findChild<QToolBar*>(QStringLiteral("Toolbar1"))->findChild<QAction*>(QStringLiteral("Print"));
    for (auto _ : state) print->trigger();
    state.counters["pages"] = std::ceil(10000.0 / (w->Lines_per_page().trimmed().toDouble() + 1));
    state.counters["peak_rss_MB"] = bench::peakRssMegabytes();
    ui::printToFile(QString());
}
BENCHMARK(BM_DesignerPrint10k)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ReportListing10k_Twin(benchmark::State& state) {
    auto mod = module(bench::sized(10'000));
    for (auto _ : state) {
        report::Report r;
        r.DataFiles(0) = mod->Data_folder + QStringLiteral("Ruravar.mdb");
        r.ReportFileName = QStringLiteral("msmasix.rpt");
        r.Destination = report::Output::File;
        r.PrintFileName = bench::scratchFolder() + QStringLiteral("listing.pdf");
        if (r.PrintReport() != 0) qFatal("listing: %s", qPrintable(r.LastErrorString()));
    }
    state.counters["peak_rss_MB"] = bench::peakRssMegabytes();
}
BENCHMARK(BM_ReportListing10k_Twin)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DesignerOpen1M(benchmark::State& state) {
    auto mod = module(bench::sized(1'000'000));
    for (auto _ : state) {
        auto w = openDesigner(*mod);
        benchmark::DoNotOptimize(w->Data1()->Recordset()->RecordCount());
    }
    state.counters["peak_rss_MB"] = bench::peakRssMegabytes();
}
BENCHMARK(BM_DesignerOpen1M)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_StockTwinOfDesignerOpen1M(benchmark::State& state) {
    auto mod = module(bench::sized(1'000'000));
    auto twin = bench::recordTwin([&](const bench::TakeSnapshot& take) {
        auto w = openDesigner(*mod);
        take(w.get(), w->Gd());
    });
    bench::runTwin(state, *twin, [](bench::StockForm&) { QApplication::processEvents(); });
}
BENCHMARK(BM_StockTwinOfDesignerOpen1M)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same on the 10,000 entries: what opening costs whatever the size of the index.
void BM_DesignerOpen10k(benchmark::State& state) {
    auto mod = module(bench::sized(10'000));
    for (auto _ : state) {
        auto w = openDesigner(*mod);
        benchmark::DoNotOptimize(w->Data1()->Recordset()->RecordCount());
    }
    state.counters["peak_rss_MB"] = bench::peakRssMegabytes();
}
BENCHMARK(BM_DesignerOpen10k)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DataControlOpen1M_Twin(benchmark::State& state) {
    auto mod = module(bench::sized(1'000'000));
    for (auto _ : state) {
        datactl::DataControl data;
        data.setDatabaseName(mod->Data_folder + QStringLiteral("Ruravar.mdb"));
        data.setReadOnly(true);
        data.setRecordSource(QStringLiteral("Select * from MasterIndex "));
        data.Refresh();
        data.Recordset()->MoveLast();
        data.Recordset()->MoveFirst();
        benchmark::DoNotOptimize(data.Recordset()->RecordCount());
        if (state.range(0) == 1) {
            // The designer's own second source: the default design's fields, every row of which the
            // design grid counts to show them.
            data.setRecordSource(QStringLiteral("Select Surname, Forename from MasterIndex "));
            data.Refresh();
            data.Recordset()->MoveLast();
            data.Recordset()->MoveFirst();
            benchmark::DoNotOptimize(data.Recordset()->RecordCount());
        }
    }
    state.counters["peak_rss_MB"] = bench::peakRssMegabytes();
}
// 0: the whole table opened and counted; 1: then the default design's source opened and counted as well.
BENCHMARK(BM_DataControlOpen1M_Twin)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
