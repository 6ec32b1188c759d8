// The engine's built-in functions as SQLite functions: the translated SQL calls jet_year(),
// jet_val(), jet_like() and the rest. Each takes Null as the engine does (most give Null back).

#include "Engine.h"
#include "Sql.h"

#include <QDate>
#include <QLocale>

#include <sqlite3.h>

#include <cmath>

namespace dao::detail {

namespace {

QString argText(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL: return {};
    case SQLITE_INTEGER: return QString::number(sqlite3_value_int64(v));
    case SQLITE_FLOAT: return numberText(sqlite3_value_double(v));
    default: {
        const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
        return QString::fromUtf8(p, sqlite3_value_bytes(v));
    }
    }
}

bool isNull(sqlite3_value* v) { return sqlite3_value_type(v) == SQLITE_NULL; }

void resultText(sqlite3_context* ctx, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    sqlite3_result_text(ctx, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
}

// A number from a value: numbers as they are, text read as a number (false if it is not one).
bool argNumber(sqlite3_value* v, double* out) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: *out = static_cast<double>(sqlite3_value_int64(v)); return true;
    case SQLITE_FLOAT: *out = sqlite3_value_double(v); return true;
    case SQLITE_TEXT: {
        bool ok = false;
        QString t = argText(v).trimmed();
        if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) { *out = -1; return true; }
        if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) { *out = 0; return true; }
        *out = t.toDouble(&ok);
        if (!ok) {
            bool dateOk = false;
            const QDateTime dt = parseIsoDateTime(t, &dateOk);
            if (dateOk) { *out = toSerialDate(dt); return true; }
        }
        return ok;
    }
    default: return false;
    }
}

bool argDate(sqlite3_value* v, QDateTime* out) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: *out = fromSerialDate(sqlite3_value_double(v)); return true;
    case SQLITE_TEXT: {
        bool ok = false;
        *out = parseDateText(argText(v), false, &ok);
        return ok;
    }
    default: return false;
    }
}

void resultNumber(sqlite3_context* ctx, double d) {
    if (d == std::trunc(d) && std::fabs(d) < 9e15) sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(d));
    else sqlite3_result_double(ctx, d);
}

qint64 bankersRound(double d) { return static_cast<qint64>(std::nearbyint(d)); }

// ---- text

void fnConcat(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    QString out;
    for (int i = 0; i < argc; ++i) out += argText(argv[i]);
    resultText(ctx, out);
}

void fnAdd(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0]) || isNull(argv[1])) { sqlite3_result_null(ctx); return; }
    const int a = sqlite3_value_type(argv[0]);
    const int b = sqlite3_value_type(argv[1]);
    if (a == SQLITE_TEXT && b == SQLITE_TEXT) { resultText(ctx, argText(argv[0]) + argText(argv[1])); return; }
    if (a == SQLITE_INTEGER && b == SQLITE_INTEGER) {
        sqlite3_int64 r = 0;
        if (!__builtin_add_overflow(sqlite3_value_int64(argv[0]), sqlite3_value_int64(argv[1]), &r)) {
            sqlite3_result_int64(ctx, r);
            return;
        }
    }
    double x = 0, y = 0;
    if (!argNumber(argv[0], &x) || !argNumber(argv[1], &y)) { sqlite3_result_error(ctx, "type mismatch", -1); return; }
    resultNumber(ctx, x + y);
}

void fnLike(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0]) || isNull(argv[1])) { sqlite3_result_null(ctx); return; }
    sqlite3_result_int(ctx, likeMatches(argText(argv[1]), argText(argv[0])) ? 1 : 0);
}

QString trimSpaces(const QString& s, bool left, bool right) {
    int from = 0, to = static_cast<int>(s.size());
    if (left) while (from < to && s[from] == QLatin1Char(' ')) ++from;
    if (right) while (to > from && s[to - 1] == QLatin1Char(' ')) --to;
    return s.mid(from, to - from);
}

void fnTrim(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0])) { sqlite3_result_null(ctx); return; }
    resultText(ctx, trimSpaces(argText(argv[0]), true, true));
}
void fnLTrim(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0])) { sqlite3_result_null(ctx); return; }
    resultText(ctx, trimSpaces(argText(argv[0]), true, false));
}
void fnRTrim(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0])) { sqlite3_result_null(ctx); return; }
    resultText(ctx, trimSpaces(argText(argv[0]), false, true));
}
void fnUCase(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0])) { sqlite3_result_null(ctx); return; }
    resultText(ctx, argText(argv[0]).toUpper());
}
void fnLCase(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0])) { sqlite3_result_null(ctx); return; }
    resultText(ctx, argText(argv[0]).toLower());
}

bool lengthArg(sqlite3_context* ctx, sqlite3_value* v, qint64* out) {
    double d = 0;
    if (!argNumber(v, &d) || d < 0) { sqlite3_result_error(ctx, "invalid procedure call", -1); return false; }
    *out = bankersRound(d);
    return true;
}

