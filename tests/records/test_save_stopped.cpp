// A save stopped at any of its statements: the program killed (nothing of any clean-up runs) as each
// statement of one save is about to reach the engine, then the data folder opened again as the main
// program opens it. A record and all of its master-index entries are there, or neither is.
//
// The save runs in this test program started again on the helper test below, which skips itself
// unless started so. It counts the statements of the save from the engine's statement log.

#include "DataFolderTest.h"
#include "FileHolder.h"
#include "RawSqliteTwin.h"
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
#include <QFileInfo>
#include <QLoggingCategory>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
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
// record window, and saved (beforeSave runs just before): its person (and the birth's parents) go
// to the master index.
// With leaveRow the census row is not saved by the command but written by the grid as the user
// leaves it.
void typeAndSave(core::TallosMod& mod, const QString& code, const std::function<void()>& beforeSave, bool saves = true,
                 bool leaveRow = false) {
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
        beforeSave();
        ASSERT_EQ(w->saveChanges(), saves);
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
        beforeSave();
        if (leaveRow) EXPECT_EQ(g->writePendingChanges(), saves);
        else w.saveChanges();
    }
}

// Types and saves a record of the code into the data folder, opened as the main program opens it.
void typeAndSaveIn(const QString& folder, const QString& code, bool saves, bool leaveRow = false) {
    core::TallosMod mod;
    mod.Data_folder = folder;
    ASSERT_TRUE(mod.Open_master());
    mod.Open_settings();
    ASSERT_NO_FATAL_FAILURE(typeAndSave(mod, code, [] {}, saves, leaveRow));
    mod.Close_master();
}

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
    ASSERT_NO_FATAL_FAILURE(typeAndSave(mod, code, countFromHere));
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

// An entry the master database refuses (a trigger stands for any error of the engine: a full disk,
// a damaged page, a file made read-only) while the record itself is written: the save says the
// record is kept and that its entries are completed, keeps its mark, and the next opening of the
// data folder writes every entry. Nothing is left with part of its entries and no mark.
TEST_F(SaveStopped, AnEntryThatFailsLeavesTheSaveMarkedAndTheNextOpeningCompletesIt) {
    const struct {
        const char* code;
        const char* refused;      // the condition of the entries refused
        int failed;               // how many of the record's entries that is
    } kCases[] = {
        {"CB", "NEW.Surname = 'Hale'", 1},   // the mother's entry, between the child's and the father's
        {"C5", "1", 1},                      // the census row's only person
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.code);
        const QString folder = file(QStringLiteral("refused-%1/").arg(QLatin1String(c.code)));
        makeDataFolder(folder);
        bench::RawDatabase(folder + QStringLiteral("Ruravar.mdb"))
            .exec(QStringLiteral("CREATE TRIGGER Refused BEFORE INSERT ON MasterIndex WHEN %1 "
                                 "BEGIN SELECT RAISE(ABORT, 'refused'); END").arg(QLatin1String(c.refused)));
        dialogs().clearShown();
        dialogs().allowUnscripted();
        ASSERT_NO_FATAL_FAILURE(typeAndSaveIn(folder, QLatin1String(c.code), true));
        const Stored half = stored(folder, QLatin1String(c.code));
        ASSERT_EQ(half.records.size(), 1) << "the record is kept";
        const QString key = half.records[0].at("Uniquekey");
        EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("Saving %1 %2.pending").arg(QLatin1String(c.code), key)))
            << "the save's mark is kept";
        const auto boxes = dialogs().shownOf(test::Shown::MessageBox);
        EXPECT_EQ(boxes.size(), 2u) << "the refused entry, then what became of the save";
        if (boxes.size() >= 2) {
            EXPECT_EQ(boxes[boxes.size() - 2].title, "Error writing Master Index");
            EXPECT_EQ(boxes.back().title, "Error writing Master Index");
            EXPECT_EQ(boxes.back().text, QStringLiteral("The record %1 %2 is saved, but %3 of its Master Index entries could not be "
                                                        "written.\r\nThey are written from the record when it is saved again or when "
                                                        "the data folder is next opened.")
                                             .arg(QLatin1String(c.code), key)
                                             .arg(c.failed));
        }

        // Whatever refused the entry is mended; the folder is opened again.
        bench::RawDatabase(folder + QStringLiteral("Ruravar.mdb")).exec(QStringLiteral("DROP TRIGGER Refused"));
        ASSERT_NO_FATAL_FAILURE(openAgain(folder));
        const Stored whole = stored(folder, QLatin1String(c.code));
        ASSERT_EQ(whole.records.size(), 1);
        EXPECT_EQ(whole.entries.size(), half.entries.size() + size_t(c.failed)) << "every entry is written";
        for (const auto& [tag, entry] : whole.entries) EXPECT_EQ(entry.at("Uniquekey"), key) << tag.toStdString();
        EXPECT_TRUE(QDir(folder).entryList({QStringLiteral("*.pending")}, QDir::Files).isEmpty()) << "the mark is gone";
    }
}

// Makes the record table of a form code in a data folder refuse every new row, as the engine
// refuses a write on a full disk or to a file made read-only; gives that table's file.
QString refuseNewRecords(const QString& folder, const QString& code) {
    core::TallosMod mod;
    mod.Data_folder = folder;
    if (!mod.Open_master() || !mod.Find_control_row(code)) return {};
    const QString db = folder + mod.rsControl->Fields("Db").Value().toString();
    const QString table = mod.rsControl->Fields("Tb").Value().toString();
    bench::RawDatabase(db).exec(QStringLiteral("CREATE TRIGGER Refused BEFORE INSERT ON [%1] BEGIN SELECT RAISE(ABORT, 'refused'); END").arg(table));
    return db;
}

// A record the engine refuses to write, saved by the window's command or written by the grid as the
// user leaves the row: the box says why and names the file it could not write, and neither the
// record nor any entry of it is kept.
TEST_F(SaveStopped, ARecordTheEngineRefusesIsNamedWithItsFile) {
    const struct {
        const char* what;
        const char* code;
        const char* title;   // the box's title, where the case checks it
        bool leaveRow;       // written by the grid as the row is left, not by the command
    } kCases[] = {
        {"the birth window's save", "CB", nullptr, false},
        {"the census row left in the grid", "C5", "Data validation", true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        const QString folder = file(QStringLiteral("unwritable-%1/").arg(QLatin1String(c.code)));
        makeDataFolder(folder);
        const QString db = refuseNewRecords(folder, QLatin1String(c.code));
        ASSERT_FALSE(db.isEmpty());
        dialogs().clearShown();
        dialogs().allowUnscripted();
        ASSERT_NO_FATAL_FAILURE(typeAndSaveIn(folder, QLatin1String(c.code), false, c.leaveRow));
        const auto boxes = dialogs().shownOf(test::Shown::MessageBox);
        ASSERT_FALSE(boxes.empty());
        if (c.title) {
            EXPECT_EQ(boxes.back().title, QLatin1String(c.title));
        }
        EXPECT_TRUE(boxes.back().text.endsWith(QStringLiteral("\r\nFile: ") + QDir::toNativeSeparators(db))) << boxes.back().text.toStdString();
        const Stored s = stored(folder, QLatin1String(c.code));
        EXPECT_TRUE(s.records.isEmpty());
        EXPECT_TRUE(s.entries.empty());
        EXPECT_TRUE(QDir(folder).entryList({QStringLiteral("*.pending")}, QDir::Files).isEmpty());
    }
}

}  // namespace
