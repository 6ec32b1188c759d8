// The master-index writers: add, update, delete by key and tag, hand-made entries, whole records.

#include "ModuleFixture.h"
#include "core/MasterIndex.h"
#include "core/TallosMod.h"
#include "dao/DaoError.h"
#include "dao/Database.h"
#include "dao/Recordset.h"

#include <gtest/gtest.h>

using namespace core;

namespace {

class MasterIndexTest : public test::OpenModuleFixture {
protected:

    static MasterEntry entry(const QString& forename, const QString& surname, std::int32_t key = 1001,
                             const QString& tag = "Forename") {
        return test::birthEntry(forename, surname, key, tag);
    }

    // Every entry of a key, as "Forename Surname/Tag/Year", in table order.
    QStringList entriesOf(std::int32_t key) {
        QStringList out;
        // Each call opens a fresh snapshot, so it sees every write made since the last call. The
        // key is an integer, so it goes into the SQL without quoting.
        auto rs = mod().dbMaster->OpenRecordset(QStringLiteral("Select * from MasterIndex where Uniquekey = %1").arg(key),
                                                dao::dbOpenSnapshot);
        // Each row becomes "Forename Surname/Tag/Year", for example "Mary BAKER/Forename/1881", so
        // a test can compare all the entries of a key with one list.
        for (; !rs->isEOF(); rs->MoveNext())
            out << rs->Fields("Forename").Value().toString() + ' ' + rs->Fields("Surname").Value().toString() + '/' +
                       rs->Fields("Tag").Value().toString() + '/' + rs->Fields("Year").Value().toString();
        return out;
    }
};

}  // namespace

// Writing the same key and tag twice replaces the entry rather than adding one. Blank names then
// delete it, and a second delete that finds nothing still shows no box.
TEST_F(MasterIndexTest, AddUpdateDeleteAndNothingByKeyAndTag) {
    auto e = entry("Mary", "BAKER");
    Write_master_entry(mod(), e);
    EXPECT_EQ(entriesOf(1001), QStringList{"Mary BAKER/Forename/1881"});
    e = entry("Mary Ann", "BAKER");
    Write_master_entry(mod(), e);
    EXPECT_EQ(entriesOf(1001), QStringList{"Mary Ann BAKER/Forename/1881"});
    e = entry(" ", " ");
    Write_master_entry(mod(), e);
    EXPECT_TRUE(entriesOf(1001).isEmpty());
    Write_master_entry(mod(), e);
    EXPECT_TRUE(entriesOf(1001).isEmpty());
    EXPECT_TRUE(dialogs().shown().empty());
}

// Only names of blanks (or nothing) say that the person is gone; a tab or a line end is something
// typed and is written like any other name.
TEST_F(MasterIndexTest, OnlyBlankNamesDeleteTheEntry) {
    struct Case {
        const char* forename;
        const char* surname;
        bool deletes;
    };
    // Only spaces or empty strings count as blank. Any tab, carriage return or line feed makes the
    // name something typed, even next to spaces.
    const Case cases[] = {
        {" ", " ", true},   {"", "", true},       {"   ", "", true},    {"\t", " ", false},
        {" ", "\n", false}, {"\r\n", "\t", false}, {"\t ", " \t", false},
    };
    // Every entry is there before the first is deleted.
    const std::int32_t first = 301;
    // Seeds one Forename entry on each key from 301 up to 307, one key per case. Each case then
    // starts from exactly one entry, whatever earlier cases did.
    for (std::int32_t key = first; key < first + static_cast<std::int32_t>(std::size(cases)); ++key) {
        auto e = entry("Mary", "BAKER", key);
        Write_master_entry(mod(), e);
    }
    std::int32_t key = first;
    for (const Case& c : cases) {
        // The brackets make leading, trailing and whitespace-only names visible in a failure
        // message.
        SCOPED_TRACE(QString("[%1] [%2]").arg(c.forename, c.surname).toStdString());
        ASSERT_EQ(entriesOf(key).size(), 1);
        auto e = entry(c.forename, c.surname, key);
        Write_master_entry(mod(), e);
        EXPECT_EQ(entriesOf(key).isEmpty(), c.deletes);
        if (!c.deletes) {
            // A kept name is stored as typed. For example, "\t" and " " read back as "\t
            // /Forename/1881".
            EXPECT_EQ(entriesOf(key), QStringList{QString(c.forename) + ' ' + c.surname + "/Forename/1881"});
        }

        // Typed by hand: blank names write nothing, any other name is written.
        auto byName = entry(c.forename, c.surname, key, "Username");
        Write_master_entry_by_name(mod(), byName);
        EXPECT_EQ(entriesOf(key).size(), c.deletes ? 0 : 2);
        ++key;
    }
    EXPECT_TRUE(dialogs().shown().empty());
}

