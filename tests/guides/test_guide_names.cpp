// Every menu command and control a guide names exists in the program's windows. The windows a guide
// may describe are opened as the user opens them (the table below: add a row when a guide describes
// another window), their names gathered, and each guide's names looked up among them.

#include "GuideFiles.h"
#include "WindowNames.h"
#include "core/About.h"
#include "core/Autoback.h"
#include "core/Autorestore.h"
#include "core/Family.h"
#include "core/Indexnames.h"
#include "core/Options.h"
#include "core/Printrec.h"
#include "core/Selectit.h"
#include "core/Username.h"
#include "core/Wintext.h"
#include "core/frmImage.h"
#include "core/frmStyles.h"
#include "core/frmcolfeatures.h"
#include "records/Column.h"
#include "core/frmMain.h"
#include "core/frmNav.h"
#include "exchange/Gedexp.h"
#include "exchange/Gedimp.h"
#include "exchange/frmGenmap.h"
#include "exchange/frmexport.h"
#include "exchange/import/frmImpTbls.h"
#include "exchange/import/frmimport.h"
#include "Migrate/frmMigrate.h"
#include "Publish/dlgSort.h"
#include "Publish/frmAbout.h"
#include "Publish/frmPublish.h"
#include "Publish/frmSelect.h"
#include "squeezer/frmSqueezer.h"
#include "records/RecordsFixture.h"
#include "records/Windows.h"
#include "records/frmGrid.h"
#include "records/frmMast.h"

#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPrinter>

#include <functional>

namespace {

using guides::WindowNames;

// The note editor's row: an empty note of a record.
struct EmptyNote : core::NoteRow {
    QString text(const QString&) override { return {}; }
    void setText(const QString&, const QString&) override {}
    void markChanged() override {}
};

// The main window on a fresh data folder with its record windows registered, as the program starts.
class GuideNamesTest : public test::OpenModuleFixture {
protected:
    void SetUp() override {
        test::OpenModuleFixture::SetUp();
        m_main = std::make_unique<core::frmMain>(mod());
        m_main->exitProgram = [] {};
        records::registerRecordWindows(m_main->windows(), mod(), m_main->mdiArea());
        m_main->resize(1200, 800);
        m_main->show();
    }
    void TearDown() override {
        // A window may have gone with its owner (a toolbar button closes the record windows).
        for (QPointer<QWidget>& w : m_own) delete w.data();
        m_own.clear();
        m_main->Close_child_windows();
        m_main.reset();
        test::OpenModuleFixture::TearDown();
    }
    core::frmMain& main() { return *m_main; }
    void click(const QString& key) {
        main().Button(key)->trigger();
        QApplication::processEvents();
    }

    // A window of its own (not in the main window), kept until the test ends.
    template <typename W, typename... Args>
    QWidget* own(Args&&... args) {
        auto* w = new W(std::forward<Args>(args)...);
        m_own.push_back(w);
        w->show();
        return w;
    }
    records::frmGrid* census() {
        if (!m_census) m_census = qobject_cast<records::frmGrid*>(record("frmGrid", "C5"));
        return m_census;
    }
    QWidget* record(const char* window, const char* code) {
        return main().windows().open(QLatin1String(window), QLatin1String(code));
    }
    // A window a record window opens on its own record type: the Control row stands on that type.
    template <typename W>
    QWidget* onType(const char* code) {
        if (!mod().Find_control_row(QLatin1String(code))) return nullptr;
        return own<W>(mod());
    }
    // A GEDCOM window, on the GEDCOM record window's records.
    template <typename W>
    QWidget* onGedcom() {
        auto* gedcom = qobject_cast<records::frmGrid*>(record("frmGrid", "GD"));
        if (!gedcom || !gedcom->Data1()) return nullptr;
        return own<W>(mod(), *gedcom->Data1(), gedcom);
    }
    // The viewer of a published index with the boxes it opens, all built but not shown: shown, it
    // would look for a published index.
    QWidget* viewer() {
        auto* w = new publish::frmPublish;
        m_own.push_back(w);
        w->End_program = [] {};
        new publish::frmSelect(*w);
        new publish::dlgSort(*w);
        new publish::frmAuthor(*w);
        new publish::frmTallyhold(w);
        return w;
    }
    template <typename W>
    QWidget* fromButton(const char* key, const char* objectName) {
        click(QLatin1String(key));
        return main().findChild<W*>(QLatin1String(objectName));
    }

