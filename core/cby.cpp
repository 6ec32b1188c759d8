#include "cby.h"

#include "dao/DaoError.h"
#include "dao/Format.h"
#include "dao/DateValue.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QStringList>

#include <array>
#include <cmath>
#include <cstdlib>

namespace core {

namespace {

constexpr int kInvalidProcedureCall = 5;
constexpr int kOverflow = 6;
constexpr int kInvalidUseOfNull = 94;

DateError nullError() { return DateError(kInvalidUseOfNull, QStringLiteral("Invalid use of Null")); }

QStringList blankWords(const QString& text) { return text.split(QLatin1Char(' '), Qt::SkipEmptyParts); }

// A Variant as text: dates in the day/month/year form the rest of the class reads.
QString variantText(const QVariant& value) {
    if (!value.isValid() || value.isNull()) throw nullError();
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime:
        return value.toDateTime().date().toString(QStringLiteral("dd/MM/yyyy"));
    default:
        return value.toString();
    }
}

// Empty in the sense of a Variant compared with "": Null is not empty.
bool isEmptyValue(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return false;
    return variantText(value).isEmpty();
}

double numericValue(const QString& text) {
    double d = 0;
    dao::numberFromText(text, &d);
    return d;
}

// CInt: the whole number nearest to the value, halves going to the even number, within 16 bits.
int wholeNumber16(double value) {
    try {
        return dao::CInt(value);
    } catch (const dao::DaoError&) {
        throw DateError(kOverflow, QStringLiteral("Overflow"));
    }
}

bool allDigits(QStringView text) {
    if (text.isEmpty()) return false;
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

// The value of a text of ASCII digits (allDigits), short enough not to overflow.
int digitsValue(QStringView digits) {
    int n = 0;
    for (QChar c : digits) n = n * 10 + (c.unicode() - '0');
    return n;
}

enum class Unit { Years, Months, Weeks, Days, Hours };

// The unit a word names, upper-cased and without the full stop of an abbreviation ("mo.", "wks.");
// nothing for a word that names none.
std::optional<Unit> namedUnit(const QString& word) {
    static const QStringList years = {"Y", "YR", "YRS", "YEAR", "YEARS"};
    static const QStringList months = {"M", "MO", "MOS", "MONTH", "MONTHS", "MTH", "MTHS"};
    static const QStringList weeks = {"W", "WK", "WEEK", "WEEKS", "WKS"};
    static const QStringList days = {"D", "DY", "DAY", "DAYS", "DYS"};
    static const QStringList hours = {"H", "HOUR", "HOURS", "HR", "HRS"};
    QString w = word.toUpper();
    if (w.endsWith(QLatin1Char('.'))) w.chop(1);
    if (years.contains(w)) return Unit::Years;
    if (months.contains(w)) return Unit::Months;
    if (weeks.contains(w)) return Unit::Weeks;
    if (days.contains(w)) return Unit::Days;
    if (hours.contains(w)) return Unit::Hours;
    return std::nullopt;
}

struct AgeAmount {
    double amount = 0;
    Unit unit = Unit::Years;
};

// An age written as one word: a number of years ("35"), a number with its unit joined on ("6M",
// "35y", "3wks."), or the census form for a child under one, months over twelve ("3/12").
std::optional<AgeAmount> oneWordAge(const QString& word) {
    if (isNumeric(word)) return AgeAmount{trimBlanks(word).toDouble(), Unit::Years};
    static const QRegularExpression infant(QStringLiteral("^(\\d+)/12$"));
    if (const auto m = infant.match(word); m.hasMatch()) return AgeAmount{m.captured(1).toDouble(), Unit::Months};
    static const QRegularExpression joined(QStringLiteral("^([+-]?(?:\\d+\\.?\\d*|\\.\\d+))([A-Za-z]+\\.?)$"));
    if (const auto m = joined.match(word); m.hasMatch())
        if (const auto unit = namedUnit(m.captured(2))) return AgeAmount{m.captured(1).toDouble(), *unit};
    return std::nullopt;
}

QString censusDay(const QString& formCode) {
    static const std::array<std::pair<const char*, const char*>, 7> days = {{{"C4", "6 Jun 1841"},
                                                                            {"C5", "30 Mar 1851"},
                                                                            {"C6", "7 Apr 1861"},
                                                                            {"C7", "2 Apr 1871"},
                                                                            {"C8", "3 Apr 1881"},
                                                                            {"C9", "5 Apr 1891"},
                                                                            {"C0", "31 Mar 1901"}}};
    for (const auto& [code, day] : days)
        if (formCode == QLatin1String(code)) return QLatin1String(day);
    return {};
}

bool isQualifier(const QString& word) {
    const QString w = word.toUpper();
    return w == QLatin1String("ABT") || w == QLatin1String("BEF") || w == QLatin1String("C") ||
           w == QLatin1String("CIRCA");
}

}  // namespace

DateError::DateError(int number, const QString& description)
    : std::runtime_error(description.toStdString()), m_number(number), m_description(description) {}

QString trimBlanks(const QString& text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first) == QLatin1Char(' ')) ++first;
    while (last > first && text.at(last - 1) == QLatin1Char(' ')) --last;
    return text.mid(first, last - first);
}

