#pragma once
// A fresh database in a temporary folder, and a master-index table to work on.

#include "DaoErrors.h"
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

struct Entry {
    const char* surname;
    const char* forename;
    const char* year;
    int uniquekey;
    const char* tag;
};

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

    // The master index's sixteen fields, built the way the engine builds a table.
    static void makeMasterIndex(dao::Database& d, const QString& name = QStringLiteral("MasterIndex")) {
        auto td = d.CreateTableDef(name);
        auto text = [&](const char* field, long size) {
            auto f = td->CreateField(QString::fromLatin1(field), dao::dbText, size);
            f->setAllowZeroLength(true);
            td->Fields().Append(std::move(f));
        };
        text("Familyref", 20);
        text("Personalref", 20);
        text("Surname", 50);
        text("Forename", 50);
        text("Maidenname", 50);
        text("Age", 12);
        text("Participant", 50);
        text("Year", 4);
        td->Fields().Append(td->CreateField(QStringLiteral("CalculatedBirthYear"), dao::dbInteger));
        text("Place", 50);
        text("County", 50);
        text("Relative", 100);
        td->Fields().Append(td->CreateField(QStringLiteral("Uniquekey"), dao::dbLong));
        text("Tag", 20);
        text("Sourcetype", 50);
        text("Formcode", 2);
        auto idx = td->CreateIndex(QStringLiteral("Uniquekey"));
        idx->Fields().Append(idx->CreateField(QStringLiteral("Uniquekey")));
        td->Indexes().Append(std::move(idx));
        auto names = td->CreateIndex(QStringLiteral("Names"));
        names->Fields().Append(names->CreateField(QStringLiteral("Surname")));
        names->Fields().Append(names->CreateField(QStringLiteral("Forename")));
        td->Indexes().Append(std::move(names));
        d.TableDefs().Append(std::move(td));
    }

    static void addEntries(dao::Database& d, std::initializer_list<Entry> entries) {
        auto rs = d.OpenRecordset(QStringLiteral("MasterIndex"), dao::dbOpenDynaset);
        for (const Entry& e : entries) {
            rs->AddNew();
            rs->Fields("Surname") = QString::fromUtf8(e.surname);
            rs->Fields("Forename") = QString::fromUtf8(e.forename);
            rs->Fields("Year") = QString::fromUtf8(e.year);
            rs->Fields("Uniquekey") = e.uniquekey;
            rs->Fields("Tag") = QString::fromUtf8(e.tag);
            rs->Fields("Formcode") = QStringLiteral("CB");
            rs->Fields("CalculatedBirthYear") = 0;
            rs->Update();
        }
    }

    std::unique_ptr<dao::Database> db;
};

}  // namespace daotest
