// The migration aid copying a generated version-1 installation of 200,000 records over a dozen
// record types into a fresh version-2 set, each record with its master-index entries, beside a raw
// SQLite twin that copies the same rows with prepared statements and writes the same number of
// entries, each after a search by key and tag through one kept statement.

#include "BenchSupport.h"

#include "Migrate/Engine.h"
#include "basemaker/Basemaker.h"
#include "basemaker/Fixture.h"
#include "basemaker/Script.h"
#include "dao/Database.h"
#include "RawSqliteTwin.h"
#include "dao/Recordset.h"
#include "dao/Workspace.h"

#include <QDir>
#include <QRegularExpression>
#include <QVariantMap>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

// The window as the run sees it: the rows of the new set's Control table.
class ControlRows : public migrate::Host {
public:
    explicit ControlRows(const QString& master) {
        auto db = dao::OpenDatabase(master);
        auto rs = db->OpenRecordset(QStringLiteral("SELECT * FROM Control ORDER BY Code"), dao::dbOpenSnapshot);
        while (!rs->isEOF()) {
            QVariantMap row;
            for (auto& f : rs->Fields()) row.insert(f.Name(), f.Value());
            m_rows.push_back(row);
            rs->MoveNext();
        }
    }
    void setStatus(const QString&) override {}
    void showCount(std::int32_t) override {}
    void setAbortEnabled(bool) override {}
    bool relativeTicked() const override { return false; }
    bool firstRow() override { m_at = 0; return !m_rows.empty(); }
    bool nextRow() override { return ++m_at < m_rows.size(); }
    QString rowColumn(const QString& name) const override {
        return m_at < m_rows.size() ? m_rows[m_at].value(name).toString() : QString();
    }
    void pumpEvents() override {}

private:
    std::vector<QVariantMap> m_rows;
    std::size_t m_at = 0;
};

// A version-1 table: its old Control row, its columns, and the values of row i.
struct OldType {
    const char* oldCode;
    const char* table;
    const char* columns;
    QVariantList (*row)(int key, int i);
    int entries;   // master-index entries each record gets
};

QString surname(int i) { return QStringLiteral("Surname%1").arg(i % 997); }
QString forename(int i) { return QStringLiteral("Fore%1").arg(i % 89); }

