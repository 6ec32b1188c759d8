// The certificate windows' master-index writers read as data: for each form code a record's fields
// and the entries it gives, every value of every entry, person by person.

#include "records/rules/FeedTable.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using Fields = std::map<QString, QString>;

// Checks the master-index entries that Feed_entries builds from a certificate record, with each
// form code tested as data. Each Case holds a record's fields as a name-to-value map and the
// entries it should give. line flattens each entry into its thirteen values joined with '|', in
// the order listed above expected. entries serves the map to Feed_entries through a lookup that
// ignores case, and check compares each entry in turn. check also requires on every entry the key
// 42, the source type "Title" and the case's form code. with builds variants of a base record such
// as kBirth by replacing or adding fields.
struct Case {
    const char* name;
    const char* code;
    Fields fields;
    // Participant|Tag|Surname|Forename|Maidenname|Place|County|Year|Relative|CalculatedBirthYear|Age|Familyref|Personalref
    std::vector<QString> expected;
};

// CalculatedBirthYear is the only numeric value and is written as a decimal number, so a missing
// or unreadable year shows as 0 in the expected lines; every other value is compared as exact
// text, spaces included.
QString line(const core::MasterEntry& e) {
    return QStringList{e.Participant, e.Tag,    e.Surname,  e.Forename, e.Maidenname,
                       e.Place,       e.County, e.Year,     e.Relative, QString::number(e.CalculatedBirthYear),
                       e.Age,         e.Familyref, e.Personalref}
        .join(QLatin1Char('|'));
}

// The record's fields are found without regard to case, as the stored record finds them.
std::vector<core::MasterEntry> entries(const QString& code, const Fields& fields) {
    // A field absent from the map reads as an empty string, which is how cases leave out whole
    // groups such as an SB record's mother; if two names differ only in case, the first in the
    // map's order wins.
    const records::rules::FeedCell cell = [&](const QString& f) {
        for (const auto& [name, value] : fields)
            if (name.compare(f, Qt::CaseInsensitive) == 0) return value;
        return QString();
    };
    // Every entry must carry "Title" back as its Sourcetype; the last argument is passed as an
    // empty value.
    return records::rules::Feed_entries(code, QStringLiteral("Title"), cell, {});
}

void check(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto got = entries(QString::fromLatin1(c.code), c.fields);
        // An ASSERT here ends check itself, so after a count mismatch the remaining cases of the
        // same list are not run; the trace names the case that failed.
        ASSERT_EQ(got.size(), c.expected.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(line(got[i]).toStdString(), c.expected[i].toStdString()) << i;
            // Every fixture record has Uniquekey "42", so each entry must carry the record's key
            // as the number 42.
            EXPECT_EQ(got[i].Uniquekey, 42);
            EXPECT_EQ(got[i].Sourcetype, QStringLiteral("Title"));
            EXPECT_EQ(got[i].Formcode, QString::fromLatin1(c.code));
        }
    }
}

// The map comes in by value, so the base record is never changed; a key in more replaces only the
// same key spelled with the same case.
Fields with(Fields fields, const Fields& more) {
    for (const auto& [k, v] : more) fields[k] = v;
    return fields;
}

// The base birth record: "-1" marks the mother as deceased and "0" the father as living, and
// Mothername holds forenames and surname in one value, split at its last word into "Ann Mary" and
// "Smith" in the expected lines.
const Fields kBirth = {{"Uniquekey", "42"},          {"Year", "1881"},          {"County", "Kent"},
                       {"RegistrationDistrict", "Hull"}, {"Relative", "rel"},   {"Surname", "O'Brien"},
                       {"Forename", "Tom"},          {"Familyref", "F1"},       {"Personalref", "P1"},
                       {"Mothername", "Ann Mary Smith"}, {"MotherMaidenname", "Green"}, {"Motherdeceased", "-1"},
                       {"MotherFamilyref", "F2"},    {"MotherPersonalref", "P2"}, {"Fatherforename", "John"},
                       {"Fatherdeceased", "0"},      {"FatherFamilyref", "F3"}, {"FatherPersonalref", "P3"}};

