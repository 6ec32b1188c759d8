#include "ui/Pointer.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCursor>

namespace ui {

void DoEvents() { QCoreApplication::processEvents(); }

void SetPointer(Pointer pointer) {
    // The pointer is set from inside focus and paint handlers: keys and clicks waiting behind them
    // stay queued, so that a box being entered gets them after it has taken the focus, in order.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // The window system may keep input it held back aside until its next event: the loop goes
    // round once more at once, so that a click waiting there is not left until the mouse moves.
    if (QAbstractEventDispatcher* dispatcher = QCoreApplication::eventDispatcher()) dispatcher->wakeUp();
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
