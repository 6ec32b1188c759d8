#pragma once
// The main window of the published-index viewer.

#include <QMainWindow>

namespace publish {

class frmPublish : public QMainWindow {
    Q_OBJECT
public:
    explicit frmPublish(QWidget* parent = nullptr);
};

}  // namespace publish
