// The master-index entries each record type gets when a copied record is stored.

#include "BuilderFixture.h"

#include "Migrate/NameHelpers.h"
#include "Migrate/Translate.h"
#include "core/RecordTypes.h"

namespace {

using test::BuilderTest;

// One row of the builder table: the form code to index, the fields stored in the new record, the
// old record the by-name builders read names from, and every entry the master index must then
// hold, in the order written.
struct BuilderCase {
    const char* name;
    const char* code;
    QVariantMap record;              // besides Uniquekey 7, Year 1881, County SOM, Relative Cousin
    QVariantMap old;                 // the old record, for the by-name types
    std::vector<const char*> expected;   // see BuilderTest::entries(); "$" is the row's Description
};

// A default QVariant is invalid, and index() stores an invalid value as Null, so cases use this to
// leave a field Null.
const QVariant Null;

// One table for every builder: the record, and every value of every entry it gets.
const std::vector<BuilderCase>& cases() {
    // Built once on first call. In each expected string the columns are as BuilderTest::entries()
    // lists them, and "<Null>" never appears, so every column is stored non-Null. The cases show
    // how names are handled: a full name is split so that "Mary Ann Jones" gives the upper-case
    // surname JONES and the forename "Mary Ann". A year that is not a number, such as "c1881?", is
    // kept as the Year text while the birth year becomes 0. Case SX expects no entries at all.
    static const std::vector<BuilderCase> kCases = {
        // Civil registration.
        {"births index with the mother", "CX",
         {{"Surname", "Ward"}, {"Forename", "John"}, {"RegistrationDistrict", "Bath"}, {"Familyref", "F1"},
          {"Personalref", "P1"}, {"MotherForename", "Mary"}, {"MotherMaidenname", "COLE"},
          {"MotherFamilyref", "F2"}, {"MotherPersonalref", "P2"}},
         {},
         {"Birth|Forename|Ward|John| | |1881|Bath|F1|P1|Cousin|1881|SOM|7|$|CX",
          "Mother|MotherMaidenName|Ward|Mary|COLE| |0|Bath|F2|P2|Cousin|1881|SOM|7|$|CX"}},
        {"births index without a maiden name", "CX",
         {{"Surname", "Ward"}, {"Forename", "John"}, {"MotherForename", "Mary"}},
         {},
         {"Birth|Forename|Ward|John| | |1881||||Cousin|1881|SOM|7|$|CX"}},
        {"marriages index with a spouse's forename only", "CY",
         {{"Surname", "Ward"}, {"Forename", "John"}, {"RegistrationDistrict", "Bath"}, {"SpouseForename", "Mary"}},
         {},
         {"Marriage|Forename|Ward|John| | |0|Bath|||Cousin|1881|SOM|7|$|CY"}},
        {"marriages index with the spouse", "CY",
         {{"Surname", "Ward"}, {"Forename", "John"}, {"SpouseSurname", "COLE"}, {"SpouseForename", "Mary"},
          {"SpouseFamilyref", "F3"}},
         {},
         {"Marriage|Forename|Ward|John| | |0||||Cousin|1881|SOM|7|$|CY",
          "Spouse|SpouseSurname|COLE|Mary| | |0||F3||Cousin|1881|SOM|7|$|CY"}},
        {"deaths index carries age and birth year", "CZ",
         {{"Surname", "Ward"}, {"Forename", "John"}, {"RegistrationDistrict", "Bath"}, {"Age", "34"},
          {"CalculatedBirthYear", 1847}},
         {},
         {"Death|Forename|Ward|John| |34|1847|Bath|||Cousin|1881|SOM|7|$|CZ"}},
        {"birth certificate, renamed child, deceased mother", "CB",
         {{"Surname", "Ward"}, {"Forename", "John"}, {"Nameafterregistration", "Jack Henry"},
          {"RegistrationDistrict", "Bath"}, {"MotherName", "Mary Ann  ward"}, {"MotherMaidenname", "Cole"},
          {"Motherdeceased", -1}, {"MotherFamilyref", "F2"}, {"Fatherforename", "Thomas"}, {"Fatherdeceased", 0},
          {"FatherPersonalref", "P3"}},
         {},
         {"Birth|Forename|Ward|Jack Henry| | |1881|Bath|||Cousin|1881|SOM|7|$|CB",
          "Mother (Deceased)|Mother|WARD|Mary Ann|Cole| |0|Bath|F2||Cousin|1881|SOM|7|$|CB",
          "Father|Father|Ward|Thomas| | |0|Bath||P3|Cousin|1881|SOM|7|$|CB"}},
        {"birth certificate whose year is no number still gets its birth entry", "CB",
         {{"Surname", "Ward"}, {"Forename", "John"}, {"Year", "c1881?"}, {"MotherName", "Mary"},
          {"Fatherdeceased", -1}},
         {},
         {"Birth|Forename|Ward|John| | |0||||Cousin|c1881?|SOM|7|$|CB",
          "Mother|Mother||Mary|| |0||||Cousin|c1881?|SOM|7|$|CB"}},
        {"birth certificate with an empty year", "CB",
         {{"Surname", "Ward"}, {"Forename", "John"}, {"Year", ""}},
         {},
         {"Birth|Forename|Ward|John| | |0||||Cousin||SOM|7|$|CB"}},
        {"death certificate", "CD",
         {{"Surname", "Ward"}, {"Forename", "Ann"}, {"Maidenname", "Cole"}, {"Regdistrict", "Bath"}, {"Age", "60"},
          {"CalculatedBirthYear", 1821}},
         {},
         {"Death|Forename|Ward|Ann|Cole|60|1821|Bath|||Cousin|1881|SOM|7|$|CD"}},
        {"marriage certificate: fathers and witnesses 1 and 3", "CM",
         {{"Surname", "Ward"}, {"Forename", "John"}, {"Age1", "24"}, {"CalculatedBirthYear", 1857},
          {"Surname1", "Cole"}, {"Forename1", "Mary"}, {"Age2", "full age"}, {"CalculatedBirthYear1", 1881},
          {"Surname1Familyref", "F2"}, {"Subdistrict", "Walcot"}, {"Fathersname1", "Thomas Ward"},
          {"Fathersname2", "Henry"}, {"Father2deceased", -1}, {"Father2Personalref", "P4"},
          {"Witness1", "Mary Ann Jones"}, {"Witness3", "Abel Smith"}, {"Witness3Familyref", "F9"}},
         {},
         {"Groom|Forename|Ward|John| |24|1857|Walcot|||Cousin|1881|SOM|7|$|CM",
          "Bride|Forename1|Cole|Mary| |full age|1881|Walcot|F2||Cousin|1881|SOM|7|$|CM",
          "Grooms father|Fathersname1|WARD|Thomas| | |0|Walcot|||Cousin|1881|SOM|7|$|CM",
          "Brides father (Deceased)|Fathersname2||Henry| | |0|Walcot||P4|Cousin|1881|SOM|7|$|CM",
          "Marriage Witness|Witness1|JONES|Mary Ann| | |0|Walcot|||Cousin|1881|SOM|7|$|CM",
          "Marriage Witness|Witness3|SMITH|Abel| | |0|Walcot|F9||Cousin|1881|SOM|7|$|CM"}},
        {"marriage certificate whose bride has a Null birth year keeps her", "CM",
         {{"Surname", "Ward"}, {"Forename", "John"}, {"Surname1", "Cole"}, {"Forename1", "Mary"},
          {"CalculatedBirthYear", Null}, {"CalculatedBirthYear1", Null}},
         {},
         {"Groom|Forename|Ward|John| ||0||||Cousin|1881|SOM|7|$|CM",
          "Bride|Forename1|Cole|Mary| ||0||||Cousin|1881|SOM|7|$|CM"}},
        // Census.
        {"census before 1841 carries no age", "CP",
         {{"Surname", "Ward"}, {"Forename", "John"}, {"Place", "Bath"}, {"Age", "34"}},
         {},
         {"Occupant|Forename|Ward|John| | |0|Bath|||Cousin|1881|SOM|7|$|CP"}},
        {"1841 census is always Occupant", "C4",
         {{"Surname", "Ward"}, {"Forename", "John"}, {"Parish", "Walcot"}, {"CityTownorVillage", "Bath"}, {"Ageformale", "15"}, {"Ageforfemale", "20"}, {"CalculatedBirthYear", 1826}},
         {},
         {"Occupant|Forename|Ward|John| |15|1826|Bath|||Cousin|1881|SOM|7|$|C4"}},
        {"1881 census: relation, female age, Null birth year", "C8",
         {{"Surname", "Ward"}, {"Forename", "Ann"}, {"Parish", "Walcot"}, {"CityTownorVillage", "Bath"},
          {"Relationtohead", "dau"}, {"Ageforfemale", "3m"}, {"CalculatedBirthYear", Null}},
         {},
         {"dau|Forename|Ward|Ann| |3m|0|Bath|||Cousin|1881|SOM|7|$|C8"}},
        // Parish registers and banns.
        {"parish marriage before 1754 without a bride's name", "BA",
         {{"Groomsname", "John ward"}, {"Bridesname", ""}, {"VillageorTown", "Bath"}, {"GroomsFamilyref", "F1"}},
         {},
         {"Groom|Groomsname|WARD|John| | |0|Bath|F1||Cousin|1881|SOM|7|$|BA"}},
        {"baptism with mother and second witness", "PR",
         {{"Surname", "Ward"}, {"Forename", "John"}, {"VillageorTown", "Bath"}, {"MotherForename", " Mary"},
          {"Mothersurname", "Cole "}, {"MotherMaidenname", "Cole"}, {"MotherPersonalref", "P2"},
          {"Witness2name", "Mary Ann Jones"}, {"Witness2Familyref", "F5"}, {"DateofBirth", "3 Mar 1880"}},
         {},
         {"Baptism|Forename|Ward|John| | |1880|Bath|||Cousin|1881|SOM|7|$|PR",
          "Mother|MotherForename|Cole|Mary|Cole| |0|Bath||P2|Cousin|1881|SOM|7|$|PR",
          "Witness|Witness2name|JONES|Mary Ann| | |0|Bath|F5||Cousin|1881|SOM|7|$|PR"}},
        {"burial with a Null birth year and its relatives", "PY",
         {{"Surname", "Ward"}, {"Forename", "John"}, {"VillageorTown", "Bath"}, {"Age", "60"},
          {"CalculatedBirthYear", Null}, {"Fatherforename", "Thomas"}, {"Spouseforename", "Ann"},
          {"SpouseFamilyref", "F6"}},
         {},
         {"Burial|Forename|Ward|John| |60|0|Bath|||Cousin|1881|SOM|7|$|PY",
          "Father|FatherForename|Ward|Thomas| | |0|Bath|||Cousin|1881|SOM|7|$|PY",
          "Spouse|SpouseForename|Ward|Ann| | |0|Bath|F6||Cousin|1881|SOM|7|$|PY"}},
        {"banns: the bride carries her own relative", "PZ",
         {{"Surname", "Ward"}, {"Forename", "John"}, {"VillageorTown", "Bath"}, {"Surname1", "Cole"},
          {"Forename1", "Mary"}, {"Forename1Familyref", "F2"}, {"Relative1", "Aunt"}},
         {},
         {"Groom|Forename|Ward|John| | |0|Bath|||Cousin|1881|SOM|7|$|PZ",
          "Bride|Forename1|Cole|Mary| | |0|Bath|F2||Aunt|1881|SOM|7|$|PZ"}},
        {"parish marriage 1754 to 1837 with witnesses 1 and 3", "BB",
         {{"GroomSurname", "Ward"}, {"GroomForename", "John"}, {"BrideSurname", "Cole"}, {"BrideForename", "Mary"},
          {"Relative1", "Aunt"}, {"VillageorTown", "Bath"}, {"Witness1name", "Abel"}, {"Witness3name", "Ann Smith"}},
         {},
         {"Groom|Groom|Ward|John| | |0|Bath|||Cousin|1881|SOM|7|$|BB",
          "Bride|Bride|Cole|Mary| | |0|Bath|||Aunt|1881|SOM|7|$|BB",
          "Parish Marriage Witness|Witness1||Abel| | |0|Bath|||Cousin|1881|SOM|7|$|BB",
          "Parish Marriage Witness|Witness3|SMITH|Ann| | |0|Bath|||Cousin|1881|SOM|7|$|BB"}},
        // IGI and school admissions.
        {"IGI christening alone", "IG",
         {{"Surname", "Ward"}, {"Forename", "John"}, {"Type", "c"}, {"Townparish", "Bath"}},
         {},
         {"Christening|Forename|Ward|John| | |0|Bath|||Cousin|1881|SOM|7|$|IG"}},
        {"IGI marriage: parents of different surnames, and the spouse", "IG",
         {{"Surname", "Ward"}, {"Forename", "John"}, {"Type", "M"}, {"Townparish", "Bath"},
          {"Fathername", "Thomas Ward"}, {"Mothername", "Mary Cole"}, {"Spousename", "Ann Smith"}},
         {},
         {"Spouse|Forename|Ward|John| | |0|Bath|||Cousin|1881|SOM|7|$|IG",
          "Father|Father|WARD|Thomas| | |0|Bath|||Cousin|1881|SOM|7|$|IG",
          "Mother|Mother|WARD|Mary|COLE| |0|Bath|||Cousin|1881|SOM|7|$|IG",
          "Spouse|Spouse|SMITH|Ann| | |0|Bath|||Cousin|1881|SOM|7|$|IG"}},
        {"IGI mother of the father's surname has a blank maiden name", "IG",
         {{"Surname", "Ward"}, {"Forename", "John"}, {"Type", "C"}, {"Fathername", "Thomas Ward"},
          {"Mothername", "Mary  Ward "}},
         {},
         {"Christening|Forename|Ward|John| | |0||||Cousin|1881|SOM|7|$|IG",
          "Father|Father|WARD|Thomas| | |0||||Cousin|1881|SOM|7|$|IG",
          "Mother|Mother|WARD|Mary| | |0||||Cousin|1881|SOM|7|$|IG"}},
        {"IGI mother of one name beside a named father keeps her own empty surname and a blank maiden name", "IG",
         {{"Surname", "Ward"}, {"Forename", "John"}, {"Type", "B"}, {"Fathername", "Thomas Ward"},
          {"Mothername", "Mary"}},
         {},
         {"Spouse|Forename|Ward|John| | |0||||Cousin|1881|SOM|7|$|IG",
          "Father|Father|WARD|Thomas| | |0||||Cousin|1881|SOM|7|$|IG",
          "Mother|Mother||Mary| | |0||||Cousin|1881|SOM|7|$|IG"}},
        {"school admission with a parent", "WA",
         {{"Surname", "Ward"}, {"Forename", "John"}, {"VillageorTown", "Bath"}, {"Parentname", "Thomas Ward"}},
         {},
         {"Admission|Forename|Ward|John| | |0|Bath|||Cousin|1881|SOM|7|$|WA",
          "Parent|Parent|WARD|Thomas| | |0|Bath|||Cousin|1881|SOM|7|$|WA"}},
        // One entry each.
        {"probate before 1858", "PB",
         {{"Surname", "Wilkins"}, {"Forename", "Ann"}, {"Residence", "Leeds"}, {"Year", "1799"},
          {"Familyref", "F1"}},
         {},
         {"Testator|Forename|Wilkins|Ann| | |0|Leeds|F1||Cousin|1799|SOM|7|$|PB"}},
        {"probate from 1858: the testator only", "PC",
         {{"Surname", "Wilkins"}, {"Forename", "Ann"}, {"Residence", "Leeds"}},
         {},
         {"Testator|Forename|Wilkins|Ann| | |0|Leeds|||Cousin|1881|SOM|7|$|PC"}},
        {"service record: the document type is the source", "FH",
         {{"Surname", "Ward"}, {"Forename", "John"}, {"Place", "Aldershot"}, {"Typeofdocument", "Discharge"}},
         {},
         {"Serviceman|Forename|Ward|John| | |0|Aldershot|||Cousin|1881|SOM|7|Discharge|FH"}},
        {"tax record tagged Main", "TP",
         {{"Surname", "Ward"}, {"Forename", "John"}, {"Place", "Bath"}, {"NameofSource", "Hearth Tax"}},
         {},
         {"Resident|Main|Ward|John| | |0|Bath|||Cousin|1881|SOM|7|Hearth Tax|TP"}},
        {"directory", "TX",
         {{"Surname", "Ward"}, {"Forename", "John"}, {"Address", "1 High St"}},
         {},
         {"Listed|Forename|Ward|John| | |0|1 High St|||Cousin|1881|SOM|7|$|TX"}},
        {"GEDCOM entry", "GD",
         {{"Surname", "Ward"}, {"Forename", "John"}, {"Place", "Bath"}, {"Personalref", "I1"}},
         {},
         {"Entry|Main|Ward|John| | |0|Bath||I1|Cousin|1881|SOM|7|$|GD"}},
        {"a Null county is an empty one", "GD",
         {{"Surname", "Ward"}, {"Forename", "John"}, {"County", Null}},
         {},
         {"Entry|Main|Ward|John| | |0||||Cousin|1881||7|$|GD"}},
        // By name, from the old record.
        {"parish chest", "PT",
         {{"Parish", "Walcot"}, {"Typeofrecord", "Settlement"}},
         {{"Surname", "Wilkins"}, {"Forename", "Ann"}},
         {"?|Username|Wilkins|Ann| | |0|Walcot|||Cousin|1881|SOM|7|Settlement|PT"}},
        {"monumental inscription takes the old year", "MI",
         {{"VillageorTown", "Bath"}},
         {{"Surname", "O'Neill"}, {"Forename", Null}, {"Year", "1802"}},
         {"?|Username|O'Neill|| | |0|Bath|||Cousin|1802|SOM|7|$|MI"}},
        {"court record", "CT",
         {{"PlaceofCourt", "Wells"}, {"TypeofRecord", "Quarter Sessions"}},
         {{"Surname", Null}, {"Forename", "Ann"}},
         {"?|Username||Ann| | |0|Wells|||Cousin|1881|SOM|7|Quarter Sessions|CT"}},
        {"other publication", "TZ",
         {{"Yearofpublication", "1902"}, {"NameofSource", "Parish Magazine"}},
         {{"Surname", "Ward"}, {"Forename", " "}},
         {"?|Username|Ward| | | |0| |||Cousin|1902|SOM|7|Parish Magazine|TZ"}},
        {"picture subject", "JM",
         {{"Place", "Bath"}},
         {{"Surname", "Ward"}, {"Forename", "John"}},
         {"Subject|Username|Ward|John| | |0|Bath|||Cousin|1881|SOM|7|$|JM"}},
        {"by name, no names at all", "OR",
         {{"NameofSource", "Letters"}},
         {{"Surname", "  "}, {"Forename", Null}},
         {}},
        {"a record type without a builder", "SX", {{"Surname", "Ward"}, {"Forename", "John"}}, {}, {}},
    };
    return kCases;
}

// Each case empties MasterIndex first, so entries() holds only the entries of that case.
TEST_F(BuilderTest, EachRecordTypeGetsItsEntries) {
    for (const auto& c : cases()) {
        SCOPED_TRACE(c.name);
        auto db = dao::OpenDatabase(dataFolder() + QStringLiteral("Ruravar.mdb"));
        db->Execute(QStringLiteral("Delete * from MasterIndex"));
        // The shared values first; insert() then replaces any of them that the case gives, so the
        // probate case's Year 1799 overrides 1881.
        QVariantMap record = {{"Uniquekey", 7}, {"Year", "1881"}, {"County", "SOM"}, {"Relative", "Cousin"}};
        for (auto it = c.record.begin(); it != c.record.end(); ++it) record.insert(it.key(), it.value());
        EXPECT_NO_THROW(index(QString::fromLatin1(c.code), record, c.old));
        QStringList expected;
        for (const char* e : c.expected)
            expected << QString::fromUtf8(e).replace(QLatin1Char('$'), host.row.value("Description").toString());
        EXPECT_EQ(entries(), expected);
        // No builder shows a message for any case, including the type that has no builder.
        EXPECT_TRUE(dialogs().shown().empty());
    }
}

TEST_F(BuilderTest, ARecordIndexedAgainUpdatesItsEntriesInPlace) {
    const QVariantMap first = {{"Uniquekey", 9}, {"Surname", "Ward"}, {"Forename", "John"}, {"Year", "1881"},
                               {"MotherForename", "Mary"}, {"MotherMaidenname", "COLE"}};
    // The first pass writes a Birth entry and a Mother entry for Uniquekey 9.
    index(QStringLiteral("CX"), first);
    QVariantMap second = first;
    second.insert("Forename", "Jack");
    // With the maiden name empty the mother is left out this time, but her earlier entry must
    // stay, and the Birth entry must be updated in place rather than added again.
    second.insert("MotherMaidenname", "");
    index(QStringLiteral("CX"), second);
    const QStringList got = entries();
    ASSERT_EQ(got.size(), 2);
    EXPECT_TRUE(got[0].startsWith(QStringLiteral("Birth|Forename|Ward|Jack|")));
    // A secondary person left out this time keeps the entry an earlier run wrote.
    EXPECT_TRUE(got[1].startsWith(QStringLiteral("Mother|MotherMaidenName|Ward|Mary|COLE|")));
    // The principal with no names any more loses its entry.
    second.insert("Forename", "");
    // A surname of one blank counts as no name, the same as an empty one.
    second.insert("Surname", " ");
    index(QStringLiteral("CX"), second);
    // Only the principal's entry is removed; the Mother entry from the first pass remains.
    ASSERT_EQ(entries().size(), 1);
    EXPECT_TRUE(entries()[0].startsWith(QStringLiteral("Mother|")));
}

// A record type is one row: a made-up type registered with the type it is indexed as and the
// version-1 code it is copied from is copied from that code and indexed by that type's builder,
// under its own code and title.
TEST_F(BuilderTest, AMadeUpRecordTypeIsMigratedFromItsOneRow) {
    // QZ is registered to be indexed as TX and copied from version-1 code PM.
    core::registerRecordType({.code = QStringLiteral("QZ"), .window = QStringLiteral("frmGrid"),
                              .group = QStringLiteral("Published"), .caption = QStringLiteral("Parish Magazines"),
                              .indexedAs = QStringLiteral("TX"), .migratedFrom = QStringLiteral("PM")});
    EXPECT_EQ(migrate::Translate_code(QStringLiteral("QZ")), "PM");
    // The Control row is given in full, so the record goes to GenPublished.mdb's Directories table
    // and the row's Description becomes the Sourcetype.
    index(QStringLiteral("QZ"),
          {{"Uniquekey", 7}, {"Surname", "O'Brien"}, {"Forename", "Ann"}, {"Address", "High Street"}, {"Year", "1881"},
           {"County", "SOM"}, {"Relative", "Cousin"}},
          {},
          {{"Code", "QZ"}, {"Db", "GenPublished.mdb"}, {"Tb", "Directories"}, {"Description", "Parish Magazine"}});
    // The entry has the shape of the TX directory case, with Address as the place, but carries QZ
    // as its form code.
    EXPECT_EQ(entries(), QStringList{"Listed|Forename|O'Brien|Ann| | |0|High Street|||Cousin|1881|SOM|7|Parish Magazine|QZ"});
    EXPECT_TRUE(dialogs().shown().empty());
}

// A table that lacks a person's name field: that person is skipped, never written under the names
// of the person before.
TEST_F(BuilderTest, APersonWhoseNameCannotBeReadIsSkipped) {
    auto db = dao::OpenDatabase(dataFolder() + QStringLiteral("Gencivil.mdb"));
    // The table lacks Fathersname2 and both witness columns, but it has Father2Familyref, so the
    // second father has a reference but no name column.
    db->Execute(QStringLiteral(
        "CREATE TABLE Partial ([Uniquekey] LONG, [Surname] TEXT(50), [Forename] TEXT(50), [Year] TEXT(10), "
        "[County] TEXT(50), [Relative] TEXT(50), [Familyref] TEXT(50), [Personalref] TEXT(50), "
        "[Surname1] TEXT(50), [Forename1] TEXT(50), [Subdistrict] TEXT(50), [Age1] TEXT(12), [Age2] TEXT(12), "
        "[CalculatedBirthYear] SHORT, [CalculatedBirthYear1] SHORT, [Surname1Familyref] TEXT(50), "
        "[Surname1Personalref] TEXT(50), [Fathersname1] TEXT(100), [Father1Familyref] TEXT(50), "
        "[Father1Personalref] TEXT(50), [Father2Familyref] TEXT(50), [Father2Personalref] TEXT(50))"));
    index(QStringLiteral("CM"),
          {{"Uniquekey", 3}, {"Surname", "Ward"}, {"Forename", "John"}, {"Surname1", "Cole"}, {"Forename1", "Mary"},
           {"Fathersname1", "Thomas Ward"}, {"Father2Familyref", "F2"}},
          {}, {{"Tb", "Partial"}});
    // Groom, bride and the groom's father are written; the bride's father, whose name column is
    // missing, is left out rather than written with the names read for the person before him.
    const QStringList got = entries();
    ASSERT_EQ(got.size(), 3);
    EXPECT_TRUE(got[2].startsWith(QStringLiteral("Grooms father|Fathersname1|WARD|Thomas|")));
    EXPECT_TRUE(dialogs().shown().empty());
}

// A census table that lacks its place, age and birth-year fields: the person is still written, with
// an empty place, a blank age and birth year 0, as the main program's index check writes such a record.
TEST_F(BuilderTest, ACensusWhosePlaceCannotBeReadIsWrittenWithAnEmptyPlace) {
    auto db = dao::OpenDatabase(dataFolder() + QStringLiteral("Gencensus.mdb"));
    // Bare has no place, age or birth-year columns; Relationtohead is its only census-specific
    // column.
    db->Execute(QStringLiteral(
        "CREATE TABLE Bare ([Uniquekey] LONG, [Surname] TEXT(50), [Forename] TEXT(50), [Year] TEXT(10), "
        "[County] TEXT(50), [Relative] TEXT(50), [Familyref] TEXT(50), [Personalref] TEXT(50), [Relationtohead] TEXT(50))"));
    struct Case {
        const char* code;
        const char* expected;
    };
    // CP and C4 always write Occupant, while C5 takes the participant from Relationtohead, giving
    // Wife.
    const Case kCases[] = {{"CP", "Occupant|Forename|Ward|Ann| | |0||||Cousin|1851|SOM|4|$|CP"},
                           {"C4", "Occupant|Forename|Ward|Ann| | |0||||Cousin|1851|SOM|4|$|C4"},
                           {"C5", "Wife|Forename|Ward|Ann| | |0||||Cousin|1851|SOM|4|$|C5"}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.code);
        // Both tables are emptied each pass because every pass reuses Uniquekey 4.
        db->Execute(QStringLiteral("Delete * from Bare"));
        auto master = dao::OpenDatabase(dataFolder() + QStringLiteral("Ruravar.mdb"));
        master->Execute(QStringLiteral("Delete * from MasterIndex"));
        index(QString::fromLatin1(c.code),
              {{"Uniquekey", 4}, {"Surname", "Ward"}, {"Forename", "Ann"}, {"Year", "1851"}, {"County", "SOM"},
               {"Relative", "Cousin"}, {"Relationtohead", "Wife"}},
              {}, {{"Tb", "Bare"}});
        EXPECT_EQ(entries(), QStringList{QString::fromLatin1(c.expected).replace(QLatin1Char('$'),
                                                                                 host.row.value("Description").toString())});
        EXPECT_TRUE(dialogs().shown().empty());
    }
}

