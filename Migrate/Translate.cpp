#include "Migrate/Translate.h"

#include "core/RecordTypes.h"
#include "core/cby.h"
#include "dao/Constants.h"

#include <QDateTime>

#include <array>
#include <utility>
#include <vector>

namespace migrate {

namespace {

using Rename = std::pair<const char*, const char*>;

struct RenameGroup {
    std::vector<const char*> codes;
    std::vector<Rename> renames;
};

// Tried in this order; only the first group whose codes hold the form code applies.
const RenameGroup kGroups[] = {
    {{"AC"}, {{"Uniquekey", "Reference"}, {"Interests", "Notes"}}},
    {{"AC1"}, {{"Uniquekey", "Reference"}}},
    {{"BB"},
     {{"SurnameGroom", "GroomSurname"}, {"ForenameGroom", "GroomForename"}, {"OccGroom", "Groomoccupation"},
      {"ResGroom", "Groomresidence"}, {"SurnameBride", "BrideSurname"}, {"ForenameBride", "BrideForename"},
      {"OccBride", "Brideoccupation"}, {"ResBride", "Brideresidence"}, {"Witness1", "Witness1name"},
      {"Witness2", "Witness2name"}, {"Witness3", "Witness3name"}, {"Witness4", "Witness4name"}}},
    {{"BC"},
     {{"Solemnized", "Solemnizedat"}, {"SurnameGroom", "Surname"}, {"ForenameGroom", "Forename"},
      {"AgeGroom", "Age1"}, {"ConGroom", "Condition1"}, {"RnkGroom", "Rank1"}, {"ResGroom", "Residence1"},
      {"FatherGroom", "Fathersname1"}, {"RnkFatherGroom", "Fathersrank1"}, {"SurnameBride", "Surname1"},
      {"ForenameBride", "Forename1"}, {"AgeBride", "Age2"}, {"ConBride", "Condition2"}, {"RnkBride", "Rank2"},
      {"ResBride", "Residence2"}, {"FatherBride", "Fathersname2"}, {"FatherBrideRnk", "Fathersrank2"},
      {"SigorMrkGroom", "Sigormark1"}, {"SigorMrkBride", "Sigormark2"}, {"BannsorLicence", "Licencebands"},
      {"Incumbent", "Vicar"}}},
    {{"CY", "CZ"}, {{"Ref1", "Volume"}, {"Ref2", "Page"}}},
    {{"CX"}, {{"Ref1", "Volume"}, {"Ref2", "Page"}, {"MotherMaidenName", "MotherMaidenname"}}},
    {{"CB"}, {{"Mother", "MotherName"}, {"Fatherforname", "Fatherforename"}}},
    {{"CT"}, {{"Details", "Documenttext"}}},
    {{"CP"}, {{"Nameofsource", "NameofCensus"}}},
    {{"C0", "C4", "C5", "C6", "C7", "C8", "C9"},
     {{"Familyref", "Householdref"}, {"ParishorDistrict", "Parish"}, {"CityTownorVillage", "Citytownorvillage"},
      {"Place", "Address"}, {"BlindorDeafandDumb", "Blinddeafdumb"}, {"ScheduleNumber", "Schedule"}}},
    {{"FC"},
     {{"TypeofRecord", "Typeofdocument"}, {"Details", "Documenttext"}, {"Rank", "Class"}, {"Service", "Regiment"},
      {"Serial", "Number"}, {"RegSqdCls", "Repository"}}},
    {{"FH"}, {{"TypeofRecord", "Typeofdocument"}, {"Details", "Documenttext"}, {"Rank", "Class"}}},
    {{"MI"},
     {{"ChurchyardCemetary", "Church"}, {"ParishTown", "VillageorTown"}, {"Plot", "Generalinfo"},
      {"Source", "Repository"}}},
    {{"PC"}, {{"EffectsUnder", "Effects"}, {"Abstract", "Notes"}}},
    {{"PT"}, {{"Docref", "DocRef"}, {"Recordtext", "Documenttext"}}},
    {{"PR"}, {{"Docref", "DocRef"}, {"Parentsdetails", "Otherinfo"}, {"Occupation", "Fatheroccupation"}}},
    {{"PY"}, {{"Docref", "DocRef"}, {"FurtherDetails", "Causeofdeath"}}},
    {{"PZ"}, {{"Docref", "DocRef"}}},
    {{"BA"}, {{"ActualDate", "Date"}, {"OtherInformation", "OtherInfo"}, {"Incumbent", "Generalinfo"}}},
    {{"WA"}, {{"ParentsName", "Parentname"}}},
    {{"WL"}, {{"Details", "Documenttext"}}},
    {{"TP"}, {{"OtherInformation", "Generalinfo"}, {"Freedate", "Date"}}},
    {{"TY"},
     {{"Newspaper", "Nameofnewspaper"}, {"RegorNat", "RegionalorNational"}, {"PlceofOrigin", "Placeifregional"},
      {"Details", "Newspaperentry"}}},
    {{"TZ"}, {{"Details", "Publicationtext"}, {"Year", "Yearofpublication"}}},
    {{"OR"}, {{"TypeofRecord", "Repository"}, {"Details", "Documenttext"}}},
    {{"GD"}, {{"REFN", "Personalref"}, {"NOTE", "Notes"}}},
    {{"JM"}, {{"DocREf", "Generalinfo"}}},
};

bool holds(const std::vector<const char*>& codes, const QString& cd) {
    for (const char* c : codes)
        if (cd == QLatin1String(c)) return true;
    return false;
}

const std::array<const char*, 4> kQuarters = {"Mar", "Jun", "Sep", "Dec"};

}  // namespace

QString Translate_code(const QString& cd) {
    const core::RecordType* type = core::recordTypeOf(cd);
    return type && !type->migratedFrom.isEmpty() ? type->migratedFrom : cd;
}

bool Code_of_another_type(const QString& cd) {
    if (Translate_code(cd) != cd) return false;
    for (const core::RecordType& t : core::recordTypes())
        if (t.migratedFrom == cd) return true;
    return false;
}

QString Translate_fieldname(const QString& cd, const QString& oldFieldname, bool relativeTicked) {
    QString newName = oldFieldname;
    if (oldFieldname == QLatin1String("Correspondant")) newName = QStringLiteral("Correspondent");
    if (relativeTicked && oldFieldname == QLatin1String("Relative")) newName = QStringLiteral("Personalref");
    for (const auto& group : kGroups) {
        if (!holds(group.codes, cd)) continue;
        for (const auto& [from, to] : group.renames)
            if (oldFieldname == QLatin1String(from)) newName = QString::fromLatin1(to);
        break;
    }
    return newName;
}

QVariant Convert_field(const QString& cd, int ftype, const QString& oldFieldname, const QVariant& Ifld,
                       std::int32_t& Key_counter) {
    const bool isDate = Ifld.typeId() == QMetaType::QDateTime || Ifld.typeId() == QMetaType::QDate;
    const QString text = isDate ? QString() : Ifld.toString();
    QVariant result = isDate ? Ifld : QVariant(text);
    if (oldFieldname == QLatin1String("Uniquekey") && !isDate && text.isEmpty()) {
        result = QVariant::fromValue<qint32>(Key_counter);
        ++Key_counter;
    }
    if (cd == QLatin1String("CX") || cd == QLatin1String("CY") || cd == QLatin1String("CZ")) {
        for (std::size_t q = 0; q < kQuarters.size(); ++q)
            if (text == QLatin1String(kQuarters[q])) result = QString::number(q + 1);
    }
    if (ftype == dao::dbDate) {
        // A date is written out so the main program reads it back; a text that is no date stays.
        if (isDate) {
            result = core::formatDateParts(Ifld.toDateTime().date(), QStringLiteral("d mmm yyyy"));
        } else if (const auto date = core::readDayMonthYear(text)) {
            result = core::formatDateParts(*date, QStringLiteral("d mmm yyyy"));
        }
    }
    return result;
}

}  // namespace migrate
