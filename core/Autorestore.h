#pragma once
// The restore window: brings the data folder back from Tybackup.zip in the chosen folder. The
// archive is extracted beside the data folder and every entry checked first; the folder's files
// are replaced only when all of them came out whole, and all together.

#include "core/BackupWindow.h"

class QListWidget;
class QPushButton;

namespace core {

class Autorestore : public BackupWindow {
    Q_OBJECT
public:
    // The master database is to be closed while the window is shown.
    explicit Autorestore(TallosMod& mod, QWidget* parent = nullptr);

    void cmdRestore_Click();
    // Whether the last restore replaced the data folder's files.
    bool restored() const { return m_restored; }

private:
    void buildControls();
    void Set_filename() override;
    void folderChanged() override;
    QString doingWhat() const override { return QStringLiteral("Auto restore"); }
    void onSkippingFile(const QString& FileName, int Reason) override;

    QListWidget* File1 = nullptr;
    QPushButton* cmdRestore = nullptr;
    bool m_restored = false;
};

// Shows the restore window modally on the module's data folder, with the master database closed
// meanwhile and opened again afterwards; false when it cannot be opened again ("unable to open
// Ruravar database").
bool showAutorestore(TallosMod& mod, QWidget* parent);

}  // namespace core
