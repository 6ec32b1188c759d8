#pragma once
// GedcomWindow: what the GEDCOM import and export windows share. Both are modal dialogs over the
// general record window's recordset, with a results box, Select, their own command, Abort, a
// progress bar with its percentage, a data control and a status bar; both stop a running pass
// rather than close under it, and both choose their file through the common dialog.

#include <QDialog>
#include <QString>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStatusBar;

namespace core {
class TallosMod;
}
namespace datactl {
class DataControl;
}

namespace exchange {

class GedcomWindow : public QDialog {
    Q_OBJECT
public:
    virtual void CMDabort_Click();

protected:
    // source: the record window's data control, whose recordset the window's Data1 takes over.
    GedcomWindow(core::TallosMod& mod, datactl::DataControl& source, QWidget* parent);

    // Builds and names the shared controls; the window's own command (Import or Export) is made
    // here too, disabled, under its name and caption.
    void buildControls(const QString& name, const QString& caption, const QString& commandName, const QString& commandCaption);
    void setStatus(const QString& text);
    void addResults(const QString& text);     // CR LF shown as a line break; the caret goes to the end
    void setProgress(int percent);
    // At the end of every command: a close asked for while it ran closes the window now.
    void commandEnded();
    // The common dialog until a file name comes back; empty when cancelled. The program folder is
    // the current directory afterwards either way.
    QString chooseFile(bool save, const QString& title);

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

    core::TallosMod& m_mod;
    datactl::DataControl& m_source;
    bool m_abort = false;
    bool m_running = false;
    bool m_closeAsked = false;     // the close box was used while a pass ran

    QPlainTextEdit* m_txtResults = nullptr;
    QPushButton* m_cmdSelect = nullptr;
    QPushButton* m_command = nullptr;          // cmdImport or cmdExport
    QPushButton* m_CMDabort = nullptr;
    QProgressBar* m_ProgressBar1 = nullptr;
    QLabel* m_Lpercent = nullptr;
    QStatusBar* m_StatusBar1 = nullptr;
    QLabel* m_status = nullptr;
    datactl::DataControl* m_Data1 = nullptr;
};

}  // namespace exchange
