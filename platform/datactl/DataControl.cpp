#include "datactl/DataControl.h"
#include "datactl/ReportedError.h"

#include "dao/Constants.h"
#include "dao/DaoError.h"
#include "dao/Database.h"
#include "dao/Recordset.h"
#include "dao/Workspace.h"
#include "datactl/Values.h"
#include "ui/Dialogs.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QTextEdit>
#include <QToolButton>

#include <exception>
#include <utility>

namespace datactl {

DataControl::Hold::Hold(DataControl* control) : m_control(control), m_exceptions(std::uncaught_exceptions()) {
    if (m_control) ++m_control->m_busy;
}

bool DataControl::Hold::end() {
    if (m_ended) return false;
    m_ended = true;
    if (!m_control) return false;
    DataControl& c = *m_control;
    return --c.m_busy == 0 && c.m_syncPending && std::uncaught_exceptions() == m_exceptions;
}

void DataControl::Hold::release() {
    if (end()) m_control->syncPosition();
}

DataControl::Hold::~Hold() {
    if (!end()) return;
    try {
        m_control->syncPosition();
    } catch (const dao::DaoError& e) {
        try {
            if (m_control) m_control->reportError(e);
        } catch (const std::exception& again) {
            qWarning("The data control could not report an error of its report: %s", again.what());
        }
    } catch (const std::exception& e) {
        // Not the engine's: a handler of the report failed, and a destructor has no caller to tell.
        qWarning("The data control's report failed: %s", e.what());
    }
}

namespace {

QToolButton* navButton(QWidget* parent, const QString& name, const QString& text, const QString& tip) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    b->setToolTip(tip);
    b->setAutoRaise(false);
    b->setFocusPolicy(Qt::NoFocus);
    b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    return b;
}

}  // namespace

DataControl::DataControl(QWidget* parent) : QWidget(parent), m_recordsetType(dao::dbOpenDynaset) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_first = navButton(this, QStringLiteral("First"), QStringLiteral("|<"), tr("First record"));
    m_previous = navButton(this, QStringLiteral("Previous"), QStringLiteral("<"), tr("Previous record"));
    m_next = navButton(this, QStringLiteral("Next"), QStringLiteral(">"), tr("Next record"));
    m_last = navButton(this, QStringLiteral("Last"), QStringLiteral(">|"), tr("Last record"));
    m_caption = new QLabel(this);
    m_caption->setObjectName(QStringLiteral("Caption"));
    m_caption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_caption->setFrameShape(QFrame::Panel);
    m_caption->setFrameShadow(QFrame::Sunken);
    m_caption->setIndent(4);
    layout->addWidget(m_first);
    layout->addWidget(m_previous);
    layout->addWidget(m_caption, 1);
    layout->addWidget(m_next);
    layout->addWidget(m_last);
    connect(m_first, &QToolButton::clicked, this, [this] { navigate(vbDataActionMoveFirst); });
    connect(m_previous, &QToolButton::clicked, this, [this] { navigate(vbDataActionMovePrevious); });
    connect(m_next, &QToolButton::clicked, this, [this] { navigate(vbDataActionMoveNext); });
    connect(m_last, &QToolButton::clicked, this, [this] { navigate(vbDataActionMoveLast); });
}

DataControl::~DataControl() {
    if (m_recordset) m_recordset->removeMoveListener(m_listenerId);
    m_recordset.reset();
    const auto views = m_views;
    m_views.clear();
    for (BoundView* v : views) v->recordsetReplaced();
    m_database.reset();
}

void DataControl::setDatabaseName(const QString& path) { m_databaseName = path; }
void DataControl::setRecordSource(const QString& source) {
    m_recordSource = source;
    m_sourceIsTable = false;
}
void DataControl::setRecordSourceTable(const QString& name) {
    m_recordSource = name;
    m_sourceIsTable = true;
}
void DataControl::setConnect(const QString& connect) { m_connect = connect; }
void DataControl::setReadOnly(bool readOnly) { m_readOnly = readOnly; }
void DataControl::setExclusive(bool exclusive) { m_exclusive = exclusive; }
void DataControl::setRecordsetType(int type) { m_recordsetType = type; }
void DataControl::setOptions(int options) { m_options = options; }

QString DataControl::Caption() const { return m_caption->text(); }
void DataControl::setCaption(const QString& caption) { m_caption->setText(caption); }

int DataControl::EditMode() const {
    if (!m_recordset) return dao::dbEditNone;
    try {
        return m_recordset->EditMode();
    } catch (const dao::DaoError&) {
        return dao::dbEditNone;
    }
}

