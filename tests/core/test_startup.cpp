// Start-up on a data folder, the recent-folder list, changing folder and shutting down.

#include "ModuleFixture.h"
#include "core/TallosMod.h"
#include "core/frmMain.h"
#include "dao/Database.h"
#include "dao/Workspace.h"
#include "ui/Settings.h"
#include "ui/Twips.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolBar>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using test::Shown;

namespace {

// Starts frmMain on temporary data folders the way the program does, and checks what start-up,
// changing folder and shutting down leave in the module, the settings and the menus. start sets
// the working folder first so Form_Load works on that folder. It also fixes the screen size and
// replaces exitProgram with a no-op so the test process keeps running, and it keeps Form_Load's
// result for loaded(). setting reads the Tallosii settings and returns "NONE" for a key that is
// absent. setTitle writes the caption text straight into the master file through its own
// connection.
class StartupTest : public test::ModuleFixture {
protected:
    // The main window started in the data folder, as the program starts it.
    std::unique_ptr<core::frmMain> start(const QString& folder) {
        QDir::setCurrent(folder);
        auto w = std::make_unique<core::frmMain>(mod());
        w->screenSize = [] { return QSize(1280, 1024); };
        w->exitProgram = [] {};
        m_loaded = w->Form_Load();
        return w;
    }
    bool loaded() const { return m_loaded; }

    QAction* action(core::frmMain& w, const char* name) { return w.findChild<QAction*>(QString::fromLatin1(name)); }
    QString setting(const QString& section, const QString& key) {
        return ui::GetSetting("Tallosii", section, key, "NONE");
    }
    void setTitle(const QVariant& title) {
        auto db = dao::OpenDatabase(file("Data/Ruravar.mdb"));
        db->Execute("UPDATE MasterKeys SET Opttitle = ?", {title});
    }

private:
    bool m_loaded = false;
};

}  // namespace

TEST_F(StartupTest, OpensTheMasterDatabaseAndBuildsTheCaption) {
    setTitle("My family");
    auto w = start(dataFolder());
    ASSERT_TRUE(loaded());
    // The caption is the program name, version 280 shown digit by digit, and the stored title. The
    // same 280 reaches Program_version, and the ZZ Control row's Tb field holds it with a leading
    // blank.
    EXPECT_EQ(w->windowTitle(), "Tallyhold II (  2. 8. 0 ) My family");
    EXPECT_EQ(mod().Data_folder, dataFolder());
    EXPECT_EQ(mod().Program_version, 280);
    EXPECT_EQ(mod().Master_db_name, "Ruravar.mdb");
    EXPECT_TRUE(mod().Find_control_row("ZZ"));
    EXPECT_EQ(mod().rsControl->Fields("Tb").Value().toString(), " 280");
    EXPECT_EQ(w->Report().MarginTop, 1134);
    EXPECT_TRUE(dialogs().shown().empty());
}

// A settings row whose options are Null (another program's, or a version-1 row of two fields that
// the migration brought over) opens as a fresh folder does: each option reads as Basemaker writes it.
TEST_F(StartupTest, NullOptionsReadAsAFreshFolderHasThem) {
    const QStringList options = {"Opttitle", "Opttoolbar", "Optsurname", "Optcapital", "Optdayformat", "Optmonthformat",
                                 "Optyearformat", "Optdatedelim", "Optdate", "FunctionF1", "FunctionF12"};
    QString caption;
    QVariantMap fresh;
    {
        auto w = start(dataFolder());
        ASSERT_TRUE(loaded());
        caption = w->windowTitle();
        for (const QString& o : options) fresh.insert(o, mod().settingsValue(o));
        mod().Close_master();
    }
    QStringList nulls;
    for (const QString& o : options) nulls << o + " = Null";
    // Every option is set to Null in one statement, through a separate connection, before the
    // second start.
    dao::OpenDatabase(file("Data/Ruravar.mdb"))->Execute("UPDATE MasterKeys SET " + nulls.join(", "));
    auto w = start(dataFolder());
    ASSERT_TRUE(loaded());
    EXPECT_TRUE(dialogs().shown().empty());
    EXPECT_EQ(w->windowTitle(), caption);
    for (const QString& o : options) {
        SCOPED_TRACE(o.toStdString());
        EXPECT_FALSE(fresh.value(o).isNull());
        // Each option must come back non-Null and equal to its fresh value, and no box may be
        // shown.
        EXPECT_EQ(mod().settingsValue(o), fresh.value(o));
    }
}

