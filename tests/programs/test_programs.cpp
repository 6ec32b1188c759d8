// Each program starts, shows its main window and ends cleanly.

#include "Migrate/frmMigrate.h"
#include "Publish/frmPublish.h"
#include "Talzip/frmMain.h"
#include "basemaker/Fixture.h"
#include "core/TallosMod.h"
#include "core/frmMain.h"
#include "ui/Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMdiArea>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

template <typename W>
void opensAndCloses(const char* caption, W* w = new W) {
    w->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<QWidget> alive(w);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    // A caption that changes once the window is up (the viewer's) is awaited.
    EXPECT_TRUE(QTest::qWaitFor([&] { return w->windowTitle() == caption; })) << w->windowTitle().toStdString();
    EXPECT_TRUE(w->close());
    EXPECT_TRUE(QTest::qWaitFor([&] { return alive.isNull(); }));
}

// Test programs are built into <build>/tests, the programs into <build>/bin.
QString program(const char* name) { return QCoreApplication::applicationDirPath() + "/../bin/" + name; }

}  // namespace

TEST(Programs, MainWindowsOpenAndClose) {
    core::TallosMod mod;
    opensAndCloses<core::frmMain>("TALLYHOLD II  The Genealogist's Database.", new core::frmMain(mod));
    opensAndCloses<migrate::frmMigrate>("Tallyhold Database Migration Utility");
    {
        // The viewer opens the published index of its current folder when it is first activated.
        QTemporaryDir folder;
        const QString settings = ui::settingsFolder();
        const QString cwd = QDir::currentPath();
        ui::setSettingsFolder(folder.path());
        ASSERT_TRUE(basemaker::makeFixtureProgramFolder(folder.path()));
        QDir::setCurrent(folder.path());
        auto* viewer = new publish::frmPublish;
        viewer->End_program = [] { ADD_FAILURE() << "the viewer ended"; };
        // No author is registered in a fresh published index: the caption names none.
        opensAndCloses<publish::frmPublish>("Tallyhold Published Index Viewer", viewer);
        QDir::setCurrent(cwd);
        ui::setSettingsFolder(settings);
    }
    opensAndCloses<talzip::frmMain>("Talzip File Backup/Restore Compression Utility");
}

TEST(Programs, TheBuildPutsTheProgramFolderDatabasesBesideThePrograms) {
    // Publish writes into the published index beside the programs and the import reads the
    // column mapping from there: a plain build must leave both in place.
    for (const char* name : {"tyhPublisher.mdb", "GenMap.mdb"}) EXPECT_TRUE(QFile::exists(program(name))) << name;
}

TEST(Programs, MainProgramIsAMultipleDocumentFrame) {
    core::TallosMod mod;
    core::frmMain w(mod);
    ASSERT_NE(w.mdiArea(), nullptr);
    EXPECT_EQ(w.centralWidget(), w.mdiArea());
}

TEST(Programs, WithoutADisplayEachProgramSaysSoAndEnds) {
    for (const char* name : {"TallosII", "Tallyshift", "tyhPublish", "Talzip"}) {
        SCOPED_TRACE(name);
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        env.remove("QT_QPA_PLATFORM");
        p.setProcessEnvironment(env);
        p.start(program(name), {});
        ASSERT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 1);
        EXPECT_TRUE(QString::fromUtf8(p.readAllStandardError()).contains("needs a graphical display"));
    }
}

TEST(Programs, EachProgramRunsOffscreenUntilClosed) {
    // Started on the offscreen platform, each program reaches its event loop (it says so once its
    // logging category is on) and stays up until it is told to end.
    for (const char* name : {"TallosII", "Tallyshift", "tyhPublish", "Talzip"}) {
        SCOPED_TRACE(name);
        QTemporaryDir cwd;
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("TALLYHOLD_SETTINGS_DIR", cwd.path());
        env.insert("QT_LOGGING_RULES", "tallyhold.program.info=true");
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(cwd.path());
        p.setReadChannel(QProcess::StandardError);
        // The main program needs a data folder to start in.
        if (QString(name) == "TallosII") { ASSERT_EQ(QProcess::execute(program("Basemaker"), {cwd.path()}), 0); }
        p.start(program(name), {});
        ASSERT_TRUE(p.waitForStarted(30000));
        const QByteArray ready = QByteArray(name) + " is ready";
        QByteArray said;
        QElapsedTimer waited;
        waited.start();
        while (!said.contains(ready) && p.state() == QProcess::Running && waited.elapsed() < 30000) {
            p.waitForReadyRead(100);
            said += p.readAllStandardError();
        }
        EXPECT_TRUE(said.contains(ready)) << said.toStdString();
        EXPECT_EQ(p.state(), QProcess::Running) << said.toStdString();
        p.terminate();
        ASSERT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 0);
    }
}

TEST(Programs, BasemakerWantsAFolder) {
    QProcess p;
    p.start(program("Basemaker"), {});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 2);
    EXPECT_TRUE(QString::fromUtf8(p.readAllStandardError()).contains("Usage: Basemaker <folder>"));
}
