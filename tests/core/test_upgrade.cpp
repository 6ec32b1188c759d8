// The database version upgrade: an older data folder made from a fresh one by taking away what
// the upgrade adds, brought up to the program's version at start-up.

#include "ModuleFixture.h"
#include "core/DatabaseUpgrade.h"
#include "core/TallosMod.h"
#include "core/frmMain.h"
#include "dao/Constants.h"
#include "dao/Database.h"
#include "dao/Field.h"
#include "dao/Recordset.h"
#include "dao/TableDef.h"
#include "dao/Workspace.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using test::Shown;

namespace {

// Every field the upgrade adds: file (spelt as the data folder has it), table, field, type, size.
struct Added {
    // Name of the database file, spelt as it is in the data folder; path() appends it to the data
    // folder as is.
    const char* file;
    const char* table;
    const char* field;
    // A dao type constant such as dao::dbText; the checks at start-up compare it with
    // Field::Type().
    int type;
    // The text width checked for dbText fields; for the other types it is not compared.
    long size;
    // makeOlder(v) removes the entry when this number is greater than v, and only the entries with
    // a version below the stored one stay in StatementTrace-style older folders; e.g.
    // makeOlder(236) removes the 237 and 250 entries.
    int version;   // the version number whose steps add it
};
// Grouped by version in rising order, 221 to 250; kAdded[0] is the first field and is in
// Ravudod.mdb, which the read-only test relies on.
constexpr Added kAdded[] = {
    {"Ravudod.mdb", "BirthCertificate", "Mothermaidenname", dao::dbText, 100, 221},
    {"Genresearch.mdb", "Library", "Shelfreference", dao::dbText, 50, 231},
    {"Deruzir.mdb", "ActivityLog", "Filereference", dao::dbText, 50, 231},
    {"Deruzir.mdb", "ActivityLog", "Pagereference", dao::dbText, 50, 231},
    {"Deruzir.mdb", "ActivityBook", "Filereference", dao::dbText, 50, 231},
    {"Deruzir.mdb", "ActivityBook", "Pagereference", dao::dbText, 50, 231},
    {"Gencensus.mdb", "1851", "Pieceno", dao::dbText, 10, 231},
    {"Gencensus.mdb", "1881", "Pieceno", dao::dbText, 10, 231},
    {"Ravudod.mdb", "MarriageCertificate", "Mother1Maidenname", dao::dbText, 50, 232},
    {"Ravudod.mdb", "MarriageCertificate", "Mother2Maidenname", dao::dbText, 50, 232},
    {"Genservice.mdb", "Wargraves", "Additionalinfo", dao::dbMemo, 0, 234},
    {"Genservice.mdb", "Wargraves", "Age", dao::dbText, 12, 234},
    {"Genservice.mdb", "Wargraves", "CalculatedBirthYear", dao::dbInteger, 2, 234},
    {"GenLicne.mdb", "Allegations", "CalculatedBirthYear", dao::dbInteger, 2, 236},
    {"GenLicne.mdb", "Allegations", "CalculatedBirthYear1", dao::dbInteger, 2, 236},
    {"GenLicne.mdb", "Bonds", "CalculatedBirthYear", dao::dbInteger, 2, 236},
    {"GenLicne.mdb", "Bonds", "CalculatedBirthYear1", dao::dbInteger, 2, 236},
    {"Ravudod.mdb", "BirthIndex", "Timeofevent", dao::dbText, 14, 237},
    {"Ravudod.mdb", "MarriageIndex", "Timeofevent", dao::dbText, 14, 237},
    {"Ravudod.mdb", "DeathIndex", "Timeofevent", dao::dbText, 14, 237},
    {"Ravudod.mdb", "MarriageCertificate", "Timeofevent", dao::dbText, 14, 237},
    {"Ravudod.mdb", "BirthCertificate", "Timeofevent", dao::dbText, 14, 237},
    {"Ravudod.mdb", "DeathCertificate", "Timeofevent", dao::dbText, 14, 237},
    {"Zavudedud.mdb", "Baptism", "Fathername", dao::dbText, 100, 250},
    {"Zavudedud.mdb", "Baptism", "Fathersurname", dao::dbText, 50, 250},
    {"Zavudedud.mdb", "Baptism", "Mothername", dao::dbText, 100, 250},
    {"Zavudedud.mdb", "Baptism", "Mothersurname", dao::dbText, 50, 250},
    {"Zavudedud.mdb", "Burials", "Fathername", dao::dbText, 100, 250},
    {"Zavudedud.mdb", "Burials", "Mothersurname", dao::dbText, 50, 250},
    {"Zavudedud.mdb", "Burials", "Spousename", dao::dbText, 100, 250},
    {"Zavudedud.mdb", "Burials", "Spousesurname", dao::dbText, 50, 250},
};

class UpgradeTest : public test::ModuleFixture {
protected:
    // Plain concatenation, so dataFolder() has to end with a path separator for the file name to
    // land inside it.
    QString path(const char* file) { return dataFolder() + QString::fromLatin1(file); }

