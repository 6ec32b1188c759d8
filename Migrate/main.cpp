// Tallyshift, the migration aid: copies a version-1 installation into version-2 databases.

#include "Migrate/frmMigrate.h"
#include "core/Application.h"
#include "ui/Program.h"

int main(int argc, char** argv) {
    if (!ui::displayAvailable(QStringLiteral("Tallyshift"))) return 1;
    core::Application app(argc, argv, QStringLiteral("Tallyshift"));
    ui::closeWindowsOnTerminate();
    migrate::frmMigrate w;
    w.show();
    return app.run();
}
