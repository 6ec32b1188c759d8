#include "TextCollation.h"

#include <QChar>
#include <QList>

#include "detail/SqliteApi.h"

#include <array>
#include <string>

namespace dao::detail {

namespace {

// A character's weights: up to two letters (ß gives s, s) and up to two accents. A combining accent
// on its own has no letter.
struct Weights {
    char32_t letters[2] = {0, 0};
    char32_t accents[2] = {0, 0};
    quint8 letterCount = 0;
    quint8 accentCount = 0;
};

// The accent weight a plain letter carries, below every real accent.
constexpr char32_t kPlain = 1;
// Letters that the Unicode tables do not split into a base and an accent, as a reader sorts them.
constexpr char32_t kStroke = 0x0335;     // ł, đ, ħ, ŧ beside l, d, h, t
constexpr char32_t kSlash = 0x0338;      // ø beside o
constexpr char32_t kLigature = 0xFFFF;   // æ, œ just after ae, oe

Weights weightsOf(char32_t c) {
    Weights w;
    if (QChar::isMark(c)) {
        w.accents[0] = c;
        w.accentCount = 1;
        return w;
    }
    const char32_t folded = QChar::toCaseFolded(c);
    auto letters = [&](char32_t a, char32_t b = 0) {
        w.letters[0] = a;
        w.letters[1] = b;
        w.letterCount = b ? 2 : 1;
    };
    auto accent = [&](char32_t a) {
        if (w.accentCount < 2) w.accents[w.accentCount++] = a;
    };
    switch (folded) {
    case 0x00DF: case 0x1E9E: letters(U's', U's'); return w;   // ß, ẞ: ss
    case 0x0142: letters(U'l'); accent(kStroke); return w;      // ł
    case 0x0111: letters(U'd'); accent(kStroke); return w;      // đ
    case 0x0127: letters(U'h'); accent(kStroke); return w;      // ħ
    case 0x0167: letters(U't'); accent(kStroke); return w;      // ŧ
    case 0x00F8: letters(U'o'); accent(kSlash); return w;       // ø
    case 0x00E6: letters(U'a', U'e'); accent(kLigature); return w;   // æ
    case 0x0153: letters(U'o', U'e'); accent(kLigature); return w;   // œ
    default: break;
    }
    if (folded < 0x80) {
        letters(folded);
        return w;
    }
    const QString decomposed = QString::fromUcs4(&folded, 1).normalized(QString::NormalizationForm_D);
    const QList<uint> parts = decomposed.toUcs4();
    if (parts.isEmpty()) {
        letters(folded);
        return w;
    }
    letters(QChar::toCaseFolded(static_cast<char32_t>(parts[0])));
    for (qsizetype i = 1; i < parts.size(); ++i) accent(parts[i]);
    return w;
}

// The characters most names use, looked up once.
constexpr char32_t kTableSize = 0x2000;

const std::array<Weights, kTableSize>& weightTable() {
    static const std::array<Weights, kTableSize> table = [] {
        std::array<Weights, kTableSize> t{};
        for (char32_t c = 0; c < kTableSize; ++c) t[c] = weightsOf(c);
        return t;
    }();
    return table;
}

Weights lookup(char32_t c) { return c < kTableSize ? weightTable()[c] : weightsOf(c); }

// One code point from UTF-8 at s[*i], advancing *i; a malformed byte reads as U+FFFD.
char32_t decode(const unsigned char* s, int n, int* i) {
    const unsigned char b = s[*i];
    int extra = 0;
    char32_t c = 0;
    if (b < 0x80) { ++*i; return b; }
    if ((b & 0xE0) == 0xC0) { extra = 1; c = b & 0x1F; }
    else if ((b & 0xF0) == 0xE0) { extra = 2; c = b & 0x0F; }
    else if ((b & 0xF8) == 0xF0) { extra = 3; c = b & 0x07; }
    else { ++*i; return 0xFFFD; }
    if (*i + extra >= n) { ++*i; return 0xFFFD; }
    for (int k = 1; k <= extra; ++k) {
        const unsigned char cb = s[*i + k];
        if ((cb & 0xC0) != 0x80) { ++*i; return 0xFFFD; }
        c = (c << 6) | (cb & 0x3F);
    }
    *i += extra + 1;
    return c;
}

void appendWeights(char32_t c, std::u32string& letters, std::u32string& accents) {
    const Weights w = lookup(c);
    for (int k = 0; k < w.letterCount; ++k) {
        letters += w.letters[k];
        accents += kPlain;
    }
    for (int k = 0; k < w.accentCount; ++k) accents += w.accents[k];
}

void weightsOfUtf8(const unsigned char* s, int from, int n, std::u32string& letters, std::u32string& accents) {
    letters.clear();
    accents.clear();
    for (int i = from; i < n;) appendWeights(decode(s, n, &i), letters, accents);
}

int compareSlow(const unsigned char* a, int na, const unsigned char* b, int nb, int from) {
    // The buffers only save allocations between calls.
    thread_local std::u32string lettersA, accentsA, lettersB, accentsB;
    weightsOfUtf8(a, from, na, lettersA, accentsA);
    weightsOfUtf8(b, from, nb, lettersB, accentsB);
    if (const int r = lettersA.compare(lettersB)) return r;
    return accentsA.compare(accentsB);
}

int collationCallback(void*, int na, const void* a, int nb, const void* b) {
    return compareTextUtf8(static_cast<const char*>(a), na, static_cast<const char*>(b), nb);
}

}  // namespace

int compareTextUtf8(const char* aText, int na, const char* bText, int nb) {
    const auto* a = reinterpret_cast<const unsigned char*>(aText);
    const auto* b = reinterpret_cast<const unsigned char*>(bText);
    // Up to their first difference the two texts have the same weights, whatever their bytes. Where
    // that difference is between two ASCII characters, their letters decide there, as NOCASE does;
    // anything else is weighed from the start of the character it falls in.
    const int n = na < nb ? na : nb;
    int i = 0;
    while (i < n && a[i] == b[i]) ++i;
    for (; i < n; ++i) {
        const unsigned char ca = a[i];
        const unsigned char cb = b[i];
        if ((ca | cb) & 0x80) {
            int from = i;
            while (from > 0 && ((a[from] & 0xC0) == 0x80 || (b[from] & 0xC0) == 0x80)) --from;
            return compareSlow(a, na, b, nb, from);
        }
        const unsigned char fa = foldAscii(ca);
        const unsigned char fb = foldAscii(cb);
        if (fa != fb) return fa < fb ? -1 : 1;
    }
    // Whatever follows a common beginning adds a letter or an accent: the longer text sorts after.
    // A combining accent adds to the character before it, so it is weighed with it.
    if (na != nb) {
        const unsigned char* longer = na > nb ? a : b;
        if (longer[n] & 0x80) {
            int from = n;
            while (from > 0 && (longer[from] & 0xC0) == 0x80) --from;
            return compareSlow(a, na, b, nb, from);
        }
    }
    return na == nb ? 0 : na < nb ? -1 : 1;
}

int registerTextCollation(sqlite3* db) {
    return sqlite3_create_collation_v2(db, kTextCollation, SQLITE_UTF8, nullptr, collationCallback, nullptr);
}

QString primaryLetters(const QString& prefix) {
    std::u32string letters, accents;
    for (const uint c : prefix.toUcs4()) appendWeights(c, letters, accents);
    return QString::fromUcs4(letters.data(), static_cast<qsizetype>(letters.size()));
}

bool primaryUpperBound(const QString& letters, QString* bound) {
    QList<uint> chars = letters.toUcs4();
    if (chars.isEmpty()) return false;
    const char32_t next = chars.last() + 1;
    // The next code point must itself be one plain letter, else it may sort anywhere.
    const Weights w = lookup(next);
    if (next > 0x10FFFF || (next >= 0xD800 && next <= 0xDFFF) || w.letterCount != 1 || w.letters[0] != next ||
        w.accentCount != 0)
        return false;
    chars.last() = next;
    *bound = QString::fromUcs4(reinterpret_cast<const char32_t*>(chars.constData()), chars.size());
    return true;
}

}  // namespace dao::detail