dao::Recordset* DataControl::Recordset() { return m_recordset.get(); }

void DataControl::Refresh() {
    Hold hold(this);
    const bool reopen = !m_database || !m_database->isOpen() || m_openedDatabaseName != m_databaseName ||
                        m_openedExclusive != m_exclusive || m_openedReadOnly != m_readOnly || m_openedConnect != m_connect;
    if (reopen) {
        // The views let go of the old recordset before its database closes it.
        replaceRecordset(nullptr);
        m_database.reset();
        m_database = std::shared_ptr<dao::Database>(dao::OpenDatabase(m_databaseName, m_exclusive, m_readOnly, m_connect));
        m_openedDatabaseName = m_databaseName;
        m_openedExclusive = m_exclusive;
        m_openedReadOnly = m_readOnly;
        m_openedConnect = m_connect;
    }
    const int options = m_options | (m_readOnly ? dao::dbReadOnly : 0);
    std::shared_ptr<dao::Recordset> rs(m_sourceIsTable ? m_database->OpenTable(m_recordSource, m_recordsetType, options)
                                                       : m_database->OpenRecordset(m_recordSource, m_recordsetType, options));
    try {
        if (rs->rowCount() > 0) rs->MoveFirst();
    } catch (const dao::DaoError&) {
        // An empty or unreadable first record leaves the recordset where it opened.
    }
    replaceRecordset(std::move(rs));
}

void DataControl::setRecordset(std::shared_ptr<dao::Recordset> recordset, std::shared_ptr<dao::Database> database) {
    Hold hold(this);
    if (database) m_database = std::move(database);
    replaceRecordset(std::move(recordset));
}

void DataControl::Close() {
    Hold hold(this);
    replaceRecordset(nullptr);
    m_database.reset();
    m_openedDatabaseName.clear();
}

void DataControl::replaceRecordset(std::shared_ptr<dao::Recordset> recordset) {
    if (m_recordset) m_recordset->removeMoveListener(m_listenerId);
    m_listenerId = 0;
    m_recordset = std::move(recordset);
    if (m_recordset) m_listenerId = m_recordset->addMoveListener([this] { syncPosition(); });
    m_seen = takeSnapshot();
    m_syncPending = false;
    loadBoxes();
    const auto views = m_views;
    for (BoundView* v : views) v->recordsetReplaced();
    if (Reposition) Reposition();
}

DataControl::Snapshot DataControl::takeSnapshot() const {
    Snapshot s;
    s.recordset = m_recordset.get();
    if (!m_recordset) return s;
    try {
        s.generation = m_recordset->generation();
        s.rows = m_recordset->rowCount();
        s.position = m_recordset->AbsolutePosition();
        s.editMode = m_recordset->EditMode();
        s.bof = m_recordset->isBOF();
        s.eof = m_recordset->isEOF();
    } catch (const dao::DaoError&) {
        // A closed recordset reads as it was last seen.
        return m_seen;
    }
    try {
        s.lastModified = m_recordset->LastModified();
    } catch (const dao::DaoError&) {
        s.lastModified.clear();
    }
    return s;
}

void DataControl::syncPosition() {
    if (m_busy) {
        m_syncPending = true;
        return;
    }
    m_syncPending = false;
    const Snapshot now = takeSnapshot();
    if (now == m_seen) return;
    const bool moved = now.recordset != m_seen.recordset || now.generation != m_seen.generation || now.rows != m_seen.rows ||
                       now.position != m_seen.position || now.bof != m_seen.bof || now.eof != m_seen.eof;
    // A record added, or an addition ended, shows another record in the boxes at the same position:
    // the new record's empty fields, or the stored record again.
    const bool adding = now.editMode == dao::dbEditAdd;
    const bool addingChanged = adding != (m_seen.editMode == dao::dbEditAdd);
    m_seen = now;
    // A move made by a view or by Reposition's handler is reported when this report is over.
    Hold hold(this);
    if (moved || addingChanged) loadBoxes();
    const auto views = m_views;
    for (BoundView* v : views)
        if (m_views.contains(v)) v->recordsetChanged();
    // An addition ended shows the stored record under it: for the window it is a move to that
    // record, though the position did not change (Goto from a new record to the record under it).
    if ((moved || (addingChanged && !adding)) && Reposition) Reposition();
}

// ---- Leaving a record ------------------------------------------------------------------------

