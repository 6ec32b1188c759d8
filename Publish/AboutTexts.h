#pragma once
// What the viewer says about itself: on the splash, in the about windows and at the foot of every
// printed page.

#include <QString>

namespace publish {

inline const QString kProductName = QStringLiteral("Published Index Viewer");
inline const QString kCompanyName = QStringLiteral("Tallyhold Software");
inline const QString kSlogan = QStringLiteral("the genealogist's database");
inline const QString kProductDescription = QStringLiteral(
    "Tallyhold II keeps what each source says about the people in it: certificates, census returns, "
    "parish registers, wills and many more, all tied into one master index of people. This viewer "
    "shows an index that a Tallyhold II user has published.");
inline const QString kContactLine1 = QStringLiteral("Tallyhold Software");
inline const QString kFooterRight = QStringLiteral("Tallyhold II - the genealogist's database");

}  // namespace publish
