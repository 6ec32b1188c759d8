#pragma once
// The main window of the main program: the multiple-document frame that holds every record window.
// It opens the data folder's master database at start-up and whenever the user changes data folder,
// keeps the recent-folder list of the File menu, and closes everything down at the end.

#include "report/Report.h"

#include <QMainWindow>

#include <array>
#include <functional>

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
    // navigator closes without opening its choice.
    void Close_child_windows();

    // The screen size the start-up checks, in pixels; tests give their own.
    std::function<QSize()> screenSize;
    // How Exit ends the program; tests give their own.
    std::function<void()> exitProgram;

    // The smallest size of the window, in twips.
    static constexpr int kMinWidthTwips = 9720;
    static constexpr int kMinHeightTwips = 7320;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void createMenus();
    void createToolbar();
    void restoreToolbarArrangement();
    void saveToolbarArrangement();
    void showRecentEntries(bool visible);
    // Closes every child window with its own save prompts; false when one of them stayed open.
    bool closeRecordWindows();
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
};

}  // namespace core
