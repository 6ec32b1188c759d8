#include "core/Application.h"

#include "core/Messages.h"
#include "jet/JetDatabase.h"

#include <QTimer>

namespace core {

Q_LOGGING_CATEGORY(lcProgram, "tallyhold.program", QtWarningMsg)

Application::Application(int& argc, char** argv, const QString& name) : QApplication(argc, argv) {
    setApplicationName(name);
    jet::registerJetFiles();   // a genuine Jet file opens read-only wherever a program opens a database
}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        const ErrorInfo error = ErrorInfo::fromCurrent();
        const QString where = receiver ? QString::fromLatin1(receiver->metaObject()->className()) + QLatin1Char(' ') +
                                             receiver->objectName()
                                       : QString();
        qCWarning(lcProgram, "an exception escaped an event handler of %s: error %d %s", qUtf8Printable(where),
                  error.number, qUtf8Printable(error.description));
        try {
            Report_error(error, applicationName(), where.trimmed());
        } catch (...) {
            // The box itself failed (no dialog can be shown): the warning above is all that is left.
        }
        return false;
    }
}

int Application::run() {
    QTimer::singleShot(0, this, [this] { qCInfo(lcProgram, "%s is ready", qUtf8Printable(applicationName())); });
    return exec();
}

}  // namespace core
