#include "ui/Pointer.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCursor>
#include <QScopeGuard>

namespace ui {

namespace {

int g_pumping = 0;   // DoEvents calls under way

}  // namespace

void DoEvents() {
    ++g_pumping;
    const auto done = qScopeGuard([] { --g_pumping; });
    QCoreApplication::processEvents();
}

void SetPointer(Pointer pointer) {
    // The pointer is set from inside focus and paint handlers: keys and clicks waiting behind them
    // stay queued, so that a box being entered gets them after it has taken the focus, in order.
    // Inside DoEvents the events are running already and need no pump of their own here: the X
    // event source keeps the flags of the last pump until the next, so one that held input back
    // from inside DoEvents would hold it back for the rest of DoEvents too, and a long walk whose
    // window repaints (and so sets the pointer) at every turn would never see its Abort clicked.
    if (g_pumping == 0) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        // The window system may keep input it held back aside until its next event: the loop goes
        // round once more at once, so that a click waiting there is not left until the mouse moves.
        if (QAbstractEventDispatcher* dispatcher = QCoreApplication::eventDispatcher()) dispatcher->wakeUp();
    }
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    switch (pointer) {
    case Pointer::Hourglass: QApplication::setOverrideCursor(Qt::WaitCursor); break;
    case Pointer::IBeam: QApplication::setOverrideCursor(Qt::IBeamCursor); break;
    case Pointer::Default: break;
    }
}

Hourglass::Hourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }

Hourglass::~Hourglass() { QApplication::restoreOverrideCursor(); }

}  // namespace ui
