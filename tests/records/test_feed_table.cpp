// The master-index writers read as data: for each form code, the cells of a record and the entries
// it gives, every value of every entry, person by person.

#include "records/rules/FeedTable.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using Cells = std::map<QString, QString>;

// One form code, the cells of its record, and the lines expected back in order. Each expected line
// is the twelve pipe-joined fields that line() writes, so an empty field shows as two adjacent
// pipes.
struct Case {
    // Kept as Latin-1 text; check() converts it with QString::fromLatin1 before passing it to the
    // writer.
    const char* code;
    // Only the cells a case needs. run() adds Year, Relative and Uniquekey, and any other name the
    // writer asks for reads as empty.
    Cells cells;
    // Participant|Tag|Surname|Forename|Maidenname|Place|County|CalculatedBirthYear|Age|Sourcetype|Familyref|Personalref
    std::vector<QString> expected;
};

// Flattens one entry into the same twelve-field order as Case::expected, so a whole entry fits in
// one string. The birth year goes through QString::number, so a year of 0 prints as "0", as in
// every relative's line the cases expect.
QString line(const core::MasterEntry& e) {
    return QStringList{e.Participant, e.Tag,  e.Surname,  e.Forename, e.Maidenname,
                       e.Place,       e.County, QString::number(e.CalculatedBirthYear), e.Age, e.Sourcetype,
                       e.Familyref,   e.Personalref}
        .join(QLatin1Char('|'));
}

// Runs the writer for one form code and returns its entries as lines. Year, Relative, Uniquekey
// and Formcode are checked here for every entry, which is why the expected lines leave them out.
// The cells are taken by value, so the added keys stay local to one call.
std::vector<QString> run(const QString& code, Cells cells) {
    // emplace leaves an existing key untouched, so a case could override these three values; no
    // case here sets them.
    cells.emplace(QStringLiteral("Year"), QStringLiteral("1851"));
    cells.emplace(QStringLiteral("Relative"), QStringLiteral("rel"));
    cells.emplace(QStringLiteral("Uniquekey"), QStringLiteral("42"));
    // The lookup handed to the writer: a name absent from the map gives an empty QString. The
    // lambda captures the local map by reference, so it is only valid during this call.
    const records::rules::FeedCell cell = [&](const QString& f) {
        const auto it = cells.find(f);
        return it == cells.end() ? QString() : it->second;
    };
    std::vector<QString> lines;
    // "Title" is the source title and lands in Sourcetype unless the form supplies its own. BD
    // takes Nameofindex ("Boyd") and TP takes NameofSource ("Hearth Tax"), as the cases below
    // expect.
    for (const core::MasterEntry& e : records::rules::Feed_entries(code, QStringLiteral("Title"), cell, {})) {
        // Every entry of a record must carry the record's Year, Relative and Uniquekey, and the
        // code it was written for. Uniquekey arrives as the text "42" and must come back as the
        // number 42.
        EXPECT_EQ(e.Year, QStringLiteral("1851"));
        EXPECT_EQ(e.Relative, QStringLiteral("rel"));
        EXPECT_EQ(e.Uniquekey, 42);
        EXPECT_EQ(e.Formcode, code);
        lines.push_back(line(e));
    }
    return lines;
}

// SCOPED_TRACE and the streamed index identify which case and which entry differ. ASSERT_EQ
// returns from check itself, so a wrong entry count also skips all later cases.
void check(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const auto got = run(QString::fromLatin1(c.code), c.cells);
        ASSERT_EQ(got.size(), c.expected.size());
        for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i].toStdString(), c.expected[i].toStdString()) << i;
    }
}