const OldType kTypes[] = {
    {"CX", "BirthIdx", "[Uniquekey] LONG, [Year] TEXT(10), [County] TEXT(50), [Surname] TEXT(50), [Forename] TEXT(50), [RegistrationDistrict] TEXT(100), [MotherMaidenName] TEXT(100)",
     [](int k, int i) { return QVariantList{k, "1881", "SOM", surname(i), forename(i), "Bath", "Mary " + surname(i + 1)}; }, 2},
    {"CY", "MarrIdx", "[Uniquekey] LONG, [Year] TEXT(10), [County] TEXT(50), [Surname] TEXT(50), [Forename] TEXT(50), [RegistrationDistrict] TEXT(100), [SpouseSurname] TEXT(100)",
     [](int k, int i) { return QVariantList{k, "1881", "SOM", surname(i), forename(i), "Bath", "Ann " + surname(i + 2)}; }, 2},
    {"CZ", "DeathIdx", "[Uniquekey] LONG, [Year] TEXT(10), [County] TEXT(50), [Surname] TEXT(50), [Forename] TEXT(50), [RegistrationDistrict] TEXT(100), [Age] TEXT(12)",
     [](int k, int i) { return QVariantList{k, "1881", "SOM", surname(i), forename(i), "Bath", QString::number(i % 90)}; }, 1},
    {"CB", "BirthCert", "[Uniquekey] LONG, [Year] TEXT(10), [County] TEXT(50), [Surname] TEXT(50), [Forename] TEXT(50), [RegistrationDistrict] TEXT(100), [Mother] TEXT(100), [Fatherforname] TEXT(100)",
     [](int k, int i) { return QVariantList{k, "1881", "SOM", surname(i), forename(i), "Bath", "Mary " + surname(i), "Thomas"}; }, 3},
    {"CM", "MarrCert", "[Uniquekey] LONG, [Year] TEXT(10), [County] TEXT(50), [Surname] TEXT(50), [Forename] TEXT(50), [Subdistrict] TEXT(100), [Age1] TEXT(12), [Surname1] TEXT(50), [Forename1] TEXT(50), [Age2] TEXT(12), [Fathersname1] TEXT(100), [Fathersname2] TEXT(100), [Witness1] TEXT(100), [Witness2] TEXT(100)",
     [](int k, int i) { return QVariantList{k, "1881", "SOM", surname(i), forename(i), "Walcot", "24", surname(i + 3), "Mary", "21", "Thomas " + surname(i), "Henry " + surname(i + 3), "Abel Smith", "Ann Jones"}; }, 6},
    {"CD", "DeathCert", "[Uniquekey] LONG, [Year] TEXT(10), [County] TEXT(50), [Surname] TEXT(50), [Forename] TEXT(50), [Regdistrict] TEXT(100), [Age] TEXT(12)",
     [](int k, int i) { return QVariantList{k, "1881", "SOM", surname(i), forename(i), "Bath", "60 years"}; }, 1},
    {"CS", "1851", "[Uniquekey] LONG, [County] TEXT(50), [Surname] TEXT(50), [Forename] TEXT(50), [ParishorDistrict] TEXT(100), [Relationtohead] TEXT(50), [Ageformale] TEXT(12)",
     [](int k, int i) { return QVariantList{k, "SOM", surname(i), forename(i), "Walcot", "Son", QString::number(i % 70)}; }, 1},
    {"PR", "Baptisms", "[Uniquekey] LONG, [Year] TEXT(10), [County] TEXT(50), [Surname] TEXT(50), [Forename] TEXT(50), [VillageorTown] TEXT(100), [FatherForename] TEXT(50), [MotherForename] TEXT(50), [Witness1name] TEXT(100)",
     [](int k, int i) { return QVariantList{k, "1790", "SOM", surname(i), forename(i), "Bath", "Thomas", "Mary", "Abel Smith"}; }, 4},
    {"PY", "Burials", "[Uniquekey] LONG, [Year] TEXT(10), [County] TEXT(50), [Surname] TEXT(50), [Forename] TEXT(50), [VillageorTown] TEXT(100), [Age] TEXT(12), [Fatherforename] TEXT(50)",
     [](int k, int i) { return QVariantList{k, "1790", "SOM", surname(i), forename(i), "Bath", "3 months", "Thomas"}; }, 2},
    {"PZ", "Banns", "[Uniquekey] LONG, [Year] TEXT(10), [County] TEXT(50), [Surname] TEXT(50), [Forename] TEXT(50), [VillageorTown] TEXT(100), [Surname1] TEXT(50), [Forename1] TEXT(50)",
     [](int k, int i) { return QVariantList{k, "1790", "SOM", surname(i), forename(i), "Bath", surname(i + 5), "Mary"}; }, 2},
    {"BB", "Marr1754", "[Uniquekey] LONG, [Year] TEXT(10), [County] TEXT(50), [VillageorTown] TEXT(100), [SurnameGroom] TEXT(50), [ForenameGroom] TEXT(50), [SurnameBride] TEXT(50), [ForenameBride] TEXT(50), [Witness1] TEXT(100)",
     [](int k, int i) { return QVariantList{k, "1790", "SOM", "Bath", surname(i), forename(i), surname(i + 7), "Ann", "Abel Smith"}; }, 3},
    {"IG", "IGI", "[Uniquekey] LONG, [Year] TEXT(10), [County] TEXT(50), [Surname] TEXT(50), [Forename] TEXT(50), [Type] TEXT(1), [Townparish] TEXT(100), [FMS] TEXT(200)",
     [](int k, int i) { return QVariantList{k, "1790", "SOM", surname(i), forename(i), "C", "Bath", "Thomas " + surname(i) + "/Mary " + surname(i + 1)}; }, 3},
};

const char* newCode(const OldType& t) { return QLatin1String(t.oldCode) == QLatin1String("CS") ? "C5" : t.oldCode; }

// The columns of a type's table, quoted, in order: a table the layer makes may hold a column of its
// own beside them, so rows are written with the columns named.
QString columnList(const OldType& t) {
    static const QRegularExpression kName(QStringLiteral("\\[([^\\]]+)\\]"));
    QStringList names;
    for (auto it = kName.globalMatch(QLatin1String(t.columns)); it.hasNext();) names << QLatin1Char('"') + it.next().captured(1) + QLatin1Char('"');
    return names.join(QLatin1Char(','));
}

