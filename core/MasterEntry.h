#pragma once
// One entry of the master index as the record rules make it and its writers store it.

#include <QString>

#include <cstdint>

namespace core {

// One entry as the record windows hand it over. A text the record does not have is a single blank,
// a birth year that cannot be worked out 0.
struct MasterEntry {
    QString Familyref;
    QString Personalref;
    QString Surname;
    QString Forename;
    QString Maidenname;
    QString Participant;
    QString Year;
    QString Place;
    QString County;
    QString Relative;
    int CalculatedBirthYear = 0;
    QString Age;
    std::int32_t Uniquekey = 0;
    QString Tag;
    QString Sourcetype;
    QString Formcode;
};

}  // namespace core
