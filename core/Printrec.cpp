// Printrec: the print dialog.

#include "core/Printrec.h"

#include "core/TallosMod.h"
#include "core/WindowHelpers.h"
#include "core/frmMain.h"
#include "ui/Dialogs.h"
#include "ui/Twips.h"

#include <QKeyEvent>
#include <QGroupBox>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>

namespace core {

namespace {

// Gives an option a bold 12-point font and dark-red text by changing only the WindowText role of
// its own palette; buildControls applies it to all five options.
void styleOption(QRadioButton* option) {
    QFont font(QStringLiteral("MS Sans Serif"), 12);
    font.setBold(true);
    option->setFont(font);
    QPalette palette = option->palette();
    palette.setColor(QPalette::WindowText, QColor(0x80, 0, 0));   // dark red
    option->setPalette(palette);
}

// Makes a group box placed in twips, with its title turned blue by a style sheet that reaches only
// the title sub-control.
QGroupBox* frame(QWidget* parent, const QString& name, const QString& caption, ui::TwipsRect place) {
    auto* box = ui::make<QGroupBox>(parent, name, place, caption);
    box->setStyleSheet(QStringLiteral("QGroupBox::title { color: blue; }"));
    return box;
}

}  // namespace

// The window flags start from CustomizeWindowHint, so only the title, system menu and close box
// are shown. Form_Load runs last because it checks options that buildControls has to create first.
Printrec::Printrec(TallosMod& mod, QPrinter* printer, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      m_mod(mod), m_printer(printer) {
    buildControls();
    connectEvents();
    Form_Load();
}

Printrec::~Printrec() = default;

void Printrec::buildControls() {
    setObjectName(QStringLiteral("Printrec"));
    setWindowTitle(QStringLiteral("Print"));
    setModal(true);
    // The dialog's size comes from a twips rectangle at the origin, converted to pixels, and is
    // then fixed.
    setFixedSize(ui::TwipsRect{0, 0, 5520, 3510}.toPixels().size());

    // Radio buttons are exclusive among siblings of the same parent, so the three record options
    // and the two destination options form two separate groups.
    QGroupBox* records = frame(this, QStringLiteral("Frame2"), QStringLiteral("Records"), {120, 60, 5280, 1500});
    m_optCURRENTRECORD = ui::make<QRadioButton>(records, QStringLiteral("optCURRENTRECORD"), {240, 300, 2600, 360},
                                                QStringLiteral("Current Record"));
    m_optALLRECORD = ui::make<QRadioButton>(records, QStringLiteral("optALLRECORD"), {2880, 300, 2300, 360},
                                            QStringLiteral("All Records"));
    m_optQUERY = ui::make<QRadioButton>(records, QStringLiteral("optQUERY"), {240, 900, 2600, 360},
                                        QStringLiteral("Display Records"));
    QGroupBox* where = frame(this, QStringLiteral("Frame1"), QStringLiteral("Where"), {120, 1620, 5280, 900});
    m_optPREVIEW = ui::make<QRadioButton>(where, QStringLiteral("optPREVIEW"), {240, 360, 2300, 360},
                                          QStringLiteral("Preview"));
    m_optPRINTER = ui::make<QRadioButton>(where, QStringLiteral("optPRINTER"), {2880, 360, 2300, 360},
                                          QStringLiteral("Printer"));
    for (QRadioButton* o : {m_optCURRENTRECORD, m_optALLRECORD, m_optQUERY, m_optPREVIEW, m_optPRINTER}) styleOption(o);

    m_cmdSETUP = ui::make<QPushButton>(this, QStringLiteral("cmdSETUP"), {240, 2700, 1400, 480}, QStringLiteral("Setup"));
    m_cmdPRINT = ui::make<QPushButton>(this, QStringLiteral("cmdPRINT"), {2060, 2700, 1400, 480}, QStringLiteral("Print"));
    m_cmdCANCEL = ui::make<QPushButton>(this, QStringLiteral("cmdCANCEL"), {3880, 2700, 1400, 480}, QStringLiteral("Cancel"));
    // Print answers Enter. Setup and Cancel lose auto-default so that giving them focus does not
    // take Enter away from Print.
    m_cmdPRINT->setDefault(true);
    m_cmdPRINT->setAutoDefault(true);
    m_cmdSETUP->setAutoDefault(false);
    m_cmdCANCEL->setAutoDefault(false);
}

// Only clicked is connected, and setChecked does not emit it. The checks made in Form_Load
// therefore set no flags, so Form_Load sets them itself.
void Printrec::connectEvents() {
    connect(m_optCURRENTRECORD, &QRadioButton::clicked, this, &Printrec::optCURRENTRECORD_Click);
    connect(m_optALLRECORD, &QRadioButton::clicked, this, &Printrec::optALLRECORD_Click);
    connect(m_optQUERY, &QRadioButton::clicked, this, &Printrec::optQUERY_Click);
    connect(m_optPREVIEW, &QRadioButton::clicked, this, &Printrec::optPREVIEW_Click);
    connect(m_optPRINTER, &QRadioButton::clicked, this, &Printrec::optPRINTER_Click);
    connect(m_cmdSETUP, &QPushButton::clicked, this, &Printrec::cmdSETUP_Click);
    connect(m_cmdPRINT, &QPushButton::clicked, this, &Printrec::cmdPRINT_Click);
    connect(m_cmdCANCEL, &QPushButton::clicked, this, &Printrec::cmdCANCEL_Click);
}

// The flags use -1 for yes and 0 for no. These starting values match the options checked below:
// current record, preview, not displayed, and not yet confirmed.
void Printrec::Form_Load() {
    m_mod.print.Printrec_ok = 0;
    m_mod.print.Printrec_preview = -1;
    m_mod.print.Printrec_current = -1;
    m_mod.print.Printrec_displayed = 0;
    m_optCURRENTRECORD->setChecked(true);
    m_optPREVIEW->setChecked(true);
}

void Printrec::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    // The pointer is put back once the paint is over, never from inside it.
    QMetaObject::invokeMethod(this, [] { Reset_pointer(); }, Qt::QueuedConnection);
}

// The record options write a pair of flags: Current Record gives current -1 and displayed 0, All
// Records gives 0 and 0, and Display Records gives 0 and -1.
void Printrec::optCURRENTRECORD_Click() {
    m_mod.print.Printrec_current = -1;
    m_mod.print.Printrec_displayed = 0;
}

void Printrec::optALLRECORD_Click() {
    m_mod.print.Printrec_current = 0;
    m_mod.print.Printrec_displayed = 0;
}

void Printrec::optQUERY_Click() {
    m_mod.print.Printrec_current = 0;
    m_mod.print.Printrec_displayed = -1;
}

void Printrec::optPREVIEW_Click() { m_mod.print.Printrec_preview = -1; }

void Printrec::optPRINTER_Click() { m_mod.print.Printrec_preview = 0; }

// An explicit printer wins. Otherwise the report printer of the main window above the parent is
// used, or null when no main window is found.
QPrinter* Printrec::targetPrinter() const {
    if (m_printer) return m_printer;
    frmMain* main = mainWindowOf(parentWidget());
    return main ? &main->Report().printer() : nullptr;
}

// With no printer to set up, the button does nothing.
void Printrec::cmdSETUP_Click() {
    QPrinter* printer = targetPrinter();
    if (!printer) return;
    ui::CommonDialog dialog;
    dialog.ShowPrinter(*printer);   // a cancelled set-up changes nothing, and no flag either
}

// Confirms with ok = -1 and leaves the record and destination flags exactly as the options set
// them.
void Printrec::cmdPRINT_Click() {
    // The hourglass stays until the caller's printing puts the pointer back.
    Set_hourglass();
    m_mod.print.Printrec_ok = -1;
    done(QDialog::Accepted);
}

// Also clears displayed, so a caller sees no display-records choice after a cancel. The close box
// rejects without coming here, so ok stays at the 0 that Form_Load set.
void Printrec::cmdCANCEL_Click() {
    m_mod.print.Printrec_ok = 0;
    m_mod.print.Printrec_displayed = 0;
    done(QDialog::Rejected);
}

// Returning here keeps QDialog's own Esc handling, which would reject the dialog, from running.
// Esc with any modifier is passed on unchanged.
void Printrec::keyPressEvent(QKeyEvent* event) {
    // Print is also the cancel button: Esc prints. Only the close box leaves without printing.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        cmdPRINT_Click();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace core
