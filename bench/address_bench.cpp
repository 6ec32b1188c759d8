// The correspondents window (Address, code AC) on a fresh data folder whose Correspondents table
// holds 10,000 entries with 20 activities each (200,000 rows of ActivityLog), beside twins:
//   - move: from the first entry to the last, one move at a time; every move shows the entry in
//     its boxes and reloads the entry's activities. Twin: two bare data controls on the same file,
//     the first on CorrespondentsQuery with the same fourteen boxes bound, the second given the
//     entry's activity statement and refreshed on each reposition.
//   - clear select: every entry marked, then Clear Select (one UPDATE over the entries shown, and
//     the list read again on its first row). Twin: the same UPDATE through raw SQLite.
// The data folder is generated once per process in a scratch folder.

#include "BenchSupport.h"
#include "ShownWindow.h"
#include "ModuleBench.h"
#include "RawSqliteTwin.h"
#include "basemaker/Fixture.h"
#include "core/TallosMod.h"
#include "dao/Field.h"
#include "dao/Recordset.h"
#include "dao/Sql.h"
#include "datactl/DataControl.h"
#include "records/certificates/Address.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <memory>

namespace {

const int kEntries = bench::sized(10'000);
constexpr int kActivitiesEach = 20;

const QString& dataFolder() {
    static const QString folder = [] {
        const QString f = bench::scratchFolder() + QStringLiteral("Address/");
        QDir().mkpath(f);
        QString error;
        if (!basemaker::makeFixtureDataFolder(f, &error)) qFatal("%s", qPrintable(error));
        bench::RawDatabase raw(f + QStringLiteral("Deruzir.mdb"));
        raw.exec(QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < %1) "
                                "INSERT INTO Correspondents (Reference, Organisation, Contactname, Address1, Town, County, "
                                "Postcode, Telephone, Email, Notes, SelectToPrint) "
                                "SELECT printf('R%05d', x), 'Surname' || (x % 977) || ' Given' || x, 'Given' || x || ' Surname' "
                                "|| (x % 977), x || ' High Street', 'Town' || (x % 50), 'KEN', 'AB1 2CD', '01234 567890', "
                                "'person' || x || '@example.org', 'Interested in the parish of ' || (x % 300), 0 FROM n")
                     .arg(kEntries));
        raw.exec(QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 0 UNION ALL SELECT x + 1 FROM n WHERE x < %1) "
                                "INSERT INTO ActivityLog (Reference, [Date], Activity, Filereference, Pagereference) "
                                "SELECT printf('R%05d', x / %2 + 1), printf('%02d Jan %d', x % 28 + 1, 1900 + x % %2), "
                                "'Letter number ' || x, 'F' || (x % 100), 'P' || (x % 40) FROM n")
                     .arg(kEntries * kActivitiesEach - 1)
                     .arg(kActivitiesEach));
        return f;
    }();
    return folder;
}

std::unique_ptr<core::TallosMod> openModule() { return bench::openModule(dataFolder()); }

std::unique_ptr<certs::Address> openWindow(core::TallosMod& mod) {
    mod.Find_control_row(QStringLiteral("AC"));
    return bench::showWindow<certs::Address>(mod, QSize(1000, 700));
}

// The twin: two bare data controls, the entry's fields in fourteen bound boxes, the activities
// reloaded for each entry as the window reloads them.
struct BareControls {
    QWidget window;
    datactl::DataControl* data1;
    datactl::DataControl* data2;
    BareControls() {
        data1 = new datactl::DataControl(&window);
        data2 = new datactl::DataControl(&window);
        const char* fields[] = {"Reference", "Organisation", "Contactname", "Address1", "Address2", "Address3", "Town",
                                "County", "Postcode", "Country", "Telephone", "Fax", "Email"};
        for (const char* f : fields) data1->bindControl(new QLineEdit(&window), QLatin1String(f));
        data1->bindControl(new QPlainTextEdit(&window), QStringLiteral("Notes"));
        data1->setDatabaseName(dataFolder() + QStringLiteral("Deruzir.mdb"));
        data2->setDatabaseName(dataFolder() + QStringLiteral("Deruzir.mdb"));
        data1->setRecordSource(QStringLiteral("CorrespondentsQuery"));
        data1->Reposition = [this] {
            dao::Recordset* rs = data1->currentRecordset();
            if (!rs || rs->AbsolutePosition() < 0) return;
            data2->setRecordSource(QStringLiteral("select * from ActivityLog where Reference = ") +
                                   dao::quote(rs->Fields(QStringLiteral("Reference")).Value().toString()) +
                                   QStringLiteral(" order by [Date]"));
            data2->Refresh();
        };
        data1->Refresh();
        window.resize(1000, 700);
        window.show();
    }
};

template <typename MoveAll>
void moveEveryEntry(benchmark::State& state, dao::Recordset& rs, datactl::DataControl& activities, MoveAll) {
    long moves = 0;
    for (auto _ : state) {
        rs.MoveFirst();
        while (true) {
            rs.MoveNext();
            if (rs.isEOF()) break;
            ++moves;
        }
        benchmark::DoNotOptimize(activities.Recordset()->rowCount());
    }
    state.counters["moves"] = benchmark::Counter(static_cast<double>(moves), benchmark::Counter::kAvgIterations);
    state.counters["activities_shown_last"] = static_cast<double>(activities.Recordset()->rowCount());
    state.counters["peak_rss_MB"] = bench::peakRssMegabytes();
}

void BM_AddressMoveEveryEntry(benchmark::State& state) {
    bench::application();
    bench::AnswerDialogs quiet;
    auto mod = openModule();
    auto w = openWindow(*mod);
    moveEveryEntry(state, *w->Data1()->Recordset(), *w->Data2(), 0);
    w->close();
}

void BM_BareControlsMoveEveryEntry(benchmark::State& state) {
    bench::application();
    BareControls bare;
    moveEveryEntry(state, *bare.data1->Recordset(), *bare.data2, 0);
}

const QString kMarkAll = QStringLiteral("UPDATE Correspondents SET SelectToPrint = -1");

void BM_AddressClearSelect(benchmark::State& state) {
    bench::application();
    bench::AnswerDialogs quiet;
    auto mod = openModule();
    auto w = openWindow(*mod);
    for (auto _ : state) {
        state.PauseTiming();
        bench::RawDatabase(dataFolder() + QStringLiteral("Deruzir.mdb")).exec(kMarkAll);
        state.ResumeTiming();
        w->Menclearselect_Click();
    }
    state.counters["entries"] = static_cast<double>(w->Data1()->Recordset()->rowCount());
    w->close();
}

void BM_RawSqliteClearSelect(benchmark::State& state) {
    bench::RawDatabase raw(dataFolder() + QStringLiteral("Deruzir.mdb"));
    for (auto _ : state) {
        state.PauseTiming();
        raw.exec(kMarkAll);
        state.ResumeTiming();
        raw.exec(QStringLiteral("UPDATE Correspondents SET SelectToPrint = 0"));
    }
}

}  // namespace

BENCHMARK(BM_AddressMoveEveryEntry)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareControlsMoveEveryEntry)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddressClearSelect)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawSqliteClearSelect)->Unit(benchmark::kMillisecond);
