/*
 * Main window of the archive tool: a menu bar, a toolbar, a list of the open archive's entries,
 * and a status bar with a progress bar and an Abort button. The window owns the zip component and
 * passes its events through the Events adapter to the zipMain_ handlers, which fill the list,
 * rewrite the status line and move the progress bar while an operation runs. SetBusy counts nested
 * busy periods and disables menus, toolbar and list until the count is back at zero. A close asked
 * for meanwhile is delayed until then. Menu and toolbar commands all go through runCommand, and
 * each menu opening refreshes which items can be used.
 */
#include "Talzip/frmMain.h"

#include "Talzip/ExtractDialog.h"
#include "Talzip/TalBase.h"
#include "core/ZipShared.h"
#include "ui/Dialogs.h"
#include "ui/Pointer.h"
#include "ui/Twips.h"
#include "zip/ZipEvents.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include <cmath>

#ifndef TALZIP_VERSION_MAJOR
// A build that does not define the version shows 0.0 in the About box.
#define TALZIP_VERSION_MAJOR 0
#endif
#ifndef TALZIP_VERSION_MINOR
#define TALZIP_VERSION_MINOR 0
#endif

namespace talzip {

namespace {

const QString kDesignCaption = QStringLiteral("Talzip File Backup/Restore Compression Utility");
const QString kProgramTitle = QStringLiteral("Talzip Backup/Restore");
const QString kOpenCaptionEnd = QStringLiteral(" - Talzip Backup");
const QString kClosedCaption = QStringLiteral("Untitled - Tallyhold backup/restore");
const QString kInitialize = QStringLiteral("INITIALIZE");
// The Name text of an entry whose stored name ends in a slash. ProcessSelectedFiles turns it back
// into an empty name.
const QString kDirRow = QStringLiteral("<dir>");

// Design sizes in twips.
constexpr int kClientWidth = 8325;
constexpr int kClientHeight = 6405;
constexpr int kToolbarHeight = 870;
constexpr int kStatusHeight = 315;
constexpr int kLeastOuterHeight = 1065;
// The Path column's design width in twips, to which Form_Resize adds the window's extra width.
constexpr int kPathColumnShown = 1365;

enum Column { ColName, ColDate, ColTime, ColSize, ColPacked, ColRatio, ColPath };

struct ColumnDef {
    const char* caption;
    int width;
    bool right;
};
constexpr ColumnDef kColumns[] = {
    {"Name", 1500, false}, {"Date", 810, false},   {"Time", 450, false}, {"Size", 810, true},
    {"Packed", 810, true}, {"Ratio", 525, false}, {"Path", 1400, false},
};

struct ButtonDef {
    const char* key;
    const char* caption;
    QStyle::StandardPixmap picture;
    const char* toolTip;
    const char* description;
};
const ButtonDef kButtons[] = {
    {"New", "New Zipfile", QStyle::SP_FileIcon, "Create a new Zip file", "Create New Zipfile"},
    {"Open", "Open Zipfile", QStyle::SP_DialogOpenButton, "Open an existing Zip file", "Open an existing zipfile"},
    {"Close", "Close", QStyle::SP_DialogCloseButton, "Close an already open zipfile", "Close Zipfile"},
    {"Add", "Add", QStyle::SP_FileDialogNewFolder, "Add Files to the open zip file", "Add files to zip file"},
    {"Delete", "Delete", QStyle::SP_TrashIcon, "Delete files from the open zipfile", "Delete files"},
    {"Extract", "Extract", QStyle::SP_ArrowDown, "Extract files from the open zipfile", "Extract files"},
    {"Update", "Update", QStyle::SP_BrowserReload, "Update/refresh files in the open zipfile", "Update files"},
};

// Indexed by the reason number that the component reports. Numbers outside the table get no reason
// text.
const char* const kSkipReasons[] = {
    "file not found.",
    "unknown compression.",
    "CRC does not check out.",
    "file is already up to date.",
    "unable to open file.",
    "invalid or no password to decrypt file.",
    "file's compressed data is corrupted.",
    "instructed not to overwrite.",
};

// A number as it is written with a leading blank, or a minus sign when negative.
QString signedText(qint64 value) {
    // Example: 5 gives " 5" and -3 gives "-3", so positive and negative numbers line up in width.
    return value < 0 ? QString::number(value) : QLatin1Char(' ') + QString::number(value);
}

// A row of the archive list. Rows sort by their texts without regard to case; the two size columns
// sort by the numbers behind their texts, which gives the same order as their right-aligned texts
// and stays right for sizes wider than the column's twelve characters.
class ListRow : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem& other) const override {
        // Without a tree the rows compare on the first column.
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        if (column == ColSize || column == ColPacked)
            return data(column, Qt::UserRole).toLongLong() < other.data(column, Qt::UserRole).toLongLong();
        const int c = QString::compare(text(column), other.text(column), Qt::CaseInsensitive);
        // Texts that differ only in case are ordered case-sensitively, so the order never depends
        // on the order the rows were added in.
        return c != 0 ? c < 0 : QString::compare(text(column), other.text(column)) < 0;
    }
};

// The sizes are kept right-aligned in twelve characters, blanks in front; drawn right-aligned, the
// blanks add nothing, so a narrow column shows the digits rather than losing them to the blanks.
class SizeDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        // The blanks are trimmed, and eliding from the left keeps the last digits when the column
        // is too narrow.
        option->text = option->text.trimmed();
        option->textElideMode = Qt::ElideLeft;
    }
};

}  // namespace

// Maps the design font's family to families that may be installed, in order of preference, so the
// list font resolves to a similar face.
void useDesignFonts() {
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                                QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("DejaVu Sans")});
}

// Hands the zip component's events to the window's handlers.
class frmMain::Events final : public archive::ZipEvents {
public:
    explicit Events(frmMain& w) : m_w(w) {}
    void Adding(const QString& FileName, qint64 size) override { m_w.zipMain_Adding(FileName, size); }
    void Updating(const QString& FileName, qint64 size) override { m_w.zipMain_Updating(FileName, size); }
    void Extracting(const QString& FileName, qint64 size) override { m_w.zipMain_Extracting(FileName, size); }
    void Testing(const QString& FileName, qint64 size) override { m_w.zipMain_Testing(FileName, size); }
    void Deleting(const QString& FileName) override { m_w.zipMain_Deleting(FileName); }
    void Fixing(const QString& FileName) override { m_w.zipMain_Fixing(FileName); }
    void Status(int Completion) override { m_w.zipMain_Status(Completion); }
    void GlobalStatus(int CompletionBytes) override { m_w.ZipMain_GlobalStatus(CompletionBytes); }
    void Listing(const QString& FileName, qint64 size, qint64 PSize, const QString& FTime, int Ratio) override {
        m_w.zipMain_Listing(FileName, size, PSize, FTime, Ratio);
    }
    void SkippingFile(const QString& FileName, int Reason) override { m_w.zipMain_SkippingFile(FileName, Reason); }
    void Replace(const QString& Origname, int& Cmd) override { m_w.zipMain_Replace(Origname, Cmd); }
    // The disk-change request goes to the shared handler with the component. The text argument is
    // not used.
    void Newdisk(int DiskNumber, QString&) override { core::zipMain_Newdisk(*m_w.ZipMain, DiskNumber); }

private:
    frmMain& m_w;
};