    struct Window {
        const char* name;
        std::function<QWidget*(GuideNamesTest&)> open;
    };
    // The windows the guides describe, each opened as its user opens it.
    static const std::vector<Window>& windows() {
        static const std::vector<Window> kWindows = {
            {"main window", [](GuideNamesTest& t) -> QWidget* { return &t.main(); }},
            // The program's message boxes and input boxes, with every answer they can offer.
            {"message box",
             [](GuideNamesTest& t) -> QWidget* {
                 auto* box = t.own<QMessageBox>();
                 for (auto b : {QMessageBox::Ok, QMessageBox::Cancel, QMessageBox::Abort, QMessageBox::Retry,
                                QMessageBox::Ignore, QMessageBox::Yes, QMessageBox::No})
                     static_cast<QMessageBox*>(box)->addButton(b);
                 return box;
             }},
            {"input box", [](GuideNamesTest& t) { return t.own<QInputDialog>(); }},
            {"general record window", [](GuideNamesTest& t) -> QWidget* { return t.census(); }},
            {"add a new column", [](GuideNamesTest& t) { return t.own<records::Column>(t.mod()); }},
            {"column features",
             [](GuideNamesTest& t) -> QWidget* {
                 if (!t.census()) return nullptr;
                 return t.own<core::frmcolfeatures>(*t.census()->Grid(), *t.census()->Data1());
             }},
            {"grid styles", [](GuideNamesTest& t) -> QWidget* { return t.census() ? t.own<core::frmStyles>(t.census()) : nullptr; }},
            {"record selection", [](GuideNamesTest& t) { return t.own<core::Selectit>(t.mod()); }},
            {"print", [](GuideNamesTest& t) { return t.own<core::Printrec>(t.mod(), &t.m_printer); }},
            {"note editor", [](GuideNamesTest& t) { return t.own<core::Wintext>(t.mod(), t.m_note); }},
            {"name to index", [](GuideNamesTest& t) { return t.own<core::Username>(t.mod()); }},
            {"show names", [](GuideNamesTest& t) { return t.own<core::Indexnames>(t.mod()); }},
            {"person picker", [](GuideNamesTest& t) { return t.own<core::Family>(t.mod()); }},
            {"image window",
             [](GuideNamesTest& t) { return t.own<core::frmImage>(t.mod(), t.dataFolder() + QStringLiteral("Gencensus.mdb")); }},
            {"birth certificate", [](GuideNamesTest& t) { return t.record("BCertUK", "CB"); }},
            {"death certificate", [](GuideNamesTest& t) { return t.record("DCertUK", "CD"); }},
            {"marriage certificate", [](GuideNamesTest& t) { return t.record("MCertUK", "CM"); }},
            {"address book", [](GuideNamesTest& t) { return t.record("Address", "AC"); }},
            {"source navigator", [](GuideNamesTest& t) { return t.fromButton<core::frmNav>("Census", "frmNav"); }},
            {"master index", [](GuideNamesTest& t) { return t.fromButton<records::frmMast>("Index", "frmMast"); }},
            {"about", [](GuideNamesTest& t) { return t.own<core::About>(t.mod()); }},
            {"settings", [](GuideNamesTest& t) { return t.fromButton<core::Options>("Option", "Options"); }},
            {"backup", [](GuideNamesTest& t) { return t.own<core::Autoback>(t.mod()); }},
            {"restore", [](GuideNamesTest& t) { return t.own<core::Autorestore>(t.mod()); }},
            // The import window on a type that offers every kind of file, the LDS Companion's too.
            {"import", [](GuideNamesTest& t) { return t.onType<exchange::frmimport>("C8"); }},
            {"import tables", [](GuideNamesTest& t) { return t.own<exchange::frmImpTbls>(); }},
            // The export window on a civil-registration index, which offers the FreeBMD upload file.
            {"export", [](GuideNamesTest& t) { return t.onType<exchange::frmexport>("CX"); }},
            {"mapping export", [](GuideNamesTest& t) { return t.onType<exchange::frmGenmap>("MS"); }},
            {"GEDCOM import", [](GuideNamesTest& t) { return t.onGedcom<exchange::Gedimp>(); }},
            {"GEDCOM export", [](GuideNamesTest& t) { return t.onGedcom<exchange::Gedexp>(); }},
            {"migration aid", [](GuideNamesTest& t) { return t.own<migrate::frmMigrate>(); }},
            {"compacter", [](GuideNamesTest& t) { return t.own<squeezer::frmSqueezer>(t.dataFolder()); }},
            {"published index viewer", [](GuideNamesTest& t) { return t.viewer(); }},
        };
        return kWindows;
    }

    // Opens every window of the table and gathers their names.
    WindowNames allWindowNames() {
        WindowNames names;
        for (const Window& w : windows()) {
            QWidget* window = w.open(*this);
            QApplication::processEvents();
            EXPECT_NE(window, nullptr) << "the " << w.name << " did not open";
            if (window) names.collect(window);
        }
        return names;
    }

