// The record rules with no grid: over a record of named fields held in memory, and over a plain
// recordset row, the same calls give what the record window's grid gets.

#include "DaoFixture.h"

#include "core/cby.h"
#include "dao/Constants.h"
#include "dao/Recordset.h"
#include "records/rules/CellButtons.h"
#include "records/rules/FeedTable.h"
#include "records/rules/RecordRules.h"
#include "records/rules/RecordsetFields.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

namespace {

namespace rules = records::rules;

// A record held in memory: each field its type and value, its text the value's text. A field it
// lacks throws, as a grid column or a recordset field does.
class MemoryRecord final : public rules::NamedFields {
public:
    // An empty record: every lookup except hasField throws until typed adds a field, so
    // MemoryRecord{}.typed(...) builds a record holding only the fields a case needs.
    MemoryRecord() = default;
    // Each pair becomes a dbText field holding the given text; a name given twice keeps the later
    // value, since the map entry is assigned over.
    MemoryRecord(std::initializer_list<std::pair<const char*, QString>> texts) {
        for (const auto& [name, text] : texts) m_fields[QString::fromLatin1(name)] = {dao::dbText, text};
    }
    // Adds or replaces one field with an explicit type, and returns *this so the call can be
    // chained on a temporary inside a case list. With no value given the QVariant is null, whose
    // text reads as an empty string.
    MemoryRecord& typed(const char* name, int type, const QVariant& value = {}) {
        m_fields[QString::fromLatin1(name)] = {type, value};
        return *this;
    }
    // Counts the setText calls that changed a field's text, plus every setValue call;
    // NothingToDoWritesNothing expects it to stay 0 when the rules find nothing to change.
    int writes = 0;

    // The only member that answers for a missing name without throwing, so the rules can test for
    // an optional field before touching it.
    bool hasField(const QString& name) const override { return m_fields.contains(name); }
    // Text is the stored value's toString: a dbLong field holding 1850 reads "1850", and a null
    // value reads "".
    QString text(const QString& name) const override { return field(name).value.toString(); }
    void setText(const QString& name, const QString& text) override {
        // Equal text is no write: it returns before the counter moves. The comparison is on text,
        // so a field holding the int 30 given "30" is left as an int and not counted.
        if (this->text(name) == text) return;
        // field() throws std::out_of_range for a missing name before anything is changed or
        // counted.
        field(name).value = text;
        ++writes;
    }
    int fieldType(const QString& name) const override { return field(name).type; }
    QVariant value(const QString& name) const override { return field(name).value; }
    // Unlike setText, this writes and counts even when the new value equals the old.
    void setValue(const QString& name, const QVariant& value) override {
        field(name).value = value;
        ++writes;
    }

private:
    // A field's type defaults to dbText, the type the initializer-list constructor gives every
    // field.
    struct Field {
        int type = dao::dbText;
        QVariant value;
    };
    // The single lookup that all the accessors share; a missing name throws std::out_of_range
    // carrying that name, and ANameRuleWhosePartIsMissingThrowsAfterTheNameIsWritten expects that
    // exception type.
    const Field& field(const QString& name) const {
        const auto it = m_fields.find(name);
        if (it == m_fields.end()) throw std::out_of_range(name.toStdString());
        return it->second;
    }
    // The non-const overload reuses the const lookup and its throw; the const_cast removes only
    // the const that std::as_const added to this non-const object.
    Field& field(const QString& name) { return const_cast<Field&>(std::as_const(*this).field(name)); }
    std::map<QString, Field> m_fields;
};

// Name options with both flags set, passed to each rule call below whose expected names come out
// with the surname in capitals.
const core::NameOptions kCapitals{true, true};

}  // namespace

