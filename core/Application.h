#pragma once
// The application object of every program. Its last-resort handler catches an exception that escapes
// an event handler (a slot run by a click, a timer, a key), shows the general error report box and
// lets the program go on, where Qt would end it; a handler that knows its errors still catches and
// reports them itself.

#include <QApplication>
#include <QLoggingCategory>
#include <QString>

namespace core {

// The programs' own start and end: "<program> is ready" once the event loop runs, which is what
// scripts and tests wait for (QT_LOGGING_RULES='tallyhold.program.info=true').
Q_DECLARE_LOGGING_CATEGORY(lcProgram)

class Application : public QApplication {
    Q_OBJECT
public:
    // Names the application (settings, titles of the last-resort report).
    Application(int& argc, char** argv, const QString& name);

    bool notify(QObject* receiver, QEvent* event) override;

    // Runs the event loop until the program ends; logs that the program is ready once it runs.
    int run();
};

}  // namespace core
