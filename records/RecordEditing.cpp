#include "records/RecordEditing.h"

#include "core/ErrorInfo.h"
#include "core/Messages.h"
#include "core/Steps.h"
#include "dao/DaoError.h"
#include "dao/Workspace.h"
#include "records/SourceTypeInfo.h"
#include "ui/Dialogs.h"
#include "ui/Pointer.h"

#include <QElapsedTimer>

#include <optional>

namespace records {

const QString RecordEditing::kUnsavedQuestion = QStringLiteral("The changes to this record could not be saved.\nClose the window and lose them?");

bool leaveRecord(RecordEditing& window, bool closing) {
    if (!window.hasUnsavedChanges()) return true;
    if (window.asksToSave()) {
        bool keep = false;
        // A question that fails drops the changes, as No does.
        core::step([&] { keep = core::Ask_save() == ui::Answer::Yes; });
        return !keep || window.saveOnLeaving();
    }
    if (window.saveOnLeaving()) return true;
    // A write that failed has been reported; moving on stays on the record, closing asks.
    if (!closing) return false;
    return ui::MsgBox(RecordEditing::kUnsavedQuestion, ui::vbYesNo + ui::vbExclamation + ui::vbDefaultButton2,
                      window.SourceTypeInfo().Mainsource) == ui::Answer::Yes;
}

void runIndexCheck(RecordEditing& window) {
    // One transaction over the walk: the records and entries are written together rather than one
    // disk flush each, and a failure that ends the check early leaves the files as they were.
    std::optional<dao::Transaction> txn;
    try {
        txn.emplace();
    } catch (const dao::DaoError&) {
        // A database of the workspace that cannot start one (held by another program): each
        // write then commits on its own, slower but the same result.
    }
    int& abort = window.checkAbortFlag();
    abort = 0;
    QElapsedTimer sincePump;
    for (bool more = window.checkFirst(); more; more = window.checkNext()) {
        window.checkRecord();
        // Events run at the first record and then at most as often as the window says.
        if (!sincePump.isValid() || sincePump.elapsed() >= window.checkPumpMilliseconds()) {
            window.showWalk([] { ui::DoEvents(); });
            sincePump.start();
        }
        if (abort == -1) {
            bool stop = false;
            window.showWalk([&] { stop = core::Ask_sure() == ui::Answer::Yes; });
            abort = 0;
            if (stop) break;
        }
    }
    abort = 0;
    window.checkDone();
    if (!txn) return;
    try {
        txn->commit();
    } catch (const dao::DaoError& e) {
        // Nothing of the walk is kept; the user is told, as for a record that failed.
        core::Show_error_box(core::ErrorInfo::from(e), QStringLiteral("Index Check Error"), ui::vbInformation);
    }
}

}  // namespace records
