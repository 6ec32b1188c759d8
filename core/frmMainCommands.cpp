// The main window's commands: the toolbar that opens each record group, the Tools menu that starts
// the sibling programs, the Guides menu and the backup and restore entries of the File menu.

#include "core/ErrorText.h"
#include "core/Files.h"
#include "core/Messages.h"
#include "core/TallosMod.h"
#include "core/ToolbarButtons.h"
#include "core/WebPages.h"
#include "core/WindowHelpers.h"
#include "core/frmMain.h"
#include "core/Options.h"
#include "core/frmNav.h"
#include "ui/Dialogs.h"
#include "ui/Settings.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QIcon>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QSvgRenderer>
#include <QToolBar>

namespace core {

namespace {

// The line break that joins the lines of each message box text in this file.
const QString kCrLf = QStringLiteral("\r\n");
const QString kCloseTitle = QStringLiteral("Close Tallyhold");

// Reads the key that createToolbarButtons stores in the "Key" property; an action without that
// property gives an empty string, which matches no button key.
QString keyOf(const QAction* a) { return a->property("Key").toString(); }

// A button picture drawn from its SVG file of the resources.
QIcon buttonIcon(const char* key) {
    // Each picture is drawn at 24, 32 and 48 pixels on a transparent pixmap, so the icon can pick
    // the size nearest to what the toolbar shows.
    QSvgRenderer svg(QStringLiteral(":/toolbar/icons/%1.svg").arg(QLatin1String(key)));
    QIcon icon;
    for (int size : {24, 32, 48}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        // The painter must be ended before the pixmap is added, so that the icon takes the
        // finished picture.
        QPainter painter(&pixmap);
        svg.render(&painter);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

// One entry of the Guides menu: the action's object name, the caption with its access key, and the
// file name looked for in the program folder's Guides folder.
struct Guide {
    const char* name;
    const char* caption;
    const char* file;
};
constexpr Guide kGuides[] = {
    {"Menguide(0)", "&User Manual", "User Manual.pdf"},
    {"Menguide(1)", "&Import Export Step By Step", "Import-Export Step By Step.pdf"},
    {"Menguide(2)", "&Frequently Asked Questions (FAQ)", "FAQ.pdf"},
    {"Menguide(3)", "&Migration Step By Step", "Migrate Step By Step.pdf"},
    {"Menguide(4)", "&New Databases Step By Step", "New Databases Step By Step.pdf"},
    {"Menguide(5)", "&GEDCOM Step By Step", "GEDCOM Step By Step.pdf"},
    {"Menguide(6)", "&Applying Updates", "Installing a new version Step By Step.pdf"},
    {"Menguide(7)", "&LDS Companion Step By Step", "LDS to Tallyhold Step By Step.pdf"},
    {"Menguide(8)", "&Compact Step By Step", "Compact Step By Step.pdf"},
    {"Menguide(9)", "Pu&blishing your index", "Publish Your Index.pdf"},
};

}  // namespace

// Walks up the parent chain, so both a record window inside the area and a tool window parented to
// the main window find it; a window with no frmMain above it gives null.
frmMain* mainWindowOf(QWidget* w) {
    for (QWidget* p = w; p; p = p->parentWidget())
        if (auto* main = qobject_cast<frmMain*>(p)) return main;
    return nullptr;
}

// Toolbar_index is the first-order position of the button that last opened a group, so that button
// is the one that comes up; with no main window above, nothing happens.
void Release_toolbar_button(QWidget* window, TallosMod& mod) {
    if (frmMain* main = mainWindowOf(window)) main->Release_button(mod.Toolbar_index);
}

// ---- Toolbar ----

void frmMain::registerOwnWindows() {
    // One settings window at a time: asking again brings the open one to the front.
    m_windows.add(QStringLiteral("Options"), [this](const QString&) -> QWidget* {
        // m_options is a guarded pointer: it becomes null once the settings window is destroyed,
        // and the next request makes a new one.
        if (m_options) {
            m_options->raise();
            m_options->activateWindow();
            return m_options;
        }
        auto* options = new Options(m_mod, this, this);
        m_options = options;
        // Centres the window on the main window: a main window centred at (600, 400) and a window
        // 300 by 200 give a top-left corner of (450, 300).
        options->move(geometry().center() - QPoint(options->width() / 2, options->height() / 2));
        options->show();
        options->activateWindow();
        return options;
    });
}

void frmMain::createToolbarButtons() {
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // Index is the button's position in kToolbarButtons plus one; it stays with the button
    // wherever the user moves it, and ButtonAt and Toolbar1_ButtonClick look the table up by it.
    for (std::size_t i = 0; i < kToolbarButtons.size(); ++i) {
        const ToolbarButton& b = kToolbarButtons[i];
        QAction* a = m_toolbar->addAction(buttonIcon(b.key), QString::fromLatin1(b.caption));
        a->setObjectName(QStringLiteral("Button(%1)").arg(QLatin1String(b.key)));
        a->setProperty("Key", QString::fromLatin1(b.key));
        a->setProperty("Index", static_cast<int>(i + 1));
        a->setProperty("Description", QString::fromLatin1(b.description));
        a->setToolTip(QString::fromLatin1(b.tip));
        // Checkable so that a group's button can stay down while its windows are open.
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, a] { Toolbar1_ButtonClick(a); });
    }
    // The user rearranges the buttons from the toolbar's own menu.
    m_toolbar->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_toolbar, &QToolBar::customContextMenuRequested, this, [this](const QPoint& pos) {
        QAction* at = m_toolbar->actionAt(pos);
        if (!at) return;
        QMenu menu(this);
        QAction* left = menu.addAction(QStringLiteral("Move &Left"));
        QAction* right = menu.addAction(QStringLiteral("Move &Right"));
        QAction* reset = menu.addAction(QStringLiteral("Re&set"));
        // exec blocks until an entry is chosen; dismissing the menu gives null, which falls
        // through to the plain return and saves nothing.
        QAction* chosen = menu.exec(m_toolbar->mapToGlobal(pos));
        QStringList order = buttonOrder();
        // With the order Civil, Index, Option and a right-click on Index, Move Left gives Index,
        // Civil, Option; Move Left on the first button or Move Right on the last changes nothing
        // and saves nothing.
        const int i = order.indexOf(keyOf(at));
        if (chosen == left && i > 0) order.swapItemsAt(i, i - 1);
        else if (chosen == right && i >= 0 && i + 1 < order.size()) order.swapItemsAt(i, i + 1);
        else if (chosen == reset) order.clear();
        else return;
        setButtonOrder(order);
    });
}

