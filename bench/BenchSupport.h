#pragma once
// Shared helpers of the benchmark programs.

#include <QString>

namespace bench {

// Peak resident memory of this process so far, in megabytes (getrusage).
double peakRssMegabytes();

// A scratch folder for generated data, made once per process and removed at exit.
QString scratchFolder();

}  // namespace bench
