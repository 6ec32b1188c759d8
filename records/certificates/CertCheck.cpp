// CertWindow: the index check and the commands around it. The check walks the records the window
// shows, gives a key to each record without one and runs the window's master-index writer on it;
// Show Names lists the current record's entries; Multiple Update checks what the bulk update changed.
//
// The check lets events run once a record so that its abort can be pressed. Everything else of the
// window is held meanwhile: its commands are refused and it cannot close, so nothing moves the
// record set or deletes the window under the loop.

#include "records/certificates/CertWindow.h"
#include "records/RecordEditing.h"

#include "core/Indexnames.h"
#include "core/Messages.h"
#include "core/Steps.h"
#include "core/TallosMod.h"
#include "core/WindowHelpers.h"
#include "core/frmchkindex.h"
#include "dao/Constants.h"
#include "dao/DaoError.h"
#include "dao/Field.h"
#include "dao/Recordset.h"
#include "dao/Workspace.h"
#include "datactl/DataControl.h"
#include "grid/Grid.h"
#include "ui/Dialogs.h"

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>

#include <memory>
#include <optional>
#include <utility>

namespace certs {

namespace {

bool noKey(const QVariant& key) { return key.isNull() || key.toString().trimmed().isEmpty(); }

}  // namespace

// The walk's display: the data control is held while records are written, so its boxes, grid,
// record counter and tips are not refreshed at every move; show() lets what was held out at once,
// bringing them to the record in hand, and the walk holds again after it.
class CertWindow::WalkDisplay {
public:
    explicit WalkDisplay(datactl::DataControl* control) : m_control(control) { hold(); }
    ~WalkDisplay() { show(); }
    WalkDisplay(const WalkDisplay&) = delete;
    WalkDisplay& operator=(const WalkDisplay&) = delete;

    void hold() {
        if (!m_hold) m_hold.emplace(m_control);
    }
    void show() {
        if (!m_hold) return;
        // A refresh that fails leaves the display where it was; the walk goes on.
        core::step([&] { m_hold->release(); });
        m_hold.reset();
    }

private:
    datactl::DataControl* m_control;
    std::optional<datactl::DataControl::Hold> m_hold;
};

bool CertWindow::mayClose() { return m_checkRunning == 0; }

void CertWindow::holdForCheck(bool held) {
    static const char* kHeld = "heldForCheck";
    const auto abort = findChild<QPushButton*>(QStringLiteral("cmdAbort"));
    auto hold = [&](QObject* o, bool enabled, auto set) {
        if (held) {
            if (!enabled) return;
            o->setProperty(kHeld, true);
            set(false);
        } else if (o->property(kHeld).toBool()) {
            o->setProperty(kHeld, QVariant());
            set(true);
        }
    };
    for (QAction* a : findChildren<QAction*>()) hold(a, a->isEnabled(), [a](bool on) { a->setEnabled(on); });
    QList<QWidget*> widgets{m_menuBar, static_cast<QWidget*>(m_Data1), static_cast<QWidget*>(m_Grid)};
    for (QWidget* w : std::as_const(m_boxes)) widgets.append(w);
    for (QWidget* w : findChildren<QWidget*>(QRegularExpression(QStringLiteral("^Userbutton")))) widgets.append(w);
    for (QWidget* w : widgets)
        if (w && w != abort) hold(w, w->isEnabled(), [w](bool on) { w->setEnabled(on); });
}

void CertWindow::Menindex_Click() {
    if (m_checkRunning) return;
    bool editing = false;
    core::step([&] {
        const dao::Recordset* rs = m_Data1->currentRecordset();
        editing = rs && rs->EditMode() != dao::dbEditNone;
    });
    if (editing || Check_for_edit()) {
        ui::MsgBox(QStringLiteral("Record being updated, please complete first"), ui::vbOKOnly + ui::vbQuestion,
                   QStringLiteral("Record being updated"));
        return;
    }
    if (core::Ask_index_check() != ui::Answer::Yes) return;
    Check_index();
}

void CertWindow::CMDabort_Click() { m_mod.Abort_flag = -1; }

void CertWindow::Check_index() {
    if (m_checkRunning) return;
    m_checkRunning = 1;
    const auto running = qScopeGuard([this] { m_checkRunning = 0; });
    holdForCheck(true);
    const auto release = qScopeGuard([this] { holdForCheck(false); });
    core::Set_hourglass();

    QPushButton* abort = findChild<QPushButton*>(QStringLiteral("cmdAbort"));
    if (m_table.save.ownAbort) {
        if (abort) {
            abort->move(abort->x(), m_Data1->mapTo(abort->parentWidget(), QPoint(0, 0)).y());
            abort->setVisible(true);
        }
    } else {
        m_checkProgress = std::make_unique<core::frmchkindex>(m_mod, this);
        m_checkProgress->bringToFront();
    }
    {
        // The boxes, grid, counter and tips follow the walk when events run, not at every record;
        // the window shows the first record again when the walk is over.
        WalkDisplay display(m_Data1);
        m_walkDisplay = &display;
        const auto shown = qScopeGuard([this] { m_walkDisplay = nullptr; });
        records::runIndexCheck(*this);
    }
    m_checkProgress.reset();
    if (abort && m_table.save.ownAbort) abort->setVisible(false);
    core::Reset_pointer();
}

bool CertWindow::checkNext() {
    if (!RecordWindow::checkNext()) return false;
    if (m_checkProgress) {
        core::step([&] {
            const dao::Recordset* rs = record();
            const long count = rs->rowCount();
            if (count > 0) m_checkProgress->setProgress(static_cast<int>(double(rs->AbsolutePosition()) / count * 100));
        });
    }
    return true;
}

void CertWindow::checkRecord() {
    dao::Recordset* rs = m_Data1->currentRecordset();
    bool keyless = false;
    core::step([&] { keyless = noKey(rs->Fields(QStringLiteral("Uniquekey")).Value()); });
    if (keyless) {
        // The grid's cell rules read the grid's row, which must show this record first.
        if (m_table.save.reapplyCellRules && m_walkDisplay) m_walkDisplay->show();
        Recalculate_fields();
        if (m_walkDisplay) m_walkDisplay->hold();
    }
    Master_index_feed();
}

void CertWindow::showWalk(const std::function<void()>& work) {
    if (m_walkDisplay) m_walkDisplay->show();
    if (m_checkProgress) m_checkProgress->bringToFront();
    work();
    if (m_walkDisplay) m_walkDisplay->hold();
}

int& CertWindow::checkAbortFlag() { return m_table.save.ownAbort ? m_mod.Abort_flag : m_mod.Cancel_flag; }

void CertWindow::MenShow_Click() {
    if (m_checkRunning) return;
    // A record without a key has no entries: the list is left empty, as no entry carries key -1.
    m_mod.Selected_key = -1;
    core::step([&] {
        if (dao::Recordset* rs = m_Data1->currentRecordset()) {
            const QVariant key = rs->Fields(QStringLiteral("Uniquekey")).Value();
            if (!noKey(key)) m_mod.Selected_key = key.toInt();
        }
    });
    m_mod.Selected_formcode = m_type.Code;
    core::step([&] {
        core::Indexnames names(m_mod, this);
        names.exec();
    });
}

void CertWindow::Menmultiple_Click() {
    if (m_checkRunning) return;
    // A record holding unsaved changes is saved or they are dropped first, as leaving it does: the
    // refresh that follows would lose them.
    multipleUpdate([this] { Check_index(); });
}

}  // namespace certs
