#pragma once
// The drive list of the windows that choose a folder (the backup windows, Talzip's extract
// dialog): the mounted file systems stand where drives stood, each entry holding its root path.

class QComboBox;
class QFileSystemModel;
class QObject;
class QString;

namespace core {

// Fills the list with the root and every mounted file system that sits on a device, sorted by
// path; each entry's data is its root path.
void fillMountedDrives(QComboBox& list);

// The entry of the list whose file system holds path (the longest root that contains it); -1 when
// none does.
int driveIndexOf(const QComboBox& list, const QString& path);

// A model of the folders under the root, for the folder tree beside the drive list.
QFileSystemModel* makeFolderModel(QObject* parent);

}  // namespace core
