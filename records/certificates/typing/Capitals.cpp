// The certificate windows' key handlers: which box arrays have one, and the boxes whose capitals
// differ from the first letter of an empty box.

#include "records/certificates/CertTyping.h"

namespace certs {

namespace {

// Array names are spelled as each window spells them: frmparmar's is lowercase text1, beside its
// Witness array. frmBanns has key handlers here though it has no buttons.
constexpr KeyArray kKeyArrays[] = {
    {"BCertUK", "Text1"},   {"BCertUK", "Text2"},  {"DCertUK", "Text1"},   {"DCertUK", "Text2"},
    {"MCertUK", "Text1"},   {"BCertSCO", "Text1"}, {"DCertSCO", "Text1"},  {"MCertSCO", "Text1"},
    {"BCertIRE", "Text1"},  {"BCertIRE", "Text2"}, {"DCertIRE", "Text1"},  {"frmBanns", "Text1"},
    {"frmparmar", "text1"}, {"frmparmar", "Witness"},
};

constexpr auto S = TypeCase::Surname;
constexpr auto F = TypeCase::Forename;

// Each listed box takes its case from its TypeCase: Surname or Forename for the name boxes of each
// window, and Always only for frmparmar's text1(0).
constexpr CasedBox kCased[] = {
    {"BCertUK", "Text2(5)", S},    {"BCertUK", "Text2(7)", S},    {"BCertUK", "Text2(2)", F},    {"BCertUK", "Text2(4)", F},
    {"DCertUK", "Text1(9)", S},    {"DCertUK", "Text1(8)", F},    {"DCertUK", "Text2(7)", S},    {"DCertUK", "Text2(6)", F},
    {"MCertUK", "Text1(10)", S},   {"MCertUK", "Text1(18)", S},   {"MCertUK", "Text1(9)", F},    {"MCertUK", "Text1(17)", F},
    {"BCertSCO", "Text1(11)", S},  {"BCertSCO", "Text1(1)", F},
    {"BCertIRE", "Text2(13)", S},  {"BCertIRE", "Text2(2)", F},   {"BCertIRE", "Text2(4)", F},
    {"DCertIRE", "Text1(9)", S},   {"DCertIRE", "Text1(8)", F},
    {"frmBanns", "Text1(3)", S},   {"frmBanns", "Text1(7)", S},   {"frmBanns", "Text1(4)", F},   {"frmBanns", "Text1(8)", F},
    {"frmparmar", "text1(4)", S},  {"frmparmar", "text1(9)", S},  {"frmparmar", "text1(5)", F},  {"frmparmar", "text1(10)", F},
    {"frmparmar", "text1(0)", TypeCase::Always},
};

}  // namespace

// Both return views of fixed tables that last the whole run, in the order written above.
std::span<const KeyArray> keyArrays() { return kKeyArrays; }
std::span<const CasedBox> casedBoxes() { return kCased; }

}  // namespace certs
