#pragma once
// The main window of the main program: the multiple-document frame that holds every record window.

#include <QMainWindow>

class QMdiArea;

namespace core {

class frmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);
    QMdiArea* mdiArea() const { return m_mdi; }

private:
    void createMenus();
    QMdiArea* m_mdi = nullptr;
};

}  // namespace core