    // Takes the data folder back to the stored version: the fields of later versions removed,
    // the "NB" row gone when 239 is later, and the version row holding version (none for 217).
    void makeOlder(int version) {
        // Each entry is deleted with its own open of its database, so one file is opened as many
        // times as it has later fields.
        for (const Added& a : kAdded) {
            if (a.version <= version) continue;
            auto db = dao::OpenDatabase(path(a.file));
            db->TableDefs(a.table).Fields().Delete(a.field);
        }
        // The BirthDate change has no kAdded entry; older folders before 240 get zero-length
        // strings switched off, which the first test then expects the upgrade to switch back on.
        if (240 > version) {
            auto db = dao::OpenDatabase(path("GenIGI.mdb"));
            db->TableDefs("VRINACHRBRTH").Fields("BirthDate").setAllowZeroLength(false);
        }
        auto master = dao::OpenDatabase(path("Ruravar.mdb"));
        // NB is a row the 239 steps add; a folder stored before 239 must not have it, or the
        // checks of the NB row would pass without the upgrade.
        if (239 > version) master->Execute("Delete * from Control where Code = 'NB'");
        // 217 stands for a folder with no ZZ row at all, so the upgrade has no stored version to
        // read.
        if (version == 217)
            master->Execute("Delete * from Control where Code = 'ZZ'");
        else
            master->Execute("Update Control set Tb = ? where Code = 'ZZ'", {core::Str(version)});
    }
    bool hasField(const Added& a) {
        auto db = dao::OpenDatabase(path(a.file));
        return db->TableDefs(a.table).Fields().contains(a.field);
    }
    QStringList controlRows(const QString& code, const QString& field) {
        auto db = dao::OpenDatabase(path("Ruravar.mdb"));
        // The code is bound as a parameter, not spliced into the SQL; a snapshot is enough because
        // the rows are only read.
        auto rs = db->OpenRecordset("Select * from Control where Code = ?", {code}, dao::dbOpenSnapshot);
        QStringList values;
        // One value per matching row, so a duplicated row shows as two entries and fails the
        // single-item comparisons.
        for (; !rs->isEOF(); rs->MoveNext()) values << rs->Fields(field).Value().toString();
        return values;
    }
    // The main window started on the data folder, as the program starts it.
    std::unique_ptr<core::frmMain> start() {
        auto w = std::make_unique<core::frmMain>(mod());
        // A fixed screen size so the form's layout does not depend on the machine running the
        // tests.
        w->screenSize = [] { return QSize(1280, 1024); };
        // Replaced with a no-op so that if the form asks to exit, the test process carries on.
        w->exitProgram = [] {};
        // EXPECT rather than ASSERT because the function returns a value; a failed load is
        // reported and the window is still returned.
        EXPECT_TRUE(w->Form_Load());
        return w;
    }
};

}  // namespace