// ---------------------------------------------------------------------------------------------
// The writers

core::MasterEntry entry(const char* surname, const char* forename, const char* tag, std::int32_t key = 5) {
    // A master entry for Uniquekey 5 with the given names and tag; the optional text columns hold
    // one blank, not empty text.
    core::MasterEntry e;
    e.Familyref = e.Personalref = e.Maidenname = e.Age = e.Place = e.County = e.Relative = QStringLiteral(" ");
    e.Surname = QString::fromUtf8(surname);
    e.Forename = QString::fromUtf8(forename);
    e.Participant = QStringLiteral("Birth");
    e.Year = QStringLiteral("1881");
    e.Uniquekey = key;
    e.Tag = QString::fromUtf8(tag);
    e.Sourcetype = QStringLiteral("Births");
    e.Formcode = QStringLiteral("CX");
    return e;
}

TEST_F(BuilderTest, TheWriterAddsUpdatesAndDeletesByKeyAndTag) {
    struct Step {
        core::MasterEntry e;
        // The expected number of entries in the whole index after the step.
        int rows;                    // entries afterwards
        const char* firstSurname;    // of the entry of key 5 and tag Forename, "" when there is none
    };
    core::MasterEntry qualified = entry("Ward", "John", "Forename");
    // A year with letters and a five-digit year are both stored exactly as given, as the check of
    // the Year column inside the loop shows.
    qualified.Year = QStringLiteral("c.1850");
    core::MasterEntry fiveDigits = entry("Ward", "John", "Forename");
    fiveDigits.Year = QStringLiteral("18501");
    const Step steps[] = {
        {entry("Ward", "John", "Forename"), 1, "Ward"},
        {entry("O'Brien", "John", "Forename"), 1, "O'Brien"},        // found again: updated
        {entry("Ward", "", "Mother"), 2, "O'Brien"},                 // another tag: another entry
        {entry("Ward", "", "Forename", 6), 3, "O'Brien"},            // another key: another entry
        {qualified, 3, "Ward"},
        {fiveDigits, 3, "Ward"},
        {entry("", "", "Father"), 3, "Ward"},                        // no names, no entry: nothing
        {entry("  ", " ", "Forename"), 2, ""},                       // no names: the entry goes
    };
    // The steps run in order against one master, each building on the entries the steps before
    // left.
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        migrate::Write_migrated_entry(engine, steps[i].e);
        auto db = dao::OpenDatabase(dataFolder() + QStringLiteral("Ruravar.mdb"));
        // Reads back just the entry for key 5 and tag Forename, the pair the writer matches on.
        auto rs = db->OpenRecordset(QStringLiteral("SELECT * FROM MasterIndex WHERE Uniquekey = 5 AND Tag = 'Forename'"),
                                    dao::dbOpenSnapshot);
        EXPECT_EQ(entries().size(), steps[i].rows);
        EXPECT_EQ(rs->isEOF() ? QString() : rs->Fields(QStringLiteral("Surname")).Value().toString(),
                  QString::fromUtf8(steps[i].firstSurname));
        // The year is checked only when the step wrote to that same key and tag.
        if (!rs->isEOF() && steps[i].e.Uniquekey == 5 && steps[i].e.Tag == QLatin1String("Forename")) {
            EXPECT_EQ(rs->Fields(QStringLiteral("Year")).Value().toString(), steps[i].e.Year);
        }
    }
    EXPECT_TRUE(dialogs().shown().empty());
}

