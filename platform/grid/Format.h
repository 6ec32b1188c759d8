#pragma once
// Number formats of grid columns, and reading typed cell text back into field values.
//
// A column's NumberFormat is written in the format language of the windows' procedures:
//   numbers   0 (digit), # (digit if any), . (decimal point), , (thousands), % (percent),
//             up to three sections "positive;negative;zero";
//   dates     d dd ddd dddd, m mm mmm mmmm (minutes after h), yy yyyy, h hh, n nn (minutes),
//             s ss, AM/PM am/pm A/P a/p;
//   text      < (lower case) and > (upper case);
//   literals  "quoted text", \c for one character; other characters stand as they are;
//   names     General Number, Currency, Fixed, Standard, Percent, Scientific, Yes/No, True/False,
//             On/Off, General Date, Long Date, Medium Date, Short Date, Long Time, Medium Time, Short Time.
// A text value is formatted as a number or a date when it reads as one and the format asks for it,
// and is shown unchanged otherwise. Typed text is read back by datactl::parseText.

#include <QString>
#include <QVariant>

namespace grid {

// The text of a value under a format. fieldType is the engine's type of the column's field
// (dao::dbBoolean shows -1/0 as True/False without a format); 0 when unknown.
QString formatValue(const QVariant& value, const QString& format, int fieldType = 0);

}  // namespace grid
