#include "Migrate/NameHelpers.h"

#include "core/Names.h"
#include "core/cby.h"
#include "dao/DaoError.h"
#include "dao/Format.h"
#include "dao/Sql.h"

#include <cmath>

namespace migrate {

namespace {

const core::NameOptions kMigrationCase{false, true};   // surnames in capitals, forenames as written

// The whole number nearest to the value, halves going to the even number, within 16 bits.
double whole16(double value) {
    try {
        return dao::CInt(value);
    } catch (const dao::DaoError&) {
        throw Overflow();
    }
}

}  // namespace

QString Forenames_of(QString& name) { return core::Forenames_of(name, kMigrationCase); }

QString Surname_of(QString& name) { return core::Surname_of(name, kMigrationCase); }

int Calc_birthyear(QString& year, QString& age) {
    year = core::trimBlanks(year);
    age = core::trimBlanks(age);
    if (!core::isNumeric(year) || age.isEmpty()) return 0;
    const double y = whole16(year.toDouble());
    double a = 0;
    if (core::isNumeric(age)) {
        a = whole16(age.toDouble());
    } else {
        a = whole16(dao::Val(age));
        const QString upper = age.toUpper();
        if (upper.contains(QLatin1Char('M'))) a = a <= 12 ? 0 : std::nearbyint(a / 12);
        if (upper.contains(QLatin1Char('W'))) a = 0;
        if (upper.contains(QLatin1Char('D'))) a = 0;
        if (upper.contains(QLatin1String("HR"))) a = 0;
    }
    if (a > y) return 0;
    return static_cast<int>(whole16(y - a));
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
