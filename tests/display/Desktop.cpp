/*
 * Runs the display tests on a private X server that a single, process-wide Desktop starts on first
 * use. It runs Xvfb, then openbox on that server, and drives both with xdotool, xclip and scrot,
 * each run as a child process with environment() pointing it at the private display. Program
 * starts the application under test on that display, with its own home, XDG and settings folders,
 * and can have gdb kill it at the n-th call of a function. Desktop::get() must run before any
 * Program is made, and the Program constructor calls it itself; shutDown() stops the processes in
 * the order clients first, server last.
 */
#include "Desktop.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QStandardPaths>
#include <QtTest/QTest>

namespace displaytest {

namespace {

// How often waitUntil checks its condition, and how long each wait for Xvfb's output lasts.
constexpr int kPollMs = 100;
constexpr int kActivationSettleMs = 250;

// Ends a process of ours: asked first, then killed.
void stop(QProcess& p) {
    // A process that already ended is left alone; otherwise it is asked to end and given 5
    // seconds, then killed and given 5 seconds more.
    if (p.state() == QProcess::NotRunning) return;
    p.terminate();
    if (!p.waitForFinished(5000)) {
        p.kill();
        p.waitForFinished(5000);
    }
}

// Gives the first tool that is not found on the PATH, or an empty string when all of them are
// there.
QString missingTool(const QStringList& tools) {
    for (const QString& tool : tools)
        if (QStandardPaths::findExecutable(tool).isEmpty()) return tool;
    return {};
}

}  // namespace

// The condition is checked before the deadline, so one that already holds returns true even with a
// timeout of 0. QTest::qWait runs the event loop while waiting, so the checks may rely on child
// processes making progress.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired()) return false;
        QTest::qWait(kPollMs);
    }
    return true;
}

QString builtProgram(const QString& name) {
    // Test programs are built into <build>/tests, the programs into <build>/bin.
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/") + name);
}

// Set by get(), so that shutDown() can stop the processes without building, and so starting, a
// desktop that was never used.
bool& Desktop::made() {
    static bool made = false;
    return made;
}

// The static is built on the first call only, and its constructor starts the display there; later
// calls return the same object.
Desktop& Desktop::get() {
    static Desktop desktop;
    made() = true;
    return desktop;
}

// Stops the processes before static destruction; the destructor's later stopAll() finds the
// pointers already reset and does nothing.
void Desktop::shutDown() {
    if (made()) get().stopAll();
}

Desktop::Desktop() { start(); }

Desktop::~Desktop() { stopAll(); }

// The clipboard holder and the window manager are clients of Xvfb, so they end before the server;
// m_started goes back to false.
void Desktop::stopAll() {
    if (m_clipboard) stop(*m_clipboard);
    if (m_windowManager) stop(*m_windowManager);
    if (m_xvfb) stop(*m_xvfb);
    m_clipboard.reset();
    m_windowManager.reset();
    m_xvfb.reset();
    m_started = false;
}

bool Desktop::startXvfb() {
    // The server picks a free display number and writes it to its output (-displayfd 1). It repeats
    // no key (-r): on a starved machine xdotool's release of a key can come later than the repeat
    // delay after its press, and the key would then be typed again and again.
    m_xvfb = std::make_unique<QProcess>();
    // Separate channels keep Xvfb's error output out of the standard output that carries the
    // display number.
    m_xvfb->setProcessChannelMode(QProcess::SeparateChannels);
    m_xvfb->start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                           QStringLiteral("0"), QStringLiteral("1280x800x24"), QStringLiteral("-nolisten"),
                                           QStringLiteral("tcp"), QStringLiteral("-r")});
    if (!m_xvfb->waitForStarted(10000)) {
        m_error = QStringLiteral("Xvfb did not start: ") + m_xvfb->errorString();
        return false;
    }
    QByteArray out;
    QDeadlineTimer deadline(30000);
    // Reads until a whole line has come, so a number that arrives in pieces is not cut short.
    while (!out.contains('\n')) {
        if (deadline.hasExpired() || m_xvfb->state() == QProcess::NotRunning) {
            m_error = QStringLiteral("Xvfb gave no display number: ") + QString::fromLocal8Bit(m_xvfb->readAllStandardError());
            return false;
        }
        // Each wait lasts at most kPollMs, so the deadline and an Xvfb that exits are noticed
        // promptly.
        m_xvfb->waitForReadyRead(kPollMs);
        out += m_xvfb->readAllStandardOutput();
    }
    // A line of "5" gives the display ":5".
    m_display = QLatin1Char(':') + QString::fromLatin1(out.trimmed());
    return true;
}