bool isBlank(const QString& text) { return trimBlanks(text).isEmpty(); }

bool isNumeric(const QString& text) { return dao::IsNumeric(text); }

std::optional<QDate> readDayMonthYear(const QString& text) {
    // The engine's one reading of dates, asked for a whole date without a time of day.
    dao::DateParts parts;
    QDate date;
    QTime time;
    if (!dao::readDate(text, dao::DateOrder::DayFirst, &date, &time, &parts) || !parts.day || !parts.month || !parts.year ||
        parts.time)
        return std::nullopt;
    return date;
}

QString formatDateParts(const QDate& date, const QString& pattern) {
    // Only the date and time of day are written out: a date-time in UTC gives the same text
    // without a look at the local time zone for every date formatted.
    return dao::formatDate(dao::dateValue(date), pattern);
}

cby::cby()
    : m_Indate(QString()), m_Outdate(QString()), m_Form_code(QString()), m_Age(QString()),
      m_Alternateage(QString()), m_Outyear(0), m_Alternatedate(QString()) {}

void cby::setOptyearformat(const QString&) {
    m_Optyearformat = QStringLiteral("yyyy");
    m_memo.valid = false;
}

void cby::setOptmonthformat(const QString& value) {
    m_Optmonthformat = (value == QLatin1String("mm") || value == QLatin1String("mmm") ||
                        value == QLatin1String("mmmm"))
                           ? value
                           : QStringLiteral("mmm");
    m_memo.valid = false;
}

void cby::setOptdayformat(const QString& value) {
    m_Optdayformat = (value == QLatin1String("d") || value == QLatin1String("dd")) ? value : QStringLiteral("dd");
    m_memo.valid = false;
}

void cby::setOptdatedelim(const QString& value) {
    m_Optdatedelim = (value == QLatin1String("/") || value == QLatin1String(" ")) ? value : QStringLiteral(" ");
    m_memo.valid = false;
}

QDate cby::today() const {
    if (m_today.isValid()) return m_today;
    // The local date reads the time zone each time; a date completed many times a second (a
    // walk over every record) takes it again at most once a second.
    static QElapsedTimer sinceRead;
    static QDate read;
    if (!sinceRead.isValid() || sinceRead.elapsed() >= 1000) {
        read = QDate::currentDate();
        sinceRead.start();
    }
    return read;
}

void cby::raiseErrors(int code, const QString& description) {
    ++m_errorsRaised;
    if (m_errors) m_errors(code, description);
}

QString cby::Translate(const QVariant& Instring, const QString& Infrom, const QString& Intoo) {
    QString text = variantText(Instring);
    QString to = Intoo;
    if (!to.isEmpty())
        while (to.size() < Infrom.size()) to += to.back();
    // One pass over the text per character of Infrom, so a character mapped to itself is harmless.
    for (qsizetype i = 0; i < Infrom.size(); ++i) {
        if (to.isEmpty()) text.remove(Infrom.at(i));
        else text.replace(Infrom.at(i), to.at(i));
    }
    return text;
}

