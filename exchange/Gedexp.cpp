/*
 * Writes the record window's recordset to a GEDCOM file. Select asks for a file name and enables
 * Export. Export opens a ReplaceFile and writes the header, with the submitter from the master
 * database when the box is ticked. It then hands each record to GedcomExport through a field
 * reader limited to the recordset's columns, and ends with finish and commit. During the walk the
 * progress and the event pump run every 15 ms, so Abort is handled, and m_running keeps the pumped
 * events from starting a second Select or Export.
 */
#include "exchange/Gedexp.h"

#include "core/ErrorText.h"
#include "core/Messages.h"
#include "core/Steps.h"
#include "core/TallosMod.h"
#include "core/Version.h"
#include "dao/Constants.h"
#include "dao/DaoError.h"
#include "dao/ErrorNumbers.h"
#include "dao/Field.h"
#include "dao/Recordset.h"
#include "dao/Workspace.h"
#include "datactl/DataControl.h"
#include "exchange/GedcomExport.h"
#include "files/ReplaceFile.h"
#include "ui/Dialogs.h"
#include "ui/Pointer.h"
#include "ui/Twips.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>
#include <QStatusBar>

#include <cmath>

namespace exchange {

const QString Gedexp::kCaption = QStringLiteral("Export GEDCOM");

Gedexp::Gedexp(core::TallosMod& mod, datactl::DataControl& source, QWidget* parent) : GedcomWindow(mod, source, parent) {
    buildControls();
    connectEvents();
    setStatus(QStringLiteral("Please Select a new Gedcom file."));
}

Gedexp::~Gedexp() = default;

void Gedexp::buildControls() {
    GedcomWindow::buildControls(QStringLiteral("Gedexp"), kCaption, QStringLiteral("cmdExport"), QStringLiteral("Export"));
    m_chkSubmitter = ui::make<QCheckBox>(this, QStringLiteral("chkSubmitter"), {120, 3240, 3600, 285}, QStringLiteral("Write Submitter Details"));
}

void Gedexp::connectEvents() {
    connect(m_cmdSelect, &QPushButton::clicked, this, [this] { cmdSelect_Click(); });
    connect(m_command, &QPushButton::clicked, this, [this] { cmdExport_Click(); });
}

bool Gedexp::File_Select() {
    m_path = chooseFile(true, QStringLiteral("Save GEDCOM file"));
    if (m_path.isEmpty()) return false;
    // A name without the extension gets it appended: "family" becomes "family.ged", and
    // "family.txt" becomes "family.txt.ged".
    if (!m_path.endsWith(QLatin1String(".ged"))) m_path += QLatin1String(".ged");
    return true;
}

void Gedexp::cmdSelect_Click() {
    // The event pump in the export loop can deliver this click, so it is ignored while a pass
    // runs.
    if (m_running) return;
    m_CMDabort->setEnabled(false);
    m_command->setEnabled(false);
    m_abort = false;
    setStatus(QStringLiteral("Select new Gedcom file..."));
    if (!File_Select()) {
        // Cancelling the file dialog closes the whole window, since no pass runs here.
        reject();
        return;
    }
    m_txtResults->setPlainText(m_path);
    m_CMDabort->setEnabled(true);
    m_command->setEnabled(true);
    setStatus(QStringLiteral("Click Export button to begin."));
}

// Reads only the first row of Masteruser; an empty table or a failed open leaves the submitter's
// fields empty.
GedcomSubmitter Gedexp::Export_submitter() {
    GedcomSubmitter s;
    try {
        auto db = dao::OpenDatabase(m_mod.Data_folder + m_mod.Master_db_name, false, true);
        auto rs = db->OpenRecordset(QStringLiteral("Masteruser"), dao::dbOpenDynaset, dao::dbReadOnly);
        if (!rs->isEOF()) {
            s.name = rs->Fields(QStringLiteral("Reguser")).Value().toString();
            s.address = rs->Fields(QStringLiteral("Regaddress")).Value().toString();
            s.phone = rs->Fields(QStringLiteral("Regtele")).Value().toString();
        }
    } catch (...) {
        // The submitter's lines are written with what could be read; the export goes on.
    }
    return s;
}

void Gedexp::cmdExport_Click() {
    // An empty path means Select has not succeeded yet.
    if (m_running || m_path.isEmpty()) return;
    m_running = true;
    m_cmdSelect->setEnabled(false);
    m_command->setEnabled(false);
    bool failed = false;
    // The lines go to a temporary file as they are made, which replaces the chosen file only once
    // the whole of it was written: a failed export leaves the old file as it was.
    files::ReplaceFile file(m_path);
    // When open fails, Select is enabled again but Export stays disabled, so a new Select is
    // needed.
    if (!file.open()) {
        core::Report_error({75, file.failureText(), QStringLiteral("TallosII")}, QStringLiteral("SetExportFile"), m_path);
        m_running = false;
        m_cmdSelect->setEnabled(true);
        m_CMDabort->setEnabled(false);
        setStatus(QStringLiteral("ERROR ...."));
        return;
    }
    GedcomExport writer(&file);
    {
        ui::Hourglass busy;
        setStatus(QStringLiteral("Exporting ...."));
        dao::Recordset* rs = m_Data1->Recordset();
        try {
            // A missing recordset is raised as an error so that it lands in the outer catch, where
            // it is reported under Export_to_file.
            if (!rs) throw core::runtimeError(core::errObjectNotSet);
            rs->MoveFirst();
            // A recordset with no records throws before the header is written; finish and the
            // commit below still run.
            if (rs->isEOF()) throw dao::DaoError(dao::errNoCurrentRecord, core::standardErrorText(dao::errNoCurrentRecord), QStringLiteral("DAO.Recordset"));
            setProgress(0);
            GedcomHeader header;
            header.fileName = m_path;
            header.date = QDate::currentDate();
            header.majorVersion = core::kVersionMajor;
            header.minorVersion = core::kVersionMinor;
            if (m_chkSubmitter->isChecked()) header.submitter = Export_submitter();
            const QStringList echo = writer.header(header);
            // The header echo replaces the path that Select put in the results box.
            m_txtResults->setPlainText(echo.join(QLatin1Char('\n')) + QLatin1Char('\n'));
            m_txtResults->moveCursor(QTextCursor::End);
            writer.beginRecords();

            // The column names are lowercased so the reader matches them regardless of case: a
            // request for "SURNAME" finds "Surname", and a name that is not a column gives
            // nullopt.
            QSet<QString> names;
            dao::Fields& fields = rs->Fields();
            for (int i = 0; i < fields.Count(); ++i) names.insert(fields[i].Name().toLower());
            const GedcomFieldReader field = [&](const QString& name) -> std::optional<QString> {
                if (!names.contains(name.toLower())) return std::nullopt;
                return rs->Fields(name).Value().toString();
            };
            const long count = rs->RecordCount();
            // The timer is invalidated so that the first record updates the bar at once.
            m_pump.invalidate();
            // The record window's grid follows the recordset it shares with this window; while the
            // records are walked both controls are held, so that the grid neither scrolls nor paints
            // for each record, and shows where the walk ended once.
            datactl::DataControl::Hold holdWindow(&m_source);
            datactl::DataControl::Hold hold(m_Data1);
            // A write that failed (a full disk) ends the records; the file is not committed.
            while (!rs->isEOF() && !m_abort && !writer.writeFailed()) {
                const long position = rs->AbsolutePosition();
                // 250 of 1000 records gives a share of 25.0. At a share of 33.6 the bar shows 33,
                // since the cast truncates, while the label rounds to "34%".
                if (!m_pump.isValid() || m_pump.elapsed() >= 15) {
                    // The bar and the event pump every few milliseconds, so that Abort is heard.
                    m_pump.start();
                    const double share = count > 0 ? double(position) / double(count) * 100.0 : 0.0;
                    m_ProgressBar1->setValue(static_cast<int>(share));
                    m_Lpercent->setText(QString::number(std::lround(share)) + QLatin1Char('%'));
                    // Clicks on Abort run here; m_running keeps Select and Export from starting
                    // again meanwhile.
                    ui::DoEvents();
                }
                try {
                    // A record that throws is reported, and the walk goes on with the next one.
                    writer.record(position, field);
                } catch (...) {
                    failed = true;
                    setStatus(QStringLiteral("ERROR ...."));
                    core::Report_error(core::ErrorInfo::fromCurrent(), QStringLiteral("Process_INDI"),
                                       QStringLiteral("INDI  %1").arg(writer.counts().INDI));
                }
                // MoveNext sits outside the inner try, so a failed record is still passed over.
                rs->MoveNext();
            }
        } catch (...) {
            failed = true;
            core::Report_error(core::ErrorInfo::fromCurrent(), QStringLiteral("Export_to_file"), QString());
        }
        // The stores and the trailer follow whatever ended the records.
        writer.finish();
        // Short-circuit: after a failed write, commit is never tried, and the chosen file keeps
        // its old content.
        if (writer.writeFailed() || !file.commit()) {
            failed = true;
            setStatus(QStringLiteral("ERROR ...."));
            core::Report_error({75, file.failureText(), QStringLiteral("TallosII")}, QStringLiteral("SetExportFile"), m_path);
        }
        // The bar shows 100% also after an abort or an error.
        setProgress(100);
        const GedcomCounts& c = writer.counts();
        addResults(QStringLiteral("STATISTICS\r\n"));
        addResults(QStringLiteral("HEAD %1 - INDI %2 - FAM %3\r\n").arg(c.HEAD).arg(c.INDI).arg(c.FAM));
        addResults(QStringLiteral("SOUR %1 - REPO %2 - NOTE %3\r\n").arg(c.SOUR).arg(c.REPO).arg(c.NOTE));
    }
    // Export stays disabled after a run, so exporting again needs a new Select.
    m_running = false;
    m_cmdSelect->setEnabled(true);
    m_CMDabort->setEnabled(false);
    if (!failed) setStatus(QStringLiteral("Complete."));
    commandEnded();
}


}  // namespace exchange
