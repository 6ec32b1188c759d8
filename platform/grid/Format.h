#pragma once
// Number formats of grid columns, and reading typed cell text back into field values.
//
// A column's NumberFormat is written in the engine's Format language (see dao/Format.h), which
// the grid calls: a text value is formatted as a number or a date when it reads as one and the
// format asks for it, and is shown unchanged otherwise. Typed text is read back by
// datactl::parseText.

#include <QString>
#include <QVariant>

namespace grid {

// The text of a value under a format. fieldType is the engine's type of the column's field
// (dao::dbBoolean shows -1/0 as True/False without a format); 0 when unknown.
QString formatValue(const QVariant& value, const QString& format, int fieldType = 0);

}  // namespace grid