// Writer names are looked up by the exact code: "CX" is handled but "cx" is not, and the empty
// code finds nothing. Several codes share one writer; BD and PY both map to Parish_Index.
TEST(FeedTable, DispatchIsByExactCode) {
    // Each pair is a code and the writer name expected for it; an empty name means the code has no
    // writer.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"AP", "AP_Index"},     {"BD", "Parish_Index"}, {"PY", "Parish_Index"},      {"IX", "CX_Index"},
        {"IY", "CY_Index"},     {"IZ", "CZ_Index"},     {"C0", "Census_Index"},      {"I3", "IrishCensus_Index"},
        {"FG", "Services_Index"}, {"SY", "SY_index"},   {"SZ", "SZ_index"},          {"NB", "NB_Index"},
        {"VG", "VG_Index"},     {"WA", "WA_Index"},     {"RA", ""},                  {"cx", ""},
        {"PT", ""},             {"MI", ""},             {"UC", ""},                  {"JM", ""},
        {"", ""},
    };
    for (const auto& [code, writer] : cases) {
        EXPECT_EQ(records::rules::Feed_writer_of(QString::fromLatin1(code)), QString::fromLatin1(writer)) << code;
        // *writer is false only for an empty name. A code without a writer must give no entries,
        // even when its cells hold a full name.
        if (!*writer) {
            EXPECT_TRUE(run(QString::fromLatin1(code), {{"Surname", "SMITH"}, {"Forename", "John"}}).empty()) << code;
        }
    }
}

// Each form reads its own place cell (RegistrationDistrict, Districtname, Place,
// CityTownorVillage, Townland, Homeparish, VillageorTown) into the Place field. Relatives get
// birth year 0 and an age of one blank. Birth forms (CX, IX, SX, UB) give the main person the
// record Year, 1851, as birth year. I3 drops the birth year and age that I1 keeps.
TEST(FeedTable, CivilRegistrationCensusWorkhouseAndSchool) {
    // Worked names: CX trims the mother's forename " Ann " to "Ann" and gives her the child's
    // surname BAKER. UB splits "Mary Ann HOLT" at its last word into forename "Mary Ann" and
    // surname HOLT. WA splits "Sam LEE" into LEE and Sam, and carries the parent's refs F3 and P3.
    check({
        {"CX", {{"Surname", "BAKER"}, {"Forename", "Tom"}, {"RegistrationDistrict", "Dover"}, {"County", "Kent"},
                {"MotherForename", " Ann "}, {"MotherMaidenname", "GREEN"}, {"Familyref", "F1"}, {"Personalref", "P1"},
                {"MotherFamilyref", "F2"}, {"MotherPersonalref", "P2"}},
         {"Birth|Forename|BAKER|Tom| |Dover|Kent|1851| |Title|F1|P1",
          "Mother|MotherMaidenName|BAKER|Ann|GREEN|Dover|Kent|0| |Title|F2|P2"}},
        // Mother only when her maiden name is filled, whatever her forename.
        {"IX", {{"Surname", "BAKER"}, {"Forename", "Tom"}, {"MotherForename", "Ann"}, {"MotherMaidenname", "  "}},
         {"Birth|Forename|BAKER|Tom| |||1851| |Title||", "Mother|MotherMaidenName|||  |||0| |Title||"}},
        {"SX", {{"Surname", "BAKER"}, {"Forename", "Tom"}, {"Districtname", "Leith"}, {"MotherForename", "Ann"},
                {"MotherMaidenname", "GREEN"}},
         {"Birth|Forename|BAKER|Tom| |Leith||1851| |Title||", "Mother|MotherMaidenName|BAKER|Ann|GREEN|Leith||0| |Title||"}},
        {"CY", {{"Surname", "O'BRIEN"}, {"Forename", "Pat"}, {"RegistrationDistrict", "Cork"}},
         {"Marriage|Forename|O'BRIEN|Pat| |Cork||0| |Title||", "Spouse|SpouseSurname||| |Cork||0| |Title||"}},
        {"SY", {{"Surname", "REID"}, {"Forename", "Ian"}, {"SpouseSurname", "KAY"}, {"SpouseForename", "Isa"},
                {"SpouseFamilyref", "F9"}},
         {"Marriage|Forename|REID|Ian| |||0| |Title||", "Spouse|Spouse|KAY|Isa| |||0| |Title|F9|"}},
        {"CZ", {{"Surname", "DOE"}, {"Forename", "Jo"}, {"RegistrationDistrict", "Ely"}, {"CalculatedBirthYear", "1790"},
                {"Age", "61"}},
         {"Death|Forename|DOE|Jo| |Ely||1790|61|Title||"}},
        // The Scottish mother needs a record surname; her forename is a blank.
        {"SZ", {{"Surname", "REID"}, {"Forename", "Ian"}, {"MotherName", "ROSS"}, {"CalculatedBirthYear", "x"}},
         {"Death|Forename|REID|Ian| |||0||Title||", "Mother|Mother|REID| |ROSS|||0| |Title||"}},
        {"SZ", {{"Forename", "Ian"}, {"MotherName", "ROSS"}},
         {"Death|Forename||Ian| |||0||Title||", "Mother|Mother|| |ROSS|||0| |Title||"}},
        {"CP", {{"Surname", "COX"}, {"Forename", "Al"}, {"Place", "Deal"}, {"Ageformale", "40"}},
         {"Occupant|Forename|COX|Al| |Deal||0| |Title||"}},
        {"C4", {{"Surname", "COX"}, {"Forename", "Al"}, {"CityTownorVillage", "Deal"}, {"Ageforfemale", "35"},
                {"CalculatedBirthYear", "1806"}},
         {"Occupant|Forename|COX|Al| |Deal||1806|35|Title||"}},
        // A male age of one blank counts as an age.
        {"C7", {{"Surname", "COX"}, {"Forename", "Al"}, {"Relationtohead", "Head"}, {"Ageformale", " "},
                {"Ageforfemale", "35"}},
         {"Head|Forename|COX|Al| |||0| |Title||"}},
        {"C0", {{"Surname", "COX"}, {"Forename", "Al"}, {"Ageformale", "12"}}, {"|Forename|COX|Al| |||0|12|Title||"}},
        {"I3", {{"Surname", "RYAN"}, {"Forename", "Mo"}, {"Townland", "Ard"}, {"CalculatedBirthYear", "1840"}, {"Age", "61"}},
         {"Occupant|Forename|RYAN|Mo| |Ard||0| |Title||"}},
        {"I1", {{"Surname", "RYAN"}, {"Forename", "Mo"}, {"Townland", "Ard"}, {"CalculatedBirthYear", "1840"}, {"Age", "61"}},
         {"Occupant|Forename|RYAN|Mo| |Ard||1840|61|Title||"}},
        {"UA", {{"Surname", "HOLT"}, {"Forename", "Ed"}, {"Homeparish", "Bow"}, {"CalculatedBirthYear", "1800"}, {"Age", "51"}},
         {"Admission|Forename|HOLT|Ed| |Bow||1800|51|Title||"}},
        {"UB", {{"Surname", "HOLT"}, {"Forename", "Ed"}, {"Homeparish", "Bow"}, {"Mothername", "Mary Ann HOLT"}},
         {"Birth|Forename|HOLT|Ed| |Bow||1851| |Title||", "Mother|Mothername|HOLT|Mary Ann| |Bow||0| |Title||",
          "Father|Fathername||| |Bow||0| |Title||"}},
        {"WA", {{"Surname", "LEE"}, {"Forename", "Al"}, {"VillageorTown", "Hythe"}, {"Parentname", "Sam LEE"},
                {"ParentFamilyref", "F3"}, {"ParentPersonalref", "P3"}},
         {"Admission|Forename|LEE|Al| |Hythe||0| |Title||", "Parent|Parent|LEE|Sam| |Hythe||0| |Title|F3|P3"}},
    });
}

