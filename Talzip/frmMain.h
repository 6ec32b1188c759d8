#pragma once
// The main window of the archive tool.

#include <QMainWindow>

namespace talzip {

class frmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);
};

}  // namespace talzip
