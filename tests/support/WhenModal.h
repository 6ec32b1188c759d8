#pragma once
// Acting on a modal dialog from inside its exec(): the action runs once a shown dialog of that
// class is the active modal window. A plain zero timer is not enough where the command lets events
// run (the hourglass does) before its dialog opens. Where the dialog may rightly never open, the
// caller deletes the timer returned once the command is done, so that it cannot act on a dialog of
// a later command.

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace test {

template <typename Dialog = QWidget, typename Action>
QPointer<QTimer> whenModal(Action action) {
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        auto* d = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (!d || !d->isVisible()) return;
        timer->stop();
        timer->deleteLater();
        action(d);
    });
    timer->start();
    return timer;
}

}  // namespace test
