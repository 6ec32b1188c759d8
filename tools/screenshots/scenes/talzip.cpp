// Talzip, the archive tool, with a backup archive of the data folder listed.

#include "../Scene.h"
#include "Talzip/frmMain.h"
#include "zip/ZipComponent.h"

#include <QAction>
#include <QApplication>

#include <cstdio>

namespace {

QWidget* talzipWithBackup(screenshots::Stage& stage) {
    QApplication::setApplicationName(QStringLiteral("Talzip"));
    const QString backup = stage.workFolder() + QStringLiteral("Tybackup.zip");
    {
        archive::ZipComponent zip;
        zip.setZipFilename(backup);
        zip.addFileToProcess(stage.dataFolder());  // stored under the folder's own name: Data/...
        if (const int result = archive::code(zip.add(archive::AddMode::Add)); result != 0) {
            std::fprintf(stderr, "Cannot make %s: result %d\n", qPrintable(backup), result);
            return nullptr;
        }
    }
    talzip::useDesignFonts();
    auto& window = stage.keep(std::make_unique<talzip::frmMain>());
    window.show();
    stage.answerFileDialog(backup);
    window.findChild<QAction*>(QStringLiteral("mnuFileOpen"))->trigger();
    return &window;
}

const bool added = screenshots::addScene(QStringLiteral("talzip.png"),
                                         QStringLiteral("Talzip, the archive tool, with a backup archive listed"),
                                         talzipWithBackup);

}  // namespace
