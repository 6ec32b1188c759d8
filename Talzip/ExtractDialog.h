#pragma once
// The extract dialog: chooses the folder that the selected entries are extracted to. A list of the
// mounted file systems and a tree of folders stand where drives and folders are chosen, and the
// text box holds the folder that Select hands to the zip component as its target folder.

#include <QDialog>
#include <QString>

#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;

namespace archive {
class ZipComponent;
}

namespace core {
class FolderModel;
}

namespace talzip {

class ExtractDialog : public QDialog {
    Q_OBJECT
public:
    explicit ExtractDialog(archive::ZipComponent& zip, QWidget* parent = nullptr);

    // True unless the dialog was left with Select; closing it by its close box or Escape counts as
    // Cancel.
    bool ExtractCancelled = true;

    // The folder the folder tree is on (no closing '/' but for the root), and moving it there.
    QString folderPath() const;
    bool setFolderPath(const QString& folder);

    void drvExtract_Change();
    void dirExtract_Change();
    void cmdSelect_Click();
    void cmdCancel_Click();

    void reject() override;   // Escape and the close box

private:
    void buildControls();
    void connectEvents();
    void Form_Load();
    void fillDrives();
    int driveOf(const QString& path) const;   // index of the mounted file system holding path
    void showDrive(int index);                // selects it in the list without moving the tree

    archive::ZipComponent& m_zip;
    std::array<QLabel*, 3> lbl{};
    QComboBox* drvExtract = nullptr;
    QTreeView* dirExtract = nullptr;
    core::FolderModel* m_folders = nullptr;
    QLineEdit* txtExtract = nullptr;
    QPushButton* cmdSelect = nullptr;
    QPushButton* cmdCancel = nullptr;
    int m_drive = -1;   // the list's entry before the user changed it
};

// Whether a folder is a data folder of Tallyhold (it holds the master database, Ruravar.mdb, under
// any case of its name), whose databases a running Tallyhold may hold open.
bool isDataFolder(const QString& folder);

}  // namespace talzip
