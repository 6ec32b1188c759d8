// Basemaker's layout and report files: every file the Control rows name is made, each report prints
// its record type's records through the report component, each layout loads in the grid with the
// table's fields, and files already there are never overwritten.

#include "PdfText.h"
#include "ScriptedDialogs.h"
#include "TestFolders.h"
#include "basemaker/Basemaker.h"
#include "basemaker/DefaultFiles.h"
#include "dao/Database.h"
#include "dao/Recordset.h"
#include "dao/Workspace.h"
#include "datactl/DataControl.h"
#include "grid/Grid.h"
#include "report/Report.h"
#include "report/ReportFile.h"
#include "ui/Settings.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <ostream>


namespace {

std::string s(const QString& text) { return text.toStdString(); }

using basemaker::ControlRow;
using basemaker::ReportColumn;

const char* const kColumnNames[] = {"Indexreport", "Detailreport", "Specialreport", "Otherreport", "Fifthreport"};

QString readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

bool writeAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The files of a folder that are not databases, hidden ones included.
QStringList filesBesideDatabases(const QString& folder) {
    QStringList names;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        if (!name.endsWith(QStringLiteral(".mdb"), Qt::CaseInsensitive)) names << name;
    return names;
}

// ------------------------------------------------------------------ one fresh folder, one record each

// A data folder made by Basemaker, then given one record in every record table, each text field
// holding a value of its own ("Zq17z"; the surname "O'Brien"), so that a printed value shows where
// it came from. The address book's entries each get one activity.
class MadeDataFolder : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_folders = std::make_unique<test::TempFolder>();
        s_settings = std::make_unique<test::TempFolder>();
        ui::setSettingsFolder(s_settings->path());
        s_made = basemaker::makeDataFolder(folder());
        s_rows = basemaker::readControlRows(folder() + QStringLiteral("Ruravar.mdb"));
        for (const ControlRow& row : s_rows) {
            // The activity tables are given their entry's reference below.
            if (QStringList{"ZZ", "MK", "MU", "AC1"}.contains(row.code)) continue;
            seed(row.db, row.tb);
        }
        seed(QStringLiteral("Deruzir.mdb"), QStringLiteral("ActivityBook"), valueOf(QStringLiteral("Deruzir.mdb"), QStringLiteral("Addressbook"), QStringLiteral("Reference")));
        seed(QStringLiteral("Deruzir.mdb"), QStringLiteral("ActivityLog"), valueOf(QStringLiteral("Deruzir.mdb"), QStringLiteral("Correspondents"), QStringLiteral("Reference")));
        s_oldCurrent = QDir::currentPath();
        QDir::setCurrent(folder());
    }
    static void TearDownTestSuite() {
        QDir::setCurrent(s_oldCurrent);
        ui::setSettingsFolder(QString());
        s_settings.reset();
        s_folders.reset();
        s_values.clear();
    }

    static QString folder() { return s_folders->path() + QStringLiteral("Data/"); }

    // Adds the one record of a table (once); a Reference field takes the given value when there is one.
    static void seed(const QString& db, const QString& tb, const QVariant& reference = {}) {
        const QString key = (db + '/' + tb).toLower();
        static QSet<QString> done;
        if (done.contains(key + folder())) return;
        done.insert(key + folder());
        auto d = dao::OpenDatabase(folder() + db);
        QStringList names, marks;
        QVariantList values;
        for (const dao::Field& f : d->TableDefs(tb).Fields()) {
            QVariant v;
            switch (f.Type()) {
            case dao::dbText:
            case dao::dbMemo: {
                QString text = QStringLiteral("Zq%1z").arg(++s_counter);
                if (f.Name().compare(QStringLiteral("Surname"), Qt::CaseInsensitive) == 0) text = QStringLiteral("O'Brien");
                if (f.Name().compare(QStringLiteral("Reference"), Qt::CaseInsensitive) == 0 && reference.isValid()) text = reference.toString();
                if (f.Type() == dao::dbText && f.Size() < text.size()) text = text.left(static_cast<int>(f.Size()));
                v = text;
                break;
            }
            case dao::dbBoolean: v = true; break;
            case dao::dbBinary:
            case dao::dbLongBinary: continue;
            default: v = 7; break;
            }
            names << QStringLiteral("[%1]").arg(f.Name());
            marks << QStringLiteral("?");
            values << v;
            s_values[(key + '/' + f.Name()).toLower()] = v;
        }
        d->Execute(QStringLiteral("INSERT INTO [%1] (%2) VALUES (%3)").arg(tb, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                   values);
    }
    static QVariant valueOf(const QString& db, const QString& tb, const QString& field) {
        return s_values.value((db + '/' + tb + '/' + field).toLower());
    }

    static std::unique_ptr<test::TempFolder> s_folders;
    static std::unique_ptr<test::TempFolder> s_settings;
    static basemaker::Report s_made;
    static QList<ControlRow> s_rows;
    static QHash<QString, QVariant> s_values;
    static int s_counter;
    static QString s_oldCurrent;
};

