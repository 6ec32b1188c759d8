// The certificate windows' tips: the arrays whose boxes show their value or their limit, the boxes
// that keep their designed tip, and the person boxes with their names and references.

#include "records/certificates/CertTyping.h"

namespace certs {

namespace {

// These are the same fourteen arrays that have a key handler in the capitals table, with frmparmar
// again spelled text1 beside Witness. MCertUK's Witness1 to Witness4 are not elements of any array
// listed here; they are named whole in kPersons.
constexpr TipArray kArrays[] = {
    {"BCertUK", "Text1"},  {"BCertUK", "Text2"},  {"BCertIRE", "Text1"}, {"BCertIRE", "Text2"},
    {"BCertSCO", "Text1"}, {"DCertUK", "Text1"},  {"DCertUK", "Text2"},  {"DCertIRE", "Text1"},
    {"DCertSCO", "Text1"}, {"MCertUK", "Text1"},  {"MCertSCO", "Text1"}, {"frmBanns", "Text1"},
    {"frmparmar", "text1"}, {"frmparmar", "Witness"},
};

// The time-of-event boxes keep "Time of Event".
constexpr TipSkip kSkips[] = {{"BCertSCO", "Text1(24)"}, {"DCertSCO", "Text1(25)"}, {"MCertSCO", "Text1(32)"}};

// window, box, forename field (null: one name field), surname or name field, references, deceased flag.
constexpr TipPerson kPersons[] = {
    {"BCertUK", "Text2(2)", "Forename", "Surname", "Familyref", "Personalref", nullptr},
    {"BCertUK", "Text2(4)", "Fatherforename", "Surname", "FatherFamilyref", "FatherPersonalref", "Fatherdeceased"},
    {"BCertUK", "Text2(6)", nullptr, "Mothername", "MotherFamilyref", "MotherPersonalref", "Motherdeceased"},
    {"BCertIRE", "Text2(2)", "Forename", "Surname", "Familyref", "Personalref", nullptr},
    {"BCertIRE", "Text2(4)", "Fatherforename", "Surname", "FatherFamilyref", "FatherPersonalref", "Fatherdeceased"},
    {"BCertIRE", "Text2(6)", nullptr, "Mothername", "MotherFamilyref", "MotherPersonalref", "Motherdeceased"},
    {"BCertSCO", "Text1(1)", "Forename", "Surname", "Familyref", "Personalref", nullptr},
    {"BCertSCO", "Text1(11)", "Forename", "Surname", "Familyref", "Personalref", nullptr},
    {"BCertSCO", "Text1(4)", nullptr, "Fathername", "FatherFamilyref", "FatherPersonalref", "Fatherdeceased"},
    {"BCertSCO", "Text1(5)", nullptr, "Mothername", "MotherFamilyref", "MotherPersonalref", "Motherdeceased"},
    {"BCertSCO", "Text1(20)", nullptr, "Informant", "InformantFamilyref", "InformantPersonalref", nullptr},
    {"DCertUK", "Text1(9)", "Forename", "Surname", "Familyref", "Personalref", nullptr},
    {"DCertUK", "Text1(14)", nullptr, "Informant", "InformantFamilyref", "InformantPersonalref", nullptr},
    {"DCertUK", "Text2(7)", "Forename", "Surname", "Familyref", "Personalref", nullptr},
    {"DCertUK", "Text2(13)", nullptr, "Informant", "InformantFamilyref", "InformantPersonalref", nullptr},
    {"DCertIRE", "Text1(9)", "Forename", "Surname", "Familyref", "Personalref", nullptr},
    {"DCertIRE", "Text1(14)", nullptr, "Informant", "InformantFamilyref", "InformantPersonalref", nullptr},
    // The parents of a Scottish death carry no mark, though the picker keeps their flags.
    {"DCertSCO", "Text1(4)", "Forename", "Surname", "Familyref", "Personalref", nullptr},
    {"DCertSCO", "Text1(10)", nullptr, "Fathername", "FatherFamilyref", "FatherPersonalref", nullptr},
    {"DCertSCO", "Text1(12)", nullptr, "MotherMaidenname", "MotherFamilyref", "MotherPersonalref", nullptr},
    {"DCertSCO", "Text1(14)", nullptr, "Informant", "InformantFamilyref", "InformantPersonalref", nullptr},
    {"MCertUK", "Text1(10)", "Forename", "Surname", "Familyref", "Personalref", nullptr},
    {"MCertUK", "Text1(18)", "Forename1", "Surname1", "Surname1Familyref", "Surname1Personalref", nullptr},
    {"MCertUK", "Text1(15)", nullptr, "Fathersname1", "Father1Familyref", "Father1Personalref", "Father1deceased"},
    {"MCertUK", "Text1(23)", nullptr, "Fathersname2", "Father2Familyref", "Father2Personalref", "Father2deceased"},
    {"MCertUK", "Witness1", nullptr, "Witness1", "Witness1Familyref", "Witness1Personalref", nullptr},
    {"MCertUK", "Witness2", nullptr, "Witness2", "Witness2Familyref", "Witness2Personalref", nullptr},
    {"MCertUK", "Witness3", nullptr, "Witness3", "Witness3Familyref", "Witness3Personalref", nullptr},
    {"MCertUK", "Witness4", nullptr, "Witness4", "Witness4Familyref", "Witness4Personalref", nullptr},
    {"MCertSCO", "Text1(3)", "Forename", "Surname", "Familyref", "Personalref", nullptr},
    {"MCertSCO", "Text1(12)", "Forename1", "Surname1", "Surname1Familyref", "Surname1Personalref", nullptr},
    {"MCertSCO", "Text1(7)", nullptr, "Fathersname1", "Father1Familyref", "Father1Personalref", "Father1deceased"},
    {"MCertSCO", "Text1(16)", nullptr, "Fathersname2", "Father2Familyref", "Father2Personalref", "Father2deceased"},
    {"MCertSCO", "Text1(9)", nullptr, "Mother1name", "Mother1Familyref", "Mother1Personalref", "Mother1deceased"},
    {"MCertSCO", "Text1(18)", nullptr, "Mother2name", "Mother2Familyref", "Mother2Personalref", "Mother2deceased"},
    {"frmBanns", "Text1(4)", "Forename", "Surname", "Familyref", "Personalref", nullptr},
    {"frmBanns", "Text1(8)", "Forename1", "Surname1", "Forename1Familyref", "Forename1Personalref", nullptr},
    {"frmparmar", "text1(5)", "GroomForename", "GroomSurname", "GroomFamilyref", "GroomPersonalref", nullptr},
    {"frmparmar", "text1(10)", "BrideForename", "BrideSurname", "BrideFamilyref", "BridePersonalref", nullptr},
    {"frmparmar", "Witness(0)", nullptr, "Witness1name", "Witness1Familyref", "Witness1Personalref", nullptr},
    {"frmparmar", "Witness(1)", nullptr, "Witness2name", "Witness2Familyref", "Witness2Personalref", nullptr},
    {"frmparmar", "Witness(2)", nullptr, "Witness3name", "Witness3Familyref", "Witness3Personalref", nullptr},
    {"frmparmar", "Witness(3)", nullptr, "Witness4name", "Witness4Familyref", "Witness4Personalref", nullptr},
};

}  // namespace

// Returns a view of the fixed table, valid for the whole run. Deceased flags are named only for
// fathers and mothers: on BCertUK, BCertIRE, BCertSCO, MCertUK's fathers and MCertSCO's four
// parents. No child, informant, witness, bride or groom has one. DCertUK's Text1(9) and Text2(7)
// read the same four fields.
std::span<const TipArray> tipArrays() { return kArrays; }
// Three boxes, one in each Scottish window, are left out of the value-or-limit tip.
std::span<const TipSkip> tipSkips() { return kSkips; }
// A null forename field builds the name from one field. That covers every parent, informant and
// witness except the fathers of BCertUK and BCertIRE, which pair Fatherforename with the child's
// own Surname field. BCertSCO lists both its forename box Text1(1) and its surname box Text1(11)
// with the same four fields. frmparmar's witnesses use Witness1name to Witness4name, while
// MCertUK's use Witness1 to Witness4, the same as their box names.
std::span<const TipPerson> tipPersons() { return kPersons; }

}  // namespace certs
