// The certificate windows' layouts and user columns: Add New Column through its dialog (text and
// date, sizes out of range, Cancel, an unsaved edit, a clashing name) and the column back after
// reopening; Save and Load Layout in every window under the record type's layout name; Delete
// Column and Edit Column Titles with their refusals.

#include "CertificateFixture.h"
#include "ColumnSteps.h"
#include "WhenModal.h"
#include "dao/Constants.h"
#include "dao/TableDef.h"
#include "grid/Column.h"
#include "grid/Layout.h"
#include "records/Column.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QHeaderView>
#include <QPushButton>
#include <QTimer>

namespace certstest {
namespace {

using test::NewColumnInput;

// Drives the certificate windows' column and layout menu commands end to end, then checks the
// table, the grid, the saved layout and the messages shown. CertLayoutTest extends CertCommandTest
// with helpers. addColumn queues the typed answers for the modal Add New Column dialog before
// triggering its menu action, because the trigger does not return until the dialog is answered.
// tableFields lists the table's field names, and layoutText and layoutHasField read the saved
// layout file back. Each test seeds records, opens a window by form code and triggers actions by
// object name, queuing each expected message box's answer before the action.
class CertLayoutTest : public CertCommandTest {
protected:
    // Add New Column answered as the user types into its dialog.
    void addColumn(const NewColumnInput& in, const char* button = "cmdOK") {
        test::answerNewColumnNext(in, button);
        window().findChild<QAction*>("Menaddcol")->trigger();
    }
    void clickHeading(const QString& field) { test::clickHeading(grid(), field); }
    QStringList tableFields(const QString& code) {
        auto db = database(code);
        QStringList names;
        dao::TableDef& t = db->TableDefs(table(code));
        for (int i = 0; i < t.Fields().Count(); ++i) names << t.Fields()[i].Name();
        return names;
    }
    QString layoutFile() { return window().SourceTypeInfo().LayoutFile; }
    QString layoutText() {
        QFile f(layoutFile());
        // A missing or unreadable file gives an empty string, so a before-and-after comparison
        // still works when no layout has been saved.
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    bool layoutHasField(const QString& field) {
        // Any exception from loading the layout counts as the field being absent; field names are
        // matched regardless of case.
        try {
            for (const auto& c : grid::LayoutFile::load(layoutFile(), window().SourceTypeInfo().LayoutName).columns)
                if (c.dataField.compare(field, Qt::CaseInsensitive) == 0) return true;
        } catch (const std::exception&) {
        }
        return false;
    }
};

}  // namespace

TEST_F(CertLayoutTest, AddedColumnsAreFieldsAndComeBackAfterReopening) {
    seed("CB", "Surname", {"Smith", "O'Brien"});
    open("CB");
    struct Case {
        NewColumnInput in;
        const char* field;
        int type;
        int width;          // the new column's data width
        const char* format;
    };
    // The typed width is held to a range: "0" gives 1 and "300" gives 255. A date column ignores
    // the size and gets width 12 with the date format. Each field is named User followed by the
    // name typed.
    const Case cases[] = {
        {{"Attic", "0", false, "Attic"}, "UserAttic", dao::dbText, 1, ""},
        {{"Cellar", "300", false, "Cellar"}, "UserCellar", dao::dbText, 255, ""},
        {{"Seen", "", true, "Seen on"}, "UserSeen", dao::dbDate, 12, "dd mmm yyyy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        addColumn(c.in);
        // A successful add must show no message box at all.
        EXPECT_TRUE(dialogs().shown().empty());
        auto db = database("CB");
        dao::Field& f = db->TableDefs(table("CB")).Fields()[c.field];
        EXPECT_EQ(f.Type(), c.type);
        if (c.type == dao::dbText) { EXPECT_EQ(f.Size(), c.width); }
        grid::Column& col = grid()->Columns(QLatin1String(c.field));
        EXPECT_EQ(col.Caption(), c.in.title);
        EXPECT_EQ(col.DataWidth(), c.width);
        EXPECT_EQ(col.NumberFormat(), c.format);
        EXPECT_FALSE(col.Locked());
        EXPECT_TRUE(layoutHasField(c.field));
        // After the table changes, the window must still show the same record it showed before.
        EXPECT_EQ(current("Surname"), "O'Brien") << "the records are read again";
    }
    // The window's saved query and the report's read the new fields.
    for (const QString& query : {QStringLiteral("BirthCertificateQuery"), QStringLiteral("ReportBirthCertificate")}) {
        // A snapshot is enough here, since only the query's field list is read.
        auto rs = database("CB")->OpenRecordset(query, dao::dbOpenSnapshot);
        EXPECT_GE(rs->Fields().indexOf("UserSeen"), 0) << query.toStdString();
    }
    // Saved under the record type's layout name: the columns are there when the window opens again.
    open("CB");
    for (const char* field : {"UserAttic", "UserCellar", "UserSeen"}) EXPECT_GE(grid()->Columns().indexOf(field), 0) << field;
}

TEST_F(CertLayoutTest, AddColumnCancelledOrDuringAnEditChangesNothing) {
    seed("SB", "Surname", {"Baker"});
    open("SB");
    const QStringList fields = tableFields("SB");
    const int columns = grid()->Columns().Count();
    // Cancel in the dialog must add neither a field nor a column.
    addColumn({"Gone", "10", false, "Gone"}, "cmdCANCEL");
    typeInto(boxOf("Surname"), "s");
    // With an edit pending, the dialog must not open at all. A timer polls the active modal widget
    // every 5 ms while the action runs, notes whether a Column dialog appeared and closes it, so
    // the test cannot hang waiting on it.
    bool opened = false;
    QTimer watch;
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* d = qobject_cast<records::Column*>(QApplication::activeModalWidget());
        if (!d || !d->isVisible()) return;
        opened = true;
        watch.stop();
        d->close();
    });
    watch.start();
    window().findChild<QAction*>("Menaddcol")->trigger();
    watch.stop();
    EXPECT_FALSE(opened);
    EXPECT_TRUE(window().Check_for_edit()) << "the edit is still there to be saved";
    EXPECT_EQ(tableFields("SB"), fields);
    EXPECT_EQ(grid()->Columns().Count(), columns);
    EXPECT_TRUE(dialogs().shown().empty());
}

TEST_F(CertLayoutTest, AFieldThatCannotBeMadeIsReportedAndAddsNoColumn) {
    open("CD");
    // The first add succeeds and creates UserTwice; the column count and the layout text after it
    // are the baseline.
    addColumn({"Twice", "10", false, "Twice"});
    const int columns = grid()->Columns().Count();
    const QString before = layoutText();
    // This answer is for the error box of the second add: the name Twice again gives UserTwice,
    // which already exists, even though the size and title differ.
    dialogs().answerNext(ui::Answer::OK);
    addColumn({"Twice", "20", false, "Again"});
    ASSERT_EQ(dialogs().shown().size(), 1u);
    EXPECT_EQ(dialogs().shown()[0].title, "ERROR - Adding new column");
    EXPECT_TRUE(dialogs().shown()[0].text.contains("UserTwice")) << dialogs().shown()[0].text.toStdString();
    EXPECT_TRUE(dialogs().shown()[0].text.contains("Gencivil.mdb")) << dialogs().shown()[0].text.toStdString();
    EXPECT_EQ(grid()->Columns().Count(), columns);
    EXPECT_EQ(layoutText(), before);
    // The window must still have an open recordset after the failed change.
    EXPECT_NE(window().Data1()->Recordset(), nullptr);
}

TEST_F(CertLayoutTest, SaveAndLoadLayoutInEveryWindowUnderItsLayoutName) {
    for (const CodeSurname& c : kCertificateCodes) {
        SCOPED_TRACE(c.code);
        open(c.code);
        // The layout is saved and loaded under the record type's layout name, so a renamed surname
        // caption must survive Save Layout, a later Load Layout and a reopen in every window.
        const QString name = window().SourceTypeInfo().LayoutName;
        grid::Column& col = grid()->Columns(QLatin1String(c.surname));
        col.setCaption("Family name");
        window().findChild<QAction*>("Menlaysave")->trigger();
        EXPECT_TRUE(dialogs().shown().empty());
        // The saved column is looked up at the grid's index of the surname field, so the layout
        // must keep the columns in grid order.
        EXPECT_EQ(grid::LayoutFile::load(layoutFile(), name).columns[grid()->Columns().indexOf(c.surname)].caption,
                  "Family name");
        // Load Layout brings back what was saved.
        grid()->Columns(QLatin1String(c.surname)).setCaption("Changed");
        window().findChild<QAction*>("Menlayload")->trigger();
        EXPECT_EQ(grid()->Columns(QLatin1String(c.surname)).Caption(), "Family name");
        open(c.code);
        EXPECT_EQ(grid()->Columns(QLatin1String(c.surname)).Caption(), "Family name");
    }
    // BB's layout name is checked by its value.
    open("BB");
    EXPECT_EQ(window().SourceTypeInfo().LayoutName, "1754to1837Marriage");
}

TEST_F(CertLayoutTest, LoadLayoutWaitsForAnUnsavedEdit) {
    seed("CB", "Surname", {"Baker"});
    open("CB");
    // The caption is changed and then an edit is left pending; Load Layout must then leave the
    // caption as it is and show nothing.
    grid()->Columns("Surname").setCaption("Changed");
    typeInto(boxOf("Surname"), "s");
    window().findChild<QAction*>("Menlayload")->trigger();
    EXPECT_EQ(grid()->Columns("Surname").Caption(), "Changed");
    EXPECT_TRUE(dialogs().shown().empty());
}

TEST_F(CertLayoutTest, DeleteColumnRefusesWhatItMustNot) {
    seed("CB", "Surname", {"Baker"});
    open("CB");
    addColumn({"Keep", "10", false, "Keep"});
    struct Case {
        const char* heading;   // null: a cell clicked, no column selected
        const char* text;
        const char* title;
        ui::Icon icon;
    };
    // The null case first clicks UserKeep and then clears the selection, showing that the selected
    // column, not the last heading clicked, is what counts; Surname is refused with the critical
    // icon.
    const Case cases[] = {{nullptr, "No column selected", "Delete Column", ui::Icon::Question},
                          {"Surname", "Cannot delete a Tallyhold field", "Column Delete", ui::Icon::Critical}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        if (c.heading) {
            clickHeading(c.heading);
        } else {
            clickHeading("UserKeep");   // a heading clicked earlier does not count
            grid()->setSelStartCol(-1);
        }
        dialogs().answerNext(ui::Answer::OK);
        window().findChild<QAction*>("Mendelcol")->trigger();
        ASSERT_EQ(dialogs().shown().size(), 1u);
        EXPECT_EQ(dialogs().shown()[0].text, c.text);
        EXPECT_EQ(dialogs().shown()[0].title, c.title);
        EXPECT_EQ(dialogs().shown()[0].icon, c.icon);
        dialogs().clearShown();
    }
    clickHeading("UserKeep");
    // Answering No to the delete question keeps both the field and the column.
    dialogs().answerNext(ui::Answer::No);
    window().findChild<QAction*>("Mendelcol")->trigger();
    EXPECT_TRUE(tableFields("CB").contains("UserKeep"));
    EXPECT_GE(grid()->Columns().indexOf("UserKeep"), 0);
}

TEST_F(CertLayoutTest, DeleteColumnDropsTheSelectedColumnsFieldAndAsksToSaveInTwoWindows) {
    struct Case {
        const char* code;
        bool asks;           // "Do you want to save now"
        ui::Answer answer;
        bool layoutKeeps;    // the saved layout still holds the column
    };
    // Only CM and SM ask to save the layout after a delete. Answering No there leaves the deleted
    // column in the saved layout; CB, which does not ask, and a Yes both leave it out.
    const Case cases[] = {{"CB", false, ui::Answer::Yes, false},
                          {"CM", true, ui::Answer::No, true},
                          {"SM", true, ui::Answer::Yes, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        seed(c.code, "Surname", {"O'Brien"});
        open(c.code);
        addColumn({"Alpha", "10", false, "Alpha"});
        addColumn({"Beta", "10", false, "Beta"});
        // The heading clicked last was Alpha's; the column selected is Beta's.
        clickHeading("UserAlpha");
        clickHeading("UserBeta");
        // Clicked_column is set to Alpha while the grid selection stays on Beta; the delete must
        // follow the selection, as the first message naming UserBeta shows.
        window().Clicked_column = grid()->Columns().indexOf("UserAlpha");
        // The first answer confirms the delete; the second, queued only where the window asks,
        // answers the save question.
        dialogs().answerNext(ui::Answer::Yes);
        if (c.asks) dialogs().answerNext(c.answer);
        window().findChild<QAction*>("Mendelcol")->trigger();
        ASSERT_EQ(dialogs().shown().size(), c.asks ? 2u : 1u);
        EXPECT_TRUE(dialogs().shown()[0].text.contains("UserBeta"));
        if (c.asks) { EXPECT_EQ(dialogs().shown()[1].title, "Save New Grid Layout"); }
        dialogs().clearShown();
        EXPECT_FALSE(tableFields(c.code).contains("UserBeta"));
        EXPECT_TRUE(tableFields(c.code).contains("UserAlpha"));
        EXPECT_EQ(grid()->Columns().indexOf("UserBeta"), -1);
        EXPECT_EQ(layoutHasField("UserBeta"), c.layoutKeeps);
        EXPECT_EQ(current("Surname"), "O'Brien");
        // The report query must lose the deleted field and keep the other user field.
        auto report = database(c.code)->OpenRecordset("Report" + table(c.code), dao::dbOpenSnapshot);
        EXPECT_EQ(report->Fields().indexOf("UserBeta"), -1);
        EXPECT_GE(report->Fields().indexOf("UserAlpha"), 0);
        closeWindow();
    }
}

TEST_F(CertLayoutTest, AFailedDropIsReportedAndKeepsTheColumn) {
    open("ID");
    addColumn({"Indexed", "10", false, "Indexed"});
    // An index on the new field makes dropping it fail.
    database("ID")->Execute("CREATE INDEX [ByUserIndexed] ON [" + table("ID") + "] ([UserIndexed])");
    window().Data1()->Refresh();
    clickHeading("UserIndexed");
    // Yes confirms the delete; OK dismisses the error box that follows.
    dialogs().answerNext(ui::Answer::Yes);
    dialogs().answerNext(ui::Answer::OK);
    window().findChild<QAction*>("Mendelcol")->trigger();
    ASSERT_EQ(dialogs().shown().size(), 2u);
    EXPECT_EQ(dialogs().shown()[1].title, "Column Delete");
    EXPECT_TRUE(tableFields("ID").contains("UserIndexed"));
    EXPECT_GE(grid()->Columns().indexOf("UserIndexed"), 0);
    // A failed drop must change neither the table, the grid nor the saved layout.
    EXPECT_TRUE(layoutHasField("UserIndexed"));
}

TEST_F(CertLayoutTest, EditColumnTitles) {
    open("PZ");
    struct Case {
        int clicked;              // Clicked_column; -1 none
        const char* answer;       // typed; null: cancelled
        const char* caption;      // the column's caption afterwards
    };
    const int col = grid()->Columns().indexOf("Surname");
    const QString original = grid()->Columns(col).Caption();
    // The cases run in order on the same column: the last cancel must keep "Family", set by the
    // case before it, rather than the original title.
    const Case cases[] = {{-1, nullptr, nullptr}, {col, nullptr, nullptr}, {col, "Family", "Family"}, {col, nullptr, "Family"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer ? c.answer : "(none)");
        dialogs().clearShown();
        window().Clicked_column = c.clicked;
        // With no column clicked a plain message is answered; otherwise the title input box gets
        // typed text or is cancelled.
        if (c.clicked == -1) dialogs().answerNext(ui::Answer::OK);
        else if (c.answer) dialogs().inputNext(c.answer);
        else dialogs().cancelNext();
        window().findChild<QAction*>("Mencoledit")->trigger();
        ASSERT_EQ(dialogs().shown().size(), 1u);
        if (c.clicked == -1) {
            EXPECT_EQ(dialogs().shown()[0].text, "No Column Selected");
            EXPECT_EQ(dialogs().shown()[0].title, "Grid Column Titles");
            continue;
        }
        EXPECT_EQ(dialogs().shown()[0].title, "Edit Column Title");
        EXPECT_EQ(grid()->Columns(col).Caption(), c.caption ? QString(c.caption) : original);
    }
}

}  // namespace certstest