std::unique_ptr<test::TempFolder> MadeDataFolder::s_folders;
std::unique_ptr<test::TempFolder> MadeDataFolder::s_settings;
basemaker::Report MadeDataFolder::s_made;
QList<ControlRow> MadeDataFolder::s_rows;
QHash<QString, QVariant> MadeDataFolder::s_values;
int MadeDataFolder::s_counter = 0;
QString MadeDataFolder::s_oldCurrent;

TEST_F(MadeDataFolder, WritesTheLayoutAndReportFilesOfEveryControlRow) {
    EXPECT_TRUE(s_made.complete()) << s(s_made.text());
    EXPECT_EQ(s_made.exitStatus(), 0);
    ASSERT_GT(s_rows.size(), 80);
    QSet<QString> named;
    for (const ControlRow& row : s_rows) {
        SCOPED_TRACE(s(row.code));
        QStringList files = {row.layoutFile};
        for (const QString& r : row.reports) files << r;
        for (const QString& name : files) {
            if (name.trimmed().isEmpty()) continue;
            named << name.trimmed();
            EXPECT_TRUE(QFile::exists(folder() + name.trimmed())) << s(name);
            EXPECT_TRUE(s_made.written().contains(name.trimmed())) << s(name);
        }
        // Every record type with a grid has its layout; the address book has none.
        if (row.code.size() == 2 && !QStringList{"ZZ", "MK", "MU", "AB", "AC"}.contains(row.code)) {
            EXPECT_FALSE(row.layoutFile.isEmpty());
            EXPECT_FALSE(row.report(ReportColumn::Indexreport).isEmpty());
        }
    }
    // Exactly those files beside the databases: nothing half-made is left behind.
    const QStringList present = filesBesideDatabases(folder());
    EXPECT_EQ(QSet<QString>(present.begin(), present.end()), named);
}

// The columns data/reports.txt gives a record type are fields of its table. A type it does not
// list has the default (below).
TEST_F(MadeDataFolder, IndexColumnsNameFieldsOfTheirTables) {
    for (const ControlRow& row : s_rows) {
        if (row.report(ReportColumn::Indexreport).isEmpty()) continue;
        SCOPED_TRACE(s(row.code));
        const QStringList columns = basemaker::indexColumns(row.code);
        if (columns.isEmpty()) continue;
        auto db = dao::OpenDatabase(folder() + row.db, false, true);
        const dao::Fields& fields = db->TableDefs(row.tb).Fields();
        for (const QString& c : columns) EXPECT_TRUE(fields.contains(c)) << s(c);
    }
}

