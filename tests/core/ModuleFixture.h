#pragma once
// Fixture of the main program's tests: a fresh data folder and a shared module that has not opened it.

#include "DataFolderTest.h"
#include "ScriptedDialogs.h"
#include "core/MasterIndex.h"
#include "core/TallosMod.h"
#include "dao/Database.h"
#include "dao/Field.h"
#include "dao/Recordset.h"
#include "dao/Workspace.h"

#include <memory>

namespace test {

class ModuleFixture : public DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        m_mod = std::make_unique<core::TallosMod>();
        m_mod->End_program = [] { ADD_FAILURE() << "the program ended"; };
    }
    void TearDown() override {
        m_mod.reset();
        DataFolderTest::TearDown();
    }
    core::TallosMod& mod() { return *m_mod; }

private:
    std::unique_ptr<core::TallosMod> m_mod;
};

// The same with the master database of the data folder open, as after start-up.
class OpenModuleFixture : public ModuleFixture {
protected:
    void SetUp() override {
        ModuleFixture::SetUp();
        mod().Data_folder = dataFolder();
        ASSERT_TRUE(mod().Open_master());
        mod().Open_settings();
    }

    // The record database and table of a form code, opened apart from any window.
    std::unique_ptr<dao::Database> recordDb(const QString& code) {
        EXPECT_TRUE(mod().Find_control_row(code)) << code.toStdString();
        return dao::OpenDatabase(dataFolder() + mod().rsControl->Fields("Db").Value().toString());
    }
    QString recordTable(const QString& code) {
        EXPECT_TRUE(mod().Find_control_row(code)) << code.toStdString();
        return mod().rsControl->Fields("Tb").Value().toString();
    }
};

// An entry of a person on an 1881 birth certificate, as the certificate's writer makes one.
inline core::MasterEntry birthEntry(const QString& forename, const QString& surname, std::int32_t key,
                                    const QString& tag, const QString& formcode = QStringLiteral("CB")) {
    core::MasterEntry e;
    e.Familyref = " ";
    e.Personalref = " ";
    e.Surname = surname;
    e.Forename = forename;
    e.Maidenname = " ";
    e.Participant = "Birth";
    e.Year = "1881";
    e.Place = "Hull";
    e.County = "YKS";
    e.Relative = " ";
    e.CalculatedBirthYear = 1881;
    e.Age = " ";
    e.Uniquekey = key;
    e.Tag = tag;
    e.Sourcetype = "Birth Certificate";
    e.Formcode = formcode;
    return e;
}

}  // namespace test
