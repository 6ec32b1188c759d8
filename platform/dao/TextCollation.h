#pragma once
// Inside the layer: the one order of text. Letters sort as a reader expects (É beside E, Ł beside L,
// ß as ss), and two texts are equal when they differ only in capitals: é = É, but é ≠ e.
//
// Texts are compared first on their letters without accents or case, then, where those agree, on
// their accents. Pure ASCII texts take a fast path that gives the same answer as SQLite's NOCASE.
// Every text column is declared with this collation, so its indexes, =, ORDER BY and Like use it.

#include <QString>

struct sqlite3;

namespace dao::detail {

// The collation's name as SQL names it: "Surname" TEXT(50) COLLATE JETTEXT.
inline constexpr char kTextCollation[] = "JETTEXT";

// <0, 0 or >0 as a sorts before, with or after b. Both are UTF-8.
int compareTextUtf8(const char* a, int aBytes, const char* b, int bBytes);

// Makes the collation known to a connection; every connection that reads our files needs it.
void registerTextCollation(sqlite3* db);

// The letters of a text without accents or case ("Évrard" gives "evrard"): every text that starts
// with the same letters as prefix sorts at or after primaryLetters(prefix) and, when upperBound
// gives true, before *bound.
QString primaryLetters(const QString& prefix);
bool primaryUpperBound(const QString& letters, QString* bound);

// The engine's Like on two ASCII texts, without conversions: the same answer as dao::likeMatches.
bool likeMatchesAscii(const char* pattern, int patternBytes, const char* value, int valueBytes);

// A Like pattern put into the form it is matched in once, for matching many values:
// LikePattern(p).matches(v) is dao::likeMatches(p, v).
class LikePattern {
public:
    explicit LikePattern(const QString& pattern);
    bool matches(const QString& value) const;

private:
    QString m_form;
};

}  // namespace dao::detail