TEST_F(StartupTest, AMissingOrDamagedMasterDatabaseShowsTwoBoxesNamingItAndEnds) {
    struct Case {
        const char* what;
        QByteArray bytes;   // the master database's, or none at all
        const char* number;
    };
    // The cases are a missing file, a file with an SQLite header followed by filler, and a file of
    // filler alone. Both unreadable files report the same number.
    const Case cases[] = {
        {"missing", {}, " 3024 "},
        {"damaged", QByteArray("SQLite format 3\0", 16) + QByteArray(4080, '\x5a'), " 3343 "},
        {"no database", QByteArray(4096, '\x17'), " 3343 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs().clearShown();
        const QString folder = file(QString::fromLatin1(c.what).replace(' ', '_') + '/');
        QDir().mkpath(folder);
        const QString master = folder + QStringLiteral("Ruravar.mdb");
        if (!c.bytes.isEmpty()) {
            QFile f(master);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.bytes);
        }
        dialogs().answerNext(ui::Answer::OK);
        // One OK is queued for each of the two boxes: the open error, then the box saying the
        // databases could not be opened.
        dialogs().answerNext(ui::Answer::OK);
        auto w = start(folder);
        EXPECT_FALSE(loaded());
        ASSERT_EQ(dialogs().shown().size(), 2u);
        EXPECT_EQ(dialogs().shown()[0].title, "Open Database Error");
        EXPECT_TRUE(dialogs().shown()[0].text.startsWith(QString::fromLatin1(c.number))) << dialogs().shown()[0].text.toStdString();
        EXPECT_EQ(dialogs().shown()[0].icon, ui::Icon::Critical);
        EXPECT_EQ(dialogs().shown()[1].title, "UNABLE TO OPEN DATABASES");
        // Both boxes say which file.
        for (int i : {0, 1}) EXPECT_TRUE(dialogs().shown()[i].text.contains(QStringLiteral("Ruravar.mdb"))) << dialogs().shown()[i].text.toStdString();
        // A failed start writes no settings file.
        EXPECT_FALSE(QFile::exists(ui::settingsFolder() + "Tallosii.ini"));
    }
}

TEST_F(StartupTest, FailureAfterTheMasterDatabaseOpenedShowsOneBoxAndEnds) {
    struct Case {
        const char* what;
        const char* sql;
        const char* text;   // the start of the box's text
    };
    const Case cases[] = {
        {"settings table missing", "DROP TABLE MasterKeys", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs().clearShown();
        const QString folder = file(QString::fromLatin1(c.what).replace(' ', '_') + '/');
        makeDataFolder(folder);
        // The folder is built complete and then its settings table is dropped, so the master opens
        // but the settings cannot be read.
        dao::OpenDatabase(folder + "Ruravar.mdb")->Execute(c.sql);
        dialogs().answerNext(ui::Answer::OK);
        auto w = start(folder);
        EXPECT_FALSE(loaded());
        // Only the final box appears here, unlike a master that cannot be opened at all, and its
        // text must not be empty.
        ASSERT_EQ(dialogs().shown().size(), 1u);
        const auto& box = dialogs().shown()[0];
        EXPECT_EQ(box.title, "UNABLE TO OPEN DATABASES");
        EXPECT_EQ(box.icon, ui::Icon::Critical);
        EXPECT_TRUE(box.text.startsWith(c.text)) << box.text.toStdString();
        EXPECT_FALSE(box.text.isEmpty());
        // The master was opened before the failure, so it is closed before the next case.
        mod().Close_master();
    }
}

TEST_F(StartupTest, ReadOnlyMasterDatabaseEndsAfterOneBox) {
    makeDataFolder(file("ReadOnly/"));
    // Only the master file is made read-only. End_program is replaced so the test can see that the
    // end was asked for.
    QFile::setPermissions(file("ReadOnly/Ruravar.mdb"), QFile::ReadOwner | QFile::ReadGroup);
    bool ended = false;
    mod().End_program = [&] { ended = true; };
    dialogs().answerNext(ui::Answer::OK);
    // allowUnscripted lets any later boxes through without queued answers. Only the first box is
    // checked.
    dialogs().allowUnscripted();
    start(file("ReadOnly/"));
    EXPECT_TRUE(ended);
    ASSERT_GE(dialogs().shown().size(), 1u);
    EXPECT_EQ(dialogs().shown()[0].text, "Database is flagged as read-only, cannot continue");
    EXPECT_EQ(dialogs().shown()[0].title, "Open Database Error");
}

TEST_F(StartupTest, ScreenOf640By480WarnsOnce) {
    // Only 640 by 480 warns, and its box has no icon; 800 by 600 shows nothing. Each round builds
    // its own module and window.
    for (QSize size : {QSize(640, 480), QSize(800, 600)}) {
        SCOPED_TRACE(size.width());
        dialogs().clearShown();
        if (size.width() == 640) dialogs().answerNext(ui::Answer::OK);
        QDir::setCurrent(dataFolder());
        core::TallosMod m;
        core::frmMain w(m);
        w.screenSize = [size] { return size; };
        ASSERT_TRUE(w.Form_Load());
        const auto boxes = dialogs().shown();
        if (size.width() == 640) {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text, "Your screen reolution of 640 x 480 will prevent you from seeing all of the Certificate forms!");
            EXPECT_EQ(boxes[0].icon, ui::Icon::None);
        } else {
            EXPECT_TRUE(boxes.empty());
        }
    }
}

