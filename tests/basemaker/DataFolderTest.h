#pragma once
// Fixture for tests that need a data folder: a fresh temporary folder holding every database that
// Basemaker makes, made the current directory (as the main program takes its data folder from it),
// with the settings store and the scripted dialog handler of test::TempFolderTest.
//
//     #include "basemaker/DataFolderTest.h"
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
        QString error;
        ASSERT_TRUE(basemaker::makeFixtureDataFolder(path(), &error)) << error.toStdString();
        QDir::setCurrent(path());
    }
    // The data folder, ending in '/'.
    QString dataFolder() const { return path(); }
};

}  // namespace test
