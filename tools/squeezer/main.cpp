// Squeezer: compacts and checks the databases of a data folder.
//   Squeezer            the data folder is the current directory (as the main program starts it)
//   Squeezer <folder>   that folder

#include "core/Application.h"
#include "squeezer/frmSqueezer.h"
#include "ui/Program.h"

#include <QDir>

int main(int argc, char** argv) {
    if (!ui::displayAvailable(QStringLiteral("Squeezer"))) return 1;
    core::Application app(argc, argv, QStringLiteral("Squeezer"));
    const QStringList args = core::Application::arguments();
    squeezer::frmSqueezer w(args.size() > 1 ? args[1] : QDir::currentPath());
    w.show();
    return app.run();
}
