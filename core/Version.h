#pragma once
// The program's version, set once in the build.

#include <QString>

namespace core {

inline constexpr int kVersionMajor = TALLYHOLD_VERSION_MAJOR;
inline constexpr int kVersionMinor = TALLYHOLD_VERSION_MINOR;
inline constexpr int kVersionRevision = TALLYHOLD_VERSION_PATCH;

// The product and its maker, as the About box and the captions show them.
inline QString productName() { return QStringLiteral("Tallyhold II"); }
inline QString companyName() { return QStringLiteral("Orlwen"); }

// Major, minor and revision run together as one number: 2.8.0 gives 280.
int programVersionNumber();

}  // namespace core
