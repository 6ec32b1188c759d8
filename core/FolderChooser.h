#pragma once
// The drive list and folder tree of the windows that choose a folder (the backup windows, Talzip's
// extract dialog): the mounted file systems stand where drives stood, each entry holding its root
// path, and the tree shows the folders under the root.

#include <QAbstractItemModel>
#include <QString>

#include <memory>

class QComboBox;
class QObject;
class QTreeView;

namespace core {

// Why a drive's root cannot be opened: the run-time error (0 when it can) and the system's words.
// A missing disk (nothing mounted there, no medium) is 68; a drive the user may not read 70; a
// failing device 57; a root that is no folder 76; anything else 75.
struct DriveProblem {
    int number = 0;
    QString reason;
};
DriveProblem driveProblem(const QString& root);

// Fills the list with the root and every mounted file system that sits on a device, sorted by
// path; each entry's data is its root path.
void fillMountedDrives(QComboBox& list);

// The entry of the list whose file system holds path (the longest root that contains it); -1 when
// none does.
int driveIndexOf(const QComboBox& list, const QString& path);

// The folders under the root, for the folder tree beside the drive list: "/" at the top, and the
// sub-folders of each folder read when it is first opened (or a folder under it is shown), at once
// and on the window's thread. Nothing arrives later to move or drop an item, so an index stays good
// while the tree's change handlers pump events; a folder made since its parent was read is found
// by reading the parent again. Hidden folders are listed only where a folder to be shown is in one.
class FolderModel : public QAbstractItemModel {
    Q_OBJECT
public:
    explicit FolderModel(QObject* parent = nullptr);
    ~FolderModel() override;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    // The folder's full path: "/" for the root, no closing '/' for the others.
    QString filePath(const QModelIndex& index) const;
    // The item of a folder given by its absolute path, the folders above it read as needed;
    // invalid when it is no folder.
    QModelIndex folderIndex(const QString& path);

private:
    struct Node;
    Node* nodeOf(const QModelIndex& index) const;
    QModelIndex indexOf(const Node* node) const;
    // Reads the node's sub-folders: the ones gone are taken out, new ones put in their places.
    void read(Node* node);
    // Puts a sub-folder in under the node in its place in the order; returns it.
    Node* insert(Node* node, const QString& name);
    std::unique_ptr<Node> m_root;   // above "/", shown as the tree's invisible root
};

// A model of the folders under the root, for the folder tree beside the drive list.
FolderModel* makeFolderModel(QObject* parent);

// The folder the tree is on: its current item, or the current directory when it has none.
QString shownFolder(const QTreeView& tree, const FolderModel& model);

// Makes folder the tree's current item, scrolled into view and opened; false when it is no folder.
bool showFolder(QTreeView& tree, FolderModel& model, const QString& folder);

}  // namespace core
