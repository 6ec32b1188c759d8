#include "BenchSupport.h"
#include "QuietDialogs.h"

#include "ui/Dialogs.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>

namespace bench {

double peakRssMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in kilobytes on Linux
}

int sized(int full) {
    if (qEnvironmentVariableIsEmpty("TALLYHOLD_BENCH_BRIEF")) return full;
    return full <= 100 ? full : std::max(100, full / 100);
}

QString scratchFolder() {
    static QTemporaryDir dir(QDir::tempPath() + "/tallyhold-bench-XXXXXX");
    return dir.path() + '/';
}

QApplication& application() {
    static int argc = 1;
    static char name[] = "tallyhold_bench";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Made once and never destroyed: a static QApplication would be torn down after the Qt
    // globals it still uses, when the program exits.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

AnswerDialogs::AnswerDialogs() {
    auto handler = std::make_unique<QuietDialogs>();
    // The leftmost button: OK, or Yes.
    handler->choose = [](const ui::MessageRequest& request) { return request.answers().value(0, ui::Answer::OK); };
    m_count = &handler->boxes;
    m_previous = ui::setDialogHandler(std::move(handler));
}

AnswerDialogs::~AnswerDialogs() { ui::setDialogHandler(std::move(m_previous)); }

int AnswerDialogs::boxes() const { return *m_count; }

}  // namespace bench