bool DataControl::viewsPending(BoundView* except) const {
    for (BoundView* v : m_views)
        if (v != except && v->hasPendingChanges()) return true;
    return false;
}

bool DataControl::anyBoxChanged() const {
    for (const BoundBox& b : m_boxes)
        if (b.widget && b.changed) return true;
    return false;
}

bool DataControl::validateMove(int action, BoundView* mover) {
    int act = action;
    bool save = anyBoxChanged() || viewsPending(mover);
    if (Validate) Validate(act, save);
    if (act == vbDataActionCancel) return false;
    if (save) {
        for (BoundView* v : m_views)
            if (v != mover && v->hasPendingChanges() && !v->writePendingChanges()) return false;
        if (!writeBoxes()) return false;
    } else {
        for (BoundView* v : m_views)
            if (v != mover) v->discardPendingChanges();
        loadBoxes();
    }
    return true;
}

bool DataControl::navigate(int action) {
    if (!m_recordset) return false;
    {
        Hold hold(this);
        if (!validateMove(action, nullptr)) return false;
        try {
            dao::Recordset& rs = *m_recordset;
            if (rs.rowCount() > 0) {
                switch (action) {
                case vbDataActionMoveFirst: rs.MoveFirst(); break;
                case vbDataActionMovePrevious:
                    rs.MovePrevious();
                    if (rs.isBOF()) rs.MoveFirst();
                    break;
                case vbDataActionMoveNext:
                    rs.MoveNext();
                    if (rs.isEOF()) rs.MoveLast();
                    break;
                case vbDataActionMoveLast: rs.MoveLast(); break;
                default: break;
                }
            }
        } catch (const dao::DaoError& e) {
            reportError(e);
        }
    }
    return true;
}

bool DataControl::Unload() {
    Hold hold(this);
    return validateMove(vbDataActionUnload, nullptr);
}

void DataControl::UpdateRecord() {
    Hold hold(this);
    for (BoundView* v : m_views)
        if (v->hasPendingChanges()) v->writePendingChanges();
    if (!anyBoxChanged() || !m_recordset) return;
    dao::Recordset& rs = *m_recordset;
    const bool started = rs.EditMode() == dao::dbEditNone;
    if (started) rs.Edit();
    try {
        for (BoundBox& b : m_boxes) {
            if (!b.widget || !b.changed) continue;
            const int index = rs.Fields().indexOf(b.dataField);
            if (index < 0) continue;
            dao::Field& f = rs.Fields(index);
            QVariant value;
            QString text;
            if (auto* check = qobject_cast<QCheckBox*>(b.widget)) text = check->isChecked() ? QStringLiteral("-1") : QStringLiteral("0");
            else if (auto* line = qobject_cast<QLineEdit*>(b.widget)) text = line->text();
            else if (auto* plain = qobject_cast<QPlainTextEdit*>(b.widget)) text = plain->toPlainText();
            else if (auto* rich = qobject_cast<QTextEdit*>(b.widget)) text = rich->toPlainText();
            else if (auto* label = qobject_cast<QLabel*>(b.widget)) text = label->text();
            if (!parseText(text, f.Type(), f.AllowZeroLength(), value)) throw dao::makeError(dao::errConversion, QStringLiteral("Data"));
            f.setValue(value);
        }
        rs.Update();
    } catch (const dao::DaoError&) {
        if (started) {
            try {
                rs.CancelUpdate();
            } catch (const dao::DaoError&) {
            }
        }
        throw;
    }
    for (BoundBox& b : m_boxes) b.changed = false;
}

bool DataControl::writeBoxes() {
    try {
        UpdateRecord();
    } catch (const dao::DaoError& e) {
        reportError(e);
        return false;
    }
    return true;
}

void DataControl::UpdateControls() {
    Hold hold(this);
    for (BoundView* v : m_views) v->discardPendingChanges();
    loadBoxes();
}

namespace {
const dao::DaoError* reporting = nullptr;   // one thread, and an Error event inside another is rare
}  // namespace

const dao::DaoError* reportedError() { return reporting; }

ReportingError::ReportingError(const dao::DaoError& error) : m_outer(std::exchange(reporting, &error)) {}
ReportingError::~ReportingError() { reporting = m_outer; }

void DataControl::reportError(const dao::DaoError& error) {
    int response = vbDataErrDisplay;
    const ReportingError reportingThis(error);
    if (Error) Error(error.number, response);
    if (response != vbDataErrContinue) ui::MsgBox(error.description, ui::vbExclamation);
}

// ---- Bound views and boxes -------------------------------------------------------------------

