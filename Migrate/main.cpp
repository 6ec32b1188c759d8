// Tallyshift, the migration aid: copies a version-1 installation into version-2 databases.

#include "Migrate/frmMigrate.h"
#include "ui/Program.h"

#include <QApplication>

int main(int argc, char** argv) {
    if (!ui::displayAvailable(QStringLiteral("Tallyshift"))) return 1;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tallyshift"));
    ui::closeWindowsOnTerminate();
    migrate::frmMigrate w;
    w.show();
    return QApplication::exec();
}
