#pragma once
// Values of fields as text and back: what a bound box shows, and how typed text becomes a value.

#include <QString>
#include <QDateTime>
#include <QVariant>

namespace datactl {

// The plain text of a field value, as the engine's CStr writes it (dao/Format.h): dates as
// dd/mm/yyyy (with the time when it is not midnight), numbers without exponents where they fit;
// Yes/No fields (fieldType dao::dbBoolean) as True/False.
QString valueText(const QVariant& value, int fieldType = 0);

// Reads typed text as a value of the field's type (the engine's dao::dbText, dbLong, ...). An empty
// text gives Null, or an empty text for a text field that takes zero-length strings. Numbers may
// carry thousands separators; whole-number fields round half to even and refuse values out of
// their range; dates are read day before month. Returns false when the text cannot be a value of
// that type, leaving value as it was.
bool parseText(const QString& text, int fieldType, bool allowZeroLength, QVariant& value);

// Reads a date, a time, or a date and a time as the engine reads dates in text (dao::readDate:
// day before month; a time alone stands on 30 December 1899, the zero date).
bool parseDateTimeText(const QString& text, QDateTime& out);

}  // namespace datactl
