// tyhPublish, the viewer of a published index of people.

#include "Publish/modPublish.h"
#include "ui/Dialogs.h"
#include "ui/Program.h"

#include <QApplication>

int main(int argc, char** argv) {
    if (!ui::displayAvailable(QStringLiteral("tyhPublish"))) return 1;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tyhPublish"));
    ui::setAppTitle(publish::kViewerTitle);
    ui::closeWindowsOnTerminate();
    publish::Main();
    return QApplication::exec();
}