// The second Fathersname write replaces the first despite the apostrophe. Writing D'ARCY by name
// twice leaves one Username entry, so the second write found the first. A blank Fathersname write
// then removes only that tag.
TEST_F(MasterIndexTest, NamesWithApostrophesAreFoundLikeAnyOther) {
    auto e = entry("Patrick", "O'BRIEN", 7, "Fathersname");
    Write_master_entry(mod(), e);
    e = entry("Patrick James", "O'BRIEN", 7, "Fathersname");
    Write_master_entry(mod(), e);
    EXPECT_EQ(entriesOf(7), QStringList{"Patrick James O'BRIEN/Fathersname/1881"});
    auto byName = entry("Aoife", "D'ARCY", 7, "Username");
    Write_master_entry_by_name(mod(), byName);
    Write_master_entry_by_name(mod(), byName);
    EXPECT_EQ(entriesOf(7).size(), 2);
    e = entry(" ", " ", 7, "Fathersname");
    Write_master_entry(mod(), e);
    EXPECT_EQ(entriesOf(7), QStringList{"Aoife D'ARCY/Username/1881"});
}

// Write_master_entry rewrites e.Year in place, and the table gets the same value. For example,
// "c.1850" becomes "1850", a date "12/03/1881" becomes "1881", and "1850?", empty or blank become
// "?".
TEST_F(MasterIndexTest, YearIsNormalisedAndHandedBack) {
    struct Case {
        const char* typed;
        const char* stored;
    };
    const Case cases[] = {{"c.1850", "1850"}, {"1850?", "?"}, {"", "?"}, {" ", "?"}, {"12/03/1881", "1881"}, {"1881", "1881"}};
    // The key is pre-incremented, so the first case writes key 101.
    std::int32_t key = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        auto e = entry("John", "SMITH", ++key);
        e.Year = c.typed;
        Write_master_entry(mod(), e);
        EXPECT_EQ(e.Year, c.stored);
        EXPECT_EQ(entriesOf(key), QStringList{QStringLiteral("John SMITH/Forename/") + c.stored});
    }
}

// A blank Tag or Formcode makes each writer show one critical box and write nothing. That is why
// an OK answer is queued before each of the two writes.
TEST_F(MasterIndexTest, MissingKeyFieldIsRefused) {
    for (const char* which : {"Tag", "Formcode"}) {
        SCOPED_TRACE(which);
        dialogs().clearShown();
        auto e = entry("John", "SMITH", 55);
        (QString(which) == "Tag" ? e.Tag : e.Formcode) = " ";
        dialogs().answerNext(ui::Answer::OK);
        Write_master_entry(mod(), e);
        dialogs().answerNext(ui::Answer::OK);
        Write_master_entry_by_name(mod(), e);
        ASSERT_EQ(dialogs().shown().size(), 2u);
        for (const auto& box : dialogs().shown()) {
            EXPECT_EQ(box.text, "A key field is missing (Internal)");
            EXPECT_EQ(box.title, "Error writing Master Index");
            EXPECT_EQ(box.icon, ui::Icon::Critical);
        }
        EXPECT_TRUE(entriesOf(55).isEmpty());
    }
}

