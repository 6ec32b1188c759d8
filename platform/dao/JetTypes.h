#pragma once
// Inside the layer: the engine's field types as SQLite column definitions, dates as stored text,
// and the conversion of a value for storing in a field of a given type.

#include "Constants.h"
#include "Format.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace dao::detail {

// What a column is, in the engine's terms.
struct ColumnDef {
    QString name;
    int type = dbText;
    long size = 0;                 // Text: characters; other types: fixed
    bool required = false;         // NOT NULL
    bool allowZeroLength = false;  // Text and Memo only
    QString defaultSql;            // a SQLite expression, empty for none
    bool autoIncrement = false;    // the table's AutoNumber (its row id)
};

// The declared column type that records a field type and size: TEXT(50), LONGTEXT, TINYINT,
// SMALLINT, INTEGER, FLOAT4, DOUBLE, CURRENCY, BIT, DATETIME, BINARY(n), LONGBINARY.
QString declaredType(int type, long size);
// Reads a declared type back; a type written by other SQL gets the nearest field type.
void typeFromDeclared(const QString& declared, int* type, long* size);
// A type name of the engine's DDL (TEXT, MEMO, LONG, COUNTER, YESNO, ...); false if unknown.
bool typeFromJetName(const QString& name, int* type, long* defaultSize, bool* autoIncrement);
long fixedSize(int type);
bool isTextType(int type);
// Whether a whole number fits a Long; one that does not is a Double, never cut to 32 bits.
constexpr bool fitsLong(qint64 n) { return n >= -2147483648LL && n <= 2147483647LL; }

// The full SQLite column definition, with the checks that hold the size, the zero-length rule and
// the integer ranges in the file itself. Each check is named "<field>:size", "<field>:zls" or
// "<field>:range", which is how a failed check is told apart.
QString columnDefinition(const ColumnDef& cd);

QString quoteIdentifier(const QString& name);   // "name"
QString sqlString(const QString& text);         // 'text'

// Dates are stored as "yyyy-MM-dd HH:mm:ss".
QString isoDateTime(const QDateTime& value);
QDateTime parseIsoDateTime(const QString& text, bool* ok);

// The value to store for a field: QString, qint64, double, QByteArray or Null. Raises 3163 (text too
// long), 3315 (zero-length refused), 6 (out of the type's range) or 3421 (not convertible).
QVariant toStorage(const QVariant& value, int type, long size, bool allowZeroLength, const QString& fieldName);

}  // namespace dao::detail
