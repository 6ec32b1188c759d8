#pragma once
// The real-display harness: a virtual X display with a window manager, the built programs started on
// it with a home and settings of their own, and real key and mouse events from xdotool.
//
// The display is started once per test program, on a display number the X server picks itself, so
// parallel runs never meet. A machine without the X server, the window manager or xdotool fails
// the tests: they do not skip.

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <optional>

namespace displaytest {

class Desktop {
public:
    // The desktop of this test program, started on first use. started() says whether it came up,
    // error() why not.
    static Desktop& get();
    // Ends the display and what this harness started on it, if it was started; called once the
    // tests are over, while the application object still stands.
    static void shutDown();
    ~Desktop();

    bool started() const { return m_started; }
    QString error() const { return m_error; }
    QString display() const { return m_display; }   // ":N"

    // Runs xdotool with the arguments and gives its output; nullopt when it failed.
    std::optional<QString> xdotool(const QStringList& arguments) const;
    // The id of the first visible window whose title matches the pattern (a regular expression),
    // waiting up to timeoutMs for it to appear.
    std::optional<QString> waitForWindow(const QString& titlePattern, int timeoutMs = 30000) const;
    // Waits until no visible window's title matches the pattern.
    bool waitUntilGone(const QString& titlePattern, int timeoutMs = 30000) const;
    // The ids of the visible windows, with a title or without (a menu that pops up has none).
    QStringList visibleWindows() const;
    // Waits for a visible window that is not among those given (a menu popping up): its id.
    std::optional<QString> waitForNewWindow(const QStringList& before, int timeoutMs = 30000) const;
    QString title(const QString& window) const;
    // Raises the window and gives it the keyboard; the keys and clicks after go to it.
    void activate(const QString& window) const;
    // Presses keys by their X names ("ctrl+s", "Tab", "alt+e"), one after another.
    void keys(const QStringList& names) const;
    void key(const QString& name) const { keys({name}); }
    // Types the text as key presses into whatever has the keyboard.
    void type(const QString& text) const;
    // Clicks at a point given in pixels from the top left corner of the window's inside.
    void click(const QString& window, int x, int y, int button = 1) const;
    // Puts a text on the clipboard, as copying it in another program would.
    bool setClipboard(const QString& text);
    // Writes a picture of the whole screen (to look at when a scenario fails).
    bool screenshot(const QString& file) const;
    // The environment of a program started on this desktop.
    QProcessEnvironment environment() const;

private:
    Desktop();
    void start();
    void stopAll();
    static bool& made();
    bool startXvfb();
    std::unique_ptr<QProcess> m_xvfb;
    std::unique_ptr<QProcess> m_windowManager;
    std::unique_ptr<QProcess> m_clipboard;
    QString m_display;
    QString m_error;
    bool m_started = false;
};

// Polls the condition, letting events through, until it holds or the time is up.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 30000);

// The programs beside the test programs: <build>/bin/<name>.
QString builtProgram(const QString& name);

// One program on the desktop, in its own working folder and with its own home and settings.
class Program {
public:
    Program(const QString& path, const QString& workingFolder, const QString& home, const QString& settings);
    ~Program();   // a program still running is killed
    // A variable of the program's environment, set before it starts.
    void setEnvironment(const QString& name, const QString& value);
    bool start(const QStringList& arguments = {});
    bool running() const;
    // Ends the program at once, as kill -9 does: nothing of its own clean-up runs.
    void kill();
    // Has the debugger end the program as kill -9 does the moment it enters the function (a name
    // as the debugger spells it, "core::PendingSave::done") for the hit-th time. True once the
    // debugger holds the program and it runs on; the program then ends on its own when it gets there.
    bool killAt(const QString& function, int hit = 1);
    // Waits for the program to end; false when it is still running after timeoutMs.
    bool waitForExit(int timeoutMs = 30000);
    bool crashed() const;     // it ended on a signal
    int exitCode() const;
    QString errorOutput();    // what it wrote to its error output so far
private:
    QProcess m_process;
    std::unique_ptr<QProcess> m_debugger;
    QString m_errors;
};

}  // namespace displaytest