// The form code picks the writer: IM, IN and BC all go to CM_Index, and lower-case "cb" finds
// none, so this lookup, unlike the field lookup, depends on case.
TEST(CertificateFeeds, Writers) {
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"CB", "CB_Index"}, {"IB", "IB_Index"}, {"SB", "SB_Index"}, {"CD", "CD_Index"}, {"ID", "ID_Index"},
        {"SD", "SD_Index"}, {"CM", "CM_Index"}, {"IM", "CM_Index"}, {"IN", "CM_Index"}, {"BC", "CM_Index"},
        {"SM", "SM_Index"}, {"PZ", "PZ_Index"}, {"BB", "BB_Index"}, {"CX", "CX_Index"}, {"cb", ""}};
    for (const auto& [code, writer] : cases)
        EXPECT_EQ(records::rules::Feed_writer_of(QString::fromLatin1(code)), QString::fromLatin1(writer)) << code;
}

// A deceased flag of "-1" or "True" adds " (Deceased)" to the participant, while "0" or empty does
// not; only the Birth entry gets a birth year, taken from a numeric Year, so 70000 or "c1881"
// gives 0 while the Year text is kept, and a blank maiden name or age is written as one space.
TEST(CertificateFeeds, Births) {
    // With no father's forename, CB writes his entry with surname and forename empty, while IB
    // keeps the child's surname and passes the forename through untouched, even when it is only
    // spaces; SB splits Fathername at its last word and writes an Informant entry instead of a
    // mother's.
    check({
        {"CB with a name after registration, a dead mother and a father", "CB",
         with(kBirth, {{"Nameafterregistration", "Thomas"}}),
         {"Birth|Forename|O'Brien|Thomas| |Hull|Kent|1881|rel|1881| |F1|P1",
          "Mother (Deceased)|Mother|Smith|Ann Mary|Green|Hull|Kent|1881|rel|0| |F2|P2",
          "Father|Father|O'Brien|John| |Hull|Kent|1881|rel|0| |F3|P3"}},
        {"CB with no father named: his entry goes", "CB",
         with(kBirth, {{"Fatherforename", "  "}, {"Fatherdeceased", "-1"}, {"Motherdeceased", "0"}}),
         {"Birth|Forename|O'Brien|Tom| |Hull|Kent|1881|rel|1881| |F1|P1",
          "Mother|Mother|Smith|Ann Mary|Green|Hull|Kent|1881|rel|0| |F2|P2",
          "Father (Deceased)|Father||| |Hull|Kent|1881|rel|0| |F3|P3"}},
        {"IB with no father named: his entry keeps the child's surname", "IB",
         with(kBirth, {{"Fatherforename", ""}, {"Motherdeceased", "True"}}),
         {"Birth|Forename|O'Brien|Tom| |Hull|Kent|1881|rel|1881| |F1|P1",
          "Mother (Deceased)|Mother|Smith|Ann Mary|Green|Hull|Kent|1881|rel|0| |F2|P2",
          "Father|Father|O'Brien|| |Hull|Kent|1881|rel|0| |F3|P3"}},
        {"IB with a blank father's forename: his entry keeps the child's surname", "IB",
         with(kBirth, {{"Fatherforename", "  "}, {"Fatherdeceased", "-1"}}),
         {"Birth|Forename|O'Brien|Tom| |Hull|Kent|1881|rel|1881| |F1|P1",
          "Mother (Deceased)|Mother|Smith|Ann Mary|Green|Hull|Kent|1881|rel|0| |F2|P2",
          "Father (Deceased)|Father|O'Brien|  | |Hull|Kent|1881|rel|0| |F3|P3"}},
        {"CB with a one-word mother and a year beyond 16 bits", "CB",
         with(kBirth, {{"Mothername", "Ann"}, {"Year", "70000"}, {"Motherdeceased", ""}}),
         {"Birth|Forename|O'Brien|Tom| |Hull|Kent|70000|rel|0| |F1|P1",
          "Mother|Mother||Ann|Green|Hull|Kent|70000|rel|0| |F2|P2",
          "Father|Father|O'Brien|John| |Hull|Kent|70000|rel|0| |F3|P3"}},
        {"CB with a year that is no number", "CB", with(kBirth, {{"Year", "c1881"}, {"Mothername", ""}}),
         {"Birth|Forename|O'Brien|Tom| |Hull|Kent|c1881|rel|0| |F1|P1",
          "Mother (Deceased)|Mother|||Green|Hull|Kent|c1881|rel|0| |F2|P2",
          "Father|Father|O'Brien|John| |Hull|Kent|c1881|rel|0| |F3|P3"}},
        {"SB: the father split and flagged, a one-word informant; no mother", "SB",
         {{"Uniquekey", "42"}, {"Year", "1870"}, {"Parish", "Leith"}, {"County", "Midlothian"}, {"Surname", "Bell"},
          {"Forename", "Ada"}, {"Fathername", "James O'Brien"}, {"Fatherdeceased", "-1"}, {"Informant", "Mary"},
          {"InformantFamilyref", "F9"}, {"Mothername", "Jane Bell"}},
         {"Birth|Forename|Bell|Ada| |Leith|Midlothian|1870||1870| ||",
          "Father (Deceased)|Father|O'Brien|James| |Leith|Midlothian|1870||0| ||",
          "Informant|Informant||Mary| |Leith|Midlothian|1870||0| |F9|"}},
    });
}

