// frmQprint: set-up, the commands of the toolbar and the context menu, the settings lists and the
// saved designs.

#include "printing/frmQprint.h"

#include "core/ErrorInfo.h"
#include "core/Messages.h"
#include "core/Steps.h"
#include "core/TallosMod.h"
#include "core/WindowHelpers.h"
#include "core/cby.h"
#include "core/ErrorText.h"
#include "dao/Sql.h"
#include "dao/Format.h"
#include "dao/DaoError.h"
#include "dao/Database.h"
#include "dao/Field.h"
#include "dao/Recordset.h"
#include "dao/Workspace.h"
#include "datactl/DataControl.h"
#include "grid/Grid.h"
#include "ui/Dialogs.h"
#include "ui/Pointer.h"
#include "ui/Twips.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QScopeGuard>
#include <QCursor>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPalette>
#include <QScrollBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include <cmath>
#include <functional>
#include <optional>

namespace printing {

// The title before the first paint. Form_Paint replaces it with kCaption followed by Report_name.
const QString frmQprint::kCaptionBefore = QStringLiteral("Tallyhold Report Designer - Preview.");

namespace {

// Form_Paint appends the report name, giving for example "Tallyhold Report Designer. Untitled".
const QString kCaption = QStringLiteral("Tallyhold Report Designer. ");
// The file under Data_folder where the grid saves its layouts and List_saved_reports reads them.
const QString kLayoutFile = QStringLiteral("Layreports.grx");

// Italic is cleared for the same reason as bold, so every caller gets an upright font of the given
// size.
QFont screenFont(int points) {
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSize(points);
    // Set outright, so that a control inside the bold frame does not take the frame's weight.
    f.setBold(false);
    f.setItalic(false);
    return f;
}

// The plain black text of the controls inside the red frame.
void plainText(QWidget* w) {
    // Sets both WindowText and Text, so labels, list items and the check box all come out black
    // even inside the red frame.
    w->setFont(screenFont(8));
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, Qt::black);
    p.setColor(QPalette::Text, Qt::black);
    w->setPalette(p);
}

// Right button releases anywhere over the grid (its cells, headings and caption bar) reach the
// designer in twips from the grid's top left corner.
class MouseUpFilter : public QObject {
public:
    // The grid is the parent, so the filter is deleted with the grid.
    MouseUpFilter(grid::Grid* grid, std::function<void(Qt::MouseButton, int, int)> handler)
        : QObject(grid), m_grid(grid), m_handler(std::move(handler)) {}

protected:
    // Every event is passed on by returning false, so the widgets still handle their own clicks.
    // Any button is reported, and the handler keeps only the right one.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::MouseButtonRelease) return false;
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w) return false;
        auto* me = static_cast<QMouseEvent*>(event);
        // Maps the point from the widget that was clicked to grid coordinates. This lets the
        // handler compare it with HeadingTop and RowTop on one scale.
        const QPoint p = w->mapTo(m_grid, me->position().toPoint());
        m_handler(me->button(), ui::pixelsToTwips(p.x()), ui::pixelsToTwips(p.y()));
        return false;
    }

private:
    grid::Grid* m_grid;
    std::function<void(Qt::MouseButton, int, int)> m_handler;
};

// Runs the read as a core step. A null value gives an empty string rather than "0" or another
// conversion.
QString fieldText(dao::Recordset& rs, const char* name) {
    QString text;
    core::step([&] {
        const QVariant v = rs.Fields(QString::fromLatin1(name)).Value();
        text = v.isNull() ? QString() : v.toString();
    });
    return text;
}

// A null setting reads as an empty string, so a missing format part adds nothing to the date
// format.
QString settingText(core::TallosMod& mod, const char* field) {
    const QVariant v = mod.settingsValue(QString::fromLatin1(field));
    return v.isNull() ? QString() : v.toString();
}

// The whole number a word converts to, as the conversion of the list positions takes it; nothing
// for a word that is not a number.
std::optional<int> wholeNumber(const QString& word) {
    // Surrounding blanks are ignored. The value is rounded to the nearest whole number, with
    // halves going by the current rounding mode (by default to even). So " 3 " gives 3, "2.5"
    // gives 2, and "40000" and "abc" give nothing.
    bool ok = false;
    const double d = word.trimmed().toDouble(&ok);
    if (!ok || std::fabs(d) > 32767) return std::nullopt;
    return static_cast<int>(std::nearbyint(d));
}

}  // namespace

// The widgets are built, then their signals connected, then the data loaded, in that order.
// Form_Load's selectPosition calls reach applyList through currentRowChanged, so the connections
// must exist first.
frmQprint::frmQprint(core::TallosMod& mod, QWidget* parent)
    : QDialog(parent), m_mod(mod), m_Alldates(std::make_unique<core::cby>()) {
    // The printer follows the default printer, on A4 at high quality.
    m_printer.setPaperSize(ui::PagePrinter::paperA4);
    // -4 is the value applyList sets for position 3, "High Resolution", so the printer matches the
    // list default chosen by selectDefaults.
    m_printer.setPrintQuality(-4);
    buildControls();
    connectEvents();
    Form_Load();
}

frmQprint::~frmQprint() = default;