int cby::Words(QVariant& Instring) {
    const QString text = trimBlanks(variantText(Instring));
    Instring = text;
    return static_cast<int>(blankWords(text).size());
}

int cby::Words(QString& Instring) {
    QVariant v = Instring;
    const int n = Words(v);
    Instring = v.toString();
    return n;
}

QString cby::Getword(int Index, const QVariant& Sentence) {
    QVariant copy = Sentence;
    if (Words(copy) < Index) {
        raiseErrors(10, QStringLiteral("Index beyond last word in Sentence"));
        return {};
    }
    if (Index <= 0) return {};
    return blankWords(copy.toString()).at(Index - 1);
}

cby::Completion cby::complete(const QString& text, int words) {
    const QDate now = today();
    const QString delim = m_Optdatedelim;
    Completion c;
    c.text = text;
    if (words == 1) {
        if (isNumeric(text)) {
            const double n = numericValue(text);
            if (n > 31) {
                c.text = QStringLiteral("31 12 ") + text;
                c.pattern = m_Optyearformat;
            } else if (n < 13) {
                c.text = QStringLiteral("01 ") + text + QLatin1Char(' ') + QString::number(now.year());
                c.pattern = m_Optmonthformat;
            } else {
                c.text = text + QLatin1Char(' ') + QString::number(now.month()) + QLatin1Char(' ') +
                         QString::number(now.year());
                c.pattern = m_Optdayformat;
            }
        } else {
            c.pattern = m_Optmonthformat;
        }
    } else if (words == 2) {
        if (isNumeric(blankWords(text).at(0))) {
            c.text = text + QLatin1Char(' ') + QString::number(now.year());
            c.pattern = m_Optdayformat + delim + m_Optmonthformat;
        } else {
            c.text = QStringLiteral("01 ") + text;
            c.pattern = m_Optmonthformat + delim + m_Optyearformat;
        }
    } else {
        c.pattern = m_Optdayformat + delim + m_Optmonthformat + delim + m_Optyearformat;
    }
    return c;
}

QVariant cby::FormatDate(QVariant& Indate) {
    m_workdateFresh = false;
    try {
        const QString raw = variantText(Indate);
        const QDate now = today();
        // A walk over a register formats the same event date record after record (a census day);
        // the last text formatted, with the options and the day taken as today, gives the same answer.
        if (m_memo.valid && m_memo.raw == raw && m_memo.today == now) {
            Indate = m_memo.text;
            m_Workdate = m_memo.workdate;
            m_workdateFresh = m_memo.fresh;
            return m_memo.result;
        }
        m_memo.valid = false;
        const int errorsBefore = m_errorsRaised;
        const QString typed = trimBlanks(raw);
        Indate = Translate(Indate, QStringLiteral("/-."), QStringLiteral("   "));
        const int words = Words(Indate);
        const QString text = Indate.toString();
        QString result;
        if (isQualifier(Getword(1, text))) {
            result = text;
        } else {
            const Completion c = complete(text, words);
            m_Workdate = c.text;
            m_workdateFresh = true;
            // A text that is no date (aft 1850, 4/1850, 1850-1851, a day the month lacks) comes back as
            // typed: completing it would store an invented day or year, and a second save would add
            // another. Texts this function wrote itself read back as the same text.
            const auto date = readDayMonthYear(c.text);
            result = date ? formatDateParts(*date, c.pattern) : typed;
        }
        if (m_errorsRaised == errorsBefore)   // a text that raised Errors raises them again next time
            m_memo = FormatMemo{true, raw, now, text, m_Workdate, m_workdateFresh, result};
        return result;
    } catch (const DateError& e) {
        raiseErrors(e.number(), e.description());
        return QString();
    }
}

QString cby::FormatDate(QString& Indate) {
    QVariant v = Indate;
    const QVariant result = FormatDate(v);
    Indate = v.toString();
    return result.toString();
}

QString cby::EventYear() {
    const QVariant date = isEmptyValue(m_Indate) ? m_Alternatedate : m_Indate;
    const QStringList words = blankWords(trimBlanks(variantText(date)));
    if (words.isEmpty()) return {};
    return words.last().right(4);
}

