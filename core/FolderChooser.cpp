#include "core/FolderChooser.h"

#include "core/ErrorText.h"
#include "core/Files.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QSignalBlocker>
#include <QStorageInfo>
#include <QTreeView>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <dirent.h>

namespace core {

namespace {

// File systems worth offering: the root and whatever sits on a device.
bool offered(const QStorageInfo& volume) {
    if (!volume.isValid()) return false;
    if (volume.isRoot()) return true;
    return volume.device().startsWith("/dev/");
}

}  // namespace

DriveProblem driveProblem(const QString& root) {
    DIR* dir = ::opendir(QFile::encodeName(root).constData());
    if (dir) {
        ::closedir(dir);
        return {};
    }
    const int error = errno;
    DriveProblem problem;
    problem.reason = QString::fromLocal8Bit(std::strerror(error));
    switch (error) {
    case ENOENT:
    case ENOMEDIUM:
    case ENXIO:
    case ENODEV: problem.number = errDeviceUnavailable; break;
    case EACCES:
    case EPERM: problem.number = errPermissionDenied; break;
    case EIO: problem.number = errDeviceIo; break;
    case ENOTDIR: problem.number = errPathNotFound; break;
    default: problem.number = errPathFileAccess; break;
    }
    return problem;
}

void fillMountedDrives(QComboBox& list) {
    const QSignalBlocker quiet(&list);
    list.clear();
    QStringList roots;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (!offered(volume) || roots.contains(volume.rootPath())) continue;
        roots << volume.rootPath();
    }
    if (!roots.contains(QStringLiteral("/"))) roots << QStringLiteral("/");
    std::sort(roots.begin(), roots.end());
    for (const QString& root : roots) {
        const QString name = QStorageInfo(root).name();
        list.addItem(name.isEmpty() ? root : root + QStringLiteral(" [") + name + QLatin1Char(']'), root);
    }
}

int driveIndexOf(const QComboBox& list, const QString& path) {
    const QString wanted = withSlash(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    int best = -1;
    qsizetype bestLength = -1;
    for (int i = 0; i < list.count(); ++i) {
        const QString root = withSlash(list.itemData(i).toString());
        if (wanted.startsWith(root) && root.size() > bestLength) {
            best = i;
            bestLength = root.size();
        }
    }
    return best;
}

QFileSystemModel* makeFolderModel(QObject* parent) {
    auto* model = new QFileSystemModel(parent);
    model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    model->setRootPath(QStringLiteral("/"));
    return model;
}

QString shownFolder(const QTreeView& tree, const QFileSystemModel& model) {
    const QModelIndex current = tree.currentIndex();
    return current.isValid() ? model.filePath(current) : QDir::currentPath();
}

bool showFolder(QTreeView& tree, QFileSystemModel& model, const QString& folder) {
    const QFileInfo info(folder);
    if (!info.isDir()) return false;
    const QModelIndex index = model.index(QDir::cleanPath(info.absoluteFilePath()));
    if (!index.isValid()) return false;
    tree.setCurrentIndex(index);
    tree.scrollTo(index);
    tree.expand(index);
    return true;
}

}  // namespace core
