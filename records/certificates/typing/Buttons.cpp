// The certificate windows' person buttons: the box each one takes its name from, and whether it
// hands the name to Username or opens the picker on the person, with the entry written at once.

#include "records/certificates/CertTyping.h"

namespace certs {

namespace {

// Sel and Whole choose how much of the box a button takes its name from. Whole is used only for
// MCertSCO's two fathers and its registrar and for frmparmar's four witnesses; every other row
// takes Sel.
constexpr auto Sel = NameTaken::Selection;
constexpr auto Whole = NameTaken::Whole;
// Hand rows name a role, except MCertUK's minister, and leave the participant and tag null. Of
// them, only DCertUK's informant also names the two reference fields, spelled InformantFamilyRef
// and InformantPersonalRef with a capital R.
constexpr auto Hand = ButtonDoes::HandOver;
// Pick rows leave the role null and always name the two reference fields. The deceased flag,
// maiden-name field and entry are given only where the row has them, so MCertSCO's fathers name a
// deceased flag but no entry, and frmparmar's witnesses name neither.
constexpr auto Pick = ButtonDoes::Picker;

// window, index, box, name taken, what it does, role, references, deceased flag, maiden-name field,
// entry (participant, tag), Setup_Links first.
constexpr ButtonDef kButtons[] = {
    {"BCertUK", 0, "Text2(11)", Sel, Hand, "Registrar", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, true},
    {"BCertUK", 1, "Text2(9)", Sel, Hand, "Informant", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, true},
    {"DCertUK", 0, "Text1(16)", Sel, Hand, "Registrar", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, true},
    {"DCertUK", 1, "Text1(14)", Sel, Hand, "Informant", "InformantFamilyRef", "InformantPersonalRef", nullptr, nullptr,
     nullptr, nullptr, true},
    {"DCertIRE", 0, "Text1(16)", Sel, Hand, "Registrar", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, true},
    {"DCertIRE", 1, "Text1(14)", Sel, Hand, "Informant", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, true},
    {"BCertIRE", -1, "Text2(11)", Sel, Hand, "Registrar", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, true},
    {"DCertSCO", -1, "Text1(17)", Sel, Hand, "Registrar", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, true},

    {"BCertSCO", 0, "Text1(9)", Sel, Hand, "Registrar", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, true},
    {"BCertSCO", 1, "Text1(5)", Sel, Pick, nullptr, "MotherFamilyref", "MotherPersonalref", "Motherdeceased",
     "Mothermaidenname", "Mother", "Mother", true},

    // The minister is handed over with no role, so that no earlier hand-over's role shows.
    {"MCertUK", 0, "Text1(28)", Sel, Hand, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, true},
    {"MCertUK", 1, "Witness1", Sel, Pick, nullptr, "Witness1Familyref", "Witness1Personalref", nullptr, nullptr,
     "Marriage Witness", "Witness1", true},
    {"MCertUK", 2, "Witness3", Sel, Pick, nullptr, "Witness3Familyref", "Witness3Personalref", nullptr, nullptr,
     "Marriage Witness", "Witness3", true},
    {"MCertUK", 3, "Witness2", Sel, Pick, nullptr, "Witness2Familyref", "Witness2Personalref", nullptr, nullptr,
     "Marriage Witness", "Witness2", true},
    {"MCertUK", 4, "Witness4", Sel, Pick, nullptr, "Witness4Familyref", "Witness4Personalref", nullptr, nullptr,
     "Marriage Witness", "Witness4", true},

    {"MCertSCO", 0, "Text1(7)", Whole, Pick, nullptr, "Father1Familyref", "Father1Personalref", "Father1deceased",
     nullptr, nullptr, nullptr, false},
    {"MCertSCO", 1, "Text1(19)", Whole, Hand, "Registrar", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, true},
    {"MCertSCO", 2, "Text1(9)", Sel, Pick, nullptr, "Mother1Familyref", "Mother1Personalref", "Mother1deceased",
     "Mother1maidenname", "Grooms Mother", "Mothername1", false},
    {"MCertSCO", 3, "Text1(16)", Whole, Pick, nullptr, "Father2Familyref", "Father2Personalref", "Father2deceased",
     nullptr, nullptr, nullptr, false},
    {"MCertSCO", 4, "Text1(18)", Sel, Pick, nullptr, "Mother2Familyref", "Mother2Personalref", "Mother2deceased",
     "Mother2maidenname", "Brides Mother", "Mothername2", false},
    {"MCertSCO", 5, "Text1(28)", Sel, Pick, nullptr, "Witness1Familyref", "Witness1Personalref", nullptr, nullptr,
     "Marriage Witness", "Witness1", false},
    {"MCertSCO", 6, "Text1(30)", Sel, Pick, nullptr, "Witness2Familyref", "Witness2Personalref", nullptr, nullptr,
     "Marriage Witness", "Witness2", false},

    {"frmparmar", 0, "Witness(0)", Whole, Pick, nullptr, "Witness1Familyref", "Witness1Personalref", nullptr, nullptr,
     nullptr, nullptr, false},
    {"frmparmar", 1, "Witness(1)", Whole, Pick, nullptr, "Witness2Familyref", "Witness2Personalref", nullptr, nullptr,
     nullptr, nullptr, false},
    {"frmparmar", 2, "Witness(2)", Whole, Pick, nullptr, "Witness3Familyref", "Witness3Personalref", nullptr, nullptr,
     nullptr, nullptr, false},
    {"frmparmar", 3, "Witness(3)", Whole, Pick, nullptr, "Witness4Familyref", "Witness4Personalref", nullptr, nullptr,
     nullptr, nullptr, false},
};

// window, starts an edit, works while adding, the entries' place.
constexpr ButtonWindow kWindows[] = {
    {"BCertUK", false, false, ""},          {"DCertUK", false, false, ""},  {"DCertIRE", false, false, ""},
    {"BCertIRE", false, false, ""},         {"DCertSCO", false, false, ""}, {"BCertSCO", false, false, "Parish"},
    {"MCertUK", false, false, "Subdistrict"}, {"MCertSCO", true, false, "Parish"}, {"frmparmar", true, true, ""},
};

}  // namespace

// Returns a view of the fixed table, which lasts the whole run, so callers may keep the span. Rows
// sit grouped by window with indices from 0, except BCertIRE and DCertSCO, which have one row
// each, indexed -1. In MCertUK, index 2 takes Witness3 and index 3 takes Witness2. The last flag
// is the same for all rows of a window: true up to MCertUK, false for MCertSCO and frmparmar.
std::span<const ButtonDef> buttonDefs() { return kButtons; }
// Returns the window table, with one row for each of the nine windows in kButtons. Only MCertSCO
// and frmparmar start an edit, and only frmparmar works while adding. The entries' place is
// Parish, Subdistrict or empty.
std::span<const ButtonWindow> buttonWindows() { return kWindows; }

}  // namespace certs