void frmQprint::buildControls() {
    setObjectName(QStringLiteral("frmQprint"));
    setWindowTitle(kCaptionBefore);
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The window's places and sizes are given in twips and converted to pixels, here 11385 by 7260
    // twips.
    setFixedSize(ui::twipsToPixels(11385), ui::twipsToPixels(7260));

    m_Label1 = ui::make<QLabel>(this, QStringLiteral("Label1"), {120, 0, 6375, 330}, QStringLiteral("Select Fields"));
    QFont bold12 = screenFont(12);
    bold12.setBold(true);
    m_Label1->setFont(bold12);
    QPalette darkRed = m_Label1->palette();
    darkRed.setColor(QPalette::WindowText, QColor(128, 0, 0));
    m_Label1->setPalette(darkRed);
    // Holds the checkable field names, or the saved report names while List_mode is not 0.
    m_List1 = ui::make<QListWidget>(this, QStringLiteral("List1"), {120, 345, 6375, 2535});
    m_List1->setViewMode(QListView::ListMode);
    m_List1->setFlow(QListView::TopToBottom);
    m_List1->setWrapping(true);
    // Each cell is a third of the list's width, so the names wrap top to bottom into three
    // columns.
    m_List1->setGridSize(QSize(ui::twipsToPixels(6375) / 3 - 4, 18));
    m_List1->setUniformItemSizes(true);

    m_Frame1 = ui::make<QGroupBox>(this, QStringLiteral("Frame1"), {6600, 0, 4665, 2880}, QStringLiteral("Printer Setup"));
    m_Frame1->setFont(bold12);
    QPalette red = m_Frame1->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    m_Frame1->setPalette(red);
    // Each settings list is a child of the frame, with the frame's bold red replaced by plain
    // black text.
    auto list = [&](const char* name, ui::TwipsRect place, const QStringList& items) {
        auto* l = ui::make<QListWidget>(m_Frame1, QString::fromLatin1(name), place);
        plainText(l);
        l->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        l->addItems(items);
        return l;
    };
    m_Orientation = list("Orientation", {120, 330, 2160, 480}, {QStringLiteral("Portrait"), QStringLiteral("Landscape")});
    m_Papersize = list("Papersize", {2400, 330, 2160, 480}, {QStringLiteral("A4"), QStringLiteral("Letter (8.5 x 11)")});
    m_Colour = list("Colour", {120, 870, 2160, 480}, {QStringLiteral("Monochrome Print"), QStringLiteral("Colour Print")});
    m_Printquality = list("Printquality", {2400, 870, 2160, 480},
                          {QStringLiteral("Draft"), QStringLiteral("Low Resolution"), QStringLiteral("Medium Resolution"),
                           QStringLiteral("High Resolution")});
    m_Pagenumber = list("Pagenumber", {120, 1410, 4440, 480},
                        {QStringLiteral("No page numbers"), QStringLiteral("Page number Left"),
                         QStringLiteral("Page number Middle"), QStringLiteral("Page number Right")});
    // margin() turns the row into twips at 567 per centimetre, so "2 Cm" at row 2 gives 1134.
    const QStringList cms{QStringLiteral("0 Cm"), QStringLiteral("1 Cm"), QStringLiteral("2 Cm"),
                          QStringLiteral("3 Cm"), QStringLiteral("4 Cm"), QStringLiteral("5 Cm\t")};
    auto* topLabel = ui::make<QLabel>(m_Frame1, QStringLiteral("Label2"), {120, 1950, 1080, 285}, QStringLiteral("Top    Margin"));
    auto* bottomLabel = ui::make<QLabel>(m_Frame1, QStringLiteral("Label3"), {2400, 1950, 1200, 285}, QStringLiteral("Bottom Margin"));
    plainText(topLabel);
    plainText(bottomLabel);
    for (QListWidget* l : {m_Orientation, m_Papersize, m_Colour, m_Printquality, m_Pagenumber}) l->setUniformItemSizes(true);
    m_Topmargin = list("Topmargin", {1200, 1950, 1080, 480}, cms);
    m_Bottommargin = list("Bottommargin", {3600, 1950, 960, 480}, cms);
    m_chkNOCRLF = ui::make<QCheckBox>(m_Frame1, QStringLiteral("chkNOCRLF"), {120, 2490, 4440, 300},
                                      QStringLiteral("Ignore CR/LF and Multiple Spaces"));
    plainText(m_chkNOCRLF);
    m_chkNOCRLF->setChecked(true);

    // Hidden and read-only. It only feeds rows to the grid and counts them for the page total.
    m_Data1 = ui::make<datactl::DataControl>(this, QStringLiteral("Data1"), {0, 0, 0, 0});
    m_Data1->setVisible(false);
    m_Data1->setReadOnly(true);
    m_Gd = ui::make<grid::Grid>(this, QStringLiteral("Gd"), {0, 2940, 11385, 3375});
    m_Gd->setAllowAddNew(false);
    m_Gd->setAllowUpdate(false);
    m_Gd->setAllowDelete(false);
    // The grid is bound to Data1 by Build_report_sql, when the design's source is in place: bound
    // to the whole table at loading it would lay every row out only for the first design to drop it.

    m_Toolbar1 = ui::make<QToolBar>(this, QStringLiteral("Toolbar1"), {0, 6330, 11385, 420});
    m_Toolbar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // key is both the action's object name and the command Toolbar1_ButtonClick receives; caption
    // is only the visible text.
    struct Button {
        const char* key;
        const char* caption;
        const char* tip;
        const char* description;
    };
    const Button buttons[] = {
        {"New", "New", "Create New Report", "Create a New report"},
        {"Open", "Open", "Open Existing Report", "Open a previously saved report"},
        {"Save", "Save", "Save Current Report", "Save the Current Report"},
        {"Print", "Start Print", "Print this report to the printer", "Print this report to the printer"},
        {"Build", "Build", "Drop selected fields into report", "Place selected fields into the report"},
        {"Header", "Header", "Add/Modify Report heading", "Add/Modify Report header"},
        {"Exit", "Exit", "Exit the report designer", "Exit the report designer"},
        {"Multi", "Multi-Line", "Multi-Line Report", "Toggle between multi and single sline report"},
    };
    for (const Button& b : buttons) {
        QAction* a = m_Toolbar1->addAction(QString::fromLatin1(b.caption));
        a->setObjectName(QString::fromLatin1(b.key));
        a->setToolTip(QString::fromLatin1(b.tip));
        a->setStatusTip(QString::fromLatin1(b.description));
        const QString key = QString::fromLatin1(b.key);
        // key is captured by value, so each action keeps its own command after the loop variable
        // changes.
        connect(a, &QAction::triggered, this, [this, key] { Toolbar1_ButtonClick(key); });
    }
    // Lives on the toolbar's right end and stays hidden until fitGridToPage finds the grid wider
    // than the window. Its value, in twips, shifts the grid left.
    m_HScroll = new QScrollBar(Qt::Horizontal, m_Toolbar1);
    m_HScroll->setObjectName(QStringLiteral("HScroll"));
    m_HScroll->setGeometry(ui::TwipsRect{11385 - 3000, 60, 3000, 300}.toPixels());
    m_HScroll->setSingleStep(10);
    m_HScroll->setPageStep(1000);
    m_HScroll->setVisible(false);

    m_StatusBar1 = ui::make<QStatusBar>(this, QStringLiteral("StatusBar1"), {0, 6750, 11385, 510});
    m_StatusBar1->setSizeGripEnabled(false);
    // Panels are numbered 1 to 4 through setStatus: selection, orientation, lines per page and
    // page count. The first takes three times the stretch of the others.
    for (int i = 0; i < 4; ++i) {
        m_panels[i] = new QLabel(m_StatusBar1);
        m_panels[i]->setObjectName(QStringLiteral("Panel%1").arg(i + 1));
        m_StatusBar1->addWidget(m_panels[i], i == 0 ? 3 : 1);
    }
    m_panels[0]->setText(QStringLiteral("Waiting ..."));

    m_Menopt = new QMenu(QStringLiteral("Options"), this);
    m_Menopt->setObjectName(QStringLiteral("Menopt"));
    // Each action's object name is the command Menu_Click receives.
    auto item = [this](QMenu* menu, const char* name, const char* caption) {
        QAction* a = menu->addAction(QString::fromLatin1(caption));
        a->setObjectName(QString::fromLatin1(name));
        const QString command = QString::fromLatin1(name);
        connect(a, &QAction::triggered, this, [this, command] { Menu_Click(command); });
        return a;
    };
    // The submenu's action carries the same name, so Gd_MouseUp can find and hide the whole
    // submenu by name.
    auto submenu = [this](const char* name, const char* caption) {
        QMenu* m = m_Menopt->addMenu(QString::fromLatin1(caption));
        m->setObjectName(QString::fromLatin1(name));
        m->menuAction()->setObjectName(QString::fromLatin1(name));
        return m;
    };
    item(m_Menopt, "Menfont", "Font");
    item(m_Menopt, "Mencaption", "Caption");
    item(m_Menopt, "Menwrap", "Word Wrap");
    QMenu* align = submenu("Menalign", "Alignment");
    item(align, "Menalignleft", "Left");
    item(align, "Menaligncentre", "Centre");
    item(align, "Menalignright", "Right");
    QMenu* heads = submenu("Menheadlines", "Heading Lines");
    item(heads, "Menhead1", "1");
    item(heads, "Menhead2", "2");
    item(heads, "Menhead3", "3");
    item(heads, "Menhead4", "4");
    QMenu* format = submenu("Menformatdate", "FormatDate");
    item(format, "Menformaton", "Formatting On");
    item(format, "Menformatoff", "Formatting Off");
}

