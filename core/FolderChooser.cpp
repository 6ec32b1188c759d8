#include "core/FolderChooser.h"

#include "core/ErrorText.h"
#include "core/Files.h"

#include <QApplication>
#include <QCollator>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalBlocker>
#include <QStorageInfo>
#include <QStyle>
#include <QTreeView>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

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

struct FolderModel::Node {
    QString name;   // "/" for the root
    QString path;
    Node* parent = nullptr;
    std::vector<std::unique_ptr<Node>> children;
    bool read = false;
};

namespace {

// The order of the tree: names as people read them, capitals and small letters together.
bool before(const QString& a, const QString& b) {
    static const QCollator collator = [] {
        QCollator c;
        c.setCaseSensitivity(Qt::CaseInsensitive);
        c.setNumericMode(true);
        return c;
    }();
    const int order = collator.compare(a, b);
    return order != 0 ? order < 0 : a < b;
}

QString childPath(const QString& folder, const QString& name) {
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

}  // namespace

FolderModel::FolderModel(QObject* parent) : QAbstractItemModel(parent), m_root(std::make_unique<Node>()) {
    auto top = std::make_unique<Node>();
    top->name = top->path = QStringLiteral("/");
    top->parent = m_root.get();
    m_root->children.push_back(std::move(top));
    m_root->read = true;
}

FolderModel::~FolderModel() = default;

FolderModel::Node* FolderModel::nodeOf(const QModelIndex& index) const {
    return index.isValid() ? static_cast<Node*>(index.internalPointer()) : m_root.get();
}

QModelIndex FolderModel::indexOf(const Node* node) const {
    if (!node || node == m_root.get()) return {};
    const auto& siblings = node->parent->children;
    const auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& n) { return n.get() == node; });
    return createIndex(int(it - siblings.begin()), 0, const_cast<Node*>(node));
}

QModelIndex FolderModel::index(int row, int column, const QModelIndex& parent) const {
    const Node* node = nodeOf(parent);
    if (column != 0 || row < 0 || row >= int(node->children.size())) return {};
    return createIndex(row, 0, node->children[size_t(row)].get());
}

QModelIndex FolderModel::parent(const QModelIndex& child) const {
    return child.isValid() ? indexOf(nodeOf(child)->parent) : QModelIndex();
}

int FolderModel::rowCount(const QModelIndex& parent) const { return int(nodeOf(parent)->children.size()); }

int FolderModel::columnCount(const QModelIndex&) const { return 1; }

QVariant FolderModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    if (role == Qt::DisplayRole) return nodeOf(index)->name;
    if (role == Qt::DecorationRole) return QApplication::style()->standardIcon(QStyle::SP_DirIcon);
    return {};
}

bool FolderModel::hasChildren(const QModelIndex& parent) const {
    const Node* node = nodeOf(parent);
    return !node->read || !node->children.empty();
}

bool FolderModel::canFetchMore(const QModelIndex& parent) const { return !nodeOf(parent)->read; }

void FolderModel::fetchMore(const QModelIndex& parent) { read(nodeOf(parent)); }

QString FolderModel::filePath(const QModelIndex& index) const { return index.isValid() ? nodeOf(index)->path : QString(); }

FolderModel::Node* FolderModel::insert(Node* node, const QString& name) {
    auto& children = node->children;
    const auto at = std::find_if(children.begin(), children.end(), [&](const auto& n) { return before(name, n->name); });
    const int row = int(at - children.begin());
    beginInsertRows(indexOf(node), row, row);
    auto child = std::make_unique<Node>();
    child->name = name;
    child->path = childPath(node->path, name);
    child->parent = node;
    Node* made = child.get();
    children.insert(children.begin() + row, std::move(child));
    endInsertRows();
    return made;
}

void FolderModel::read(Node* node) {
    node->read = true;
    const QStringList names = QDir(node->path).entryList(QDir::AllDirs | QDir::NoDotAndDotDot);
    auto& children = node->children;
    // Gone: no longer a folder (a hidden one put in to be shown stays while it is there).
    for (int row = int(children.size()) - 1; row >= 0; --row) {
        if (QFileInfo(children[size_t(row)]->path).isDir()) continue;
        beginRemoveRows(indexOf(node), row, row);
        children.erase(children.begin() + row);
        endRemoveRows();
    }
    for (const QString& name : names)
        if (std::none_of(children.begin(), children.end(), [&](const auto& n) { return n->name == name; })) insert(node, name);
}

QModelIndex FolderModel::folderIndex(const QString& path) {
    const QString clean = QDir::cleanPath(path);
    if (!QDir::isAbsolutePath(clean) || !QFileInfo(clean).isDir()) return {};
    Node* node = m_root->children.front().get();
    for (const QString& name : clean.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        auto find = [&] {
            const auto it = std::find_if(node->children.begin(), node->children.end(), [&](const auto& n) { return n->name == name; });
            return it == node->children.end() ? nullptr : it->get();
        };
        if (!node->read) read(node);
        Node* child = find();
        if (!child) {
            // Made since its parent was read, or hidden: read again, else put in as it is.
            read(node);
            child = find();
        }
        if (!child) child = insert(node, name);
        node = child;
    }
    return indexOf(node);
}

FolderModel* makeFolderModel(QObject* parent) { return new FolderModel(parent); }

QString shownFolder(const QTreeView& tree, const FolderModel& model) {
    const QModelIndex current = tree.currentIndex();
    return current.isValid() ? model.filePath(current) : QDir::currentPath();
}

bool showFolder(QTreeView& tree, FolderModel& model, const QString& folder) {
    const QFileInfo info(folder);
    if (!info.isDir()) return false;
    const QModelIndex index = model.folderIndex(info.absoluteFilePath());
    if (!index.isValid()) return false;
    tree.scrollTo(index);
    tree.expand(index);
    // Last: making it current runs the tree's change handlers.
    tree.setCurrentIndex(index);
    return true;
}

}  // namespace core
