#pragma once
// What the backup window Autoback and the restore window Autorestore share: the drive list and
// folder tree that choose where the archive lies, the archive path label, the status bar of three
// panels, the Abort button and the zip component with its events.

#include "core/ErrorInfo.h"
#include "ui/Pointer.h"
#include "zip/ZipComponent.h"

#include <QDialog>
#include <QString>

#include <array>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QPushButton;
class QTreeView;

namespace ui {
class PathLabel;
}

namespace core {

class FolderModel;
class TallosMod;

class BackupWindow : public QDialog {
    Q_OBJECT
public:
    ~BackupWindow() override;

    // The folder the folder tree is on, and moving it there (false when it is no folder).
    QString folderPath() const;
    bool setFolderPath(const QString& folder);
    // The archive path as the label shows it.
    QString archiveLabel() const;
    archive::ZipComponent& zip() { return *m_zip; }

    void Drive1_Change();
    void Dir1_Change();
    void cmdAbort_Click();

protected:
    BackupWindow(TallosMod& mod, const QString& objectName, const QString& caption, QWidget* parent);

    // Builds the shared controls; the windows add their own and then call startWindow().
    void buildSharedControls(int treeHeightTwips);
    void startWindow();
    // Widens the window so that its whole title shows in the title bar.
    void widenToTitle();
    // The archive path of the chosen folder, for Set_filename.
    QString archivePath() const;
    void setArchiveLabel(const QString& text);
    void setPanel(int panel, const QString& text);

    virtual void Set_filename() = 0;
    virtual void folderChanged() {}
    // The word put into the result messages ("Adding", "Auto restore").
    virtual QString doingWhat() const = 0;

    // Shows the result of an operation.
    void HandleError(int code);
    // Whether a result code is one of the operation's success (HandleError shows nothing for it).
    bool succeeded(int code) const;
    // The status bar once an operation has ended: "Finished." only when it did what it was asked;
    // after a failure, whose box said why, the window is ready for another try.
    void showOutcome(bool finished);
    // A failure outside the component's result: the error's number and text, and the reason under
    // them. Without an error of its own, a file that could not be read or written (75).
    void showFailure(const ErrorInfo& error, const QString& reason = QString());
    void showFailure(const QString& reason);

    // While an operation runs: the hourglass and Abort enabled; put back on every way out.
    class Running {
    public:
        explicit Running(BackupWindow& w);
        ~Running();
        Running(const Running&) = delete;
        Running& operator=(const Running&) = delete;

    private:
        BackupWindow& m_w;
        ui::Hourglass m_busy;
    };

    // The zip component's events.
    virtual void onAdding(const QString& FileName, qint64 size);
    virtual void onExtracting(const QString& FileName, qint64 size);
    virtual void onStatus(int Completion);
    virtual void onNewdisk(int DiskNumber);
    virtual void onSkippingFile(const QString& FileName, int Reason);

    TallosMod& m_mod;
    QComboBox* Drive1 = nullptr;
    QTreeView* Dir1 = nullptr;
    ui::PathLabel* lblFilename = nullptr;
    QPushButton* cmdAbort = nullptr;
    std::array<QLabel*, 3> Panel{};

private:
    class Events;
    FolderModel* m_folders = nullptr;
    std::unique_ptr<archive::ZipComponent> m_zip;
    std::unique_ptr<Events> m_events;
    int m_drive = -1;
    bool m_askingAbort = false;
};

// Shows a backup window modally with the master database closed, and opens the master database
// and its settings again when it closes. False when the master database cannot be opened again
// (after the box "unable to open Ruravar database").
bool showWithMasterClosed(TallosMod& mod, QDialog& window);

}  // namespace core
