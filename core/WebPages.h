#pragma once
// The product's pages on the web, opened from the main program's Tools menu and the viewer's
// About box.

#include <QString>

namespace core {

inline const QString kHomePage = QStringLiteral("https://tallyhold.example/");
inline const QString kNewsPage = QStringLiteral("https://tallyhold.example/news/");
inline const QString kTechnicalPage = QStringLiteral("https://tallyhold.example/technical/");

}  // namespace core