// A record type data/reports.txt does not list gets, as the file says, the first eight fields of its
// table that are not keys, references or research notes as its index listing's columns.
TEST(IndexListing, ARecordTypeNotListedGetsTheFirstEightFieldsOfItsTable) {
    ControlRow row;
    row.code = QStringLiteral("QX");   // no record type of ours
    row.tb = QStringLiteral("QuakerBirths");
    row.mainsource = QStringLiteral("Quaker Births");
    using K = report::FieldKind;
    const QList<report::FieldInfo> fields = {
        {QStringLiteral("Uniquekey"), K::Number},   {QStringLiteral("Familyref"), K::Text, 50},
        {QStringLiteral("Personalref"), K::Text, 50}, {QStringLiteral("Fullname"), K::Text, 100},
        {QStringLiteral("Surname"), K::Text, 50},     {QStringLiteral("Forename"), K::Text, 100},
        {QStringLiteral("Notes"), K::Memo},           {QStringLiteral("Born"), K::Text, 20},
        {QStringLiteral("Meeting"), K::Text, 100},    {QStringLiteral("Place"), K::Text, 120},
        {QStringLiteral("Relative"), K::Text, 80},    {QStringLiteral("County"), K::Text, 50},
        {QStringLiteral("Year"), K::Text, 10},        {QStringLiteral("Father"), K::Text, 100},
        {QStringLiteral("Mother"), K::Text, 100},     {QStringLiteral("Witness"), K::Text, 100},
    };
    ASSERT_TRUE(basemaker::indexColumns(row.code).isEmpty());
    const basemaker::DefaultReportPlan plan = basemaker::planFor(row, ReportColumn::Indexreport);
    ASSERT_EQ(plan.body, basemaker::DefaultReportPlan::IndexListing);
    QStringList columns;
    for (const report::Column& c : basemaker::defaultReport(row, plan, fields).columns) columns << c.field;
    EXPECT_EQ(columns, (QStringList{"Surname", "Forename", "Born", "Meeting", "Place", "County", "Year", "Father"}));
}

// The report component as a window drives it: the record database as data file 0 (for RD the
// master database, then the record database), the report file by its bare name from the data
// folder, and a PDF file for the destination.
struct Printed {
    int error = 0;
    QString errorText;
    QString text;
};

Printed printToPdf(const ControlRow& row, const QString& reportFile, const QString& dataFolder, const QString& pdf) {
    report::Report r;
    if (row.code == QLatin1String("RD")) {
        r.DataFiles(0) = dataFolder + QStringLiteral("Ruravar.mdb");
        r.DataFiles(1) = dataFolder + row.db;
    } else {
        r.DataFiles(0) = dataFolder + row.db;
    }
    r.ReportFileName = reportFile;
    r.WindowTitle = row.description;
    r.Destination = report::Output::File;
    r.PrintFileName = pdf;
    r.MarginTop = 1134;
    Printed p;
    p.error = r.PrintReport();
    p.errorText = r.LastErrorString();
    if (p.error == 0) p.text = test::pdfText(pdf);
    return p;
}

TEST_F(MadeDataFolder, TheControlRowsNameOverOneHundredAndEightyReports) {
    int named = 0;
    for (const ControlRow& row : s_rows)
        for (const QString& name : row.reports)
            if (!name.trimmed().isEmpty()) ++named;
    EXPECT_GT(named, 180);
}

// Every report of every record type prints its record: one test per report column, so that a
// parallel run spreads the two hundred reports over several processes.
class EveryReport : public MadeDataFolder, public ::testing::WithParamInterface<int> {};

