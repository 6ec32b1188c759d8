// The general record window's person-name cell buttons, the IGI relatives button and the link
// context its cell buttons hand on.

#include "RecordsFixture.h"
#include "core/Family.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <map>

using namespace recordstest;

namespace {

using Row = std::map<QString, QString>;

// What the person picker showed when it came up.
struct Seen {
    QString caption, family, personal, forename, surname, maiden;
    bool maidenShown = false;
};

class PersonButtonsTest : public RecordWindowTest {
protected:
    void SetUp() override {
        RecordWindowTest::SetUp();
        setSetting("Optsurname", false);
        setSetting("Optcapital", false);
    }
    // Adds one record to a form code's table.
    void seed(const QString& code, const QString& table, const Row& row) {
        QStringList names, marks;
        QList<QVariant> values;
        for (const auto& [field, value] : row) {
            names << '[' + field + ']';
            marks << "?";
            values << value;
        }
        recordDb(code)->Execute("INSERT INTO [" + table + "] (" + names.join(',') + ") VALUES (" + marks.join(',') + ")",
                                values);
    }
    // Answers each person picker that comes up: records what it showed, lets `answer` act on it as
    // the user would, then presses OK (or its close box).
    void onPicker(const std::function<void(core::Family&)>& answer, bool closeBox = false) {
        m_answer = answer;
        m_closeBox = closeBox;
        m_seen.clear();
        arm();
    }
    // Presses the cell button of a column of the current row, as the user clicks it.
    void press(const QString& field) {
        grid::Grid* g = grid();
        const int col = g->Columns().indexOf(field);
        ASSERT_GE(col, 0) << field.toStdString();
        g->Columns(col).setButton(true);
        g->setCol(col);
        QApplication::processEvents();
        const QRect button = g->cellButtonRect(col);
        ASSERT_TRUE(button.isValid()) << field.toStdString();
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, button.center());
        m_armed = false;
    }
    const std::vector<Seen>& seen() const { return m_seen; }
    QString storedField(const QString& code, const QString& table, const QString& field) {
        return stored(code, "Select [" + field + "] from [" + table + "]").toString();
    }

private:
    void arm() {
        m_armed = true;
        QTimer::singleShot(0, &m_timers, [this] {
            if (!m_armed) return;
            auto* d = qobject_cast<core::Family*>(QApplication::activeModalWidget());
            if (!d) {
                arm();   // not up yet
                return;
            }
            Seen s;
            s.caption = d->windowTitle();
            s.family = d->familyBox()->text();
            s.personal = d->personalBox()->text();
            s.forename = d->forenameBox()->text();
            s.surname = d->surnameBox()->text();
            s.maiden = d->maidennameBox()->text();
            s.maidenShown = d->maidennameBox()->isVisible() && d->findChild<QLabel*>("lblMaidenname")->isVisible();
            m_seen.push_back(s);
            if (m_answer) m_answer(*d);
            if (m_closeBox) d->close();
            else d->findChild<QPushButton*>("cmdOk")->click();
            arm();   // the next picker of the same press
        });
    }

    std::function<void(core::Family&)> m_answer;
    bool m_closeBox = false;
    bool m_armed = false;
    std::vector<Seen> m_seen;
    QObject m_timers;   // a pending answer dies with the test, not after it
};

}  // namespace