void frmQprint::connectEvents() {
    // Installed on the grid, its viewport, its header and the header's viewport, and its caption
    // labels. A right-click anywhere over the grid therefore reaches Gd_MouseUp.
    auto* filter = new MouseUpFilter(m_Gd, [this](Qt::MouseButton b, int x, int y) { Gd_MouseUp(b, x, y); });
    m_Gd->viewport()->installEventFilter(filter);
    m_Gd->horizontalHeader()->viewport()->installEventFilter(filter);
    m_Gd->horizontalHeader()->installEventFilter(filter);
    for (QLabel* caption : m_Gd->findChildren<QLabel*>()) caption->installEventFilter(filter);
    m_Gd->installEventFilter(filter);
    // After a saved layout loads, the page settings stored in its first column's caption are read
    // back into the lists.
    m_Gd->LayoutReady = [this] { Read_settings(); };
    // A width change can move the page end to another column, so the divider is marked again and
    // the status refreshed.
    m_Gd->ColResize = [this](int, bool&) {
        Highlight_divider();
        Form_Paint();
    };
    // The rows take their new height once the handler returns.
    m_Gd->RowResize = [this](bool&) { QTimer::singleShot(0, this, [this] { Form_Paint(); }); };
    // Data control errors are answered with continue, so they do not stop the window.
    m_Data1->Error = [](int, int& response) { response = datactl::vbDataErrContinue; };
    connect(m_List1, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { List1_Click(m_List1->row(item)); });
    // Every settings list applies its choice to the printer or the footer as soon as its row
    // changes.
    for (QListWidget* l : {m_Orientation, m_Papersize, m_Colour, m_Printquality, m_Pagenumber, m_Topmargin, m_Bottommargin})
        connect(l, &QListWidget::currentRowChanged, this, [this, l](int) { applyList(l); });
    connect(m_HScroll, &QScrollBar::valueChanged, this, [this](int value) {
        QRect g = m_Gd->geometry();
        g.moveLeft(-ui::twipsToPixels(value));
        m_Gd->setGeometry(g);
    });
}

// Panels are numbered from 1, so panel 1 is m_panels[0].
void frmQprint::setStatus(int panel, const QString& text) { m_panels[panel - 1]->setText(text); }

// ---- Loading, activation, painting ----------------------------------------------------------

void frmQprint::Master_control() {
    // The type is reset first, so without a current Control row every part stays empty. Code keeps
    // two characters and prefixes every saved layout name.
    m_type = records::SourceTypeInfo{};
    if (!m_mod.rsControl) return;
    dao::Recordset& rs = *m_mod.rsControl;
    m_type.Database = m_mod.Data_folder + fieldText(rs, "Db");
    m_type.Code = fieldText(rs, "Code").left(2);
    m_type.Tb = fieldText(rs, "Tb");
    m_type.Mainsource = fieldText(rs, "Mainsource");
    m_type.Description = fieldText(rs, "Description");
}

