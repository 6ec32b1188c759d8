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
    const char* code;
    QVariantMap record;   // besides Uniquekey 7, Year 1881, County SOM, Relative Cousin
    // Where the two differ by design: "Tag: migration values / check values", or "Tag: only
    // migration" / "Tag: only check".
    QStringList differences;
};

TEST_F(BuildersVsCheckTest, TheSameRecordGetsTheSameEntries) {
    // Records as each program leaves them stored: a census record with its census year and birth
    // year, a death with the birth year its age gives (the check's save rules would set both).
    const std::vector<Case> cases = {
        // The births index's main program gives the child the record's year as birth year; the
        // migration gives 0.
        {"CX",
         {{"Surname", "Ward"}, {"Forename", "John"}, {"RegistrationDistrict", "Bath"}, {"MotherForename", "Mary"},
          {"MotherMaidenname", "COLE"}, {"MotherFamilyref", "F2"}},
         {"Forename: Birth|Ward|John| | |0|Bath|||Cousin|1881|SOM|7|Birth Index England/Wales|CX"
          " / Birth|Ward|John| | |1881|Bath|||Cousin|1881|SOM|7|Birth Index England/Wales|CX"}},
        {"CY",
         {{"Surname", "O'Brien"}, {"Forename", "John"}, {"RegistrationDistrict", "Bath"}, {"SpouseSurname", "COLE"},
          {"SpouseForename", "Mary"}},
         {}},
        {"CZ",
         {{"Surname", "Ward"}, {"Forename", "John"}, {"RegistrationDistrict", "Bath"}, {"Age", "34"},
          {"CalculatedBirthYear", 1847}},
         {}},
        // The census place: the parish for the migration, the city, town or village for the main program.
        {"C5",
         {{"Surname", "Ward"}, {"Forename", "Ann"}, {"Parish", "Walcot"}, {"CityTownorVillage", "Bath"},
          {"Relationtohead", "Wife"}, {"Ageforfemale", "30"}, {"Year", "1851"}, {"CalculatedBirthYear", 1821}},
         {"Forename: Wife|Ward|Ann| |30|1821|Walcot|||Cousin|1851|SOM|7|Census 1851|C5"
          " / Wife|Ward|Ann| |30|1821|Bath|||Cousin|1851|SOM|7|Census 1851|C5"}},
        // A baptism's mother: the migration takes the child's surname, the main program her own
        // surname column (empty here).
        {"PR",
         {{"Surname", "Ward"}, {"Forename", "John"}, {"VillageorTown", "Bath"}, {"MotherForename", "Mary"},
          {"MotherMaidenname", "Cole"}, {"Witness2name", "Mary Ann Jones"}},
         {"MotherForename: Mother|Ward|Mary|Cole| |0|Bath|||Cousin|1881|SOM|7|Baptism|PR"
          " / Mother||Mary|Cole| |0|Bath|||Cousin|1881|SOM|7|Baptism|PR"}},
        // The IGI: the main program's role list and source text against the migration's two roles
        // and the plain description.
        {"IG",
         {{"Surname", "Dean"}, {"Forename", "Abel"}, {"Type", "C"}, {"Townparish", "Wells"},
          {"Fathername", "John Dean"}, {"Mothername", "Sarah Cole"}},
         {"Father: Father|DEAN|John| | |0|Wells|||Cousin|1881|SOM|7|IGI|IG"
          " / Father|DEAN|John| | |0|Wells|||Cousin|1881|SOM|7|IGI Christening|IG",
          "Forename: Christening|Dean|Abel| | |0|Wells|||Cousin|1881|SOM|7|IGI|IG"
          " / Child|Dean|Abel| | |0|Wells|||Cousin|1881|SOM|7|IGI Christening|IG",
          "Mother: Mother|DEAN|Sarah|COLE| |0|Wells|||Cousin|1881|SOM|7|IGI|IG"
          " / Mother|DEAN|Sarah|COLE| |0|Wells|||Cousin|1881|SOM|7|IGI Christening|IG"}},
        {"WA", {{"Surname", "Ward"}, {"Forename", "John"}, {"VillageorTown", "Bath"}, {"Parentname", "Ann Ward"}}, {}},
        // Probate: the migration indexes the testator alone, the main program the executors too.
        {"PC",
         {{"Surname", "Ward"}, {"Forename", "John"}, {"Residence", "Bath"}, {"Executor1", "Abel Smith"}},
         {"Executor1: only check"}},
        {"TP", {{"Surname", "Ward"}, {"Forename", "John"}, {"Place", "Bath"}, {"NameofSource", "Directory"}}, {}},
        {"GD", {{"Surname", "Ward"}, {"Forename", "John"}, {"Place", "Bath"}}, {}},
    };
    for (const Case& c : cases) {
        const QString code = QString::fromLatin1(c.code);
        SCOPED_TRACE(c.code);
        QVariantMap record = {{"Uniquekey", 7}, {"Year", "1881"}, {"County", "SOM"}, {"Relative", "Cousin"}};
        for (auto it = c.record.begin(); it != c.record.end(); ++it) record.insert(it.key(), it.value());
        clearIndex();
        index(code, record);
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
