#include "core/Autoback.h"

#include "core/BackupRestore.h"
#include "core/TallosMod.h"
#include "ui/Dialogs.h"
#include "ui/Twips.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

namespace core {

Autoback::Autoback(TallosMod& mod, QWidget* parent)
    : BackupWindow(mod, QStringLiteral("Autoback"), QStringLiteral("Auto Backup of Tallyhold Databases and Layout Files"), parent) {
    buildControls();
    startWindow();
}

void Autoback::buildControls() {
    buildSharedControls(2835);
    ui::make<QLabel>(this, "Label1", {3240, 120, 2775, 255}, QStringLiteral("Backup to:"));
    Check1 = ui::make<QCheckBox>(this, "Check1", {3240, 1320, 2775, 255}, QStringLiteral("Overwrite existing backup."));
    auto* note = ui::make<QLabel>(this, "Label2", {3240, 1680, 2775, 855},
                                  QStringLiteral("This option will clear floppy disks first. Note multi disk mode is on."));
    note->setWordWrap(true);
    cmdBackup = ui::make<QPushButton>(this, "cmdBackup", {3240, 3000, 1215, 375}, QStringLiteral("&Backup"));
    connect(Check1, &QCheckBox::toggled, this, [this] { Check1_Click(); });
    connect(cmdBackup, &QPushButton::clicked, this, [this] { cmdBackup_Click(); });
}

void Autoback::Set_filename() {
    zip().setZipFilename(archivePath());
    setArchiveLabel(archivePath());
}

void Autoback::Check1_Click() { zip().setClearDisks(Check1->isChecked()); }

void Autoback::cmdBackup_Click() {
    if (!zip().clearDisks() && QFileInfo::exists(zip().zipFilename())) {
        ui::MsgBox(QStringLiteral("Backup file already exists, please check the clear disk first option") + QStringLiteral("\r\n") +
                   QStringLiteral("or select a new destination/disk."));
        return;
    }
    int result = 0;
    {
        Running running(*this);
        zip().setMultidiskMode(true);
        zip().setFilesToProcess(QString());
        for (const QString& path : backupFileList(m_mod.Data_folder, m_mod.Master_db_name)) zip().addFileToProcess(path);
        result = archive::code(zip().add(archive::AddMode::Add));
    }
    HandleError(result);
    setPanel(1, QStringLiteral("Finished."));
    setPanel(2, QStringLiteral("0K"));
}

bool showAutoback(TallosMod& mod, QWidget* parent) {
    Autoback window(mod, parent);
    return showWithMasterClosed(mod, window);
}

}  // namespace core
