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
// Where the maker is reached, as files the programs write for others name it (a GEDCOM header).
inline QString companyAddress() { return QStringLiteral("Orlwen, Tallyhold House"); }
inline QString companyPostcode() { return QStringLiteral("TY1 1TY"); }
inline QString companyPhone() { return QStringLiteral("+44 1632 960000"); }

// The main window's caption for a title: the product, the version in parentheses, each number as
// Str writes it (with its leading blank), then the title: "Tallyhold II (  2. 8. 0 ) My family".
// Opening a data folder and typing a new title in the settings window both show it.
QString mainCaption(const QString& title);

// Major, minor and revision run together as one number: 2.8.0 gives 280.
int programVersionNumber();

}  // namespace core