void Desktop::start() {
    // When a tool is missing, m_error names it and the start stops there, so m_started stays
    // false.
    if (const QString tool = missingTool({QStringLiteral("Xvfb"), QStringLiteral("openbox"), QStringLiteral("xdotool"),
                                          QStringLiteral("xclip")});
        !tool.isEmpty()) {
        m_error = tool + QStringLiteral(" is not installed (bash scripts/setup installs it)");
        return;
    }
    if (!startXvfb()) return;
    // Under heavy load openbox now and then ends at once with status 1; it is started again then, up
    // to three times in all. One that is still running but never answers is not tried again.
    for (int attempt = 1;; ++attempt) {
        m_windowManager = std::make_unique<QProcess>();
        m_windowManager->setProcessEnvironment(environment());
        // openbox's standard output is discarded; its error output is kept for the message below.
        m_windowManager->setStandardOutputFile(QProcess::nullDevice());
        m_windowManager->start(QStringLiteral("openbox"), {});
        // The window manager is up once it answers for the desktops it manages; one that ended will not.
        const bool up = waitUntil([this] {
            return m_windowManager->state() == QProcess::NotRunning ||
                   xdotool({QStringLiteral("get_num_desktops")}).has_value();
        });
        const bool ended = m_windowManager->state() == QProcess::NotRunning;
        // Running and answering: the display is ready.
        if (up && !ended) break;
        // Only an openbox that exited is started again; this allows three attempts in all.
        if (ended && attempt < 3) continue;
        m_error = QStringLiteral("openbox did not come up on ") + m_display;
        if (ended)
            m_error += QStringLiteral(" (it ended with status %1: %2)")
                           .arg(m_windowManager->exitCode())
                           .arg(QString::fromLocal8Bit(m_windowManager->readAllStandardError()).trimmed());
        return;
    }
    m_started = true;
}

QProcessEnvironment Desktop::environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Every child process is pointed at the private server.
    env.insert(QStringLiteral("DISPLAY"), m_display);
    // Without the user's Wayland and Qt platform settings a started program cannot open its
    // windows on the user's own session; XAUTHORITY goes too because Xvfb is started here without
    // an -auth file.
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("QT_QPA_PLATFORMTHEME"));
    env.remove(QStringLiteral("XAUTHORITY"));
    return env;
}

std::optional<QString> Desktop::xdotool(const QStringList& arguments) const {
    QProcess p;
    p.setProcessEnvironment(environment());
    p.start(QStringLiteral("xdotool"), arguments);
    // Any failure to start, a timeout of 30 seconds, a crash or a non-zero exit gives nullopt; the
    // output is returned untrimmed, trailing newline included.
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return std::nullopt;
    return QString::fromUtf8(p.readAllStandardOutput());
}

std::optional<QString> Desktop::waitForWindow(const QString& titlePattern, int timeoutMs) const {
    std::optional<QString> found;
    waitUntil(
        [&] {
            const auto out = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                      titlePattern});
            // Failed searches keep the wait going until the timeout.
            if (!out) return false;
            const QStringList ids = out->split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            if (ids.isEmpty()) return false;
            // Of several matching windows, the first id listed is taken.
            found = ids.first();
            return true;
        },
        timeoutMs);
    // nullopt when no window matched before the timeout.
    return found;
}

