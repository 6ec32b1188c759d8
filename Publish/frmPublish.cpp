#include "Publish/frmPublish.h"

namespace publish {

frmPublish::frmPublish(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("frmPublish"));
    setWindowTitle(QStringLiteral("Tallyhold Published Index Viewer"));
}

}  // namespace publish