TEST_F(BuilderTest, AKeyFieldOfOneBlankIsRefusedAndAnEmptyOneStored) {
    // Each case is a tag, a form code and whether the entry is stored. A key field of one blank is
    // refused with a message, while an empty one is stored.
    const std::tuple<const char*, const char*, bool> kCases[] = {
        {" ", "CX", false}, {"Forename", " ", false}, {"", "CX", true}, {"Forename", "", true}};
    for (const auto& [tag, code, stored] : kCases) {
        SCOPED_TRACE(std::string(tag) + "/" + code);
        dialogs().clearShown();
        auto db = dao::OpenDatabase(dataFolder() + QStringLiteral("Ruravar.mdb"));
        db->Execute(QStringLiteral("Delete * from MasterIndex"));
        // Two answers are queued because both writers show the same error box for a refused entry.
        if (!stored) {
            dialogs().answerNext(ui::Answer::OK);
            dialogs().answerNext(ui::Answer::OK);
        }
        // Both the by-key and the by-name writer are tried with the same entry; in a stored case
        // the second finds the first's entry, so the count stays at 1.
        for (bool byName : {false, true}) {
            core::MasterEntry e = entry("Ward", "John", tag);
            e.Formcode = QString::fromLatin1(code);
            if (byName) migrate::Write_migrated_entry_by_name(engine, e);
            else migrate::Write_migrated_entry(engine, e);
        }
        EXPECT_EQ(entries().size(), stored ? 1 : 0);
        if (stored) {
            EXPECT_TRUE(dialogs().shown().empty());
        } else {
            ASSERT_EQ(dialogs().shown().size(), 2u);
            for (const auto& box : dialogs().shown()) {
                EXPECT_EQ(box.text, QStringLiteral("A key field is missing (Internal)"));
                EXPECT_EQ(box.title, QStringLiteral("Error writing Master Index"));
                EXPECT_EQ(box.icon, ui::Icon::Critical);
            }
        }
    }
}