frmMain::frmMain(QWidget* parent)
    : QMainWindow(parent), ZipMain(std::make_unique<archive::ZipComponent>()), m_events(std::make_unique<Events>(*this)) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(kDesignCaption);
    // Boxes that name no title carry the program's title.
    ui::setAppTitle(kProgramTitle);
    // The events adapter is connected before any control exists, so component calls made while the
    // window is built already reach the handlers.
    ZipMain->setEvents(m_events.get());
    buildControls();
    createMenus();
    createToolbar();
    connectEvents();
    Form_Load();
}

frmMain::~frmMain() {
    // The component drops its pointer to the adapter before the window's members are torn down.
    ZipMain->setEvents(nullptr);
}

// --- Controls -------------------------------------------------------------------------------------

void frmMain::buildControls() {
    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("client"));
    setCentralWidget(m_client);

    Toolbar1 = new QToolBar(m_client);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setMovable(false);
    Toolbar1->setFloatable(false);
    Toolbar1->setIconSize(QSize(32, 32));
    Toolbar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);

    // The list starts under the toolbar, and ends where it ends at design.
    lstMain = ui::make<QTreeWidget>(m_client, "lstMain", {0, kToolbarHeight, kClientWidth, 480 + 5595 - kToolbarHeight});
    lstMain->setColumnCount(int(std::size(kColumns)));
    QStringList captions;
    for (const ColumnDef& c : kColumns) captions << QString::fromLatin1(c.caption);
    lstMain->setHeaderLabels(captions);
    for (int i = 0; i < int(std::size(kColumns)); ++i) {
        lstMain->setColumnWidth(i, ui::twipsToPixels(kColumns[i].width));
        if (kColumns[i].right) lstMain->headerItem()->setTextAlignment(i, Qt::AlignRight | Qt::AlignVCenter);
    }
    lstMain->setRootIsDecorated(false);
    lstMain->setItemsExpandable(false);
    lstMain->setUniformRowHeights(true);
    lstMain->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lstMain->setSelectionBehavior(QAbstractItemView::SelectRows);
    lstMain->setAllColumnsShowFocus(true);
    // Automatic sorting is left off. The list is sorted only by sortList, on the key and order
    // chosen by header clicks.
    lstMain->setSortingEnabled(false);
    auto* sizes = new SizeDelegate(lstMain);
    lstMain->setItemDelegateForColumn(ColSize, sizes);
    lstMain->setItemDelegateForColumn(ColPacked, sizes);
    lstMain->header()->setSectionsClickable(true);
    lstMain->header()->setSortIndicatorShown(false);
    lstMain->header()->setStretchLastSection(false);
    QFont listFont(QStringLiteral("MS Sans Serif"));
    listFont.setPointSizeF(8.25);
    listFont.setBold(true);
    lstMain->setFont(listFont);

    // A plain widget with three sunken labels stands in for a status bar. placeEdges lays the
    // labels out.
    stbMain = new QWidget(m_client);
    stbMain->setObjectName(QStringLiteral("stbMain"));
    for (int i = 0; i < 3; ++i) {
        auto* panel = new QLabel(stbMain);
        panel->setObjectName(QStringLiteral("stbMain.Panels(%1)").arg(i + 1));
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        panel->setTextFormat(Qt::PlainText);
        m_panels[size_t(i)] = panel;
    }

    prbMain = ui::make<QProgressBar>(m_client, "prbMain", {5550, 6120, 1785, 240});
    prbMain->setRange(0, 100);
    prbMain->setValue(0);
    prbMain->setTextVisible(false);
    prbMain->setEnabled(false);
    cmdAbort = ui::make<QPushButton>(m_client, "cmdAbort", {7410, 6120, 630, 255}, QStringLiteral("Abort"));
    cmdAbort->setEnabled(false);
    // The progress bar and the Abort button sit over the status bar's second and third panels, and
    // are raised so they stay on top of them.
    prbMain->raise();
    cmdAbort->raise();

    // The client area opens at its design size, in the centre of the screen.
    m_client->resize(ui::twipsToPixels(kClientWidth), ui::twipsToPixels(kClientHeight));
    placeEdges();
}

// The menus, their items in order and the handler of each; a separator has no member and no handler.
struct frmMain::MenuItem {
    // Pointers to members let one static table describe, for every item, the menu it goes in, the
    // field that keeps its action, and its handler.
    QMenu* frmMain::*menu;
    QAction* frmMain::*action;
    const char* name;
    const char* caption;
    void (frmMain::*handler)();
    bool checkable;
};

