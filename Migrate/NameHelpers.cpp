/*
 * Implements the migration's name and birth-year helpers by passing each name to the core name
 * functions with the migration's fixed name case, and reading ages through the core age reader.
 * Every number goes through the 16-bit conversion, so any out-of-range year or age reaches callers
 * as Overflow.
 */
#include "Migrate/NameHelpers.h"

#include "core/Names.h"
#include "core/cby.h"
#include "dao/DaoError.h"
#include "dao/Format.h"
#include "dao/Sql.h"

#include <cmath>

namespace migrate {

int CInt16(double value) {
    try {
        return dao::CInt(value);
    } catch (const dao::DaoError&) {
        // The engine's conversion error becomes Overflow, so an out-of-range value reaches callers
        // as this one type rather than as a DaoError.
        throw Overflow();
    }
}

QString Forenames_of(QString& name) { return core::Forenames_of(name, kMigrationCase); }

QString Surname_of(QString& name) { return core::Surname_of(name, kMigrationCase); }

int Calc_birthyear(QString& year, QString& age) {
    year = core::trimBlanks(year);
    age = core::trimBlanks(age);
    if (!core::isNumeric(year) || age.isEmpty()) return 0;
    const int y = CInt16(dao::Val(year));
    int a = 0;
    if (core::isNumeric(age)) {
        a = CInt16(dao::Val(age));
    } else if (const auto reading = core::readAge(age)) {
        // The unit is the word after the number, as the date class reads it.
        a = CInt16(reading->amount);
        switch (reading->unit) {
        case core::AgeUnit::Years: break;
        // Example: 30 months gives CInt16(2.5) = 2, because halves go to the even number; 18
        // months gives 2 and 12 months gives 0.
        case core::AgeUnit::Months: a = a <= 12 ? 0 : CInt16(a / 12.0); break;
        case core::AgeUnit::Weeks:
        case core::AgeUnit::Days:
        case core::AgeUnit::Hours: a = 0; break;
        }
    }
    // Example: year 1851 with age 30 gives 1821; an age such as 2000 would give a negative year,
    // so 0 is returned instead.
    if (a > y) return 0;
    return CInt16(double(y) - a);
}

QString FMS_part(QString& text, const QString& role) {
    text = core::trimBlanks(text);
    const qsizetype slash = text.indexOf(QLatin1Char('/'));
    if (role == QLatin1String("Father")) return slash >= 0 ? text.left(slash) : QString();
    if (role == QLatin1String("Mother")) return slash >= 0 ? text.mid(slash + 1) : QString();
    if (role == QLatin1String("Spouse")) return slash >= 0 ? QString() : text;
    return {};
}

}  // namespace migrate
