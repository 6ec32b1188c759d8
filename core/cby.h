#pragma once
// The date and age class: partial family-history dates held as text.
//
// A record window keeps one instance (its Alldates), given the user's date display options when it
// loads. FormatDate turns what the user typed into the display form, EventYear takes the year of an
// event date, and Birthyear works out a birth year from an event date and an age.
//
// Dates are read by the engine's one reading of dates (dao::readDate, the reading of SQL's IsDate
// and CDate): day before month (a year of more than two digits may come first) with blanks or the separators "/", "-" and ".", and a comma
// where a blank follows it ("3 April, 1850"; "3,4,1850" is no date); a month is a number or an
// English month name (full, three letters or "Sept", any case); a year of one or two digits is
// windowed by dao::fullYear (00-29 gives 20xx, 30-99 gives 19xx). Nothing here depends on the
// machine's locale, and "today" can be fixed by the owner so that results are repeatable.

#include <QDate>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>
#include <stdexcept>

namespace core {

// A failure of the date class that reaches its caller (a Null text, an age too large for a 16-bit
// number, a birth date before the year 100), with the run-time error number and its standard text.
class DateError : public std::runtime_error {
public:
    DateError(int number, const QString& description);
    int number() const { return m_number; }
    QString description() const { return m_description; }
private:
    int m_number;
    QString m_description;
};

// The text without its leading and trailing blanks; tabs and line ends are part of the text.
QString trimBlanks(const QString& text);

// True when the text is empty or holds nothing but blanks; a tab or a line end is not a blank.
bool isBlank(const QString& text);

// True when the text is a number as the engine's IsNumeric reads one (dao::IsNumeric).
bool isNumeric(const QString& text);

// The date of a text that names a day, a month and a year and no time of day, as dao::readDate
// reads it (see the class comment), or nothing when the text is no such date; the year must lie
// from 100 to 9999.
std::optional<QDate> readDayMonthYear(const QString& text);

// The date written by a pattern of the engine's Format language (dao::formatDate), as the display
// options build it from d, dd, m, mm, mmm, mmmm and yyyy with a delimiter. Month names are English.
QString formatDateParts(const QDate& date, const QString& pattern);

class cby {
public:
    // The handler of the Errors event: the error code and its description.
    using ErrorsHandler = std::function<void(int ErrCode, const QString& ErrDesc)>;

    cby();

    // Event date as typed (input of Birthyear and EventYear); Birthyear leaves the formatted date here.
    QVariant Indate() const { return m_Indate; }
    void setIndate(const QVariant& value) { m_Indate = value; }
    // The birth date that Birthyear worked out.
    QVariant Outdate() const { return m_Outdate; }
    void setOutdate(const QVariant& value) { m_Outdate = value; }
    // The record type's form code; a census code gives the census day as the event date.
    QVariant Form_code() const { return m_Form_code; }
    void setForm_code(const QVariant& value) { m_Form_code = value; }
    QVariant Age() const { return m_Age; }
    void setAge(const QVariant& value) { m_Age = value; }
    // Used when Age is empty.
    QVariant Alternateage() const { return m_Alternateage; }
    void setAlternateage(const QVariant& value) { m_Alternateage = value; }
    // The birth year that Birthyear worked out: a number, 0 when it could not be worked out.
    QVariant Outyear() const { return m_Outyear; }
    void setOutyear(const QVariant& value) { m_Outyear = value; }
    // Used when Indate is empty.
    QVariant Alternatedate() const { return m_Alternatedate; }
    void setAlternatedate(const QVariant& value) { m_Alternatedate = value; }

    // Display options. Each setter keeps only an allowed value and otherwise takes the default:
    // day "d" or "dd" (else "dd"), month "mm", "mmm" or "mmmm" (else "mmm"), year "yyyy",
    // separator "/" or " " (else " ").
    QString Optyearformat() const { return m_Optyearformat; }
    void setOptyearformat(const QString& value);
    QString Optmonthformat() const { return m_Optmonthformat; }
    void setOptmonthformat(const QString& value);
    QString Optdayformat() const { return m_Optdayformat; }
    void setOptdayformat(const QString& value);
    QString Optdatedelim() const { return m_Optdatedelim; }
    void setOptdatedelim(const QString& value);

    // The Errors event. Without a handler the event is ignored.
    void setErrorsHandler(ErrorsHandler handler) { m_errors = std::move(handler); }

