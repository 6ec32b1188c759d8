// frmGrid: printing, Multiple Update and the add-on program: the Print menu (Index Report, Detail
// Report, Print Form), Edit's Multiple Update and File's Addon.

#include "records/frmGrid.h"
#include "records/ReportPrint.h"
#include "core/Steps.h"

#include "core/Messages.h"
#include "core/Printrec.h"
#include "core/TallosMod.h"
#include "core/WindowHelpers.h"
#include "core/frmMain.h"
#include "dao/Database.h"
#include "dao/DaoError.h"
#include "dao/QueryDef.h"
#include "dao/Sql.h"
#include "datactl/DataControl.h"
#include "grid/Column.h"
#include "grid/Grid.h"
#include "report/Report.h"
#include "ui/Dialogs.h"
#include "ui/Pointer.h"
#include "ui/Settings.h"

#include <QAction>
#include <QCryptographicHash>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QStandardPaths>

namespace records {

const QString frmGrid::kAddonSection = QStringLiteral("Addon programs");

namespace {

constexpr int kFileNotFound = 53;
const QString kAddonTitle = QStringLiteral("Tallyhold Addon");

// The census types, whose current record prints with its whole household.
bool isCensus(const QString& code) {
    static const QStringList codes = {"C0", "C4", "C5", "C6", "C7", "C8", "C9", "I0", "I1", "I2", "I3", "I4", "I5"};
    return codes.contains(code);
}

}  // namespace

void frmGrid::buildPrintMenus() {
    QMenu* print = m_menuBar->findChild<QMenu*>(QStringLiteral("mnuPrint"));
    QMenu* edit = m_menuBar->findChild<QMenu*>(QStringLiteral("mnuEdit"));
    if (print) {
        connect(print, &QMenu::aboutToShow, this, &frmGrid::Menprint_Click);
        connect(m_Menprtindex, &QAction::triggered, this, [this] { Menprtindex_Click(); });
        connect(m_Menprtdetail, &QAction::triggered, this, [this] { Menprtdetail_Click(); });
        QAction* form = print->addAction(QStringLiteral("Print Form"));
        form->setObjectName(QStringLiteral("Menprintform"));
        form->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
        form->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(form);
        connect(form, &QAction::triggered, this, [this] { Menprintform_Click(); });
    }
    if (edit) {
        QAction* update = edit->addAction(QStringLiteral("Multiple Update"));
        update->setObjectName(QStringLiteral("Menmultiupdate"));
        connect(update, &QAction::triggered, this, [this] { Menmultiupdate_Click(); });
    }
    connect(m_Menaddon, &QAction::triggered, this, [this] { Menaddon_Click(); });
}

void frmGrid::Menprint_Click() { Report().WindowTitle = m_type.Description; }

void frmGrid::Menprtindex_Click() { printReport(m_Menprtindex); }

void frmGrid::Menprtdetail_Click() { printReport(m_Menprtdetail); }

void frmGrid::printReport(QAction* chosen) {
    markChosen({m_Menprtindex, m_Menprtdetail}, chosen);
    if (m_Grid->rowCountOfRecords() == 0) return;
    // The pointer stays busy through the dialog's Print and the printing, and comes back on any exit.
    ui::Hourglass busy;
    if (Ask_print(m_mod, Report(), this)) Printout();
}

void frmGrid::Printout() {
    ui::Hourglass busy;
    core::PrintChoice& choice = m_mod.print;
    try {
        PrintJob job;
        if (m_type.Code == QLatin1String("RD"))
            job.dataFiles = {m_mod.Data_folder + m_mod.Master_db_name, m_Data1->DatabaseName()};
        else
            job.dataFiles = {m_Data1->DatabaseName()};
        job.title = m_type.Description;
        job.reportFile = m_Menprtindex->isChecked() ? m_type.Indexreport : m_type.Detailreport.trimmed();
        job.query = QStringLiteral("Report") + m_type.Tb;
        Settle_displayed(choice, m_Data1->RecordSource());
        dao::Database* db = m_Data1->Database();
        if (!db) throw dao::makeError(dao::errObjectInvalid, QStringLiteral("DAO.Database"));
        QVariant key;
        if (choice.Printrec_current == -1) {
            // The new-record row has no key yet: there is no record to print.
            if (m_Grid->Bookmark().isEmpty()) throw dao::makeError(kNoRecordSelected, QStringLiteral("DAO.QueryDef"), {QString()});
            if (!isCensus(m_type.Code)) key = m_Grid->Columns(QStringLiteral("Uniquekey")).Value();
        }
        if (choice.Printrec_current == -1 && isCensus(m_type.Code))
            job.sql = QStringLiteral("Select * from ") + dao::quoteName(m_type.Tb) + QStringLiteral(" where Householdref = ") +
                      dao::quote(m_Grid->Columns(QStringLiteral("Householdref")).Value().toString());
        else
            job.sql = Print_sql(m_type.Tb, choice, key, m_Data1->RecordSource());
        Print_job(Report(), *db, job, choice);
    } catch (...) {
        Show_print_error();
    }
}

void frmGrid::Menprintform_Click() { core::Ask_print_form(this); }

void frmGrid::Menmultiupdate_Click() { multipleUpdate([this] { Check_index(); }); }

bool frmGrid::addonAllowed(const QString& commandLine) {
    // A data folder may come from someone else: its command line runs only once the user has seen
    // it, and the answer is kept for that folder and that command line.
    const QByteArray key = QCryptographicHash::hash((m_mod.Data_folder + QLatin1Char('\n') + commandLine).toUtf8(),
                                                    QCryptographicHash::Sha256)
                               .toHex();
    const QString remembered = ui::GetSetting(QStringLiteral("Tallosii"), kAddonSection, QString::fromLatin1(key));
    if (!remembered.isEmpty()) return remembered == QLatin1String("Yes");
    const bool yes = ui::MsgBox(QStringLiteral("The record type asks to start this program:") + QStringLiteral("\n\n") +
                                    commandLine + QStringLiteral("\n\n") +
                                    QStringLiteral("It comes with the data folder ") + m_mod.Data_folder +
                                    QStringLiteral(". Start it now and from now on?"),
                                ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2, kAddonTitle) == ui::Answer::Yes;
    ui::SaveSetting(QStringLiteral("Tallosii"), kAddonSection, QString::fromLatin1(key),
                    yes ? QStringLiteral("Yes") : QStringLiteral("No"));
    return yes;
}

void frmGrid::Menaddon_Click() {
    const QString commandLine = m_type.Addonprogram.trimmed();
    QStringList words = QProcess::splitCommand(commandLine);
    if (words.isEmpty()) return;
    if (!addonAllowed(commandLine)) return;
    const QString program = words.takeFirst();
    // A bare name is looked for in the program folder, then along the path; a name with a folder
    // in it is taken as it stands (relative to the data folder, the current directory).
    QString found;
    if (program.contains(QLatin1Char('/'))) {
        if (QFileInfo(program).isExecutable() && QFileInfo(program).isFile()) found = program;
    } else {
        const QFileInfo inApp(m_mod.App_folder + program);
        if (inApp.isFile() && inApp.isExecutable())
            found = inApp.absoluteFilePath();
        else
            found = QStandardPaths::findExecutable(program);
    }
    if (found.isEmpty() || !ui::StartProgram(found, words, m_mod.Data_folder)) {
        ui::MsgBox(commandLine + QStringLiteral(" can not be found at this ") + QStringLiteral("\n") + m_mod.App_folder +
                       QStringLiteral("\n") + QStringLiteral("Location"),
                   ui::vbInformation, kAddonTitle);
    }
}

}  // namespace records
