// TallosII, the main program, open on the data folder: its window maximised as main() shows it.

#include "../Scene.h"
#include "core/TallosMod.h"
#include "core/frmMain.h"

#include <QApplication>

namespace {

QWidget* mainWindow(screenshots::Stage& stage) {
    QApplication::setApplicationName(QStringLiteral("TallosII"));
    auto& mod = stage.keep(std::make_unique<core::TallosMod>());
    mod.End_program = [] {};  // a read-only folder shows its box; the picture shows what is left
    auto& window = stage.keep(std::make_unique<core::frmMain>(mod));
    if (!window.Form_Load()) return nullptr;
    window.showMaximized();
    return &window;
}

const bool added = screenshots::addScene(QStringLiteral("main-window.png"),
                                         QStringLiteral("TallosII, the main program, open on a fresh data folder"),
                                         mainWindow);

}  // namespace