const std::vector<frmMain::MenuItem>& frmMain::menuItems() {
    static const std::vector<MenuItem> items = {
        {&frmMain::mnuFile, &frmMain::mnuFileNew, "mnuFileNew", "&New Zipfile...", &frmMain::mnuFileNew_Click, false},
        {&frmMain::mnuFile, &frmMain::mnuFileOpen, "mnuFileOpen", "&Open Zipfile...", &frmMain::mnuFileOpen_Click, false},
        {&frmMain::mnuFile, &frmMain::mnuFileClose, "mnuFileClose", "&Close Zipfile", &frmMain::mnuFileClose_Click, false},
        {&frmMain::mnuFile, nullptr, "mnuFileBar1", "-", nullptr, false},
        {&frmMain::mnuFile, &frmMain::mnuFileTest, "mnuFileTest", "&Test Zipfile...", &frmMain::mnuFileTest_Click, false},
        {&frmMain::mnuFileFix, &frmMain::mnuFileFixNormal, "mnuFileFixNormal", "Normal", &frmMain::mnuFileFixNormal_Click, false},
        {&frmMain::mnuFileFix, &frmMain::mnuFileFixAgressive, "mnuFileFixAgressive", "Agressive", &frmMain::mnuFileFixAgressive_Click, false},
        {&frmMain::mnuFile, &frmMain::mnuFileDelete, "mnuFileDelete", "&Delete Zipfile...", &frmMain::mnuFileDelete_Click, false},
        {&frmMain::mnuFile, nullptr, "mnuFileBar2", "-", nullptr, false},
        {&frmMain::mnuFile, &frmMain::mnuFileExit, "mnuFileExit", "E&xit", &frmMain::mnuFileExit_Click, false},
        {&frmMain::mnuEdit, &frmMain::mnuEditAdd, "mnuEditAdd", "&Add...", &frmMain::mnuEditAdd_Click, false},
        {&frmMain::mnuEdit, &frmMain::mnuEditDelete, "mnuEditDelete", "&Delete", &frmMain::mnuEditDelete_Click, false},
        {&frmMain::mnuEdit, &frmMain::mnuEditExtract, "mnuEditExtract", "&Extract...", &frmMain::mnuEditExtract_Click, false},
        {&frmMain::mnuEdit, &frmMain::mnuEditUpdate, "mnuEditUpdate", "&Update...", &frmMain::mnuEditUpdate_Click, false},
        {&frmMain::mnuEdit, nullptr, "mnuEditBar1", "-", nullptr, false},
        {&frmMain::mnuEdit, &frmMain::mnuEditUpdateZipDate, "mnuEditUpdateZipDate", "&UpdateZipDate", &frmMain::mnuEditUpdateZipDate_Click, false},
        {&frmMain::mnuEdit, nullptr, "mnuEditBar2", "-", nullptr, false},
        {&frmMain::mnuEdit, &frmMain::mnuEditSelectAll, "mnuEditSelectAll", "Select &All", &frmMain::mnuEditSelectAll_Click, false},
        {&frmMain::mnuOptions, &frmMain::mnuOptionsBest, "mnuOptionsBest", "&Best compression", &frmMain::mnuOptionsBest_Click, true},
        {&frmMain::mnuOptions, &frmMain::mnuOptionsNormal, "mnuOptionsNormal", "&Normal compression", &frmMain::mnuOptionsNormal_Click, true},
        {&frmMain::mnuOptions, &frmMain::mnuOptionsFastest, "mnuOptionsFastest", "&Fastest compression", &frmMain::mnuOptionsFastest_Click, true},
        {&frmMain::mnuOptions, &frmMain::mnuOptionsStore, "mnuOptionsStore", "&Store without compression", &frmMain::mnuOptionsStore_Click, true},
        {&frmMain::mnuOptions, nullptr, "mnuOptionsBar1", "-", nullptr, false},
        {&frmMain::mnuOptions, &frmMain::mnuOptionsMultidiskMode, "mnuOptionsMultidiskMode", "&Multidisk mode", &frmMain::mnuOptionsMultidiskMode_Click, true},
        {&frmMain::mnuOptions, &frmMain::mnuOptionsClearDisks, "mnuOptionsClearDisks", "&Clear disks", &frmMain::mnuOptionsClearDisks_Click, true},
        {&frmMain::mnuOptions, nullptr, "mnuOptionsBar2", "-", nullptr, false},
        {&frmMain::mnuOptions, &frmMain::mnuOptionsUseTempFile, "mnuOptionsUseTempFile", "&Use Temp File", &frmMain::mnuOptionsUseTempFile_Click, true},
        {&frmMain::mnuHelp, &frmMain::mnuHelpAbout, "mnuHelpAbout", "About the Tallyhold Compression Utility", &frmMain::mnuHelpAbout_Click, false},
    };
    return items;
}

void frmMain::createMenus() {
    auto menu = [this](QMenu* parent, const char* name, const char* caption) {
        QMenu* m = parent ? parent->addMenu(QString::fromLatin1(caption)) : menuBar()->addMenu(QString::fromLatin1(caption));
        m->setObjectName(QString::fromLatin1(name));
        m->menuAction()->setObjectName(QString::fromLatin1(name));
        return m;
    };
    mnuFile = menu(nullptr, "mnuFile", "&File");
    mnuEdit = menu(nullptr, "mnuEdit", "&Edit");
    mnuOptions = menu(nullptr, "mnuOptions", "&Options");
    mnuHelp = menu(nullptr, "mnuHelp", "&Help");
    for (const MenuItem& item : menuItems()) {
        // For the first Fix item the field is still null, and the sub-menu is created here. It is
        // added to File after Test, which puts it between Test and Delete.
        QMenu* in = this->*item.menu;
        if (!item.action) {
            in->addSeparator()->setObjectName(QString::fromLatin1(item.name));
            continue;
        }
        // The Fix sub-menu stands in the File menu just before its first item's place.
        if (item.menu == &frmMain::mnuFileFix && !mnuFileFix) in = mnuFileFix = menu(mnuFile, "mnuFileFix", "&Fix Zipfile...");
        QAction* a = in->addAction(QString::fromLatin1(item.caption));
        a->setObjectName(QString::fromLatin1(item.name));
        a->setCheckable(item.checkable);
        // The action is stored back into its field, which the enable logic and connectEvents use.
        this->*item.action = a;
    }
}

void frmMain::createToolbar() {
    size_t i = 0;
    for (const ButtonDef& b : kButtons) {
        // A separator splits the buttons that act on whole archives from those that act on
        // entries.
        if (QLatin1String(b.key) == QLatin1String("Add")) Toolbar1->addSeparator();
        QAction* a = Toolbar1->addAction(style()->standardIcon(b.picture), QString::fromLatin1(b.caption));
        a->setObjectName(QStringLiteral("Toolbar1(%1)").arg(QLatin1String(b.key)));
        a->setData(QString::fromLatin1(b.key));
        a->setToolTip(QString::fromLatin1(b.toolTip));
        a->setWhatsThis(QString::fromLatin1(b.description));
        // Buttons are 960 by 780 twips, wider where the caption needs it in the desktop's font.
        if (QWidget* button = Toolbar1->widgetForAction(a)) {
            button->setMinimumSize(ui::twipsToPixels(960), ui::twipsToPixels(780));
            button->setMaximumHeight(ui::twipsToPixels(780));
        }
        // m_buttons keeps the actions in the order of kButtons. toolbarButton finds them by their
        // key data.
        m_buttons[i++] = a;
    }
}

QAction* frmMain::toolbarButton(const QString& key) const {
    for (QAction* a : m_buttons)
        if (a && a->data().toString() == key) return a;
    return nullptr;
}