TEST_F(BuilderTest, TheByNameWriterFindsAgainWhatItCut) {
    // A surname of 302 characters, longer than the 255 kept in the index.
    const QString longSurname = QStringLiteral("O'") + QString(300, QLatin1Char('x'));
    core::MasterEntry e = entry(longSurname.toUtf8().constData(), "Ann", "Username");
    e.Participant = QStringLiteral("?");
    e.Familyref = e.Personalref = QString();
    migrate::Write_migrated_entry_by_name(engine, e);
    // The second write must find the entry the first stored with its surname cut to 255, and
    // update it rather than add another.
    migrate::Write_migrated_entry_by_name(engine, e);   // the same record written twice
    QStringList got = entries();
    ASSERT_EQ(got.size(), 1);
    // Section 2 is the Surname column.
    EXPECT_EQ(got[0].section(QLatin1Char('|'), 2, 2), longSurname.left(255));

    core::MasterEntry otherYear = e;
    otherYear.Year = QStringLiteral("1882");
    migrate::Write_migrated_entry_by_name(engine, otherYear);
    core::MasterEntry otherRole = e;
    otherRole.Participant = QStringLiteral("Subject");
    migrate::Write_migrated_entry_by_name(engine, otherRole);
    core::MasterEntry newPlace = e;
    newPlace.Place = QStringLiteral("Bath");
    // The year and the participant each make a new entry, while a change of place alone updates
    // the existing one.
    migrate::Write_migrated_entry_by_name(engine, newPlace);   // the same six values: updated
    got = entries();
    ASSERT_EQ(got.size(), 3);
    // Section 7 is the Place column of the first entry written, changed in place.
    EXPECT_EQ(got[0].section(QLatin1Char('|'), 7, 7), QStringLiteral("Bath"));

    migrate::Write_migrated_entry_by_name(engine, entry(" ", "", "Username"));   // no names: nothing
    EXPECT_EQ(entries().size(), 3);
    EXPECT_TRUE(dialogs().shown().empty());
}

