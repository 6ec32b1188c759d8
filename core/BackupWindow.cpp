/*
 * Provides the dialog base shared by the backup and restore windows. It lays out a drive list, a
 * folder tree, the archive label, an Abort button and a three-panel status bar. It also owns the
 * zip component and forwards that component's events to its own virtual handlers. A subclass calls
 * buildSharedControls, adds its own controls, then calls startWindow, which widens the window to
 * fit its title and moves the tree to the current directory. Every folder change goes through
 * Dir1_Change to the subclass's folderChanged and Set_filename. showWithMasterClosed runs such a
 * dialog with the master database closed and reopens it afterwards.
 */
#include "core/BackupWindow.h"

#include "core/ErrorText.h"
#include "core/FolderChooser.h"
#include "core/Messages.h"
#include "core/TallosMod.h"
#include "core/ZipShared.h"
#include "ui/Dialogs.h"
#include "ui/PathLabel.h"
#include "ui/Pointer.h"
#include "ui/Twips.h"
#include "zip/ZipEvents.h"
#include "zip/ZipTexts.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QTreeView>

namespace core {

// Callback adapter handed to the zip component: each override forwards to the window's matching
// on... handler, so subclasses change behaviour by overriding those handlers. The string that
// Newdisk receives is not passed on.
class BackupWindow::Events final : public archive::ZipEvents {
public:
    explicit Events(BackupWindow& w) : m_w(w) {}
    void Adding(const QString& FileName, qint64 size) override { m_w.onAdding(FileName, size); }
    void Extracting(const QString& FileName, qint64 size) override { m_w.onExtracting(FileName, size); }
    void Status(int Completion) override { m_w.onStatus(Completion); }
    void Newdisk(int DiskNumber, QString&) override { m_w.onNewdisk(DiskNumber); }
    void SkippingFile(const QString& FileName, int Reason) override { m_w.onSkippingFile(FileName, Reason); }

private:
    BackupWindow& m_w;
};

// Abort is enabled for exactly the lifetime of a Running object; the destructor disables it on
// every exit path, exceptions included, and the Hourglass member lasts just as long.
BackupWindow::Running::Running(BackupWindow& w) : m_w(w) { m_w.cmdAbort->setEnabled(true); }
BackupWindow::Running::~Running() { m_w.cmdAbort->setEnabled(false); }

BackupWindow::BackupWindow(TallosMod& mod, const QString& objectName, const QString& caption, QWidget* parent)
    : QDialog(parent), m_mod(mod), m_zip(std::make_unique<archive::ZipComponent>()), m_events(std::make_unique<Events>(*this)) {
    setObjectName(objectName);
    setWindowTitle(caption);
    setModal(true);
    // The component keeps only this raw pointer; the destructor clears it before the members are
    // destroyed, so no callback reaches a window that is being torn down.
    m_zip->setEvents(m_events.get());
    // Form_Initialize: the clear-disks option off; nothing is added to an archive that exists.
    m_zip->setClearDisks(false);
    m_zip->setUseTempFile(true);
}

BackupWindow::~BackupWindow() { m_zip->setEvents(nullptr); }

// Positions are in twips, like the fixed size set below; treeHeightTwips lets each window choose
// how tall its folder tree is.
void BackupWindow::buildSharedControls(int treeHeightTwips) {
    Drive1 = ui::make<QComboBox>(this, "Drive1", {120, 120, 2895, 315});
    Dir1 = ui::make<QTreeView>(this, "Dir1", {120, 540, 2895, treeHeightTwips});
    m_folders = makeFolderModel(this);
    Dir1->setModel(m_folders);
    Dir1->setHeaderHidden(true);
    // Only the first column of the folder model stays visible in the tree.
    for (int c = 1; c < m_folders->columnCount(); ++c) Dir1->hideColumn(c);
    fillMountedDrives(*Drive1);
    // The archive's path, cut in the middle where it is too long: its end tells archives apart.
    lblFilename = ui::make<ui::PathLabel>(this, "lblFilename", {3240, 420, 2775, 735});
    lblFilename->setFrameStyle(QFrame::Box | QFrame::Plain);
    lblFilename->setWordWrap(true);
    lblFilename->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    cmdAbort = ui::make<QPushButton>(this, "cmdAbort", {4800, 3000, 1215, 375}, QStringLiteral("&Abort"));
    cmdAbort->setEnabled(false);
    cmdAbort->setAutoDefault(false);

    auto* bar = ui::make<QFrame>(this, "StatusBar1", {0, 3540, 6135, 315});
    bar->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(2, 0, 2, 0);
    // Panel 1 gets four times the stretch of panels 2 and 3; setPanel counts from 1, so Panel[0]
    // is panel 1.
    for (int i = 0; i < 3; ++i) {
        Panel[size_t(i)] = new QLabel(bar);
        Panel[size_t(i)]->setObjectName(QStringLiteral("Panel(%1)").arg(i + 1));
        Panel[size_t(i)]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        layout->addWidget(Panel[size_t(i)], i == 0 ? 4 : 1);
    }
    // 3855 twips is the status bar's top at 3540 plus its 315 height.
    setFixedSize(ui::twipsToPixels(6135), ui::twipsToPixels(3855));

    // The connections are made after fillMountedDrives, so filling the list raises no
    // Drive1_Change.
    connect(Drive1, &QComboBox::currentIndexChanged, this, [this] { Drive1_Change(); });
    connect(Dir1->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { Dir1_Change(); });
    connect(cmdAbort, &QPushButton::clicked, this, [this] { cmdAbort_Click(); });
}

void BackupWindow::startWindow() {
    widenToTitle();
    // The folder list starts at the current directory.
    setFolderPath(QDir::currentPath());
    Set_filename();
}

void BackupWindow::widenToTitle() {
    // The whole title shows: the drive and folder column takes the extra width, the column of the
    // archive's name and the buttons moves right with it.
    const int extra = ui::widthForTitle(windowTitle()) - width();
    // A title that already fits leaves the layout alone; the window is never made narrower.
    if (extra <= 0) return;
    const int rightColumn = ui::twipsToPixels(3240);
    // Controls left of 3240 twips (Drive1, Dir1) and the status bar grow by extra; the rest shift
    // right. Example: a title needing 40 more pixels widens Dir1 by 40 and moves cmdAbort 40
    // pixels right.
    for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (w->objectName() == QLatin1String("StatusBar1") || w->x() < rightColumn) w->resize(w->width() + extra, w->height());
        else w->move(w->x() + extra, w->y());
    }
    setFixedSize(width() + extra, height());
}

