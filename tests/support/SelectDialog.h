#pragma once
// Answering the selection dialog that the next command opens: the tail typed into its box, then
// Run (or Quit) pressed. The dialog must be the active modal window when events first run.

#include "core/Selectit.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace test {

inline void answerSelectNext(const QString& tail, const char* button = "cmdRun") {
    QTimer::singleShot(0, [=] {
        auto* d = qobject_cast<core::Selectit*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        d->Text1()->setPlainText(tail);
        d->findChild<QPushButton*>(button)->click();
    });
}

}  // namespace test