// Whole-name cells such as Groomsname split at the last word, so "John SMITH" gives surname SMITH
// and forename John. Father, mother, witness and sponsor entries are written even when their cells
// are empty, as the second PR case and the LB case show.
TEST(FeedTable, ParishLicencesBurialsProbateServiceAndOthers) {
    // PR takes the birth year from DateofBirth: "3 Mar 1850" yields 1850, while "about 1850"
    // yields 0. BA takes its place from VillageorTown and ignores Parish "X", whereas BD takes
    // Parish. FA writes a single blank as place though Place is Ely, while FB keeps Ely.
    check({
        {"PR", {{"Surname", "KING"}, {"Forename", "Al"}, {"VillageorTown", "Wye"}, {"DateofBirth", "3 Mar 1850"},
                {"Fathersurname", " KING "}, {"FatherForename", ""}, {"Mothersurname", "KING"},
                {"MotherForename", " Eve "}, {"MotherMaidenname", "HILL"}, {"Witness2name", "Tom O'BRIEN"}},
         {"Baptism|Forename|KING|Al| |Wye||1850| |Title||", "Father|FatherForename||| |Wye||0| |Title||",
          "Mother|MotherForename|KING|Eve|HILL|Wye||0| |Title||", "Witness|Witness1name||| |Wye||0| |Title||",
          "Witness|Witness2name|O'BRIEN|Tom| |Wye||0| |Title||"}},
        {"PR", {{"Surname", "KING"}, {"Forename", "Al"}, {"DateofBirth", "about 1850"}},
         {"Baptism|Forename|KING|Al| |||0| |Title||", "Father|FatherForename||| |||0| |Title||",
          "Mother|MotherForename||||||0| |Title||", "Witness|Witness1name||| |||0| |Title||",
          "Witness|Witness2name||| |||0| |Title||"}},
        // A burial writes a parent with the surname alone.
        {"PY", {{"Surname", "KING"}, {"Forename", "Al"}, {"Age", "3"}, {"CalculatedBirthYear", "1848"},
                {"Fathersurname", "KING"}, {"Spousesurname", "ROE"}, {"SpouseForename", "Ann"}},
         {"Burial|Forename|KING|Al| |||1848|3|Title||", "Father|FatherForename|KING|| |||0| |Title||",
          "Mother|MotherForename||| |||0| |Title||", "Spouse|SpouseForename|ROE|Ann| |||0| |Title||"}},
        {"BA", {{"Groomsname", "John SMITH"}, {"Bridesname", "Ann ROE"}, {"VillageorTown", "Wye"}, {"Parish", "X"}},
         {"Groom|Groomsname|SMITH|John| |Wye||0| |Title||", "Bride|Bridesname|ROE|Ann| |Wye||0| |Title||"}},
        {"BD", {{"Groomsname", "John SMITH"}, {"Bridesname", "Ann ROE"}, {"Parish", "Wye"}, {"Nameofindex", "Boyd"}},
         {"Groom|Groomsname|SMITH|John| |Wye||0| |Boyd||", "Bride|Bridesname|ROE|Ann| |Wye||0| |Boyd||"}},
        {"LA", {{"Groomsname", "John SMITH"}, {"Bridesname", "Ann ROE"}, {"Placeofmarriage", "Wye"},
                {"CalculatedBirthYear", "1820"}, {"Groomsage", "31"}, {"CalculatedBirthYear1", "1825"}, {"Bridesage", "26"},
                {"Witness1name", "Al BEE"}, {"Witness2name", "Cy DEE"}, {"Witness3name", "Ed FOX"}},
         {"Groom|Groomsname|SMITH|John| |Wye||1820|31|Title||", "Bride|Bridesname|ROE|Ann| |Wye||1825|26|Title||",
          "Witness|Witness1name|BEE|Al| |Wye||0| |Title||", "Witness|Witness2name|DEE|Cy| |Wye||0| |Title||",
          "Witness|Witness3name|FOX|Ed| |Wye||0| |Title||"}},
        {"LB", {{"Groomsname", "John SMITH"}, {"Bridesname", "Ann ROE"}, {"Sponsor2name", "Al BEE"}},
         {"Groom|Groomsname|SMITH|John| |||0||Title||", "Bride|Bridesname|ROE|Ann| |||0||Title||",
          "Witness|Witness1name||| |||0| |Title||", "Witness|Witness2name||| |||0| |Title||",
          "Sponsor|Sponsor1name||| |||0| |Title||", "Sponsor|Sponsor2name|BEE|Al| |||0| |Title||"}},
        {"NB", {{"Surname", "DOE"}, {"Forename", "Jo"}, {"Place", "Ely"}, {"CalculatedBirthYear", "1800"}, {"Age", "51"}},
         {"Buried|Fullname|DOE|Jo| |Ely||1800|51|Title||"}},
        {"MJ", {{"Surname", "DOE"}, {"Forename", "Jo"}, {"Cityortown", "Ely"}, {"Ageatdeath", "51"},
                {"Nextofkin", "Mary DOE"}},
         {"Deceased|Forename|DOE|Jo| |Ely||0|51|Title||", "Next of Kin|Nextofkin|DOE|Mary| |Ely||0| |Title||"}},
        {"PB", {{"Surname", "DOE"}, {"Forename", "Jo"}, {"Residence", "Ely"}}, {"Testator|Forename|DOE|Jo| |Ely||0| |Title||"}},
        {"PC", {{"Surname", "DOE"}, {"Forename", "Jo"}, {"Residence", "Ely"}, {"Executor1", "Al BEE"},
                {"Executor1Residence", "Bow"}, {"Executor2", "Cy DEE"}, {"Executor2Residence", "Hoo"},
                {"Executor3", "Ed FOX"}, {"Executor3Residence", "Rye"}},
         {"Testator|Forename|DOE|Jo| |Ely||0| |Title||", "Executor|Executor1|BEE|Al| |Bow||0| |Title||",
          "Executor|Executor2|DEE|Cy| |Hoo||0| |Title||", "Executor|Executor3|FOX|Ed| |Rye||0| |Title||"}},
        {"FA", {{"Surname", "DOE"}, {"Forename", "Jo"}, {"Place", "Ely"}, {"Age", "20"}},
         {"Serviceman|Forename|DOE|Jo| | ||0||Title||"}},
        {"FB", {{"Surname", "DOE"}, {"Forename", "Jo"}, {"Place", "Ely"}}, {"Serviceman|Forename|DOE|Jo| |Ely||0||Title||"}},
        {"FG", {{"Surname", "DOE"}, {"Forename", "Jo"}, {"Whereburied", "Arras"}, {"CalculatedBirthYear", "1895"},
                {"Age", "21"}},
         {"War Death|Forename|DOE|Jo| |Arras||1895|21|Title||"}},
        {"AP", {{"Surname", "DOE"}, {"Forename", "Jo"}, {"Mastersresidence", "Ely"}, {"Parentname", "Al DOE"},
                {"Parentresidence", "Bow"}, {"Mastersname", "Cy DEE"}, {"MastersFamilyref", "F5"}},
         {"Apprentice|Forename|DOE|Jo| |Ely||0| |Title||", "Parent|Parent|DOE|Al| |Bow||0| |Title||",
          "Master|Master|DEE|Cy| |Ely||0| |Title|F5|"}},
        {"TX", {{"Surname", "DOE"}, {"Forename", "Jo"}, {"Address", "1 High St"}},
         {"Listed|Forename|DOE|Jo| |1 High St||0| |Title||"}},
        {"TP", {{"Surname", "DOE"}, {"Forename", "Jo"}, {"Place", "Ely"}, {"NameofSource", "Hearth Tax"}},
         {"Resident|Main|DOE|Jo| |Ely||0| |Hearth Tax||"}},
        {"GD", {{"Surname", "DOE"}, {"Forename", "Jo"}, {"Place", "Ely"}}, {"Entry|Main|DOE|Jo| |Ely||0| |Title||"}},
    });
}

