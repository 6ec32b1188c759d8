/*
 * Lets the user pick the folder that archive entries are extracted into, and hands it to the zip
 * component. A drive list, a folder tree over a folder model, and a text box work together: moving
 * the tree rewrites the text, and choosing a drive moves the tree to that drive's root or, if it
 * cannot be read, puts the list back. Form_Load starts from the component's remembered target
 * folder, or else the current folder. Select checks the text and sets the component's target,
 * while every other way out leaves ExtractCancelled true.
 */
#include "Talzip/ExtractDialog.h"

#include "core/Files.h"
#include "core/FolderChooser.h"
#include "ui/Dialogs.h"
#include "ui/Twips.h"
#include "zip/ZipComponent.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeView>

namespace talzip {

namespace {

// The dialog's fixed client size in twips, converted to pixels in buildControls.
constexpr int kClientWidth = 5535;
constexpr int kClientHeight = 4260;

QString withSlash(const QString& folder) { return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'); }

}  // namespace

// The controls must exist before connectEvents, because the tree's selection model only exists
// once the model is set. Form_Load runs after the connections, so its tree moves already reach the
// handlers.
ExtractDialog::ExtractDialog(archive::ZipComponent& zip, QWidget* parent) : QDialog(parent), m_zip(zip) {
    setObjectName(QStringLiteral("ExtractDialog"));
    setWindowTitle(QStringLiteral("Extract archive"));
    setModal(true);
    buildControls();
    connectEvents();
    Form_Load();
}

void ExtractDialog::buildControls() {
    setFixedSize(ui::twipsToPixels(kClientWidth), ui::twipsToPixels(kClientHeight));
    lbl[0] = ui::make<QLabel>(this, "lbl(0)", {120, 165, 1335, 255}, QStringLiteral("Drives:"));
    drvExtract = ui::make<QComboBox>(this, "drvExtract", {1500, 120, 3900, 315});
    lbl[1] = ui::make<QLabel>(this, "lbl(1)", {120, 600, 1335, 255}, QStringLiteral("Directories:"));
    dirExtract = ui::make<QTreeView>(this, "dirExtract", {1500, 600, 3900, 2280});
    lbl[2] = ui::make<QLabel>(this, "lbl(2)", {120, 3045, 1335, 255}, QStringLiteral("Extract files to:"));
    txtExtract = ui::make<QLineEdit>(this, "txtExtract", {1500, 3000, 3900, 315});
    cmdSelect = ui::make<QPushButton>(this, "cmdSelect", {1500, 3555, 1215, 375}, QStringLiteral("Select"));
    cmdCancel = ui::make<QPushButton>(this, "cmdCancel", {2880, 3555, 1215, 375}, QStringLiteral("Cancel"));
    cmdSelect->setDefault(true);
    cmdSelect->setAutoDefault(true);
    cmdCancel->setAutoDefault(false);

    m_folders = core::makeFolderModel(this);
    dirExtract->setModel(m_folders);
    dirExtract->setHeaderHidden(true);
    // Only the name column of the folder model is kept; the other columns are hidden.
    for (int c = 1; c < m_folders->columnCount(); ++c) dirExtract->hideColumn(c);
    fillDrives();
}

void ExtractDialog::connectEvents() {
    connect(drvExtract, &QComboBox::currentIndexChanged, this, [this] { drvExtract_Change(); });
    connect(dirExtract->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { dirExtract_Change(); });
    connect(cmdSelect, &QPushButton::clicked, this, [this] { cmdSelect_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

void ExtractDialog::fillDrives() { core::fillMountedDrives(*drvExtract); }

int ExtractDialog::driveOf(const QString& path) const { return core::driveIndexOf(*drvExtract, path); }

void ExtractDialog::showDrive(int index) {
    // Blocking the list's signals keeps drvExtract_Change from running, so only the list changes
    // and the tree stays where it is.
    const QSignalBlocker quiet(drvExtract);
    drvExtract->setCurrentIndex(index);
    m_drive = index;
}

QString ExtractDialog::folderPath() const { return core::shownFolder(*dirExtract, *m_folders); }

bool ExtractDialog::setFolderPath(const QString& folder) { return core::showFolder(*dirExtract, *m_folders, folder); }

// The tree is first placed on the current folder, so it has a valid position even if the
// remembered target cannot be shown.
void ExtractDialog::Form_Load() {
    // The folder tree starts on the current folder, as the folder list did.
    setFolderPath(QDir::currentPath());
    const QString target = m_zip.targetFolder();
    if (!target.isEmpty()) {
        // The remembered folder stays in the text box even when the tree cannot show it any more.
        setFolderPath(target);
        // The text is set after the tree moves, so it ends up holding the target exactly as
        // remembered, whatever the tree's move wrote there.
        txtExtract->setText(target);
        showDrive(driveOf(target));
    } else {
        txtExtract->setText(folderPath());
        showDrive(driveOf(folderPath()));
    }
}

void ExtractDialog::dirExtract_Change() { txtExtract->setText(folderPath()); }

void ExtractDialog::drvExtract_Change() {
    // Each drive entry carries its root path as item data.
    const QString root = drvExtract->currentData().toString();
    const QDir dir(root);
    if (dir.exists() && dir.isReadable() && setFolderPath(root)) {
        m_drive = drvExtract->currentIndex();
        return;
    }
    ui::MsgBox(withSlash(root) + QStringLiteral(" is not accessible") + QStringLiteral("\n\n") +
                   QStringLiteral("The device is not ready"),
               ui::vbCritical, QStringLiteral("Error"));
    // After the error, the list goes back to the drive that holds the folder the tree still shows.
    // When no entry holds that folder, it goes back to the last drive that was accepted.
    const int back = driveOf(folderPath());
    showDrive(back >= 0 ? back : m_drive);
}

void ExtractDialog::cmdSelect_Click() {
    const QString folder = txtExtract->text().trimmed();
    if (folder.isEmpty()) {
        // An empty target would extract into whatever the current folder happens to be.
        ui::MsgBox(QStringLiteral("Please enter the folder to extract the files to."), ui::vbExclamation);
        txtExtract->setFocus();
        return;
    }
    // The data folder of a running Tallyhold would have its open databases written over: asked
    // first, and No leaves the dialog open for another folder.
    if (isDataFolder(folder) &&
        ui::MsgBox(QStringLiteral("%1 is a Tallyhold data folder. Extracting into it writes over its databases, which "
                                  "Tallyhold may have open.\r\n\r\nClose Tallyhold first, or choose another folder. "
                                  "Extract into this folder all the same?")
                       .arg(QDir::toNativeSeparators(folder)),
                   ui::vbYesNo + ui::vbExclamation + ui::vbDefaultButton2, QStringLiteral("Extract archive")) != ui::Answer::Yes) {
        txtExtract->setFocus();
        return;
    }
    // The chosen folder reaches the component only here. Cancel and the close box leave its
    // earlier target as it was.
    m_zip.setTargetFolder(folder);
    ExtractCancelled = false;
    accept();
}

bool isDataFolder(const QString& folder) {
    // The folder is given its closing slash before the lookup, as in the other folder lookups.
    return QFileInfo(core::findFile(core::withSlash(folder), QStringLiteral("Ruravar.mdb"))).isFile();
}

void ExtractDialog::cmdCancel_Click() {
    ExtractCancelled = true;
    // The base class's reject is called directly, because the override below routes back here and
    // would otherwise recurse.
    QDialog::reject();
}

void ExtractDialog::reject() { cmdCancel_Click(); }

}  // namespace talzip
