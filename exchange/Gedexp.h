#pragma once
// Gedexp: the GEDCOM export window ("Export GEDCOM"), shown modally by the general record window
// while it shows the GEDCOM table (form code GD). It writes the records of the record window's own
// recordset, in its selection and order, as a GEDCOM 5.5 file through GedcomExport. The file is
// written whole or not at all.

#include "exchange/GedcomWindow.h"

#include <QElapsedTimer>

class QCheckBox;

namespace exchange {

struct GedcomSubmitter;

class Gedexp : public GedcomWindow {
    Q_OBJECT
public:
    Gedexp(core::TallosMod& mod, datactl::DataControl& source, QWidget* parent = nullptr);
    ~Gedexp() override;

    void cmdSelect_Click();
    void cmdExport_Click();

    static const QString kCaption;

private:
    void buildControls();
    void connectEvents();
    bool File_Select();
    GedcomSubmitter Export_submitter();

    QString m_path;
    QElapsedTimer m_pump;
    QCheckBox* m_chkSubmitter = nullptr;
};

}  // namespace exchange
