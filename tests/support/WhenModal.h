#pragma once
// Acting on a modal dialog from inside its exec(): the action runs once a shown dialog of that
// class is the active modal window. A plain zero timer is not enough where the command lets events
// run (the hourglass does) before its dialog opens.
//
// An action still waiting when its case ends would act on a dialog of a later case, over variables
// that are gone: the fixtures withdraw what is left (test::TempFolderTest fails a case that leaves
// one, as it does one that leaves a scripted answer unused), and so does every test program's main
// after each case.

#include <QApplication>
#include <QStringList>
#include <QTimer>
#include <QWidget>

namespace test {

namespace detail {
// The actions waiting for their dialog, each by its timer and the dialog's class.
void awaitModal(QTimer* timer, const char* dialogClass);
// The dialog came: the timer stops and goes, and its action runs.
void modalCame(QTimer* timer);
}  // namespace detail

// Stops the actions still waiting for a dialog that never came up; the classes of those dialogs.
QStringList withdrawModalActions();

template <typename Dialog = QWidget, typename Action>
void whenModal(Action action) {
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        auto* d = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (!d || !d->isVisible()) return;
        detail::modalCame(timer);
        action(d);
    });
    detail::awaitModal(timer, Dialog::staticMetaObject.className());
    timer->start();
}

}  // namespace test
