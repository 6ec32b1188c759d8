#pragma once
// The main window of the archive tool: one archive at a time, listed in lstMain, worked on through
// the zip component ZipMain, whose events report progress into the status bar and the progress bar.

#include "zip/ZipComponent.h"

#include <QMainWindow>
#include <QScopeGuard>
#include <QString>
#include <QtGlobal>

#include <array>
#include <memory>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QToolBar;
class QTreeWidget;
class QWidget;

namespace ui {
class Hourglass;
}

namespace talzip {

// The list's design font is "MS Sans Serif"; where the desktop lacks it, it is drawn in a sans-serif
// face of about its width. Called once by the program before its first window.
void useDesignFonts();

class frmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    archive::ZipComponent& zipMain() { return *ZipMain; }
    QString statusText() const;               // the first panel of the status bar
    int busyCount() const { return m_busy; }

    // --- Window, menus, busy state ----------------------------------------------------------------
    void SetBusy(bool enable);                // false enters the busy state, true leaves it
    bool IsItemSelected() const;
    void Toolbar1_ButtonClick(const QString& key);
    void cmdAbort_Click();
    void mnuFile_Click();                     // the states of the File, Edit and Options items,
    void mnuEdit_Click();                     // worked out as each menu opens
    void mnuOptions_Click();
    void showCommandStates();                 // both, as an archive opens, is made or closes
    void mnuFileNew_Click();
    void mnuFileOpen_Click();
    void mnuFileClose_Click();
    void mnuFileExit_Click();
    void mnuHelpAbout_Click();
    void mnuOptionsBest_Click();
    void mnuOptionsNormal_Click();
    void mnuOptionsFastest_Click();
    void mnuOptionsStore_Click();
    void mnuOptionsMultidiskMode_Click();
    void mnuOptionsClearDisks_Click();
    void mnuOptionsUseTempFile_Click();

    // --- Listing and progress -------------------------------------------------------------------
    void ListArchive(const QString& doing);
    void ShowArchiveTotals();
    void SetProgress(int value);
    void lstMain_ColumnClick(int column);     // column counted from 0

    // Handlers of the zip component's events.
    void zipMain_Listing(const QString& FileName, qint64 size, qint64 PSize, const QString& FTime, int Ratio);
    void zipMain_Adding(const QString& FileName, qint64 size);
    void zipMain_Extracting(const QString& FileName, qint64 size);
    void zipMain_Testing(const QString& FileName, qint64 size);
    void zipMain_Updating(const QString& FileName, qint64 size);
    void zipMain_Deleting(const QString& FileName);
    void zipMain_Fixing(const QString& FileName);
    void zipMain_Status(int Completion);
    void ZipMain_GlobalStatus(int CompletionBytes);
    void zipMain_Replace(const QString& Origname, int& Cmd);
    void zipMain_SkippingFile(const QString& FileName, int Reason);

    // --- Whole archives -------------------------------------------------------------------------
    void mnuFileTest_Click();
    void mnuFileFixNormal_Click();
    void mnuFileFixAgressive_Click();
    void FixArchive(bool aggressive);
    void mnuFileDelete_Click();
    void mnuEditUpdateZipDate_Click();

    // --- Entries --------------------------------------------------------------------------------
    void mnuEditAdd_Click();
    void mnuEditUpdate_Click();
    void mnuEditDelete_Click();
    void mnuEditExtract_Click();
    void mnuEditSelectAll_Click();
    void ProcessSelectedFiles(int action);    // 0 deletes, 1 extracts the selected rows

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    class Events;
    struct MenuItem;
    static const std::vector<MenuItem>& menuItems();

    // The busy state for a scope: entered now, left when the returned guard goes, however the scope ends.
    [[nodiscard]] auto busyScope() {
        SetBusy(false);
        return qScopeGuard([this] { SetBusy(true); });
    }

    // Runs a menu or toolbar command; an exception from it is reported in a box, and the window,
    // its busy state left by the command's guards, stays usable.
    void runCommand(void (frmMain::*command)());
    // The status line of an entry begun: " <doing> file: <name> (<size>K,   0%)".
    void entryBegun(const QString& doing, const QString& FileName, qint64 size);

    void buildControls();
    void createMenus();
    void createToolbar();
    void connectEvents();
    void Form_Load();
    void Form_Resize();
    void placeEdges();                        // the toolbar and the status bar keep to their edges
    void setStatus(const QString& text);
    void setEntryStatus(const QString& line);
    void HandleError(int code, const QString& doing);
    void AddOrUpdate(bool update);
    void sortList();

    std::unique_ptr<archive::ZipComponent> ZipMain;
    std::unique_ptr<Events> m_events;

    // Controls.
    QWidget* m_client = nullptr;              // the client area, in which the controls are placed
    QToolBar* Toolbar1 = nullptr;
    QTreeWidget* lstMain = nullptr;
    QWidget* stbMain = nullptr;
    std::array<QLabel*, 3> m_panels{};
    QProgressBar* prbMain = nullptr;
    QPushButton* cmdAbort = nullptr;

    // Menus and their items.
    QMenu* mnuFile = nullptr;
    QMenu* mnuEdit = nullptr;
    QMenu* mnuOptions = nullptr;
    QMenu* mnuHelp = nullptr;
    QMenu* mnuFileFix = nullptr;
    QAction* mnuFileNew = nullptr;
    QAction* mnuFileOpen = nullptr;
    QAction* mnuFileClose = nullptr;
    QAction* mnuFileTest = nullptr;
    QAction* mnuFileFixNormal = nullptr;
    QAction* mnuFileFixAgressive = nullptr;
    QAction* mnuFileDelete = nullptr;
    QAction* mnuFileExit = nullptr;
    QAction* mnuEditAdd = nullptr;
    QAction* mnuEditDelete = nullptr;
    QAction* mnuEditExtract = nullptr;
    QAction* mnuEditUpdate = nullptr;
    QAction* mnuEditUpdateZipDate = nullptr;
    QAction* mnuEditSelectAll = nullptr;
    QAction* mnuOptionsBest = nullptr;
    QAction* mnuOptionsNormal = nullptr;
    QAction* mnuOptionsFastest = nullptr;
    QAction* mnuOptionsStore = nullptr;
    QAction* mnuOptionsMultidiskMode = nullptr;
    QAction* mnuOptionsClearDisks = nullptr;
    QAction* mnuOptionsUseTempFile = nullptr;
    QAction* mnuHelpAbout = nullptr;

    // Toolbar buttons by key: New, Open, Close, Add, Delete, Extract, Update.
    QAction* toolbarButton(const QString& key) const;
    std::array<QAction*, 7> m_buttons{};

    // Busy state.
    int m_busy = 0;
    std::unique_ptr<ui::Hourglass> m_hourglass;
    bool m_closeWhenIdle = false;
    bool m_askingAbort = false;

    // Design layout taken at load, in twips.
    struct Layout {
        int clientWidth = 0, clientHeight = 0;
        int prbLeft = 0, prbTop = 0, abortLeft = 0, abortTop = 0;
        int listWidth = 0, listHeight = 0;
    } m_design;
    bool m_loaded = false;

    // Listing totals of the last listing.
    qint64 ListedFiles = 0;
    qint64 ListedBytes = 0;
    qint64 ListedPacked = 0;
    qint64 ArchiveEntries = 0;

    // Sort state of the list.
    int m_sortKey = 0;
    int m_sortOrder = 0;                      // 0 ascending, 1 descending
    bool m_sorted = false;
    bool m_filling = false;                   // a listing is filling the list
};

}  // namespace talzip
