// The settings window, opened by the toolbar's Options button, on its Dates tab with the long date
// chosen and a title typed (the main window's caption follows it as it is typed).

#include "MainProgram.h"
#include "core/Options.h"

#include <QAction>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

namespace {

QWidget* settings(screenshots::Stage& stage) {
    core::frmMain* window = screenshots::startMainProgram(stage).window;
    if (!window) return nullptr;
    screenshots::Stage::wait(300);
    window->Button(QStringLiteral("Option"))->trigger();
    auto* options = window->findChild<core::Options*>(QStringLiteral("Options"));
    if (!options) return window;
    if (auto* title = options->findChild<QLineEdit*>(QStringLiteral("txtTitle"))) {
        title->clear();
        QTest::keyClicks(title, QStringLiteral("The Baker family"));
    }
    if (auto* tabs = options->findChild<QTabWidget*>(QStringLiteral("SSTab1"))) tabs->setCurrentIndex(1);
    if (auto* longDate = options->findChild<QRadioButton*>(QStringLiteral("Optdate(3)"))) longDate->click();
    return options;
}

const bool added = screenshots::addScene(QStringLiteral("settings.png"),
                                         QStringLiteral("the settings window on its Dates tab"), settings);

}  // namespace