QString insertInto(const QString& table, const OldType& t) {
    QStringList marks;
    for (int i = 0; i < t.row(0, 0).size(); ++i) marks << QStringLiteral("?");
    return QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)").arg(table, columnList(t), marks.join(QLatin1Char(',')));
}

// The version-1 installation, made once per process: total records spread evenly over the types.
QString installation(int total) {
    static QString folder;
    if (!folder.isEmpty()) return folder;
    folder = bench::scratchFolder() + QStringLiteral("old/");
    QDir().mkpath(folder);
    const int each = total / static_cast<int>(std::size(kTypes));
    {
        // The tables are made through the layer, so their declared types are the engine's.
        auto master = dao::CreateDatabase(folder + QStringLiteral("Ruravar.mdb"));
        master->Execute(QStringLiteral("CREATE TABLE Control ([Code] TEXT(3), [Db] TEXT(50), [Tb] TEXT(50), [Description] TEXT(50))"));
        for (const auto& t : kTypes)
            master->Execute(QStringLiteral("INSERT INTO Control VALUES (?, 'Old1.mdb', ?, ?)"),
                            {QString::fromLatin1(t.oldCode), QString::fromLatin1(t.table), QString::fromLatin1(t.table)});
        auto data = dao::CreateDatabase(folder + QStringLiteral("Old1.mdb"));
        for (const auto& t : kTypes)
            data->Execute(QStringLiteral("CREATE TABLE [%1] (%2)").arg(QLatin1String(t.table), QLatin1String(t.columns)));
    }
    // The rows are written by SQLite itself.
    bench::RawDatabase raw(folder + QStringLiteral("Old1.mdb"));
    raw.exec(QStringLiteral("BEGIN"));
    int key = 1;
    for (const auto& t : kTypes) {
        raw.insertRows(insertInto(QLatin1String(t.table), t), each, [&](int i, QVariantList& v) { v = t.row(key++, i); });
    }
    raw.exec(QStringLiteral("COMMIT"));
    return folder;
}

const int kRecords = bench::sized(200'000);

int entriesPerRun() {
    int n = 0;
    for (const auto& t : kTypes) n += t.entries * (kRecords / static_cast<int>(std::size(kTypes)));
    return n;
}

void BM_Migrate(benchmark::State& state) {
    bench::application();
    bench::AnswerDialogs answers;   // the run's end box is the only one a clean run shows
    const QString old = installation(kRecords);
    static int run = 0;   // for the whole process: a repetition must not meet the files of the one before
    qint64 entries = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString folder = bench::scratchFolder() + QStringLiteral("new%1/").arg(run++);
        basemaker::makeFixtureDataFolder(folder);
        QDir::setCurrent(folder);
        ControlRows host(folder + QStringLiteral("Ruravar.mdb"));
        migrate::Engine engine(host);
        engine.New_folder = folder;
        engine.Old_folder = old;
        state.ResumeTiming();
        engine.run();
        state.PauseTiming();
        auto db = dao::OpenDatabase(folder + QStringLiteral("Ruravar.mdb"));
        auto rs = db->OpenRecordset(QStringLiteral("SELECT Count(*) AS n FROM MasterIndex"), dao::dbOpenSnapshot);
        entries = rs->Fields(0).Value().toLongLong();
        state.ResumeTiming();
    }
    state.counters["records"] = kRecords;
    state.counters["entries"] = static_cast<double>(entries);
    state.counters["peak_rss_MB"] = bench::peakRssMegabytes();
}
BENCHMARK(BM_Migrate)->Iterations(1)->Unit(benchmark::kMillisecond);

