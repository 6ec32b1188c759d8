#include "grid/Format.h"

#include "dao/Constants.h"
#include "datactl/Values.h"

#include <QDateTime>
#include <QLocale>
#include <QStringList>

#include <cmath>

namespace grid {

namespace {

const QDate kZeroDate(1899, 12, 30);   // day 0 of date serial numbers

const char* const kMonthShort[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const kMonthLong[] = {"January", "February", "March",     "April",   "May",      "June",
                                  "July",    "August",   "September", "October", "November", "December"};
const char* const kDayShort[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
const char* const kDayLong[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};

enum class Kind { None, Number, Date, Text };

// The named formats, as the patterns they stand for.
QString namedPattern(const QString& format, bool& isBoolean, QString& yes, QString& no) {
    const QString f = format.trimmed().toLower();
    isBoolean = false;
    if (f == "general number") return QString();
    if (f == "currency") return QLocale::system().currencySymbol() + "#,##0.00;(" + QLocale::system().currencySymbol() + "#,##0.00)";
    if (f == "fixed") return "0.00";
    if (f == "standard") return "#,##0.00";
    if (f == "percent") return "0.00%";
    if (f == "general date") return QStringLiteral("\x01");   // marker: the default date text
    if (f == "long date") return "dddd, d mmmm yyyy";
    if (f == "medium date") return "dd-mmm-yy";
    if (f == "short date") return "dd/mm/yyyy";
    if (f == "long time") return "hh:nn:ss";
    if (f == "medium time") return "hh:nn AM/PM";
    if (f == "short time") return "hh:nn";
    if (f == "yes/no" || f == "true/false" || f == "on/off") {
        isBoolean = true;
        const int slash = format.indexOf('/');
        yes = format.trimmed().left(slash);
        no = format.trimmed().mid(slash + 1);
        return QString();
    }
    return format;
}

// What a pattern formats: digits placeholders make a number format, date letters a date format.
Kind kindOf(const QString& pattern) {
    bool quoted = false;
    Kind kind = Kind::None;
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (quoted) {
            if (c == '"') quoted = false;
            continue;
        }
        if (c == '"') { quoted = true; continue; }
        if (c == '\\') { ++i; continue; }
        if (c == '0' || c == '#') return Kind::Number;
        const QChar l = c.toLower();
        if (l == 'd' || l == 'm' || l == 'y' || l == 'h' || l == 'n' || l == 's' || l == 'q' || l == 'w') kind = Kind::Date;
        else if ((c == '<' || c == '>' || c == '@' || c == '&') && kind == Kind::None) kind = Kind::Text;
    }
    return kind;
}

QString defaultNumberText(double v) {
    if (v == std::floor(v) && std::fabs(v) < 1e15) return QString::number(static_cast<qint64>(v));
    return QString::number(v, 'g', 15);
}

QString defaultDateText(const QDateTime& dt) { return datactl::valueText(dt); }

QDateTime dateFromSerial(double serial) {
    const qint64 days = static_cast<qint64>(std::floor(serial));
    const double fraction = serial - static_cast<double>(days);
    const int msecs = static_cast<int>(std::llround(fraction * 86400000.0));
    return QDateTime(kZeroDate.addDays(days), QTime(0, 0).addMSecs(msecs));
}

double serialFromDate(const QDateTime& dt) {
    return static_cast<double>(kZeroDate.daysTo(dt.date())) + QTime(0, 0).msecsTo(dt.time()) / 86400000.0;
}

// Splits a pattern into its ';' sections, ignoring ';' inside quotes or after '\'.
QStringList sections(const QString& pattern) {
    QStringList out;
    QString current;
    bool quoted = false;
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (quoted) {
            current += c;
            if (c == '"') quoted = false;
        } else if (c == '"') {
            quoted = true;
            current += c;
        } else if (c == '\\' && i + 1 < pattern.size()) {
            current += c;
            current += pattern[++i];
        } else if (c == ';') {
            out << current;
            current.clear();
        } else {
            current += c;
        }
    }
    out << current;
    return out;
}

// The literal text of a piece of pattern: quotes and backslashes removed.
QString literalText(const QString& piece) {
    QString out;
    bool quoted = false;
    for (int i = 0; i < piece.size(); ++i) {
        const QChar c = piece[i];
        if (quoted) {
            if (c == '"') quoted = false;
            else out += c;
        } else if (c == '"') {
            quoted = true;
        } else if (c == '\\' && i + 1 < piece.size()) {
            out += piece[++i];
        } else {
            out += c;
        }
    }
    return out;
}

QString formatNumberSection(double v, const QString& section) {
    // Find the placeholder run: from the first 0/#/./, to the last, outside quotes.
    int first = -1, last = -1;
    bool quoted = false;
    bool percent = false;
    for (int i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (quoted) {
            if (c == '"') quoted = false;
            continue;
        }
        if (c == '"') { quoted = true; continue; }
        if (c == '\\') { ++i; continue; }
        if (c == '%') percent = true;
        if (c == '0' || c == '#' || ((c == '.' || c == ',') && first >= 0)) {
            if (first < 0) first = i;
            last = i;
        } else if ((c == '.') && first < 0) {
            // A pattern that starts with the decimal point (".00").
            first = last = i;
        }
    }
    if (first < 0) return literalText(section);
    const QString prefix = literalText(section.left(first));
    const QString suffix = literalText(section.mid(last + 1));
    const QString body = section.mid(first, last - first + 1);
    const int point = body.indexOf('.');
    const QString intPart = point >= 0 ? body.left(point) : body;
    const QString fracPart = point >= 0 ? body.mid(point + 1) : QString();
    const bool thousands = intPart.contains(',');
    const int minInt = static_cast<int>(intPart.count('0'));
    const int minFrac = static_cast<int>(fracPart.count('0'));
    const int maxFrac = minFrac + static_cast<int>(fracPart.count('#'));

    double value = std::fabs(v) * (percent ? 100.0 : 1.0);
    const QString fixed = QString::number(value, 'f', maxFrac);
    const int dot = fixed.indexOf('.');
    QString digits = dot >= 0 ? fixed.left(dot) : fixed;
    QString frac = dot >= 0 ? fixed.mid(dot + 1) : QString();
    while (frac.size() > minFrac && frac.endsWith('0')) frac.chop(1);
    if (digits == "0" && minInt == 0) digits.clear();
    while (digits.size() < minInt) digits.prepend('0');
    if (thousands && digits.size() > 3) {
        for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) digits.insert(i, ',');
    }
    QString number = digits;
    if (point >= 0) number += '.' + frac;
    return prefix + number + suffix;
}

QString formatNumber(double v, const QString& pattern) {
    const QStringList parts = sections(pattern);
    if (v == 0 && parts.size() >= 3 && !parts[2].isEmpty()) return formatNumberSection(0, parts[2]);
    if (v < 0 && parts.size() >= 2 && !parts[1].isEmpty()) return formatNumberSection(v, parts[1]);
    const QString text = formatNumberSection(v, parts[0]);
    // A negative number under a one-section pattern keeps its sign, unless it rounds to nothing.
    if (v < 0) {
        const QString zero = formatNumberSection(0, parts[0]);
        if (text != zero) return '-' + text;
    }
    return text;
}

QString formatDate(const QDateTime& dt, const QString& pattern) {
    if (pattern == QStringLiteral("\x01")) return defaultDateText(dt);
    const QDate d = dt.date();
    const QTime t = dt.time().isValid() ? dt.time() : QTime(0, 0);
    // Twelve-hour clock when an AM/PM marker appears anywhere.
    const QString lower = pattern.toLower();
    const bool twelve = lower.contains("am/pm") || lower.contains("a/p") || lower.contains("ampm");
    QString out;
    bool lastWasHour = false;
    for (int i = 0; i < pattern.size();) {
        const QChar c = pattern[i];
        if (c == '"') {
            const int end = pattern.indexOf('"', i + 1);
            out += pattern.mid(i + 1, (end < 0 ? pattern.size() : end) - i - 1);
            i = end < 0 ? static_cast<int>(pattern.size()) : end + 1;
            continue;
        }
        if (c == '\\' && i + 1 < pattern.size()) {
            out += pattern[i + 1];
            i += 2;
            continue;
        }
        if (pattern.mid(i, 5).compare("AM/PM", Qt::CaseInsensitive) == 0) {
            const bool upper = pattern[i].isUpper();
            out += t.hour() < 12 ? (upper ? "AM" : "am") : (upper ? "PM" : "pm");
            i += 5;
            continue;
        }
        if (pattern.mid(i, 4).compare("AMPM", Qt::CaseInsensitive) == 0) {
            out += t.hour() < 12 ? "AM" : "PM";
            i += 4;
            continue;
        }
        if (pattern.mid(i, 3).compare("A/P", Qt::CaseInsensitive) == 0) {
            const bool upper = pattern[i].isUpper();
            out += t.hour() < 12 ? (upper ? "A" : "a") : (upper ? "P" : "p");
            i += 3;
            continue;
        }
        const QChar l = c.toLower();
        int run = 1;
        while (i + run < pattern.size() && pattern[i + run].toLower() == l) ++run;
        auto two = [](int n) { return QString::number(n).rightJustified(2, '0'); };
        bool consumed = true;
        if (l == 'd') {
            if (run == 1) out += QString::number(d.day());
            else if (run == 2) out += two(d.day());
            else if (run == 3) out += kDayShort[d.dayOfWeek() - 1];
            else if (run == 4) out += kDayLong[d.dayOfWeek() - 1];
            else if (run == 5) out += d.toString("dd/MM/yyyy");
            else out += QString::number(d.day()) + ' ' + kMonthLong[d.month() - 1] + ' ' + QString::number(d.year());
            lastWasHour = false;
        } else if (l == 'm') {
            // Minutes when it follows an hour or comes before seconds.
            int k = i + run;
            while (k < pattern.size() && !pattern[k].isLetter()) ++k;
            const bool beforeSeconds = k < pattern.size() && pattern[k].toLower() == 's';
            if ((lastWasHour || beforeSeconds) && run <= 2) {
                out += run == 1 ? QString::number(t.minute()) : two(t.minute());
            } else if (run == 1) out += QString::number(d.month());
            else if (run == 2) out += two(d.month());
            else if (run == 3) out += kMonthShort[d.month() - 1];
            else out += kMonthLong[d.month() - 1];
            lastWasHour = false;
        } else if (l == 'y') {
            if (run == 1) out += QString::number(d.dayOfYear());
            else if (run <= 3) out += two(d.year() % 100);
            else out += QString::number(d.year()).rightJustified(4, '0');
            lastWasHour = false;
        } else if (l == 'h') {
            int h = t.hour();
            if (twelve) h = h % 12 == 0 ? 12 : h % 12;
            out += run == 1 ? QString::number(h) : two(h);
            lastWasHour = true;
        } else if (l == 'n') {
            out += run == 1 ? QString::number(t.minute()) : two(t.minute());
            lastWasHour = false;
        } else if (l == 's') {
            out += run == 1 ? QString::number(t.second()) : two(t.second());
            lastWasHour = false;
        } else if (l == 'q') {
            out += QString::number((d.month() - 1) / 3 + 1);
            run = 1;
        } else if (l == 'w') {
            out += run == 1 ? QString::number(d.dayOfWeek() % 7 + 1) : QString::number(d.weekNumber());
        } else if (l == 'c') {
            out += defaultDateText(dt);
            run = 1;
        } else {
            consumed = false;
        }
        if (!consumed) {
            out += c;
            run = 1;
        }
        i += run;
    }
    return out;
}

QString formatText(const QString& text, const QString& pattern) {
    bool quoted = false;
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (quoted) {
            if (c == '"') quoted = false;
            continue;
        }
        if (c == '"') quoted = true;
        else if (c == '<') return text.toLower();
        else if (c == '>') return text.toUpper();
    }
    return text;
}

