// The master index that whole migration runs build.

#include "MigrateFixture.h"

#include "core/MasterIndex.h"
#include "core/TallosMod.h"
#include "dao/Recordset.h"

#include <QPushButton>
#include <QTest>

namespace {

using test::MigrateTest;

class IndexRun : public MigrateTest {
protected:
    void SetUp() override {
        MigrateTest::SetUp();
        oldControl(QList<QStringList>{{"CM", "Civil1.mdb", "MarrCert", "Marriage Certificates"},
                                      {"PY", "Parish1.mdb", "Burials", "Burials"},
                                      {"PT", "Parish1.mdb", "Chest", "Parish chest"}});
        oldTable(QStringLiteral("Civil1.mdb"), QStringLiteral("MarrCert"),
                 QStringLiteral("[Uniquekey] LONG, [Year] TEXT(10), [County] TEXT(50), [Subdistrict] TEXT(100), "
                                "[Surname] TEXT(50), [Forename] TEXT(50), [Age1] TEXT(12), [Surname1] TEXT(50), "
                                "[Forename1] TEXT(50), [Age2] TEXT(12), [Fathersname1] TEXT(100), "
                                "[Fathersname2] TEXT(100), [Witness1] TEXT(100), [Witness2] TEXT(100)"),
                 QList<QVariantList>{{1, "1881", "SOM", "Walcot", "Ward", "John", "24", "Cole", "Mary", QVariant(),
                                      "Thomas Ward deceased", "Henry Cole", "Abel Smith", ""}});
        oldTable(QStringLiteral("Parish1.mdb"), QStringLiteral("Burials"),
                 QStringLiteral("[Uniquekey] LONG, [Year] TEXT(10), [County] TEXT(50), [VillageorTown] TEXT(100), "
                                "[Surname] TEXT(50), [Forename] TEXT(50), [Age] TEXT(12), [Fatherforename] TEXT(50)"),
                 QList<QVariantList>{{2, "1850", "SOM", "Bath", "Ward", "Ann", "2 yrs 6 mths", "Thomas"},
                                     {3, "1851", "SOM", "Bath", "Ward", "Abel", QVariant(), ""}});
        oldTable(QStringLiteral("Parish1.mdb"), QStringLiteral("Chest"),
                 QStringLiteral("[Uniquekey] LONG, [Year] TEXT(10), [County] TEXT(50), [Parish] TEXT(100), "
                                "[TypeofRecord] TEXT(100), [Surname] TEXT(50), [Forename] TEXT(50)"),
                 QList<QVariantList>{{4, "1790", "SOM", "Walcot", "Settlement", "O'Neill", QVariant()}});
    }

    void run() {
        auto w = window();
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cmdMIGRATE")), Qt::LeftButton);
    }

    // The master index as rows of field to value, in the order written.
    QList<QVariantMap> index() { return newRows(QStringLiteral("Ruravar.mdb"), QStringLiteral("MasterIndex"), QStringLiteral("rowid")); }

