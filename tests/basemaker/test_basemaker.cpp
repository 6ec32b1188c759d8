// Basemaker: the definition scripts, the databases they make, and the program's promise never to
// overwrite. The expected record-type rows and fields are read from the checklists in data/
// (copies of the shared inventory), not written out here.

#include "FileHolder.h"
#include "ScriptedDialogs.h"
#include "TestFolders.h"
#include "basemaker/Basemaker.h"
#include "DataFolderTest.h"
#include "basemaker/Fixture.h"
#include "basemaker/FolderFiles.h"
#include "basemaker/Script.h"
#include "core/RecordTypes.h"
#include "dao/Database.h"
#include "dao/Workspace.h"
#include "files/FolderLock.h"
#include "ui/Settings.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QSet>
#include <QTextStream>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

// Gives std::string so that gtest can print both sides of a failed EXPECT_EQ as readable text; the
// checks below compare through it.
std::string s(const QString& text) { return text.toStdString(); }

// ------------------------------------------------------------------ the script reader

struct SplitCase {
    // Shown by SCOPED_TRACE, so a failing case is named in the output. The sql and queries lists
    // are parallel, with one entry for each statement the script should give.
    const char* name;
    const char* script;
    QStringList sql;
    QStringList queries;   // the query name of each statement, "" for none
};

// Each script must split into exactly the listed statements, without their closing semicolons, and
// with a name only on a statement directly after a "-- query: Name" line. The doubled quote in
// O''Brien must not close the quote, so the semicolon after it stays inside the text.
TEST(ParseScript, CutsStatementsAtSemicolonsOutsideQuotesNamesAndComments) {
    const SplitCase cases[] = {
        {"two statements", "CREATE TABLE [A] ([X] TEXT(5));\nINSERT INTO [A] VALUES ('a');\n",
         {"CREATE TABLE [A] ([X] TEXT(5))", "INSERT INTO [A] VALUES ('a')"}, {"", ""}},
        {"semicolon in a quote", "INSERT INTO [A] VALUES ('x;y');", {"INSERT INTO [A] VALUES ('x;y')"}, {""}},
        {"doubled quote", "INSERT INTO [A] VALUES ('O''Brien;');", {"INSERT INTO [A] VALUES ('O''Brien;')"}, {""}},
        {"semicolon in a name", "SELECT [a;b] FROM [T];", {"SELECT [a;b] FROM [T]"}, {""}},
        {"double-quoted text", "INSERT INTO [A] VALUES (\"x;\");", {"INSERT INTO [A] VALUES (\"x;\")"}, {""}},
        {"comments left out", "-- a comment; not a statement\nDROP TABLE [A]; -- after\n", {"DROP TABLE [A]"}, {""}},
        {"dashes inside a quote", "INSERT INTO [A] VALUES ('--');", {"INSERT INTO [A] VALUES ('--')"}, {""}},
        {"a saved query", "-- query: AQuery\nSELECT * FROM [A] ORDER BY [X];\nDELETE * FROM [A];",
         {"SELECT * FROM [A] ORDER BY [X]", "DELETE * FROM [A]"}, {"AQuery", ""}},
        {"statement over lines", "INSERT INTO [A]\n  VALUES ('a',\n  'b');", {"INSERT INTO [A]\n  VALUES ('a',\n  'b')"}, {""}},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The case texts are char literals, so they are read as UTF-8 before parsing.
        const QList<basemaker::Statement> got = basemaker::parseScript(QString::fromUtf8(c.script));
        // This is ASSERT rather than EXPECT because a size mismatch must end the test before
        // got[i], c.sql[i] or c.queries[i] could be indexed past its end.
        ASSERT_EQ(got.size(), c.sql.size());
        for (int i = 0; i < got.size(); ++i) {
            EXPECT_EQ(s(got[i].sql), s(c.sql[i]));
            EXPECT_EQ(s(got[i].queryName), s(c.queries[i]));
        }
    }
}

TEST(ParseScript, GivesTheLineWhereAStatementStarts) {
    const auto got = basemaker::parseScript(QStringLiteral("-- head\n\nDROP TABLE [A];\n-- query: Q\nSELECT 1\nFROM [A];"));
    ASSERT_EQ(got.size(), 2);
    EXPECT_EQ(got[0].line, 3);
    EXPECT_EQ(got[1].line, 5);
}

struct BadScript {
    const char* name;
    const char* script;
    // The line the ScriptError must report for this script.
    int line;
};

TEST(ParseScript, RefusesAnUnfinishedOrMisnamedStatementWithItsLine) {
    const BadScript cases[] = {
        {"no closing semicolon", "DROP TABLE [A];\nDROP TABLE [B]", 2},
        {"query name with nothing after it", "DROP TABLE [A];\n-- query: Lost\n", 2},
        {"named query that is not a select", "-- query: Q\nDELETE * FROM [A];", 2},
        {"quote never closed", "INSERT INTO [A] VALUES ('x);\n", 1},
        {"two names for one statement", "-- query: A\n-- query: B\nSELECT 1;", 1},
    };
    for (const BadScript& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            basemaker::parseScript(QString::fromUtf8(c.script));
            // This is reached only when parseScript returned normally. ADD_FAILURE records the
            // failure and lets the loop go on to the next case.
            ADD_FAILURE() << "no error";
        } catch (const basemaker::ScriptError& e) {
            EXPECT_EQ(e.line(), c.line) << e.what();
        }
    }
}

// Each test gets its own temporary folder through test::TempFolderTest.
class RunScript : public test::TempFolderTest {};

TEST_F(RunScript, StopsAtARowTheTableRefusesAndNamesItsLine) {
    // file() names a path inside this test's temporary folder.
    auto db = dao::CreateDatabase(file(QStringLiteral("t.mdb")));
    const QString script = QStringLiteral(
        "CREATE TABLE [A] ([X] TEXT(5));\n"
        "INSERT INTO [A] VALUES ('fits');\n"
        "INSERT INTO [A] VALUES ('far too long');\n");
    try {
        basemaker::runScript(*db, script);
        ADD_FAILURE() << "the row that is too long was accepted";
    } catch (const basemaker::ScriptError& e) {
        EXPECT_EQ(e.line(), 3);
        EXPECT_TRUE(e.message().contains(QStringLiteral("3163"))) << e.what();
    }
}

// ------------------------------------------------------------------ the checklists

