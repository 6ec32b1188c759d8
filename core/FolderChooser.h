#pragma once
// The drive list of the windows that choose a folder (the backup windows, Talzip's extract
// dialog): the mounted file systems stand where drives stood, each entry holding its root path.

class QComboBox;
class QFileSystemModel;
class QObject;
class QString;
class QTreeView;

namespace core {

// Fills the list with the root and every mounted file system that sits on a device, sorted by
// path; each entry's data is its root path.
void fillMountedDrives(QComboBox& list);

// The entry of the list whose file system holds path (the longest root that contains it); -1 when
// none does.
int driveIndexOf(const QComboBox& list, const QString& path);

// A model of the folders under the root, for the folder tree beside the drive list.
QFileSystemModel* makeFolderModel(QObject* parent);

// The folder the tree is on: its current item, or the current directory when it has none.
QString shownFolder(const QTreeView& tree, const QFileSystemModel& model);

// Makes folder the tree's current item, scrolled into view and opened; false when it is no folder.
bool showFolder(QTreeView& tree, QFileSystemModel& model, const QString& folder);

}  // namespace core
