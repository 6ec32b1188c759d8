// The certificate windows' exchange commands: Import and Export on the File menu and the report
// designer on the Print menu, each opened on the window's own record type.
#include "records/certificates/CertWindow.h"
#include "records/ReportDesigner.h"
#include "core/ErrorInfo.h"
#include "core/ErrorText.h"
#include "core/Steps.h"
#include "core/TallosMod.h"
#include "dao/DaoError.h"
#include "datactl/DataControl.h"
#include "ui/Dialogs.h"

#include <QDir>
#include <QMenu>

namespace certs {

void CertWindow::buildExchangeItems(QMenu* file) {
    addMenuItem(file, "Import", "Menimport", [this] { Menimport_Click(); });
    addMenuItem(file, "Export", "Menexport", [this] { Menexport_Click(); });
    file->addSeparator();
}

void CertWindow::Menimport_Click() {
    if (checkRunning() || Check_for_edit()) return;
    // Three windows tell the user of a step that failed; the others go on without a word.
    const bool tell = m_table.save.importErrorBox;
    auto run = [&](auto&& f) {
        if (!tell) return core::step(f);
        try {
            f();
        } catch (const dao::DaoError& e) {
            const core::ErrorInfo error = core::ErrorInfo::from(e);
            ui::MsgBox(error.number ? core::standardErrorText(error.number) : error.description, ui::vbInformation,
                       QStringLiteral("Import error"));
        }
    };
    run([&] { openOnOwnType(QStringLiteral("frmimport")); });
    QDir::setCurrent(m_mod.Data_folder);
    const bool added = m_mod.Data_changed != 0;
    run([&] { m_Data1->Refresh(); });
    if (added) run([&] { Check_index(); });
    m_mod.Clear_data_changed();
}

void CertWindow::Menexport_Click() {
    // The export window takes this window's type and selection, and afterwards leaves the data
    // folder current and the data-changed flag cleared.
    core::step([&] { openOnOwnType(QStringLiteral("frmexport")); });
}

void CertWindow::Mendesign_Click() { records::Open_report_designer(*this, m_type.Code); }

}  // namespace certs