struct TsvRow {
    int line = 0;
    // Cells keyed by the header's column names.
    QHash<QString, QString> cells;
    // A column the row lacks reads as an empty QString, so short rows or unknown columns compare
    // as empty rather than failing.
    QString operator[](const char* column) const { return cells.value(QString::fromLatin1(column)); }
};

// Reads a tab-separated checklist from the BASEMAKER_TEST_DATA folder. The first line gives the
// column names, and every later line becomes one row. If the file cannot be opened, a failure is
// recorded and an empty list is returned, so callers loop zero times; the count checks in the
// tests then catch it.
QList<TsvRow> readTsv(const QString& name) {
    QFile f(QStringLiteral(BASEMAKER_TEST_DATA "/") + name);
    if (!f.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << s(f.fileName());
        return {};
    }
    QTextStream in(&f);
    // Set to UTF-8 explicitly so that non-ASCII checklist text reads the same under any locale.
    in.setEncoding(QStringConverter::Utf8);
    const QStringList header = in.readLine().split(QLatin1Char('\t'));
    QList<TsvRow> rows;
    int line = 1;
    while (!in.atEnd()) {
        const QStringList cells = in.readLine().split(QLatin1Char('\t'));
        ++line;
        TsvRow row;
        row.line = line;
        // Bounded by both lists: cells past the header are dropped, and missing trailing cells are
        // simply absent from the row.
        for (int i = 0; i < header.size() && i < cells.size(); ++i) row.cells.insert(header[i], cells[i]);
        rows << row;
    }
    return rows;
}

// One row of the Control table in Ruravar.mdb. The last three columns stay QVariant so that a Null
// can be told apart from empty text.
struct ControlRow {
    QString code, db, tb;
    QVariant addon, mainsource, description;
};

// One data folder and one program folder for the checks that only read them.
class MadeFolders : public ::testing::Test {
protected:
    // Both folders are built once for the whole suite, because nearly every check here only reads
    // them. The settings store is pointed at a fresh folder first, so the makers see no settings
    // left by earlier runs.
    static void SetUpTestSuite() {
        s_folders = std::make_unique<test::TempFolder>();
        s_settings = std::make_unique<test::TempFolder>();
        ui::setSettingsFolder(s_settings->path());
        s_dataReport = basemaker::makeDataFolder(dataFolder());
        s_programReport = basemaker::makeProgramFolder(programFolder());
    }
    // s_open is cleared first so that every database is closed before its folder is deleted. The
    // settings folder is then reset to the empty path.
    static void TearDownTestSuite() {
        s_open.clear();
        ui::setSettingsFolder(QString());
        s_settings.reset();
        s_folders.reset();
    }
    // Both paths rely on TempFolder::path() ending in '/', so file names can be appended directly.
    static QString dataFolder() { return s_folders->path() + QStringLiteral("Data/"); }
    static QString programFolder() { return s_folders->path() + QStringLiteral("Program/"); }

    // An open database of either folder, by file name; opened once.
    static dao::Database& db(const QString& name) {
        // Keyed by the lower-cased name, so "ruravar.mdb" and "Ruravar.mdb" share one open
        // database. operator[] creates an empty slot on first use, which triggers the open below.
        auto& slot = s_open[name.toLower()];
        if (!slot) {
            // The decision is made by name. Databases of the program folder are opened with
            // ";pwd=" plus the published-index password, and data-folder databases with no connect
            // string.
            const bool program = basemaker::programFolderDatabases().contains(name, Qt::CaseInsensitive);
            const QString connect = program ? QStringLiteral(";pwd=") + basemaker::publishedIndexPassword() : QString();
            slot = dao::OpenDatabase((program ? programFolder() : dataFolder()) + name, false, false, connect);
        }
        return *slot;
    }

    // Reads every Control row of the made data folder through a snapshot, in the order the
    // recordset gives them.
    static QList<ControlRow> controlRows() {
        QList<ControlRow> rows;
        auto rs = db(QStringLiteral("Ruravar.mdb")).OpenRecordset(QStringLiteral("Control"), dao::dbOpenSnapshot);
        for (; !rs->isEOF(); rs->MoveNext()) {
            rows.append({rs->Fields(QStringLiteral("Code")).Value().toString(), rs->Fields(QStringLiteral("Db")).Value().toString(),
                         rs->Fields(QStringLiteral("Tb")).Value().toString(), rs->Fields(QStringLiteral("Addonprogram")).Value(),
                         rs->Fields(QStringLiteral("Mainsource")).Value(), rs->Fields(QStringLiteral("Description")).Value()});
        }
        return rows;
    }

    static std::unique_ptr<test::TempFolder> s_folders;
    static std::unique_ptr<test::TempFolder> s_settings;
    static basemaker::Report s_dataReport;
    static basemaker::Report s_programReport;
    // Holds the open databases, keyed by lower-cased file name, for the life of the suite. It is
    // emptied in TearDownTestSuite before the folders are removed.
    static std::map<QString, std::unique_ptr<dao::Database>> s_open;
};

std::unique_ptr<test::TempFolder> MadeFolders::s_folders;
std::unique_ptr<test::TempFolder> MadeFolders::s_settings;
basemaker::Report MadeFolders::s_dataReport;
basemaker::Report MadeFolders::s_programReport;
std::map<QString, std::unique_ptr<dao::Database>> MadeFolders::s_open;

// Control codes that are not ordinary record types. ZZ holds the version, MS reads
// MasterIndexQuery, and MK and MU get no data-source checks. Several tests skip or treat these
// apart.
const QSet<QString> kSpecialRows = {QStringLiteral("ZZ"), QStringLiteral("MS"), QStringLiteral("MK"), QStringLiteral("MU")};

// Both makes must be complete, and the data make must exit with status 0. The database list must
// start with Ruravar.mdb, and every listed database must exist.
TEST_F(MadeFolders, WritesEveryDatabase) {
    EXPECT_TRUE(s_dataReport.complete()) << s(s_dataReport.text());
    EXPECT_EQ(s_dataReport.exitStatus(), 0);
    EXPECT_TRUE(s_programReport.complete()) << s(s_programReport.text());
    EXPECT_EQ(basemaker::dataFolderDatabases().first(), QStringLiteral("Ruravar.mdb"));
    for (const QString& name : basemaker::dataFolderDatabases())
        EXPECT_TRUE(QFile::exists(dataFolder() + name)) << s(name);
    // Nothing else is left in the folder: no half-made databases, no journals; beside the databases
    // only the layout and report files, each reported.
    EXPECT_EQ(QDir(dataFolder()).entryList(QDir::Files | QDir::Hidden).size(), s_dataReport.files.size());
    // The program folder must hold only its databases.
    EXPECT_EQ(QDir(programFolder()).entryList(QDir::Files | QDir::Hidden).size(), basemaker::programFolderDatabases().size());
}