void frmMain::connectEvents() {
    // Each menu updates its items' states just before it opens, so the states match the archive
    // and the selection at that moment.
    connect(mnuFile, &QMenu::aboutToShow, this, &frmMain::mnuFile_Click);
    connect(mnuEdit, &QMenu::aboutToShow, this, &frmMain::mnuEdit_Click);
    connect(mnuOptions, &QMenu::aboutToShow, this, &frmMain::mnuOptions_Click);
    for (const MenuItem& item : menuItems())
        if (item.action) connect(this->*item.action, &QAction::triggered, this, [this, h = item.handler] { runCommand(h); });
    connect(Toolbar1, &QToolBar::actionTriggered, this, [this](QAction* a) { Toolbar1_ButtonClick(a->data().toString()); });
    connect(cmdAbort, &QPushButton::clicked, this, &frmMain::cmdAbort_Click);
    connect(lstMain->header(), &QHeaderView::sectionClicked, this, &frmMain::lstMain_ColumnClick);
    // Choosing entries offers Delete and Extract on the toolbar at once.
    connect(lstMain, &QTreeWidget::itemSelectionChanged, this, [this] {
        // Selection changes made while a listing fills the list, or while an operation runs, are
        // ignored, so the handler does not run once per row.
        if (!m_filling && m_busy == 0) mnuEdit_Click();
    });
}

// --- Start-up and resizing ------------------------------------------------------------------------

void frmMain::Form_Load() {
    QFont listFont = lstMain->font();
    listFont.setBold(false);
    lstMain->setFont(listFont);
    // The design width of "Time" holds HH:mm in the design font only; here it would show "05...".
    const int timeWidth = lstMain->fontMetrics().horizontalAdvance(QStringLiteral("00:00")) +
                          2 * (lstMain->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, lstMain) + 1) + 4;
    // The wider of the design width and the measured width is used, so the column never shrinks.
    lstMain->setColumnWidth(ColTime, qMax(lstMain->columnWidth(ColTime), timeWidth));

    // These twips values are the layout that Form_Resize offsets from. m_loaded lets Form_Resize
    // act only once they are recorded.
    m_design.clientWidth = ui::pixelsToTwips(m_client->width());
    m_design.clientHeight = ui::pixelsToTwips(m_client->height());
    m_design.prbLeft = ui::pixelsToTwips(prbMain->x());
    m_design.prbTop = ui::pixelsToTwips(prbMain->y());
    m_design.abortLeft = ui::pixelsToTwips(cmdAbort->x());
    m_design.abortTop = ui::pixelsToTwips(cmdAbort->y());
    m_design.listWidth = ui::pixelsToTwips(lstMain->width());
    m_design.listHeight = ui::pixelsToTwips(lstMain->height());
    m_loaded = true;

    // A marker in the header item means no column has been chosen yet. lstMain_ColumnClick clears
    // it on the first header click.
    lstMain->headerItem()->setData(ColName, Qt::UserRole, kInitialize);

    const int menuHeight = menuBar()->sizeHint().height();
    // The outer window gets the client's design size plus the menu bar's height, and is centred on
    // the primary screen's free area.
    resize(m_client->width(), m_client->height() + menuHeight);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
}

void frmMain::placeEdges() {
    const int w = m_client->width();
    const int h = m_client->height();
    Toolbar1->setGeometry(0, 0, w, ui::twipsToPixels(kToolbarHeight));
    const int barHeight = ui::twipsToPixels(kStatusHeight);
    // The status bar always fills the bottom of the client area at its full width.
    stbMain->setGeometry(0, h - barHeight, w, barHeight);
    // The third panel lies under the Abort button and the second under the progress bar, each 50
    // twips wider; the first takes the rest.
    const int third = ui::twipsToPixels(630 + 50);
    const int second = ui::twipsToPixels(1785 + 50);
    // At the design width of 8325 twips, the first panel gets about 8325 - 1835 - 680 = 5810
    // twips. At zero it is empty and cannot become negative.
    const int first = qMax(0, w - second - third);
    m_panels[0]->setGeometry(0, 0, first, barHeight);
    m_panels[1]->setGeometry(first, 0, second, barHeight);
    m_panels[2]->setGeometry(first + second, 0, third, barHeight);
}

void frmMain::Form_Resize() {
    // Resizes that arrive before the design layout is recorded, or while the window is minimized,
    // are ignored.
    if (isMinimized() || !m_loaded) return;
    const int leastOuter = ui::twipsToPixels(kLeastOuterHeight);
    if (isVisible() && frameGeometry().height() < leastOuter) {
        resize(width(), height() + leastOuter - frameGeometry().height());
        return;   // the resize comes back here with the new height
    }
    placeEdges();
    // dx and dy are how much the client area has grown beyond its design size, in twips. Each
    // control moves or stretches by them only while the result stays positive.
    const int dx = ui::pixelsToTwips(m_client->width()) - m_design.clientWidth;
    const int dy = ui::pixelsToTwips(m_client->height()) - m_design.clientHeight;
    auto px = [](int twips) { return ui::twipsToPixels(twips); };
    QRect prb = prbMain->geometry();
    // Example: 1000 twips wider than the design puts the progress bar's left edge at 5550 + 1000 =
    // 6550 twips.
    if (m_design.prbLeft + dx > 0) prb.moveLeft(px(m_design.prbLeft + dx));
    if (m_design.prbTop + dy > 0) prb.moveTop(px(m_design.prbTop + dy));
    prbMain->setGeometry(prb);
    QRect abort = cmdAbort->geometry();
    if (m_design.abortLeft + dx > 0) abort.moveLeft(px(m_design.abortLeft + dx));
    if (m_design.abortTop + dy > 0) abort.moveTop(px(m_design.abortTop + dy));
    cmdAbort->setGeometry(abort);
    QSize list = lstMain->size();
    if (m_design.listWidth + dx > 0) list.setWidth(px(m_design.listWidth + dx));
    if (m_design.listHeight + dy > 0) list.setHeight(px(m_design.listHeight + dy));
    lstMain->resize(list);
    // With dx = 1000, the Path column becomes 1365 + 1000 = 2365 twips wide.
    if (dx + kPathColumnShown > 0) lstMain->setColumnWidth(ColPath, px(dx + kPathColumnShown));
}

void frmMain::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    Form_Resize();
}

void frmMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    Form_Resize();
}

void frmMain::closeEvent(QCloseEvent* event) {
    if (m_busy == 0) {
        // An idle close clears any delayed close, so a later operation does not close the window
        // when it ends.
        m_closeWhenIdle = false;
        event->accept();
        return;
    }
    // An operation is running: the window closes once it has ended, and the user may abort it.
    event->ignore();
    m_closeWhenIdle = true;
    // If the Abort question is already on screen, it is not asked a second time.
    if (!m_askingAbort) cmdAbort_Click();
}

// --- Menus, toolbar, busy state -------------------------------------------------------------------

QString frmMain::statusText() const { return m_panels[0]->text(); }

void frmMain::setStatus(const QString& text) { m_panels[0]->setText(text); }

void frmMain::setEntryStatus(const QString& line) {
    // The line is shortened to the first panel's width. The events are then processed so the panel
    // repaints during a long operation.
    setStatus(ShortenPath(line, *this, ui::pixelsToTwips(m_panels[0]->width())));
    ui::DoEvents();
}

