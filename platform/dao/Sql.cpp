#include "Sql.h"

#include "JetTypes.h"

#include <cmath>

namespace dao {

QString quote(const QString& value) { return detail::sqlString(value); }

QString quoteName(const QString& name) {
    QString cleaned = name;
    cleaned.remove(QLatin1Char(']'));
    return QLatin1Char('[') + cleaned + QLatin1Char(']');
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

namespace {

// Matches pattern[p..] against value[v..]; both already folded to one case.
bool likeFrom(const QString& pattern, int p, const QString& value, int v) {
    const int pn = static_cast<int>(pattern.size());
    const int vn = static_cast<int>(value.size());
    while (p < pn) {
        const QChar c = pattern[p];
        if (c == QLatin1Char('*')) {
            while (p < pn && pattern[p] == QLatin1Char('*')) ++p;
            if (p == pn) return true;
            for (int k = v; k <= vn; ++k)
                if (likeFrom(pattern, p, value, k)) return true;
            return false;
        }
        if (v >= vn) return false;
        const QChar ch = value[v];
        if (c == QLatin1Char('?')) {
            ++p;
        } else if (c == QLatin1Char('#')) {
            if (!ch.isDigit()) return false;
            ++p;
        } else if (c == QLatin1Char('[')) {
            const int close = static_cast<int>(pattern.indexOf(QLatin1Char(']'), p + 2));
            if (close < 0) {
                // An unclosed bracket matches itself.
                if (ch != c) return false;
                ++p;
            } else {
                int q = p + 1;
                bool negate = false;
                if (pattern[q] == QLatin1Char('!') && close > q + 1) { negate = true; ++q; }
                bool found = false;
                while (q < close) {
                    if (q + 2 < close && pattern[q + 1] == QLatin1Char('-')) {
                        if (ch >= pattern[q] && ch <= pattern[q + 2]) found = true;
                        q += 3;
                    } else {
                        if (ch == pattern[q]) found = true;
                        ++q;
                    }
                }
                if (found == negate) return false;
                p = close + 1;
            }
        } else {
            if (c != ch) return false;
            ++p;
        }
        ++v;
    }
    return v == vn;
}

}  // namespace

bool likeMatches(const QString& pattern, const QString& value) {
    return likeFrom(pattern.toCaseFolded(), 0, value.toCaseFolded(), 0);
}

}  // namespace dao