void fnLeft(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0])) { sqlite3_result_null(ctx); return; }
    qint64 n = 0;
    if (!lengthArg(ctx, argv[1], &n)) return;
    resultText(ctx, argText(argv[0]).left(n));
}
void fnRight(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0])) { sqlite3_result_null(ctx); return; }
    qint64 n = 0;
    if (!lengthArg(ctx, argv[1], &n)) return;
    resultText(ctx, argText(argv[0]).right(n));
}
void fnMid(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (isNull(argv[0])) { sqlite3_result_null(ctx); return; }
    qint64 start = 0;
    if (!lengthArg(ctx, argv[1], &start)) return;
    if (start < 1) { sqlite3_result_error(ctx, "invalid procedure call", -1); return; }
    qint64 length = -1;
    if (argc > 2 && !isNull(argv[2]) && !lengthArg(ctx, argv[2], &length)) return;
    resultText(ctx, argText(argv[0]).mid(start - 1, length));
}
void fnLen(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0])) { sqlite3_result_null(ctx); return; }
    sqlite3_result_int64(ctx, argText(argv[0]).size());
}
void fnInStr(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    int first = 0;
    qint64 start = 1;
    Qt::CaseSensitivity cs = Qt::CaseInsensitive;
    double d = 0;
    if (argc >= 3 && sqlite3_value_type(argv[0]) != SQLITE_TEXT && argNumber(argv[0], &d)) {
        start = bankersRound(d);
        first = 1;
    }
    if (argc >= first + 3 && argNumber(argv[first + 2], &d)) cs = d == 0 ? Qt::CaseSensitive : Qt::CaseInsensitive;
    if (isNull(argv[first]) || isNull(argv[first + 1])) { sqlite3_result_null(ctx); return; }
    if (start < 1) { sqlite3_result_error(ctx, "invalid procedure call", -1); return; }
    const QString s1 = argText(argv[first]);
    const QString s2 = argText(argv[first + 1]);
    if (start > s1.size()) { sqlite3_result_int(ctx, 0); return; }
    if (s2.isEmpty()) { sqlite3_result_int64(ctx, start); return; }
    sqlite3_result_int64(ctx, s1.indexOf(s2, start - 1, cs) + 1);
}
void fnSpace(sqlite3_context* ctx, int, sqlite3_value** argv) {
    qint64 n = 0;
    if (isNull(argv[0])) { sqlite3_result_null(ctx); return; }
    if (!lengthArg(ctx, argv[0], &n)) return;
    resultText(ctx, QString(n, QLatin1Char(' ')));
}
void fnString(sqlite3_context* ctx, int, sqlite3_value** argv) {
    qint64 n = 0;
    if (isNull(argv[0]) || isNull(argv[1])) { sqlite3_result_null(ctx); return; }
    if (!lengthArg(ctx, argv[0], &n)) return;
    QChar c;
    if (sqlite3_value_type(argv[1]) == SQLITE_TEXT) {
        const QString t = argText(argv[1]);
        if (t.isEmpty()) { sqlite3_result_error(ctx, "invalid procedure call", -1); return; }
        c = t[0];
    } else {
        c = QChar(static_cast<char16_t>(sqlite3_value_int(argv[1]) % 256));
    }
    resultText(ctx, QString(n, c));
}
void fnReplace(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (isNull(argv[0])) { sqlite3_result_null(ctx); return; }
    QString s = argText(argv[0]);
    const QString find = argText(argv[1]);
    const QString with = argText(argv[2]);
    qint64 start = 1;
    qint64 count = -1;
    double d = 0;
    if (argc > 3 && argNumber(argv[3], &d)) start = bankersRound(d);
    if (argc > 4 && argNumber(argv[4], &d)) count = bankersRound(d);
    const Qt::CaseSensitivity cs = argc > 5 && argNumber(argv[5], &d) && d != 0 ? Qt::CaseInsensitive : Qt::CaseSensitive;
    if (start < 1) { sqlite3_result_error(ctx, "invalid procedure call", -1); return; }
    s = s.mid(start - 1);
    if (find.isEmpty()) { resultText(ctx, s); return; }
    QString out;
    qint64 done = 0;
    int at = 0;
    for (;;) {
        const int hit = count >= 0 && done >= count ? -1 : static_cast<int>(s.indexOf(find, at, cs));
        if (hit < 0) { out += s.mid(at); break; }
        out += s.mid(at, hit - at) + with;
        at = hit + static_cast<int>(find.size());
        ++done;
    }
    resultText(ctx, out);
}
void fnStrComp(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (isNull(argv[0]) || isNull(argv[1])) { sqlite3_result_null(ctx); return; }
    double d = 1;
    const Qt::CaseSensitivity cs = argc > 2 && argNumber(argv[2], &d) && d == 0 ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const int r = QString::compare(argText(argv[0]), argText(argv[1]), cs);
    sqlite3_result_int(ctx, r < 0 ? -1 : r > 0 ? 1 : 0);
}
void fnAsc(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0])) { sqlite3_result_null(ctx); return; }
    const QString t = argText(argv[0]);
    if (t.isEmpty()) { sqlite3_result_error(ctx, "invalid procedure call", -1); return; }
    sqlite3_result_int(ctx, t[0].unicode());
}
void fnChr(sqlite3_context* ctx, int, sqlite3_value** argv) {
    double d = 0;
    if (isNull(argv[0])) { sqlite3_result_null(ctx); return; }
    if (!argNumber(argv[0], &d)) { sqlite3_result_error(ctx, "type mismatch", -1); return; }
    resultText(ctx, QString(QChar(static_cast<char16_t>(bankersRound(d)))));
}