QString BackupWindow::folderPath() const { return shownFolder(*Dir1, *m_folders); }

bool BackupWindow::setFolderPath(const QString& folder) {
    // A path that is not a directory changes nothing, not even the drive list.
    if (!QFileInfo(folder).isDir()) return false;
    {
        // Drive1_Change calls back into this method, so without the blocker, setting the index
        // would start it again.
        const QSignalBlocker quiet(Drive1);
        m_drive = driveIndexOf(*Drive1, folder);
        Drive1->setCurrentIndex(m_drive);
    }
    const QModelIndex before = Dir1->currentIndex();
    // When the tree cannot show the folder, Drive1 and m_drive stay on the new drive.
    if (!showFolder(*Dir1, *m_folders, folder)) return false;
    // Choosing the folder it is already on raises no change; the archive path is set all the same.
    if (Dir1->currentIndex() == before) Dir1_Change();
    return true;
}

QString BackupWindow::archivePath() const {
    const QString folder = folderPath();
    // A root such as "D:/" already ends in a slash, giving "D:/Tybackup.zip"; "/home/x" gives
    // "/home/x/Tybackup.zip".
    return folder.endsWith(QLatin1Char('/')) ? folder + QStringLiteral("Tybackup.zip") : folder + QStringLiteral("/Tybackup.zip");
}

QString BackupWindow::archiveLabel() const { return lblFilename->path(); }
void BackupWindow::setArchiveLabel(const QString& text) { lblFilename->setPath(text); }
// panel counts from 1 and is not checked; only 1 to 3 are valid.
void BackupWindow::setPanel(int panel, const QString& text) { Panel[size_t(panel - 1)]->setText(text); }

// folderChanged runs before Set_filename, so the subclass has seen the new folder before the label
// is built from it.
void BackupWindow::Dir1_Change() {
    folderChanged();
    Set_filename();
    ui::DoEvents();
    setPanel(1, QStringLiteral("Ready."));
    update();
}

