// The migration's master-index builders beside the main program's index check: the same stored
// record, indexed once by the migration and once by the general record window's check (without
// record validation), gives the same entries except where the two programs differ by design.

#include "BuilderFixture.h"

#include "core/TallosMod.h"
#include "records/frmGrid.h"

#include <QAction>

#include <map>

namespace {

using test::BuilderTest;

// Tag -> every value of the entry, in a fixed order.
using Entries = std::map<QString, QString>;

class BuildersVsCheckTest : public BuilderTest {
protected:
    Entries entriesByTag() {
        auto db = dao::OpenDatabase(dataFolder() + QStringLiteral("Ruravar.mdb"));
        auto rs = db->OpenRecordset(QStringLiteral("MasterIndex"), dao::dbOpenSnapshot);
        Entries out;
        const char* order[] = {"Participant", "Surname", "Forename", "Maidenname", "Age", "CalculatedBirthYear",
                               "Place", "Familyref", "Personalref", "Relative", "Year", "County", "Uniquekey",
                               "Sourcetype", "Formcode"};
        for (; !rs->isEOF(); rs->MoveNext()) {
            QStringList values;
            for (const char* f : order) values << rs->Fields(QLatin1String(f)).Value().toString();
            out[rs->Fields("Tag").Value().toString()] = values.join(QLatin1Char('|'));
        }
        return out;
    }
    void clearIndex() {
        auto db = dao::OpenDatabase(dataFolder() + QStringLiteral("Ruravar.mdb"));
        db->Execute(QStringLiteral("DELETE FROM MasterIndex"));
    }
    // The index check of the window of that code over its one record, without record validation.
    void checkIndex(const QString& code) {
        core::TallosMod mod;
        mod.Data_folder = dataFolder();
        ASSERT_TRUE(mod.Open_master());
        mod.Open_settings();
        ASSERT_TRUE(mod.Find_control_row(code));
        records::frmGrid window(mod);
        window.setAttribute(Qt::WA_DeleteOnClose, false);
        window.show();
        window.Form_Activate();
        window.findChild<QAction*>(QStringLiteral("menindexwithout"))->setChecked(true);
        window.Check_index();
        window.close();
    }
};

struct Case {
    const char* what;
    const char* code;
    QVariantMap record;   // besides Uniquekey 7, Year 1881, County SOM, Relative Cousin
    QVariantMap old;      // the version-1 record, read by the by-name builders
    // Where the two differ by design: "Tag: migration values / check values", or "Tag: only
    // migration" / "Tag: only check".
    QStringList differences;
};

// The certificate types that a migration also indexes (birth and marriage certificates, the
// 1754-1837 marriages with the witnesses that only the migration names) have no index check in
// this window and are not compared here.
TEST_F(BuildersVsCheckTest, TheSameRecordGetsTheSameEntries) {
    // Records as each program leaves them stored: a census record with its census year and birth
    // year, a deaths index with the birth year its age gives (the check's save rules would set
    // both), a marriages index and a births index with the names that the copy's fix-ups split.
    const std::vector<Case> cases = {
        // The child of a births index has the record's year as birth year in both.
        {"births index", "CX",
         {{"Surname", "Ward"}, {"Forename", "John"}, {"RegistrationDistrict", "Bath"}, {"MotherForename", "Mary"},
          {"MotherMaidenname", "COLE"}, {"MotherFamilyref", "F2"}},
         {},
         {}},
        {"marriages index, spouse of two names", "CY",
         {{"Surname", "O'Brien"}, {"Forename", "John"}, {"RegistrationDistrict", "Bath"}, {"SpouseSurname", "COLE"},
          {"SpouseForename", "Mary"}},
         {},
         {}},
        // A spouse of one name, which the copy's split leaves as a forename alone: the migration aid
        // writes the spouse only when the surname is filled, the window whenever either name is.
        {"marriages index, spouse of one name", "CY",
         {{"Surname", "Ward"}, {"Forename", "John"}, {"RegistrationDistrict", "Bath"}, {"SpouseSurname", ""},
          {"SpouseForename", "Cole"}},
         {},
         {"SpouseSurname: only check"}},
        {"deaths index", "CZ",
         {{"Surname", "Ward"}, {"Forename", "John"}, {"RegistrationDistrict", "Bath"}, {"Age", "34"},
          {"CalculatedBirthYear", 1847}},
         {},
         {}},
        // The census place is the city, town or village in both (for every census from 1841 on).
        {"census from 1851", "C5",
         {{"Surname", "Ward"}, {"Forename", "Ann"}, {"Parish", "Walcot"}, {"CityTownorVillage", "Bath"},
          {"Relationtohead", "Wife"}, {"Ageforfemale", "30"}, {"Year", "1851"}, {"CalculatedBirthYear", 1821}},
         {},
         {}},
        // A baptism: in both the child's birth year is the year of the date of birth, and each parent
        // is indexed under the parent's own surname column (empty in a copied record).
        {"baptism", "PR",
         {{"Surname", "Ward"}, {"Forename", "John"}, {"VillageorTown", "Bath"}, {"DateofBirth", "3 Mar 1880"},
          {"FatherForename", "Thomas"}, {"MotherForename", "Mary"}, {"MotherMaidenname", "Cole"},
          {"Witness2name", "Mary Ann Jones"}},
         {},
         {}},
        {"baptism, parents with surnames of their own", "PR",
         {{"Surname", "Ward"}, {"Forename", "John"}, {"VillageorTown", "Bath"}, {"FatherForename", "Thomas "},
          {"Fathersurname", " Ward"}, {"MotherForename", "Mary"}, {"Mothersurname", "Ward"}, {"MotherMaidenname", "Cole"}},
         {},
         {}},
        // A burial without dates: the migration aid gives the relatives the deceased's surname, the
        // window their own surname columns; the copy works the birth year out from the year and the
        // age, the window's save rules from the dates of death and burial (none here, so 0).
        {"burial", "PY",
         {{"Surname", "Ward"}, {"Forename", "Ann"}, {"VillageorTown", "Bath"}, {"Age", "34"},
          {"CalculatedBirthYear", 1847}, {"FatherForename", "Thomas"}},
         {},
         {"FatherForename: Father|Ward|Thomas| | |0|Bath|||Cousin|1881|SOM|7|Burial|PY"
          " / Father||Thomas| | |0|Bath|||Cousin|1881|SOM|7|Burial|PY",
          "Forename: Burial|Ward|Ann| |34|1847|Bath|||Cousin|1881|SOM|7|Burial|PY"
          " / Burial|Ward|Ann| |34|0|Bath|||Cousin|1881|SOM|7|Burial|PY"}},
        // The IGI source text and the principal's role differ by design: the migration aid writes
        // the title alone and "Christening" or "Spouse", the window the title with the kind of
        // record and the role of the kind ("Child" for a christening). A mother without a maiden
        // name of her own: a blank from the migration aid, as for every other person it writes (an
        // empty text could be refused by the index and lose her entry); the window writes none.
        {"IGI christening, parents of two surnames", "IG",
         {{"Surname", "Dean"}, {"Forename", "Abel"}, {"Type", "C"}, {"Townparish", "Wells"},
          {"Fathername", "John Dean"}, {"Mothername", "Sarah Cole"}},
         {},
         {"Father: Father|DEAN|John| | |0|Wells|||Cousin|1881|SOM|7|IGI|IG"
          " / Father|DEAN|John| | |0|Wells|||Cousin|1881|SOM|7|IGI Christening|IG",
          "Forename: Christening|Dean|Abel| | |0|Wells|||Cousin|1881|SOM|7|IGI|IG"
          " / Child|Dean|Abel| | |0|Wells|||Cousin|1881|SOM|7|IGI Christening|IG",
          "Mother: Mother|DEAN|Sarah|COLE| |0|Wells|||Cousin|1881|SOM|7|IGI|IG"
          " / Mother|DEAN|Sarah|COLE| |0|Wells|||Cousin|1881|SOM|7|IGI Christening|IG"}},
        {"IGI marriage, parents of one surname, and the spouse", "IG",
         {{"Surname", "Dean"}, {"Forename", "Abel"}, {"Type", "M"}, {"Townparish", "Wells"},
          {"Fathername", "John Dean"}, {"Mothername", "Sarah Dean"}, {"Spousename", "Ann Hill"}},
         {},
         {"Father: Father|DEAN|John| | |0|Wells|||Cousin|1881|SOM|7|IGI|IG"
          " / Father|DEAN|John| | |0|Wells|||Cousin|1881|SOM|7|IGI Marriage|IG",
          "Forename: Spouse|Dean|Abel| | |0|Wells|||Cousin|1881|SOM|7|IGI|IG"
          " / Spouse|Dean|Abel| | |0|Wells|||Cousin|1881|SOM|7|IGI Marriage|IG",
          "Mother: Mother|DEAN|Sarah| | |0|Wells|||Cousin|1881|SOM|7|IGI|IG"
          " / Mother|DEAN|Sarah|| |0|Wells|||Cousin|1881|SOM|7|IGI Marriage|IG",
          "Spouse: Spouse|HILL|Ann| | |0|Wells|||Cousin|1881|SOM|7|IGI|IG"
          " / Spouse|HILL|Ann| | |0|Wells|||Cousin|1881|SOM|7|IGI Marriage|IG"}},
        {"school admission", "WA",
         {{"Surname", "Ward"}, {"Forename", "John"}, {"VillageorTown", "Bath"}, {"Parentname", "Ann Ward"}},
         {},
         {}},
        // Probate from 1858, by design: the migration aid indexes the testator alone, the window the
        // executors too (which the first index check of a migrated record adds).
        {"probate", "PC",
         {{"Surname", "Ward"}, {"Forename", "John"}, {"Residence", "Bath"}, {"Executor1", "Abel Smith"}},
         {},
         {"Executor1: only check"}},
        {"tax record", "TP",
         {{"Surname", "Ward"}, {"Forename", "John"}, {"Place", "Bath"}, {"NameofSource", "Directory"}},
         {},
         {}},
        {"GEDCOM entry", "GD", {{"Surname", "Ward"}, {"Forename", "John"}, {"Place", "Bath"}}, {}, {}},
        // A type the window indexes only by hand: the migration aid writes the by-name entry of the
        // old record, the window's check writes nothing.
        {"parish chest", "PT",
         {{"Parish", "Walcot"}, {"Typeofrecord", "Settlement"}},
         {{"Surname", "O'Neill"}, {"Forename", "Ann"}},
         {"Username: only migration"}},
    };
    for (const Case& c : cases) {
        const QString code = QString::fromLatin1(c.code);
        SCOPED_TRACE(c.what);
        QVariantMap record = {{"Uniquekey", 7}, {"Year", "1881"}, {"County", "SOM"}, {"Relative", "Cousin"}};
        for (auto it = c.record.begin(); it != c.record.end(); ++it) record.insert(it.key(), it.value());
        clearIndex();
        index(code, record, c.old);
        const Entries migrated = entriesByTag();
        engine.rsNew.reset();
        clearIndex();
        checkIndex(code);
        const Entries checked = entriesByTag();
        ASSERT_FALSE(migrated.empty());

        QStringList differences;
        std::map<QString, int> tags;
        for (const auto& [tag, values] : migrated) tags[tag] |= 1;
        for (const auto& [tag, values] : checked) tags[tag] |= 2;
        for (const auto& [tag, where] : tags) {
            if (where == 1) differences << tag + QStringLiteral(": only migration");
            else if (where == 2) differences << tag + QStringLiteral(": only check");
            else if (migrated.at(tag) != checked.at(tag))
                differences << tag + QStringLiteral(": ") + migrated.at(tag) + QStringLiteral(" / ") + checked.at(tag);
        }
        EXPECT_EQ(differences, c.differences);
        engine.dbNew->Execute(QStringLiteral("DELETE FROM [") + host.row.value("Tb").toString() + QLatin1Char(']'));
    }
}

}  // namespace