// ---- numbers

// Val: the number at the start of the text, blanks anywhere ignored; 0 when there is none.
double valOf(const QString& input) {
    QString s;
    for (QChar c : input)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r')) s += c;
    if (s.startsWith(QLatin1String("&H"), Qt::CaseInsensitive) || s.startsWith(QLatin1String("&O"), Qt::CaseInsensitive)) {
        const int base = s[1].toUpper() == QLatin1Char('H') ? 16 : 8;
        int n = 2;
        while (n < s.size() && QString(QStringLiteral("0123456789ABCDEF")).left(base).contains(s[n].toUpper())) ++n;
        bool ok = false;
        const qlonglong v = s.mid(2, n - 2).toLongLong(&ok, base);
        return ok ? static_cast<double>(v) : 0;
    }
    int i = 0;
    const int n = static_cast<int>(s.size());
    if (i < n && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-'))) ++i;
    const int digitsFrom = i;
    while (i < n && s[i].isDigit()) ++i;
    if (i < n && s[i] == QLatin1Char('.')) {
        ++i;
        while (i < n && s[i].isDigit()) ++i;
    }
    if (i == digitsFrom || (i == digitsFrom + 1 && s[digitsFrom] == QLatin1Char('.'))) return 0;
    if (i < n && (s[i] == QLatin1Char('E') || s[i] == QLatin1Char('e') || s[i] == QLatin1Char('D') || s[i] == QLatin1Char('d'))) {
        int k = i + 1;
        if (k < n && (s[k] == QLatin1Char('+') || s[k] == QLatin1Char('-'))) ++k;
        if (k < n && s[k].isDigit()) {
            while (k < n && s[k].isDigit()) ++k;
            QString number = s.left(k);
            number[i] = QLatin1Char('e');
            return number.toDouble();
        }
    }
    return s.left(i).toDouble();
}

void fnVal(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0])) { sqlite3_result_null(ctx); return; }
    const int t = sqlite3_value_type(argv[0]);
    if (t == SQLITE_INTEGER || t == SQLITE_FLOAT) { sqlite3_result_value(ctx, argv[0]); return; }
    resultNumber(ctx, valOf(argText(argv[0])));
}
void fnStr(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0])) { sqlite3_result_null(ctx); return; }
    double d = 0;
    if (!argNumber(argv[0], &d)) { sqlite3_result_error(ctx, "type mismatch", -1); return; }
    resultText(ctx, (d >= 0 ? QStringLiteral(" ") : QString()) + numberText(d));
}
void fnCStr(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0])) { sqlite3_result_null(ctx); return; }
    resultText(ctx, argText(argv[0]));
}
void integerConversion(sqlite3_context* ctx, sqlite3_value* v, qint64 lo, qint64 hi) {
    if (isNull(v)) { sqlite3_result_null(ctx); return; }
    double d = 0;
    if (!argNumber(v, &d)) { sqlite3_result_error(ctx, "type mismatch", -1); return; }
    const qint64 r = bankersRound(d);
    if (r < lo || r > hi) { sqlite3_result_error(ctx, "overflow", -1); return; }
    sqlite3_result_int64(ctx, r);
}
void fnCInt(sqlite3_context* ctx, int, sqlite3_value** argv) { integerConversion(ctx, argv[0], -32768, 32767); }
void fnCLng(sqlite3_context* ctx, int, sqlite3_value** argv) { integerConversion(ctx, argv[0], -2147483648LL, 2147483647LL); }
void fnCByte(sqlite3_context* ctx, int, sqlite3_value** argv) { integerConversion(ctx, argv[0], 0, 255); }
void fnCDbl(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0])) { sqlite3_result_null(ctx); return; }
    double d = 0;
    if (!argNumber(argv[0], &d)) { sqlite3_result_error(ctx, "type mismatch", -1); return; }
    sqlite3_result_double(ctx, d);
}
void fnCCur(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0])) { sqlite3_result_null(ctx); return; }
    double d = 0;
    if (!argNumber(argv[0], &d)) { sqlite3_result_error(ctx, "type mismatch", -1); return; }
    sqlite3_result_double(ctx, std::nearbyint(d * 10000.0) / 10000.0);
}
void fnCBool(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0])) { sqlite3_result_null(ctx); return; }
    double d = 0;
    if (!argNumber(argv[0], &d)) { sqlite3_result_error(ctx, "type mismatch", -1); return; }
    sqlite3_result_int(ctx, d != 0 ? -1 : 0);
}
void fnIsNumeric(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const int t = sqlite3_value_type(argv[0]);
    bool numeric = t == SQLITE_INTEGER || t == SQLITE_FLOAT;
    if (t == SQLITE_TEXT) {
        QString text = argText(argv[0]).trimmed();
        text.remove(QLatin1Char(','));
        text.toDouble(&numeric);
    }
    sqlite3_result_int(ctx, numeric ? -1 : 0);
}
void unaryMath(sqlite3_context* ctx, sqlite3_value* v, double (*f)(double)) {
    if (isNull(v)) { sqlite3_result_null(ctx); return; }
    double d = 0;
    if (!argNumber(v, &d)) { sqlite3_result_error(ctx, "type mismatch", -1); return; }
    resultNumber(ctx, f(d));
}
void fnInt(sqlite3_context* ctx, int, sqlite3_value** argv) { unaryMath(ctx, argv[0], [](double d) { return std::floor(d); }); }
void fnFix(sqlite3_context* ctx, int, sqlite3_value** argv) { unaryMath(ctx, argv[0], [](double d) { return std::trunc(d); }); }
void fnSgn(sqlite3_context* ctx, int, sqlite3_value** argv) {
    unaryMath(ctx, argv[0], [](double d) { return d > 0 ? 1.0 : d < 0 ? -1.0 : 0.0; });
}
void fnSqr(sqlite3_context* ctx, int, sqlite3_value** argv) {
    double d = 0;
    if (isNull(argv[0])) { sqlite3_result_null(ctx); return; }
    if (!argNumber(argv[0], &d) || d < 0) { sqlite3_result_error(ctx, "invalid procedure call", -1); return; }
    sqlite3_result_double(ctx, std::sqrt(d));
}
void fnRound(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (isNull(argv[0])) { sqlite3_result_null(ctx); return; }
    double d = 0, places = 0;
    if (!argNumber(argv[0], &d) || (argc > 1 && !argNumber(argv[1], &places))) {
        sqlite3_result_error(ctx, "type mismatch", -1);
        return;
    }
    const double scale = std::pow(10.0, bankersRound(places));
    resultNumber(ctx, std::nearbyint(d * scale) / scale);
}
void binaryInteger(sqlite3_context* ctx, sqlite3_value** argv, bool modulo) {
    if (isNull(argv[0]) || isNull(argv[1])) { sqlite3_result_null(ctx); return; }
    double a = 0, b = 0;
    if (!argNumber(argv[0], &a) || !argNumber(argv[1], &b)) { sqlite3_result_error(ctx, "type mismatch", -1); return; }
    const qint64 x = bankersRound(a), y = bankersRound(b);
    if (y == 0) { sqlite3_result_null(ctx); return; }
    sqlite3_result_int64(ctx, modulo ? x % y : x / y);
}
void fnMod(sqlite3_context* ctx, int, sqlite3_value** argv) { binaryInteger(ctx, argv, true); }
void fnIntDiv(sqlite3_context* ctx, int, sqlite3_value** argv) { binaryInteger(ctx, argv, false); }
void fnPow(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0]) || isNull(argv[1])) { sqlite3_result_null(ctx); return; }
    double a = 0, b = 0;
    if (!argNumber(argv[0], &a) || !argNumber(argv[1], &b)) { sqlite3_result_error(ctx, "type mismatch", -1); return; }
    resultNumber(ctx, std::pow(a, b));
}