// For IG the Type cell picks the main person's role and a label appended to the title. Upper- and
// lower-case letters are both accepted; anything else, including an empty cell or the two letters
// "cc", falls to Miscellaneous. Each IG record gives four entries, main, Father, Mother and
// Spouse, with Spouse written even when there is no spouse cell.
TEST(FeedTable, IgiTypeLettersAndMothers) {
    // Townparish becomes the Place field and County is kept. Fathername and Mothername are whole
    // names, split into forename and surname.
    const Cells base = {{"Surname", "BROWN"}, {"Forename", "Tom"}, {"Townparish", "Wye"}, {"County", "Kent"},
                        {"Fathername", "John BROWN"}, {"Mothername", "Mary GREEN"}};
    // Maps a letter to the main role and its label. The source becomes "Title " plus the label, so
    // letter c gives "Title Christening".
    const std::vector<std::pair<const char*, std::pair<const char*, const char*>>> letters = {
        {"A", {"Adult", "Adult Christening"}}, {"b", {"Child", "Birth"}},           {"c", {"Child", "Christening"}},
        {"D", {"Deceased", "Death or Burial"}}, {"f", {"Child", "Birth or Christenening of First born child"}},
        {"M", {"Spouse", "Marriage"}},         {"n", {"Census", "Census"}},        {"W", {"Will", "Will"}},
        {"X", {"Miscellaneous", "Miscellaneous"}}, {"", {"Miscellaneous", "Miscellaneous"}},
        {"cc", {"Miscellaneous", "Miscellaneous"}},
    };
    for (const auto& [letter, expected] : letters) {
        Cells cells = base;
        cells[QStringLiteral("Type")] = QString::fromLatin1(letter);
        const QString source = QStringLiteral("Title ") + QString::fromLatin1(expected.second);
        const QString role = QString::fromLatin1(expected.first);
        // Only the main role changes from row to row; the father, mother and spouse lines differ
        // only in their shared source.
        EXPECT_EQ(run(QStringLiteral("IG"), cells),
                  (std::vector<QString>{role + "|Forename|BROWN|Tom| |Wye|Kent|0| |" + source + "||",
                                        "Father|Father|BROWN|John| |Wye|Kent|0| |" + source + "||",
                                        "Mother|Mother|BROWN|Mary|GREEN|Wye|Kent|0| |" + source + "||",
                                        "Spouse|Spouse||| |Wye|Kent|0| |" + source + "||"}))
            << letter;
    }
    // Worked mother rules for IG. With father BROWN, "Mary GREEN" becomes surname BROWN with
    // maiden name GREEN, and "Mary BROWN" becomes BROWN with no maiden name. With no father, GREEN
    // stays her surname. With no mother, every name field is empty. Without Townparish the place
    // is empty.
    const std::vector<std::tuple<const char*, const char*, const char*>> mothers = {
        {"John BROWN", "Mary GREEN", "Mother|Mother|BROWN|Mary|GREEN||Kent|0| |Title Christening||"},
        {"John BROWN", "Mary BROWN", "Mother|Mother|BROWN|Mary|||Kent|0| |Title Christening||"},
        {"", "Mary GREEN", "Mother|Mother|GREEN|Mary|||Kent|0| |Title Christening||"},
        {"John BROWN", "", "Mother|Mother|||||Kent|0| |Title Christening||"},
    };
    for (const auto& [father, mother, expected] : mothers) {
        // No Surname cell is given here, so the mother's surname BROWN in the first two rows can
        // only come from the father's name. The upper-case Type "C" gives the Christening label.
        const auto got = run(QStringLiteral("IG"), {{"Type", "C"}, {"County", "Kent"}, {"Fathername", father},
                                                    {"Mothername", mother}});
        // got[2] is the Mother entry, third of the four. ASSERT_EQ ends the whole test on a wrong
        // count, so later rows are not checked.
        ASSERT_EQ(got.size(), 4u);
        EXPECT_EQ(got[2], QString::fromLatin1(expected)) << father << " / " << mother;
    }
}

