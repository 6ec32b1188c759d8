#pragma once
// Fixture of the main window's tests: the main window on a fresh data folder, with the record
// windows registered so that every name the factory knows records what it was asked for.

#include "core/frmMain.h"
#include "core/frmNav.h"
#include "records/RecordsFixture.h"
#include "records/Windows.h"
#include "records/frmGrid.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolBar>

namespace test {

using core::frmMain;
using core::frmNav;

class MainWindowTest : public test::OpenModuleFixture {
protected:
    void SetUp() override {
        test::OpenModuleFixture::SetUp();
        m_main = std::make_unique<frmMain>(mod());
        m_main->exitProgram = [this] { ++m_exits; };
        records::registerRecordWindows(m_main->windows(), mod(), m_main->mdiArea());
        // Every name the factory knows records what it was asked for, then opens as registered.
        for (const char* name : {"frmGrid", "BCertUK", "DCertUK", "MCertUK", "BCertSCO", "DCertSCO", "MCertSCO",
                                 "BCertIRE", "DCertIRE", "frmBanns", "frmparmar", "Address"}) {
            const QString n = QString::fromLatin1(name);
            m_main->windows().add(n, [this, n](const QString& code) -> QWidget* {
                m_opened.push_back({n, code});
                return records::openGridWindow(mod(), code, m_main->mdiArea());
            });
        }
        m_main->resize(1200, 800);
        m_main->show();
    }
    void TearDown() override {
        m_main->Close_child_windows();
        m_main.reset();
        test::OpenModuleFixture::TearDown();
    }
    frmMain& main() { return *m_main; }
    void click(const QString& key) { main().Button(key)->trigger(); QApplication::processEvents(); }
    frmNav* navigator() { return main().findChild<frmNav*>(QStringLiteral("frmNav")); }
    records::frmGrid* activeGrid() {
        QMdiSubWindow* sub = main().mdiArea()->activeSubWindow();
        return sub ? qobject_cast<records::frmGrid*>(sub->widget()) : nullptr;
    }
    QStringList pressed() {
        QStringList keys;
        for (QAction* a : main().toolbar()->actions())
            if (a->isChecked()) keys << a->property("Key").toString();
        return keys;
    }

    // A program folder of the test's own, where the sibling programs the Tools menu starts are
    // stand-ins put there one by one.
    void useOwnProgramFolder() {
        mod().App_folder = file(QStringLiteral("Program/"));
        QDir().mkpath(mod().App_folder);
    }
    void install(const char* program) {
        QFile f(mod().App_folder + QLatin1String(program));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n");
        f.close();
        f.setPermissions(f.permissions() | QFile::ExeOwner);
    }

    struct Opened { QString window, code; };
    std::vector<Opened> m_opened;
    int m_exits = 0;

private:
    std::unique_ptr<frmMain> m_main;
};

}  // namespace test