// Every form code in forms.tsv, except rows of the old installation, must have exactly one Control
// row. Its Db and Tb must match where the checklist gives them. The final set comparison also
// rejects Control rows that the checklist does not list.
TEST_F(MadeFolders, HasAControlRowForEveryRecordTypeAndSpecialRow) {
    QHash<QString, ControlRow> byCode;
    for (const ControlRow& r : controlRows()) {
        // Duplicates are checked before the insert, because the insert would silently replace an
        // earlier row with the same code.
        EXPECT_FALSE(byCode.contains(r.code)) << "two rows for " << s(r.code);
        byCode.insert(r.code, r);
    }
    QSet<QString> expected;
    for (const TsvRow& f : readTsv(QStringLiteral("forms.tsv"))) {
        if (f["window"].startsWith(QStringLiteral("none (version 1"))) continue;   // codes of the old installation
        const QString code = f["code"];
        expected << code;
        SCOPED_TRACE(s(code));
        ASSERT_TRUE(byCode.contains(code));
        const ControlRow& row = byCode[code];
        if (!f["Db"].isEmpty()) {
            EXPECT_EQ(s(row.db), s(f["Db"]));
        }
        // A Tb cell starting with '(' is a note rather than a table name, so it is not compared.
        if (!f["Tb"].isEmpty() && !f["Tb"].startsWith(QLatin1Char('('))) {
            EXPECT_EQ(s(row.tb), s(f["Tb"]));
        }
        // The add-on column is empty text, not Null, and every row has its titles.
        EXPECT_FALSE(row.addon.isNull());
        EXPECT_EQ(row.addon.toString(), QString());
        EXPECT_FALSE(row.mainsource.toString().isEmpty());
        EXPECT_FALSE(row.description.toString().isEmpty());
    }
    // The key set of byCode must equal the expected codes exactly, so a missing or an extra row
    // fails.
    EXPECT_EQ(QSet<QString>(byCode.keyBegin(), byCode.keyEnd()), expected);
}

// The record types that the programs know (core/RecordTypes.h) are the Control rows of a made
// folder, each with the window the list of forms gives it; none is known only on one side.
TEST_F(MadeFolders, EveryRecordTypeOfTheProgramsHasItsControlRowAndWindow) {
    // Checks both directions. Every forms.tsv row with a real window must be known to
    // core::recordTypeOf with that same window, and every core record type must have a Control
    // row.
    QSet<QString> rows;
    for (const ControlRow& r : controlRows()) rows << r.code;
    QSet<QString> withWindow;
    for (const TsvRow& f : readTsv(QStringLiteral("forms.tsv"))) {
        // Rows whose window starts with "none", and the frmMast row, are skipped, so they are not
        // put in withWindow.
        if (f["window"].startsWith(QStringLiteral("none")) || f["window"] == QLatin1String("frmMast")) continue;
        withWindow << f["code"];
        SCOPED_TRACE(s(f["code"]));
        const core::RecordType* type = core::recordTypeOf(f["code"]);
        ASSERT_NE(type, nullptr);
        EXPECT_EQ(s(type->window), s(f["window"]));
    }
    for (const core::RecordType& t : core::recordTypes()) {
        SCOPED_TRACE(s(t.code));
        EXPECT_TRUE(rows.contains(t.code));
        // A core type has a non-empty window exactly when forms.tsv gave its code a window.
        EXPECT_EQ(withWindow.contains(t.code), !t.window.isEmpty());
    }
}

TEST_F(MadeFolders, StoresTheCurrentVersionSoTheUpgradeHasNothingToDo) {
    // Only the first ZZ row is examined, and the return skips the final failure. ADD_FAILURE is
    // reached only when no ZZ row exists.
    for (const ControlRow& r : controlRows()) {
        if (r.code != QLatin1String("ZZ")) continue;
        EXPECT_EQ(s(r.db), "ZZ");
        // The version as Str writes it: a leading blank, then major, minor and revision run together.
        EXPECT_EQ(s(r.tb), s(QStringLiteral(" %1").arg(TALLYHOLD_VERSION_NUMBER)));
        return;
    }
    ADD_FAILURE() << "no ZZ row";
}

