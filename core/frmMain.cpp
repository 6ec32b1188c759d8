#include "core/frmMain.h"
#include "core/PendingSave.h"

#include "core/About.h"
#include "core/Autoback.h"
#include "core/Autorestore.h"
#include "core/DatabaseUpgrade.h"
#include "core/ErrorText.h"
#include "core/Files.h"
#include "core/Messages.h"
#include "core/TallosMod.h"
#include "core/Version.h"
#include "core/WindowHelpers.h"
#include "core/frmNav.h"
#include "dao/Database.h"
#include "dao/Recordset.h"
#include "ui/Dialogs.h"
#include "ui/Settings.h"
#include "ui/Twips.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QScreen>
#include <QShortcutEvent>
#include <QToolBar>

namespace core {

namespace {

const char* const kDesignCaption = "TALLYHOLD II  The Genealogist's Database.";
const QString kApp = QStringLiteral("Tallosii");
const QString kUnableTitle = QStringLiteral("UNABLE TO OPEN DATABASES");

QString recentKey(int n) { return QStringLiteral("Open%1").arg(n); }

}  // namespace

frmMain::frmMain(TallosMod& mod, QWidget* parent) : QMainWindow(parent), m_mod(mod) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QString::fromLatin1(kDesignCaption));
    setMinimumSize(ui::twipsToPixels(kMinWidthTwips), ui::twipsToPixels(kMinHeightTwips));
    m_mdi = new QMdiArea(this);
    m_mdi->setObjectName(QStringLiteral("MDIForm"));
    m_mdi->setBackground(QColor(128, 128, 128));
    setCentralWidget(m_mdi);
    exitProgram = [] { QCoreApplication::exit(0); };
    screenSize = [] {
        const QScreen* screen = QGuiApplication::primaryScreen();
        return screen ? screen->size() : QSize();
    };
    createMenus();
    menuBar()->installEventFilter(this);
    createToolbar();
    restoreToolbarArrangement();
    registerOwnWindows();
}

frmMain::~frmMain() = default;

void frmMain::createMenus() {
    m_fileMenu = menuBar()->addMenu(QStringLiteral("&File"));
    m_fileMenu->setObjectName(QStringLiteral("mnuFile"));
    auto add = [this](const char* name, const QString& caption, const QKeySequence& shortcut = {}) {
        QAction* a = m_fileMenu->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        if (!shortcut.isEmpty()) a->setShortcut(shortcut);
        return a;
    };
    connect(add("Menopen", QStringLiteral("&Open Database")), &QAction::triggered, this, [this] { Menopen_Click(); });
    m_fileMenu->addSeparator();
    connect(add("Menautobackup", QStringLiteral("&Backup Databases"), QKeySequence(Qt::CTRL | Qt::Key_B)), &QAction::triggered,
            this, [this] { Menautobackup_Click(); });
    connect(add("Menautorestore", QStringLiteral("&Restore Databases"), QKeySequence(Qt::CTRL | Qt::Key_R)), &QAction::triggered,
            this, [this] { Menautorestore_Click(); });
    m_fileMenu->addSeparator();
    connect(add("MenExit", QStringLiteral("E&xit"), QKeySequence(Qt::CTRL | Qt::Key_X)), &QAction::triggered, this,
            [this] { MenExit_Click(); });
    m_recentSeparator = m_fileMenu->addSeparator();
    m_Mendefault = add("Mendefault", QStringLiteral("&Default Databases"));
    connect(m_Mendefault, &QAction::triggered, this, [this] { Mendefault_Click(); });
    m_Menpurge = add("Menpurge", QStringLiteral("Purge Database Shortcuts"));
    connect(m_Menpurge, &QAction::triggered, this, [this] { Menpurge_Click(); });
    for (int n = 0; n < 4; ++n) {
        m_Menfileopen[n] = add(qPrintable(QStringLiteral("Menfileopen(%1)").arg(n)), QString());
        connect(m_Menfileopen[n], &QAction::triggered, this, [this, n] { Menfileopen_Click(n); });
    }
    showRecentEntries(false);
    for (int n = 0; n < 4; ++n) m_Menfileopen[n]->setVisible(false);

    // A menu title that acts at once when clicked.
    QAction* about = menuBar()->addAction(QStringLiteral("&About"));
    about->setObjectName(QStringLiteral("mnuAbout"));
    connect(about, &QAction::triggered, this, [this] { showAbout(m_mod, this); });
    QMenu* tools = menuBar()->addMenu(QStringLiteral("&Tools"));
    tools->setObjectName(QStringLiteral("mnuTools"));
    createToolsMenu(tools);
    QMenu* guides = menuBar()->addMenu(QStringLiteral("&Guides"));
    guides->setObjectName(QStringLiteral("mnuGuides"));
    createGuidesMenu(guides);
}