TEST_F(StartupTest, RecentFoldersAreShownPushedSavedAndPurged) {
    ui::SaveSetting("Tallosii", "Files", "Open0", "/home/ann/Family/");
    auto w = start(dataFolder());
    ASSERT_TRUE(loaded());
    // One stored entry makes Menfileopen(0) visible, captioned "&1. " followed by the folder, and
    // shows the default and purge items. Filelist_last is the index of the last entry, 0 here.
    EXPECT_TRUE(action(*w, "Menfileopen(0)")->isVisible());
    EXPECT_EQ(action(*w, "Menfileopen(0)")->text(), "&1. /home/ann/Family/");
    EXPECT_FALSE(action(*w, "Menfileopen(1)")->isVisible());
    EXPECT_TRUE(action(*w, "Mendefault")->isVisible());
    EXPECT_TRUE(action(*w, "Menpurge")->isVisible());
    EXPECT_EQ(mod().Filelist_last, 0);

    // Opening the same folder twice pushes it twice.
    w->Update_Filelist();
    // Each Update_Filelist call pushes the current folder into Open0 and moves the others down,
    // without removing a duplicate.
    w->Update_Filelist();
    EXPECT_EQ(setting("Files", "Open0"), dataFolder());
    EXPECT_EQ(setting("Files", "Open1"), dataFolder());
    EXPECT_EQ(setting("Files", "Open2"), "/home/ann/Family/");
    EXPECT_EQ(setting("Files", "Open3"), "NONE");
    EXPECT_EQ(action(*w, "Menfileopen(2)")->text(), "&3. /home/ann/Family/");
    EXPECT_EQ(mod().Filelist_last, 2);

    // Purge clears the stored entries and hides every recent-folder item together with the default
    // and purge items.
    action(*w, "Menpurge")->trigger();
    EXPECT_EQ(setting("Files", "Open0"), "NONE");
    for (const char* name : {"Mendefault", "Menpurge", "Menfileopen(0)", "Menfileopen(1)", "Menfileopen(2)"})
        EXPECT_FALSE(action(*w, name)->isVisible()) << name;
}

