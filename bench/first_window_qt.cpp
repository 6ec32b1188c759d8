// Qt's floor for the first window of a fresh process: first_window's stock form in a program that
// links Qt alone, so that neither our libraries nor the C libraries they bring are loaded. It prints
// the same line as first_window (application, module (nothing), window, painted, cpu, before_main).
//
//   first_window_qt stock <folder>    the folder is not used

#include "FirstWindowStock.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>

#include <sys/resource.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    const qint64 mainNs = bench::monotonicNs();
    QElapsedTimer clock;
    clock.start();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int one = 1;
    QApplication app(one, argv);
    (void)argc;
    const double application = clock.nsecsElapsed() / 1e6;
    auto window = bench::stockForm();
    window->resize(1000, 700);
    const double made = clock.nsecsElapsed() / 1e6;
    bench::PaintWatch watch;
    window->installEventFilter(&watch);
    window->show();
    while (!watch.painted) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    QCoreApplication::processEvents();
    const double painted = clock.nsecsElapsed() / 1e6;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const double cpu = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0 +
                       (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
    const QByteArray started = qgetenv("TALLYHOLD_STARTED_NS");
    const double beforeMain = started.isEmpty() ? -1 : (mainNs - started.toLongLong()) / 1e6;
    std::printf("application %.2f module %.2f window %.2f painted %.2f cpu %.2f before_main %.2f\n", application,
                application, made, painted, cpu, beforeMain);
    std::fflush(stdout);
    std::_Exit(0);
}