// The by-name writer keeps "c.1850" as typed, unlike the record writer. Two different names give
// two entries, and a blank by-name write deletes nothing.
TEST_F(MasterIndexTest, HandMadeEntriesKeepTheirYearAndNeverDelete) {
    auto a = entry("John", "SMITH", 9, "Username");
    a.Year = "c.1850";
    Write_master_entry_by_name(mod(), a);
    auto b = entry("Jane", "SMITH", 9, "Username");
    Write_master_entry_by_name(mod(), b);
    auto blank = entry(" ", " ", 9, "Username");
    Write_master_entry_by_name(mod(), blank);
    EXPECT_EQ(entriesOf(9), (QStringList{"John SMITH/Username/c.1850", "Jane SMITH/Username/1881"}));
}

// Three tagged entries plus one hand-made entry on key 77 make 4. Deleting by key removes all 4
// whatever their tag, and key 78 keeps its one entry.
TEST_F(MasterIndexTest, DeletingARecordRemovesEveryEntry) {
    for (const char* tag : {"Forename", "Mother", "Father"}) {
        auto e = entry("X", "Y", 77, tag);
        Write_master_entry(mod(), e);
    }
    auto hand = entry("Hand", "MADE", 77, "Username");
    Write_master_entry_by_name(mod(), hand);
    auto other = entry("Keep", "ME", 78);
    Write_master_entry(mod(), other);
    ASSERT_EQ(entriesOf(77).size(), 4);
    Delete_master_entries(mod(), 77);
    EXPECT_TRUE(entriesOf(77).isEmpty());
    EXPECT_EQ(entriesOf(78).size(), 1);
}

// A 300-character surname fails in the engine. One box is shown and nothing is stored for key 88.
TEST_F(MasterIndexTest, ValueTooLongIsReportedAndNotSaved) {
    auto e = entry("John", QString(300, 'S'), 88);
    dialogs().answerNext(ui::Answer::OK);
    Write_master_entry(mod(), e);
    ASSERT_EQ(dialogs().shown().size(), 1u);
    EXPECT_EQ(dialogs().shown()[0].title, "Error writing Master Index");
    EXPECT_TRUE(entriesOf(88).isEmpty());
    // The writer is ready for the next entry.
    auto next = entry("John", "SMITH", 88);
    // A normal write on the same key then succeeds, so the failed edit left no pending state
    // behind.
    Write_master_entry(mod(), next);
    EXPECT_EQ(entriesOf(88).size(), 1);
}

// By-name matching ignores capitals, including É/é, Ó/ó, Ü/ü and Ł/ł. Accented and plain letters
// are different names, so "Élise" and "Elise" give two entries.
TEST_F(MasterIndexTest, HandMadeEntriesAreFoundWhateverTheCapitalsButNotAcrossAccents) {
    struct Case {
        const char* forename;
        const char* surname;
        const char* typedForename;   // the same person typed again
        const char* typedSurname;
        int entries;                 // 1: the second writing found the first; 2: a different name
    };
    const Case cases[] = {
        {"Élise", "ÉVRARD", "élise", "évrard", 1}, {"Élise", "ÉVRARD", "Elise", "EVRARD", 2},
        {"Óscar", "Ó BRIAIN", "óscar", "ó briain", 1}, {"Jürgen", "STRAUß", "JÜRGEN", "strauß", 1},
        {"Łucja", "ŁOŚ", "łucja", "łoś", 1},       {"Lucja", "LOS", "łucja", "łoś", 2},
        {"Patrick", "O'BRIEN", "patrick", "o'brien", 1}, {"John", "SMITH", "john", "Smith", 1},
    };
    std::int32_t key = 500;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typedSurname);
        ++key;
        auto first = entry(QString::fromUtf8(c.forename), QString::fromUtf8(c.surname), key, "Username");
        Write_master_entry_by_name(mod(), first);
        auto again = entry(QString::fromUtf8(c.typedForename), QString::fromUtf8(c.typedSurname), key, "Username");
        // The new year marks the second write. The contains check then shows that the matched
        // entry was rewritten with the newly typed capitals and year, not left as first written.
        again.Year = "1890";
        Write_master_entry_by_name(mod(), again);
        const QStringList found = entriesOf(key);
        ASSERT_EQ(found.size(), c.entries) << found.join(", ").toStdString();
        EXPECT_TRUE(found.contains(QString::fromUtf8(c.typedForename) + ' ' + QString::fromUtf8(c.typedSurname) + "/Username/1890"));
    }
    // The record writer finds its entry by key and tag however the tag is spelt.
    auto e = entry("Élise", "ÉVRARD", 600, "Forename");
    Write_master_entry(mod(), e);
    // The tag "FORENAME" matches the stored "Forename" entry, which is replaced, and the stored
    // tag takes the new spelling.
    e = entry("Élise Marie", "ÉVRARD", 600, "FORENAME");
    Write_master_entry(mod(), e);
    EXPECT_EQ(entriesOf(600), QStringList{"Élise Marie ÉVRARD/FORENAME/1881"});
    EXPECT_TRUE(dialogs().shown().empty());
}