// A linear search of the toolbar's actions by key, so it finds the button wherever it now stands.
QAction* frmMain::Button(const QString& key) const {
    for (QAction* a : m_toolbar->actions())
        if (keyOf(a) == key) return a;
    return nullptr;
}

QAction* frmMain::ButtonAt(int index) const {
    // Positions run from 1 to the table's size; 0, negatives or anything past the end give null,
    // and the callers then do nothing.
    if (index < 1 || index > static_cast<int>(kToolbarButtons.size())) return nullptr;
    return Button(QString::fromLatin1(kToolbarButtons[index - 1].key));
}

void frmMain::Release_button(int index) {
    if (QAction* a = ButtonAt(index)) a->setChecked(false);
}

QStringList frmMain::buttonOrder() const {
    QStringList keys;
    for (QAction* a : m_toolbar->actions()) keys << keyOf(a);
    return keys;
}

// Wanted "Option,Civil,Bogus,Civil" gives Option, then Civil once, then every other button in
// table order; the result is saved, so a restored list with stale keys heals itself.
void frmMain::setButtonOrder(const QStringList& wanted) {
    // Keys it does not know are skipped, and buttons it leaves out follow in their first order.
    QList<QAction*> ordered;
    for (const QString& key : wanted)
        if (QAction* a = Button(key); a && !ordered.contains(a)) ordered << a;
    for (const ToolbarButton& b : kToolbarButtons)
        if (QAction* a = Button(QString::fromLatin1(b.key)); !ordered.contains(a)) ordered << a;
    // Every button is taken off and put back in the new order, which leaves them as the toolbar's
    // only actions.
    for (QAction* a : ordered) m_toolbar->removeAction(a);
    m_toolbar->addActions(ordered);
    // Saved as one comma-separated line of keys, the form restoreButtonOrder splits again.
    ui::SaveSetting(QStringLiteral("Tallyhold"), QStringLiteral("Main"), QStringLiteral("Toolbar1 buttons"),
                    buttonOrder().join(QLatin1Char(',')));
}

void frmMain::restoreButtonOrder() {
    const QString order =
        ui::GetSetting(QStringLiteral("Tallyhold"), QStringLiteral("Main"), QStringLiteral("Toolbar1 buttons"));
    // An empty setting keeps the order the buttons were created in.
    if (!order.isEmpty()) setButtonOrder(order.split(QLatin1Char(',')));
}