TEST_F(UpgradeTest, AFolderWithoutVersionRowGetsEveryAdditionOnceAtStartUp) {
    // With no ZZ row and every field removed, every step from the first has to run.
    makeOlder(217);
    for (const Added& a : kAdded) ASSERT_FALSE(hasField(a)) << a.field;
    // The second start runs on the folder the first one upgraded: it must show no dialog and leave
    // every field as it is, so the steps can be run again without harm.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        auto w = start();
        EXPECT_TRUE(dialogs().shown().empty());
        w.reset();
        // The master opened by start() is closed before its files are opened directly here and
        // before the next start opens it again.
        mod().Close_master();
        for (const Added& a : kAdded) {
            SCOPED_TRACE(std::string(a.table) + "." + a.field);
            auto db = dao::OpenDatabase(path(a.file));
            dao::Field& f = db->TableDefs(a.table).Fields(a.field);
            EXPECT_EQ(f.Type(), a.type);
            // Only text fields have a declared width to compare; memo and integer sizes are not
            // checked.
            if (a.type == dao::dbText) { EXPECT_EQ(f.Size(), a.size); }
            if (a.type != dao::dbInteger) { EXPECT_TRUE(f.AllowZeroLength()); }
        }
        auto igi = dao::OpenDatabase(path("GenIGI.mdb"));
        EXPECT_TRUE(igi->TableDefs("VRINACHRBRTH").Fields("BirthDate").AllowZeroLength());
        // The version is stored as text with a leading space, as core::Str writes it.
        EXPECT_EQ(controlRows("ZZ", "Tb"), QStringList{" 280"});
        EXPECT_EQ(controlRows("ZZ", "Db"), QStringList{"ZZ"});
        EXPECT_EQ(controlRows("NB", "Db"), QStringList{"RazERI.mdb"});
        EXPECT_EQ(controlRows("NB", "Detailreport"), QStringList{"NBNBIdt.rpt"});
    }
}

TEST_F(UpgradeTest, StepsRunFromTheStoredVersionOn) {
    struct Case {
        int stored;
        bool ranSteps;
        int firstAdded;   // fields of this version and later are added again
    };
    // With Program_version 280: stored 237 is older, so the 237 and 250 fields come back; stored
    // 280 is current, so nothing runs; stored 300 is newer, yet the steps run, add nothing and
    // write " 280" back.
    constexpr Case kCases[] = {{237, true, 237}, {280, false, 999}, {300, true, 999}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.stored);
        // Each case gets a folder of its own, V237/, V280/ and V300/, and both the working
        // directory and Data_folder are pointed at it.
        makeDataFolder(file(QString("V%1/").arg(c.stored)));
        QDir::setCurrent(file(QString("V%1/").arg(c.stored)));
        mod().Data_folder = file(QString("V%1/").arg(c.stored));
        // Everything removed, with only the stored version telling where to start.
        for (const Added& a : kAdded) {
            auto db = dao::OpenDatabase(mod().Data_folder + a.file);
            db->TableDefs(a.table).Fields().Delete(a.field);
        }
        {
            auto master = dao::OpenDatabase(mod().Data_folder + "Ruravar.mdb");
            master->Execute("Update Control set Tb = ? where Code = 'ZZ'", {core::Str(c.stored)});
        }
        mod().Program_version = 280;
        ASSERT_TRUE(mod().Open_master());
        // Called directly, without the main window, so the report's fields can be checked; the
        // master has to be open first.
        const core::UpgradeReport report = core::upgradeDataFolder(mod());
        mod().Close_master();
        EXPECT_EQ(report.storedVersion, c.stored);
        EXPECT_EQ(report.ranSteps, c.ranSteps);
        EXPECT_EQ(report.versionWritten, c.ranSteps);
        EXPECT_TRUE(report.failures.empty());
        for (const Added& a : kAdded) {
            SCOPED_TRACE(a.field);
            auto db = dao::OpenDatabase(mod().Data_folder + a.file);
            // firstAdded 999 is above every kAdded version, so for those cases no field may be
            // present.
            EXPECT_EQ(db->TableDefs(a.table).Fields().contains(a.field), a.version >= c.firstAdded);
        }
        auto master = dao::OpenDatabase(mod().Data_folder + "Ruravar.mdb");
        auto rs = master->OpenRecordset("Select Tb from Control where Code = 'ZZ'", dao::dbOpenSnapshot);
        EXPECT_EQ(rs->Fields("Tb").Value().toString(), " 280");
    }
}

