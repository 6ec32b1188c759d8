// The Irish death register entry: two district lines at the head, the year, union and county
// lines, and ten columns of the register.
#include "records/certificates/CertTable.h"

namespace certs {

namespace {
// Column edges of the register, left to right, in twips on the page: columns 1 to 10.
constexpr int kSplit[] = {240, 1560, 3000, 3480, 4440, 4920, 6240, 7800, 9120, 10200, 11400};
constexpr int kHeadTop = 1440;   // column headings
constexpr int kBoxTop = 2070;    // first box under the headings
constexpr int kBoxEnd = 3870;    // foot of the register's boxes
constexpr int kLine = 285;       // one-line box

int from(int column) { return kSplit[column - 1] + 20; }
int across(int column) { return kSplit[column] - kSplit[column - 1] - 40; }
}  // namespace

namespace {

const CertTable& table() {
    static const CertTable table{
        .window = "DCertIRE",
        .caption = "Civil Registration Death Certificate",
        .tabCaptions = {"Death certificate Ireland"},
        .designDb = "Geneire.mdb",
        .designSource = "DeathCertificate",
        .data1Caption = "Death",
        .penPoints = 12,
        .frames = {{"Frame1", 0, 120, 300, 11400, 3720}},
        .boxes =
            {
                {"Text1(0)", "Number", 10, false, 0, 1080, 1080, 1200, kLine},
                {"Text1(1)", "Registrationdistrict", 255, false, 0, 4200, 720, 3000, kLine},
                {"Text1(2)", "Year", 4, false, 0, from(1), kBoxTop, 700, kLine},
                {"Text1(3)", "Subdistrict", 255, false, 0, 8640, 720, 2700, kLine},
                {"Text1(4)", "Fullcounty", 255, false, 0, 4320, 1080, 3600, kLine},
                {"Text1(5)", "Supregdistrict", 255, false, 0, 3360, 360, 2700, kLine},
                {"Text1(6)", "Whendied", 20, true, 0, from(1), kBoxTop + 330, across(1), 500},
                {"Text1(7)", "Wheredied", 255, true, 0, from(1), kBoxTop + 880, across(1), kBoxEnd - kBoxTop - 880},
                {"Text1(8)", "Forename", 100, true, 0, from(2), kBoxTop, across(2), 860},
                {"Text1(9)", "Surname", 100, true, 0, from(2), kBoxTop + 920, across(2), kBoxEnd - kBoxTop - 920},
                {"Text1(10)", "Sex", 10, false, 0, from(3), kBoxTop, across(3), kLine},
                {"Text1(11)", "Age", 3, false, 0, from(5), kBoxTop, across(5), kLine},
                {"Text1(12)", "Occupation", 255, true, 0, from(6), kBoxTop, across(6), kBoxEnd - kBoxTop},
                {"Text1(13)", "Causedeath", 255, true, 0, from(7), kBoxTop, across(7), kBoxEnd - kBoxTop},
                {"Text1(14)", "Informant", 255, true, 0, from(8), kBoxTop, across(8), kBoxEnd - kBoxTop - 300},
                {"Text1(15)", "Whenreg", 20, true, 0, from(9), kBoxTop, across(9), kBoxEnd - kBoxTop},
                {"Text1(16)", "Signatureregistrar", 100, true, 0, from(10), kBoxTop, across(10),
                 kBoxEnd - kBoxTop - 300},
                {"Text1(17)", "Regdistrict", 255, false, 0, 8160, 360, 3180, kLine},
                {"Text1(18)", "Condition", 100, true, 0, from(4), kBoxTop, across(4), kBoxEnd - kBoxTop},
                // The year again, in the heading: the same field as Text1(2), written only from the
                // box whose mark is set.
                {"Text1(19)", "Year", 10, false, 0, 240, 720, 900, kLine},
            },
        .labels =
            {
                {"Superintendent Registrar's District", 0, 240, 390, 3000, 240},
                {"Registrar's District", 0, 6240, 390, 1800, 240},
                {"DEATHS", 0, 1200, 750, 800, 240, nullptr, nullptr, true},
                {"Registered in the District of", 0, 2040, 750, 2100, 240},
                {"in the Union of", 0, 7320, 750, 1260, 240},
                {"Number", 0, 240, 1110, 800, 240},
                {"in the County of", 0, 2520, 1110, 1700, 240},
                {"Date and Place of Death", 0, from(1), kHeadTop, across(1), 600},
                {"Name and surname", 0, from(2), kHeadTop, across(2), 600},
                {"Sex", 0, from(3), kHeadTop, across(3), 600},
                {"Condition", 0, from(4), kHeadTop, across(4), 600},
                {"Age", 0, from(5), kHeadTop, across(5), 600},
                {"Rank, Profession or Occupation", 0, from(6), kHeadTop, across(6), 600},
                {"Cause of death and duration of illness", 0, from(7), kHeadTop, across(7), 600},
                {"Sig, Qualification and Residence of informant", 0, from(8), kHeadTop, across(8), 600},
                {"When reg'd", 0, from(9), kHeadTop, across(9), 600},
                {"Sign of Registrar", 0, from(10), kHeadTop, across(10), 600},
            },
        .rules =
            {
                {0, kSplit[0], kHeadTop - 30, kSplit[10], kHeadTop - 30},
                {0, kSplit[0], kBoxTop - 30, kSplit[10], kBoxTop - 30},
                {0, kSplit[0], kBoxEnd + 30, kSplit[10], kBoxEnd + 30},
                {0, kSplit[1], kHeadTop - 30, kSplit[1], kBoxEnd + 30},
                {0, kSplit[2], kHeadTop - 30, kSplit[2], kBoxEnd + 30},
                {0, kSplit[3], kHeadTop - 30, kSplit[3], kBoxEnd + 30},
                {0, kSplit[4], kHeadTop - 30, kSplit[4], kBoxEnd + 30},
                {0, kSplit[5], kHeadTop - 30, kSplit[5], kBoxEnd + 30},
                {0, kSplit[6], kHeadTop - 30, kSplit[6], kBoxEnd + 30},
                {0, kSplit[7], kHeadTop - 30, kSplit[7], kBoxEnd + 30},
                {0, kSplit[8], kHeadTop - 30, kSplit[8], kBoxEnd + 30},
                {0, kSplit[9], kHeadTop - 30, kSplit[9], kBoxEnd + 30},
            },
        .buttons =
            {
                {0, "Text1(16)", kSplit[10] - 280, kBoxEnd - 270, 240, 240},
                {1, "Text1(14)", kSplit[8] - 280, kBoxEnd - 270, 240, 240},
            },
        .menuTexts = {{"Menaddcol", "&Add new column"}},
        .printMenu =
            {
                {"Menprtindex", "Index Listing"},
                {"Menprtdetail", "Certificate Only"},
                {"Menprtcert", "Certificate + Detail"},
                {"Menprtspecial", "Certificate 1969+ Only"},
                {"Menprtspecial1", "Certificate 1969+ Detail"},
            },
        .gotFocus = {"Text1"},
        .finish = RepositionFinish::Paint,
        .bookmarkFirst = true,
        .linkYear = {LinkFrom::Field, "Year"},
        .linkPlace = {LinkFrom::Field, "Regdistrict"},
        .resize = ResizeRule::Sizes,
        .sizeH1 = 7185,
        .sizeW0 = 12060,
        .resizeFirstTabOnly = true,
        .layoutSave = LayoutSave::Fixed,
        .layoutName = "DeathCert",
        .gridTop = 4140,
        .save = {.required = {{"Text1(2)", "Names and Year are required."}, {"Text1(8)",
                               "Names and Year are required."}},
                 .eventBox = "Text1(19)",
                 .ages = {{"Text1(11)", "CalculatedBirthYear"}},
                 .firstTabAtNew = true,
                 .gridFocusAtNew = true},
        .commands = {.reports = {{"Menprtindex", ReportField::Indexreport},
                             {"Menprtdetail", ReportField::Specialreport},
                             {"Menprtcert", ReportField::Detailreport},
                             {"Menprtspecial", ReportField::Otherreport},
                             {"Menprtspecial1", ReportField::Fifthreport}}},
        .typing = {.keyArrays = {{"Text1"}},
                   .casedBoxes = {{"Text1(9)", TypeCase::Surname},
                              {"Text1(8)", TypeCase::Forename}},
                   .leaveArrays = {{"Text1", false}},
                   .dateBoxes = {{"Text1(6)"},
                              {"Text1(15)"}},
                   .personBoxes = {{"Text1(9)", NamesFrom::Pair, "Text1(8)", "Text1(9)", "Familyref", "Personalref",
                                    nullptr, nullptr, WriteBack::Pair, nullptr, nullptr, nullptr, NotEditing::Ends}},
                   .buttons = {{0, "Text1(16)", NameTaken::Selection, ButtonDoes::HandOver, "Registrar", nullptr,
                                nullptr, nullptr, nullptr, nullptr, nullptr, true},
                              {1, "Text1(14)", NameTaken::Selection, ButtonDoes::HandOver, "Informant", nullptr,
                               nullptr, nullptr, nullptr, nullptr, nullptr, true}},
                   .buttonWindow = {false, false, ""},
                   .tipArrays = {{"Text1"}},
                   .tipPersons = {{"Text1(9)", "Forename", "Surname", "Familyref", "Personalref", nullptr},
                              {"Text1(14)", nullptr, "Informant", "InformantFamilyref", "InformantPersonalref",
                               nullptr}}},
    };
    return table;
}

const TableRegistration registered(table);

}  // namespace

}  // namespace certs