void frmMain::Toolbar1_ButtonClick(QAction* button) {
    const QString key = keyOf(button);
    const int index = button->property("Index").toInt();
    // Clicking toggled the button; whether it stays down is decided here.
    button->setChecked(false);
    // The Index and Settings buttons open beside the current group; any other button first closes
    // the record windows except the master index and lets the previous group's button come up.
    if (key != QStringLiteral("Index") && key != QStringLiteral("Option")) {
        Close_child_windows();
        Release_button(m_mod.Toolbar_index);
    }
    // A pending edit or bulk changes not yet taken up: nothing opens.
    if (m_mod.Data_changed == -1) return;
    button->setChecked(true);
    // The first-order position held by the button chooses its table entry, whatever its place on
    // the toolbar now.
    const ToolbarButton& b = kToolbarButtons[index - 1];
    try {
        switch (b.action) {
        case ButtonAction::Navigator: {
            // Remembered so that the record window, as it unloads, can let this button come up
            // through Release_toolbar_button.
            m_mod.Toolbar_index = index;
            // The navigator asks through this callback whether the button with a given key is
            // down.
            auto* nav = new frmNav(m_mod, m_windows, [this](const QString& k) {
                const QAction* a = Button(k);
                return a && a->isChecked();
            }, this);
            m_nav = nav;
            nav->move(geometry().center() - QPoint(nav->width() / 2, nav->height() / 2));
            nav->show();
            nav->activateWindow();
            break;
        }
        case ButtonAction::RecordGrid:
            m_mod.Toolbar_index = index;
            m_windows.open(QStringLiteral("frmGrid"), QString::fromLatin1(b.code));
            break;
        // The master index and settings entries leave Toolbar_index as it was, so the group button
        // that is down stays the one released later.
        case ButtonAction::MasterIndex:
            if (QWidget* w = m_windows.open(QStringLiteral("frmMast"))) w->setFocus();
            break;
        case ButtonAction::Settings:
            m_windows.open(QStringLiteral("Options"));
            break;
        }
    } catch (const std::exception& e) {
        // Errors of the dispatch are ignored: the button stays as it is and nothing else opens.
        qWarning("Toolbar %s: %s", qPrintable(key), e.what());
    }
}

// ---- Tools menu ----

QString frmMain::programFolder() const {
    // An empty App_folder (before Form_Load has set it) falls back to the executable's own folder.
    return m_mod.App_folder.isEmpty() ? withSlash(QCoreApplication::applicationDirPath()) : m_mod.App_folder;
}

bool frmMain::startSibling(const QString& program, const QStringList& arguments) {
    // A program that is missing and one that fails to start both end in the same "Not found" box.
    if (siblingPresent(program) && ui::StartProgram(programFolder() + program, arguments)) return true;
    siblingMissing(program);
    return false;
}

// Present means an executable file at the program folder plus the name as given, with no extension
// added.
bool frmMain::siblingPresent(const QString& program) const { return QFileInfo(programFolder() + program).isExecutable(); }

void frmMain::siblingMissing(const QString& program) {
    ui::MsgBox(QStringLiteral("Cannot find the ") + program +
                   QStringLiteral(", make sure it exists in the same folder as Tallyhold"),
               ui::vbCritical, QStringLiteral("Not found"));
}