TEST_F(UpgradeTest, AReadOnlyDatabaseKeepsTheOldVersionAndIsNamedThenUpgradesWhenWritable) {
    makeOlder(217);
    // Read-only for the owner and group, so writing the fields of GenLicne.mdb fails while the
    // other files can still be changed.
    QFile::setPermissions(path("GenLicne.mdb"), QFile::ReadOwner | QFile::ReadGroup);
    // Queues the answer for the failure box, so the start-up does not wait on it.
    dialogs().answerNext(ui::Answer::OK);
    {
        auto w = start();
        mod().Close_master();
    }
    ASSERT_EQ(dialogs().shown().size(), 1u);
    const auto box = dialogs().shown()[0];
    EXPECT_EQ(box.title, "Update Failure");
    EXPECT_EQ(box.icon, ui::Icon::Critical);
    // The database file name, two spaces and the error number the write gave.
    EXPECT_TRUE(box.text.contains("GenLicne.mdb:  3051 ")) << box.text.toStdString();
    EXPECT_FALSE(box.text.contains("Ravudod")) << box.text.toStdString();
    // The ZZ row stays missing, so the next start reads no stored version and runs every step
    // again.
    EXPECT_TRUE(controlRows("ZZ", "Tb").isEmpty());
    // The other databases were upgraded all the same.
    EXPECT_TRUE(hasField(kAdded[0]));

    QFile::setPermissions(path("GenLicne.mdb"), QFile::ReadOwner | QFile::WriteOwner);
    // Clears the record of the first box, so the check below sees only what the second start
    // shows.
    dialogs().clearShown();
    {
        auto w = start();
        mod().Close_master();
    }
    EXPECT_TRUE(dialogs().shown().empty());
    EXPECT_EQ(controlRows("ZZ", "Tb"), QStringList{" 280"});
    // The rerun from the start also adds the GenLicne fields that failed before, with no failure
    // box.
    for (const Added& a : kAdded) EXPECT_TRUE(hasField(a)) << a.field;
}

TEST_F(UpgradeTest, FilesSpeltWithOtherCapitalsAreFound) {
    // The steps spell the file RavUdod.mdb and ZavUdedud.mdb; the folder has other capitals.
    makeOlder(236);
    // makeOlder(236) leaves the 237 fields of Ravudod.mdb to be added, and the file now has only
    // capitals.
    ASSERT_TRUE(QFile::rename(path("Ravudod.mdb"), dataFolder() + "RAVUDOD.MDB"));
    mod().Data_folder = dataFolder();
    mod().Program_version = 280;
    ASSERT_TRUE(mod().Open_master());
    const core::UpgradeReport report = core::upgradeDataFolder(mod());
    mod().Close_master();
    EXPECT_TRUE(report.failures.empty());
    EXPECT_TRUE(report.versionWritten);
    auto db = dao::OpenDatabase(dataFolder() + "RAVUDOD.MDB");
    EXPECT_TRUE(db->TableDefs("DeathIndex").Fields().contains("Timeofevent"));
    // The field went into the existing file; no second file was created under the steps' spelling.
    EXPECT_FALSE(QFile::exists(dataFolder() + "RavUdod.mdb"));
}
