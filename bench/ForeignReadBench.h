#pragma once
// What the benchmarks of other programs' files share: the resident memory of the process, and the
// engine's read of a foreign table (open the folder with a connect string, open the table, MoveLast,
// then walk every row from the first reading every field as text), whose rise in resident memory
// is reported as rss_growth_MB.

#include "dao/Constants.h"
#include "dao/Database.h"
#include "dao/Field.h"
#include "dao/Recordset.h"
#include "dao/Workspace.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QList>
#include <QString>

#include <algorithm>
#include <unistd.h>

namespace bench {

// The resident memory of this process now, in megabytes (/proc/self/statm).
inline double residentMegabytes() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> parts = statm.readAll().split(' ');
    return parts.size() > 1 ? parts[1].toDouble() * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
}

inline void readTableThroughEngine(benchmark::State& state, const QString& folder, const QString& connect, const QString& table, long rows) {
    qint64 chars = 0;
    double grown = 0;
    for (auto _ : state) {
        const double before = residentMegabytes();
        auto db = dao::OpenDatabase(folder, false, true, connect);
        auto rs = db->OpenRecordset(table, dao::dbOpenTable);
        rs->MoveLast();
        if (rs->RecordCount() != rows) state.SkipWithError("wrong count");
        const int fields = rs->Fields().Count();
        for (rs->MoveFirst(); !rs->isEOF(); rs->MoveNext())
            for (int f = 0; f < fields; ++f) chars += rs->Fields(f).Value().toString().size();
        grown = std::max(grown, residentMegabytes() - before);
    }
    benchmark::DoNotOptimize(chars);
    state.counters["rss_growth_MB"] = grown;
}

}  // namespace bench
