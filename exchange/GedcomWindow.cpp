/*
 * The shared frame of the GEDCOM import and export dialogs. buildControls lays out the controls in
 * twips and wires Abort, and the helpers write to the status panel, the results box and the
 * progress bar. The subclasses set m_running for the length of a command. While it is set, the
 * close box and reject only abort: closeEvent records m_closeAsked, and commandEnded, called at
 * the end of each command, then closes the window by a queued call. chooseFile wraps the common
 * dialog, and Data1 works on the source control's recordset.
 */
#include "exchange/GedcomWindow.h"

#include "core/Steps.h"
#include "core/TallosMod.h"
#include "dao/Recordset.h"
#include "datactl/DataControl.h"
#include "ui/Dialogs.h"
#include "ui/Twips.h"

#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>

namespace exchange {

GedcomWindow::GedcomWindow(core::TallosMod& mod, datactl::DataControl& source, QWidget* parent)
    : QDialog(parent), m_mod(mod), m_source(source) {}

void GedcomWindow::buildControls(const QString& name, const QString& caption, const QString& commandName,
                                 const QString& commandCaption) {
    setObjectName(name);
    setWindowTitle(caption);
    setModal(true);
    // The window is a fixed 7500 by 6300 twips, turned into pixels; only the size of the rect is
    // used.
    setFixedSize(ui::TwipsRect{0, 0, 7500, 6300}.toPixels().size());
    m_txtResults = ui::make<QPlainTextEdit>(this, QStringLiteral("txtResults"), {120, 120, 7260, 3000});
    m_txtResults->setReadOnly(true);
    m_txtResults->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_cmdSelect = ui::make<QPushButton>(this, QStringLiteral("cmdSelect"), {120, 3720, 1500, 420}, QStringLiteral("Select"));
    m_command = ui::make<QPushButton>(this, commandName, {1740, 3720, 1500, 420}, commandCaption);
    m_CMDabort = ui::make<QPushButton>(this, QStringLiteral("CMDabort"), {3360, 3720, 1500, 420}, QStringLiteral("Abort"));
    // The command stays disabled until a subclass's Select handler has a file.
    m_command->setEnabled(false);
    m_CMDabort->setEnabled(false);
    // As the default button, Abort is what Enter presses; it only sets the flag and writes to the
    // results.
    m_CMDabort->setDefault(true);
    m_ProgressBar1 = ui::make<QProgressBar>(this, QStringLiteral("ProgressBar1"), {120, 4320, 6360, 300});
    m_ProgressBar1->setRange(0, 100);
    m_ProgressBar1->setValue(0);
    m_ProgressBar1->setTextVisible(false);
    m_Lpercent = ui::make<QLabel>(this, QStringLiteral("Lpercent"), {6600, 4320, 780, 300}, QStringLiteral("0%"));
    m_Data1 = ui::make<datactl::DataControl>(this, QStringLiteral("Data1"), {120, 4800, 4500, 360});
    // Data1 works on the record window's own recordset and database, so moves made here also move
    // that window's position.
    m_Data1->setRecordset(m_source.sharedRecordset(), m_source.sharedDatabase());
    m_StatusBar1 = ui::make<QStatusBar>(this, QStringLiteral("StatusBar1"), {0, 5880, 7500, 420});
    m_StatusBar1->setSizeGripEnabled(false);
    m_status = new QLabel(m_StatusBar1);
    m_status->setObjectName(QStringLiteral("Panel1"));
    m_StatusBar1->addWidget(m_status, 1);
    connect(m_CMDabort, &QPushButton::clicked, this, [this] { CMDabort_Click(); });
}

void GedcomWindow::setStatus(const QString& text) { m_status->setText(text); }

void GedcomWindow::addResults(const QString& text) {
    // The caret goes to the end first, so the text is appended even where the user clicked inside
    // the box; the second move brings the new end into view.
    m_txtResults->moveCursor(QTextCursor::End);
    m_txtResults->insertPlainText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    m_txtResults->moveCursor(QTextCursor::End);
}

void GedcomWindow::setProgress(int percent) {
    m_ProgressBar1->setValue(percent);
    m_Lpercent->setText(QString::number(percent) + QLatin1Char('%'));
}

QString GedcomWindow::chooseFile(bool save, const QString& title) {
    ui::CommonDialog dialog;
    // With CancelError set, Cancel throws ui::CancelError instead of returning, which the catch
    // below turns into an empty name.
    dialog.CancelError = true;
    dialog.DialogTitle = title;
    dialog.Filter = QStringLiteral("*.ged|*.ged");
    QString chosen;
    try {
        // The dialog is shown again while it returns nothing or the bare pattern; accepting with
        // "*.ged" unchanged reopens it.
        do {
            dialog.FileName = QStringLiteral("*.ged");
            if (save) dialog.ShowSave();
            else dialog.ShowOpen();
        } while (dialog.FileName.isEmpty() || dialog.FileName == QLatin1String("*.ged"));
        chosen = dialog.FileName;
    } catch (const ui::CancelError&) {
        chosen.clear();
    }
    // Runs after both the chosen and the cancelled path.
    QDir::setCurrent(m_mod.App_folder);
    return chosen;
}

void GedcomWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    dao::Recordset* rs = m_Data1->Recordset();
    if (!rs) return;
    // The recordset is walked to its last record and back before RecordCount is read for the
    // caption, which leaves it on the first record.
    core::step([&] {
        rs->MoveLast();   // an empty recordset has no record to move to
        rs->MoveFirst();
    });
    core::step([&] { m_Data1->setCaption(QString::number(rs->RecordCount())); });
}

void GedcomWindow::closeEvent(QCloseEvent* event) {
    // A pass that runs is stopped first; the window closes once its command has ended.
    if (m_running) {
        // commandEnded reads this flag when the running command returns.
        m_closeAsked = true;
        CMDabort_Click();
        // Ignoring the event keeps the window open until the queued close.
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void GedcomWindow::reject() {
    // Escape reaches reject; while a pass runs it aborts, but unlike the close box it queues no
    // close afterwards.
    if (m_running) {
        CMDabort_Click();
        return;
    }
    QDialog::reject();
}

void GedcomWindow::commandEnded() {
    // Clearing the flag before queueing means the queued close finds m_running false and closes
    // normally.
    if (!m_closeAsked) return;
    m_closeAsked = false;
    // Once the command has returned to the window's own event loop.
    QMetaObject::invokeMethod(this, [this] { close(); }, Qt::QueuedConnection);
}

void GedcomWindow::CMDabort_Click() {
    // The flag stays set until the next Select clears it; the export loop and the import's
    // aborted() read it.
    m_abort = true;
    addResults(QStringLiteral("ABORTED "));
}

}  // namespace exchange
