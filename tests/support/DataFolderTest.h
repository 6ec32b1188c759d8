#pragma once
// Fixture for tests that need a data folder: a fresh "Data/" folder inside the test's temporary
// folder, holding every database that Basemaker makes, and made the current directory (as the main
// program takes its data folder from it); with the settings store and the scripted dialog handler
// of test::TempFolderTest.
//
//     TEST_F(DataFolderTest, ...) { auto db = dao::OpenDatabase(dataFolder() + "Ruravar.mdb"); ... }
//
// A test that uses it links the basemaker library (DEPS basemaker).

#include "TestFolders.h"
#include "basemaker/Fixture.h"

#include <QDir>
#include <gtest/gtest.h>

namespace test {

class DataFolderTest : public TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        makeDataFolder(dataFolder());
        QDir::setCurrent(dataFolder());
    }
    // The data folder, ending in '/'.
    QString dataFolder() const { return file(QStringLiteral("Data/")); }
    // Another fresh data folder, for tests that move between folders.
    void makeDataFolder(const QString& folder) {
        QString error;
        ASSERT_TRUE(basemaker::makeFixtureDataFolder(folder, &error)) << error.toStdString();
    }
};

}  // namespace test
