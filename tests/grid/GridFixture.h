#pragma once
// A database of a few people and counties in a temporary folder, a data control on it and a grid
// bound to that control, shown offscreen; and an event log that grid handlers write into.

#include "ScriptedDialogs.h"
#include "DaoErrors.h"
#include "TestFolders.h"

#include "dao/Database.h"
#include "dao/Recordset.h"
#include "dao/Workspace.h"
#include "datactl/DataControl.h"
#include "grid/Grid.h"
#include "grid/GridParts.h"

#include <QApplication>
#include <QStringList>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <memory>


namespace gridtest {

using test::errorOf;

class GridTest : public test::TempFolderTest {
protected:
    void SetUp() override {
        test::TempFolderTest::SetUp();
        dbPath = file("Genpeople.mdb");
        db = dao::CreateDatabase(dbPath);
        db->Execute("CREATE TABLE People (Uniquekey LONG, Surname TEXT(30), Forename TEXT(30), Age SHORT, "
                    "County TEXT(3), Born DATETIME, Notes MEMO)");
        db->Execute("CREATE UNIQUE INDEX Key ON People (Uniquekey)");
        db->Execute("CREATE TABLE Counties (CountyCode TEXT(3), Description TEXT(40))");
        addPerson(1, "Abbot", "Anne", 30, "KEN");
        addPerson(2, "Baker", "Bill", 41, "SFK");
        addPerson(3, "Carter", "Cara", 52, "NFK");
        for (auto [code, name] : {std::pair{"KEN", "Kent"}, std::pair{"NFK", "Norfolk"}, std::pair{"SFK", "Suffolk"},
                                  std::pair{"YKS", "Yorkshire"}})
            db->Execute("INSERT INTO Counties (CountyCode, Description) VALUES (?, ?)", {QString(code), QString(name)});
    }

    void TearDown() override {
        window.reset();
        db.reset();
        test::TempFolderTest::TearDown();
    }

    void addPerson(int key, const char* surname, const char* forename, int age, const char* county) {
        db->Execute("INSERT INTO People (Uniquekey, Surname, Forename, Age, County) VALUES (?, ?, ?, ?, ?)",
                    {key, QString(surname), QString(forename), age, QString(county)});
    }

    // A window with a data control on the source and a grid bound to it, shown and focused.
    void openGrid(const QString& source = QStringLiteral("SELECT * FROM People ORDER BY Uniquekey")) {
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        grid = new grid::Grid(window.get());
        grid->setObjectName(QStringLiteral("Grid"));
        data = new datactl::DataControl(window.get());
        data->setObjectName(QStringLiteral("Data1"));
        layout->addWidget(grid);
        layout->addWidget(data);
        data->setDatabaseName(dbPath);
        data->setRecordSource(source);
        grid->setDataSource(data);
        // As the record windows set their grids: Tab moves along the row and on to the next.
        grid->setTabAction(grid::tabAlongRows);
        data->Refresh();
        window->resize(700, 400);
        window->show();
        window->activateWindow();
        grid->setFocus();
        QApplication::processEvents();
    }

    // The value stored in the database, read afresh.
    QVariant stored(const QString& sql) {
        auto rs = db->OpenRecordset(sql, dao::dbOpenSnapshot);
        if (rs->isEOF()) return QVariant(QStringLiteral("<no record>"));
        return rs->Fields(0).Value();
    }

    // Records every grid event into log, by name, with the column where there is one.
    void logEvents() {
        auto col = [this](const char* name) { return [this, name](int c) { log << QStringLiteral("%1(%2)").arg(name).arg(c); }; };
        grid->BeforeColEdit = [this](int c, int, bool&) { log << QStringLiteral("BeforeColEdit(%1)").arg(c); };
        grid->BeforeColUpdate = [this](int c, const QVariant&, bool&) { log << QStringLiteral("BeforeColUpdate(%1)").arg(c); };
        grid->AfterColUpdate = col("AfterColUpdate");
        grid->AfterColEdit = col("AfterColEdit");
        grid->OnAddNew = [this] { log << "OnAddNew"; };
        grid->BeforeInsert = [this](bool&) { log << "BeforeInsert"; };
        grid->BeforeUpdate = [this](bool&) { log << "BeforeUpdate"; };
        grid->AfterUpdate = [this] { log << "AfterUpdate"; };
        grid->AfterInsert = [this] { log << "AfterInsert"; };
        grid->BeforeDelete = [this](bool&) { log << "BeforeDelete"; };
        grid->AfterDelete = [this] { log << "AfterDelete"; };
        grid->Error = [this](int number, int& response) {
            log << QStringLiteral("Error(%1)").arg(number);
            response = 0;
        };
    }

    QString dbPath;
    std::unique_ptr<dao::Database> db;
    std::unique_ptr<QWidget> window;
    grid::Grid* grid = nullptr;
    datactl::DataControl* data = nullptr;
    QStringList log;
};

}  // namespace gridtest
