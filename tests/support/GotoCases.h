#pragma once
// Goto as the user types it, one table of cases for every window with a bound grid: a condition,
// the number of a record, a bare value of the column the cursor stands in, and the boxes for what
// finds nothing or names no field. The window shows the surnames Adams, Jones, O'Brien, Smith and
// Smyth in an order of its own, with the cursor in the Surname column.

#include "ScriptedDialogs.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <functional>

namespace test {

struct GotoCase {
    const char* typed;
    const char* box;       // the box shown after the input box; null: none
    const char* title;
    const char* landsOn;   // the surname reached; "#n": the n-th record shown
};

// In this order: each case goes on from where the one before it left the window.
inline constexpr GotoCase kGotoCases[] = {
    {"1", nullptr, nullptr, "#1"},
    {"Jones", nullptr, nullptr, "Jones"},                     // a bare value of the Surname column
    {"4", nullptr, nullptr, "#4"},                            // the record of that number
    {"99", "Record Not Found", "Goto Record", "#4"},
    {"0", "Record Not Found", "Goto Record", "#4"},
    {"Nofield = 1", "Database field not recognised.", "Goto Error", "#4"},
    {"1", nullptr, nullptr, "#1"},
    {"O'Brien", nullptr, nullptr, "O'Brien"},                 // a value with an apostrophe
    {"1", nullptr, nullptr, "#1"},
    {"'O*'", nullptr, nullptr, "O'Brien"},                    // a pattern, quoted as in a condition
    {"1", nullptr, nullptr, "#1"},
    {"Surname = 'Smyth'", nullptr, nullptr, "Smyth"},         // a condition, as the engine reads it
    {"Surname = 'Nobody'", "Record Not Found", "Goto Record", "Smyth"},
    {"Smyth Nobody", "Record Not Found", "Goto Record", "Smyth"},
};

// Runs the cases: gotoCommand runs the window's Goto, current gives the current record's surname,
// shown the surnames in the order shown, putCursorInSurname moves the cursor to that column.
inline void runGotoCases(ScriptedDialogs& dialogs, QString& lastGoto, const std::function<void()>& gotoCommand,
                         const std::function<QString()>& current, const std::function<QStringList()>& shown,
                         const std::function<void()>& putCursorInSurname) {
    const QStringList order = shown();
    ASSERT_EQ(order.size(), 5);
    for (const GotoCase& c : kGotoCases) {
        SCOPED_TRACE(c.typed);
        putCursorInSurname();
        dialogs.clearShown();
        dialogs.inputNext(QString::fromUtf8(c.typed));
        if (c.box) dialogs.answerNext(ui::Answer::OK);
        gotoCommand();
        EXPECT_EQ(lastGoto, QString::fromUtf8(c.typed));
        const QString landsOn = QString::fromUtf8(c.landsOn);
        EXPECT_EQ(current(), landsOn.startsWith('#') ? order.value(landsOn.mid(1).toInt() - 1) : landsOn);
        ASSERT_EQ(dialogs.shown().size(), c.box ? 2u : 1u);
        if (c.box) {
            EXPECT_EQ(dialogs.shown()[1].text, QString::fromUtf8(c.box));
            EXPECT_EQ(dialogs.shown()[1].title, QString::fromUtf8(c.title));
        }
    }
}

}  // namespace test