TEST_F(BuilderTest, AWriterErrorIsReportedAndTheEntryNotStored) {
    core::MasterEntry e = entry("Ward", "John", "Forename");
    // Too wide for its column, so the database rejects the update and the writer reports the
    // error.
    e.Formcode = QStringLiteral("TOOLONG");   // wider than its field
    dialogs().answerNext(ui::Answer::OK);
    migrate::Write_migrated_entry(engine, e);
    ASSERT_EQ(dialogs().shown().size(), 1u);
    EXPECT_EQ(dialogs().shown()[0].title, QStringLiteral("Error writing Master Index"));
    EXPECT_FALSE(dialogs().shown()[0].text.isEmpty());
    // The failed entry is not left half stored.
    EXPECT_TRUE(entries().isEmpty());
    // The recordset is usable afterwards.
    migrate::Write_migrated_entry(engine, entry("Ward", "John", "Forename"));
    EXPECT_EQ(entries().size(), 1);
}

TEST_F(BuilderTest, NothingIsWrittenOrShownOnceTheMasterIsClosed) {
    // TearDown closes the master again after this test.
    migrate::Close_master(engine);
    migrate::Write_migrated_entry(engine, entry("Ward", "John", "Forename"));
    migrate::Write_migrated_entry_by_name(engine, entry("Ward", "John", "Username"));
    // index() still opens its own record table, but the builders write no entries and show no
    // message once the master is closed.
    index(QStringLiteral("CX"), {{"Uniquekey", 1}, {"Surname", "Ward"}});
    EXPECT_TRUE(entries().isEmpty());
    EXPECT_TRUE(dialogs().shown().empty());
}

