// The certificate windows: each opened for its form codes on a fresh data folder, each window's
// table read against the record table, and the edit state driven through the bound boxes.

#include "MainWindowFixture.h"
#include "core/TallosMod.h"
#include "dao/Field.h"
#include "records/certificates/CertTable.h"
#include "records/certificates/CertWindow.h"

#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QSet>
#include <QTest>

namespace certstest {
namespace {

using certs::CertWindow;

class CertWindowTest : public test::OpenModuleFixture {
protected:
    void TearDown() override {
        m_window.reset();
        test::OpenModuleFixture::TearDown();
    }
    std::unique_ptr<dao::Database> database(const QString& code) {
        EXPECT_TRUE(mod().Find_control_row(code));
        return dao::OpenDatabase(dataFolder() + mod().rsControl->Fields("Db").Value().toString());
    }
    QString table(const QString& code) {
        EXPECT_TRUE(mod().Find_control_row(code));
        return mod().rsControl->Fields("Tb").Value().toString();
    }
    CertWindow& open(const QString& code) {
        m_window.reset();
        EXPECT_TRUE(mod().Find_control_row(code)) << code.toStdString();
        const certs::CertTable* t = certs::tableForCode(code);
        EXPECT_NE(t, nullptr);
        m_window = std::make_unique<CertWindow>(mod(), *t);
        m_window->setAttribute(Qt::WA_DeleteOnClose, false);
        m_window->resize(1000, 700);
        m_window->show();
        m_window->Form_Activate();
        QApplication::processEvents();
        return *m_window;
    }
    void addBirth(int key, const QString& forename, const QString& year = QStringLiteral("1881")) {
        auto db = database(QStringLiteral("CB"));
        db->Execute(QStringLiteral("INSERT INTO %1 (Uniquekey, Forename, Surname, [Year], Registrationdistrict, Whenborn) "
                                   "VALUES (%2, '%3', 'O''Brien', '%4', 'Hull', '1 Jan 1881')")
                        .arg(table(QStringLiteral("CB")))
                        .arg(key)
                        .arg(forename, year));
    }
    QString text(const char* box) {
        QWidget* w = m_window->box(QLatin1String(box));
        if (auto* line = qobject_cast<QLineEdit*>(w)) return line->text();
        if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) return plain->toPlainText();
        ADD_FAILURE() << "no box " << box;
        return {};
    }
    std::unique_ptr<CertWindow> m_window;
};

// Each code opens its window through the factory, the window captioned from its record type and
// the counter showing the first of the records.
class CertFactoryTest : public test::MainWindowTest {};

TEST_F(CertFactoryTest, EachCodeOpensItsCertificateWindow) {
    records::registerRecordWindows(main().windows(), mod(), main().mdiArea());
    struct Case {
        const char* code;
        const char* window;
    };
    const Case cases[] = {{"CB", "BCertUK"},  {"CD", "DCertUK"},  {"CM", "MCertUK"},  {"IM", "MCertUK"},
                          {"IN", "MCertUK"},  {"BC", "MCertUK"},  {"SB", "BCertSCO"}, {"SD", "DCertSCO"},
                          {"SM", "MCertSCO"}, {"IB", "BCertIRE"}, {"ID", "DCertIRE"}, {"PZ", "frmBanns"},
                          {"BB", "frmparmar"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        ASSERT_TRUE(mod().Find_control_row(c.code));
        const QString mainsource = mod().rsControl->Fields("Mainsource").Value().toString();
        const QString description = mod().rsControl->Fields("Description").Value().toString();
        dialogs().allowUnscripted();
        QWidget* w = main().windows().open(QLatin1String(c.window), QLatin1String(c.code));
        ASSERT_NE(w, nullptr);
        auto* cert = qobject_cast<CertWindow*>(w);
        ASSERT_NE(cert, nullptr);
        EXPECT_EQ(cert->objectName(), QLatin1String(c.window));
        EXPECT_EQ(cert->windowTitle(), mainsource);
        EXPECT_EQ(cert->SourceTypeInfo().Code, QLatin1String(c.code));
        auto* tab = cert->findChild<QTabWidget*>(QLatin1String(cert->table().tabName));
        ASSERT_NE(tab, nullptr);
        EXPECT_EQ(tab->tabText(0), description);
        // An empty table starts a new record at once: the pen shows the adding state.
        EXPECT_EQ(cert->Lpen()->caption(), QStringLiteral("! E"));
        main().Close_child_windows();
        QApplication::processEvents();
    }
}

TEST_F(CertWindowTest, CounterShowsTheFirstOfTheRecords) {
    addBirth(1, "Ann");
    addBirth(2, "Bert");
    addBirth(3, "Cis");
    CertWindow& w = open("CB");
    EXPECT_EQ(w.Data1()->Caption(), QStringLiteral("Record  1 of  3"));
    EXPECT_EQ(text("Text2(2)"), QStringLiteral("Ann"));
    EXPECT_EQ(text("Text2(5)"), QStringLiteral("O'Brien"));
    EXPECT_EQ(w.Lpen()->caption(), QStringLiteral(" "));
}

// Every box of BCertUK with its name and field as the form gives them, and every field in the
// record table.
TEST_F(CertWindowTest, BirthCertificateBoxesMatchTheRecordTable) {
    const std::pair<const char*, const char*> expected[] = {
        {"Text1(0)", "Number"},          {"Text1(1)", "Registrationdistrict"}, {"Text1(2)", "Year"},
        {"Text1(3)", "Subdistrict"},     {"Text1(4)", "Fullcounty"},           {"Text2(0)", "Whenborn"},
        {"Text2(1)", "Whereborn"},       {"Text2(2)", "Forename"},             {"Text2(3)", "Sex"},
        {"Text2(4)", "Fatherforename"},  {"Text2(5)", "Surname"},              {"Text2(6)", "MotherName"},
        {"Text2(7)", "MotherMaidenname"}, {"Text2(8)", "Occupation"},          {"Text2(9)", "Informant"},
        {"Text2(10)", "Whenregistered"}, {"Text2(11)", "Signatureregistrar"},  {"Text2(12)", "Nameafterregistration"},
        {"Text2(13)", "Superintendent"}, {"Text2(14)", "Witnessdate"}};
    const certs::CertTable& t = certs::BCertUKTable();
    ASSERT_EQ(t.boxes.size(), std::size(expected));
    auto db = database("CB");
    auto rs = db->OpenRecordset(table("CB"));
    CertWindow& w = open("CB");
    for (size_t i = 0; i < t.boxes.size(); ++i) {
        SCOPED_TRACE(expected[i].first);
        EXPECT_STREQ(t.boxes[i].objectName, expected[i].first);
        EXPECT_STREQ(t.boxes[i].field, expected[i].second);
        EXPECT_GE(rs->Fields().indexOf(QLatin1String(expected[i].second)), 0);
        EXPECT_NE(w.box(QLatin1String(expected[i].first)), nullptr);
    }
    EXPECT_NE(w.box("Userbutton(0)"), nullptr);
    EXPECT_NE(w.box("Userbutton(1)"), nullptr);
}

TEST_F(CertWindowTest, EveryTableNamesItsCodesOnce) {
    QSet<QString> seen;
    for (const certs::CertTable* t : certs::allTables())
        for (const QString& code : t->codes) {
            EXPECT_FALSE(seen.contains(code)) << code.toStdString();
            seen.insert(code);
            EXPECT_EQ(certs::tableForCode(code), t);
        }
    EXPECT_EQ(seen.size(), 13);
}

// Setup_fields: the length from the field's size, and the tip with a blank in the sign's place.
TEST_F(CertWindowTest, SetupFieldsTakesLengthsAndTipsFromTheFields) {
    addBirth(1, "Ann");
    CertWindow& w = open("CB");
    auto db = database("CB");
    auto rs = db->OpenRecordset(table("CB"));
    for (const char* name : {"Text2(0)", "Text1(2)", "Text2(8)"}) {
        SCOPED_TRACE(name);
        const certs::Box* spec = nullptr;
        for (const certs::Box& b : certs::BCertUKTable().boxes)
            if (qstrcmp(b.objectName, name) == 0) spec = &b;
        ASSERT_NE(spec, nullptr);
        const int size = static_cast<int>(rs->Fields(QLatin1String(spec->field)).Size());
        EXPECT_EQ(w.box(name)->toolTip(),
                  QLatin1String(spec->field) + QStringLiteral(" (Maximum  ") + QString::number(size) + QStringLiteral(" Characters)"));
        if (auto* line = qobject_cast<QLineEdit*>(w.box(name))) EXPECT_EQ(line->maxLength(), size);
        else EXPECT_EQ(w.box(name)->property("maxLength").toInt(), size);
    }
    EXPECT_EQ(w.box("Text2(0)")->toolTip(), QStringLiteral("Whenborn (Maximum  20 Characters)"));
}

// The pen and Data_changed through the edit states.
TEST_F(CertWindowTest, PenFollowsTheEditState) {
    addBirth(1, "Ann");
    addBirth(2, "Bert");
    CertWindow& w = open("CB");
    w.Form_Paint();
    EXPECT_EQ(w.Lpen()->caption(), QStringLiteral(" "));
    EXPECT_EQ(w.Lpen()->color(), QColor(Qt::blue));

    // Entering a box without typing: editing, blue, nothing changed.
    QWidget* forename = w.box("Text2(2)");
    forename->setFocus();
    QApplication::processEvents();
    w.Form_Paint();   // focus may not arrive offscreen; the handler is what the event runs
    EXPECT_EQ(w.Lpen()->color(), QColor(Qt::blue));
    EXPECT_EQ(mod().Data_changed, 0);
    EXPECT_FALSE(w.Check_for_edit());

    // Typing one character: red, Data_changed set, Check_for_edit says so.
    QTest::keyClick(forename, Qt::Key_E);
    w.Form_Paint();
    EXPECT_EQ(w.Lpen()->color(), QColor(Qt::red));
    EXPECT_EQ(mod().Data_changed, -1);
    EXPECT_TRUE(w.Check_for_edit());

    // Moving on and answering No drops the change and shows the next record.
    dialogs().answerNext(ui::Answer::No);
    w.Data1()->navigate(datactl::vbDataActionMoveNext);
    QApplication::processEvents();
    ASSERT_EQ(dialogs().shown().size(), 1u);
    EXPECT_EQ(dialogs().shown()[0].text, QStringLiteral("Do you want to save the changes?"));
    EXPECT_EQ(text("Text2(2)"), QStringLiteral("Bert"));
    auto db = database("CB");
    auto rs = db->OpenRecordset(QStringLiteral("SELECT Forename FROM %1 WHERE Uniquekey = 1").arg(table("CB")));
    EXPECT_EQ(rs->Fields("Forename").Value().toString(), QStringLiteral("Ann"));
    EXPECT_EQ(w.Data1()->Caption(), QStringLiteral("Record  2 of  2"));
}

TEST_F(CertWindowTest, WhileLoadingNoEditIsReported) {
    addBirth(1, "Ann");
    CertWindow& w = open("CB");
    QTest::keyClick(w.box("Text2(2)"), Qt::Key_E);
    w.Form_loading = -1;
    EXPECT_FALSE(w.Check_for_edit());
    w.Form_loading = 0;
    EXPECT_TRUE(w.Check_for_edit());
}

// Links hand on the record's year and place from the fields each window names.
TEST_F(CertWindowTest, LinksHandOnYearPlaceAndKey) {
    addBirth(7, "Ann", "1885");
    CertWindow& w = open("CB");
    mod().link.Link_name = QStringLiteral("kept");
    w.Setup_Links();
    EXPECT_EQ(mod().link.Link_year, QStringLiteral("1885"));
    EXPECT_EQ(mod().link.Link_place, QStringLiteral("Hull"));
    EXPECT_EQ(mod().link.Link_key, 7);
    EXPECT_EQ(mod().link.Link_caption, w.SourceTypeInfo().Mainsource);
    EXPECT_EQ(mod().link.Link_formcode, QStringLiteral("CB"));
    EXPECT_EQ(mod().link.Link_name, QStringLiteral("kept"));
}

// A missing database is named in the general window's box, not dropped.
TEST_F(CertWindowTest, MissingDatabaseIsReported) {
    ASSERT_TRUE(QFile::remove(dataFolder() + "Gencivil.mdb"));
    dialogs().allowUnscripted();
    open("CB");
    ASSERT_FALSE(dialogs().shown().empty());
    EXPECT_EQ(dialogs().shown()[0].title, QStringLiteral("Data1 Error"));
    EXPECT_TRUE(dialogs().shown()[0].text.contains(QStringLiteral("Gencivil.mdb")));
}

TEST_F(CertWindowTest, AutoSearchFindsTheChosenRecordOrTheFirst) {
    struct Case {
        int key;
        const char* shown;
    };
    for (const Case& c : {Case{3, "Cis"}, Case{99, "Ann"}}) {
        SCOPED_TRACE(c.key);
        addBirth(1 + 10 * c.key, "Ann");
        addBirth(2 + 10 * c.key, "Bert");
        addBirth(c.key == 3 ? 3 : 3 + 10 * c.key, "Cis");
        mod().Find_on_open = -1;
        mod().Selected_key = c.key;
        open("CB");
        EXPECT_EQ(text("Text2(2)"), QLatin1String(c.shown));
        EXPECT_EQ(mod().Find_on_open, 0);
        m_window.reset();
        auto db = database("CB");
        db->Execute(QStringLiteral("DELETE FROM %1").arg(table("CB")));
    }
}

}  // namespace
}  // namespace certstest