void frmMain::createToolsMenu(QMenu* tools) {
    auto add = [this, tools](const char* name, const QString& caption, auto slot) {
        QAction* a = tools->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, slot);
    };
    add("Mennewdb", QStringLiteral("&New Databases"), [this] {
        ui::MsgBox(QStringLiteral("Make sure you enter a suitable folder name with its path") + kCrLf +
                       QStringLiteral("when prompted. Once complete use the File/Open Database options") + kCrLf +
                       QStringLiteral("to navigate to and open your new set of databases.") + kCrLf + kCrLf +
                       QStringLiteral("IMPORTANT - do not specify your Tallyhold Installation folder as the destination") +
                       kCrLf +
                       QStringLiteral("because you will overwrite the default databases and possible lose all of your data!"),
                   ui::vbOKOnly + ui::vbQuestion, QStringLiteral("Create new databases"));
        // The box only informs: its answer is not read, and Basemaker starts whatever the user
        // chose.
        startSibling(QStringLiteral("Basemaker"), {QStringLiteral("--ask")});
    });
    add("Mencompact", QStringLiteral("C&ompact"), [this] {
        if (ui::MsgBox(QStringLiteral("You must close Tallyhold - Compact requires exclusive access") + kCrLf +
                           QStringLiteral("to the databases for successful compact/repair.") + kCrLf + kCrLf +
                           QStringLiteral("Do you want to close Tallyhold now?"),
                       ui::vbYesNo + ui::vbQuestion, kCloseTitle) != ui::Answer::Yes)
            return;
        // Looked for first: without the compactor the program stays open rather than simply going.
        if (!siblingPresent(QStringLiteral("Squeezer"))) {
            siblingMissing(QStringLiteral("Squeezer"));
            return;
        }
        // close() runs closeEvent, which saves the recent folders and font settings; it fails when
        // a record window kept its edit.
        if (!close()) return;   // a window kept its edit: the databases are still in use
        startSibling(QStringLiteral("Squeezer"));
        // Squeezer is started after the databases are closed, and the program then ends.
        if (exitProgram) exitProgram();
    });
    add("Mentalzip", QStringLiteral("&Talzip"), [this] {
        // Talzip starts on either answer; only a Yes closes Tallyhold and ends the program after
        // it starts.
        const bool yes =
            ui::MsgBox(QStringLiteral("If you intend to use Talzip on Tallyhold Databases then") + kCrLf +
                           QStringLiteral("you must close Tallyhold - Talzip requires exclusive access") + kCrLf +
                           QStringLiteral("for successful backup and restore.") + kCrLf + kCrLf +
                           QStringLiteral("Do you want to close Tallyhold now?"),
                       ui::vbYesNo + ui::vbQuestion, kCloseTitle) == ui::Answer::Yes;
        // As for Compact: a missing archive tool is said before anything closes.
        if (yes && !siblingPresent(QStringLiteral("Talzip"))) {
            siblingMissing(QStringLiteral("Talzip"));
            return;
        }
        if (yes && !close()) return;
        startSibling(QStringLiteral("Talzip"));
        if (yes && exitProgram) exitProgram();
    });
    add("Menmigrate", QStringLiteral("&Migrate"), [this] {
        if (ui::MsgBox(QStringLiteral("Migrate is for transferring information from Tallyhold Version 1") + kCrLf +
                           QStringLiteral("to Tallyhold version 2 only.") + kCrLf +
                           QStringLiteral("Tallyhold needs to be closed for Migration to take place.") + kCrLf + kCrLf +
                           QStringLiteral("Do you want to continue?"),
                       ui::vbYesNo + ui::vbQuestion, QStringLiteral("Migration version 1 databases to version 2")) !=
            ui::Answer::Yes)
            return;
        // Tallyshift is started before Tallyhold closes; when it cannot start, nothing closes.
        if (!startSibling(QStringLiteral("Tallyshift"))) return;
        if (close() && exitProgram) exitProgram();
    });
    tools->addSeparator();
    const std::pair<const char*, const char*> pages[] = {{"Menwww(0)", "WWW: Tallyhold homepage"},
                                                         {"Menwww(1)", "WWW: News Webpage"},
                                                         {"Menwww(2)", "WWW: Technical Webpage"}};
    // Matched to pages by position: the first address goes with the first caption.
    const QString addresses[] = {kHomePage, kNewsPage, kTechnicalPage};
    for (int i = 0; i < 3; ++i) {
        // Copied for each entry, so each action's lambda keeps its own address.
        const QString address = addresses[i];
        add(pages[i].first, QString::fromLatin1(pages[i].second), [this, address] {
            ui::MsgBox(QStringLiteral("Connect to the Internet is required"), ui::vbInformation,
                       QStringLiteral("Accessing the world wide web"));
            Run_program(address);
        });
    }
}

// ---- Guides menu ----

void frmMain::createGuidesMenu(QMenu* guides) {
    for (const Guide& g : kGuides) {
        QAction* a = guides->addAction(QString::fromLatin1(g.caption));
        a->setObjectName(QString::fromLatin1(g.name));
        const QString file = QString::fromLatin1(g.file);
        connect(a, &QAction::triggered, this, [this, file] {
            // The resolver gives the name as written when nothing matches: the file must be there.
            const QString path = findFile(withSlash(findFile(programFolder(), QStringLiteral("Guides"))), file);
            // Only an existing file opens; otherwise the box names the path where the guide was
            // expected.
            if (!QFileInfo(path).isFile()) {
                ui::MsgBox(QStringLiteral("The guide ") + programFolder() + QStringLiteral("Guides/") + file +
                               QStringLiteral(" is not installed."),
                           ui::vbExclamation, QStringLiteral("Guide not found"));
                return;
            }
            Run_program(path);
        });
    }
}

void frmMain::Run_program(const QString& fileOrAddress) {
    try {
        // A failure to open is shown in a box and goes no further, so a menu command never ends
        // with an exception.
        ui::OpenDocument(fileOrAddress);
    } catch (const std::exception& e) {
        ui::MsgBox(QStringLiteral(" 5 ") + QString::fromUtf8(e.what()), ui::vbCritical,
                   QStringLiteral("Run Program Error"));
    }
}

}  // namespace core
