#pragma once
// Family: the person picker, a modal dialog in which the user edits one person's family and
// personal references and names. The caller fills the boxes, shows the dialog with exec() and
// reads the boxes back; OK and the close box both only hide it, so the caller always finds what
// the boxes hold. It never writes the database: it only shows, in its status bar, the first
// master-index entry of the personal reference typed.
//
// The maiden-name box and the Deceased check box are hidden unless the caller shows them.

#include <QDialog>

#include "core/Names.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;

namespace core {

class TallosMod;

class Family : public QDialog {
    Q_OBJECT
public:
    explicit Family(TallosMod& mod, QWidget* parent = nullptr);
    ~Family() override;

    // The boxes, by their names.
    QLineEdit* familyBox() const { return m_Family; }
    QLineEdit* personalBox() const { return m_Personal; }
    QLineEdit* forenameBox() const { return m_Forename; }
    QLineEdit* surnameBox() const { return m_Surname; }
    QLineEdit* maidennameBox() const { return m_Maidenname; }
    QCheckBox* Chkdeceased() const { return m_Chkdeceased; }

    // Shows or hides the maiden-name box with its label, and the Deceased check box.
    void showMaidenname(bool show);
    void showDeceased(bool show);

    // The lookup: the first entry of the personal reference, shown in the status bar.
    void Master_Index();
    QString statusText() const;

    void cmdOk_Click();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;          // Esc hides the dialog as OK does
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void connectEvents();
    void applyFont();
    void firstPaint();

    TallosMod& m_mod;
    NameOptions m_options;           // read again at every showing
    int m_firstPaint = 0;            // 0: the next showing is the first since the dialog was shown

    QLineEdit* m_Family = nullptr;
    QLineEdit* m_Personal = nullptr;
    QLineEdit* m_Forename = nullptr;
    QLineEdit* m_Surname = nullptr;
    QLineEdit* m_Maidenname = nullptr;
    QLabel* m_lblMaidenname = nullptr;
    QCheckBox* m_Chkdeceased = nullptr;
    QPushButton* m_cmdOk = nullptr;
    QStatusBar* m_StatusBar1 = nullptr;
    QLabel* m_panel1 = nullptr;
};

}  // namespace core
