#pragma once
// The drive list of the windows that choose a folder (the backup windows, Talzip's extract
// dialog): the mounted file systems stand where drives stood, each entry holding its root path.

#include <QString>

class QComboBox;
class QFileSystemModel;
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

// A model of the folders under the root, for the folder tree beside the drive list.
QFileSystemModel* makeFolderModel(QObject* parent);

// The folder the tree is on: its current item, or the current directory when it has none.
QString shownFolder(const QTreeView& tree, const QFileSystemModel& model);

// Makes folder the tree's current item, scrolled into view and opened; false when it is no folder.
bool showFolder(QTreeView& tree, QFileSystemModel& model, const QString& folder);

}  // namespace core
