/*
 * A small non-modal tool window that shows an index check's progress and offers a way to stop it.
 * Construction centres it on the primary screen and resets the module's Cancel_flag to 0. The
 * ABORT CHECK button only sets that flag to -1, and the running check must read it. The window
 * refuses close requests and swallows Escape, so only its owner can hide or delete it.
 */
#include "core/frmchkindex.h"

#include "core/TallosMod.h"
#include "ui/Twips.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

namespace core {

frmchkindex::frmchkindex(TallosMod& mod, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::Tool), m_mod(mod) {
    setObjectName(QStringLiteral("frmchkindex"));
    setWindowTitle(QStringLiteral("  CHECKING THE INDEX"));
    setModal(false);
    const QSize size = ui::TwipsRect{0, 0, 4800, 1500}.toPixels().size();
    setFixedSize(size);
    m_ProgressBar1 = ui::make<QProgressBar>(this, QStringLiteral("ProgressBar1"), {240, 240, 4320, 360});
    m_ProgressBar1->setRange(0, 100);
    m_ProgressBar1->setValue(0);
    m_Command1 = ui::make<QPushButton>(this, QStringLiteral("Command1"), {1560, 780, 1680, 420},
                                       QStringLiteral("ABORT CHECK"));
    // As the default button, it is pressed by Enter, so Enter also aborts the check.
    m_Command1->setDefault(true);
    m_Command1->setCursor(Qt::WhatsThisCursor);
    connect(m_Command1, &QPushButton::clicked, this, [this] { m_mod.Cancel_flag = -1; });
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    m_mod.Cancel_flag = 0;
}

void frmchkindex::setProgress(int percent) {
    if (percent < 0 || percent > 100)
        return;  // the bar keeps its last value, as a refused value always did
    m_ProgressBar1->setValue(percent);
}

void frmchkindex::bringToFront() {
    if (!isVisible())
        show();
    raise();
    activateWindow();
}

void frmchkindex::closeEvent(QCloseEvent* event) {
    // Every close request is refused, including close() called from code, so the owner must hide
    // or delete the window.
    event->ignore();
}

void frmchkindex::keyPressEvent(QKeyEvent* event) {
    // QDialog's own handler would reject on Escape, which hides the dialog without passing through
    // closeEvent. Consuming the key here keeps the window open.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace core