// A record window in the area has a menu bar of its own, under the main window's, and the two share
// access keys: Alt+F is File in both, Alt+G the record window's Goto and the main window's Guides.
// Both bars answer keys of the whole main window, so which one a key reached was a matter of which
// bar had last laid out its titles. The active record window's bar takes every key it has a title
// for, as it takes the focus and the keys; the main window's bar keeps the keys no title of the
// record window has (Alt+T Tools, Alt+A About) and all of its keys while no record window is active.
bool frmMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == menuBar() && event->type() == QEvent::Shortcut &&
        openAreaWindowMenu(static_cast<QShortcutEvent*>(event)->key()))
        return true;
    return QMainWindow::eventFilter(watched, event);
}

bool frmMain::openAreaWindowMenu(const QKeySequence& accessKey) {
    const QMdiSubWindow* sub = m_mdi->activeSubWindow();
    if (!sub || !sub->widget()) return false;
    auto* bar = sub->widget()->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly);
    if (!bar || !bar->isVisible()) return false;
    for (QAction* title : bar->actions()) {
        if (!title->isVisible() || QKeySequence::mnemonic(title->text()) != accessKey) continue;
        if (!title->isEnabled()) return true;   // the record window's title, greyed: nothing opens
        // A title that is a command runs it; a title with a menu opens it as its own key does, on
        // its first item, so that Return chooses that and the arrows go on from there.
        QMenu* menu = title->menu();
        if (!menu) {
            title->trigger();
            return true;
        }
        bar->setActiveAction(title);
        for (QAction* item : menu->actions()) {
            if (!item->isVisible() || item->isSeparator() || !item->isEnabled()) continue;
            if (menu->isVisible()) menu->setActiveAction(item);
            break;
        }
        return true;
    }
    return false;
}

void frmMain::createToolbar() {
    m_toolbar = new QToolBar(QStringLiteral("Toolbar1"), this);
    m_toolbar->setObjectName(QStringLiteral("Toolbar1"));
    addToolBar(Qt::TopToolBarArea, m_toolbar);
    createToolbarButtons();
    // The arrangement is saved as soon as the user changes it.
    connect(m_toolbar, &QToolBar::topLevelChanged, this, [this] { saveToolbarArrangement(); });
    connect(m_toolbar, &QToolBar::orientationChanged, this, [this] { saveToolbarArrangement(); });
}

void frmMain::restoreToolbarArrangement() {
    const QString state = ui::GetSetting(QStringLiteral("Tallyhold"), QStringLiteral("Main"), QStringLiteral("Toolbar1"));
    if (!state.isEmpty()) restoreState(QByteArray::fromBase64(state.toLatin1()));
    restoreButtonOrder();
}

void frmMain::saveToolbarArrangement() {
    ui::SaveSetting(QStringLiteral("Tallyhold"), QStringLiteral("Main"), QStringLiteral("Toolbar1"),
                    QString::fromLatin1(saveState().toBase64()));
}

void frmMain::showRecentEntries(bool visible) {
    m_recentSeparator->setVisible(visible);
    m_Mendefault->setVisible(visible);
    m_Menpurge->setVisible(visible);
}

bool frmMain::Form_Load() {
    const QSize screen = screenSize ? screenSize() : QSize();
    if (screen == QSize(640, 480))
        ui::MsgBox(QStringLiteral("Your screen reolution of 640 x 480 will prevent you from seeing all of the Certificate forms!"),
                   ui::vbOKOnly);
    m_mod.App_folder = withSlash(QCoreApplication::applicationDirPath());
    m_mod.Data_folder = withSlash(QDir::currentPath());
    m_mod.Master_db_name = QStringLiteral("Ruravar.mdb");
    m_mod.Program_version = programVersionNumber();
    Load_Filelist();
    if (m_Menfileopen[0]->isVisible()) showRecentEntries(true);
    if (!Open_Databases()) return false;
    m_mod.Find_on_open = 0;
    m_mod.Suppress_grid_error = 0;
    m_report.MarginTop = 1134;

    m_mod.font.Font_name = ui::GetSetting(kApp, QStringLiteral("Font"), QStringLiteral("Name"),
                                     QStringLiteral("MS Sans Serif"));
    bool ok = false;
    const int size = ui::GetSetting(kApp, QStringLiteral("Font"), QStringLiteral("Size"), QStringLiteral("8")).toInt(&ok);
    m_mod.font.Font_size = ok ? size : 8;
    auto flag = [](const QString& value) { return value.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0 ? -1 : 0; };
    m_mod.font.Font_bold = flag(ui::GetSetting(kApp, QStringLiteral("Font"), QStringLiteral("Bold"), QStringLiteral("False")));
    m_mod.font.Font_italic = flag(ui::GetSetting(kApp, QStringLiteral("Font"), QStringLiteral("Italic"), QStringLiteral("False")));
    return true;
}