    static core::MasterEntry entryOf(const QVariantMap& row) {
        core::MasterEntry e;
        auto t = [&](const char* f) { return row.value(QString::fromLatin1(f)).toString(); };
        e.Familyref = t("Familyref");
        e.Personalref = t("Personalref");
        e.Surname = t("Surname");
        e.Forename = t("Forename");
        e.Maidenname = t("Maidenname");
        e.Participant = t("Participant");
        e.Year = t("Year");
        e.Place = t("Place");
        e.County = t("County");
        e.Relative = t("Relative");
        e.CalculatedBirthYear = row.value("CalculatedBirthYear").toInt();
        e.Age = t("Age");
        e.Uniquekey = row.value("Uniquekey").toInt();
        e.Tag = t("Tag");
        e.Sourcetype = t("Sourcetype");
        e.Formcode = t("Formcode");
        return e;
    }
};

TEST_F(IndexRun, EveryCopiedRecordEntersTheNewMasterIndex) {
    dialogs().answerNext(ui::Answer::OK);
    run();
    ASSERT_EQ(dialogs().shown().size(), 1u);
    EXPECT_EQ(dialogs().shown()[0].text, QStringLiteral("Migration Utility has Finished"));

    const QString cm = QStringLiteral("Marriage Certificate England/Wales");
    // Participant, Tag, Surname, Forename, Age, CalculatedBirthYear, Place, Year, Uniquekey, Sourcetype, Formcode.
    const QStringList expected = {
        "Groom|Forename|Ward|John|24|1857|Walcot|1881|1|" + cm + "|CM",
        "Bride|Forename1|Cole|Mary||0|Walcot|1881|1|" + cm + "|CM",
        "Grooms father (Deceased)|Fathersname1|WARD|Thomas| |0|Walcot|1881|1|" + cm + "|CM",
        "Brides father|Fathersname2|COLE|Henry| |0|Walcot|1881|1|" + cm + "|CM",
        "Marriage Witness|Witness1|SMITH|Abel| |0|Walcot|1881|1|" + cm + "|CM",
        // The burial's birth year is worked out from its own age; no age gives 0.
        "Burial|Forename|Ward|Ann|2 yrs 6 mths|1848|Bath|1850|2|Burial|PY",
        "Father|FatherForename|Ward|Thomas| |0|Bath|1850|2|Burial|PY",
        "Burial|Forename|Ward|Abel||0|Bath|1851|3|Burial|PY",
        // By name, from the old record: a Null forename is an empty one.
        "?|Username|O'Neill|| |0|Walcot|1790|4|Settlement|PT",
    };
    QStringList got;
    for (const auto& row : index()) {
        QStringList v;
        for (const char* f : {"Participant", "Tag", "Surname", "Forename", "Age", "CalculatedBirthYear", "Place", "Year",
                              "Uniquekey", "Sourcetype", "Formcode"})
            v << row.value(QString::fromLatin1(f)).toString();
        got << v.join(QLatin1Char('|'));
    }
    EXPECT_EQ(got, expected);
}

// The main program's writers, given the same values, find every migrated entry again and store it
// as it stands, but for the year, which the main program keeps to its last four characters.
// Which persons and values the main program's own feeds give the same records is compared in
// test_builders_vs_check.cpp.
TEST_F(IndexRun, TheMainProgramsWritersUpdateTheMigratedEntriesInPlace) {
    dialogs().answerNext(ui::Answer::OK);
    run();
    const QList<QVariantMap> migrated = index();
    ASSERT_EQ(migrated.size(), 9);

    core::TallosMod mod;
    mod.Data_folder = dataFolder();
    ASSERT_TRUE(mod.Open_master());
    for (const auto& row : migrated) {
        core::MasterEntry e = entryOf(row);
        if (e.Tag == QLatin1String("Username")) core::Write_master_entry_by_name(mod, e);
        else core::Write_master_entry(mod, e);
    }
    mod.Close_master();
    const QList<QVariantMap> rewritten = index();
    ASSERT_EQ(rewritten.size(), migrated.size());
    for (qsizetype i = 0; i < migrated.size(); ++i) {
        SCOPED_TRACE(migrated[i].value("Tag").toString().toStdString());
        QVariantMap expected = migrated[i];
        expected.insert("Year", core::Master_year(expected.value("Year").toString()));
        if (migrated[i].value("Tag") == QVariant("Username")) expected.insert("Year", migrated[i].value("Year"));
        EXPECT_EQ(rewritten[i], expected);
    }
    EXPECT_TRUE(dialogs().shown().size() == 1u);
}

TEST_F(IndexRun, AMasterIndexThatCannotBeOpenedStopsIndexingWithOneMessage) {
    dao::OpenDatabase(dataFolder() + QStringLiteral("Ruravar.mdb"))->Execute(QStringLiteral("DROP TABLE MasterIndex"));
    dialogs().answerNext(ui::Answer::OK);   // the run's error box
    dialogs().answerNext(ui::Answer::OK);   // finished
    run();
    const auto boxes = dialogs().shown();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].title, QStringLiteral("An import error has occurred."));
    EXPECT_EQ(boxes[1].text, QStringLiteral("Migration Utility has Finished\r\n\r\nThe Master Index was not built."));
    // The records themselves were copied.
    EXPECT_EQ(newRows(QStringLiteral("Zavudedud.mdb"), QStringLiteral("Burials")).size(), 2);
}

TEST_F(IndexRun, AMissingNewMasterFileIsToldOnceAndTheRunGoesOn) {
    auto w = window();   // the window holds the new set's Control table open
    QFile::rename(dataFolder() + QStringLiteral("Ruravar.mdb"), dataFolder() + QStringLiteral("Moved.mdb"));
    dialogs().answerNext(ui::Answer::OK);
    dialogs().answerNext(ui::Answer::OK);
    w->cmdMIGRATE_Click();
    const auto boxes = dialogs().shown();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].title, QStringLiteral("Error writing Master Index"));
    EXPECT_EQ(boxes[0].icon, ui::Icon::Critical);
    EXPECT_TRUE(boxes[0].text.contains(QStringLiteral("Ruravar.mdb"))) << boxes[0].text.toStdString();
    EXPECT_EQ(boxes[1].text, QStringLiteral("Migration Utility has Finished\r\n\r\nThe Master Index was not built."));
    EXPECT_EQ(newRows(QStringLiteral("Zavudedud.mdb"), QStringLiteral("Burials")).size(), 2);
}

}  // namespace
