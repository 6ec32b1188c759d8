// The restore window on a folder that holds a backup of the data folder.

#include "../Scene.h"
#include "core/Autoback.h"
#include "core/Autorestore.h"
#include "core/TallosMod.h"

#include <QApplication>
#include <QPushButton>

namespace {

QWidget* restoreWindow(screenshots::Stage& stage) {
    QApplication::setApplicationName(QStringLiteral("TallosII"));
    auto& mod = stage.keep(std::make_unique<core::TallosMod>());
    mod.Data_folder = stage.dataFolder();
    {
        core::Autoback backup(mod);
        if (!backup.setFolderPath(stage.workFolder())) return nullptr;
        backup.findChild<QPushButton*>(QStringLiteral("cmdBackup"))->click();
    }
    auto& window = stage.keep(std::make_unique<core::Autorestore>(mod));
    window.show();
    if (!window.setFolderPath(stage.workFolder())) return nullptr;
    return &window;
}

const bool added = screenshots::addScene(QStringLiteral("restore.png"),
                                         QStringLiteral("The restore window on a folder holding a backup"), restoreWindow);

}  // namespace
