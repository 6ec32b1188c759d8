#pragma once
// The main program as its main() starts it, for the scenes that show its windows: the module, the
// main window on the stage's data folder (the record windows registered when asked), maximised.

#include "../Scene.h"
#include "core/TallosMod.h"
#include "core/frmMain.h"
#include "records/Windows.h"

#include <QApplication>

namespace screenshots {

struct MainProgram {
    core::TallosMod* mod = nullptr;
    core::frmMain* window = nullptr;   // null when the data folder did not open
};

inline MainProgram startMainProgram(Stage& stage, bool recordWindows = false) {
    QApplication::setApplicationName(QStringLiteral("TallosII"));
    auto& mod = stage.keep(std::make_unique<core::TallosMod>());
    mod.End_program = [] {};  // a read-only folder shows its box; the picture shows what is left
    auto& window = stage.keep(std::make_unique<core::frmMain>(mod));
    if (recordWindows) records::registerRecordWindows(window.windows(), mod, window.mdiArea());
    if (!window.Form_Load()) return {&mod, nullptr};
    window.showMaximized();
    return {&mod, &window};
}

}  // namespace screenshots