void DataControl::addView(BoundView* view) {
    if (view && !m_views.contains(view)) m_views.append(view);
}

void DataControl::removeView(BoundView* view) { m_views.removeAll(view); }

DataControl::BoundBox* DataControl::boxOf(const QObject* widget) {
    for (BoundBox& b : m_boxes)
        if (b.widget == widget) return &b;
    return nullptr;
}

void DataControl::boxEdited(QObject* widget) {
    if (m_loadingBoxes) return;
    if (BoundBox* b = boxOf(widget)) b->changed = true;
}

void DataControl::bindControl(QWidget* box, const QString& dataField) {
    if (!box) return;
    if (BoundBox* existing = boxOf(box)) {
        existing->dataField = dataField;
    } else {
        m_boxes.append({box, dataField, false});
        if (auto* line = qobject_cast<QLineEdit*>(box)) {
            connect(line, &QLineEdit::textEdited, this, [this, line] { boxEdited(line); });
        } else if (auto* plain = qobject_cast<QPlainTextEdit*>(box)) {
            connect(plain, &QPlainTextEdit::textChanged, this, [this, plain] { boxEdited(plain); });
        } else if (auto* rich = qobject_cast<QTextEdit*>(box)) {
            connect(rich, &QTextEdit::textChanged, this, [this, rich] { boxEdited(rich); });
        } else if (auto* check = qobject_cast<QCheckBox*>(box)) {
            connect(check, &QCheckBox::clicked, this, [this, check] { boxEdited(check); });
        }
        connect(box, &QObject::destroyed, this, [this, box] {
            for (int i = 0; i < m_boxes.size(); ++i)
                if (m_boxes[i].widget.isNull() || m_boxes[i].widget == box) m_boxes.removeAt(i--);
        });
    }
    // The box just bound shows the record; the others show it already, and keep what was typed.
    m_loadingBoxes = true;
    const auto loaded = qScopeGuard([this] { m_loadingBoxes = false; });
    loadBox(*boxOf(box));
}

void DataControl::unbindControl(QWidget* box) {
    for (int i = 0; i < m_boxes.size(); ++i)
        if (m_boxes[i].widget == box) m_boxes.removeAt(i--);
}

bool DataControl::DataChanged(const QWidget* box) const {
    for (const BoundBox& b : m_boxes)
        if (b.widget == box) return b.changed;
    return false;
}

void DataControl::setDataChanged(QWidget* box, bool changed) {
    if (BoundBox* b = boxOf(box)) b->changed = changed;
}

void DataControl::refreshBoxes() { loadBoxes(true); }

void DataControl::loadBoxes(bool keepChanged) {
    if (m_boxes.isEmpty()) return;
    m_loadingBoxes = true;
    const auto loaded = qScopeGuard([this] { m_loadingBoxes = false; });
    for (BoundBox& b : m_boxes) {
        if (!b.widget || (keepChanged && b.changed)) continue;
        loadBox(b);
    }
}

void DataControl::loadBox(BoundBox& b) {
    QVariant value;
    int type = 0;
    if (m_recordset) {
        try {
            dao::Recordset& rs = *m_recordset;
            const int index = rs.Fields().indexOf(b.dataField);
            if (index >= 0 && (rs.EditMode() != dao::dbEditNone || rs.AbsolutePosition() >= 0)) {
                value = rs.Fields(index).Value();
                type = rs.Fields(index).Type();
            }
        } catch (const dao::DaoError&) {
            value = QVariant();
        }
    }
    const QString text = valueText(value, type);
    if (auto* line = qobject_cast<QLineEdit*>(b.widget)) {
        line->setText(text);
        line->setCursorPosition(0);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(b.widget)) {
        if (plain->toPlainText() != text) {
            plain->setPlainText(text);
        } else {
            // Laying the same text out again costs a page of work per box; what a load does
            // besides (the cursor at the start, no undo, unmodified) is done here alone.
            plain->moveCursor(QTextCursor::Start);
            plain->document()->clearUndoRedoStacks();
            plain->document()->setModified(false);
        }
    } else if (auto* rich = qobject_cast<QTextEdit*>(b.widget)) {
        rich->setPlainText(text);
    } else if (auto* check = qobject_cast<QCheckBox*>(b.widget)) {
        check->setChecked(value.isValid() && value.toDouble() != 0);
    } else if (auto* label = qobject_cast<QLabel*>(b.widget)) {
        label->setText(text);
    }
    b.changed = false;
}

}  // namespace datactl
