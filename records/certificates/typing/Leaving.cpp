// The certificate windows' leave rules: the arrays with a leave handler, their date boxes, their
// person boxes with what the picker is filled from and gives back, and MCertUK's signatures.

#include "records/certificates/CertTyping.h"

namespace certs {

namespace {

// The third flag is false only for BCertSCO, DCertUK's two arrays, DCertIRE and DCertSCO. The
// fourth is set, to true, only on the Text1 arrays of BCertUK and BCertIRE; every other row leaves
// it to its default. frmBanns appears here though it has no buttons.
constexpr LeaveArray kArrays[] = {
    {"MCertUK", "Text1", true},   {"BCertUK", "Text2", true},     {"BCertUK", "Text1", true, true},
    {"BCertIRE", "Text2", true},  {"BCertIRE", "Text1", true, true},
    {"BCertSCO", "Text1", false}, {"DCertUK", "Text1", false},    {"DCertUK", "Text2", false},
    {"DCertIRE", "Text1", false}, {"DCertSCO", "Text1", false},   {"MCertSCO", "Text1", true},
    {"frmBanns", "Text1", true},  {"frmparmar", "text1", true},
};

// There are twenty date boxes over ten windows. DCertUK is the one window with date boxes in both
// of its arrays: Text1(6), Text1(15), Text1(18) and Text2(17).
constexpr DateBox kDates[] = {
    {"MCertUK", "Text1(8)"},   {"MCertUK", "Text1(31)"},
    {"BCertUK", "Text2(0)"},   {"BCertUK", "Text2(10)"},  {"BCertUK", "Text2(14)"},
    {"BCertIRE", "Text2(0)"},  {"BCertIRE", "Text2(10)"},
    {"BCertSCO", "Text1(2)"},
    {"DCertUK", "Text1(6)"},   {"DCertUK", "Text1(15)"},  {"DCertUK", "Text1(18)"},
    {"DCertUK", "Text2(17)"},
    {"DCertIRE", "Text1(6)"},  {"DCertIRE", "Text1(15)"},
    {"DCertSCO", "Text1(6)"},
    {"MCertSCO", "Text1(1)"},
    {"frmBanns", "Text1(11)"}, {"frmBanns", "Text1(13)"}, {"frmBanns", "Text1(15)"},
    {"frmparmar", "text1(15)"},
};

// Pair rows name a forename box and a surname box, and each writes back with BackPair. Split rows
// leave both boxes null and write back Joined. DCertSCO's mother, Text1(12), is the one row with
// ForenameMaiden, written back JoinedMaiden.
constexpr auto Pair = NamesFrom::Pair;
constexpr auto Split = NamesFrom::Split;
// Ends, GoesOn and Skips say what leaving a person box does when no edit is open. GoesOn is used
// for every MCertUK and MCertSCO row, and Skips for the mothers of BCertUK and BCertIRE and for
// frmparmar's groom and bride. Every other row takes Ends.
constexpr auto Ends = NotEditing::Ends;
constexpr auto GoesOn = NotEditing::GoesOn;
constexpr auto Skips = NotEditing::Skips;
constexpr auto BackPair = WriteBack::Pair;
// Pair rows may share a surname box: in BCertUK both the child, Text2(2), and the father,
// Text2(4), take Text2(5). In frmBanns and frmparmar the surname box, such as Text1(3), comes
// before its forename box. DCertUK's Text2(9) names itself as its maiden-name box. Only DCertSCO's
// Text1(4) and MCertSCO's two rows name fields to be given the names.
constexpr auto Joined = WriteBack::Joined;

// window, box, names from, forename box, surname box, references, deceased flag, maiden-name box,
// written back, fields given the names, focus then, not editing.
constexpr PersonBox kPersons[] = {
    {"MCertUK", "Text1(10)", Pair, "Text1(9)", "Text1(10)", "Familyref", "Personalref", nullptr, nullptr, BackPair,
     nullptr, nullptr, nullptr, GoesOn},
    {"MCertUK", "Text1(15)", Split, nullptr, nullptr, "Father1Familyref", "Father1Personalref", "Father1deceased",
     nullptr, Joined, nullptr, nullptr, nullptr, GoesOn},
    {"MCertUK", "Text1(18)", Pair, "Text1(17)", "Text1(18)", "Surname1Familyref", "Surname1Personalref", nullptr,
     nullptr, BackPair, nullptr, nullptr, nullptr, GoesOn},
    {"MCertUK", "Text1(23)", Split, nullptr, nullptr, "Father2Familyref", "Father2Personalref", "Father2deceased",
     nullptr, Joined, nullptr, nullptr, nullptr, GoesOn},

    {"BCertUK", "Text2(2)", Pair, "Text2(2)", "Text2(5)", "Familyref", "Personalref", nullptr, nullptr, BackPair,
     nullptr, nullptr, "Text2(3)", Ends},
    {"BCertUK", "Text2(4)", Pair, "Text2(4)", "Text2(5)", "FatherFamilyref", "FatherPersonalref", "Fatherdeceased",
     nullptr, BackPair, nullptr, nullptr, "Text2(5)", Ends},
    {"BCertUK", "Text2(6)", Split, nullptr, nullptr, "MotherFamilyref", "MotherPersonalref", "Motherdeceased",
     "Text2(7)", Joined, nullptr, nullptr, "Text2(7)", Skips},

    {"BCertIRE", "Text2(2)", Pair, "Text2(2)", "Text2(13)", "Familyref", "Personalref", nullptr, nullptr, BackPair,
     nullptr, nullptr, "Text2(3)", Ends},
    {"BCertIRE", "Text2(4)", Pair, "Text2(4)", "Text2(13)", "FatherFamilyref", "FatherPersonalref", "Fatherdeceased",
     nullptr, BackPair, nullptr, nullptr, "Text2(5)", Ends},
    {"BCertIRE", "Text2(6)", Split, nullptr, nullptr, "MotherFamilyref", "MotherPersonalref", "Motherdeceased",
     "Text2(7)", Joined, nullptr, nullptr, "Text2(7)", Skips},

    {"BCertSCO", "Text1(11)", Pair, "Text1(1)", "Text1(11)", "Familyref", "Personalref", nullptr, nullptr, BackPair,
     nullptr, nullptr, "Text1(2)", Ends},
    {"BCertSCO", "Text1(4)", Split, nullptr, nullptr, "FatherFamilyref", "FatherPersonalref", "Fatherdeceased",
     nullptr, Joined, nullptr, nullptr, "Text1(19)", Ends},
    {"BCertSCO", "Text1(20)", Split, nullptr, nullptr, "InformantFamilyref", "InformantPersonalref", nullptr, nullptr,
     Joined, nullptr, nullptr, "Text1(21)", Ends},

    {"DCertUK", "Text1(9)", Pair, "Text1(8)", "Text1(9)", "Familyref", "Personalref", nullptr, nullptr, BackPair,
     nullptr, nullptr, nullptr, Ends},
    {"DCertIRE", "Text1(9)", Pair, "Text1(8)", "Text1(9)", "Familyref", "Personalref", nullptr, nullptr, BackPair,
     nullptr, nullptr, nullptr, Ends},
    {"DCertUK", "Text2(7)", Pair, "Text2(6)", "Text2(7)", "Familyref", "Personalref", nullptr, nullptr, BackPair,
     nullptr, nullptr, nullptr, Ends},
    {"DCertUK", "Text2(9)", Pair, "Text2(6)", "Text2(7)", "Familyref", "Personalref", nullptr, "Text2(9)", BackPair,
     nullptr, nullptr, nullptr, Ends},
    {"DCertUK", "Text2(13)", Split, nullptr, nullptr, "InformantFamilyref", "InformantPersonalref", nullptr, nullptr,
     Joined, nullptr, nullptr, nullptr, Ends},

    {"DCertSCO", "Text1(4)", Split, nullptr, nullptr, "Familyref", "Personalref", nullptr, nullptr, Joined,
     "Forename", "Surname", nullptr, Ends},
    {"DCertSCO", "Text1(10)", Split, nullptr, nullptr, "FatherFamilyref", "FatherPersonalref", "Fatherdeceased",
     nullptr, Joined, nullptr, nullptr, nullptr, Ends},
    {"DCertSCO", "Text1(12)", NamesFrom::ForenameMaiden, nullptr, nullptr, "MotherFamilyref", "MotherPersonalref",
     "Motherdeceased", nullptr, WriteBack::JoinedMaiden, nullptr, nullptr, nullptr, Ends},
    {"DCertSCO", "Text1(14)", Split, nullptr, nullptr, "InformantFamilyref", "InformantPersonalref", nullptr, nullptr,
     Joined, nullptr, nullptr, nullptr, Ends},

    {"MCertSCO", "Text1(3)", Split, nullptr, nullptr, "Familyref", "Personalref", nullptr, nullptr, Joined,
     "Forename", "Surname", nullptr, GoesOn},
    {"MCertSCO", "Text1(12)", Split, nullptr, nullptr, "Surname1Familyref", "Surname1Personalref", nullptr, nullptr,
     Joined, "Forename1", "Surname1", nullptr, GoesOn},

    {"frmBanns", "Text1(4)", Pair, "Text1(4)", "Text1(3)", "Familyref", "Personalref", nullptr, nullptr, BackPair,
     nullptr, nullptr, "Text1(5)", Ends},
    {"frmBanns", "Text1(8)", Pair, "Text1(8)", "Text1(7)", "Forename1Familyref", "Forename1Personalref", nullptr,
     nullptr, BackPair, nullptr, nullptr, "Text1(9)", Ends},

    {"frmparmar", "text1(5)", Pair, "text1(5)", "text1(4)", "GroomFamilyref", "GroomPersonalref", nullptr, nullptr,
     BackPair, nullptr, nullptr, "text1(6)", Skips},
    {"frmparmar", "text1(10)", Pair, "text1(10)", "text1(9)", "BrideFamilyref", "BridePersonalref", nullptr, nullptr,
     BackPair, nullptr, nullptr, "text1(11)", Skips},
};

// MCertUK's two signature boxes reuse the window-and-box pair of DateBox; no other window has any.
constexpr DateBox kSignatures[] = {{"MCertUK", "Text1(29)"}, {"MCertUK", "Text1(30)"}};

}  // namespace

// Each of these returns a view of a fixed table that lasts the whole run, with rows in the order
// written above.
std::span<const LeaveArray> leaveArrays() { return kArrays; }
std::span<const DateBox> dateBoxes() { return kDates; }
// Every person box here also has a row in tipPersons under the same window and box, except
// DCertUK's Text2(9), which shares the forename and surname boxes and the references of Text2(7).
std::span<const PersonBox> personBoxes() { return kPersons; }
std::span<const DateBox> signatureBoxes() { return kSignatures; }

}  // namespace certs
