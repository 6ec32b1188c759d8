#pragma once
// The main window of the main program: the multiple-document frame that holds every record window.
// It opens the data folder's master database at start-up and whenever the user changes data folder,
// keeps the recent-folder list of the File menu, and closes everything down at the end.

#include "core/WindowFactory.h"
#include "report/Report.h"

#include <QMainWindow>

#include <array>
#include <functional>
#include <QPointer>

class QAction;
class QMdiArea;
class QMenu;
class QToolBar;

namespace core {

class TallosMod;

class frmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMain(TallosMod& mod, QWidget* parent = nullptr);
    ~frmMain() override;

    // Runs the start-up steps on the current directory as data folder. False: the program must end.
    bool Form_Load();

    bool Open_Databases();
    void Build_Main_Caption();
    void Load_Filelist();
    void Update_Filelist();
    void Save_Filelist();
    void Place_toolbar(int place);

    QMdiArea* mdiArea() const { return m_mdi; }
    // The report component that every window prints through.
    report::Report& Report() { return m_report; }
    QToolBar* toolbar() const { return m_toolbar; }

    // Closes every record window, last opened first, except the master index window; the
    // navigator closes without opening its choice, and the other modeless windows close too.
    void Close_child_windows();

    // ---- Toolbar, Tools and Guides (frmMainCommands.cpp) ----
    // The windows that the toolbar, the navigator and the master index window open, by name.
    WindowFactory& windows() { return m_windows; }
    // A toolbar button by its key ("Civil", "Index", "Option", ...), or null.
    QAction* Button(const QString& key) const;
    // The button at a position of the first order (1 to 22), wherever the user has moved it.
    QAction* ButtonAt(int index) const;
    void Toolbar1_ButtonClick(QAction* button);
    // Lets the button at a first-order position come up (record windows call it as they unload).
    void Release_button(int index);
    // The keys of the buttons in the order shown; setButtonOrder rearranges and saves it.
    QStringList buttonOrder() const;
    void setButtonOrder(const QStringList& keys);
    // Opens a file or address with the desktop's default program.
    void Run_program(const QString& fileOrAddress);
    // The program folder's sibling programs are started from here; tests give their own folder.
    QString programFolder() const;

    // The screen size the start-up checks, in pixels; tests give their own.
    std::function<QSize()> screenSize;
    // How Exit ends the program; tests give their own.
    std::function<void()> exitProgram;

    // The smallest size of the window, in twips.
    static constexpr int kMinWidthTwips = 9720;
    static constexpr int kMinHeightTwips = 7320;

protected:
    void closeEvent(QCloseEvent* event) override;
    // The menu bar's access keys give way to those of the active record window's own menu bar.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createMenus();
    void createToolbar();
    // Registers the windows of this library (the settings window) in the window factory.
    void registerOwnWindows();
    void createToolbarButtons();
    void createToolsMenu(QMenu* tools);
    void createGuidesMenu(QMenu* guides);
    void restoreButtonOrder();
    // Starts a sibling program of the program folder; false after the "Not found" box.
    bool startSibling(const QString& program, const QStringList& arguments = {});
    // Whether a sibling program is in the program folder, and the "Not found" box that names it.
    bool siblingPresent(const QString& program) const;
    void siblingMissing(const QString& program);
    void restoreToolbarArrangement();
    void saveToolbarArrangement();
    void showRecentEntries(bool visible);
    // Opens the menu (or runs the command) of the active area window's own menu bar that the
    // access key names; false when that window has no title with the key.
    bool openAreaWindowMenu(const QKeySequence& accessKey);
    // Closes every child window with its own save prompts; false when one of them stayed open.
    bool closeRecordWindows();
    // Closes the modeless windows of the main window (the navigator opening nothing), not frmMast.
    void closeModelessWindows();
    void Update_Database_Check();   // the version upgrade, run at every opening

    void Menopen_Click();
    void Menfileopen_Click(int index);
    void Mendefault_Click();
    void Menautobackup_Click();
    void Menautorestore_Click();
    void Menpurge_Click();
    void MenExit_Click();

    TallosMod& m_mod;
    QMdiArea* m_mdi = nullptr;
    report::Report m_report{this};
    QToolBar* m_toolbar = nullptr;
    QAction* m_Mendefault = nullptr;
    QAction* m_Menpurge = nullptr;
    QAction* m_recentSeparator = nullptr;
    std::array<QAction*, 4> m_Menfileopen{};
    QMenu* m_fileMenu = nullptr;
    bool m_exiting = false;
    WindowFactory m_windows;
    QPointer<QWidget> m_nav;
    QPointer<QWidget> m_options;
};

// The main window that a window belongs to (a record window in its area, a tool window of it), or null.
frmMain* mainWindowOf(QWidget* w);
// Lets the group button that opened a record window come up again, as the record window unloads.
void Release_toolbar_button(QWidget* window, TallosMod& mod);

}  // namespace core