TEST_P(EveryReport, PrintsItsRecord) {
    test::TempFolder pdfs;
    const int c = GetParam();
    for (const ControlRow& row : s_rows) {
        const QString name = row.reports[static_cast<std::size_t>(c)].trimmed();
        if (name.isEmpty()) continue;
        SCOPED_TRACE(s(QStringLiteral("%1 %2 %3").arg(row.code, QString::fromLatin1(kColumnNames[c]), name)));
        report::ReportDefinition def;
        ASSERT_NO_THROW(def = report::readReportFile(folder() + name));
        const basemaker::DefaultReportPlan plan = basemaker::planFor(row, static_cast<ReportColumn>(c));
        EXPECT_EQ(def.query.compare(plan.query, Qt::CaseInsensitive), 0) << s(def.query);

        const Printed p = printToPdf(row, name, folder(), pdfs.file(name + QStringLiteral(".pdf")));
        ASSERT_EQ(p.error, 0) << s(p.errorText);
        // The print item's caption heads every report but labels.
        if (def.body != report::BodyKind::Labels) {
            EXPECT_TRUE(p.text.contains(plan.caption)) << s(plan.caption);
        }
        // The value of the first field the report prints (the group's, for a grouped listing) that
        // holds a text of its own.
        QString field, value;
        for (const report::FieldUse& use : report::fieldsUsed(def)) {
            field = use.field.mid(use.field.lastIndexOf('.') + 1);
            value = valueOf(row.db, row.tb, field).toString();
            // The address book's activities come from the activity table joined to the entries.
            if (value.isEmpty() && plan.body == basemaker::DefaultReportPlan::ActivitiesByEntry)
                value = valueOf(row.db, row.code == QLatin1String("AB") ? QStringLiteral("ActivityBook") : QStringLiteral("ActivityLog"),
                                field).toString();
            if (value.size() >= 4) break;
        }
        ASSERT_GE(value.size(), 4) << "no field with a value of its own";
        EXPECT_TRUE(p.text.contains(value)) << s(field) << " " << s(value) << "\n" << s(p.text);
        if (!def.groupField.isEmpty() && field.compare(QStringLiteral("Householdref"), Qt::CaseInsensitive) == 0) {
            EXPECT_TRUE(p.text.contains(QStringLiteral("Household ") + value));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(MadeDataFolder, EveryReport, ::testing::Range(0, basemaker::kReportColumns),
                         [](const ::testing::TestParamInfo<int>& info) { return std::string(kColumnNames[info.param]); });

struct ReportCase {
    const char* code;
    ReportColumn column;
    const char* mustShow[4];   // texts the printed page holds
};

// What the special reports of a few record types show beyond their first field.
TEST_F(MadeDataFolder, SpecialReportsPrintWhatTheirItemsPromise) {
    const ReportCase cases[] = {
        // "Certificate Only" of the England and Wales death certificate is its Detailreport.
        {"CD", ReportColumn::Detailreport, {"Certificate Only", "Whendied", "Causedeath", nullptr}},
        {"CD", ReportColumn::Specialreport, {"Certificate + Detail", "Notes", "Documentheld", nullptr}},
        {"CD", ReportColumn::Otherreport, {"Certificate 1969+ Only", "4. Maiden surname", "5. Date and place of birth", "(c) Usual address"}},
        {"CD", ReportColumn::Fifthreport, {"Certificate 1969+ Detail", "6. Usual address", "Notes", nullptr}},
        {"CB", ReportColumn::Specialreport, {"Certificate Only", "Whenborn", nullptr, nullptr}},
        {"AB", ReportColumn::Detailreport, {"Detail Report", "Activity", nullptr, nullptr}},
        {"RD", ReportColumn::Indexreport, {"My Interests", "Nameofinterest", nullptr, nullptr}},
        {"RD", ReportColumn::Detailreport, {"Members Interests", "Periodfrom", nullptr, nullptr}},
        {"MS", ReportColumn::Indexreport, {"Index Listing", "O'Brien", "Sourcetype", nullptr}},
    };
    // Fields that only the detail belongs to do not print on the certificate alone.
    const QHash<QString, QStringList> mustNotShow = {
        {QStringLiteral("CDct.rpt"), {QStringLiteral("Documentheld"), QStringLiteral("Familyref")}},
        {QStringLiteral("CBct.rpt"), {QStringLiteral("Correspondent"), QStringLiteral("Uniquekey")}},
        {QStringLiteral("CD69.rpt"), {QStringLiteral("Notes")}},
    };
    test::TempFolder pdfs;
    for (const ReportCase& c : cases) {
        const auto row = std::find_if(s_rows.begin(), s_rows.end(), [&](const ControlRow& r) { return r.code == QLatin1String(c.code); });
        ASSERT_NE(row, s_rows.end()) << c.code;
        const QString name = row->report(c.column);
        SCOPED_TRACE(s(name));
        const Printed p = printToPdf(*row, name, folder(), pdfs.file(name + QStringLiteral(".pdf")));
        ASSERT_EQ(p.error, 0) << s(p.errorText);
        for (const char* text : c.mustShow) {
            if (text) {
                EXPECT_TRUE(p.text.contains(QString::fromUtf8(text))) << text << "\n" << s(p.text);
            }
        }
        for (const QString& text : mustNotShow.value(name)) EXPECT_FALSE(p.text.contains(text)) << s(text);
    }
}

// Printing the displayed entries of the address book gives every print item the entries joined to
// their activities, in which both tables give a Reference.
TEST_F(MadeDataFolder, AddressBookReportsPrintTheDisplayedEntriesJoinedToTheirActivities) {
    struct Join {
        const char* code;
        const char* activities;
    };
    test::TempFolder pdfs;
    for (const Join j : {Join{"AB", "Activitybook"}, Join{"AC", "Activitylog"}}) {
        const auto row = std::find_if(s_rows.begin(), s_rows.end(), [&](const ControlRow& r) { return r.code == QLatin1String(j.code); });
        ASSERT_NE(row, s_rows.end());
        const QString joined = QStringLiteral("Select * from %1 INNER JOIN %2 ON %1.Reference = %2.Reference Where %1.Organisation Like '*'")
                                   .arg(row->tb, QString::fromLatin1(j.activities));
        {
            auto db = dao::OpenDatabase(folder() + row->db);
            db->QueryDefs(QStringLiteral("Report") + row->tb).setSQL(joined);
            db->QueryDefs(QStringLiteral("Report") + row->tb + QStringLiteral("log")).setSQL(joined);
        }
        for (ReportColumn c : {ReportColumn::Indexreport, ReportColumn::Detailreport, ReportColumn::Specialreport}) {
            const QString name = row->report(c);
            SCOPED_TRACE(s(name));
            const Printed p = printToPdf(*row, name, folder(), pdfs.file(name + QStringLiteral(".pdf")));
            EXPECT_EQ(p.error, 0) << s(p.errorText);
            EXPECT_TRUE(p.text.contains(valueOf(row->db, row->tb, QStringLiteral("Organisation")).toString())) << s(p.text);
        }
        auto db = dao::OpenDatabase(folder() + row->db);
        db->QueryDefs(QStringLiteral("Report") + row->tb).setSQL(QStringLiteral("SELECT * FROM [%1]").arg(row->tb));
    }
}

TEST_F(MadeDataFolder, CensusListingsPrintAHouseholdToAGroup) {
    // A second household of two people, entered after the first: each prints under its own heading.
    auto census = dao::OpenDatabase(folder() + QStringLiteral("Gencensus.mdb"));
    census->Execute(QStringLiteral("INSERT INTO [1851] ([Uniquekey], [Householdref], [Address], [Surname], [Forename]) VALUES (?, ?, ?, ?, ?)"),
                    {901, QStringLiteral("H2"), QStringLiteral("3 Mill Lane"), QStringLiteral("Abbot"), QStringLiteral("Ann")});
    census->Execute(QStringLiteral("INSERT INTO [1851] ([Uniquekey], [Householdref], [Address], [Surname], [Forename]) VALUES (?, ?, ?, ?, ?)"),
                    {902, QStringLiteral("H2"), QStringLiteral("3 Mill Lane"), QStringLiteral("Abbot"), QStringLiteral("Bill")});
    census.reset();
    test::TempFolder pdfs;
    const auto row = std::find_if(s_rows.begin(), s_rows.end(), [](const ControlRow& r) { return r.code == QLatin1String("C5"); });
    ASSERT_NE(row, s_rows.end());
    const Printed p = printToPdf(*row, row->report(ReportColumn::Indexreport), folder(), pdfs.file(QStringLiteral("c5.pdf")));
    ASSERT_EQ(p.error, 0) << s(p.errorText);
    const QString first = QStringLiteral("Household ") + valueOf(row->db, row->tb, QStringLiteral("Householdref")).toString();
    const qsizetype one = p.text.indexOf(first);
    const qsizetype two = p.text.indexOf(QStringLiteral("Household H2"));
    ASSERT_GE(one, 0) << s(p.text);
    ASSERT_GT(two, one) << s(p.text);
    EXPECT_TRUE(p.text.mid(two).contains(QStringLiteral("3 Mill Lane")));
    EXPECT_EQ(p.text.count(QStringLiteral("Household H2")), 1);
    EXPECT_TRUE(p.text.mid(two).contains(QStringLiteral("Ann")) && p.text.mid(two).contains(QStringLiteral("Bill")));
    auto cleanup = dao::OpenDatabase(folder() + QStringLiteral("Gencensus.mdb"));
    cleanup->Execute(QStringLiteral("DELETE * FROM [1851] WHERE [Uniquekey] > 900"));
}

TEST_F(MadeDataFolder, EveryLayoutLoadsInTheGridWithTheTableFields) {
    int loaded = 0;
    for (const ControlRow& row : s_rows) {
        if (row.layoutFile.isEmpty()) continue;
        SCOPED_TRACE(s(row.code));
        QWidget window;
        auto* box = new QVBoxLayout(&window);
        auto* data = new datactl::DataControl(&window);
        auto* grid = new grid::Grid(&window);
        box->addWidget(grid);
        box->addWidget(data);
        // As the record windows bind them: the record database and the type's saved query.
        data->setDatabaseName(folder() + row.db);
        data->setRecordSource(row.code == QLatin1String("MS") ? QStringLiteral("MasterIndexQuery") : row.tb + QStringLiteral("Query"));
        grid->setDataSource(data);
        data->Refresh();
        grid->setLayoutFileName(folder() + row.layoutFile);
        grid->setLayoutName(row.layoutName);
        ASSERT_NO_THROW(grid->LoadLayout());
        ++loaded;

        auto db = dao::OpenDatabase(folder() + row.db, false, true);
        const dao::Fields& fields = db->TableDefs(row.tb).Fields();
        ASSERT_EQ(grid->Columns().Count(), fields.Count());
        QSet<QString> bound;
        for (const grid::Column& column : grid->Columns()) {
            bound << column.DataField().toLower();
            const bool key = column.DataField().compare(QStringLiteral("Uniquekey"), Qt::CaseInsensitive) == 0;
            EXPECT_EQ(column.Visible(), !key) << s(column.DataField());
            // The person-name columns open the person picker from a cell button, the notes' flags, the
            // long texts and the picture flag their editors.
            const bool person = QStringList{"Fullname", "Fathername", "Witness1name", "FMS", "MotherMaidenname", "Flag",
                                            "Willflag", "Inscription", "Documenttext", "Imageflag"}
                                    .contains(column.DataField(), Qt::CaseInsensitive);
            if (person) {
                EXPECT_TRUE(column.Button()) << s(column.DataField());
            }
            if (key || column.DataField().compare(QStringLiteral("Notes"), Qt::CaseInsensitive) == 0 ||
                column.DataField().compare(QStringLiteral("Year"), Qt::CaseInsensitive) == 0) {
                EXPECT_FALSE(column.Button()) << s(column.DataField());
            }
        }
        for (const dao::Field& f : fields) EXPECT_TRUE(bound.contains(f.Name().toLower())) << s(f.Name());
        if (row.code == QLatin1String("MS")) {
            // The master index window's own columns, in its order.
            EXPECT_EQ(s(grid->Columns()[0].DataField()), "Personalref");
            EXPECT_EQ(s(grid->Columns()[0].Caption()), "Personal reference");
            EXPECT_EQ(s(grid->Columns()[9].Caption()), "Calculated Birth Year");
        } else {
            for (int i = 0; i < fields.Count(); ++i) EXPECT_EQ(grid->Columns()[i].DataField(), fields[i].Name());
        }
    }
    EXPECT_GT(loaded, 80);
}

// ------------------------------------------------------------------ never overwriting, failing whole

class MakeFilesAgain : public test::TempFolderTest {
protected:
    QString data() { return path() + QStringLiteral("Data/"); }
};

TEST_F(MakeFilesAgain, LeavesEditedReportsAndLayoutsAloneAndMakesOnlyWhatIsMissing) {
    ASSERT_TRUE(basemaker::makeDataFolder(data()).complete());
    // The user's own index report, a layout renamed in capitals and changed, one report deleted.
    const QByteArray edited = "Tallyhold report 1\nQuery = ReportBirthCertificate\nTitle = My own\nBody = Listing\nColumn = Surname\n";
    ASSERT_TRUE(writeAll(data() + QStringLiteral("CBix.rpt"), edited));
    ASSERT_TRUE(QFile::rename(data() + QStringLiteral("LayCB.grx"), data() + QStringLiteral("LAYCB.GRX")));
    const QString layout = readAll(data() + QStringLiteral("LAYCB.GRX")).replace(QStringLiteral("width=1020"), QStringLiteral("width=999"));
    ASSERT_TRUE(writeAll(data() + QStringLiteral("LAYCB.GRX"), layout.toUtf8()));
    ASSERT_TRUE(QFile::remove(data() + QStringLiteral("CBdt.rpt")));

    const basemaker::Report again = basemaker::makeDataFolder(data());
    EXPECT_EQ(again.written(), QStringList{QStringLiteral("CBdt.rpt")});
    EXPECT_TRUE(again.failed().isEmpty()) << s(again.text());
    EXPECT_EQ(again.exitStatus(), 3);
    EXPECT_TRUE(again.leftAlone().contains(QStringLiteral("CBix.rpt")));
    EXPECT_TRUE(again.leftAlone().contains(QStringLiteral("LayCB.grx")));
    EXPECT_TRUE(again.text().contains(QStringLiteral("left alone    CBix.rpt (already there)")));

    EXPECT_EQ(readAll(data() + QStringLiteral("CBix.rpt")).toUtf8(), edited);
    EXPECT_EQ(readAll(data() + QStringLiteral("LAYCB.GRX")), layout);
    EXPECT_FALSE(QFile::exists(data() + QStringLiteral("LayCB.grx")));
    EXPECT_TRUE(QFile::exists(data() + QStringLiteral("CBdt.rpt")));
}

TEST_F(MakeFilesAgain, ReportsRowsWhoseFilesCannotBeMadeAndWritesTheRest) {
    ASSERT_TRUE(basemaker::makeDataFolder(data()).complete());
    {
        auto master = dao::OpenDatabase(data() + QStringLiteral("Ruravar.mdb"));
        const QString insert = QStringLiteral("INSERT INTO [Control] ([Code], [Db], [Tb], [Mainsource], [Description], [LayoutFile], "
                                              "[LayoutName], [Indexreport], [Detailreport]) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
        // A name that would leave the folder, a database that is not there, a table its database lacks,
        // and a row that can be served, naming an O'Brien report.
        master->Execute(insert, {QStringLiteral("X1"), QStringLiteral("Gencivil.mdb"), QStringLiteral("BirthIndex"), QStringLiteral("Outside"),
                                 QStringLiteral("Outside"), QString(), QString(), QStringLiteral("../escape.rpt"), QStringLiteral("sub/dir.rpt")});
        master->Execute(insert, {QStringLiteral("X2"), QStringLiteral("Genmissing.mdb"), QStringLiteral("Things"), QStringLiteral("Missing"),
                                 QStringLiteral("Missing"), QStringLiteral("LayX2.grx"), QStringLiteral("Things"), QStringLiteral("X2ix.rpt"), QString()});
        master->Execute(insert, {QStringLiteral("X3"), QStringLiteral("Gencivil.mdb"), QStringLiteral("NoSuchTable"), QStringLiteral("No table"),
                                 QStringLiteral("No table"), QStringLiteral("LayX3.grx"), QStringLiteral("Nothing"), QStringLiteral("X3ix.rpt"), QString()});
        master->Execute(insert, {QStringLiteral("X4"), QStringLiteral("Gencivil.mdb"), QStringLiteral("BirthIndex"), QStringLiteral("O'Brien's births"),
                                 QStringLiteral("O'Brien\nTitle = Not this"), QStringLiteral("LayX4.grx"), QStringLiteral("O'Brien"),
                                 QStringLiteral("X4 O'Brien.rpt"), QString()});
    }
    const basemaker::Report again = basemaker::makeDataFolder(data());
    EXPECT_EQ(again.exitStatus(), 1);
    const QStringList failed = again.failed();
    for (const char* name : {"../escape.rpt", "sub/dir.rpt", "LayX2.grx", "X2ix.rpt", "LayX3.grx", "X3ix.rpt"})
        EXPECT_TRUE(failed.contains(QString::fromUtf8(name))) << name << "\n" << s(again.text());
    const QStringList written = again.written();
    EXPECT_EQ(QSet<QString>(written.begin(), written.end()),
              (QSet<QString>{QStringLiteral("LayX4.grx"), QStringLiteral("X4 O'Brien.rpt")}));
    EXPECT_TRUE(again.text().contains(QStringLiteral("NOT written   X2ix.rpt: its database Genmissing.mdb is not there (row X2)"))) << s(again.text());
    EXPECT_TRUE(again.text().contains(QStringLiteral("Gencivil.mdb has no table NoSuchTable"))) << s(again.text());

    // Nothing outside the folder, nothing half-made inside it.
    EXPECT_FALSE(QFile::exists(path() + QStringLiteral("escape.rpt")));
    EXPECT_FALSE(QDir(data() + QStringLiteral("sub")).exists());
    for (const QString& name : filesBesideDatabases(data())) EXPECT_FALSE(name.startsWith('.')) << s(name);
    for (const char* name : {"LayX2.grx", "X2ix.rpt", "LayX3.grx", "X3ix.rpt"}) EXPECT_FALSE(QFile::exists(data() + QString::fromUtf8(name))) << name;

    // The row that could be served reads back with its title, apostrophe and all; the line break in
    // its description does not reach the file's lines.
    report::ReportDefinition def = report::readReportFile(data() + QStringLiteral("X4 O'Brien.rpt"));
    EXPECT_EQ(s(def.title), "O'Brien's births");
    EXPECT_EQ(s(grid::LayoutFile::read(data() + QStringLiteral("LayX4.grx")).first().name), "O'Brien");
}

TEST_F(MakeFilesAgain, AMasterDatabaseThatCannotBeReadIsOneFailure) {
    ASSERT_TRUE(QDir().mkpath(data()));
    ASSERT_TRUE(writeAll(data() + QStringLiteral("Ruravar.mdb"), "not a database"));
    const basemaker::Report report = basemaker::makeDataFolder(data());
    EXPECT_EQ(report.exitStatus(), 1);
    ASSERT_EQ(report.failed(), QStringList{QStringLiteral("report and layout files")}) << s(report.text());
    EXPECT_TRUE(report.text().contains(QStringLiteral("cannot read the Control rows of Ruravar.mdb"))) << s(report.text());
    EXPECT_TRUE(report.leftAlone().contains(QStringLiteral("Ruravar.mdb")));
    EXPECT_TRUE(filesBesideDatabases(data()).isEmpty());
}

}  // namespace
