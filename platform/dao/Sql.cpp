#include "Sql.h"

#include "JetTypes.h"
#include "TextCollation.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <type_traits>

namespace dao {

QString quote(const QString& value) {
    // The engine's literal, whatever it holds: only the quote itself is doubled.
    QString out = value;
    out.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + out + QLatin1Char('\'');
}

QString quoteName(const QString& name) {
    QString escaped = name;
    escaped.replace(QLatin1Char(']'), QLatin1String("]]"));
    return QLatin1Char('[') + escaped + QLatin1Char(']');
}

QString literal(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return QStringLiteral("Null");
    switch (value.typeId()) {
    case QMetaType::Bool: return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Long: case QMetaType::ULong:
        return value.toString();
    case QMetaType::Double: case QMetaType::Float: return numberText(value.toDouble());
    case QMetaType::QDate: return value.toDate().toString(QStringLiteral("#M/d/yyyy#"));
    case QMetaType::QDateTime: return value.toDateTime().toString(QStringLiteral("#M/d/yyyy HH:mm:ss#"));
    default: return quote(value.toString());
    }
}

QString tableNameKey(const QString& name) {
    QString key = name;
    for (QChar& c : key)
        if (c.unicode() >= u'A' && c.unicode() <= u'Z') c = QChar(char16_t(c.unicode() + 32));
    return key;
}

bool sameTableName(const QString& a, const QString& b) { return a.size() == b.size() && tableNameKey(a) == tableNameKey(b); }

qsizetype findTableName(const QStringList& names, const QString& name) {
    const qsizetype exact = names.indexOf(name);
    if (exact >= 0) return exact;
    const QString key = tableNameKey(name);
    for (qsizetype i = 0; i < names.size(); ++i)
        if (names[i].size() == name.size() && tableNameKey(names[i]) == key) return i;
    return -1;
}

namespace {

// The engine's Like over a pattern already brought to one case (and, beyond ASCII, to one form of
// accented letters); fold(c) brings a character of the value to the same case. Ch is QChar or
// char; inRange(c, low, high) tells a character inside [low-high]. A * takes the shortest run that
// lets the rest match; on a later mismatch the last * takes one more character, which finds every
// match without trying each split.
template <typename Ch, typename Fold, typename Range>
bool likeMatch(const Ch* pattern, int pn, const Ch* value, int vn, Fold fold, Range inRange) {
    auto isDigit = [](Ch c) {
        if constexpr (std::is_same_v<Ch, char>) return c >= '0' && c <= '9';
        else return c.isDigit();
    };
    // Whether the single element at pattern[p] takes ch; *after is where the next element starts.
    auto matchOne = [&](int p, Ch ch, int* after) {
        const Ch c = pattern[p];
        *after = p + 1;
        if (c == Ch('?')) return true;
        if (c == Ch('#')) return isDigit(ch);
        if (c == Ch('[')) {
            int close = -1;
            for (int k = p + 2; k < pn; ++k)
                if (pattern[k] == Ch(']')) { close = k; break; }
            if (close < 0) return ch == c;   // an unclosed bracket matches itself
            int q = p + 1;
            bool negate = false;
            if (pattern[q] == Ch('!') && close > q + 1) { negate = true; ++q; }
            bool found = false;
            while (q < close) {
                if (q + 2 < close && pattern[q + 1] == Ch('-')) {
                    if (inRange(ch, pattern[q], pattern[q + 2])) found = true;
                    q += 3;
                } else {
                    if (ch == pattern[q]) found = true;
                    ++q;
                }
            }
            *after = close + 1;
            return found != negate;
        }
        return c == ch;
    };
    int p = 0, v = 0;
    int starP = -1, starV = 0;
    while (v < vn) {
        if (p < pn && pattern[p] == Ch('*')) {
            starP = ++p;
            starV = v;
            continue;
        }
        int after = 0;
        if (p < pn && matchOne(p, fold(value[v]), &after)) {
            p = after;
            ++v;
            continue;
        }
        if (starP < 0) return false;
        p = starP;
        v = ++starV;
    }
    while (p < pn && pattern[p] == Ch('*')) ++p;
    return p == pn;
}

QString likeForm(const QString& text) { return text.normalized(QString::NormalizationForm_C).toCaseFolded(); }

}  // namespace

int compareText(const QString& a, const QString& b) {
    const QByteArray x = a.toUtf8();
    const QByteArray y = b.toUtf8();
    return detail::compareTextUtf8(x.constData(), static_cast<int>(x.size()), y.constData(), static_cast<int>(y.size()));
}

bool likeMatches(const QString& pattern, const QString& value) { return detail::LikePattern(pattern).matches(value); }

namespace detail {

namespace {

// Whether the pattern is letters and digits of ASCII followed by one *, the usual "Sm*".
bool isAsciiPrefixPattern(const std::string& folded) {
    if (folded.size() < 2 || folded.back() != '*') return false;
    for (size_t i = 0; i + 1 < folded.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(folded[i]);
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
    }
    return true;
}

bool isAscii(const char* s, int n) {
    for (int i = 0; i < n; ++i)
        if (static_cast<unsigned char>(s[i]) & 0x80) return false;
    return true;
}

bool matchesAscii(const std::string& folded, const char* value, int valueBytes) {
    return likeMatch(folded.data(), static_cast<int>(folded.size()), value, valueBytes,
                     [](char c) { return static_cast<char>(foldAscii(static_cast<unsigned char>(c))); },
                     [](char c, char low, char high) { return low <= c && c <= high; });
}

std::string foldedAscii(const char* s, int n) {
    std::string out(s, static_cast<size_t>(n));
    for (char& c : out) c = static_cast<char>(foldAscii(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

LikePattern::LikePattern(const QString& pattern) : m_form(likeForm(pattern)) {
    const QByteArray utf8 = pattern.toUtf8();
    m_ascii = isAscii(utf8.constData(), static_cast<int>(utf8.size()));
    if (m_ascii) m_asciiForm = foldedAscii(utf8.constData(), static_cast<int>(utf8.size()));
    m_asciiPrefix = m_ascii && isAsciiPrefixPattern(m_asciiForm);
}

bool LikePattern::matches(const QString& value) const {
    const QString v = likeForm(value);
    // A range takes the letters that sort between its ends, so [a-f] takes é.
    return likeMatch(m_form.constData(), static_cast<int>(m_form.size()), v.constData(), static_cast<int>(v.size()),
                     [](QChar c) { return c; },
                     [](QChar c, QChar low, QChar high) {
                         return compareText(QString(low), QString(c)) <= 0 && compareText(QString(c), QString(high)) <= 0;
                     });
}

bool LikePattern::matchesUtf8(const char* value, int valueBytes) const {
    if (m_asciiPrefix) {
        // Letters and digits, then *: the value must start with them, in either case. Its first n
        // characters decide when they and the one after them are ASCII, since nothing after an
        // ASCII character changes what comes before it in the matching form (an accent would).
        const int n = static_cast<int>(m_asciiForm.size()) - 1;
        if (isAscii(value, std::min(valueBytes, n + 1))) {
            if (valueBytes < n) return false;
            for (int i = 0; i < n; ++i)
                if (foldAscii(static_cast<unsigned char>(value[i])) != static_cast<unsigned char>(m_asciiForm[static_cast<size_t>(i)]))
                    return false;
            return true;
        }
    } else if (m_ascii && isAscii(value, valueBytes)) {
        return matchesAscii(m_asciiForm, value, valueBytes);
    }
    return matches(QString::fromUtf8(value, valueBytes));
}

}  // namespace detail

}  // namespace dao