void frmMain::HandleError(int code, const QString& doing) {
    core::HandleError(code, doing, archive::MessageStyle::ArchiveTool, ZipMain->multidiskMode());
}

void frmMain::SetBusy(bool enable) {
    // A counter, not a flag, so nested busy periods can overlap. The window is idle again only
    // when every SetBusy(true) has been matched by a SetBusy(false).
    m_busy += enable ? 1 : -1;
    const bool busy = m_busy != 0;
    // A single hourglass lives for the whole busy period and is released when the count returns to
    // zero.
    if (busy && !m_hourglass) m_hourglass = std::make_unique<ui::Hourglass>();
    if (!busy) m_hourglass.reset();
    cmdAbort->setEnabled(busy);
    prbMain->setEnabled(busy);
    for (QMenu* m : {mnuFile, mnuEdit, mnuOptions, mnuHelp}) m->menuAction()->setEnabled(!busy);
    lstMain->setEnabled(!busy);
    // No second operation may start on the archive while one runs.
    Toolbar1->setEnabled(!busy);
    // The delayed close is posted rather than done here, so it runs after the current handler has
    // finished.
    if (!busy && m_closeWhenIdle) QTimer::singleShot(0, this, [this] { close(); });
}

bool frmMain::IsItemSelected() const {
    if (lstMain->topLevelItemCount() == 0) return false;
    const QTreeWidgetItem* current = lstMain->currentItem();
    // Without a current row, any selected row counts. With one, only whether that row is selected
    // counts.
    if (!current) return !lstMain->selectedItems().isEmpty();
    return current->isSelected();
}

void frmMain::mnuFile_Click() {
    const bool open = !ZipMain->zipFilename().isEmpty();
    const bool md = ZipMain->multidiskMode();
    mnuFileClose->setEnabled(open);
    // Test, Fix and Delete pick their own archive, so they are offered only while no archive is
    // open. Fix is also not offered in multidisk mode.
    mnuFileTest->setEnabled(!open);
    mnuFileFix->menuAction()->setEnabled(!open && !md);
    mnuFileDelete->setEnabled(!open);
    toolbarButton(QStringLiteral("Close"))->setEnabled(mnuFileClose->isEnabled());
}

void frmMain::mnuEdit_Click() {
    const bool open = !ZipMain->zipFilename().isEmpty();
    const bool md = ZipMain->multidiskMode();
    const bool rows = lstMain->topLevelItemCount() > 0;
    const bool sel = IsItemSelected();
    // In multidisk mode, Add is allowed only into an archive that is still empty. Delete, Update
    // and UpdateZipDate are refused in that mode.
    mnuEditAdd->setEnabled(open && (!md || !rows));
    mnuEditDelete->setEnabled(!md && sel);
    mnuEditExtract->setEnabled(sel);
    mnuEditUpdate->setEnabled(open && !md);
    mnuEditUpdateZipDate->setEnabled(!md && rows);
    mnuEditSelectAll->setEnabled(rows);
    toolbarButton(QStringLiteral("Add"))->setEnabled(mnuEditAdd->isEnabled());
    toolbarButton(QStringLiteral("Delete"))->setEnabled(mnuEditDelete->isEnabled());
    toolbarButton(QStringLiteral("Extract"))->setEnabled(mnuEditExtract->isEnabled());
    toolbarButton(QStringLiteral("Update"))->setEnabled(mnuEditUpdate->isEnabled());
}

void frmMain::mnuOptions_Click() {
    const bool md = ZipMain->multidiskMode();
    mnuOptionsUseTempFile->setChecked(ZipMain->useTempFile());
    mnuOptionsMultidiskMode->setChecked(md);
    mnuOptionsClearDisks->setEnabled(md);
    mnuOptionsClearDisks->setChecked(md && ZipMain->clearDisks());
    const int level = ZipMain->compressionLevel();
    mnuOptionsStore->setChecked(level == 0);
    mnuOptionsFastest->setChecked(level == 1);
    // Only levels 0, 1, 6 and 9 have items. Any other level leaves all four unchecked.
    mnuOptionsNormal->setChecked(level == 6);
    mnuOptionsBest->setChecked(level == 9);
}

void frmMain::mnuOptionsBest_Click() { ZipMain->setCompressionLevel(9); }
void frmMain::mnuOptionsNormal_Click() { ZipMain->setCompressionLevel(6); }
void frmMain::mnuOptionsFastest_Click() { ZipMain->setCompressionLevel(1); }
void frmMain::mnuOptionsStore_Click() { ZipMain->setCompressionLevel(0); }

// A checkable item has turned its mark over by the time it reports the click, so its mark now is
// the opposite of the one it showed.
void frmMain::mnuOptionsMultidiskMode_Click() { ZipMain->setMultidiskMode(mnuOptionsMultidiskMode->isChecked()); }
void frmMain::mnuOptionsClearDisks_Click() { ZipMain->setClearDisks(mnuOptionsClearDisks->isChecked()); }
void frmMain::mnuOptionsUseTempFile_Click() { ZipMain->setUseTempFile(mnuOptionsUseTempFile->isChecked()); }

void frmMain::Toolbar1_ButtonClick(const QString& key) {
    // Clicks that arrive while an operation runs are ignored. A key with no command does nothing.
    if (m_busy != 0) return;
    static const std::pair<const char*, void (frmMain::*)()> commands[] = {
        {"New", &frmMain::mnuFileNew_Click},     {"Open", &frmMain::mnuFileOpen_Click},       {"Close", &frmMain::mnuFileClose_Click},
        {"Add", &frmMain::mnuEditAdd_Click},     {"Delete", &frmMain::mnuEditDelete_Click},   {"Extract", &frmMain::mnuEditExtract_Click},
        {"Update", &frmMain::mnuEditUpdate_Click},
    };
    for (const auto& [name, command] : commands)
        if (key == QLatin1String(name)) return runCommand(command);
}

void frmMain::runCommand(void (frmMain::*command)()) {
    try {
        (this->*command)();
    } catch (const std::exception& e) {
        // The exception's text is read in the local 8-bit encoding and shown in a critical box.
        ui::MsgBox(QString::fromLocal8Bit(e.what()), ui::vbCritical);
    }
}

