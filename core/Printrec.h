#pragma once
// Printrec: the print dialog that every print command shows before it prints. It asks which
// records go into the report (the current record, all records, or the records the calling window
// displays) and where the report goes (preview window or printer), and lets the user set up the
// printer. It prints nothing itself: its answers are the four print flags of the module
// (TallosMod::print), which the calling command reads once the dialog has closed.

#include <QDialog>

class QPrinter;
class QPushButton;
class QRadioButton;

namespace core {

class TallosMod;

class Printrec : public QDialog {
    Q_OBJECT
public:
    // Setup sets up printer, the printer the report will print on; with none it sets up the
    // report component's printer of the main window that parent belongs to.
    Printrec(TallosMod& mod, QPrinter* printer, QWidget* parent = nullptr);
    ~Printrec() override;

    void Form_Load();
    void optCURRENTRECORD_Click();
    void optALLRECORD_Click();
    void optQUERY_Click();
    void optPREVIEW_Click();
    void optPRINTER_Click();
    void cmdSETUP_Click();
    void cmdPRINT_Click();
    void cmdCANCEL_Click();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;   // Esc is the Print button

private:
    void buildControls();
    void connectEvents();
    QPrinter* targetPrinter() const;

    TallosMod& m_mod;
    QPrinter* m_printer = nullptr;
    QRadioButton* m_optCURRENTRECORD = nullptr;
    QRadioButton* m_optALLRECORD = nullptr;
    QRadioButton* m_optQUERY = nullptr;
    QRadioButton* m_optPREVIEW = nullptr;
    QRadioButton* m_optPRINTER = nullptr;
    QPushButton* m_cmdSETUP = nullptr;
    QPushButton* m_cmdPRINT = nullptr;
    QPushButton* m_cmdCANCEL = nullptr;
};

}  // namespace core
