// TallosII, the main program, open on the data folder: its window maximised as main() shows it.

#include "MainProgram.h"

namespace {

QWidget* mainWindow(screenshots::Stage& stage) { return screenshots::startMainProgram(stage).window; }

const bool added = screenshots::addScene(QStringLiteral("main-window.png"),
                                         QStringLiteral("TallosII, the main program, open on a fresh data folder"),
                                         mainWindow);

}  // namespace