bool toNumber(const QVariant& v, double& out) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::UChar:
    case QMetaType::Char:
    case QMetaType::SChar:
        out = v.toDouble();
        return true;
    case QMetaType::Bool:
        out = v.toBool() ? -1 : 0;
        return true;
    case QMetaType::QString: {
        QString s = v.toString().trimmed();
        s.remove(',');
        bool ok = false;
        out = s.toDouble(&ok);
        return ok && !s.isEmpty();
    }
    default:
        return false;
    }
}

}  // namespace

QString formatValue(const QVariant& value, const QString& format, int fieldType) {
    if (value.isNull() || !value.isValid()) return QString();
    if (format.isEmpty()) return datactl::valueText(value, fieldType);
    bool isBoolean = false;
    QString yes, no;
    const QString pattern = namedPattern(format, isBoolean, yes, no);
    if (isBoolean || (pattern.isEmpty() && fieldType == dao::dbBoolean)) {
        double n = 0;
        bool truth = false;
        if (toNumber(value, n)) truth = n != 0;
        else truth = value.toString().compare("true", Qt::CaseInsensitive) == 0;
        if (!isBoolean) return truth ? QStringLiteral("True") : QStringLiteral("False");
        return truth ? yes : no;
    }

    const int type = value.typeId();
    const bool isDate = type == QMetaType::QDateTime || type == QMetaType::QDate || type == QMetaType::QTime;
    if (pattern.isEmpty()) {
        if (type == QMetaType::QDateTime) return defaultDateText(value.toDateTime());
        if (type == QMetaType::QDate) return defaultDateText(QDateTime(value.toDate(), QTime(0, 0)));
        if (type == QMetaType::QTime) return defaultDateText(QDateTime(kZeroDate, value.toTime()));
        if (type == QMetaType::Bool) return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        if (type == QMetaType::Double || type == QMetaType::Float) return defaultNumberText(value.toDouble());
        return value.toString();
    }

    switch (pattern == QStringLiteral("\x01") ? Kind::Date : kindOf(pattern)) {
    case Kind::Number: {
        double n = 0;
        if (isDate) {
            QDateTime dt = type == QMetaType::QDateTime ? value.toDateTime()
                           : type == QMetaType::QDate  ? QDateTime(value.toDate(), QTime(0, 0))
                                                       : QDateTime(kZeroDate, value.toTime());
            return formatNumber(serialFromDate(dt), pattern);
        }
        if (toNumber(value, n)) return formatNumber(n, pattern);
        return value.toString();
    }
    case Kind::Date: {
        QDateTime dt;
        double n = 0;
        if (type == QMetaType::QDateTime) dt = value.toDateTime();
        else if (type == QMetaType::QDate) dt = QDateTime(value.toDate(), QTime(0, 0));
        else if (type == QMetaType::QTime) dt = QDateTime(kZeroDate, value.toTime());
        else if (type == QMetaType::QString) {
            if (!datactl::parseDateTimeText(value.toString(), dt)) return value.toString();
        } else if (toNumber(value, n)) dt = dateFromSerial(n);
        else return value.toString();
        return formatDate(dt, pattern);
    }
    case Kind::Text:
        return formatText(value.toString(), pattern);
    case Kind::None:
        break;
    }
    // A pattern of literals only shows itself, as the format function does.
    if (type == QMetaType::QString) return value.toString();
    return literalText(pattern);
}

}  // namespace grid