TEST_F(StartupTest, OpenDatabaseMovesToTheChosenFolderAndRecordsIt) {
    QString other = file("Other/");
    makeDataFolder(other);
    auto w = start(dataFolder());
    ASSERT_TRUE(loaded());
    // fileNext scripts the file chosen; the folder of that file becomes the data folder. The
    // filter text pairs each description with its pattern, separated by pipes.
    dialogs().fileNext(other + "Gencivil.mdb");
    action(*w, "Menopen")->trigger();
    ASSERT_EQ(dialogs().shownOf(Shown::OpenFile).size(), 1u);
    const auto box = dialogs().shownOf(Shown::OpenFile)[0];
    EXPECT_EQ(box.title, "Find your database files.");
    EXPECT_EQ(box.defaultText, "Tallyhold Databases (Gen*.mdb)|Gen*.mdb|All Files (*.*)|*.*");
    EXPECT_EQ(mod().Data_folder, other);
    // The data folder changes, but the process's working folder stays where start put it.
    EXPECT_EQ(QDir::currentPath() + '/', dataFolder());
    // The new folder becomes the first recent entry.
    EXPECT_EQ(setting("Files", "Open0"), other);
    EXPECT_TRUE(mod().dbMaster != nullptr);
}

TEST_F(StartupTest, CancellingOpenDatabaseOnAFolderThatFailsStopsAsking) {
    const QString bad = file("Bad/");
    QDir().mkpath(bad);
    ui::SaveSetting("Tallosii", "Files", "Open0", bad);
    auto w = start(dataFolder());
    ASSERT_TRUE(loaded());
    // The recent folder fails: the master database stays closed.
    dialogs().answerNext(ui::Answer::OK);
    dialogs().answerNext(ui::Answer::OK);
    // The two OK answers cover the open error and the box saying the databases could not be
    // opened.
    action(*w, "Menfileopen(0)")->trigger();
    ASSERT_EQ(mod().dbMaster, nullptr);

    // A file of that folder is chosen, then the dialog is cancelled there.
    dialogs().clearShown();
    dialogs().fileNext(bad + "Gencivil.mdb");
    dialogs().answerNext(ui::Answer::OK);
    dialogs().answerNext(ui::Answer::OK);
    // The bad file is chosen and its two error boxes are answered, then the file dialog opens
    // again and is cancelled, and two more boxes are answered. That makes six records in all: two
    // file dialogs and four boxes.
    dialogs().cancelNext();
    dialogs().answerNext(ui::Answer::OK);
    dialogs().answerNext(ui::Answer::OK);
    action(*w, "Menopen")->trigger();
    EXPECT_EQ(dialogs().shownOf(Shown::OpenFile).size(), 2u);
    EXPECT_EQ(dialogs().shown().size(), 6u);
    EXPECT_EQ(mod().dbMaster, nullptr);
    // Neither the failed open nor the cancelled one is recorded: Open0 stays the bad folder and
    // nothing is pushed.
    EXPECT_EQ(setting("Files", "Open0"), bad);
    EXPECT_EQ(setting("Files", "Open1"), "NONE");

    // The next Open Database works as before.
    dialogs().fileNext(dataFolder() + "Gencivil.mdb");
    action(*w, "Menopen")->trigger();
    EXPECT_NE(mod().dbMaster, nullptr);
    EXPECT_EQ(setting("Files", "Open0"), dataFolder());
}

TEST_F(StartupTest, ChangingFolderClosesTheOpenWindowsFirst) {
    auto w = start(dataFolder());
    ASSERT_TRUE(loaded());
    auto* child = new QWidget;
    child->setObjectName("frmGrid");
    w->mdiArea()->addSubWindow(child)->show();
    auto* index = new QWidget;
    index->setObjectName("frmMast");
    w->mdiArea()->addSubWindow(index)->show();
    // Mendefault changes folder, and every sub-window, frmMast included, is closed before it does.
    action(*w, "Mendefault")->trigger();
    EXPECT_TRUE(w->mdiArea()->subWindowList().isEmpty());
}

TEST_F(StartupTest, CloseChildWindowsKeepsTheMasterIndexWindow) {
    auto w = start(dataFolder());
    ASSERT_TRUE(loaded());
    const char* names[] = {"frmMast", "frmNav", "frmGrid", "BCertUK"};
    for (const char* name : names) {
        auto* child = new QWidget;
        child->setObjectName(name);
        w->mdiArea()->addSubWindow(child)->show();
    }
    QWidget* nav = w->mdiArea()->subWindowList()[1]->widget();
    // The navigator's Chosen_window property names frmGrid. After Close_child_windows, frmMast
    // must be the only window left.
    nav->setProperty("Chosen_window", "frmGrid");
    QPointer<QWidget> navAlive(nav);
    w->Close_child_windows();
    // Waiting 0 ms lets queued events run before the sub-window list is read.
    QTest::qWait(0);
    const auto left = w->mdiArea()->subWindowList();
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left[0]->widget()->objectName(), "frmMast");
}

