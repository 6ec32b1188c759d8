#pragma once
// The program's version, set once in the build.

namespace core {

inline constexpr int kVersionMajor = TALLYHOLD_VERSION_MAJOR;
inline constexpr int kVersionMinor = TALLYHOLD_VERSION_MINOR;
inline constexpr int kVersionRevision = TALLYHOLD_VERSION_PATCH;

// Major, minor and revision run together as one number: 2.8.0 gives 280.
int programVersionNumber();

}  // namespace core