bool frmMain::Open_Databases() {
    QPixmap book(findFile(m_mod.Data_folder, QStringLiteral("Book.bmp")));
    m_mdi->setBackground(book.isNull() ? QBrush(QColor(128, 128, 128)) : QBrush(book));

    if (!m_mod.Open_master()) {
        ui::MsgBox(m_mod.Last_error.description, ui::vbCritical, kUnableTitle);
        return false;
    }
    try {
        m_mod.Open_settings();
        m_mod.Default_date_delimiter();
        Build_Main_Caption();
        // A Null place cannot be used as a number: the opening fails like any other error here.
        const QVariant place = m_mod.settingsValue(QStringLiteral("Opttoolbar"));
        if (place.isNull()) throw runtimeError(errInvalidUseOfNull);
        Place_toolbar(place.toInt());
        Update_Database_Check();
        // A save that a stopped program left half done is completed before any window writes.
        Complete_pending_saves(m_mod);
        Reset_pointer();
    } catch (const std::exception& e) {
        ui::MsgBox(ErrorInfo::from(e).description, ui::vbCritical, kUnableTitle);
        return false;
    }
    return true;
}

void frmMain::Update_Database_Check() {
    const UpgradeReport report = upgradeDataFolder(m_mod);
    const QString title = QStringLiteral("Update Failure");
    if (report.controlRowFailed) Show_error_box(report.controlRowError, title);
    if (!report.failures.empty()) ui::MsgBox(upgradeFailureText(report.failures), ui::vbCritical, title);
}

void frmMain::Build_Main_Caption() {
    const QVariant title = m_mod.settingsValue(QStringLiteral("Opttitle"));
    if (title.isNull()) {
        // A Null title makes the whole caption Null, which cannot be set: the old caption stays.
        Report_error(ErrorInfo{errInvalidUseOfNull, QStringLiteral("Invalid use of Null"), QStringLiteral("TallosII")},
                     QStringLiteral("Build_Main_Caption"), QString(), 0);
        return;
    }
    setWindowTitle(mainCaption(title.toString()));
}

void frmMain::Place_toolbar(int place) {
    static constexpr Qt::ToolBarArea kAreas[] = {Qt::TopToolBarArea, Qt::BottomToolBarArea, Qt::LeftToolBarArea,
                                                 Qt::RightToolBarArea};
    if (place < 0 || place > 3) return;
    addToolBar(kAreas[place], m_toolbar);
    m_toolbar->show();
}

void frmMain::Load_Filelist() {
    m_mod.Filelist_last = -1;
    for (int n = 0; n < 4; ++n) {
        const QString folder = ui::GetSetting(kApp, QStringLiteral("Files"), recentKey(n), QStringLiteral("NONE"));
        if (folder == QStringLiteral("NONE")) break;
        m_Menfileopen[n]->setText(QStringLiteral("&%1. %2").arg(n + 1).arg(folder.trimmed()));
        m_Menfileopen[n]->setVisible(true);
        m_mod.Filelist_last = n;
    }
}

void frmMain::Update_Filelist() {
    const QString section = QStringLiteral("Files");
    for (int n = 2; n >= 0; --n) {
        const QString value = ui::GetSetting(kApp, section, recentKey(n), QStringLiteral("NONE"));
        if (value != QStringLiteral("NONE")) ui::SaveSetting(kApp, section, recentKey(n + 1), value);
    }
    ui::SaveSetting(kApp, section, recentKey(0), m_mod.Data_folder);
    Load_Filelist();
    if (m_Menfileopen[0]->isVisible()) showRecentEntries(true);
}

void frmMain::Save_Filelist() {
    if (m_mod.Filelist_last <= 0) return;
    for (int i = 1; i <= m_mod.Filelist_last && i < 4; ++i)
        ui::SaveSetting(kApp, QStringLiteral("Files"), recentKey(i), m_Menfileopen[i]->text().mid(3));
}

