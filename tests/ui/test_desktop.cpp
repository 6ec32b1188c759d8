/*
 * Checks the desktop helpers: twip and pixel conversion, the make helper that names and places a
 * child widget, SendKeys notation typed into a focused line edit, the hourglass cursor guard with
 * SetPointer, and starting programs and opening documents. The shell calls are checked through the
 * scripted dialogs record from TempFolderTest, where setShellSucceeds decides whether they report
 * success.
 */
#include "ScriptedDialogs.h"
#include "TestFolders.h"
#include "ui/Dialogs.h"
#include "ui/Pointer.h"
#include "ui/SendKeys.h"
#include "ui/Twips.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <stdexcept>

using namespace ui;

TEST(Twips, FifteenToAPixel) {
    struct Case { int twips; int pixels; };
    // Fifteen twips make one pixel, rounded to the nearest: 7/15 ≈ 0.47 gives 0, 8/15 ≈ 0.53 gives
    // 1, and 1134/15 = 75.6 gives 76. Negatives round the same way, so -8 gives -1. 8325 is
    // exactly 555 × 15, and that lets pixelsToTwips(555) go back to it.
    constexpr Case kCases[] = {{0, 0}, {15, 1}, {1134, 76}, {7, 0}, {8, 1}, {8325, 555}, {-15, -1}, {-8, -1}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.twips);
        EXPECT_EQ(twipsToPixels(c.twips), c.pixels);
    }
    EXPECT_EQ(pixelsToTwips(555), 8325);
}

TEST(Twips, MakeNamesAndPlacesTheControl) {
    QWidget parent;
    // The rectangle is in twips and becomes pixels: 120, 480, 2400 and 285 give 8, 32, 160 and 19.
    // The name string becomes the object name, which is what findChild looks up.
    auto* box = make<QLineEdit>(&parent, "Text1(5)", {120, 480, 2400, 285});
    auto* label = make<QLabel>(&parent, "Label1", {0, 0, 1500, 300}, QStringLiteral("Surname"));
    EXPECT_EQ(parent.findChild<QLineEdit*>("Text1(5)"), box);
    EXPECT_EQ(box->geometry(), QRect(8, 32, 160, 19));
    EXPECT_EQ(label->text(), "Surname");
}

struct KeysCase {
    const char* keys;
    const char* typed;
};

// "+" shifts the next key, so "+smith" gives "Smith". Braces quote special characters, and "{b 3}"
// repeats b three times. "{BS}" deletes the c typed before it, and "{{}" and "{}}" type literal
// braces.
constexpr KeysCase kKeys[] = {
    {"Smith", "Smith"},
    {"+smith", "Smith"},
    {"{+}1 {(}2{)}", "+1 (2)"},
    {"a{b 3}", "abbb"},
    {"abc{BS}d", "abd"},
    {"x{{}{}}", "x{}"},
    {"12/03/1881", "12/03/1881"},
};

TEST(SendKeys, TypesIntoTheFocusedControl) {
    for (const auto& c : kKeys) {
        SCOPED_TRACE(c.keys);
        QLineEdit edit;
        // The keys go to the focused control, so the edit has to be shown, active and focused
        // first.
        edit.show();
        edit.activateWindow();
        edit.setFocus();
        EXPECT_TRUE(SendKeys(c.keys, &edit));
        EXPECT_EQ(edit.text(), c.typed);
    }
}

TEST(SendKeys, EnterAndBadNotation) {
    QLineEdit edit;
    QSignalSpy returned(&edit, &QLineEdit::returnPressed);
    // "~" is Enter: it fires returnPressed once and adds no character. Every bad string below
    // returns false, and the text stays "ok", so nothing from a rejected string reaches the edit,
    // not even the "abc" of "abc+".
    EXPECT_TRUE(SendKeys("ok~", &edit));
    EXPECT_EQ(returned.count(), 1);
    for (const char* bad : {"{NOSUCHKEY}", "{ENTER", "(abc", "abc+", "a}"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(SendKeys(bad, &edit));
    }
    EXPECT_EQ(edit.text(), "ok");
}

// The guard has to restore the cursor even when an exception leaves its scope. SetPointer replaces
// the override rather than stacking it: after Hourglass and then IBeam, one Default call clears it
// entirely.
TEST(Pointer, HourglassGuardRestoresOnEveryExit) {
    ASSERT_EQ(QApplication::overrideCursor(), nullptr);
    try {
        Hourglass busy;
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        throw std::runtime_error("failed midway");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    SetPointer(Pointer::Hourglass);
    SetPointer(Pointer::IBeam);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::IBeamCursor);
    SetPointer(Pointer::Default);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

class ShellTest : public test::TempFolderTest {};

TEST_F(ShellTest, ProgramsAndDocumentsGoThroughTheHandler) {
    EXPECT_TRUE(StartProgram("/opt/tallyhold/Talzip", {}, path()));
    dialogs().setShellSucceeds(false);
    EXPECT_FALSE(OpenDocument("https://example.org/tallyhold"));
    ASSERT_EQ(dialogs().shown().size(), 2u);
    EXPECT_EQ(dialogs().shown()[0].kind, test::Shown::StartProgram);
    EXPECT_EQ(dialogs().shown()[0].text, "/opt/tallyhold/Talzip");
    EXPECT_EQ(dialogs().shown()[0].folder, path());
    EXPECT_EQ(dialogs().shown()[1].kind, test::Shown::OpenDocument);
}
