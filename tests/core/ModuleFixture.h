#pragma once
// Fixture of the main program's tests: a fresh data folder and a shared module that has not opened it.

#include "DataFolderTest.h"
#include "ScriptedDialogs.h"
#include "core/TallosMod.h"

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
};

}  // namespace test
