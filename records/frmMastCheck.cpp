// frmMast: Index Check and Publish.

#include "records/frmMast.h"

#include "core/Files.h"
#include "core/IndexIntegrity.h"
#include "core/Messages.h"
#include "core/PublishedIndex.h"
#include "core/TallosMod.h"
#include "core/WindowHelpers.h"
#include "core/frmMain.h"
#include "core/frmchkindex.h"
#include "dao/Database.h"
#include "dao/DaoError.h"
#include "dao/Recordset.h"
#include "dao/Workspace.h"
#include "datactl/DataControl.h"
#include "ui/Dialogs.h"
#include "ui/Pointer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QScopeGuard>

#include <optional>

namespace records {

using namespace core;

namespace {

constexpr int kPumpMilliseconds = 15;

}  // namespace

void frmMast::Menindexcheck_Click() {
    dao::Recordset* shown = m_Data1->Recordset();
    if (!shown || !m_Data1->Database() || (shown->isBOF() && shown->isEOF())) return;
    if (Ask_index_check() != ui::Answer::Yes) return;
    try {
        m_Data1->Refresh();
    } catch (const dao::DaoError& e) {
        Show_error_box(ErrorInfo::from(e), QStringLiteral("Index Check Error"));
        return;
    }
    IndexIntegrity integrity(m_mod);
    {
        Index_check_running = -1;
        const auto running = qScopeGuard([this] { Index_check_running = 0; });
        ui::Hourglass busy;
        frmchkindex progress(m_mod, this);
        m_progress = &progress;
        struct Forget {
            frmchkindex*& p;
            ~Forget() { p = nullptr; }
        } forget{m_progress};
        progress.bringToFront();

        // The walk has its own recordset on the same rows, so that the grid is not moved for each
        // entry; it shows the result when the data control is refreshed at the end.
        std::unique_ptr<dao::Recordset> rs;
        long count = 0;
        try {
            rs = m_Data1->Database()->OpenRecordset(m_Data1->RecordSource(), dao::dbOpenDynaset);
            rs->MoveLast();
            count = rs->RecordCount();
            rs->MoveFirst();
        } catch (const dao::DaoError& e) {
            Show_error_box(ErrorInfo::from(e), QStringLiteral("Index Check Error"));
            rs.reset();
        }
        // One transaction over the walk, committed at its end (an Abort included): the deletes of
        // stale entries share one disk flush instead of one each.
        std::optional<dao::Transaction> txn;
        if (rs) {
            try {
                txn.emplace();
            } catch (const dao::DaoError&) {
                // A database of the workspace that cannot start one (held by another program): each
                // delete then commits on its own, slower but the same result.
            }
        }
        QElapsedTimer pumped;
        long position = 0;
        long deleted = 0;
        int shownPercent = -1;
        while (rs && !rs->isEOF()) {
            try {
                const QVariant key = rs->Fields(QStringLiteral("Uniquekey")).Value();
                const QVariant code = rs->Fields(QStringLiteral("Formcode")).Value();
                if (!integrity.Index_integrity(key.toInt(), code.isNull() ? QString() : code.toString())) {
                    rs->Delete();
                    ++deleted;
                }
            } catch (const dao::DaoError&) {
                // This entry could not be read or deleted; the check goes on with the next.
            }
            // Events run after the first entry and then every few milliseconds: often enough for the
            // abort button and the other windows, without a pass through the event loop per entry.
            if (!pumped.isValid() || pumped.elapsed() >= kPumpMilliseconds) {
                ui::DoEvents();
                pumped.start();
            }
            if (m_mod.Cancel_flag == -1 && Ask_sure() == ui::Answer::Yes) break;
            m_mod.Cancel_flag = 0;
            try {
                rs->MoveNext();
            } catch (const dao::DaoError&) {
                break;   // the rows can no longer be read: nothing further to visit
            }
            ++position;
            const long left = count - deleted;
            const int percent = left > 0 ? static_cast<int>(static_cast<double>(position) / left * 100) : 100;
            if (percent != shownPercent) {
                shownPercent = percent;
                progress.setProgress(percent);
                progress.bringToFront();
            }
        }
        rs.reset();
        if (txn) {
            try {
                txn->commit();
            } catch (const dao::DaoError& e) {
                // Nothing of the walk is kept; the user is told.
                Show_error_box(ErrorInfo::from(e), QStringLiteral("Index Check Error"));
            }
            txn.reset();
        }
        try {
            m_Data1->Refresh();
        } catch (const dao::DaoError&) {
            // The grid keeps its rows; Refresh in the File menu reads them again.
        }
        m_firstPaint = -1;
        Form_Paint();
    }
    m_mod.Cancel_flag = 0;
    Reset_pointer();
    if (const QString text = integrity.uncheckedText(); !text.isEmpty())
        ui::MsgBox(text, ui::vbExclamation, QStringLiteral("Index Check"));
}

void frmMast::mnuFilepublish_Click() {
    if (ui::MsgBox(QStringLiteral("Are you sure?"), ui::vbYesNo + ui::vbQuestion, QStringLiteral("Publish your index")) !=
        ui::Answer::Yes)
        return;
    const frmMain* main = mainWindowOf(this);
    const QString folder = main ? main->programFolder() : withSlash(m_mod.App_folder);
    const QString path = findFile(folder, kPublishedIndexFile);
    if (!QFileInfo(path).isFile()) {
        ui::MsgBox(QStringLiteral("Unable to find tyhPublisher.mdb database.") + QStringLiteral("\r\n") +
                       QStringLiteral("This database must exist in the installation folder."),
                   ui::vbCritical, QStringLiteral("Unable to continue"));
        return;
    }
    try {
        ui::Hourglass busy;
        dao::Database* master = m_Data1->Database();
        if (!master) throw dao::DaoError(dao::errObjectInvalid, QStringLiteral("Object invalid or no longer set."), QStringLiteral("frmMast"));
        Publish_index(*master, path, Selectrange);
    } catch (const dao::DaoError& e) {
        Report_error(ErrorInfo::from(e), QStringLiteral("File Publish"));
        return;
    }
    ui::MsgBox(QStringLiteral("Your index has been published"));
}

}  // namespace records
