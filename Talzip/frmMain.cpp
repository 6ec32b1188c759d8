#include "Talzip/frmMain.h"

namespace talzip {

frmMain::frmMain(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Talzip File Backup/Restore Compression Utility"));
}

}  // namespace talzip
