#pragma once
// The engine's Format language and the conversions of its Basic (Val, Str, CStr, CInt, CLng,
// IsNumeric), written once. The SQL functions, a grid column's number format, the date class and
// every other caller that turns values into text the engine's way call these.
//
// A format is a named format or a pattern:
//   names     General Number, Currency, Fixed, Standard, Percent, Scientific, Yes/No, True/False,
//             On/Off, General Date, Long Date, Medium Date, Short Date, Long Time, Medium Time,
//             Short Time (any case);
//   numbers   0 (a digit), # (a digit if there is one), . (the decimal point, always shown),
//             , (thousands), % (times a hundred), E+ E- e+ e- (exponent), in up to four sections
//             "positive;negative;zero;null"; digit placeholders split by literals are filled from
//             the right ("(###) ###-####");
//   dates     d dd (day), ddd dddd (day name), ddddd (short date), dddddd (long date), w (day of the
//             week, Sunday 1), ww (week of the year, the week of 1 January first), m mm (month, or
//             the minute when it follows an hour), mmm mmmm (month name), q (quarter), y (day of the
//             year), yy yyyy (year; yyy is yy then y), h hh, n nn, s ss, ttttt (long time), c (the
//             general date), AM/PM am/pm A/P a/p AMPM (twelve-hour clock);
//   text      @ (a character or a blank), & (a character or nothing), < (lower case),
//             > (upper case), ! (fill placeholders from the left);
//   literals  "quoted text" and \c stand as written; so does any character that is no placeholder
//             (":" and "/" included).
// Month and day names are English and nothing depends on the machine's locale: the short date is
// dd/mm/yyyy and the currency the pound.

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace dao {

// The text of a value under a format: Format(value, format). A number or a date under a pattern of
// the other kind is converted (dates are day numbers from 30 December 1899); a text that reads as
// a number or a date is formatted as one when the pattern asks for it and is otherwise formatted as
// text. Null gives an empty text. Raises 6 (Overflow) for a number beyond the dates 1 January 100 to
// 31 December 9999 under a date pattern.
QString Format(const QVariant& value, const QString& format = {});

// A date and a number under a pattern or a named format.
QString formatDate(const QDateTime& value, const QString& format);
QString formatNumber(double value, const QString& format);

// A date where the engine turns one into text (CStr, &, General Date, a text field given a date):
// the short date, then the time when it is not midnight; a time alone (on 30 December 1899) as its
// time only.
QString dateText(const QDateTime& value);

// A number as the engine writes it in text: no trailing zeros, no exponent below 1e15.
QString numberText(double value);

// CStr: any value as text (Null gives an empty text): dates as dateText, numbers as numberText,
// Yes/No as True/False.
QString CStr(const QVariant& value);

// Str: a number's text with a leading blank for a number that is not negative.
QString Str(double value);

// Val: the number at the start of a text, blanks anywhere ignored, &H and &O for hexadecimal and
// octal; 0 when there is none.
double Val(const QString& text);

// IsNumeric: a number, or a text that reads as one (blanks around it, a sign, commas between
// groups of three digits, one decimal point, an exponent with E or D, &H and &O). Dates and Null
// are not numeric.
bool IsNumeric(const QVariant& value);

// The number of a text as IsNumeric reads it; false, leaving out alone, when it is none.
bool numberFromText(const QString& text, double* out);

// A value as a number: numbers, Yes/No as -1/0, dates as day numbers, texts as IsNumeric reads
// them. False for Null and for anything else.
bool toNumber(const QVariant& value, double* out);

// A number rounded to a whole number, halves to the even number, as the conversions round; false
// when it is not finite or lies beyond 64 bits.
bool roundHalfEven(double value, qint64* out);

// CInt and CLng: a value rounded half to even. Raise 13 (Type mismatch) for a value that is no
// number and 6 (Overflow) beyond 16 or 32 bits.
int CInt(const QVariant& value);
int CLng(const QVariant& value);

// Day numbers: day 0 is 30 December 1899; the whole part counts the days and the fraction, whatever
// the sign, is the time of day (-1.25 is 29 December 1899 at 06:00). fromSerialDate gives an invalid date for a number
// that is no date from 1 January 100 to 31 December 9999. The date and time are those of no time zone (a
// QDateTime in UTC), so a midnight that a local clock skipped is still a valid date.
QDateTime fromSerialDate(double serial);
double toSerialDate(const QDateTime& value);

}  // namespace dao