// Loops until the drive's root is shown or the user gives up. A missing disk asks for one and
// retries on OK. Any other error shows a box and closes the dialog with reject. The hourglass is
// scoped so that it is gone before either box appears.
void BackupWindow::Drive1_Change() {
    const QString root = Drive1->currentData().toString();
    for (;;) {
        DriveProblem problem;
        {
            ui::Hourglass busy;
            problem = driveProblem(root);
            // A drive that opened but whose root the folder list cannot show is not there either.
            if (problem.number == 0) {
                if (setFolderPath(root)) return;
                // The error is treated as a missing disk, so the user is asked to insert one
                // instead of seeing a device error.
                problem.number = errDeviceUnavailable;
            }
        }
        if (problem.number != errDeviceUnavailable) {
            Show_error_box(ErrorInfo{problem.number, standardErrorText(problem.number) + QStringLiteral("\r\n") + root +
                                                        QStringLiteral(": ") + problem.reason,
                                     QStringLiteral("Drive1")},
                           QStringLiteral("Device Error"));
            reject();
            return;
        }
        if (ui::MsgBox(QStringLiteral("Please put a disk into the drive."), ui::vbOKCancel,
                       QStringLiteral("No Disk in Drive")) != ui::Answer::OK) {
            reject();
            return;
        }
    }
}

void BackupWindow::showFailure(const ErrorInfo& error, const QString& reason) {
    ErrorInfo shown = error;
    // The reason goes on its own line under the error's text.
    if (!reason.isEmpty()) shown.description += QStringLiteral("\r\n") + reason;
    Show_error_box(shown, QStringLiteral("The following error has occurred"));
}

void BackupWindow::showFailure(const QString& reason) {
    showFailure(ErrorInfo{errPathFileAccess, standardErrorText(errPathFileAccess), objectName()}, reason);
}

void BackupWindow::cmdAbort_Click() {
    // The message box runs its own event loop, so a second click could re-enter this method; the
    // flag ignores that click, and the scope guard clears the flag however the box returns.
    if (m_askingAbort) return;
    m_askingAbort = true;
    const auto asked = qScopeGuard([this] { m_askingAbort = false; });
    const ui::Answer answer = ui::MsgBox(QStringLiteral("Are your sure?"), ui::vbYesNo + ui::vbInformation + ui::vbDefaultButton2,
                                         QStringLiteral("ABORT BACKUP"));
    // This only sets the component's abort flag; nothing else is stopped here.
    if (answer == ui::Answer::Yes) m_zip->setAbort(true);
}

void BackupWindow::HandleError(int code) {
    core::HandleError(code, doingWhat(), archive::MessageStyle::MainProgram, m_zip->multidiskMode());
}

bool BackupWindow::succeeded(int code) const {
    return !archive::resultMessage(code, doingWhat(), archive::MessageStyle::MainProgram, m_zip->multidiskMode());
}

void BackupWindow::showOutcome(bool finished) {
    setPanel(1, finished ? QStringLiteral("Finished.") : QStringLiteral("Ready."));
    // Panel 2 returns to 0K, while panel 3 keeps the last percentage.
    setPanel(2, QStringLiteral("0K"));
}

void BackupWindow::onAdding(const QString& FileName, qint64 size) {
    setPanel(1, QStringLiteral("Adding File ") + FileName);
    setPanel(2, CalculateK(size));
    // DoEvents lets pending clicks, Abort among them, be handled while the operation runs.
    ui::DoEvents();
}

void BackupWindow::onExtracting(const QString& FileName, qint64 size) {
    setPanel(1, QStringLiteral("Extracting File ") + FileName);
    setPanel(2, CalculateK(size));
    ui::DoEvents();
}

void BackupWindow::onStatus(int Completion) {
    setPanel(3, QString::number(Completion) + QLatin1Char('%'));
    ui::DoEvents();
}

void BackupWindow::onNewdisk(int DiskNumber) { zipMain_Newdisk(*m_zip, DiskNumber); }

// Skipped files are ignored unless a subclass overrides this.
void BackupWindow::onSkippingFile(const QString&, int) {}

bool showWithMasterClosed(TallosMod& mod, QDialog& window) {
    // Close_master runs before exec, so the dialog runs with the master database closed. If
    // reopening fails, the settings and date delimiter are not loaded.
    mod.Close_master();
    window.exec();
    if (!mod.Open_master()) {
        ui::MsgBox(QStringLiteral("unable to open Ruravar database"), ui::vbCritical, QStringLiteral("Unale to continue"));
        return false;
    }
    mod.Open_settings();
    mod.Default_date_delimiter();
    return true;
}

}  // namespace core
