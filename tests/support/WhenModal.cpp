#include "WhenModal.h"

#include <QPointer>

#include <utility>
#include <vector>

namespace test {

namespace {

std::vector<std::pair<QPointer<QTimer>, QString>>& waiting() {
    static std::vector<std::pair<QPointer<QTimer>, QString>> actions;
    return actions;
}

void stop(QTimer* timer) {
    timer->stop();
    // Not deleted here: the dialog's action may be running inside the timer's own signal.
    timer->deleteLater();
}

}  // namespace

namespace detail {

void awaitModal(QTimer* timer, const char* dialogClass) { waiting().emplace_back(timer, QString::fromLatin1(dialogClass)); }

void modalCame(QTimer* timer) {
    auto& actions = waiting();
    std::erase_if(actions, [timer](const auto& a) { return a.first == timer; });
    stop(timer);
}

}  // namespace detail

QStringList withdrawModalActions() {
    QStringList dialogs;
    for (auto& [timer, dialog] : std::exchange(waiting(), {})) {
        if (!timer) continue;
        stop(timer);
        dialogs << dialog;
    }
    return dialogs;
}

}  // namespace test