// ---- dates

template <int Part>
void fnDatePart(sqlite3_context* ctx, int, sqlite3_value** argv) {
    QDateTime dt;
    if (isNull(argv[0]) || !argDate(argv[0], &dt)) { sqlite3_result_null(ctx); return; }
    int v = 0;
    switch (Part) {
    case 0: v = dt.date().year(); break;
    case 1: v = dt.date().month(); break;
    case 2: v = dt.date().day(); break;
    case 3: v = dt.time().hour(); break;
    case 4: v = dt.time().minute(); break;
    default: v = dt.time().second(); break;
    }
    sqlite3_result_int(ctx, v);
}
void fnWeekday(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    QDateTime dt;
    if (isNull(argv[0]) || !argDate(argv[0], &dt)) { sqlite3_result_null(ctx); return; }
    int first = 1;   // Sunday
    double d = 0;
    if (argc > 1 && argNumber(argv[1], &d) && d >= 1 && d <= 7) first = static_cast<int>(d);
    const int sundayBased = dt.date().dayOfWeek() % 7 + 1;   // Sunday 1 .. Saturday 7
    sqlite3_result_int(ctx, (sundayBased - first + 7) % 7 + 1);
}
void fnDateSerial(sqlite3_context* ctx, int, sqlite3_value** argv) {
    double y = 0, m = 0, d = 0;
    if (isNull(argv[0]) || isNull(argv[1]) || isNull(argv[2])) { sqlite3_result_null(ctx); return; }
    if (!argNumber(argv[0], &y) || !argNumber(argv[1], &m) || !argNumber(argv[2], &d)) {
        sqlite3_result_error(ctx, "type mismatch", -1);
        return;
    }
    int year = static_cast<int>(bankersRound(y));
    if (year >= 0 && year < 30) year += 2000;
    else if (year >= 30 && year < 100) year += 1900;
    const QDate date = QDate(year, 1, 1).addMonths(static_cast<int>(bankersRound(m)) - 1).addDays(bankersRound(d) - 1);
    resultText(ctx, isoDateTime(QDateTime(date, QTime(0, 0))));
}
void fnCDate(sqlite3_context* ctx, int, sqlite3_value** argv) {
    QDateTime dt;
    if (isNull(argv[0])) { sqlite3_result_null(ctx); return; }
    if (!argDate(argv[0], &dt)) { sqlite3_result_error(ctx, "type mismatch", -1); return; }
    resultText(ctx, isoDateTime(dt));
}
void fnIsDate(sqlite3_context* ctx, int, sqlite3_value** argv) {
    QDateTime dt;
    sqlite3_result_int(ctx, sqlite3_value_type(argv[0]) == SQLITE_TEXT && argDate(argv[0], &dt) ? -1 : 0);
}

