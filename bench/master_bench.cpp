// The master index window on a data folder whose master index holds 1,000,000 generated entries
// (common British surnames and forenames, years 1837 to 1911, a tenth of them civil birth index
// entries of 1881 whose records are in the birth index table, one in a hundred of those without
// its record). Each benchmark beside a raw-SQLite twin doing the same work in the same run:
//   - open: the window loaded (layout, data control on MasterIndexQuery, the count), the last
//     entry made current. Twin: the ordered keys read and the last row read.
//   - select: Select with Surname Like "Sm*" run through the selection dialog, with its count.
//     Twin: the keys of the same rows, counted.
//   - sort: Sort ascending on the Forename column. Twin: the keys in Forename order.
//   - check: Index Check on the 100,000 entries of 1881. Twin: the same walk with one prepared
//     look-up, deleting the orphans, in one transaction as the window's walk is.
//   - publish: Publish of every entry. Twin: the same SELECT into the attached published index.
// The check and publish run once each (the check's first run removes the orphans); the folders
// are generated once per process in a scratch folder.

#include "BenchSupport.h"
#include "QuietDialogs.h"
#include "RawSqliteTwin.h"
#include "basemaker/Fixture.h"
#include "core/PublishedIndex.h"
#include "core/Selectit.h"
#include "core/TallosMod.h"
#include "records/frmMast.h"
#include "dao/Database.h"
#include "dao/Recordset.h"
#include "datactl/DataControl.h"
#include "grid/Grid.h"
#include "ui/Dialogs.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

#include <memory>
#include <random>