TEST_F(StartupTest, ShutDownWritesFontAndRecentListButExitWritesNothing) {
    {
        auto w = start(dataFolder());
        ASSERT_TRUE(loaded());
        mod().font.Font_name = "DejaVu Sans";
        mod().font.Font_size = 10;
        // Bold -1 is written as "True", and italic, which was never set, as "False".
        mod().font.Font_bold = -1;
        ASSERT_TRUE(w->close());
        EXPECT_EQ(mod().dbMaster, nullptr);
    }
    EXPECT_EQ(setting("Font", "Name"), "DejaVu Sans");
    EXPECT_EQ(setting("Font", "Size"), "10");
    EXPECT_EQ(setting("Font", "Bold"), "True");
    EXPECT_EQ(setting("Font", "Italic"), "False");

    auto w = start(dataFolder());
    ASSERT_TRUE(loaded());
    EXPECT_EQ(mod().font.Font_name, "DejaVu Sans");
    EXPECT_EQ(mod().font.Font_bold, -1);
    bool exited = false;
    // MenExit calls exitProgram, and the close that follows writes nothing, so the changed font
    // name is not saved.
    w->exitProgram = [&] { exited = true; };
    mod().font.Font_name = "Changed";
    action(*w, "MenExit")->trigger();
    EXPECT_TRUE(exited);
    w->close();
    EXPECT_EQ(setting("Font", "Name"), "DejaVu Sans");
}

TEST_F(StartupTest, WindowCannotShrinkBelowItsMinimum) {
    auto w = start(dataFolder());
    w->show();
    // The minimum size is 9720 by 7320 twips, converted to pixels with twipsToPixels.
    w->resize(100, 100);
    EXPECT_GE(w->width(), ui::twipsToPixels(9720));
    EXPECT_GE(w->height(), ui::twipsToPixels(7320));
}

TEST_F(StartupTest, ToolbarGoesWhereTheSettingSays) {
    auto w = start(dataFolder());
    ASSERT_TRUE(loaded());
    EXPECT_EQ(w->toolBarArea(w->toolbar()), Qt::TopToolBarArea);
    w->Place_toolbar(2);
    EXPECT_EQ(w->toolBarArea(w->toolbar()), Qt::LeftToolBarArea);
    // Place 2 puts the toolbar on the left, and place 7 leaves it on the left.
    w->Place_toolbar(7);
    EXPECT_EQ(w->toolBarArea(w->toolbar()), Qt::LeftToolBarArea);
}

TEST_F(StartupTest, ShutDownWritesBackTheRecentEntriesShown) {
    ui::SaveSetting("Tallosii", "Files", "Open0", "/a/");
    ui::SaveSetting("Tallosii", "Files", "Open1", "/b/");
    {
        auto w = start(dataFolder());
        ASSERT_TRUE(loaded());
        // Two stored entries give Filelist_last 1.
        EXPECT_EQ(mod().Filelist_last, 1);
        ASSERT_TRUE(w->close());
    }
    // Entry 0 is left as it was; the others are written from their captions, blank and all.
    EXPECT_EQ(setting("Files", "Open0"), "/a/");
    EXPECT_EQ(setting("Files", "Open1"), " /b/");
    auto w = start(dataFolder());
    EXPECT_EQ(action(*w, "Menfileopen(1)")->text(), "&2. /b/");
}

TEST_F(StartupTest, AfterPurgeARestartShowsNoRecentEntries) {
    ui::SaveSetting("Tallosii", "Files", "Open0", "/a/");
    {
        auto w = start(dataFolder());
        action(*w, "Menpurge")->trigger();
        ASSERT_TRUE(w->close());
    }
    auto w = start(dataFolder());
    // After a purge and a normal close no entry is written back, so Filelist_last is -1 and no
    // recent entry or default item is shown.
    EXPECT_EQ(mod().Filelist_last, -1);
    EXPECT_FALSE(action(*w, "Menfileopen(0)")->isVisible());
    EXPECT_FALSE(action(*w, "Mendefault")->isVisible());
}
