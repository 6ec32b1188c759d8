#pragma once
// The main program for a scene: its module and main window on the stage's data folder, loaded as
// main() loads them and shown maximised; kept by the stage.

#include "Scene.h"
#include "core/TallosMod.h"
#include "core/frmMain.h"

#include <QApplication>

#include <optional>

namespace screenshots {

struct MainProgram {
    core::TallosMod& mod;
    core::frmMain& window;
};

// Nothing when the main window does not load.
inline std::optional<MainProgram> openMainProgram(Stage& stage) {
    QApplication::setApplicationName(QStringLiteral("TallosII"));
    auto& mod = stage.keep(std::make_unique<core::TallosMod>());
    mod.End_program = [] {};
    auto& window = stage.keep(std::make_unique<core::frmMain>(mod));
    if (!window.Form_Load()) return std::nullopt;
    window.showMaximized();
    return MainProgram{mod, window};
}

}  // namespace screenshots