void frmMain::mnuFileNew_Click() {
    const QString path = SelectZipDialog(PurposeNew);
    if (path.isEmpty()) return;
    // An existing file of that name is removed first, so the new archive starts empty. Nothing is
    // written until entries are added.
    if (QFileInfo::exists(path) && !QFile::remove(path)) {
        ui::MsgBox(QStringLiteral("The drive specified is not accessible") + QStringLiteral("\n\n") +
                       QStringLiteral("The device is not ready"),
                   ui::vbCritical, QStringLiteral("Error"));
        return;
    }
    lstMain->clear();
    setStatus(QStringLiteral(" New Zip archive now open."));
    // A non-empty archive name is what every enable check treats as an open archive.
    ZipMain->setZipFilename(path);
    setWindowTitle(path + kOpenCaptionEnd);
    showCommandStates();
}

void frmMain::mnuFileOpen_Click() {
    const QString path = SelectZipDialog(PurposeOpen);
    if (path.isEmpty()) return;
    {
        const auto busy = busyScope();
        ZipMain->setZipFilename(path);
        setWindowTitle(path + kOpenCaptionEnd);
        ListArchive(QStringLiteral("Opening"));
    }
    // The opened archive's first entry is the chosen one, as a list shows it when it is filled,
    // so that Extract and Delete are offered at once.
    if (lstMain->topLevelItemCount() > 0 && lstMain->selectedItems().isEmpty()) {
        lstMain->setCurrentItem(lstMain->topLevelItem(0));
        lstMain->topLevelItem(0)->setSelected(true);
    }
    showCommandStates();
}

void frmMain::mnuFileClose_Click() {
    // An empty name closes the archive as far as the enable checks and later commands are
    // concerned.
    ZipMain->setZipFilename(QString());
    lstMain->clear();
    setStatus(QStringLiteral(" No Zip archive is currently open."));
    setWindowTitle(kClosedCaption);
    showCommandStates();
}

void frmMain::showCommandStates() {
    // The toolbar shows what the commands can do now, not what they could when a menu was last
    // opened: the Edit menu's states and the File menu's Close.
    mnuEdit_Click();
    mnuFile_Click();
}

void frmMain::mnuFileExit_Click() { close(); }

void frmMain::mnuHelpAbout_Click() {
    ui::MsgBox(kDesignCaption + QStringLiteral("\n\n") + QStringLiteral("Version ") +
                   QString::number(TALZIP_VERSION_MAJOR) + QLatin1Char('.') + QString::number(TALZIP_VERSION_MINOR),
               ui::vbInformation, kProgramTitle);
}

void frmMain::cmdAbort_Click() {
    if (m_askingAbort) return;
    // Only operations working through a temporary file may be aborted. Otherwise the user is told
    // so and nothing is asked.
    if (!ZipMain->useTempFile()) {
        ui::MsgBox(QStringLiteral("You cannot abort an operation when you are not using a temporary file."), ui::vbExclamation);
        return;
    }
    m_askingAbort = true;
    // The guard clears the flag whichever way the question ends.
    const auto asked = qScopeGuard([this] { m_askingAbort = false; });
    const ui::Answer answer = ui::MsgBox(QStringLiteral("Are you sure you want to abort the current operation?"),
                                         ui::vbYesNo + ui::vbQuestion, QStringLiteral("Abort"));
    // The operation may have ended while the question was up; there is nothing to stop then.
    if (answer == ui::Answer::Yes && m_busy != 0) ZipMain->setAbort(true);
}

// --- Listing and progress -------------------------------------------------------------------------

void frmMain::ListArchive(const QString& doing) {
    const auto busy = busyScope();
    // The totals are rebuilt from the Listing events that the list call raises, one event per
    // entry.
    ListedFiles = 0;
    ListedBytes = 0;
    ListedPacked = 0;
    lstMain->clear();
    // The list stays hidden while it fills, so it is not repainted once per row.
    lstMain->hide();
    SetProgress(0);
    ArchiveEntries = ZipMain->entryCount();
    // Only archives with more than 100 entries get a reading message and progress steps.
    if (ArchiveEntries > 100) setStatus(QStringLiteral("Reading ") + QString::number(ArchiveEntries) + QStringLiteral(" files..."));
    int r = 0;
    {
        m_filling = true;
        const auto filled = qScopeGuard([this] { m_filling = false; });
        r = archive::code(ZipMain->list());
    }
    SetProgress(0);
    // The rows are sorted once, after the fill, and only if Listing has marked the list as needing
    // it.
    if (m_sorted) sortList();
    lstMain->show();
    // Only positive result codes are reported as errors.
    if (r > 0) HandleError(r, doing);
    ShowArchiveTotals();
}

void frmMain::zipMain_Listing(const QString& FileName, qint64 size, qint64 PSize, const QString& FTime, int Ratio) {
    QString name = FileName;
    QString path;
    // Example: "docs/sub/a.txt" gives path "docs/sub" and name "a.txt". "docs/sub/" gives the name
    // kDirRow.
    const qsizetype slash = FileName.lastIndexOf(QLatin1Char('/'));
    if (slash >= 0) {
        path = FileName.left(slash);
        name = FileName.mid(slash + 1);
    }
    if (name.isEmpty()) name = kDirRow;

    auto* row = new ListRow;
    row->setText(ColName, name);
    // Date and time are taken as the first eight and the last five characters of the component's
    // time text.
    row->setText(ColDate, FTime.left(8));
    row->setText(ColTime, FTime.right(5));
    row->setText(ColSize, signedText(size).rightJustified(12, QLatin1Char(' ')));
    // The number kept behind each size text is what ListRow sorts on.
    row->setData(ColSize, Qt::UserRole, size);
    row->setText(ColPacked, signedText(PSize).rightJustified(12, QLatin1Char(' ')));
    row->setData(ColPacked, Qt::UserRole, PSize);
    row->setText(ColRatio, signedText(Ratio) + QLatin1Char('%'));
    row->setText(ColPath, path);
    row->setTextAlignment(ColSize, Qt::AlignRight | Qt::AlignVCenter);
    row->setTextAlignment(ColPacked, Qt::AlignRight | Qt::AlignVCenter);
    lstMain->addTopLevelItem(row);

    ListedPacked += PSize;
    ListedFiles += 1;
    ListedBytes += size;
    if (ArchiveEntries > 100) {
        // Example: 150 of 400 entries gives 37.5, which is rounded to 38 for the bar.
        const float share = float(ListedFiles) / float(ArchiveEntries) * 100.0f;
        SetProgress(int(std::nearbyint(share)));
    }
    // The list is sorted by its current key and order; while a listing fills it, once at the end.
    m_sorted = true;
    if (!m_filling) sortList();
    // The events are processed every 64 rows, so the window stays responsive during a long
    // listing.
    if (ListedFiles % 64 == 0) ui::DoEvents();
}