// Errors here cannot close the dialog before its loop runs, so they set m_loadFailed and showEvent
// rejects the window later.
void frmQprint::Form_Load() {
    try {
        Master_control();
        Selectrange = m_mod.Report_selectrange;
        m_Data1->setDatabaseName(m_type.Database);
        // Selectrange is appended after the table name and a blank, unchanged.
        m_Data1->setRecordSource(QStringLiteral("Select * from ") + m_type.Tb + QStringLiteral(" ") + Selectrange);
        m_Data1->Refresh();
        m_Gd->setLayoutFileName(m_mod.Data_folder + kLayoutFile);
        m_Gd->setCaption(m_type.Description);
        // 0 means List1 lists fields; Open sets -1 to list saved reports.
        List_mode = 0;
        Report_name = QStringLiteral("Untitled");
        // The orientation list starts at the printer's own orientation rather than at a fixed
        // default.
        if (m_printer.Orientation() == ui::PagePrinter::landscape) {
            setStatus(2, QStringLiteral("Landscape"));
            selectPosition(m_Orientation, 1);
        } else {
            setStatus(2, QStringLiteral("Portrait"));
            selectPosition(m_Orientation, 0);
        }
        selectDefaults();
        // The grid takes the page's width before the window is first painted, so that the paint
        // after activation does not lay the grid out and draw it again at the new width.
        fitGridToPage();
    } catch (const std::exception& e) {
        core::Show_error_box(core::ErrorInfo::from(e), QStringLiteral("Loading designer"));
        m_loadFailed = true;
    }
}

// The defaults are A4, monochrome, high resolution, no page numbers and no margins. Each call
// applies its list even when the row was already current.
void frmQprint::selectDefaults() {
    selectPosition(m_Papersize, 0);
    selectPosition(m_Colour, 0);
    selectPosition(m_Printquality, 3);
    selectPosition(m_Pagenumber, 0);
    selectPosition(m_Topmargin, 0);
    selectPosition(m_Bottommargin, 0);
}

// Runs once, on the first show. The zero-delay timer puts rejection or activation after exec has
// started its loop.
void frmQprint::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_activated) return;
    m_activated = true;
    // Activation may close the window, which must wait until the window's own loop runs.
    QTimer::singleShot(0, this, [this] {
        if (m_loadFailed) {
            reject();
            return;
        }
        Form_Activate();
        Form_Paint();
    });
}

// m_holdPaint counts nested activations. While it is above 0, applyList does not repaint and
// Build_report_sql leaves the grid held. The guard releases the grid even on early return.
void frmQprint::Form_Activate() {
    ++m_holdPaint;
    const auto held = qScopeGuard([this] {
        --m_holdPaint;
        // The grid Build made is painted once, finished, with its current cell.
        releaseGridPaint();
    });
    bool close = false;
    // Each step catches its own error, so a failing step shows its box and the later steps still
    // run. Only errNoCurrentRecord marks the window to close.
    auto activationStep = [&](auto&& f) {
        try {
            f();
        } catch (const std::exception& e) {
            const core::ErrorInfo info = core::ErrorInfo::from(e);
            core::Show_error_box(info, QStringLiteral("Activating designer"));
            if (info.number == dao::errNoCurrentRecord) close = true;
        }
    };
    activationStep([&] {
        dao::Recordset* rs = m_Data1->Recordset();
        // A missing recordset is reported as no current record, so it closes the window like an
        // empty one.
        if (!rs) throw dao::DaoError(dao::errNoCurrentRecord, core::standardErrorText(dao::errNoCurrentRecord), QStringLiteral("TallosII"));
        rs->MoveLast();
        rs->MoveFirst();
    });
    if (close) {
        // The rejection is deferred to a later turn of the loop. The guard still decrements
        // m_holdPaint on this return.
        QTimer::singleShot(0, this, [this] { reject(); });
        return;
    }
    activationStep([&] { Build_fieldlist(); });
    activationStep([&] {
        // The third and fourth fields start checked. A list with fewer fields simply skips the
        // missing items.
        for (int i : {2, 3})
            if (QListWidgetItem* it = m_List1->item(i)) it->setCheckState(Qt::Checked);
    });
    // The design's fonts are set before Build binds the grid to the rows: a new cell font changes
    // the row height, and on a bound grid that lays every row out again.
    activationStep([&] {
        grid::Style& caption = m_Gd->Styles(QStringLiteral("Caption"));
        caption.setFont(screenFont(12));
        caption.setForeColor(Qt::black);
    });
    activationStep([&] {
        grid::Style& heading = m_Gd->Styles(QStringLiteral("Heading"));
        heading.setFont(screenFont(10));
        heading.setForeColor(Qt::black);
    });
    activationStep([&] {
        grid::Style& normal = m_Gd->Styles(QStringLiteral("Normal"));
        normal.setFont(screenFont(8));
        normal.setForeColor(Qt::black);
    });
    // Keep 0 clears any old columns and builds new ones, with margins, from the checked fields.
    activationStep([&] { Build_report_sql(0); });
    activationStep([&] { m_Gd->setCol(0); });
    // The settings return to their defaults, so New starts a design from the same page set-up as a
    // first load.
    activationStep([&] { selectDefaults(); });
}

// The grid is made as wide as the printer's page plus 100 twips. For a 14000-twip grid in the
// 11385-twip window, the scroll maximum is 14000 - 11385 + 100 = 2715.
void frmQprint::fitGridToPage() {
    core::step([&] {
        QRect g = m_Gd->geometry();
        g.setWidth(ui::twipsToPixels(m_printer.ScaleWidth() + 100));
        m_Gd->setGeometry(g);
    });
    core::step([&] {
        // Hidden, then shown again when the grid is wider than the window: set once to what it
        // ends as, so that a scroll bar shown before and after is not hidden and drawn again.
        bool shown = false;
        const int gridWidth = ui::pixelsToTwips(m_Gd->width());
        const int windowWidth = ui::pixelsToTwips(width());
        if (gridWidth > windowWidth) {
            m_HScroll->setMaximum(gridWidth - windowWidth + 100);
            shown = true;
        }
        m_HScroll->setVisible(shown);
        QRect s = m_HScroll->geometry();
        // Keeps the scroll bar flush with the toolbar's right edge whatever the toolbar's width.
        s.moveLeft(m_Toolbar1->width() - s.width());
        m_HScroll->setGeometry(s);
    });
}