QDateTime addInterval(const QDateTime& dt, const QString& interval, qint64 n) {
    const QString i = interval.toLower();
    if (i == QLatin1String("yyyy")) return dt.addYears(static_cast<int>(n));
    if (i == QLatin1String("q")) return dt.addMonths(static_cast<int>(n * 3));
    if (i == QLatin1String("m")) return dt.addMonths(static_cast<int>(n));
    if (i == QLatin1String("y") || i == QLatin1String("d") || i == QLatin1String("w")) return dt.addDays(n);
    if (i == QLatin1String("ww")) return dt.addDays(n * 7);
    if (i == QLatin1String("h")) return dt.addSecs(n * 3600);
    if (i == QLatin1String("n")) return dt.addSecs(n * 60);
    if (i == QLatin1String("s")) return dt.addSecs(n);
    return {};
}
void fnDateAdd(sqlite3_context* ctx, int, sqlite3_value** argv) {
    QDateTime dt;
    double n = 0;
    if (isNull(argv[1]) || isNull(argv[2])) { sqlite3_result_null(ctx); return; }
    if (!argNumber(argv[1], &n) || !argDate(argv[2], &dt)) { sqlite3_result_error(ctx, "type mismatch", -1); return; }
    const QDateTime r = addInterval(dt, argText(argv[0]), static_cast<qint64>(std::trunc(n)));
    if (!r.isValid()) { sqlite3_result_error(ctx, "invalid procedure call", -1); return; }
    resultText(ctx, isoDateTime(r));
}
void fnDateDiff(sqlite3_context* ctx, int, sqlite3_value** argv) {
    QDateTime a, b;
    if (isNull(argv[1]) || isNull(argv[2])) { sqlite3_result_null(ctx); return; }
    if (!argDate(argv[1], &a) || !argDate(argv[2], &b)) { sqlite3_result_error(ctx, "type mismatch", -1); return; }
    const QString i = argText(argv[0]).toLower();
    qint64 r = 0;
    if (i == QLatin1String("yyyy")) r = b.date().year() - a.date().year();
    else if (i == QLatin1String("q")) r = (b.date().year() * 4 + (b.date().month() - 1) / 3) - (a.date().year() * 4 + (a.date().month() - 1) / 3);
    else if (i == QLatin1String("m")) r = (b.date().year() * 12 + b.date().month()) - (a.date().year() * 12 + a.date().month());
    else if (i == QLatin1String("y") || i == QLatin1String("d")) r = a.date().daysTo(b.date());
    else if (i == QLatin1String("w") || i == QLatin1String("ww")) r = a.date().daysTo(b.date()) / 7;
    else if (i == QLatin1String("h")) r = a.secsTo(b) / 3600;
    else if (i == QLatin1String("n")) r = a.secsTo(b) / 60;
    else if (i == QLatin1String("s")) r = a.secsTo(b);
    else { sqlite3_result_error(ctx, "invalid procedure call", -1); return; }
    sqlite3_result_int64(ctx, r);
}
void fnDatePartOf(sqlite3_context* ctx, int, sqlite3_value** argv) {
    QDateTime dt;
    if (isNull(argv[1])) { sqlite3_result_null(ctx); return; }
    if (!argDate(argv[1], &dt)) { sqlite3_result_error(ctx, "type mismatch", -1); return; }
    const QString i = argText(argv[0]).toLower();
    int r = 0;
    if (i == QLatin1String("yyyy")) r = dt.date().year();
    else if (i == QLatin1String("q")) r = (dt.date().month() - 1) / 3 + 1;
    else if (i == QLatin1String("m")) r = dt.date().month();
    else if (i == QLatin1String("y")) r = dt.date().dayOfYear();
    else if (i == QLatin1String("d")) r = dt.date().day();
    else if (i == QLatin1String("w")) r = dt.date().dayOfWeek() % 7 + 1;
    else if (i == QLatin1String("ww")) r = dt.date().weekNumber();
    else if (i == QLatin1String("h")) r = dt.time().hour();
    else if (i == QLatin1String("n")) r = dt.time().minute();
    else if (i == QLatin1String("s")) r = dt.time().second();
    else { sqlite3_result_error(ctx, "invalid procedure call", -1); return; }
    sqlite3_result_int(ctx, r);
}

