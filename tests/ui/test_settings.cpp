/*
 * Exercises the per-application settings store. Values saved under an application, section and key
 * read back unchanged, and a missing key gives the caller's default. Deleting works on one key or
 * on a whole section. Each application keeps its own file in the settings folder, so one
 * application's keys never show up in another's.
 */
#include "TestFolders.h"
#include "ui/Settings.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace ui;

class SettingsTest : public test::TempFolderTest {};

TEST_F(SettingsTest, ValuesRoundTripAndDefaultWhenMissing) {
    // Nothing has been saved yet, so the fourth argument, the default, comes back.
    EXPECT_EQ(GetSetting("Tallosii", "Files", "Open0", "NONE"), "NONE");
    SaveSetting("Tallosii", "Files", "Open0", "/home/ann/Family/");
    SaveSetting("Tallosii", "Font", "Name", "MS Sans Serif");
    EXPECT_EQ(GetSetting("Tallosii", "Files", "Open0", "NONE"), "/home/ann/Family/");
    EXPECT_EQ(GetSetting("Tallosii", "Font", "Name"), "MS Sans Serif");
    // Another application's settings are apart.
    EXPECT_EQ(GetSetting("Talzip", "Files", "Open0", "NONE"), "NONE");
    EXPECT_TRUE(QFile::exists(settingsFolder() + "Tallosii.ini"));
}

TEST_F(SettingsTest, DeleteRemovesOneKeyOrTheWholeSection) {
    SaveSetting("Tallosii", "Files", "Open0", "a");
    SaveSetting("Tallosii", "Files", "Open1", "b");
    SaveSetting("Tallosii", "Utility", "Genmap", "/opt/genmap");
    DeleteSetting("Tallosii", "Files", "Open0");
    EXPECT_EQ(GetSetting("Tallosii", "Files", "Open0", "NONE"), "NONE");
    EXPECT_EQ(GetSetting("Tallosii", "Files", "Open1", "NONE"), "b");
    DeleteSetting("Tallosii", "Files");
    EXPECT_EQ(GetSetting("Tallosii", "Files", "Open1", "NONE"), "NONE");
    // Deleting the section leaves nothing for GetAllSettings to list, while the Utility section
    // stays intact.
    EXPECT_TRUE(GetAllSettings("Tallosii", "Files").isEmpty());
    EXPECT_EQ(GetSetting("Tallosii", "Utility", "Genmap"), "/opt/genmap");
}

TEST_F(SettingsTest, NamesWithSlashesAndOddTextsSurvive) {
    SaveSetting("Tallosii", "Tallyhold/Main", "Toolbar1", "x");
    // Backslashes, quotes and a semicolon in a value, and a slash in a section name, must all come
    // back unchanged.
    SaveSetting("Tallosii", "Files", "Open2", "C:\\Data\\O'Brien family; \"main\"");
    EXPECT_EQ(GetSetting("Tallosii", "Tallyhold/Main", "Toolbar1"), "x");
    EXPECT_EQ(GetSetting("Tallosii", "Files", "Open2"), "C:\\Data\\O'Brien family; \"main\"");
    const auto all = GetAllSettings("Tallosii", "Files");
    ASSERT_EQ(all.size(), 1);
    EXPECT_EQ(all[0].first, "Open2");
}