// ---------------------------------------------------------------------------------------------
// Birth years

TEST(CalcBirthyear, TakesTheUnitFromTheWordAfterTheNumber) {
    struct Case {
        const char* year;
        const char* age;
        int born;
    };
    // Months are divided by 12 and rounded half to even before being taken from the year: 18 gives
    // 1.5, rounded to 2 (1879); 30 gives 2.5, rounded to 2; 42 gives 3.5, rounded to 4 (1877); 6
    // gives 0.5, rounded to 0; "3m" gives 0.25, rounded to 0. Weeks, days and hours take nothing
    // off, and so does "Full age". Both values are trimmed of blanks. A year that is not a number,
    // an empty year or age, and an age larger than the year all give 0.
    const Case kCases[] = {
        {"1881", "34", 1847},        {"1881", "34 years", 1847},   {"1881", "18 months", 1879},
        {"1881", "30 months", 1879}, {"1881", "42 mths", 1877},    {"1881", "13 m", 1880},
        {"1881", "6 months", 1881},  {"1881", "3 weeks", 1881},    {"1881", "2 days", 1881},
        {"1881", "5 hrs", 1881},     {"1881", "5 hours", 1881},    {"1881", "Full age", 1881},
        {"1881", "2 yrs 6 mths", 1879},   // the months after the years do not make it an age in months
        {"1881", "34 widower", 1847},     // nor does a word that holds an M, W or D
        {"1881", "18m", 1879},            // a unit joined to its number
        {"1881", "3m", 1881},
        {" 1881 ", " 20 ", 1861},    {"c1881", "34", 0},           {"", "34", 0},
        {"1881", "", 0},             {"1881", "1900", 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(c.year) + " / " + c.age);
        // Both are plain QString variables because Calc_birthyear takes them as non-const
        // references.
        QString year = QString::fromLatin1(c.year), age = QString::fromLatin1(c.age);
        EXPECT_EQ(migrate::Calc_birthyear(year, age), c.born);
    }
    // A year of 40000 makes Calc_birthyear throw migrate::Overflow rather than return a birth
    // year.
    QString year = QStringLiteral("40000"), age = QStringLiteral("3");
    EXPECT_THROW(migrate::Calc_birthyear(year, age), migrate::Overflow);
}

}  // namespace