bool Desktop::waitUntilGone(const QString& titlePattern, int timeoutMs) const {
    return waitUntil(
        [&] {
            // xdotool search fails when nothing matches.
            const auto out = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                      titlePattern});
            return !out || out->trimmed().isEmpty();
        },
        timeoutMs);
}

QStringList Desktop::visibleWindows() const {
    // The pattern is empty; when xdotool fails the list is empty.
    const auto out = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), QString()});
    return out ? out->split(QLatin1Char('\n'), Qt::SkipEmptyParts) : QStringList();
}

std::optional<QString> Desktop::waitForNewWindow(const QStringList& before, int timeoutMs) const {
    std::optional<QString> found;
    waitUntil(
        [&] {
            for (const QString& id : visibleWindows())
                if (!before.contains(id)) found = id;
            return found.has_value();
        },
        timeoutMs);
    return found;
}

QString Desktop::title(const QString& window) const {
    return xdotool({QStringLiteral("getwindowname"), window}).value_or(QString()).trimmed();
}

void Desktop::activate(const QString& window) const {
    const auto active = [&] { return xdotool({QStringLiteral("getactivewindow")}).value_or(QString()).trimmed() == window; };
    // A window that already has activation is not activated again.
    if (active()) return;
    // --sync makes xdotool wait for the activation before it returns; the settle time is then
    // added by waitForKeyboard, whose result is not checked here.
    xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), window});
    waitForKeyboard(window, 5000);
}

bool Desktop::waitForKeyboard(const QString& window, int timeoutMs) const {
    if (!waitUntil([&] { return xdotool({QStringLiteral("getwindowfocus")}).value_or(QString()).trimmed() == window; }, timeoutMs))
        return false;
    // The toolkit takes the activation a moment after the X server gives the window the keyboard,
    // and nothing on the display shows when: keys pressed before it reach no control.
    QTest::qWait(kActivationSettleMs);
    return true;
}

void Desktop::keys(const QStringList& names) const {
    // 40 milliseconds between keys; burst() sends the same keys with no delay and type() sends
    // text with 20 milliseconds between characters.
    xdotool(QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("40")} + names);
}

void Desktop::burst(const QStringList& names) const {
    xdotool(QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("0")} + names);
}

void Desktop::type(const QString& text) const {
    xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), text});
}

void Desktop::click(const QString& window, int x, int y, int button) const {
    // The pointer moves to x, y relative to the window before the button is clicked.
    xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), window, QString::number(x), QString::number(y),
             QStringLiteral("click"), QString::number(button)});
}

