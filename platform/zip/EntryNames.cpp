/*
 * Turns stored entry names into forms the extractor can use: folder separators made '/',
 * whole-name glob matching against the files to process, and a relative path that cannot leave the
 * target folder. Each function stands alone and keeps no state.
 */
#include "EntryNames.h"

#include <QRegularExpression>

namespace archive::names {

QString withSlashes(QString name) {
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return name;
}

bool hasWildcard(const QString& pattern) {
    return pattern.contains(QLatin1Char('*')) || pattern.contains(QLatin1Char('?'));
}

namespace {

bool sameChar(QChar a, QChar b) { return a == b || a.toCaseFolded() == b.toCaseFolded(); }

}  // namespace

// Without a wildcard the compare is exact and case-sensitive. For "*.TXT" against "a.txt", the '*'
// records starP=0 and starN=0. '.' then fails on 'a', so the match backtracks to n=1, and "T",
// "X", "T" then match "t", "x", "t" by case folding.
bool matches(const QString& pattern, const QString& name) {
    if (!hasWildcard(pattern)) return pattern == name;
    // Iterative glob match with one backtrack point for the last '*'.
    qsizetype p = 0, n = 0, starP = -1, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == QLatin1Char('?') || (pattern[p] != QLatin1Char('*') && sameChar(pattern[p], name[n])))) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == QLatin1Char('*')) {
            starP = p++;
            starN = n;
        } else if (starP >= 0) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == QLatin1Char('*')) ++p;
    return p == pattern.size();
}

std::optional<QString> safeRelativePath(const QString& stored) {
    const QString name = withSlashes(stored);
    if (name.isEmpty() || name.startsWith(QLatin1Char('/'))) return std::nullopt;
    // A letter followed by ':' is a drive, so "C:x" is refused as well as "C:/x".
    if (name.size() >= 2 && name[1] == QLatin1Char(':') && name[0].isLetter()) return std::nullopt;
    QStringList kept;
    for (const QString& part : name.split(QLatin1Char('/'))) {
        // "./x//y/" keeps only x and y, giving "x/y/".
        if (part.isEmpty() || part == QLatin1String(".")) continue;
        // ".." is refused outright, even in "a/../b", which would stay inside the folder.
        if (part == QLatin1String("..")) return std::nullopt;
        kept << part;
    }
    if (kept.isEmpty()) return std::nullopt;
    QString path = kept.join(QLatin1Char('/'));
    if (name.endsWith(QLatin1Char('/'))) path += QLatin1Char('/');
    return path;
}

QStringList splitList(const QString& list) {
    QStringList out;
    // "a\r\nb" gives a and b, because the empty piece between '\r' and '\n' is skipped.
    for (const QString& line : list.split(QRegularExpression(QStringLiteral("[\r\n]")), Qt::SkipEmptyParts))
        out << line;
    return out;
}

}  // namespace archive::names
