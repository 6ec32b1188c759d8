#pragma once
// What every program of the system does before it makes its first window.

#include <QString>

namespace ui {

// True when a window can be shown: a display is set, or a Qt platform was chosen explicitly.
// Otherwise prints a plain explanation for the given program on standard error and returns false.
bool displayAvailable(const QString& program);

}  // namespace ui

namespace ui {

// From here on, SIGTERM and SIGINT close the program's windows as the user would (each window
// runs its own closing steps) instead of killing the process. Call once, after the QApplication.
void closeWindowsOnTerminate();

}  // namespace ui
