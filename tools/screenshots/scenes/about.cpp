// The About box from the main window's About menu, with the registered user's details typed in: the
// author of a published index and the submitter of GEDCOM files.

#include "MainProgram.h"
#include "core/About.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

namespace {

QWidget* about(screenshots::Stage& stage) {
    const screenshots::MainProgram program = screenshots::startMainProgram(stage);
    if (!program.window) return nullptr;
    screenshots::Stage::wait(300);
    auto& box = stage.keep(std::make_unique<core::About>(*program.mod, program.window));
    const std::pair<const char*, const char*> lines[] = {{"Reguser", "Margaret O'Brien"},
                                                         {"Regtele", "01632 960123"},
                                                         {"Regemail", "margaret@example.org"}};
    for (const auto& [name, text] : lines)
        if (auto* line = box.findChild<QLineEdit*>(QLatin1String(name))) {
            line->clear();
            QTest::keyClicks(line, QString::fromLatin1(text));
        }
    if (auto* address = box.findChild<QPlainTextEdit*>(QStringLiteral("Regaddress")))
        address->setPlainText(QStringLiteral("12 Church Lane\nTenterden\nKent"));
    box.move(program.window->geometry().center() - QPoint(box.width() / 2, box.height() / 2));
    box.show();
    return &box;
}

const bool added = screenshots::addScene(QStringLiteral("about.png"),
                                         QStringLiteral("the About box with the registered user's details"), about);

}  // namespace
