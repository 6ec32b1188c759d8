#include "BenchSupport.h"

#include <QDir>
#include <QTemporaryDir>

#include <sys/resource.h>

namespace bench {

double peakRssMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in kilobytes on Linux
}

QString scratchFolder() {
    static QTemporaryDir dir(QDir::tempPath() + "/tallyhold-bench-XXXXXX");
    return dir.path() + '/';
}

}  // namespace bench