namespace {

const int kEntries = bench::sized(1'000'000);

const char* const kSurnames[] = {
    "Smith", "Jones", "Williams", "Taylor", "Brown", "Davies", "Evans", "Wilson", "Thomas", "Johnson", "Roberts",
    "Robinson", "Thompson", "Wright", "Walker", "White", "Edwards", "Hughes", "Green", "Hall", "Lewis", "Harris",
    "Clarke", "Patel", "Jackson", "Wood", "Turner", "Martin", "Cooper", "Hill", "Ward", "Morris", "Moore", "Clark",
    "Lee", "King", "Baker", "Harrison", "Morgan", "Allen", "James", "Scott", "Phillips", "Watson", "Davis", "Parker",
    "Price", "Bennett", "Young", "Griffiths", "Mitchell", "Kelly", "Cook", "Carter", "Richardson", "Bailey", "Collins",
    "Bell", "Shaw", "Murphy", "Miller", "Cox", "Richards", "Khan", "Marshall", "Anderson", "Simpson", "Ellis", "Adams",
    "Singh", "Begum", "Wilkinson", "Foster", "Chapman", "Powell", "Webb", "Rogers", "Gray", "Mason", "Ali", "Hunt",
    "Hussain", "Campbell", "Matthews", "Owen", "Palmer", "Holmes", "Mills", "Barnes", "Knight", "Lloyd", "Butler",
    "Russell", "Barker", "Fisher", "Stevens", "Jenkins", "Murray", "Dixon", "Harvey", "O'Brien", "O'Neill", "Smyth",
    "Smart", "Small", "Smallwood", "Smethurst", "MacDonald", "McKenzie", "Fitzgerald", "Ffoulkes", "Ap Rhys"};
const char* const kForenames[] = {"John", "William", "Mary", "Elizabeth", "Thomas", "James", "George", "Ann",
                                  "Sarah", "Jane", "Joseph", "Henry", "Charles", "Margaret", "Emma", "Alice",
                                  "Richard", "Robert", "Hannah", "Ellen", "Edward", "Samuel", "Martha", "Emily"};

// Two data folders with the same generated entries: one for the window, one for the twin, so that
// the check's deletions of one do not leave the other nothing to do. And a program folder each.
struct Folders {
    QString data, twinData, program, twinProgram;
};

void fill(const QString& folder) {
    bench::RawDatabase master(folder + QStringLiteral("Ruravar.mdb"));
    bench::RawDatabase civil(folder + QStringLiteral("Gencivil.mdb"));
    std::mt19937 random(1881);
    master.exec(QStringLiteral("BEGIN"));
    civil.exec(QStringLiteral("BEGIN"));
    constexpr int surnames = std::size(kSurnames);
    // Common names come up far more often: the index of a name is squared towards the front.
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    master.insertRows(QStringLiteral("INSERT INTO MasterIndex (Familyref, Personalref, Surname, Forename, Maidenname, Age, "
                                     "Participant, Year, CalculatedBirthYear, Place, County, Relative, Uniquekey, Tag, "
                                     "Sourcetype, Formcode) VALUES (' ', ' ', ?1, ?2, ' ', ' ', 'Birth', ?3, ?4, 'Bath', "
                                     "'SOM', ' ', ?5, 'Forename', ?6, ?7)"),
                      kEntries, [&](int i, QVariantList& row) {
                          const double u = unit(random);
                          const QString surname = QString::fromLatin1(kSurnames[static_cast<int>(u * u * surnames)]);
                          const QString forename = QString::fromLatin1(kForenames[random() % std::size(kForenames)]);
                          const bool civil1881 = i % 10 == 0;
                          const int year = civil1881 ? 1881 : 1837 + static_cast<int>(random() % 75);
                          row = {surname, forename, QString::number(year), year - 30, i + 1,
                                 civil1881 ? QStringLiteral("Birth Index England/Wales") : QStringLiteral("Census 1881"),
                                 civil1881 ? QStringLiteral("CX") : QStringLiteral("C8")};
                      });
    civil.insertRows(QStringLiteral("INSERT INTO BirthIndex (Uniquekey, Surname, Year) VALUES (?1, 'X', '1881')"),
                     kEntries / 10 - kEntries / 1000, [](int i, QVariantList& row) {
                         // Every tenth entry is a birth index entry; one in a hundred of them has no record.
                         const int n = i + i / 99;
                         row = {n * 10 + 1};
                     });
    master.exec(QStringLiteral("COMMIT"));
    civil.exec(QStringLiteral("COMMIT"));
}

const Folders& folders() {
    static const Folders f = [] {
        Folders out;
        out.data = bench::scratchFolder() + QStringLiteral("Data/");
        out.twinData = bench::scratchFolder() + QStringLiteral("TwinData/");
        out.program = bench::scratchFolder() + QStringLiteral("Program/");
        out.twinProgram = bench::scratchFolder() + QStringLiteral("TwinProgram/");
        QString error;
        for (const QString& d : {out.data, out.twinData}) {
            QDir().mkpath(d);
            if (!basemaker::makeFixtureDataFolder(d, &error)) qFatal("%s", qPrintable(error));
        }
        for (const QString& p : {out.program, out.twinProgram}) {
            QDir().mkpath(p);
            if (!basemaker::makeFixtureProgramFolder(p, &error)) qFatal("%s", qPrintable(error));
        }
        fill(out.data);
        QFile::remove(out.twinData + QStringLiteral("Ruravar.mdb"));
        QFile::remove(out.twinData + QStringLiteral("Gencivil.mdb"));
        QFile::copy(out.data + QStringLiteral("Ruravar.mdb"), out.twinData + QStringLiteral("Ruravar.mdb"));
        QFile::copy(out.data + QStringLiteral("Gencivil.mdb"), out.twinData + QStringLiteral("Gencivil.mdb"));
        return out;
    }();
    return f;
}

core::TallosMod& module() {
    static std::unique_ptr<core::TallosMod> mod = [] {
        bench::application();
        // Every box is answered Yes or OK, as the user running the commands would.
        auto answers = std::make_unique<bench::QuietDialogs>();
        answers->choose = [](const ui::MessageRequest& request) {
            const int buttons = static_cast<int>(request.buttons);
            return buttons == ui::vbYesNo || buttons == ui::vbYesNoCancel ? ui::Answer::Yes : ui::Answer::OK;
        };
        answers->inputDefault = true;
        ui::setDialogHandler(std::move(answers));
        auto m = std::make_unique<core::TallosMod>();
        m->Data_folder = folders().data;
        m->App_folder = folders().program;
        QDir::setCurrent(folders().data);
        if (!m->Open_master()) qFatal("the master database did not open");
        m->Open_settings();
        return m;
    }();
    return *mod;
}

std::unique_ptr<records::frmMast> openWindow() {
    auto w = std::make_unique<records::frmMast>(module());
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->resize(1200, 800);
    w->show();
    w->Form_Paint();
    return w;
}

// ---- Open the window and show the last entry ----

void BM_OpenShowLast(benchmark::State& state) {
    module();
    for (auto _ : state) {
        auto w = openWindow();
        w->Grid()->MoveLast();
        QApplication::processEvents();
        benchmark::DoNotOptimize(w->Data1()->Recordset()->Fields(QStringLiteral("Surname")).Value());
    }
    state.counters["peak_rss_MB"] = bench::peakRssMegabytes();
}
BENCHMARK(BM_OpenShowLast)->Unit(benchmark::kMillisecond);

void BM_OpenShowLast_RawTwin(benchmark::State& state) {
    bench::RawDatabase raw(folders().twinData + QStringLiteral("Ruravar.mdb"));
    for (auto _ : state) {
        const auto keys = raw.keys(QStringLiteral("SELECT rowid FROM MasterIndex ORDER BY Surname, Forename, Year"));
        benchmark::DoNotOptimize(raw.readRows(QStringLiteral("SELECT * FROM MasterIndex WHERE rowid = ?1"), keys.back()));
    }
    state.counters["peak_rss_MB"] = bench::peakRssMegabytes();
}
BENCHMARK(BM_OpenShowLast_RawTwin)->Unit(benchmark::kMillisecond);

// ---- Select with its count ----

void BM_SelectSm(benchmark::State& state) {
    auto w = openWindow();
    for (auto _ : state) {
        QTimer::singleShot(0, [] {
            auto* d = qobject_cast<core::Selectit*>(QApplication::activeModalWidget());
            if (!d) qFatal("no selection dialog");
            d->Text1()->setPlainText(QStringLiteral("Where Surname Like \"Sm*\""));
            d->findChild<QPushButton*>(QStringLiteral("cmdRun"))->click();
        });
        w->mnuSELECT_Click();
        state.counters["entries"] = w->Data1()->Recordset()->RecordCount();
    }
    state.counters["peak_rss_MB"] = bench::peakRssMegabytes();
}
BENCHMARK(BM_SelectSm)->Unit(benchmark::kMillisecond);

void BM_SelectSm_RawTwin(benchmark::State& state) {
    bench::RawDatabase raw(folders().twinData + QStringLiteral("Ruravar.mdb"));
    // As the window reads it: the range of the Surname index that the prefix spans (the column's own
    // collation), each name there tested, the ids sorted into table order.
    for (auto _ : state) {
        auto keys = raw.keys(QStringLiteral("SELECT rowid FROM MasterIndex WHERE Surname >= 'Sm' AND Surname < 'Sn' AND Surname LIKE 'Sm%'"));
        std::sort(keys.begin(), keys.end());
        state.counters["entries"] = keys.size();
    }
    state.counters["peak_rss_MB"] = bench::peakRssMegabytes();
}
BENCHMARK(BM_SelectSm_RawTwin)->Unit(benchmark::kMillisecond);

// ---- Sort on Forename ----

void BM_SortForename(benchmark::State& state) {
    auto w = openWindow();
    for (auto _ : state) {
        w->Grid()->setSelStartCol(2);
        w->Clicked_column = 2;
        w->Quicksort(QStringLiteral("ASC"));
        benchmark::DoNotOptimize(w->Data1()->Recordset()->RecordCount());
    }
    state.counters["peak_rss_MB"] = bench::peakRssMegabytes();
}
BENCHMARK(BM_SortForename)->Unit(benchmark::kMillisecond);

void BM_SortForename_RawTwin(benchmark::State& state) {
    bench::RawDatabase raw(folders().twinData + QStringLiteral("Ruravar.mdb"));
    for (auto _ : state) {
        const auto keys = raw.keys(QStringLiteral("SELECT rowid FROM MasterIndex ORDER BY Forename"));
        benchmark::DoNotOptimize(raw.readRows(QStringLiteral("SELECT * FROM MasterIndex WHERE rowid = ?1"), keys.front()));
    }
    state.counters["peak_rss_MB"] = bench::peakRssMegabytes();
}
BENCHMARK(BM_SortForename_RawTwin)->Unit(benchmark::kMillisecond);

// ---- Index check of the 100,000 entries of 1881 ----

const QString kCheckSelection = QStringLiteral("Where Year = '1881'");

void BM_IndexCheck100k(benchmark::State& state) {
    auto w = openWindow();
    w->Data1()->setRecordSource(QStringLiteral("Select * from MasterIndex ") + kCheckSelection);
    w->Data1()->Refresh();
    for (auto _ : state) w->Menindexcheck_Click();
    auto rs = module().dbMaster->OpenRecordset(QStringLiteral("Select * from MasterIndex ") + kCheckSelection);
    rs->MoveLast();
    state.counters["entries_left"] = rs->RecordCount();
    state.counters["peak_rss_MB"] = bench::peakRssMegabytes();
}
BENCHMARK(BM_IndexCheck100k)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_IndexCheck100k_RawTwin(benchmark::State& state) {
    bench::RawDatabase master(folders().twinData + QStringLiteral("Ruravar.mdb"));
    bench::RawDatabase civil(folders().twinData + QStringLiteral("Gencivil.mdb"));
    for (auto _ : state) {
        // The generated keys are unique, so the entry is found again by its key.
        // One transaction over the walk, as the window's check has.
        master.exec(QStringLiteral("BEGIN"));
        const auto keys = master.keys(QStringLiteral("SELECT Uniquekey FROM MasterIndex WHERE Year = '1881'"));
        for (qint64 key : keys)
            if (civil.readRows(QStringLiteral("SELECT Uniquekey FROM BirthIndex WHERE Uniquekey = ?1"), key) == 0)
                master.exec(QStringLiteral("DELETE FROM MasterIndex WHERE Uniquekey = %1").arg(key));
        master.exec(QStringLiteral("COMMIT"));
    }
    state.counters["entries_left"] = master.keys(QStringLiteral("SELECT rowid FROM MasterIndex WHERE Year = '1881'")).size();
    state.counters["peak_rss_MB"] = bench::peakRssMegabytes();
}
BENCHMARK(BM_IndexCheck100k_RawTwin)->Unit(benchmark::kMillisecond)->Iterations(1);

// ---- Publish of every entry ----

void BM_Publish1M(benchmark::State& state) {
    auto w = openWindow();
    for (auto _ : state) w->mnuFilepublish_Click();
    state.counters["peak_rss_MB"] = bench::peakRssMegabytes();
}
BENCHMARK(BM_Publish1M)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Publish1M_RawTwin(benchmark::State& state) {
    bench::RawDatabase master(folders().twinData + QStringLiteral("Ruravar.mdb"));
    const QString published = folders().twinProgram + QStringLiteral("tyhPublisher.mdb");
    for (auto _ : state) {
        master.exec(QStringLiteral("ATTACH DATABASE '%1' AS pub").arg(published));
        master.exec(QStringLiteral("BEGIN"));
        master.exec(QStringLiteral("DROP TABLE IF EXISTS pub.PublishedIndex"));
        master.exec(QStringLiteral("CREATE TABLE pub.PublishedIndex AS SELECT Surname, Forename, Maidenname, Age, Participant, "
                                   "Year, CalculatedBirthYear, Place, County, Sourcetype FROM MasterIndex"));
        master.exec(QStringLiteral("COMMIT"));
        master.exec(QStringLiteral("DETACH DATABASE pub"));
    }
    state.counters["peak_rss_MB"] = bench::peakRssMegabytes();
}
BENCHMARK(BM_Publish1M_RawTwin)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