// Deaths take the place from Regdistrict and the birth year and age straight from their fields.
// Only CD passes Maidenname through; ID writes a space. Only SD adds relatives, the informant and
// then the father and mother tagged with their field names, each name split at its last word; the
// mother's maiden name is then left empty, not a space.
TEST(CertificateFeeds, Deaths) {
    const Fields death = {{"Uniquekey", "42"}, {"Year", "1890"}, {"Regdistrict", "York"}, {"County", "Yorks"},
                          {"Surname", "Hart"}, {"Forename", "Eli"}, {"Maidenname", "Moss"}, {"CalculatedBirthYear", "1845"},
                          {"Age", "45"}, {"Informant", "Sam Hart"}, {"Fathername", "Ezra Hart"},
                          {"MotherMaidenname", "Ruth Moss"}, {"InformantPersonalref", "P7"}};
    check({
        {"CD passes the maiden name", "CD", death, {"Death|Forename|Hart|Eli|Moss|York|Yorks|1890||1845|45||"}},
        {"ID passes a blank", "ID", death, {"Death|Forename|Hart|Eli| |York|Yorks|1890||1845|45||"}},
        {"SD: informant, father under Fathername, mother under MotherMaidenname", "SD", death,
         {"Death|Forename|Hart|Eli| |York|Yorks|1890||1845|45||", "Informant|Informant|Hart|Sam| |York|Yorks|1890||0| ||P7",
          "Father|Fathername|Hart|Ezra| |York|Yorks|1890||0| ||", "Mother|MotherMaidenname|Moss|Ruth||York|Yorks|1890||0| ||"}},
    });
}

