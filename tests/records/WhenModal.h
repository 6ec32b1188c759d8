#pragma once
// Acting on a modal dialog from inside its exec(): the action runs once the dialog of that class is
// the active modal window. A plain zero timer is not enough where the command lets events run
// (the hourglass does) before its dialog opens.

#include <QApplication>
#include <QTimer>

namespace recordstest {

template <typename Dialog, typename Action>
void whenModal(Action action) {
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        auto* d = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (!d) return;
        timer->stop();
        timer->deleteLater();
        action(d);
    });
    timer->start();
}

}  // namespace recordstest