// True when any index of the table starts with the field, ignoring case. A field in a later
// position of a compound index does not count, and an index with no fields is skipped.
bool hasIndexOn(dao::TableDef& table, const QString& field) {
    for (const auto& index : table.Indexes()) {
        if (index->Fields().Count() > 0 && index->Fields()[0].Name().compare(field, Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

// For each record type, its database file and table must exist. MK and MU stop there. The others
// need their data source (MasterIndexQuery for MS, otherwise Tb plus "Query") and a "Report" plus
// Tb query. Then come the key and index rules below.
TEST_F(MadeFolders, EveryRecordTypeHasItsTableQueriesAndKey) {
    for (const ControlRow& r : controlRows()) {
        if (r.code == QLatin1String("ZZ")) continue;
        SCOPED_TRACE(s(r.code));
        ASSERT_TRUE(QFile::exists(dataFolder() + r.db)) << s(r.db);
        dao::Database& d = db(r.db);
        ASSERT_TRUE(d.TableDefs().contains(r.tb)) << s(r.tb);
        if (r.code == QLatin1String("MK") || r.code == QLatin1String("MU")) continue;
        const QString dataSource = r.code == QLatin1String("MS") ? QStringLiteral("MasterIndexQuery") : r.tb + QStringLiteral("Query");
        EXPECT_TRUE(d.QueryDefs().contains(dataSource)) << s(dataSource);
        EXPECT_TRUE(d.QueryDefs().contains(QStringLiteral("Report") + r.tb)) << "Report" << s(r.tb);
        // The data source shows every field of the table.
        auto rs = d.OpenRecordset(dataSource, dao::dbOpenDynaset);
        // Equal field counts are how "every field of the table" is checked; names are not
        // compared.
        EXPECT_EQ(rs->Fields().Count(), d.TableDefs(r.tb).Fields().Count());

        dao::TableDef& table = d.TableDefs(r.tb);
        // Only codes starting with A may lack Uniquekey. Where Uniquekey exists, it must be a Long
        // with an index leading on it.
        ASSERT_TRUE(table.Fields().contains(QStringLiteral("Uniquekey")) || r.code.startsWith(QLatin1String("A")))
            << "no Uniquekey";
        if (table.Fields().contains(QStringLiteral("Uniquekey"))) {
            EXPECT_EQ(table.Fields(QStringLiteral("Uniquekey")).Type(), dao::dbLong);
            EXPECT_TRUE(hasIndexOn(table, QStringLiteral("Uniquekey")));
        }
        if (r.code == QLatin1String("AB") || r.code == QLatin1String("AC")) {
            EXPECT_TRUE(hasIndexOn(table, QStringLiteral("Reference")));
        }
        // All record types except the special rows and AB, AC and AC1 must have Uniquekey as field
        // 0 and a Pictures table in their database.
        if (!kSpecialRows.contains(r.code) && r.code != QLatin1String("AB") && r.code != QLatin1String("AC") &&
            r.code != QLatin1String("AC1")) {
            // The grid leaves its first column to the layout: the key, hidden.
            EXPECT_EQ(s(table.Fields(0).Name()), "Uniquekey");
            EXPECT_TRUE(d.TableDefs().contains(QStringLiteral("Pictures")));
        }
    }
    dao::TableDef& index = db(QStringLiteral("Ruravar.mdb")).TableDefs(QStringLiteral("MasterIndex"));
    EXPECT_TRUE(hasIndexOn(index, QStringLiteral("Uniquekey")));
    EXPECT_TRUE(hasIndexOn(index, QStringLiteral("Surname")));
}

// Every saved query that contains ORDER BY, in either folder, is opened as a dynaset. Its keyset
// query plan must not mention a temporary B-tree, so the order comes from an index rather than a
// separate sort.
TEST_F(MadeFolders, EverySavedQueryIsReadInTheOrderOfAnIndex) {
    // Opening or refreshing a record window then walks an index instead of sorting every row.
    QStringList checked;
    QStringList names = basemaker::dataFolderDatabases();
    names << basemaker::programFolderDatabases();
    for (const QString& name : names) {
        dao::Database& d = db(name);
        for (int i = 0; i < d.QueryDefs().Count(); ++i) {
            dao::QueryDef& q = d.QueryDefs(i);
            // The check is case-insensitive, so "order by" in lower case is caught as well.
            if (!q.SQL().contains(QLatin1String("ORDER BY"), Qt::CaseInsensitive)) continue;
            SCOPED_TRACE(s(name + QLatin1Char(' ') + q.Name()));
            auto rs = d.OpenRecordset(q.Name(), dao::dbOpenDynaset);
            const QString plan = dao::detail::keysetQueryPlan(*rs);
            EXPECT_FALSE(plan.contains(QLatin1String("TEMP B-TREE"))) << s(plan);
            checked << q.Name();
        }
    }
    // These two names guard against a loop that checked nothing and so passed trivially.
    EXPECT_TRUE(checked.contains(QStringLiteral("MasterIndexQuery")));
    EXPECT_TRUE(checked.contains(QStringLiteral("1851Query")));
}

// Maps a checklist type name to its dao type constant. A trailing '?' is dropped first, so "Long?"
// compares as Long. Unknown names give -1, which makes the caller skip the type check.
int typeNamed(QString type) {
    if (type.endsWith(QLatin1Char('?'))) type.chop(1);
    static const QHash<QString, int> kTypes = {
        {QStringLiteral("Text"), dao::dbText},        {QStringLiteral("Memo"), dao::dbMemo},
        {QStringLiteral("Long"), dao::dbLong},        {QStringLiteral("Integer"), dao::dbInteger},
        {QStringLiteral("Yes/No"), dao::dbBoolean},   {QStringLiteral("Date"), dao::dbDate},
        {QStringLiteral("OLE/Long binary"), dao::dbLongBinary},
    };
    return kTypes.value(type, -1);
}

// Lines of the inventory that these databases leave out on purpose (see data/README.md).
const QSet<QString> kLeftOut = {
    // The BC migration fix-up reads Age, which the marriage certificate's field set does not have.
    QStringLiteral("Gencivil.mdb|MarriageCertificate|Age"),
    QStringLiteral("Ravudod.mdb|MarriageCertificate|Age"),
    // Without Spousename the migration splits every copied SpouseSurname, as the old data needs.
    QStringLiteral("?|?|Spousename|CY"),
};

// For each fields.tsv line, works out which databases and tables it applies to. Then it requires
// the table, the field, its type and its size where the line gives them.
TEST_F(MadeFolders, HasEveryFieldThatTheWindowsAndFeedsUseWithItsType) {
    QHash<QString, QPair<QString, QString>> tableOfCode;   // code -> (Db, Tb)
    QSet<QString> recordDatabases;
    for (const ControlRow& r : controlRows()) {
        tableOfCode.insert(r.code, {r.db, r.tb});
        // Pictures lines marked "(each" apply to these databases: every Db of a real record type
        // except Deruzir.mdb.
        if (!kSpecialRows.contains(r.code) && r.db != QLatin1String("Deruzir.mdb")) recordDatabases << r.db;
    }
    int checked = 0;
    for (const TsvRow& f : readTsv(QStringLiteral("fields.tsv"))) {
        QString dbName = f["database"];
        const QString tb = f["table"], field = f["field"];
        // Lines for version 1 and lines marked "(any" are not checked.
        if (dbName.startsWith(QLatin1String("v1")) || dbName.startsWith(QLatin1String("(any"))) continue;
        if (kLeftOut.contains(dbName + '|' + tb + '|' + field) || kLeftOut.contains(dbName + '|' + tb + '|' + field + '|' + f["form_codes"]))
            continue;
        // Keeps the text before the first space. For example, "tyhPublisher.mdb (program folder)"
        // becomes "tyhPublisher.mdb", and "(each …" becomes "(each".
        dbName = dbName.section(QLatin1Char(' '), 0, 0);   // "tyhPublisher.mdb (program folder)"

        // Where the line names a table, and the tables of the record types it names.
        QList<QPair<QString, QString>> targets;
        if (dbName == QLatin1String("(each")) {
            if (tb != QLatin1String("Pictures")) continue;   // the saved queries are checked per row above
            for (const QString& d : recordDatabases) targets.append({d, tb});
        } else {
            QList<QPair<QString, QString>> ofCodes;
            // The form codes are a comma list, trimmed one by one. A code with no Control row is
            // reported with the checklist line and then skipped.
            const QStringList codes = f["form_codes"].split(QLatin1Char(','), Qt::SkipEmptyParts);
            for (QString code : codes) {
                code = code.trimmed();
                if (!tableOfCode.contains(code)) {
                    ADD_FAILURE() << "fields.tsv line " << f.line << ": no Control row for " << s(code);
                    continue;
                }
                // Record types that share one table add that table only once.
                if (!ofCodes.contains(tableOfCode[code])) ofCodes.append(tableOfCode[code]);
            }
            const QPair<QString, QString> named{dbName, tb};
            // A "?" in the database or table means the line applies to the tables of its form
            // codes instead of a named one.
            if (dbName == QLatin1String("?") || tb == QLatin1String("?")) {
                targets = ofCodes;
            } else {
                targets.append(named);
                // A record table that several record types share a window with: each of their
                // tables needs the same fields (the certificate marriages of CM, IN, IM and BC).
                if (ofCodes.contains(named)) {
                    for (const auto& t : ofCodes)
                        if (t != named) targets.append(t);
                }
            }
        }
        for (const auto& [d, t] : targets) {
            SCOPED_TRACE(QStringLiteral("fields.tsv line %1: %2 %3 %4").arg(f.line).arg(d, t, field).toStdString());
            // For saved-query lines the table column holds the query name. Names containing '<'
            // are skipped, and only the query's existence is checked.
            if (field == QLatin1String("(saved query)")) {
                if (!t.contains(QLatin1Char('<'))) {
                    EXPECT_TRUE(db(d).QueryDefs().contains(t));
                }
                continue;
            }
            if (!db(d).TableDefs().contains(t)) {
                ADD_FAILURE() << "no table";
                continue;
            }
            // Field names in parentheses only require the table; the field itself is not checked.
            if (field.startsWith(QLatin1Char('('))) continue;
            dao::TableDef& table = db(d).TableDefs(t);
            if (!table.Fields().contains(field)) {
                ADD_FAILURE() << "no field";
                continue;
            }
            ++checked;
            const dao::Field& stored = table.Fields(field);
            const int type = typeNamed(f["type"]);
            if (type >= 0) {
                EXPECT_EQ(stored.Type(), type) << "type " << s(f["type"]);
            }
            bool sizeGiven = false;
            // The size is compared only when the cell is a number and its size_basis is "field" or
            // "rule".
            const long size = f["size"].toLong(&sizeGiven);
            if (sizeGiven && (f["size_basis"] == QLatin1String("field") || f["size_basis"] == QLatin1String("rule"))) {
                EXPECT_EQ(stored.Size(), size);
            }
            // A free-format date is a Text 20, whatever the box that shows it.
            if (f["meaning"].contains(QStringLiteral("free-format date"))) {
                EXPECT_TRUE(stored.Type() == dao::dbText && stored.Size() == 20) << "not a Text 20 date";
            }
        }
    }
    // More than 1000 checked fields shows the checklist was really read, since an unreadable file
    // gives no rows.
    EXPECT_GT(checked, 1000);   // the checklist was read, not skipped
}

TEST_F(MadeFolders, MasterDatabaseHasOneSettingsRowAndOneUserRow) {
    dao::Database& master = db(QStringLiteral("Ruravar.mdb"));
    auto keys = master.OpenRecordset(QStringLiteral("MasterKeys"), dao::dbOpenSnapshot);
    // MoveLast comes before RecordCount because a DAO recordset counts only the rows it has
    // reached.
    keys->MoveLast();
    EXPECT_EQ(keys->RecordCount(), 1);
    keys->MoveFirst();
    EXPECT_EQ(keys->Fields(QStringLiteral("Uniquekey")).Value().toInt(), 0);
    EXPECT_EQ(keys->Fields(QStringLiteral("Opttoolbar")).Value().toInt(), 0);
    // -1 is how a true Yes/No value reads, so these two options start out on, while Opttoolbar
    // reads 0.
    EXPECT_EQ(keys->Fields(QStringLiteral("Optsurname")).Value().toInt(), -1);
    EXPECT_EQ(keys->Fields(QStringLiteral("Optcapital")).Value().toInt(), -1);
    EXPECT_EQ(s(keys->Fields(QStringLiteral("Optdayformat")).Value().toString()), "dd");
    EXPECT_EQ(s(keys->Fields(QStringLiteral("Optmonthformat")).Value().toString()), "mmm");
    EXPECT_EQ(s(keys->Fields(QStringLiteral("Optyearformat")).Value().toString()), "yyyy");
    EXPECT_EQ(s(keys->Fields(QStringLiteral("Optdatedelim")).Value().toString()), " ");
    // Each key, F1 to F12, must be stored as empty text and not as Null.
    for (int i = 1; i <= 12; ++i) {
        const QVariant key = keys->Fields(QStringLiteral("FunctionF%1").arg(i)).Value();
        EXPECT_FALSE(key.isNull()) << "F" << i;
        EXPECT_TRUE(key.toString().isEmpty()) << "F" << i;
    }
    auto user = master.OpenRecordset(QStringLiteral("Masteruser"), dao::dbOpenSnapshot);
    user->MoveLast();
    EXPECT_EQ(user->RecordCount(), 1);
    auto index = master.OpenRecordset(QStringLiteral("MasterIndex"), dao::dbOpenSnapshot);
    EXPECT_TRUE(index->isEOF());
}

struct CountySearch {
    const char* text;   // what a record reader looks for
    const char* code;   // the first county whose name holds it
};

// Each search uses FindFirst with a "like '*text*'" match on Description. The first county found
// must have the expected code. For example, "Edinburgh" must land on MLN, not on another county
// whose name contains it.
TEST_F(MadeFolders, CountySearchFindsTheCountyFamilyHistoriansMean) {
    const CountySearch cases[] = {
        {"Lancashire", "LAN"}, {"Yorkshire", "YKS"}, {"West Riding", "WRY"}, {"London", "LND"},
        {"Derry", "LDY"},      {"Meath", "MEA"},     {"Sussex", "SSX"},      {"Glamorgan", "GLA"},
        {"Edinburgh", "MLN"},  {"Forfar", "ANS"},    {"Queen's", "LEX"},     {"Isle of Man", "IOM"},
        {"Jersey", "JSY"},     {"Wales", "WLS"},     {"Tyrone", "TYR"},      {"Shetland", "SHI"},
    };
    auto counties = db(QStringLiteral("Ruravar.mdb")).OpenRecordset(QStringLiteral("Counties"), dao::dbOpenDynaset);
    for (const CountySearch& c : cases) {
        SCOPED_TRACE(c.text);
        QString text = QString::fromUtf8(c.text);
        // A single quote is doubled inside the SQL text, so "Queen's" matches as written rather
        // than ending the literal.
        counties->FindFirst(QStringLiteral("Description like '*%1*'").arg(text.replace(QLatin1Char('\''), QStringLiteral("''"))));
        ASSERT_FALSE(counties->NoMatch());
        EXPECT_EQ(s(counties->Fields(QStringLiteral("CountyCode")).Value().toString()), c.code);
    }
    counties->MoveLast();
    // More than 150 rows must be present, not just the searched counties.
    EXPECT_GT(counties->RecordCount(), 150);
}

// A column added to BirthCertificate after the folder is made must show up through the saved
// BirthCertificateQuery. It is dropped afterwards because the suite shares this database with the
// other tests.
TEST_F(MadeFolders, SavedDataSourceTakesInAColumnAddedLater) {
    dao::Database& civil = db(QStringLiteral("Gencivil.mdb"));
    civil.Execute(QStringLiteral("ALTER TABLE [BirthCertificate] ADD COLUMN [Userbaptised] TEXT(50)"));
    auto rs = civil.OpenRecordset(QStringLiteral("BirthCertificateQuery"), dao::dbOpenDynaset);
    EXPECT_TRUE(rs->Fields().contains(QStringLiteral("Userbaptised")));
    civil.Execute(QStringLiteral("ALTER TABLE [BirthCertificate] DROP COLUMN [Userbaptised]"));
}

// Opening the published index without a password must throw with that DAO number. Through db() it
// must hold one Author row. PublishedIndex must have exactly these ten columns in this order, each
// with the type and size of its MasterIndex column.
TEST_F(MadeFolders, PublishedIndexNeedsItsPasswordAndHoldsOneAuthorRow) {
    const QString file = programFolder() + QStringLiteral("tyhPublisher.mdb");
    try {
        dao::OpenDatabase(file);
        ADD_FAILURE() << "opened without the password";
    } catch (const dao::DaoError& e) {
        EXPECT_EQ(e.number, 3031);
    }
    dao::Database& published = db(QStringLiteral("tyhPublisher.mdb"));
    auto author = published.OpenRecordset(QStringLiteral("Author"), dao::dbOpenSnapshot);
    author->MoveLast();
    EXPECT_EQ(author->RecordCount(), 1);
    const QStringList columns = {QStringLiteral("Surname"), QStringLiteral("Forename"), QStringLiteral("Maidenname"),
                                 QStringLiteral("Age"), QStringLiteral("Participant"), QStringLiteral("Year"),
                                 QStringLiteral("CalculatedBirthYear"), QStringLiteral("Place"), QStringLiteral("County"),
                                 QStringLiteral("Sourcetype")};
    dao::TableDef& index = published.TableDefs(QStringLiteral("PublishedIndex"));
    ASSERT_EQ(index.Fields().Count(), columns.size());
    dao::TableDef& master = db(QStringLiteral("Ruravar.mdb")).TableDefs(QStringLiteral("MasterIndex"));
    for (int i = 0; i < columns.size(); ++i) {
        SCOPED_TRACE(s(columns[i]));
        EXPECT_EQ(index.Fields(i).Name().compare(columns[i], Qt::CaseInsensitive), 0);
        // As the publish's SELECT INTO from the master index would make it.
        EXPECT_EQ(index.Fields(i).Type(), master.Fields(columns[i]).Type());
        EXPECT_EQ(index.Fields(i).Size(), master.Fields(columns[i]).Size());
    }
    EXPECT_TRUE(db(QStringLiteral("GenMap.mdb")).TableDefs().contains(QStringLiteral("Mapping")));
}

// ------------------------------------------------------------------ never overwriting

class MakeAgain : public test::TempFolderTest {};

// Opens the file on every call. Returns the named field of the first row of the table or query, or
// an invalid QVariant when there are no rows.
QVariant valueOf(const QString& file, const QString& sql, const QString& field) {
    auto d = dao::OpenDatabase(file);
    auto rs = d->OpenRecordset(sql, dao::dbOpenSnapshot);
    return rs->isEOF() ? QVariant() : rs->Fields(field).Value();
}

// A second make into a used folder must write only what is missing and keep changed data. The two
// changed values, 42 and O'Brien, must survive.
TEST_F(MakeAgain, LeavesTheFirstFolderDataUntouched) {
    const QString folder = path();
    ASSERT_TRUE(basemaker::makeDataFolder(folder).complete());
    {
        auto master = dao::OpenDatabase(folder + QStringLiteral("Ruravar.mdb"));
        master->Execute(QStringLiteral("UPDATE [MasterKeys] SET [Uniquekey] = 42"));
        auto civil = dao::OpenDatabase(folder + QStringLiteral("Gencivil.mdb"));
        civil->Execute(QStringLiteral("INSERT INTO [BirthCertificate] ([Uniquekey], [Surname]) VALUES (42, 'O''Brien')"));
    }
    // One database gone, one renamed in capitals: the programs find that one without regard to case.
    ASSERT_TRUE(QFile::remove(folder + QStringLiteral("GenGedcom.mdb")));
    // The renamed file counts as present because the check ignores case. So it is left alone, and
    // no lower-case Ravudod.mdb appears.
    ASSERT_TRUE(QFile::rename(folder + QStringLiteral("Ravudod.mdb"), folder + QStringLiteral("RAVUDOD.MDB")));

    const basemaker::Report again = basemaker::makeDataFolder(folder);
    EXPECT_EQ(again.written(), QStringList{QStringLiteral("GenGedcom.mdb")});
    EXPECT_TRUE(again.failed().isEmpty()) << s(again.text());
    EXPECT_EQ(again.leftAlone().size(), again.files.size() - 1);
    // Status 3 is what these tests expect when some databases were left alone and none failed.
    EXPECT_EQ(again.exitStatus(), 3);
    EXPECT_TRUE(again.text().contains(QStringLiteral("left alone    Ruravar.mdb")));

    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("Ravudod.mdb")));
    EXPECT_EQ(valueOf(folder + QStringLiteral("Ruravar.mdb"), QStringLiteral("MasterKeys"), QStringLiteral("Uniquekey")).toInt(), 42);
    EXPECT_EQ(s(valueOf(folder + QStringLiteral("Gencivil.mdb"),
                        QStringLiteral("SELECT * FROM [BirthCertificate] WHERE [Uniquekey] = 42"), QStringLiteral("Surname"))
                    .toString()),
              "O'Brien");
}

// A plain file named "blocked" makes "blocked/Data" impossible to create. Every database must then
// be reported failed, with status 1.
TEST_F(MakeAgain, ReportsEveryDatabaseAsFailedWhenTheFolderCannotBeMade) {
    QFile blocker(file(QStringLiteral("blocked")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const basemaker::Report report = basemaker::makeDataFolder(file(QStringLiteral("blocked/Data")));
    EXPECT_EQ(report.failed().size(), basemaker::dataFolderDatabases().size());
    EXPECT_EQ(report.exitStatus(), 1);
}

// Another program doing whole-folder work (a restore, a compaction) holds the folder exclusive.
TEST(BasemakerHelper, HoldFolderForWholeFolderWork) {
    // Entry point that the test::FileHolder below names. It takes the folder exclusively within
    // files::kFolderWaitMs and returns the FolderUse, which holds the folder until it is
    // destroyed.
    test::holdWhileAsked("BASEMAKER_HOLD_FOLDER", [](const QString& folder) {
        auto use = std::make_unique<files::FolderUse>(folder, files::FolderAccess::Exclusive);
        EXPECT_TRUE(use->take(files::kFolderWaitMs));
        return use;
    });
}

// Basemaker holds the folder as every program working in it does: while another program's
// whole-folder work holds it, nothing is written into it and every file says who holds it.
TEST_F(MakeAgain, WritesNothingWhileAnotherProgramWorksOnTheWholeFolder) {
    // While another process holds the folder exclusively, every database must fail with a detail
    // naming the holder and its process, and no file may appear. After release, the same make must
    // be complete.
    const QString folder = file(QStringLiteral("Held"));
    ASSERT_TRUE(QDir().mkpath(folder));
    test::FileHolder other("BasemakerHelper.HoldFolderForWholeFolderWork", "BASEMAKER_HOLD_FOLDER", folder);
    ASSERT_TRUE(other.holding());
    const basemaker::Report report = basemaker::makeDataFolder(folder);
    EXPECT_EQ(report.failed().size(), basemaker::dataFolderDatabases().size());
    for (const basemaker::FileOutcome& f : report.files)
        EXPECT_TRUE(f.detail.startsWith(QStringLiteral("the folder is in use by ")) && f.detail.contains(QStringLiteral("(process ")))
            << s(f.file) << ": " << s(f.detail);
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files | QDir::Hidden).isEmpty());
    other.release();
    EXPECT_TRUE(basemaker::makeDataFolder(folder).complete());
}

TEST_F(MakeAgain, PublishedIndexTakesThePasswordOfTheSetting) {
    // Saved in the test's own settings store. makeProgramFolder must then give the published index
    // the password "another".
    ui::SaveSetting(QStringLiteral("Tallosii"), QStringLiteral("Publish"), QStringLiteral("Password"), QStringLiteral("another"));
    ASSERT_TRUE(basemaker::makeProgramFolder(path()).complete());
    auto published = dao::OpenDatabase(file(QStringLiteral("tyhPublisher.mdb")), false, false, QStringLiteral(";pwd=another"));
    EXPECT_TRUE(published->TableDefs().contains(QStringLiteral("PublishedIndex")));
}

// ------------------------------------------------------------------ the program

struct RunCase {
    const char* name;
    QStringList arguments;   // "<folder>" stands for the test's folder
    int status;
    const char* saysInOutput;
};

// Runs the built program as a child process, once per case, in order in the same folder. The
// second run therefore finds the first run's databases. Expected statuses are 0 for all written, 3
// for some left alone, 1 for failures and 2 for bad arguments.
TEST_F(MakeAgain, ProgramEndsWithAStatusThatSaysWhatItCouldWrite) {
    QFile blocker(file(QStringLiteral("blocked")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const RunCase cases[] = {
        {"first run", {QStringLiteral("<folder>Data")}, 0, "written       Ruravar.mdb"},
        {"second run", {QStringLiteral("<folder>Data")}, 3, "left alone    Ruravar.mdb"},
        {"program folder", {QStringLiteral("--program-folder"), QStringLiteral("<folder>Program")}, 0, "written       GenMap.mdb"},
        {"folder that cannot be made", {QStringLiteral("<folder>blocked/Data")}, 1, "NOT written   Ruravar.mdb"},
        {"two folders", {QStringLiteral("one"), QStringLiteral("two")}, 2, ""},
        {"an option without its folder", {QStringLiteral("--program-folder")}, 2, ""},
    };
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList arguments;
        // Each "<folder>" placeholder is replaced with the test's temporary path.
        for (const QString& a : c.arguments) arguments << QString(a).replace(QStringLiteral("<folder>"), path());
        QProcess run;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The child reads its settings from the same folder as this test, through this variable.
        env.insert(QStringLiteral("TALLYHOLD_SETTINGS_DIR"), ui::settingsFolder());
        run.setProcessEnvironment(env);
        run.start(QStringLiteral(BASEMAKER_PROGRAM), arguments);
        // The wait is two minutes, since a full make runs inside the child.
        ASSERT_TRUE(run.waitForFinished(120000));
        EXPECT_EQ(run.exitCode(), c.status);
        // An empty saysInOutput is contained in any output, so the usage-error cases check only
        // the status.
        EXPECT_TRUE(QString::fromLocal8Bit(run.readAllStandardOutput()).contains(QString::fromUtf8(c.saysInOutput)));
    }
    EXPECT_TRUE(QFile::exists(file(QStringLiteral("Program/tyhPublisher.mdb"))));
}

// The folder dialog and the OK answer are queued before the call. The first call returns 0 after
// two dialogs, the folder and an information box. A second call on the same folder returns 3, and
// its box lists the databases left alone.
TEST_F(MakeAgain, AsksForTheFolderAndSaysWhatItDid) {
    const QString folder = path() + QStringLiteral("New");
    dialogs().folderNext(folder);
    dialogs().answerNext(ui::Answer::OK);
    EXPECT_EQ(basemaker::askAndMakeDataFolder(), 0);
    ASSERT_EQ(dialogs().shown().size(), 2u);
    EXPECT_EQ(dialogs().shown()[0].kind, test::Shown::Folder);
    const test::ShownBox& done = dialogs().shown()[1];
    EXPECT_EQ(s(done.text), s(QStringLiteral("The new databases are in %1.").arg(folder)));
    EXPECT_EQ(s(done.title), "Basemaker");
    EXPECT_EQ(done.icon, ui::Icon::Information);
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/Ruravar.mdb")));

    // Asked again for the same folder: everything is there already, and the box lists it.
    dialogs().clearShown();
    dialogs().folderNext(folder);
    dialogs().answerNext(ui::Answer::OK);
    EXPECT_EQ(basemaker::askAndMakeDataFolder(), 3);
    ASSERT_EQ(dialogs().shownOf(test::Shown::MessageBox).size(), 1u);
    const QString listed = dialogs().shownOf(test::Shown::MessageBox)[0].text;
    EXPECT_TRUE(listed.contains(QStringLiteral("left alone    Ruravar.mdb")));
    // The layout and report files are counted, not listed one by one.
    EXPECT_TRUE(listed.contains(QStringLiteral("layout and report files: 0 written, "))) << s(listed);
    EXPECT_FALSE(listed.contains(QStringLiteral("CBix.rpt"))) << s(listed);
}

// A folder that already holds other files is asked about first: No makes nothing, Yes makes the
// databases beside them and leaves them as they were. A data folder's own files ask nothing.
TEST_F(MakeAgain, AFolderHoldingOtherFilesIsAskedAboutFirst) {
    // Each case gives what is in the folder, whether the Yes/No question appears with its answer,
    // and whether the databases get made. A trailing '/' in a name makes a subfolder rather than a
    // file.
    const struct {
        const char* what;
        QStringList present;        // files in the folder before the run
        bool asked;
        ui::Answer answer;
        bool made;
    } kCases[] = {
        {"other files, No", {"letters.odt", "photos/"}, true, ui::Answer::No, false},
        {"other files, Yes", {"letters.odt"}, true, ui::Answer::Yes, true},
        {"an empty folder", {}, false, ui::Answer::OK, true},
        {"a data folder's own files", {"ruravar.MDB", "LayCX.grx", "CXix.rpt"}, false, ui::Answer::OK, true},
    };
    int n = 0;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        const QString folder = path() + QStringLiteral("Folder%1/").arg(++n);
        QDir().mkpath(folder);
        for (const QString& name : c.present) {
            if (name.endsWith(QLatin1Char('/'))) {
                QDir().mkpath(folder + name);
                continue;
            }
            QFile f(folder + name);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("kept");
        }
        dialogs().clearShown();
        dialogs().folderNext(folder);
        // Answers are queued in the order the boxes appear: the question first if asked, then the
        // OK of the closing box.
        if (c.asked) dialogs().answerNext(c.answer);
        if (c.made) dialogs().answerNext(ui::Answer::OK);
        basemaker::askAndMakeDataFolder();
        const auto boxes = dialogs().shownOf(test::Shown::MessageBox);
        // The number of boxes is one for the question if asked, plus one for the result if made.
        ASSERT_EQ(boxes.size(), size_t(c.asked) + size_t(c.made));
        if (c.asked) {
            EXPECT_EQ(boxes[0].buttons, ui::Buttons::YesNo);
            EXPECT_EQ(boxes[0].defaultButton, 2);
            EXPECT_TRUE(boxes[0].text.contains(QStringLiteral("letters.odt"))) << s(boxes[0].text);
            EXPECT_TRUE(boxes[0].text.contains(QDir::toNativeSeparators(folder))) << s(boxes[0].text);
        }
        // The check ignores case, as the program's own lookup does. Files written beforehand must
        // still read "kept" whether or not the databases were made.
        EXPECT_EQ(basemaker::existsIgnoringCase(QDir(folder), QStringLiteral("Gencivil.mdb")), c.made);
        for (const QString& name : c.present) {
            if (name.endsWith(QLatin1Char('/'))) continue;
            QFile f(folder + name);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), QByteArray("kept"));
        }
    }
}

