// tyhPublish, the viewer of a published index of people.

#include "Publish/frmPublish.h"
#include "ui/Program.h"

#include <QApplication>

int main(int argc, char** argv) {
    if (!ui::displayAvailable(QStringLiteral("tyhPublish"))) return 1;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tyhPublish"));
    ui::closeWindowsOnTerminate();
    publish::frmPublish w;
    w.show();
    return QApplication::exec();
}
