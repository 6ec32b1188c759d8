#pragma once
// The fixed mappings between the two versions: the version-1 form code of a version-2 record type,
// the version-2 name of a version-1 field, and the version-2 form of a version-1 value. Codes and
// names are compared exactly (case counts, no trimming).

#include <QString>
#include <QVariant>

#include <cstdint>

namespace migrate {

// The version-1 form code under which the old Control table lists the record type of a new code.
QString Translate_code(const QString& cd);

// True for a new code that was the code of another record type in version 1 and has no version-1
// table of its own: SM (Merchant Navy documents in version 1, FC now) and IM (pictures then, JM
// now). The old Control row of that code belongs to the other record type, so the new code looks
// up no old row.
bool Code_of_another_type(const QString& cd);

// The version-2 name of an old field of a record of the new code; the old name when no rule
// renames it. relativeTicked is the window's "Put Relative into Personal Reference Field" box.
QString Translate_fieldname(const QString& cd, const QString& oldFieldname, bool relativeTicked);

// The value to store for an old field's value, already trimmed text (or a date, as read). A record
// without a key gets Key_counter, which then moves on; quarter names of the civil registration
// indexes become their numbers; dates are written "d mmm yyyy" with English month names.
QVariant Convert_field(const QString& cd, int ftype, const QString& oldFieldname, const QVariant& Ifld,
                       std::int32_t& Key_counter);

}  // namespace migrate
