// A save stopped at any of its statements: the program killed (nothing of any clean-up runs) as each
// statement of one save is about to reach the engine, then the data folder opened again as the main
// program opens it. A record and all of its master-index entries are there, or neither is.
//
// The save runs in this test program started again on the helper test below, which skips itself
// unless started so. It counts the statements of the save from the engine's statement log.

#include "DataFolderTest.h"
#include "FileHolder.h"
#include "ScriptedDialogs.h"
#include "TypeKeys.h"
#include "core/PendingSave.h"
#include "core/TallosMod.h"
#include "dao/Database.h"
#include "dao/Field.h"
#include "dao/Recordset.h"
#include "dao/Workspace.h"
#include "grid/Column.h"
#include "grid/Grid.h"
#include "records/Windows.h"
#include "records/certificates/CertTable.h"
#include "records/certificates/CertWindow.h"
#include "records/certificates/CertWindows.h"
#include "records/frmGrid.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>
#include <map>
#include <memory>

namespace {

// ---- The helper: one save, killed at a chosen statement -----------------------------------------

int g_killAt = 0;        // the statement of the save to be killed at; 0 for none
int g_statements = 0;    // statements of the save so far
QtMessageHandler g_previous = nullptr;

void countStatement(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (context.category && qstrcmp(context.category, "tallyhold.sql") == 0) {
        if (++g_statements == g_killAt) std::raise(SIGKILL);
        return;
    }
    if (g_previous) g_previous(type, context, message);
}

// From here on, every statement handed to the engine is counted.
void countFromHere() {
    g_statements = 0;
    QLoggingCategory::setFilterRules(QStringLiteral("tallyhold.sql.debug=true"));
    g_previous = qInstallMessageHandler(countStatement);
}

class SaveHelper : public test::TempFolderTest {};

// A birth typed into the England and Wales birth window, or a census row typed into the general
// record window, saved: its person (and the birth's parents) go to the master index.
TEST_F(SaveHelper, TypeAndSave) {
    const QString folder = qEnvironmentVariable("SAVE_FOLDER");
    if (folder.isEmpty()) GTEST_SKIP() << "only run as the helper process of another test";
    const QString code = qEnvironmentVariable("SAVE_CODE");
    g_killAt = qEnvironmentVariableIntValue("SAVE_KILL_AT");
    dialogs().allowUnscripted();
    core::TallosMod mod;
    mod.Data_folder = folder;
    ASSERT_TRUE(mod.Open_master());
    mod.Open_settings();
    ASSERT_TRUE(mod.Find_control_row(code));
    if (code == QLatin1String("CB")) {
        std::unique_ptr<certs::CertWindow> w(certs::createWindow(mod, *certs::tableForCode(code)));
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        w->Form_Activate();
        QApplication::processEvents();
        const std::pair<const char*, const char*> boxes[] = {{"Text1(2)", "1881"},      {"Text2(2)", "Mary Ann"},
                                                             {"Text2(5)", "O'Brien"},   {"Text2(4)", "John"},
                                                             {"Text2(6)", "Ann Hale"}};
        for (const auto& [box, text] : boxes) test::typeKeys(w->box(QLatin1String(box)), QLatin1String(text));
        countFromHere();
        ASSERT_TRUE(w->saveChanges());
    } else {
        records::frmGrid w(mod);
        w.setAttribute(Qt::WA_DeleteOnClose, false);
        w.show();
        w.Form_Activate();
        QApplication::processEvents();
        w.newRecord();
        grid::Grid* g = w.Grid();
        for (const auto& [field, text] : {std::pair{"Householdref", "H1"}, std::pair{"Fullname", "william o'brien"}}) {
            g->setCol(g->Columns().indexOf(QLatin1String(field)));
            QTest::keyClicks(g, QLatin1String(text));
            QTest::keyClick(g, Qt::Key_Return);
        }
        countFromHere();
        w.saveChanges();
    }
    qInstallMessageHandler(g_previous);
    QFile done(folder + QStringLiteral("statements"));
    ASSERT_TRUE(done.open(QIODevice::WriteOnly));
    done.write(QByteArray::number(g_statements));
}

// ---- The scenarios -------------------------------------------------------------------------------

using Row = std::map<QString, QString>;

QList<Row> rows(const QString& database, const QString& sql) {
    QList<Row> out;
    auto db = dao::OpenDatabase(database, false, true);
    auto rs = db->OpenRecordset(sql, dao::dbOpenSnapshot);
    for (; !rs->isEOF(); rs->MoveNext()) {
        Row row;
        for (int i = 0; i < rs->Fields().Count(); ++i) row[rs->Fields(i).Name()] = rs->Fields(i).Value().toString();
        out << row;
    }
    return out;
}

class SaveStopped : public test::DataFolderTest {
protected:
    struct Result {
        bool killed = false;
        int statements = 0;
    };
    // The helper's save on a fresh data folder of its own, killed at that statement (0: none).
    Result save(const QString& folder, const QString& code, int killAt) {
        makeDataFolder(folder);
        auto helper = test::startHelper("SaveHelper.TypeAndSave", {{QStringLiteral("SAVE_FOLDER"), folder},
                                                                   {QStringLiteral("SAVE_CODE"), code},
                                                                   {QStringLiteral("SAVE_KILL_AT"), QString::number(killAt)},
                                                                   {QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen")}});
        EXPECT_TRUE(helper->waitForFinished(120000));
        Result r;
        r.killed = helper->exitStatus() == QProcess::CrashExit;
        QFile count(folder + QStringLiteral("statements"));
        if (count.open(QIODevice::ReadOnly)) r.statements = count.readAll().toInt();
        return r;
    }
    // The data folder opened as the main program opens it, a save left unfinished completed.
    void openAgain(const QString& folder) {
        core::TallosMod mod;
        mod.Data_folder = folder;
        records::registerSaveCompletion(mod);
        ASSERT_TRUE(mod.Open_master());
        mod.Open_settings();
        core::Complete_pending_saves(mod);
    }
    // The records of the form code's table, and the master-index entries of the code, by tag.
    struct Stored {
        QList<Row> records;
        std::map<QString, Row> entries;
    };
    Stored stored(const QString& folder, const QString& code) {
        core::TallosMod mod;
        mod.Data_folder = folder;
        EXPECT_TRUE(mod.Open_master());
        EXPECT_TRUE(mod.Find_control_row(code));
        const QString db = folder + mod.rsControl->Fields("Db").Value().toString();
        const QString table = mod.rsControl->Fields("Tb").Value().toString();
        mod.Close_master();
        Stored s;
        s.records = rows(db, QStringLiteral("Select Uniquekey from [%1]").arg(table));
        for (const Row& e : rows(folder + QStringLiteral("Ruravar.mdb"),
                                 QStringLiteral("Select Uniquekey, Tag, Surname, Forename from MasterIndex where Formcode = '%1'").arg(code)))
            s.entries[e.at("Tag")] = e;
        return s;
    }
};

TEST_F(SaveStopped, TheRecordAndAllItsEntriesOrNeither) {
    for (const char* code : {"CB", "C5"}) {
        SCOPED_TRACE(code);
        // The save run to its end gives what a whole save stores, and how many statements it takes.
        const QString whole = file(QStringLiteral("whole-%1/").arg(QLatin1String(code)));
        const Result full = save(whole, QLatin1String(code), 0);
        ASSERT_FALSE(full.killed);
        ASSERT_GT(full.statements, 0);
        const Stored expected = stored(whole, QLatin1String(code));
        ASSERT_EQ(expected.records.size(), 1);
        ASSERT_GE(expected.entries.size(), 1u);
        for (int at = 1; at <= full.statements; ++at) {
            SCOPED_TRACE(at);
            const QString folder = file(QStringLiteral("%1-%2/").arg(QLatin1String(code)).arg(at));
            const Result r = save(folder, QLatin1String(code), at);
            ASSERT_TRUE(r.killed) << "the save ran to its end before statement " << at;
            ASSERT_NO_FATAL_FAILURE(openAgain(folder));
            const Stored s = stored(folder, QLatin1String(code));
            if (s.records.isEmpty()) {
                EXPECT_TRUE(s.entries.empty()) << "entries without their record";
                continue;
            }
            ASSERT_EQ(s.records.size(), 1);
            ASSERT_EQ(s.entries.size(), expected.entries.size()) << "a record without all its entries";
            for (const auto& [tag, entry] : s.entries) {
                EXPECT_EQ(entry.at("Uniquekey"), s.records[0].at("Uniquekey")) << tag.toStdString();
                EXPECT_EQ(entry.at("Surname"), expected.entries.at(tag).at("Surname")) << tag.toStdString();
                EXPECT_EQ(entry.at("Forename"), expected.entries.at(tag).at("Forename")) << tag.toStdString();
            }
        }
    }
}

}  // namespace
