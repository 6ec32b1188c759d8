#include "Migrate/frmMigrate.h"

namespace migrate {

frmMigrate::frmMigrate(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmMigrate"));
    setWindowTitle(QStringLiteral("Tallyhold Database Migration Utility"));
}

}  // namespace migrate