TEST_F(PersonButtonsTest, FatherAndSpouseNamesFillFromTheirOwnFieldsOnParishRecordsAndSplitElsewhere) {
    struct Case {
        const char* code;
        const char* table;
        const char* field;        // the name column whose button is pressed
        Row row;
        const char* forename;     // what the picker showed
        const char* surname;
        Row written;              // read back from the saved record
    };
    const Case cases[] = {
        {"PR", "Baptism", "Fathername",
         {{"Uniquekey", "1"}, {"Fathername", "Thomas Baker"}, {"Fatherforename", "Tom"}, {"Fathersurname", "BAKER"},
          {"FatherFamilyref", "F1"}, {"FatherPersonalref", "P1"}},
         "Tom", "BAKER",
         {{"Fathername", "Thomas John O'Brien"}, {"Fatherforename", "Thomas John"}, {"Fathersurname", "O'Brien"},
          {"FatherFamilyref", "F1"}, {"FatherPersonalref", "P'9"}}},
        {"IG", "IGI", "Fathername",
         {{"Uniquekey", "1"}, {"Fathername", "Thomas Baker"}, {"FatherFamilyref", "F1"}, {"FatherPersonalref", "P1"}},
         "Thomas", "Baker",
         {{"Fathername", "Thomas John O'Brien"}, {"FatherFamilyref", "F1"}, {"FatherPersonalref", "P'9"}}},
        {"PY", "Burials", "Spousename",
         {{"Uniquekey", "1"}, {"Spousename", "Ann Green"}, {"Spouseforename", "Annie"}, {"Spousesurname", "GREEN"}},
         "Annie", "GREEN",
         {{"Spousename", "Thomas John O'Brien"}, {"Spouseforename", "Thomas John"}, {"Spousesurname", "O'Brien"},
          {"SpousePersonalref", "P'9"}}},
        {"PR", "Baptism", "Fullname",
         {{"Uniquekey", "1"}, {"Fullname", "Mary Ann Smith"}, {"Forename", "x"}, {"Surname", "y"}},
         "Mary Ann", "Smith",
         {{"Fullname", "Thomas John O'Brien"}, {"Forename", "Thomas John"}, {"Surname", "O'Brien"},
          {"Personalref", "P'9"}}},
        {"PR", "Baptism", "Witness1name",
         {{"Uniquekey", "1"}, {"Witness1name", "Jane Doe"}, {"Witness1Familyref", "W"}},
         "Jane", "Doe",
         {{"Witness1name", "Thomas John O'Brien"}, {"Witness1Familyref", "W"}, {"Witness1Personalref", "P'9"}}},
        {"PR", "Baptism", "FatherForename",
         {{"Uniquekey", "1"}, {"Fatherforename", "Tom"}, {"Surname", "BAKER"}, {"Fathername", "Tom Baker"}},
         "Tom", "BAKER",
         {{"Fatherforename", "Thomas John"}, {"Surname", "BAKER"}, {"Fathername", "Tom Baker"}, {"Fathersurname", "O'Brien"}}},
        // The surname typed into the picker goes back into the person's own surname column, and
        // comes from it when it holds one; the record's surname stays.
        {"PR", "Baptism", "MotherForename",
         {{"Uniquekey", "1"}, {"Motherforename", "Eve"}, {"Surname", "BAKER"}, {"Mothersurname", "HILL"}},
         "Eve", "HILL",
         {{"Motherforename", "Thomas John"}, {"Surname", "BAKER"}, {"Mothersurname", "O'Brien"}}},
        {"PY", "Burials", "SpouseForename",
         {{"Uniquekey", "1"}, {"Spouseforename", "Ann"}, {"Surname", "GREEN"}},
         "Ann", "GREEN",
         {{"Spouseforename", "Thomas John"}, {"Surname", "GREEN"}, {"Spousesurname", "O'Brien"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + c.field);
        recordDb(c.code)->Execute(QStringLiteral("DELETE FROM [%1]").arg(c.table));
        seed(c.code, c.table, c.row);
        open(c.code);
        onPicker([](core::Family& d) {
            d.personalBox()->setText("P'9");
            d.forenameBox()->setText("Thomas John");
            d.surnameBox()->setText("O'Brien");
        });
        press(c.field);
        ASSERT_EQ(seen().size(), 1u);
        EXPECT_EQ(seen()[0].caption, "Enter Family and Personal Reference");
        EXPECT_EQ(seen()[0].forename, c.forename);
        EXPECT_EQ(seen()[0].surname, c.surname);
        EXPECT_FALSE(seen()[0].maidenShown);
        grid()->Update();   // the written cells changed the row: the save rules write it
        for (const auto& [field, value] : c.written) EXPECT_EQ(storedField(c.code, c.table, field), value) << field.toStdString();
        closeWindow();
    }
    EXPECT_TRUE(dialogs().shown().empty());
}

TEST_F(PersonButtonsTest, TheMaidenNameButtonShowsTheMaidenBoxOnlyForItself) {
    seed("PR", "Baptism", {{"Uniquekey", "1"}, {"Fullname", "Ann Baker"}, {"Surname", "BAKER"}, {"Motherforename", "Mary"},
                           {"MotherMaidenname", "o'brien"}, {"MotherFamilyref", "MF"}, {"MotherPersonalref", "MP"}});
    open("PR");
    onPicker([](core::Family& d) {
        d.maidennameBox()->setText("O'Brien");
        d.forenameBox()->setText("Mary Ellen");
    });
    press("MotherMaidenname");
    ASSERT_EQ(seen().size(), 1u);
    EXPECT_TRUE(seen()[0].maidenShown);
    EXPECT_EQ(seen()[0].maiden, "o'brien");
    EXPECT_EQ(seen()[0].forename, "Mary");
    EXPECT_EQ(seen()[0].surname, "BAKER");
    EXPECT_EQ(seen()[0].family, "MF");
    EXPECT_EQ(cell("MotherMaidenname"), "O'Brien");
    EXPECT_EQ(cell("Motherforename"), "Mary Ellen");

    onPicker({});
    press("Fullname");
    ASSERT_EQ(seen().size(), 1u);
    EXPECT_FALSE(seen()[0].maidenShown);
    EXPECT_EQ(seen()[0].forename, "Ann");
}

TEST_F(PersonButtonsTest, TheCloseBoxWritesTheBoxesBackAsOkDoes) {
    seed("IG", "IGI", {{"Uniquekey", "1"}, {"Fullname", "John Smith"}});
    open("IG");
    onPicker([](core::Family& d) { d.familyBox()->setText("F'7"); }, /*closeBox=*/true);
    press("Fullname");
    ASSERT_EQ(seen().size(), 1u);
    EXPECT_EQ(cell("Familyref"), "F'7");
    EXPECT_EQ(cell("Fullname"), "John Smith");
    EXPECT_EQ(cell("Forename"), "John");
    EXPECT_EQ(cell("Surname"), "Smith");
}

TEST_F(PersonButtonsTest, TheIgiRelativesButtonAsksForEachNamedRelativeInTurn) {
    struct Case { const char* father; const char* mother; const char* spouse; std::vector<QString> captions; };
    const Case cases[] = {
        {"", "", "", {}},
        {"", "ann  green", "", {"IGI Mother Details"}},
        {"tom baker", "", "jim  o'brien", {"IGI Father Details", "IGI Spouse Details"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.captions.size());
        recordDb("IG")->Execute("DELETE FROM [IGI]");
        seed("IG", "IGI", {{"Uniquekey", "1"}, {"Fathername", c.father}, {"Mothername", c.mother},
                           {"Spousename", c.spouse}, {"SpousePersonalref", "SP"}});
        open("IG");
        onPicker([](core::Family& d) { d.familyBox()->setText(d.windowTitle().section(' ', 1, 1)); });
        press("FMS");
        std::vector<QString> captions;
        for (const Seen& s : seen()) captions.push_back(s.caption);
        EXPECT_EQ(captions, c.captions);
        if (c.captions.size() == 2) {
            EXPECT_EQ(seen()[1].forename, "jim");
            EXPECT_EQ(seen()[1].surname, "o'brien");
            EXPECT_EQ(seen()[1].personal, "SP");
            EXPECT_EQ(cell("FatherFamilyref"), "Father");
            EXPECT_EQ(cell("SpouseFamilyref"), "Spouse");
            EXPECT_EQ(cell("Spousename"), "jim o'brien");
            EXPECT_EQ(cell("MotherFamilyref"), "");
        }
        closeWindow();
    }
}

TEST_F(PersonButtonsTest, SetupLinksTakesTheRecordsPlaceAndSourceByFormCode) {
    struct Case {
        const char* code;
        const char* table;
        Row row;
        const char* year, *place, *sourcetype;
    };
    const Case cases[] = {
        {"PR", "Baptism", {{"Uniquekey", "71"}, {"Year", "1851"}, {"VillageorTown", "Hull"}, {"County", "YKS"}, {"Relative", "Uncle"}},
         "1851", "Hull", "Baptism"},
        {"TX", "Directories", {{"Uniquekey", "71"}, {"Year", "1851"}, {"Address", "1 High St"}, {"NameofDirectory", "White's"},
                               {"County", "YKS"}, {"Relative", "Uncle"}},
         "1851", "1 High St", "White's"},
        {"DD", "TitleDeeds", {{"Uniquekey", "71"}, {"Year", "1851"}, {"Place", "Hull"}, {"County", "YKS"}, {"Relative", "Uncle"}},
         "", "", "Deeds"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        seed(c.code, c.table, c.row);
        open(c.code);
        mod().link.Link_name = "left over";
        mod().link.Memo_subtype = "N";
        window().Setup_Links();
        const core::LinkContext& l = mod().link;
        EXPECT_EQ(l.Link_year, c.year);
        EXPECT_EQ(l.Link_place, c.place);
        EXPECT_EQ(l.Link_sourcetype, c.sourcetype);
        EXPECT_EQ(l.Link_county, "YKS");
        EXPECT_EQ(l.Link_relative, "Uncle");
        EXPECT_EQ(l.Link_key, 71);
        EXPECT_EQ(l.Link_formcode, c.code);
        EXPECT_EQ(l.Link_caption, window().SourceTypeInfo().Mainsource);
        EXPECT_TRUE(l.Link_name.isEmpty());
        EXPECT_TRUE(l.Memo_subtype.isEmpty());
        closeWindow();
    }
}
