// The procedures that the backup windows and the archive tool share: sizes in K, the new-disk
// prompt and the result-code messages.

#include "ScriptedDialogs.h"
#include "TestFolders.h"
#include "core/ZipShared.h"
#include "ui/Dialogs.h"

#include <gtest/gtest.h>

namespace {

using archive::MessageStyle;

// Each case expects the byte count divided by 1024, rounded down, with "K" appended: 12300 / 1024
// is about 12.01, which gives "12K", and 348160 is exactly 340 × 1024. The last two rows go past
// the 32-bit limit: 2147483647 gives 2097151K, and 5 × 1024³ bytes gives 5242880K. They only pass
// if the qint64 is divided without being cut to 32 bits first.
TEST(CalculateK, WholeKilobytesRoundedDown) {
    struct Case {
        qint64 bytes;
        const char* text;
    };
    const Case cases[] = {{0, "0K"},          {1023, "0K"},          {1024, "1K"},
                          {2047, "1K"},       {12300, "12K"},        {348160, "340K"},
                          {2147483647, "2097151K"}, {5LL * 1024 * 1024 * 1024, "5242880K"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(core::CalculateK(c.bytes), QString::fromLatin1(c.text));
    }
}

// Every box that HandleError and the new-disk prompt show is checked for this program title.
// Setting it before each test and clearing it afterwards keeps the title from reaching other tests
// that expect an empty default title.
class ZipSharedTest : public test::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        ui::setAppTitle(QStringLiteral("Talzip Backup/Restore"));
    }
    void TearDown() override {
        ui::setAppTitle(QString());
        TempFolderTest::TearDown();
    }
};

// One row per shown message: the result code, the caller's style, whether the archive is
// multidisk, and the text and icon expected in the box.
struct MessageCase {
    int code;
    MessageStyle style;
    bool multidisk;
    const char* text;
    ui::Icon icon;
};

constexpr auto Tool = MessageStyle::ArchiveTool;
constexpr auto Main = MessageStyle::MainProgram;
constexpr auto Crit = ui::Icon::Critical;
constexpr auto Excl = ui::Icon::Exclamation;

// Several rows give the same code under another style or flag. For example, 110 under MainProgram
// expects " (Talzip)" appended, and 150 with multidisk set expects the full-disk text. Codes 290,
// 300 and 310 under MainProgram name the backup rather than a file. 999 under ArchiveTool and 500
// under MainProgram both expect the same general text. Every row passes the operation word
// "adding", which is the word found in the expected texts.
const MessageCase kMessages[] = {
    {40, Tool, false, "Some files were skipped while adding.", Excl},
    {50, Tool, false, "The Zip file is empty.", Excl},
    {100, Tool, false, "Could not find the archive file.", Crit},
    {110, Tool, false, "The archive file is corrupted. Try using the Fix option on it.", Crit},
    {160, Tool, false, "The archive file is corrupted. Try using the Fix option on it.", Crit},
    {110, Main, false, "The archive file is corrupted. Try using the Fix option on it. (Talzip)", Crit},
    {120, Tool, false, "Ran out of memory while adding.", Crit},
    {130, Tool, false, "Invalid property settings. Check your code.", Crit},
    {150, Tool, false, "Disk full while adding.", Crit},
    {150, Tool, true, "A full disk was inserted instead of an empty one.", Crit},
    {150, Main, true, "A full disk was inserted instead of an empty one.", Crit},
    {180, Tool, false,
     "Another application is currently performing a similar task. Wait until the other application has completed its "
     "operation.",
     Crit},
    {190, Tool, false, "The adding operation was aborted.", Excl},
    {200, Tool, false, "Test failed - errors in the archive.", Crit},
    {210, Tool, false, "No files ended up being tested in the archive.", Crit},
    {280, Tool, false, "Problem with the temporary file.", Crit},
    {290, Tool, false, "Problem reading from file while adding.", Crit},
    {300, Tool, false, "Problem writing to file while adding.", Crit},
    {310, Tool, false, "Problem creating file while adding.", Crit},
    {290, Main, false, "Problem reading from backup while adding.", Crit},
    {300, Main, false, "Problem writing to backup while adding.", Crit},
    {310, Main, false, "Problem creating backup while adding.\r\nDisk could be write protected?", Crit},
    {350, Tool, false, "Attempt to remove parent directory.", Crit},
    {370, Tool, false, "Names repeated in archive after discarding pathnames.", Crit},
    {380, Tool, false, "Could not update the Zip archive date. Archive only contains directories or is empty.", Crit},
    {400, Tool, false, "Read/Write error with the Zip file or one of the files to process.", Crit},
    {410, Tool, false, "Cannot work on multiple-disk archives when not in Multidisk mode.", Crit},
    {420, Tool, false, "Wrong disk was inserted too many times.", Crit},
    {430, Tool, false, "Operation not supported for Multidisk Zip archives.", Crit},
    {440, Tool, false, "Could not open the self-extractor binary.", Crit},
    {450, Tool, false, "Could not open the self-extractor configuration file", Crit},
    {460, Tool, false, "Invalid command parameter passed to an Zip event.", Crit},
    {470, Tool, false, "Not enough space on first disk to write self-extractor.", Crit},
    {490, Tool, false, "Invalid self-extractor binary version.", Crit},
    {510, Tool, false, "Problem creating destination directory while adding.", Crit},
    {999, Tool, false, "An error occured while adding the specified files.", Crit},
    {500, Main, false, "An error occured while adding the specified files.", Crit},
};

