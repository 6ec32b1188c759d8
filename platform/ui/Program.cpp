/*
 * Checks for a display before the first window is made, and turns SIGTERM and SIGINT into a
 * closing of all windows inside the event loop. The signal handler only writes a byte to a
 * nonblocking pipe. A socket notifier on the pipe's read end, owned by the application, drains the
 * pipe and then closes the windows.
 */
#include "ui/Program.h"

#include <QApplication>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace ui {

bool displayAvailable(const QString& program) {
    // Any one variable being non-empty is enough; whether the display can actually be reached is
    // not tested.
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY") ||
        !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return true;
    std::fprintf(stderr,
                 "%s needs a graphical display, and none was found (DISPLAY and WAYLAND_DISPLAY are not set).\n"
                 "Start it from a desktop session, or under a virtual display: xvfb-run %s\n",
                 qPrintable(program), qPrintable(program));
    return false;
}

namespace {

int g_signalPipe[2] = {-1, -1};

void onSignal(int) {
    char c = 1;
    // Only async-signal-safe work here: wake the event loop through the pipe.
    [[maybe_unused]] ssize_t n = ::write(g_signalPipe[1], &c, 1);
}

}  // namespace

void closeWindowsOnTerminate() {
    // A second call returns at once because the read end is set. If pipe creation fails, the
    // signals keep their usual action.
    if (g_signalPipe[0] >= 0 || ::pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    auto* notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, qApp, [] {
        char buffer[16];
        // The read end is nonblocking, so this drain stops as soon as the pipe is empty, even
        // after several signals.
        while (::read(g_signalPipe[0], buffer, sizeof buffer) > 0) {
        }
        QApplication::closeAllWindows();
    });
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART makes system calls that a signal interrupts resume rather than fail.
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

}  // namespace ui
