#pragma once
// The migration's name and birth-year helpers. The migration aid reads no name-case setting: a
// surname split off a name is always in capitals and forenames keep the case they were written in.
// Arguments by reference are trimmed in place, as the callers rely on.

#include "core/Names.h"

#include <QString>

#include <stdexcept>

namespace migrate {

// The name case the migration writes names in: surnames in capitals, forenames as written.
inline constexpr core::NameOptions kMigrationCase{false, true};

// A value too large for the 16-bit number that receives it.
class Overflow : public std::runtime_error {
public:
    Overflow() : std::runtime_error("Overflow") {}
};

// The text before the last blank, trimmed; a one-word name whole; empty for an empty name.
QString Forenames_of(QString& name);
// The text after the last blank, in capitals; empty text for a name without a blank (the argument
// then becomes a single blank).
QString Surname_of(QString& name);

// A number as a 16-bit whole number, halves to the even number; Overflow beyond 16 bits.
int CInt16(double value);

// The year less the age: 0 unless the year is a number and the age is given. The age's unit is the
// word after its number, read as the main program's date class reads it: months of 12 or less
// count as 0 years, more as the months divided by 12; weeks, days and hours give 0; an age without
// a number ("Full age") gives 0 years; an age above the year gives 0. Throws Overflow for a year
// beyond 16 bits.
int Calc_birthyear(QString& year, QString& age);

// The part of a combined "father/mother" text for a role: "Father" the part before the first "/",
// "Mother" the part after it, "Spouse" the whole text when it has no "/"; otherwise empty text.
QString FMS_part(QString& text, const QString& role);

}  // namespace migrate