// The twin: the same rows read from the old file and written to a new table with one prepared
// INSERT each, and as many entries, each after a search by key and tag, in batches of 500. The
// entries go to a MasterIndex of its own with the one index the search needs, or (shipped) to the
// master index as Basemaker defines it, with the layer's text order and the index of the names too,
// which is what the migration writes to.
void rawTwin(benchmark::State& state, bool shipped) {
    const QString old = installation(kRecords);
    static int run = 0;   // for the whole process: a repetition must not meet the files of the one before
    for (auto _ : state) {
        state.PauseTiming();
        const QString path = bench::scratchFolder() + (shipped ? QStringLiteral("shippedtwin%1.db") : QStringLiteral("twin%1.db")).arg(run++);
        {
            auto made = dao::CreateDatabase(path);
            if (shipped) basemaker::runScript(*made, basemaker::definition(QStringLiteral("Ruravar.mdb")));
        }
        bench::RawDatabase db(path);
        db.exec(QStringLiteral("ATTACH ") + QStringLiteral("'%1Old1.mdb' AS old").arg(old));
        if (!shipped) {
            db.exec(QStringLiteral(
                "CREATE TABLE MasterIndex (Familyref TEXT, Personalref TEXT, Surname TEXT, Forename TEXT, Maidenname TEXT, "
                "Age TEXT, Participant TEXT, Year TEXT, CalculatedBirthYear INTEGER, Place TEXT, County TEXT, Relative TEXT, "
                "Uniquekey INTEGER, Tag TEXT, Sourcetype TEXT, Formcode TEXT)"));
            db.exec(QStringLiteral("CREATE INDEX MasterIndex_UniquekeyTag ON MasterIndex (Uniquekey, Tag)"));
        }
        state.ResumeTiming();
        for (const auto& t : kTypes) {
            const QString table = QString::fromLatin1(t.table);
            db.exec(QStringLiteral("CREATE TABLE \"new_%1\" AS SELECT %2 FROM old.\"%1\" WHERE 0").arg(table, columnList(t)));
            // The rows are read forward, by row id, as the migration reads them.
            const std::vector<qint64> rows = db.keys(QStringLiteral("SELECT rowid FROM old.\"%1\" ORDER BY rowid").arg(table));
            const std::vector<qint64> keys =
                db.keys(QStringLiteral("SELECT Uniquekey FROM old.\"%1\" ORDER BY rowid").arg(table));
            const QString read = QStringLiteral("SELECT %2 FROM old.\"%1\" WHERE rowid = ?1").arg(table, columnList(t));
            const QString insert = insertInto(QStringLiteral("new_") + table, t);
            // Committed in batches of 500 records with their entries, as the migration commits.
            for (std::size_t first = 0; first < keys.size(); first += 500) {
                const int count = static_cast<int>(std::min<std::size_t>(500, keys.size() - first));
                db.exec(QStringLiteral("BEGIN"));
                // Each old row read, then written with the same values.
                db.insertRows(insert, count, [&](int i, QVariantList& v) {
                    const qint64 key = keys[first + i];
                    benchmark::DoNotOptimize(db.readRows(read, rows[first + i]));
                    v = t.row(int(key), int(first) + i);
                });
                // Each entry searched by key and tag, then added.
                db.insertRows(QStringLiteral("INSERT INTO MasterIndex (Familyref, Personalref, Surname, Forename, Maidenname, Age, "
                                             "Participant, Year, CalculatedBirthYear, Place, County, Relative, Uniquekey, Tag, "
                                             "Sourcetype, Formcode) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                              count * t.entries, [&](int j, QVariantList& v) {
                                  const qint64 key = keys[first + j / t.entries];
                                  const QString tag = QStringLiteral("Tag%1").arg(j % t.entries);
                                  // The search's statement is prepared once and kept, with the key
                                  // and tag bound, as the migration's writer keeps its own.
                                  benchmark::DoNotOptimize(db.run(
                                      QStringLiteral("SELECT rowid FROM MasterIndex WHERE Uniquekey = ?1 AND Tag = ?2"),
                                      {key, tag}));
                                  v << "" << "" << surname(int(key)) << forename(int(key)) << " " << " " << "Groom"
                                    << "1881" << 0 << "Bath" << "SOM" << "" << int(key) << tag << "Marriage"
                                    << QString::fromLatin1(t.oldCode);
                              });
                db.exec(QStringLiteral("COMMIT"));
            }
        }
    }
    state.counters["records"] = kRecords;
    state.counters["entries"] = entriesPerRun();
    state.counters["peak_rss_MB"] = bench::peakRssMegabytes();
}

void BM_Migrate_RawSqliteTwin(benchmark::State& state) { rawTwin(state, false); }
BENCHMARK(BM_Migrate_RawSqliteTwin)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Migrate_RawSqliteTwinShippedMaster(benchmark::State& state) { rawTwin(state, true); }
BENCHMARK(BM_Migrate_RawSqliteTwinShippedMaster)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