// CM and IM take the place from Subdistrict and SM from Parish. The groom's age comes from Age1
// and the bride's from Age2. References come from fields ending in Familyref or Personalref whose
// prefix differs by form: Surname1Personalref gives the CM bride P5, Father2Familyref her father
// F6, and "-1" in Father1deceased marks the groom's father.
TEST(CertificateFeeds, Marriages) {
    const Fields marriage = {{"Uniquekey", "42"}, {"Year", "1860"}, {"Subdistrict", "Ely"}, {"Parish", "Kirk"},
                             {"County", "Cambs"}, {"Relative", "rel"}, {"Surname", "Cole"}, {"Forename", "Abel"},
                             {"CalculatedBirthYear", "1835"}, {"Age1", "25"}, {"Surname1", "O'Brien"},
                             {"Forename1", "Rose"}, {"CalculatedBirthYear1", "0"}, {"Age2", ""},
                             {"Surname1Personalref", "P5"}, {"Fathersname1", "Seth Cole"}, {"Father1deceased", "-1"},
                             {"Fathersname2", "Dan O'Brien"}, {"Father2Familyref", "F6"}};
    // The place is filled into %1 by at below; the bride's empty Age2 is written as empty text,
    // unlike the fathers' age, which is a space.
    const std::vector<QString> couple = {"Groom|Forename|Cole|Abel| |%1|Cambs|1860|rel|1835|25||",
                                         "Bride|Forename1|O'Brien|Rose| |%1|Cambs|1860|rel|0|||P5",
                                         "Grooms father (Deceased)|Fathersname1|Cole|Seth| |%1|Cambs|1860|rel|0| ||",
                                         "Brides father|Fathersname2|O'Brien|Dan| |%1|Cambs|1860|rel|0| |F6|"};
    auto at = [&](const char* place) {
        std::vector<QString> lines;
        for (const QString& l : couple) lines.push_back(l.arg(QLatin1String(place)));
        return lines;
    };
    // PZ and BB take the place from VillageorTown and leave the county empty, and give the bride
    // Relative1 while the groom keeps Relative. BB writes all four witnesses: Witness3 is blank
    // and Witness4 absent, yet each still gives an entry with empty names and the groom's
    // relative.
    check({
        {"CM", "CM", marriage, at("Ely")},
        {"an Irish Catholic marriage is indexed under IM", "IM", marriage, at("Ely")},
        {"SM in its parish", "SM", marriage, at("Kirk")},
        {"PZ: the bride's relative", "PZ",
         {{"Uniquekey", "42"}, {"Year", "1790"}, {"VillageorTown", "Wye"}, {"Relative", "r0"}, {"Relative1", "r1"},
          {"Surname", "Ash"}, {"Forename", "Ned"}, {"Surname1", "Oak"}, {"Forename1", "Iva"}, {"Forename1Familyref", "F8"}},
         {"Groom|Forename|Ash|Ned| |Wye||1790|r0|0| ||", "Bride|Forename1|Oak|Iva| |Wye||1790|r1|0| |F8|"}},
        {"BB: two witnesses named, the other two emptied", "BB",
         {{"Uniquekey", "42"}, {"Year", "1801"}, {"VillageorTown", "Wye"}, {"Relative", "r0"}, {"Relative1", "r1"},
          {"GroomSurname", "Ash"}, {"GroomForename", "Ned"}, {"BrideSurname", "Oak"}, {"BrideForename", "Iva"},
          {"GroomPersonalref", "P1"}, {"Witness1name", "Al Fry"}, {"Witness2name", "Bo O'Brien"},
          {"Witness2Familyref", "F2"}, {"Witness3name", ""}},
         {"Groom|Groom|Ash|Ned| |Wye||1801|r0|0| ||P1", "Bride|Bride|Oak|Iva| |Wye||1801|r1|0| ||",
          "Witness|Witness1|Fry|Al| |Wye||1801|r0|0| ||", "Witness|Witness2|O'Brien|Bo| |Wye||1801|r0|0| |F2|",
          "Witness|Witness3||| |Wye||1801|r0|0| ||", "Witness|Witness4||| |Wye||1801|r0|0| ||"}},
    });
}

// A record without a key gives no entry: it could not be told from other keyless records.
TEST(CertificateFeeds, NoKeyNoEntries) {
    // A key of only spaces counts as missing, just as an empty one does.
    for (const char* key : {"", " "}) EXPECT_TRUE(entries(QStringLiteral("CB"), with(kBirth, {{"Uniquekey", key}})).empty());
}

}  // namespace
