// The master-index writers of the forms of their own (CB_Index ... BB_Index) as rows: which fields
// of the stored record give each person's entry. Part of the one table of FeedTable.cpp.

#include "records/rules/FeedRows.h"

namespace records::rules::feed {

namespace {

// A birth: the child (under the name given after registration when there is one), the mother and
// the father under the child's surname. In England and Wales a birth with no father's forename has no
// Father entry (an existing one goes); an Irish birth keeps its Father entry under the child's surname.
std::vector<Person> birth(bool fatherOnlyWhenNamed) {
    Person father = {Fix("Father"), "Father", Cell("Surname"), Cell("Fatherforename"), Blank, "Father"};
    if (fatherOnlyWhenNamed) father = Only(father, "Fatherforename");
    return {Main(Fix("Birth"), "Forename", Cell("Year")),
            Deceased({Fix("Mother"), "Mother", SplitS("Mothername"), SplitF("Mothername"), Cell("MotherMaidenname"), "Mother"},
                     "Motherdeceased"),
            Deceased(father, "Fatherdeceased")};
}
std::vector<Person> birthAfterRegistration(bool fatherOnlyWhenNamed) {
    std::vector<Person> persons = birth(fatherOnlyWhenNamed);
    persons[0].forename = {From::CellElseForename, "Nameafterregistration"};
    return persons;
}
std::vector<Person> marriage() {
    return {Main(Fix("Groom"), "Forename", Cell("CalculatedBirthYear"), Cell("Age1")),
            {Fix("Bride"), "Forename1", Cell("Surname1"), Cell("Forename1"), Blank, "Surname1", Cell("CalculatedBirthYear1"),
             Cell("Age2")},
            Deceased(Split("Grooms father", "Fathersname1", "Fathersname1", "Father1"), "Father1deceased"),
            Deceased(Split("Brides father", "Fathersname2", "Fathersname2", "Father2"), "Father2deceased")};
}
Person witness(const char* tag, const char* name) { return Split("Witness", tag, name, tag); }

const std::vector<Writer>& writers() {
    static const std::vector<Writer> table = {
        {"CB_Index", {"CB"}, Cell("RegistrationDistrict"), "County", Default, birthAfterRegistration(true)},
        {"IB_Index", {"IB"}, Cell("RegistrationDistrict"), "County", Default, birthAfterRegistration(false)},
        {"SB_Index", {"SB"}, Cell("Parish"), "County", Default,
         {Main(Fix("Birth"), "Forename", Cell("Year")),
          Deceased(Split("Father", "Father", "Fathername", "Father"), "Fatherdeceased"),
          Split("Informant", "Informant", "Informant", "Informant")}},
        {"CD_Index", {"CD"}, Cell("Regdistrict"), "County", Default,
         {{Fix("Death"), "Forename", Cell("Surname"), Cell("Forename"), Cell("Maidenname"), "", Cell("CalculatedBirthYear"),
           Cell("Age")}}},
        {"ID_Index", {"ID"}, Cell("Regdistrict"), "County", Default, {MainAged(Fix("Death"))}},
        {"SD_Index", {"SD"}, Cell("Regdistrict"), "County", Default,
         {MainAged(Fix("Death")), Split("Informant", "Informant", "Informant", "Informant"),
          Split("Father", "Fathername", "Fathername", "Father"),
          {Fix("Mother"), "MotherMaidenname", SplitS("MotherMaidenname"), SplitF("MotherMaidenname"), Empty, "Mother"}}},
        {"CM_Index", {"CM", "IM", "IN", "BC"}, Cell("Subdistrict"), "County", Default, marriage()},
        {"SM_Index", {"SM"}, Cell("Parish"), "County", Default, marriage()},
        {"PZ_Index", {"PZ"}, Cell("VillageorTown"), "County", Default,
         {Main(Fix("Groom")),
          RelativeFrom({Fix("Bride"), "Forename1", Cell("Surname1"), Cell("Forename1"), Blank, "Forename1"}, "Relative1")}},
        {"BB_Index", {"BB"}, Cell("VillageorTown"), "County", Default,
         {{Fix("Groom"), "Groom", Cell("GroomSurname"), Cell("GroomForename"), Blank, "Groom"},
          RelativeFrom({Fix("Bride"), "Bride", Cell("BrideSurname"), Cell("BrideForename"), Blank, "Bride"}, "Relative1"),
          witness("Witness1", "Witness1name"), witness("Witness2", "Witness2name"), witness("Witness3", "Witness3name"),
          witness("Witness4", "Witness4name")}},
    };
    return table;
}

}  // namespace

const std::vector<Writer>& certificateWriters() {
    static const std::vector<Writer> table = [] {
        std::vector<Writer> rows = writers();
        for (Writer& w : rows) w.keyed = true;
        return rows;
    }();
    return table;
}

}  // namespace records::rules::feed