// ---- Format

const char* const kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};
const char* const kDayNames[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};

QString formatDate(const QDateTime& dt, const QString& format) {
    QString out;
    const int n = static_cast<int>(format.size());
    bool lastWasHour = false;
    auto count = [&](int i, QChar c) {
        int k = i;
        while (k < n && format[k].toLower() == c) ++k;
        return k - i;
    };
    for (int i = 0; i < n;) {
        const QChar c = format[i];
        const QChar lc = c.toLower();
        if (c == QLatin1Char('"')) {
            const int close = static_cast<int>(format.indexOf(QLatin1Char('"'), i + 1));
            out += format.mid(i + 1, (close < 0 ? n : close) - i - 1);
            i = close < 0 ? n : close + 1;
            continue;
        }
        if (c == QLatin1Char('\\') && i + 1 < n) { out += format[i + 1]; i += 2; continue; }
        if (format.mid(i, 5).compare(QLatin1String("AM/PM"), Qt::CaseInsensitive) == 0) {
            const bool am = dt.time().hour() < 12;
            const bool upper = format[i].isUpper();
            out += am ? (upper ? QStringLiteral("AM") : QStringLiteral("am")) : (upper ? QStringLiteral("PM") : QStringLiteral("pm"));
            i += 5;
            continue;
        }
        if (format.mid(i, 3).compare(QLatin1String("A/P"), Qt::CaseInsensitive) == 0) {
            const bool am = dt.time().hour() < 12;
            out += am ? (format[i].isUpper() ? QStringLiteral("A") : QStringLiteral("a")) : (format[i].isUpper() ? QStringLiteral("P") : QStringLiteral("p"));
            i += 3;
            continue;
        }
        const bool twelveHour = format.contains(QLatin1String("AM/PM"), Qt::CaseInsensitive) || format.contains(QLatin1String("A/P"), Qt::CaseInsensitive);
        if (lc == QLatin1Char('d')) {
            const int k = count(i, lc);
            if (k == 1) out += QString::number(dt.date().day());
            else if (k == 2) out += QStringLiteral("%1").arg(dt.date().day(), 2, 10, QLatin1Char('0'));
            else if (k == 3) out += QString::fromLatin1(kDayNames[dt.date().dayOfWeek() - 1]).left(3);
            else out += QString::fromLatin1(kDayNames[dt.date().dayOfWeek() - 1]);
            i += k;
            lastWasHour = false;
            continue;
        }
        if (lc == QLatin1Char('m')) {
            const int k = count(i, lc);
            if (lastWasHour && k <= 2) {
                out += k == 1 ? QString::number(dt.time().minute()) : QStringLiteral("%1").arg(dt.time().minute(), 2, 10, QLatin1Char('0'));
            } else if (k == 1) out += QString::number(dt.date().month());
            else if (k == 2) out += QStringLiteral("%1").arg(dt.date().month(), 2, 10, QLatin1Char('0'));
            else if (k == 3) out += QString::fromLatin1(kMonthNames[dt.date().month() - 1]).left(3);
            else out += QString::fromLatin1(kMonthNames[dt.date().month() - 1]);
            i += k;
            lastWasHour = false;
            continue;
        }
        if (lc == QLatin1Char('y')) {
            const int k = count(i, lc);
            if (k <= 2 && k == 1) out += QString::number(dt.date().dayOfYear());
            else if (k == 2) out += QStringLiteral("%1").arg(dt.date().year() % 100, 2, 10, QLatin1Char('0'));
            else out += QStringLiteral("%1").arg(dt.date().year(), 4, 10, QLatin1Char('0'));
            i += k;
            continue;
        }
        if (lc == QLatin1Char('h')) {
            const int k = count(i, lc);
            int h = dt.time().hour();
            if (twelveHour) { h %= 12; if (h == 0) h = 12; }
            out += k == 1 ? QString::number(h) : QStringLiteral("%1").arg(h, 2, 10, QLatin1Char('0'));
            i += k;
            lastWasHour = true;
            continue;
        }
        if (lc == QLatin1Char('n')) {
            const int k = count(i, lc);
            out += k == 1 ? QString::number(dt.time().minute()) : QStringLiteral("%1").arg(dt.time().minute(), 2, 10, QLatin1Char('0'));
            i += k;
            continue;
        }
        if (lc == QLatin1Char('s')) {
            const int k = count(i, lc);
            out += k == 1 ? QString::number(dt.time().second()) : QStringLiteral("%1").arg(dt.time().second(), 2, 10, QLatin1Char('0'));
            i += k;
            continue;
        }
        if (lc == QLatin1Char('q')) { out += QString::number((dt.date().month() - 1) / 3 + 1); ++i; continue; }
        if (c != QLatin1Char(':')) lastWasHour = lastWasHour && c == QLatin1Char(' ');
        out += c;
        ++i;
    }
    return out;
}

