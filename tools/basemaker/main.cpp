// Basemaker: makes a fresh set of empty databases, with their layout and report files.
//   Basemaker <folder>                   the databases of a data folder
//   Basemaker --program-folder <folder>  the databases of the program folder
//   Basemaker --ask                      asks for the data folder in a dialog and reports in a box

#include "basemaker/Basemaker.h"
#include "core/Application.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QStringList>

#include <cstdio>

namespace {

const char* const kUsage =
    "Usage: Basemaker <folder>\n"
    "       Basemaker --program-folder <folder>\n"
    "       Basemaker --ask\n"
    "Makes the folder when needed and writes a fresh, empty database for each one that is not there;\n"
    "in a data folder also the grid layout and report files that its record types name.\n"
    "An existing file is never overwritten: it is left alone and reported.\n"
    "Exit status: 0 all written, 1 a file could not be made, 3 some were already there.\n";

int runFromCommandLine(const QStringList& args) {
    const bool programFolder = args.size() == 3 && args[1] == QLatin1String("--program-folder");
    if (args.size() != 2 && !programFolder) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    if (args[1] == QLatin1String("--help") || args[1] == QLatin1String("-h")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (!programFolder && args[1].startsWith(QLatin1Char('-'))) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const QString folder = programFolder ? args[2] : args[1];
    const basemaker::Report report =
        programFolder ? basemaker::makeProgramFolder(folder) : basemaker::makeDataFolder(folder);
    std::printf("Basemaker: %s\n%s\n", qPrintable(QDir(folder).absolutePath()), qPrintable(report.text()));
    return report.exitStatus();
}

}  // namespace

int main(int argc, char** argv) {
    // Only the interactive run needs a display.
    if (argc == 2 && QByteArray(argv[1]) == "--ask") {
        core::Application app(argc, argv, QStringLiteral("Basemaker"));
        return basemaker::askAndMakeDataFolder();
    }
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Basemaker"));
    return runFromCommandLine(QCoreApplication::arguments());
}