// Refreshes the title, the status panels, the grid width and the page-end divider; it is not a
// paint event handler.
void frmQprint::Form_Paint() {
    core::step([&] { setWindowTitle(kCaption + Report_name); });
    core::step([&] {
        setStatus(2, m_printer.Orientation() == ui::PagePrinter::landscape ? QStringLiteral("Landscape") : QStringLiteral("Portrait"));
    });
    core::step([&] { setStatus(3, Lines_per_page() + QStringLiteral(" Lines per page")); });
    core::step([&] {
        const long count = m_Data1->Recordset() ? m_Data1->Recordset()->RecordCount() : 0;
        const long lines = Lines_per_page().trimmed().toLong();
        // Zero lines per page raises a division error inside the step, so only the page count is
        // skipped.
        if (lines == 0) throw dao::DaoError(core::errDivisionByZero, core::standardErrorText(core::errDivisionByZero), QStringLiteral("TallosII"));
        // One is added before flooring, so 95 rows at 40 lines give floor(3.375) = 3 pages, and 80
        // rows give 3 as well.
        const long pages = static_cast<long>(std::floor(double(count) / lines + 1));
        setStatus(4, core::Str(pages) + QStringLiteral(" Page(s)"));
    });
    fitGridToPage();
    ui::DoEvents();
    core::step([&] { Highlight_divider(); });
}

// ---- Fields, columns and dividers --------------------------------------------------------------

