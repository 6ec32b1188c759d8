#pragma once
// Gedimp: the GEDCOM import window ("Import GEDCOM "), shown modally by the general record window
// while it shows the GEDCOM table (form code GD). Select chooses a file and reads its header,
// sources, repositories, notes and families (passes 1 to 3); Import adds one record per individual
// to the record window's own recordset (pass 4), in one transaction that is committed at its end,
// also after an error or Abort. The reading itself is GedcomImport's.

#include "exchange/GedcomImport.h"
#include "exchange/GedcomWindow.h"

#include <QElapsedTimer>

#include <memory>

class QComboBox;

namespace exchange {

class Gedimp : public GedcomWindow, private GedcomProgress {
    Q_OBJECT
public:
    // source: the record window's data control, whose recordset the window takes over.
    Gedimp(core::TallosMod& mod, datactl::DataControl& source, QWidget* parent = nullptr);
    ~Gedimp() override;

    void cmdSelect_Click();
    void cmdIMPORT_Click();

    // Texts of the window.
    static const QString kCaption;
    static const QString kVersionQuestion;
    static const QString kVersionTitle;

private:
    void buildControls();
    void connectEvents();
    void Form_Load();
    bool File_Select();
    void Build_correspondents();
    void Load_sources_and_families();
    // Runs one pass; an error that ends it is reported and the status shows "ERROR ....".
    void runPass(const std::function<void()>& pass);
    void setRunning(bool running);
    QString correspondent() const;

    // GedcomProgress
    void bytesRead(qint64 done, qint64 total) override;
    bool aborted() override { return m_abort; }
    void echo(const QString& text) override { addResults(text); }

    std::unique_ptr<GedcomImport> m_gedcom;
    QString m_path;
    bool m_failed = false;        // an error ended a pass; the status keeps "ERROR ...."
    int m_percent = -1;
    QElapsedTimer m_pump;
    QComboBox* m_cmbCorrespondent = nullptr;
};

}  // namespace exchange