TEST_F(ZipSharedTest, EachResultCodeShowsItsMessageUnderTheProgramTitle) {
    for (const MessageCase& c : kMessages) {
        SCOPED_TRACE(c.code);
        // Clearing the record makes each row see only its own box. Scripting an OK first keeps the
        // box from counting as unscripted, which would fail the test on its own.
        dialogs().clearShown();
        dialogs().answerNext(ui::Answer::OK);
        core::HandleError(c.code, QStringLiteral("adding"), c.style, c.multidisk);
        // ASSERT ends the whole test, not just this row. Reading shown()[0] below needs exactly
        // one box.
        ASSERT_EQ(dialogs().shown().size(), 1u);
        const test::ShownBox& box = dialogs().shown()[0];
        EXPECT_EQ(box.text, QString::fromLatin1(c.text));
        EXPECT_EQ(box.icon, c.icon);
        EXPECT_EQ(box.buttons, ui::Buttons::OK);
        EXPECT_EQ(box.title, "Talzip Backup/Restore");
    }
}

// No answer is scripted here, so a box from any of these codes would also fail as unscripted. The
// record is cleared only once, so the single check after the loop catches a box from any code.
TEST_F(ZipSharedTest, SilentCodesShowNothing) {
    for (int code : {-3, 0, 10, 30, 140}) {
        SCOPED_TRACE(code);
        core::HandleError(code, QStringLiteral("testing"), MessageStyle::ArchiveTool, false);
    }
    EXPECT_TRUE(dialogs().shown().empty());
}

// Disk 0 asks for the last disk, and any other number asks for that disk. Only Cancel sets the
// component's abort flag.
TEST_F(ZipSharedTest, NewDiskPromptAsksForTheDiskAndCancelStopsTheOperation) {
    struct Case {
        int disk;
        ui::Answer answer;
        const char* text;
        bool aborts;
    };
    const Case cases[] = {
        {0, ui::Answer::OK, "Please insert the last disk of the set.", false},
        {3, ui::Answer::OK, "Please insert disk #3 of the set.", false},
        {12, ui::Answer::Cancel, "Please insert disk #12 of the set.", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.disk);
        // A fresh component for each row starts with abort unset, so each row's abort result comes
        // from its own answer alone.
        archive::ZipComponent zip;
        dialogs().clearShown();
        dialogs().answerNext(c.answer);
        core::zipMain_Newdisk(zip, c.disk);
        ASSERT_EQ(dialogs().shown().size(), 1u);
        const test::ShownBox& box = dialogs().shown()[0];
        EXPECT_EQ(box.text, QString::fromLatin1(c.text));
        EXPECT_EQ(box.buttons, ui::Buttons::OKCancel);
        EXPECT_EQ(box.icon, ui::Icon::None);
        EXPECT_EQ(box.title, "Talzip Backup/Restore");
        // OK leaves abort false, while Cancel on disk 12 sets it true.
        EXPECT_EQ(zip.abort(), c.aborts);
    }
}

}  // namespace
