// The texts shared by the backup windows and the archive tool.

#include "zip/ZipTexts.h"

#include <gtest/gtest.h>

using archive::MessageIcon;
using archive::MessageStyle;

TEST(CalculateK, WholeKilobytesWithoutBlanks) {
    struct Case { qint64 bytes; const char* text; };
    constexpr Case cases[] = {{0, "0K"}, {1023, "0K"}, {1024, "1K"}, {2047, "1K"}, {12300, "12K"}, {348160, "340K"},
                              {5368709120LL, "5242880K"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(archive::CalculateK(c.bytes), QString::fromLatin1(c.text));
    }
}

TEST(NewDiskPrompt, NamesTheDiskOrTheLastOne) {
    EXPECT_EQ(archive::newDiskPrompt(0), "Please insert the last disk of the set.");
    EXPECT_EQ(archive::newDiskPrompt(3), "Please insert disk #3 of the set.");
}

TEST(ResultMessage, SilentCodesGiveNoMessage) {
    for (int code : {-5, 0, 10, 30, 140}) {
        SCOPED_TRACE(code);
        EXPECT_FALSE(archive::resultMessage(code, "adding", MessageStyle::ArchiveTool, false).has_value());
        EXPECT_FALSE(archive::resultMessage(code, "Adding", MessageStyle::MainProgram, false).has_value());
    }
}

TEST(ResultMessage, TextsAndIconsByCodeAndCaller) {
    struct Case {
        int code;
        MessageStyle style;
        bool multidisk;
        const char* doing;
        const char* text;
        MessageIcon icon;
    };
    const Case cases[] = {
        {40, MessageStyle::ArchiveTool, false, "testing", "Some files were skipped while testing.", MessageIcon::Exclamation},
        {50, MessageStyle::MainProgram, false, "Adding", "The Zip file is empty.", MessageIcon::Exclamation},
        {190, MessageStyle::MainProgram, true, "Adding", "The Adding operation was aborted.", MessageIcon::Exclamation},
        {100, MessageStyle::ArchiveTool, false, "Opening", "Could not find the archive file.", MessageIcon::Critical},
        {110, MessageStyle::ArchiveTool, false, "listing", "The archive file is corrupted. Try using the Fix option on it.",
         MessageIcon::Critical},
        {160, MessageStyle::MainProgram, false, "Auto restore",
         "The archive file is corrupted. Try using the Fix option on it. (Talzip)", MessageIcon::Critical},
        {150, MessageStyle::ArchiveTool, true, "adding", "A full disk was inserted instead of an empty one.", MessageIcon::Critical},
        {150, MessageStyle::ArchiveTool, false, "adding", "Disk full while adding.", MessageIcon::Critical},
        {290, MessageStyle::ArchiveTool, false, "extracting", "Problem reading from file while extracting.", MessageIcon::Critical},
        {290, MessageStyle::MainProgram, false, "Auto restore", "Problem reading from backup while Auto restore.",
         MessageIcon::Critical},
        {300, MessageStyle::ArchiveTool, false, "fixing", "Problem writing to file while fixing.", MessageIcon::Critical},
        {310, MessageStyle::ArchiveTool, false, "adding", "Problem creating file while adding.", MessageIcon::Critical},
        {310, MessageStyle::MainProgram, false, "Adding",
         "Problem creating backup while Adding.\r\nDisk could be write protected?", MessageIcon::Critical},
        {380, MessageStyle::ArchiveTool, false, "updating zip date",
         "Could not update the Zip archive date. Archive only contains directories or is empty.", MessageIcon::Critical},
        {450, MessageStyle::ArchiveTool, false, "x", "Could not open the self-extractor configuration file", MessageIcon::Critical},
        {510, MessageStyle::ArchiveTool, false, "extracting", "Problem creating destination directory while extracting.",
         MessageIcon::Critical},
        {999, MessageStyle::ArchiveTool, false, "deleting", "An error occured while deleting the specified files.",
         MessageIcon::Critical},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const auto m = archive::resultMessage(c.code, QString::fromLatin1(c.doing), c.style, c.multidisk);
        ASSERT_TRUE(m.has_value());
        EXPECT_EQ(m->text, QString::fromLatin1(c.text));
        EXPECT_EQ(m->icon, c.icon);
    }
}
