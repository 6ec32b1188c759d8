// The first window of a fresh process: the program starts, makes its application object, opens its
// module on a data folder and opens one window, and quits once the window has been painted. Run by
// bench/first_window, which starts it afresh again and again and gives the medians.
//
//   first_window make <folder>        makes the data folder (100,000 birth certificates), then quits
//   first_window certificate <folder> the England and Wales birth certificate window on it
//   first_window records <folder>     the general record window on its 1851 census
//   first_window stock <folder>       a form of stock widgets (bench/FirstWindowStock.h), no database
// first_window_qt is the stock form alone in a program that links Qt and nothing of ours: Qt's floor.
//
// It prints one line of phases in milliseconds from main(): "application", "module", "window" (made),
// "painted", then "cpu" (user + system time of the process at the paint) and, when the starter
// passed its clock (TALLYHOLD_STARTED_NS, CLOCK_MONOTONIC nanoseconds before exec), "before_main":
// the time from the start to main() (loading the program and its libraries).

#include "FirstWindowStock.h"
#include "RawSqliteTwin.h"
#include "basemaker/Fixture.h"
#include "core/Application.h"
#include "core/TallosMod.h"
#include "records/certificates/CertTable.h"
#include "records/certificates/CertWindow.h"
#include "records/certificates/CertWindows.h"
#include "records/RecordWindow.h"
#include "records/frmGrid.h"
#include "ui/Settings.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>

#include <sys/resource.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

double cpuMs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0 + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
}

int makeDataFolder(const QString& folder) {
    QDir().mkpath(folder);
    QString error;
    if (!basemaker::makeFixtureDataFolder(folder, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    bench::RawDatabase(folder + QStringLiteral("Gencivil.mdb"))
        .exec(QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 100000) "
                             "INSERT INTO BirthCertificate (Uniquekey, Year, Forename, Surname, Registrationdistrict, Whenborn, "
                             "Whereborn, Sex, Fatherforename, MotherName) SELECT x, '1881', 'Given' || (x % 97), "
                             "'SMITH' || (x * 7919 % 9973), 'Hull', '1 Jan 1881', 'Hull', 'M', 'John', 'Mary' FROM n"));
    bench::RawDatabase(folder + QStringLiteral("Gencensus.mdb"))
        .exec(QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 100000) "
                             "INSERT INTO [1851] (Uniquekey, Householdref, Year, Fullname, Forename, Surname, County, Ageformale, "
                             "CalculatedBirthYear, Occupation) SELECT x, 'H' || (x / 5), '1851', 'Given' || (x % 97) || ' SMITH', "
                             "'Given' || (x % 97), 'SMITH' || (x * 7919 % 9973), 'KEN', x % 90, 1851 - x % 90, 'Labourer' FROM n"));
    bench::RawDatabase(folder + QStringLiteral("Ruravar.mdb")).exec(QStringLiteral("UPDATE MasterKeys SET Uniquekey = 200000"));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const qint64 mainNs = bench::monotonicNs();
    QElapsedTimer clock;
    clock.start();
    if (argc < 3) {
        std::fprintf(stderr, "usage: first_window make|certificate|records|stock <data folder>\n");
        return 2;
    }
    const QString what = QString::fromLocal8Bit(argv[1]);
    QString folder = QDir(QString::fromLocal8Bit(argv[2])).absolutePath() + QLatin1Char('/');
    if (what == QLatin1String("make")) return makeDataFolder(folder);

    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int one = 1;
    core::Application app(one, argv, QStringLiteral("TallosII"));
    const double application = clock.nsecsElapsed() / 1e6;

    ui::setSettingsFolder(folder + QStringLiteral("settings"));
    std::unique_ptr<core::TallosMod> mod;
    if (what != QLatin1String("stock")) {
        mod = std::make_unique<core::TallosMod>();
        mod->Data_folder = folder;
        mod->App_folder = folder;
        QDir::setCurrent(folder);
        if (!mod->Open_master()) qFatal("the master database did not open");
        mod->Open_settings();
    }
    const double module = clock.nsecsElapsed() / 1e6;

    std::unique_ptr<QWidget> window;
    if (what == QLatin1String("certificate")) {
        mod->Find_control_row(QStringLiteral("CB"));
        window.reset(certs::createWindow(*mod, *certs::tableFor(QStringLiteral("BCertUK"))));
    } else if (what == QLatin1String("records")) {
        mod->Find_control_row(QStringLiteral("C5"));
        window = std::make_unique<records::frmGrid>(*mod);
    } else if (what == QLatin1String("stock")) {
        window = bench::stockForm();
    } else {
        std::fprintf(stderr, "no such window: %s\n", argv[1]);
        return 2;
    }
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->resize(1000, 700);
    const double made = clock.nsecsElapsed() / 1e6;

    bench::PaintWatch watch;
    window->installEventFilter(&watch);
    window->show();
    // Activated as the toolbar opens a record window.
    if (auto* record = dynamic_cast<records::RecordWindow*>(window.get())) record->Form_Activate();
    while (!watch.painted) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    QCoreApplication::processEvents();
    const double painted = clock.nsecsElapsed() / 1e6;
    const double cpu = cpuMs();

    const QByteArray started = qgetenv("TALLYHOLD_STARTED_NS");
    const double beforeMain = started.isEmpty() ? -1 : (mainNs - started.toLongLong()) / 1e6;
    std::printf("application %.2f module %.2f window %.2f painted %.2f cpu %.2f before_main %.2f\n", application, module,
                made, painted, cpu, beforeMain);
    std::fflush(stdout);
    // Quit at once: the tear-down is not part of what the user waits for.
    std::_Exit(0);
}