void frmMain::ShowArchiveTotals() {
    if (ListedBytes >= 1) {
        // Example: 300 packed from 1000 bytes keeps floor(30.0) = 30%, so the line shows 70%
        // saved.
        const qint64 kept = qint64(std::floor(double(ListedPacked) / double(ListedBytes) * 100.0));
        setStatus(QLatin1Char(' ') + QString::number(ListedFiles) + QStringLiteral(" files, ") + core::CalculateK(ListedBytes) +
                  QStringLiteral(", ") + QString::number(ListedPacked) + QStringLiteral(" bytes compressed, ") +
                  QString::number(100 - kept) + QLatin1Char('%'));
    } else if (ListedFiles != 0) {
        setStatus(QLatin1Char(' ') + QString::number(ListedFiles) + QStringLiteral(" files, 0K"));
    } else {
        setStatus(QStringLiteral("No files in this archive."));
    }
}

void frmMain::SetProgress(int value) { prbMain->setValue(qBound(0, value, 100)); }

void frmMain::sortList() {
    // m_sortOrder 0 sorts ascending, and any other value sorts descending.
    lstMain->sortItems(m_sortKey, m_sortOrder == 0 ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void frmMain::lstMain_ColumnClick(int column) {
    if (column < 0 || column >= lstMain->columnCount()) return;
    QTreeWidgetItem* headings = lstMain->headerItem();
    if (headings->data(ColName, Qt::UserRole).toString() == kInitialize) {
        // The first click marks its column " ^" and sorts ascending. There is no earlier mark to
        // remove.
        headings->setText(column, headings->text(column) + QStringLiteral(" ^"));
        m_sortKey = column;
        m_sortOrder = 0;
        headings->setData(ColName, Qt::UserRole, QString());
    } else {
        QString old = headings->text(m_sortKey);
        // Two characters come off the old key's heading, which are the " ^" or " v" added before.
        old.chop(2);
        headings->setText(m_sortKey, old);
        if (column == m_sortKey) {
            // A second click on the same column turns the order around. Example: Size ^ becomes
            // Size v, and the list sorts descending.
            m_sortOrder = 1 - m_sortOrder;
        } else {
            m_sortKey = column;
            m_sortOrder = 0;
        }
        headings->setText(column, headings->text(column) + (m_sortOrder == 1 ? QStringLiteral(" v") : QStringLiteral(" ^")));
    }
    m_sorted = true;
    sortList();
}

void frmMain::entryBegun(const QString& doing, const QString& FileName, qint64 size) {
    // The line ends in ",   0%)", whose last five characters zipMain_Status replaces with each new
    // figure.
    setEntryStatus(QLatin1Char(' ') + doing + QStringLiteral(" file: ") + FileName + QStringLiteral(" (") + core::CalculateK(size) +
                   QStringLiteral(",   0%)"));
}

void frmMain::zipMain_Adding(const QString& FileName, qint64 size) { entryBegun(QStringLiteral("Adding"), FileName, size); }
void frmMain::zipMain_Extracting(const QString& FileName, qint64 size) { entryBegun(QStringLiteral("Extracting"), FileName, size); }
void frmMain::zipMain_Testing(const QString& FileName, qint64 size) { entryBegun(QStringLiteral("Testing"), FileName, size); }
void frmMain::zipMain_Updating(const QString& FileName, qint64 size) { entryBegun(QStringLiteral("Updating"), FileName, size); }

void frmMain::zipMain_Deleting(const QString& FileName) { setEntryStatus(QStringLiteral(" Deleting file: ") + FileName); }

void frmMain::zipMain_Fixing(const QString& FileName) { setEntryStatus(QStringLiteral(" Repairing file: ") + FileName); }

void frmMain::zipMain_Status(int Completion) {
    // Only a line that shows a percentage has one to rewrite: the repair's line names the entry
    // alone, and losing its last five characters to the figure garbled it.
    const QString t = statusText();
    if (t.endsWith(QLatin1String("%)")))
        setStatus(t.left(qMax<qsizetype>(0, t.size() - 5)) + QString::number(Completion).rightJustified(3, QLatin1Char(' ')) +
              QStringLiteral("%)"));
    ui::DoEvents();
}

void frmMain::ZipMain_GlobalStatus(int CompletionBytes) {
    SetProgress(CompletionBytes);
    ui::DoEvents();
}

void frmMain::zipMain_Replace(const QString& Origname, int& Cmd) {
    const ui::Answer answer = ui::MsgBox(QStringLiteral("The file '") + Origname +
                                             QStringLiteral("' already exists. Do you want to replace this file?"),
                                         ui::vbYesNoCancel);
    if (answer == ui::Answer::Yes) Cmd = archive::replace::Overwrite;
    else if (answer == ui::Answer::No) Cmd = archive::replace::Keep;
    else ZipMain->setAbort(true);
}

void frmMain::zipMain_SkippingFile(const QString& FileName, int Reason) {
    QString text = QStringLiteral("Can't process '") + FileName + QStringLiteral("', ");
    if (Reason >= 0 && Reason < int(std::size(kSkipReasons))) text += QString::fromLatin1(kSkipReasons[Reason]);
    ui::MsgBox(text, ui::vbExclamation);
    // A skipped file resets the progress bar to zero.
    SetProgress(0);
}

// --- Whole archives -------------------------------------------------------------------------------

void frmMain::mnuFileTest_Click() {
    const QString path = SelectZipDialog(PurposeTest);
    if (path.isEmpty()) return;
    const auto busy = busyScope();
    ZipMain->setZipFilename(path);
    // The archive is the component's for this command only, whatever way the command ends.
    const auto closed = qScopeGuard([this] { ZipMain->setZipFilename(QString()); });
    setStatus(QStringLiteral(" Testing all files in ") + path + QStringLiteral("..."));
    const int r = archive::code(ZipMain->test());
    if (r == 0) {
        ui::MsgBox(QStringLiteral("All files in the archive are OK."), ui::vbInformation);
    } else if (r == archive::code(archive::Result::FilesSkipped)) {
        ui::MsgBox(QStringLiteral("All files tested in the archive are OK.") + QLatin1Char('\n') +
                       QStringLiteral("(Some files were skipped)"),
                   ui::vbInformation);
    } else {
        HandleError(r, QStringLiteral("testing"));
    }
    SetProgress(0);
    setStatus(QStringLiteral(" Finished testing files."));
}

void frmMain::mnuFileFixNormal_Click() { FixArchive(false); }
void frmMain::mnuFileFixAgressive_Click() { FixArchive(true); }

void frmMain::FixArchive(bool aggressive) {
    // Unlike Test, the busy period starts before the archive is asked for, so it also covers the
    // dialog.
    const auto busy = busyScope();
    const QString path = SelectZipDialog(PurposeFix);
    if (!path.isEmpty()) {
        ZipMain->setZipFilename(path);
        const auto closed = qScopeGuard([this] { ZipMain->setZipFilename(QString()); });
        setStatus(QStringLiteral(" Repairing Zip archive..."));
        const int r = archive::code(ZipMain->fix(aggressive));
        if (r == 0) ui::MsgBox(QStringLiteral("The specified Zip file has been fixed."), ui::vbInformation);
        else if (r == archive::code(archive::Result::ArchiveCorrupted))
            ui::MsgBox(QStringLiteral("The specified Zip file is too corrupted to be fixed."), ui::vbCritical);
        else HandleError(r, QStringLiteral("fixing"));
        // The repaired archive replaced the original, which the user may want back.
        if (const QString kept = ZipMain->keptOriginal(); !kept.isEmpty())
            ui::MsgBox(QStringLiteral("The archive as it was before the fix is kept as ") + kept + QLatin1Char('.'),
                       ui::vbInformation);
        SetProgress(0);
        setStatus(QStringLiteral(" Finished fixing files."));
    }
}

void frmMain::mnuFileDelete_Click() {
    const QString path = SelectZipDialog(PurposeDelete);
    if (path.isEmpty()) return;
    if (ui::MsgBox(QStringLiteral("Are you sure you want to delete ") + path + QLatin1Char('?'), ui::vbYesNo + ui::vbQuestion) !=
        ui::Answer::Yes)
        return;
    // If the chosen path is not a file by the time the user confirms, the command ends without a
    // message.
    if (!QFileInfo(path).isFile()) return;
    QFile file(path);
    if (!file.remove())
        ui::MsgBox(QStringLiteral("Could not delete ") + path + QLatin1Char('.') + QStringLiteral("\n\n") + file.errorString(),
                   ui::vbCritical);
}

void frmMain::mnuEditUpdateZipDate_Click() {
    const auto busy = busyScope();
    setStatus(QStringLiteral(" Updating the Zip date..."));
    const int r = archive::code(ZipMain->updateZipDate());
    if (r != 0) HandleError(r, QStringLiteral("updating zip date"));
    else ui::MsgBox(QStringLiteral("Zip date has been updated."), ui::vbInformation);
    // The totals replace the "Updating" text on the status line.
    ShowArchiveTotals();
}

// --- Entries --------------------------------------------------------------------------------------

void frmMain::AddOrUpdate(bool update) {
    const QString selection = SelectFilesDialog(update ? QStringLiteral("Update files") : QStringLiteral("Add files"));
    if (selection.isEmpty()) return;
    const auto busy = busyScope();
    // Each operation works on its own files alone.
    ZipMain->setFilesToProcess(QString());
    const qint64 count = CountSelectedFiles(selection);
    for (qint64 n = 1; n <= count; ++n) {
        // Empty results, such as an empty name between two NULs, are skipped and not passed to the
        // component.
        const QString file = GetSelectedFile(selection, n);
        if (!file.isEmpty()) ZipMain->addFileToProcess(file);
    }
    setStatus((update ? QStringLiteral(" Preparing to update ") : QStringLiteral(" Preparing to add ")) + QString::number(count) +
              QStringLiteral(" files..."));
    const int r = archive::code(ZipMain->add(update ? archive::AddMode::Update : archive::AddMode::Add));
    // Update reports only positive codes, while Add reports any code other than zero.
    if (update ? r > 0 : r != 0) HandleError(r, update ? QStringLiteral("updating") : QStringLiteral("adding"));
    if (!update && r == 0 && ZipMain->multidiskMode())
        ui::MsgBox(QStringLiteral("Add operation completed. You can test the archive by closing it first and then selecting "
                                  "the test option from the File menu."),
                   ui::vbOKOnly);
    SetProgress(0);
    setStatus(update ? QStringLiteral(" Finished updating files, updating list...")
                     : QStringLiteral(" Finished adding files, updating list."));
    // After an abort the list is not read again, and the totals of the old listing are shown.
    if (r != archive::code(archive::Result::Aborted)) ListArchive(QStringLiteral("listing"));
    ShowArchiveTotals();
}

void frmMain::mnuEditAdd_Click() { AddOrUpdate(false); }
void frmMain::mnuEditUpdate_Click() { AddOrUpdate(true); }

void frmMain::mnuEditDelete_Click() {
    const auto busy = busyScope();
    ProcessSelectedFiles(0);
}

void frmMain::mnuEditExtract_Click() {
    // The dialog stores the chosen folder as the component's target. Extraction starts only if the
    // dialog was left with Select.
    ExtractDialog dialog(*ZipMain, this);
    dialog.exec();
    if (dialog.ExtractCancelled) return;
    const auto busy = busyScope();
    ProcessSelectedFiles(1);
}

void frmMain::mnuEditSelectAll_Click() {
    // The list is hidden while every row is selected, so it is repainted once rather than once per
    // row.
    lstMain->hide();
    for (int i = 0; i < lstMain->topLevelItemCount(); ++i) lstMain->topLevelItem(i)->setSelected(true);
    lstMain->show();
}

void frmMain::ProcessSelectedFiles(int action) {
    // With no selected row the component is given no work, and the list stays as it is.
    if (!IsItemSelected()) return;
    // Each operation works on its own entries alone.
    ZipMain->setFilesToProcess(QString());
    qint64 count = 0;
    for (int i = 0; i < lstMain->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = lstMain->topLevelItem(i);
        if (!row->isSelected()) continue;
        ++count;
        QString name = row->text(ColName);
        if (name == kDirRow) name.clear();
        const QString path = row->text(ColPath);
        // An entry's stored name is rebuilt from its Path and Name columns. Example: a "<dir>" row
        // with path "docs/sub" becomes "docs/sub/".
        ZipMain->addFileToProcess(path.isEmpty() ? name : path + QLatin1Char('/') + name);
    }
    QString doing;
    int r = 0;
    {
        const auto busy = busyScope();
        // Action 0 deletes the selected entries. Any other value extracts them.
        if (action == 0) {
            setStatus(QStringLiteral(" Deleting ") + signedText(count) + QStringLiteral(" selected files..."));
            r = archive::code(ZipMain->deleteFiles());
            doing = QStringLiteral("deleting");
        } else {
            setStatus(QStringLiteral(" Extracting ") + signedText(count) + QStringLiteral(" selected files..."));
            r = archive::code(ZipMain->extract(0));
            doing = QStringLiteral("extracting");
        }
    }
    if (r > 0) HandleError(r, doing);
    SetProgress(0);
    setStatus(QStringLiteral(" Finished ") + doing + QStringLiteral(" files, updating list..."));
    // The list is read again after either action, so it shows the archive as it now is.
    ListArchive(QStringLiteral("listing"));
    ShowArchiveTotals();
}

}  // namespace talzip