QString formatNumber(double value, QString format) {
    // Sections: positive;negative;zero.
    const QStringList sections = format.split(QLatin1Char(';'));
    bool negativeSection = false;
    if (value < 0 && sections.size() > 1 && !sections[1].isEmpty()) { format = sections[1]; negativeSection = true; }
    else if (value == 0 && sections.size() > 2 && !sections[2].isEmpty()) format = sections[2];
    else format = sections[0];
    const bool percent = format.contains(QLatin1Char('%'));
    double v = percent ? value * 100 : value;
    if (negativeSection) v = std::fabs(v);
    const int point = static_cast<int>(format.indexOf(QLatin1Char('.')));
    int decimals = 0, minDecimals = 0, minInteger = 0;
    bool thousands = false;
    for (int i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c == QLatin1Char(',')) thousands = true;
        if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            if (point >= 0 && i > point) { ++decimals; if (c == QLatin1Char('0')) minDecimals = decimals; }
            else if (c == QLatin1Char('0')) ++minInteger;
        }
    }
    QString digits = QString::number(std::fabs(v), 'f', decimals);
    QString intPart = digits.section(QLatin1Char('.'), 0, 0);
    QString fracPart = digits.section(QLatin1Char('.'), 1, 1);
    while (fracPart.size() > minDecimals && fracPart.endsWith(QLatin1Char('0'))) fracPart.chop(1);
    if (intPart == QLatin1String("0") && minInteger == 0) intPart.clear();
    while (intPart.size() < minInteger) intPart.prepend(QLatin1Char('0'));
    if (thousands)
        for (int i = static_cast<int>(intPart.size()) - 3; i > 0; i -= 3) intPart.insert(i, QLatin1Char(','));
    QString number = intPart;
    if (!fracPart.isEmpty() || (point >= 0 && minDecimals > 0)) number += QLatin1Char('.') + fracPart;
    // Put the number where its placeholders stand, keeping the literal text around them.
    QString out;
    bool placed = false;
    for (int i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char('.') || c == QLatin1Char(',')) {
            if (!placed) { out += number; placed = true; }
            continue;
        }
        if (c == QLatin1Char('"')) {
            const int close = static_cast<int>(format.indexOf(QLatin1Char('"'), i + 1));
            out += format.mid(i + 1, (close < 0 ? format.size() : close) - i - 1);
            i = close < 0 ? static_cast<int>(format.size()) : close;
            continue;
        }
        if (c == QLatin1Char('\\') && i + 1 < format.size()) { out += format[++i]; continue; }
        out += c;
    }
    if (!placed) out += number;
    if (v < 0 && !negativeSection) out.prepend(QLatin1Char('-'));
    return out;
}

void fnFormat(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (isNull(argv[0])) { sqlite3_result_null(ctx); return; }
    const QString format = argc > 1 ? argText(argv[1]) : QString();
    const QString fmt = format.trimmed().toLower();
    const int storage = sqlite3_value_type(argv[0]);
    QDateTime dt;
    bool isDate = false;
    if (storage == SQLITE_TEXT) {
        bool ok = false;
        dt = parseIsoDateTime(argText(argv[0]), &ok);
        isDate = ok;
    }
    static const QHash<QString, QString> namedDate = {
        {QStringLiteral("general date"), QString()},      {QStringLiteral("long date"), QStringLiteral("dddd, d mmmm yyyy")},
        {QStringLiteral("medium date"), QStringLiteral("dd-mmm-yy")}, {QStringLiteral("short date"), QStringLiteral("dd/mm/yyyy")},
        {QStringLiteral("long time"), QStringLiteral("hh:nn:ss")}, {QStringLiteral("medium time"), QStringLiteral("hh:nn AM/PM")},
        {QStringLiteral("short time"), QStringLiteral("hh:nn")},
    };
    static const QHash<QString, QString> namedNumber = {
        {QStringLiteral("general number"), QString()}, {QStringLiteral("currency"), QStringLiteral("£#,##0.00")},
        {QStringLiteral("fixed"), QStringLiteral("0.00")},  {QStringLiteral("standard"), QStringLiteral("#,##0.00")},
        {QStringLiteral("percent"), QStringLiteral("0.00%")},
    };
    if (fmt == QLatin1String("yes/no") || fmt == QLatin1String("true/false") || fmt == QLatin1String("on/off")) {
        double d = 0;
        argNumber(argv[0], &d);
        const bool on = d != 0;
        if (fmt == QLatin1String("yes/no")) resultText(ctx, on ? QStringLiteral("Yes") : QStringLiteral("No"));
        else if (fmt == QLatin1String("true/false")) resultText(ctx, on ? QStringLiteral("True") : QStringLiteral("False"));
        else resultText(ctx, on ? QStringLiteral("On") : QStringLiteral("Off"));
        return;
    }
    if (format.isEmpty() || fmt == QLatin1String("general date") || fmt == QLatin1String("general number")) {
        if (isDate) {
            QString text = formatDate(dt, QStringLiteral("dd/mm/yyyy"));
            if (dt.time() != QTime(0, 0)) text += QLatin1Char(' ') + formatDate(dt, QStringLiteral("hh:nn:ss"));
            resultText(ctx, text);
        } else {
            resultText(ctx, argText(argv[0]));
        }
        return;
    }
    if (namedDate.contains(fmt)) {
        if (!isDate && !argDate(argv[0], &dt)) { resultText(ctx, argText(argv[0])); return; }
        resultText(ctx, formatDate(dt, namedDate.value(fmt)));
        return;
    }
    double number = 0;
    const bool isNumber = storage == SQLITE_INTEGER || storage == SQLITE_FLOAT ||
                          (storage == SQLITE_TEXT && !isDate && argNumber(argv[0], &number));
    if (namedNumber.contains(fmt)) {
        if (!argNumber(argv[0], &number)) { resultText(ctx, argText(argv[0])); return; }
        resultText(ctx, formatNumber(number, namedNumber.value(fmt)));
        return;
    }
    const QString lower = format.toLower();
    const bool dateTokens = lower.contains(QLatin1Char('d')) || lower.contains(QLatin1Char('y')) || lower.contains(QLatin1Char('h')) ||
                            lower.contains(QLatin1Char('n')) || lower.contains(QLatin1Char('s')) ||
                            (lower.contains(QLatin1Char('m')) && !lower.contains(QLatin1Char('0')) && !lower.contains(QLatin1Char('#')));
    if (isDate || (dateTokens && !lower.contains(QLatin1Char('0')) && !lower.contains(QLatin1Char('#')))) {
        if (!isDate && !argDate(argv[0], &dt)) { resultText(ctx, argText(argv[0])); return; }
        resultText(ctx, formatDate(dt, format));
        return;
    }
    if (isNumber) {
        argNumber(argv[0], &number);
        resultText(ctx, formatNumber(number, format));
        return;
    }
    // Text formats: > upper case, < lower case, @ and & placeholders.
    QString text = argText(argv[0]);
    if (format.contains(QLatin1Char('>'))) text = text.toUpper();
    if (format.contains(QLatin1Char('<'))) text = text.toLower();
    resultText(ctx, text);
}