void cby::Birthyear() {
    const QString census = censusDay(m_Form_code.isValid() ? m_Form_code.toString() : QString());
    if (!census.isEmpty()) m_Indate = census;

    QVariant date = isEmptyValue(m_Indate) ? m_Alternatedate : m_Indate;
    const QVariant ageValue = isEmptyValue(m_Age) ? m_Alternateage : m_Age;

    m_Indate = FormatDate(date);

    // The date to work from: what FormatDate completed in this call, or for a qualified date
    // (ABT 1850) the date after its qualifier. A date FormatDate could not take gives none.
    std::optional<QDate> eventDate;
    if (m_workdateFresh) {
        eventDate = readDayMonthYear(m_Workdate);   // blanks around the words are skipped
    } else if (date.isValid() && !date.isNull()) {
        const QString text = date.toString();
        const QStringList words = blankWords(text);
        if (!words.isEmpty() && isQualifier(words.first())) {
            const QString rest = trimBlanks(text.mid(words.first().size()));  // the text is trimmed
            eventDate = readDayMonthYear(complete(rest, static_cast<int>(blankWords(rest).size())).text);
        }
    }

    if (!eventDate) {
        raiseErrors(1, QStringLiteral("Invalid Date Format"));
        m_Outyear = 0;
        return;
    }

    // The age is read only once the date is known good, so an unreadable date reports code 1
    // whatever the age holds; a Null age reaches the caller from here.
    const QString age = trimBlanks(variantText(ageValue));
    if (age.isEmpty()) {
        raiseErrors(2, QStringLiteral("No age given"));
        m_Outyear = 0;
        return;
    }

    int amount = 0;
    Unit unit = Unit::Years;
    const QStringList ageWords = age.size() <= 4 && allDigits(age) ? QStringList() : blankWords(age);
    if (ageWords.isEmpty()) {
        amount = digitsValue(age);   // a number of years, the age most records give
    } else if (ageWords.size() == 1) {
        const auto read = oneWordAge(age);
        if (!read) {
            m_Outyear = 0;
            return;
        }
        amount = wholeNumber16(read->amount);
        unit = read->unit;
    } else {
        if (!isNumeric(ageWords.at(0))) {
            raiseErrors(3, QStringLiteral("Age not determined"));
            m_Outyear = 0;
            return;
        }
        amount = wholeNumber16(numericValue(ageWords.at(0)));
        unit = namedUnit(ageWords.at(1)).value_or(Unit::Years);
    }

    const int back = std::abs(amount);
    QDate born;
    switch (unit) {
    case Unit::Years: born = eventDate->addYears(-back); break;
    case Unit::Months: born = eventDate->addMonths(-back); break;
    case Unit::Weeks: born = eventDate->addDays(-7LL * back); break;
    case Unit::Days: born = eventDate->addDays(-back); break;
    case Unit::Hours: born = eventDate->addDays(-((back + 23LL) / 24)); break;  // from midnight
    }
    if (!born.isValid() || born.year() < 100)
        throw DateError(kInvalidProcedureCall, QStringLiteral("Invalid procedure call or argument"));

    m_Outdate = born;
    m_Outyear = born.year();
}

std::optional<AgeReading> readAge(const QString& age) {
    const QStringList words = blankWords(age);
    if (words.isEmpty()) return std::nullopt;
    std::optional<AgeAmount> read;
    if (isNumeric(words.at(0))) {
        const Unit unit = words.size() > 1 ? namedUnit(words.at(1)).value_or(Unit::Years) : Unit::Years;
        read = AgeAmount{numericValue(words.at(0)), unit};
    } else {
        read = oneWordAge(words.at(0));   // a unit joined on ("18m", "2yrs"), or a census infant's "3/12"
    }
    if (!read) return std::nullopt;
    AgeReading reading;
    reading.amount = read->amount;
    switch (read->unit) {
    case Unit::Years: reading.unit = AgeUnit::Years; break;
    case Unit::Months: reading.unit = AgeUnit::Months; break;
    case Unit::Weeks: reading.unit = AgeUnit::Weeks; break;
    case Unit::Days: reading.unit = AgeUnit::Days; break;
    case Unit::Hours: reading.unit = AgeUnit::Hours; break;
    }
    return reading;
}

}  // namespace core
