#pragma once
// frmchkindex: the progress window of every index check. Loading it clears the module's Cancel_flag;
// "ABORT CHECK" sets it to -1. The running check lets events run, reads the flag and decides.

#include <QDialog>

class QProgressBar;
class QPushButton;

namespace core {

class TallosMod;

class frmchkindex : public QDialog {
    Q_OBJECT
public:
    explicit frmchkindex(TallosMod& mod, QWidget* parent = nullptr);

    QProgressBar* ProgressBar1() const { return m_ProgressBar1; }
    QPushButton* Command1() const { return m_Command1; }

    // Sets the bar; a value outside 0 to 100 is refused and the bar keeps its value.
    void setProgress(int percent);
    // Shows the window without making it modal and brings it to the front.
    void bringToFront();

protected:
    void closeEvent(QCloseEvent* event) override;   // no control box: only the button stops a check
    void keyPressEvent(QKeyEvent* event) override;  // Escape does not close it either

private:
    TallosMod& m_mod;
    QProgressBar* m_ProgressBar1 = nullptr;
    QPushButton* m_Command1 = nullptr;
};

}  // namespace core
