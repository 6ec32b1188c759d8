#include "datactl/Values.h"

#include "dao/Constants.h"
#include "dao/Format.h"

#include <QDateTime>
#include <QLocale>
#include <QStringList>

#include <cmath>

namespace datactl {

namespace {
const QDate kZeroDate(1899, 12, 30);   // the date of a time without a date
}  // namespace

bool parseDateTimeText(const QString& text, QDateTime& out) {
    const QString s = text.simplified();
    if (s.isEmpty()) return false;
    static const char* const dateFormats[] = {"yyyy-MM-dd", "d/M/yyyy", "d/M/yy", "d-M-yyyy", "d-M-yy", "d.M.yyyy",
                                              "d MMM yyyy", "d MMMM yyyy", "d-MMM-yyyy", "d-MMM-yy", "d MMM yy",
                                              "MMM d yyyy", "MMMM d yyyy", "MMM d, yyyy", "MMMM d, yyyy"};
    static const char* const timeFormats[] = {"H:mm:ss", "H:mm", "h:mm:ss AP", "h:mm AP", "h:mm:ssap", "h:mmap"};
    const QLocale c = QLocale::c();
    auto fixCentury = [](QDate d, const QString& fmt) {
        // Two-digit years: 30 to 99 are the 1900s, 00 to 29 the 2000s.
        if (fmt.endsWith("yy") && !fmt.endsWith("yyyy")) {
            const int yy = d.year() % 100;
            d = QDate(yy >= 30 ? 1900 + yy : 2000 + yy, d.month(), d.day());
        }
        return d;
    };
    auto tryDate = [&](const QString& part, QDate& d) {
        for (const char* f : dateFormats) {
            QDate candidate = c.toDate(part, QString::fromLatin1(f));
            if (candidate.isValid()) {
                d = fixCentury(candidate, QString::fromLatin1(f));
                return true;
            }
        }
        return false;
    };
    auto tryTime = [&](const QString& part, QTime& t) {
        for (const char* f : timeFormats) {
            QTime candidate = c.toTime(part, QString::fromLatin1(f));
            if (candidate.isValid()) {
                t = candidate;
                return true;
            }
        }
        return false;
    };
    QDate d;
    QTime t;
    if (tryDate(s, d)) {
        out = QDateTime(d, QTime(0, 0));
        return true;
    }
    if (tryTime(s, t)) {
        out = QDateTime(kZeroDate, t);
        return true;
    }
    const QDateTime iso = QDateTime::fromString(s, Qt::ISODate);
    if (iso.isValid()) {
        out = iso;
        return true;
    }
    // A date followed by a time.
    const QStringList words = s.split(' ');
    for (int split = static_cast<int>(words.size()) - 1; split > 0; --split) {
        const QString datePart = words.mid(0, split).join(' ');
        const QString timePart = words.mid(split).join(' ');
        if (tryDate(datePart, d) && tryTime(timePart, t)) {
            out = QDateTime(d, t);
            return true;
        }
    }
    return false;
}

QString valueText(const QVariant& value, int fieldType) {
    if (value.isNull() || !value.isValid()) return QString();
    double n = 0;
    if (fieldType == dao::dbBoolean && value.typeId() != QMetaType::Bool && dao::toNumber(value, &n))
        return n != 0 ? QStringLiteral("True") : QStringLiteral("False");
    return dao::CStr(value);
}

bool parseText(const QString& text, int fieldType, bool allowZeroLength, QVariant& value) {
    const QString t = text.trimmed();
    switch (fieldType) {
    case dao::dbText:
    case dao::dbMemo:
        if (text.isEmpty()) value = allowZeroLength ? QVariant(QString()) : QVariant();
        else value = text;
        return true;
    case dao::dbBoolean: {
        const QString l = t.toLower();
        if (l.isEmpty() || l == "0" || l == "false" || l == "no" || l == "off") value = 0;
        else if (l == "-1" || l == "1" || l == "true" || l == "yes" || l == "on") value = -1;
        else return false;
        return true;
    }
    case dao::dbByte:
    case dao::dbInteger:
    case dao::dbLong: {
        if (t.isEmpty()) {
            value = QVariant();
            return true;
        }
        QString s = t;
        s.remove(',');
        bool ok = false;
        const double d = s.toDouble(&ok);
        if (!ok) return false;
        // Whole numbers round half to even, as the engine does.
        const double r = std::nearbyint(d);
        const double lo = fieldType == dao::dbByte ? 0 : fieldType == dao::dbInteger ? -32768 : -2147483648.0;
        const double hi = fieldType == dao::dbByte ? 255 : fieldType == dao::dbInteger ? 32767 : 2147483647.0;
        if (r < lo || r > hi) return false;
        value = static_cast<int>(r);
        return true;
    }
    case dao::dbSingle:
    case dao::dbDouble:
    case dao::dbCurrency: {
        if (t.isEmpty()) {
            value = QVariant();
            return true;
        }
        QString s = t;
        s.remove(',');
        const QString symbol = QLocale::system().currencySymbol();
        if (!symbol.isEmpty() && s.startsWith(symbol)) s = s.mid(symbol.size());
        bool ok = false;
        const double d = s.toDouble(&ok);
        if (!ok) return false;
        if (fieldType == dao::dbSingle) value = static_cast<float>(d);
        else value = d;
        return true;
    }
    case dao::dbDate: {
        if (t.isEmpty()) {
            value = QVariant();
            return true;
        }
        QDateTime dt;
        if (!parseDateTimeText(t, dt)) return false;
        value = dt;
        return true;
    }
    default:
        if (text.isEmpty()) value = QVariant();
        else value = text;
        return true;
    }
}

}  // namespace datactl
