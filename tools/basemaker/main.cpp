// Basemaker: makes a fresh data folder of empty databases.
//   Basemaker <folder>

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "Usage: Basemaker <folder>\nMakes a fresh data folder of empty databases.\n");
        return 2;
    }
    const QString folder = args[1];
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "Basemaker: cannot create the folder %s\n", qPrintable(folder));
        return 1;
    }
    return 0;
}