void frmQprint::Build_fieldlist() {
    // The new list has every field unchecked and Field_list is emptied. The recordset is released
    // before the database is closed.
    auto db = dao::OpenDatabase(m_type.Database, false, true);
    m_Label1->setText(QStringLiteral("Select Fields"));
    // A dynaset reads no row to name its fields.
    auto rs = db->OpenRecordset(QStringLiteral("Select * from ") + m_type.Tb, dao::dbOpenDynaset);
    m_List1->clear();
    Field_list.clear();
    for (int i = 0; i < rs->Fields().Count(); ++i) {
        auto* item = new QListWidgetItem(rs->Fields()[i].Name(), m_List1);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    rs.reset();
    db->Close();
}

// m_gridHeld makes holding and releasing idempotent, so the nested paths in Build_report_sql and
// Form_Activate can each release safely.
void frmQprint::holdGridPaint() {
    if (m_gridHeld) return;
    m_gridHeld = true;
    m_Gd->setUpdatesEnabled(false);
}

void frmQprint::releaseGridPaint() {
    if (!m_gridHeld) return;
    m_gridHeld = false;
    m_Gd->setUpdatesEnabled(true);
    // Once painting resumes, the current row is scrolled into view.
    m_Gd->showCurrentRow();
}

// keep 0 rebuilds the columns from the checked fields and adds the margins. Recheck_list passes
// -1, which keeps a loaded layout's columns, margins included.
void frmQprint::Build_report_sql(int keep) {
    core::Set_hourglass();
    // The window's pending paints ran under the hourglass. From here the grid changes step by step
    // (its columns cleared, bound to the new rows, its margins and page-end marker added, and in
    // activation its current cell): it is painted when it stands finished, at the pointer's reset
    // or, in activation, at the window's paint, instead of at every pump on the way.
    holdGridPaint();
    const auto painted = qScopeGuard([this] {
        if (m_holdPaint == 0) releaseGridPaint();
    });
    try {
        if (keep == 0)
            while (m_Gd->Columns().Count() > 0) m_Gd->Columns().Remove(0);
        QStringList fields;
        for (int i = 0; i < m_List1->count(); ++i)
            if (m_List1->item(i)->checkState() == Qt::Checked) fields << m_List1->item(i)->text();
        // With no checked field the grid keeps its old source. When keep is 0, its columns have
        // already been removed.
        if (fields.isEmpty()) {
            releaseGridPaint();
            ui::MsgBox(QStringLiteral("No fields selected"), ui::vbOKOnly);
            core::Reset_pointer();
            return;
        }
        QStringList quoted;
        for (const QString& f : fields) quoted << dao::quoteName(f);
        // For example, checked fields Name and Town give each name passed through dao::quoteName,
        // joined with ", ".
        Field_list = quoted.join(QStringLiteral(", "));
        {
            // The grid lets go of the old rows while the source changes and its columns are made,
            // and is bound once to the new rows, at the end of this block however it ends: each
            // change made on a bound grid lays all its rows out again.
            m_Gd->setDataSource(nullptr);
            const auto bound = qScopeGuard([this] { m_Gd->setDataSource(m_Data1); });
            m_Data1->setRecordSource(QStringLiteral("Select ") + Field_list + QStringLiteral(" from ") + m_type.Tb +
                                     QStringLiteral(" ") + Selectrange);
            m_Data1->Refresh();
            // Columns are only created when none exist, so a loaded layout's columns and widths
            // survive keep -1.
            if (m_Gd->Columns().Count() == 0) {
                for (const QString& f : fields) {
                    grid::Column& c = m_Gd->Columns().Add(m_Gd->Columns().Count());
                    c.setCaption(f);
                    c.setDataField(f);
                }
            }
        }
        ui::DoEvents();
        if (keep == 0) Add_margins();
        Highlight_divider();
        if (m_holdPaint == 0) releaseGridPaint();
        core::Reset_pointer();
    } catch (const std::exception& e) {
        releaseGridPaint();
        core::Show_error_box(core::ErrorInfo::from(e), QStringLiteral("Building SQL"));
        core::Reset_pointer();
    }
}

void frmQprint::Add_margins() {
    // Both indexes are taken before any column is added. With 3 field columns the left margin goes
    // in at 0 and the right one at 4, the new end, giving 5 columns of which the margins are 567
    // twips each.
    for (int index : {0, m_Gd->Columns().Count() + 1}) {
        grid::Column& c = m_Gd->Columns().Add(index);
        c.setVisible(true);
        c.setWidth(567);
        c.setAllowFocus(false);
        c.setLocked(true);
        c.setDataField(QString());
        c.setCaption(QString());
    }
    // The margins stand at the ends of the page whatever display order the other columns had.
    m_Gd->Columns(0).setOrder(0);
    m_Gd->Columns(m_Gd->Columns().Count() - 1).setOrder(m_Gd->Columns().Count() - 1);
}

// A divider is only changed when it is not already none, so the grid is not redrawn for columns
// that stay the same.
void frmQprint::Clear_dividers(int except) {
    for (grid::Column& c : m_Gd->Columns())
        if (c.ColIndex() != except && c.DividerStyle() != grid::dividerNone) c.setDividerStyle(grid::dividerNone);
}

// Maps a display position to the column's own index. It returns -1 when no column has that order.
int frmQprint::columnAtPosition(int position) const {
    for (grid::Column& c : m_Gd->Columns())
        if (c.Order() == position) return c.ColIndex();
    return -1;
}

void frmQprint::Highlight_divider() {
    // The column where the page ends, by display position: none while the widths fit the page.
    const int limit = Print_limit();
    int marked = -1;
    long sum = 0;
    // For example, with a limit of 10000 and display widths of 567, 4000, 4000 and 2000, the
    // running sums are 567, 4567, 8567 and 10567. The fourth column is marked.
    for (int position = 0; position < m_Gd->Columns().Count(); ++position) {
        const int col = columnAtPosition(position);
        if (col < 0) break;
        sum += m_Gd->Columns(col).Width();
        if (sum > limit) {
            marked = col;
            break;
        }
    }
    // Every other divider cleared and that one marked. A divider that stays as it was is not set
    // again: each setting redraws the grid, and the window's paint runs this after its pump.
    Clear_dividers(marked);
    if (marked >= 0 && m_Gd->Columns(marked).DividerStyle() != grid::dividerSolid)
        m_Gd->Columns(marked).setDividerStyle(grid::dividerSolid);
}

// ---- The grid's context menu -------------------------------------------------------------------

void frmQprint::Gd_MouseUp(Qt::MouseButton button, int x, int y) {
    // Menu_target records what was clicked: 1 the title, 2 a heading, 3 a cell. Every menu item is
    // first put back to its default visibility.
    if (button != Qt::RightButton) return;
    Menu_target = 0;
    auto show = [this](const char* name, bool visible) {
        for (QAction* a : m_Menopt->findChildren<QAction*>(QString::fromLatin1(name))) a->setVisible(visible);
        if (QMenu* m = m_Menopt->findChild<QMenu*>(QString::fromLatin1(name))) m->menuAction()->setVisible(visible);
    };
    show("Menfont", true);
    show("Mencaption", true);
    show("Menwrap", true);
    show("Menheadlines", false);
    show("Menformatdate", false);
    const int headingTop = m_Gd->HeadingTop();
    const int dataTop = m_Gd->RowTop(0);
    const int last = m_Gd->Columns().Count() - 1;
    auto caption = [&](int col) { return col >= 0 && col <= last ? m_Gd->Columns(col).Caption() : QString(); };
    if (y < headingTop) {
        Menu_target = 1;
        show("Menwrap", false);
        setStatus(1, QStringLiteral("Selected Title"));
    } else if (y < dataTop) {
        Menu_target = 2;
        Selected_column = m_Gd->ColContaining(x, y);
        // A heading click outside every column shows no menu.
        if (Selected_column < 0) return;
        show("Menheadlines", true);
        show("Menwrap", false);
        setStatus(1, QStringLiteral("Selected Caption ") + caption(Selected_column));
    } else {
        Menu_target = 3;
        Selected_column = m_Gd->ColContaining(x, y);
        // A cell click outside every column acts on column 0.
        if (Selected_column < 0) Selected_column = 0;
        show("Mencaption", false);
        show("Menformatdate", true);
        setStatus(1, QStringLiteral("Selected Cell ") + caption(Selected_column));
    }
    // Keeps the index within the columns when the grid reports one past the end.
    if (Selected_column > last) Selected_column = last;
    ui::DoEvents();
    m_Menopt->popup(QCursor::pos());
}

// Target 1 uses the Caption style and 2 the Heading style; any other value uses Normal. The colour
// is returned through colour.
QFont frmQprint::targetFont(int target, QColor& colour) const {
    const QString style = target == 1 ? QStringLiteral("Caption") : target == 2 ? QStringLiteral("Heading") : QStringLiteral("Normal");
    grid::Style& s = m_Gd->Styles(style);
    colour = s.ForeColor();
    return s.Font();
}

void frmQprint::setFontTarget(int target, const QFont& font, const QColor& colour) {
    const QString style = target == 1 ? QStringLiteral("Caption") : target == 2 ? QStringLiteral("Heading") : QStringLiteral("Normal");
    grid::Style& s = m_Gd->Styles(style);
    s.setFont(font);
    s.setForeColor(colour);
}

// Without a target from a right-click, nothing happens. A font size of 0 or less becomes 8 points,
// both when shown and when applied.
void frmQprint::fontCommand() {
    if (Menu_target < 1 || Menu_target > 3) return;
    try {
        QColor colour;
        const QFont present = targetFont(Menu_target, colour);
        ui::CommonDialog dialog;
        dialog.FontName = present.family();
        dialog.FontSize = present.pointSizeF() > 0 ? present.pointSizeF() : 8;
        dialog.FontBold = present.bold();
        dialog.FontItalic = present.italic();
        dialog.FontUnderline = present.underline();
        dialog.FontStrikethru = present.strikeOut();
        dialog.Color = colour;
        // A cancelled dialog changes nothing.
        if (!dialog.ShowFont()) return;
        QFont f(dialog.FontName);
        f.setStyleHint(QFont::SansSerif);
        f.setPointSizeF(dialog.FontSize > 0 ? dialog.FontSize : 8);
        f.setItalic(dialog.FontItalic);
        f.setBold(dialog.FontBold);
        f.setUnderline(dialog.FontUnderline);
        f.setStrikeOut(dialog.FontStrikethru);
        setFontTarget(Menu_target, f, dialog.Color);
    } catch (const std::exception& e) {
        core::Show_error_box(core::ErrorInfo::from(e), QString(), ui::vbOKOnly);
    }
}

// The title aligns through the Caption style. A heading or cell aligns its selected column, or
// every column when Selected_column is negative.
void frmQprint::alignCommand(int alignment) {
    if (Menu_target == 1) {
        core::step([&] { m_Gd->Styles(QStringLiteral("Caption")).setAlignment(alignment); });
        return;
    }
    if (Menu_target != 2 && Menu_target != 3) return;
    core::step([&] {
        auto apply = [&](grid::Column& c) {
            if (Menu_target == 2) c.setHeadAlignment(alignment);
            else c.setAlignment(alignment);
        };
        if (Selected_column < 0)
            for (grid::Column& c : m_Gd->Columns()) apply(c);
        else
            apply(m_Gd->Columns(Selected_column));
    });
}

void frmQprint::Menu_Click(const QString& command) {
    // The target is cleared after every command, so a later command needs a new right-click on the
    // grid.
    const auto reset = qScopeGuard([this] { Menu_target = 0; });
    if (command == QLatin1String("Menfont")) {
        fontCommand();
        ui::DoEvents();
    } else if (command == QLatin1String("Mencaption")) {
        if (Menu_target == 1) {
            QString answer = ui::InputBox(QStringLiteral("New Report Title"), QStringLiteral("Report Title"), m_Gd->Caption());
            // An empty answer gives the title "Untitled".
            if (answer.isEmpty()) answer = QStringLiteral("Untitled");
            m_Gd->setCaption(answer);
        } else if (Menu_target == 2) {
            core::step([&] {
                grid::Column& c = m_Gd->Columns(Selected_column);
                QString answer = ui::InputBox(QStringLiteral("Change Column Heading"), QStringLiteral("Column Heading"), c.Caption());
                // An empty heading is replaced by "?".
                if (answer.isEmpty()) answer = QStringLiteral("?");
                c.setCaption(answer);
            });
        }
        Form_Paint();
    } else if (command == QLatin1String("Menwrap")) {
        if (Menu_target != 3) return;
        core::step([&] {
            if (Selected_column < 0)
                for (grid::Column& c : m_Gd->Columns()) c.setWrapText(true);
            else
                m_Gd->Columns(Selected_column).setWrapText(true);
        });
    } else if (command == QLatin1String("Menalignleft")) {
        alignCommand(grid::alignLeft);
    } else if (command == QLatin1String("Menaligncentre")) {
        alignCommand(grid::alignCenter);
    } else if (command == QLatin1String("Menalignright")) {
        alignCommand(grid::alignRight);
    } else if (command.startsWith(QLatin1String("Menhead"))) {
        // The last character of Menhead1 to Menhead4 gives 1 to 4 heading lines, whatever the
        // target.
        const int lines = command.right(1).toInt();
        core::step([&] { m_Gd->setHeadLines(lines); });
        Form_Paint();
    } else if (command == QLatin1String("Menformaton") || command == QLatin1String("Menformatoff")) {
        // Formatting applies only to a cell column found by the right-click.
        if (Menu_target != 3 || Selected_column < 0) return;
        core::step([&] {
            grid::Column& c = m_Gd->Columns(Selected_column);
            if (command == QLatin1String("Menformatoff")) {
                c.setNumberFormat(QString());
            } else if (c.DataField().compare(QLatin1String("Year"), Qt::CaseInsensitive) != 0) {
                const QString delim = settingText(m_mod, "Optdatedelim");
                c.setNumberFormat(settingText(m_mod, "Optdayformat") + delim + settingText(m_mod, "Optmonthformat") + delim +
                                  settingText(m_mod, "Optyearformat"));
            }
        });
        ui::DoEvents();
    }
}

// ---- Settings lists ------------------------------------------------------------------------------

void frmQprint::selectPosition(QListWidget* list, int position) {
    // Positions outside -1 to count-1 are ignored. Setting the current row raises no signal, so
    // applyList is called directly.
    if (position < -1 || position >= list->count()) return;
    if (list->currentRow() == position) applyList(list);
    else list->setCurrentRow(position);
}

// Row 2 gives 1134 twips; no selection (-1) gives -567.
int frmQprint::margin(QListWidget* list) const { return list->currentRow() * 567; }

void frmQprint::applyList(QListWidget* list) {
    const int position = list->currentRow();
    if (list == m_Orientation) {
        if (position == 0) m_printer.setOrientation(ui::PagePrinter::portrait);
        else if (position == 1) m_printer.setOrientation(ui::PagePrinter::landscape);
    } else if (list == m_Papersize) {
        m_printer.setPaperSize(position == 1 ? ui::PagePrinter::paperLetter : ui::PagePrinter::paperA4);
    } else if (list == m_Printquality) {
        // Positions 0, 1 and 2 give -1, -2 and -3; any other position gives -4.
        m_printer.setPrintQuality(position >= 0 && position <= 2 ? -1 - position : -4);
    } else if (list == m_Colour) {
        if (position == 0) m_printer.setColorMode(ui::PagePrinter::monochrome);
        else if (position == 1) m_printer.setColorMode(ui::PagePrinter::colour);
        // A colour change does not repaint.
        return;
    } else if (list == m_Pagenumber) {
        if (position == 0) {
            Footer_height = 0;
        } else if (position >= 1 && position <= 3) {
            Footer_height = rowHeight();
            // Left gives 0, Middle gives 2 and Right gives 1. A footer takes one row's height.
            Pagenumber_align = position == 1 ? 0 : position == 2 ? 2 : 1;
        }
    } else {
        // The margin lists only repaint, and not before activation or while it holds painting.
        if (m_activated && m_holdPaint == 0) Form_Paint();
        return;
    }
    if (m_holdPaint != 0) return;
    ui::DoEvents();
    if (m_activated) Form_Paint();
}

// ---- Saved designs -------------------------------------------------------------------------------

QString frmQprint::settingsText() const {
    QStringList words;
    for (QListWidget* l : {m_Orientation, m_Printquality, m_Papersize, m_Pagenumber, m_Colour, m_Topmargin, m_Bottommargin})
        words << core::Str(l->currentRow());
    return words.join(QLatin1Char(' '));
}

// Takes the settings that Layout_save stored in the first column's caption and empties that
// caption, so it never shows.
void frmQprint::Read_settings() {
    QString text;
    core::step([&] {
        grid::Column& c = m_Gd->Columns(0);
        text = c.Caption();
        c.setCaption(QString());
    });
    QListWidget* lists[] = {m_Orientation, m_Printquality, m_Papersize, m_Pagenumber, m_Colour, m_Topmargin, m_Bottommargin};
    for (int word = 1; word <= 7; ++word) {
        core::step([&] {
            const QString w = m_Alldates->Getword(word, text);
            if (word == 4) {
                // A word that is not a number reads 0.
                selectPosition(lists[word - 1], static_cast<int>(dao::Val(w)));
                return;
            }
            if (const auto n = wholeNumber(w)) selectPosition(lists[word - 1], *n);
        });
    }
}

// Report_name is replaced even when saving is skipped for an empty or "Untitled" name.
void frmQprint::Layout_save() {
    Report_name = ui::InputBox(QStringLiteral("Enter a report name"), QStringLiteral("Save Report"), Report_name);
    if (Report_name.isEmpty() || Report_name == QLatin1String("Untitled")) return;
    core::step([&] {
        // The settings ride in the first column's caption only while the layout is saved, and the
        // guard empties it afterwards.
        m_Gd->Columns(0).setCaption(settingsText());
        const auto empty = qScopeGuard([this] { core::step([&] { m_Gd->Columns(0).setCaption(QString()); }); });
        m_Gd->setLayoutName(m_type.Code + Report_name);
        m_Gd->SaveLayout(m_type.Code + Report_name);
    });
}

void frmQprint::List_saved_reports() {
    m_List1->clear();
    core::step([&] {
        // Only layouts whose names begin with this type's code are listed, without that code. With
        // code "AB", the layout "ABSales" shows as "Sales".
        for (const grid::NamedLayout& l : grid::LayoutFile::read(m_Gd->LayoutFileName()))
            if (l.name.left(2) == m_type.Code) m_List1->addItem(l.name.mid(2));
    });
}

// Only the columns between the two margins are matched. Each matching field is checked again, and
// keep -1 keeps the loaded columns.
void frmQprint::Recheck_list() {
    for (int col = 1; col < m_Gd->Columns().Count() - 1; ++col) {
        const QString field = m_Gd->Columns(col).DataField();
        for (int i = 0; i < m_List1->count(); ++i)
            if (m_List1->item(i)->text() == field) m_List1->item(i)->setCheckState(Qt::Checked);
    }
    Build_report_sql(-1);
}

void frmQprint::List1_Click(int index) {
    // Clicks only open a report while saved reports are listed.
    if (List_mode == 0 || index < 0 || index >= m_List1->count()) return;
    Report_name = m_List1->item(index)->text();
    core::step([&] {
        m_Gd->setLayoutName(m_type.Code + Report_name);
        m_Gd->LoadLayout();   // its LayoutReady reads the page settings back
    });
    List_mode = 0;
    m_Toolbar1->findChild<QAction*>(QStringLiteral("Open"))->setText(QStringLiteral("Open"));
    core::step([&] { Build_fieldlist(); });
    Recheck_list();
    Form_Paint();
}

// ---- Toolbar ---------------------------------------------------------------------------------------

void frmQprint::Toolbar1_ButtonClick(const QString& key) {
    QAction* open = m_Toolbar1->findChild<QAction*>(QStringLiteral("Open"));
    QAction* print = m_Toolbar1->findChild<QAction*>(QStringLiteral("Print"));
    // New runs activation again, rebuilding the field list, the columns and the default settings.
    if (key == QLatin1String("New")) {
        List_mode = 0;
        open->setText(QStringLiteral("Open"));
        Form_Activate();
        Form_Paint();
    } else if (key == QLatin1String("Open")) {
        if (List_mode == 0) {
            open->setText(QStringLiteral("List"));
            List_mode = -1;
            m_Label1->setText(QStringLiteral("Saved Reports"));
            List_saved_reports();
        } else {
            open->setText(QStringLiteral("Open"));
            List_mode = 0;
            core::step([&] { Build_fieldlist(); });
            Recheck_list();
        }
    } else if (key == QLatin1String("Save")) {
        Layout_save();
    } else if (key == QLatin1String("Print")) {
        // Printing_flag is 0 when idle and -1 while Print_main runs.
        if (Printing_flag == 0) {
            Printing_flag = -1;
            print->setText(QStringLiteral("Stop Printing"));
            core::step([&] { m_Gd->setCol(0); });
            Print_main();
            return;
        }
        const ui::Answer answer = ui::MsgBox(QStringLiteral("Are you sure?"), ui::vbYesNoCancel, QStringLiteral("Abort Printing"));
        // No keeps printing. Yes stops and keeps the printed pages. Cancel stops and discards the
        // document.
        if (answer == ui::Answer::No) return;
        Printing_flag = 0;
        print->setText(QStringLiteral("Start Printing"));
        if (answer == ui::Answer::Yes) {
            setStatus(1, QStringLiteral("Printing Aborted - Existing pages will print"));
        } else {
            setStatus(1, QStringLiteral("Printing Aborted - Existing pages deleted"));
            m_printer.KillDoc();
        }
    } else if (key == QLatin1String("Build")) {
        Build_report_sql(0);
    } else if (key == QLatin1String("Header")) {
        m_Gd->setCaption(QStringLiteral("Untitled Report"));
    } else if (key == QLatin1String("Exit")) {
        close();
    } else if (key == QLatin1String("Multi")) {
        m_Gd->setMultipleLines(!m_Gd->MultipleLines());
    }
}

// ---- Closing -----------------------------------------------------------------------------------------

void frmQprint::stopPrintingThenClose() {
    // The page loop is running under this window: it stops as after Yes to the abort question, and
    // the window closes once the loop has ended.
    m_closeAfterPrinting = true;
    Printing_flag = 0;
    if (QAction* print = m_Toolbar1->findChild<QAction*>(QStringLiteral("Print"))) print->setText(QStringLiteral("Start Printing"));
    setStatus(1, QStringLiteral("Printing Aborted - Existing pages will print"));
}

// During the page loop the close is refused and printing stopped instead.
void frmQprint::closeEvent(QCloseEvent* event) {
    if (m_inPrintLoop) {
        event->ignore();
        stopPrintingThenClose();
        return;
    }
    QDialog::closeEvent(event);
}

void frmQprint::reject() {
    if (m_inPrintLoop) {
        stopPrintingThenClose();
        return;
    }
    QDialog::reject();
}

void frmQprint::done(int result) {
    if (m_inPrintLoop) {
        stopPrintingThenClose();
        return;
    }
    // The current directory returns to the data folder before every accepted or rejected close.
    QDir::setCurrent(m_mod.Data_folder);
    QDialog::done(result);
}

}  // namespace printing
