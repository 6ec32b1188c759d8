// Talzip, the archive tool: creates, tests, repairs and extracts zip archives.

#include "Talzip/frmMain.h"
#include "core/Application.h"
#include "ui/Program.h"

int main(int argc, char** argv) {
    if (!ui::displayAvailable(QStringLiteral("Talzip"))) return 1;
    core::Application app(argc, argv, QStringLiteral("Talzip"));
    ui::closeWindowsOnTerminate();
    talzip::useDesignFonts();
    talzip::frmMain w;
    w.show();
    return app.run();
}
