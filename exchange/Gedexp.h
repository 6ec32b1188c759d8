#pragma once
// Gedexp: the GEDCOM export window ("Export GEDCOM"), shown modally by the general record window
// while it shows the GEDCOM table (form code GD). It writes the records of the record window's own
// recordset, in its selection and order, as a GEDCOM 5.5 file through GedcomExport. The file is
// written whole or not at all.

#include <QDialog>
#include <QElapsedTimer>

class QCheckBox;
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

struct GedcomSubmitter;

class Gedexp : public QDialog {
    Q_OBJECT
public:
    Gedexp(core::TallosMod& mod, datactl::DataControl& source, QWidget* parent = nullptr);
    ~Gedexp() override;

    void cmdSelect_Click();
    void cmdExport_Click();
    void CMDabort_Click();

    static const QString kCaption;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void buildControls();
    void connectEvents();
    bool File_Select();
    GedcomSubmitter Export_submitter();
    void setStatus(const QString& text);
    void addResults(const QString& text);
    void setProgress(int percent);

    core::TallosMod& m_mod;
    datactl::DataControl& m_source;
    QString m_path;
    bool m_abort = false;
    bool m_running = false;
    QElapsedTimer m_pump;

    QPlainTextEdit* m_txtResults = nullptr;
    QCheckBox* m_chkSubmitter = nullptr;
    QPushButton* m_cmdSelect = nullptr;
    QPushButton* m_cmdExport = nullptr;
    QPushButton* m_CMDabort = nullptr;
    QProgressBar* m_ProgressBar1 = nullptr;
    QLabel* m_Lpercent = nullptr;
    QStatusBar* m_StatusBar1 = nullptr;
    QLabel* m_status = nullptr;
    datactl::DataControl* m_Data1 = nullptr;
};

}  // namespace exchange