// ChrorBirth becomes the main role for VA, VF and VD. The place comes from Parish or Recordedin,
// and the county field from Regstate, State or County. VA shows Regstate "NSW" winning over County
// "no". Whole-name cells split at the last word, with relatives written even when their cells are
// empty.
TEST(FeedTable, VitalRecords) {
    // Mother surnames differ by form. VA and VD give "Jane HILL" the child's surname KING with
    // maiden name HILL, while VF makes HILL her surname with no maiden name. A one-word "Jane"
    // takes the record surname KING, and a cell of blanks leaves every name field empty. VE shows
    // a mother's cell of blanks still yielding an entry.
    check({
        {"VA", {{"Surname", "KING"}, {"Forename", "Al"}, {"ChrorBirth", "Birth"}, {"Parish", "Ryde"}, {"Regstate", "NSW"},
                {"County", "no"}, {"Fathername", "Tom KING"}, {"Mothername", " Jane HILL "}, {"MothersFather", "Ed HILL"}},
         {"Birth|Forename|KING|Al| |Ryde|NSW|0| |Title||", "Father|Father|KING|Tom| |Ryde|NSW|0| |Title||",
          "Mother|Mother|KING|Jane|HILL|Ryde|NSW|0| |Title||",
          "Mothers Father|MothersFather|HILL|Ed| |Ryde|NSW|0| |Title||"}},
        {"VF", {{"Surname", "KING"}, {"Forename", "Al"}, {"ChrorBirth", "Christening"}, {"Recordedin", "Wye"},
                {"County", "Kent"}, {"Mothername", "Jane HILL"}},
         {"Christening|Forename|KING|Al| |Wye|Kent|0| |Title||", "Father|Father||| |Wye|Kent|0| |Title||",
          "Mother|Mother|HILL|Jane||Wye|Kent|0| |Title||", "Mothers Father|MothersFather||| |Wye|Kent|0| |Title||"}},
        {"VF", {{"Surname", "KING"}, {"Forename", "Al"}, {"ChrorBirth", "Birth"}, {"Mothername", "Jane"}},
         {"Birth|Forename|KING|Al| |||0| |Title||", "Father|Father||| |||0| |Title||", "Mother|Mother|KING|Jane||||0| |Title||",
          "Mothers Father|MothersFather||| |||0| |Title||"}},
        {"VF", {{"Surname", "KING"}, {"ChrorBirth", "Birth"}, {"Mothername", "  "}},
         {"Birth|Forename|KING|| |||0| |Title||", "Father|Father||| |||0| |Title||", "Mother|Mother||||||0| |Title||",
          "Mothers Father|MothersFather||| |||0| |Title||"}},
        {"VD", {{"Surname", "KING"}, {"Forename", "Al"}, {"ChrorBirth", "Birth"}, {"Recordedin", "Troy"}, {"State", "NY"},
                {"Mothername", "Jane HILL"}},
         {"Birth|Forename|KING|Al| |Troy|NY|0| |Title||", "Father|Father||| |Troy|NY|0| |Title||",
          "Mother|Mother|KING|Jane|HILL|Troy|NY|0| |Title||"}},
        {"VB", {{"Surname", "KING"}, {"Forename", "Al"}, {"Parish", "Ryde"}, {"Regstate", "Vic"}, {"Age", "70"},
                {"CalculatedBirthYear", "1781"}, {"Spousename", "Ann ROE"}},
         {"Death|Forename|KING|Al| |Ryde|Vic|1781|70|Title||", "Father|Father||| |Ryde|Vic|0| |Title||",
          "Mother|Mother||||Ryde|Vic|0| |Title||", "Spouse|Spouse|KING|Ann|ROE|Ryde|Vic|0| |Title||"}},
        {"VC", {{"HusbandSurname", "KING"}, {"HusbandForename", "Al"}, {"Spouse", "Ann ROE"}, {"Parish", "Ryde"},
                {"Regstate", "Vic"}, {"CalculatedBirthYear", "1820"}, {"Age", "31"}},
         {"Husband|Forename|KING|Al| |Ryde|Vic|1820|31|Title||", "Spouse|Spouse|ROE|Ann| |Ryde|Vic|0| |Title||"}},
        {"VE", {{"HusbandSurname", "KING"}, {"HusbandForename", "Al"}, {"WifeSurname", "ROE"}, {"WifeForename", "Ann"},
                {"HusbandCalculatedBirthYear", "1820"}, {"HusbandAge", "31"}, {"WifeCalculatedBirthYear", "1825"},
                {"WifeAge", "26"}, {"Parish", "Troy"}, {"State", "NY"}, {"HusbandsFather", "Tom KING"},
                {"WifesFather", "Ed ROE"}, {"HusbandsMother", "Eve HILL"}, {"WifesMother", " "}},
         {"Husband|Forename|KING|Al| |Troy|NY|1820|31|Title||", "Wife|Wife|ROE|Ann| |Troy|NY|1825|26|Title||",
          "Husbands Father|HusbandFather|KING|Tom| |Troy|NY|0| |Title||",
          "Wifes Father|WifeFather|ROE|Ed| |Troy|NY|0| |Title||",
          "Husbands Mother|HusbandMother|KING|Eve|HILL|Troy|NY|0| |Title||",
          // A mother's cell of blanks counts as filled: she keeps her child's surname and is written.
          "Wifes Mother|WifeMother|ROE|||Troy|NY|0| |Title||"}},
        {"VG", {{"HusbandSurname", "KING"}, {"HusbandForename", "Al"}, {"WifeSurname", "ROE"}, {"WifeForename", "Ann"},
                {"Parish", "Wye"}, {"County", "Kent"}, {"HusbandsMother", "Eve HILL"}},
         {"Groom|Forename|KING|Al| |Wye|Kent|0||Title||", "Bride|Wife|ROE|Ann||Wye|Kent|0||Title||",
          "Husbands Father|HusbandFather||| |Wye|Kent|0| |Title||",
          "Wifes Father|WifeFather||| |Wye|Kent|0| |Title||"}},
    });
}

}  // namespace
