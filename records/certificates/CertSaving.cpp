// CertWindow: the Edit menu's record commands, New, Save Changes, Undo and Delete, and
// Recalculate_fields. Save Changes is the one place where a certificate record's required boxes
// are tested, its derived values set, its key drawn and its persons written to the master index;
// what each window does differently is its row of CertSaveRules.

#include "records/certificates/CertWindow.h"
#include "records/MasterIndexFeed.h"
#include "records/rules/RecordRules.h"

#include "core/ErrorInfo.h"
#include "core/ErrorText.h"
#include "core/MasterIndex.h"
#include "core/NameBoxes.h"
#include "core/Messages.h"
#include "core/PendingSave.h"
#include "core/Steps.h"
#include "core/TallosMod.h"
#include "core/WindowHelpers.h"
#include "core/cby.h"
#include "dao/Constants.h"
#include "dao/DaoError.h"
#include "dao/Field.h"
#include "dao/Recordset.h"
#include "datactl/Constants.h"
#include "datactl/DataControl.h"
#include "grid/Column.h"
#include "grid/Grid.h"
#include "ui/Dialogs.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>

namespace certs {

namespace {

bool noKey(const QVariant& key) { return key.isNull() || key.toString().trimmed().isEmpty(); }

// The field a box of the form shows; nullptr for an unbound box.
const char* fieldOf(const CertTable& table, const char* box) {
    for (const Box& b : table.boxes)
        if (qstrcmp(b.objectName, box) == 0) return b.field;
    return nullptr;
}

}  // namespace

void CertWindow::buildSavingMenus(QMenu* file, QMenu* edit) {
    // The four record commands head the Edit menu: made at its end, then moved before its first item.
    QAction* first = edit->actions().isEmpty() ? nullptr : edit->actions().first();
    for (QAction* a : addRecordCommands(edit, "&Save Changes", "Menupdate")) {
        edit->removeAction(a);
        edit->insertAction(first, a);
    }
    if (first) edit->insertSeparator(first);
    edit->addSeparator();
    addMenuItem(edit, "&Multiple Update", "Menmultiple", [this] { Menmultiple_Click(); });

    // Index Check stands before Close.
    QAction* close = nullptr;
    for (QAction* a : file->actions())
        if (a->objectName() == QLatin1String("Menclose")) close = a;
    QAction* index = addMenuItem(file, "Index Check", "Menindex", [this] { Menindex_Click(); });
    file->removeAction(index);
    file->insertAction(close, index);
    file->insertSeparator(close);

    if (auto* abort = findChild<QPushButton*>(QStringLiteral("cmdAbort")))
        connect(abort, &QPushButton::clicked, this, [this] { CMDabort_Click(); });
}

void CertWindow::Master_index_feed() {
    dao::Recordset* rs = m_Data1->currentRecordset();
    if (!rs || rs->AbsolutePosition() < 0) return;
    records::Feed_master_index(*this);
}

// ---- New ----

void CertWindow::newRecord() {
    if (m_checkRunning) return;
    const SaveRules& rules = m_table.save;
    if (rules.firstTabAtNew) core::step([&] { m_SSTab1->setCurrentIndex(0); });
    if (Check_for_edit()) return;
    core::step([&] { m_Grid->Refresh(); });
    core::step([&] { m_Grid->setCol(m_Grid->LeftCol()); });
    m_Grid->setFocus();
    core::step([&] {
        dao::Recordset* rs = m_Data1->Recordset();
        if (rs && rs->EditMode() != dao::dbEditNone) rs->CancelUpdate();
        if (rs) rs->AddNew();
    });
    // The boxes that the data control does not fill show the new record too.
    core::step([&] { repositionFill(); });
    int action = datactl::vbDataActionAddNew;
    bool save = false;
    Data1_Validate(action, save);
    if (rules.keyAtNew) {
        core::step([&] {
            dao::Recordset* rs = m_Data1->Recordset();
            if (rs && rs->EditMode() == dao::dbEditAdd) rs->Fields(QStringLiteral("Uniquekey")).setValue(m_mod.Next_uniquekey());
        });
        if (QWidget* first = box(QStringLiteral("Text1(0)"))) first->setFocus();
    }
    Form_Paint();
    core::Reset_pointer();
}

// ---- Save Changes ----

bool CertWindow::saveChanges() {
    if (m_checkRunning) return false;
    const SaveRules& rules = m_table.save;
    // A box whose leave rule stores what is typed in it is left first, as a click elsewhere would.
    const QWidget* focus = QApplication::focusWidget();
    for (const char* name : rules.leaveFirst)
        if (focus && box(QLatin1String(name)) == focus) {
            m_SSTab1->setFocus();
            QApplication::processEvents();
            break;
        }
    dao::Recordset* rs = m_Data1->currentRecordset();
    if (!rs || rs->EditMode() == dao::dbEditNone) return true;
    for (const RequiredBox& r : rules.required) {
        // A box of blanks holds nothing: a composed name of two empty parts is one blank.
        if (core::isBlank(text(QLatin1String(r.box)))) {
            ui::MsgBox(QLatin1String(r.message), ui::vbOKOnly + ui::vbQuestion, QStringLiteral("Update delayed"));
            return false;
        }
    }
    bool saved = false;
    try {
        QString year;
        if (rules.year != YearRule::None) {
            QString date = text(QLatin1String(rules.yearBox));
            if (rules.year == YearRule::LastFour) {
                year = date.trimmed().right(4);
            } else {
                const int words = m_Alldates->Words(date);
                year = m_Alldates->Getword(words, date);
            }
            rs->Fields(QStringLiteral("Year")).setValue(year);
        }
        for (const char* field : rules.emptied) {
            dao::Field& f = rs->Fields(QLatin1String(field));
            if (f.Value().isNull()) f.setValue(QString());
        }
        if (!rules.ages.empty()) {
            // Each age box's field with the event date's (the Year just stored where no box is
            // named); a year the date class cannot work out (no age, an age or a date it cannot
            // read) is 0. A field shown in two boxes reads the same in both.
            const char* event = rules.eventBox ? fieldOf(m_table, rules.eventBox) : "Year";
            QList<records::rules::BirthYearPass> passes;
            for (const AgeBox& a : rules.ages) passes.append({fieldOf(m_table, a.box), event, nullptr, nullptr, a.field});
            records::rules::applyBirthYears(fields(), {m_type.Code, core::Name_options(m_mod), *m_Alldates}, passes);
        }
        bool drawn = false;
        if (rules.key == KeyRule::AddingOrMissing && rs->EditMode() == dao::dbEditAdd) {
            rs->Fields(QStringLiteral("Uniquekey")).setValue(m_mod.Next_uniquekey());
            drawn = true;
        }
        if (!drawn && noKey(rs->Fields(QStringLiteral("Uniquekey")).Value()))
            rs->Fields(QStringLiteral("Uniquekey")).setValue(m_mod.Next_uniquekey());
        // The record is written, then its entries: a program stopped between the two has the save
        // completed when the data folder is next opened.
        core::PendingSave pending(m_mod, m_type.Code, rs->Fields(QStringLiteral("Uniquekey")).Value().toInt());
        m_Data1->UpdateRecord();
        if (rs->EditMode() != dao::dbEditNone) rs->Update();
        pending.firstFileWritten();
        rs->setBookmark(rs->LastModified());
        m_unboundChanged.clear();
        Master_index_feed();
        pending.done();
        m_mod.Clear_data_changed();
        saved = true;
    } catch (const std::exception& e) {
        const core::ErrorInfo error = core::ErrorInfo::from(e);
        if (error.number != kNoMessageError)
            ui::MsgBox(error.number ? core::standardErrorText(error.number) : error.description, ui::vbCritical,
                       QLatin1String(rules.errorTitle));
    }
    Form_Paint();
    core::Reset_pointer();
    return saved;
}

// ---- Undo ----

void CertWindow::undoChanges() {
    if (m_checkRunning) return;
    const SaveRules& rules = m_table.save;
    dao::Recordset* rs = m_Data1->currentRecordset();
    if (!rs || rs->EditMode() == dao::dbEditNone) return;
    if (core::Ask_restore() != ui::Answer::Yes) return;
    if (rules.undoCancels) core::step([&] { rs->CancelUpdate(); });
    core::step([&] { m_Data1->UpdateControls(); });
    m_unboundChanged.clear();
    auto back = [&] {
        core::step([&] {
            if (!Saved_bookmark.isEmpty()) rs->setBookmark(Saved_bookmark);
        });
    };
    // The windows that cancel, and the death windows, go back before the focus leaves the boxes.
    const bool backFirst = rules.undoCancels || rules.firstTabAtNew;
    if (backFirst) back();
    m_SSTab1->setFocus();
    if (!backFirst) back();
    // Back on a stored record, no edit stays open on it.
    core::step([&] {
        if (rs->EditMode() == dao::dbEditInProgress) rs->CancelUpdate();
    });
    core::step([&] { m_Data1->UpdateControls(); });
    Form_Paint();
}

// ---- Delete ----

void CertWindow::deleteRecord() {
    if (m_checkRunning) return;
    const SaveRules& rules = m_table.save;
    dao::Recordset* rs = m_Data1->currentRecordset();
    if (core::Ask_delete() == ui::Answer::Yes && rs) {
        core::step([&] {
            // A record without a key has no entries of its own: it deletes none.
            const QVariant key = rs->Fields(QStringLiteral("Uniquekey")).Value();
            if (!noKey(key)) core::Delete_master_entries(m_mod, key.toInt());
        });
        core::step([&] {
            if (rs->EditMode() == dao::dbEditAdd) rs->CancelUpdate();
            else {
                if (rs->EditMode() != dao::dbEditNone) rs->CancelUpdate();
                rs->Delete();
            }
        });
        core::step([&] {
            rs->MoveNext();
            if (rs->isEOF()) rs->MovePrevious();
        });
    }
    if (rules.deleteStartsNew && rs) {
        core::step([&] {
            if (rs->rowCount() == 0 && rs->EditMode() == dao::dbEditNone) {
                m_Grid->setCol(m_Grid->LeftCol());
                rs->AddNew();
            }
        });
    }
    core::step([&] { m_Data1->UpdateControls(); });
    m_unboundChanged.clear();
    Form_Paint();
}

// ---- Recalculate_fields ----

void CertWindow::Recalculate_fields() {
    dao::Recordset* rs = m_Data1->currentRecordset();
    if (!rs) return;
    if (m_table.save.reapplyCellRules) {
        // The grid's cell rules run again on the record's row, formatting each column's value anew;
        // the row's changes are written with the record.
        core::step([&] {
            if (rs->AbsolutePosition() >= 0 && m_Grid->Row() != rs->AbsolutePosition()) m_Grid->setRow(rs->AbsolutePosition());
        });
        for (int i = 0; i < m_Grid->Columns().Count(); ++i) {
            bool apply = false;
            core::step([&] {
                const grid::Column& c = m_Grid->Columns(i);
                apply = c.Visible() && c.AllowFocus() && c.DataWidth() > 0 &&
                        c.DataField().compare(QLatin1String("Quarter"), Qt::CaseInsensitive) != 0;
            });
            if (apply) Grid_AfterColEdit(i);
        }
        core::step([&] { m_Data1->UpdateRecord(); });
    }
    core::step([&] { rs->Edit(); });
    core::step([&] { rs->Fields(QStringLiteral("Uniquekey")).setValue(m_mod.Next_uniquekey()); });
    core::step([&] { rs->Update(); });
}

}  // namespace certs
