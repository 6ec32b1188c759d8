#pragma once
// The one form of a date value: a calendar day and a time of day in no time zone. Qt's QDateTime
// always belongs to a zone, so a date value is a QDateTime whose zone is UTC, used only as "no zone":
// its date() and time() are the day and the clock as written, no change of the clocks moves or voids
// them (a midnight that a local clock skipped is still a date), and two of them compare equal when
// their days and times are. The engine hands out dates in this form, and whatever makes, compares or
// converts a date (the windows, the readers of other files, the tests) makes it here: a QDateTime in
// the machine's zone beside one of these would differ by the zone's offset.

#include "Format.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QVariant>

namespace dao {

// The day (at midnight, or at the time given) as a date value.
inline QDateTime dateValue(const QDate& day, const QTime& time = QTime(0, 0)) {
    return QDateTime(day, time, Qt::UTC);
}

// The same day and clock time, whatever zone the date-time was made in. An invalid one stays invalid.
inline QDateTime dateValue(const QDateTime& any) {
    return any.isValid() ? dateValue(any.date(), any.time()) : QDateTime();
}

// A value holding a date (a QDate, a QTime on the engine's zero day 30 December 1899, or a
// QDateTime) as a date value, and a text as the engine reads one (readDate: a computed date that
// SQL hands back as its stored text among them); anything else gives an invalid one. Never
// QVariant::toDateTime() on a text, which reads it in the machine's zone.
inline QDateTime dateValue(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::QDate: return value.toDate().isValid() ? dateValue(value.toDate()) : QDateTime();
    case QMetaType::QTime: return value.toTime().isValid() ? dateValue(QDate(1899, 12, 30), value.toTime()) : QDateTime();
    case QMetaType::QDateTime: return dateValue(value.toDateTime());
    case QMetaType::QString: return readDate(value.toString());
    default: return {};
    }
}

// Now, as this machine's clock shows it, as a date value.
inline QDateTime nowValue() {
    return dateValue(QDateTime::currentDateTime());
}

}  // namespace dao
