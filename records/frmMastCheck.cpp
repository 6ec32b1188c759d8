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
#include <QFileInfo>
#include <QScopeGuard>


namespace records {

using namespace core;

// Nothing is asked when there is no recordset, no database or no entries (both BOF and EOF). The
// data control is refreshed first, so the walk starts from the current rows, and a failed refresh
// ends the command with an error box.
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
    // The integrity object lives outside the inner block, so its unchecked text can still be read
    // after the progress window has gone.
    IndexIntegrity integrity(m_mod);
    {
        // Set to -1 so that Grid_BeforeDelete lets the walk's deletes through without asking.
        Index_check_running = -1;
        ui::Hourglass busy;
        frmchkindex progress(m_mod, this);
        m_progress = &progress;
        m_integrity = &integrity;
        // On any exit from the block, including an exception, the shared pointers are cleared
        // before the locals they point to are destroyed.
        const auto running = qScopeGuard([this] {
            Index_check_running = 0;
            m_progress = nullptr;
            m_integrity = nullptr;
            m_checkRows.reset();
        });
        progress.bringToFront();

        // The walk has its own recordset on the same rows, so that the grid is not moved for each
        // entry; it shows the result when the data control is refreshed at the end.
        m_checkCount = 0;
        try {
            m_checkRows = m_Data1->Database()->OpenRecordset(m_Data1->RecordSource(), dao::dbOpenDynaset);
            // Going to the last row makes RecordCount cover every entry. The walk then goes back
            // to the first entry.
            m_checkRows->MoveLast();
            m_checkCount = m_checkRows->RecordCount();
            m_checkRows->MoveFirst();
        } catch (const dao::DaoError& e) {
            Show_error_box(ErrorInfo::from(e), QStringLiteral("Index Check Error"));
            m_checkRows.reset();
        }
        // The walk runs only when its recordset has opened.
        if (m_checkRows) runIndexCheck(*this);
        try {
            m_Data1->Refresh();
        } catch (const dao::DaoError&) {
            // The grid keeps its rows; Refresh in the File menu reads them again.
        }
        // The entries are recounted, since the walk may have deleted some.
        m_firstPaint = -1;
        Form_Paint();
    }
    // Runs after the block has ended, and with it the hourglass.
    Reset_pointer();
    if (const QString text = integrity.uncheckedText(); !text.isEmpty())
        ui::MsgBox(text, ui::vbExclamation, QStringLiteral("Index Check"));
}

// The counters restart for each walk, and the result is false when there is nothing to visit.
bool frmMast::checkFirst() {
    m_checkPosition = 0;
    m_checkDeleted = 0;
    m_shownPercent = -1;
    return m_checkRows && !m_checkRows->isEOF();
}

void frmMast::checkRecord() {
    try {
        const QVariant key = m_checkRows->Fields(QStringLiteral("Uniquekey")).Value();
        const QVariant code = m_checkRows->Fields(QStringLiteral("Formcode")).Value();
        // A null form code is checked as an empty code. An entry whose record fails the check is
        // deleted and counted.
        if (!m_integrity->Index_integrity(key.toInt(), code.isNull() ? QString() : code.toString())) {
            m_checkRows->Delete();
            ++m_checkDeleted;
        }
    } catch (const dao::DaoError&) {
        // This entry could not be read or deleted; the check goes on with the next.
    }
}

bool frmMast::checkNext() {
    try {
        m_checkRows->MoveNext();
    } catch (const dao::DaoError&) {
        return false;   // the rows can no longer be read: nothing further to visit
    }
    ++m_checkPosition;
    const long left = m_checkCount - m_checkDeleted;
    // Progress is the position over the entries still left. With 200 entries, 10 deleted and
    // position 95: 95 / 190 * 100 = 50. With none left, it shows 100.
    const int percent = left > 0 ? static_cast<int>(static_cast<double>(m_checkPosition) / left * 100) : 100;
    // The progress window is updated only when the whole percent changes.
    if (percent != m_shownPercent && m_progress) {
        m_shownPercent = percent;
        m_progress->setProgress(percent);
        m_progress->bringToFront();
    }
    return !m_checkRows->isEOF();
}

// The walk's recordset is closed before its deletes are committed.
void frmMast::checkDone() { m_checkRows.reset(); }

void frmMast::mnuFilepublish_Click() {
    if (ui::MsgBox(QStringLiteral("Are you sure?"), ui::vbYesNo + ui::vbQuestion, QStringLiteral("Publish your index")) !=
        ui::Answer::Yes)
        return;
    const frmMain* main = mainWindowOf(this);
    // Without a main window, the application folder is used, with a slash added.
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
        // A missing database is raised as a DaoError, so it takes the same error path as a failed
        // publish.
        if (!master) throw dao::DaoError(dao::errObjectInvalid, QStringLiteral("Object invalid or no longer set."), QStringLiteral("frmMast"));
        // The current Selectrange is published along with the master database.
        Publish_index(*master, path, Selectrange);
    } catch (const dao::DaoError& e) {
        Report_error(ErrorInfo::from(e), QStringLiteral("File Publish"));
        return;
    }
    ui::MsgBox(QStringLiteral("Your index has been published"));
}

}  // namespace records