void frmMain::Menopen_Click() {
    if (!closeRecordWindows()) return;
    const QString remembered = m_mod.Data_folder;
    m_mod.Close_master();
    bool opened = false;
    while (!opened) {
        bool chosen = true;
        try {
            ui::CommonDialog dlg;
            dlg.DialogTitle = QStringLiteral("Find your database files.");
            dlg.Filter = QStringLiteral("Tallyhold Databases (Gen*.mdb)|Gen*.mdb|All Files (*.*)|*.*");
            dlg.ShowReadOnlyBox = false;
            chosen = dlg.ShowOpen();
            m_mod.Data_folder = withSlash(QDir::currentPath());
            QDir::setCurrent(remembered);
            opened = Open_Databases();
        } catch (...) {
            m_mod.Data_folder = remembered;
            opened = Open_Databases();
        }
        // Cancelled, and the folder it fell back on does not open either: asking again would
        // leave no way out, so carry on with the master database closed, as after a recent
        // entry that failed.
        if (!opened && !chosen) return;
    }
    Update_Filelist();
}

void frmMain::Menfileopen_Click(int index) {
    if (!closeRecordWindows()) return;
    m_mod.Close_master();
    m_mod.Data_folder = ui::GetSetting(kApp, QStringLiteral("Files"), recentKey(index), QStringLiteral("NONE")).trimmed();
    Open_Databases();
}

void frmMain::Mendefault_Click() {
    if (!closeRecordWindows()) return;
    m_mod.Close_master();
    m_mod.Data_folder = withSlash(QDir::currentPath());
    Open_Databases();
}

void frmMain::Menautobackup_Click() {
    if (!closeRecordWindows()) return;
    showAutoback(m_mod, this);
}

void frmMain::Menautorestore_Click() {
    if (!closeRecordWindows()) return;
    showAutorestore(m_mod, this);
}

void frmMain::Menpurge_Click() {
    ui::DeleteSetting(kApp, QStringLiteral("Files"));
    Load_Filelist();
    showRecentEntries(false);
    for (QAction* a : m_Menfileopen) a->setVisible(false);
}

void frmMain::MenExit_Click() {
    // Exit goes out the way every other way out does: each window closes with its own save of a
    // changed row or its question, and a window that keeps its edit keeps the program open.
    // Beyond that nothing of the shut-down runs: the registry is left as it was.
    if (!closeRecordWindows()) return;
    m_exiting = true;
    if (exitProgram) exitProgram();
}

bool frmMain::closeRecordWindows() {
    const auto windows = m_mdi->subWindowList(QMdiArea::CreationOrder);
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) (*it)->close();
    // The settings window and the navigator belong to the folder too: they go with it.
    closeModelessWindows();
    return m_mdi->subWindowList().isEmpty();
}

void frmMain::closeModelessWindows() {
    const auto children = findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        QWidget* w = *it;
        if (!w->isWindow() || !w->isVisible() || w->isModal() || qobject_cast<QMenu*>(w) || qobject_cast<QToolBar*>(w))
            continue;
        if (w->objectName() == QStringLiteral("frmMast")) continue;
        // The navigator opens its chosen window as it closes; closing it here must open nothing.
        if (auto* nav = qobject_cast<frmNav*>(w)) nav->frm.clear();
        w->close();
    }
}

void frmMain::Close_child_windows() {
    const auto windows = m_mdi->subWindowList(QMdiArea::CreationOrder);
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        QWidget* w = (*it)->widget();
        if (w && w->objectName() == QStringLiteral("frmMast")) continue;
        (*it)->close();
    }
    // The modeless windows of their own (the navigator, the settings window), last made first.
    closeModelessWindows();
}

void frmMain::closeEvent(QCloseEvent* event) {
    if (m_exiting) {
        event->accept();
        return;
    }
    if (!closeRecordWindows()) {
        event->ignore();
        return;
    }
    m_mod.Close_master();
    Save_Filelist();
    ui::SaveSetting(kApp, QStringLiteral("Font"), QStringLiteral("Name"), m_mod.font.Font_name);
    ui::SaveSetting(kApp, QStringLiteral("Font"), QStringLiteral("Size"), QString::number(m_mod.font.Font_size));
    ui::SaveSetting(kApp, QStringLiteral("Font"), QStringLiteral("Bold"), m_mod.font.Font_bold ? QStringLiteral("True") : QStringLiteral("False"));
    ui::SaveSetting(kApp, QStringLiteral("Font"), QStringLiteral("Italic"), m_mod.font.Font_italic ? QStringLiteral("True") : QStringLiteral("False"));
    event->accept();
}

}  // namespace core
