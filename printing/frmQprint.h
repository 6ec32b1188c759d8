#pragma once
// frmQprint: the report designer ("Tallyhold Report Designer"), shown modally by the general record
// window and the master index window on the record type whose Control row their caller made
// current. The user ticks fields, builds a columnar design on a grid that stands for the printed
// page at full scale (twips on the grid are twips on paper), formats it through the grid's context
// menu, saves it by name into Layreports.grx and prints it straight to the default printer.
//
// Sources: frmQprint.cpp (set-up, commands, saved designs), frmQprintPrint.cpp (the page loop).
//
// Printing runs in the window's own thread and pumps events after every record line, so every
// command stays usable: New and Build change the rest of the report, because the loop reads the
// grid afresh for every line. Exit and the close box while printing stop printing first (as Yes to
// the abort question) and close the window once the loop has ended.

#include "records/SourceTypeInfo.h"
#include "ui/Printing.h"

#include <QDialog>

#include <memory>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QMenu;
class QScrollBar;
class QStatusBar;
class QToolBar;

namespace core {
class TallosMod;
class cby;
}  // namespace core
namespace datactl {
class DataControl;
}
namespace grid {
class Grid;
}

namespace printing {

class frmQprint : public QDialog {
    Q_OBJECT
public:
    explicit frmQprint(core::TallosMod& mod, QWidget* parent = nullptr);
    ~frmQprint() override;

    // ---- Window state ----
    records::SourceTypeInfo m_type;      // database file, form code, Tb, Mainsource, Description
    QString Report_name;
    QString Field_list;
    QString Selectrange;
    int Menu_target = 0;                 // 0 nothing, 1 the title, 2 a heading, 3 the cells
    int Selected_column = 0;
    int Line_count = 0;
    int Footer_height = 0;
    int Pagenumber_align = 0;            // 0 left, 1 right, 2 centre
    int List_mode = 0;
    int Column_left = 0;
    int Printing_flag = 0;

    // ---- Procedures ----
    void Form_Activate();                // also the New command's default design
    void Form_Paint();
    void Build_fieldlist();
    void Build_report_sql(int keep);
    void Recheck_list();
    void List_saved_reports();
    void Layout_save();
    void Add_margins();
    // Every column's divider cleared, but for the column `except` (none when -1).
    void Clear_dividers(int except = -1);
    void Highlight_divider();
    // The page settings read back from the left margin column's caption, which is then emptied.
    void Read_settings();
    // The settings text of the present lists: " 0  3  0  0  0  0  0" for the defaults.
    QString settingsText() const;

    // ---- Page printing (frmQprintPrint.cpp) ----
    void Print_main();
    void Print_title();
    void Print_header();
    void Print_detail();
    void Print_footer();
    void Print_next_heading(int col);
    void Print_next_field(int col);
    void Print_next_with_crlf(int col);
    void Print_text(const QString& text, int left, int width, int alignment);
    QString Fit_to_width(QString text, int width);
    int Print_limit();
    QString Lines_per_page();

    // ---- Events ----
    void Toolbar1_ButtonClick(const QString& key);
    // A mouse button released over the grid, x and y in twips from the grid's top left corner.
    void Gd_MouseUp(Qt::MouseButton button, int x, int y);
    void List1_Click(int index);
    void Menu_Click(const QString& command);

    ui::PagePrinter& Printer() { return m_printer; }
    grid::Grid* Gd() const { return m_Gd; }
    datactl::DataControl* Data1() const { return m_Data1; }
    bool activated() const { return m_activated; }

    static const QString kCaptionBefore;

    // While printing, closing stops printing and waits for the page loop to end.
    void reject() override;
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void connectEvents();
    void Master_control();
    void Form_Load();
    void applyList(QListWidget* list);
    void selectPosition(QListWidget* list, int position);
    void selectDefaults();
    // The grid as wide as the printed page, with the scroll bar shown when it is wider than the window.
    void fitGridToPage();
    void fontCommand();
    void setFontTarget(int target, const QFont& font, const QColor& colour);
    QFont targetFont(int target, QColor& colour) const;
    void alignCommand(int alignment);
    void stopPrintingThenClose();
    // The design grid is painted once it stands finished, not at each pump on the way.
    void holdGridPaint();
    void releaseGridPaint();
    void setStatus(int panel, const QString& text);
    int margin(QListWidget* list) const;
    int rowHeight() const;
    int headerBlock() const;
    int columnAtPosition(int position) const;
    void printCellStart(int col, int& left, int& width, int& alignment, int& allowed, QString& text);
    void wrapWords(QString text, int left, int width, int fullWidth, int alignment, int maxLines);

    core::TallosMod& m_mod;
    ui::PagePrinter m_printer;
    std::unique_ptr<core::cby> m_Alldates;
    bool m_activated = false;
    bool m_loadFailed = false;
    bool m_closeAfterPrinting = false;
    bool m_inPrintLoop = false;
    int m_holdPaint = 0;                 // while activation selects its defaults: one paint at its end
    bool m_gridHeld = false;             // the design grid not painted while Build makes it
    long m_printRow = 0;

    QLabel* m_Label1 = nullptr;
    QListWidget* m_List1 = nullptr;
    QGroupBox* m_Frame1 = nullptr;
    QListWidget* m_Orientation = nullptr;
    QListWidget* m_Papersize = nullptr;
    QListWidget* m_Colour = nullptr;
    QListWidget* m_Printquality = nullptr;
    QListWidget* m_Pagenumber = nullptr;
    QListWidget* m_Topmargin = nullptr;
    QListWidget* m_Bottommargin = nullptr;
    QCheckBox* m_chkNOCRLF = nullptr;
    grid::Grid* m_Gd = nullptr;
    datactl::DataControl* m_Data1 = nullptr;
    QToolBar* m_Toolbar1 = nullptr;
    QScrollBar* m_HScroll = nullptr;
    QStatusBar* m_StatusBar1 = nullptr;
    QLabel* m_panels[4] = {};
    QMenu* m_Menopt = nullptr;
};

}  // namespace printing
