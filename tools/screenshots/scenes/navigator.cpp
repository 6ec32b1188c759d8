// The source navigator over the main window, opened by the "Civil Reg" button on its indexes and
// certificates.

#include "../Scene.h"
#include "core/TallosMod.h"
#include "core/frmMain.h"
#include "core/frmNav.h"
#include "records/Windows.h"

#include <QAction>
#include <QApplication>

namespace {

QWidget* navigator(screenshots::Stage& stage) {
    QApplication::setApplicationName(QStringLiteral("TallosII"));
    auto& mod = stage.keep(std::make_unique<core::TallosMod>());
    mod.End_program = [] {};
    auto& window = stage.keep(std::make_unique<core::frmMain>(mod));
    records::registerRecordWindows(window.windows(), mod, window.mdiArea());
    if (!window.Form_Load()) return nullptr;
    window.showMaximized();
    screenshots::Stage::wait(300);
    window.Button(QStringLiteral("Civil"))->trigger();
    auto* nav = window.findChild<core::frmNav*>(QStringLiteral("frmNav"));
    return nav ? static_cast<QWidget*>(nav) : &window;
}

const bool added = screenshots::addScene(QStringLiteral("navigator.png"),
                                         QStringLiteral("the source navigator on the civil registration group"),
                                         navigator);

}  // namespace
