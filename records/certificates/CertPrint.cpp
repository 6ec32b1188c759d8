// CertWindow: the Print menu of the certificate windows. Each report item checks itself, asks the
// print dialog and prints its report file (by the window's row in CertCommands) through the record
// windows' print job: the saved query Report<Tb> rewritten for the current, all or the displayed
// records, on this window's database and under its title every time. Print Form prints the window.

#include "records/ReportPrint.h"
#include "records/certificates/CertWindow.h"

#include "core/TallosMod.h"
#include "core/WindowHelpers.h"
#include "dao/Constants.h"
#include "dao/DaoError.h"
#include "dao/Field.h"
#include "dao/Recordset.h"
#include "datactl/DataControl.h"
#include "report/Report.h"
#include "ui/Pointer.h"

#include <QAction>
#include <QMenu>

namespace certs {

namespace {

// The Print menu of a window whose table gives none of its own.
const PrintItem kCommonItems[] = {{"Menprtindex", "Index Listing"},
                                  {"Menprtcert", "Certificate Only"},
                                  {"Menprtdetail", "Certificate + Detail"}};

constexpr int kCertificateTopMargin = 1134;   // twips: 2 cm above every certificate report

}  // namespace

void CertWindow::buildPrintMenu(QMenu* print) {
    connect(print, &QMenu::aboutToShow, this, [this] { Menprint_Click(); });
    std::vector<PrintItem> items(m_table.printMenu.begin(), m_table.printMenu.end());
    if (items.empty()) items.assign(std::begin(kCommonItems), std::end(kCommonItems));
    for (const PrintItem& item : items) {
        QAction* a = print->addAction(QLatin1String(item.caption));
        a->setObjectName(QLatin1String(item.item));
        if (item.checked) markChosen({a}, a);
        connect(a, &QAction::triggered, this, [this, a] { printItem_Click(a); });
        m_printItems.append(a);
        if (qstrcmp(item.item, "Menprtcert") == 0) m_Menprtcert = a;
    }
    addMenuItem(print, "Report Designer", "Mendesign", [this] { Mendesign_Click(); });
    addMenuItem(print, "Print Form", "Menprintform", [this] { Menprintform_Click(); }, QKeySequence(Qt::CTRL | Qt::Key_W));
}

void CertWindow::Menprint_Click() {
    if (Check_for_edit()) return;
    ui::Hourglass busy;
    report::Report& report = Report();
    report.DataFiles(0) = m_Data1->DatabaseName();
    report.WindowTitle = m_type.Description;
}

void CertWindow::printItem_Click(QAction* item) {
    // The pointer stays busy through the dialog's Print and the printing, and comes back on any exit.
    ui::Hourglass busy;
    markChosen(m_printItems, item);
    if (records::Ask_print(m_mod, Report(), this)) Printout();
}

void CertWindow::Printout() {
    ui::Hourglass busy;
    core::PrintChoice& choice = m_mod.print;
    try {
        records::PrintJob job;
        job.dataFiles = {m_Data1->DatabaseName()};
        job.title = m_type.Description;
        for (QAction* a : m_printItems) {
            if (!a->isChecked()) continue;
            for (const PrintReport& r : m_table.commands.reports)
                if (a->objectName() == QLatin1String(r.item)) job.reportFile = reportFile(m_type, r.field);
        }
        job.marginTop = kCertificateTopMargin;
        job.query = QStringLiteral("Report") + m_type.Tb;
        records::Settle_displayed(choice, m_Data1->RecordSource());
        QVariant key;
        if (choice.Printrec_current == -1) {
            // A record being added is not in the table yet, key or none: there is no record to print.
            dao::Recordset* rs = m_Data1->Recordset();
            if (rs && rs->EditMode() != dao::dbEditAdd && rs->AbsolutePosition() >= 0)
                key = rs->Fields(QStringLiteral("Uniquekey")).Value();
        }
        job.sql = records::Print_sql(m_type.Tb, choice, key, m_Data1->RecordSource());
        dao::Database* db = m_Data1->Database();
        if (!db) throw dao::makeError(dao::errObjectInvalid, QStringLiteral("DAO.Database"));
        records::Print_job(Report(), *db, job, choice);
    } catch (...) {
        records::Show_print_error();
    }
    Form_Paint();
}

void CertWindow::Menprintform_Click() { core::Ask_print_form(this); }

}  // namespace certs
