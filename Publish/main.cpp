// tyhPublish, the viewer of a published index of people.

#include "Publish/modPublish.h"
#include "core/Application.h"
#include "ui/Dialogs.h"
#include "ui/Program.h"

int main(int argc, char** argv) {
    if (!ui::displayAvailable(QStringLiteral("tyhPublish"))) return 1;
    core::Application app(argc, argv, QStringLiteral("tyhPublish"));
    ui::setAppTitle(publish::kViewerTitle);
    ui::closeWindowsOnTerminate();
    publish::Main();
    return app.run();
}
