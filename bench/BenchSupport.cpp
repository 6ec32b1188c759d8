/*
 * Supplies the benchmark programs' measurements and fixtures: resident memory and CPU time read
 * through getrusage and /proc, data files generated into one temporary scratch folder, row counts
 * scaled down for brief runs, a lazily made offscreen application and a scoped dialog handler.
 * generatedFile remembers each name in a static table, so a later call with the same name returns
 * the first path without running its generator again. AnswerDialogs installs its handler when made
 * and puts the previous one back when destroyed, so nested instances must end in the reverse order
 * of their making.
 */
#include "BenchSupport.h"
#include "QuietDialogs.h"

#include "ui/Dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>

namespace bench {

double peakRssMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in kilobytes on Linux
}

// Adds user and system time of this process and of its ended, waited-for children, so work done in
// child processes is counted too.
double cpuSecondsWithChildren() {
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
    double total = 0;
    for (int who : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
        rusage usage{};
        getrusage(who, &usage);
        total += seconds(usage.ru_utime) + seconds(usage.ru_stime);
    }
    return total;
}

// On Linux, writing 5 to clear_refs resets the process's peak resident size (VmHWM); if the file
// does not open, nothing is reset.
void resetPeakRss() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly)) clear.write("5");
}

// VmHWM is given in kilobytes, so "VmHWM:   204800 kB" gives 200 MB; without /proc it falls back
// to the getrusage peak, which no reset lowers.
double peakRssSinceResetMegabytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return peakRssMegabytes();
}

// more appends a piece to block and returns false after its last one; block goes to disk each time
// it reaches 1 MiB (1 << 20 bytes) and once at the end, so memory stays near a megabyte plus one
// piece, and any short write stops the program.
QString generatedFile(const QString& name, const std::function<bool(QByteArray& block)>& more) {
    static QHash<QString, QString> made;
    if (const auto it = made.constFind(name); it != made.cend()) return *it;
    const QString path = scratchFolder() + name;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(path));
    QByteArray block;
    for (bool going = true; going;) {
        going = more(block);
        if (block.size() >= (1 << 20) || !going) {
            if (f.write(block) != block.size()) qFatal("cannot write %s", qPrintable(path));
            block.clear();
        }
    }
    made.insert(name, path);
    return path;
}

int sized(int full) {
    if (qEnvironmentVariableIsEmpty("TALLYHOLD_BENCH_BRIEF")) return full;
    // For example, full 50000 gives 500, full 5000 gives 100 rather than 50, and full 80 stays 80.
    return full <= 100 ? full : std::max(100, full / 100);
}

QString scratchFolder() {
    // The static QTemporaryDir removes the folder and everything in it when the program exits.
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
    // The count lives inside the handler, which setDialogHandler now owns, so boxes() is read
    // through this pointer.
    m_count = &handler->boxes;
    m_previous = ui::setDialogHandler(std::move(handler));
}

AnswerDialogs::~AnswerDialogs() { ui::setDialogHandler(std::move(m_previous)); }

int AnswerDialogs::boxes() const { return *m_count; }

}  // namespace bench