// The writer sets the sixteen fields wherever a recordset has them, one recordset after another;
// a recordset without one of them is refused with the engine's error and its edit dropped.
TEST_F(MasterIndexTest, StoringSetsEachFieldWhereverTheRecordsetHasIt) {
    struct Case {
        const char* source;
        int error;   // 0: stored
    };
    // The sources are the table itself, an explicit list of all sixteen fields, a four-field
    // selection that the test expects to fail with engine error 3265, and an ordered selection of
    // every field.
    const Case cases[] = {
        {"MasterIndex", 0},
        {"Select Uniquekey, Tag, Formcode, Sourcetype, Relative, County, Place, CalculatedBirthYear, Year, "
         "Participant, Age, Maidenname, Forename, Surname, Personalref, Familyref from MasterIndex", 0},
        {"Select Surname, Forename, Uniquekey, Tag from MasterIndex", 3265},
        {"Select * from MasterIndex order by Surname", 0},
    };
    std::int32_t key = 900;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        ++key;
        // A dynaset is opened so that AddNew can start an edit before Store_master_entry fills it.
        auto rs = mod().dbMaster->OpenRecordset(QString::fromLatin1(c.source), dao::dbOpenDynaset);
        MasterEntry e = entry("Ann", "COOK", key);
        e.Familyref = QStringLiteral("F%1").arg(key);
        e.County = QStringLiteral("KEN");
        e.CalculatedBirthYear = 1850;
        rs->AddNew();
        int error = 0;
        try {
            Store_master_entry(*rs, e);
        } catch (const dao::DaoError& failure) {
            error = failure.number;
        }
        EXPECT_EQ(error, c.error);
        // Whether the store succeeded or failed, the recordset must leave edit mode. A failed
        // store cancels its pending add.
        EXPECT_EQ(rs->EditMode(), dao::dbEditNone);
        const QStringList stored =
            [&] {
                QStringList out;
                // A separate snapshot reads back Familyref, County and CalculatedBirthYear, to
                // show that fields beyond the names reached the table.
                auto check = mod().dbMaster->OpenRecordset(
                    QStringLiteral("Select * from MasterIndex where Uniquekey = %1").arg(key), dao::dbOpenSnapshot);
                for (; !check->isEOF(); check->MoveNext())
                    out << check->Fields("Forename").Value().toString() + ' ' + check->Fields("Surname").Value().toString() + '/' +
                               check->Fields("Familyref").Value().toString() + '/' + check->Fields("County").Value().toString() + '/' +
                               check->Fields("CalculatedBirthYear").Value().toString() + '/' + check->Fields("Tag").Value().toString();
                return out;
            }();
        // On failure nothing with this key is stored. On success the one row carries every value
        // set above.
        if (c.error) EXPECT_TRUE(stored.isEmpty());
        else EXPECT_EQ(stored, QStringList{QStringLiteral("Ann COOK/F%1/KEN/1850/Forename").arg(key)});
    }
}
