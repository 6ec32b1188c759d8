#pragma once
// What the backup and restore windows do to the data folder, apart from the windows: which files a
// backup takes, and how a restored set replaces the folder's files all together or not at all.

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QTemporaryDir;

namespace core {

// The archive of a backup, in the chosen folder.
inline const QString kBackupArchiveName = QStringLiteral("Tybackup.zip");

// The files of the data folder a backup takes, as full paths of files that exist: the master
// database, every database that a Control row names, every Gen*.mdb, the layout and report files
// that the Control rows name, every Lay*.grx and Book.bmp. Each file once, however the rows spell
// it. The master database is read, not kept open; when it cannot be read the patterns alone count.
QStringList backupFileList(const QString& dataFolder, const QString& masterDbName);

// A new empty folder beside folder (in its parent, so on the same file system and renames into the
// folder are atomic), removed with everything in it when the object goes. nullptr when it cannot
// be made.
std::unique_ptr<QTemporaryDir> makeFolderBeside(const QString& folder);

// Why a replace failed: the file and what went wrong.
struct ReplaceFailure {
    QString file;
    QString reason;
};

// Moves every file under source into target (the same relative path; an existing file found
// without regard to case keeps its spelling). Each old file is first renamed aside and removed only
// after the last new file is in place; when any step fails, the files already moved in are taken
// out again and every old file is put back, so target ends as it was. rename is the file system's
// rename (tests pass one that fails).
using RenameFunction = std::function<bool(const QString& from, const QString& to)>;
std::optional<ReplaceFailure> replaceFolderFiles(const QString& source, const QString& target,
                                                 const RenameFunction& rename = {});

}  // namespace core