struct Registration {
    const char* name;
    int args;   // -1: any number
    void (*fn)(sqlite3_context*, int, sqlite3_value**);
};

constexpr Registration kFunctions[] = {
    {"jet_concat", -1, fnConcat},  {"jet_add", 2, fnAdd},        {"jet_like", 2, fnLike},
    {"jet_trim", 1, fnTrim},       {"jet_ltrim", 1, fnLTrim},    {"jet_rtrim", 1, fnRTrim},
    {"jet_ucase", 1, fnUCase},     {"jet_lcase", 1, fnLCase},    {"jet_left", 2, fnLeft},
    {"jet_right", 2, fnRight},     {"jet_mid", -1, fnMid},       {"jet_len", 1, fnLen},
    {"jet_instr", -1, fnInStr},    {"jet_space", 1, fnSpace},    {"jet_string", 2, fnString},
    {"jet_replace", -1, fnReplace}, {"jet_strcomp", -1, fnStrComp}, {"jet_asc", 1, fnAsc},
    {"jet_chr", 1, fnChr},         {"jet_val", 1, fnVal},        {"jet_str", 1, fnStr},
    {"jet_cstr", 1, fnCStr},       {"jet_cint", 1, fnCInt},      {"jet_clng", 1, fnCLng},
    {"jet_cbyte", 1, fnCByte},     {"jet_cdbl", 1, fnCDbl},      {"jet_ccur", 1, fnCCur},
    {"jet_cbool", 1, fnCBool},     {"jet_isnumeric", 1, fnIsNumeric}, {"jet_int", 1, fnInt},
    {"jet_fix", 1, fnFix},         {"jet_sgn", 1, fnSgn},        {"jet_sqr", 1, fnSqr},
    {"jet_round", -1, fnRound},    {"jet_mod", 2, fnMod},        {"jet_intdiv", 2, fnIntDiv},
    {"jet_pow", 2, fnPow},         {"jet_year", 1, fnDatePart<0>}, {"jet_month", 1, fnDatePart<1>},
    {"jet_day", 1, fnDatePart<2>}, {"jet_hour", 1, fnDatePart<3>}, {"jet_minute", 1, fnDatePart<4>},
    {"jet_second", 1, fnDatePart<5>}, {"jet_weekday", -1, fnWeekday}, {"jet_dateserial", 3, fnDateSerial},
    {"jet_cdate", 1, fnCDate},     {"jet_isdate", 1, fnIsDate},  {"jet_dateadd", 3, fnDateAdd},
    {"jet_datediff", -1, fnDateDiff}, {"jet_datepart", -1, fnDatePartOf}, {"jet_format", -1, fnFormat},
};

}  // namespace

void registerFunctions(sqlite3* db) {
    for (const auto& f : kFunctions)
        sqlite3_create_function_v2(db, f.name, f.args, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, f.fn, nullptr, nullptr, nullptr);
}

}  // namespace dao::detail

namespace dao {

double Val(const QString& text) { return detail::valOf(text); }

}  // namespace dao
