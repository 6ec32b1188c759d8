#pragma once
// Inside the layer: the one order of text. Letters sort as a reader expects (É beside E, Ł beside L,
// ß as ss), and two texts are equal when they differ only in capitals: é = É, but é ≠ e.
//
// Texts are compared first on their letters without accents or case, then, where those agree, on
// their accents. Pure ASCII texts take a fast path that gives the same answer as SQLite's NOCASE.
// Every text column is declared with this collation, so its indexes, =, ORDER BY and Like use it.

#include <QString>

#include <string>

struct sqlite3;

namespace dao::detail {

// The collation's name as SQL names it: "Surname" TEXT(50) COLLATE JETTEXT.
inline constexpr char kTextCollation[] = "JETTEXT";

// <0, 0 or >0 as a sorts before, with or after b. Both are UTF-8.
int compareTextUtf8(const char* a, int aBytes, const char* b, int bBytes);

// Makes the collation known to a connection; every connection that reads our files needs it.
// SQLITE_OK, or SQLite's result code when the connection refused it.
int registerTextCollation(sqlite3* db);

// The letters of a text without accents or case ("Évrard" gives "evrard"): every text that starts
// with the same letters as prefix sorts at or after primaryLetters(prefix) and, when upperBound
// gives true, before *bound.
QString primaryLetters(const QString& prefix);
bool primaryUpperBound(const QString& letters, QString* bound);

// An ASCII character with its capital letters made small, as NOCASE and Like compare them.
inline unsigned char foldAscii(unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 32) : c; }

// A Like pattern put into the form it is matched in once, for matching many values:
// LikePattern(p).matches(v) is dao::likeMatches(p, v), and so is matchesUtf8 on v's UTF-8 bytes.
class LikePattern {
public:
    explicit LikePattern(const QString& pattern);
    bool matches(const QString& value) const;
    // Where pattern and value are both ASCII, this matches the bytes without converting them.
    bool matchesUtf8(const char* value, int valueBytes) const;

private:
    QString m_form;
    std::string m_asciiForm;     // the pattern in small letters, when it is ASCII
    bool m_ascii = false;
    bool m_asciiPrefix = false;  // letters and digits followed by one *: a plain prefix
};

}  // namespace dao::detail
