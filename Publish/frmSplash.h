#pragma once
// The splash window of the viewer: the product, its version and maker, for four seconds or until a
// key is pressed; then it goes and the main window comes.

#include <QDialog>

#include <functional>

class QLabel;
class QTimer;

namespace publish {

class frmSplash : public QDialog {
    Q_OBJECT
public:
    explicit frmSplash(QWidget* parent = nullptr);

    // Called when the splash has ended by its timer or a key press (not when it is closed otherwise).
    std::function<void()> Ended;

    void Timer1_Timer();
    void Form_KeyPress();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildControls();
    void Form_Load();
    void endSplash();

    QLabel* lblCompanyProduct = nullptr;
    QLabel* lblProductName = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblPlatform = nullptr;
    QLabel* lblCompany = nullptr;
    QTimer* Timer1 = nullptr;
    bool m_ended = false;
};

}  // namespace publish
