#pragma once
// A fresh database in a temporary folder; the master-index seed comes from tests/support.

#include "DaoErrors.h"
#include "MasterIndexSeed.h"
#include "TestFolders.h"

#include "dao/Database.h"
#include "dao/Workspace.h"

#include <gtest/gtest.h>

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

namespace daotest {

using test::errorOf;

class DaoTest : public test::TempFolderTest {
protected:
    void SetUp() override {
        test::TempFolderTest::SetUp();
        db = dao::CreateDatabase(file("Ruravar.mdb"));
    }
    void TearDown() override {
        db.reset();
        test::TempFolderTest::TearDown();
    }

    std::unique_ptr<dao::Database> db;
};

}  // namespace daotest
