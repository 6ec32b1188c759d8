// The index checks' progress window: the flag it clears and sets, and what it refuses.

#include "core/TallosMod.h"
#include "core/frmchkindex.h"

#include <QCloseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Checks the frmchkindex progress window against a bare TallosMod, whose Cancel_flag is the only
// state the two share. Building the window clears the flag to 0, and clicking Command1 sets it to
// -1. The window is not modal, and setProgress ignores values outside 0 to 100. Neither the close
// box nor Escape closes the window or touches the flag.
TEST(ProgressWindowTest, LoadingClearsTheFlagAndAbortSetsIt) {
    core::TallosMod mod;
    mod.Cancel_flag = -1;  // left over from an earlier check
    core::frmchkindex window(mod);
    EXPECT_EQ(mod.Cancel_flag, 0);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("  CHECKING THE INDEX"));
    EXPECT_FALSE(window.isModal());

    window.bringToFront();
    QTest::mouseClick(window.Command1(), Qt::LeftButton);
    EXPECT_EQ(mod.Cancel_flag, -1);
}

TEST(ProgressWindowTest, RefusedValuesLeaveTheBarAsItWas) {
    core::TallosMod mod;
    core::frmchkindex window(mod);
    struct Case {
        int set;
        int shown;
    };
    // All cases run on the same bar, so each refused value is checked against the value set before
    // it: 101 and -1 both leave 40 in place.
    const Case cases[] = {{40, 40}, {101, 40}, {-1, 40}, {100, 100}, {0, 0}};
    for (const Case& c : cases) {
        window.setProgress(c.set);
        EXPECT_EQ(window.ProgressBar1()->value(), c.shown) << c.set;
    }
}

TEST(ProgressWindowTest, OnlyTheButtonEndsACheck) {
    core::TallosMod mod;
    core::frmchkindex window(mod);
    window.bringToFront();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.close();
    EXPECT_TRUE(window.isVisible());
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(mod.Cancel_flag, 0);
}

}  // namespace
