// Our files in other SQLite tools: the sqlite3 shell, with the extension built beside the programs
// loaded, reads every shipped database, sorts text as the engine does and finds nothing wrong with
// the files; without it the shell cannot even count the rows of a table with a text index.

#include "basemaker/Basemaker.h"
#include "basemaker/Fixture.h"
#include "dao/Database.h"
#include "dao/Recordset.h"
#include "dao/Workspace.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

namespace {

struct ShellRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the sqlite3 shell on a file with the given input; `load` puts the extension first.
ShellRun shell(const QString& file, const QString& input, bool load = true) {
    QProcess p;
    p.start(QStringLiteral("sqlite3"), {QStringLiteral("-batch"), QStringLiteral("-bail"), file});
    if (!p.waitForStarted(10000)) return {};
    QString script = load ? QStringLiteral(".load '%1'\n").arg(QStringLiteral(JETTEXT_EXTENSION)) : QString();
    script += input;
    p.write(script.toUtf8());
    p.closeWriteChannel();
    p.waitForFinished(60000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

QString sqlName(const QString& name) { return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"'); }

class OtherTools : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        QString error;
        ASSERT_TRUE(basemaker::makeFixtureDataFolder(data(), &error)) << error.toStdString();
        ASSERT_TRUE(basemaker::makeFixtureProgramFolder(program(), &error)) << error.toStdString();
    }
    QString data() const { return m_dir.path() + QStringLiteral("/Data/"); }
    QString program() const { return m_dir.path() + QStringLiteral("/Program/"); }
    QStringList shippedFiles() const {
        QStringList files;
        for (const QString& folder : {data(), program()})
            for (const QString& name : QDir(folder).entryList({QStringLiteral("*.mdb")}, QDir::Files)) files << folder + name;
        return files;
    }

private:
    QTemporaryDir m_dir;
};

}  // namespace

TEST_F(OtherTools, TheShellReadsEveryShippedDatabaseWithTheExtension) {
    const QStringList files = shippedFiles();
    ASSERT_EQ(files.size(), basemaker::dataFolderDatabases().size() + basemaker::programFolderDatabases().size());
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        const ShellRun objects = shell(file, QStringLiteral("SELECT type || ' ' || name FROM sqlite_schema WHERE type IN ('table', 'view') ORDER BY 1;\n"));
        ASSERT_EQ(objects.exitCode, 0) << objects.err.toStdString();
        QString script = QStringLiteral("PRAGMA integrity_check;\n");
        int views = 0;
        const QStringList lines = objects.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (const QString& line : lines) {
            const QString name = line.section(QLatin1Char(' '), 1);
            if (line.startsWith(QLatin1String("view "))) {
                ++views;
                script += QStringLiteral("SELECT count(*) FROM (SELECT * FROM %1);\n").arg(sqlName(name));
            } else {
                // Every text index read in its own order.
                script += QStringLiteral("SELECT count(*) FROM %1;\n").arg(sqlName(name));
            }
        }
        script += QStringLiteral("PRAGMA quick_check;\n");
        const ShellRun run = shell(file, script);
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
        const QStringList out = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        ASSERT_EQ(out.size(), lines.size() + 2) << run.out.toStdString();
        EXPECT_EQ(out.first(), QStringLiteral("ok"));
        EXPECT_EQ(out.last(), QStringLiteral("ok"));
        if (file.endsWith(QLatin1String("Gencivil.mdb"))) {
            EXPECT_GT(views, 0);
        }
    }
}

TEST_F(OtherTools, WithoutTheExtensionTheShellCannotCheckTheFile) {
    const ShellRun run = shell(data() + QStringLiteral("Ruravar.mdb"), QStringLiteral("PRAGMA integrity_check;\n"), false);
    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(run.err.contains(QLatin1String("no such collation sequence: JETTEXT"))) << run.err.toStdString();
}

// Accented and differently written names come out of the shell in the engine's order, and a saved
// query that calls the engine's functions reads the same rows in both.
TEST_F(OtherTools, TheShellSortsAndRunsSavedQueriesAsTheEngineDoes) {
    const QString file = data() + QStringLiteral("Ruravar.mdb");
    const QStringList names = {QStringLiteral("Łoś"), QStringLiteral("smith"), QStringLiteral("Évrard"), QStringLiteral("Strauß"),
                               QStringLiteral("O'Brien"), QStringLiteral("Smith"), QStringLiteral("Æsop"), QStringLiteral("evans"),
                               QStringLiteral("Lowe"), QStringLiteral("Straus"), QStringLiteral("Ørsted"), QStringLiteral("Orr")};
    QStringList engineOrder;
    QStringList engineQuery;
    {
        auto db = dao::OpenDatabase(file);
        auto rs = db->OpenRecordset(QStringLiteral("MasterIndex"), dao::dbOpenDynaset);
        int key = 1;
        for (const QString& name : names) {
            rs->AddNew();
            rs->Fields(QStringLiteral("Surname")) = name;
            rs->Fields(QStringLiteral("Forename")) = QStringLiteral("A");
            rs->Fields(QStringLiteral("Uniquekey")) = key++;
            rs->Fields(QStringLiteral("Tag")) = QStringLiteral("Forename");
            rs->Fields(QStringLiteral("CalculatedBirthYear")) = 0;
            rs->Update();
        }
        auto sorted = db->OpenRecordset(QStringLiteral("Select Surname from MasterIndex order by Surname, Uniquekey"));
        for (; !sorted->isEOF(); sorted->MoveNext()) engineOrder << sorted->Fields(0).Value().toString();
        db->CreateQueryDef(QStringLiteral("UserShell"),
                           QStringLiteral("Select UCase(Surname) & '/' & Trim(Str(Len(Forename))) As Shown from MasterIndex "
                                          "where Surname Like 's*' or Surname Like 'ø*' order by Surname, Uniquekey"));
        auto query = db->OpenRecordset(QStringLiteral("UserShell"));
        for (; !query->isEOF(); query->MoveNext()) engineQuery << query->Fields(0).Value().toString();
    }
    ASSERT_EQ(engineOrder.size(), names.size());
    ASSERT_FALSE(engineQuery.isEmpty());
    const ShellRun sorted = shell(file, QStringLiteral("SELECT Surname FROM MasterIndex ORDER BY Surname, Uniquekey;\n"));
    ASSERT_EQ(sorted.exitCode, 0) << sorted.err.toStdString();
    EXPECT_EQ(sorted.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts), engineOrder);
    const ShellRun query = shell(file, QStringLiteral("SELECT * FROM UserShell;\n"));
    ASSERT_EQ(query.exitCode, 0) << query.err.toStdString();
    EXPECT_EQ(query.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts), engineQuery);
    const ShellRun check = shell(file, QStringLiteral("PRAGMA integrity_check;\n"));
    EXPECT_EQ(check.out.trimmed(), QStringLiteral("ok"));
}