    std::unique_ptr<core::frmMain> m_main;
    std::vector<QPointer<QWidget>> m_own;
    QPointer<records::frmGrid> m_census;
    QPrinter m_printer;
    EmptyNote m_note;
};

QString arrowPath(const QStringList& path) { return path.join(QStringLiteral(" \u25B8 ")); }

TEST_F(GuideNamesTest, EveryNameAGuideGivesIsInTheProgramsWindows) {
    const QList<guides::GuideFile> files = guides::guideFiles();
    ASSERT_FALSE(files.isEmpty()) << "no guide under " << guides::guidesSourceFolder().toStdString();
    const WindowNames names = allWindowNames();
    // For whoever writes a guide: TALLYHOLD_GUIDE_NAMES=<file> writes every name the check knows there.
    if (const QString out = qEnvironmentVariable("TALLYHOLD_GUIDE_NAMES"); !out.isEmpty()) names.write(out);
    for (const guides::GuideFile& f : files) {
        const std::string guide = f.name.toStdString();
        EXPECT_FALSE(f.text.title.isEmpty()) << guide << ": no title (a first line \"# Title\")";
        for (const guides::Mention& m : f.text.menuCommands)
            EXPECT_TRUE(names.hasMenuCommand(m.path))
                << guide << " line " << m.line << ": no window has the menu command " << arrowPath(m.path).toStdString();
        for (const guides::Mention& m : f.text.controls)
            EXPECT_TRUE(names.hasControl(m.path[0]))
                << guide << " line " << m.line << ": no window has a control or command named " << m.path[0].toStdString();
        for (int line : f.text.looseArrows)
            ADD_FAILURE() << guide << " line " << line
                          << ": a menu path outside backticks, which the check cannot read: write it as `Menu \u25B8 Item`";
    }
}

// The check itself: what the windows have passes, what they lack fails, written as a guide writes it.
TEST_F(GuideNamesTest, TheCheckTellsTheProgramsNamesFromOthers) {
    const WindowNames names = allWindowNames();
    const struct { const char* markdown; bool found; } kCases[] = {
        {"Choose `Guides \u25B8 User Manual`.", true},
        {"Choose **File \u25B8 Backup Databases**.", true},
        {"Choose `File \u25B8 Exit`.", true},                 // the main window's File menu
        {"Choose `Guides \u25B8 Users Manual`.", false},
        {"Choose `Tools \u25B8 User Manual`.", false},         // a real caption under the wrong menu
        {"Choose `User Manual`.", true},
        {"Press `cmdBackup`.", true},                         // an object name
        {"Press `Make Coffee`.", false},
        // Windows of the companion programs and of the exchange windows.
        {"Press `Abort Run`.", true},                         // the migration aid
        {"Choose `About \u25B8 The Author`.", true},          // the published index viewer's menu
        {"Tick `Write Submitter Details`.", true},             // the GEDCOM export
        {"Press `Run Genmap`.", true},                         // the mapping export
        {"Press `Run Genmaps`.", false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.markdown);
        const guides::GuideText text = guides::readGuide(QString::fromUtf8(c.markdown));
        ASSERT_EQ(text.menuCommands.size() + text.controls.size(), 1);
        const bool found = text.menuCommands.isEmpty() ? names.hasControl(text.controls[0].path[0])
                                                       : names.hasMenuCommand(text.menuCommands[0].path);
        EXPECT_EQ(found, c.found);
    }
}

TEST(GuideText, ReadsTheNamesAGuideGivesAndOnlyThose) {
    const guides::GuideText g = guides::readGuide(QStringLiteral(
        "# The Guide\n"
        "Open `Tools \u25B8 &Backup...` then press `Back up\nnow:`.\n"
        "```\n"
        "`not a name` and Tools \u25B8 Restore in a code block\n"
        "```\n"
        "![The window](../backup.png) File \u25B8 Exit loose\n"
        "## Second heading\n"
        "# Not the title\n"));
    EXPECT_EQ(g.title, QStringLiteral("The Guide"));
    ASSERT_EQ(g.menuCommands.size(), 1);
    EXPECT_EQ(g.menuCommands[0].path, (QStringList{"Tools", "Backup"}));
    EXPECT_EQ(g.menuCommands[0].line, 2);
    ASSERT_EQ(g.controls.size(), 1);
    EXPECT_EQ(g.controls[0].path, QStringList{"Back up now"});
    EXPECT_EQ(g.pictures, QStringList{"../backup.png"});
    EXPECT_EQ(g.looseArrows, QList<int>{7});
}

}  // namespace
