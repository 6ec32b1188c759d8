#pragma once
// The one window of the migration aid.

#include <QWidget>

namespace migrate {

class frmMigrate : public QWidget {
    Q_OBJECT
public:
    explicit frmMigrate(QWidget* parent = nullptr);
};

}  // namespace migrate
