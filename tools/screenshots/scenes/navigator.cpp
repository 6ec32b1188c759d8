// The source navigator over the main window, opened by the "Civil Reg" button on its indexes and
// certificates.

#include "MainProgram.h"
#include "core/frmNav.h"

#include <QAction>

namespace {

QWidget* navigator(screenshots::Stage& stage) {
    core::frmMain* window = screenshots::startMainProgram(stage, true).window;
    if (!window) return nullptr;
    screenshots::Stage::wait(300);
    window->Button(QStringLiteral("Civil"))->trigger();
    auto* nav = window->findChild<core::frmNav*>(QStringLiteral("frmNav"));
    return nav ? static_cast<QWidget*>(nav) : window;
}

const bool added = screenshots::addScene(QStringLiteral("navigator.png"),
                                         QStringLiteral("the source navigator on the civil registration group"),
                                         navigator);

}  // namespace