// Each case runs afterCellEdit on one field under one form code and checks only the fields listed
// in its expected texts. In the IGI case the FMS text "Thomas smith/ann" yields the father "Thomas
// SMITH" and the mother "ann SMITH", and the spouse's name is emptied.
TEST(RecordRules, CellRulesOverFieldsInMemory) {
    core::cby dates;
    struct Case {
        const char* what;
        const char* code;
        const char* field;
        MemoryRecord record;
        std::vector<std::pair<const char*, const char*>> expected;
    };
    std::vector<Case> cases = {
        {"a whole name split into its parts", "C5", "Fullname",
         {{"Fullname", "john henry smith"}, {"Forename", ""}, {"Surname", ""}},
         {{"Fullname", "John Henry SMITH"}, {"Forename", "John Henry"}, {"Surname", "SMITH"}}},
        {"a spouse's name split only where the record has the parts", "IG", "Spousename",
         {{"Spousename", "ann lee"}}, {{"Spousename", "Ann LEE"}}},
        {"a forename capitalised and the record's surname with it", "C5", "Forename",
         {{"Forename", "mary ann"}, {"Surname", "o'brien"}}, {{"Forename", "Mary Ann"}, {"Surname", "O'BRIEN"}}},
        {"the father's surname is the record's", "PR", "Fathersurname",
         {{"Fathersurname", "x"}, {"Surname", "cox"}}, {{"Fathersurname", "COX"}}},
        {"a fixed choice", "C5", "Sex", {{"Sex", "g"}}, {{"Sex", "Female"}}},
        {"an unknown inside-or-outside is emptied", "MI", "Insideoroutside", {{"Insideoroutside", "x"}},
         {{"Insideoroutside", ""}}},
        {"a county in capitals", "PR", "County", {{"County", "kent"}}, {{"County", "KENT"}}},
        {"IGI relatives from FMS by relationship", "IG", "Type",
         {{"Type", "C"}, {"MFHW", "M"}, {"FMS", "Thomas smith/ann"}, {"Fathername", ""}, {"Mothername", ""},
          {"Spousename", "old"}},
         {{"Fathername", "Thomas SMITH"}, {"Mothername", "ann SMITH"}, {"Spousename", ""}}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The record context is built from the form code, the name options and the shared date
        // object; keepHeldNames keeps its default here.
        rules::afterCellEdit(c.record, QString::fromLatin1(c.field), {QString::fromLatin1(c.code), kCapitals, dates}, false);
        for (const auto& [field, text] : c.expected) EXPECT_EQ(c.record.text(QString::fromLatin1(field)), text) << field;
    }
}

// beforeCellUpdate runs on the typed text before it is stored: " j " becomes "2", an unknown
// quarter "x" stays, setting the male age empties the female age, and a Yes/No field's "y" or "no"
// becomes True or False.
TEST(RecordRules, TypedTextBeforeItIsStored) {
    struct Case {
        const char* field;
        MemoryRecord record;
        std::vector<std::pair<const char*, const char*>> expected;
    };
    std::vector<Case> cases = {
        {"Quarter", {{"Quarter", " j "}}, {{"Quarter", "2"}}},
        {"Quarter", {{"Quarter", "x"}}, {{"Quarter", "x"}}},
        {"Ageformale", {{"Ageformale", "30 "}, {"Ageforfemale", "31"}}, {{"Ageformale", "30"}, {"Ageforfemale", ""}}},
        // The other age field missing: that step is skipped, the trim stands.
        {"Ageforfemale", {{"Ageforfemale", " 31"}}, {{"Ageforfemale", "31"}}},
        {"Done", MemoryRecord{}.typed("Done", dao::dbBoolean, "y"), {{"Done", "True"}}},
        {"Done", MemoryRecord{}.typed("Done", dao::dbBoolean, "no"), {{"Done", "False"}}},
        // Not a Yes/No field: the text stays.
        {"Done", {{"Done", "y"}}, {{"Done", "y"}}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.field);
        rules::beforeCellUpdate(c.record, QString::fromLatin1(c.field));
        for (const auto& [field, text] : c.expected) EXPECT_EQ(c.record.text(QString::fromLatin1(field)), text) << field;
    }
}

// A dbInteger field under code C0 stores a number, not text: "Yes" gives 1, while "n" and "" give
// 0. The check is on value(), so the stored QVariant must be an int.
TEST(RecordRules, AYesNoNumberFieldStoresOneOrZero) {
    core::cby dates;
    for (const auto& [typed, stored] : std::vector<std::pair<const char*, int>>{{"Yes", 1}, {"n", 0}, {"", 0}}) {
        MemoryRecord record;
        record.typed("Read", dao::dbInteger, QString::fromLatin1(typed));
        // Empty name options: only the Yes/No conversion is under test.
        rules::afterCellEdit(record, QStringLiteral("Read"), {QStringLiteral("C0"), {}, dates}, false);
        EXPECT_EQ(record.value(QStringLiteral("Read")), QVariant(stored)) << typed;
    }
}

// The record lacks Forename, so the rule throws. The whole name has already been rewritten, and
// Surname is still empty, which shows the parts are written after the whole name and are cut short
// by the throw.
TEST(RecordRules, ANameRuleWhosePartIsMissingThrowsAfterTheNameIsWritten) {
    core::cby dates;
    MemoryRecord record{{"Fullname", "john smith"}, {"Surname", ""}};
    EXPECT_THROW(rules::afterCellEdit(record, QStringLiteral("Fullname"), {QStringLiteral("C5"), kCapitals, dates}, false),
                 std::out_of_range);
    EXPECT_EQ(record.text(QStringLiteral("Fullname")), "John SMITH");
    EXPECT_EQ(record.text(QStringLiteral("Surname")), "");
}

// The names are already in the form the rule gives them, and setText skips equal text, so the
// count of writes stays 0.
TEST(RecordRules, NothingToDoWritesNothing) {
    core::cby dates;
    MemoryRecord record{{"Fullname", "John SMITH"}, {"Forename", "John"}, {"Surname", "SMITH"}};
    rules::afterCellEdit(record, QStringLiteral("Fullname"), {QStringLiteral("C5"), kCapitals, dates}, false);
    EXPECT_EQ(record.writes, 0);
}

// A stored record checked again keeps the names it holds apart: its whole name is rewritten, but a
// surname of several words is not cut at its last word and moved into the forename. A record
// without a surname still gets one from its whole name; typing a whole name always splits it.
TEST(RecordRules, ACheckedRecordKeepsTheNamesItHoldsApart) {
    // With keepHeldNames set, a stored record keeps the forename and surname it holds, even where
    // they differ from a fresh split of its whole name. A surname of just " " counts as no
    // surname, so that record is split as if typed.
    core::cby dates;
    struct Case {
        const char* what;
        const char* field;
        MemoryRecord record;
        bool keepHeldNames;
        std::vector<std::pair<const char*, const char*>> expected;
    };
    std::vector<Case> cases = {
        {"a surname of two words stays whole", "Fullname",
         MemoryRecord{{"Fullname", "Zoë Ó BRIAIN"}, {"Forename", "zoë"}, {"Surname", "Ó Briain"}}, true,
         {{"Fullname", "Zoë Ó BRIAIN"}, {"Forename", "zoë"}, {"Surname", "Ó Briain"}}},
        {"the husband's and the wife's too", "WifeName",
         MemoryRecord{{"WifeName", "máire ní dhuibhir"}, {"WifeForename", "Máire"}, {"WifeSurname", "Ní Dhuibhir"}}, true,
         {{"WifeName", "Máire Ní DHUIBHIR"}, {"WifeForename", "Máire"}, {"WifeSurname", "Ní Dhuibhir"}}},
        {"a record without a surname is split", "Fullname", MemoryRecord{{"Fullname", "pat ward"}, {"Forename", ""}, {"Surname", " "}}, true,
         {{"Fullname", "Pat WARD"}, {"Forename", "Pat"}, {"Surname", "WARD"}}},
        {"typing a whole name splits it", "Fullname",
         MemoryRecord{{"Fullname", "zoë ó briain"}, {"Forename", "zoë"}, {"Surname", "Ó Briain"}}, false,
         {{"Fullname", "Zoë Ó BRIAIN"}, {"Forename", "Zoë Ó"}, {"Surname", "BRIAIN"}}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The context is not const because keepHeldNames is set after construction, per case.
        rules::RecordContext context{QStringLiteral("C5"), kCapitals, dates};
        context.keepHeldNames = c.keepHeldNames;
        rules::afterCellEdit(c.record, QString::fromLatin1(c.field), context, false);
        // The expected texts hold non-ASCII letters, so they are read as UTF-8, while the field
        // names stay ASCII and use fromLatin1.
        for (const auto& [field, text] : c.expected) EXPECT_EQ(c.record.text(QString::fromLatin1(field)), QString::fromUtf8(text)) << field;
    }
}

// beforeSave per form code. For C8, age 31 against the census year 1881 gives 1850. For CZ, a date
// of birth in 1850 wins over the age of 10, and with no date 1901 less 51 gives 1850. For PR an
// empty Year is filled from the date of birth and a set Year is kept. For LA, 1780 is the Date's
// 1800 less the bride's age of 20.
TEST(RecordRules, SaveRulesOverFieldsInMemory) {
    struct Case {
        const char* code;
        MemoryRecord record;
        std::vector<std::pair<const char*, const char*>> expected;
    };
    std::vector<Case> cases = {
        {"C8", MemoryRecord{{"Year", "1900"}, {"Ageformale", ""}, {"Ageforfemale", "31"}}.typed("CalculatedBirthYear", dao::dbLong),
         {{"Year", "1881"}, {"CalculatedBirthYear", "1850"}}},
        {"CZ", MemoryRecord{{"Year", "1901"}, {"Age", "10"}, {"Dateofbirth", "12 mar 1850"}}.typed("CalculatedBirthYear", dao::dbLong),
         {{"CalculatedBirthYear", "1850"}}},
        {"CZ", MemoryRecord{{"Year", "1901"}, {"Age", "51"}, {"Dateofbirth", ""}}.typed("CalculatedBirthYear", dao::dbLong),
         {{"CalculatedBirthYear", "1850"}}},
        // No age: the date class gives up and the year is 0.
        {"CZ", MemoryRecord{{"Year", "1901"}, {"Age", ""}}.typed("CalculatedBirthYear", dao::dbLong, "x"),
         {{"CalculatedBirthYear", "0"}}},
        {"PR", {{"Year", ""}, {"DateofBaptism", ""}, {"DateofBirth", "2 feb 1799"}}, {{"Year", "1799"}}},
        {"PR", {{"Year", "1800"}, {"DateofBaptism", ""}, {"DateofBirth", "2 feb 1799"}}, {{"Year", "1800"}}},
        // A record without the birth-year field: the pass is skipped, the rest is done.
        {"LA", {{"Year", ""}, {"Date", "1 jun 1800"}, {"Groomsage", "25"}, {"Bridesage", "20"}, {"CalculatedBirthYear1", ""}},
         {{"Year", ""}, {"CalculatedBirthYear1", "1780"}}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.code);
        // A fresh date object for each case, because setForm_code changes it and the next case
        // needs another code.
        core::cby dates;
        dates.setForm_code(QString::fromLatin1(c.code));   // a census type's event date is its census day
        // Empty name options: the saving passes here change years only.
        rules::beforeSave(c.record, {QString::fromLatin1(c.code), {}, dates});
        for (const auto& [field, text] : c.expected) EXPECT_EQ(c.record.text(QString::fromLatin1(field)), text) << field;
    }
}

// The person picker over a record with no grid, as a certificate window's boxes will give it: what the
// boxes start from, and what the record gets back.
TEST(RecordRules, PersonPickerFillsItsBoxesFromTheRecordsFields) {
    // fillPersonBoxes starts from the boxes as they were, and each case shows which boxes it
    // replaces from the record. A box whose field the record lacks keeps its old text, and the
    // maiden-name box is shown only for the CB field.
    struct Case {
        const char* name;
        const char* code;
        const char* field;
        MemoryRecord record;
        rules::PersonBoxes expected;
    };
    // The boxes are given in field order: family ref, personal ref, forename, surname, maiden
    // name, and whether the maiden name is shown.
    const rules::PersonBoxes before{"old family", "old person", "Old", "OLDER", "Oldmaiden", false};
    std::vector<Case> cases = {
        {"whole name split", "C5", "Fullname", {{"Fullname", "John Henry SMITH"}, {"Familyref", "F1"}, {"Personalref", "P1"}},
         {"F1", "P1", "John Henry", "SMITH", "Oldmaiden", false}},
        {"a field the record lacks keeps its box", "C5", "Fullname", {{"Fullname", "John SMITH"}, {"Familyref", "F1"}},
         {"F1", "old person", "John", "SMITH", "Oldmaiden", false}},
        {"father from his own fields on a parish register", "PR", "Fathername",
         {{"Fathername", "Tom WARD"}, {"FatherForename", "Thomas"}, {"Fathersurname", "WARDE"},
          {"FatherFamilyref", "F2"}, {"FatherPersonalref", "P2"}},
         {"F2", "P2", "Thomas", "WARDE", "Oldmaiden", false}},
        {"father split elsewhere", "NB", "Fathername",
         {{"Fathername", "Tom WARD"}, {"FatherForename", "Thomas"}, {"FatherFamilyref", ""}, {"FatherPersonalref", ""}},
         {"", "", "Tom", "WARD", "Oldmaiden", false}},
        {"mother's own surname before the record's", "C5", "MotherForename",
         {{"MotherForename", "Mary"}, {"Surname", "WARD"}, {"Mothersurname", "COLE"}},
         {"old family", "old person", "Mary", "COLE", "Oldmaiden", false}},
        {"the record's surname when hers is empty", "C5", "MotherForename",
         {{"MotherForename", "Mary"}, {"Surname", "WARD"}, {"Mothersurname", " "}},
         {"old family", "old person", "Mary", "WARD", "Oldmaiden", false}},
        {"maiden name shown", "CB", "MotherMaidenname",
         {{"MotherMaidenname", "COLE"}, {"MotherForename", "Mary"}, {"Surname", "WARD"}},
         {"old family", "old person", "Mary", "WARD", "COLE", true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // personButton returns null for a field that has no picker; the assertion stops that case
        // rather than dereference it.
        const rules::PersonButton* button = rules::personButton(QString::fromLatin1(c.field));
        ASSERT_NE(button, nullptr);
        // A copy of the same starting boxes for each case, so no case sees what an earlier one
        // filled in.
        rules::PersonBoxes boxes = before;
        rules::fillPersonBoxes(*button, c.record, QString::fromLatin1(c.code), kCapitals, boxes);
        EXPECT_EQ(boxes.familyref, c.expected.familyref);
        EXPECT_EQ(boxes.personalref, c.expected.personalref);
        EXPECT_EQ(boxes.forename, c.expected.forename);
        EXPECT_EQ(boxes.surname, c.expected.surname);
        EXPECT_EQ(boxes.maidenname, c.expected.maidenname);
        EXPECT_EQ(boxes.showMaidenname, c.expected.showMaidenname);
    }
}

TEST(RecordRules, PersonPickerWritesItsAnswersBackIntoTheRecord) {
    // The picker's answers written back in each case: the joined name goes into the clicked field,
    // and the parts, refs and maiden name go into whichever of their fields the record has and the
    // code keeps.
    const rules::PersonBoxes answers{"F9", "P9", "Ann", "O'BRIEN", "HILL", false};
    struct Case {
        const char* name;
        const char* code;
        const char* field;
        MemoryRecord record;
        std::vector<std::pair<const char*, const char*>> expected;
    };
    // Under NB the mother's parts keep "was" and only the joined name is written, while under PR
    // the same record also gets the forename and surname.
    std::vector<Case> cases = {
        {"joined name and its parts", "C5", "Fullname",
         {{"Fullname", ""}, {"Forename", ""}, {"Surname", ""}, {"Familyref", ""}, {"Personalref", ""}},
         {{"Fullname", "Ann O'BRIEN"}, {"Forename", "Ann"}, {"Surname", "O'BRIEN"}, {"Familyref", "F9"}, {"Personalref", "P9"}}},
        // A field the record lacks (Personalref) is passed over; the others are written.
        {"a missing field passed over", "C5", "Fullname", {{"Fullname", ""}, {"Familyref", ""}, {"Surname", ""}},
         {{"Fullname", "Ann O'BRIEN"}, {"Familyref", "F9"}, {"Surname", "O'BRIEN"}}},
        {"parts only on the codes that keep them", "NB", "Mothername",
         {{"Mothername", ""}, {"MotherForename", "was"}, {"Mothersurname", "was"}},
         {{"Mothername", "Ann O'BRIEN"}, {"MotherForename", "was"}, {"Mothersurname", "was"}}},
        {"parts on a parish register", "PR", "Mothername",
         {{"Mothername", ""}, {"MotherForename", "was"}, {"Mothersurname", "was"}},
         {{"Mothername", "Ann O'BRIEN"}, {"MotherForename", "Ann"}, {"Mothersurname", "O'BRIEN"}}},
        {"maiden name into the clicked field", "CB", "MotherMaidenname",
         {{"MotherMaidenname", "COLE"}, {"MotherForename", ""}, {"Surname", ""}},
         {{"MotherMaidenname", "HILL"}, {"MotherForename", "Ann"}, {"Surname", "O'BRIEN"}}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        rules::writePersonBoxes(*rules::personButton(QString::fromLatin1(c.field)), c.record, QString::fromLatin1(c.code),
                                answers);
        for (const auto& [field, text] : c.expected) EXPECT_EQ(c.record.text(QString::fromLatin1(field)), text) << field;
    }
}

// igiRelatives lists three relatives. fillIgiRelative first rewrites the relative's name in the
// record, then fills the boxes, and returns false when that name field is empty, as the mother's
// is here.
TEST(RecordRules, IgiRelativesAreAskedForOnlyWhenNamed) {
    MemoryRecord record{{"Fathername", "Thomas ward"}, {"FatherFamilyref", "F3"}, {"Mothername", ""}};
    const auto relatives = rules::igiRelatives();
    ASSERT_EQ(relatives.size(), 3u);

    rules::PersonBoxes father;
    ASSERT_TRUE(rules::fillIgiRelative(relatives[0], record, kCapitals, father));
    EXPECT_EQ(record.text(QStringLiteral("Fathername")), "Thomas WARD");   // rewritten before the picker
    EXPECT_EQ(father.familyref, "F3");
    EXPECT_EQ(father.personalref, "");                                      // no such field: as the picker had it
    EXPECT_EQ(father.forename, "Thomas");
    EXPECT_EQ(father.surname, "WARD");
    // Only the forename box is changed, and writeIgiRelative joins it with the surname box back
    // into Fathername.
    father.forename = QStringLiteral("Tom");
    rules::writeIgiRelative(relatives[0], record, father);
    EXPECT_EQ(record.text(QStringLiteral("Fathername")), "Tom WARD");

    rules::PersonBoxes mother;
    // An empty Mothername means there is no one to ask about, so false comes back.
    EXPECT_FALSE(rules::fillIgiRelative(relatives[1], record, kCapitals, mother));
}

namespace {

class RecordRulesOnRecordset : public daotest::DaoTest {
protected:
    // Each test gets a Burials table from the DAO fixture's database. [Year] is bracketed, the Jet
    // SQL way of quoting a name that is also a function. CalculatedBirthYear is the only numeric
    // column besides the key.
    void SetUp() override {
        daotest::DaoTest::SetUp();
        db->Execute(QStringLiteral("CREATE TABLE Burials (Uniquekey LONG, Fullname TEXT(60), Forename TEXT(40), "
                                   "Surname TEXT(40), [Year] TEXT(4), Age TEXT(10), CalculatedBirthYear LONG, "
                                   "Place TEXT(40), County TEXT(20))"));
    }
};

}  // namespace

// The row is typed field by field in the order the grid calls the rules on each cell: the text is
// set, then beforeCellUpdate, then afterCellEdit, and beforeSave runs last, before Update.
TEST_F(RecordRulesOnRecordset, ARowTypedWithoutAGridIsStoredAndFedAsTheGridWould) {
    auto rs = db->OpenRecordset(QStringLiteral("Burials"), dao::dbOpenDynaset);
    core::cby dates;
    // The date object gets the same form code as the context, as the save rules read it.
    dates.setForm_code(QStringLiteral("NB"));
    const rules::RecordContext context{QStringLiteral("NB"), kCapitals, dates};
    // AddNew comes first so that the wrapper writes into the new row's edit buffer.
    rs->AddNew();
    rules::RecordsetFields row(*rs);
    // The field lookup ignores case, as "fullname" finds Fullname; a column the table lacks
    // answers false.
    EXPECT_TRUE(row.hasField(QStringLiteral("fullname")));
    EXPECT_FALSE(row.hasField(QStringLiteral("Spousename")));
    // Typing Fullname splits it into Forename and Surname; County becomes "KENT"; Year 1861 and
    // Age 40 are used by the save rules.
    for (const auto& [field, text] : {std::pair{"Uniquekey", "7"}, std::pair{"Fullname", "mary o'brien"},
                                      std::pair{"Year", "1861"}, std::pair{"Age", "40"}, std::pair{"Place", "Deal"},
                                      std::pair{"County", "kent"}}) {
        row.setText(QString::fromLatin1(field), QString::fromLatin1(text));
        rules::beforeCellUpdate(row, QString::fromLatin1(field));
        rules::afterCellEdit(row, QString::fromLatin1(field), context, false);
    }
    // beforeSave fills CalculatedBirthYear with 1821, which is 1861 less 40.
    rules::beforeSave(row, context);
    rs->Update();

    // The row is read back from the table, so the checks see what was stored and not the edit
    // buffer.
    auto stored = db->OpenRecordset(QStringLiteral("Select * from Burials"));
    ASSERT_FALSE(stored->isEOF());
    const rules::RecordsetFields written(*stored);
    EXPECT_EQ(written.text(QStringLiteral("Fullname")), "Mary O'BRIEN");
    EXPECT_EQ(written.text(QStringLiteral("Forename")), "Mary");
    EXPECT_EQ(written.text(QStringLiteral("Surname")), "O'BRIEN");
    EXPECT_EQ(written.text(QStringLiteral("County")), "KENT");
    EXPECT_EQ(written.value(QStringLiteral("CalculatedBirthYear")).toInt(), 1821);

    // Feed_entries turns the stored row into master-index entries. Here that is one entry, tagged
    // with the name field, carrying its place, age, birth year and the Uniquekey of 7.
    const auto entries = rules::Feed_entries(QStringLiteral("NB"), QStringLiteral("Burials"), written, kCapitals);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].Surname, "O'BRIEN");
    EXPECT_EQ(entries[0].Forename, "Mary");
    EXPECT_EQ(entries[0].Tag, "Fullname");
    EXPECT_EQ(entries[0].Place, "Deal");
    EXPECT_EQ(entries[0].CalculatedBirthYear, 1821);
    EXPECT_EQ(entries[0].Age, "40");
    EXPECT_EQ(entries[0].Uniquekey, 7);
}
