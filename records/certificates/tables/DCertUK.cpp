// The civil death certificate of England and Wales: the register page used before 1969 on the
// first tab, and the numbered form used from 1969 on the second; both edit the same record.
#include "records/certificates/CertTable.h"
#include "records/certificates/CertWindows.h"

namespace certs {

namespace {
constexpr int kLeft = 240;
constexpr int kLine = 285;
// Before 1969: nine columns.
constexpr int kColumn[] = {kLeft, 1740, 3240, 3840, 4440, 5940, 7740, 9340, 10340, 11400};
constexpr int kHeadTop = 1320;
constexpr int kBoxTop = 1950;
constexpr int kBoxHigh = 1800;
int width(int column) { return kColumn[column + 1] - kColumn[column] - 40; }

// From 1969: numbered items, label left of its box, in two halves of the page.
constexpr int kRow = 390;
constexpr int kItemTop = 480;
constexpr int kLabelLeft[] = {360, 6000};
constexpr int kBoxLeft[] = {2760, 8400};
constexpr int kBoxWide = 3000;
int row(int n) { return kItemTop + n * kRow; }
}  // namespace

namespace {

const CertTable& table() {
    static const CertTable table{
        .window = "DCertUK",
        .caption = "Civil Registration Death Certificate",
        .tabCaptions = {"Death certificate", "Death Certificate 1969+ Format"},
        .designDb = "Gencivil.mdb",
        .designSource = "DeathCertificateQuery",
        .data1Caption = "Death",
        .penPoints = 12,
        .frames = {{"Frame1", 0, 120, 360, 11400, 4080}, {"Frame2", 1, 240, 360, 11280, row(10) + kLine + 120 - 360}},
        .boxes =
            {
                {"Text1(0)", "Number", 10, false, 0, 1080, 480, 1200, kLine},
                {"Text1(1)", "Regdistrict", 255, false, 0, 4320, 480, 4200, kLine},
                {"Text1(2)", "Year", 4, false, 0, kLeft, 900, 700, kLine},
                {"Text1(3)", "Subdistrict", 255, false, 0, 3720, 900, 3000, kLine},
                {"Text1(4)", "Fullcounty", 255, false, 0, 7560, 900, 3600, kLine},
                {"Text1(6)", "Whendied", 20, true, 0, kColumn[0], kBoxTop, width(0), 600},
                {"Text1(7)", "Wheredied", 255, true, 0, kColumn[0], kBoxTop + 660, width(0), kBoxHigh - 660},
                {"Text1(8)", "Forename", 100, true, 0, kColumn[1], kBoxTop, width(1), 900},
                {"Text1(9)", "Surname", 100, true, 0, kColumn[1], kBoxTop + 960, width(1), kBoxHigh - 960},
                {"Text1(10)", "Sex", 10, true, 0, kColumn[2], kBoxTop, width(2), 600},
                {"Text1(11)", "Age", 3, true, 0, kColumn[3], kBoxTop, width(3), 600},
                {"Text1(12)", "Occupation", 255, true, 0, kColumn[4], kBoxTop, width(4), kBoxHigh},
                {"Text1(13)", "Causedeath", 255, true, 0, kColumn[5], kBoxTop, width(5), kBoxHigh},
                {"Text1(14)", "Informant", 255, true, 0, kColumn[6], kBoxTop, width(6), kBoxHigh - 300},
                {"Text1(15)", "Whenreg", 20, true, 0, kColumn[7], kBoxTop, width(7), kBoxHigh},
                {"Text1(16)", "Signatureregistrar", 100, true, 0, kColumn[8], kBoxTop, width(8), kBoxHigh - 300},
                {"Text1(17)", "Superindendent", 100, false, 0, 2520, 3960, 3600, kLine},
                {"Text1(18)", "Witnessdate", 20, false, 0, 6960, 3960, 1500, kLine},
                {"Text2(0)", "Number", 10, false, 1, kBoxLeft[0], row(0), 1200, kLine},
                {"Text2(1)", "Regdistrict", 255, false, 1, kBoxLeft[0], row(1), kBoxWide, kLine},
                {"Text2(2)", "Subdistrict", 255, false, 1, kBoxLeft[0], row(2), kBoxWide, kLine},
                {"Text2(3)", "Adminarea", 255, false, 1, kBoxLeft[0], row(3), kBoxWide, kLine},
                {"Text2(4)", "Whendied", 20, false, 1, kBoxLeft[0], row(4), kBoxWide, kLine},
                {"Text2(5)", "Wheredied", 255, false, 1, kBoxLeft[0], row(5), kBoxWide, kLine},
                {"Text2(6)", "Forename", 100, false, 1, kBoxLeft[0], row(6), kBoxWide, kLine},
                {"Text2(7)", "Surname", 100, false, 1, kBoxLeft[0], row(7), kBoxWide, kLine},
                {"Text2(8)", "Sex", 10, false, 1, kBoxLeft[0], row(8), 1200, kLine},
                {"Text2(9)", "Maidenname", 100, false, 1, kBoxLeft[0], row(9), kBoxWide, kLine},
                {"Text2(10)", "Birthdateplace", 255, false, 1, kBoxLeft[1], row(0), kBoxWide, kLine},
                {"Text2(11)", "Occupation", 255, false, 1, kBoxLeft[1], row(1), kBoxWide, kLine},
                {"Text2(12)", "Usualaddress", 255, false, 1, kBoxLeft[1], row(2), kBoxWide, kLine},
                {"Text2(13)", "Informant", 100, false, 1, kBoxLeft[1], row(3), kBoxWide, kLine},
                {"Text2(14)", "Qualification", 255, false, 1, kBoxLeft[1], row(4), kBoxWide, kLine},
                {"Text2(15)", "Informantaddress", 255, false, 1, kBoxLeft[1], row(5), kBoxWide, kLine},
                {"Text2(16)", "Sigofinformant", 255, false, 1, kBoxLeft[1], row(8), kBoxWide, kLine},
                {"Text2(17)", "Whenreg", 20, false, 1, kBoxLeft[1], row(9), kBoxWide, kLine},
                {"Text2(18)", "Signatureregistrar", 100, false, 1, kBoxLeft[1], row(10), kBoxWide, kLine},
                {"Text2(19)", "Causedeath", 255, true, 1, kBoxLeft[1], row(6), kBoxWide, kRow + kLine},
            },
        .labels =
            {
                {"Number", 0, kLeft, 510, 800, 240},
                {"Registration District", 0, 2520, 510, 1700, 240},
                {"Death", 0, 1000, 930, 800, 240, nullptr, nullptr, true},
                {"in the Sub-district of", 0, 1880, 930, 1800, 240},
                {"in the", 0, 6840, 930, 700, 240},
                {"When and where died", 0, kColumn[0], kHeadTop, width(0), 600},
                {"Name and surname", 0, kColumn[1], kHeadTop, width(1), 600},
                {"Sex", 0, kColumn[2], kHeadTop, width(2), 600},
                {"Age", 0, kColumn[3], kHeadTop, width(3), 600},
                {"Occupation", 0, kColumn[4], kHeadTop, width(4), 600},
                {"Cause of death", 0, kColumn[5], kHeadTop, width(5), 600},
                {"Sign, description etc of informant", 0, kColumn[6], kHeadTop, width(6), 600},
                {"When reg'd", 0, kColumn[7], kHeadTop, width(7), 600},
                {"Sign of Registrar", 0, kColumn[8], kHeadTop, width(8), 600},
                {"Superintendent Registrar", 0, kLeft, 3990, 2200, 240},
                {"Date", 0, 6360, 3990, 500, 240},
                {"Entry No.", 1, kLabelLeft[0], row(0) + 30, 2300, 240},
                {"Registration district", 1, kLabelLeft[0], row(1) + 30, 2300, 240},
                {"Sub-district", 1, kLabelLeft[0], row(2) + 30, 2300, 240},
                {"Administrative area", 1, kLabelLeft[0], row(3) + 30, 2300, 240},
                {"1. Date and place of death", 1, kLabelLeft[0], row(4) + 30, 2300, 240},
                {"2. Name and Surname", 1, kLabelLeft[0], row(6) + 30, 2300, 240},
                {"3. Sex", 1, kLabelLeft[0], row(8) + 30, 2300, 240},
                {"4. Maiden surname of married women", 1, kLabelLeft[0], row(9) + 30, 2300, 360},
                {"5. Date and place of birth", 1, kLabelLeft[1], row(0) + 30, 2300, 240},
                {"6. Occupation and usual address", 1, kLabelLeft[1], row(1) + 30, 2300, 240},
                {"7. (a) Name of Informant", 1, kLabelLeft[1], row(3) + 30, 2300, 240},
                {"(b) Qualification", 1, kLabelLeft[1], row(4) + 30, 2300, 240},
                {"(c) Usual address", 1, kLabelLeft[1], row(5) + 30, 2300, 240},
                {"8. Cause of Death", 1, kLabelLeft[1], row(6) + 30, 2300, 240},
                {"9.", 1, kLabelLeft[1], row(8) + 30, 240, 240},
                {"Signature of informant", 1, kLabelLeft[1] + 240, row(8) + 30, 2100, 240},
                {"10. Date of Registration", 1, kLabelLeft[1], row(9) + 30, 2300, 240},
                {"11. Signature of registrar", 1, kLabelLeft[1], row(10) + 30, 2300, 240},
            },
        .rules =
            {
                {0, kLeft, 1290, 11400, 1290},
                {0, kLeft, 1920, 11400, 1920},
                {0, kLeft, 3810, 11400, 3810},
                {0, kColumn[1] - 20, 1290, kColumn[1] - 20, 3810},
                {0, kColumn[2] - 20, 1290, kColumn[2] - 20, 3810},
                {0, kColumn[3] - 20, 1290, kColumn[3] - 20, 3810},
                {0, kColumn[4] - 20, 1290, kColumn[4] - 20, 3810},
                {0, kColumn[5] - 20, 1290, kColumn[5] - 20, 3810},
                {0, kColumn[6] - 20, 1290, kColumn[6] - 20, 3810},
                {0, kColumn[7] - 20, 1290, kColumn[7] - 20, 3810},
                {0, kColumn[8] - 20, 1290, kColumn[8] - 20, 3810},
                {1, 5880, 420, 5880, row(10) + kLine + 60},
            },
        .buttons =
            {
                {0, "Text1(16)", kColumn[9] - 300, kBoxTop + kBoxHigh - 270, 240, 240},
                {1, "Text1(14)", kColumn[7] - 300, kBoxTop + kBoxHigh - 270, 240, 240},
            },
        .menuTexts = {{"Menaddcol", "&Add new column"}},
        .printMenu = {{"Menprtindex", "Index Listing"},
                      {"Menprtdetail", "Certificate Only"},
                      {"Menprtcert", "Certificate + Detail"},
                      {"Menprtspecial", "Certificate 1969+ Only"},
                      {"Menprtspecial1", "Certificate 1969+ Detail"}},
        .gotFocus = {"Text1", "Text2"},
        .finish = RepositionFinish::Paint,
        .bookmarkFirst = true,
        .linkYear = {LinkFrom::Field, "Year"},
        .linkPlace = {LinkFrom::Field, "Regdistrict"},
        .resize = ResizeRule::Sizes,
        .sizeH1 = 7185,
        .sizeW0 = 12060,
        .resizeFirstTabOnly = true,
        .clickedColumnOnActivate = true,
        .layoutSave = LayoutSave::Fixed,
        .layoutName = "DeathCert",
        .save = {.eventBox = "Text1(2)",
                 .ages = {{"Text1(11)", "CalculatedBirthYear"}},
                 .firstTabAtNew = true,
                 .gridFocusAtNew = true},
        .commands = {.reports = {{"Menprtindex", ReportField::Indexreport},
                             {"Menprtdetail", ReportField::Detailreport},
                             {"Menprtcert", ReportField::Specialreport},
                             {"Menprtspecial", ReportField::Otherreport},
                             {"Menprtspecial1", ReportField::Fifthreport}}},
        .typing = {.keyArrays = {{"Text1"},
                              {"Text2"}},
                   .casedBoxes = {{"Text1(9)", TypeCase::Surname},
                              {"Text1(8)", TypeCase::Forename},
                              {"Text2(7)", TypeCase::Surname},
                              {"Text2(6)", TypeCase::Forename}},
                   .leaveArrays = {{"Text1", false},
                              {"Text2", false}},
                   .dateBoxes = {{"Text1(6)"},
                              {"Text1(15)"},
                              {"Text1(18)"},
                              {"Text2(17)"}},
                   .personBoxes = {{"Text1(9)", NamesFrom::Pair, "Text1(8)", "Text1(9)", "Familyref", "Personalref",
                                    nullptr, nullptr, WriteBack::Pair, nullptr, nullptr, nullptr, NotEditing::Ends},
                              {"Text2(7)", NamesFrom::Pair, "Text2(6)", "Text2(7)", "Familyref", "Personalref",
                               nullptr, nullptr, WriteBack::Pair, nullptr, nullptr, nullptr, NotEditing::Ends},
                              {"Text2(9)", NamesFrom::Pair, "Text2(6)", "Text2(7)", "Familyref", "Personalref",
                               nullptr, "Text2(9)", WriteBack::Pair, nullptr, nullptr, nullptr, NotEditing::Ends},
                              {"Text2(13)", NamesFrom::Split, nullptr, nullptr, "InformantFamilyref",
                               "InformantPersonalref", nullptr, nullptr, WriteBack::Joined, nullptr, nullptr,
                                nullptr, NotEditing::Ends}},
                   .buttons = {{0, "Text1(16)", NameTaken::Selection, ButtonDoes::HandOver, "Registrar", nullptr,
                                nullptr, nullptr, nullptr, nullptr, nullptr, true},
                              {1, "Text1(14)", NameTaken::Selection, ButtonDoes::HandOver, "Informant",
                               "InformantFamilyRef", "InformantPersonalRef", nullptr, nullptr, nullptr, nullptr, true}},
                   .buttonWindow = {false, false, ""},
                   .tipArrays = {{"Text1"},
                              {"Text2"}},
                   .tipPersons = {{"Text1(9)", "Forename", "Surname", "Familyref", "Personalref", nullptr},
                              {"Text1(14)", nullptr, "Informant", "InformantFamilyref", "InformantPersonalref",
                               nullptr},
                              {"Text2(7)", "Forename", "Surname", "Familyref", "Personalref", nullptr},
                              {"Text2(13)", nullptr, "Informant", "InformantFamilyref", "InformantPersonalref",
                               nullptr}}},
        .create = [](core::TallosMod& mod, const CertTable& own) -> CertWindow* { return new DCertUK(mod, own); },
    };
    return table;
}

const TableRegistration registered(table);

}  // namespace

}  // namespace certs
