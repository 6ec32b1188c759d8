#include "TestFolders.h"

#include "ScriptedDialogs.h"
#include "WhenModal.h"
#include "ui/Settings.h"

#include <QDir>

namespace test {

TempFolder::TempFolder() : m_dir(QDir::tempPath() + QStringLiteral("/tallyhold-test-XXXXXX")) {}

QString TempFolder::path() const { return m_dir.path() + '/'; }

QString TempFolder::file(const QString& name) const { return path() + name; }

void TempFolderTest::SetUp() {
    m_folder = std::make_unique<TempFolder>();
    m_settings = std::make_unique<TempFolder>();
    ui::setSettingsFolder(m_settings->path());
    auto dialogs = std::make_unique<ScriptedDialogs>();
    m_dialogs = dialogs.get();
    ui::setDialogHandler(std::move(dialogs));
    m_oldCwd = QDir::currentPath();
}

void TempFolderTest::TearDown() {
    // gtest runs TearDown even when a derived fixture's SetUp stopped before calling this one's.
    if (!m_dialogs) return;
    // Boxes scripted but never shown are a failure too: the window skipped a question.
    EXPECT_EQ(m_dialogs->pending(), 0u) << "scripted answers left unused";
    // So is an action on a dialog that never came up, withdrawn here before it meets a later case's.
    const QStringList neverCame = withdrawModalActions();
    EXPECT_TRUE(neverCame.isEmpty()) << "actions left waiting for dialogs that never came up: "
                                     << neverCame.join(QStringLiteral(", ")).toStdString();
    ui::setDialogHandler(nullptr);
    m_dialogs = nullptr;
    QDir::setCurrent(m_oldCwd);
    ui::setSettingsFolder(QString());
    m_settings.reset();
    m_folder.reset();
}

}  // namespace test