// Cancelling the folder dialog returns 0. No message box may be shown, and nothing may be created
// in the test folder.
TEST_F(MakeAgain, CancellingTheFolderDialogMakesNothing) {
    dialogs().cancelNext();
    EXPECT_EQ(basemaker::askAndMakeDataFolder(), 0);
    EXPECT_TRUE(dialogs().shownOf(test::Shown::MessageBox).empty());
    EXPECT_TRUE(QDir(path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
}

// ------------------------------------------------------------------ the fixture for other tests

class FixtureFolders : public test::DataFolderTest {
protected:
    // Each test gets the shipped state, whatever an earlier test did to its own copy.
    void expectFreshAndSpoil() {
        // Checks that the databases exist, that the current directory is the data folder, and that
        // Uniquekey is 0. It then sets Uniquekey to 99, so a copy shared with the other test would
        // fail there.
        for (const QString& name : basemaker::dataFolderDatabases()) EXPECT_TRUE(QFile::exists(dataFolder() + name)) << s(name);
        EXPECT_EQ(QDir::current().absolutePath() + '/', dataFolder());
        auto master = dao::OpenDatabase(dataFolder() + QStringLiteral("Ruravar.mdb"));
        EXPECT_EQ(valueOf(dataFolder() + QStringLiteral("Ruravar.mdb"), QStringLiteral("MasterKeys"), QStringLiteral("Uniquekey")).toInt(), 0);
        master->Execute(QStringLiteral("UPDATE [MasterKeys] SET [Uniquekey] = 99"));
    }
};

// Two identical tests: whichever runs second would see 99 if the fixture reused the earlier
// folder.
TEST_F(FixtureFolders, GivesAFreshCopy) { expectFreshAndSpoil(); }
TEST_F(FixtureFolders, GivesAnotherFreshCopy) { expectFreshAndSpoil(); }

// Making the fixture again into a folder that already has the databases must return false and fill
// in the error text.
TEST_F(FixtureFolders, RefusesAFolderThatAlreadyHasTheDatabases) {
    QString error;
    EXPECT_FALSE(basemaker::makeFixtureDataFolder(dataFolder(), &error));
    EXPECT_FALSE(error.isEmpty());
}

}  // namespace
