// Tallyshift, the migration aid, open on a fresh version-2 set with a version-1 folder chosen.

#include "../Scene.h"
#include "Migrate/frmMigrate.h"

#include <QApplication>
#include <QDir>

namespace {

QWidget* tallyshiftReady(screenshots::Stage& stage) {
    QApplication::setApplicationName(QStringLiteral("Tallyshift"));
    const QString old = stage.workFolder() + QStringLiteral("Tallos16");
    QDir().mkpath(old);
    auto& window = stage.keep(std::make_unique<migrate::frmMigrate>());
    window.setOldFolder(old);
    window.show();
    return &window;
}

const bool added = screenshots::addScene(QStringLiteral("tallyshift.png"),
                                         QStringLiteral("Tallyshift, the migration aid, ready to migrate"),
                                         tallyshiftReady);

}  // namespace
