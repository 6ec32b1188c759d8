// Talzip, the archive tool: creates, tests, repairs and extracts zip archives.

#include "Talzip/frmMain.h"
#include "ui/Program.h"

#include <QApplication>

int main(int argc, char** argv) {
    if (!ui::displayAvailable(QStringLiteral("Talzip"))) return 1;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Talzip"));
    ui::closeWindowsOnTerminate();
    talzip::useDesignFonts();
    talzip::frmMain w;
    w.show();
    return QApplication::exec();
}