    // The day taken as today when a date lacks its day, month or year. An invalid date (the
    // default) means the system clock's date.
    void setToday(const QDate& day) {
        m_today = day;
        m_memo.valid = false;
    }
    QDate today() const;

    // The display form of a typed date. The argument is rewritten with "/", "-" and "." turned
    // into blanks and trimmed. A date whose first word is ABT, BEF, C or CIRCA comes back as it
    // now stands. A text that is no date (aft 1850, 4/1850, 1850-1851) comes back as typed, less
    // its outer blanks, so that formatting what this function gave, with the same options, gives
    // the same text again. A Null argument raises Errors (94) and gives an empty text.
    QVariant FormatDate(QVariant& Indate);
    QString FormatDate(QString& Indate);

    // Works out Outyear (and Outdate) from Indate or Alternatedate and Age or Alternateage. Raises
    // Errors 1 (the date is unreadable, Outyear 0), 2 (no age, Outyear 0) or 3 (an age of several
    // words that does not begin with a number, Outyear 0). An age is a number of years, a number
    // and a unit word ("6 mo.", "3 wks.", "2 DAYS"; a word that names no unit means years), a
    // number with its unit joined on ("6M", "35y"), or a census infant's months over twelve
    // ("3/12"); any other age of one word gives 0 without an event. A qualified date (ABT 1850) is
    // worked from the date after its qualifier. The date is checked before the age. Throws DateError for a Null age with a
    // readable date (94), an age beyond 16 bits (6), or a birth date before the year 100 (5).
    void Birthyear();

    // The last four characters of the last word of Indate (or Alternatedate when Indate is empty);
    // an empty text for a date without words. Throws DateError (94) for a Null date.
    QString EventYear();

    // The Index-th blank-separated word (counted from 1). Past the last word it raises Errors (10)
    // and gives an empty text; an Index of 0 or less gives an empty text. Throws DateError (94)
    // for a Null sentence.
    QString Getword(int Index, const QVariant& Sentence);

    // The number of blank-separated words; the argument is rewritten trimmed of blanks. Throws
    // DateError (94) for a Null argument.
    int Words(QVariant& Instring);
    int Words(QString& Instring);

    // Each character of Infrom, in turn, is replaced throughout the text by the character at the
    // same place in Intoo; a shorter Intoo is padded with its own last character, and an empty
    // Intoo removes the characters. Throws DateError (94) for a Null text.
    QString Translate(const QVariant& Instring, const QString& Infrom, const QString& Intoo);

private:
    struct Completion {
        QString text;         // the date completed with today's parts where it lacked them
        QString pattern;      // the display pattern for that many words
    };
    Completion complete(const QString& text, int words);
    void raiseErrors(int code, const QString& description);

    QVariant m_Indate;
    QVariant m_Outdate;
    QVariant m_Form_code;
    QVariant m_Age;
    QVariant m_Alternateage;
    QVariant m_Outyear;
    QVariant m_Alternatedate;
    QString m_Optyearformat = QStringLiteral("yyyy");
    QString m_Optmonthformat = QStringLiteral("mmm");
    QString m_Optdayformat = QStringLiteral("dd");
    QString m_Optdatedelim = QStringLiteral(" ");
    QString m_Workdate;                  // the completed text that FormatDate last prepared
    bool m_workdateFresh = false;        // whether the last FormatDate prepared m_Workdate
    ErrorsHandler m_errors;
    int m_errorsRaised = 0;              // how many times Errors was raised
    QDate m_today;

    // The last FormatDate that raised no Errors: the text it was given and the day taken as today,
    // with what it gave back, left in its argument and prepared.
    struct FormatMemo {
        bool valid = false;
        QString raw;
        QDate today;
        QString text;
        QString workdate;
        bool fresh = false;
        QString result;
    };
    FormatMemo m_memo;
};

// An age as the date class reads it: its number, and the unit that the word after the number
// names ("2 yrs 6 mths" is two years, "18 months" and "18m" eighteen months); a word that names no
// unit ("34 widower") means years. Nothing when the age does not begin with a number ("Full age").
enum class AgeUnit { Years, Months, Weeks, Days, Hours };
struct AgeReading {
    double amount = 0;
    AgeUnit unit = AgeUnit::Years;
};
std::optional<AgeReading> readAge(const QString& age);

}  // namespace core
