// The backup window after a backup of the data folder into the scratch folder.

#include "../Scene.h"
#include "core/Autoback.h"
#include "core/TallosMod.h"

#include <QApplication>
#include <QPushButton>

namespace {

// The backup window is built without the main window; the module is given only the stage's data
// folder.
QWidget* backupWindow(screenshots::Stage& stage) {
    QApplication::setApplicationName(QStringLiteral("TallosII"));
    auto& mod = stage.keep(std::make_unique<core::TallosMod>());
    mod.Data_folder = stage.dataFolder();
    auto& window = stage.keep(std::make_unique<core::Autoback>(mod));
    window.show();
    // The scratch folder becomes the backup target. If the window refuses it, the scene returns
    // null and run reports that no window was made.
    if (!window.setFolderPath(stage.workFolder())) return nullptr;
    // The backup is started by clicking cmdBackup, so the picture shows the window after the
    // backup.
    window.findChild<QPushButton*>(QStringLiteral("cmdBackup"))->click();
    return &window;
}

const bool added = screenshots::addScene(QStringLiteral("backup.png"),
                                         QStringLiteral("The backup window after backing up the data folder"), backupWindow);

}  // namespace