bool Desktop::setClipboard(const QString& text) {
    // A previous xclip still holding the clipboard is ended first, so only the new one answers.
    if (m_clipboard) stop(*m_clipboard);
    // xclip stays in the foreground (-quiet) and hands the text to whoever pastes until it is ended.
    m_clipboard = std::make_unique<QProcess>();
    m_clipboard->setProcessEnvironment(environment());
    m_clipboard->start(QStringLiteral("xclip"),
                       {QStringLiteral("-quiet"), QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-i")});
    if (!m_clipboard->waitForStarted(10000)) return false;
    m_clipboard->write(text.toUtf8());
    // Closing stdin ends xclip's input, so it then holds exactly this text.
    m_clipboard->closeWriteChannel();
    // Owned once xclip answers a request for it.
    return waitUntil([this, &text] {
        QProcess p;
        p.setProcessEnvironment(environment());
        p.start(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-o")});
        return p.waitForFinished(5000) && QString::fromUtf8(p.readAllStandardOutput()) == text;
    });
}

bool Desktop::screenshot(const QString& file) const {
    QProcess p;
    p.setProcessEnvironment(environment());
    p.start(QStringLiteral("scrot"), {QStringLiteral("-o"), file});
    // False when scrot does not finish within 30 seconds or ends with a non-zero code.
    return p.waitForFinished(30000) && p.exitCode() == 0;
}

Program::Program(const QString& path, const QString& workingFolder, const QString& home, const QString& settings) {
    // Calling get() starts the private display if no test has done so yet.
    QProcessEnvironment env = Desktop::get().environment();
    // Nothing of the user's own home or settings is read or written.
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
    const QString runtime = home + QStringLiteral("/runtime");
    QDir().mkpath(runtime);
    // The runtime folder is limited to its owner (mode 0700).
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    // The settings folder is passed through this variable as given.
    env.insert(QStringLiteral("TALLYHOLD_SETTINGS_DIR"), settings);
    m_process.setProcessEnvironment(env);
    m_process.setWorkingDirectory(workingFolder);
    m_process.setProgram(path);
    // Standard output is discarded; standard error is kept and read by errorOutput().
    m_process.setStandardOutputFile(QProcess::nullDevice());
}

Program::~Program() {
    // The program is stopped before the debugger attached to it.
    stop(m_process);
    if (m_debugger) stop(*m_debugger);
}

bool Program::start(const QStringList& arguments) {
    m_process.setArguments(arguments);
    m_process.start();
    // False when the process did not start within 30 seconds.
    return m_process.waitForStarted(30000);
}

void Program::setEnvironment(const QString& name, const QString& value) {
    // Changes only the environment stored for the next start(), so it must be called before
    // start() to reach the program.
    QProcessEnvironment env = m_process.processEnvironment();
    env.insert(name, value);
    m_process.setProcessEnvironment(env);
}

bool Program::running() const { return m_process.state() != QProcess::NotRunning; }

void Program::kill() {
    m_process.kill();
    m_process.waitForFinished(30000);
}

bool Program::killAt(const QString& function, int hit) {
    if (!running()) return false;
    // gdb's own output and errors share one channel and are read together below.
    m_debugger = std::make_unique<QProcess>();
    m_debugger->setProcessChannelMode(QProcess::MergedChannels);
    // The debugger's kill sends SIGKILL: the program ends where it stands, as under kill -9.
    m_debugger->start(QStringLiteral("gdb"),
                      {QStringLiteral("-q"), QStringLiteral("-nx"), QStringLiteral("-batch"), QStringLiteral("-p"),
                       QString::number(m_process.processId()), QStringLiteral("-ex"), QStringLiteral("set confirm off"),
                       QStringLiteral("-ex"), QStringLiteral("set pagination off"), QStringLiteral("-ex"),
                       QStringLiteral("break ") + function, QStringLiteral("-ex"),
                       QStringLiteral("ignore 1 %1").arg(hit - 1), QStringLiteral("-ex"), QStringLiteral("echo armed\\n"),
                       QStringLiteral("-ex"), QStringLiteral("continue"),
                       QStringLiteral("-ex"), QStringLiteral("kill")});
    if (!m_debugger->waitForStarted(30000)) return false;
    QString said;
    const bool armed = waitUntil(
        [&] {
            said += QString::fromLocal8Bit(m_debugger->readAll());
            // The wait also ends when gdb exits, which it does when it cannot attach or set the
            // breakpoint.
            return said.contains(QStringLiteral("armed")) || m_debugger->state() == QProcess::NotRunning;
        },
        120000);
    // Armed means that gdb printed the marker, confirmed the breakpoint, and is still running,
    // that is, waiting in continue.
    const bool set = armed && said.contains(QStringLiteral("Breakpoint 1 at")) && m_debugger->state() == QProcess::Running;
    if (!set) m_errors += QStringLiteral("gdb: ") + said;
    // Keys pressed from here on wait in the display's queue until the program runs on.
    return set;
}

bool Program::waitForExit(int timeoutMs) {
    return waitUntil([this] { return !running(); }, timeoutMs);
}

// The exit status is only checked once the process has ended.
bool Program::crashed() const { return m_process.state() == QProcess::NotRunning && m_process.exitStatus() == QProcess::CrashExit; }

int Program::exitCode() const { return m_process.exitCode(); }

QString Program::errorOutput() {
    // Reading standard error empties it, so each call appends to m_errors, which holds earlier
    // output and gdb's messages as well.
    m_errors += QString::fromLocal8Bit(m_process.readAllStandardError());
    return m_errors;
}

}  // namespace displaytest
