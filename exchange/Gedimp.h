#pragma once
// Gedimp: the GEDCOM import window ("Import GEDCOM "), shown modally by the general record window
// while it shows the GEDCOM table (form code GD). Select chooses a file and reads its header,
// sources, repositories, notes and families (passes 1 to 3); Import adds one record per individual
// to the record window's own recordset (pass 4), in one transaction that is committed at its end,
// also after an error or Abort. The reading itself is GedcomImport's.

#include "exchange/GedcomImport.h"

#include <QDialog>
#include <QElapsedTimer>

#include <memory>

class QComboBox;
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

class Gedimp : public QDialog, private GedcomProgress {
    Q_OBJECT
public:
    // source: the record window's data control, whose recordset the window takes over.
    Gedimp(core::TallosMod& mod, datactl::DataControl& source, QWidget* parent = nullptr);
    ~Gedimp() override;

    void cmdSelect_Click();
    void cmdIMPORT_Click();
    void CMDabort_Click();

    // Texts of the window.
    static const QString kCaption;
    static const QString kVersionQuestion;
    static const QString kVersionTitle;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void buildControls();
    void connectEvents();
    void Form_Load();
    bool File_Select();
    void Build_correspondents();
    void Load_sources_and_families();
    // Runs one pass; an error that ends it is reported and the status shows "ERROR ....".
    void runPass(const std::function<void()>& pass);
    void setStatus(const QString& text);
    void addResults(const QString& text);
    void setRunning(bool running);
    QString correspondent() const;

    // GedcomProgress
    void bytesRead(qint64 done, qint64 total) override;
    bool aborted() override { return m_abort; }
    void echo(const QString& text) override { addResults(text); }

    core::TallosMod& m_mod;
    datactl::DataControl& m_source;
    std::unique_ptr<GedcomImport> m_gedcom;
    QString m_path;
    bool m_abort = false;
    bool m_failed = false;        // an error ended a pass; the status keeps "ERROR ...."
    bool m_running = false;
    int m_percent = -1;
    QElapsedTimer m_pump;

    QPlainTextEdit* m_txtResults = nullptr;
    QComboBox* m_cmbCorrespondent = nullptr;
    QPushButton* m_cmdSelect = nullptr;
    QPushButton* m_cmdImport = nullptr;
    QPushButton* m_CMDabort = nullptr;
    QProgressBar* m_ProgressBar1 = nullptr;
    QLabel* m_Lpercent = nullptr;
    QStatusBar* m_StatusBar1 = nullptr;
    QLabel* m_status = nullptr;
    datactl::DataControl* m_Data1 = nullptr;
};

}  // namespace exchange
