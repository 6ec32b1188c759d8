#pragma once
// Temporary folders and the settings store for tests: nothing a test does touches the user's home.

#include "QtPrinters.h"

#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace test {

class ScriptedDialogs;

// A fresh, empty folder that is removed when the object goes.
class TempFolder {
public:
    TempFolder();
    QString path() const;                          // ends in '/'
    QString file(const QString& name) const;       // path() + name
private:
    QTemporaryDir m_dir;
};

// Fixture: a temporary working folder, the settings store pointed into it, and the scripted
// dialog handler installed. A box the test did not script fails the test.
class TempFolderTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    QString path() const { return m_folder->path(); }
    QString file(const QString& name) const { return m_folder->file(name); }
    ScriptedDialogs& dialogs() { return *m_dialogs; }
    // Writes bytes to the named file in the folder, replacing it.
    void writeFile(const QString& name, const QByteArray& bytes) {
        QFile f(file(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // The named file's bytes, or "(missing)" when it cannot be read.
    QByteArray fileBytes(const QString& name) const {
        QFile f(file(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
    }
private:
    std::unique_ptr<TempFolder> m_folder;
    std::unique_ptr<TempFolder> m_settings;
    ScriptedDialogs* m_dialogs = nullptr;  // owned by the dialog layer while installed
    QString m_oldCwd;
};

}  // namespace test
