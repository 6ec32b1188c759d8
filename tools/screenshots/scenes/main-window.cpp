// TallosII, the main program, open on the data folder: its window maximised as main() shows it.

#include "../MainProgram.h"
#include "core/TallosMod.h"
#include "core/frmMain.h"

#include <QApplication>

namespace {

QWidget* mainWindow(screenshots::Stage& stage) {
    // A read-only folder shows its box; the picture shows what is left.
    const auto program = screenshots::openMainProgram(stage);
    return program ? &program->window : nullptr;
}

const bool added = screenshots::addScene(QStringLiteral("main-window.png"),
                                         QStringLiteral("TallosII, the main program, open on a fresh data folder"),
                                         mainWindow);

}  // namespace
