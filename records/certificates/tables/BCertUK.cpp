// The civil birth certificate of England and Wales: a head line, ten numbered columns, a foot line.
#include "records/certificates/CertTable.h"

namespace certs {

namespace {
// Column edges of the register, left to right, in twips on the page.
constexpr int kLeft = 240;
constexpr int kColumn[] = {kLeft, 1640, 2840, 3340, 4640, 5940, 7040, 8240, 9240, 10340, 11400};
constexpr int kHeadTop = 1230;   // column headings
constexpr int kBoxTop = 2100;    // first box under the headings
constexpr int kHeadHigh = kBoxTop - kHeadTop - 30;   // room for a heading of five lines
constexpr int kBoxHigh = 1650;   // a column's boxes share this height
constexpr int kLine = 285;       // one-line box

int width(int column) { return kColumn[column + 1] - kColumn[column] - 40; }
}  // namespace

namespace {

const CertTable& table() {
    static const CertTable table{
        .window = "BCertUK",
        .caption = "Civil Registration",
        .tabCaptions = {"Birth Certificate"},
        .designDb = "Gencivil.mdb",
        .designSource = "BirthCertificate",
        .data1Caption = "Births",
        .frames = {{"Frame1", 0, 120, 360, 11400, 4080}},
        .boxes =
            {
                {"Text1(0)", "Number", 20, false, 0, 1080, 480, 1200, kLine},
                {"Text1(1)", "Registrationdistrict", 255, false, 0, 4320, 480, 4200, kLine},
                {"Text1(2)", "Year", 4, false, 0, kLeft, 900, 700, kLine},
                {"Text1(3)", "Subdistrict", 255, false, 0, 3720, 900, 3000, kLine},
                {"Text1(4)", "Fullcounty", 255, false, 0, 7560, 900, 3600, kLine},
                {"Text2(0)", "Whenborn", 20, true, 0, kColumn[0], kBoxTop, width(0), 600},
                {"Text2(1)", "Whereborn", 225, true, 0, kColumn[0], kBoxTop + 660, width(0), kBoxHigh - 660},
                {"Text2(2)", "Forename", 100, true, 0, kColumn[1], kBoxTop, width(1), kBoxHigh},
                {"Text2(3)", "Sex", 10, false, 0, kColumn[2], kBoxTop, width(2), kLine},
                {"Text2(4)", "Fatherforename", 100, true, 0, kColumn[3], kBoxTop, width(3), 900},
                {"Text2(5)", "Surname", 100, true, 0, kColumn[3], kBoxTop + 960, width(3), kBoxHigh - 960},
                {"Text2(6)", "MotherName", 100, true, 0, kColumn[4], kBoxTop, width(4), 900},
                {"Text2(7)", "MotherMaidenname", 154, true, 0, kColumn[4], kBoxTop + 1200, width(4), kBoxHigh - 1200},
                {"Text2(8)", "Occupation", 255, true, 0, kColumn[5], kBoxTop, width(5), kBoxHigh},
                {"Text2(9)", "Informant", 255, true, 0, kColumn[6], kBoxTop, width(6), kBoxHigh - 300},
                {"Text2(10)", "Whenregistered", 30, true, 0, kColumn[7], kBoxTop, width(7), kBoxHigh},
                {"Text2(11)", "Signatureregistrar", 100, true, 0, kColumn[8], kBoxTop, width(8), kBoxHigh - 300},
                {"Text2(12)", "Nameafterregistration", 100, true, 0, kColumn[9], kBoxTop, width(9), kBoxHigh},
                {"Text2(13)", "Superintendent", 100, false, 0, 2520, 3960, 3600, kLine},
                {"Text2(14)", "Witnessdate", 20, false, 0, 6960, 3960, 1500, kLine},
            },
        .labels =
            {
                {"Number", 0, kLeft, 510, 800, 240},
                {"Registration District", 0, 2520, 510, 1700, 240},
                {"BIRTH", 0, 1000, 930, 800, 240, nullptr, nullptr, true},
                {"in the sub-district of", 0, 1880, 930, 1800, 240},
                {"in the", 0, 6840, 930, 700, 240},
                {"When and where born", 0, kColumn[0], kHeadTop, width(0), kHeadHigh},
                {"Name, if any", 0, kColumn[1], kHeadTop, width(1), kHeadHigh},
                {"S e x", 0, kColumn[2], kHeadTop, width(2), kHeadHigh},
                {"Name, surname of father  (OR Surname of mother if NO father)", 0, kColumn[3], kHeadTop, width(3),
                 kHeadHigh},
                {"Name, surname + maiden name of mother", 0, kColumn[4], kHeadTop, width(4), kHeadHigh},
                {"(formerly)", 0, kColumn[4], kBoxTop + 930, width(4), 240},
                {"Occupation of father", 0, kColumn[5], kHeadTop, width(5), kHeadHigh},
                {"Signature, description etc of informant", 0, kColumn[6], kHeadTop, width(6), kHeadHigh},
                {"When registered", 0, kColumn[7], kHeadTop, width(7), kHeadHigh},
                {"Signature of Registrar", 0, kColumn[8], kHeadTop, width(8), kHeadHigh},
                {"Name after registration", 0, kColumn[9], kHeadTop, width(9), kHeadHigh},
                {"Superintendent/Registrar", 0, kLeft, 3990, 2200, 240},
                {"Date", 0, 6360, 3990, 500, 240},
            },
        .rules =
            {
                {0, kLeft, kHeadTop - 30, 11400, kHeadTop - 30},
                {0, kLeft, kBoxTop - 30, 11400, kBoxTop - 30},
                {0, kLeft, 3810, 11400, 3810},
                {0, kColumn[1] - 20, kHeadTop - 30, kColumn[1] - 20, 3810},
                {0, kColumn[2] - 20, kHeadTop - 30, kColumn[2] - 20, 3810},
                {0, kColumn[3] - 20, kHeadTop - 30, kColumn[3] - 20, 3810},
                {0, kColumn[4] - 20, kHeadTop - 30, kColumn[4] - 20, 3810},
                {0, kColumn[5] - 20, kHeadTop - 30, kColumn[5] - 20, 3810},
                {0, kColumn[6] - 20, kHeadTop - 30, kColumn[6] - 20, 3810},
                {0, kColumn[7] - 20, kHeadTop - 30, kColumn[7] - 20, 3810},
                {0, kColumn[8] - 20, kHeadTop - 30, kColumn[8] - 20, 3810},
                {0, kColumn[9] - 20, kHeadTop - 30, kColumn[9] - 20, 3810},
            },
        .buttons =
            {
                {0, "Text2(11)", kColumn[9] - 300, kBoxTop + kBoxHigh - 270, 240, 240},
                {1, "Text2(9)", kColumn[7] - 300, kBoxTop + kBoxHigh - 270, 240, 240},
            },
        .printMenu = {{"Menprtindex", "Index Listing"}, {"Menprtcert", "Certificate Only"}, {"Menprtdetail",
                       "Certificate + Detail"}},
        .gotFocus = {"Text1", "Text2"},
        .finish = RepositionFinish::NormalPointer,
        .linkYear = {LinkFrom::Field, "Year"},
        .linkPlace = {LinkFrom::Field, "Registrationdistrict"},
        .resize = ResizeRule::Sizes,
        .sizeH1 = 7320,
        .sizeW0 = 12120,
        .layoutSave = LayoutSave::Fixed,
        .layoutName = "BirthCert",
        .save = {.required = {{"Text1(2)", "A birth year is required."},
                              {"Text2(2)", "A birth name is required."},
                              {"Text2(5)", "A surname is required."}},
                 .importErrorBox = true},
        .commands = {.reports = {{"Menprtindex", ReportField::Indexreport}, {"Menprtcert",
                                  ReportField::Specialreport}, {"Menprtdetail", ReportField::Detailreport}}},
        .typing = {.keyArrays = {{"Text1"},
                              {"Text2"}},
                   .casedBoxes = {{"Text2(5)", TypeCase::Surname},
                              {"Text2(7)", TypeCase::Surname},
                              {"Text2(2)", TypeCase::Forename},
                              {"Text2(4)", TypeCase::Forename}},
                   .leaveArrays = {{"Text2", true},
                              {"Text1", true, true}},
                   .dateBoxes = {{"Text2(0)"},
                              {"Text2(10)"},
                              {"Text2(14)"}},
                   .personBoxes = {{"Text2(2)", NamesFrom::Pair, "Text2(2)", "Text2(5)", "Familyref", "Personalref",
                                    nullptr, nullptr, WriteBack::Pair, nullptr, nullptr, "Text2(3)", NotEditing::Ends},
                              {"Text2(4)", NamesFrom::Pair, "Text2(4)", "Text2(5)", "FatherFamilyref",
                               "FatherPersonalref", "Fatherdeceased", nullptr, WriteBack::Pair, nullptr, nullptr,
                                "Text2(5)", NotEditing::Ends},
                              {"Text2(6)", NamesFrom::Split, nullptr, nullptr, "MotherFamilyref",
                               "MotherPersonalref", "Motherdeceased", "Text2(7)", WriteBack::Joined, nullptr,
                                nullptr, "Text2(7)", NotEditing::Skips}},
                   .buttons = {{0, "Text2(11)", NameTaken::Selection, ButtonDoes::HandOver, "Registrar", nullptr,
                                nullptr, nullptr, nullptr, nullptr, nullptr, true},
                              {1, "Text2(9)", NameTaken::Selection, ButtonDoes::HandOver, "Informant", nullptr,
                               nullptr, nullptr, nullptr, nullptr, nullptr, true}},
                   .buttonWindow = {false, false, ""},
                   .tipArrays = {{"Text1"},
                              {"Text2"}},
                   .tipPersons = {{"Text2(2)", "Forename", "Surname", "Familyref", "Personalref", nullptr},
                              {"Text2(4)", "Fatherforename", "Surname", "FatherFamilyref", "FatherPersonalref",
                               "Fatherdeceased"},
                              {"Text2(6)", nullptr, "Mothername", "MotherFamilyref", "MotherPersonalref",
                               "Motherdeceased"}}},
    };
    return table;
}

const TableRegistration registered(table);

}  // namespace

}  // namespace certs
